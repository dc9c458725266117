// The C-phi back-calculation by repeated arcs on a two-stratum slope whose upper stratum is unknown:
// every arc's intercepts are those of the specified-slip back-calculation on that arc, the pair of
// the registered C reproduces the assumed Fs on its arc, the governing arc is marked, the readiness
// checks give their messages, and the key's display state comes back however the dialog ends.
#include "TwoLayerSite.h"

#include "CalcArcReverseDlg.h"
#include "CalcDialogs.h"
#include "CalcLibDlg.h"
#include "CmdTarget.h"
#include "MessageBox.h"
#include "RepeatCaseDlgs.h"
#include "SliceList.h"
#include "SpreadSheet7.h"
#include "Z_Edit.h"

#include <RepMesh.h>

#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

constexpr double kRegC = 4.0;

class ArcReverseDlg : public ::testing::Test {
protected:
    TwoLayerSite site{
        {{20, 25}, {30, 25}, {50, 35}, {70, 35}}, 22.0, 15.0, {5.0, 20.0, 20.0}, {10.0, 20.0, 19.0}};
    CMessageBoxRecorder messages;
    CCalcLibDlg::ModalRunner previousRunner;

    void SetUp() override {
        site.SetRange(30.0, 50.0, 38.0, 55.0, 8, 8.0, 2.0);
        site.arcCase.GetKey().m_dAssumedFs = 1.2;
        site.arcCase.SetGyaku(site.Index(true), 1);
        // every setting dialog is accepted; the registration gives C of the unknown stratum
        previousRunner = CCalcLibDlg::SetModalRunner([](CCalcLibDlg& dlg) {
            if (auto* d = qobject_cast<CCFaiSettingDlg*>(&dlg)) {
                d->RegisterButton(1)->setChecked(true);
                d->ValueEdit()->SetValue(kRegC);
            }
            dlg.OnOK();
            return dlg.result();
        });
    }
    void TearDown() override { CCalcLibDlg::SetModalRunner(previousRunner); }

    std::unique_ptr<CCalcArcReverseDlg> Open() {
        auto dlg = std::make_unique<CCalcArcReverseDlg>();
        dlg->SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        dlg->SetSIUnit(TRUE);
        dlg->OnInitDialog();
        return dlg;
    }

    // The case on a slip surface of the list, computed by the specified-slip driver.
    struct SlipCheck {
        CCase check;
        CSliceList slices;
        CCalcDriver drv;
    };
    std::unique_ptr<SlipCheck> OnFace(int face) {
        auto s = std::make_unique<SlipCheck>();
        s->check = site.cs;
        s->check.Init(site.list.get());
        s->check.SetActive(SHAPE_SLIDEFACE, face, TRUE);
        EXPECT_EQ(s->slices.SetSliceArray(site.list.get(), &s->check, nullptr, nullptr, nullptr), 0);
        s->drv.SetDataPtr(&s->check, site.list.get());
        s->drv.CreateCalc(&s->check);
        return s;
    }
};

TEST_F(ArcReverseDlg, EveryArcIsOnItsSpecifiedSlipLineAndThePairGivesTheAssumedFs) {
    auto dlg = Open();
    ASSERT_TRUE(dlg->CheckCalcData(1)) << messages.Texts().join(QLatin1Char('|')).toStdString();
    dlg->OnCalcStart();
    ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(dlg->HasResultRows());
    const auto& results = *dlg->GetResults();
    ASSERT_GT(results.size(), 50u);
    // the registration ran by itself after the search
    EXPECT_EQ(site.arcCase.m_nCFaiRegistered, 1);
    EXPECT_EQ(site.arcCase.m_dRegC, kRegC);

    CSpStratum* unknown = static_cast<CSpStratum*>(site.Polygons()->GetAt(site.Index(true)));
    const size_t step = results.size() / 6;
    for (size_t i = 0; i < results.size(); i += step) {
        const CRepMeshPoint* p = results[i];
        ASSERT_TRUE(IsRepValue(p->m_dC0) && IsRepValue(p->m_dTanFai0)) << i;
        const int face = site.list->GetShapeSize(SHAPE_SLIDEFACE);
        dlg->ResultGrid()->SetActiveCell(1, static_cast<long>(i) + 1);
        dlg->OnRegisterSlipFace();
        ASSERT_EQ(site.list->GetShapeSize(SHAPE_SLIDEFACE), face + 1);

        // the specified-slip back-calculation of that arc: the same line C/C0 + tan(phi)/tan(phi0) = 1
        unknown->m_nRevFlag = 1;
        auto s = OnFace(face);
        double c0 = 0.0, t0 = 0.0;
        ASSERT_TRUE(s->drv.KeisanReverse(&s->slices, &c0, &t0, 1.2)) << i;
        unknown->m_nRevFlag = 0;
        EXPECT_NEAR(c0, p->m_dC0, 1e-9) << i;
        EXPECT_NEAR(t0, p->m_dTanFai0, 1e-9) << i;

        // the arc's pair for the registered C, put into the unknown stratum, gives the reference Fs
        if (!IsRepValue(p->m_dFai) || p->m_dFai <= 0.0)
            continue;
        const double c = site.upperProp->m_dC, phi = site.upperProp->m_dFai;
        site.upperProp->m_dC = p->m_dC;
        site.upperProp->m_dFai = p->m_dFai;
        auto f = OnFace(face);
        double fs = 0, fsQ = 0, pr = 0, prQ = 0;
        f->drv.KeisanFsPr(&fs, &fsQ, &pr, &prQ, f->check.m_dPlanFs, f->check.m_dPlanFsQuake, &f->slices);
        site.upperProp->m_dC = c;
        site.upperProp->m_dFai = phi;
        // within what the engine's Bishop iteration resolves (it stops at a step of 1e-6)
        EXPECT_NEAR(fs, p->m_dFsRef, 1e-4) << i;
        EXPECT_EQ(p->m_dFsRef, 1.2);
    }
}

TEST_F(ArcReverseDlg, GridListsTheGoverningArcInRed) {
    auto dlg = Open();
    dlg->OnCalcStart();
    ASSERT_TRUE(dlg->HasResultRows());
    auto* g = dlg->ResultGrid();
    ASSERT_EQ(g->GetMaxCols(), 11);
    // SI headers only where a cohesion is shown
    EXPECT_EQ(g->GetText(6, 0), QStringLiteral("φ=0 時\nC(kN/m2)"));
    EXPECT_EQ(g->GetText(9, 0), QStringLiteral("粘着力\nC(kN/m2)"));
    EXPECT_EQ(g->GetText(7, 0), QStringLiteral("C=0 時\nφ(°)"));

    // the decided pair: the registered C with the greatest phi any listed arc needs
    const auto& results = *dlg->GetResults();
    double greatest = -1.0;
    for (const CRepMeshPoint* p : results)
        if (IsRepValue(p->m_dFai))
            greatest = std::max(greatest, p->m_dFai);
    EXPECT_EQ(site.arcCase.m_dDecC, kRegC);
    EXPECT_EQ(site.arcCase.m_dDecFai, greatest);
    int red = 0;
    for (long r = 1; r <= g->GetMaxRows(); ++r) {
        const CRepMeshPoint* p = results[static_cast<size_t>(r - 1)];
        const bool governs = p->m_dFai == greatest;
        const QColor expect = governs ? QColor(Qt::red) : QColor(Qt::black);
        EXPECT_EQ(g->GetForeColor(9, r), expect) << r;
        EXPECT_EQ(g->GetForeColor(11, r), expect) << r;
        EXPECT_EQ(g->GetForeColor(10, r), QColor(Qt::black)) << r; // phi was not registered
        red += governs;
    }
    EXPECT_GE(red, 1);
    // clipboard: a heading and a line per listed arc
    EXPECT_EQ(dlg->ClipboardText().count(QLatin1Char('\n')), static_cast<int>(results.size()) + 1);
}

TEST_F(ArcReverseDlg, ReadinessChecksOfTheBackCalculation) {
    const int upper = site.Index(true), lower = site.Index(false);
    const struct {
        const char* name;
        std::function<void(TwoLayerSite&)> setup;
        const char* message;
    } cases[] = {
        {"no stratum marked", [upper](TwoLayerSite& s) { s.arcCase.SetGyaku(upper, 0); },
         "逆算する層 が設定されていません。[不明層の設定] にて確認してください。"},
        {"marked stratum is non-passing",
         [upper](TwoLayerSite& s) {
             s.arcCase.Add(CArcSet::kindStratum);
             s.arcCase.SetActive(CArcSet::kindStratum, upper, TRUE);
         },
         "逆算する層 が 不通過層 になっているため計算できません。[不明層の設定] にて確認してください。"},
        // whichever polygon comes first, a known stratum without its C says so (not "none marked")
        {"other stratum without C", [](TwoLayerSite& s) { s.lowerProp->m_dC = -9.0e32; },
         "逆算する層 以外で C、φが設定されていない層があります。[不明層の設定] にて確認してください。"},
        {"crack strength 2 without phi",
         [](TwoLayerSite& s) {
             s.arcCase.m_nCrackOn = 1;
             s.arcCase.m_nCrackStrength = 5;
             s.list->m_dCrackC[1] = 5.0;
         },
         "亀裂部分の強度が正しく設定されていません。[亀裂の設定] にて確認してください。"},
        {"crack strength 2 complete",
         [](TwoLayerSite& s) {
             s.arcCase.m_nCrackOn = 1;
             s.arcCase.m_nCrackStrength = 5;
             s.list->m_dCrackC[1] = 5.0;
             s.list->m_dCrackFai[1] = 10.0;
         },
         nullptr},
        {"no assumed Fs", [](TwoLayerSite& s) { s.arcCase.GetKey().m_dAssumedFs = -9.0e32; },
         "仮定安全率が設定されていないため計算できません。[計算式の選択] にて確認してください。"},
        {"Chebotarev without elevation",
         [](TwoLayerSite& s) {
             s.arcCase.GetKey().m_nFormula = 7;
             s.arcCase.GetKey().m_nChebo = 1;
         },
         "チェボタリオフ法の湛水標高が入力されていません。[計算式の選択] にて確認してください。"},
    };
    (void)lower;
    for (const auto& c : cases) {
        TwoLayerSite s{
            {{20, 25}, {30, 25}, {50, 35}, {70, 35}}, 22.0, 15.0, {5.0, 20.0, 20.0}, {10.0, 20.0, 19.0}};
        s.SetRange(30.0, 50.0, 38.0, 55.0, 8, 8.0, 2.0);
        s.arcCase.SetGyaku(s.Index(true), 1);
        c.setup(s);
        CMessageBoxRecorder recorder;
        CCalcArcReverseDlg dlg;
        dlg.SetData(&s.cs, s.list.get(), &s.arcCase, &s.repeatList);
        // the opener's short test passes all of these
        EXPECT_TRUE(dlg.CheckCalcData(0)) << c.name;
        EXPECT_EQ(dlg.CheckCalcData(1), c.message == nullptr) << c.name;
        EXPECT_EQ(recorder.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{})
            << c.name;
    }
}

TEST_F(ArcReverseDlg, DisplayStyleAndAbnormalExclusionComeBackWhenACheckFails) {
    CRepeateKey& key = site.arcCase.GetKey();
    key.m_nStyle = 2;
    key.m_bNoAbnormal = 1;
    key.m_dAssumedFs = -9.0e32;
    {
        CCalcArcReverseDlg dlg;
        dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        EXPECT_EQ(key.m_nStyle, 0);
        EXPECT_EQ(key.m_bNoAbnormal, 0);
        EXPECT_FALSE(dlg.CheckCalcData(1));
    }
    EXPECT_EQ(key.m_nStyle, 2);
    EXPECT_EQ(key.m_bNoAbnormal, 1);
    EXPECT_FALSE(key.IsParameterCleaned());
}

TEST_F(ArcReverseDlg, DecliningTheUnknownLayersAtOpeningClosesTheDialog) {
    CCalcLibDlg::SetModalRunner([](CCalcLibDlg& d) {
        d.OnCancel();
        return d.result();
    });
    bool shown = false;
    const CCalcDialogs saved = CalcDialogs();
    CalcDialogs().runModal = [&shown](QDialog*) {
        shown = true;
        return static_cast<int>(QDialog::Rejected);
    };
    CCalcArcReverseDlg dlg;
    dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(shown);
    CalcDialogs() = saved;
}

} // namespace
