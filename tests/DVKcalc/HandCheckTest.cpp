// Fellenius on the hand-checked section: every slice value, the totals of both states and Pr in both
// planned-safety-factor forms.
#include "EngineFixture.h"
#include "HandSection.h"

#include "CalcDriver.h"

#include <cmath>

namespace {

// Computed by hand (kh = 0.15; tan 30° = 0.577350, tan 20° = 0.363970):
//  slice  W        b      dy    l        sin a    cos a    T        N        S        Te       Ne      Se
//  1      24.0000  4/3    -2    2.40370  0.83205 0.55470  19.9692  13.3128  31.7232  1.9969   2.9954  29.9938
//  2      30.6667  2/3    -1    1.20185  0.83205 0.55470  25.5162  17.0108  12.2007  2.5516   3.8274  10.8076
//  3      86.0000  2      -0.5  2.06155  0.24254 0.97014  20.8581  83.4323  40.6746  12.5148  3.1287  39.5359
//  4      30.0000  2      -0.5  2.06155  0.24254 0.97014   7.2761  29.1043  20.9009  4.3656   1.0914  20.5036
// W: slice 1 triangle 1.3333 m2 of A; slice 2 1.3333 m2 of A + 0.3333 m2 of B; slice 3 2 m2 of A +
// 2.5 m2 of B; slice 4 1.5 m2 of B. Base strength: slice 1 A, slices 2-4 B. S = C·l + N·tan phi,
// Te = kh·W·cos a (straight base), Ne = kh·W·sin a, Se = C·l + (N - Ne)·tan phi.
// ΣT 73.6195, ΣS 105.4993, Fs 1.43303; Σ(T + Te) 95.0486, ΣSe 100.8409, Fs 1.06094; ΣN 142.8601,
// Σ(N - Ne) 131.8172. Pr at p.Fs 1.5 / 1.2: form 0 4.9300 / 13.2174, form 1 3.2867 / 11.0145.
struct HandRow {
    double W, l, T, N, S, Te, Ne, Se;
};
const HandRow kRows[] = {{24.0000, 2.40370, 19.9692, 13.3128, 31.7232, 1.9969, 2.9954, 29.9938},
                         {30.6667, 1.20185, 25.5162, 17.0108, 12.2007, 2.5516, 3.8274, 10.8076},
                         {86.0000, 2.06155, 20.8581, 83.4323, 40.6746, 12.5148, 3.1287, 39.5359},
                         {30.0000, 2.06155, 7.2761, 29.1043, 20.9009, 4.3656, 1.0914, 20.5036}};

class HandCheck : public EngineTest {
protected:
    CCalcSection sec = HandSection();
    CCalcSlipSurface slip = HandSlip();
    CCalcParams params() const {
        CCalcParams p;
        p.nCalcKind = 0;
        p.nQuake = 1;
        p.dKh = 0.15;
        return p;
    }
};

TEST_F(HandCheck, SlicesAndTotalsOfBothStates) {
    CSliceList list;
    ASSERT_EQ(list.SetSliceArray(sec, slip, params()), 0);
    ASSERT_EQ(list.GetSize(), 4);
    auto drv = MakeDriver(sec, slip, params());
    double fsN, fsQ;
    drv->KeisanFs(&fsN, &fsQ, &list);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const CSlice* s = list.GetSlicePtr(i);
        const RESULTSLICE& r = s->GetResult();
        EXPECT_NEAR(s->GetWeight(), kRows[i].W, 1e-4);
        EXPECT_NEAR(s->GetLength(), kRows[i].l, 1e-5);
        EXPECT_NEAR(r.GetT(false), kRows[i].T, 1e-4);
        EXPECT_NEAR(r.GetN(false), kRows[i].N, 1e-4);
        EXPECT_NEAR(r.dSN, kRows[i].S, 1e-4);
        EXPECT_NEAR(r.dTe, kRows[i].Te, 1e-4);
        EXPECT_NEAR(r.dNe, kRows[i].Ne, 1e-4);
        EXPECT_NEAR(r.dSQ, kRows[i].Se, 1e-4);
        EXPECT_NEAR(r.GetTTe(), kRows[i].T + kRows[i].Te, 1e-4);
    }
    EXPECT_NEAR(list.GetSlicePtr(1)->GetC(), 5.0, 0.0);
    EXPECT_NEAR(list.GetSlicePtr(0)->GetC(), 10.0, 0.0);
    EXPECT_NEAR(list.GetTotalT(), 73.6195, 1e-3);
    EXPECT_NEAR(list.GetTotalS(), 105.4993, 1e-3);
    EXPECT_NEAR(list.GetTotalTTe(), 95.0486, 1e-3);
    EXPECT_NEAR(list.GetTotalSe(), 100.8409, 1e-3);
    EXPECT_NEAR(list.GetTotalN(), 142.8601, 1e-3);
    EXPECT_NEAR(list.GetTotalNNe(), 131.8172, 1e-3);
    EXPECT_NEAR(list.GetTotalU(), 0.0, 0.0);
    EXPECT_NEAR(list.GetTotalA(), 1.3333 + 1.6667 + 4.5 + 1.5, 1e-3);
    EXPECT_NEAR(list.GetTotalL(), 2.40370 + 1.20185 + 2 * 2.06155, 1e-4);
    EXPECT_NEAR(fsN, 1.43303, 1e-5);
    EXPECT_NEAR(fsQ, 1.06094, 1e-5);
}

// Slice [4, 6]: A from the ground (4 at the left, 2 at the right) down to y = 2, B from y = 2 to the base
// (1 at the left, 0.5 at the right): areas 2 and 2.5, weights 36 and 50.
TEST_F(HandCheck, LayersOfASlice) {
    CSliceList list;
    ASSERT_EQ(list.SetSliceArray(sec, slip, params()), 0);
    const CSlice* s = list.GetSlicePtr(2);
    ASSERT_EQ(s->GetTisoCount(), 2);
    EXPECT_EQ(s->GetTisoName(0), QStringLiteral("A"));
    EXPECT_EQ(s->GetTisoName(1), QStringLiteral("B"));
    EXPECT_NEAR(s->GetArea(0), 2.0, 1e-12);
    EXPECT_NEAR(s->GetArea(1), 2.5, 1e-12);
    EXPECT_NEAR(s->GetWeight(0), 36.0, 1e-12);
    EXPECT_NEAR(s->GetGanma(1), 20.0, 0.0);
    EXPECT_TRUE(s->IsMoist(0));
    const double left[] = {4, 2, 1}, right[] = {2, 2, 0.5};
    ASSERT_EQ(s->GetDEVYsize(), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(s->GetLeftY(j), left[j], 1e-12) << j;
        EXPECT_NEAR(s->GetRightY(j), right[j], 1e-12) << j;
    }
    EXPECT_NEAR(s->GetDepthLeft(), 3.0, 1e-12);
    EXPECT_NEAR(s->GetBottomAngle(5.0), std::atan(0.25) * 180 / 3.14159265358979, 1e-6);
    EXPECT_FALSE(IsValidValue(s->GetY())); // straight base
}

// Sections, strength groups, extent and thickness of the slide.
TEST_F(HandCheck, SectionsGroupsAndExtent) {
    CSliceList list;
    ASSERT_EQ(list.SetSliceArray(sec, slip, params()), 0);
    ASSERT_EQ(list.GetKukanSize(), 2); // the two straight pieces
    int first, last;
    dvkcalc::CDPoint2 a, b;
    BOOL arc;
    double xc, yc, r;
    ASSERT_TRUE(list.GetKukanInfo(1, first, last, a, b, arc, xc, yc, r));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    EXPECT_FALSE(arc);
    EXPECT_DOUBLE_EQ(a.x, 4.0);
    EXPECT_DOUBLE_EQ(b.y, 0.0);
    EXPECT_FALSE(list.GetKukanInfo(2, first, last, a, b, arc, xc, yc, r));
    const bool heads[] = {true, true, false, false}; // A, then B from the second slice on
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.IsGroupHead(i) != 0, heads[i]) << i;
    EXPECT_FALSE(list.IsRightUpper());
    double l, t, rr, bt;
    list.GetRect(l, t, rr, bt);
    EXPECT_DOUBLE_EQ(l, 2.0);
    EXPECT_DOUBLE_EQ(rr, 8.0);
    EXPECT_DOUBLE_EQ(t, 4.0);
    EXPECT_DOUBLE_EQ(bt, 0.0);
    EXPECT_NEAR(list.GetH(1), 3.0, 1e-12);       // at x = 4: ground 4, surface 1
    EXPECT_NEAR(list.GetH(0), 9.0 / 6.0, 1e-12); // area over width
    std::vector<std::pair<double, double>> cf;
    list.GetCFaiKindList(cf);
    ASSERT_EQ(cf.size(), 2u);
    EXPECT_EQ(cf[0], std::make_pair(10.0, 30.0));
}

// With the rounding hook the slice forces are rounded before they are summed.
TEST_F(HandCheck, RoundingHookRoundsSliceForces) {
    CCalcParams p = params();
    p.dRoundScale[0] = p.dRoundScale[1] = 10.0; // to 0.1, halves away from zero
    p.nRoundType = 2;
    CSliceList list;
    list.SetSliceArray(sec, slip, p);
    double fsN, fsQ;
    MakeDriver(sec, slip, p)->KeisanFs(&fsN, &fsQ, &list);
    double S = 0.0, T = 0.0;
    for (const HandRow& r : kRows) {
        S += std::round(r.S * 10) / 10;
        T += std::round(r.T * 10) / 10;
    }
    EXPECT_NEAR(list.GetTotalS(), S, 1e-9);
    EXPECT_NEAR(list.GetTotalT(), T, 1e-9);
    EXPECT_NEAR(fsN, S / T, 1e-12);
}

TEST_F(HandCheck, RequiredResistingForceInBothForms) {
    struct Row {
        int form;
        double prN, prQ;
    } rows[] = {{0, 4.9300, 13.2174}, {1, 3.2867, 11.0145}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        CCalcParams p = params();
        p.nIsBunbo = row.form;
        auto drv = MakeDriver(sec, slip, p);
        CSliceList list;
        list.SetSliceArray(sec, slip, p);
        double fsN, fsQ, prN, prQ;
        drv->KeisanFsPr(&fsN, &fsQ, &prN, &prQ, 1.5, 1.2, &list);
        EXPECT_NEAR(prN, row.prN, 1e-3);
        EXPECT_NEAR(prQ, row.prQ, 1e-3);
        // Pr brings the state exactly to its planned Fs in the chosen form
        const double S = list.GetTotalS(), T = list.GetTotalT();
        EXPECT_NEAR(row.form == 0 ? (S + prN) / T : S / (T - prN), 1.5, 1e-9);
    }
}

TEST_F(HandCheck, SeismicModeAndMissingPlannedFsDecideTheOutputs) {
    struct Row {
        int quake;
        double pFsN;
        bool fsN, fsQ, prN;
    } rows[] = {{0, 1.5, true, false, true},
                {2, 1.5, false, true, false},
                {1, -1.0, true, true, false},
                {1, DVK_NODATA, true, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quake);
        CCalcParams p = params();
        p.nQuake = row.quake;
        auto drv = MakeDriver(sec, slip, p);
        double fsN, fsQ, prN, prQ;
        drv->KeisanFsPr(&fsN, &fsQ, &prN, &prQ, row.pFsN, 1.2, nullptr); // the driver's own list
        EXPECT_EQ(IsValidValue(fsN), row.fsN);
        EXPECT_EQ(IsValidValue(fsQ), row.fsQ);
        EXPECT_EQ(IsValidValue(prN), row.prN);
        EXPECT_EQ(IsValidValue(prQ), row.fsQ);
        if (row.fsN)
            EXPECT_NEAR(fsN, 1.43303, 1e-5);
    }
}

TEST_F(HandCheck, EffectiveResistanceRunsFromToeToHead) {
    auto drv = MakeDriver(sec, slip, params());
    double fsN, fsQ, prN, prQ;
    drv->KeisanFsPr(&fsN, &fsQ, &prN, &prQ, 1.5, 1.2, nullptr);
    std::vector<std::pair<double, double>> ru;
    drv->GetFullRu(nullptr, 0, fsN, ru);
    ASSERT_EQ(ru.size(), 5u);
    EXPECT_DOUBLE_EQ(ru.front().first, 2.0);
    EXPECT_DOUBLE_EQ(ru.back().first, 8.0);
    EXPECT_NEAR(ru.back().second, 0.0, 1e-12); // the toe (the mass moves to +x)
    EXPECT_NEAR(ru.front().second, 0.0, 1e-9); // at the computed Fs the whole mass is just held
    // at the planned Fs the head value is the missing resistance: -Pr (form 0)
    drv->GetFullRu(nullptr, 0, 1.5, ru);
    EXPECT_NEAR(ru.front().second, -prN, 1e-9);
    double mn, mx;
    drv->GetMinMaxRu(nullptr, 0, fsN, mn, mx);
    EXPECT_GT(mx, 0.0);
    EXPECT_LE(mn, 0.0);
}

} // namespace

#include "InkedPixels.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace {

// Nothing is drawn unless the first flag is set; labels add ink to the outlines.
TEST(SliceDraw, FlagsChooseWhatIsPainted) {
    CCalcSection sec = HandSection(true);
    CCalcSlipSurface slip = HandSlip();
    CSliceList list;
    ASSERT_EQ(list.SetSliceArray(sec, slip, CCalcParams()), 0);
    MakeDriver(sec, slip, CCalcParams())->KeisanFs(nullptr, nullptr, &list);
    QTransform toDevice(50, 0, 0, -50, 0, 250); // 50 px per metre, y up
    auto paint = [&](const SHOWINFO& f) {
        QImage img(640, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        list.Draw(painter, toDevice, f);
        painter.end();
        return InkedPixels(img);
    };
    SHOWINFO flags;
    flags.Init();
    EXPECT_EQ(paint(flags), 0);
    flags.flags[0] = 1;
    flags.flags[4] = 0;
    const int outlines = paint(flags);
    EXPECT_GT(outlines, 0);
    for (int i = 1; i < 12; ++i)
        flags.flags[i] = 1;
    EXPECT_TRUE(flags.IsAnyValueShown());
    EXPECT_GT(paint(flags), outlines + 500);
}

} // namespace
