// The Word stability report of the sample site through the program's path: the preview's Word
// button writes the .docx, the word processor converts it headless to PDF, and the PDF holds the
// site name, the case names, the method name, the Fs and Pr texts of the result dialog and the
// section picture; its slice-sum table shows the slices of the result dialog's slice table. With every
// item ticked, no figure frame of the printed report and no picture of the Word report is empty.
#include "SiteFrameFixture.h"

#include "ReportCatalogue.h"
#include "Reports.h"

#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcResList.h"
#include "CommonXml.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "FormatResultValue.h"
#include "InsAll3.h"
#include "MessageBox.h"
#include "Messages.h"
#include "OoxmlPackage.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "PrnStable.h"
#include "PrnStableSlice.h"
#include "CalcSafetyRateDlg.h"
#include "SaftyItiranDlg.h"
#include "SpreadSheet7.h"
#include "resource.h"
#include "WordStableCalc.h"
#include "RunTool.h"
#include "Shapes.h"
#include "WordOutput.h"
#include "XmlNode.h"
#include "UnitFilter.h"
#include "WordStable.h"
#include "Taisakukou.h"
#include "TakuchiDlg.h"
#include "Takuchi.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// The output of a PDF tool.
QString PdfTool(const QString& program, const QStringList& args) {
    bool ok = false;
    const QString out = RunTool(program, args, 60000, &ok);
    return ok ? out : QStringLiteral("<%1 failed>").arg(program);
}

struct PageFrame {
    int page;
    QString name;
    QRect rect; // twips of the page, y up
};

// Dark pixels inside a rectangle of an image, a few pixels in from its edges (the frame's border).
int DarkInside(const QImage& image, const QRect& r) {
    int dark = 0;
    for (int y = r.top() + 4; y < r.bottom() - 4; ++y)
        for (int x = r.left() + 4; x < r.right() - 4; ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 160)
                ++dark;
    return dark;
}

class WordStablePathTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        RegisterStableChapters();
        RegisterReports(ReportCatalogue());
        InstallPrintCommands();
        InstallCalcCommands(); // the result list's command joins the views opened after it
        ASSERT_TRUE(QFile::exists(kSample));
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("PrnFiles")));
        const QDir forms(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        for (const QString& name : forms.entryList({QStringLiteral("*.zfm"), QStringLiteral("*.docx")}))
            QFile::copy(forms.filePath(name), programDir.filePath(QStringLiteral("PrnFiles/") + name));
    }
    void TearDown() override {
        GetPrintPathHooks() = {};
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        std::fill(g_nStabPrintItem, g_nStabPrintItem + 5, 1);
        SiteFrameFixture::TearDown();
    }

    // The case's print request answered in the preview by the Word button, saving to docx.
    void WordButton(const QString& docx) {
        GetPrintPathHooks().preview = [this](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(programDir.path());
            dlg.Initialize();
            return 1; // the Word button
        };
        GetPrintPathHooks().wordPath = [docx](const QString&, const QString&) { return docx; };
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
        EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
    }

    // The case computed and registered as the calculation registers it.
    void RegisterResult() {
        CCalcDriver driver;
        driver.CreateCalc(theCase);
        driver.SetDataPtr(theCase, OpenSite().pConditionList);
        driver.KeisanFsPr(&theCase->m_dFs, &theCase->m_dFsQuake, &theCase->m_dPr, &theCase->m_dPrQuake,
                          theCase->m_dPlanFs, theCase->m_dPlanFsQuake, nullptr);
        ASSERT_GT(theCase->m_dFs, 0.0);
        ASSERT_GE(OpenSite().aCalcRes.Add(theCase, OpenSite().pConditionList), 0);
    }

    // The text (pdftotext -layout) of the case's Word report with the one print item ticked, as the
    // word processor converts it; a text saying what failed otherwise.
    QString ItemText(int item) {
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        g_nStabPrintItem[item] = 1;
        QTemporaryDir out;
        const QString docx = out.filePath(QStringLiteral("item.docx"));
        WordButton(docx);
        if (!QFile::exists(docx))
            return QStringLiteral("<no document>");
        const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
        if (pdf.isEmpty())
            return QStringLiteral("<not converted>");
        return PdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // The calculation the slice chapters show for the case.
    CSliceChapterCalc ReportSlices() const {
        CPrnStable writer;
        writer.SetSite(view->Site());
        writer.SetCase(theCase);
        return MakeSliceChapterCalc(writer, nullptr);
    }

    QTemporaryDir programDir;
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
};

TEST_F(WordStablePathTest, WordButtonWritesTheReportThatConvertsWithItsTexts) {
    RegisterResult();
    std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
    g_nStabPrintItem[0] = g_nStabPrintItem[1] = g_nStabPrintItem[5] = 1;

    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("stability.docx"));
    WordButton(docx);
    ASSERT_TRUE(QFile::exists(docx));

    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "the headless word processor is installed by ./test";
    const QRegularExpression space(QStringLiteral("\\s"));
    const QString text = PdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QString flat = QString(text).remove(space);
    const QString method = CCalcDriver::CalcNameFromCase(theCase);
    QStringList expected{OpenSite().pConditionList->m_strSiteName, method, QStringLiteral("計算結果一覧表"),
                         ResultValueText(theCase->m_dFs, 13)};
    for (int i = 0; i < GetCalcResSize(OpenSite()); ++i)
        expected << GetCalcResAt(OpenSite(), i)->GetCaseName();
    if (theCase->m_dPr > DVK_NODATA)
        expected << ResultValueText(theCase->m_dPr, 25);
    for (QString e : expected)
        EXPECT_TRUE(flat.contains(e.remove(space))) << qPrintable(e) << "\n" << qPrintable(text);
    // the section picture
    const QStringList images = PdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(images.size(), 3) << qPrintable(images.join(QLatin1Char('\n')));
    EXPECT_TRUE(images.at(2).contains(QRegularExpression(QStringLiteral("\\b(900\\s+450|975\\s+500)\\b"))))
        << qPrintable(images.at(2));
}

// Texts a value of the result dialog's slice table (k decimals, so within half a unit of them of the
// computed value) may print as in the Word report (unit class cls, cut or rounded).
QStringList PrintedForms(double shown, int k, int cls, bool cut) {
    const double h = 0.5 * std::pow(10.0, -k) * (1.0 - 1e-6);
    QStringList forms;
    for (double v : {shown - h, shown, shown + h}) {
        const QString t = cut ? CWordReportBase::FormatDoubleDown(v, cls, true, QString())
                              : CWordReportBase::FormatDouble(v, cls, true, QString());
        if (!forms.contains(t))
            forms << t;
    }
    return forms;
}

TEST_F(WordStablePathTest, SliceSumTableShowsTheSlicesOfTheResultDialog) {
    RegisterResult();
    // the result list's menu command, its detail button on the case's row and the copy button of the
    // slices in the result dialog
    QString copied;
    bool listShown = false, detailShown = false;
    CalcDialogs().runModal = [&](QDialog* d) {
        if (auto* list = qobject_cast<CSaftyItiranDlg*>(d)) {
            listShown = true;
            list->Grid()->SetActiveCell(1, 1);
            EXPECT_TRUE(list->Button(CSaftyItiranDlg::IDC_DETAIL)->isEnabled());
            list->Button(CSaftyItiranDlg::IDC_DETAIL)->click();
        } else if (auto* detail = qobject_cast<CCalcSafetyRateDlg*>(d)) {
            detailShown = true;
            QGuiApplication::clipboard()->clear();
            detail->CopySlicesButton()->click();
            copied = QGuiApplication::clipboard()->text();
        } else {
            ADD_FAILURE() << "unexpected dialog " << d->windowTitle().toStdString();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    const bool ran = frame->ExecuteCommand(ID_PRINT_SPECIFIED_SLIP);
    CalcDialogs().runModal = nullptr;
    ASSERT_TRUE(ran);
    ASSERT_TRUE(listShown && detailShown);

    // the dialog's table: a head line, then one line per slice
    QStringList lines = copied.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1) << qPrintable(copied);
    QStringList head = lines.takeFirst().split(QLatin1Char('\t'));
    for (QString& h : head)
        h = h.trimmed();
    // the ordinary S, unless the case is printed in the seismic state alone
    const bool seismicOnly = IsPureSeismicCase(theCase);
    struct Column {
        const char16_t* name;
        int decimals; // of the dialog's text
        int cls;      // of the Word report's
        bool cut;
        int index = -1;
    } columns[] = {{u"α", 3, 2, false},
                   {u"l", 3, 22, true},
                   {u"W", 2, 32, true},
                   {seismicOnly ? u"Se" : u"S", 3, 28, true}};
    for (Column& c : columns) {
        c.index = static_cast<int>(head.indexOf(QString::fromUtf16(c.name)));
        ASSERT_GE(c.index, 0) << qPrintable(QString::fromUtf16(c.name));
    }

    const QString text = ItemText(8);
    ASSERT_TRUE(text.contains(QStringLiteral("スライス集計表"))) << qPrintable(text);

    // each slice's α, l, W and S on one line of the Word table, in this order, the rows in the
    // dialog's order
    qsizetype at = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList row = lines[i].split(QLatin1Char('\t'));
        qsizetype pos = at, lineEnd = -1;
        for (const Column& c : columns) {
            bool ok = false;
            const double shown = row.value(c.index).trimmed().toDouble(&ok);
            ASSERT_TRUE(ok) << "slice " << i + 1 << ": " << qPrintable(lines[i]);
            const QStringList forms = PrintedForms(shown, c.decimals, c.cls, c.cut);
            QStringList escaped;
            for (const QString& f : forms)
                escaped << QRegularExpression::escape(f);
            const QRegularExpression number(
                QStringLiteral("(?<![-0-9.])(%1)(?![0-9])").arg(escaped.join(QLatin1Char('|'))));
            const QRegularExpressionMatch m = number.match(text, pos);
            ASSERT_TRUE(m.hasMatch() && (lineEnd < 0 || m.capturedEnd() <= lineEnd))
                << "slice " << i + 1 << " " << qPrintable(QString::fromUtf16(c.name)) << ": "
                << qPrintable(forms.join(QStringLiteral(" or "))) << "\n"
                << qPrintable(text.mid(at, 2000));
            pos = m.capturedEnd();
            if (lineEnd < 0)
                lineEnd = text.indexOf(QLatin1Char('\n'), pos);
        }
        at = lineEnd;
    }
}

TEST_F(WordStablePathTest, SliceDetailTableShowsTheSliceTotalsAndTheLoadRowsOfTheCalculation) {
    // the site's load, reaching back onto the crest of the slip surface (it lies beyond the
    // surface's upper end), acting on the case
    ASSERT_GE(OpenSite().pConditionList->GetShapeSize(SHAPE_OVERLOAD), 1);
    static_cast<CSpOverLoad*>(OpenSite().pConditionList->GetShape(SHAPE_OVERLOAD, 0))->m_dX1 = 44.0;
    theCase->SetActive(SHAPE_OVERLOAD, 0, FALSE);
    const QString text = ItemText(9);
    ASSERT_TRUE(text.contains(QStringLiteral("スライス詳細集計表"))) << qPrintable(text);
    const qsizetype loads = text.indexOf(QStringLiteral("上載荷重集計表"));
    ASSERT_GT(loads, 0) << qPrintable(text);

    CSliceChapterCalc calc = ReportSlices();
    ASSERT_TRUE(calc);
    const CSliceList& list = *calc.list;
    // the total rows of the detail table, one per slice in order, each with the slice's area and weight
    QStringList totals;
    for (const QString& line : text.left(loads).split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("集計")) && !line.contains(QStringLiteral("表")))
            totals << line;
    ASSERT_EQ(totals.size(), list.GetSize()) << qPrintable(text.left(loads));
    for (int i = 0; i < list.GetSize(); ++i) {
        const CSlice& s = *list.GetSlicePtr(i);
        EXPECT_TRUE(totals[i].contains(CWordReportBase::FormatDoubleDown(s.GetArea(-1), 1, true, QString())))
            << "slice " << i + 1 << ": " << qPrintable(totals[i]);
        EXPECT_TRUE(
            totals[i].contains(CWordReportBase::FormatDoubleDown(s.GetWeight(-1), 32, true, QString())))
            << "slice " << i + 1 << ": " << qPrintable(totals[i]);
    }
    // a load row for every slice the load acts on, with the slice's number and its tangential load
    const QStringList rows = text.mid(loads).split(QLatin1Char('\n'));
    int loaded = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        double q[5];
        list.GetSlicePtr(i)->GetKaju(0, q[0], q[1], q[2], q[3], q[4]);
        if (q[4] == 0.0)
            continue;
        ++loaded;
        const QString qt = slicetext::Num(q[4], 8, 32).trimmed();
        const bool found = std::any_of(rows.begin(), rows.end(), [&](const QString& line) {
            const QStringList cells = line.simplified().split(QLatin1Char(' '));
            return !cells.isEmpty() && cells.first() == QString::number(i + 1) && cells.last() == qt;
        });
        EXPECT_TRUE(found) << "slice " << i + 1 << " QT " << qPrintable(qt);
    }
    EXPECT_GT(loaded, 0);
}

TEST_F(WordStablePathTest, SliceCoordinateTableShowsTheBoundariesOfTheCalculation) {
    const QString text = ItemText(10);
    EXPECT_TRUE(text.contains(QStringLiteral("スライス座標一覧")));

    // every boundary's x and slip-surface height, in the order of the table: the left edges of the
    // slices (a merged range shows its first edge only) and the right edge of the last
    CSliceChapterCalc calc = ReportSlices();
    ASSERT_TRUE(calc);
    const CSliceList& list = *calc.list;
    const int n = list.GetSize();
    ASSERT_GT(n, 0);
    const CSliceCrack crack(list, theCase->m_nCalcKind);
    std::vector<std::pair<double, double>> boundaries;
    for (int i = 0; i < n; ++i)
        if (!crack.on || i <= crack.c || i > crack.e)
            boundaries.push_back({list.GetSlicePtr(i)->GetLeftX(), list.GetSlicePtr(i)->GetLeftBottomY()});
    boundaries.push_back({list.GetSlicePtr(n - 1)->GetRightX(), list.GetSlicePtr(n - 1)->GetRightBottomY()});
    qsizetype at = 0;
    for (size_t i = 0; i < boundaries.size(); ++i) {
        const QString x = CWordReportBase::FormatDouble(boundaries[i].first, 33, true, QString());
        const QString slip = CWordReportBase::FormatDouble(boundaries[i].second, 34, true, QString());
        const qsizetype xAt = text.indexOf(x, at);
        ASSERT_GE(xAt, 0) << "boundary " << i << ": x " << qPrintable(x);
        EXPECT_GE(text.indexOf(slip, xAt + x.size()), 0)
            << "boundary " << i << ": slip surface " << qPrintable(slip);
        at = xAt + x.size();
    }
}

} // namespace

// The report with every item ticked: every picture frame of the printed pages has ink when the PDF
// is rendered (pdftoppm), and no picture of the Word report is blank.
TEST_F(WordStablePathTest, EveryFrameOfTheFullPrintedReportHasInk) {
    RegisterResult();
    std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 1);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    // the preview lays the job out: its picture frames, page by page, then 印刷 into the PDF file
    std::vector<PageFrame> frames;
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        if (!dlg.Initialize())
            return -1;
        const CInsAll3* engine = dlg.GetEngine();
        for (int page = 1; page <= engine->GetPageCount(); ++page)
            for (const CInsElement& e : *engine->GetPageElements(page))
                if (e.m_nKind == 9)
                    frames.push_back({page, e.m_strName, e.m_rect});
        return 0;
    };
    GetPrintPathHooks().printDialog = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
    ASSERT_TRUE(QFile::exists(pdf)) << boxes.Texts().join(QLatin1Char('|')).toStdString();

    QStringList names;
    for (const PageFrame& f : frames)
        names << f.name;
    for (const char* expected : {"断面図", "有効抵抗力分布図", "スライス図"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected)))
            << expected << ": " << names.join(QLatin1Char(' ')).toStdString();

    // each page with frames rendered at 72 dpi (one pixel a point, 20 twips)
    for (const PageFrame& f : frames) {
        SCOPED_TRACE(QStringLiteral("page %1 %2").arg(f.page).arg(f.name).toStdString());
        const QString png = out.filePath(QStringLiteral("page%1").arg(f.page));
        if (!QFile::exists(png + QStringLiteral(".png"))) {
            bool ok = false;
            RunTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                     QString::number(f.page), QStringLiteral("-l"), QString::number(f.page),
                     QStringLiteral("-singlefile"), pdf, png},
                    60000, &ok);
            ASSERT_TRUE(ok);
        }
        const QImage image(png + QStringLiteral(".png"));
        ASSERT_FALSE(image.isNull());
        const QRect pt(QPoint(f.rect.left() / 20, -f.rect.bottom() / 20),
                       QPoint(f.rect.right() / 20, -f.rect.top() / 20));
        EXPECT_GT(DarkInside(image, pt), pt.width() * pt.height() / 200) << "an empty frame";
    }
}

TEST_F(WordStablePathTest, NoPictureOfTheFullWordReportIsBlank) {
    RegisterResult();
    std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 1);
    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("report.docx"));
    WordButton(docx);

    ooxml::CPackage package;
    ASSERT_TRUE(package.Read(docx));
    std::vector<QSize> sizes;
    for (const auto& part : package.Parts()) {
        QImage picture;
        if (!part.first.startsWith(QStringLiteral("word/media/")) || !picture.loadFromData(part.second))
            continue;
        SCOPED_TRACE(part.first.toStdString());
        sizes.push_back(picture.size());
        EXPECT_GT(DarkInside(picture, picture.rect()), picture.width() * picture.height() / 200)
            << "a blank picture";
    }
    // the summary's section, the effective-resistance diagrams and the slice figure at least
    EXPECT_TRUE(std::count(sizes.begin(), sizes.end(), QSize(1000, 950)) >= 1) << "SLICE_RU";
    EXPECT_TRUE(std::count(sizes.begin(), sizes.end(), QSize(1240, 760)) >= 1) << "DANMEN_SLICE";
    EXPECT_GE(sizes.size(), 3u);
}

// Fs and Pr of the case read the same in the result dialog, in every chapter of the printed report
// (written as PDF from the preview, no printer needed) and of the Word report, in StabResult.xml and
// in the batch's FsResult.xml. The sample case's Fs and Pr lie where the safe-side text and the
// half-up text part, so a writer with its own rounding shows.
TEST_F(WordStablePathTest, FsAndPrReadTheSameInEveryOutput) {
    RegisterResult();
    QString values, xmlFs, xmlPr;
    CalcDialogs().runModal = [&](QDialog* d) {
        if (auto* list = qobject_cast<CSaftyItiranDlg*>(d)) {
            // StabResult.xml, written for row 1 while the list is open
            CXmlNode stab;
            EXPECT_TRUE(stab.OpenXml(CSaftyItiranDlg::StabResultXmlPath()));
            EXPECT_TRUE(stab.FindData(QStringLiteral("FS_N"), xmlFs));
            EXPECT_TRUE(stab.FindData(QStringLiteral("PR_N"), xmlPr));
            list->Grid()->SetActiveCell(1, 1);
            list->Button(CSaftyItiranDlg::IDC_DETAIL)->click();
        } else if (auto* detail = qobject_cast<CCalcSafetyRateDlg*>(d)) {
            values = detail->ValuesText();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    const bool ran = frame->ExecuteCommand(ID_PRINT_SPECIFIED_SLIP);
    CalcDialogs().runModal = nullptr;
    ASSERT_TRUE(ran);
    // the result dialog's ordinary column of the rows "Fs" and "Pr"
    const auto dialogText = [&values](const QString& symbol) {
        for (const QString& line : values.split(QLatin1Char('\n'))) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            if (cells.size() > 4 && cells[2].trimmed() == symbol)
                return cells[4].trimmed();
        }
        return QString();
    };
    const QString fs = dialogText(QStringLiteral("Fs")), pr = dialogText(QStringLiteral("Pr"));
    ASSERT_FALSE(fs.isEmpty()) << qPrintable(values);
    ASSERT_FALSE(pr.isEmpty()) << qPrintable(values);
    const QString fsHalfUp = CUnitFilter::FormatFixed(theCase->m_dFs, CUnitFilter::ValidDigit(13));
    const QString prHalfUp = CUnitFilter::FormatFixed(theCase->m_dPr, CUnitFilter::ValidDigit(25));
    EXPECT_NE(fs, fsHalfUp) << "the sample case no longer tells the rules apart";

    // the texts hold the dialog's Fs and Pr and never the other rounding of them
    const auto expectOneNumber = [&](const QString& what, const QString& text) {
        const auto has = [&text](const QString& n) {
            return text.contains(QRegularExpression(
                QStringLiteral("(^|[^0-9.])%1($|[^0-9])").arg(QRegularExpression::escape(n))));
        };
        EXPECT_TRUE(has(fs)) << qPrintable(what) << " lacks Fs " << qPrintable(fs);
        EXPECT_TRUE(has(pr)) << qPrintable(what) << " lacks Pr " << qPrintable(pr);
        if (fsHalfUp != fs) {
            EXPECT_FALSE(has(fsHalfUp)) << qPrintable(what) << " shows Fs " << qPrintable(fsHalfUp);
        }
        if (prHalfUp != pr) {
            EXPECT_FALSE(has(prHalfUp)) << qPrintable(what) << " shows Pr " << qPrintable(prHalfUp);
        }
    };

    std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 1);
    QTemporaryDir out;
    // the printed report, every chapter, through the preview's PDF button
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    {
        GetPrintPathHooks().preview = [this](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(programDir.path());
            return dlg.Initialize() ? 2 : -1;
        };
        GetPrintPathHooks().printDialog = [](QPrinter&) {
            ADD_FAILURE() << "the PDF output needs no print dialog";
            return false;
        };
        GetPrintPathHooks().pdfPath = [pdf](const QString&, const QString&) { return pdf; };
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << qPrintable(boxes.Texts().join(QLatin1Char('|')));
    }
    ASSERT_TRUE(QFile::exists(pdf));
    const QString printed = PdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(printed.contains(QStringLiteral("抑止力")));
    expectOneNumber(QStringLiteral("printed report"), printed);

    // the Word report, every chapter
    const QString docx = out.filePath(QStringLiteral("report.docx"));
    WordButton(docx);
    ASSERT_TRUE(QFile::exists(docx));
    const QString wordPdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(wordPdf.isEmpty());
    expectOneNumber(QStringLiteral("Word report"),
                    PdfTool(QStringLiteral("pdftotext"), {wordPdf, QStringLiteral("-")}));

    // StabResult.xml and the batch's FsResult.xml
    QString batchFs;
    EXPECT_EQ(xmlFs, fs);
    EXPECT_EQ(xmlPr, pr);
    CCase copy(*theCase);
    const QString fsResult = out.filePath(QStringLiteral("FsResult.xml"));
    CommonXml::WriteFsResult(fsResult, *OpenSite().pConditionList,
                             CommonXml::ComputeCaseFs(copy, *OpenSite().pConditionList));
    CXmlNode batch;
    ASSERT_TRUE(batch.OpenXml(fsResult));
    EXPECT_TRUE(batch.FindData(QStringLiteral("SAFETY_FACTOR"), batchFs));
    EXPECT_EQ(batchFs, fs);
}

// The residential-land method from its command: the dialog computes two centres, its print button
// gives the printed report as PDF and its Word button the Word report; both hold the chapters of the
// method, and the case is as it was afterwards.
TEST_F(WordStablePathTest, ResidentialLandDialogPrintsAndWritesItsChapters) {
    const CSpSlideFace* face = theCase->GetSlideFaceForCalc(OpenSite().pConditionList);
    ASSERT_TRUE(face);
    const double xm = 0.5 * (face->Left().x + face->Right().x), top = face->Top().y;
    const int kind = theCase->m_nCalcKind, quake = static_cast<int>(theCase->GetQuake());
    const double kh = theCase->m_dKh;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("takuchi.pdf"));
    const QString docx = out.filePath(QStringLiteral("takuchi.docx"));
    int answer = 2;
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        return dlg.Initialize() ? answer : -1;
    };
    GetPrintPathHooks().pdfPath = [pdf](const QString&, const QString&) { return pdf; };
    GetPrintPathHooks().wordPath = [docx](const QString&, const QString&) { return docx; };
    CMessageBoxRecorder boxes;
    int opened = 0;
    QStringList resultTitles;
    const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        auto* t = dynamic_cast<CTakuchiDlg*>(&dlg);
        if (!t)
            return 0;
        ++opened;
        t->m_pKh->setText(QStringLiteral("0.25"));
        const double pts[2][2] = {{xm, top + 10}, {xm + 5, top + 15}};
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k)
                t->m_pPoints->setItem(i, k, new QTableWidgetItem(QString::number(pts[i][k])));
        t->Button(CPlanMethodDlg::IDC_CALC)->click();
        // a double click on the active row shows the view's residential-land result dialog
        CalcDialogs().runModal = [&](QDialog* d) {
            auto* result = qobject_cast<CCalcSafetyRateDlg*>(d);
            resultTitles << (result && result->m_bTakuchi ? QStringLiteral("residential land")
                                                          : d->windowTitle());
            return 0;
        };
        t->OnRowActivated(view->GetTaisakukou()->GetTakuchiData()->GetActiveIndex());
        CalcDialogs().runModal = nullptr;
        answer = 2;
        t->Button(CPlanMethodDlg::IDC_PRINT)->click();
        answer = 1;
        t->Button(CPlanMethodDlg::IDC_WORD)->click();
        return 0;
    });
    view->OnCmdMsg(ID_CALC_TAKUCHI, nullptr);
    CPlanMethodDlg::SetModalRunner(previous);
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(resultTitles.size(), 1);
    EXPECT_EQ(resultTitles.front(), QStringLiteral("residential land"));
    EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
    EXPECT_EQ(theCase->m_nCalcKind, kind);
    EXPECT_EQ(theCase->GetQuake(), quake);
    EXPECT_EQ(theCase->m_dKh, kh);
    const CTakuchiResult* active = view->GetTaisakukou()->GetTakuchiData()->GetActiveRes();
    ASSERT_TRUE(active);
    const QRegularExpression space(QStringLiteral("\\s"));
    const QStringList chapters{
        QStringLiteral("各モーメントの腕の長さ"), QStringLiteral("抵抗モーメント"),
        QStringLiteral("滑動モーメント"),         QStringLiteral("安全率計算結果"),
        QStringLiteral("計算結果一覧表"),         QStringLiteral("宅地防災マニュアル(二次元の分割法)")};
    ASSERT_TRUE(QFile::exists(pdf));
    const QString printed = PdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).remove(space);
    ASSERT_TRUE(QFile::exists(docx));
    const QString wordPdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(wordPdf.isEmpty());
    const QString word = PdfTool(QStringLiteral("pdftotext"), {wordPdf, QStringLiteral("-")}).remove(space);
    const QString fs = CWordReportBase::FormatDoubleDown(active->m_dFs, 13, true, QString());
    for (const QString& c : chapters + QStringList{fs}) {
        EXPECT_TRUE(printed.contains(c)) << "printed: " << qPrintable(c);
        EXPECT_TRUE(word.contains(c)) << "Word: " << qPrintable(c);
    }
}
