// The pile-range reports: the kick-up range's blocks and row budget on a recording engine, and the
// effective-resistance range of the sample site computed, printed to PDF through the view's print
// request with its three figures, and its figures drawn as the report's pictures.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "../app/SiteFrameFixture.h"
#include "InkedPixels.h"
#include "PdfPrintHooks.h"
#include "RecordingEngine.h"
#include "RecordingServer.h"
#include "RunTool.h"

#include "Case.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PlanPileRange.h"
#include "PrintCommands.h"
#include "PrnPileRange.h"
#include "PrnReport.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordOutput.h"
#include "WordTaisaku.h"
#include "WorksPrintCommands.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// Puts pile-range results into the open site's works object, sends them down an output path and
// checks what comes out at the far end. Two tests fill the kick-up records by hand and read the
// block names back from a recording engine and a recording Word server. The last test computes its
// range and goes through the view's print request, where the print path hooks take the place of
// the printer, the preview and the file choice. The view, case and works pointers come from the
// sample site, which SetUp opens before a test body runs. The hooks are shared state, so they are
// emptied after each use.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");
const QString kHane = QStringLiteral("TaisakuHane.zfm");

class PileRangePrint : public SiteFrameFixture {
protected:
    // An ASSERT that fails here leaves SetUp at once, so no later line uses a null view or works
    // pointer. The test framework then skips the test body but still runs TearDown.
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        InstallWorksPrinters();
        RegisterReports(ReportCatalogue());
        // The page number is set on the class, not on one case, so it would carry over from an
        // earlier test; starting from 0 keeps the runs alike.
        CCase::SetPrintPageNum(0);
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        works = view->GetTaisakukou();
        ASSERT_TRUE(works);
    }
    void TearDown() override {
        // Empties the hooks before the base class takes the frame down. This also covers a test
        // that an ASSERT ended between setting a hook and clearing it.
        GetPrintPathHooks() = {};
        SiteFrameFixture::TearDown();
    }

    // Runs the kick-up writer once on the given engine. The engine and the writer get the same
    // field list, so the field values in the log are those the writer has put there. The caller
    // must set engine.watched beforehand, since the log entries are made while Print runs.
    void Record(RecordingEngine& engine) {
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        engine.m_pFieldsSeen = &fields;
        CPrnTaisakuHane writer;
        writer.Attach(OpenSite(), nullptr, &engine, &fields);
        writer.m_pTaisakukou = works;
        writer.SetCase(theCase);
        writer.PutPageHead(0, 0);
        writer.Print();
        engine.SetEnd();
        EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
    }
    // These three are borrowed from the open site and stay valid only while it is open; the
    // fixture never deletes them.
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
    CTaisakukou* works = nullptr;
    QStringList fields;
};

// The job's picture drawing, as the Word report calls it.
class FigureJob : public CPrnReport {
public:
    using CPrnReport::CPrnReport;
    using CPrnReport::DrawWordFigure;
};

// Prints the same 30 records under two quake settings, which choose different blocks but must
// split the rows alike: 23 on the first page and 7 on the second.
TEST_F(PileRangePrint, KickUpRangeTakesTheBlocksOfItsLayoutAndPagesItsRows) {
    CKuihaniData& d = *works->GetKuihaniData();
    d.m_pCase = theCase;
    d.m_nLayout = 1;
    for (int i = 0; i < 30; ++i) {
        auto r = std::make_unique<CKuihaniResult>();
        r->m_dX = 30 + i, r->m_dY = 20, r->m_dKickFsN = 1.3, r->m_dKickFsQ = 0.9, r->m_dBelowFsN = 1.5,
        r->m_dBelowFsQ = 1.1, r->m_dPrN = 10, r->m_dPrQ = 40;
        d.m_mode[0].m_result.Add(std::move(r));
        // The null entry follows the fourth record, so the list holds 31 entries for 30 printed
        // rows. In the middle of the list it also shows that the writer goes on after a null
        // instead of stopping with 4 rows.
        if (i == 3)
            d.m_mode[0].m_result.Add(nullptr); // left out
    }
    // For each quake setting, the blocks expected for the conditions, the table head, the row and
    // the foot, and the number of rows under each head.
    const struct {
        int quake;
        QStringList conditions; // block after "0"
        QString head, row, foot;
        std::vector<int> rowsPerPage;
    } cases[] = {
        {1, {QStringLiteral("4")}, QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("13"), {23, 7}},
        {2, {QStringLiteral("3")}, QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), {23, 7}},
    };
    for (const auto& c : cases) {
        theCase->SetQuake(c.quake);
        RecordingEngine engine;
        // The numbers of the fields the log entries are to show. Field 4 is checked in the
        // conditions, 20 in the heads, and 23, 27 and 30 in the seismic row, so a number missing
        // here would fail its check below.
        engine.watched = {4, 20, 23, 27, 30};
        Record(engine);
        const QStringList blocks = engine.BlocksAndBreaks(kHane);
        // Stops here when too little was printed, because the checks below take the first three
        // blocks and the last one.
        ASSERT_GE(blocks.size(), 3) << c.quake;
        EXPECT_EQ(blocks.mid(0, 3), (QStringList{QStringLiteral("0"), c.conditions[0], c.head})) << c.quake;
        // A head opens a new count and a row adds to the latest one, so a head, 23 rows, a second
        // head and 7 rows give {23, 7}.
        std::vector<int> pages;
        for (const QString& b : blocks)
            if (b == c.head)
                pages.push_back(0);
            else if (b == c.row)
                ++pages.back();
        EXPECT_EQ(pages, c.rowsPerPage) << c.quake;
        EXPECT_EQ(blocks.last(), c.foot) << c.quake;
        // A log entry reads form, block, then the flag given to SetPage, so ":0:1" picks block 0
        // placed with flag 1.
        const QString conditions = engine.log.filter(kHane + QStringLiteral(":0:1"))[0];
        EXPECT_TRUE(conditions.contains(QStringLiteral("4='    -'"))) << conditions.toStdString();
        // Pr is a force on a metre run: its unit under the head, on every page
        const QStringList heads = engine.log.filter(kHane + QLatin1Char(':') + c.head + QStringLiteral(":1"));
        ASSERT_EQ(heads.size(), 2) << c.quake;
        for (const QString& h : heads)
            EXPECT_TRUE(h.contains(QStringLiteral("20='kN/m'"))) << h.toStdString();
        if (c.quake == 2) { // seismic only: the seismic values in the one-state columns
            const QString row = engine.log.filter(kHane + QStringLiteral(":9:1"))[0];
            EXPECT_TRUE(row.contains(QStringLiteral("30='(地震時)'"))) << row.toStdString();
            // In the pattern " +" takes the padding and "0*" further zeros, so the column width
            // and the number of decimals stay free. The expected 0.9 and 40 are m_dKickFsQ and
            // m_dPrQ; the ordinary values would read 1.3 and 10.
            EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("23=' +0.90*' 27=' +40.0*'"))))
                << row.toStdString();
        }
    }
}

// The Word chapter of the kick-up range on a recording server: the blocks of the layout, one row per
// record, every block in the template.
TEST_F(PileRangePrint, KickUpRangeWordTakesTheBlocksOfItsLayout) {
    CKuihaniData& d = *works->GetKuihaniData();
    d.m_pCase = theCase;
    d.m_nLayout = 1;
    // The mode and the index filled below go together: the records are put in m_mode[1], whereas
    // the recording-engine test fills m_mode[0].
    d.m_nMode = 1;
    for (int i = 0; i < 45; ++i) {
        auto r = std::make_unique<CKuihaniResult>();
        r->m_dX = 30 + i, r->m_dY = 20, r->m_dKickFsN = 1.3, r->m_dPrN = 10;
        d.m_mode[1].m_result.Add(std::move(r));
    }
    d.m_mode[1].m_result.Add(nullptr);
    theCase->SetQuake(1);
    RecordingServer server;
    CPrnReport job(view->Site());
    job.SetTarget(view->GetDocument(), nullptr, 9);
    job.SetCase(theCase);
    job.SetFormFolder(QStringLiteral(DVK_WORKS_FORMS));
    job.m_pWordServer = &server;
    ASSERT_TRUE(job.HasWordWriter());
    CWordTaisaku(job).WordTaisaku();
    // The server is a local object that the job only borrows. Clearing the pointer keeps the job,
    // its destructor included, from reaching it afterwards.
    job.m_pWordServer = nullptr;
    TemplateNames names;
    ASSERT_TRUE(names.Read(QStringLiteral(DVK_WORKS_FORMS "/DVK_TAISAKU.docx")));
    EXPECT_EQ(names.Missing(server), QStringList());
    // The names are in full-width characters and have to be matched in that form. Their closing
    // numbers are the blocks the print test expects for quake 1: 4 for the conditions, 14 for the
    // head and 15 for the row.
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＴａｉｓａｋｕＨａｎｅ＿４")), 1);
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＴａｉｓａｋｕＨａｎｅ＿ＨＥＡＤ＿１４")), 2)
        << "a page break repeats the head";
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＴａｉｓａｋｕＨａｎｅ＿ＤＡＴＡ＿１５")), 45);
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＤＶＫＴＡＩＳＡＫＵ＿Ｋｏｍｉｄａｓｉ")), 0)
        << "no headings";
    const int first = server.Find(QStringLiteral("ＺＰ＿ＴａｉｓａｋｕＨａｎｅ＿ＤＡＴＡ＿１５"));
    // A negative index means the block was not found; it has to be caught before the cast to
    // size_t turns it into a huge index.
    ASSERT_GE(first, 0);
    // The first record has i = 0, so its X is 30 + 0 = 30, formatted by the same function as the
    // report's own numbers.
    EXPECT_EQ(server.blocks[static_cast<size_t>(first)].Field(u"Ｘ"),
              CPrnReport::FormatDouble(30.0, 33, true, QString()));
}

// Computes the range first, since both the pictures and the two reports read their values from d.
// The printed and the Word text are then searched for the same results.
TEST_F(PileRangePrint, EffectiveResistanceRangePrintsItsValuesAndFigures) {
    ASSERT_TRUE(works->State().SetMethod(7));
    CTeikouData& d = *works->GetTeikouData();
    d.m_pCase = theCase;
    d.m_pConditionList = OpenSite().pConditionList;
    CPlanTrialRunner runner;
    ASSERT_EQ(runner.SetCase(*theCase, OpenSite().pConditionList), 0);
    CPlanTrialRunner::SFsPr v;
    ASSERT_TRUE(CPlanTrialRunner::Compute(runner.GetModel(), v));
    // The planned Fs is set 20 % above the Fs the slope has now, so a computed 1.00 gives a target
    // of 1.20 and some restraint is needed. Quake setting 2 takes the seismic Fs, other settings
    // the ordinary one.
    d.m_dPlanFs = 1.2 * (theCase->GetQuake() == 2 ? v.dFsQ : v.dFsN);
    // RunTeikou reports failure as a text, so an empty string means the range was found.
    ASSERT_EQ(CPlanPileRange::RunTeikou(d, runner), QString());
    ASSERT_TRUE(IsValidValue(d.m_dX1Pr));

    // the pictures of the report: each drawn, the Ru graph the most
    FigureJob job(view->Site());
    job.SetTarget(view->GetDocument(), view, 8);
    job.SetCase(theCase);
    // The pixel counts are checked against low limits instead of exact numbers, so small
    // differences in fonts or line smoothing do not matter.
    const int slice = InkedPixels(job.DrawWordFigure(QStringLiteral("RU_SLICE"), {960, 400}));
    const int area = InkedPixels(job.DrawWordFigure(QStringLiteral("RU_KUIAREA"), {960, 533}));
    const int legend = InkedPixels(job.DrawWordFigure(QStringLiteral("RU_KUIAREA_LEGEND"), {960, 133}));
    EXPECT_GT(slice, 1000);
    EXPECT_GT(area, 5000);
    EXPECT_GT(legend, 100);

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("pile.pdf"));
    int pages = 0;
    RoutePrintToPdf(pdf, &pages);
    CMessageBoxRecorder boxes;
    // The last argument chooses the path: 1 prints directly, here into the PDF, and 2 further down
    // goes through the preview. SendMessage returns when the request has been handled, so the file
    // can be read at once.
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
    GetPrintPathHooks() = {};
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pages, 1);
    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("有効抵抗力による杭範囲特定"))) << text.toStdString();
    EXPECT_TRUE(text.contains(CUnitFilter::ValidValStr(d.m_dFs, 13))) << text.toStdString();
    // Pr is a force on a metre run, on paper and in Word
    static const QRegularExpression prPerMetre(QString::fromUtf8(R"(必要抑止力 Pr\s+-?[\d.]+\s+kN/m)"));
    EXPECT_TRUE(text.contains(prPerMetre)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::number(d.m_dX1Pr, 'f', CUnitFilter::ValidDigit(33))))
        << text.toStdString();
    // the legend is painted into its frame, with the two graphs
    EXPECT_TRUE(text.contains(QStringLiteral("杭範囲(Pr07)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ru max"))) << text.toStdString();

    // the Word report through the preview's Word button: the values and the three pictures
    const QString docx = out.filePath(QStringLiteral("pile.docx"));
    // Runs in place of the preview dialog's own loop. The dialog is initialised as it would be for
    // a user, and the return value stands for the button pressed.
    GetPrintPathHooks().preview = [](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        dlg.Initialize();
        return 1; // the Word button
    };
    // The path is captured by value, so the hook does not depend on the life of the local
    // variable.
    GetPrintPathHooks().wordPath = [docx](const QString&, const QString&) { return docx; };
    CMessageBoxRecorder wordBoxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
    GetPrintPathHooks() = {};
    EXPECT_EQ(wordBoxes.Texts(), QStringList{kWordOutputDone});
    const QString media = ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-l"), docx});
    // The archive listing has one line for each stored picture, so three lines mean that all three
    // figures were written.
    EXPECT_EQ(media.count(QStringLiteral("word/media/")), 3) << media.toStdString();
    const QString wordPdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    // An empty path means the conversion failed, and there would be no text to search.
    ASSERT_FALSE(wordPdf.isEmpty());
    const QString word =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), wordPdf, QStringLiteral("-")});
    EXPECT_TRUE(word.contains(QStringLiteral("有効抵抗力による杭範囲特定"))) << word.toStdString();
    EXPECT_TRUE(word.contains(CPrnReport::FormatDouble(d.m_dX1Pr, 33, true, QString())))
        << word.toStdString();
    EXPECT_TRUE(word.contains(prPerMetre)) << word.toStdString();
}

} // namespace
