// Loads, Janbu's correction, the residential-land moments, the yield seismic coefficient, the ponding
// water hook and the thread safety of the circle evaluator.
#include "BenchmarkSections.h"
#include "EngineFixture.h"
#include "HandSection.h"

#include "CircleCalc.h"

#include <cmath>
#include <thread>

namespace {

class Methods : public EngineTest {
protected:
    CCalcSection sec = HandSection();
    CCalcSlipSurface slip = HandSlip();
};

struct LoadRow {
    const char* name;
    bool ordinary, seismic, sliding;
};

// 10 kN/m2 on x 0..3 puts 10 kN on the slice [2, 3] (sin a 0.83205, cos a 0.55470, tan phi 0.57735).
TEST_F(Methods, LoadsEnterTheirStatesAndSides) {
    const double q = 10.0, sa = 2 / std::sqrt(13.0) * 1.5, ca = std::sqrt(1 - sa * sa);
    CCalcParams p;
    p.nQuake = 1;
    p.dKh = 0.15;
    p.nNU0 = 0;
    CSliceList plain;
    plain.SetSliceArray(sec, slip, p);
    MakeDriver(sec, slip, p)->KeisanFs(nullptr, nullptr, &plain);
    const LoadRow rows[] = {{"both states, sliding", true, true, true},
                            {"seismic only, sliding", false, true, true},
                            {"both states, resisting", true, true, false}};
    for (const LoadRow& row : rows) {
        SCOPED_TRACE(row.name);
        CCalcSection loaded = sec;
        CCalcLoad l;
        l.dX1 = 0.0;
        l.dX2 = 3.0;
        l.dQ1 = l.dQ2 = q;
        l.bOrdinary = row.ordinary;
        l.bSeismic = row.seismic;
        l.bSliding = row.sliding;
        loaded.AddLoad(l);
        loaded.Prepare();
        CSliceList list;
        ASSERT_EQ(list.SetSliceArray(loaded, slip, p), 0);
        ASSERT_EQ(list.GetSize(), 5); // the load edge at x = 3 is a slice boundary
        MakeDriver(loaded, slip, p)->KeisanFs(nullptr, nullptr, &list);
        const double dT = row.sliding ? q * sa : 0.0;
        const double dS = q * ca * std::tan(30.0 * 3.14159265358979323846 / 180.0);
        EXPECT_NEAR(list.GetTotalT() - plain.GetTotalT(), row.ordinary ? dT : 0.0, 1e-9);
        EXPECT_NEAR(list.GetTotalS() - plain.GetTotalS(), row.ordinary ? dS : 0.0, 1e-9);
        EXPECT_NEAR(list.GetTotalTTe() - plain.GetTotalTTe(), row.seismic ? dT : 0.0, 1e-9);
        EXPECT_NEAR(list.GetTotalSe() - plain.GetTotalSe(), row.seismic ? dS : 0.0, 1e-9);
        EXPECT_EQ(list.IsKajuExist(0), row.ordinary);
        EXPECT_EQ(list.IsKajuExist(2), row.seismic);
        double qh, qvn, qvt, qn, qt;
        list.GetSlicePtr(0)->GetKaju(1, qh, qvn, qvt, qn, qt);
        EXPECT_NEAR(qvn, q * ca, 1e-9);
        EXPECT_NEAR(qt, row.sliding ? q * sa : 0.0, 1e-9);
    }
}

// f0 = 1 + k·(d/L - 1.4·(d/L)²): chord (2,4)-(8,0), L = 7.21110, deepest point (4,1) at d = 10/L = 1.38675;
// both strata have C and phi, so k = 0.5 and f0 = 1.070266. SHIN-Janbu without a crack is refused rather
// than computed as another method.
TEST_F(Methods, JanbuCorrectionFactorAndIteration) {
    const double L = std::sqrt(52.0), d = 10.0 / L, f0 = 1 + 0.5 * (d / L - 1.4 * (d / L) * (d / L));
    for (int type : {0, 1, 2, 3}) {
        CCalcParams p;
        p.nCalcKind = 6;
        p.nShinJanbuType = type;
        auto drv = MakeDriver(sec, slip, p);
        EXPECT_EQ(drv->CheckCaseParams(), 0);
        double fs = 0.0;
        drv->KeisanFs(&fs, nullptr, nullptr);
        EXPECT_EQ(fs, DVK_NODATA);
    }
    for (int kind : {5}) {
        SCOPED_TRACE(kind);
        CCalcParams p;
        p.nCalcKind = kind;
        p.nJanbuType = 0;
        p.nShinJanbuType = 0;
        CSliceList list;
        list.SetSliceArray(sec, slip, p);
        double fs;
        MakeDriver(sec, slip, p)->KeisanFs(&fs, nullptr, &list);
        const double f = kind == 5 ? f0 : 1.0;
        EXPECT_NEAR(list.GetF0(), f, 1e-6);
        EXPECT_NEAR(list.GetJanbuL(), L, 1e-12);
        EXPECT_NEAR(list.GetJanbuB(), d, 1e-12);
        // F0 = fs / f0 is the converged uncorrected value: F0 = Σ[(c·b + W·tan phi)/n_a(F0)] / Σ W·tan a
        // (n_a takes F0, not the corrected Fs; the correction comes after the iteration)
        const double F0 = fs / f;
        double num = 0.0, den = 0.0;
        for (int i = 0; i < list.GetSize(); ++i) {
            const CSliceCore& c = list.GetSlicePtr(i)->Core();
            const double na = c.cosA * c.cosA * (1 + (c.sinA / c.cosA) * c.tanPhi / F0);
            num += (c.c * c.b + c.W * c.tanPhi) / na;
            den += c.W * c.sinA / c.cosA;
        }
        EXPECT_NEAR(F0, num / den, 2e-6);
        // Pr at the planned Fs uses the same convention: none is needed at the computed Fs, both forms
        for (int form : {0, 1}) {
            p.dPlanFsN = fs;
            p.nIsBunbo = form;
            double pr;
            MakeDriver(sec, slip, p)->KeisanPr(&pr, nullptr, fs, DVK_NODATA, &list);
            EXPECT_NEAR(pr, 0.0, 1e-4) << form;
        }
    }
}

// Janbu type 1 (free groundwater) on the hand section with the water level (0,3) - (8,0) - (12,0), which
// falls at tan(thetaP) = 0.375 towards the toe and meets the surface at x = 3.556 and at its toe (8, 0).
// Slices (bounds at 2, 8/3, 10/3, 32/9, 4, 6, 8), gamma_w = 10, W' = buoyant weight below the water:
//   x            W        W'       Aw      alpha    P = 10·Aw·sin(thetaP)   c   phi
//   2.000-2.667   6.0000   6.0000  0       56.310   0                      10  30
//   2.667-3.333  18.0000  18.0000  0       56.310   0                      10  30
//   3.333-3.556   8.7407   8.7407  0       56.310   0                       5  20
//   3.556-4.000  22.0370  20.9259  0.1111  56.310   0.3901                  5  20
//   4.000-6.000  86.7500  79.2500  0.7500  14.036   2.6334                  5  20
//   6.000-8.000  30.2500  27.7500  0.2500  14.036   0.8778                  5  20
// F0 = Σ[(c·b + (W' + P·sin)·tan phi)/n_a] / Σ[(W' + P·sin)·tan a + P·cos] iterated: F0 = 1.295617;
// f0 = 1.070266 (as above): Fs = 1.386656. With a level water line (y = 1.5, ponding over the toe) P = 0 and
// the buoyant form equals type 0's pore pressures with the pond's weight and thrust.
TEST_F(Methods, JanbuFreeGroundwater) {
    CCalcParams p;
    p.nCalcKind = 5;
    p.nJanbuType = 1;
    CCalcSection wet = sec;
    wet.SetWaterLevel({{0, 3}, {8, 0}, {12, 0}});
    ASSERT_EQ(wet.Prepare(), 1);
    CSliceList list;
    ASSERT_EQ(list.SetSliceArray(wet, slip, p), 0);
    ASSERT_EQ(list.GetSize(), 6);
    double fs;
    MakeDriver(wet, slip, p)->KeisanFs(&fs, nullptr, &list);
    EXPECT_NEAR(fs, 1.386656, 2e-6);
    EXPECT_NEAR(list.GetSlicePtr(4)->GetSeepageP(), 2.6334, 1e-4);
    EXPECT_NEAR(list.GetSlicePtr(4)->GetThetaP(), std::atan(0.375), 1e-12);
    EXPECT_EQ(list.GetSlicePtr(0)->GetSeepageP(), 0.0);

    wet.SetWaterLevel({{0, 1.5}, {12, 1.5}});
    ASSERT_EQ(wet.Prepare(), 1);
    double fsType[2];
    for (int type : {0, 1}) {
        p.nJanbuType = type;
        CSliceList l;
        ASSERT_EQ(l.SetSliceArray(wet, slip, p), 0);
        MakeDriver(wet, slip, p)->KeisanFs(&fsType[type], nullptr, &l);
        for (int i = 0; i < l.GetSize(); ++i)
            EXPECT_EQ(l.GetSlicePtr(i)->GetSeepageP(), 0.0);
    }
    EXPECT_NEAR(fsType[1], fsType[0], 1e-9 * fsType[0]);
    // an unknown Janbu type is refused
    p.nJanbuType = 2;
    EXPECT_EQ(MakeDriver(wet, slip, p)->CheckCaseParams(), 0);
}

// Tension crack 2 m deep at the head of the 1(a) circle, c = 0, phi = 19.6, gamma = 20:
//   Ka = tan²(45° - 9.8°) = 0.49700, EaN = ½·Ka·gamma·H² = ½·0.49700·20·4 = 19.880 kN/m (dry);
//   water 1.5 m deep in the crack: Q = ½·gamma_w·hw² = ½·10·2.25 = 11.25 kN/m at 0.5 m above the bottom.
// The crack slices hold nothing in every kind. SHIN-Janbu types 0/2 differ from 1/3 exactly by the crack
// block: at the same Fs, ΣS is the same and ΣD(0) = ΣD(1) - ΣD(crack slices) + Ea.
TEST(Cracks, CrackTermsAndTheSHINJanbuBlock) {
    FpTrapGuard traps;
    CCalcSection sec = bench::MakeSection("acads-1a");
    sec.GetStratumRef(0).dC = 0.0;
    ASSERT_EQ(sec.Prepare(), 1);
    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(29.07, 55.495, 30.4956368485163);
    CCalcParams p;
    p.nSliceCount = 40;
    p.dCrackDepth = 2.0;
    p.nQuake = 1;
    p.dKh = 0.2;
    const double ka = std::pow(std::tan((45.0 - 9.8) * 3.14159265358979323846 / 180.0), 2);
    for (double water : {DVK_NODATA, 1.5}) {
        SCOPED_TRACE(water);
        p.dCrackWater = water;
        CSliceList list;
        ASSERT_EQ(list.SetSliceArray(sec, circle, p), 0);
        ASSERT_TRUE(list.HasCrack());
        EXPECT_NEAR(list.GetKa(), ka, 1e-12);
        EXPECT_NEAR(list.GetEaN(), 0.5 * ka * 20.0 * 4.0, 1e-6);
        EXPECT_GT(list.GetEaQ(), list.GetEaN()); // shaking adds to the earth pressure
        EXPECT_NEAR(list.GetQ(), IsValidValue(water) ? 11.25 : 0.0, 1e-12);
        double x1, y1, x2, y2;
        list.GetCrackCoordinates(x1, y1, x2, y2);
        EXPECT_EQ(x1, x2);
        EXPECT_NEAR(y1 - y2, 2.0, 1e-9);
        // the crack lies at the head (the crest side: the mass moves to -x) and every crack slice holds
        // nothing
        EXPECT_EQ(list.GetCrackLast(), list.GetSize() - 1);
        EXPECT_GT(list.GetCrackLast(), list.GetCrackFirst());
        for (int kind : {0, 2, 3, 4, 5, 9, 10}) {
            CCalcParams q = p;
            q.nCalcKind = kind;
            q.nJanbuType = 0;
            CSliceList l;
            ASSERT_EQ(l.SetSliceArray(sec, circle, q), 0);
            double fsN, fsQ;
            MakeDriver(sec, circle, q)->KeisanFs(&fsN, &fsQ, &l);
            ASSERT_TRUE(IsValidValue(fsN)) << kind;
            for (int i = l.GetCrackFirst(); i <= l.GetCrackLast(); ++i)
                EXPECT_EQ(l.GetSlicePtr(i)->GetResult().dSN, 0.0) << kind;
        }
        // SHIN-Janbu: the four types, ordinary and seismic
        const auto& cores = list.Cores();
        const dvkcalc::CSurfaceInfo& info = list.Info();
        const int n = (int)cores.size();
        for (int st = 0; st < 2; ++st) {
            double S[4], D[4];
            std::vector<double> perD(n);
            for (int type = 0; type < 4; ++type) {
                CCalcParams q = p;
                q.nCalcKind = 6;
                q.nShinJanbuType = type;
                dvkcalc::ResistAtEx(q, cores.data(), n, info, st, 1.3, DVK_NODATA, DVK_NODATA, S[type],
                                    D[type], nullptr, type == 1 ? perD.data() : nullptr);
            }
            double crackD = 0.0;
            for (int i = list.GetCrackFirst(); i <= list.GetCrackLast(); ++i)
                crackD += perD[i];
            const double ea = st ? list.GetEaQ() : list.GetEaN();
            EXPECT_NEAR(S[0], S[1], 1e-9 * S[1]);
            EXPECT_NEAR(D[0], D[1] - crackD + ea, 1e-9 * D[1]);
            EXPECT_EQ(S[0], S[2]);
            EXPECT_EQ(D[0], D[2]);
            EXPECT_EQ(D[1], D[3]);
        }
        CCalcParams q = p;
        q.nCalcKind = 6;
        q.nShinJanbuType = 0;
        EXPECT_NE(MakeDriver(sec, circle, q)->CheckCaseParams(), 0);
        q.nShinJanbuType = 4; // an unknown type
        EXPECT_EQ(MakeDriver(sec, circle, q)->CheckCaseParams(), 0);
    }
}

// Residential land about the arc's own centre is the Fellenius seismic balance in moment form: the
// same Fs to rounding, with and without a sliding-side load and water.
TEST_F(Methods, ResidentialLandAboutTheOwnCentreIsFellenius) {
    CCalcSection fk = bench::MakeSection("fredlund-krahn-1977");
    fk.Prepare();
    CCalcSection wet = fk;
    wet.SetWaterLevel({{0, 60}, {300, 40}});
    CCalcLoad load;
    load.dX1 = 60.0;
    load.dX2 = 90.0;
    load.dQ1 = load.dQ2 = 20.0;
    load.dAngle = 15.0;
    wet.AddLoad(load);
    wet.Prepare();
    CCalcSlipSurface circle = CCalcSlipSurface::Circle(120, 90, 80);
    for (const CCalcSection* sec : {&fk, &wet})
        for (double kh : {0.0, 0.25}) {
            SCOPED_TRACE(testing::Message() << (sec == &wet ? "wet, loaded" : "dry") << " kh " << kh);
            CCalcParams p;
            p.nCalcKind = 10;
            p.nQuake = 2;
            p.dKh = kh;
            p.nSliceCount = 400;
            p.dTakuchiXo = 120;
            p.dTakuchiYo = 90;
            auto drv = MakeDriver(*sec, circle, p);
            ASSERT_NE(drv->CheckCaseParams(), 0);
            double fsQ;
            drv->KeisanFs(nullptr, &fsQ, nullptr);
            const CSliceList* list = drv->GetSliceList();
            EXPECT_NEAR(fsQ, list->GetTotalMR() / list->GetTotalMD(), 1e-12 * fsQ);
            EXPECT_NEAR(list->GetTotalH(), kh * list->GetSumOrdinary().dW, 1e-9 * list->GetSumOrdinary().dW);
            p.nCalcKind = 0;
            double fel;
            MakeDriver(*sec, circle, p)->KeisanFs(nullptr, &fel, nullptr);
            EXPECT_NEAR(fsQ, fel, 1e-12 * fel);
        }
}

// About a centre other than the arc's, on a surface of arcs and lines, the sliding moment of a slice is
// W·Rw + H·Re + Q·Rt + N·Rr (N's own moment, not the resisting moment) and the slices add up to the
// list's and the result's total.
TEST_F(Methods, ResidentialLandMomentsAboutAnOffsetCentre) {
    CCalcSection sec = bench::MakeSection("acads-1a");
    CCalcLoad load;
    load.dX1 = 52.0;
    load.dX2 = 56.0;
    load.dQ1 = load.dQ2 = 15.0;
    sec.AddLoad(load);
    ASSERT_EQ(sec.Prepare(), 1);
    CCalcSlipSurface slip;
    ASSERT_EQ(slip.Build({{26, 26.5}, {30, 23.2}, {34, 22.5}, {48, 25.5}, {53, 29}, {56, 35.5}},
                         {1, 0, 0, 1, 0, 0}, {2, 2, 2, 2, 2, 2}),
              1);
    CCalcParams p;
    p.nCalcKind = 10;
    p.nQuake = 2;
    p.dKh = 0.2;
    p.nSliceCount = 60;
    p.dTakuchiXo = 38.0;
    p.dTakuchiYo = 50.0;
    auto drv = MakeDriver(sec, slip, p);
    double fsQ;
    drv->KeisanFs(nullptr, &fsQ, nullptr);
    const CSliceList* list = drv->GetSliceList();
    ASSERT_TRUE(IsValidValue(fsQ));
    double sumMD = 0.0, sumMR = 0.0, sumNRr = 0.0;
    bool loaded = false, sameAsMR = true;
    for (int i = 0; i < list->GetSize(); ++i) {
        SCOPED_TRACE(i);
        const CSlice* s = list->GetSlicePtr(i);
        const RESULTSLICE& r = s->GetResult();
        const double scale = 1e-9 * std::max(1.0, std::abs(r.dMD));
        EXPECT_NEAR(r.dWRw + r.dHRe + r.dQtRt + r.dNRr, r.dMD, scale);
        EXPECT_NEAR(r.dNRr, r.GetNNe() * s->m_dRr, 1e-9 * std::max(1.0, std::abs(r.dNRr)));
        EXPECT_NEAR(r.dWRw, r.dW * s->m_dRw, 1e-9 * std::max(1.0, std::abs(r.dWRw)));
        EXPECT_NEAR(r.dHRe, r.dH * s->m_dRe, 1e-9 * std::max(1.0, std::abs(r.dHRe)));
        loaded = loaded || r.dQtRt != 0.0;
        sameAsMR = sameAsMR && std::abs(r.dNRr - r.dMR) < 1e-9 * std::max(1.0, std::abs(r.dMR));
        sumMD += r.dMD;
        sumMR += r.dMR;
        sumNRr += std::abs(r.dNRr);
    }
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(sameAsMR);
    EXPECT_GT(sumNRr, 1e-3 * std::abs(sumMD)); // the normal forces do turn about this centre
    EXPECT_NEAR(sumMD, list->GetTotalMD(), 1e-9 * std::abs(sumMD));
    EXPECT_NEAR(sumMR, list->GetTotalMR(), 1e-9 * std::abs(sumMR));
    EXPECT_NEAR(fsQ, sumMR / sumMD, 1e-12 * fsQ);
}

TEST_F(Methods, YieldSeismicCoefficient) {
    CCalcParams p;
    p.nQuake = 1;
    auto drv = MakeDriver(sec, slip, p);
    const double ky = drv->KeisanKhReverse(nullptr, 1.0, 0);
    ASSERT_GT(ky, 0.0);
    ASSERT_LT(ky, 1.0);
    p.dKh = ky;
    double fsQ;
    MakeDriver(sec, slip, p)->KeisanFs(nullptr, &fsQ, nullptr);
    EXPECT_NEAR(fsQ, 1.0, 1e-8);
    // the residual strength of stratum B (C 0, phi 15) gives a smaller coefficient; without residual values
    // the peak strength counts
    EXPECT_DOUBLE_EQ(drv->KeisanKhReverse(nullptr, 1.0, 1), ky);
    CCalcSection res = sec;
    res.GetStratumRef(1).dResC = 0.0;
    res.GetStratumRef(1).dResPhi = 15.0;
    res.Prepare();
    const double kyRes = MakeDriver(res, slip, CCalcParams())->KeisanKhReverse(nullptr, 1.0, 1);
    EXPECT_LT(kyRes, ky);
    EXPECT_DOUBLE_EQ(MakeDriver(res, slip, CCalcParams())->KeisanKhReverse(nullptr, 1.0, 0), ky);
    // already below the target without shaking: 0 (KyMinusTo0), else negative
    EXPECT_EQ(drv->KeisanKhReverse(nullptr, 2.0, 0), 0.0);
    p.nKyMinusTo0 = 0;
    EXPECT_LT(MakeDriver(sec, slip, p)->KeisanKhReverse(nullptr, 2.0, 0), 0.0);
}

TEST_F(Methods, PondingWaterHookReplacesTheWaterLevel) {
    CSliceList dry, ponded;
    CCalcParams p;
    ASSERT_EQ(dry.SetSliceArray(sec, slip, p), 0);
    ponded.SetPondingWater({{0, 3.5}, {12, 2.5}}); // over the toe, higher inside
    ASSERT_EQ(ponded.SetSliceArray(sec, slip, p), 0);
    auto drv = MakeDriver(sec, slip, p);
    drv->KeisanFs(nullptr, nullptr, &dry);
    drv->KeisanFs(nullptr, nullptr, &ponded);
    EXPECT_EQ(dry.GetTotalU(), 0.0);
    EXPECT_GT(ponded.GetTotalU(), 0.0);
    EXPECT_LT(ponded.GetTotalS(), dry.GetTotalS());
}

// One read-only section, one evaluator per thread: the same circles give the same bits on every thread.
TEST(CircleCalcThreads, SharedSectionGivesIdenticalResults) {
    CCalcSection sec = bench::MakeSection("acads-1c");
    sec.Prepare();
    CCalcParams p;
    p.nCalcKind = 4;
    p.nSliceCount = 50;
    std::vector<std::array<double, 3>> circles;
    for (int i = 0; i < 40; ++i)
        circles.push_back({25.0 + i * 0.6, 35.0 + i * 0.5, 12.0 + i * 0.4});
    auto run = [&](std::vector<double>& out) {
        CCircleCalc calc(sec, p);
        CCircleResult r;
        out.clear();
        for (int rep = 0; rep < 20; ++rep)
            for (const auto& c : circles) {
                calc.Evaluate(c[0], c[1], c[2], r);
                out.push_back(r.nCode == 0 ? r.dFsN : -1.0);
            }
    };
    std::vector<double> ref;
    run(ref);
    std::vector<std::vector<double>> results(6);
    std::vector<std::thread> threads;
    for (auto& res : results)
        threads.emplace_back([&run, &res] { run(res); });
    for (auto& t : threads)
        t.join();
    for (const auto& res : results)
        EXPECT_EQ(res, ref);
    EXPECT_GT(std::count_if(ref.begin(), ref.end(), [](double v) { return v > 0; }), 100);
}

} // namespace

namespace {

// R/a correction on arc – line – arc surfaces of the Fredlund & Krahn slope (toe to the right, so the left
// arc is the head arc). Both arcs meet the straight part (60, 40) – (120, 27) at an angle: a_i is the
// distance from arc i's centre to that line, and
//   Fs = (ΣS_line + ΣS_1·r1/a1 + ΣS_2·r2/a2) / (ΣD_line + ΣD_1·r1/a1 + ΣD_2·r2/a2)
// with the Fellenius forces of the slices (the zone sums of the slice list). With both arcs tangent to the
// line, a_i = r_i and the value is the Fellenius one.
TEST(RaCorrection, ArcZonesWeightedByRadiusOverArm) {
    FpTrapGuard traps;
    CCalcSection sec = bench::MakeSection("fredlund-krahn-1977");
    sec.Prepare();
    CCalcSlipSurface slip;
    ASSERT_EQ(slip.Build({{25, 61}, {42, 42}, {60, 40}, {120, 27}, {140, 18}, {160, 25}}, {1, 0, 0, 1, 0, 0},
                         {2, 2, 2, 2, 2, 2}),
              1);
    ASSERT_TRUE(slip.IsArcLineArc());
    CCalcParams p;
    p.nCalcKind = 3;
    p.nQuake = 1;
    p.dKh = 0.2;
    auto drv = MakeDriver(sec, slip, p);
    ASSERT_NE(drv->CheckCaseParams(), 0);
    double fsN, fsQ;
    drv->KeisanFs(&fsN, &fsQ, nullptr);
    ASSERT_TRUE(IsValidValue(fsQ));
    const CSliceList* list = drv->GetSliceList();
    const CSliceList::RaTerms& ra = list->GetRaTerms();
    EXPECT_EQ(ra.ArmLayout(), 0);
    const CCalcSlipPiece &head = slip.GetPiece(0), &toe = slip.GetPiece(2);
    EXPECT_NEAR(ra.r1, head.dR, 1e-9);
    EXPECT_NEAR(ra.r2, toe.dR, 1e-9);
    EXPECT_DOUBLE_EQ(ra.xc1, head.dXc);
    EXPECT_DOUBLE_EQ(ra.yc2, toe.dYc);
    EXPECT_DOUBLE_EQ(ra.x1, 60.0);
    EXPECT_DOUBLE_EQ(ra.x2, 120.0);
    // a = |d × (O - P)| / |d| with the line P = (60, 40), d = (60, -13)
    auto armOf = [](const CCalcSlipPiece& arc) {
        return std::abs(60.0 * (arc.dYc - 40.0) + 13.0 * (arc.dXc - 60.0)) / std::hypot(60.0, 13.0);
    };
    EXPECT_NEAR(ra.a1, armOf(head), 1e-9);
    EXPECT_NEAR(ra.a2, armOf(toe), 1e-9);
    EXPECT_GT(std::abs(ra.a1 - ra.r1), 0.5); // the line meets the arcs at an angle
    EXPECT_GT(std::abs(ra.a2 - ra.r2), 0.5);
    const double k1 = ra.r1 / ra.a1, k2 = ra.r2 / ra.a2;
    EXPECT_NEAR(fsN, (ra.dS[1] + k1 * ra.dS[0] + k2 * ra.dS[2]) / (ra.dT[1] + k1 * ra.dT[0] + k2 * ra.dT[2]),
                1e-9 * fsN);
    EXPECT_NEAR(fsQ,
                (ra.dSe[1] + k1 * ra.dSe[0] + k2 * ra.dSe[2]) /
                    (ra.dT[1] + ra.dTe[1] + k1 * (ra.dT[0] + ra.dTe[0]) + k2 * (ra.dT[2] + ra.dTe[2])),
                1e-9 * fsQ);
    // the zone sums are the slices' own (Fellenius) forces
    p.nCalcKind = 0;
    double fs0N, fs0Q;
    MakeDriver(sec, slip, p)->KeisanFs(&fs0N, &fs0Q, nullptr);
    EXPECT_NEAR(fs0N, (ra.dS[0] + ra.dS[1] + ra.dS[2]) / (ra.dT[0] + ra.dT[1] + ra.dT[2]), 1e-9 * fs0N);
    EXPECT_GT(std::abs(fsN - fs0N), 0.005 * fs0N);

    // Both arcs tangent to the line at its ends: kind 3 gives the Fellenius value.
    const double len = std::hypot(70.0, 15.0), nx = 15.0 / len, ny = 70.0 / len; // upward normal
    auto arcPoints = [&](double jx, double jy, double r, double from, double to) {
        const double cx = jx + r * nx, cy = jy + r * ny, t = std::atan2(jy - cy, jx - cx);
        std::vector<dvkcalc::CDPoint2> pts;
        for (double d : {from, 0.5 * (from + to), to})
            pts.push_back({cx + r * std::cos(t + d), cy + r * std::sin(t + d)});
        return pts;
    };
    std::vector<dvkcalc::CDPoint2> pts = arcPoints(60, 40, 30, -0.7, 0.0);
    for (const auto& q : arcPoints(130, 25, 20, 0.0, 0.8))
        pts.push_back(q);
    CCalcSlipSurface tangent;
    ASSERT_EQ(tangent.Build(pts, {1, 0, 0, 1, 0, 0}, {2, 2, 2, 2, 2, 2}), 1);
    double t3[2], t0[2];
    p.nCalcKind = 3;
    MakeDriver(sec, tangent, p)->KeisanFs(&t3[0], &t3[1], nullptr);
    p.nCalcKind = 0;
    MakeDriver(sec, tangent, p)->KeisanFs(&t0[0], &t0[1], nullptr);
    ASSERT_TRUE(IsValidValue(t3[0]));
    EXPECT_NEAR(t3[0], t0[0], 1e-9 * t0[0]);
    EXPECT_NEAR(t3[1], t0[1], 1e-9 * t0[1]);

    // the method checks
    p.nCalcKind = 4;
    EXPECT_EQ(MakeDriver(sec, slip, p)->CheckCaseParams(), 0);
    CCalcSlipSurface circle = CCalcSlipSurface::Circle(120, 90, 80);
    p.nCalcKind = 3;
    EXPECT_EQ(MakeDriver(sec, circle, p)->CheckCaseParams(), 0);
}

} // namespace

namespace {

// Slices narrower than the smallest width merge with their neighbour; the mass stays the same.
TEST(SliceWidths, NarrowSlicesMerge) {
    FpTrapGuard traps;
    CCalcSection sec = HandSection();
    CCalcLoad a, b;
    a.dX1 = 0.0;
    a.dX2 = 3.0;
    b.dX1 = 3.0004;
    b.dX2 = 5.0;
    a.dQ1 = a.dQ2 = b.dQ1 = b.dQ2 = 1.0;
    sec.AddLoad(a);
    sec.AddLoad(b);
    sec.Prepare();
    CCalcSlipSurface slip = HandSlip();
    struct Row {
        double minDist;
        int slices;
    } rows[] = {{0.001, 6}, {0.00001, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.minDist);
        CCalcParams p;
        p.dMinDist = row.minDist;
        CSliceList list;
        ASSERT_EQ(list.SetSliceArray(sec, slip, p), 0);
        EXPECT_EQ(list.GetSize(), row.slices);
        for (int i = 0; i < list.GetSize(); ++i)
            EXPECT_GE(list.GetSlicePtr(i)->GetWidth(), row.minDist);
        EXPECT_NEAR(list.GetTotalA(), 1.3333333333 + 1.6666666667 + 4.5 + 1.5, 1e-6);
    }
}

} // namespace

namespace {

// A search meets every kind of odd circle: tangent, inside the ground, beyond the section, huge. With the
// floating-point traps on, each either computes a finite Fs or reports why not.
TEST(CircleCalcRobustness, OddCirclesNeverFault) {
    FpTrapGuard traps;
    CCalcSection sec = bench::MakeSection("acads-1c");
    sec.SetWaterLevel({{20, 23}, {45, 26}, {70, 30}});
    CCalcLoad l;
    l.dX1 = 55;
    l.dX2 = 65;
    l.dQ1 = 10;
    l.dQ2 = 20;
    sec.AddLoad(l);
    ASSERT_EQ(sec.Prepare(), 1);
    int computed = 0, refused = 0;
    for (int kind : {0, 2, 4, 5, 8, 10}) {
        CCalcParams p;
        p.nCalcKind = kind;
        p.nQuake = 1;
        p.dKh = 0.15;
        p.nSliceCount = 30;
        p.dPlanFsN = 1.2;
        p.dPlanFsQ = 1.0;
        CCircleCalc calc(sec, p);
        CCircleResult r;
        for (double xc = 10; xc <= 80; xc += 3.5) {
            for (double yc = 15; yc <= 80; yc += 3.25) {
                for (double rad : {0.5, 5.0, 10.0, yc - 20.0, yc - 25.0, yc - 35.0, 40.0, 200.0}) {
                    if (rad <= 0.0)
                        continue;
                    if (calc.Evaluate(xc, yc, rad, r) == 0) {
                        ++computed;
                        ASSERT_TRUE(std::isfinite(r.dFsN) && std::isfinite(r.dFsQ))
                            << xc << " " << yc << " " << rad;
                        ASSERT_GT(r.nSlices, 0);
                    } else {
                        ++refused;
                    }
                }
            }
        }
    }
    EXPECT_GT(computed, 1000);
    EXPECT_GT(refused, 1000);
}

} // namespace

namespace {

TEST(CircleCalcYield, SameAsTheDriver) {
    FpTrapGuard traps;
    CCalcSection sec = bench::MakeSection("fredlund-krahn-1977");
    sec.Prepare();
    CCalcParams p;
    p.nCalcKind = 4;
    p.nSliceCount = 40;
    CCircleCalc calc(sec, p);
    CCircleResult r;
    ASSERT_EQ(calc.Evaluate(120, 90, 80, r), 0);
    CCalcSlipSurface circle = CCalcSlipSurface::Circle(120, 90, 80);
    const double ky = calc.KhReverse(1.0);
    EXPECT_GT(ky, 0.1);
    EXPECT_DOUBLE_EQ(ky, MakeDriver(sec, circle, p)->KeisanKhReverse(nullptr, 1.0, 0));
}

} // namespace

namespace {

double Kind7Fs(const CCalcSection& sec, const CCalcParams& p, double xc, double yc, double r, int state = 0) {
    CCircleCalc calc(sec, p);
    CCircleResult res;
    EXPECT_EQ(calc.Evaluate(xc, yc, r, res), 0);
    return state ? res.dFsQ : res.dFsN;
}

// Kind 7 ("チェボタリオフ法"): with no water it is Fellenius (kind 0), on a drawn surface through the driver
// and on a circle of three soils; with the whole mass under the reservoir level and no pore-pressure flag
// the water inside stands at that level and it is Fellenius on buoyant unit weights; lambda multiplies
// the seismic force of the submerged soil alone.
TEST(Kind7, FelleniusDryAndOnBuoyantWeightsUnderWater) {
    FpTrapGuard traps;
    CCalcParams p0, p7;
    p7.nCalcKind = 7;
    {
        const CCalcSection hand = HandSection();
        const CCalcSlipSurface slip = HandSlip();
        auto d7 = MakeDriver(hand, slip, p7);
        EXPECT_EQ(d7->CheckCaseParams(), 1);
        double fs0 = 0.0, fs7 = 0.0;
        MakeDriver(hand, slip, p0)->KeisanFs(&fs0, nullptr, nullptr);
        d7->KeisanFs(&fs7, nullptr, nullptr);
        EXPECT_NEAR(fs7, fs0, 1e-9);
        ASSERT_NE(fs0, DVK_NODATA);
    }
    CCalcSection dry = bench::MakeSection("acads-1c");
    ASSERT_EQ(dry.Prepare(), 1);
    p0.nSliceCount = p7.nSliceCount = 50;
    EXPECT_NEAR(Kind7Fs(dry, p7, 34.345, 43.177, 18.708), Kind7Fs(dry, p0, 34.345, 43.177, 18.708), 1e-9);

    // under water: gamma_sat 21 in the water, 11 buoyant; the reservoir 5 m above the crest
    CCalcSection wet = bench::MakeSection("acads-1c"), buoyant = wet;
    for (int i = 0; i < wet.GetStratumCount(); ++i) {
        wet.GetStratumRef(i).dGammaSat = 21.0;
        buoyant.GetStratumRef(i).dGammaT = buoyant.GetStratumRef(i).dGammaSat = 11.0;
    }
    p7.bEnableU = false;
    p7.dPondWL = 40.0;
    wet.SetWaterLevel(dvkcalc::PortWaterLine(wet, p7));
    ASSERT_EQ(wet.GetWaterLevel().size(), 2u);
    EXPECT_EQ(wet.GetWaterLevel()[0].y, 40.0);
    ASSERT_EQ(wet.Prepare(), 1);
    ASSERT_EQ(buoyant.Prepare(), 1);
    const double fsBuoyant = Kind7Fs(buoyant, p0, 34.345, 43.177, 18.708);
    EXPECT_NEAR(Kind7Fs(wet, p7, 34.345, 43.177, 18.708), fsBuoyant, 1e-9);

    // seismic: lambda 2 doubles Σ Te of the submerged mass
    p7.nQuake = 1;
    p7.dKh = 0.1;
    double te[2];
    for (int k = 0; k < 2; ++k) {
        p7.dPondLambda = k ? 2.0 : DVK_NODATA;
        CCircleCalc calc(wet, p7);
        CCircleResult r;
        ASSERT_EQ(calc.Evaluate(34.345, 43.177, 18.708, r), 0);
        const auto sl = calc.Slices();
        te[k] = 0.0;
        for (const CSliceCore& s : sl)
            te[k] += dvkcalc::PortWeightsOf(p7, s).seismic * (s.Yc - s.Gy) / s.R;
        EXPECT_NEAR(r.dTQ, r.dTN + 0.1 * te[k], 1e-9 * r.dTQ);
    }
    EXPECT_NEAR(te[1], 2.0 * te[0], 1e-9 * te[1]);
}

// A circle that yields no safety factor is a failure with a code, never a success without Fs: SHIN-Janbu
// without a crack, a kind the engine does not know.
TEST(CircleCalcCodes, NoSafetyFactorIsAnError) {
    CCalcSection sec = bench::MakeSection("acads-1a");
    ASSERT_EQ(sec.Prepare(), 1);
    for (int kind : {6, 11, -1}) {
        SCOPED_TRACE(kind);
        CCalcParams p;
        p.nCalcKind = kind;
        p.nShinJanbuType = 0;
        CCircleCalc calc(sec, p);
        CCircleResult r;
        EXPECT_EQ(calc.Evaluate(29.07, 55.495, 30.4956368485163, r), dvkcalc::SLICE_NOT_MADE);
        EXPECT_EQ(r.nCode, dvkcalc::SLICE_NOT_MADE);
        EXPECT_EQ(r.dFsN, DVK_NODATA);
    }
}

} // namespace
