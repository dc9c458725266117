// The searches' compact path (compact slices of a trial circle and the safety factor on them) against the
// full slice records and ComputeMethod on the published problems: every value a search reads agrees to
// 1e-12 for every kind and option the compact path takes, with the unit filter's rounding on and off; the
// cases it does not take are listed.
#include "BenchmarkSections.h"

#include "CircleCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct Problem {
    const char* id;
    double xc, yc, r;
};
// the published circles of the problems the benchmarks and the pinned results use
const Problem kProblems[] = {{"acads-1a", 29.07, 55.495, 30.4956368485163},
                             {"acads-1a", 30.259, 51.792, 26.793},
                             {"acads-1c", 34.345, 43.177, 18.708}};

struct Option {
    const char* name;
    int kind, janbu, strength, nu0, bunbo;
    int water; // 0 none, 1 under the ground, 2 standing 1 m over the lowest ground, not counted there
};
const Option kOptions[] = {
    {"Fellenius", 0, 0, 2, 1, 0, 0},
    {"Fellenius, water, N'<0 kept", 0, 0, 2, 0, 0, 1},
    {"modified Fellenius, water", 2, 0, 2, 1, 1, 1},
    {"road", 8, 0, 3, 1, 0, 1},
    {"R/a correction (a circle has no straight part)", 3, 0, 2, 1, 0, 1},
    {"land improvement", 9, 0, 4, 1, 0, 1},
    {"Bishop", 4, 0, 2, 1, 0, 0},
    {"Bishop, water, Pr form 1", 4, 0, 2, 1, 1, 1},
    {"Bishop, c = 0", 4, 0, 3, 1, 0, 1},
    {"Bishop, specified", 4, 0, 5, 1, 0, 0},
    {"Janbu", 5, 0, 2, 1, 0, 1},
    {"Janbu, c = 0", 5, 0, 3, 1, 0, 0},
    {"Fellenius, pond not counted", 0, 0, 2, 1, 0, 2},
    {"Bishop, pond not counted", 4, 0, 2, 1, 0, 2},
};

// The unit filter's rounding as a case hands it: forces (classes 28, 29) to 0.1, coarse enough to move Fs.
void RoundCoarse(CCalcParams& p, bool on) {
    p.dRoundScale[0] = p.dRoundScale[1] = on ? 10.0 : 0.0;
    p.nRoundType = 2;
}

void ExpectSame(double a, double b, const std::string& what) {
    if (!IsValidValue(a) || !IsValidValue(b)) {
        EXPECT_EQ(IsValidValue(a), IsValidValue(b)) << what;
        return;
    }
    EXPECT_NEAR(a, b, 1e-12 * std::max(1.0, std::abs(b))) << what;
}

TEST(CompactPath, GivesTheResultsOfTheFullSlicesForEveryKindItTakes) {
    int compared = 0, roundingMoved = 0;
    for (const Problem& pr : kProblems) {
        for (const Option& o : kOptions) {
            CCalcSection sec = bench::MakeSection(pr.id);
            if (o.water) {
                // under the ground, deeper under the crest: pore water under the circles; with the pond 1 m
                // over the lowest ground, where the case does not count water standing above the ground
                double y0 = 1e300;
                for (const auto& pt : sec.GetGround())
                    y0 = std::min(y0, pt.y);
                std::vector<dvkcalc::CDPoint2> water = sec.GetGround();
                for (auto& pt : water)
                    pt.y = o.water == 2 ? std::max(pt.y - 0.1 - 0.3 * (pt.y - y0), y0 + 1.0)
                                        : pt.y - 0.1 - 0.3 * (pt.y - y0);
                sec.SetWaterLevel(water);
            }
            ASSERT_EQ(sec.Prepare(), 1);
            CCalcParams p;
            p.nCalcKind = o.kind;
            p.nJanbuType = o.janbu;
            p.nNU0 = o.nu0;
            p.nIsBunbo = o.bunbo;
            p.nNoCalcUoverGeo = o.water == 2 ? 1 : 0;
            p.nQuake = 1;
            p.dKh = 0.15;
            p.dPlanFsN = 1.2;
            p.dPlanFsQ = 1.0;
            p.dSpecC[0] = 2.0;
            p.dSpecPhi[0] = 30.0;
            p.dSpecC[1] = 4.0;
            p.dSpecPhi[1] = 25.0;
            for (int slices : {7, 25, 100})
                for (bool rounded : {false, true}) {
                    p.nSliceCount = slices;
                    RoundCoarse(p, rounded);
                    const std::string what = std::string(pr.id) + " " + o.name + " " +
                                             std::to_string(slices) + (rounded ? " rounded" : "");
                    ASSERT_TRUE(dvkcalc::CompactApplies(sec, p, o.strength)) << what;
                    if (o.water) { // the circle has pore water
                        std::vector<CSliceCore> wet;
                        dvkcalc::CSliceScratch sc;
                        dvkcalc::CSurfaceInfo in;
                        dvkcalc::BuildSlices(sec, CCalcSlipSurface::Circle(pr.xc, pr.yc, pr.r, o.strength), p,
                                             wet, sc, in);
                        EXPECT_TRUE(std::any_of(wet.begin(), wet.end(), [](const CSliceCore& s) {
                            return s.u > 0.0;
                        })) << what;
                    }
                    CCircleCalc calc(sec, p);
                    CCircleResult r;
                    const int code = calc.Evaluate(pr.xc, pr.yc, pr.r, r, o.strength);

                    std::vector<CSliceCore> full;
                    dvkcalc::CSliceScratch scratch;
                    dvkcalc::CSurfaceInfo info;
                    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(pr.xc, pr.yc, pr.r, o.strength);
                    ASSERT_EQ(dvkcalc::BuildSlices(sec, circle, p, full, scratch, info), dvkcalc::SLICE_OK)
                        << what;
                    dvkcalc::CMethodResult mr;
                    const int ref = dvkcalc::ComputeMethod(p, full.data(), (int)full.size(), info, mr);
                    EXPECT_EQ(code, ref) << what;
                    EXPECT_EQ(r.nSlices, (int)full.size()) << what;
                    if (rounded) {
                        CCalcParams plain = p;
                        RoundCoarse(plain, false);
                        CCircleResult unrounded;
                        CCircleCalc(sec, plain).Evaluate(pr.xc, pr.yc, pr.r, unrounded, o.strength);
                        roundingMoved += unrounded.dFsN != r.dFsN;
                    }
                    ExpectSame(r.dFsN, mr.st[0].dFs, what + " Fs");
                    ExpectSame(r.dFsQ, mr.st[1].dFs, what + " Fs seismic");
                    ExpectSame(r.dPrN, mr.st[0].dPr, what + " Pr");
                    ExpectSame(r.dPrQ, mr.st[1].dPr, what + " Pr seismic");
                    ExpectSame(r.dSN, mr.st[0].dS, what + " S");
                    ExpectSame(r.dTN, mr.st[0].dT + mr.st[0].dTe, what + " T");
                    ExpectSame(r.dSQ, mr.st[1].dS, what + " S seismic");
                    ExpectSame(r.dTQ, mr.st[1].dT + mr.st[1].dTe, what + " T seismic");
                    ExpectSame(r.dF0, mr.dF0, what + " f0");
                    ExpectSame(r.dLength, info.dLength, what + " length");
                    ExpectSame(r.dMaxDepth, info.dMaxDepth, what + " depth");
                    ExpectSame(calc.Info().dChordDepth, info.dChordDepth, what + " chord depth");
                    // no back-calculated strength on the compact path: no intercepts, as on the full slices
                    double c0 = 0.0, t0 = 0.0, fullC0 = 0.0, fullT0 = 0.0;
                    EXPECT_EQ(calc.Reverse(1.2, c0, t0),
                              dvkcalc::ReverseIntercepts(p, full.data(), (int)full.size(), info, 0, 1.2,
                                                         fullC0, fullT0))
                        << what;
                    EXPECT_EQ(c0, fullC0) << what;
                    EXPECT_EQ(t0, fullT0) << what;
                    // the full records of the circle are built when asked for
                    ASSERT_EQ(calc.Slices().size(), full.size()) << what;
                    ExpectSame(calc.Slices().back().W, full.back().W, what + " slice weight");
                    ++compared;
                }
        }
    }
    EXPECT_EQ(compared, (int)(std::size(kProblems) * std::size(kOptions) * 3 * 2));
    EXPECT_GT(roundingMoved, 0); // the rounding reaches the linear kinds' sums
}

// Cohesion growing with depth below a level differs from base to base of one stratum: the compact slicer,
// which looks a stratum's strength up once for its bases, must take it per base as the full slices do.
TEST(CompactPath, CohesionGrowingWithDepthIsTakenPerBase) {
    CCalcSection plain = bench::MakeSection("acads-1c");
    CCalcSection grows = plain;
    for (int i = 0; i < grows.GetStratumCount(); ++i) {
        CCalcStratum& st = grows.GetStratumRef(i);
        st.bUseIncrease = true;
        st.dIncK = 1.5 + i;
        st.dIncH = 27.0 - i;
    }
    ASSERT_EQ(plain.Prepare(), 1);
    ASSERT_EQ(grows.Prepare(), 1);
    const Problem& pr = kProblems[2];
    for (int kind : {0, 4})
        for (int slices : {25, 100}) {
            const std::string what =
                "kind " + std::to_string(kind) + ", " + std::to_string(slices) + " slices";
            CCalcParams p;
            p.nCalcKind = kind;
            p.nSliceCount = slices;
            CCircleResult r, without;
            ASSERT_EQ(CCircleCalc(grows, p).Evaluate(pr.xc, pr.yc, pr.r, r), 0) << what;
            ASSERT_EQ(CCircleCalc(plain, p).Evaluate(pr.xc, pr.yc, pr.r, without), 0) << what;
            EXPECT_GT(r.dFsN, without.dFsN + 1e-3) << what; // the deeper bases are stronger

            std::vector<CSliceCore> full;
            dvkcalc::CSliceScratch scratch;
            dvkcalc::CSurfaceInfo info;
            ASSERT_EQ(dvkcalc::BuildSlices(grows, CCalcSlipSurface::Circle(pr.xc, pr.yc, pr.r), p, full,
                                           scratch, info),
                      dvkcalc::SLICE_OK)
                << what;
            dvkcalc::CMethodResult mr;
            ASSERT_EQ(dvkcalc::ComputeMethod(p, full.data(), (int)full.size(), info, mr), 0) << what;
            ExpectSame(r.dFsN, mr.st[0].dFs, what + " Fs");
            ExpectSame(r.dSN, mr.st[0].dS, what + " S");
        }
}

TEST(CompactPath, CasesItDoesNotTakeGoTheFullWay) {
    CCalcSection sec = bench::MakeSection("acads-1a");
    ASSERT_EQ(sec.Prepare(), 1);
    CCalcParams p;
    p.nCalcKind = 4;
    ASSERT_TRUE(dvkcalc::CompactApplies(sec, p, 2));
    for (int kind : {1, 6, 10})
        EXPECT_FALSE(dvkcalc::CompactApplies(
            sec,
            [&] {
                CCalcParams q = p;
                q.nCalcKind = kind;
                return q;
            }(),
            2))
            << kind;
    CCalcParams janbu1 = p;
    janbu1.nCalcKind = 5;
    janbu1.nJanbuType = 1;
    EXPECT_FALSE(dvkcalc::CompactApplies(sec, janbu1, 2));
    CCalcParams crack = p;
    crack.dCrackDepth = 1.5;
    EXPECT_FALSE(dvkcalc::CompactApplies(sec, crack, 2));
    for (int type : {0, 1})
        EXPECT_FALSE(dvkcalc::CompactApplies(sec, p, type)) << type;

    CCalcSection loaded = sec;
    CCalcLoad q;
    q.dX1 = 55.0;
    q.dX2 = 65.0;
    q.dQ1 = q.dQ2 = 10.0;
    loaded.AddLoad(q);
    ASSERT_EQ(loaded.Prepare(), 1);
    EXPECT_FALSE(dvkcalc::CompactApplies(loaded, p, 2));

    CCalcSection pond = sec;
    pond.SetWaterLevel({{20.0, 27.0}, {70.0, 27.0}}); // stands 2 m over the toe
    ASSERT_EQ(pond.Prepare(), 1);
    EXPECT_FALSE(dvkcalc::CompactApplies(pond, p, 2));
    CCalcParams excluded = p;
    excluded.nNoCalcUoverGeo = 1; // standing water not counted: the compact path takes it
    EXPECT_TRUE(dvkcalc::CompactApplies(pond, excluded, 2));

    CCalcSection back = sec;
    back.GetStratumRef(0).bGyaku = true;
    ASSERT_EQ(back.Prepare(), 1);
    EXPECT_FALSE(dvkcalc::CompactApplies(back, p, 2));
}

} // namespace
