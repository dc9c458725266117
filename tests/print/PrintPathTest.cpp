// The view's print path on a real main frame with the sample site: a print request runs the
// preview and prints the report to a PDF file through the print dialog's printer (pages, paper
// orientation, headings, the section figure in its frame); and the preview's paging, zoom and
// failure messages.
#include "../app/SiteFrameFixture.h"

#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "Case.h"
#include "DVKwinView.h"
#include "ArcCase.h"
#include "InsAll3.h"
#include "PrintFlags.h"
#include "Taisakukou.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnDVK.h"
#include "PrnReport.h"
#include "ReportCatalogue.h"
#include "RunTool.h"
#include "SaftyItiranDlg.h"
#include "SelectBunkenDlg.h"
#include "SpreadSheet7.h"
#include "OoxmlPackage.h"
#include "WordOutput.h"
#include "WordOutputServer.h"
#include "DVKwinDoc.h"
#include "Tansui.h"
#include "resource.h"
#include "WriterSafety.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QWheelEvent>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace {

using Chapter = CPrnReport::Chapter;

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// The section frame of the summary (placed first under the page head: 1440 twips below the top
// edge) and the slice frame of the landscape slice summary.
const char* kFigureForm = R"(<zfm version="1" paper="A4" orientation="portrait" size="10">
  <block id="0" height="7400"><picture name="断面図" x="0" y="0" width="10466" height="7200" border="1"/></block>
  <block id="1" height="7000"><picture name="スライス図" x="0" y="0" width="15398" height="6800" border="1"/></block>
</zfm>
)";
constexpr int kFrameLeft = 720, kFrameTop = 1440, kFrameWidth = 10466, kFrameHeight = 7200;

QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 60000) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("<%1 failed>").arg(program);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Pixels of a picture: not white, and the red of the slip surface.
struct Ink {
    int dark = 0, red = 0;
};
Ink CountInk(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink.dark += c != QColor(Qt::white);
            ink.red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return ink;
}

// The job with its Word figures in reach.
class FigureJob : public CPrnReport {
public:
    using CPrnReport::CPrnReport;
    using CPrnReport::DrawWordFigure;
};

// The item layouts of kinds 0 and 10 as their reports' printed writers (the reports register from
// their Word writers, which this test does not link); the stability report with a Word writer of the
// test's when one is given.
void RegisterStandInReports(void (*stableWord)(CPrnReport&) = nullptr) {
    ReportCatalogue().Remove(PrintKind::Stable);
    ReportCatalogue().Register({PrintKind::Stable, "stability report of one case",
                                &JobLayout<&CPrnReport::LayoutStable>, stableWord});
    ReportCatalogue().Register(
        {PrintKind::RepeatArc, "repeated arcs", [](CPrnReport& job) { return job.LayoutRepeatSearch(); }});
}

class PrintPathTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        CCase::SetPrintPageNum(0);
        CCase::SetPrintCaseName(0);
        InstallPrintCommands();
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        OpenSite().strFilePath = kSample;
        OpenSite().bOpenFromPath = 1;
        ASSERT_EQ(site->OpenSiteFile(0), 1);
        OpenSite().bOpenFromPath = 0;
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        // the case computed
        CCalcDriver driver;
        driver.CreateCalc(theCase);
        driver.SetDataPtr(theCase, OpenSite().pConditionList);
        driver.KeisanFsPr(&theCase->m_dFs, &theCase->m_dFsQuake, &theCase->m_dPr, &theCase->m_dPrQuake,
                          DVK_NODATA, DVK_NODATA, nullptr);
        // the program's forms and the figure form, in the forms folder beside a program folder
        ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("PrnFiles")));
        const QDir forms(QStringLiteral(DVK_PROGRAM_FORMS));
        for (const QString& name : forms.entryList({QStringLiteral("*.zfm"), QStringLiteral("*.docx")}))
            QFile::copy(forms.filePath(name), programDir.filePath(QStringLiteral("PrnFiles/") + name));
        QFile figure(programDir.filePath(QStringLiteral("PrnFiles/Figure.zfm")));
        ASSERT_TRUE(figure.open(QIODevice::WriteOnly));
        figure.write(kFigureForm);
        figure.close();
        RegisterChapters();
        RegisterStandInReports();
    }
    void TearDown() override {
        for (int c = 0; c < static_cast<int>(Chapter::Count); ++c)
            CPrnReport::SetChapterWriter(static_cast<Chapter>(c), nullptr);
        ReportCatalogue().Remove(PrintKind::Stable);
        ReportCatalogue().Remove(PrintKind::RepeatArc);
        GetPrintPathHooks() = {};
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        g_nStabPrintItem[0] = g_nStabPrintItem[1] = g_nStabPrintItem[2] = g_nStabPrintItem[3] =
            g_nStabPrintItem[4] = 1;
        SiteFrameFixture::TearDown();
    }
    // Stand-ins for the chapter writers: the summary's section figure and heading, a conditions
    // heading, and the slice summary on a landscape page with its slice figure.
    static void RegisterChapters() {
        CPrnReport::SetChapterWriter(Chapter::Soukatsu, [](CPrnDVK& w, CPrnReport&) {
            w.GetEngine()->SetPage(QStringLiteral("Figure.zfm"), 1, QStringLiteral("0"));
            w.m_strTitle = QStringLiteral("安定計算総括");
            w.PutMidasi(0);
        });
        CPrnReport::SetChapterWriter(Chapter::KeisanJouken, [](CPrnDVK& w, CPrnReport&) {
            w.m_strTitle = QStringLiteral("計算条件");
            w.PutMidasi(0);
        });
        CPrnReport::SetChapterWriter(Chapter::SliceSyuukei, [](CPrnDVK& w, CPrnReport&) {
            w.m_strTitle = QStringLiteral("スライス集計表");
            w.PutMidasi(0);
            w.GetEngine()->SetPage(QStringLiteral("Figure.zfm"), 1, QStringLiteral("1"));
            w.NewPage(0, 0);
            w.PutGyokan(0);
        });
    }
    // Runs the preview as the view's request does, without showing it.
    void PreviewChooses(int choice) {
        GetPrintPathHooks().preview = [this, choice](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(programDir.path());
            previewPages = dlg.Initialize() ? dlg.GetPageCount() : -1;
            return choice;
        };
    }

    QTemporaryDir programDir;
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
    int previewPages = 0;
};

TEST_F(PrintPathTest, PrintRequestPrintsTheComputedCaseToPdfWithTurnedPagesAndTheSectionInItsFrame) {
    ASSERT_GT(theCase->m_dFs, 0.0);
    g_nStabPrintItem[0] = g_nStabPrintItem[1] = g_nStabPrintItem[8] = 1;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    PreviewChooses(0);
    int dialogs = 0;
    GetPrintPathHooks().printDialog = [&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    CMessageBoxRecorder boxes;
    EXPECT_EQ(SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1), 0);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(previewPages, 4);
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(QFile::exists(pdf));

    // pages and their paper: summary, conditions, slice summary (landscape), its closing page
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("4"), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")))) << info.toStdString();
    QStringList sizes;
    QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.append(m.captured(1).toDouble() > m.captured(2).toDouble() ? QStringLiteral("L")
                                                                         : QStringLiteral("P"));
    }
    EXPECT_EQ(sizes, (QStringList{QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("L"),
                                  QStringLiteral("P")}));

    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* heading : {"安定計算総括", "計算条件", "スライス集計表"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;

    // page 1 at 60 dpi: ink inside the section frame, with the slip surface's red
    const QString stem = out.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const double k = 60.0 / 1440.0;
    const QRect frameRect(qRound(kFrameLeft * k) + 3, qRound(kFrameTop * k) + 3, qRound(kFrameWidth * k) - 6,
                          qRound(kFrameHeight * k) - 6);
    int ink = 0, red = 0, redOutside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            const bool isRed = c.red() > 180 && c.green() < 90 && c.blue() < 90;
            if (frameRect.contains(x, y)) {
                ink += c.lightness() < 200;
                red += isRed;
            } else {
                redOutside += isRed;
            }
        }
    EXPECT_GT(ink, frameRect.width() * frameRect.height() / 50);
    EXPECT_GT(red, 20);
    EXPECT_EQ(redOutside, 0); // the figure stays inside its frame

    // the landscape page's slice figure shows the slip surface too
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("3"),
             QStringLiteral("-l"), QStringLiteral("3"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
             pdf, stem + QStringLiteral("3")});
    const QImage slicePage(stem + QStringLiteral("3.png"));
    ASSERT_FALSE(slicePage.isNull());
    EXPECT_GT(slicePage.width(), slicePage.height());
    int sliceRed = 0;
    for (int y = 0; y < slicePage.height(); ++y)
        for (int x = 0; x < slicePage.width(); ++x) {
            const QColor c = slicePage.pixelColor(x, y);
            sliceRed += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(sliceRed, 20);
}

TEST_F(PrintPathTest, PreviewPagesZoomsAndRecentres) {
    g_nStabPrintItem[0] = g_nStabPrintItem[1] = g_nStabPrintItem[8] = 1;
    CPreviewDlg dlg(view->Site(), view);
    dlg.SetTarget(view->GetDocument(), view, -1);
    dlg.SetCase(theCase);
    dlg.SetProgramFolder(programDir.path());
    ASSERT_TRUE(dlg.Initialize());
    dlg.resize(500, 600);
    dlg.show();
    EXPECT_EQ(dlg.PageCountLabel()->text(), QStringLiteral("/ 4"));
    EXPECT_EQ(dlg.PageEdit()->text(), QStringLiteral("1"));
    EXPECT_FALSE(dlg.Button(8905)->isEnabled());
    EXPECT_TRUE(dlg.Button(8906)->isEnabled());
    dlg.Button(8906)->click();
    EXPECT_EQ(dlg.GetPage(), 2);
    EXPECT_TRUE(dlg.Button(8905)->isEnabled());
    dlg.PageEdit()->setText(QStringLiteral("4"));
    dlg.OnPageEdited();
    EXPECT_EQ(dlg.GetPage(), 4);
    EXPECT_FALSE(dlg.Button(8906)->isEnabled());
    dlg.PageEdit()->setText(QStringLiteral("9")); // outside the pages: the page shown stays
    dlg.OnPageEdited();
    EXPECT_EQ(dlg.PageEdit()->text(), QStringLiteral("4"));

    // the wheel over the page: ×1.25 a step, exactly 8.0 at the tenth, never above
    QWidget* pageFrame = dlg.PageFrame();
    const QPointF at(pageFrame->width() / 2.0, pageFrame->height() / 2.0);
    auto wheel = [&](int delta) {
        QWheelEvent e(at, pageFrame->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pageFrame, &e);
    };
    for (int i = 0; i < 9; ++i)
        wheel(120);
    EXPECT_LT(dlg.GetZoom(), 8.0);
    wheel(120);
    EXPECT_EQ(dlg.GetZoom(), 8.0);
    dlg.Button(8903)->click();
    EXPECT_EQ(dlg.GetZoom(), 8.0);
    EXPECT_TRUE(dlg.Button(8903)->isEnabled());
    wheel(-120);
    EXPECT_DOUBLE_EQ(dlg.GetZoom(), 6.4);

    // a drag pans; 縮小 brings zoom 1 and the page back to the centre
    QMouseEvent press(QEvent::MouseButtonPress, at, pageFrame->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pageFrame, &press);
    const QPointF to = at + QPointF(15, -7);
    QMouseEvent move(QEvent::MouseMove, to, pageFrame->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(pageFrame, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, pageFrame->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pageFrame, &release);
    EXPECT_EQ(dlg.GetPan(), QPoint(15, -7));
    dlg.Button(8904)->click();
    EXPECT_EQ(dlg.GetZoom(), 1.0);
    EXPECT_EQ(dlg.GetPan(), QPoint());

    // the page is painted: white paper on the grey ground, ink on it
    dlg.PageEdit()->setText(QStringLiteral("1"));
    dlg.OnPageEdited();
    const QImage shot = pageFrame->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(201, 201, 201));
    int white = 0, dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            white += c == Qt::white;
            dark += c.lightness() < 120;
        }
    EXPECT_GT(white, shot.width() * shot.height() / 4);
    EXPECT_GT(dark, 50);

    dlg.Button(1209)->click();
    EXPECT_EQ(dlg.m_nResult, 0);
}

TEST_F(PrintPathTest, PreviewFailuresSayWhyAndChoicesEndTheDialog) {
    CMessageBoxRecorder boxes;
    // no page: cancelled with its message
    {
        CPreviewDlg dlg(view->Site(), view);
        dlg.SetTarget(view->GetDocument(), view, 0);
        dlg.SetCase(theCase);
        dlg.SetProgramFolder(programDir.path());
        EXPECT_FALSE(dlg.Initialize());
    }
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("印刷する項目がありません。")});
    boxes.Clear();
    // no form folder: the dialog stays open without pages
    g_nStabPrintItem[1] = 1;
    {
        QTemporaryDir bare;
        CPreviewDlg dlg(view->Site(), view);
        dlg.SetTarget(view->GetDocument(), view, 0);
        dlg.SetCase(theCase);
        dlg.SetProgramFolder(bare.path());
        EXPECT_TRUE(dlg.Initialize());
        EXPECT_EQ(dlg.GetPageCount(), 0);
        EXPECT_FALSE(dlg.Button(8906)->isEnabled());
    }
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("印刷用データ zfm フォルダが見つかりません。")});
    boxes.Clear();
    // a Word request for a report without its Word writer says so before any preview
    PreviewChooses(1);
    int printDialogs = 0;
    GetPrintPathHooks().printDialog = [&](QPrinter&) { return ++printDialogs, false; };
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
    EXPECT_EQ(previewPages, 0);
    EXPECT_EQ(printDialogs, 0);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("Word出力")));
    // Word only hides the print button; the Word button is enabled only with the report's writer
    for (bool writer : {false, true}) {
        if (writer)
            RegisterStandInReports([](CPrnReport&) {});
        CPreviewDlg dlg(view->Site(), view);
        dlg.SetTarget(view->GetDocument(), view, 0);
        dlg.SetCase(theCase);
        dlg.SetProgramFolder(programDir.path());
        dlg.m_nOutputMode = 2;
        ASSERT_TRUE(dlg.Initialize());
        EXPECT_TRUE(dlg.Button(1209)->isHidden());
        EXPECT_FALSE(dlg.Button(1105)->isHidden());
        EXPECT_EQ(dlg.Button(1105)->isEnabled(), writer);
        dlg.Button(2)->click();
        EXPECT_EQ(dlg.m_nResult, -1);
    }
}

TEST_F(PrintPathTest, RepeatedArcReportFollowsTheBackCalculationFlagUnlessTheWorksSayOtherwise) {
    // back-calculation items: only the second; plain repeated-arc items: only the third
    ResetPrintItems();
    for (int i = 0; i < kPrintItemCount; ++i) {
        g_bRepeatPrintItem[i][0] = i == 2;
        g_bArcReversePrintItem[i] = i == 1;
    }
    std::vector<Chapter> ran;
    for (Chapter c : {Chapter::KeisanJouken, Chapter::FsPr})
        CPrnReport::SetChapterWriter(c, [&ran, c](CPrnDVK&, CPrnReport&) { ran.push_back(c); });
    auto layout = [&] {
        ran.clear();
        CInsAll3 engine;
        CPrintInfo info;
        CPrnReport report(view->Site());
        report.SetTarget(view->GetDocument(), view, 10);
        report.SetEngine(&engine, &info);
        report.SetCase(theCase);
        report.SetFormFolder(programDir.filePath(QStringLiteral("PrnFiles")));
        report.LayoutPages();
        return engine.GetPageCount();
    };
    CArcCase* arc = view->GetArcCase();
    ASSERT_TRUE(arc);
    arc->m_nBackCalc = 1;
    EXPECT_EQ(layout(), 1);
    EXPECT_EQ(ran, std::vector{Chapter::KeisanJouken});
    arc->m_nCrack = 1; // the soft-ground crack search prints as plain repeated arcs
    layout();
    EXPECT_EQ(ran, std::vector{Chapter::FsPr});
    arc->m_nCrack = 0;
    ASSERT_TRUE(view->GetTaisakukou()->State().SetMethod(16));
    layout();
    EXPECT_EQ(ran, std::vector{Chapter::FsPr});
    view->GetTaisakukou()->State().SetMethod(-1);
    arc->m_nBackCalc = 0;
    ResetPrintItems();
}

TEST_F(PrintPathTest, ResultListButtonsReachThePrintPathAndTheStandardChoice) {
    AddCalcResTemp(OpenSite(), theCase, OpenSite().pConditionList);
    CSaftyItiranDlg dlg(OpenSite(), frame.get());
    dlg.SetConditionList(OpenSite().pConditionList);
    dlg.SetMainFrame(frame.get());
    dlg.m_bFromMenu = 0;
    dlg.InitDialog();
    dlg.Grid()->SetActiveCell(1, 1);
    dlg.OnSelectRow(1);
    ASSERT_TRUE(dlg.Button(CSaftyItiranDlg::IDC_PRINT)->isEnabled());
    ASSERT_TRUE(dlg.Button(CSaftyItiranDlg::kItemIds[0])->isEnabled());
    static_cast<QAbstractButton*>(dlg.Button(CSaftyItiranDlg::kItemIds[0]))->setChecked(true);
    QString previewCase;
    GetPrintPathHooks().preview = [&](CPreviewDlg& preview) {
        preview.SetProgramFolder(programDir.path());
        previewPages = preview.Initialize() ? preview.GetPageCount() : -1;
        previewCase =
            preview.GetReport()->GetCase() ? preview.GetReport()->GetCase()->GetCaseName() : QString();
        return -1;
    };
    dlg.Button(CSaftyItiranDlg::IDC_PRINT)->click();
    EXPECT_EQ(previewCase, theCase->GetCaseName());
    EXPECT_GE(previewPages, 1);

    auto saved = CalcDialogs().runModal;
    QString shown;
    CalcDialogs().runModal = [&](QDialog* d) {
        shown = d->windowTitle();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(dlg.Button(CSaftyItiranDlg::IDC_SELECT_BUNKEN)->isEnabled());
    dlg.Button(CSaftyItiranDlg::IDC_SELECT_BUNKEN)->click();
    CalcDialogs().runModal = saved;
    EXPECT_EQ(shown, QStringLiteral("安全率の考え方"));
}

// The figures of the repeated-arc ponding report (kind 11) show the slices of the ponding state of
// their page record: a reservoir at 30 m changes the effective resistance, and the drawdown named by
// the slice figure's id changes the slices' water.
TEST_F(PrintPathTest, PondingFiguresShowTheStateOfTheirPageRecord) {
    FigureJob plain(view->Site()), pond(view->Site());
    plain.SetTarget(view->GetDocument(), view, 0);
    plain.SetCase(theCase);
    pond.SetTarget(view->GetDocument(), view, 11);
    pond.SetCase(theCase);
    ASSERT_TRUE(view->GetDocument()->GetTansuiArc());
    pond.GetPageInfo().Add(30.0, 35.0, false, 1, 1); // record 1: print case 0
    const QImage ru = plain.DrawWordFigure(QStringLiteral("SLICE_RU_N0"), {1000, 950});
    const QImage ruPond = pond.DrawWordFigure(QStringLiteral("SLICE_RU_N0"), {1000, 950});
    EXPECT_GT(CountInk(ruPond).dark, 5000);
    EXPECT_NE(ru, ruPond) << "the ponding water changes the effective resistance";
    EXPECT_EQ(pond.DrawWordFigure(QStringLiteral("SLICE_RU_N1"), {1000, 950}), ru) << "no record for case 1";
    const QImage rising = pond.DrawWordFigure(QStringLiteral("DANMEN_SLICE_0"), {1240, 760});
    const QImage falling = pond.DrawWordFigure(QStringLiteral("DANMEN_SLICE_0_TansuiDown"), {1240, 760});
    EXPECT_GT(CountInk(rising).dark, 5000);
    EXPECT_NE(rising, falling);
}

// The view's print-preview command opens the preview of the report its print request means, for its
// case; 印刷 there goes on to the print dialog.
TEST_F(PrintPathTest, PrintPreviewCommandPreviewsTheViewsCase) {
    g_nStabPrintItem[0] = 1;
    CCase* previewCase = nullptr;
    GetPrintPathHooks().preview = [&](CPreviewDlg& preview) {
        preview.SetProgramFolder(programDir.path());
        previewPages = preview.Initialize() ? preview.GetPageCount() : -1;
        previewCase = preview.GetReport()->GetCase();
        return 0;
    };
    int printDialogs = 0;
    GetPrintPathHooks().printDialog = [&](QPrinter&) { return ++printDialogs, false; };
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(previewCase, theCase);
    EXPECT_GE(previewPages, 1);
    EXPECT_EQ(printDialogs, 1);
}

// A Word report as a writer of the stability report composes it: the case cover with user texts, a
// numbered heading, the section figure, a line gap, a page break and a landscape section.
const QString kSite = QStringLiteral("A&B <\"斜面\">");

void WriteTestReport(CPrnReport& job) {
    CWordOutputServer* s = job.m_pWordServer;
    ASSERT_TRUE(s);
    s->OpenTemplate(job.GetFormFolder() + QStringLiteral("DVK_REPORT.docx"));
    s->SetField(QStringLiteral("Ｓｉｔｅ"), CWordReportBase::EscapeXml(kSite));
    s->SetField(QStringLiteral("Ｃａｓｅ"), CWordReportBase::EscapeXml(job.GetCase()->GetCaseName()));
    s->SetField(QStringLiteral("Ｒｅｍａｒｋｓ"), QString());
    s->InsertBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿０"));
    job.m_nWordLine = 6;
    job.NextChapter();
    s->SetField(QStringLiteral("Ｍｉｄａｓｉ"), QStringLiteral("%1.").arg(job.m_nChapter));
    s->SetField(QStringLiteral("Ｔｉｔｌｅ"), QStringLiteral("断面図"));
    s->InsertBlock(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿０"));
    job.WordPicture(QStringLiteral("DANMEN"), CWordReportBase::FindWordFigure(QStringLiteral("DANMEN")).size);
    s->InsertBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿１４"));
    job.WordLineGap(1);
    job.WordPageBreak();
    s->InsertBlock(CWordOutputServer::kLandscape);
    s->SetField(QStringLiteral("Ｔｉｔｌｅ"), QStringLiteral("スライス集計表"));
    s->InsertBlock(QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＹ＿１"));
    s->InsertBlock(CWordOutputServer::kEnd);
    EXPECT_TRUE(s->UnknownBlocks().isEmpty()) << qPrintable(s->UnknownBlocks().join(QLatin1Char(' ')));
}

TEST_F(PrintPathTest, WordRequestWritesTheReportThatOpensInAWordProcessor) {
    RegisterStandInReports(WriteTestReport);
    g_nStabPrintItem[0] = 1;
    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("report.docx"));
    PreviewChooses(1);
    QString offeredName;
    GetPrintPathHooks().wordPath = [&](const QString& name, const QString&) {
        return offeredName = name, docx;
    };
    QString exportFolder;
    GetPrintExportFolder().set = [&](const QString& folder) { exportFolder = folder; };
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
    GetPrintExportFolder() = {};
    EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
    EXPECT_EQ(offeredName, QStringLiteral("sample"));
    EXPECT_EQ(exportFolder, QFileInfo(docx).absolutePath());
    ASSERT_TRUE(QFile::exists(docx));

    // the section figure at its size, drawn with the slip surface
    ooxml::CPackage package;
    ASSERT_TRUE(package.Read(docx));
    QImage picture;
    for (const auto& part : package.Parts())
        if (part.first.startsWith(QStringLiteral("word/media/"))) {
            ASSERT_TRUE(picture.loadFromData(part.second));
        }
    EXPECT_EQ(picture.size(), QSize(900, 450));
    const Ink ink = CountInk(picture);
    EXPECT_GT(ink.dark, 900 * 450 / 50);
    EXPECT_GT(ink.red, 20);

    // converted headless by the word processor: the texts, the picture, a landscape second page
    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "the headless word processor is installed by ./test";
    // (compared without white space: the PDF text puts spaces between some characters)
    const QRegularExpression space(QStringLiteral("\\s"));
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (QString expected :
         {QStringLiteral("現場名：") + kSite, QStringLiteral("測線名：") + theCase->GetCaseName(),
          QStringLiteral("1. 断面図"), QStringLiteral("力の単位：kN"), QStringLiteral("スライス集計表")})
        EXPECT_TRUE(QString(text).remove(space).contains(expected.remove(space)))
            << qPrintable(expected) << "\n"
            << qPrintable(text);
    const QStringList images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(images.size(), 3) << qPrintable(images.join(QLatin1Char('\n')));
    EXPECT_TRUE(images.at(2).contains(QRegularExpression(QStringLiteral("\\b900\\s+450\\b"))))
        << qPrintable(images.at(2));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("2"), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << qPrintable(info);
    const QRegularExpressionMatch second =
        QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    ASSERT_TRUE(second.hasMatch()) << qPrintable(info);
    EXPECT_GT(second.captured(1).toDouble(), second.captured(2).toDouble());
}

TEST_F(PrintPathTest, RequestOnAGivenSiteOffersThatSitesFileName) {
    g_nStabPrintItem[0] = 1;
    PreviewChooses(2); // PDF output, its save dialog cancelled
    QString offeredName;
    GetPrintPathHooks().pdfPath = [&](const QString& name, const QString&) {
        return offeredName = name, QString();
    };
    CMessageBoxRecorder boxes;
    CSite other;
    other.strFilePath = QStringLiteral("/data/other.dvk");
    OnPrintRequest(other, view, theCase, 0);
    EXPECT_EQ(offeredName, QStringLiteral("other"));
    // the view's own request and the old entry: the site the frame made the view on
    EXPECT_EQ(&view->Site(), &frame->Site());
    OnPrintRequest(view, theCase, 0);
    EXPECT_EQ(offeredName, QStringLiteral("sample"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << qPrintable(boxes.Texts().join(QLatin1Char('|')));
}

// The typed request: the report of the kind given, whatever the view's state means, its writers on the
// request's site; a kind the catalogue has no report of is refused before any preview.
TEST_F(PrintPathTest, TypedRequestPrintsTheKindGivenOnTheRequestsSite) {
    ResetPrintItems();
    for (int i = 0; i < kPrintItemCount; ++i)
        g_bRepeatPrintItem[i][0] = i == 2;
    const CSite* writerSite = nullptr;
    CPrnReport::SetChapterWriter(Chapter::FsPr, [&](CPrnDVK& w, CPrnReport&) { writerSite = &w.Site(); });
    PrintKind previewed = PrintKind::Stable;
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        previewPages = dlg.Initialize() ? dlg.GetPageCount() : -1;
        previewed = dlg.GetReport()->Kind();
        return -1;
    };
    ASSERT_EQ(GetViewPrintKind(view), PrintKind::Stable);
    CMessageBoxRecorder boxes;
    CSite other;
    OnPrintRequest(other, view, theCase, 1, PrintKind::RepeatArc);
    EXPECT_EQ(previewed, PrintKind::RepeatArc);
    EXPECT_EQ(previewPages, 1);
    EXPECT_EQ(writerSite, &other) << "the writers report on the job's site, not the view's";
    EXPECT_TRUE(boxes.Texts().isEmpty()) << qPrintable(boxes.Texts().join(QLatin1Char('|')));

    previewPages = 0;
    OnPrintRequest(view->Site(), view, theCase, 1, PrintKind::AutoHaido);
    EXPECT_EQ(previewPages, 0);
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral("この報告書の印刷は、このバージョンではご利用になれません。")});
    ResetPrintItems();
}

TEST_F(PrintPathTest, WordSaveThatFailsSaysSoAndLeavesNoFile) {
    RegisterStandInReports(WriteTestReport);
    g_nStabPrintItem[0] = 1;
    PreviewChooses(1);
    // a folder nobody may write in (for root, the process file system)
    QTemporaryDir out;
    const QString locked = geteuid() == 0 ? QStringLiteral("/proc") : out.filePath(QStringLiteral("locked"));
    if (geteuid() != 0) {
        ASSERT_TRUE(QDir().mkpath(locked));
        ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QStringList before = QDir(locked).entryList(QDir::Files | QDir::Hidden);
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) {
        return locked + QStringLiteral("/report.docx");
    };
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
    EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputFailed});
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), before);

    // a cancelled save dialog writes nothing and says nothing
    boxes.Clear();
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return QString(); };
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // without a form folder the output does not start
    CPrnReport job(view->Site());
    job.SetTarget(view->GetDocument(), view, 0);
    job.SetCase(theCase);
    job.SetProgramFolder(out.path());
    const QString docx = out.filePath(QStringLiteral("report.docx"));
    EXPECT_EQ(job.OutputWord(docx), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("印刷用データ zfm フォルダが見つかりません。")});
    EXPECT_FALSE(QFile::exists(docx));
}

// The Word figures by id, drawn by the painter of their printed twins into a white picture of the
// size asked for; the job's transform and slice flags are as before afterwards.
TEST_F(PrintPathTest, WordFiguresDrawTheirTwinsAndLeaveTheJobAsItWas) {
    FigureJob job(view->Site());
    job.SetTarget(view->GetDocument(), view, 0);
    job.SetCase(theCase);
    struct Case {
        const char* id;
        QSize size;
        bool ink, red;
    } cases[] = {
        {"DANMEN", {900, 450}, true, true},
        {"SLICE_DANMEN", {975, 500}, true, true},
        {"DANMEN_SLICE_0_TansuiDown", {1240, 760}, true, true},
        {"C_FAI_PIC", {530, 480}, false, false}, // the case has no C-phi record
        {"TANSUI-1", {900, 460}, false, false},  // a negative ponding case
        {"NO_SUCH_FIGURE", {123, 45}, false, false},
    };
    const sSliceInfoShow flags = job.GetSliceInfoShow();
    for (const Case& c : cases) {
        const QImage image = job.DrawWordFigure(QString::fromLatin1(c.id), c.size);
        EXPECT_EQ(image.size(), c.size) << c.id;
        const Ink ink = CountInk(image);
        EXPECT_EQ(ink.dark > 1000, c.ink) << c.id << " " << ink.dark;
        EXPECT_EQ(ink.red > 20, c.red) << c.id << " " << ink.red;
        EXPECT_EQ(std::memcmp(&job.GetSliceInfoShow(), &flags, sizeof flags), 0) << c.id;
    }
}

// Printing to a PDF that exists: the job writes a temporary file that replaces the old one only
// when it is complete, so a kill mid-print keeps the old file, and a link at the name is replaced.
TEST_F(PrintPathTest, PrintToPdfKeepsTheOldFileWhenKilledAndNeverFollowsALink) {
    g_nStabPrintItem[0] = 1;
    PreviewChooses(0);
    QString target;
    GetPrintPathHooks().printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return true;
    };
    const auto print = [&](const QString& path) {
        target = path;
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
        return boxes.Texts().isEmpty() && writer_safety::Contents(path).startsWith("%PDF");
    };
    writer_safety::ExpectWriterSafe(QStringLiteral("report.pdf"), print);
}

} // namespace
