// ACADS 1(a) searched in the repeated-arc search dialog of the section view, then printed from the
// dialog's print button through the print-item dialog, the view's print request, the preview and the
// print dialog to a PDF file: the conditions list the centre range, the result table lists the least
// arc with the grid's Fs, and the contour figure has ink in its frame. The same search written as a
// Word report from the print-item dialog's Word button and converted by the word processor shows the
// same texts and the contour figure.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "PdfPrintHooks.h"
#include "RepeatFrame.h"
#include "RepeatSite.h"
#include "RunTool.h"

#include "Site.h"
#include "CalcResList.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcRepeatedArcDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "OoxmlPackage.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrintFlags.h"
#include "PrintItemDlg.h"
#include "Shapes.h"
#include "PrnRepeatArc.h"
#include "PrnReport.h"
#include "PrnStable.h"
#include "RepeatCommands.h"
#include "SiteFile.h"
#include "WordOutput.h"
#include "WordReport.h"
#include "SpreadSheet7.h"
#include "WordRepeatArc.h"
#include "WorksPrintCommands.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The texts of the result list that the printed and the Word report share: the headings, the centre
// range with its name and its x range, the contour figure's title, and the least arc's row with its
// centre and its Fs on one line. The fixed texts are compared without white space (the word processor's
// PDF puts spaces between letters and kanji).
void ExpectResultListTexts(const QString& text, const QString& centreX, const QString& fs) {
    const QString packed = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char* expected : {"繰り返し円弧計算結果一覧", "【計算条件】", "円弧の中心範囲中心範囲1",
                                 "地表から深度の変化範囲", "【計算結果】", "最小安全率の等高線図"})
        EXPECT_TRUE(packed.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("X\\(m\\)\\s+22\\.800\\s+43\\.700\\s+4\\.180"))))
        << text.left(3000).toStdString();
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("\\b%1\\b.*\\b%2\\b")
                               .arg(QRegularExpression::escape(centreX), QRegularExpression::escape(fs)))))
        << fs.toStdString();
}

// The chapter writers as the repeated-arc prints have them again, after a test that registered the
// stability report's.
void RestoreWorksPrinters() {
    for (int c = 0; c < static_cast<int>(CPrnReport::Chapter::Count); ++c)
        CPrnReport::SetChapterWriter(static_cast<CPrnReport::Chapter>(c), nullptr);
    CPrnReport::SetWriterFactory(nullptr);
    InstallWorksPrinters();
    RegisterReports(ReportCatalogue());
}

// Item 2 of the back-calculation report alone, printed from its print-item dialog.
void PrintBackCalculationItem2(CDVKwinView* view, CCase* pCase) {
    CArcReversePrintDlg items;
    items.SetArc(-1, nullptr);
    items.SetRequest(view, pCase);
    items.InitDialog();
    items.OnAllOff();
    items.Box(CPrintItemDlgBase::kItemIds[2])->setChecked(true);
    items.OnPrint();
}

class SearchPrintPath : public ::testing::Test {
protected:
    std::unique_ptr<CLentSite> lent; // the test's site as the program's
    void SetUp() override {
        InstallCalcCommands();
        InstallRepeatCommands();
        InstallPrintCommands();
        InstallWorksPrinters();
        RegisterReports(ReportCatalogue());
        savedDialogs = CalcDialogs();
        ResetPrintItems();
        CCase::SetPrintPageNum(0);
        CCase::SetPrintCaseName(0);
        // a coarser centre grid than the search tests' keeps the list at a few pages
        CArcSetRadius* set = site.repeatList.GetArcSet(0);
        set->m_dXp = (43.7 - 22.8) / 5.0;
        set->m_dYp = (62.6 - 42.3) / 5.0;
        lent = std::make_unique<CLentSite>(site.list.get(), &site.repeatList);
        shown = std::make_unique<RepeatFrame>(**lent, site.cs, site.arcCase, QStringLiteral("1(a)"));
        arcCase = shown->arcCase;
        view = shown->view;
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        GetPrintPathHooks() = {};
        ResetPrintItems();
        shown.reset();
        CalcDialogs() = savedDialogs;
        lent.reset();
    }

    CCalcDialogs savedDialogs;
    CMessageBoxRecorder messages;
    RepeatAcadsSite site;
    std::unique_ptr<RepeatFrame> shown;
    CArcCase* arcCase = nullptr;
    CDVKwinView* view = nullptr;
};

TEST_F(SearchPrintPath, SearchedAcadsPrintsItsResultListToPdfFromTheDialog) {
    QTemporaryDir out;
    out.setAutoRemove(qEnvironmentVariableIsEmpty("DVK_KEEP_PDF"));
    const QString pdf = out.filePath(QStringLiteral("arcs.pdf"));
    QString gridFs, centreX;
    int itemDialogs = 0, previewPages = -1;
    // the site's area is the ground's: the centre range lies above it
    const CShape* ground = site.list->GetShape(SHAPE_TOPOGRAPH, 0);
    site.list->m_dXmin = site.list->m_dYmin = 1e9;
    site.list->m_dXmax = site.list->m_dYmax = -1e9;
    for (const CDPoint& p : ground->ValidPoints()) {
        site.list->m_dXmin = std::min(site.list->m_dXmin, p.x);
        site.list->m_dXmax = std::max(site.list->m_dXmax, p.x);
        site.list->m_dYmin = std::min(site.list->m_dYmin, p.y - 10.0);
        site.list->m_dYmax = std::max(site.list->m_dYmax, p.y);
    }
    ASSERT_LT(site.list->m_dYmax, site.repeatList.GetArcSet(0)->m_dYe);
    CalcDialogs().runModal = [&](QDialog* dlg) {
        if (auto* search = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
            search->OnCalcStart();
            gridFs = search->ResultGrid()->GetText(7, 1); // the least Fs heads the sorted grid
            centreX = search->ResultGrid()->GetText(3, 1);
            search->OnPrint();
        } else if (auto* items = qobject_cast<CCalcRepeatPrint*>(dlg)) {
            ++itemDialogs;
            items->OnAllOff();
            items->Box(CPrintItemDlgBase::kItemIds[4])->setChecked(true);
            items->OnPrint();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    RoutePrintToPdf(pdf, &previewPages);
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(itemDialogs, 1);
    EXPECT_EQ(g_nRepeatPrintMode, 0);
    ASSERT_GT(previewPages, 2);
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_FALSE(gridFs.isEmpty());

    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ExpectResultListTexts(text, centreX, gridFs);

    // the last page holds the contour figure: the contours' orange ink
    const QString info = ToolOutput(QStringLiteral("pdfinfo"), {pdf});
    QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch());
    const QString last = pages.captured(1);
    const QString stem = out.filePath(QStringLiteral("last"));
    ToolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), last, QStringLiteral("-l"),
                last, QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int orange = 0, ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            orange += c.red() > 180 && c.green() > 70 && c.green() < 200 && c.blue() < 120;
            ink += c.lightness() < 200;
        }
    EXPECT_GT(orange, 20);
    EXPECT_GT(ink, 500);

    // the centre range (blue) reaches above the site's area: the figure takes it in whole, each of
    // its four edges a line along the range's box, not cut by the frame
    auto blue = [&page](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.blue() > 150 && c.blue() - c.red() > 60 && c.blue() - c.green() > 60;
    };
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (blue(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right - left, 20) << "the range is drawn";
    ASSERT_GT(bottom - top, 20);
    // the share of blue along a row (or a column) of the box, the best of it and its two neighbours
    auto share = [&](bool row, int at) {
        int most = 0;
        for (int k = at - 1; k <= at + 1; ++k) {
            int n = 0;
            for (int t = row ? left : top; t <= (row ? right : bottom); ++t) {
                const int x = row ? t : k, y = row ? k : t;
                n += x >= 0 && y >= 0 && x < page.width() && y < page.height() && blue(x, y);
            }
            most = std::max(most, n);
        }
        return double(most) / (row ? right - left + 1 : bottom - top + 1);
    };
    EXPECT_GT(share(true, top), 0.8) << "top edge";
    EXPECT_GT(share(true, bottom), 0.8) << "bottom edge";
    EXPECT_GT(share(false, left), 0.8) << "left edge";
    EXPECT_GT(share(false, right), 0.8) << "right edge";
}

TEST_F(SearchPrintPath, SearchedAcadsWritesItsResultListAsWordFromTheDialog) {
    QTemporaryDir out;
    out.setAutoRemove(qEnvironmentVariableIsEmpty("DVK_KEEP_PDF"));
    const QString docx = out.filePath(QStringLiteral("arcs.docx"));
    QString gridFs, centreX;
    CalcDialogs().runModal = [&](QDialog* dlg) {
        if (auto* search = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
            search->OnCalcStart();
            gridFs = search->ResultGrid()->GetText(7, 1);
            centreX = search->ResultGrid()->GetText(3, 1);
            search->OnPrint();
        } else if (auto* items = qobject_cast<CCalcRepeatPrint*>(dlg)) {
            items->OnAllOff();
            items->Box(CPrintItemDlgBase::kItemIds[4])->setChecked(true);
            items->OnWordOutput();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        return 1; // Word出力
    };
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{kWordOutputDone});
    ASSERT_TRUE(QFile::exists(docx));
    ASSERT_FALSE(gridFs.isEmpty());

    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "the headless word processor is installed by ./test";
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // the least arc's row shows the grid's Fs
    const double minFs = arcCase->GetMinFs(FALSE);
    EXPECT_EQ(CWordReportBase::FormatDouble(minFs, 13, true, QString()), gridFs);
    ExpectResultListTexts(text, centreX, gridFs);
    // the contour figure: a picture at the size of the Word figure, with the contours' orange ink
    ooxml::CPackage package;
    ASSERT_TRUE(package.Read(docx));
    int orange = -1;
    for (const auto& part : package.Parts()) {
        QImage picture;
        if (!part.first.startsWith(QStringLiteral("word/media/")) || !picture.loadFromData(part.second) ||
            picture.size() != QSize(950, 780))
            continue;
        orange = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                orange += c.red() > 180 && c.green() > 70 && c.green() < 200 && c.blue() < 120;
            }
    }
    EXPECT_GT(orange, 20);
    const QString images = ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("\\b950\\s+780\\b"))))
        << images.toStdString();
}

// The searched arcs back-calculated: item 2 of the back-calculation report prints the strength on the
// arc of minimum Fs, through the back-calculation print-item dialog, the view's print request and the
// preview to a PDF file; the case keeps the slip face it had (a stored arc of its own here).
TEST_F(SearchPrintPath, BackCalculatedArcsPrintTheMinimumFsArcAndLeaveTheCaseItsSlipFace) {
    RegisterStableChapters();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("minfs.pdf"));
    RoutePrintToPdf(pdf);
    CCase* pCase = view->GetCase();
    bool searched = false;
    // the search, back-calculated, printed from its print-item dialog while the search shows its arcs
    CalcDialogs().runModal = [&](QDialog* dlg) {
        if (auto* search = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
            search->OnCalcStart();
            searched = arcCase->GetMinFsMeshPoint() != nullptr;
            arcCase->m_nBackCalc = 1;
            arcCase->m_dDecC = 12.5;
            arcCase->m_dDecFai = 20.0;
            arcCase->m_dDecTanFai = std::tan(20.0 * 3.14159265358979323846 / 180.0);
            auto* face = new CSpSlideFace;
            for (auto [x, y] : {std::pair{20.0, 30.0}, {30.0, 24.0}, {40.0, 30.0}})
                face->Add(x, y);
            pCase->SetRepSlideFace(face);
            PrintBackCalculationItem2(view, pCase);
        }
        return static_cast<int>(QDialog::Rejected);
    };
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    RestoreWorksPrinters();
    ASSERT_TRUE(searched);
    ASSERT_TRUE(QFile::exists(pdf)) << messages.Texts().join(QLatin1Char('|')).toStdString();

    // the case's own slip face is back, unchanged
    const CSpSlideFace* after = pCase->GetRepSlideFace();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->GetSize(), 3);
    EXPECT_EQ(after->GetAt(1)->x, 30.0);
    EXPECT_EQ(after->GetAt(1)->y, 24.0);

    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString packed = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(packed.contains(QStringLiteral("C、φ逆計算"))) << text.left(2000).toStdString();
    EXPECT_TRUE(packed.contains(QStringLiteral("最小安全率の円弧が目標安全率となる強度定数を逆算した")));
    EXPECT_TRUE(packed.contains(QStringLiteral("逆算により求めた強度定数")));
    EXPECT_TRUE(packed.contains(QStringLiteral("12.50")) || packed.contains(QStringLiteral("12.5")));
}

// Every item of the plain search's report ticked: the Word report, converted by the word processor,
// holds every chapter the printed report holds (by their headings); items 2 and 7 alone make a
// document with the Fs chapter and without the result list.
TEST_F(SearchPrintPath, WordReportOfEveryItemHoldsEveryChapterOfThePrint) {
    RegisterStableChapters();
    QTemporaryDir out;
    out.setAutoRemove(qEnvironmentVariableIsEmpty("DVK_KEEP_PDF"));
    const QString pdf = out.filePath(QStringLiteral("printed.pdf"));
    std::vector<int> chosen; // empty: every item
    QString docx;
    bool word = false;
    CalcDialogs().runModal = [&](QDialog* dlg) {
        if (auto* search = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
            if (!search->GetResultMesh())
                search->OnCalcStart();
            search->OnPrint();
        } else if (auto* items = qobject_cast<CCalcRepeatPrint*>(dlg)) {
            if (chosen.empty()) {
                items->OnAllOn();
            } else {
                items->OnAllOff();
                for (int i : chosen)
                    items->Box(CPrintItemDlgBase::kItemIds[i])->setChecked(true);
            }
            if (word)
                items->OnWordOutput();
            else
                items->OnPrint();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    RoutePrintToPdf(pdf);
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    ASSERT_TRUE(QFile::exists(pdf)) << messages.Texts().join(QLatin1Char('|')).toStdString();
    const QString printed = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                                .remove(QRegularExpression(QStringLiteral("\\s")));

    auto wordText = [&](const QString& name) {
        docx = out.filePath(name + QStringLiteral(".docx"));
        word = true;
        messages.Clear();
        GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
            return 1; // Word出力
        };
        GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
        view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
        // a ticked chapter the document lacks would make the outcome a failure naming it
        EXPECT_EQ(messages.Texts().join(QLatin1Char('|')).toStdString(), kWordOutputDone.toStdString())
            << name.toStdString();
        const QString converted = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
        EXPECT_FALSE(converted.isEmpty()) << "the headless word processor is installed by ./test";
        return ToolOutput(QStringLiteral("pdftotext"), {converted, QStringLiteral("-")})
            .remove(QRegularExpression(QStringLiteral("\\s")));
    };
    const QString all = wordText(QStringLiteral("all"));
    // the headings of the printed chapters: the summary of the searched arc (report title, strength of
    // the slip surface, sums per section), conditions (strength), Fs, effective resistance with its
    // figure, the result list with its conditions, results and contour figure, the input coordinates,
    // the soil constants, the slice table with its symbols, the slice details, the slice coordinates
    const char* headings[] = {"安定計算書",
                              "すべり面の強度定数",
                              "区間ごとの集計",
                              "強度定数",
                              "安全率計算",
                              "有効抵抗力計算式",
                              "スライス分割図と有効抵抗力図",
                              "繰り返し円弧計算結果一覧",
                              "【計算条件】",
                              "【計算結果】",
                              "最小安全率の等高線図",
                              "■入力座標",
                              "■土質定数",
                              "スライス集計表",
                              "記号の説明",
                              "スライス詳細集計表",
                              "スライス座標一覧"};
    for (const char* h : headings) {
        const QString heading = QString::fromUtf8(h);
        EXPECT_TRUE(printed.contains(heading)) << "print " << h;
        EXPECT_TRUE(all.contains(heading)) << "Word " << h;
    }

    chosen = {2, 7};
    const QString two = wordText(QStringLiteral("two"));
    EXPECT_TRUE(two.contains(QStringLiteral("安全率計算")));
    EXPECT_FALSE(two.contains(QStringLiteral("繰り返し円弧計算結果一覧")));
    RestoreWorksPrinters();
}

// The back-calculation's item 2 carries the C–tanφ relation figure: on the preview's page (the screen)
// and on paper its frame holds the chart of the arc of the least Fs with the decided pair.
TEST_F(SearchPrintPath, BackCalculationRelationFigureIsDrawnOnScreenAndPaper) {
    RegisterStableChapters();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("relation.pdf"));
    int framesWithInk = 0, frames = 0;
    RoutePrintToPdf(pdf);
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        if (!dlg.Initialize())
            return -1;
        // every page as the preview paints it; the ink inside the relation figure's frame
        dlg.PageFrame()->resize(850, 1200);
        for (int page = 0; page < dlg.GetPageCount(); ++page) {
            QImage image(dlg.PageFrame()->size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            dlg.PaintPage(painter);
            painter.end();
            for (const CInsFrame& f : dlg.GetEngine()->GetFrames()) {
                if (f.m_strName != QStringLiteral("繰円-Cφ関係図"))
                    continue;
                ++frames;
                const QRect box = dlg.PageTransform().mapRect(f.m_rect).adjusted(4, 4, -4, -4);
                int ink = 0;
                for (int y = std::max(0, box.top()); y <= std::min(image.height() - 1, box.bottom()); ++y)
                    for (int x = std::max(0, box.left()); x <= std::min(image.width() - 1, box.right()); ++x)
                        ink += image.pixelColor(x, y).lightness() < 160;
                framesWithInk += ink > 200;
            }
            dlg.OnNext();
        }
        return 0;
    };
    CalcDialogs().runModal = [&](QDialog* dlg) {
        if (auto* search = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
            search->OnCalcStart();
            CRepMeshPoint* minFs = arcCase->GetMinFsMeshPoint();
            if (!minFs)
                return static_cast<int>(QDialog::Rejected);
            arcCase->m_nBackCalc = 1;
            minFs->m_dC0 = 30.0, minFs->m_dTanFai0 = 0.6;
            arcCase->m_dDecC = 12.5;
            arcCase->m_dDecTanFai = 0.35;
            arcCase->m_dDecFai = std::atan(0.35) * 180.0 / 3.14159265358979323846;
            PrintBackCalculationItem2(view, view->GetCase());
        }
        return static_cast<int>(QDialog::Rejected);
    };
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    RestoreWorksPrinters();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(framesWithInk, 1);
    ASSERT_TRUE(QFile::exists(pdf));
    // on paper: the chart's axes with their titles and scale inside the figure
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QString packed = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(packed.contains(QStringLiteral("C－tanφ関係図")));
    EXPECT_TRUE(packed.contains(QStringLiteral("C(kN/m2)"))) << text.left(2000).toStdString();
    EXPECT_TRUE(packed.contains(QStringLiteral("tanφ")));
    EXPECT_TRUE(packed.contains(QStringLiteral("0.60")) || packed.contains(QStringLiteral("0.50")));
}

// A case printed while another case's tab is active: its section figure shows its own repeated-arc
// results, never those of the active case. Case A (the searched case's settings, no results) printed
// with the searched case B active gives the figure it gives with its own tab active: no contour ink.
TEST_F(SearchPrintPath, PrintedCaseFigureShowsNoArcsOfTheActiveCase) {
    RegisterStableChapters();
    const int savedItems[] = {g_nStabPrintItem[0], g_nStabPrintItem[1], g_nStabPrintItem[2],
                              g_nStabPrintItem[3], g_nStabPrintItem[4]};
    for (int& item : g_nStabPrintItem)
        item = 0;
    g_nStabPrintItem[0] = 1; // the summary with its section figure
    CalcDialogs().runModal = [&](QDialog* dlg) {
        if (auto* search = qobject_cast<CCalcRepeatedArcDlg*>(dlg))
            search->OnCalcStart();
        return static_cast<int>(QDialog::Rejected);
    };
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    ASSERT_NE(arcCase->GetResultMesh(), nullptr);
    CDVKwinView* viewB = view;

    CSiteCase sc = CSiteCase::Create(site.list.get(), &site.repeatList);
    *sc.pCase = site.cs;
    sc.pCase->SetCaseName(QStringLiteral("A"));
    sc.pCase->m_bRepeatCase = 1;
    sc.pArcCase->CopyAll(&site.arcCase);
    CCase* caseA = sc.pCase.get();
    auto doc = std::make_unique<CDVKwinDoc>(std::move(sc));
    doc->SetCaseTitle(QStringLiteral("A"));
    shown->frame->AddCaseDocument(std::move(doc));
    shown->frame->ActivateCaseByIndex(2);
    QCoreApplication::processEvents();
    CDVKwinView* viewA = shown->frame->GetActiveCaseView();
    ASSERT_NE(viewA, viewB);
    ASSERT_EQ(viewA->GetCase(), caseA);
    // both cases with a slip surface, which the summary needs
    auto* face = static_cast<CSpSlideFace*>(site.list->GetShape(SHAPE_SLIDEFACE, 0));
    ASSERT_NE(face, nullptr);
    for (auto [x, y] : {std::pair{20.0, 30.0}, {30.0, 24.0}, {40.0, 30.0}})
        face->Add(x, y);
    face->SetStrengthSize(face->GetSize());
    for (CCase* c : {caseA, viewB->GetCase()})
        c->SetActive(SHAPE_SLIDEFACE, 0, TRUE);

    QTemporaryDir out;
    // page 1 of the print of the case through the view, at 60 dpi
    auto printPage = [&](CDVKwinView* through, CCase* printed, const QString& name) {
        const QString pdf = out.filePath(name + QStringLiteral(".pdf"));
        RoutePrintToPdf(pdf);
        SendMessage(through, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(printed), 1);
        const QString stem = out.filePath(name);
        ToolOutput(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
                    QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf, stem});
        // the page's head and its section figure: the upper 70 % of the page
        const QImage page(stem + QStringLiteral(".png"));
        return page.copy(0, 0, page.width(), page.height() * 7 / 10);
    };
    auto orangeInk = [](const QImage& page) {
        int orange = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                orange += c.red() > 180 && c.green() > 70 && c.green() < 200 && c.blue() < 120;
            }
        return orange;
    };
    const QImage own = printPage(viewA, caseA, QStringLiteral("own"));
    shown->frame->ActivateCaseByIndex(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(shown->frame->GetActiveCaseView(), viewB);
    const QImage throughB = printPage(viewB, caseA, QStringLiteral("throughB"));
    const QImage caseB = printPage(viewB, viewB->GetCase(), QStringLiteral("caseB"));
    for (int c = 0; c < static_cast<int>(CPrnReport::Chapter::Count); ++c)
        CPrnReport::SetChapterWriter(static_cast<CPrnReport::Chapter>(c), nullptr);
    CPrnReport::SetWriterFactory(nullptr);
    InstallWorksPrinters();
    RegisterReports(ReportCatalogue());
    for (int i = 0; i < 5; ++i)
        g_nStabPrintItem[i] = savedItems[i];

    ASSERT_FALSE(own.isNull());
    ASSERT_FALSE(throughB.isNull());
    ASSERT_FALSE(caseB.isNull());
    EXPECT_GT(orangeInk(caseB), orangeInk(own) + 20) << "B's own figure shows its contours";
    EXPECT_EQ(orangeInk(throughB), orangeInk(own));
    EXPECT_TRUE(throughB == own) << "A's figure is the same whichever tab is active";
}

} // namespace

// Every item of the repeated-arc report ticked: no page stays without ink below its page head, and the
// chosen arc's Fs and Pr read as in the search grid, in the print and in the Word report of the same
// items, which begins with text.
TEST_F(SearchPrintPath, EveryItemTickedPrintsNoBlankPage) {
    RegisterStableChapters();
    arcCase->GetKey().m_dPlanFsN = 1.2; // so that the search computes Pr (without one the grid shows "---")
    QTemporaryDir out;
    out.setAutoRemove(qEnvironmentVariableIsEmpty("DVK_KEEP_PDF"));
    const QString pdf = out.filePath(QStringLiteral("all.pdf"));
    const QString docx = out.filePath(QStringLiteral("word.docx"));
    QString gridFs, gridPr;
    bool word = false;
    CalcDialogs().runModal = [&](QDialog* dlg) {
        if (auto* search = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
            search->OnCalcStart();
            gridFs = search->ResultGrid()->GetText(7, 1);
            gridPr = search->ResultGrid()->GetText(8, 1);
            search->OnPrint();
        } else if (auto* items = qobject_cast<CCalcRepeatPrint*>(dlg)) {
            items->OnAllOn();
            if (word)
                items->OnWordOutput();
            else
                items->OnPrint();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    RoutePrintToPdf(pdf);
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_FALSE(gridFs.isEmpty());
    ASSERT_FALSE(gridPr.isEmpty());
    ASSERT_NE(gridPr, QStringLiteral("---"));
    // a value stands as a whole number text, not as a part of a longer one
    auto holds = [](const QString& text, const QString& value) {
        return text.contains(QRegularExpression(
            QStringLiteral("(^|[^0-9.])%1($|[^0-9])").arg(QRegularExpression::escape(value))));
    };
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& value : {gridFs, gridPr})
        EXPECT_TRUE(holds(text, value)) << "print: " << value.toStdString();

    // each page at a coarse resolution: ink below the page head (the top eighth of the paper)
    const QString stem = out.filePath(QStringLiteral("page"));
    ToolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdf, stem});
    const QStringList pages =
        QDir(out.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_GT(pages.size(), 5);
    for (const QString& name : pages) {
        const QImage page(out.filePath(name));
        ASSERT_FALSE(page.isNull()) << name.toStdString();
        int ink = 0;
        for (int y = page.height() / 8; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += page.pixelColor(x, y).lightness() < 200;
        EXPECT_GT(ink, 40) << name.toStdString() << " of " << pages.size();
    }

    // the Word report of the same items: its first page has text
    messages.Clear();
    word = true;
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        return 1; // Word出力
    };
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    ASSERT_TRUE(QFile::exists(docx)) << messages.Texts().join(QLatin1Char('|')).toStdString();
    const QString wordPdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(wordPdf.isEmpty());
    const QString first = ToolOutput(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                      QStringLiteral("1"), wordPdf, QStringLiteral("-")});
    EXPECT_FALSE(first.trimmed().isEmpty());
    const QString wordText = ToolOutput(QStringLiteral("pdftotext"), {wordPdf, QStringLiteral("-")});
    for (const QString& value : {gridFs, gridPr})
        EXPECT_TRUE(holds(wordText, value)) << "Word: " << value.toStdString();
}

// A centre pitch of 1.045 m puts the typical values of the contour figure closer than their labels:
// the figure leaves out a label that would cover another, so every label pdftotext reads under the
// figure's title is a whole value in a box of its own.
TEST_F(SearchPrintPath, ContourFigureLabelsDoNotPrintOverEachOther) {
    CArcSetRadius* set = site.repeatList.GetArcSet(0);
    set->m_dXp = (43.7 - 22.8) / 20.0;
    set->m_dYp = (62.6 - 42.3) / 20.0;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("figure.pdf"));
    CalcDialogs().runModal = [&](QDialog* dlg) {
        if (auto* search = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
            search->OnCalcStart();
            search->OnPrint();
        } else if (auto* items = qobject_cast<CCalcRepeatPrint*>(dlg)) {
            items->OnAllOff();
            items->Box(CPrintItemDlgBase::kItemIds[4])->setChecked(true);
            items->OnPrint();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    RoutePrintToPdf(pdf);
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString html =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    struct Word {
        int page;
        QRectF box;
        QString text;
    };
    std::vector<Word> words;
    int page = 0, figurePage = -1;
    double figureTop = 0;
    const QRegularExpression tag(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        if (m.captured(5).contains(QStringLiteral("等高線図"))) {
            figurePage = page;
            figureTop = box.bottom();
        }
        words.push_back({page, box, m.captured(5)});
    }
    ASSERT_GT(figurePage, 0) << "the contour figure's title";
    std::vector<QRectF> labels;
    const QRegularExpression value(QStringLiteral("^\\d+\\.\\d{3}$"));
    for (const Word& w : words) {
        if (w.page != figurePage || w.box.top() < figureTop || !w.text.contains(QLatin1Char('.')))
            continue;
        EXPECT_TRUE(value.match(w.text).hasMatch())
            << "a label printed over another: " << w.text.toStdString();
        labels.push_back(w.box);
    }
    EXPECT_GT(labels.size(), 10u);
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(
                labels[i].adjusted(0.2, 0.2, -0.2, -0.2).intersects(labels[j].adjusted(0.2, 0.2, -0.2, -0.2)))
                << i << " and " << j;
}
