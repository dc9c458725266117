// What the reports and the view read of the countermeasure blocks beyond their stored values: the
// strength queries, the per-date extremes and heading split, the planned-line choices, the stratum
// renumbering and the deletion of a planned cut or fill.
#include "PlanFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanBlocks, StrengthQueriesAnswerTheirOwnSlipSegment) {
    CTaisakukou t;
    FillTaisakukou(t, 0);
    double c = 0, phi = 0;
    // toe and head of the fills
    for (CFillWorks* f :
         {static_cast<CFillWorks*>(t.GetMoridoData()), static_cast<CFillWorks*>(t.GetKiriMoriData())}) {
        EXPECT_EQ(f->GetMattanKyoudo(c, phi), 1);
        EXPECT_EQ(std::pair(c, phi), std::pair(1.0, 25.0));
        f->GetToubuKyoudo(c, phi);
        EXPECT_EQ(std::pair(c, phi), std::pair(2.0, 20.0));
    }
    // the kick-up answers for its current mode (the virtual query)
    CHaneageData* h = t.GetHaneageData();
    h->GetMode(1).m_kyoudo = {7.0, 33.0};
    h->m_nMode = 1;
    const CHaneageData& asBase = *h;
    EXPECT_EQ(asBase.GetKyoudo(c, phi), 1);
    EXPECT_EQ(std::pair(c, phi), std::pair(7.0, 33.0));
    h->GetMode(1).m_nStrengthFlag = 0;
    EXPECT_EQ(asBase.GetKyoudo(c, phi), 0) << "the stratum's values apply";
    ASSERT_NE(h->GetMode(0).m_plan.GetFirstData(), nullptr);
    EXPECT_EQ(h->GetMode(0).m_plan.GetFirstData()->m_dAngle, 30.0);
    EXPECT_EQ(CPlanBase().GetFirstData(), nullptr);
    // pile kick-up and sliding below the pile: source 2 of the latter means the stratum's c and phi
    CKuihaniData* k = t.GetKuihaniData();
    EXPECT_EQ(k->GetHaneageKyoudo(c, phi), 1);
    EXPECT_EQ(std::pair(c, phi), std::pair(5.0, 30.0));
    EXPECT_EQ(k->GetKahouKyoudo(c, phi), 0);
    EXPECT_EQ(std::pair(c, phi), std::pair(6.0, 31.0));
}

TEST(PlanBlocks, ResultRowsKeepNullEntriesAndTheVariedValueFollowsTheMode) {
    CTaisakukou t;
    FillTaisakukou(t, 0);
    const CRowArray<CSlopeWorksResult>& rows = t.GetHaidoData()->GetResult(3);
    ASSERT_EQ(rows.GetSize(), 3);
    EXPECT_EQ(rows.GetAt(1), nullptr);
    EXPECT_EQ(rows.GetAt(3), nullptr);
    const CSlopeWorksResult* r = rows.GetAt(0);
    ASSERT_NE(r, nullptr);
    const double varied[] = {r->m_dBaseHeight, r->m_dBaseWidth, r->m_dHeight, r->m_dGradient, DVK_NODATA};
    for (int mode = 0; mode <= 4; ++mode)
        EXPECT_EQ(r->GetVaried(mode), varied[mode]) << mode;
}

TEST(PlanBlocks, PerDateExtremesSkipNullAndMissingSurveys) {
    CPerDateGroundWaterData d;
    auto row = [](double fsN, double fsQ) {
        auto s = std::make_unique<CPerDateGroundWater>();
        s->m_dFsN = fsN;
        s->m_dFsQ = fsQ;
        return s;
    };
    d.m_aSurvey.Add(row(1.2, DVK_NODATA));
    d.m_aSurvey.Add(nullptr);
    d.m_aSurvey.Add(row(0.9, 0.8));
    d.m_aSurvey.Add(row(1.4, 0.7));
    d.m_aSurvey.Add(row(0.9, 0.9)); // the lowest ordinary Fs again: the first survey stays
    const struct {
        int kind, survey;
        double value;
    } cases[] = {{0, 2, 0.9}, {1, 3, 1.4}, {2, 3, 0.7}, {3, 4, 0.9}};
    for (const auto& c : cases) {
        int survey = -5;
        double value = 0;
        d.GetMinMaxFsRating(c.kind, survey, value);
        EXPECT_EQ(survey, c.survey) << c.kind;
        EXPECT_EQ(value, c.value) << c.kind;
    }
    int survey = 0;
    double value = 0;
    CPerDateGroundWaterData().GetMinMaxFsRating(0, survey, value);
    EXPECT_EQ(survey, -1);
    EXPECT_EQ(value, DVK_NODATA);
    EXPECT_EQ(d.GetSurveyTimeText(1), QString());
    EXPECT_EQ(d.GetGaugePointer(0), nullptr);
}

TEST(PlanBlocks, GaugeNamesSplitIntoTwoHeadingLinesByColumns) {
    const struct {
        const char* name;
        const char* line1;
        const char* line2;
    } cases[] = {
        {"B-1", "B-1", ""},
        {"ABCDEFGHIJKL", "ABCDEFGHIJ", "KL"},
        {"観測孔１２３４５６", "観測孔１２", "３４５６"},               // full width takes two columns
        {"孔aあいうえおかきくけこさしすせ", "孔aあいう", "えおかきく"}, // the rest is dropped
        {"ｱｲｳｴｵｶｷｸｹｺｻ", "ｱｲｳｴｵｶｷｸｹｺ", "ｻ"},                             // half-width kana take one
    };
    for (const auto& c : cases) {
        QString l1, l2;
        CPerDateGroundWaterData::StringDivision(QString::fromUtf8(c.name), l1, l2, 10);
        EXPECT_EQ(l1, QString::fromUtf8(c.line1)) << c.name;
        EXPECT_EQ(l2, QString::fromUtf8(c.line2)) << c.name;
    }
}

TEST(PlanBlocks, PlannedLineChoicesAndJudgement) {
    CProjectLineData l;
    l.m_dPlanFs = 1.2;
    l.m_dElevA = 30.0;
    l.m_dElevB = 20.0;
    EXPECT_TRUE(l.IsCheckElevation(30.0004));
    EXPECT_TRUE(l.IsCheckElevation(19.9995));
    EXPECT_FALSE(l.IsCheckElevation(30.001));
    EXPECT_FALSE(l.IsCheckElevation(DVK_NODATA));
    CProjectStageRow row{1, 25.0, 1.1, 10.0, 1.0, 0.0};
    EXPECT_EQ(l.Judge(row), QStringLiteral("OUT"));
    row.m_dFs = 1.2;
    EXPECT_EQ(l.Judge(row), QStringLiteral("OK"));
    row.m_nJudged = 0;
    EXPECT_EQ(l.Judge(row), QStringLiteral("-"));

    // nearest terrain line to the base point; lines without a position never count, ties keep the first
    CProjectLineBase* b = l.GetBase();
    b->m_basePoint = {30.0, 0.0};
    EXPECT_EQ(b->NearestLine(), -1);
    b->m_aLine = {{DVK_NODATA, {}}, {25.0, {}}, {35.0, {}}, {31.0, {}}};
    EXPECT_EQ(b->NearestLine(), 3);
    b->m_aLine[3].m_dX = 40.0;
    EXPECT_EQ(b->NearestLine(), 1);
}

TEST(PlanBlocks, StratumRenumberingReachesFillsAndStagePolygons) {
    CTaisakukou t;
    FillTaisakukou(t, 0);
    // properties 0, 1, 2 become 2, 0, 1
    const std::vector<UINT> map{2, 0, 1};
    t.SetTaisakuStratumProp(nullptr, &map, TRUE);
    EXPECT_EQ(t.GetMoridoData()->m_material.m_nStratumProp, 1);
    EXPECT_EQ(t.GetKiriMoriData()->m_material.m_nStratumProp, 1);
    for (CProjectLineData* l :
         {t.GetProjectLineData(0), t.GetProjectLineData(1), &t.GetProjectCutAncData()->m_line}) {
        const auto& polys = l->GetBase()->m_aStage[1].m_polygons;
        EXPECT_EQ(polys[0].m_nStratumProp, 0);
        EXPECT_EQ(polys[1].m_nStratumProp, 2);
    }
    // an index the map does not cover, and "none", stay
    t.GetMoridoData()->m_material.m_nStratumProp = 7;
    t.GetKiriMoriData()->m_material.m_nStratumProp = -1;
    t.SetTaisakuStratumProp(nullptr, &map, TRUE);
    EXPECT_EQ(t.GetMoridoData()->m_material.m_nStratumProp, 7);
    EXPECT_EQ(t.GetKiriMoriData()->m_material.m_nStratumProp, -1);
}

TEST(PlanBlocks, DeletingAPlannedCutOrFillClearsOnlyThatPlan) {
    CTaisakukou t, before;
    FillTaisakukou(t, 1);
    FillTaisakukou(before, 1);
    int tag = 0;
    CCase* docCase = reinterpret_cast<CCase*>(&tag);
    t.BindDocument(docCase, nullptr);
    t.DeleteProjectKirido(nullptr, nullptr, nullptr);
    EXPECT_TRUE(t.GetProjectLineData(0)->IsEmpty());
    EXPECT_EQ(t.GetProjectLineData(0)->m_pCase, docCase) << "the block still belongs to its document";
    EXPECT_TRUE(*t.GetProjectLineData(1) == *before.GetProjectLineData(1));
    t.DeleteProjectMorido(nullptr, nullptr, nullptr);
    EXPECT_TRUE(t.GetProjectLineData(1)->IsEmpty());
    // everything else as it was
    before.GetBlocks().m_projectLine = t.GetBlocks().m_projectLine;
    EXPECT_TRUE(t.IsSameData(before));
}

} // namespace
