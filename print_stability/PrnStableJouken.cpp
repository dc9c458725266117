// The calculation-conditions chapter of the stability report: unit weights of the strata and of water,
// the strength used and how it was obtained, the basic formulas of the method with the surcharge
// legend, and the required safety factors with their reference standards.
#include "PrnStable.h"
#include "PrnStableSlice.h"

#include "ArcCase.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "SelectBunkenDlg.h"
#include "Shapes.h"
#include "Takuchi.h"
#include "UnitFilter.h"
#include "Site.h"

#include <cmath>

namespace {

// Lays out the chapter on a running line count, m_dLine, which the sections advance by hand and
// compare with a page limit before larger blocks and table rows. PrintKeisanJoukenBody sets shared
// form fields first, then runs the sections in print order; residential land has its own formula
// section and no safety-factor section. BackCalcArc, GetStrengthKind and CaseCFID steer both the
// strength and the safety-factor text, so the two describe the same source of strength.
const QString kReport = QStringLiteral("CFaiReport.zfm");
const QString kReport2 = QStringLiteral("CFaiReport2.zfm");
const QString kReport3 = QStringLiteral("CFaiReport3.zfm");
const QString kTisou = QStringLiteral("InpTisou.zfm");
const QString kKnown = QStringLiteral("CFaiKnown.zfm");
const QString kLegend = QStringLiteral("LegendOverLoad.zfm");

using slicetext::NumBlank;
using slicetext::RoundBlank;

// The stratum polygons of the case's active topography.
std::vector<const CSpStratum*> Strata(const CCase* c) {
    std::vector<const CSpStratum*> out;
    // No case, no active topography or no polygon array gives an empty list. Polygons that are not
    // strata are left out, so positions in the list count strata only.
    const auto* topo = c ? dynamic_cast<const CSpTopograph*>(c->GetActiveShape(SHAPE_TOPOGRAPH)) : nullptr;
    const CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
    for (int i = 0; polys && i < polys->GetSize(); ++i)
        if (const auto* poly = dynamic_cast<const CSpStratum*>(polys->GetAt(i)))
            out.push_back(poly);
    return out;
}

} // namespace

// Gives the arc only when back calculation is on, m_nCrack is zero and a calculated arc exists;
// null sends the callers on to the strength kind and the C–φ record.
CArcCase* CPrnStable::BackCalcArc() const {
    CArcCase* arc = m_pDoc ? m_pDoc->GetArcCase() : nullptr;
    return arc && arc->m_nBackCalc && !arc->m_nCrack && arc->IsArcCalcExist() ? arc : nullptr;
}

CConditionList* CPrnStable::Conditions() const {
    return m_pCase && m_pCase->GetConditionList() ? m_pCase->GetConditionList() : Site().pConditionList;
}

// Gives -1 when there is no case or list, and members is then 0. Any other id came from a non-null
// Conditions(), which is why callers dereference that list after testing the id alone.
int CPrnStable::CaseCFID(int* members) const {
    CConditionList* list = Conditions();
    const int id = m_pCase && list ? m_pCase->GetCFID(list) : -1;
    if (members)
        *members = id != -1 ? list->GetRevCaseCount(id) : 0;
    return id;
}

void CPrnStable::PutTableRow(const QString& form, const QString& head, const QString& row,
                             const QString& foot, double limit, double headLines) {
    if (m_dLine > limit) {
        PlaceBlock(form, foot);
        NewPage(0);
        PlaceBlock(form, head);
        m_dLine += headLines;
    }
    PlaceBlock(form, row);
    m_dLine += 1;
}

void CPrnStable::PrintKeisanJouken() {
    PrintKeisanJoukenBody();
}

void CPrnStable::PrintKeisanJoukenBody() {
    SetJoukenItems();
    PrintTaniJuuryo();
    PrintKyoudo();
    if (m_nCalcKind == CALC_RESIDENTIAL) {
        PrintCFaiReportTakuchi();
    } else {
        PrintCFaiReport();
        PrintAnzenritu();
    }
}

void CPrnStable::SetJoukenItems() {
    SetItem(2, m_strForceUnit);
    // Must agree with the reference value that PrintTaniJuuryo compares with, 18.0 or 1.8.
    SetItem(3, m_bSIUnit ? QStringLiteral("18.0") : QStringLiteral("1.80"));
    SetItem(7, m_nCalcKind == CALC_RESIDENTIAL
                   ? QStringLiteral("次式を用いて算出する。")
                   : GetKeisanSikiName(m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType) +
                         QStringLiteral("を用いる。"));
}

void CPrnStable::PrintTaniJuuryo() {
    const std::vector<const CSpStratum*> strata = Strata(m_pCase);
    if (strata.empty())
        return;
    PlaceBlock(kReport, QStringLiteral("0"));
    m_dLine += 5;
    const auto setStratum = [this](const CSpStratum* s) {
        SetItem(1, s->GetPropString(0));
        SetItem(11, s->GetPropString(1));
        SetItem(0, NumBlank(s->GetPropValue(3), 7, 16));
    };
    if (strata.size() == 1) {
        setStratum(strata.front());
        const double gamma = strata.front()->GetPropValue(3);
        const double reference = m_bSIUnit ? 18.0 : 1.8;
        // The wording depends on an exact comparison with the reference: in SI units 18.0 takes
        // block 1, 19.0 block 2 and 17.0 block 3.
        PlaceBlock(kReport, gamma == reference  ? QStringLiteral("1")
                            : gamma > reference ? QStringLiteral("2")
                                                : QStringLiteral("3"));
        m_dLine += 4;
        SetItem(4, NumBlank(CCase::GetGanmaW(), 6, 38));
        PlaceBlock(kTisou, QStringLiteral("8"));
        m_dLine += 1;
        PutGyokan(1);
        return;
    }
    PlaceBlock(kReport, QStringLiteral("4"));
    m_dLine += 3;
    if (m_dLine > 0 && m_dLine + 2 + static_cast<double>(strata.size()) > 34)
        NewPage(0);
    PlaceBlock(kTisou, QStringLiteral("3"));
    m_dLine += 2;
    for (const CSpStratum* s : strata) {
        setStratum(s);
        PutTableRow(kTisou, QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), 34, 2);
    }
    PlaceBlock(kTisou, QStringLiteral("5"));
    SetItem(3, NumBlank(CCase::GetGanmaW(), 6, 38));
    PlaceBlock(kTisou, QStringLiteral("6"));
    m_dLine += 1;
    PutGyokan(1);
}

// A back-calculated arc is handled first and ends the method. Otherwise GetStrengthKind decides:
// below 1 prints a note and the table of known strengths, 1 the text on the C–φ record alone, and
// 2 both that text and the table.
void CPrnStable::PrintKyoudo() {
    int k = GetStrengthKind();
    if (CArcCase* arc = BackCalcArc()) {
        SetItem(8, m_strForceUnit);
        PlaceBlock(kReport3, QStringLiteral("2"));
        m_dLine += 4;
        const std::vector<const CSpStratum*> strata = Strata(m_pCase);
        int back = 0;
        for (size_t i = 0; i < strata.size(); ++i) {
            SetItem(1, strata[i]->GetPropString(0));
            if (m_dLine > 38)
                NewPage(0);
            // A stratum whose strength is back-calculated gets a row without C and φ; back counts
            // these rows, and the closing block differs for two or more.
            if (arc->GetGyaku(static_cast<int>(i)) == 1) {
                PlaceBlock(kReport3, QStringLiteral("4"));
                ++back;
            } else {
                SetItem(5, RoundBlank(strata[i]->GetPropValue(5), 7, 3));
                SetItem(6, RoundBlank(strata[i]->GetPropValue(4), 8, 10));
                PlaceBlock(kReport3, QStringLiteral("3"));
            }
            m_dLine += 1;
        }
        PlaceBlock(kReport3, back < 2 ? QStringLiteral("5") : QStringLiteral("6"));
        PutGyokan(1);
        return;
    }
    if (k < 1) {
        PlaceBlock(kReport, QStringLiteral("12"));
        m_dLine += 2;
    } else {
        int members = 0;
        const int id = CaseCFID(&members);
        if (id == -1)
            return;
        if (members == 1) {
            const SCF* rec = Conditions()->GetCF(id);
            if (!rec)
                return;
            if (rec->m_nCEntered == 1) {
                auto calc = MakeCalc(nullptr, calcSlicesOnly);
                // The comparison needs h in the unit of the given C, hence the division by 10
                // outside SI. The 1e-9 lets a gap of one half count as user input despite
                // rounding: h = 8.5 against 8 does, h = 8.4 against 8 does not and takes the
                // slide-depth text. A missing h or C also counts as user input.
                double h = calc ? calc->m_list.GetH(CConditionList::GetHMax()) : kNoData;
                if (!m_bSIUnit && PrnPresent(h))
                    h /= 10.0;
                // a C half a unit or more from the slide depth's value was given by the user
                if (!PrnPresent(h) || !PrnPresent(rec->m_dGivenC) ||
                    std::fabs(h - rec->m_dGivenC) >= 0.5 - 1e-9) {
                    SetItem(4, RoundBlank(rec->m_dGivenC, 8, 3));
                    PlaceBlock(kReport, QStringLiteral("11"));
                    m_dLine += 7;
                } else {
                    if (m_dLine > 0 && m_dLine + 14 > 38)
                        NewPage(0);
                    PlaceBlock(kReport, QStringLiteral("5"), 0);
                    PlaceBlock(kReport, m_bSIUnit ? QStringLiteral("7") : QStringLiteral("6"));
                    m_dLine += 14;
                }
            } else {
                PlaceBlock(kReport, QStringLiteral("8"));
                m_dLine += 10;
            }
            if (k == 2) {
                PlaceBlock(kReport, QStringLiteral("13"));
                m_dLine += 2;
            }
        } else {
            PlaceBlock(kReport, QStringLiteral("9"));
            m_dLine += 1;
            PlaceBlock(kReport, QStringLiteral("10"));
            m_dLine += 1;
            if (k == 2) {
                PutGyokan(2);
                PlaceBlock(kReport, QStringLiteral("14"));
                m_dLine += 2;
            }
        }
    }
    PutGyokan(2);
    if (k == 1)
        return;
    // Emptied first so that rows from an earlier call cannot appear again. The rows are collected
    // before the head is placed because their number decides the page break.
    m_aCFaiRow.clear();
    CollectCFaiRows();
    if (m_dLine > 0 && m_dLine + 2 + static_cast<double>(m_aCFaiRow.size()) > 38)
        NewPage(0);
    PlaceBlock(kKnown, QStringLiteral("0"));
    m_dLine += 2;
    for (const CPrnCFai& row : m_aCFaiRow) {
        SetItem(4, RoundBlank(row.m_dC, 7, 3));
        SetItem(5, RoundBlank(row.m_dFai, 8, 10));
        SetItem(12, RoundBlank(row.m_dTanFai, 8, 11));
        SetItem(6, row.m_strName);
        PutTableRow(kKnown, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), 38, 2);
    }
    PlaceBlock(kKnown, QStringLiteral("2"));
    PutGyokan(1);
}

// Returns true only when a legend block was placed. Method and state choose the block and the room
// asked of IsShortOfSpace; Bishop and Janbu take their room from the caller. In the ordinary state
// a method without a legend still gets room 2700, so the page or gap is made before false is
// returned; in the seismic state its room stays 0 and nothing moves.
bool CPrnStable::PutOverLoadLegend(CStableCalc* calc, int calcKind, int bishopRoom, int janbuRoom,
                                   bool chebo) {
    if (!calc)
        return false;
    calc->m_list.CalcKaju(Conditions(), &calc->m_case);
    const int seismic = GetQuake();
    if (!calc->m_list.IsKajuExist(seismic))
        return false;
    const int kind = calcKind;
    const int t = m_nShinJanbuType;
    int room = 0, block = -1;
    if (kind == CALC_BISHOP) {
        room = bishopRoom;
        block = seismic ? 10 : 9;
    } else if (kind == CALC_SHIN_JANBU && t == 0) {
        room = 5000;
        block = 1;
    } else if (kind == CALC_JANBU || kind == CALC_SHIN_JANBU) {
        room = janbuRoom;
        block = 0;
    } else if (kind == CALC_RESIDENTIAL) {
        room = 3400;
        block = 12;
    } else if (!seismic) {
        room = 2700;
        if (kind == 0 || kind == 2 || kind == 3 || kind == 8 || kind == 9)
            block = 3;
        else if (kind == 7 && chebo)
            block = 7;
    } else if (kind == 0 || kind == 2 || kind == 3 || kind == 8) {
        room = 6800;
        block = 4;
    } else if (kind == 9) {
        room = 6400;
        block = 6;
    } else if (kind == 7 && chebo) {
        room = 5700;
        block = 8;
    }
    if (room == 0)
        return false;
    // the ordinary-state rule keeps its space even for a method without a legend
    if (IsShortOfSpace(room))
        NewPage(0);
    else
        PutGyokan(2);
    if (block < 0)
        return false;
    PlaceBlock(kLegend, QString::number(block));
    return true;
}

// a and b are the formula blocks of the ordinary and the seismic state, c the block placed after
// them. For CALC_SHIN_JANBU the type selects the pair: type 1 gives a = 2, b = 3 and, with a
// seismic state, c = 9. Other methods use 0 and 1 when the water is shown, 2 and 3 when it is not.
void CPrnStable::BasSikiBlockRule(int kind, bool waterShown, bool seismic, bool seismicOnly,
                                  int shinJanbuType, int& a, int& b, int& c) {
    if (kind == CALC_SHIN_JANBU) {
        a = 2 * shinJanbuType;
        b = a + 1;
        c = 8 + (seismic ? 1 : 0);
    } else {
        a = waterShown ? 0 : 2;
        b = a + 1;
        c = kind == CALC_FELLENIUS_RA && seismicOnly ? 14 : 4 + (seismic ? 1 : 0);
    }
}

void CPrnStable::PrintCFaiReport() {
    const int seismic = GetQuake();
    const bool seismicOnly = IsPureSeismic();
    // q is the number of lines reckoned for the text after the formulas; it serves both page
    // checks and is added to m_dLine once that text is placed.
    int q = 0;
    switch (m_nCalcKind) {
    case 0:
    case 2:
    case 8:
    case 9:
        q = seismic ? 13 : 10;
        break;
    case 1:
        q = IsTansuiFilldam() ? (seismic ? 42 : 33) : (seismic ? 33 : 27);
        break;
    case 3:
        q = seismic ? 20 : 16;
        break;
    case 4:
        q = seismic ? 15 : 12;
        break;
    case 5:
        q = seismic ? 16 : 15;
        break;
    case 6:
        q = seismic ? 14 : 11;
        break;
    case 7:
        q = seismic ? 16 : 15;
        break;
    default:
        break;
    }
    const int k = m_nCalcKind == CALC_SHIN_JANBU ? 4 : 3;
    const int d = (k + 1) * (seismic + 1);
    if (q + m_dLine + d + 2 > 35)
        NewPage(0);
    PlaceBlock(kReport, QStringLiteral("15"));
    m_dLine += 3;
    SetSikiItems();
    const QString sheet = GetSikiFormName(m_nCalcKind, m_nTansuiType, 5);
    int a = 0, b = 0, c = 0;
    BasSikiBlockRule(m_nCalcKind, IsWaterShown(), seismic != 0, seismicOnly, m_nShinJanbuType, a, b, c);
    const auto num = [](int n) { return QString::number(n); };
    // one state's formula, under its caption when both states are printed
    const auto state = [&](const QString& caption, int block) {
        if (!caption.isEmpty()) {
            SetItem(0, caption);
            PlaceBlock(QStringLiteral("CFaiDec.zfm"), QStringLiteral("2"));
            m_dLine += 1;
        }
        PlaceBlock(sheet, num(block));
        m_dLine += k;
    };
    if (seismicOnly) {
        state(QString(), b);
    } else {
        state(seismic ? QStringLiteral("＜常時＞") : QString(), a);
        if (seismic)
            state(QStringLiteral("＜地震時＞"), b);
    }
    // This case has no page check: its text is split, and block 7 goes on a new page below.
    if (m_nCalcKind == CALC_PONDING && seismic)
        PutGyokan(2);
    else if (q + m_dLine > 35)
        NewPage(0);
    else
        PutGyokan(2);
    if (m_nCalcKind == CALC_SHIN_JANBU)
        PlaceBlock(sheet, QStringLiteral("11"));
    PlaceBlock(sheet, num(c));
    if (seismic) {
        const int kind = m_nCalcKind;
        // These methods get no block from SetumeiT.zfm. Of the others, Bishop takes block 6 even
        // in a purely seismic print; the rest take 9 for such a print and 5 when both states are
        // shown.
        const bool leftOut = (kind == CALC_PONDING && m_nTansuiType >= 0) || kind == 3 || kind == 5 ||
                             kind == 6 || kind == 7 || kind == 9;
        if (!leftOut)
            PlaceBlock(QStringLiteral("SetumeiT.zfm"), kind == CALC_BISHOP ? QStringLiteral("6")
                                                       : seismicOnly       ? QStringLiteral("9")
                                                                           : QStringLiteral("5"));
    }
    if (m_nCalcKind == CALC_PONDING && seismic) {
        NewPage(0);
        PlaceBlock(sheet, QStringLiteral("7"));
    }
    m_dLine += q;
    if (m_nCalcKind == CALC_SHIN_JANBU && m_nShinJanbuType == 0) {
        PlaceBlock(sheet, QStringLiteral("13"));
        m_dLine += 4;
    }
    auto calc = MakeCalc(nullptr, calcFs);
    PutOverLoadLegend(calc.get(), m_nCalcKind, 4000, 3400, true);
    PutGyokan(1);
}

// Without residential-land data or an active result the section is omitted. Blocks 0 and 1 of the
// sheet are parted by a forced page break. The load legend repeats the block 12 and room 3400 of
// PutOverLoadLegend, but with a gap of 1 instead of 2, so a change to one may have to be made in
// both.
void CPrnStable::PrintCFaiReportTakuchi() {
    if (!m_pTakuchiData || !m_pTakuchiData->GetActiveRes(-1))
        return;
    if (IsShortOfSpace(14220))
        NewPage(0);
    PlaceBlock(kReport, QStringLiteral("15"));
    const QString sheet = GetSikiFormName(CALC_RESIDENTIAL, m_nTansuiType, 5);
    PlaceBlock(sheet, QStringLiteral("0"));
    NewPage(0);
    PlaceBlock(sheet, QStringLiteral("1"));
    auto calc = MakeCalc(nullptr, calcFs);
    if (calc) {
        calc->m_list.CalcKaju(Conditions(), &calc->m_case);
        if (calc->m_list.IsKajuExist(GetQuake())) {
            if (IsShortOfSpace(3400))
                NewPage(0);
            else
                PutGyokan(1);
            PlaceBlock(kLegend, QStringLiteral("12"));
        }
    }
    PutGyokan(1);
}

void CPrnStable::PrintAnzenritu() {
    // A factor printed five wide gets a trailing blank, so that it fills the same six places as
    // one printed six wide.
    const int w = ValidDigitPlus1(13) == 5 ? 6 : 5;
    const auto fsText = [w](double v, int cls) {
        QString s = NumBlank(v, w, cls);
        return w == 5 ? s + QLatin1Char(' ') : s;
    };
    // an index outside the entries of the reference-standard dialog counts as no standard
    const auto standard = [](int n) { return n >= 1 && n < CSelectBunkenDlg::kEntryCount ? n : 0; };
    const int fsStandard = standard(CCase::GetBunkenFs());
    const int pfsStandard = standard(CCase::GetBunkenPFs());
    const auto fsBlocks = [&](const QString& withStandard, const QString& without) {
        if (fsStandard != 0) {
            PlaceBlock(kReport2, withStandard);
            PlaceBlock(QStringLiteral("CFaiReport2_A.zfm"), QString::number(fsStandard));
            PlaceBlock(kReport2, QStringLiteral("2"));
        } else {
            PlaceBlock(kReport2, without);
        }
    };
    // For a back-calculated arc the assumed Fs comes from the arc's key, and the p.Fs part is not
    // printed.
    if (CArcCase* arc = BackCalcArc()) {
        SetItem(8, fsText(arc->GetKey().m_dAssumedFs, 13));
        NewPage(0);
        fsBlocks(QStringLiteral("14"), QStringLiteral("15"));
        return;
    }
    const int seismic = GetQuake();
    const bool a = m_pCase && PrnPresent(m_pCase->m_dPlanFsQuake) && seismic;
    const bool b = m_pCase && PrnPresent(m_pCase->m_dPlanFs);
    const bool pure = IsPureSeismic();
    // State 1 is an ordinary print with p.Fs, 2 a seismic print with the ordinary p.Fs alone, 3
    // one that shows the seismic p.Fs alone, 4 both; 0 means no p.Fs to print. A purely seismic
    // print with both values present gets 3, because the test for 4 excludes it.
    int state = 0;
    if (seismic && !pure && a && b)
        state = 4;
    else if (a)
        state = 3;
    else if (seismic && b)
        state = 2;
    else if (!seismic && b)
        state = 1;
    SetItem(9, fsText(m_pCase ? m_pCase->m_dPlanFs : kNoData, 14));
    SetItem(10, fsText(m_pCase ? m_pCase->m_dPlanFsQuake : kNoData, 14));
    // the p.Fs block of the state (none for state 0)
    const auto stateBlock = [&](int s12, int s3, int s4) {
        if (state != 0)
            PlaceBlock(kReport2, QString::number(state == 3 ? s3 : state == 4 ? s4 : s12));
    };
    const auto pfsBlocks = [&] {
        if (pfsStandard != 0) {
            PlaceBlock(kReport2, QStringLiteral("7"));
            PlaceBlock(QStringLiteral("CFaiReport2_B.zfm"), QString::number(pfsStandard));
            stateBlock(8, 9, 10);
        } else {
            stateBlock(11, 12, 13);
        }
    };
    // Here the strength does not come from a C–φ record, so there is no assumed Fs to report: only
    // the p.Fs part is printed, or nothing in state 0.
    if (GetStrengthKind() < 1) {
        if (state == 0)
            return;
        NewPage(0);
        PlaceBlock(kReport2, QStringLiteral("6"));
        pfsBlocks();
        return;
    }
    PlaceBlock(kReport2, QStringLiteral("0"));
    int members = 0;
    const int id = CaseCFID(&members);
    if (id == -1)
        return;
    if (members == 1) {
        const SCF* rec = Conditions()->GetCF(id);
        const CCase* member = rec ? rec->GetCases().GetCase(0) : nullptr;
        SetItem(8, fsText(member ? member->m_dAssumeFs : kNoData, 13));
        fsBlocks(QStringLiteral("1"), QStringLiteral("3"));
    } else if (members > 1) {
        PlaceBlock(kReport3, QStringLiteral("0"));
        PrintCFaiCase(true);
    }
    PutGyokan(1);
    if (pfsStandard != 0 || state != 0)
        PlaceBlock(kReport2, QStringLiteral("5"));
    pfsBlocks();
}

// The flag picks the block triple: 3, 4, 5 when set and 0, 1, 2 otherwise. A case that the record
// does not yield still gets its row, with no assumed Fs and side -1.
void CPrnStable::PrintCFaiCase(bool seismic) {
    int members = 0;
    const int id = CaseCFID(&members);
    CConditionList* list = Conditions();
    const SCF* rec = id != -1 ? list->GetCF(id) : nullptr;
    if (!rec)
        return;
    // names and assumed safety factors are the record's own copies of its cases
    const int s = seismic ? 1 : 0;
    const QString head = QString::number(3 * s), row = QString::number(3 * s + 1),
                  foot = QString::number(3 * s + 2);
    if (m_dLine > 0 && m_dLine + 2 + members > 35)
        NewPage(0);
    PlaceBlock(QStringLiteral("CFaiReportCase.zfm"), head);
    m_dLine += 1;
    for (int i = 0; i < members; ++i) {
        const CCase* member = rec->GetCases().GetCase(i);
        SetItem(13, list->GetRevCaseName(id, i));
        SetItem(8, NumBlank(member ? member->m_dAssumeFs : kNoData, 8, 38));
        SetItem(14, FsRelationText(rec->m_nEqualFs, member ? member->m_nStableSide : -1));
        PutTableRow(QStringLiteral("CFaiReportCase.zfm"), head, row, foot, 35, 1);
    }
    PlaceBlock(QStringLiteral("CFaiReportCase.zfm"), foot);
}
