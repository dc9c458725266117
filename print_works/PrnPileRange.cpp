/*
 * Prints the two pile range reports from the data held by m_pTaisakukou. Print fetches that data,
 * leaves without any output when there is none, opens the report for the data's case and then
 * prints the conditions before the results. Numbered items are filled first and a block of the
 * form is put afterwards, so an item has to be set before the Put that shows it. The second report
 * also fixes m_nMode in Print, because its conditions and its result table both index the mode
 * data with it.
 */
#include "PrnPileRange.h"

#include "Case.h"
#include "PlanBlocks.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WorksNumbers.h"

namespace {

const QString kPr = QStringLiteral("TaisakuPr.zfm");
const QString kHane = QStringLiteral("TaisakuHane.zfm");

using worksprint::Num;
using worksprint::RNum;

} // namespace

// ---------------------------------------------------------------------------------------------
// The range of the effective resistance

void CPrnTaisakuPr::Print() {
    CTeikouData* d = m_pTaisakukou ? m_pTaisakukou->GetTeikouData() : nullptr;
    if (!d)
        return;
    Begin(d->m_pCase, QStringLiteral("有効抵抗力による杭範囲特定"));
    PrintJouken();
    PutGyokan(2);
    PrintKekka();
}

void CPrnTaisakuPr::PrintJouken() {
    PutJoukenMidasi();
    SetJoukenItems();
    Put(kPr, QStringLiteral("0"));
}

void CPrnTaisakuPr::SetJoukenItems() {
    // Dereferences the data without a test of its own, so it relies on the check made in Print
    // before PrintJouken is called.
    const CTeikouData& d = *m_pTaisakukou->GetTeikouData();
    SetItem(0, m_pCase ? m_pCase->GetCaseName() : QString());
    SetItems(1, 2, Num(d.m_dPlanFs, 8, 14, 1), Num(d.m_dFs, 8, 13, 1));
    SetItem(3, Num(d.m_dPr, 8, 25, 1));
    SetItems(4, 5, RNum(d.m_dX1Pr, 8, 33, 1), RNum(d.m_dX2Pr, 8, 33, 1));
    SetItems(6, 7, RNum(d.m_dX1Pr07, 8, 33, 1), RNum(d.m_dX2Pr07, 8, 33, 1));
    SetItem(8, worksprint::ForcePerMetre(*this));
}

void CPrnTaisakuPr::PrintKekka() {
    PutKekkaMidasi();
    Put(kPr, QStringLiteral("1")); // the figures of this block are painted by the print job
}

// ---------------------------------------------------------------------------------------------
// The range of the kick-up over the pile and the sliding below it

int CPrnTaisakuHane::Both() const {
    // The result is a number because PrintJouken and PrintKekka compute block numbers with it.
    // Without a case it is 0, which gives the layout with one pair of columns.
    return m_pCase && m_pCase->GetQuake() == 1 ? 1 : 0;
}

bool CPrnTaisakuHane::SeismicOnly() const {
    return m_pCase && m_pCase->GetQuake() == 2;
}

void CPrnTaisakuHane::Print() {
    CKuihaniData* d = m_pTaisakukou ? m_pTaisakukou->GetKuihaniData() : nullptr;
    if (!d)
        return;
    Begin(d->m_pCase, QStringLiteral("杭はね上げ、杭下方すべりによる杭範囲特定"));
    // Folds any value other than 1 to 0, so that m_nMode stays a valid index into m_mode. It has
    // to run before PrintJouken.
    m_nMode = d->m_nMode == 1 ? 1 : 0;
    PrintJouken();
    PrintKekka();
}

void CPrnTaisakuHane::PrintJouken() {
    const CKuihaniData& d = *m_pTaisakukou->GetKuihaniData();
    PutAutoCase();
    SetJoukenItems();
    Put(kHane, QStringLiteral("0"));
    PutGyokan(2);
    SetSlipItems();
    // Picks one of blocks 1 to 4. Both states with the layout flag set give 1 + 2 + 1 = 4; one
    // state without it gives 1.
    Put(kHane, QString::number(Both() + 2 * (d.m_nLayout ? 1 : 0) + 1));
    PutGyokan(2);
}

void CPrnTaisakuHane::SetJoukenItems() {
    const CKuihaniMode& md = m_pTaisakukou->GetKuihaniData()->m_mode[static_cast<size_t>(m_nMode)];
    // Start, end and step are distances in mode 0 and elevations in mode 1, so their unit class
    // changes with the mode.
    const int digits = m_nMode == 0 ? 33 : 34;
    SetItem(0, m_nMode == 0 ? QStringLiteral("杭水平距離変化") : QStringLiteral("杭標高変化"));
    SetItems(1, 2, Num(md.m_dStart, 8, digits, 1), Num(md.m_dEnd, 8, digits, 1));
    SetItem(3, Num(md.m_dStep, 8, digits, 1));
    SetItem(4, md.m_nDiameterFlag == 1 ? Num(md.m_dDiameter, 8, 40, 1) : QStringLiteral("    -"));
}

void CPrnTaisakuHane::SetSlipItems() {
    const CKuihaniData& d = *m_pTaisakukou->GetKuihaniData();
    const bool s = SeismicOnly();
    const QString stratum = QStringLiteral(" 地層値");
    // c, phi and tan phi of a strength into three fields
    const auto strength = [this](int first, double c, double phi) {
        // The printed c and phi are rounded here, while the tangent below is taken from phi as it
        // was passed in.
        SetItems(first, first + 1, RNum(CUnitFilter::RoundUnit(c, 3), 8, 3, 1),
                 RNum(CUnitFilter::RoundUnit(phi, 10), 8, 10, 1));
        // An invalid phi must not reach TanDeg, which would turn the no-data marker into a
        // plausible number.
        SetItem(first + 2, RNum(IsValidValue(phi) ? TanDeg(phi) : kNoData, 8, 11, 1));
    };
    // Item 5 is the single column of a one-state report, so a seismic-only case puts its seismic
    // value there.
    SetItems(5, 6, Num(s ? d.m_kick.m_dPlanFsQ : d.m_kick.m_dPlanFsN, 8, 14, 1),
             Num(d.m_kick.m_dPlanFsQ, 8, 14, 1));
    SetItem(7, d.m_kick.m_nAngleFlag ? Num(d.m_kick.m_dAngle, 8, 10, 1) : QStringLiteral("45-(地層φ)/2"));
    // the strengths as the calculation takes them: the stratum's where the source says so (the
    // sliding below the pile with source 0: c = 0 and the stratum's phi)
    double c = DVK_NODATA, phi = DVK_NODATA;
    d.GetHaneageKyoudo(c, phi);
    strength(8, c, phi);
    // The words come after the numbers that strength has just set in items 8 to 10, and so take
    // their place.
    if (d.m_kick.m_nSource == 0) {
        SetItems(8, 9, stratum, stratum);
        SetItem(10, stratum);
    }
    SetItems(11, 12, Num(s ? d.m_below.m_dPlanFsQ : d.m_below.m_dPlanFsN, 8, 14, 1),
             Num(d.m_below.m_dPlanFsQ, 8, 14, 1));
    SetItem(13, d.m_below.m_nAngleFlag ? Num(d.m_below.m_dAngle, 8, 10, 1) : QStringLiteral("45-(地層φ)/2"));
    d.GetKahouKyoudo(c, phi);
    strength(14, d.m_below.m_nSource == 0 ? 0.0 : c, phi);
    if (d.m_below.m_nSource == 2) {
        SetItems(14, 15, stratum, stratum);
        SetItem(16, stratum);
    } else if (d.m_below.m_nSource == 0) {
        // With source 0 item 14 keeps the 0 for c; phi and its tangent in items 15 and 16 give way
        // to the stratum text.
        SetItems(15, 16, stratum, stratum);
    }
    SetItems(17, 18, Num(s ? d.m_whole.m_dPlanFsQ : d.m_whole.m_dPlanFsN, 8, 13, 1),
             Num(d.m_whole.m_dPlanFsQ, 8, 13, 1));
    SetItem(20, m_strForceUnit);
}

void CPrnTaisakuHane::PrintKekka() {
    const CKuihaniData& d = *m_pTaisakukou->GetKuihaniData();
    const int b = Both();
    const bool s = SeismicOnly();
    // The head block is 5, 8, 11 or 14 and the row block is the next number. With both states and
    // the layout flag it is 6 + 3 + 5 = 14, and that table shares foot block 13 with the table
    // whose head is 11.
    const int base = 6 * b + 3 * (d.m_nLayout ? 1 : 0) + 5;
    const QString head = QString::number(base), row = QString::number(base + 1);
    const QString foot = base == 14 ? QStringLiteral("13") : QString::number(base + 2);
    StartRows(d.m_nLayout ? 22 : 23, 35);
    // Replaces the plain force unit that SetSlipItems left in item 20.
    SetItem(20, worksprint::ForcePerMetre(*this)); // under Pr
    if (!b)
        SetItem(30, s ? QStringLiteral("(地震時)") : QStringLiteral("(常時)"));
    Put(kHane, head);
    const auto& list = d.m_mode[static_cast<size_t>(m_nMode)].m_result;
    for (int k = 0; k < list.GetSize(); ++k) {
        const CKuihaniResult* r = list.GetAt(k);
        if (!r)
            continue;
        SetItems(21, 22, RNum(r->m_dX, 8, 33, 1), RNum(r->m_dY, 8, 34, 1));
        SetItems(23, 24, Num(s ? r->m_dKickFsQ : r->m_dKickFsN, 8, 13, 1), Num(r->m_dKickFsQ, 8, 13, 1));
        SetItems(25, 26, Num(s ? r->m_dBelowFsQ : r->m_dBelowFsN, 8, 13, 1), Num(r->m_dBelowFsQ, 8, 13, 1));
        SetItems(27, 28, Num(s ? r->m_dPrQ : r->m_dPrN, 8, 25, 1), Num(r->m_dPrQ, 8, 25, 1));
        // The callback sets the items of the head block again, the same ones as before the first
        // head, for a head that is repeated.
        BeforeRow(kHane, head, foot, [this, s] {
            SetItem(20, worksprint::ForcePerMetre(*this));
            if (!Both())
                SetItem(30, s ? QStringLiteral("(地震時)") : QStringLiteral("(常時)"));
        });
        Put(kHane, row);
    }
    Put(kHane, foot);
}
