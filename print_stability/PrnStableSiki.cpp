// The values of the formula sheets: one calculation of the case writes the sums, safety factors,
// required restraint forces, method terms and the legend texts into fixed fields, before the
// chapters place the sheets' blocks. Fields of terms that a case does not have (the R/a terms, the
// crack terms) are emptied, so a sheet never shows the values of a case printed before.
#include "PrnStable.h"

#include "PrnInputTables.h"

#include "ConditionList.h"
#include "UnitFilter.h"

using namespace prninput;

namespace {

// The R/a terms and the crack terms share fields 80-83.
const int kTermFields[] = {51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,  64,  65,  66,
                           80, 81, 82, 83, 84, 85, 86, 87, 90, 91, 92, 96, 105, 106, 107, 108};

// Ties a field number to a text that is the same for every case. The text is a zero-terminated
// UTF-16 literal and becomes a QString when SetSikiItems writes it.
struct Legend {
    int field;
    const char16_t* text;
};
// The table drives two loops, the one in SetSikiItems that writes the texts and the one in
// SikiFieldIndices that lists the fields. A new entry here therefore reaches both without further
// changes.
const Legend kLegend[] = {{20, u"粘着力"},
                          {21, u"スライスのすべり面長さ"},
                          {22, u"法線力"},
                          {23, u"間隙水圧"},
                          {24, u"地すべり力"},
                          {25, u"内部摩擦角"},
                          {26, u"地震時の慣性力の法線成分"},
                          {27, u"地震時の慣性力の地すべり成分"},
                          {28, u"修正係数"},
                          {29, u"地盤水平震度係数"},
                          {30, u"すべり面傾斜角度"},
                          {31, u"水圧外力"},
                          {32, u"主働土圧"},
                          {33, u"スライス重量"},
                          {34, u"補正係数"},
                          {35, u"すべり面の半径"},
                          {36, u"円の中心から土圧作用点までの距離"},
                          {37, u"亀裂スライスの有効重量"},
                          {38, u"地すべり抵抗力"},
                          {39, u"安全率"},
                          {40, u"必要抑止力"},
                          {41, u"有効抵抗力"},
                          {42, u"計画安全率"},
                          {43, u"全てのスライス"},
                          {44, u"C,φが既知のスライス"},
                          {45, u"C,φを逆計算で求めているスライス"},
                          {46, u"地すべり抵抗力"},
                          {49, u"地すべり抵抗力"},
                          {67, u"スライス重心から中心までの垂直距離"},
                          {68, u"すべり面の半径"},
                          {69, u"水圧"},
                          {70, u"スライス幅"},
                          {71, u"スライス高さ"},
                          {72, u"土の湿潤単位体積重量"},
                          {73, u"土の飽和単位体積重量"},
                          {74, u"水の単位体積重量"},
                          {75, u"スライスの有効重量"},
                          {76, u"仮定安全率"},
                          {93, u"震度係数にかかわるスライス重量"},
                          {109, u"鉛直荷重分力 (法線方向)"},
                          {110, u"鉛直荷重分力 (接線方向)"},
                          {111, u"水平荷重分力 (接線方向)"}};

// Fields outside the legend and term tables. This list is kept by hand: a field newly written in
// SetSikiItems has to be added here as well, or SikiFieldIndices will not report it.
const int kValueFields[] = {47, 10, 48, 12, 94, 13, 14, 15, 0,  1,  16, 17, 18, 2,
                            3,  5,  6,  19, 7,  8,  11, 88, 89, 95, 77, 78, 79, 100};

// A required restraint force that can be shown, else "   -"; rounded as the result dialogs round it.
QString PrText(double pr) {
    // Both bounds are exclusive, so 99999.0 is shown while exactly 100000.0 gives the dash. A NaN
    // fails both comparisons and gives the dash too.
    return pr > -100000.0 && pr < 100000.0 ? NB(CUnitFilter::RoundUnit(pr, 25), 9, 25)
                                           : QStringLiteral("   -");
}

QString PointText(double v, int cls) {
    // A coordinate equal to or below kNoData counts as missing. The caller passes the unit class,
    // 33 for x and 34 for y.
    return v > CPrnDVK::kNoData ? N(v, 8, cls) : QStringLiteral("   -");
}

} // namespace

// Joins the three field tables into one list: values, then legend, then terms. The vector is a
// function-local static, built on the first call and kept until the program ends, so callers may
// hold on to the reference.
const std::vector<int>& CPrnStable::SikiFieldIndices() {
    static const std::vector<int> fields = [] {
        std::vector<int> all(std::begin(kValueFields), std::end(kValueFields));
        for (const Legend& l : kLegend)
            all.push_back(l.field);
        all.insert(all.end(), std::begin(kTermFields), std::end(kTermFields));
        return all;
    }();
    return fields;
}

// Works on pCase, or on the attached case when pCase is null; with neither, it returns before
// writing and the fields keep their old contents. The fixed values and the clearing of the term
// fields come first, then one calculation, then the two optional term groups that fill part of the
// cleared fields.
void CPrnStable::SetSikiItems(CCase* pCase) {
    CCase* src = pCase ? pCase : m_pCase;
    if (!src)
        return;
    SetItem(47, m_strForceUnit);
    SetItem(10, NB(src->m_dPlanFs, 9, 14));
    SetItem(48, NB(src->m_dPlanFsQuake, 9, 14));
    SetItem(12, NB(src->m_dPondLambda, 5, 2));
    SetItem(94, NB(src->m_dKh, 5, 21));
    for (const Legend& l : kLegend)
        SetItem(l.field, QString::fromUtf16(l.text));
    // Has to run before the R/a and crack branches, which write just the terms that apply. With
    // the toe arc alone, for example, fields 53, 54, 56, 59, 62 and 65 are blank because of this
    // loop.
    for (int f : kTermFields)
        SetItem(f, QString());

    auto calc = MakeCalc(src, calcFsPr);
    // A reference into the calculation, so calc has to stay alive for as long as list is read.
    const CSliceList& list = calc->m_list;
    double c = kNoData, fai = kNoData;
    // The strength shown on the sheet is that of slice 0. Where slices differ in strength, the
    // other values do not appear in fields 13 to 15.
    list.GetCF(0, c, fai);
    SetItem(13, RB(CUnitFilter::RoundUnit(fai, 10), 8, 10));
    // The tangent is taken from the unrounded angle, not from the rounded one in field 13, so
    // recomputing it from the printed angle can differ in the last digits. The test keeps the
    // missing-value marker out of the tangent.
    SetItem(14, RB(fai > kNoData ? TanDeg(fai) : kNoData, 8, 11));
    SetItem(15, NB(CUnitFilter::RoundUnit(c, 3), 8, 3));

    SetItem(0, N(list.GetTotalS(), 11, 28));
    SetItem(1, N(list.GetTotalT(), 11, 29));
    SetItem(16, N(list.GetTotalL(), 8, 22));
    SetItem(17, N(list.GetTotalN(), 9, 24));
    SetItem(18, N(list.GetTotalU(), 9, 31));
    SetItem(2, RB(CUnitFilter::RoundUnit(calc->m_dFsN, 13), 9, 13));
    SetItem(3, PrText(calc->m_dPrN));
    SetItem(5, N(list.GetTotalSe(), 11, 28));
    SetItem(6, N(list.GetTotalTTe(), 11, 29));
    SetItem(19, N(list.GetTotalNNe(), 9, 24));
    SetItem(7, RB(CUnitFilter::RoundUnit(calc->m_dFsQ, 13), 9, 13));
    SetItem(8, PrText(calc->m_dPrQ));
    SetItem(11, N(list.GetF0(), 9, 9));
    // Field 88 is not among the term fields cleared above, so the case without a crack has to
    // empty it here.
    SetItem(88, list.HasCrack() ? N(list.GetQ(), 9, 26) : QString());
    SetItem(89, N(list.GetJanbuB(), 8, 5));
    SetItem(95, N(list.GetJanbuL(), 8, 22));

    if (m_nCalcKind == CALC_FELLENIUS_RA) {
        const CSliceList::RaTerms& ra = list.GetRaTerms();
        // only the toe arc: its terms take the places of the head arc's
        const bool second = ra.ArmLayout() == 2;
        // Index into the arrays of R/a terms for the first column of fields. With layout 2 it is
        // 2, so dS[2] goes to field 55 and field 56 stays blank; otherwise dS[0] goes to 55 and
        // dS[2] to 56. Index 1 goes to its own fields in both layouts.
        const int a = second ? 2 : 0;
        SetItem(52, N(second ? ra.a2 : ra.a1, 8, 33));
        SetItem(51, N(second ? ra.r2 : ra.r1, 8, 34));
        SetItem(55, N(ra.dS[a], 11, 28));
        SetItem(58, N(ra.dT[a], 11, 29));
        SetItem(61, N(ra.dSe[a], 11, 28));
        // The seismic figure is the ordinary term plus dTe, added here for display; the same holds
        // for fields 65 and 66.
        SetItem(64, N(ra.dT[a] + ra.dTe[a], 11, 29));
        if (!second) {
            SetItem(54, N(ra.a2, 8, 33));
            SetItem(53, N(ra.r2, 8, 34));
            SetItem(56, N(ra.dS[2], 11, 28));
            SetItem(59, N(ra.dT[2], 11, 29));
            SetItem(62, N(ra.dSe[2], 11, 28));
            SetItem(65, N(ra.dT[2] + ra.dTe[2], 11, 29));
        }
        SetItem(57, N(ra.dS[1], 11, 28));
        SetItem(60, N(ra.dT[1], 11, 29));
        SetItem(63, N(ra.dSe[1], 11, 28));
        SetItem(66, N(ra.dT[1] + ra.dTe[1], 11, 29));
        SetItem(80, PointText(ra.x1, 33));
        SetItem(81, PointText(ra.y1, 34));
        SetItem(82, PointText(ra.x2, 33));
        SetItem(83, PointText(ra.y2, 34));
    }

    const int type = src->m_nShinJanbuType;
    // Needs types 0 or 2 and a crack in the calculated list; otherwise the crack fields keep the
    // blanks from above. Both types share the block weight and force components, while the earth
    // pressure and soil fields further down belong to type 2.
    if (src->m_nCalcKind == CALC_SHIN_JANBU && (type == 2 || type == 0) && list.HasCrack()) {
        const CSliceList::CrackBlock block = list.GetCrackBlock();
        SetItem(80, N(block.dWk, 8, 32));
        SetItem(85, N(CCase::GetGanmaW(), 8, 16));
        SetItem(86, NB(type == 2 ? src->m_dTheta2 : src->m_dTheta0, 8, 30));
        SetItem(91, NB(type == 2 ? src->m_dZw2 : src->m_dZw0, 8, 35));
        // the block's components on its base: Wk・cosα, Wk・sinα and their seismic forms
        SetItem(105, N(block.dNN, 7, 32));
        SetItem(106, N(block.dTN, 7, 32));
        SetItem(107, N(block.dNQ, 7, 32));
        SetItem(108, N(block.dTQ, 7, 32));
        if (type == 2) {
            SetItem(81, N(list.GetEaN(), 8, 8));
            QString ka;
            FormatNum(list.GetKa(), 8, 4, ka, 0);
            SetItem(82, ka);
            SetItem(83, NB(src->m_dGammaT2, 8, 16));
            // Saturated unit weight less that of water: 20.0 and 9.8 would give 10.2. Without the
            // validity test, a missing weight would be printed as a meaningless difference.
            SetItem(84, isvalids(src->m_dGammaSat2) ? N(src->m_dGammaSat2 - CCase::GetGanmaW(), 8, 16)
                                                    : QString());
            SetItem(87, RB(src->m_dFaiE2, 8, 10));
            double d = 0;
            // Both ends are inclusive: a crack from slice 0 to slice 3 adds four widths.
            for (int j = list.GetCrackFirst(); j <= list.GetCrackLast(); ++j)
                d += list.GetSlicePtr(j)->GetWidth();
            SetItem(90, N(d, 8, 5));
            SetItem(92, N(list.GetEaQ(), 8, 8));
            SetItem(96, NB(src->m_dGammaSat2, 8, 16));
        }
    }

    SetItem(77, src->m_nStableSide == 0 ? QStringLiteral("≦") : QStringLiteral("＞"));
    SetItem(78, NB(src->m_dAssumeFs, 9, 38));
    // GetQuake() is 2 when just the seismic state is computed. With 1, where both states are
    // computed, the verdict in field 79 rests on the ordinary safety factor.
    const double judged = src->GetQuake() == 2 ? calc->m_dFsQ : calc->m_dFsN;
    SetItem(79, src->IsValidFsArea(judged) ? QStringLiteral("...OK") : QStringLiteral("...OUT"));
    SetBunboItem();
}
