// The Newmark sliding displacement against Newmark's closed form for a rectangular pulse, the yield
// coefficient against the engine, the R/a variant against the circle, and the wave file reader.
#include "BenchmarkSections.h"
#include "HandSection.h"
#include "ReservoirSite.h"

#include "NewmarkCalc.h"

#include "CalcDriver.h"
#include "CaseSection.h"
#include "SliceList.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kG = 9.8;

// A record sampled every dt from 0 to tEnd: kh = amp while t < t0, then 0.
void Pulse(double amp, double t0, double dt, double tEnd, std::vector<double>& t, std::vector<double>& kh) {
    t.clear();
    kh.clear();
    const long n = std::lround(tEnd / dt);
    for (long i = 0; i <= n; ++i) {
        t.push_back(i * dt);
        kh.push_back(i * dt < t0 - 1e-12 ? amp : 0.0);
    }
}

// A rigid block of yield coefficient ky in the rotational form: M_D - M_R = m·g·R·(kh - ky), J = m·R².
SNewmarkBody Block(double ky, double R) {
    SNewmarkBody b;
    const double m = 10.0;
    b.moments = [=](double kh, double& d, double& r) {
        d = m * kG * R * (0.5 + kh);
        r = m * kG * R * (0.5 + ky);
    };
    b.dInertia = m * R * R;
    b.dRadius = R;
    return b;
}

double Displacement(const SNewmarkBody& body, double amp, double dt) {
    std::vector<double> t, kh;
    Pulse(amp, 0.5, dt, 3.0, t, kh);
    DatNewmarkArray out;
    EXPECT_TRUE(NewmarkIntegrate(body, nullptr, t, kh, out));
    return out.GetLast()->GetDisplacement(body.dRadius);
}

// Newmark: δ = V²/(2gN)(1 - N/A), V = A·g·t0 (0.735 m for A 0.3, N 0.1, t0 0.5 s, g 9.8).
TEST(NewmarkCalc, RectangularPulseClosedForm) {
    const SNewmarkBody block = Block(0.1, 12.0);
    EXPECT_NEAR(block.YieldKh(), 0.1, 1e-9);
    const double V = 0.3 * kG * 0.5, closed = V * V / (2 * kG * 0.1) * (1 - 0.1 / 0.3);
    EXPECT_NEAR(closed, 0.735, 1e-12);
    const double d1 = Displacement(block, 0.3, 0.001);
    EXPECT_NEAR(d1, closed, 0.005 * closed);
    // halving the step changes the displacement by less than 1 %
    const double d2 = Displacement(block, 0.3, 0.0005);
    EXPECT_LT(std::abs(d2 - d1), 0.01 * d1);
    // below the yield coefficient throughout: no movement at all
    std::vector<double> t, kh;
    Pulse(0.0999, 0.5, 0.001, 3.0, t, kh);
    for (size_t i = 0; i < kh.size(); i += 7)
        kh[i] = -0.2; // shaking away from the movement
    DatNewmarkArray out;
    ASSERT_TRUE(NewmarkIntegrate(block, nullptr, t, kh, out));
    for (const DatNewmark& s : out.m_a) {
        ASSERT_EQ(s.GetRot(), 0.0) << s.GetTime();
        ASSERT_EQ(s.GetVel(), 0.0) << s.GetTime();
    }
    // the movement stops: the last steps rest, and the arc after the movement is the final rotation
    ASSERT_TRUE(NewmarkIntegrate(block, nullptr, (Pulse(0.3, 0.5, 0.001, 3.0, t, kh), t), kh, out));
    EXPECT_EQ(out.GetLast()->GetVel(), 0.0);
    EXPECT_EQ(out.AfterMoveRotation(), out.GetLast()->GetRot());
    EXPECT_EQ(out.GetFirst()->GetNowKy(), block.YieldKh());
    // malformed input is refused
    EXPECT_FALSE(NewmarkIntegrate(block, nullptr, {0.0, 0.0}, {0.1, 0.1}, out));
    EXPECT_FALSE(NewmarkIntegrate(block, nullptr, {0.0, 0.1}, {0.1}, out));
}

// A record that ends while the mass still slides: the run goes on with the ground at rest until the mass
// stops, and says so. With kh 0.3 held to the record's end at 0.5 s (100 Hz) the displacement is Newmark's
// closed form to the rounding (a run one record step short gives 4 % less) and the mass rests at
// t0·A/N = 1.5 s; a pulse of 0.5 s in a record of 0.8 s gives the closed form within 0.5 %. A block that
// slides without shaking does not stop: the rows end with the record.
TEST(NewmarkCalc, RecordEndingMidSlideRunsOnToRest) {
    const SNewmarkBody block = Block(0.1, 12.0);
    const double closed = 0.735;
    std::vector<double> t, kh;
    Pulse(0.3, 1.0, 0.01, 0.5, t, kh);
    DatNewmarkArray out;
    ASSERT_TRUE(NewmarkIntegrate(block, nullptr, t, kh, out));
    EXPECT_NEAR(out.GetLast()->GetDisplacement(12.0), closed, 1e-9);
    EXPECT_NEAR(out.GetLast()->GetTime(), 1.5, 1e-9);
    EXPECT_EQ(out.GetLast()->GetVel(), 0.0);
    EXPECT_EQ(out.m_nRecordSteps, 51);
    EXPECT_GT(out.GetSize(), 51);
    EXPECT_EQ(out.m_nRunOut, 1);
    EXPECT_TRUE(out.RunOutText().contains(QStringLiteral("1.500 s"))) << out.RunOutText().toStdString();
    for (long i = out.m_nRecordSteps; i < out.GetSize(); ++i)
        EXPECT_EQ(out.GetResult(i)->GetHorizontal(), 0.0);
    EXPECT_EQ(out.AfterMoveRotation(), out.GetLast()->GetRot());

    ASSERT_TRUE(NewmarkIntegrate(block, nullptr, (Pulse(0.3, 0.5, 0.001, 0.8, t, kh), t), kh, out));
    std::printf("[ newmark  ] pulse of 0.5 s cut at 0.8 s: %.6f m at rest at %.4f s (closed form %.3f m)\n",
                out.GetLast()->GetDisplacement(12.0), out.GetLast()->GetTime(), closed);
    EXPECT_NEAR(out.GetLast()->GetDisplacement(12.0), closed, 0.005 * closed);
    EXPECT_EQ(out.m_nRunOut, 1);
    // at rest when the record ends: nothing added, no note
    ASSERT_TRUE(NewmarkIntegrate(block, nullptr, (Pulse(0.3, 0.5, 0.001, 3.0, t, kh), t), kh, out));
    EXPECT_EQ(out.GetSize(), 3001);
    EXPECT_EQ(out.m_nRunOut, 0);
    EXPECT_TRUE(out.RunOutText().isEmpty());

    ASSERT_TRUE(
        NewmarkIntegrate(Block(-0.05, 12.0), nullptr, (Pulse(0.3, 0.5, 0.01, 0.8, t, kh), t), kh, out));
    EXPECT_EQ(out.GetSize(), 81);
    EXPECT_EQ(out.m_nRunOut, 2);
    EXPECT_GT(out.GetLast()->GetVel(), 0.0);
    EXPECT_FALSE(out.RunOutText().isEmpty());
}

class NewmarkArc : public ::testing::Test {
protected:
    CCalcSection sec = bench::MakeSection("fredlund-krahn-1977");
    void SetUp() override { sec.Prepare(); }
    std::unique_ptr<CCalcDriver> Driver(const CCalcSlipSurface& s, const CCalcParams& p) {
        auto d = MakeDriver(sec, s, p);
        d->CreateSliceList();
        return d;
    }
};

// The arc's Ky balances its moments and is the engine's yield coefficient, for every method; the
// closed form holds with the arc's equivalent acceleration g_eq = R·d(M_D - M_R)/dkh / J.
TEST_F(NewmarkArc, YieldCoefficientAndEquivalentAcceleration) {
    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(120, 90, 80);
    for (int kind : {0, 2, 4, 5}) {
        SCOPED_TRACE(kind);
        CCalcParams p;
        p.nCalcKind = kind;
        p.nQuake = 1;
        auto drv = Driver(circle, p);
        ASSERT_TRUE(drv->GetSliceList()->IsBuilt());
        const SNewmarkBody body = NewmarkCircleBody(*drv->GetSliceList(), p, kG, false);
        ASSERT_TRUE(body.IsValid());
        const double ky = drv->KeisanKhReverse(nullptr, 1.0, 0);
        ASSERT_GT(ky, 0.05);
        EXPECT_NEAR(body.YieldKh(), ky, 1e-6);
    }
    CCalcParams p;
    p.nNU0 = 0; // linear in kh
    auto drv = Driver(circle, p);
    const SNewmarkBody body = NewmarkCircleBody(*drv->GetSliceList(), p, kG, false);
    const double N = body.YieldKh(), A = N + 0.2, R = 80.0;
    double d0, r0, d1, r1;
    body.moments(0.0, d0, r0);
    body.moments(1.0, d1, r1);
    const double gEq = R * ((d1 - r1) - (d0 - r0)) / body.dInertia;
    ASSERT_GT(gEq, 0.0);
    const double closed = gEq * 0.25 * A * (A - N) / (2 * N);
    EXPECT_NEAR(Displacement(body, A, 0.001), closed, 0.005 * closed);
}

// The residual strength takes over once the mass moves: Ky drops to Ky2 and the mass slides further.
TEST_F(NewmarkArc, ResidualStrengthAfterMovement) {
    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(120, 90, 80);
    CCalcSection res = sec;
    for (int i = 0; i < res.GetStratumCount(); ++i) {
        res.GetStratumRef(i).dResC = 0.0;
        res.GetStratumRef(i).dResPhi = 0.8 * res.GetStratum(i).dPhi;
    }
    res.Prepare();
    CCalcParams p;
    auto drv = MakeDriver(res, circle, p);
    drv->CreateSliceList();
    const CSliceList& list = *drv->GetSliceList();
    const SNewmarkBody peak = NewmarkCircleBody(list, p, kG, false),
                       resid = NewmarkCircleBody(list, p, kG, true);
    EXPECT_NEAR(resid.YieldKh(), drv->KeisanKhReverse(nullptr, 1.0, 1), 1e-6);
    ASSERT_LT(resid.YieldKh(), peak.YieldKh());
    std::vector<double> t, kh;
    Pulse(peak.YieldKh() + 0.1, 0.5, 0.001, 4.0, t, kh);
    DatNewmarkArray both, only;
    ASSERT_TRUE(NewmarkIntegrate(peak, &resid, t, kh, both));
    ASSERT_TRUE(NewmarkIntegrate(peak, nullptr, t, kh, only));
    EXPECT_GT(both.GetLast()->GetRot(), only.GetLast()->GetRot());
    EXPECT_EQ(both.GetFirst()->GetNowKy(), peak.YieldKh());
    EXPECT_EQ(both.GetLast()->GetNowKy(), resid.YieldKh());
}

// R/a: the yield coefficient of an arc – straight – arc surface is the engine's (kind 3); with the
// arms equal to the radii a circle's zones give the circular form exactly.
TEST_F(NewmarkArc, RaVariant) {
    CCalcSlipSurface slip;
    ASSERT_EQ(slip.Build({{25, 61}, {42, 42}, {60, 40}, {120, 27}, {140, 18}, {160, 25}}, {1, 0, 0, 1, 0, 0},
                         {2, 2, 2, 2, 2, 2}),
              1);
    CCalcParams p;
    p.nCalcKind = 3;
    p.nQuake = 1;
    auto drv = Driver(slip, p);
    const SNewmarkBody ra = NewmarkRaBody(*drv->GetSliceList(), p, kG, false);
    ASSERT_TRUE(ra.IsValid());
    EXPECT_NEAR(ra.YieldKh(), drv->KeisanKhReverse(nullptr, 1.0, 0), 1e-6);
    EXPECT_EQ(ra.dRadius, 1.0);

    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(120, 90, 80);
    CCalcParams p0;
    auto cd = Driver(circle, p0);
    const CSliceList& list = *cd->GetSliceList();
    const SNewmarkBody arc = NewmarkCircleBody(list, p0, kG, false);
    dvkcalc::CRaZones z;
    for (int k : {1, 2}) {
        z.r[k] = z.a[k] = 80.0;
        z.xc[k] = 120.0;
        z.yc[k] = 90.0;
    }
    std::vector<int> zone(list.GetSize());
    for (size_t i = 0; i < zone.size(); ++i)
        zone[i] = i < zone.size() / 2 ? 1 : 2;
    const SNewmarkBody asRa = NewmarkRaBody(list.Cores(), list.Info(), zone, z, p0, kG);
    EXPECT_NEAR(asRa.dInertia, arc.dInertia / (80.0 * 80.0), 1e-9 * asRa.dInertia);
    EXPECT_NEAR(asRa.YieldKh(), arc.YieldKh(), 1e-9);
    const double A = arc.YieldKh() + 0.15;
    EXPECT_NEAR(Displacement(asRa, A, 0.001), Displacement(arc, A, 0.001), 1e-9);
    // a surface without a straight part has no R/a body
    EXPECT_FALSE(NewmarkRaBody(list, p0, kG, false).IsValid());
}

// The arc after the movement: the mass inside the circle turned about its centre and sliced again on
// the same circle, or with the slices removed that the turn lifts beyond the toe.
class NewmarkMovedArc : public NewmarkArc {
protected:
    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(120, 90, 80);
    CCalcParams p;
    std::unique_ptr<CCalcDriver> before;
    struct Moved {
        CCaseCalcModel model;
        CSliceList list;
    };
    void SetUp() override {
        NewmarkArc::SetUp();
        p.nQuake = 1;
        before = Driver(circle, p);
        ASSERT_TRUE(before->GetSliceList()->IsBuilt());
    }
    std::unique_ptr<Moved> Turn(double rot, bool floatRemove) {
        auto m = std::make_unique<Moved>();
        const CCaseCalcModel base{sec, circle, p};
        if (!NewmarkMovedModel(base, *before->GetSliceList(), rot, floatRemove, m->model) ||
            m->list.SetSliceArray(m->model.section, m->model.slip, m->model.params) != 0)
            return nullptr;
        return m;
    }
    static double Weight(const CSliceList& l, double xTo = 1e30, int dir = 1) {
        double w = 0.0;
        for (const CSliceCore& c : l.Cores())
            if (dir * (dir > 0 ? c.xR : c.xL) <= dir * xTo + 1e-9)
                w += c.W;
        return w;
    }
    double Fs(const Moved& m) {
        auto d = MakeDriver(m.model.section, m.model.slip, p);
        double fsN = DVK_NODATA, fsQ = DVK_NODATA;
        d->KeisanFs(&fsN, &fsQ, const_cast<CSliceList*>(&m.list));
        return fsN;
    }
};

TEST_F(NewmarkMovedArc, TurnedMassKeepsItsWeightAndSettles) {
    const CSliceList& b = *before->GetSliceList();
    const int dir = b.Info().nDir;
    double fsBefore = DVK_NODATA, fsQ = DVK_NODATA;
    before->KeisanFs(&fsBefore, &fsQ, nullptr);
    // no turn: the same mass and safety factor (the finer slices of the circle's polygon move both by
    // less than 1e-4)
    auto still = Turn(0.0, false);
    ASSERT_TRUE(still);
    EXPECT_NEAR(Weight(still->list), Weight(b), 1e-4 * Weight(b));
    EXPECT_NEAR(Fs(*still), fsBefore, 1e-4);
    EXPECT_FALSE(IsValidValue(NewmarkFloatingCut(b, {120, 90, 80, dir, 0.0})));

    // a turn of 0.05 rad re-cut: the whole mass stays, its head end stays on the circle's entry, its toe
    // runs out towards the movement, and it stands more safely
    auto turned = Turn(0.05, false);
    ASSERT_TRUE(turned);
    const CSliceList& t = turned->list;
    EXPECT_NEAR(Weight(t), Weight(b), 2e-3 * Weight(b));
    const double headBefore = dir > 0 ? b.Info().xLeft : b.Info().xRight;
    const double headAfter = dir > 0 ? t.Info().xLeft : t.Info().xRight;
    EXPECT_NEAR(headAfter, headBefore, 0.01);
    const double toeBefore = dir > 0 ? b.Info().xRight : b.Info().xLeft;
    const double toeAfter = dir > 0 ? t.Info().xRight : t.Info().xLeft;
    EXPECT_GT(dir * (toeAfter - toeBefore), 1.0);
    EXPECT_GT(Fs(*turned), fsBefore + 0.01);
    const SNewmarkBody b0 = NewmarkCircleBody(b, p, kG, false), b1 = NewmarkCircleBody(t, p, kG, false);
    EXPECT_GT(b1.YieldKh(), b0.YieldKh());

    // a larger turn lifts toe slices beyond the exit: removed, the mass is what lay before the cut
    const double rot = 0.25;
    const double cut = NewmarkFloatingCut(b, {120, 90, 80, dir, rot});
    ASSERT_TRUE(IsValidValue(cut));
    auto floating = Turn(rot, true), recut = Turn(rot, false);
    ASSERT_TRUE(floating && recut);
    EXPECT_NEAR(Weight(floating->list), Weight(b, cut, dir), 2e-3 * Weight(b));
    EXPECT_LT(Weight(floating->list), Weight(recut->list) - 0.01 * Weight(b));
    EXPECT_NEAR(Weight(recut->list), Weight(b), 2e-3 * Weight(b));
}

// A run's mover cuts the section once and turns the cuts by each rotation: every model it gives is the
// one cut afresh for that rotation, also when the floating slices move the cut and move it back.
TEST_F(NewmarkMovedArc, OneMoverGivesTheSectionsCutAfresh) {
    const CCaseCalcModel base{sec, circle, p};
    const CSliceList& slices = *before->GetSliceList();
    auto same = [](const std::vector<dvkcalc::CDPoint2>& a, const std::vector<dvkcalc::CDPoint2>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const auto& l, const auto& r) { return l.x == r.x && l.y == r.y; });
    };
    for (bool floatRemove : {false, true}) {
        SCOPED_TRACE(floatRemove);
        CNewmarkMover mover(base, slices, floatRemove);
        for (double rot : {0.0, 0.05, 0.25, 0.3, 0.05, 0.25}) {
            SCOPED_TRACE(rot);
            CCaseCalcModel once, fresh;
            ASSERT_TRUE(mover.Model(rot, once));
            ASSERT_TRUE(NewmarkMovedModel(base, slices, rot, floatRemove, fresh));
            EXPECT_TRUE(same(once.section.GetGround(), fresh.section.GetGround()));
            ASSERT_EQ(once.section.GetStratumCount(), fresh.section.GetStratumCount());
            for (int i = 0; i < once.section.GetStratumCount(); ++i)
                EXPECT_TRUE(same(once.section.GetStratum(i).aPolygon, fresh.section.GetStratum(i).aPolygon))
                    << i;
        }
    }
}

// With the slices treated after the movement the yield coefficient grows as the mass turns, and the
// mass slides less than the untreated one.
TEST_F(NewmarkMovedArc, TreatedSlicesSlowTheSlide) {
    const SNewmarkBody peak = NewmarkCircleBody(*before->GetSliceList(), p, kG, false);
    std::vector<double> t, kh;
    Pulse(peak.YieldKh() + 0.3, 1.0, 0.005, 3.0, t, kh);
    for (bool floatRemove : {false, true}) {
        SCOPED_TRACE(floatRemove);
        int rebuilt = 0;
        const NewmarkMoved moved = [&](double q, SNewmarkBody& pk, SNewmarkBody&) {
            ++rebuilt;
            auto m = Turn(q, floatRemove);
            if (!m)
                return false;
            pk = NewmarkCircleBody(m->list, p, kG, false);
            return pk.IsValid();
        };
        DatNewmarkArray plain, treated;
        ASSERT_TRUE(NewmarkIntegrate(peak, nullptr, t, kh, plain));
        ASSERT_TRUE(NewmarkIntegrate(peak, nullptr, t, kh, treated, {}, moved));
        EXPECT_GT(rebuilt, 10);
        ASSERT_GT(treated.GetLast()->GetRot(), 0.0);
        EXPECT_LT(treated.GetLast()->GetRot(), 0.95 * plain.GetLast()->GetRot());
        EXPECT_GT(treated.GetLast()->GetNowKy(), treated.GetFirst()->GetNowKy() + 0.01);
        EXPECT_EQ(plain.GetLast()->GetNowKy(), plain.GetFirst()->GetNowKy());
    }
}

// A run on the reservoir slope's arc – straight – arc slip keeps the parts of the body: the arcs' J
// reduced by their arms plus the straight part's mass is the body's equivalent mass, and the parts'
// driving and resisting moments at kh = 0 reduce to the body's forces.
TEST(NewmarkRaRun, PartsReduceToTheBody) {
    ReservoirSite site;
    SetArcStraightArcSlip(*static_cast<CSpSlideFace*>(site.list->GetShape(SHAPE_SLIDEFACE, 0)));
    site.cs.m_nCalcKind = 3;
    CNewmarkWave wave;
    for (int i = 0; i <= 100; ++i) {
        wave.aTime.push_back(0.01 * i);
        wave.aGal.push_back(i == 0 ? 0.0 : 500.0);
    }
    SNewmarkRun run;
    DatNewmarkCont cont;
    QString error;
    ASSERT_TRUE(NewmarkRunCase(site.cs, site.list.get(), wave, run, cont, &error)) << error.toStdString();
    EXPECT_FALSE(cont.m_bCircle);
    const CNewmarkRaRecord* ra = cont.m_ra;
    ASSERT_TRUE(ra[0].m_bCalc && ra[1].m_bCalc && ra[2].m_bCalc);
    const DatNewmark& first = *cont.m_steps.GetFirst();
    double mass = ra[2].m_dJ, drive = ra[2].m_dMdk, resist = ra[2].m_dMrk;
    for (int k : {0, 1}) {
        EXPECT_GT(ra[k].m_dR, 0.0);
        EXPECT_GT(ra[k].m_dA, 0.0);
        EXPECT_LE(ra[k].m_dA, ra[k].m_dR + 1e-9);
        mass += ra[k].m_dJ / (ra[k].m_dA * ra[k].m_dA);
        drive += ra[k].m_dMdk / ra[k].m_dA;
        resist += ra[k].m_dMrk / ra[k].m_dA;
    }
    EXPECT_NEAR(mass, first.GetNowJ(), 1e-9 * mass);
    EXPECT_NEAR(drive, first.GetNowMdk(), 1e-9 * std::abs(drive));
    EXPECT_NEAR(resist, first.GetNowMrk(), 1e-9 * std::abs(resist));
}

// Sliding starts and stops inside the record's steps (the seismic coefficient linear between samples): a
// 100 Hz record and the same record resampled at 1 kHz give the same displacement within 0.3 %, for the
// rigid block and for the arc of Fredlund & Krahn's slope by Bishop.
TEST_F(NewmarkArc, StepOfTheRecordDoesNotMatter) {
    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(120, 90, 80);
    CCalcParams p;
    p.nCalcKind = 4;
    auto drv = Driver(circle, p);
    const SNewmarkBody arc = NewmarkCircleBody(*drv->GetSliceList(), p, kG, false);
    ASSERT_TRUE(arc.IsValid());
    for (const SNewmarkBody& body : {Block(0.1, 12.0), arc}) {
        const double ky = body.YieldKh();
        SCOPED_TRACE(ky);
        std::vector<double> t, kh, tFine, khFine;
        for (int i = 0; i <= 600; ++i) {
            const double s = 0.01 * i;
            t.push_back(s);
            kh.push_back(ky *
                         (1.6 * std::sin(2 * M_PI * 1.7 * s) + 0.7 * std::sin(2 * M_PI * 4.3 * s + 0.5)));
        }
        for (int i = 0; i <= 6000; ++i) { // linear between the 100 Hz samples
            const int k = std::min(i / 10, 599);
            const double f = (i - 10 * k) / 10.0;
            tFine.push_back(0.001 * i);
            khFine.push_back(kh[k] + f * (kh[k + 1] - kh[k]));
        }
        DatNewmarkArray coarse, fine;
        ASSERT_TRUE(NewmarkIntegrate(body, nullptr, t, kh, coarse));
        ASSERT_TRUE(NewmarkIntegrate(body, nullptr, tFine, khFine, fine));
        const double a = coarse.GetLast()->GetDisplacement(body.dRadius);
        const double b = fine.GetLast()->GetDisplacement(body.dRadius);
        std::printf("[ newmark  ] Ky %.4f: 100 Hz %.6f m, 1 kHz %.6f m (%+.3f %%)\n", ky, a, b,
                    100.0 * (a / b - 1.0));
        ASSERT_GT(b, 0.01);
        EXPECT_NEAR(a, b, 0.003 * b);
    }
}

// A run of a case's arc on a record of kh = Ky + 0.2 held to its end at 0.5 s: the displacement at rest is
// Newmark's closed form for the arc, ½·c·(A - N)·t0²·A/N·R with the arc's own yield coefficient N and
// c = d(M_D - M_R)/dkh / J from the moments the run reports (with and without shaking), so that a run
// which drops a record step, or stops with the record, fails.
TEST(NewmarkRun, DisplacementOfAHeldRecordIsTheClosedForm) {
    ReservoirSite site;
    site.cs.m_nCalcKind = 0;
    const int nu0 = CCase::GetNU0();
    CCase::SetNU0(0); // the moments linear in kh
    SNewmarkRun run;
    DatNewmarkCont cont;
    QString error;
    CNewmarkWave wave;
    wave.aTime = {0.0, 0.01};
    wave.aGal = {0.0, 0.0};
    ASSERT_TRUE(NewmarkRunCase(site.cs, site.list.get(), wave, run, cont, &error)) << error.toStdString();
    const double A = cont.m_steps.GetFirst()->GetNowKy() + 0.2;
    wave.aTime.clear();
    wave.aGal.clear();
    for (int i = 0; i <= 50; ++i) {
        wave.aTime.push_back(0.01 * i);
        wave.aGal.push_back(A * run.dGalUnit);
    }
    ASSERT_TRUE(NewmarkRunCase(site.cs, site.list.get(), wave, run, cont, &error)) << error.toStdString();
    CCase::SetNU0(nu0);
    const DatNewmarkArray& s = cont.m_steps;
    ASSERT_EQ(s.m_nRunOut, 1);
    const DatNewmark &held = *s.GetFirst(), &rest = *s.GetLast();
    const double e1 = held.GetNowMdk() - held.GetNowMrk(), e0 = rest.GetNowMdk() - rest.GetNowMrk();
    const double slope = (e1 - e0) / A, N = -e0 / slope, c = slope / held.GetNowJ();
    EXPECT_NEAR(N, cont.m_steps.GetFirst()->GetNowKy(), 1e-6);
    const double closed = 0.5 * c * (A - N) * 0.25 * A / N * cont.GetRadius();
    EXPECT_NEAR(rest.GetDisplacement(cont.GetRadius()), closed, 1e-9 * closed);
}

// The wave file: headings and comments skipped, a malformed file refused with its line and column and
// the old wave kept.
TEST(NewmarkWave, CsvImport) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const char* text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    };
    CNewmarkWave w;
    QString err;
    ASSERT_TRUE(ReadNewmarkWaveCsv(write("ok.csv", "time,acc\n# comment\n0.00,0\n0.01, 98.0\n\n0.02;-196\n"),
                                   w, &err))
        << err.toStdString();
    EXPECT_EQ(w.aTime, (std::vector<double>{0.0, 0.01, 0.02}));
    EXPECT_EQ(w.SeismicCoefficients(980.0, false), (std::vector<double>{0.0, 0.1, -0.2}));
    EXPECT_EQ(w.SeismicCoefficients(980.0, true), (std::vector<double>{-0.0, -0.1, 0.2}));
    const struct {
        const char* text;
        const char* where;
    } bad[] = {
        {"0,0\n0.01,abc\n", "2 行 2 列"},
        {"0,0\n0.01\n", "2 行 2 列"},
        {"t,a\n0,0\nx,1\n", "3 行 1 列"},
        {"0,0\n0.01,1\n0.01,2\n", "3 行 1 列"},
        {"0,0\n", "1 行"},
        // not finite, or beyond the bounds (a time of 1e300 s, 1e300 gal)
        {"0,0\n0.01,inf\n", "2 行 2 列"},
        {"0,0\nnan,1\n", "2 行 1 列"},
        {"0,0\n1e300,1\n", "2 行 1 列: 時刻は ±100000 秒以内"},
        {"0,0\n0.01,-1e300\n", "2 行 2 列: 加速度は ±100000 gal 以内"},
        {"-100000.5,0\n0,1\n", "1 行 1 列"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        EXPECT_FALSE(ReadNewmarkWaveCsv(write("bad.csv", b.text), w, &err));
        EXPECT_TRUE(err.startsWith(QString::fromUtf8(b.where))) << err.toStdString();
        EXPECT_EQ(w.aTime.size(), 3u); // the old wave stays
    }
    EXPECT_FALSE(ReadNewmarkWaveCsv(dir.filePath(QStringLiteral("missing.csv")), w, &err));
    // the bounds themselves are taken
    ASSERT_TRUE(ReadNewmarkWaveCsv(write("edge.csv", "-100000,100000\n100000,-100000\n"), w, &err))
        << err.toStdString();
    EXPECT_EQ(w.aGal, (std::vector<double>{kMaxWaveGal, -kMaxWaveGal}));
}

} // namespace
