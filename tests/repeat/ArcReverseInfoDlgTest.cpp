// The detail of a back-calculated arc on the critical arc of ACADS 1(a): values, the slice totals
// only with a valid reference Fs, SI unit texts, the seismic header and the clipboard text.
#include "RepeatSite.h"

#include "ArcReverseInfoDlg.h"
#include "CalcLibDlg.h"
#include "CalcRepeatedArcDlg.h"
#include "MessageBox.h"
#include "SpreadSheet7.h"

#include <RepMesh.h>

#include <gtest/gtest.h>

namespace {

class ArcReverseInfo : public ::testing::Test {
protected:
    RepeatAcadsSite site;
    CMessageBoxRecorder messages;
    CRepMeshPoint arc;
    std::unique_ptr<CCase> caseCopy;

    void SetUp() override {
        const auto previous = CCalcLibDlg::SetModalRunner([](CCalcLibDlg& d) {
            d.OnOK();
            return d.result();
        });
        // the critical arc, registered as a slip surface and made the case copy's
        CCalcRepeatedArcDlg dlg;
        dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        dlg.OnInitDialog();
        dlg.OnCalcStart();
        ASSERT_TRUE(dlg.HasResultRows());
        arc = *dlg.GetResults()->front();
        const int before = site.list->GetShapeSize(SHAPE_SLIDEFACE);
        dlg.OnRegisterSlipFace();
        CCalcLibDlg::SetModalRunner(previous);
        caseCopy = std::make_unique<CCase>(site.cs);
        caseCopy->Init(site.list.get());
        caseCopy->SetActive(SHAPE_SLIDEFACE, before, TRUE);
        site.arcCase.GetKey().m_dAssumedFs = 1.0;
        site.arcCase.m_dDecC = 5.0, site.arcCase.m_dDecFai = 20.0, site.arcCase.m_dDecTanFai = 0.364;
        arc.m_dC0 = 4.0, arc.m_dFai0 = 25.0, arc.m_dTanFai0 = 0.466;
    }

    std::unique_ptr<CCalcArcReverseInfoDlg> Open(double fsRef, int quake) {
        arc.m_dFsRef = fsRef;
        caseCopy->SetQuake(quake);
        caseCopy->m_dKh = 0.15;
        auto dlg = std::make_unique<CCalcArcReverseInfoDlg>();
        dlg->SetSIUnit(TRUE);
        dlg->SetData(caseCopy.get(), site.list.get(), &site.arcCase, &arc);
        dlg->OnInitDialog();
        return dlg;
    }
};

TEST_F(ArcReverseInfo, ValuesTotalsAndUnits) {
    auto dlg = Open(1.2, 0);
    CSpreadSheet7* g = dlg->Grid();
    EXPECT_EQ(g->GetText(5, 0), QStringLiteral("常時"));
    for (long r = 1; r <= 14; ++r)
        EXPECT_NE(g->GetText(5, r), QStringLiteral("---")) << r;
    EXPECT_EQ(g->GetText(5, 2), CUnitFilter::ValidValStr(1.2, 13));
    EXPECT_EQ(g->GetText(5, 12), CUnitFilter::ValidValStr(4.0, 3));
    // the slice length of the critical arc is about its chord's arc
    EXPECT_GT(g->GetText(5, 6).toDouble(), 20.0);
    EXPECT_GT(g->GetText(5, 8).toDouble(), 0.0); // the sliding force of the slices
    const char* const units[14] = {"",     "",     "kN/m2", "°",    "",      "m", "m2",
                                   "kN/m", "kN/m", "kN/m",  "kN/m", "kN/m2", "°", ""};
    for (long r = 1; r <= 14; ++r)
        EXPECT_EQ(g->GetText(4, r), QString::fromUtf8(units[r - 1])) << r;

    const QStringList lines = dlg->ClipboardText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 16); // heading, 14 rows, nothing after the last newline
    EXPECT_EQ(lines[0], QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t 常時 \t"));
    EXPECT_EQ(lines[3], QStringLiteral("決定したすべり面強度 \t粘着力 \tC \tkN/m2 \t") + g->GetText(5, 3) +
                            QStringLiteral(" \t"));
    EXPECT_EQ(lines[5], QStringLiteral(" \ttanφ \ttanφ \t \t") + g->GetText(5, 5) + QStringLiteral(" \t"));
}

TEST_F(ArcReverseInfo, WithoutReferenceFsTheTotalsAreBlankAndSeismicModeShowsSeismicTotals) {
    auto ordinary = Open(1.2, 1);
    auto dlg = Open(-9.0e32, 2);
    CSpreadSheet7* g = dlg->Grid();
    EXPECT_EQ(g->GetText(5, 0), QStringLiteral("地震時"));
    for (long r = 1; r <= 14; ++r) {
        const bool total = r >= 6 && r <= 11;
        EXPECT_EQ(g->GetText(5, r) == QStringLiteral("---"), total || r == 2) << r;
    }
    auto seismic = Open(1.2, 2);
    // the seismic sliding force includes the inertia of the slices
    EXPECT_GT(seismic->Grid()->GetText(5, 8).toDouble(), 0.0);
    EXPECT_EQ(seismic->Grid()->GetText(5, 6), ordinary->Grid()->GetText(5, 6));
}

} // namespace
