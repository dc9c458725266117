// The safety-factor chapter of the stability report with its second half, the required restraint
// force: for every quake state the worked formula of Fs with the case's numbers, then on a new page
// the formula of Pr for every state that has a planned safety factor; and the variant that the
// repeated-arc C–φ report prints for one arc.
#include "PrnStable.h"

#include "PrnInputTables.h"

#include "ArcCase.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "InsAll3.h"
#include "RepMesh.h"
#include "UnitFilter.h"
#include "Site.h"

using namespace prninput;

namespace {

// The forms are named by file, and the second argument of PlaceBlock picks the numbered block
// inside; a text such as "2,7" names two blocks at once.
const QString kRuBun = QStringLiteral("FsPrRuBun.zfm");
const QString kSlideSum = QStringLiteral("SlideSum.zfm");
const QString kFill = QStringLiteral("FillJouken.zfm");
const QString kShinJanbu2 = QStringLiteral("ShinJanbu2.zfm");
const QString kSetumei = QStringLiteral("SetumeiT.zfm");
const QString kLegend = QStringLiteral("LegendOverLoad.zfm");

QString Block(int n) {
    return QString::number(n);
}

} // namespace

// The kinds listed here get the opening block and the slice sum table in PrintFsPrRuBun, and the
// sum table in PrintCFaiEnko; kinds 3 to 6 go straight on to their formula.
bool IsFelleniusFamily(int calcKind) {
    return calcKind == 0 || calcKind == 1 || calcKind == 2 || calcKind == 7 || calcKind == 8 || calcKind == 9;
}

// Tells whether the surcharge legends are needed. A new calculation is made per call, so callers
// with several branches keep the answer in a local. The loads must be computed on its list before
// that same list is asked about them; when no calculation can be made the answer is false and the
// legends are left out.
bool CPrnStable::HasSurcharge() {
    auto calc = MakeCalc(nullptr, calcFs);
    if (!calc)
        return false;
    calc->m_list.CalcKaju(Site().pConditionList, &calc->m_case);
    return calc->m_list.IsKajuExist(GetQuake()) != 0;
}

// Keeps a legend in one piece: the caller passes the height the next block needs, and the legend
// goes to a new page when that is not left, otherwise two lines below the text before it.
void CPrnStable::PutSpaceRule(int n) {
    if (IsShortOfSpace(n))
        NewPage(0, 0);
    else
        PutGyokan(2);
}

// Prints the ordinary formula, the seismic one or both. With both, the ordinary pass runs with
// full = 0, so that the explanations common to the two follow once, after the seismic formula. The
// restraint force part repeats this pattern, but there a state also needs its own planned safety
// factor.
void CPrnStable::PrintFsPr() {
    if (!m_pCase)
        return;
    m_strTitle = QStringLiteral("安全率計算");
    PutCaseMemo(0);
    PrintFsPrRuBun();
    PutGyokan(1);
    const bool seismic = GetQuake() != 0;
    if (IsPureSeismic()) {
        SetSikiItems();
        PlaceBlock(kRuBun, QStringLiteral("8"));
        PrintFsSiki(1, 1);
    } else {
        m_strTitle = QStringLiteral("常時");
        if (seismic)
            PutMidasi(0);
        PlaceBlock(kRuBun, seismic ? QStringLiteral("7") : QStringLiteral("2"));
        // Nothing else follows the formula here when a seismic pass comes next; that pass prints
        // the rest with full = 1.
        PrintFsSiki(0, seismic ? 0 : 1);
        if (seismic) {
            PutGyokan(1);
            m_strTitle = QStringLiteral("地震時");
            PutMidasi(0);
            PlaceBlock(kRuBun, QStringLiteral("8"));
            PrintFsSiki(1, 1);
        }
    }

    // required restraint force
    const bool n = isvalids(m_pCase->m_dPlanFs);
    // A planned seismic factor that is stored in a case without a quake state is ignored.
    const bool q = seismic && isvalids(m_pCase->m_dPlanFsQuake);
    // Leaving before NewPage avoids a titled page without a formula. Quake state 2 has no ordinary
    // pass, so an ordinary planned factor alone is not enough there.
    if ((!n && !q) || (m_pCase->GetQuake() == 2 && !q))
        return;
    NewPage(0, 0);
    m_strTitle = QStringLiteral("必要抑止力計算");
    PutCaseMemo(0);
    if (IsPureSeismic()) {
        if (q) {
            PlaceBlock(kRuBun, QStringLiteral("10"));
            PrintPrSiki(1, 1);
        }
        return;
    }
    if (n) {
        m_strTitle = QStringLiteral("常時");
        if (q)
            PutMidasi(0);
        // Block 9 introduces the first of two formulas and block 3 a single one. With quake state
        // 1 and just the ordinary factor planned, n is true and q false: block 3 is placed and the
        // formula is printed in full.
        PlaceBlock(kRuBun, q ? QStringLiteral("9") : QStringLiteral("3"));
        PrintPrSiki(0, q ? 0 : 1);
    }
    if (q) {
        if (n)
            PutGyokan(1);
        m_strTitle = QStringLiteral("地震時");
        if (n)
            PutMidasi(0);
        PlaceBlock(kRuBun, QStringLiteral("10"));
        PrintPrSiki(1, 1);
    }
}

// Prints what precedes the formulas: the opening block, the water conditions where the kind works
// with them, then the sums per soil group that the formula's totals come from.
void CPrnStable::PrintFsPrRuBun() {
    if (IsFelleniusFamily(m_nCalcKind))
        PlaceBlock(kRuBun, m_pCase->GetQuake() == 1 ? QStringLiteral("6") : QStringLiteral("1"));
    if (m_nCalcKind == CALC_PONDING || (m_nCalcKind == CALC_TSCHEBOTARIOFF && m_pCase->m_bWaterFill == 1)) {
        PrintFillJouken();
        PutGyokan(2);
    }
    if (IsFelleniusFamily(m_nCalcKind))
        PrintSlideSum();
}

// The block depends on the state: 0 without a quake, and with one 2 for CALC_TSCHEBOTARIOFF or a
// filldam and 1 for the rest. The three values are set before that choice, so the blocks can share
// them.
void CPrnStable::PrintFillJouken() {
    SetItem(0, NB(m_pCase->m_dWL, 8, 34));
    SetItem(1, NB(m_pCase->m_dPondLambda, 7, 2));
    SetItem(2, NB(m_pCase->m_dKh, 7, 21));
    if (GetQuake() == 0)
        PlaceBlock(kFill, QStringLiteral("0"));
    else if (m_nCalcKind == CALC_TSCHEBOTARIOFF || IsTansuiFilldam())
        PlaceBlock(kFill, QStringLiteral("2"));
    else
        PlaceBlock(kFill, QStringLiteral("1"));
}

// Prints one row per group of slices with the same C and φ. GroupSliceByCFai has to run first
// because the count and m_aCFaiGroup are its results; without groups not even the head is printed.
void CPrnStable::PrintSlideSum() {
    GroupSliceByCFai();
    const int n = GetCFaiSliceCount();
    if (n <= 0)
        return;
    SetSikiItems();
    const int quake = m_pCase->GetQuake();
    // The table's variants lie four blocks apart: head, row, row for quake state 1, foot. Without
    // the water column and with three groups b is 8 + 4 = 12, so the head is 12, the foot 15, and
    // the row 14 for quake state 1 or 13 otherwise.
    const int b = (IsWaterShown() ? 0 : 8) + (n != 1 ? 4 : 0);
    const QString head = Block(b), row = Block(quake == 1 ? b + 2 : b + 1), foot = Block(b + 3);
    if (quake == 1)
        PlaceBlock(QStringLiteral("Genba.zfm"), QStringLiteral("2"), 0);
    SetItem(47, m_strForceUnit);
    PlaceBlock(kSlideSum, head);
    int rows = 0;
    for (int i = 0; i < n; ++i) {
        const RESULTSLICE& g = m_aCFaiGroup[static_cast<size_t>(i)];
        QString number;
        FormatNum(i + 1, 4, 0, number, 0);
        SetItem(50, number);
        SetItem(13, RB(CUnitFilter::RoundUnit(g.dPhi, 10), 8, 10));
        // The tangent is taken from the group's own angle, not from the rounded one set just
        // above, so it need not match the tangent of the printed angle.
        SetItem(14, RB(TanDeg(g.dPhi), 8, 11));
        SetItem(15, RB(CUnitFilter::RoundUnit(g.dC, 3), 8, 3));
        SetItem(16, N(g.dL, 8, 22));
        SetItem(17, N(g.GetN(false), 9, 24));
        SetItem(18, N(g.dU, 9, 31));
        SetItem(0, N(g.dSN, 11, 28));
        SetItem(1, N(g.GetT(false), 11, 29));
        const QString nq = N(g.GetNNe(), 9, 24), sq = N(g.dSQ, 11, 28), tq = N(g.GetTTe(), 11, 29);
        // Quake state 2 uses the same row block as state 0, so its seismic N, S and T replace the
        // ordinary ones in items 17, 0 and 1. Otherwise they go to items of their own, which lets
        // the row of state 1 show both sets.
        if (quake == 2) {
            SetItem(17, nq);
            SetItem(0, sq);
            SetItem(1, tq);
        } else {
            SetItem(19, nq);
            SetItem(5, sq);
            SetItem(6, tq);
        }
        // a long table goes on on the next page under its head again
        if (rows >= 20) {
            // The test comes before the row is placed, so a table of exactly 20 groups ends on its
            // page and the 21st group is the first row of the next.
            PlaceBlock(kSlideSum, foot);
            NewPage(0, 0);
            if (GetQuake() != 0)
                PlaceBlock(QStringLiteral("Genba.zfm"), QStringLiteral("2"), 0);
            SetItem(47, m_strForceUnit);
            PlaceBlock(kSlideSum, head);
            rows = 0;
        }
        PlaceBlock(kSlideSum, row);
        ++rows;
    }
    PlaceBlock(kSlideSum, foot);
}

// Turns the calculation kind and its options into block numbers without touching any member. q is
// 0 for the ordinary and 1 for the seismic formula; first is the formula itself, second the block
// PrintFsSiki places later when it prints in full. An unknown kind leaves both texts empty.
void CPrnStable::FsSikiBlockRule(int kind, int q, bool groups, bool uOff, int raLayout, int quake,
                                 bool crackWater, int shinJanbuType, QString& first, QString& second) {
    const int g = groups ? 1 : 0;
    const int u = uOff ? 6 : 0;
    first.clear();
    second.clear();
    switch (kind) {
    case 0:
    case 2:
    case 7:
    case 8:
    case 9:
        // With q = 1, several groups and the pore pressure switched off this gives 1 + 2 + 6 = 9,
        // and second becomes 5.
        first = Block(q + 2 * g + u);
        second = Block(q + 4);
        break;
    case 1:
        // The same step for groups, but uOff has no influence on this kind.
        first = Block(q + 2 * g);
        second = Block(q + 4);
        break;
    case 3:
        // The layout matters just for a single group: with q = 0 that is block 0 for layout 0 and
        // block 7 for another one, while several groups give block 2 in both.
        first = raLayout == 0 ? Block(q + 2 * g) : Block(g ? q + 2 : q + 7);
        second = quake == 2 ? Block(14) : Block(q + 4);
        break;
    case 4:
        first = Block(q);
        second = Block(q + 2);
        break;
    case 5:
        // the water in the crack gives the external water force Q
        first = Block(q);
        // Two blocks in one text: q = 1 with water in the crack gives "3,7".
        second = QStringLiteral("%1,%2").arg(q + 2).arg(crackWater ? 7 : 6);
        break;
    case 6:
        // Types 0 to 3 step by two, so type 3 with q = 1 gives block 7, and second is 9.
        first = Block(q + 2 * shinJanbuType);
        second = Block(q + 8);
        break;
    default:
        break;
    }
}

// The counterpart for Pr. CALC_SHIN_JANBU needs three blocks: q = 1, bunbo = 1 and type 2 give p1
// = 3, p2 = 9 and p3 = 13. Other kinds have no middle block, which p2 = -1 says; for them p3 is q
// + 6, or 12 in quake state 2.
void CPrnStable::PrSikiBlockRule(int kind, int q, int bunbo, int raLayout, int quake, int shinJanbuType,
                                 int& p1, int& p2, int& p3) {
    p1 = q + 2 * bunbo;
    if (kind == CALC_FELLENIUS_RA && raLayout != 0)
        p1 += 8;
    p2 = -1;
    if (kind == CALC_SHIN_JANBU) {
        p2 = q + 2 * shinJanbuType + 4;
        p3 = q + 12;
    } else {
        p3 = quake == 2 ? 12 : q + 6;
    }
}

// Collects the inputs of FsSikiBlockRule from the given case, or from the current one when pCase
// is null. The slices are regrouped for that case right before the count is read, so the choice
// between one and several groups cannot come from an earlier grouping.
void CPrnStable::GetFsSikiBlocks(QString& first, QString& second, int q, CCase* pCase) {
    CCase* c = pCase ? pCase : m_pCase;
    first.clear();
    second.clear();
    if (!c)
        return;
    GroupSliceByCFai(c);
    const bool groups = GetCFaiSliceCount() > 1;
    const bool uOff = m_nPrintMode == 2 && !c->IsEnableU();
    // Other kinds ignore the layout, so the recalculation that yields it is left out for them.
    const int ra = m_nCalcKind == CALC_FELLENIUS_RA ? RecalcFsPr(c) : 0;
    FsSikiBlockRule(m_nCalcKind, q, groups, uOff, ra, c->GetQuake(), c->m_bCrackWater != 0, m_nShinJanbuType,
                    first, second);
}

// Places the formula and, when full is set, the explanations and legends below it. Ponding,
// CALC_TSCHEBOTARIOFF and CALC_SHIN_JANBU have their own order of blocks and return early; the
// remaining kinds share the last part.
void CPrnStable::PrintFsSiki(int q, int full) {
    SetSikiItems();
    QString a, b;
    GetFsSikiBlocks(a, b, q);
    const bool surcharge = HasSurcharge();
    const bool seismic = GetQuake() != 0;
    const QString f = GetSikiFormName(m_nCalcKind, m_nTansuiType, 0);
    const int t = m_nShinJanbuType;
    PlaceBlock(f, a);
    if (!full)
        return;
    if (m_nCalcKind == CALC_PONDING || m_nCalcKind == CALC_TSCHEBOTARIOFF) {
        if (m_nCalcKind == CALC_TSCHEBOTARIOFF ||
            (m_nCalcKind == CALC_PONDING && (IsTansuiStandardWater() || (q == 1 && IsTansuiFilldam()))))
            NewPage(0, 0);
        else
            PutGyokan(2);
        PlaceBlock(f, m_nCalcKind == CALC_PONDING ? QStringLiteral("6") : QStringLiteral("10"));
        // For a filldam the break moves with the state: before block 6 when q is 1, here after it
        // when q is 0.
        if (m_nCalcKind == CALC_PONDING && q == 0 && IsTansuiFilldam())
            NewPage(0, 0);
        else
            PutGyokan(1);
        PlaceBlock(f, b);
        if (m_nCalcKind == CALC_TSCHEBOTARIOFF && surcharge) {
            PutSpaceRule(seismic ? 5700 : 2700);
            PlaceBlock(kLegend, seismic ? QStringLiteral("8") : QStringLiteral("7"));
        }
        return;
    }
    if (m_nCalcKind == CALC_SHIN_JANBU) {
        PutGyokan(1);
        // Type 2 is the longest and is split by page. For q = 0 the order is 12, the type's block,
        // 11, new page, then the rest; for q = 1 the page turns after 12 and again after 15.
        if (t == 2) {
            PlaceBlock(f, QStringLiteral("12"));
            if (q == 1)
                NewPage(0, 0);
        }
        PlaceBlock(kShinJanbu2, Block(t + 1), 0);
        PlaceBlock(f, QStringLiteral("11"));
        if (t == 2) {
            if (q == 0)
                NewPage(0, 0);
            // With a surcharge the explanation comes from the other form, which has separate
            // blocks with and without a quake.
            if (!surcharge)
                PlaceBlock(f, QStringLiteral("14"));
            else
                PlaceBlock(kShinJanbu2, seismic ? QStringLiteral("9") : QStringLiteral("8"));
            if (q == 1)
                PlaceBlock(f, QStringLiteral("10"));
            PlaceBlock(f, QStringLiteral("15"));
            if (q == 1)
                NewPage(0, 0);
        }
        if (t == 0) {
            if (!surcharge)
                PlaceBlock(f, QStringLiteral("13"));
            else
                PlaceBlock(kShinJanbu2, seismic ? QStringLiteral("7") : QStringLiteral("6"));
            if (q == 1)
                NewPage(0, 0);
        }
        PlaceBlock(f, b);
        if (t == 1 || t == 3)
            PlaceBlock(kShinJanbu2, QStringLiteral("0"));
        if (surcharge) {
            PutSpaceRule(5000);
            PlaceBlock(kLegend,
                       t == 2 ? QStringLiteral("2") : (t == 0 ? QStringLiteral("1") : QStringLiteral("0")));
        }
        return;
    }
    // In quake state 1 the page already holds two formulas, so the explanations start on a new
    // one.
    if (m_pCase->GetQuake() == 1)
        NewPage(0, 0);
    else
        PutGyokan(1);
    if (m_nCalcKind == CALC_JANBU) {
        CStableCalc probe(*m_pCase);
        probe.m_case.m_nCalcKind = m_nCalcKind;
        // HasCrack is asked of a slice list built just for this question, so the kind and the
        // slices have to be set first.
        probe.m_list.SetSliceArray(Site().pConditionList, &probe.m_case, nullptr, nullptr, nullptr);
        PlaceBlock(f, probe.m_list.HasCrack() ? QStringLiteral("5") : QStringLiteral("4"), 0);
    }
    PlaceBlock(f, b);
    if (m_nCalcKind == CALC_FELLENIUS_RA)
        PlaceBlock(f, QStringLiteral("6"));
    // These notes belong to the seismic formula; block 9 stands for quake state 2 and block 5 for
    // state 1, where an ordinary formula was printed too.
    if (q == 1) {
        if (m_nCalcKind == CALC_BISHOP) {
            PlaceBlock(kSetumei, QStringLiteral("6"));
            PlaceBlock(kSetumei, QStringLiteral("7"));
        } else if (m_nCalcKind != CALC_FELLENIUS_RA && m_nCalcKind != CALC_JANBU &&
                   m_nCalcKind != CALC_FELLENIUS_LAND) {
            PlaceBlock(kSetumei, m_pCase->GetQuake() == 2 ? QStringLiteral("9") : QStringLiteral("5"));
        }
    }
    if (!surcharge)
        return;
    // The height given to PutSpaceRule goes with the legend placed after it, so the two have to
    // change together.
    switch (m_nCalcKind) {
    case CALC_BISHOP:
        PutSpaceRule(4000);
        PlaceBlock(kLegend, seismic ? QStringLiteral("10") : QStringLiteral("9"));
        break;
    case CALC_JANBU:
        PutSpaceRule(3400);
        PlaceBlock(kLegend, QStringLiteral("0"));
        break;
    case CALC_FELLENIUS_LAND:
        PutSpaceRule(seismic ? 6400 : 2700);
        PlaceBlock(kLegend, seismic ? QStringLiteral("6") : QStringLiteral("3"));
        break;
    default:
        PutSpaceRule(seismic ? 6800 : 2700);
        PlaceBlock(kLegend, seismic ? QStringLiteral("4") : QStringLiteral("3"));
        break;
    }
}

// Works like PrintFsSiki for the restraint force, with the form chosen by the last argument 1 and
// the blocks by PrSikiBlockRule.
void CPrnStable::PrintPrSiki(int q, int full) {
    const int t = m_nShinJanbuType;
    int p1 = 0, p2 = -1, p3 = 0;
    PrSikiBlockRule(m_nCalcKind, q, m_nBunbo, m_nCalcKind == CALC_FELLENIUS_RA ? RecalcFsPr() : 0,
                    m_pCase->GetQuake(), t, p1, p2, p3);
    SetSikiItems();
    const QString f = GetSikiFormName(m_nCalcKind, m_nTansuiType, 1);
    PlaceBlock(f, Block(p1));
    if (!full)
        return;
    if (m_nCalcKind == CALC_FELLENIUS_RA && q != 0 && m_pCase->GetQuake() != 2)
        NewPage(0, 0);
    // p2 is -1 for the other kinds and must not reach PlaceBlock.
    if (m_nCalcKind == CALC_SHIN_JANBU)
        PlaceBlock(f, Block(p2), 0);
    PutGyokan(2);
    PlaceBlock(f, Block(p3));
    if (m_nCalcKind == CALC_SHIN_JANBU && t == 2)
        PlaceBlock(f, QStringLiteral("14"));
    if (m_nCalcKind == CALC_SHIN_JANBU && t == 0)
        PlaceBlock(f, QStringLiteral("15"));
    if (!HasSurcharge())
        return;
    const bool seismic = GetQuake() != 0;
    const int k = m_nCalcKind;
    if (k == CALC_BISHOP) {
        PutSpaceRule(4000);
        PlaceBlock(kLegend, seismic ? QStringLiteral("10") : QStringLiteral("9"));
    } else if (k == CALC_SHIN_JANBU && t == 0) {
        PutSpaceRule(5000);
        PlaceBlock(kLegend, QStringLiteral("1"));
    } else if (k == CALC_JANBU || k == CALC_SHIN_JANBU) {
        PutSpaceRule(3400);
        PlaceBlock(kLegend, QStringLiteral("0"));
    } else if (!seismic) {
        PutSpaceRule(2700);
        if (k == 0 || k == 2 || k == 3 || k == 8 || k == 9)
            PlaceBlock(kLegend, QStringLiteral("3"));
        else if (k == CALC_TSCHEBOTARIOFF)
            PlaceBlock(kLegend, QStringLiteral("7"));
    } else if (k == 0 || k == 2 || k == 3 || k == 8) {
        PutSpaceRule(6800);
        PlaceBlock(kLegend, QStringLiteral("4"));
    } else if (k == CALC_FELLENIUS_LAND) {
        PutSpaceRule(6400);
        PlaceBlock(kLegend, QStringLiteral("6"));
    } else if (k == CALC_TSCHEBOTARIOFF) {
        PutSpaceRule(5700);
        PlaceBlock(kLegend, QStringLiteral("8"));
    }
}

// Prints one arc: with withCFai the back-calculated tan φ, φ and C come first and the arc is the
// mesh point of least Fs, otherwise it is the selected mesh point. A missing arc case or point
// passes kNoData for its values and does not stop the page.
void CPrnStable::PrintCFaiEnko(bool withCFai) {
    CArcCase* arc = m_pDoc ? m_pDoc->GetArcCase() : nullptr;
    if (!m_pCase)
        return;
    const CRepMeshPoint* point = nullptr;
    if (withCFai) {
        m_strTitle = QStringLiteral("C、φ逆計算");
        PutCaseMemo(0);
        PlaceBlock(QStringLiteral("CFaiCase.zfm"), QStringLiteral("8"));
        PlaceBlock(QStringLiteral("EnkoKekka2.zfm"), QStringLiteral("10"));
        PutGyokan(1);
        SetItem(1, NB(arc ? arc->m_dDecTanFai : kNoData, 9, 11));
        SetItem(3, NB(arc ? arc->m_dDecFai : kNoData, 9, 10));
        SetItem(11, NB(arc ? arc->m_dDecC : kNoData, 8, 3));
        SetItem(2, m_strForceUnit);
        PlaceBlock(QStringLiteral("CFaiRelay.zfm"), QStringLiteral("3"));
        if (m_pEngine)
            m_pEngine->SetReturn();
        point = arc ? arc->GetMinFsMeshPoint() : nullptr;
    } else {
        point = arc ? arc->GetSelMeshPoint() : nullptr;
    }
    SetItem(1, RB(point ? point->m_dX : kNoData, 8, 33));
    SetItem(2, RB(point ? point->m_dY : kNoData, 8, 33));
    SetItem(3, RB(point ? point->m_dR : kNoData, 8, 33));
    PlaceBlock(kRuBun, QStringLiteral("14"));
    if (m_nCalcKind == CALC_PONDING || (m_nCalcKind == CALC_TSCHEBOTARIOFF && m_pCase->m_bWaterFill == 1)) {
        PrintFillJouken();
        PutGyokan(2);
    }
    if (IsFelleniusFamily(m_nCalcKind))
        PrintSlideSum();
    PutGyokan(1);
    const bool pure = IsPureSeismic();
    // A single formula is printed in full, so a case that is not purely seismic shows its ordinary
    // formula here without the seismic pass that PrintFsPr adds.
    PlaceBlock(kRuBun, pure ? QStringLiteral("8") : QStringLiteral("2"));
    PrintFsSiki(pure ? 1 : 0, 1);
}
