/*
 * Recalculates the stability of a case for printing and condenses the slice results into rows:
 * groups of equal strength, sums per section and a list of C and φ; it also picks the forms of the
 * formula sheets. SetCase copies the method and state of the case into the writer, and MakeCalc
 * builds a fresh calculation from those members, so SetCase comes first. The results are copied
 * into m_aCFaiGroup, m_aKukanResult and m_aCFaiRow, because the calculation is freed when the
 * method that asked for it ends. The methods here empty the groups before refilling them but
 * append to the other two.
 */
#include "PrnStable.h"

#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Takuchi.h"
#include "Tansui.h"
#include "Site.h"

namespace {

bool Present(double v) {
    return v > CPrnDVK::kNoData;
}

} // namespace

// Keeps just the slice range of section k, both ends included; the arc data are dropped. When it
// returns false, first and last are not to be used.
bool SectionSlices(const CSliceList& list, int k, int& first, int& last) {
    dvkcalc::CDPoint2 start, end;
    BOOL isArc = FALSE;
    double xc = 0, yc = 0, r = 0;
    return list.GetKukanInfo(k, first, last, start, end, isArc, xc, yc, r);
}

CPrnStable::CPrnStable() {
    SetQuake(1);
    SetUnit();
}

CPrnStable::~CPrnStable() = default;

void CPrnStable::SetCase(CCase* pCase) {
    CPrnDVK::SetCase(pCase);
    // A null case leaves the method and state of the previous case in place.
    if (!pCase)
        return;
    m_nCalcKind = pCase->m_nCalcKind;
    // A GetQuake of 2 becomes 1 here; IsPureSeismic still sees the 2 because it asks the case
    // itself.
    SetQuake(pCase->GetQuake() != 0 ? 1 : 0);
    m_nJanbuType = pCase->m_nJanbuType;
    m_nShinJanbuType = pCase->m_nShinJanbuType;
    m_nBunbo = pCase->GetIsBunbo();
    m_nTansuiType = pCase->m_nPonding;
}

void CPrnStable::SetTansuiData(bool flag, double v1, double v2, double v3, std::vector<double>* levels) {
    m_bTansuiFlag = flag;
    m_dTansuiValue[0] = v1;
    m_dTansuiValue[1] = v2;
    m_dTansuiValue[2] = v3;
    m_pTansuiLevels = levels;
}

bool CPrnStable::UsesTansuiSlices() const {
    return m_nCalcKind == CALC_PONDING && m_nPrintMode == 1 && m_pTansuiData;
}

bool CPrnStable::IsWaterShown() const {
    return !(m_nPrintMode == 2 && m_pCase && !m_pCase->IsEnableU());
}

bool CPrnStable::IsPureSeismic() const {
    return m_pCase && m_pCase->GetQuake() == 2 && !m_pCase->IsTansuiKeisanModeNow() &&
           !m_pCase->IsCalcBishopJanbu();
}

// Builds the slices and, by level, the results: calcSlicesOnly stops after the slices, calcFs adds
// the safety factors, and calcFsPr runs KeisanFsPr with the planned factors, which fills m_dPrN
// and m_dPrQ too. Null means that neither pCase nor the writer has a case. Slice pointers read
// from the result die with it, so callers copy what they keep.
std::unique_ptr<CStableCalc> CPrnStable::MakeCalc(CCase* pCase, int level) const {
    CCase* src = pCase ? pCase : m_pCase;
    if (!src)
        return nullptr;
    auto calc = std::make_unique<CStableCalc>(*src);
    CCase& work = calc->m_case;
    // The method is the writer's, even for a case passed in.
    work.m_nCalcKind = m_nCalcKind;
    CConditionList* list = src->GetConditionList() ? src->GetConditionList() : Site().pConditionList;
    const CTakuchiResult* takuchi =
        m_nCalcKind == CALC_RESIDENTIAL && m_pTakuchiData ? m_pTakuchiData->GetActiveRes(-1) : nullptr;
    if (takuchi) {
        // the residential-land method takes its own seismic coefficient and the result's centre
        if (Present(m_pTakuchiData->GetSeismicCoef()))
            work.m_dKh = m_pTakuchiData->GetSeismicCoef();
        calc->m_drv.SetTakuchiCenter(takuchi->m_dXO, takuchi->m_dYO);
    }
    // Both builders are handed work, so the method and the seismic coefficient have to be in it by
    // now.
    if (UsesTansuiSlices())
        calc->m_nBuild = m_pTansuiData->CreatePeculiarData(m_bTansuiFlag, &calc->m_list, list, &work);
    else
        calc->m_nBuild = calc->m_list.SetSliceArray(list, &work, nullptr, nullptr, nullptr);
    if (level >= calcFs) {
        calc->m_drv.CreateCalc(&work);
        calc->m_drv.SetDataPtr(&work, list);
        if (level >= calcFsPr)
            calc->m_drv.KeisanFsPr(&calc->m_dFsN, &calc->m_dFsQ, &calc->m_dPrN, &calc->m_dPrQ, work.m_dPlanFs,
                                   work.m_dPlanFsQuake, &calc->m_list);
        else
            calc->m_drv.KeisanFs(&calc->m_dFsN, &calc->m_dFsQ, &calc->m_list);
    }
    return calc;
}

int CPrnStable::RecalcFsPr(CCase* pCase) {
    auto calc = MakeCalc(pCase, calcFsPr);
    return calc ? calc->m_list.GetRaTerms().ArmLayout() : 0;
}

// Slices are gathered over the whole surface, not just among neighbours: strengths (10, 30), (5,
// 20), (10, 30) give two groups, the first holding slices 0 and 2. The match is exact, so values
// that differ in the last digit make separate groups. The list is emptied first, so a repeated
// call does not add the slices twice.
void CPrnStable::GroupSliceByCFai(CCase* pCase) {
    m_aCFaiGroup.clear();
    auto calc = MakeCalc(pCase, calcFs);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    for (int i = 0; i < list.GetSize(); ++i) {
        double c = kNoData, fai = kNoData;
        if (!list.GetCF(i, c, fai) && list.GetSlicePtr(i)->Core().bVoid)
            continue; // a slice above the ground has no strength and no mass
        const RESULTSLICE& rec = list.GetSlicePtr(i)->GetResult();
        bool matched = false;
        if (i > 0) {
            for (RESULTSLICE& group : m_aCFaiGroup) {
                if (group.dPhi == fai && group.dC == c) {
                    group.PlusData(rec, -1);
                    matched = true;
                }
            }
        }
        if (!matched) {
            RESULTSLICE group;
            group.CopyData(rec);
            group.SetCFai(c, fai);
            m_aCFaiGroup.push_back(group);
        }
    }
}

// Makes one record per section by copying the first slice and adding the others, then adds the
// forces that reach the section from outside its slices. A section whose range cannot be read ends
// the method; the records already made stay.
void CPrnStable::MakeKukanResult() {
    auto calc = MakeCalc(nullptr, calcFs);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    const bool janbuCrack = list.HasCrack() && (m_nCalcKind == CALC_JANBU || m_nCalcKind == CALC_SHIN_JANBU);
    const int count = list.GetKukanSize();
    for (int k = 0; k < count; ++k) {
        int first = 0, last = 0;
        if (!SectionSlices(list, k, first, last))
            return;
        // the section that holds the crack's first slice (with the head at the right it begins before it)
        const bool crackSection = janbuCrack && first <= list.GetCrackFirst() && list.GetCrackFirst() <= last;
        RESULTSLICE rec;
        rec.CopyData(list.GetSlicePtr(first)->GetResult());
        rec.SetCFai(0.0, 0.0);
        const bool seismicSums = !(m_nCalcKind == CALC_SHIN_JANBU && m_nShinJanbuType == 0 && crackSection);
        for (int j = first + 1; j <= last; ++j) {
            const RESULTSLICE& s = list.GetSlicePtr(j)->GetResult();
            rec.PlusData(s, 1);
            if (seismicSums)
                rec.PlusData(s, 2);
        }
        const double q = list.GetQ();
        if (crackSection) {
            // the crack block pushes on the section: water force and active earth pressure
            const double eaN = Present(list.GetEaN()) ? list.GetEaN() : 0.0;
            const double eaQ = Present(list.GetEaQ()) ? list.GetEaQ() : eaN;
            const double push = (Present(q) ? q : 0.0) + eaN;
            // The seismic excess goes to dTe alone: with q 5, eaN 20 and eaQ 26, dTN and dTQ grow
            // by 25 and dTe by 6. A missing eaQ falls back to eaN and adds nothing to dTe.
            rec.dTN += push;
            rec.dTQ += push;
            rec.dTe += eaQ - eaN;
        } else if (!list.HasCrack() && m_nCalcKind == CALC_JANBU && Present(q)) {
            // Without a crack the force goes to the uppermost section: of three, section 2 when
            // the head is at the right, else section 0.
            const bool upper = list.IsRightUpper() ? k == count - 1 : k == 0;
            if (upper) {
                rec.dTN += q;
                rec.dTQ += q;
            }
        }
        m_aKukanResult.push_back(rec);
    }
}

// Sums the sections as MakeKukanResult does and appends to the same m_aKukanResult, but adds a
// third set of sums and no outside force. MakeCalc applies the residential data only when
// m_nCalcKind is CALC_RESIDENTIAL.
void CPrnStable::MakeTakuchiKukanResult() {
    if (!m_pTakuchiData || !m_pTakuchiData->GetActiveRes(-1))
        return;
    auto calc = MakeCalc(nullptr, calcFs);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    for (int k = 0; k < list.GetKukanSize(); ++k) {
        int first = 0, last = 0;
        if (!SectionSlices(list, k, first, last))
            return;
        RESULTSLICE rec;
        rec.CopyData(list.GetSlicePtr(first)->GetResult());
        rec.SetCFai(0.0, 0.0);
        for (int j = first + 1; j <= last; ++j) {
            const RESULTSLICE& s = list.GetSlicePtr(j)->GetResult();
            rec.PlusData(s, 1);
            rec.PlusData(s, 2);
            rec.PlusData(s, 3);
        }
        m_aKukanResult.push_back(rec);
    }
}

// The sections give one row per name, with the numbers of the first slice of the first section
// that bears it. If a section uses stratum values, the strata of the active topography that are
// not yet listed follow, whether or not the slip surface meets them.
void CPrnStable::CollectCFaiRows() {
    auto calc = MakeCalc(nullptr, calcFs);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    bool stratumBased = false;
    const auto hasName = [this](const QString& name) {
        for (const CPrnCFai& row : m_aCFaiRow)
            if (row.m_strName == name)
                return true;
        return false;
    };
    for (int k = 0; k < list.GetKukanSize(); ++k) {
        int first = 0, last = 0;
        if (!SectionSlices(list, k, first, last))
            return;
        const CSlice* slice = list.GetSlicePtr(first);
        QString name;
        switch (slice->GetStrengthType()) {
        case 2:
        case 3:
            name = slice->GetTisoName(slice->GetTisoCount() - 1);
            // Rows of sections are matched by name, so the suffix keeps this one apart from the
            // same stratum used with its C.
            if (slice->GetStrengthType() == 3)
                name += QStringLiteral(" C=0");
            stratumBased = true;
            break;
        case 4:
            name = QStringLiteral("指定1");
            break;
        case 5:
            name = QStringLiteral("指定2");
            break;
        default:
            continue; // back-calculated: no row
        }
        if (hasName(name))
            continue;
        double c = kNoData, fai = kNoData;
        list.GetCF(first, c, fai);
        m_aCFaiRow.emplace_back(name, c, fai, TanDeg(fai));
    }
    if (!stratumBased)
        return;
    const auto* topo = dynamic_cast<const CSpTopograph*>(calc->m_case.GetActiveShape(SHAPE_TOPOGRAPH));
    const CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
    for (int i = 0; polys && i < polys->GetSize(); ++i) {
        const auto* poly = dynamic_cast<const CSpStratum*>(polys->GetAt(i));
        const CStratumProp* prop = poly ? poly->GetPropPtr() : nullptr;
        if (!prop)
            continue;
        const CPrnCFai candidate(prop->m_strName, prop->m_dC, prop->m_dFai, TanDeg(prop->m_dFai));
        bool known = false;
        for (const CPrnCFai& row : m_aCFaiRow)
            known = known || row.IsEqual(candidate);
        if (!known)
            m_aCFaiRow.push_back(candidate);
    }
}

void CPrnStable::GetGroupHeads(std::vector<unsigned int>* heads) {
    auto calc = MakeCalc(nullptr, calcSlicesOnly);
    if (!calc || !heads)
        return;
    for (int i = 0; i < calc->m_list.GetSize(); ++i)
        heads->push_back(calc->m_list.IsGroupHead(i) ? 1u : 0u);
}

// Answers 0 without a slip surface or when no segment is back-calculated, 2 when back-calculated
// and given segments are mixed or the conditions in the switch hold, else 1. Segment types 0, 1, 0
// go on to the switch; 0, 2 gives 2; and 2, 4 gives 0.
int CPrnStable::GetStrengthKind() {
    const CSpSlideFace* face = m_pCase ? m_pCase->GetSlideFaceForCalc() : nullptr;
    if (!face)
        return 0;
    const int segments = face->GetSize() - 1;
    bool back = false;
    for (int i = 0; i < segments; ++i) {
        const int type = face->GetStrengthType(i);
        const bool b = type == 0 || type == 1;
        if (i > 0 && b != back)
            return 2;
        back = b;
    }
    if (segments > 0 && !back)
        return 0;
    switch (m_nCalcKind) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 8:
    case 9:
        // This refills m_aCFaiGroup, so any groups the writer held before are replaced.
        GroupSliceByCFai();
        if (GetCFaiSliceCount() > 1 &&
            (CSpSlideFace::stretchStrengthHead != -1 || CSpSlideFace::stretchStrengthTail != -1))
            return 2;
        return 1;
    case 6:
        if (m_nShinJanbuType == 1) {
            GroupSliceByCFai();
            if (GetCFaiSliceCount() > 1 && (m_pCase->m_nIrregular == 4 || m_pCase->m_nIrregular == 5))
                return 2;
        }
        return 1;
    default:
        return 1;
    }
}

QString CPrnStable::GetKeisanSikiName(int calcKind, int tansuiType, int janbuType, int shinJanbuType) {
    return CCalcDriver::CalcNameFromID(calcKind, tansuiType, janbuType, shinJanbuType);
}

// Besides giving the name, this sets fields 101 and 102 for the ponding type, even when the sheet
// number is out of range.
QString CPrnStable::GetSikiFormName(int calcKind, int tansuiType, int sheet) {
    if (tansuiType == 2 || tansuiType == 3)
        SetItems(101, 102, QStringLiteral("l・cos α"), QStringLiteral("2"));
    else if (tansuiType == 4 || tansuiType == 5)
        SetItems(101, 102, QStringLiteral("d・cosα"), QString());
    else
        SetItems(101, 102, QStringLiteral("l"), QString());
    if (sheet < 0 || sheet > 5)
        return QString();
    // The last two arguments matter to sheet 4 alone and are worked out just there, as
    // GetStrengthKind may run a whole calculation.
    return SikiFormName(calcKind, tansuiType, sheet,
                        sheet == 4 && IsSeismicBackCalc(m_pCase, Site().pConditionList),
                        sheet == 4 && calcKind == 6 ? GetStrengthKind() : 0);
}

bool CPrnStable::IsSeismicBackCalc(CCase* pCase, CConditionList* siteList) {
    if (!pCase)
        return false;
    // The record's ID is asked for with the same list it is then looked up in; no list or no
    // record means false.
    CConditionList* list = pCase->GetConditionList() ? pCase->GetConditionList() : siteList;
    const SCF* rec = list ? list->GetCF(pCase->GetCFID(list)) : nullptr;
    return rec && rec->m_nQuakeMode == 2;
}

QString CPrnStable::SikiFormName(int calcKind, int tansuiType, int sheet, bool seismicBack,
                                 int strengthKind) {
    if (sheet < 0 || sheet > 5)
        return QString();
    // The arguments stand in sheet order, 0 to 5, with two candidates for sheet 4 of which
    // seismicBack picks one. A null name is a sheet the method does not have and gives an empty
    // string.
    const auto pick = [&](const char16_t* fs, const char16_t* pr, const char16_t* p, const char16_t* chk,
                          const char16_t* back0, const char16_t* back1, const char16_t* bas) {
        const char16_t* names[6] = {fs, pr, p, chk, seismicBack ? back1 : back0, bas};
        return names[sheet] ? QString::fromUtf16(names[sheet]) : QString();
    };
    switch (calcKind) {
    case 0:
        return pick(u"FelleNo.zfm", u"PrFelleNo.zfm", u"PFelleNo.zfm", u"ChkFelleNo.zfm", u"CFai0Felle.zfm",
                    u"CFai1Felle.zfm", u"BasFelleNo.zfm");
    case 9:
        return pick(u"FelleNorin.zfm", u"PrFelleNorin.zfm", u"PFelleNorin.zfm", u"ChkFelleNorin.zfm",
                    u"CFai0Felle.zfm", u"CFai1FelleNorin.zfm", u"BasFelleNorin.zfm");
    case 1:
        // The odd ponding types differ from the others in sheets 0, 1, 2 and 5; neither group has
        // a seismic back-calculation form.
        if (tansuiType == 1 || tansuiType == 3 || tansuiType == 5)
            return pick(u"FelleFill.zfm", u"PrFelleFill.zfm", u"PFelleFill.zfm", u"ChkFelleTansui.zfm",
                        u"CFai0FelleTansui.zfm", nullptr, u"BasFelleFill.zfm");
        return pick(u"FelleKijun.zfm", u"PrFelleKijun.zfm", u"PFelleKijun.zfm", u"ChkFelleTansui.zfm",
                    u"CFai0FelleTansui.zfm", nullptr, u"BasFelleKijun.zfm");
    case 2:
        return pick(u"FelleRevise.zfm", u"PrFelleRevise.zfm", u"PFelleRevise.zfm", u"ChkFelleRevise.zfm",
                    u"CFai0FelleRevise.zfm", u"CFai1FelleRevise.zfm", u"BasFelleRevise.zfm");
    case 8:
        return pick(u"FelleReviseUB.zfm", u"PrFelleRevise.zfm", u"PFelleReviseUB.zfm",
                    u"ChkFelleReviseUB.zfm", u"CFai0FelleReviseUB.zfm", u"CFai1FelleReviseUB.zfm",
                    u"BasFelleReviseUB.zfm");
    case 3:
        return pick(u"FelleCorrRA.zfm", u"PrFelleCorrRA.zfm", u"PFelleCorrRA.zfm", u"ChkFelleCorrRA.zfm",
                    u"CFai0FelleCorrRA.zfm", u"CFai1FelleCorrRA.zfm", u"BasFelleCorrRA.zfm");
    case 4:
        return pick(u"KaniBishop.zfm", u"PrKaniBishop.zfm", u"PKaniBishop.zfm", u"ChkKaniBishop.zfm",
                    u"CFai0KaniBishop.zfm", nullptr, u"BasKaniBishop.zfm");
    case 5:
        return pick(u"KaniJanbu.zfm", u"PrKaniJanbu.zfm", u"PKaniJanbu.zfm", u"ChkKaniJanbu.zfm",
                    u"CFai0KaniJanbu.zfm", nullptr, u"BasKaniJanbu.zfm");
    case 6: {
        const char16_t* back0 = nullptr;
        // Answers 0 and 2 of GetStrengthKind share one form; only 1 takes the other.
        if (sheet == 4)
            back0 = strengthKind == 1 ? u"CFai0ShinJanbu2.zfm" : u"CFai0ShinJanbu.zfm";
        return pick(u"ShinJanbu.zfm", u"PrShinJanbu.zfm", u"PShinJanbu.zfm", u"ChkShinJanbu.zfm", back0,
                    nullptr, u"BasShinJanbu.zfm");
    }
    case 7:
        return pick(u"FelleChebo.zfm", u"PrFelleChebo.zfm", u"PFelleChebo.zfm", u"ChkFelleChebo.zfm", nullptr,
                    nullptr, u"BasFelleChebo.zfm");
    case 10:
        return pick(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, u"BasTakuchi.zfm");
    default:
        return QString();
    }
}

void CPrnStable::SetBunboItem() {
    // Until SetCase runs, the state is the 1 set by the constructor, which gives ΣT.
    SetItem(100, GetQuake() != 0 ? QStringLiteral("ΣT") : QStringLiteral("ΣW・sinα"));
}
