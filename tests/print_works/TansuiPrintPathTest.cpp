// The impounded-water reports through the view's print request, the preview and the print dialog
// to PDF: of a case's slip surface (print kind 7), whose results come from the impounded-water trials
// of the planning data; and of the repeated arcs (print kind 11), from the impounded-water dialog's
// result-table button after its calculation.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "../app/SiteFrameFixture.h"
#include "PdfPrintHooks.h"
#include "RepeatFrame.h"
#include "ReservoirSite.h"

#include "CalcArcTansuiDlg.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcLibDlg.h"
#include "RepeatCommands.h"
#include "SiteFile.h"

#include <QtCore/QCoreApplication>

#include "Case.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "WorksPrintCommands.h"
#include "WordOutput.h"
#include "WordReport.h"
#include "WordStable.h"
#include "WordRepeatArc.h"
#include "RunTool.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// The sample site open on a frame with the print commands; the view of its case.
class TansuiPrintPath : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        InstallWorksPrinters();
        RegisterReports(ReportCatalogue());
        CCase::SetPrintPageNum(0);
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
    }
    CDVKwinView* view = nullptr;

    // The works' ponding data on the view's case with two rising print cases (the lowest and the B
    // level) and one falling (the C level, drawn down from the highest with 50 % left), the rates of
    // the residual line 100 % and 101 %, the chosen items printed, and its run done.
    CTansuiData* ThreePrintCases(std::initializer_list<int> items) {
        CTaisakukou* works = view->GetTaisakukou();
        EXPECT_TRUE(works->State().SetMethod(5));
        CTansuiData* data = works->CreateTansuiData();
        data->m_pCase = view->GetCase();
        data->m_pConditionList = OpenSite().pConditionList;
        const double y0 = OpenSite().pConditionList->m_dYmin, dy = OpenSite().pConditionList->m_dYmax - y0;
        for (int i = 0; i < CTansuiData::kLevels; ++i) {
            CTansuiLevel& l = data->GetLevel(i);
            l.dElevation = std::round((y0 + (0.7 - 0.1 * i) * dy) * 10.0) / 10.0;
            l.dDownRest = 50.0;
            l.nUpChoice = i == 4 || i == 2;
            l.nDownChoice = i == 3;
        }
        data->GetTansuiBase()->m_dPlannedFsN = 1.2;
        for (int item = 1; item < CTansuiData::kPrintItems; ++item)
            data->SetPrint(item, std::find(items.begin(), items.end(), item) != items.end());
        data->m_nNewWater = 1;
        data->m_dRate1 = 1.0;
        data->m_dRate2 = 1.01;
        EXPECT_EQ(data->TryalUpDown(), 3);
        return data;
    }
};

// A print job whose Word figures a test can draw.
class WordFigureJob : public CPrnReport {
public:
    using CPrnReport::CPrnReport;
    using CPrnReport::DrawWordFigure;
};

TEST_F(TansuiPrintPath, PondingOfTheSlipSurfacePrintsItsTrialsToPdf) {
    CCase* theCase = view->GetCase();
    CTaisakukou* works = view->GetTaisakukou();
    ASSERT_TRUE(works);
    ASSERT_TRUE(works->State().SetMethod(5)); // automatic ponding: print kind 7
    CTansuiData* data = works->CreateTansuiData();
    data->m_pCase = theCase;
    const double low = OpenSite().pConditionList->m_dYmin +
                       0.2 * (OpenSite().pConditionList->m_dYmax - OpenSite().pConditionList->m_dYmin);
    const double high = OpenSite().pConditionList->m_dYmin +
                        0.7 * (OpenSite().pConditionList->m_dYmax - OpenSite().pConditionList->m_dYmin);
    ASSERT_GT(data->TryalUpDown(OpenSite().pConditionList, theCase, high, low, (high - low) / 4, 50.0, 1.2),
              0);
    const CTansuiResult* first = data->GetTansuiBase()->m_aUp.at(0).get();
    ASSERT_TRUE(first && IsValidValue(first->dFsN));
    ASSERT_NE(data->IsPrint(5), 0);

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("ponding.pdf"));
    int pages = -1;
    RoutePrintToPdf(pdf, &pages);
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
    GetPrintPathHooks() = {};
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(pages, 4); // conditions, results, graphs, section
    ASSERT_TRUE(QFile::exists(pdf));

    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("湛水計算(基準水面法)")));
    EXPECT_TRUE(text.contains(QStringLiteral("上昇時")) && text.contains(QStringLiteral("下降時")));
    const QString wl = QString::number(first->dWL, 'f', CUnitFilter::ValidDigit(34));
    const QString fs = CUnitFilter::ValidValStr(first->dFsN, 13);
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("\\b1\\s+%1\\s+%2\\b")
                               .arg(QRegularExpression::escape(wl), QRegularExpression::escape(fs)))))
        << wl.toStdString() << " " << fs.toStdString();

    // page 3: the graphs, blue rising lines inside their frames
    const QString stem = out.filePath(QStringLiteral("graphs"));
    ToolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("3"),
                QStringLiteral("-l"), QStringLiteral("3"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, stem});
    QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            blue += c.blue() > 180 && c.red() < 120 && c.green() < 120;
        }
    EXPECT_GT(blue, 30);

    // the Word pictures of the graphs come from the same painter: blue rising lines, a legend
    WordFigureJob job(view->Site());
    job.SetTarget(view->GetDocument(), view, 7);
    job.SetCase(theCase);
    for (const char* id : {"TANSUI_WL_RD", "TANSUI_WL_PR", "TANSUI_LEGEND"}) {
        const QImage picture = job.DrawWordFigure(
            QString::fromLatin1(id), WordFigureJob::FindWordFigure(QString::fromLatin1(id)).size);
        int blueInk = 0, ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                blueInk += c.blue() > 180 && c.red() < 120 && c.green() < 120;
                ink += c.lightness() < 200;
            }
        EXPECT_GT(blueInk, 30) << id;
        EXPECT_GT(ink, 100) << id;
    }
}

// Two rising and one falling print case with the summary and the slice summary chosen, then the
// impounded-water tables: each print case's pages show its water state, the page records name the
// pages with the case's levels and the falling flag only for the falling one, the slice summaries are
// landscape, and the site's case is as it was.
TEST_F(TansuiPrintPath, PrintCasesOfThePondingDataPrintTheirStabilityPages) {
    CCase* theCase = view->GetCase();
    const CCase before = *theCase;
    CTansuiData* data = ThreePrintCases({1, 5, 8});
    ASSERT_FALSE(HasFailure());

    QTemporaryDir out;
    out.setAutoRemove(qEnvironmentVariableIsEmpty("DVK_KEEP_PDF"));
    const QString pdf = out.filePath(QStringLiteral("cases.pdf"));
    int pages = -1;
    RoutePrintToPdf(pdf, &pages);
    std::vector<CPrnPageInfo> records;
    std::vector<int> orientation;
    auto preview = GetPrintPathHooks().preview;
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        const int r = preview(dlg);
        for (int p = 1; p <= pages; ++p)
            if (const CPrnPageInfo* rec = dlg.GetReport()->GetPageInfo().FindByPage(p))
                records.push_back(*rec);
        orientation = dlg.GetReport()->GetOrientationArray();
        return r;
    };
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
    GetPrintPathHooks() = {};
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(pages, 6);

    // one record per summary and per slice summary, in page order
    const double wl[3] = {data->GetLevel(4).dElevation, data->GetLevel(2).dElevation,
                          data->GetLevel(3).dElevation};
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const CPrnPageInfo& r = records[i];
        const int k = static_cast<int>(i / 2);
        EXPECT_EQ(r.m_dLevel2, wl[k]);
        EXPECT_EQ(r.m_dLevel1, k == 2 ? data->GetLevel(0).dElevation : wl[k]);
        EXPECT_EQ(r.m_bDown, k == 2);
        EXPECT_EQ(r.m_nFigure, 0);
        EXPECT_EQ(r.m_nPage > 0 && r.m_nPage < static_cast<int>(orientation.size()) &&
                      orientation[r.m_nPage] == 2,
                  i % 2 == 1)
            << "page " << r.m_nPage << ": only the slice summary is landscape";
        if (i > 0)
            EXPECT_GT(r.m_nPage, records[i - 1].m_nPage);
    }
    auto pageText = [&](int page) {
        return ToolOutput(QStringLiteral("pdftotext"),
                          {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                           QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    };
    // the water of a summary page's print case in its figure, blue-green as the impounded water
    auto waterInk = [&](int page) {
        const QString stem = out.filePath(QStringLiteral("summary%1").arg(page));
        ToolOutput(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf, stem});
        const QImage image(stem + QStringLiteral(".png"));
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.blue() > 230 && c.green() > 140 && c.green() - c.red() > 50 && c.red() < 210;
            }
        return n;
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(waterInk(records[2 * k].m_nPage), 20);
        const QString summary = pageText(records[2 * k].m_nPage);
        EXPECT_TRUE(summary.contains(k == 2 ? QStringLiteral("→") : QStringLiteral("上昇時")))
            << summary.toStdString();
        EXPECT_TRUE(summary.contains(QString::number(wl[k], 'f', CUnitFilter::ValidDigit(34))))
            << summary.toStdString();
        const QString slices = pageText(records[2 * k + 1].m_nPage);
        EXPECT_FALSE(slices.trimmed().isEmpty());
    }
    // then the impounded-water conditions with the residual-line rates, the results and the graphs
    const QString all =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(all.contains(QStringLiteral("湛水計算(基準水面法)")));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("100(\\.0+)? %")))) << all.toStdString();
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("101(\\.0+)? %"))));
    // the site's case was not touched
    EXPECT_EQ(theCase->m_nCalcKind, before.m_nCalcKind);
    EXPECT_EQ(theCase->m_dWL, before.m_dWL);
    EXPECT_EQ(theCase->m_nWaterChange, before.m_nWaterChange);
}

// The same print cases as Word: the writer leaves the page records the Word figures take their water
// state by (numbered by print case, the falling flag only on the third); a summary figure of a
// falling print case differs from a rising one's. With every item chosen the report through the
// print request, converted by the word processor, holds each chapter and says it is done.
TEST_F(TansuiPrintPath, PrintCasesOfThePondingDataWriteTheirChaptersToWord) {
    CCase* theCase = view->GetCase();
    CTansuiData* data = ThreePrintCases({1, 5, 8});
    ASSERT_FALSE(HasFailure());
    QTemporaryDir out;
    out.setAutoRemove(qEnvironmentVariableIsEmpty("DVK_KEEP_PDF"));
    {
        CMessageBoxRecorder boxes;
        WordFigureJob job(view->Site());
        job.SetTarget(view->GetDocument(), view, 7);
        job.SetCase(theCase);
        job.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        ASSERT_EQ(job.OutputWord(out.filePath(QStringLiteral("records.docx"))), 1);
        EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
        EXPECT_EQ(job.GetCase(), theCase) << "the job's case comes back";
        const double wl[3] = {data->GetLevel(4).dElevation, data->GetLevel(2).dElevation,
                              data->GetLevel(3).dElevation};
        EXPECT_EQ(job.GetPageInfo().GetSize(), 6);
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            const CPrnPageInfo* r = job.GetPageInfo().FindByPage(n);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->m_dLevel2, wl[n - 1]);
            EXPECT_EQ(r->m_bDown, n == 3);
        }
        EXPECT_EQ(job.GetPageInfo().FindByPage(4), nullptr);
        // the section figure of each print case shows its own water
        const QSize size = WordFigureJob::FindWordFigure(QStringLiteral("TANSUI0")).size;
        const QImage rising = job.DrawWordFigure(QStringLiteral("TANSUI0"), size);
        const QImage falling = job.DrawWordFigure(QStringLiteral("TANSUI2"), size);
        EXPECT_NE(rising, falling);
        auto water = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixelColor(x, y) == CTansuiArc::kWaterColor;
            return n;
        };
        EXPECT_GT(water(rising), 50);
        EXPECT_GT(water(falling), 50);
    }

    for (int item = 1; item < CTansuiData::kPrintItems; ++item)
        data->SetPrint(item, 1);
    const QString docx = out.filePath(QStringLiteral("ponding.docx"));
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        return 1; // Word出力
    };
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
    GetPrintPathHooks() = {};
    EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "the headless word processor is installed by ./test";
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    // the printed report of the same items
    const QString printedPdf = out.filePath(QStringLiteral("printed.pdf"));
    RoutePrintToPdf(printedPdf);
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
    GetPrintPathHooks() = {};
    const QString printed = ToolOutput(QStringLiteral("pdftotext"), {printedPdf, QStringLiteral("-")})
                                .remove(QRegularExpression(QStringLiteral("\\s")));
    // the chapters of the print cases, then the impounded-water chapter with its tables and rates
    for (const char* heading :
         {"計算条件", "安全率計算", "有効抵抗力計算式", "■入力座標", "■土質定数", "スライス集計表",
          "記号の説明", "湛水計算(基準水面法)", "上昇時", "下降時", "湛水計算結果図"}) {
        EXPECT_TRUE(printed.contains(QString::fromUtf8(heading))) << "print " << heading;
        EXPECT_TRUE(flat.contains(QString::fromUtf8(heading))) << "Word " << heading;
    }
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("100(\\.0+)? %")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("101(\\.0+)? %"))));
    for (const CTansuiResult* r :
         {data->GetTansuiBase()->m_aUp.at(0).get(), data->GetTansuiBase()->m_aDown.at(0).get()})
        EXPECT_TRUE(flat.contains(CWordReportBase::FormatDoubleDown(r->dFsN, 13, true, QString())));
}

// The impounded-water dialog on the reservoir arcs: its calculation, then its result-table button
// ("印刷", or "Word出力" when word) through the view's print request. The first rising level's water
// level and least Fs.
struct FirstLevel {
    double wl = DVK_NODATA, fs = DVK_NODATA;
};
FirstLevel RunTableButton(bool word) {
    InstallCalcCommands();
    InstallRepeatCommands();
    InstallPrintCommands();
    InstallWorksPrinters();
    RegisterReports(ReportCatalogue());
    const CCalcDialogs savedDialogs = CalcDialogs();
    const CCalcLibDlg::ModalRunner runner = CCalcLibDlg::SetModalRunner([](CCalcLibDlg& dlg) {
        dlg.OnOK();
        return dlg.result();
    });
    ReservoirArcSite site;
    CLentSite lent(site.list.get(), &site.repeatList);
    FirstLevel first;
    {
        RepeatFrame shown(*lent, site.cs, site.arcCase, QString());
        CDVKwinView* view = shown.view;
        EXPECT_NE(view, nullptr);
        CDVKwinDoc* docPtr = view->GetDocument();
        *docPtr->GetTansuiArc()->GetTansuiData() = *site.tansui.GetTansuiData();
        CalcDialogs().runModal = [&](QDialog* dlg) {
            if (auto* d = qobject_cast<CCalcArcTansuiDlg*>(dlg)) {
                d->OnCalcStart();
                if (const CTansui* level = docPtr->GetTansuiArc()->GetTansuiData()->GetTansuiUp(0))
                    first = {level->m_dWL, level->m_dMinFsN};
                if (word)
                    d->OnWordOutput();
                else
                    d->OnPrintTable();
            }
            return static_cast<int>(QDialog::Rejected);
        };
        view->OnCmdMsg(ID_CALC_REPEAT_TANSUI, nullptr);
        EXPECT_EQ(GetTansuiTablePrintItem(5), 0) << "only while the request is served";
    }
    GetPrintPathHooks() = {};
    CalcDialogs() = savedDialogs;
    CCalcLibDlg::SetModalRunner(runner);
    return first;
}

// The levels' table: title, the arcs' correction text, the first level's row (Word cuts Fs to its
// digits, the printed table rounds it).
void ExpectLevelTable(const QString& text, const FirstLevel& first, bool word) {
    EXPECT_TRUE(text.contains(QStringLiteral("湛水計算(")));
    EXPECT_TRUE(text.contains(QStringLiteral("個々に計算")) || text.contains(QStringLiteral("フィルダム法")));
    const QString wl = QString::number(first.wl, 'f', CUnitFilter::ValidDigit(34));
    const QString fs = word ? CWordReportBase::FormatDoubleDown(first.fs, 13, true, QString())
                            : QString::number(first.fs, 'f', CUnitFilter::ValidDigit(13));
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("\\b1\\s+%1\\s+%2\\b")
                               .arg(QRegularExpression::escape(wl), QRegularExpression::escape(fs)))))
        << wl.toStdString() << " " << fs.toStdString() << text.toStdString();
}

TEST(TansuiArcPrintPath, ResultTableButtonPrintsTheLevelsToPdf) {
    CMessageBoxRecorder messages;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("levels.pdf"));
    int pages = -1;
    RoutePrintToPdf(pdf, &pages);
    const FirstLevel first = RunTableButton(false);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GE(pages, 3);
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(IsValidValue(first.fs));
    ExpectLevelTable(
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}), first,
        false);
}

// The same table as Word: written, said to be done, and holding the same rows.
TEST(TansuiArcPrintPath, ResultTableButtonWritesTheLevelsToWord) {
    CMessageBoxRecorder messages;
    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("levels.docx"));
    GetPrintPathHooks().preview = [](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        return 1; // Word出力
    };
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
    const FirstLevel first = RunTableButton(true);
    EXPECT_EQ(messages.Texts(), QStringList{kWordOutputDone});
    ASSERT_TRUE(IsValidValue(first.fs));
    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "the headless word processor is installed by ./test";
    ExpectLevelTable(
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}), first,
        true);
}

} // namespace
