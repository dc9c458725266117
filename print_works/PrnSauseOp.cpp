/*
 * Writes the seepage analysis report by filling numbered text fields and then putting numbered
 * blocks of a form, so the fields a block shows must be set before its Put. LayoutSauseOp drives
 * it: it attaches a writer to the job, chooses the case, and runs the summary, conditions, result
 * list and unsaturated characteristics as the driver's print flags ask. The sections read the
 * seepage driver and the strata of the active topography through the same small accessors. Tables
 * share one paging scheme, RowRoom, which closes and reopens a table across pages. Graphs are not
 * drawn here; a figure is renamed so that its name tells DrawSauseFigure which layer to draw.
 */
#include "PrnSauseOp.h"

#include "ArcCase.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "PrnReport.h"
#include "SauseDriver.h"
#include "SauseGraph.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WorksNumbers.h"

namespace {

// Block ids are local to a form: "4" is the permeability row in kJ1 but the closing block of the
// strata mesh table in kJ3. An id must therefore always be changed together with its form.
const QString kResult = QStringLiteral("ShintouryuResult.zfm");
const QString kItiran = QStringLiteral("ShintouryuItiran.zfm");
const QString kJ1 = QStringLiteral("ShintouryuJouken1.zfm");
const QString kJ2 = QStringLiteral("ShintouryuJouken2.zfm");
const QString kJ3 = QStringLiteral("ShintouryuJouken3.zfm");
const QString kJ3H = QStringLiteral("ShintouryuJouken3_Haisui.zfm");
const QString kJ4 = QStringLiteral("ShintouryuJouken4.zfm");
const QString kJ4S = QStringLiteral("ShintouryuJouken4_Siki.zfm");
const QString kHuhowa = QStringLiteral("ShintouryuHuhowa.zfm");

using worksprint::Num;
using worksprint::RNum;

QString N(int i) {
    return QString::number(i);
}
// Fixed notation with trailing zeros kept, so F(2, 3) gives "2.000".
QString F(double v, int digits) {
    return QString::number(v, 'f', digits);
}
QString B(const char* id) {
    return QString::fromLatin1(id);
}

} // namespace

CPrnSauseOp::CPrnSauseOp() {
    SetUnit();
}

CSauseDriver* CPrnSauseOp::Driver() const {
    return m_pTaisakukou ? m_pTaisakukou->GetSauseDriver() : nullptr;
}

// The seepage driver's own condition list wins over the site's. Shapes are looked up through this
// list, so the strata, water level and specified strengths printed here all come from the same
// conditions.
CConditionList* CPrnSauseOp::List() const {
    const CSauseDriver* d = Driver();
    return d && d->m_pConditionList ? d->m_pConditionList : Site().pConditionList;
}

bool CPrnSauseOp::IsRepeatCase() const {
    return m_pCase && m_pCase->IsRepeatCaseSetting() != 0;
}

// Gives 0 when there is no case, no active topography or no polygon array, so loops over the
// strata simply do not run.
int CPrnSauseOp::GetTisoPolySize() const {
    auto* topo =
        m_pCase ? dynamic_cast<CSpTopograph*>(m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, List())) : nullptr;
    return topo && topo->GetPolyArray() ? topo->GetPolyArray()->GetSize() : 0;
}

// Null for an index out of range and for a polygon that is not a stratum. Callers loop to
// GetTisoPolySize() and skip nulls, while the printed number stays i + 1, so a skipped polygon
// leaves a gap in the numbering.
CSpStratum* CPrnSauseOp::GetTisoPoly(int i) const {
    auto* topo =
        m_pCase ? dynamic_cast<CSpTopograph*>(m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, List())) : nullptr;
    if (!topo || !topo->GetPolyArray() || i < 0 || i >= topo->GetPolyArray()->GetSize())
        return nullptr;
    return dynamic_cast<CSpStratum*>(topo->GetPolyArray()->GetAt(i));
}

// Splits a value into three texts because the exponent is printed in a field of its own. A
// mantissa of 1.5 with exponent -3 gives "1.500", "×10" and "-3"; with exponent 0 the last two are
// empty and just "1.500" shows.
void CPrnSauseOp::ExpTexts(double v, QString& mantissa, QString& multiplier, QString& exponent) {
    double m = 0;
    int e = 0;
    GetExpValue(RoundExpValue(v, 4), m, e);
    mantissa = F(m, 3);
    multiplier = e != 0 ? QStringLiteral("×10") : QString();
    exponent = e != 0 ? N(e) : QString();
}

// The first three arguments are field numbers, not values: SetExp(3, 4, 14, v) puts the mantissa
// in field 3, "×10" in 4 and the exponent in 14. All three are written each time, so an exponent
// from the previous row cannot remain.
void CPrnSauseOp::SetExp(int mantissa, int multiplier, int exponent, double v) {
    QString m, mul, e;
    ExpTexts(v, m, mul, e);
    SetItems(mantissa, multiplier, m, mul);
    SetItem(exponent, e);
}

QString CPrnSauseOp::FlowUnitText(int unit) {
    switch (unit) {
    case CSauseDriver::unitPerMin:
        return QStringLiteral("(m^3/min)");
    case CSauseDriver::unitPerHour:
        return QStringLiteral("(m^3/h)");
    case CSauseDriver::unitPerDay:
        return QStringLiteral("(m^3/day)");
    // Any unit other than per minute, hour or day is shown as a plain volume.
    default:
        return QStringLiteral("(m^3)");
    }
}

// The drain's own name is optional; when it is empty the layer's general name stands in.
// DrainGeology does the same with the soil name.
QString CPrnSauseOp::DrainName(const CStratumProp& layer) {
    return layer.m_strDrainName.isEmpty() ? layer.m_strName : layer.m_strDrainName;
}

QString CPrnSauseOp::DrainGeology(const CStratumProp& layer) {
    return layer.m_strDrainGeoName.isEmpty() ? layer.m_strSoilName : layer.m_strDrainGeoName;
}

// Null entries count as not in use. Callers test this first so that no page or heading is produced
// for an empty drain section.
bool CPrnSauseOp::AnyDrainInUse(const CSauseDriver& d) {
    for (const auto& layer : d.m_aDrain)
        if (layer && layer->m_bDrainUse)
            return true;
    return false;
}

// The index handed to fn is the position in the full drain list, not a running count. With layers
// 0 and 2 in use, fn gets 0 and 2, and the tables number them 1 and 3.
void CPrnSauseOp::ForEachDrainInUse(const CSauseDriver& d,
                                    const std::function<void(int, const CStratumProp&)>& fn) {
    for (size_t i = 0; i < d.m_aDrain.size(); ++i)
        if (const CStratumProp* p = d.m_aDrain[i].get(); p && p->m_bDrainUse)
            fn(static_cast<int>(i), *p);
}

// Collects the planned safety factors, seismic coefficient and method from wherever the search
// keeps them: the arc case's key for a repeated search, else the case itself. A repeat case whose
// driver has no arc case falls back to the case values. The check is seismic only if both the
// driver's quake flag and the key's or case's own setting are on.
CPrnSauseOp::Stability CPrnSauseOp::GetStability() const {
    const CSauseDriver* d = Driver();
    const bool flag = d && d->m_bQuake;
    if (IsRepeatCase() && d && d->m_pArcCase) {
        const CRepeateKey& key = d->m_pArcCase->GetKey();
        return {key.m_dPlanFsN, key.m_dPlanFsQ, key.m_dKh, key.m_nFormula, key.GetQuake() != 0 && flag};
    }
    if (!m_pCase)
        return {kNoData, kNoData, kNoData, -1, false};
    return {m_pCase->m_dPlanFs, m_pCase->m_dPlanFsQuake, m_pCase->m_dKh, m_pCase->m_nCalcKind,
            m_pCase->GetQuake() != 0 && flag};
}

// Call before putting a row, with the table's head already printed. If need does not fit, the
// order is foot, new page, head, so the part left behind is closed and the continued part has its
// captions. The caller still puts the final foot after its loop.
void CPrnSauseOp::RowRoom(const QString& form, const QString& head, const QString& foot, int need) {
    if (!IsShortOfSpace(need))
        return;
    Put(form, foot);
    NewPage(0, 0);
    Put(form, head);
}

// ---------------------------------------------------------------------------------------------
// Summary and result list

void CPrnSauseOp::PrintResult() {
    const CSauseDriver* d = Driver();
    if (!d)
        return;
    // Fields keep their text between blocks. Clearing them first leaves fields 5 to 8 blank when
    // the current step has no result or time entry, instead of showing what an earlier section
    // wrote.
    for (QString& field : *m_pFields)
        field.clear();
    // A negative step becomes a huge unsigned index here and fails both range checks below, just
    // like a step past the end. The two lists are checked separately because a step may exist
    // without a result.
    const size_t k = static_cast<size_t>(d->m_nCurrentStep);
    const CSauseDriver::TimeStep* step = k < d->m_aTimeStep.size() ? &d->m_aTimeStep[k] : nullptr;
    const CSauseResultSuii* result = k < d->m_aResult.size() ? d->m_aResult[k].get() : nullptr;
    const bool repeat = IsRepeatCase();
    const Stability s = GetStability();
    const bool quake = d->m_bQuake != 0;
    SetItem(0, d->m_nKind == 1 ? QStringLiteral("定常流解析") : QStringLiteral("非定常流解析"));
    SetItem(1, d->m_strRainName);
    SetItem(2, CCalcDriver::CalcNameFromID(s.method, -1, -1, -1));
    SetItem(3, repeat ? QStringLiteral("繰り返し円弧すべり") : QStringLiteral("指定すべり"));
    SetItem(4, RNum(quake ? s.planFsQ : s.planFsN, 6, 13, 1));
    if (result)
        SetItem(5, RNum(SauseGraph::StepFs(*d, d->m_nCurrentStep, repeat), 6, 13, 1));
    if (step) {
        SetItem(6, F(step->time, 2));
        SetItems(7, 8, F(step->qin, 3), F(step->qout, 3));
    }
    SetItem(9, FlowUnitText(d->m_nFlowUnit));
    SetItem(10, F(d->RainDurationHours(), 2));
    Put(kResult, B("0"));
}

void CPrnSauseOp::PrintItiran() {
    const CSauseDriver* d = Driver();
    if (!d)
        return;
    // A steady analysis has no time steps to list, so one fixed block replaces the table.
    if (d->m_nKind == 1) {
        Put(kItiran, B("10"));
        return;
    }
    if (IsShortOfSpace(7020))
        NewPage(0, 0);
    Put(kItiran, B("0"));
    if (d->m_aTimeStep.empty())
        return;
    const bool repeat = IsRepeatCase();
    // Two table layouts with the same columns for step, time and safety factor; the repeated
    // search uses blocks 1 to 3, which also take the arc's centre and radius from fields 2 to 4.
    const QString head = repeat ? B("1") : B("5"), row = repeat ? B("2") : B("6"),
                  foot = repeat ? B("3") : B("7");
    if (IsShortOfSpace(2400))
        NewPage(0, 0);
    Put(kItiran, head);
    for (size_t i = 0; i < d->m_aTimeStep.size(); ++i) {
        const CSauseResultSuii* r = i < d->m_aResult.size() ? d->m_aResult[i].get() : nullptr;
        // Steps without a result are left out, but the number printed is still the step's own:
        // results for steps 1 and 3 print as rows 1 and 3.
        if (!r)
            continue;
        if (repeat) {
            // For a repeated search the row describes the accepted arc of that step; a step with
            // no accepted arc has nothing to show and is skipped too.
            const CRepMeshPoint* arc = r->GetAcceptData();
            if (!arc)
                continue;
            SetItems(2, 3, F(arc->m_dX, 3), F(arc->m_dY, 3));
            SetItem(4, F(arc->m_dR, 3));
        }
        const double fs = SauseGraph::StepFs(*d, static_cast<int>(i), repeat);
        SetItems(0, 1, N(static_cast<int>(i) + 1), F(d->m_aTimeStep[i].time, 2));
        SetItems(5, 6, RNum(fs, 6, 13, 1), QString());
        RowRoom(kItiran, head, foot, 1320);
        Put(kItiran, row);
    }
    Put(kItiran, foot);
}

// ---------------------------------------------------------------------------------------------
// Conditions

void CPrnSauseOp::PrintJouken() {
    const CSauseDriver* d = Driver();
    if (!d)
        return;
    const bool steady = d->m_nKind == 1;
    Put(kJ1, steady ? B("1") : B("0"));
    Put(kJ1, B("2"));
    // permeabilities
    Put(kJ1, B("3"));
    const int n = GetTisoPolySize();
    for (int i = 0; i < n; ++i) {
        const CSpStratum* s = GetTisoPoly(i);
        if (!s)
            continue;
        RowRoom(kJ1, B("3"), B("5"), 1320);
        SetItems(0, 1, N(i + 1), s->GetPropString(0));
        SetItem(2, s->GetPropString(1));
        SetExp(3, 4, 14, s->GetPropValue(15));
        SetExp(5, 6, 16, s->GetPropValue(16));
        SetExp(7, 8, 18, s->GetPropValue(17));
        Put(kJ1, B("4"));
    }
    Put(kJ1, B("5"));
    if (IsShortOfSpace(2880))
        NewPage(0, 0);
    Put(kJ1, B("6"));
    if (!steady) {
        if (IsShortOfSpace(6540))
            NewPage(0, 0);
        Put(kJ1, B("7"));
    }
    // initial water level
    if (const CShape* wl = m_pCase ? m_pCase->GetActiveShape(SHAPE_WATERLEVEL, List()) : nullptr) {
        const int m = wl->GetSize();
        // Asks for room for the whole water-level table so that it starts on a fresh page rather
        // than splitting: 10 points need 360 * 10 + 9480 = 13080. A table longer than a page is
        // still split by RowRoom below.
        if (IsShortOfSpace(360 * m + 9480))
            NewPage(0, 0);
        Put(kJ1, B("10"));
        Put(kJ1, B("11"));
        const CDPoint left = wl->Left(), right = wl->Right();
        for (int j = 0; j < m; ++j) {
            const CDPoint p = *wl->GetAt(j);
            RowRoom(kJ1, B("11"), B("13"), 1320);
            QString x, y;
            FormatRound(p.x, 8, 33, x, 1);
            FormatRound(p.y, 8, 34, y, 1);
            SetItems(0, 1, N(j + 1), x);
            SetItem(2, y);
            // A point is marked fixed only if it coincides with the left or right end of the water
            // line and that end's flag is set; interior points get an empty text, which also wipes
            // the mark of the row before.
            const bool fixed = (p == left && d->m_bFixLeft) || (p == right && d->m_bFixRight);
            SetItem(3, fixed ? QStringLiteral("水位固定") : QString());
            Put(kJ1, B("12"));
        }
        Put(kJ1, B("13"));
    }
    // faces
    if (IsShortOfSpace(5520))
        NewPage(0, 0);
    SetItem(20, d->m_nFaceSet == 1
                    ? QStringLiteral("浸透しない面や浸出しない面を予め設定し、解析結果に反映する。")
                    : QStringLiteral("地表面全てに浸透・浸出があるものとして、解析結果に反映する。"));
    Put(kJ2, B("0"));
    if (d->m_nFaceSet == 1) {
        // Prints one face table from four consecutive blocks starting at first: title, head, row,
        // foot. The no-infiltration faces use 1 to 4 and the no-seepage faces 6 to 9. An empty
        // list prints nothing, not even its title.
        auto faces = [&](const std::vector<CSauseDriver::Face>& list, int first) {
            if (list.empty())
                return;
            const QString title = N(first), head = N(first + 1), row = N(first + 2), foot = N(first + 3);
            if (IsShortOfSpace(3600))
                NewPage(0, 0);
            Put(kJ2, title);
            Put(kJ2, head);
            for (size_t i = 0; i < list.size(); ++i) {
                const CSauseDriver::Face& f = list[i];
                RowRoom(kJ2, head, foot, 1320);
                SetItems(0, 5, N(static_cast<int>(i) + 1), f.area);
                SetItems(1, 2, F(f.xs, 3), F(f.ys, 3));
                SetItems(3, 4, F(f.xe, 3), F(f.ye, 3));
                Put(kJ2, row);
            }
            Put(kJ2, foot);
        };
        faces(d->m_aNoInfilFace, 1);
        faces(d->m_aNoSeepFace, 6);
    }
    // mesh
    if (IsShortOfSpace(1920))
        NewPage(0, 0);
    Put(kJ3, B("0"));
    if (IsShortOfSpace(3360))
        NewPage(0, 0);
    Put(kJ3, B("1"));
    Put(kJ3, B("2"));
    for (int i = 0; i < n; ++i) {
        const CSpStratum* s = GetTisoPoly(i);
        if (!s)
            continue;
        RowRoom(kJ3, B("2"), B("4"), 1320);
        SetItems(0, 1, N(i + 1), s->GetPropString(0));
        SetItems(2, 3, s->GetPropString(1), F(s->GetPropValue(21), 1));
        SetItem(4, F(s->GetPropValue(22), 1));
        Put(kJ3, B("3"));
    }
    Put(kJ3, B("4"));
    if (!d->m_aPartMesh.empty()) {
        if (IsShortOfSpace(3360))
            NewPage(0, 0);
        Put(kJ3, B("5"));
        Put(kJ3, B("6"));
        for (size_t i = 0; i < d->m_aPartMesh.size(); ++i) {
            const CSauseDriver::PartMesh& p = d->m_aPartMesh[i];
            RowRoom(kJ3, B("6"), B("8"), 1320);
            SetItems(0, 1, N(static_cast<int>(i) + 1), F(p.xs, 3));
            SetItems(2, 3, F(p.ys, 3), F(p.xe, 3));
            SetItems(4, 5, F(p.ye, 3), F(p.px, 3));
            SetItem(6, F(p.py, 3));
            Put(kJ3, B("7"));
        }
        Put(kJ3, B("8"));
    }
    if (!d->m_aAddPoint.empty()) {
        if (IsShortOfSpace(3360))
            NewPage(0, 0);
        Put(kJ3, B("9"));
        Put(kJ3, B("10"));
        for (size_t i = 0; i < d->m_aAddPoint.size(); ++i) {
            RowRoom(kJ3, B("10"), B("12"), 1320);
            SetItems(0, 1, N(static_cast<int>(i) + 1), F(d->m_aAddPoint[i].x, 3));
            SetItem(2, F(d->m_aAddPoint[i].y, 3));
            Put(kJ3, B("11"));
        }
        Put(kJ3, B("12"));
    }
    // Drain layers are reported for the unsteady analysis only, between the mesh tables and the
    // closing analysis block.
    if (!steady)
        PrintHaisui();
    if (IsShortOfSpace(8400))
        NewPage(0, 0);
    Put(kJ3, steady ? B("14") : B("13"));
    // The stability sheets that follow belong to the unsteady analysis; a steady report ends here.
    if (steady)
        return;
    SetItem(31, IsRepeatCase() ? QStringLiteral("繰り返し円弧によりすべり面の安定計算を実施する。")
                               : QStringLiteral("指定すべりによりすべり面の安定計算を実施する。"));
    NewPage(0, 0);
    Put(kJ4, B("0"));
    PrintStabilityFormula();
    PrintJibanTeisu();
    PrintStrength();
}

void CPrnSauseOp::PrintHaisui() {
    const CSauseDriver* d = Driver();
    if (!d || !AnyDrainInUse(*d))
        return;
    if (IsShortOfSpace(3360))
        NewPage(0, 0);
    Put(kJ3H, B("0"));
    Put(kJ3H, B("1"));
    // The drains are walked twice, first for permeability and storage values, then for position,
    // width and mesh. Both passes use the same list index as the number, so a layer carries the
    // same number in both tables.
    ForEachDrainInUse(*d, [this](int i, const CStratumProp& p) {
        SetItems(0, 1, N(i + 1), DrainName(p));
        SetItem(2, DrainGeology(p));
        SetExp(3, 4, 14, p.m_dKx);
        SetExp(5, 6, 16, p.m_dKy);
        SetExp(7, 8, 18, p.m_dSs);
        RowRoom(kJ3H, B("1"), B("3"), 1330);
        Put(kJ3H, B("2"));
    });
    Put(kJ3H, B("3"));
    if (IsShortOfSpace(3360))
        NewPage(0, 0);
    Put(kJ3H, B("5"));
    Put(kJ3H, B("6"));
    ForEachDrainInUse(*d, [this](int i, const CStratumProp& p) {
        SetItems(0, 1, N(i + 1), DrainName(p));
        SetItems(2, 3, F(p.m_dDrainX0, 3), F(p.m_dDrainY0, 3));
        SetItems(4, 5, F(p.m_dDrainX1, 3), F(p.m_dDrainY1, 3));
        SetItems(6, 7, F(p.m_dDrainWidth, 3), F(p.m_dMeshX, 1));
        SetItem(8, F(p.m_dMeshY, 1));
        RowRoom(kJ3H, B("6"), B("8"), 1330);
        Put(kJ3H, B("7"));
    });
    Put(kJ3H, B("8"));
}

void CPrnSauseOp::PrintStabilityFormula() {
    const Stability s = GetStability();
    SetItem(32, F(s.planFsN, 3));
    // the seismic values and their captions only for a seismic check
    SetItems(33, 5, s.seismic ? F(s.planFsQ, 3) : QString(), s.seismic ? F(s.kh, 3) : QString());
    // Captions are blanked along with their values, so an ordinary check shows no empty seismic
    // line.
    SetItems(48, 49, s.seismic ? QStringLiteral("地震時") : QString(),
             s.seismic ? QStringLiteral("設計水平震度 Kh") : QString());
    SetItem(47, m_strForceUnit);
    QString block;
    // Formula sheets come in pairs, the even block for the ordinary check and the next odd one for
    // the seismic check: method 9 gives "2" or "3". A new method needs its own pair in the form as
    // well as a case here.
    switch (s.method) {
    case 0:
        block = s.seismic ? B("1") : B("0");
        break;
    case 9:
        block = s.seismic ? B("3") : B("2");
        break;
    case 2:
        block = s.seismic ? B("5") : B("4");
        break;
    case 8:
        block = s.seismic ? B("7") : B("6");
        break;
    default:
        break; // no formula sheet for other methods
    }
    if (IsShortOfSpace(11220))
        NewPage(0, 0);
    Put(kJ4, B("1"));
    if (!block.isEmpty())
        Put(kJ4S, block);
}

void CPrnSauseOp::PrintJibanTeisu() {
    const int n = GetTisoPolySize();
    // Without strata the whole section is dropped, including the unit weight of water at its end.
    if (n == 0)
        return;
    if (IsShortOfSpace(3720))
        NewPage(0, 0);
    Put(kJ4, B("2"));
    SetItem(2, m_strForceUnit);
    Put(kJ4, B("3"));
    Put(kJ4, B("4"));
    for (int i = 0; i < n; ++i) {
        const CSpStratum* s = GetTisoPoly(i);
        if (!s)
            continue;
        SetItems(1, 0, s->GetPropString(0), Num(s->GetPropValue(3), 7, 16, 1));
        // The field order is reversed here: the stratum name goes to field 1 and its value to
        // field 0.
        RowRoom(kJ4, B("4"), B("6"), 1320);
        Put(kJ4, B("5"));
    }
    Put(kJ4, B("6"));
    QString gw;
    FormatRound(CCase::GetGanmaW(), 6, 38, gw, 1);
    SetItem(3, gw);
    Put(kJ4, B("7"));
}

void CPrnSauseOp::PrintStrength() {
    // The document's arc case takes precedence; the seepage driver's is used when the document has
    // none.
    const CArcCase* arc =
        m_pDoc && m_pDoc->GetArcCase() ? m_pDoc->GetArcCase() : (Driver() ? Driver()->m_pArcCase : nullptr);
    if (!arc)
        return;
    const int kind = arc->m_nStrengthType;
    // Only strength types 2, 4 and 5 have a table; for the others the section leaves no heading.
    if (kind != 2 && kind != 4 && kind != 5)
        return;
    if (IsShortOfSpace(3000))
        NewPage(0, 0);
    Put(kJ4, B("8"));
    SetItem(8, m_strForceUnit);
    Put(kJ4, B("9"));
    // Type 2 lists the strength of each stratum, one row apiece. Types 4 and 5 print a single row
    // from the condition list's specified pair, index 0 for type 4 and 1 for type 5.
    if (kind == 2) {
        const int n = GetTisoPolySize();
        for (int i = 0; i < n; ++i) {
            const CSpStratum* s = GetTisoPoly(i);
            if (!s)
                continue;
            RowRoom(kJ4, B("9"), B("11"), 1320);
            const double phi = s->GetPropValue(4);
            SetItems(0, 1, s->GetPropString(0), RNum(s->GetPropValue(5), 7, 3, 1));
            SetItems(2, 3, RNum(phi, 8, 10, 1), RNum(TanDeg(phi), 8, 11, 1));
            Put(kJ4, B("10"));
        }
        Put(kJ4, B("11"));
        return;
    }
    const CConditionList* list = List();
    const int set = kind == 4 ? 0 : 1;
    const double c = list ? list->m_dSpecC[set] : kNoData, phi = list ? list->m_dSpecFai[set] : kNoData;
    // The row is dropped only if both values are absent; one given value is enough to print it.
    if (c == kNoData && phi == kNoData)
        return;
    SetItems(1, 2, CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(c, 3), 3),
             CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(phi, 10), 10));
    SetItems(3, 0, CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(TanDeg(phi), 11), 11),
             kind == 4 ? QStringLiteral("指定値1") : QStringLiteral("指定値2"));
    Put(kJ4, B("10"));
    Put(kJ4, B("11"));
}

// ---------------------------------------------------------------------------------------------
// Unsaturated characteristics

void CPrnSauseOp::PrintHuhowa() {
    const CSauseDriver* d = Driver();
    const int n = GetTisoPolySize();
    if (!d || n == 0)
        return;
    // Each characteristic type owns two neighbouring curves: type 0 has curves 0 and 1, type 1 has
    // 2 and 3. A layer counts as having curves if either of the two holds a point.
    const int s = 2 * d->m_nSauType;
    auto hasCurves = [s](const CStratumProp& p) {
        return p.GetSauTokuseiSize(s) > 0 || p.GetSauTokuseiSize(s + 1) > 0;
    };
    for (int i = 0; i < n; ++i) {
        const CSpStratum* poly = GetTisoPoly(i);
        const CStratumProp* prop = poly ? poly->GetPropPtr() : nullptr;
        if (!prop)
            continue;
        SetItems(10, 11, poly->GetPropString(0), poly->GetPropString(1));
        SetItem(12, poly->GetPropString(18));
        if (prop->m_strSauName.isEmpty())
            return; // the strata after the first without characteristics are not printed
        if (!hasCurves(*prop))
            continue;
        // Stratum 0 uses the page the caller has just opened; later strata start their own.
        if (i > 0)
            NewPage(0, 0);
        Put(kHuhowa, B("0"));
        Put(kHuhowa, B("1"));
        // The number must be the zero-based polygon index: DrawSauseFigure reads it back from the
        // end of the name to find the stratum. Using i + 1, as the tables do, would draw the next
        // stratum's curves.
        RenameFigure(m_pEngine, QStringLiteral("不飽和浸透特性グラフ図"), N(i));
        PrintSauTokusei(prop);
    }
    if (!AnyDrainInUse(*d))
        return;
    NewPage(0, 0);
    for (size_t i = 0; i < d->m_aDrain.size(); ++i) {
        const CStratumProp* p = d->m_aDrain[i].get();
        if (!p)
            continue;
        SetItems(10, 11, DrainName(*p), DrainGeology(*p));
        SetItem(12, p->m_strSauName);
        if (p->m_strSauName.isEmpty() || !hasCurves(*p))
            continue;
        if (i > 0)
            NewPage(0, 0);
        Put(kHuhowa, B("11"));
        Put(kHuhowa, B("12"));
        // Here the number is the position in the full drain list, which DrawSauseFigure uses to
        // index the same list.
        RenameFigure(m_pEngine, QStringLiteral("排水層グラフ図"), N(static_cast<int>(i)));
        PrintSauTokusei(p);
    }
}

void CPrnSauseOp::PrintSauTokusei(const CStratumProp* prop) {
    if (!prop)
        return;
    const int t = prop->m_nSauType;
    const QString head = t == 1 ? B("3") : B("7"), row = t == 1 ? B("4") : B("8"),
                  foot = t == 1 ? B("5") : B("9");
    Put(kHuhowa, head);
    const int nA = prop->GetSauTokuseiSize(2 * t), nB = prop->GetSauTokuseiSize(2 * t + 1);
    // a curve without row i leaves the fields it fills empty: the exponent fields or field 5
    auto ClearCurve = [this](bool exponent) {
        if (exponent) {
            SetItems(2, 3, QString(), QString());
            SetItem(13, QString());
        } else {
            SetItem(5, QString());
        }
    };
    // The table has a fixed 30 rows, and the two curves may differ in length. With 2 points in A
    // and 5 in B, rows 3 to 5 show B alone and rows 6 to 30 just their number.
    for (int i = 0; i < 30; ++i) {
        SetItem(0, N(i + 1));
        // curve A: first value, and its second in exponent notation for type 1, else plain
        if (i < nA) {
            const CStratumProp::SAU_TOKUSEI v = prop->GetSauTokuseiData(2 * t, i);
            SetItem(1, F(v.a, 3));
            // The exponent fields and field 5 are shared by the curves and swap with the type:
            // type 1 puts A's second value in exponent form and B's in field 5, type 0 the
            // reverse. The tests for A and B must stay opposite, or one curve would overwrite the
            // other.
            if (t == 1)
                SetExp(2, 3, 13, v.b);
            else
                SetItem(5, F(v.b, 3));
        } else {
            SetItem(1, QString());
            ClearCurve(t == 1);
        }
        // curve B: the exponent notation for type 0
        if (i < nB) {
            const CStratumProp::SAU_TOKUSEI v = prop->GetSauTokuseiData(2 * t + 1, i);
            SetItem(4, F(v.a, 3));
            if (t == 0)
                SetExp(2, 3, 13, v.b);
            else
                SetItem(5, F(v.b, 3));
        } else {
            SetItem(4, QString());
            ClearCurve(t == 0);
        }
        Put(kHuhowa, row);
    }
    Put(kHuhowa, foot);
}

// ---------------------------------------------------------------------------------------------

bool LayoutSauseOp(CPrnReport& job) {
    // The engine must be started with the job's fields and form folder before anything is put, and
    // each way out after that calls SetEnd.
    CInsAll3* engine = job.GetEngine();
    engine->SetSpace(1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    CPrnSauseOp writer;
    writer.Attach(job);
    if (!writer.m_pTaisakukou)
        writer.m_pTaisakukou = job.GetWorks();
    CSauseDriver* d = writer.Driver();
    // A job without a seepage driver is not an error: it gives an empty layout and still reports
    // success.
    if (!d) {
        engine->SetEnd();
        return true;
    }
    // The seepage driver's case comes before the job's. DrawSauseFigure chooses in the same way,
    // so graphs and tables describe the same strata.
    writer.SetCase(d->m_pCase ? d->m_pCase : job.GetCase());
    bool printed = false;
    // Call before each section. The first one printed needs just the page head, later ones a new
    // page; with the summary off, the conditions become the first section and no blank page
    // precedes them.
    auto open = [&] {
        if (printed)
            writer.NewPage(0, 0);
        else
            writer.PutPageHead(0, 0);
        printed = true;
    };
    if (d->m_bPrintSummary && !d->IsTeijouKeisan()) {
        open();
        writer.PrintResult();
    }
    if (d->m_bPrintCondition) {
        open();
        writer.PrintJouken();
    }
    if (d->m_bPrintResultList) {
        open();
        writer.PrintItiran();
    }
    if (d->m_bPrintSauTokusei) {
        open();
        writer.PrintHuhowa();
    }
    engine->SetEnd();
    job.GrowOrientation();
    return true;
}
