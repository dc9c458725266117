// The groundwater-lowering, kick-up, survey-date and planned cut reports of the sample site through the
// view's print request: the trials computed by the planning library, printed to PDF through the preview and
// written as Word through the preview's Word button; the PDF and the Word document converted by the
// word processor hold the tables with the computed values (pdftotext).
#include "ReportCatalogue.h"
#include "Reports.h"
#include "../app/SiteFrameFixture.h"
#include "PdfPrintHooks.h"
#include "RunTool.h"

#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "MainFrm.h"
#include "PlanKickUp.h"
#include "PlanStages.h"
#include "PlanTrialRunner.h"
#include "PlanWaterTrials.h"
#include "PrnReport.h"
#include "SiteFile.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordOutput.h"
#include "WordTaisaku.h"
#include "WorksPrintCommands.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <functional>

namespace {

// Sends the sample site's view print requests for four planning methods and compares the text of
// the PDF and of the Word document with values computed beforehand. Each test picks the method,
// fills its data block, has the planning library run the trials through the shared runner, and
// only then prints and writes Word. The print hooks live outside the fixture, so they are routed
// just before a request and emptied after it. Expected cells are formatted from the computed
// results, so the tests hold no fixed safety factors.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class WaterPrintPath : public SiteFrameFixture {
protected:
    // The order matters: printers and reports are registered before the site opens, and the view,
    // case and works pointers are taken from the opened site, so they are good only while it stays
    // open. The water level is made active before the runner receives the case. A fatal check here
    // keeps the test body from running with null pointers.
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        InstallWorksPrinters();
        RegisterReports(ReportCatalogue());
        // The page number is static in CCase, so it is set back to keep one test's printing from
        // shifting the next one's numbers.
        CCase::SetPrintPageNum(0);
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        works = view->GetTaisakukou();
        ASSERT_TRUE(works);
        theCase->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
        ASSERT_EQ(runner.SetCase(*theCase, OpenSite().pConditionList), 0);
    }
    void TearDown() override {
        // Repeats the reset done after each request, so that the hooks are empty before the frame
        // is torn down, however the test ended.
        GetPrintPathHooks() = {};
        SiteFrameFixture::TearDown();
    }

    // The text of the report printed to PDF and its page count.
    QString PrintedText(int& pages) {
        const QString pdf = out.filePath(QStringLiteral("report.pdf"));
        // Without this a request that wrote nothing would leave an earlier report in place, and
        // its text would be read as the new one.
        QFile::remove(pdf);
        RoutePrintToPdf(pdf, &pages);
        CMessageBoxRecorder boxes;
        // The last argument chooses the output: 1 prints, 2 in WordText writes Word. The file is
        // read right after this call, so the request has to be finished when it returns.
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
        GetPrintPathHooks() = {};
        // Printing must pass without any message box, whereas the Word path below expects exactly
        // one, the completion message.
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // The text of the Word report as the word processor converts it.
    QString WordText() {
        const QString docx = out.filePath(QStringLiteral("report.docx"));
        QFile::remove(docx);
        RouteWordToDocx(docx);
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
        GetPrintPathHooks() = {};
        EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
        const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
        if (pdf.isEmpty())
            return QStringLiteral("<not converted>");
        return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // Looks for the cells side by side, with only white space between them. The cells are escaped
    // because a decimal point would otherwise match any character. The white space or text end
    // demanded at both sides keeps "3" from matching inside "13". As a line break is white space
    // too, a row that pdftotext splits over two lines is still found.
    static bool HasRow(const QString& text, const QStringList& cells) {
        QStringList escaped;
        for (const QString& c : cells)
            escaped << QRegularExpression::escape(c);
        return text.contains(QRegularExpression(
            QStringLiteral("(^|\\s)") + escaped.join(QStringLiteral("\\s+")) + QStringLiteral("(\\s|$)")));
    }

    // Pr is a force on a metre run: its unit reads "kN/m" on paper and in Word, never a bare "kN".
    static void ExpectPrPerMetre(const QString& printed, const QString& word) {
        // The lookahead rejects "kN" unless "/m" follows at once, so "kN/m" passes and "kN)"
        // fails. The search covers the whole report, not just the Pr column.
        static const QRegularExpression bare(QStringLiteral("kN(?!/m)"));
        for (const QString& text : {printed, word}) {
            EXPECT_TRUE(text.contains(QStringLiteral("kN/m"))) << text.toStdString();
            EXPECT_FALSE(text.contains(bare)) << text.toStdString();
        }
    }

    // The directory and the reports in it are removed with the fixture, so each test starts with
    // an empty one.
    QTemporaryDir out;
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
    CTaisakukou* works = nullptr;
    CPlanTrialRunner runner;
};

// Formats a safety factor for the PDF checks. The Word checks use CPrnReport::FormatDoubleDown
// with the same class 13 instead, so each output is compared through its own formatter.
QString Fs(double v) {
    return CUnitFilter::ValidValStr(v, 13);
}
// A printed length or level.
QString Len(double v, int cls) {
    return QString::number(v, 'f', CUnitFilter::ValidDigit(cls));
}

TEST_F(WaterPrintPath, LoweringPrintsAndWritesItsTrials) {
    ASSERT_TRUE(works->State().SetMethod(3));
    CGroundWaterData& d = *works->GetGroundWaterData();
    d.m_pCase = theCase;
    d.m_nMode = 0;
    // From 0 to 2 in steps of 1 gives the trials 0, 1 and 2. The last has index 2, is printed as
    // number 3 and shows a change of 2.0, which is the row looked for below.
    d.m_dMin[0] = 0, d.m_dMax[0] = 2, d.m_dStep[0] = 1;
    // An empty string means success; otherwise the returned text appears in the failure message.
    // The same holds for the other planning runs.
    ASSERT_EQ(CPlanWaterTrials::Run(d, runner), QString());
    const CWaterChangeResult* last = d.m_result[0].GetAt(2);
    ASSERT_TRUE(last && IsValidValue(last->m_dFsN));
    int pages = 0;
    const QString printed = PrintedText(pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("地下水位変化計算")));
    EXPECT_TRUE(HasRow(printed, {QStringLiteral("3"), Len(2.0, 34), Fs(last->m_dFsN)}))
        << printed.toStdString();
    const QString word = WordText();
    ExpectPrPerMetre(printed, word);
    EXPECT_TRUE(word.contains(QStringLiteral("平行水位変化"))) << word.toStdString();
    EXPECT_TRUE(HasRow(word, {QStringLiteral("3"), CPrnReport::FormatDouble(2.0, 34, true, QString()),
                              CPrnReport::FormatDoubleDown(last->m_dFsN, 13, true, QString())}))
        << word.toStdString();
}

TEST_F(WaterPrintPath, KickUpPrintsAndWritesItsTrials) {
    ASSERT_TRUE(works->State().SetMethod(4));
    CHaneageData& d = *works->GetHaneageData();
    d.m_pCase = theCase;
    d.m_nMode = 1;
    CHaneageMode& m = d.GetMode(1);
    // The trials are 30, 35 and 40, so index 0 is printed as number 1 with 30.0. No strength is
    // entered, and both outputs must then show the stratum's wording in its place.
    m.m_dMin = 30, m.m_dMax = 40, m.m_dStep = 5;
    ASSERT_EQ(CPlanKickUp::Run(d, runner), QString());
    const CHaneageResult* first = m.m_result.GetAt(0);
    ASSERT_TRUE(first && IsValidValue(first->m_dFsN));
    int pages = 0;
    const QString printed = PrintedText(pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("はね上げ計算")) &&
                printed.contains(QStringLiteral("地層値")));
    EXPECT_TRUE(HasRow(printed, {QStringLiteral("1"), Len(30.0, 33)})) << printed.toStdString();
    // The safety factor is searched for on its own because HasRow accepts only neighbouring cells,
    // and the row check above covers just the number and the distance.
    EXPECT_TRUE(printed.contains(Fs(first->m_dFsN))) << printed.toStdString();
    const QString word = WordText();
    ExpectPrPerMetre(printed, word);
    EXPECT_TRUE(word.contains(QStringLiteral("水平距離変化")) && word.contains(QStringLiteral("地層値")))
        << word.toStdString();
    EXPECT_TRUE(HasRow(word, {QStringLiteral("1"), CPrnReport::FormatDouble(30.0, 33, true, QString())}))
        << word.toStdString();
    EXPECT_TRUE(word.contains(CPrnReport::FormatDoubleDown(first->m_dFsN, 13, true, QString())))
        << word.toStdString();
}

TEST_F(WaterPrintPath, SurveysPrintAndWriteTheirGaugesAndResults) {
    ASSERT_TRUE(works->State().SetMethod(14));
    // Entered and calculated surveys are two separate blocks: the import fills this one, and the
    // run reads it and writes its results to the other.
    CPerDateGroundWaterData& entered = *works->GetPerDateData(false);
    entered.m_pCase = theCase;
    for (int g = 0; g < 7; ++g) {
        CPerDateGroundWaterGauge gauge;
        gauge.m_strName = QStringLiteral("B-%1").arg(g + 1);
        // Seven gauges at 25, 31 and so on up to 61 are more than one column group holds, so the
        // report needs a second group for gauges 5 to 7.
        gauge.m_dPositionX = 25.0 + 6.0 * g, gauge.m_dHeadHigh = 40, gauge.m_dPipeLength = 15;
        entered.m_aGauge.push_back(gauge);
    }
    QByteArray csv;
    for (int s = 0; s < 30; ++s) {
        // 28 days are used for each month so that every date exists: s = 27 gives 2024/1/28, s =
        // 28 gives 2024/2/1 and s = 29 gives 2024/2/2, the date checked for survey 30.
        csv += QStringLiteral("2024/%1/%2,20,%3,70,29")
                   .arg(s / 28 + 1)
                   .arg(s % 28 + 1)
                   .arg(23.0 + 0.05 * s)
                   .toUtf8();
        for (int g = 0; g < 7; ++g)
            csv += QStringLiteral(",%1").arg(25.0 + 0.5 * g - 0.05 * s).toUtf8();
        csv += '\n';
    }
    ASSERT_EQ(CPlanWaterTrials::ImportSurveys(csv, entered), QString());
    CPerDateGroundWaterData& calculated = *works->GetPerDateData(true);
    ASSERT_EQ(CPlanWaterTrials::Run(entered, calculated, runner), QString());
    ASSERT_TRUE(calculated.IsExistCalcResult());
    // Starts outside the valid range, so that the check below stops the test before the index is
    // used if no survey was found.
    int low = -1;
    double lowFs = DVK_NODATA;
    calculated.GetMinMaxFsRating(0, low, lowFs);
    ASSERT_GE(low, 0);
    int pages = 0;
    const QString printed = PrintedText(pages);
    // group 1 (27 + 3 surveys), group 2, the results (25 + 5)
    EXPECT_EQ(pages, 5) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("左端水位")) && printed.contains(QStringLiteral("B-7")));
    EXPECT_TRUE(HasRow(printed, {QStringLiteral("30"), QStringLiteral("2024/2/2")})) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("常時安全率 結果概略")));
    const CPerDateGroundWater* lowSurvey = calculated.GetSurveyDataPointer(low);
    // The index counts from 0 and the printed survey number from 1, hence low + 1 here and in the
    // Word check.
    EXPECT_TRUE(HasRow(printed, {QString::number(low + 1), lowSurvey->m_strTime, Fs(lowSurvey->m_dFsN)}))
        << printed.toStdString();
    const QString word = WordText();
    ExpectPrPerMetre(printed, word);
    EXPECT_TRUE(word.contains(QStringLiteral("観測日時別地下水位値")) && word.contains(QStringLiteral("B-7")))
        << word.toStdString();
    EXPECT_TRUE(HasRow(word, {QString::number(low + 1), lowSurvey->m_strTime,
                              CPrnReport::FormatDoubleDown(lowSurvey->m_dFsN, 13, true, QString())}))
        << word.toStdString();
}

// The planned cut: the view's case after the works, the sample's other case before them; the stages
// computed by the planning library print to PDF and write to Word with their rows and the section.
TEST_F(WaterPrintPath, PlannedCutPrintsAndWritesItsStages) {
    std::vector<CCase*> cases;
    frame->GetCaseList(&cases, 0);
    // The cut compares two cases, so the sample must hold at least one besides the view's own.
    ASSERT_GE(cases.size(), 2u);
    ASSERT_TRUE(works->State().SetMethod(10));
    CProjectLineData& d = *works->GetProjectLineData(0);
    d.m_pCase = theCase;
    d.m_pConditionList = OpenSite().pConditionList;
    // Going down from 30.0 to 28.0 in the steps of 1.0 passed to the run gives stages at 30, 29
    // and 28. Index 2 therefore lies at the end level B and is printed as number 3, with the
    // remark for the end of the cut.
    d.m_dPlanFs = 1.2, d.m_dElevA = 30.0, d.m_dElevB = 28.0;
    d.GetBase()->m_pCaseAfter = theCase;
    // Takes whichever of the first two cases is not the view's, so the cases before and after the
    // works differ whatever the order of the list.
    d.GetBase()->m_pCaseBefore = cases[0] == theCase ? cases[1] : cases[0];
    ASSERT_EQ(CPlanStages::Run(d, false, 1.0), QString());
    const CProjectStageRow* last = d.GetBase()->m_aRow.GetAt(2);
    ASSERT_TRUE(last && IsValidValue(last->m_dFs));
    int pages = 0;
    const QString printed = PrintedText(pages);
    EXPECT_EQ(pages, 2) << "the results start on a page of their own";
    EXPECT_TRUE(printed.contains(QStringLiteral("切土施工時の安定度照査")) &&
                printed.contains(QStringLiteral("切土断面図")))
        << printed.toStdString();
    EXPECT_TRUE(HasRow(printed, {QStringLiteral("3"), Len(28.0, 34), Fs(last->m_dFs)}))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("切土終了位置")));
    const QString word = WordText();
    ExpectPrPerMetre(printed, word);
    EXPECT_TRUE(word.contains(QStringLiteral("切土施工時の安定度照査")) &&
                word.contains(QStringLiteral("計算結果")))
        << word.toStdString();
    EXPECT_TRUE(HasRow(word, {QStringLiteral("3"), CPrnReport::FormatDouble(28.0, 34, true, QString()),
                              CPrnReport::FormatDoubleDown(last->m_dFs, 13, true, QString())}))
        << word.toStdString();
    EXPECT_TRUE(word.contains(QStringLiteral("切土終了位置"))) << word.toStdString();
}

} // namespace
