/*
 * Exercises the in-memory behaviour of a site's shape list, a calculation case, the slip surface,
 * stratum properties and the numbered C-phi records, without an archive. The usual path is to
 * build a list, point a case at it with Init, change one side and read the effect through the
 * other. The tests also pin who owns what: copies are deep, and records taken out of the list
 * belong to the caller. Every test builds its own objects, so their order does not matter.
 */
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// The face comes back as a raw pointer from new, so the caller has to give it an owner at once,
// through a unique_ptr or by handing it to SetRepSlideFace.
CSpSlideFace* MakeFace(std::initializer_list<std::pair<double, double>> pts) {
    auto* f = new CSpSlideFace(QStringLiteral("s"));
    for (auto [x, y] : pts)
        f->Add(x, y);
    return f;
}
} // namespace

TEST(ConditionList, NewSiteHoldsFirstTopographySlipSurfaceAndWaterLevel) {
    // TRUE seeds the list with one shape of three kinds, while FALSE further down leaves every
    // kind empty.
    CConditionList site(TRUE);
    EXPECT_EQ(site.GetShapeSize(SHAPE_TOPOGRAPH), 1);
    EXPECT_EQ(site.GetShapeSize(SHAPE_SLIDEFACE), 1);
    EXPECT_EQ(site.GetShapeSize(SHAPE_WATERLEVEL), 1);
    for (int k : {SHAPE_STRATUMLINE, SHAPE_OVERLOAD, SHAPE_BORING})
        EXPECT_EQ(site.GetShapeSize(k), 0);
    // The casts tie each kind number to its concrete class. Other tests use static_cast on the
    // same kinds and would have undefined behaviour if this mapping changed.
    EXPECT_NE(dynamic_cast<CSpTopograph*>(site.GetShape(SHAPE_TOPOGRAPH, 0)), nullptr);
    EXPECT_NE(dynamic_cast<CSpSlideFace*>(site.GetShape(SHAPE_SLIDEFACE, 0)), nullptr);
    EXPECT_NE(dynamic_cast<CSpWaterLevel*>(site.GetShape(SHAPE_WATERLEVEL, 0)), nullptr);
    EXPECT_EQ(site.GetShape(SHAPE_TOPOGRAPH, 0)->GetSize(), 0);
    EXPECT_EQ(site.GetStratumPropSize(), 0);
    EXPECT_EQ(site.m_dXmin, 0.0);
    EXPECT_EQ(site.m_dXmax, 100.0);

    CConditionList empty(FALSE);
    for (int k = 0; k < SHAPE_KIND_COUNT; ++k)
        EXPECT_EQ(empty.GetShapeSize(k), 0);
    EXPECT_EQ(empty.GetStratumPropSize(), 0);
}

TEST(ConditionList, NewNamesAreUniqueWithinAKind) {
    CConditionList site(TRUE);
    CShape* a = site.CreateShape(SHAPE_TOPOGRAPH);
    EXPECT_NE(a->GetName(), site.GetShape(SHAPE_TOPOGRAPH, 0)->GetName());
    // The clash is forced by hand so that CorrectShapeName has a duplicate to resolve. It must
    // rename the shape passed in.
    a->SetName(site.GetShape(SHAPE_TOPOGRAPH, 0)->GetName());
    site.CorrectShapeName(a);
    EXPECT_NE(a->GetName(), site.GetShape(SHAPE_TOPOGRAPH, 0)->GetName());
}

TEST(Case, ActiveShapesAndStateFollowTheList) {
    CConditionList site(TRUE);
    site.CreateShape(SHAPE_TOPOGRAPH);
    site.CreateShape(SHAPE_OVERLOAD);
    site.CreateShape(SHAPE_OVERLOAD);
    CCase cs;
    // Init sizes the status arrays from the list: the seeded topography plus the created one give
    // 2, and neither is active yet.
    cs.Init(&site);
    EXPECT_EQ(cs.GetStatusSize(SHAPE_TOPOGRAPH), 2);
    EXPECT_EQ(cs.GetActiveShape(SHAPE_TOPOGRAPH), nullptr);
    cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
    // With TRUE as the last argument, activating topography 1 switches topography 0 off, so one
    // active shape remains.
    cs.SetActive(SHAPE_TOPOGRAPH, 1, TRUE);
    EXPECT_FALSE(cs.IsActive(SHAPE_TOPOGRAPH, 0));
    EXPECT_EQ(cs.GetActiveShape(SHAPE_TOPOGRAPH), site.GetShape(SHAPE_TOPOGRAPH, 1));
    // The last argument is not the new state: with FALSE both loads end up active side by side,
    // and the count is 2.
    cs.SetActive(SHAPE_OVERLOAD, 0, FALSE);
    cs.SetActive(SHAPE_OVERLOAD, 1, FALSE);
    CShapeArray loads;
    EXPECT_EQ(cs.GetShapeActiveList(SHAPE_OVERLOAD, &site, &loads), 2);
    EXPECT_EQ(cs.GetActiveKajuCount(), 2);
    // Only the status entry in the case goes away; the site still holds both loads. The active
    // count therefore falls from 2 to 1.
    cs.RemoveStatusAt(SHAPE_OVERLOAD, 0);
    EXPECT_EQ(cs.GetActiveKajuCount(), 1);
}

TEST(Case, CopyIsDeepAndComplete) {
    // The fields get distinct values, so one left out of the copy constructor shows up as a
    // mismatch.
    CCase a;
    a.SetCaseName(QStringLiteral("ケース1"));
    a.m_nCalcKind = CALC_BISHOP;
    a.SetQuake(1);
    a.m_dKh = 0.15;
    a.m_dPlanFs = 1.2;
    a.m_dFs = 1.405;
    a.m_dPrQuake = 12.5;
    a.SetCFID(7);
    a.m_aTansui = {1.0, 2.0};
    a.SetRepSlideFace(MakeFace({{0, 10}, {5, 5}, {10, 10}}));
    a.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);

    CCase b(a);
    EXPECT_EQ(b.GetCaseName(), a.GetCaseName());
    EXPECT_EQ(b.m_nCalcKind, CALC_BISHOP);
    EXPECT_EQ(b.GetQuake(), 1);
    EXPECT_EQ(b.m_dKh, 0.15);
    EXPECT_EQ(b.m_dFs, 1.405);
    EXPECT_EQ(b.m_dPrQuake, 12.5);
    EXPECT_EQ(b.GetCFID(), 7);
    EXPECT_EQ(b.m_aTansui, a.m_aTansui);
    EXPECT_TRUE(b.IsActive(SHAPE_TOPOGRAPH, 0));
    ASSERT_NE(b.GetRepSlideFace(), nullptr);
    EXPECT_NE(b.GetRepSlideFace(), a.GetRepSlideFace());
    EXPECT_EQ(b.GetRepSlideFace()->GetSize(), 3);

    // Edits to the source after copying must not reach the copy. A shared face would show 99.0
    // here instead of 0.0.
    a.GetRepSlideFace()->GetAt(0)->x = 99.0;
    a.m_aTansui.push_back(3.0);
    EXPECT_EQ(b.GetRepSlideFace()->GetAt(0)->x, 0.0);
    EXPECT_EQ(b.m_aTansui.size(), 2u);

    CCase c;
    // Assignment needs the same deep copy as construction; otherwise clearing the face of c would
    // take it from b too.
    c = b;
    c.SetRepSlideFace(nullptr);
    EXPECT_NE(b.GetRepSlideFace(), nullptr);
}

TEST(Case, PredicatesReadTheSlipSurfaceAndSettings) {
    CConditionList site(TRUE);
    auto* face = static_cast<CSpSlideFace*>(site.GetShape(SHAPE_SLIDEFACE, 0));
    for (double x : {0.0, 5.0, 10.0})
        face->Add(x, x == 5.0 ? 0.0 : 10.0);
    CCase cs;
    cs.Init(&site);
    cs.SetActive(SHAPE_SLIDEFACE, 0, TRUE);
    EXPECT_FALSE(cs.IsIncludeRev(&site)); // default strength type: stratum values
    // One segment with strength type 1 is enough to turn the answer. The case sees the change
    // without a second Init because it reads the face in the site.
    face->SetStrengthType(1, 1);
    EXPECT_TRUE(cs.IsIncludeRev(&site));

    // Side 0 accepts factors up to and including the assumed 1.2 and refuses 1.21. Side 1 refuses
    // the bound itself, and side -1 lets even 5.0 pass.
    cs.m_dAssumeFs = 1.2;
    cs.m_nStableSide = 0;
    EXPECT_EQ(cs.IsValidFsArea(1.2), 1);
    EXPECT_EQ(cs.IsValidFsArea(1.21), 0);
    cs.m_nStableSide = 1;
    EXPECT_EQ(cs.IsValidFsArea(1.2), 0);
    cs.m_nStableSide = -1;
    EXPECT_EQ(cs.IsValidFsArea(5.0), 1);
}

TEST(SlideFace, PerPointDataFollowsEditsOfThePoints) {
    // Four points make three segments, and style and strength are kept per index beside the
    // points.
    std::unique_ptr<CSpSlideFace> f(MakeFace({{0, 10}, {4, 4}, {8, 2}, {12, 10}}));
    f->SetStyle(1, 1);
    f->SetStrengthType(2, 4);
    // The new point brings its own style 3, type 5 and index 9. What sat at index 1 is now read at
    // 2, and the type set at 2 is read at 3.
    f->InsertPoint(1, CDPoint(2, 7), 3, 5, 9);
    EXPECT_EQ(f->GetSize(), 5);
    EXPECT_EQ(f->GetStyle(1), 3u);
    EXPECT_EQ(f->GetStrengthType(1), 5);
    EXPECT_EQ(f->GetStrengthIndex(1), 9);
    EXPECT_EQ(f->GetStyle(2), 1u);
    EXPECT_EQ(f->GetStrengthType(3), 4);
    f->RemoveAt(1);
    EXPECT_EQ(f->GetStyle(1), 1u);
    EXPECT_EQ(f->GetStrengthType(2), 4);
    // reversed, segment i of n points becomes segment n-2-i: 1 stays 1, 2 becomes 0
    f->Reverse();
    EXPECT_EQ(f->GetStyle(1), 1u);
    EXPECT_EQ(f->GetStrengthType(0), 4);
    // With four points, segment 0 moves to 4-2-0 = 2 and takes its default strength type 2 along.
    EXPECT_EQ(f->GetStrengthType(2), 2);
    EXPECT_EQ(f->GetStyleString(1), QStringLiteral("円弧"));
    EXPECT_EQ(f->GetStyleString(0), QStringLiteral("直線"));
    // out of range and out of the value range are refused
    f->SetStyle(1, 6);
    EXPECT_EQ(f->GetStyle(1), 1u);
    f->SetStyle(10, 1);
    // Reading past the end yields 0 rather than failing, and the refused write has not grown the
    // array.
    EXPECT_EQ(f->GetStyle(10), 0u);
}

TEST(StratumProp, WordViewHoldsTheSixteenWordsInOrder) {
    CStratumProp p;
    p.m_color = RGB(1, 2, 3);
    p.m_dGammaSat = 20.0;
    p.m_dGammaT = 19.0;
    p.m_dFai = 30.0;
    p.m_dC = 5.0;
    p.m_dK = 0.1;
    p.m_dH = 12.0;
    p.m_dC2 = 5.0;
    p.m_bUseCoef = 1;
    const auto w = p.GetWords();
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 2);
    EXPECT_EQ(w[2], 3);
    double gsat;
    // The double starts at word 4 and is copied out with memcpy, since reading the words through a
    // double pointer would break the aliasing rules.
    std::memcpy(&gsat, w.data() + 4, 8);
    EXPECT_EQ(gsat, 20.0);
    CStratumProp q;
    q.SetWords(w);
    EXPECT_EQ(q.m_dGammaT, 19.0);
    EXPECT_EQ(q.m_dH, 12.0);
    EXPECT_EQ(q.m_bUseCoef, 1);
    EXPECT_EQ(q.m_color, p.m_color);
}

TEST(ConditionList, CPhiRecordsKeepTheirNumbers) {
    CConditionList site(TRUE);
    const int n1 = site.AddCF(10.0, 20.0);
    const int n2 = site.AddCF(11.0, 21.0);
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 2);
    EXPECT_EQ(site.GetC(2), 11.0);
    // RemoveCF hands the record to the caller, hence the unique_ptr. Lookups by the removed number
    // then give null or DVK_NODATA.
    std::unique_ptr<SCF> gone(site.RemoveCF(1));
    EXPECT_EQ(site.GetCF(1), nullptr);
    EXPECT_EQ(site.GetC(1), DVK_NODATA);
    EXPECT_EQ(site.AddCF(12.0, 22.0), 3); // numbers are never reused

    auto* rec = new SCF;
    CCase member;
    member.SetCaseName(QStringLiteral("A"));
    member.m_nCalcKind = CALC_FELLENIUS;
    rec->SetDataFromCase(&member);
    // The list stores this very pointer, as the lookup by calculation type shows, so rec must not
    // be deleted here. It receives number 4.
    const int n = site.AddCF(rec, 2, -1);
    EXPECT_EQ(site.GetRevCaseCount(n), 1);
    EXPECT_EQ(site.GetRevCaseName(n, 0), QStringLiteral("A"));
    EXPECT_EQ(site.GetCountSameCalcInCFList(CALC_FELLENIUS, -1, -1, -1), 1);
    EXPECT_EQ(site.GetCFbyCalcType(CALC_FELLENIUS, -1, -1, -1, 1), rec);

    SCF copy(*rec);
    EXPECT_NE(copy.GetCases().GetCase(0), rec->GetCases().GetCase(0));

    // Setting the list aside also restarts the numbering at 1 for temporary records.
    site.SetAsideCFlist();
    EXPECT_EQ(site.GetCFSize(), 0);
    EXPECT_EQ(site.AddCF(0.0, 0.0), 1);
    std::unique_ptr<SCF> tmp(site.RemoveCFbyIndex(0));
    // Records 2, 3 and 4 return together with their counter, so the next number is 5 and not 2.
    site.RestoreCFlist();
    EXPECT_EQ(site.GetCFSize(), 3);
    EXPECT_EQ(site.AddCF(1.0, 1.0), 5);
}
