// The C–φ back-calculation chapter of the stability report: the back-calculation cases of the case's
// C–φ record, the C–tanφ chart, the decided C, φ and tanφ and the check of every case with them; with
// a single case the worked derivation of the decided value instead.
//
// The chapter reads a copy of the record (the chart's own): building the chart refreshes the members'
// intercepts and the single-case derivation computes the record's C, and neither may reach the site.
#include "PrnStable.h"
#include "PrnStableSlice.h"
#include "PrnCFaiRecord.h"

#include "CFaiChart.h"
#include "ConditionList.h"
#include "MainFrm.h"
#include "Shapes.h"
#include "UnitFilter.h"

namespace {

const QString kCase = QStringLiteral("CFaiCase.zfm");
const QString kDec = QStringLiteral("CFaiDec.zfm");
const QString kDec2 = QStringLiteral("CFaiDec2.zfm");

using slicetext::NumBlank;
using slicetext::RoundBlank;

// Without a main frame the list stays empty; it is only used to look up the live cases behind the
// record's members.
std::vector<CCase*> OpenCases() {
    std::vector<CCase*> cases;
    if (CMainFrame* frame = CMainFrame::FindMainFrame())
        frame->GetCaseList(&cases, 1);
    return cases;
}

// Empty when the case has no active shape of that kind. The case table turns an empty water level
// into a dash but prints the other two names as they come.
QString ActiveName(const CCase* c, int kind) {
    const CShape* s = c->GetActiveShape(kind);
    return s ? s->GetName() : QString();
}

using CFaiRecord = CPrnCFaiRecord;

} // namespace

// With no case or no condition list nothing is loaded, so every user of the record tests rec
// before reading it. A nonzero result of SetFromCF counts as success, and rec then points into the
// chart held by this object, so it must not outlive it.
CPrnCFaiRecord::CPrnCFaiRecord(CCase* pCase, CConditionList* conditions) : list(conditions) {
    if (!pCase || !list)
        return;
    id = pCase->GetCFID(list);
    if (chart.SetFromCF(pCase, list, true) != 0) {
        rec = chart.GetCF();
    } else if (const SCF* site = list->GetCF(id)) {
        // a record without member cases: its values only
        chart.SetFromCases(nullptr, list, nullptr);
        // The values are copied into the chart's own record rather than pointing rec at the
        // site's, because the derivation later writes the given C through rec.
        rec = chart.GetCF();
        *rec = *site;
    }
}

// Equal safety factors win over the side. Otherwise side 0 gives "≦", side 1 gives "＞" and any
// other side leaves the text empty.
QString CPrnStable::FsRelationText(int equalFs, int side) {
    if (equalFs == 1)
        return QStringLiteral(" Fs＝");
    return side == 0 ? QStringLiteral(" Fs≦") : side == 1 ? QStringLiteral(" Fs＞") : QString();
}

// Both checks come before the title and the memo, so a case without slip points or without a C–φ
// number leaves no trace of the chapter.
void CPrnStable::PrintCFaiGyaku() {
    if (!HasSlipPoints(m_pCase))
        return;
    if (CaseCFID() == -1)
        return;
    m_strTitle = QStringLiteral("C、φ逆計算");
    PutCaseMemo(0);
    PrintCFaiGyakuCases();
}

// The count of the record's back-calculation cases picks the layout: two or more give the table
// and chart, exactly one the worked derivation, and none prints nothing.
void CPrnStable::PrintCFaiGyakuCases() {
    int n = 0;
    CaseCFID(&n);
    if (n > 1)
        PrintCFaiGyakuMulti();
    else if (n == 1)
        PrintCFaiGyakuSingle();
}

void CPrnStable::PrintCFaiGyakuMulti() {
    PrintCFaiCaseTable();
    PrintCFaiPicture();
    PutGyokan(1);
    PrintCFaiDec(false);
    NewPage(0);
    PrintCFaiCheck();
}

// Each step loads its own copy of the record, so the C that the derivation computes is not carried
// into the result block or the check. The chart is missing here because PrintCFaiDec2 ends with it
// on a new page.
void CPrnStable::PrintCFaiGyakuSingle() {
    PutGyokan(2);
    PrintCFaiDec2();
    PutGyokan(2);
    PrintCFaiDec(true);
    PutGyokan(1);
    PrintCFaiCheck();
}

void CPrnStable::PrintCFaiCaseTable() {
    CFaiRecord r(m_pCase, Conditions());
    if (!r.rec)
        return;
    PlaceBlock(kCase, QStringLiteral("5"));
    PutGyokan(2);
    PlaceBlock(kCase, QStringLiteral("0"));
    const std::vector<CCase*> open = OpenCases();
    const int n = r.Count();
    for (int i = 0; i < n; ++i) {
        const CCase* c = r.Member(i);
        QString number;
        FormatNum(i + 1, 3, 0, number, 0);
        SetItem(0, number);
        const QString name = r.list->GetRevCaseName(r.id, i);
        // A name of 21 characters goes to field 1, one of 20 to field 21. The other field is
        // emptied so that the previous row's name does not show again.
        const bool longName = name.size() > 20;
        SetItems(1, 21, longName ? name : QString(), longName ? QString() : name);
        // The shape names come from the open case, while the figures below come from the record's
        // copy of the member. A member that is not open still gets its row, with a notice in place
        // of the three names.
        if (const CCase* live = r.list->GetRevCasePtr(r.id, i, open)) {
            SetItem(2, ActiveName(live, SHAPE_TOPOGRAPH));
            const QString water = ActiveName(live, SHAPE_WATERLEVEL);
            SetItem(3, water.isEmpty() ? QStringLiteral("-") : water);
            SetItem(4, ActiveName(live, SHAPE_SLIDEFACE));
        } else {
            for (int f = 2; f <= 4; ++f)
                SetItem(f, QStringLiteral("情報なし"));
        }
        // The row is dropped but its number is used up, so the printed numbers keep matching the
        // member positions, as in the check.
        if (!c)
            continue;
        SetItem(5, NumBlank(c->m_dAssumeFs, 8, 38));
        SetItem(6, FsRelationText(r.rec->m_nEqualFs, c->m_nStableSide));
        SetItem(7, NumBlank(c->m_dPlanFs, 8, 14));
        SetItem(8, NumBlank(c->m_dFs, 8, 13));
        SetItem(9, NumBlank(c->m_dPr, 8, 25));
        SetItem(10, NumBlank(c->m_dPlanFsQuake, 8, 14));
        SetItem(11, NumBlank(c->m_dFsQuake, 8, 13));
        SetItem(12, NumBlank(c->m_dPrQuake, 8, 25));
        PlaceBlock(kCase, QStringLiteral("1"));
    }
    PlaceBlock(kCase, QStringLiteral("2"));
    PutGyokan(2);
    PlaceBlock(kCase, QStringLiteral("6"));
    if (n >= 15)
        NewPage(0);
    else
        PutGyokan(2);
}

void CPrnStable::PrintCFaiPicture() {
    // the frame "粘着力と内部摩擦角関係図" receives the chart of the case (page figures)
    PlaceBlock(QStringLiteral("Picture.zfm"), QStringLiteral("1"));
}

void CPrnStable::PrintCFaiDec(bool single) {
    CFaiRecord r(m_pCase, Conditions());
    if (!r.rec)
        return;
    SetItem(0, NumBlank(CUnitFilter::RoundUnit(r.rec->m_dC, 3), 8, 3));
    SetItem(1, RoundBlank(CUnitFilter::RoundUnit(r.rec->m_dFai, 10), 9, 10));
    // The tangent is taken from the stored φ, and only when φ is present; otherwise the no-data
    // value goes to the formatter instead of a tangent of it.
    SetItem(3,
            NumBlank(PrnPresent(r.rec->m_dFai) ? CUnitFilter::RoundUnit(TanDeg(r.rec->m_dFai), 11) : kNoData,
                     9, 11));
    SetItem(2, m_strForceUnit);
    PlaceBlock(kDec, single ? QStringLiteral("11") : QStringLiteral("10"));
    PlaceBlock(kDec, m_nCalcKind == CALC_PONDING ? QStringLiteral("8") : QStringLiteral("0"));
}

void CPrnStable::PrintCFaiCheck() {
    CFaiRecord r(m_pCase, Conditions());
    if (r.id == -1 || !r.rec)
        return;
    const int n = r.Count();
    bool allOk = true;
    for (int i = 0; i < n; ++i) {
        CCase* c = r.Member(i);
        if (!c)
            continue;
        // The state is set on the record's copy and is read back below to choose the formula
        // blocks, so it must come before SetSikiItems and GetFsSikiBlocks.
        c->SetQuake(IsPureSeismic() ? 2 : 0);
        if (n > 1) {
            SetItem(0, QStringLiteral("(%1) %2").arg(i + 1).arg(c->GetCaseName()));
            PlaceBlock(kDec, QStringLiteral("2"));
        }
        // the copies were taken before their cases were bound to the record: the check computes them
        // with the decided strength of the record
        c->SetCFID(r.id);
        SetSikiItems(c);
        // Has to follow SetSikiItems, which may fill these fields. With field 79 emptied the test
        // below cannot fail the case, which fits the closing verdict being left out for one case
        // or equal safety factors.
        if (n == 1 || r.rec->m_nEqualFs == 1) {
            SetItem(77, QString());
            SetItem(78, QString());
            SetItem(79, QString());
        }
        // The verdict is read back from the printed text of field 79, so a change to that wording
        // must be made here too.
        if (m_pFields && m_pFields->value(79) == QStringLiteral("...OUT"))
            allOk = false;
        const QString sheet = GetSikiFormName(r.rec->m_nCalcKind, r.rec->m_nPonding, 3);
        QString first, second;
        GetFsSikiBlocks(first, second, c->GetQuake() == 2 ? 1 : 0, c);
        PlaceBlock(sheet, first);
        PutGyokan(2);
    }
    if (n > 1 && r.rec->m_nEqualFs == 0)
        PlaceBlock(QStringLiteral("FsPrRuBun.zfm"), allOk ? QStringLiteral("11") : QStringLiteral("12"));
}

void CPrnStable::SetCFaiGyakuItems() {
    CFaiRecord r(m_pCase, Conditions());
    if (!r.rec)
        return;
    CCase* c0 = r.Member(0);
    // Runs before the fields are filled because, when φ is given, it stores the computed C in this
    // record copy, and field 11 prints it. A successful result also proves that the first member
    // c0 exists.
    const CPrnCFaiGyakuNumbers g = CFaiGyakuCalc(r, false);
    if (!g.ok)
        return;
    const double tanPhi = g.tanPhi;
    SetItem(0, NumBlank(CUnitFilter::RoundUnit(r.rec->m_dC, 3), 8, 3));
    SetItem(1, NumBlank(PrnPresent(tanPhi) ? CUnitFilter::RoundUnit(tanPhi, 11) : kNoData, 9, 11));
    SetItem(2, m_strForceUnit);
    SetItem(3,
            NumBlank(PrnPresent(r.rec->m_dFai) ? CUnitFilter::RoundUnit(TanDeg(r.rec->m_dFai), 11) : kNoData,
                     9, 11));
    SetItem(4, NumBlank(c0->m_dTanFai0, 9, 12));
    SetItem(5, NumBlank(c0->m_dC0, 10, 4));
    SetItem(6, RoundBlank(c0->m_dAssumeFs, 6, 13));
    SetItem(7, NumBlank(g.totalT, 11, 29));
    SetItem(8, NumBlank(g.totalS, 11, 28));
    SetItem(9, NumBlank(g.sumSC0, 11, 28));
    SetItem(10, NumBlank(g.sumSF0, 11, 22));
    SetItem(11, NumBlank(r.rec->m_dGivenC, 8, 3));
    SetItem(12, NumBlank(g.f0, 9, 9));
}

// Works on a copy of the first member and returns with ok unset when there is none. In the record,
// only the given C can change.
CPrnCFaiGyakuNumbers CPrnStable::CFaiGyakuCalc(CPrnCFaiRecord& r, bool roundGivenTan) const {
    CPrnCFaiGyakuNumbers g;
    CCase* c0 = r.rec ? r.Member(0) : nullptr;
    if (!c0)
        return g;
    CCase work(*c0);
    work.SetQuake(r.rec->m_nQuakeMode == 2 ? 2 : 0);
    auto calc = MakeCalc(&work, calcFs);
    g.seismic = calc->m_case.GetQuake() == 2;
    // the sums of the derivation (the force the back-calculated slices must supply and their base
    // length) come from the back-calculation at the case's assumed Fs
    calc->m_drv.KeisanReverse(&calc->m_list, nullptr, nullptr, c0->m_dAssumeFs);
    // The given value decides the unknown: with C entered the tangent is solved, otherwise C is
    // solved from the given φ. Both use the case's assumed Fs, and a missing φ makes C no-data
    // too.
    if (r.rec->m_nCEntered == 1) {
        g.tanPhi = calc->m_drv.KeisanTFFromC(&calc->m_list, r.rec->m_dGivenC, c0->m_dAssumeFs);
    } else {
        g.tanPhi = PrnPresent(r.rec->m_dGivenFai) ? TanDeg(r.rec->m_dGivenFai) : kNoData;
        // Rounding happens before C is solved, so the resulting C belongs to the rounded tangent
        // and not to the full one.
        if (roundGivenTan && PrnPresent(g.tanPhi))
            g.tanPhi = CUnitFilter::RoundUnit(g.tanPhi, 11);
        r.rec->m_dGivenC = PrnPresent(g.tanPhi)
                               ? calc->m_drv.KeisanCFromTF(&calc->m_list, g.tanPhi, c0->m_dAssumeFs)
                               : kNoData;
    }
    const CSliceList& list = calc->m_list;
    g.totalT = g.seismic ? list.GetTotalTTe() : list.GetTotalT();
    g.totalS = g.seismic ? list.GetTotalSe() : list.GetTotalS();
    g.sumSC0 = list.GetSumSC0();
    g.sumSF0 = list.GetSumSF0();
    g.f0 = list.GetF0();
    g.ok = true;
    return g;
}

// The ordinary kinds step k1, k3 and k4 by four for uniform strength: with C given and u 1 the
// result is k0 3, k1 4, k2 4, k3 6, k4 7; with φ given and u 0 it is 12, 1, 5, 2, 3. Ponding
// differs in k0 only.
void CPrnStable::CFaiDecBlockRule(int kind, int x, int u, int t, int& k0, int& k1, int& k2, int& k3,
                                  int& k4) {
    switch (kind) {
    // Here the type t replaces u, which has no effect. With φ given and t 2 the blocks are k0 12,
    // k1 6, k2 7, k3 8 and k4 14.
    case CALC_SHIN_JANBU:
        k0 = x == 1 ? 3 : 12;
        k1 = x == 1 ? t : t + 4;
        k2 = x == 1 ? 6 : 7;
        k3 = 8;
        k4 = t + 12;
        break;
    case CALC_JANBU:
        k0 = x == 1 ? 3 : 12;
        k1 = x == 1 ? 4 * u : 4 * u + 1;
        k2 = x == 1 ? 6 : 7;
        k3 = 4 * u + 2;
        k4 = 4 * u + 3;
        break;
    default:
        k0 = kind == CALC_PONDING ? (x == 1 ? 9 : 13) : (x == 1 ? 3 : 12);
        k1 = x == 1 ? 4 * u : 4 * u + 1;
        k2 = x == 1 ? 4 : 5;
        k3 = 4 * u + 2;
        k4 = 4 * u + 3;
        break;
    }
}

void CPrnStable::PrintCFaiDec2() {
    CFaiRecord r(m_pCase, Conditions());
    if (!r.rec)
        return;
    // Only a case whose strengths are all back-calculated counts as uniform; a mixed one takes the
    // same blocks and form as one with none.
    const int u = GetStrengthKind() == 1 ? 1 : 0;
    const int x = r.rec->m_nCEntered == 1 ? 1 : 0;
    const int t = r.rec->m_nShinJanbuType;
    const QString D = u == 1 ? kDec2 : kDec;
    const QString S = GetSikiFormName(r.rec->m_nCalcKind, r.rec->m_nPonding, 4);
    int k0 = 0, k1 = 0, k2 = 0, k3 = 0, k4 = 0;
    CFaiDecBlockRule(r.rec->m_nCalcKind, x, u, t, k0, k1, k2, k3, k4);
    SetCFaiGyakuItems();
    const auto num = [](int k) { return QString::number(k); };
    PlaceBlock(D, QStringLiteral("1"));
    PlaceBlock(S, num(k4));
    PutGyokan(2);
    PlaceBlock(D, num(k0));
    PutGyokan(2);
    PlaceBlock(S, num(k1));
    PlaceBlock(D, num(k2));
    PutGyokan(2);
    // Called only after the derivation blocks are placed: it and SetCFaiGyakuItems fill fields by
    // index, so an earlier call could replace derivation values those blocks still need.
    SetSikiItems();
    PlaceBlock(S, num(k3));
    // Types 2 and 0 each add a block of their own; any other type adds none.
    if (m_nCalcKind == CALC_SHIN_JANBU) {
        if (t == 2)
            PlaceBlock(S, QStringLiteral("10"));
        else if (t == 0)
            PlaceBlock(S, QStringLiteral("11"));
    }

    // the surcharge legend of the first case, in the writer's quake state
    if (CCase* c0 = r.Member(0)) {
        CCase work(*c0);
        // Set on a second copy, so the member of the record keeps its own state.
        work.SetQuake(GetQuake());
        auto calc = MakeCalc(&work, calcFs);
        PutOverLoadLegend(calc.get(), r.rec->m_nCalcKind, 3000, 3400, false);
    }
    NewPage(0);
    PrintCFaiPicture();
}
