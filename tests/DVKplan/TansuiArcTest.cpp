// The impounded-water search over repeated arcs on the reservoir slope: levels rising and falling,
// the trends of the least Fs, both water-pressure methods, cancel, and the result body's round trip
// with every truncation and a forged count refused.
#include "PlanFixtures.h"
#include "ReservoirSite.h"

#include <RepMesh.h>
#include <RepeatGeometry.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

std::vector<double> Column(const CTansuiArc& t, BOOL falling, double CTansui::*value) {
    std::vector<double> out;
    const CTansuiData& d = *t.GetTansuiData();
    const int n = falling ? d.GetArrayDownNum() : d.GetArrayUpNum();
    for (int i = 0; i < n; ++i)
        out.push_back((falling ? d.GetTansuiDown(i) : d.GetTansuiUp(i))->*value);
    return out;
}

// The reservoir slope made cohesionless (c 0, phi 35: tan(phi) / tan(beta) = 1.40) and searched with
// circles from the ground surface down at the given levels, with the residual water (%) while falling.
bool CohesionlessSearch(ReservoirArcSite& site, int method, const std::array<double, 5>& levels,
                        double residual) {
    site.list->GetStratumProp(0)->m_dC = 0.0;
    site.list->GetStratumProp(0)->m_dFai = 35.0;
    site.tansui.GetTansuiData()->SetMethodCode(method);
    CArcSetRadius* set = site.Set();
    set->m_dXs = 20.0, set->m_dXe = 45.0, set->m_dXp = 2.5;
    set->m_dYs = 26.0, set->m_dYe = 52.0, set->m_dYp = 2.0;
    set->m_dRs = 0.0, set->m_dRe = 8.0, set->m_dRp = 0.5;
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        site.tansui.GetTansuiData()->GetLevel(i).dElevation = levels[static_cast<size_t>(i)];
        site.tansui.GetTansuiData()->GetLevel(i).dDownRest = residual;
    }
    return site.tansui.Keisan(set);
}

bool SameLevels(const CTansuiArc& a, const CTansuiArc& b) {
    if (a.IsResult() != b.IsResult())
        return false;
    for (BOOL falling : {FALSE, TRUE})
        for (int i = 0; a.GetLevel(falling, i) || b.GetLevel(falling, i); ++i)
            if (!a.GetLevel(falling, i) || !b.GetLevel(falling, i) ||
                !(*a.GetLevel(falling, i) == *b.GetLevel(falling, i)))
                return false;
    return true;
}

// Both water-pressure methods: the rising list runs from the lowest level up, the falling list from the
// highest down; at the highest level both states are the same; while the water falls with 50 %
// residual water the least Fs drops level by level and lies below the rising one at every lower level.
TEST(TansuiArc, FallingWaterLowersTheLeastFsBelowTheRisingOne) {
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        ReservoirArcSite site;
        site.tansui.GetTansuiData()->SetMethodCode(method);
        EXPECT_EQ(site.tansui.KeisanJouken(site.Set()), 10);
        ASSERT_TRUE(site.tansui.Keisan(site.Set()));
        const std::vector<double> wlUp = Column(site.tansui, FALSE, &CTansui::m_dWL);
        const std::vector<double> wlDown = Column(site.tansui, TRUE, &CTansui::m_dWL);
        EXPECT_EQ(wlUp, (std::vector<double>{26, 28, 30, 32, 34}));
        EXPECT_EQ(wlDown, (std::vector<double>{34, 32, 30, 28, 26}));
        EXPECT_EQ(Column(site.tansui, TRUE, &CTansui::m_dInitLevel), std::vector<double>(5, 34.0));
        EXPECT_EQ(Column(site.tansui, TRUE, &CTansui::m_dResidualPercent), std::vector<double>(5, 50.0));

        const std::vector<double> up = Column(site.tansui, FALSE, &CTansui::m_dMinFsN);
        const std::vector<double> down = Column(site.tansui, TRUE, &CTansui::m_dMinFsN);
        EXPECT_EQ(down[0], up[4]);
        for (int i = 1; i < 5; ++i) {
            EXPECT_LT(down[i], down[i - 1]) << "falling to " << wlDown[i];
            EXPECT_LT(down[i], up[4 - i] - 1e-3) << "at " << wlDown[i];
        }
        // the positions name the level's extremes in the list of its arcs, and Pr follows the planned Fs
        for (BOOL falling : {FALSE, TRUE})
            for (int i = 0; i < 5; ++i) {
                CTansui* level = site.tansui.GetLevel(falling, i);
                ASSERT_NE(level->GetResultMesh(), nullptr);
                site.arcCase.SetResultMesh(std::make_unique<CRepMesh>(*level->GetResultMesh()));
                std::vector<CRepMeshPoint*> arcs;
                site.arcCase.SerialResult(&arcs);
                ASSERT_GE(level->m_nPos[0], 0);
                EXPECT_EQ(arcs[level->m_nPos[0]]->m_dFs, level->m_dMinFsN);
                EXPECT_EQ(arcs[level->m_nPos[1]]->m_dPr, level->m_dMaxPrN);
                EXPECT_GT(level->m_dMaxPrN, 0.0);
                EXPECT_EQ(level->m_dMinFsQ, DVK_NODATA); // ordinary only
            }
        site.arcCase.SetResultMesh(nullptr);
    }
}

// Falling water on a cohesionless slope, with circles from the ground surface down: where the water
// comes out at the face, a surface sliver has S and T both near 0 and an Fs near 0. The search skips
// such slivers: every level's least Fs comes from an arc that reaches the least depth of the section
// (1 % of its 10 m height), and with either water-pressure method no level's least Fs is near 0 any more.
TEST(TansuiArc, FallingWaterSkipsSurfaceSlivers) {
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        ReservoirArcSite site;
        ASSERT_TRUE(CohesionlessSearch(site, method, {33.0, 31.0, 29.0, 27.0, 25.0}, 50.0));
        const RepPolyline ground{{20, 25}, {30, 25}, {50, 35}, {70, 35}};
        for (int i = 0; i < 5; ++i) {
            CTansui* level = site.tansui.GetLevel(TRUE, i);
            SCOPED_TRACE(level->m_dWL);
            site.arcCase.SetResultMesh(std::make_unique<CRepMesh>(*level->GetResultMesh()));
            std::vector<CRepMeshPoint*> arcs;
            site.arcCase.SerialResult(&arcs);
            ASSERT_GE(level->m_nPos[0], 0);
            SlipArc arc;
            ASSERT_TRUE(RepGeom::FindSlipArc(arcs[level->m_nPos[0]]->GetCircle(), ground, arc));
            std::printf("[ falling  ] method %d WL %.0f: least Fs %.4f, arc depth %.3f m\n", method,
                        level->m_dWL, level->m_dMinFsN, arc.depth);
            EXPECT_GE(arc.depth, 0.1);
            EXPECT_GE(level->m_dMinFsN, 0.1);
        }
        site.arcCase.SetResultMesh(nullptr);
    }
}

// A stable cohesionless slope (tan 35° / tan β = 1.40) in still water: the water inside follows the
// reservoir down (no residual water), so at every level the slope stands in still water, partly or
// wholly submerged. Neither method finds a level, rising or falling, whose least Fs lies below 1.0 (the
// fill-dam method's Fellenius found real masses of Fs 0 under the deep water).
TEST(TansuiArc, StableSlopeInStillWaterStaysStable) {
    for (int method : {1, 0}) {
        SCOPED_TRACE(method);
        ReservoirArcSite site;
        ASSERT_TRUE(CohesionlessSearch(site, method, {33.0, 31.0, 29.0, 27.0, 25.5}, 0.0));
        for (BOOL falling : {FALSE, TRUE}) {
            const std::vector<double> fs = Column(site.tansui, falling, &CTansui::m_dMinFsN);
            ASSERT_EQ(fs.size(), 5u);
            for (size_t i = 0; i < fs.size(); ++i) {
                std::printf("[ still    ] method %d %s level %zu: least Fs %.4f\n", method,
                            falling ? "falling" : "rising", i, fs[i]);
                EXPECT_GE(fs[i], 1.0) << (falling ? "falling" : "rising") << " level " << i;
            }
        }
    }
}

// With the quake on, each direction searches with its own Kh: a larger falling Kh lowers the seismic least
// Fs of every falling level and leaves the rising levels as they were, and a larger rising Kh the other way
// round.
TEST(TansuiArc, EachDirectionSearchesWithItsOwnKh) {
    auto run = [](double khUp, double khDown) {
        ReservoirArcSite site;
        site.arcCase.GetKey().m_nQuake = 1;
        site.arcCase.GetKey().m_dPlanFsQ = 1.0;
        site.tansui.GetTansuiData()->GetTansuiBase()->m_dKhUp = khUp;
        site.tansui.GetTansuiData()->GetTansuiBase()->m_dKhDown = khDown;
        EXPECT_TRUE(site.tansui.Keisan(site.Set()));
        return std::pair{Column(site.tansui, FALSE, &CTansui::m_dMinFsQ),
                         Column(site.tansui, TRUE, &CTansui::m_dMinFsQ)};
    };
    const auto [up, down] = run(0.1, 0.1);
    const auto [up2, down2] = run(0.1, 0.2);
    const auto [up3, down3] = run(0.2, 0.1);
    ASSERT_EQ(up.size(), 5u);
    ASSERT_EQ(down.size(), 5u);
    EXPECT_EQ(up2, up);
    EXPECT_EQ(down3, down);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(IsValidValue(down[i]) && IsValidValue(up[i]));
        EXPECT_LT(down2[i], down[i] - 1e-3);
        EXPECT_LT(up3[i], up[i] - 1e-3);
    }
}

// A cancelled calculation keeps the previous results and leaves the arc case as it was.
TEST(TansuiArc, CancelKeepsThePreviousResults) {
    ReservoirArcSite site;
    for (int i = 1; i < CTansuiData::kLevels; ++i)
        site.tansui.GetTansuiData()->GetLevel(i).dElevation = DVK_NODATA;
    ASSERT_TRUE(site.tansui.Keisan(site.Set()));
    ASSERT_EQ(site.tansui.IsResult(), 2);
    const double fs = site.tansui.GetLevel(0, 0)->m_dMinFsN;
    site.tansui.GetTansuiData()->GetLevel(1).dElevation = 30.0;
    int seen = 0;
    EXPECT_FALSE(site.tansui.Keisan(site.Set(), [&](int level, int levels, int, int) {
        EXPECT_EQ(levels, 4);
        seen = std::max(seen, level);
        return level < 2;
    }));
    EXPECT_EQ(seen, 2);
    ASSERT_EQ(site.tansui.IsResult(), 2);
    EXPECT_EQ(site.tansui.GetLevel(0, 0)->m_dMinFsN, fs);
    EXPECT_EQ(site.arcCase.GetResultMesh(), nullptr);
    EXPECT_EQ(site.Set()->GetSearchContext(), nullptr);
}

// The result body reads back into the same levels with their arcs; cut anywhere, or with a level count
// beyond the bound, it is refused and the results in memory stay as they were.
TEST(TansuiArc, ResultBodyRoundTripAndDamageRefused) {
    ReservoirArcSite site;
    for (int i = 1; i < CTansuiData::kLevels - 1; ++i)
        site.tansui.GetTansuiData()->GetLevel(i).dElevation = DVK_NODATA;
    CArcSetRadius* set = site.Set();
    set->m_dXs = set->m_dXe = 38.0, set->m_dYs = set->m_dYe = 45.0,
    set->m_dRs = set->m_dRe = 4.0; // one circle a level
    ASSERT_TRUE(site.tansui.Keisan(set));
    const QByteArray bytes = StoreBytes([&](CArchive& ar) { site.tansui.Serialize_CalcResult(ar); });

    CTansuiArc back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize_CalcResult(ar); });
    EXPECT_TRUE(SameLevels(back, site.tansui));
    ASSERT_EQ(back.IsResult(), 4);
    for (BOOL falling : {FALSE, TRUE})
        for (int i = 0; i < 2; ++i) {
            const CRepMesh* a = site.tansui.GetLevel(falling, i)->GetResultMesh();
            const CRepMesh* b = back.GetLevel(falling, i)->GetResultMesh();
            ASSERT_NE(b, nullptr);
            ASSERT_EQ(b->GetArcCount(), a->GetArcCount());
            EXPECT_EQ(b->GetBest(0, false)->m_dFs, a->GetBest(0, false)->m_dFs);
        }

    auto refused = [&](const QByteArray& damaged) {
        try {
            LoadBytes(damaged, [&](CArchive& ar) { back.Serialize_CalcResult(ar); });
        } catch (const CArchiveException&) {
            return SameLevels(back, site.tansui) && back.GetLevel(1, 1)->GetResultMesh() != nullptr;
        }
        return false;
    };
    for (int cut = 0; cut < bytes.size(); ++cut)
        ASSERT_TRUE(refused(bytes.left(cut))) << "cut at " << cut;
    QByteArray forged = bytes;
    const qint32 huge = 1000001;
    std::memcpy(forged.data() + 8, &huge, 4); // the rising count after the magic and the format
    EXPECT_TRUE(refused(forged));
    QByteArray wrongMagic = bytes;
    wrongMagic[0] = 'X';
    EXPECT_TRUE(refused(wrongMagic));
}

} // namespace
