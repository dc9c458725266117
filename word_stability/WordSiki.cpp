// What the formula chapters of the Word stability report share: the block names of a method's formula
// blocks (generated from the same formula sources as the printed sheets), and one field setter that
// recomputes a case and fills every legend text and worked number those blocks show.
#include "WordStable.h"
#include "WordStableCalc.h"

#include "formulas/FormulaWordNames.h"

#include "Case.h"
#include "ConditionList.h"
#include "Site.h"
#include "UnitFilter.h"

#include <cmath>

namespace {

QString Zen(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}

// One fixed legend entry: the field name in the block and the text put there. Both are UTF-16
// literals that SetSikiFields converts when it fills the fields.
struct Legend {
    const char16_t* field;
    const char16_t* text;
};
// The whole table is written for each case whatever the method, so a formula block can use any of
// these names without a method test. Names differing only in case or width are separate fields,
// such as ｓｔｒｒ and ｓｔｒＲ.
const Legend kLegend[] = {{u"ｓｔｒＣ", u"粘着力"},
                          {u"ｓｔｒｌ", u"スライスのすべり面長さ"},
                          {u"ｓｔｒＮ", u"法線力"},
                          {u"ｓｔｒＵ", u"間隙水圧"},
                          {u"ｓｔｒＴ", u"地すべり力"},
                          {u"ｓｔｒφ", u"内部摩擦角"},
                          {u"ｓｔｒＮｅ", u"地震時の慣性力の法線成分"},
                          {u"ｓｔｒＴｅ", u"地震時の慣性力の地すべり成分"},
                          {u"ｓｔｒｆ０", u"修正係数"},
                          {u"ｓｔｒＫｈ", u"地盤水平震度係数"},
                          {u"ｓｔｒα", u"すべり面傾斜角度"},
                          {u"ｓｔｒＱ", u"水圧外力"},
                          {u"ｓｔｒＥａ", u"主働土圧"},
                          {u"ｓｔｒＷ", u"スライス重量"},
                          {u"ｓｔｒλ", u"補正係数"},
                          {u"ｓｔｒｒ", u"すべり面の半径"},
                          {u"ｓｔｒａ", u"円の中心から土圧作用点までの距離"},
                          {u"ｓｔｒＷ’ｎ", u"亀裂スライスの有効重量"},
                          {u"ｓｔｒＦｓ", u"安全率"},
                          {u"ｓｔｒＰｒ", u"必要抑止力"},
                          {u"ｓｔｒＲｕ", u"有効抵抗力"},
                          {u"ｓｔｒｐＦｓ", u"計画安全率"},
                          {u"ｓｔｒΣｉ", u"全てのスライス"},
                          {u"ｓｔｒΣｊ", u"C,φが既知のスライス"},
                          {u"ｓｔｒΣｋ", u"C,φを逆計算で求めているスライス"},
                          {u"ｓｔｒＳ", u"地すべり抵抗力"},
                          {u"ｓｔｒｙ", u"スライス重心から中心までの垂直距離"},
                          {u"ｓｔｒＲ", u"すべり面の半径"},
                          {u"ｓｔｒＥ", u"水圧"},
                          {u"ｓｔｒｂ", u"スライス幅"},
                          {u"ｓｔｒｄ", u"スライス幅"},
                          {u"ｓｔｒｈ", u"スライス高さ"},
                          {u"ｓｔｒγｔ", u"土の湿潤単位体積重量"},
                          {u"ｓｔｒγｓａｔ", u"土の飽和単位体積重量"},
                          {u"ｓｔｒγｗ", u"水の単位体積重量"},
                          {u"ｓｔｒＷ’", u"スライスの有効重量"},
                          {u"ｓｔｒＦｓ０", u"仮定安全率"},
                          {u"ｓｔｒＱｖＮ", u"鉛直荷重分力 (法線方向)"},
                          {u"ｓｔｒＱｖＴ", u"鉛直荷重分力 (接線方向)"},
                          {u"ｓｔｒＱｈ", u"水平荷重分力 (接線方向)"}};

// A required restraint force: "-" at or beyond ±100000.
QString PrField(double v) {
    // A NaN fails both comparisons and also prints "-". The bounds themselves are excluded: 99999
    // is formatted, 100000 is not.
    return v > -100000.0 && v < 100000.0 ? WordPr(v) : QStringLiteral("-");
}

// A point of the R/a correction: "-" when missing.
QString PointField(double v, int cls) {
    // The comparison is strict, so kNoData itself and anything below it count as missing.
    return v > CPrnDVK::kNoData ? WordD(v, cls) : QStringLiteral("-");
}

} // namespace

// The even variants 0, 2 and 4 are the standard-water side, the odd ones 1, 3 and 5 the fill-dam
// side. A value outside 0 to 5 belongs to neither, so one test is not the negation of the other.
bool CWordStable::IsTansuiStandardWater() const {
    return m_nTansuiType == 0 || m_nTansuiType == 2 || m_nTansuiType == 4;
}

bool CWordStable::IsTansuiFilldam() const {
    return m_nTansuiType == 1 || m_nTansuiType == 3 || m_nTansuiType == 5;
}

// The first argument is ignored. A nonzero flag writes ΣT as the denominator, zero writes ΣW･sinα;
// SetSikiFields passes its quake argument as the flag.
void CWordStable::SetBunboField(int, int flag) {
    SetWordField(QStringLiteral("Ｂｕｎｂｏ"), flag ? QStringLiteral("ΣT") : QStringLiteral("ΣW･sinα"));
}

// Returns the common prefix of a formula's blocks, to which callers append a full-width number. It
// also has a side effect: the three pore-water fields are set before any check, so they change
// even when the result is empty. Call it before placing the blocks that show them.
QString CWordStable::GetSikiBlockName(int method, int waterVariant, int formulaKind, int strengthKind) {
    // the pore-water term of the formulas by the water-pressure variant
    const unsigned v = static_cast<unsigned>(waterVariant);
    // The variant is compared as unsigned, so a negative one turns into a very large number. It
    // then takes the plain "l" form and counts as unknown (above 5) in the ponding test below.
    SetWordField(QStringLiteral("Ｕ式"), v == 2 || v == 3   ? QStringLiteral("l･cos")
                                         : v == 4 || v == 5 ? QStringLiteral("d･cosα")
                                                            : QStringLiteral("l"));
    SetWordField(QStringLiteral("添え字"), v == 2 || v == 3 ? QStringLiteral("2") : QString());
    SetWordField(QStringLiteral("Ｕ式２"), v == 2 || v == 3 ? QStringLiteral("α") : QString());
    // Formula kinds run from 0 to 5 and methods from 0 to 9. Anything else has no block and gives
    // an empty name.
    if (formulaKind < 0 || formulaKind > 5 || method < 0 || method > 9)
        return QString();
    // ponding without a known variant has only the check and back-calculation blocks
    if (method == CALC_PONDING && v > 5 && formulaKind != 3 && formulaKind != 4)
        return QString();
    // the block of a formula is the printed sheet of the same name
    const bool seismicBack =
        formulaKind == 4 && CPrnStable::IsSeismicBackCalc(m_pCase, Site().pConditionList);
    // The seismic back-calculation flag can be true only for formula kind 4. For other kinds the
    // && stops before the condition list is looked at.
    const QString sheet =
        CPrnStable::SikiFormName(method, waterVariant, formulaKind, seismicBack, strengthKind);
    if (sheet.isEmpty())
        return QString();
    return FormulaBlockPrefix(sheet);
}

// Gives the full-width numbers of the two formula lines of a part. When there is no case, or the
// method lies outside 0 to 9, both output strings are left as they were, so the caller must give
// them a usable starting value.
void CWordStable::GetSikiLineParts(QString& mainPart, QString& secondPart, int part, CCase* pCase) {
    CCase* c = pCase ? pCase : m_pCase;
    if (!c || m_nCalcKind < 0 || m_nCalcKind > 9)
        return;
    auto stable = MakeWordStable(m_job);
    QString first, second;
    stable->GetFsSikiBlocks(first, second, part, c);
    // Janbu's second line is one block of its own: the water in the crack picks it
    if (m_nCalcKind == CALC_JANBU)
        second = second.section(QLatin1Char(','), 1);
    // Janbu's second text is a comma list, and just the part after the first comma is kept: "3,7"
    // becomes "7". Uncut it would not parse, because toInt() returns 0 for text that is not a
    // number. An empty text also ends up as a full-width zero.
    mainPart = Zen(first.toInt());
    secondPart = Zen(second.toInt());
}

// Recomputes the case and writes its legends and numbers into the report's fields, where they stay
// until overwritten. A null pCase means the report's own case. The result is true when the safety
// factor lies outside the valid area; false means either that it is inside or that there was no
// case at all.
bool CWordStable::SetSikiFields(int quake, CCase* pCase) {
    if (!pCase)
        pCase = m_pCase;
    // The force unit is set before the case test, so it is in place even when the method leaves
    // early.
    SetWordForceUnit();
    if (!pCase)
        return false;
    SetWordField(QStringLiteral("ｐＦｓＮ"), WordD(pCase->m_dPlanFs, 14));
    SetWordField(QStringLiteral("ｐＦｓＱ"), WordD(pCase->m_dPlanFsQuake, 14));
    // One stored value goes out under two field names, α and λ. A change to its format has to be
    // made in both lines.
    SetWordField(QStringLiteral("α"), WordD(pCase->m_dPondLambda, 2));
    SetWordField(QStringLiteral("λ"), WordD(pCase->m_dPondLambda, 2));
    SetWordField(QStringLiteral("Ｋｈ"), WordD(pCase->m_dKh, 21));
    for (const Legend& l : kLegend)
        SetWordField(QString::fromUtf16(l.field), QString::fromUtf16(l.text));

    // one calculation of the case with the report's method, by the report's slice rule
    auto stable = MakeWordStable(m_job);
    // calcFsPr is requested because both the safety factors and the restraint forces are read
    // below. The result carries its own copy of the case settings in m_case and the slice list in
    // m_list.
    auto calc = stable->MakeCalc(pCase, CPrnStable::calcFsPr);
    // This is a reference into calc, so calc must stay alive until the last field has been
    // written.
    const CSliceList& list = calc->m_list;
    double c = CPrnDVK::kNoData, fai = CPrnDVK::kNoData;
    list.GetCF(0, c, fai);
    // The printed angle is rounded by the unit filter first, while ｔａｎφ on the next line is formed
    // from the unrounded angle.
    SetWordField(QStringLiteral("φ"), WordF(CUnitFilter::RoundUnit(fai, 10), 10));
    SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(fai, true));
    SetWordField(QStringLiteral("Ｃ"), WordD(CUnitFilter::RoundUnit(c, 3), 3));
    SetWordField(QStringLiteral("ΣＳ"), WordD(list.GetTotalS(), 28));
    SetWordField(QStringLiteral("ΣＴ"), WordD(list.GetTotalT(), 29));
    // The total length is written twice because the names Σｌ and ΣＬ are distinct fields.
    SetWordField(QStringLiteral("Σｌ"), WordD(list.GetTotalL(), 22));
    SetWordField(QStringLiteral("ΣＬ"), WordD(list.GetTotalL(), 22));
    SetWordField(QStringLiteral("ΣＮ"), WordD(list.GetTotalN(), 24));
    SetWordField(QStringLiteral("ΣＵ"), WordD(list.GetTotalU(), 31));
    SetWordField(QStringLiteral("ＦｓＮ"), WordF(calc->m_dFsN, 13));
    SetWordField(QStringLiteral("ＰｒＮ"), PrField(calc->m_dPrN));
    // From here on come the seismic totals. The sliding and normal totals already combine the
    // static and seismic parts (TTe, NNe), so they stand beside ΣＴ and ΣＮ and are not to be added
    // to them.
    SetWordField(QStringLiteral("ΣＳｅ"), WordD(list.GetTotalSe(), 28));
    SetWordField(QStringLiteral("ΣＴＴｅ"), WordD(list.GetTotalTTe(), 29));
    SetWordField(QStringLiteral("ΣＮＮｅ"), WordD(list.GetTotalNNe(), 24));
    SetWordField(QStringLiteral("ＦｓＱ"), WordF(calc->m_dFsQ, 13));
    SetWordField(QStringLiteral("ＰｒＱ"), PrField(calc->m_dPrQ));
    SetWordField(QStringLiteral("ｆ０"), WordD(list.GetF0(), 9));
    SetWordField(QStringLiteral("Ｑ"), FormatDoubleDown(list.GetQ(), 26, true, QStringLiteral("－")));
    SetWordField(QStringLiteral("ｄａ"), WordD(list.GetJanbuB(), 5));
    SetWordField(QStringLiteral("Ｌａ"), WordD(list.GetJanbuL(), 22));

    // The R/a correction splits the sums into three stretches, kept at index 0, 1 and 2 of the
    // arrays and printed as ab, bc and cd.
    if (m_nCalcKind == CALC_FELLENIUS_RA) {
        const CSliceList::RaTerms& ra = list.GetRaTerms();
        // only the second stretch: it is written under the first stretch's names
        const bool second = ra.ArmLayout() == 2;
        // With arm layout 2 the index becomes 2, so ΣＳａｂ shows dS[2], and a２ and r２ appear as ａ１
        // and ｒ１. In other layouts the index is 0 and ab means the first stretch.
        const int a = second ? 2 : 0;
        SetWordField(QStringLiteral("ａ１"), WordD(second ? ra.a2 : ra.a1, 33));
        SetWordField(QStringLiteral("ｒ１"), WordD(second ? ra.r2 : ra.r1, 34));
        SetWordField(QStringLiteral("ΣＳａｂ"), WordD(ra.dS[a], 28));
        SetWordField(QStringLiteral("ΣＴａｂ"), WordD(ra.dT[a], 29));
        SetWordField(QStringLiteral("ΣＳｅａｂ"), WordD(ra.dSe[a], 28));
        SetWordField(QStringLiteral("ΣＴａｂ＋ΣＴｅａｂ"), WordD(ra.dT[a] + ra.dTe[a], 29));
        // In layout 2 the third stretch already stands under the ab names, so the cd fields are
        // not written.
        if (!second) {
            SetWordField(QStringLiteral("ａ２"), WordD(ra.a2, 33));
            SetWordField(QStringLiteral("ｒ２"), WordD(ra.r2, 34));
            SetWordField(QStringLiteral("ΣＳｃｄ"), WordD(ra.dS[2], 28));
            SetWordField(QStringLiteral("ΣＴｃｄ"), WordD(ra.dT[2], 29));
            SetWordField(QStringLiteral("ΣＳｅｃｄ"), WordD(ra.dSe[2], 28));
            SetWordField(QStringLiteral("ΣＴｃｄ＋ΣＴｅｃｄ"), WordD(ra.dT[2] + ra.dTe[2], 29));
        }
        // The middle stretch at index 1 keeps its own name in each layout.
        SetWordField(QStringLiteral("ΣＳｂｃ"), WordD(ra.dS[1], 28));
        SetWordField(QStringLiteral("ΣＴｂｃ"), WordD(ra.dT[1], 29));
        SetWordField(QStringLiteral("ΣＳｅｂｃ"), WordD(ra.dSe[1], 28));
        SetWordField(QStringLiteral("ΣＴｂｃ＋ΣＴｅｂｃ"), WordD(ra.dT[1] + ra.dTe[1], 29));
        SetWordField(QStringLiteral("Ｘ１"), PointField(ra.x1, 33));
        SetWordField(QStringLiteral("Ｙ１"), PointField(ra.y1, 34));
        SetWordField(QStringLiteral("Ｘ２"), PointField(ra.x2, 33));
        SetWordField(QStringLiteral("Ｙ２"), PointField(ra.y2, 34));
    }

    // the case's method is the report's now: its SHIN-Janbu type decides the crack terms
    const int type = pCase->m_nShinJanbuType;
    // The method is read from the calculation's own case, whereas the type comes from pCase. Only
    // types 2 and 0 have a crack block; for others these fields keep their earlier contents.
    if (calc->m_case.m_nCalcKind == CALC_SHIN_JANBU && (type == 2 || type == 0)) {
        const CSliceList::CrackBlock b = list.GetCrackBlock();
        const double gw = CCase::GetGanmaW();
        // The block weight is the same number for both types, but their formulas name it
        // differently, hence the two fields.
        SetWordField(QStringLiteral("Ｗｋ"), WordD(b.dWk, 32));
        SetWordField(QStringLiteral("Ｗ’ｎ"), WordD(b.dWk, 32));
        SetWordField(QStringLiteral("γｗ"), WordD(gw, 16));
        // Each type has its own angle and water depth in the case: m_dTheta2 and m_dZw2 for type
        // 2, m_dTheta0 and m_dZw0 for type 0.
        SetWordField(QStringLiteral("θ"), WordD(type == 2 ? pCase->m_dTheta2 : pCase->m_dTheta0, 30));
        SetWordField(QStringLiteral("Ｚｗ"), WordD(type == 2 ? pCase->m_dZw2 : pCase->m_dZw0, 35));
        // the block's normal and sliding components on its base (Wk・cosα, Wk・sinα and their seismic
        // forms), under the names of the type's crack block
        const QString w = type == 2 ? QStringLiteral("Ｗｋ") : QStringLiteral("Ｗ’ｎ");
        // In the suffix the first letter is the component, Ｎ normal or Ｔ sliding, and the second
        // the state, Ｎ ordinary or Ｑ seismic. Type 2 thus writes ＷｋＴＱ for the seismic sliding
        // component, and type 0 writes Ｗ’ｎＴＱ.
        SetWordField(w + QStringLiteral("ＮＮ"), WordD(b.dNN, 32));
        SetWordField(w + QStringLiteral("ＴＮ"), WordD(b.dTN, 32));
        SetWordField(w + QStringLiteral("ＮＱ"), WordD(b.dNQ, 32));
        SetWordField(w + QStringLiteral("ＴＱ"), WordD(b.dTQ, 32));
        if (type == 2) {
            SetWordField(QStringLiteral("ＥａＮ"), WordD(list.GetEaN(), 8));
            SetWordField(QStringLiteral("Ｋａ"), FormatDoubleDown(list.GetKa(), 4, false, QString()));
            SetWordField(QStringLiteral("γｔｓ"), WordD(pCase->m_dGammaT2, 16));
            // The submerged weight is the saturated weight less that of water, for instance 18.0 -
            // 9.8 = 8.2. Without a valid saturated weight the field is emptied, since subtracting
            // from the missing-value mark would print a meaningless number.
            SetWordField(QStringLiteral("γ’ｓ"),
                         isvalids(pCase->m_dGammaSat2) ? WordD(pCase->m_dGammaSat2 - gw, 16) : QString());
            SetWordField(QStringLiteral("φｅ"), WordD(pCase->m_dFaiE2, 10));
            // The crack width is the sum over its slices, both end indexes included. A negative
            // first index ends the loop at once and leaves 0.
            double d = 0;
            for (int j = list.GetCrackFirst(); j >= 0 && j <= list.GetCrackLast(); ++j)
                d += list.GetSlicePtr(j)->GetWidth();
            SetWordField(QStringLiteral("ｄ"), WordD(d, 5));
            SetWordField(QStringLiteral("ＥａＱ"), WordD(list.GetEaQ(), 8));
            SetWordField(QStringLiteral("γｓａｔｓ"), WordD(pCase->m_dGammaSat2, 16));
        }
    }

    SetWordField(QStringLiteral("≦"), pCase->m_nStableSide == 0 ? QStringLiteral("≦") : QStringLiteral("＞"));
    SetWordField(QStringLiteral("ｖＦｓ"), WordD(pCase->m_dAssumeFs, 38));
    // Only a quake setting of 2 is judged by the seismic factor. A case with setting 1 is judged
    // by the ordinary one, even though both factors are printed.
    const double fs = pCase->GetQuake() == 2 ? calc->m_dFsQ : calc->m_dFsN;
    const bool out = !pCase->IsValidFsArea(fs);
    SetWordField(QStringLiteral("判定"), out ? QStringLiteral("...OUT") : QStringLiteral("...OK"));
    SetBunboField(0, quake);
    return out;
}
