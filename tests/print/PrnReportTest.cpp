// The print job's page layout by print kind, recorded by an engine that logs every call: which
// items open a page, which pages are landscape, and what an item without data leaves out.
#include "RecordingEngine.h"

#include "CalcResList.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "PrintFlags.h"
#include "PrnDVK.h"
#include "PrnReport.h"
#include "ReportCatalogue.h"
#include "Site.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Chapter = CPrnReport::Chapter;

// Chapters stand in for the report writers: each places its numbered heading; the slice summary
// fills one landscape page and closes with an explanation on a new portrait page.
class PrnReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        ResetPrintItems();
        CCase::SetPrintCaseName(0);
        theCase.SetCaseName(QStringLiteral("ケースA"));
        for (int c = 0; c < static_cast<int>(Chapter::Count); ++c)
            CPrnReport::SetChapterWriter(static_cast<Chapter>(c), [this, c](CPrnDVK& w, CPrnReport&) {
                ran.push_back(static_cast<Chapter>(c));
                w.m_strTitle = QStringLiteral("章%1").arg(c);
                w.PutMidasi(0);
            });
        CPrnReport::SetChapterWriter(Chapter::SliceSyuukei, [this](CPrnDVK& w, CPrnReport&) {
            ran.push_back(Chapter::SliceSyuukei);
            w.m_strTitle = QStringLiteral("スライス集計");
            w.PutMidasi(0);
            w.NewPage(0, 0);
            w.PutGyokan(0);
        });
        engine.watched = {0};
        // the item layouts of kinds 0 and 10 as their reports' printed writers
        ReportCatalogue().Register(kStable);
        ReportCatalogue().Register(kRepeat);
    }
    void TearDown() override {
        ReportCatalogue().Remove(PrintKind::Stable);
        ReportCatalogue().Remove(PrintKind::RepeatArc);
        for (int c = 0; c < static_cast<int>(Chapter::Count); ++c)
            CPrnReport::SetChapterWriter(static_cast<Chapter>(c), nullptr);
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        g_nStabPrintItem[0] = g_nStabPrintItem[1] = g_nStabPrintItem[2] = g_nStabPrintItem[3] =
            g_nStabPrintItem[4] = 1;
        ResetPrintItems();
        CCase::SetPrintCaseName(0);
    }
    void Layout(int kind, CCase* pCase) {
        report.SetTarget(nullptr, nullptr, kind);
        report.SetEngine(&engine, &info);
        report.SetCase(pCase);
        report.SetFormFolder(QStringLiteral(DVK_PROGRAM_FORMS));
        engine.m_pFieldsSeen = report.GetFieldArray();
        report.LayoutPages();
    }
    QStringList Heads() const {
        QStringList heads;
        for (const QString& e : engine.log)
            if (e.startsWith(QStringLiteral("CaseMemo")) || e == QStringLiteral("SetReturn"))
                heads.append(e);
        return heads;
    }

    static inline const CReportEntry kStable{PrintKind::Stable, "stability report of one case",
                                             &JobLayout<&CPrnReport::LayoutStable>};
    static inline const CReportEntry kRepeat{PrintKind::RepeatArc, "repeated arcs",
                                             [](CPrnReport& job) { return job.LayoutRepeatSearch(); }};

    RecordingEngine engine;
    CPrintInfo info;
    CSite site;
    CPrnReport report{site};
    CCase theCase;
    std::vector<Chapter> ran;
};

TEST_F(PrnReportTest, SliceSummaryAloneBeginsOnLandscapeAndMarksOnlyItsPages) {
    g_nStabPrintItem[8] = 1;
    Layout(0, &theCase);
    // landscape is set before the start, and the item opens with the page head, not a new page
    ASSERT_GE(engine.log.size(), 3);
    EXPECT_EQ(engine.log[0], QStringLiteral("SetSpace 1200 900"));
    EXPECT_EQ(engine.log[1], QStringLiteral("SetSpace 600 0"));
    EXPECT_EQ(Heads(), (QStringList{QStringLiteral("CaseMemoY.zfm:0:1 0=''"), QStringLiteral("SetReturn"),
                                    QStringLiteral("CaseMemoT.zfm:0:1 0=''")}));
    ASSERT_EQ(engine.GetPageCount(), 2);
    EXPECT_EQ(engine.GetPageOrientation(1), CInsAll3::kLandscape);
    EXPECT_EQ(report.GetPageOrientation(1), 2);
    EXPECT_EQ(report.GetPageOrientation(2), 1); // the closing explanation page stays portrait
}

TEST_F(PrnReportTest, SliceSummaryAfterAnotherItemStartsPortraitAndMarksItsRun) {
    g_nStabPrintItem[0] = 1;
    g_nStabPrintItem[8] = 1;
    Layout(0, &theCase);
    EXPECT_EQ(ran, (std::vector{Chapter::Soukatsu, Chapter::SliceSyuukei}));
    EXPECT_EQ(engine.log[1], QStringLiteral("SetSpace 1200 0"));
    ASSERT_EQ(engine.GetPageCount(), 3);
    EXPECT_EQ(engine.GetPageOrientation(1), 1);
    EXPECT_EQ(engine.GetPageOrientation(2), CInsAll3::kLandscape);
    EXPECT_EQ((std::vector{report.GetPageOrientation(1), report.GetPageOrientation(2),
                           report.GetPageOrientation(3)}),
              (std::vector{1, 2, 1}));
}

TEST_F(PrnReportTest, BackCalculationItemWithoutRecordPlacesNothingButCountsAsChosen) {
    g_nStabPrintItem[2] = 1;
    g_nStabPrintItem[3] = 1;
    ASSERT_EQ(theCase.GetCFID(), -1);
    Layout(0, &theCase);
    EXPECT_EQ(ran, std::vector{Chapter::FsPr});
    // item 3 opens on a new page although item 2 placed nothing: the first page stays empty-free
    EXPECT_EQ(Heads(), (QStringList{QStringLiteral("SetReturn"), QStringLiteral("CaseMemoT.zfm:0:1 0=''")}));
    EXPECT_EQ(engine.GetPageCount(), 1);
}

TEST_F(PrnReportTest, CaseNameLeavesThePageHeadsFromTheCaseListOn) {
    CCase::SetPrintCaseName(1);
    g_nStabPrintItem[4] = g_nStabPrintItem[5] = g_nStabPrintItem[6] = 1;
    Layout(0, &theCase);
    EXPECT_EQ(Heads(), (QStringList{QStringLiteral("CaseMemoT.zfm:0:1 0='ケースA'"),
                                    QStringLiteral("SetReturn"), QStringLiteral("CaseMemoT.zfm:0:1 0=''"),
                                    QStringLiteral("SetReturn"), QStringLiteral("CaseMemoT.zfm:0:1 0=''")}));
}

TEST_F(PrnReportTest, RepeatedArcItemsFollowTheirOwnFlagsAndChapters) {
    // kind 10 without a document: the plain repeated-arc layout with its own item set
    g_bRepeatPrintItem[2][0] = 1; // the safety factor chapter in this layout
    for (int i : {0, 1, 3})
        g_bRepeatPrintItem[i][0] = 0;
    g_nStabPrintItem[3] = 1; // the stability flags do not count here
    Layout(10, &theCase);
    EXPECT_EQ(ran, std::vector{Chapter::FsPr});
    EXPECT_EQ(Heads(), QStringList{QStringLiteral("CaseMemoT.zfm:0:1 0=''")});
}

// The ponding items (set 1) of the document's countermeasure works: an item before n counts, and for
// n = 5 only when a print case (a level record) is there to print it for.
TEST_F(PrnReportTest, PondingItemsBeforeAnItemNeedAPrintCaseOnlyBeforeTheFifth) {
    CTaisakukou works;
    CTansuiData* ponding = works.CreateTansuiData();
    for (int i = 0; i < CTansuiData::kPrintItems; ++i)
        ponding->SetPrint(i, 0);
    ponding->SetPrint(2, 1);
    CDVKwinDoc doc;
    doc.SetObjects(&theCase, nullptr, nullptr, &works);
    report.SetTarget(&doc, nullptr, 7);
    struct Row {
        int n;
        bool falling, record; // a level record of the rising or the falling water
        bool want;
    };
    const Row rows[] = {
        {2, false, false, false}, {3, false, false, true}, {5, false, false, false}, {5, false, true, true},
        {5, true, true, true},    {6, false, false, true}, {10, false, false, true},
    };
    for (const Row& r : rows) {
        ponding->ClearTansui();
        if (r.record)
            ponding->AddTansui(r.falling ? TRUE : FALSE, std::make_unique<CTansui>());
        EXPECT_EQ(report.IsAnyPrintBefore(1, r.n), r.want) << r.n << " " << r.falling << " " << r.record;
    }
    ponding->SetPrint(2, 0);
    EXPECT_FALSE(report.IsAnyPrintBefore(1, 11)) << "nothing chosen";
    report.SetTarget(nullptr, nullptr, 7);
}

TEST_F(PrnReportTest, OrientationOutsideTheArrayReadsPortrait) {
    EXPECT_EQ(report.GetPageOrientation(5), 1); // no case: empty array
    Layout(99, &theCase);                       // a kind without layout composes nothing
    EXPECT_EQ(engine.GetPageCount(), 0);
    EXPECT_EQ(report.GetPageOrientation(-1), 1);
    EXPECT_EQ(report.GetPageOrientation(999), 1);
    EXPECT_EQ(report.GetPageOrientation(1000), 1);
    EXPECT_EQ(report.GetOrientationArray().size(), 1000u);
    report.SetCase(nullptr);
    EXPECT_TRUE(report.GetOrientationArray().empty());
}

TEST_F(PrnReportTest, PageRecordOfAPageIsTheLastOneAdded) {
    CPrnPageInfoArray records;
    records.Add(10, 11, false, 0, 2);
    records.Add(20, 21, true, 1, 2);
    records.Add(30, 31, false, 0, 3);
    ASSERT_TRUE(records.FindByPage(2));
    EXPECT_EQ(records.FindByPage(2)->m_dLevel1, 20);
    EXPECT_TRUE(records.FindByPage(2)->m_bDown);
    EXPECT_EQ(records.FindByPage(1), nullptr);
    records.RemoveAll();
    EXPECT_EQ(records.FindByPage(3), nullptr);
}

TEST_F(PrnReportTest, SliceFlagsAreSavedResetAndRestored) {
    sSliceInfoShow& show = report.GetSliceInfoShow();
    show.flags[0] = 1;
    show.flags[7] = 1;
    sSliceInfoShow saved;
    report.SaveSliceInfoShow(&saved);
    EXPECT_EQ(show.flags[0], 0);
    EXPECT_EQ(show.flags[4], 1);
    report.SaveSliceInfoShow(nullptr); // harmless without a place to save to
    report.RestoreSliceInfoShow(&saved);
    EXPECT_EQ(show.flags[7], 1);
}

} // namespace
