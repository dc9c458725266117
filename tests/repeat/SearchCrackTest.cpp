// The crack setting of the plain search, the C-phi back-calculation and the impounded-water search,
// given through each dialog's crack dialog: a 3 m crack changes the search's result, and the arc the
// search found, computed as a specified slip surface with the same crack, gives the same values.
#include "ReservoirSite.h"
#include "TwoLayerSite.h"

#include "CalcArcReverseDlg.h"
#include "CalcArcTansuiDlg.h"
#include "CalcDialogs.h"
#include "CalcSafetyRateDlg.h"
#include "FormatResultValue.h"
#include "CalcLibDlg.h"
#include "CalcRepeatedArcDlg.h"
#include "MessageBox.h"
#include "RepeatCaseDlgs.h"
#include "RepeatSearchRun.h"
#include "SliceList.h"
#include "SpreadSheet7.h"
#include "TansuiDlgs.h"
#include "Z_Edit.h"

#include <CaseSection.h>
#include <RepMesh.h>
#include <RepeatEngine.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

// Accepts every setting dialog; the crack dialog with a crack 3 m below the ground of the given
// strength type (0: as the dialog offers it).
class CrackRunner {
public:
    explicit CrackRunner(int strength) {
        m_previous = CCalcLibDlg::SetModalRunner([strength](CCalcLibDlg& dlg) {
            if (auto* d = qobject_cast<CRepeateCrackDlg*>(&dlg)) {
                d->CrackOn()->setChecked(true);
                if (strength)
                    d->StrengthButton(strength)->setChecked(true);
                d->DepthModeButton()->setChecked(true);
                d->DepthEdit()->SetValue(3.0);
            }
            dlg.OnOK();
            return dlg.result();
        });
    }
    ~CrackRunner() { CCalcLibDlg::SetModalRunner(m_previous); }

private:
    CCalcLibDlg::ModalRunner m_previous;
};

// The case on the slip surface `face` of the list, sliced by the specified-slip path with the given
// parameters in place of the case's.
struct SpecifiedSlip {
    CCaseCalcModel model;
    CSliceList slices;
    CCalcDriver drv;

    SpecifiedSlip(const CCase& c, CConditionList* list, const CSpSlideFace* face, const CCalcParams& params) {
        EXPECT_EQ(CCaseSection::Build(c, list, model, nullptr, nullptr, face), 0);
        model.params = params;
        EXPECT_EQ(slices.SetSliceArray(model.section, model.slip, model.params), 0);
        drv.SetDataPtr(&model.section, &model.slip);
        drv.CreateCalc(model.params);
    }
    double Fs() {
        double fs = DVK_NODATA, fsQ = DVK_NODATA;
        drv.KeisanFs(&fs, &fsQ, &slices);
        return fs;
    }
};

CCalcParams SearchParams(const CCase& c, const CConditionList* list, const CArcCase& arcCase) {
    CCalcParams p = ArcCaseParams(c, list, arcCase);
    ApplyKeyToParams(arcCase.GetKey(), p);
    return p;
}

} // namespace

// Plain search on an embankment over soft clay, for each crack strength: the stratum's phi with C = 0,
// and the site's crack strength 1.
TEST(SearchCrack, PlainSearchMeetsTheSpecifiedSlipWithTheSameCrack) {
    for (int strength : {3, 4}) {
        SCOPED_TRACE(strength);
        TwoLayerSite site({{0, 10}, {20, 10}, {32, 16}, {50, 16}}, 10.0, 0.0, {5.0, 30.0, 19.0},
                          {15.0, 0.0, 16.0});
        site.SetRange(18.0, 38.0, 20.0, 36.0, 8, 9.0, 1.0);
        site.list->m_dCrackC[0] = 1.0;
        site.list->m_dCrackFai[0] = 10.0;
        CMessageBoxRecorder messages;
        CrackRunner runner(strength);
        CCalcRepeatedArcDlg dlg;
        dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        dlg.OnInitDialog();
        dlg.OnCalcStart();
        ASSERT_NE(dlg.GetResultMesh(), nullptr);
        const double plain = dlg.GetResults()->front()->m_dFs;

        dlg.OnCrack();
        ASSERT_EQ(site.arcCase.m_nCrackOn, 1);
        EXPECT_EQ(dlg.GetResultMesh(), nullptr); // the crack dialog cleared the old results (asked first)
        messages.Clear();
        dlg.OnCalcStart();
        ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
        ASSERT_NE(dlg.GetResultMesh(), nullptr);
        const CRepMeshPoint* best = dlg.GetResults()->front();
        EXPECT_EQ(best->m_dFs, dlg.GetResultMesh()->GetBest(0, false)->m_dFs);
        EXPECT_GT(std::abs(best->m_dFs - plain), 1e-3) << plain;

        const int face = site.list->GetShapeSize(SHAPE_SLIDEFACE);
        dlg.ResultGrid()->SetActiveCell(1, 1);
        dlg.OnRegisterSlipFace();
        ASSERT_EQ(site.list->GetShapeSize(SHAPE_SLIDEFACE), face + 1);
        SpecifiedSlip s(site.cs, site.list.get(),
                        static_cast<const CSpSlideFace*>(site.list->GetShape(SHAPE_SLIDEFACE, face)),
                        SearchParams(site.cs, site.list.get(), site.arcCase));
        EXPECT_TRUE(s.slices.HasCrack());
        EXPECT_NEAR(s.Fs(), best->m_dFs, 1e-9);
    }
}

// Every view of a searched arc computes as the search did. The search's own 3 m crack (holding with the
// stratum's phi) replaces the case's 1 m crack, and the key's formula the case's: the detail of the grid's
// first row shows the row's Fs, for each formula, with and without a water line.
TEST(SearchCrack, DetailOfASearchedArcShowsItsGridRow) {
    const CCalcDialogs saved = CalcDialogs();
    QString shown; // the ordinary Fs of the detail dialog on the case the search dialog hands over
    CalcDialogs().resultDetail = [&shown](CCase* c, CConditionList* list) {
        CCalcSafetyRateDlg detail;
        detail.SetData(c, list);
        detail.InitDialog();
        shown = detail.ValueGrid()->GetText(5, 1);
    };
    for (bool water : {false, true}) {
        for (int formula : {0, 2, 3, 4, 5, 8, 9}) {
            SCOPED_TRACE(testing::Message() << "formula " << formula << (water ? " with water" : ""));
            TwoLayerSite site({{0, 10}, {20, 10}, {32, 16}, {50, 16}}, 10.0, 0.0, {5.0, 30.0, 19.0},
                              {15.0, 0.0, 16.0});
            site.SetRange(18.0, 38.0, 20.0, 36.0, 4, 9.0, 1.5);
            if (water) {
                CShape* line = site.list->GetShape(SHAPE_WATERLEVEL, 0);
                for (auto [x, y] : {std::pair{0.0, 11.0}, {20.0, 11.0}, {50.0, 14.0}})
                    line->Add(x, y);
                site.cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
                site.upperProp->m_dGammaSat = 20.0;
            }
            site.cs.m_nCalcKind = CALC_FELLENIUS;
            site.cs.m_dCrackDepth1 = 1.0;
            site.arcCase.GetKey().m_nFormula = formula;
            site.arcCase.m_nCrackOn = 1;
            site.arcCase.m_nCrackStrength = 3;
            site.arcCase.m_nCrackDepthMode = 1;
            site.arcCase.m_dCrackDepth = 3.0;
            CMessageBoxRecorder messages;
            CCalcRepeatedArcDlg dlg;
            dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
            dlg.OnInitDialog();
            dlg.OnCalcStart();
            ASSERT_NE(dlg.GetResultMesh(), nullptr);
            const CRepMeshPoint* row = dlg.GetResults()->front();
            dlg.ResultGrid()->SetActiveCell(1, 1);
            shown.clear();
            dlg.OnDetail();
            EXPECT_EQ(shown, ResultValueText(row->m_dFs, 13));
            EXPECT_EQ(dlg.ResultGrid()->GetText(7, 1), CUnitFilter::ValidValStr(row->m_dFs, 13));
        }
    }
    CalcDialogs() = saved;
}

// C-phi back-calculation: the crack moves the intercepts of the arcs, and each arc's intercepts are
// those of the specified-slip back-calculation with the crack.
TEST(SearchCrack, BackCalculationMeetsTheSpecifiedSlipWithTheSameCrack) {
    TwoLayerSite site({{20, 25}, {30, 25}, {50, 35}, {70, 35}}, 22.0, 15.0, {5.0, 20.0, 20.0},
                      {10.0, 20.0, 19.0});
    site.SetRange(30.0, 50.0, 38.0, 55.0, 8, 8.0, 2.0);
    site.arcCase.GetKey().m_dAssumedFs = 1.2;
    site.arcCase.SetGyaku(site.Index(true), 1);
    CMessageBoxRecorder messages;
    CrackRunner runner(0);
    auto search = [&] {
        CCalcArcReverseDlg dlg;
        dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        dlg.SetSIUnit(TRUE);
        dlg.OnInitDialog();
        dlg.OnCalcStart();
        std::map<std::tuple<double, double, double>, CRepMeshPoint> out;
        for (const CRepMeshPoint* p : site.arcCase.GetSerialList())
            out[{p->m_dX, p->m_dY, p->m_dR}] = *p;
        return out;
    };
    const auto plain = search();
    messages.Clear();
    {
        CCalcArcReverseDlg dlg;
        dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        dlg.OnInitDialog();
        dlg.OnCrack();
    }
    ASSERT_EQ(site.arcCase.m_nCrackOn, 1);
    messages.Clear();
    const auto cracked = search();
    ASSERT_GT(cracked.size(), 50u);

    CSpStratum* unknown = static_cast<CSpStratum*>(site.Polygons()->GetAt(site.Index(true)));
    unknown->m_nRevFlag = 1;
    int changed = 0, checked = 0;
    for (const auto& [circle, arc] : cracked) {
        const auto it = plain.find(circle);
        if (it != plain.end()) // the refined arc of each search is its own
            changed += std::abs(it->second.m_dC0 - arc.m_dC0) > 1e-6;
        if (checked++ % 20 != 0 || !IsRepValue(arc.m_dC0))
            continue;
        const std::unique_ptr<CSpSlideFace> face = RepeatArcFace(arc);
        SpecifiedSlip s(site.cs, site.list.get(), face.get(),
                        SearchParams(site.cs, site.list.get(), site.arcCase));
        double c0 = 0.0, t0 = 0.0;
        ASSERT_TRUE(s.drv.KeisanReverse(&s.slices, &c0, &t0, 1.2));
        EXPECT_NEAR(c0, arc.m_dC0, 1e-9);
        EXPECT_NEAR(t0, arc.m_dTanFai0, 1e-9);
    }
    unknown->m_nRevFlag = 0;
    EXPECT_GT(changed, 10);
}

// Impounded-water search: at every level of both directions the least Fs with the crack differs from
// the crack-free one and is the specified-slip Fs of that level's least-Fs arc with the crack.
TEST(SearchCrack, ImpoundedWaterSearchMeetsTheSpecifiedSlipWithTheSameCrack) {
    ReservoirArcSite site;
    CUnitFilter::EnableSIUnit(1);
    InstallTansuiDialogs();
    CMessageBoxRecorder messages;
    CrackRunner runner(3);
    CCalcArcTansuiDlg dlg;
    dlg.SetData(&site.cs, site.list.get(), &site.tansui, &site.repeatList);
    dlg.SetSIUnit(TRUE);
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.OnCalcStart();
    std::vector<double> plain;
    for (int d : {0, 1})
        for (int i = 0; i < 5; ++i)
            plain.push_back(site.tansui.GetLevel(d, i)->m_dMinFsN);

    dlg.OnCrack();
    ASSERT_EQ(site.arcCase.m_nCrackOn, 1);
    EXPECT_EQ(site.tansui.IsResult(), 0);
    messages.Clear();
    dlg.OnCalcStart();
    ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    CCase* c = dlg.GetCaseCopy();
    for (int d : {0, 1}) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "direction " << d << " level " << i);
            CTansui* level = site.tansui.GetLevel(d, i);
            ASSERT_NE(level, nullptr);
            EXPECT_GT(std::abs(level->m_dMinFsN - plain[static_cast<size_t>(d * 5 + i)]), 1e-4);
            std::vector<CRepMeshPoint*> arcs;
            site.tansui.LevelArcs(level, arcs);
            ASSERT_GT(arcs.size(), static_cast<size_t>(level->m_nPos[0]));
            const std::unique_ptr<CSpSlideFace> face =
                RepeatArcFace(*arcs[static_cast<size_t>(level->m_nPos[0])]);
            CCaseCalcModel model;
            ASSERT_EQ(CCaseSection::Build(*c, site.list.get(), model, nullptr, nullptr, face.get()), 0);
            model.section.SetWaterLevel(site.tansui.GetTansuiData()->PondingLine(
                d, site.list.get(), c, level->m_dWL, level->m_dInitLevel, level->m_dResidualPercent));
            model.section.Prepare();
            CSliceList slices;
            ASSERT_EQ(site.tansui.GetTansuiData()->CreatePeculiarData(
                          d, &slices, model.section, model.slip, site.tansui.LevelParams(d, level->m_dWL)),
                      0);
            EXPECT_TRUE(slices.HasCrack());
            CCalcDriver drv;
            drv.SetDataPtr(&model.section, &model.slip);
            drv.CreateCalc(slices.Params());
            double fs = DVK_NODATA, fsQ = DVK_NODATA;
            drv.KeisanFs(&fs, &fsQ, &slices);
            EXPECT_NEAR(fs, level->m_dMinFsN, 1e-9);
        }
    }
}
