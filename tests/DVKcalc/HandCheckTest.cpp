// Fellenius on the hand-checked section: every slice value, the totals of both states and Pr in both
// planned-safety-factor forms.
#include "EngineFixture.h"
#include "HandSection.h"

#include "CalcDriver.h"

#include <cmath>

namespace {

// Computed by hand (kh = 0.15; tan 30° = 0.577350, tan 20° = 0.363970):
//  slice  W        b      dy    l        sin a    cos a    T        N        S        Te       Ne      Se
//  1      24.0000  4/3    -2    2.40370  0.83205  0.55470  19.9692  13.3128  31.7232  1.9969   2.9954  29.9938
//  2      30.6667  2/3    -1    1.20185  0.83205  0.55470  25.5162  17.0108  12.2007  2.5516   3.8274  10.8076
//  3      86.0000  2      -0.5  2.06155  0.24254  0.97014  20.8581  83.4323  40.6746  12.5148  3.1287  39.5359
//  4      30.0000  2      -0.5  2.06155  0.24254  0.97014   7.2761  29.1043  20.9009  4.3656   1.0914  20.5036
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
    CCalcDriver drv;
    drv.SetDataPtr(&sec, &slip);
    drv.CreateCalc(params());
    double fsN, fsQ;
    drv.KeisanFs(&fsN, &fsQ, &list);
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

TEST_F(HandCheck, RequiredResistingForceInBothForms) {
    struct Row {
        int form;
        double prN, prQ;
    } rows[] = {{0, 4.9300, 13.2174}, {1, 3.2867, 11.0145}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        CCalcParams p = params();
        p.nIsBunbo = row.form;
        CCalcDriver drv;
        drv.SetDataPtr(&sec, &slip);
        drv.CreateCalc(p);
        CSliceList list;
        list.SetSliceArray(sec, slip, p);
        double fsN, fsQ, prN, prQ;
        drv.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, 1.5, 1.2, &list);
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
    } rows[] = {{0, 1.5, true, false, true}, {2, 1.5, false, true, false}, {1, -1.0, true, true, false},
                {1, DVK_NODATA, true, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quake);
        CCalcParams p = params();
        p.nQuake = row.quake;
        CCalcDriver drv;
        drv.SetDataPtr(&sec, &slip);
        drv.CreateCalc(p);
        double fsN, fsQ, prN, prQ;
        drv.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, row.pFsN, 1.2, nullptr); // the driver's own list
        EXPECT_EQ(IsValidValue(fsN), row.fsN);
        EXPECT_EQ(IsValidValue(fsQ), row.fsQ);
        EXPECT_EQ(IsValidValue(prN), row.prN);
        EXPECT_EQ(IsValidValue(prQ), row.fsQ);
        if (row.fsN)
            EXPECT_NEAR(fsN, 1.43303, 1e-5);
    }
}

TEST_F(HandCheck, EffectiveResistanceRunsFromToeToHead) {
    CCalcDriver drv;
    drv.SetDataPtr(&sec, &slip);
    drv.CreateCalc(params());
    double fsN, fsQ, prN, prQ;
    drv.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, 1.5, 1.2, nullptr);
    std::vector<std::pair<double, double>> ru;
    drv.GetFullRu(nullptr, 0, fsN, ru);
    ASSERT_EQ(ru.size(), 5u);
    EXPECT_DOUBLE_EQ(ru.front().first, 2.0);
    EXPECT_DOUBLE_EQ(ru.back().first, 8.0);
    EXPECT_NEAR(ru.back().second, 0.0, 1e-12);  // the toe (the mass moves to +x)
    EXPECT_NEAR(ru.front().second, 0.0, 1e-9);  // at the computed Fs the whole mass is just held
    // at the planned Fs the head value is the missing resistance: -Pr (form 0)
    drv.GetFullRu(nullptr, 0, 1.5, ru);
    EXPECT_NEAR(ru.front().second, -prN, 1e-9);
    double mn, mx;
    drv.GetMinMaxRu(nullptr, 0, fsN, mn, mx);
    EXPECT_GT(mx, 0.0);
    EXPECT_LE(mn, 0.0);
}

} // namespace
