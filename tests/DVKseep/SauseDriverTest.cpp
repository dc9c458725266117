// The seepage driver's data survives save and reopen, copies deeply, and a damaged block is refused.
#include "SauseDriver.h"

#include <Archive.h>
#include <DvkInputTypes.h>
#include <StratumProp.h>

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

namespace {

// The bytes are read while the archive is still open, because the return value is built before the
// locals are destroyed. The helper therefore relies on Serialize's writes having reached the
// buffer by then, not on a flush when the archive closes. The driver is taken by non-const
// reference because the same Serialize both saves and loads.
QByteArray Store(CSauseDriver& d) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    d.Serialize(ar);
    return buf.data();
}

// An exception from Serialize passes through to the caller, which the damaged-block test depends
// on. Bytes left over after a successful load are not reported here.
void Load(const QByteArray& bytes, CSauseDriver& d) {
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    d.Serialize(ar);
}

CSauseDriver Filled() {
    CSauseDriver d;
    d.m_nKind = 2;
    d.m_nFlowUnit = CSauseDriver::unitPerDay;
    d.m_nSauType = 1;
    d.m_aPartMesh = {{1, 2, 5, 6, 0.25, 0.5}};
    d.m_aAddPoint = {{3.5, 4.25}, {7, 1}};
    d.m_nFaceSet = 1;
    d.m_aNoSeepFace = {{0, 0, 0, 10, QStringLiteral("左端")}};
    d.m_aNoInfilFace = {{10, 8, 20, 8, QStringLiteral("舗装")}, {20, 8, 30, 9, QString()}};
    d.m_strRainName = QStringLiteral("降雨波形A");
    d.m_dSimpleAlpha = 0.4;
    d.m_dSimplePorosity = 0.15;
    d.m_aRain = {{0, 1e-6}, {3600, 5e-6}, {7200, 0}};
    d.m_dSteadyRain = 2e-7;
    auto drain = std::make_unique<CStratumProp>();
    drain->m_strDrainName = QStringLiteral("ドレーン");
    drain->m_bDrainUse = 1;
    drain->m_dKx = drain->m_dKy = 1e-3;
    drain->m_dDrainX0 = 4, drain->m_dDrainY0 = 4.6, drain->m_dDrainX1 = 12, drain->m_dDrainY1 = 4.1;
    drain->m_dDrainWidth = 0.3;
    d.m_aDrain.push_back(std::move(drain));
    // An empty slot must keep its place through save and copy; ExpectSame checks each index for
    // null on both sides.
    d.m_aDrain.push_back(nullptr);
    d.m_bFixLeft = 1;
    d.m_aTimeStep = {{0, 0, 0}, {3600, 2.5e-6, 1e-6}};
    d.m_bQuake = 1;
    auto step = std::make_unique<CSauseResultSuii>();
    auto arc = std::make_unique<CRepMeshPoint>();
    arc->m_dX = 12.5, arc->m_dY = 20, arc->m_dR = 15, arc->m_dFs = 1.234;
    step->SetAcceptData(std::move(arc));
    // The three result slots differ on purpose: 0 is null, 1 holds an accepted arc, and 2 is given
    // only its two Fs values. The current step set below is 1.
    d.m_aResult.push_back(nullptr);
    d.m_aResult.push_back(std::move(step));
    d.m_aResult.push_back(std::make_unique<CSauseResultSuii>());
    d.m_aResult.back()->m_dFs = 1.1, d.m_aResult.back()->m_dFsQ = 0.95;
    d.m_nCurrentStep = 1;
    d.m_bPrintResultList = 0;
    d.m_nTransient = 0;
    d.SetShowMesh(1, 0, 1);
    return d;
}

// Doubles are compared exactly, since a save or copy should not alter a bit. A failed ASSERT
// leaves only this helper, so the calling test carries on. The size checks come first because the
// loops index both lists by the length of a's.
void ExpectSame(const CSauseDriver& a, const CSauseDriver& b) {
    EXPECT_EQ(a.m_nKind, b.m_nKind);
    EXPECT_EQ(a.m_nFlowUnit, b.m_nFlowUnit);
    EXPECT_EQ(a.m_nSauType, b.m_nSauType);
    EXPECT_EQ(a.m_aPartMesh, b.m_aPartMesh);
    EXPECT_EQ(a.m_aAddPoint, b.m_aAddPoint);
    EXPECT_EQ(a.m_nFaceSet, b.m_nFaceSet);
    EXPECT_EQ(a.m_aNoSeepFace, b.m_aNoSeepFace);
    EXPECT_EQ(a.m_aNoInfilFace, b.m_aNoInfilFace);
    EXPECT_EQ(a.m_strRainName, b.m_strRainName);
    EXPECT_EQ(a.m_dSimpleAlpha, b.m_dSimpleAlpha);
    EXPECT_EQ(a.m_dSimplePorosity, b.m_dSimplePorosity);
    EXPECT_EQ(a.m_aRain, b.m_aRain);
    EXPECT_EQ(a.m_dSteadyRain, b.m_dSteadyRain);
    ASSERT_EQ(a.m_aDrain.size(), b.m_aDrain.size());
    for (size_t i = 0; i < a.m_aDrain.size(); ++i) {
        ASSERT_EQ(bool(a.m_aDrain[i]), bool(b.m_aDrain[i]));
        if (a.m_aDrain[i]) {
            EXPECT_EQ(a.m_aDrain[i]->m_strDrainName, b.m_aDrain[i]->m_strDrainName);
            EXPECT_EQ(a.m_aDrain[i]->m_dDrainX1, b.m_aDrain[i]->m_dDrainX1);
            EXPECT_EQ(a.m_aDrain[i]->m_dDrainWidth, b.m_aDrain[i]->m_dDrainWidth);
        }
    }
    EXPECT_EQ(a.m_bFixLeft, b.m_bFixLeft);
    EXPECT_EQ(a.m_bFixRight, b.m_bFixRight);
    EXPECT_EQ(a.m_aTimeStep, b.m_aTimeStep);
    EXPECT_EQ(a.m_bQuake, b.m_bQuake);
    ASSERT_EQ(a.m_aResult.size(), b.m_aResult.size());
    for (size_t i = 0; i < a.m_aResult.size(); ++i) {
        ASSERT_EQ(bool(a.m_aResult[i]), bool(b.m_aResult[i]));
        if (!a.m_aResult[i])
            continue;
        EXPECT_EQ(a.m_aResult[i]->m_dFs, b.m_aResult[i]->m_dFs);
        EXPECT_EQ(a.m_aResult[i]->m_dFsQ, b.m_aResult[i]->m_dFsQ);
        const CRepMeshPoint* pa = a.m_aResult[i]->GetAcceptData();
        const CRepMeshPoint* pb = b.m_aResult[i]->GetAcceptData();
        ASSERT_EQ(bool(pa), bool(pb));
        if (pa) {
            // Equal addresses would mean that both drivers share one arc, so this proves the copy
            // is deep.
            EXPECT_NE(pa, pb);
            EXPECT_EQ(pa->m_dR, pb->m_dR);
            EXPECT_EQ(pa->m_dFs, pb->m_dFs);
        }
    }
    EXPECT_EQ(a.m_nCurrentStep, b.m_nCurrentStep);
    EXPECT_EQ(a.m_bPrintResultList, b.m_bPrintResultList);
    EXPECT_EQ(a.m_nTransient, b.m_nTransient);
    EXPECT_EQ(a.IsTeijouKeisan(), b.IsTeijouKeisan());
    int a0, a1, a2, b0, b1, b2;
    a.GetShowMesh(a0, a1, a2);
    b.GetShowMesh(b0, b1, b2);
    EXPECT_EQ(std::tie(a0, a1, a2), std::tie(b0, b1, b2));
}

} // namespace

TEST(SauseDriver, SaveAndReopenKeepsEverything) {
    QuorSetDocVer(452);
    CSauseDriver d = Filled();
    const QByteArray bytes = Store(d);
    CSauseDriver back;
    back.m_aResult.push_back(std::make_unique<CSauseResultSuii>()); // nothing of the old state survives
    Load(bytes, back);
    ExpectSame(d, back);
    // Saving the reopened driver again also covers saved values that ExpectSame does not compare,
    // such as a drain's permeability or start point.
    EXPECT_EQ(Store(back), bytes);

    // A copy owns its own drainage layers and results.
    const CSauseDriver copy = d;
    ExpectSame(d, copy);
    EXPECT_NE(copy.m_aDrain[0].get(), d.m_aDrain[0].get());
}

// A block written before the simplified method's values existed still reads; they are missing.
TEST(SauseDriver, BlockWithoutTheSimplifiedMethodReads) {
    QuorSetDocVer(452);
    CSauseDriver d = Filled();
    QByteArray bytes = Store(d);
    // The first byte is the layout number. The edit below is valid only for layout 2, so the test
    // stops here if the saved layout changes.
    ASSERT_EQ(bytes[0], 2);
    bytes[0] = 1;
    // The two simplified-method values are the last 16 bytes of the block; a field saved after
    // them would make this cut remove the wrong data.
    bytes.chop(2 * sizeof(double));
    CSauseDriver back;
    // Preset to valid numbers, so the checks below fail if loading merely leaves the old values in
    // place.
    back.m_dSimpleAlpha = back.m_dSimplePorosity = 0.5;
    Load(bytes, back);
    EXPECT_FALSE(IsValidValue(back.m_dSimpleAlpha));
    EXPECT_FALSE(IsValidValue(back.m_dSimplePorosity));
    // With the two missing values put back, ExpectSame can check that everything else was read.
    back.m_dSimpleAlpha = d.m_dSimpleAlpha;
    back.m_dSimplePorosity = d.m_dSimplePorosity;
    ExpectSame(d, back);
}

TEST(SauseDriver, DamagedBlockIsRefused) {
    QuorSetDocVer(452);
    CSauseDriver d = Filled();
    const QByteArray bytes = Store(d);
    // The last cut is one byte short, which leaves 7 of the final double's 8 bytes.
    for (int cut : {2, 40, static_cast<int>(bytes.size()) / 2, static_cast<int>(bytes.size()) - 1}) {
        CSauseDriver back;
        EXPECT_THROW(Load(bytes.left(cut), back), CArchiveException) << "cut at " << cut;
    }
    // The block is complete apart from its layout number, so a refusal can come only from that
    // byte.
    QByteArray future = bytes;
    future[0] = 9; // a layout this program does not know
    CSauseDriver back;
    EXPECT_THROW(Load(future, back), CArchiveException);
}

TEST(SauseDriver, FlowUnits) {
    CSauseDriver d;
    const double q = 1e-6;
    // The fixed units ignore the 600 passed below: 1e-6 times 60, 3600 or 86400 gives 6e-5, 3.6e-3
    // or 0.0864. Unit 0 multiplies by that argument instead, giving 6e-4.
    const std::pair<int, double> cases[] = {{CSauseDriver::unitPerMin, 6e-5},
                                            {CSauseDriver::unitPerHour, 3.6e-3},
                                            {CSauseDriver::unitPerDay, 0.0864},
                                            {0, 6e-4}};
    for (const auto& [unit, want] : cases) {
        d.m_nFlowUnit = unit;
        EXPECT_DOUBLE_EQ(d.ToFlowUnit(q, 600), want) << "unit " << unit;
    }
}
