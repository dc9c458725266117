/*
 * Turns the results of a Newmark sliding run into a printed report. LayoutNewmark hands the run,
 * its print settings and its case to a writer, which has Print compose the chosen sections between
 * the engine's start and end calls. The Get...Texts functions turn results into formatted strings;
 * the Print... functions load these into numbered fields and then put form blocks that show them.
 * Field numbers are reused between blocks, so fields must be loaded before the Put that needs
 * them. A repeated-arc case and other cases take their values and forms from different sources.
 * Printing changes the case for a time, and RestoreCase undoes that.
 */
#include "PrnNewmark.h"

#include "ArcCase.h"
#include "CalcDriver.h"
#include "CalcRepeatedArcDlg.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "PathUtil.h"
#include "PrnRepeatArc.h"
#include "PrnReport.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "SliceList.h"
#include "Taisakukou.h"
#include "WorksNumbers.h"
#include "Site.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

const QString kResult1 = QStringLiteral("NewmarkResult1.zfm");
const QString kResult3 = QStringLiteral("NewmarkResult3.zfm");
const QString kInpTisou = QStringLiteral("InpTisou.zfm");

using worksprint::Num;
using worksprint::RNum;

// Put takes block numbers as text, so numbers held in tables or loop counters pass through here.
QString B(int id) {
    return QString::number(id);
}

// Gives null without a case, without an active topography shape, or when that shape is of another
// class, since dynamic_cast passes null through. Callers treat null as no strata.
const CShapeArray* Strata(const CCase* c, CConditionList* list) {
    const auto* topo =
        c ? dynamic_cast<const CSpTopograph*>(c->GetActiveShape(SHAPE_TOPOGRAPH, list)) : nullptr;
    return topo ? topo->GetPolyArray() : nullptr;
}

bool HasWater(const CCase* c, CConditionList* list) {
    return c && c->GetActiveShape(SHAPE_WATERLEVEL, list) != nullptr;
}

} // namespace

CPrnNewmark::CPrnNewmark() {
    SetUnit();
}

// Covers a writer whose report functions changed the case without a closing RestoreCase. After a
// finished Print the flags are already cleared and this does nothing. The case must still exist
// here while either flag is set.
CPrnNewmark::~CPrnNewmark() {
    RestoreCase();
}

// The arc case bound to the run wins over the document's, so the report follows the search the run
// used even if the document holds another.
CArcCase* CPrnNewmark::ArcCase() const {
    if (m_pNewmark && m_pNewmark->m_pArcCase)
        return m_pNewmark->m_pArcCase;
    return m_pDoc ? m_pDoc->GetArcCase() : nullptr;
}

CArcSetRadius* CPrnNewmark::ActiveArcSet() const {
    CArcCase* arc = ArcCase();
    CRepeatList* list = CPrnRepeatArc::RepeatListOf(arc, Site());
    return arc && list ? list->GetActiveArcset(arc) : nullptr;
}

// The pointers are borrowed from the arc case and are not deleted here. SelectedArc searches the
// same serial order, so the number printed with the conditions matches the row number in the arc
// list.
std::vector<CRepMeshPoint*> CPrnNewmark::SearchedArcs() const {
    std::vector<CRepMeshPoint*> arcs;
    if (CArcCase* arc = ArcCase())
        arc->SerialResult(&arcs);
    return arcs;
}

// The index is 0-based and printed from 1. An Fs of 0, a negative one, or one such as 100000
// becomes the row of # signs in place of a number.
CPrnNewmark::ArcRowTexts CPrnNewmark::GetArcRowTexts(const CRepMeshPoint& p, int index) const {
    const bool residual = m_pNewmark && m_pNewmark->m_nResidual;
    return {QString::number(index + 1),
            RNum(p.m_dX, 8, 33, 1),
            RNum(p.m_dY, 8, 33, 1),
            RNum(p.m_dR, 8, 33, 1),
            p.m_dFs > 99999.999 || p.m_dFs <= 0 ? QStringLiteral("#########") : RNum(p.m_dFs, 9, 13, 1),
            RNum(p.m_dKyPeak, 8, 43, 1),
            residual ? RNum(p.m_dKyResidual, 8, 43, 1) : QString(),
            RNum(p.m_dDepth, 8, 33, 1)};
}

// The run on the arc of a search and these reports take their settings from the same function.
bool CPrnNewmark::SearchUsesPore() const {
    // Both conditions must hold: the flag of the search counts only on a case with an active water
    // level. Without an arc case or a case the answer is false.
    const CArcCase* arc = ArcCase();
    return arc && m_pCase && HasWater(m_pCase, Site().pConditionList) &&
           NewmarkArcParams(*m_pCase, Conditions(), *arc).bEnableU;
}

int CPrnNewmark::SearchFormula() const {
    const CArcCase* arc = ArcCase();
    return arc && m_pCase ? NewmarkArcParams(*m_pCase, Conditions(), *arc).nCalcKind : -1;
}

CConditionList* CPrnNewmark::Conditions() const {
    return m_pNewmark ? m_pNewmark->m_pConditionList : nullptr;
}

// Nearly every branch of the report hangs on this test. It is also false without run data, so a
// true result guarantees that both m_pNewmark and m_pCase are set.
bool CPrnNewmark::IsRepeatCase() const {
    return m_pNewmark && m_pCase && m_pCase->IsRepeatCaseSetting();
}

// The index is found by comparing pointers, not coordinates, so a copy of the arc would not match.
// It is -1 when there is no arc or the arc is not in the serial list; the arc itself is returned
// either way.
const CRepMeshPoint* CPrnNewmark::SelectedArc(int* index) const {
    CArcCase* arc = ArcCase();
    const CRepMeshPoint* p = arc ? arc->GetMinFsMeshPoint() : nullptr;
    if (index) {
        *index = -1;
        if (p) {
            std::vector<CRepMeshPoint*> list;
            arc->SerialResult(&list);
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i] == p)
                    *index = static_cast<int>(i);
        }
    }
    return p;
}

double CPrnNewmark::Radius() const {
    return m_pNewmark->m_result.GetRadius();
}

// Builds a fresh driver and slice list from the case on each call, so the result follows the slip
// face and settings the case has at that moment. It gives kNoData without a case or when the
// slices cannot be made.
double CPrnNewmark::CaseYieldKh(bool residual) const {
    CCase* c = m_pCase;
    if (!c)
        return kNoData;
    CCalcDriver drv;
    drv.SetDataPtr(c, Site().pConditionList);
    drv.CreateCalc(c);
    if (!drv.CreateSliceList())
        return kNoData;
    return drv.KeisanKhReverse(nullptr, 1.0, residual ? 1 : 0);
}

// Method 2 and method 8 have names; another method of a search, or -1 for none, gives an empty
// string.
QString CPrnNewmark::GetKeisanSikiName() const {
    if (!IsRepeatCase())
        return QStringLiteral("Fellenius法(R/a補正)");
    const int method = SearchFormula();
    if (method == 2)
        return QStringLiteral("修正Fellenius法");
    if (method == 8)
        return QStringLiteral("修正Fellenius法(道路土工)");
    return {};
}

// Reads the flag alone and, unlike SearchUsesPore, does not ask whether the case has a water
// level.
QString CPrnNewmark::GetPorePressureText() const {
    const CArcCase* arc = ArcCase();
    return arc && m_pCase && NewmarkArcParams(*m_pCase, Conditions(), *arc).bEnableU
               ? QStringLiteral("間隙水圧考慮")
               : QStringLiteral("間隙水圧無視");
}

// The first section must not call NewPage, as the document has no page to leave yet. Print resets
// the flag at its start, and its explanation section clears the flag itself.
void CPrnNewmark::OpenSection(bool landscape) {
    if (m_bFirstSection)
        PutPageHead(landscape ? 1 : 0, 0);
    else
        NewPage(landscape ? 1 : 0, 0);
    m_bFirstSection = false;
}

void CPrnNewmark::Print() {
    if (!m_pNewmark)
        return;
    // Empties the fields first so that no text from an earlier use shows up in a block that leaves
    // some of its fields unset.
    for (int i = 0; i < 200; ++i)
        SetItem(i, QString());
    const bool repeat = IsRepeatCase();
    // Must come before the sections, since the slice pages of the stability writer are to show the
    // arc of the search and not the slip the case held before.
    ShowReportedArc();
    if (repeat) {
        if (ArcCase())
            m_stable.m_nCalcKind = SearchFormula();
    } else if (m_pCase) {
        m_stable.m_nCalcKind = m_pCase->m_nCalcKind;
    }
    const auto& set = m_printSet.m_nItem;
    SetPrintCaseName(set[10]);
    m_stable.SetPrintCaseName(set[10]);
    m_bFirstSection = true;
    if (set[0]) {
        PutPageHead(0, 0);
        m_bFirstSection = false;
        if (repeat) {
            Put(QStringLiteral("NewmarkSetumei.zfm"), QStringLiteral("0,1"));
        } else {
            // Blocks 0 and 1 share the first page; blocks 2 to 6 take a page each, so this
            // explanation fills at least six pages.
            const QString form = QStringLiteral("NewmarkSetumeiRa.zfm");
            Put(form, QStringLiteral("0,1"));
            for (int b = 2; b <= 6; ++b) {
                NewPage(0, 0);
                Put(form, B(b));
            }
        }
    }
    if (set[1]) {
        OpenSection();
        PrintResult();
    }
    if (set[2]) {
        OpenSection();
        if (repeat)
            PrintJoukenEnko();
        else
            PrintJoukenRa();
    }
    if (set[3] && repeat) {
        OpenSection();
        PrintEnkoItiran();
    }
    const DatNewmarkArray* steps = m_pNewmark->GetCurrentResult();
    if (set[4] && steps && steps->GetSize() > 0) {
        OpenSection();
        PrintTimeHistory();
    }
    // Placed after the condition pages, which switch the pore setting for themselves and put it
    // back, and before the input and slice pages, which need it to stay set.
    UseSearchPore();
    // Entry 11 of the settings equal to 1 asks for the state after the movement. That drops the
    // two input sections and, if the slices were treated and a final result exists, links the
    // stability writer to the run so that it can print the moved slices.
    const bool finalState = !InputAllowed();
    const bool slices = SlicesAllowed();
    if (finalState && slices)
        m_stable.m_pNewmark = m_pNewmark;
    if (!finalState && set[5]) {
        OpenSection();
        m_stable.PrintInpZahyo();
    }
    if (!finalState && set[6]) {
        OpenSection();
        m_stable.PrintInpKajyuTisou();
    }
    if (slices && set[7] && m_pCase) {
        // the slice summary shows the ordinary state on landscape pages
        m_pEngine->SetSpace(600, 0);
        OpenSection(true);
        // The earthquake setting is kept twice, in the case and in the stability writer. Both are
        // saved, zeroed for this section and put back, as the slice sections that follow need
        // their former values.
        const long quake = m_pCase->GetQuake();
        const int stableQuake = m_stable.GetQuake();
        m_pCase->SetQuake(0);
        m_stable.SetQuake(0);
        m_nLandFrom1 = m_pEngine->GetPageCount();
        if (m_stable.m_pNewmark)
            m_stable.PrintNewmarkSliceSyuukei();
        else
            m_stable.PrintSliceSyuukei();
        m_nLandTo1 = m_pEngine->GetPageCount();
        m_pCase->SetQuake(quake);
        m_stable.SetQuake(stableQuake);
    }
    // Undoes the narrower spacing of the landscape section. It runs even when that section was
    // skipped, where it sets the value LayoutNewmark had already chosen.
    m_pEngine->SetSpace(1200, 0);
    if (slices && set[8]) {
        OpenSection();
        m_stable.PrintSliceDetail();
    }
    if (slices && set[9]) {
        OpenSection();
        m_stable.PrintSliceZahyo();
    }
    RestoreCase();
}

// Keeps a clone because the case's own face is about to be replaced. Each call takes the clone
// anew, so pair it with RestoreCase before calling again. Without a selected arc the case stays as
// it is and the flag stays clear.
void CPrnNewmark::ShowReportedArc() {
    if (!IsRepeatCase())
        return;
    if (const CRepMeshPoint* arc = SelectedArc(); arc && m_pCase) {
        if (CSpSlideFace* before = m_pCase->GetRepSlideFace())
            m_keptFace.reset(static_cast<CSpSlideFace*>(before->Clone()));
        m_pKeptSearch = m_pCase->GetSearchArcCase();
        m_bFaceSet = true;
        SetSearchedArcFace(*m_pCase, *arc, ArcCase());
    }
}

void CPrnNewmark::UseSearchPore() {
    if (!IsRepeatCase() || !m_pCase)
        return;
    // Only the first call saves the switch; a repeated call would otherwise save the value set
    // here and lose the original one.
    if (!m_bPoreSet)
        m_savedU = m_pCase->IsEnableU();
    m_bPoreSet = true;
    m_pCase->SetEnableU(SearchUsesPore());
}

void CPrnNewmark::RestoreCase() {
    if (!m_pCase)
        return;
    if (m_bPoreSet)
        m_pCase->SetEnableU(m_savedU);
    if (m_bFaceSet) {
        // release() hands the clone over to the case, so this writer no longer deletes it. If the
        // case had no face before, null is put back.
        m_pCase->SetRepSlideFace(m_keptFace.release());
        m_pCase->SetSearchArcCase(m_pKeptSearch);
    }
    // Clearing both flags makes a second call harmless, which matters because Print and the
    // destructor both call this.
    m_bPoreSet = m_bFaceSet = false;
}

// TreatsSlices is tested first because it also checks that m_pNewmark is set before the final
// result is read.
bool CPrnNewmark::SlicesAllowed() const {
    return InputAllowed() || (TreatsSlices() && m_pNewmark->GetFinalResult());
}

// Needs m_pNewmark to be set. Texts whose source is absent stay empty: delta and rot without a
// final result, radius and the first Ky without a selected arc in a repeated-arc case.
CPrnNewmark::SummaryTexts CPrnNewmark::GetSummaryTexts() const {
    SummaryTexts t;
    const bool repeat = IsRepeatCase();
    const CNewmarkCommon& d = *m_pNewmark;
    const DatNewmark* last = d.GetFinalResult();
    t.residual = d.m_nResidual ? QStringLiteral("(ピーク/残留)") : QStringLiteral("(ピーク)");
    t.method = GetKeisanSikiName();
    t.wave = d.m_strWaveName;
    if (last) {
        t.delta = RNum(last->GetDisplacement(Radius()), 12, 33, 1);
        t.rot = RNum(last->GetRot(), 15, 46, 1);
    }
    const CRepMeshPoint* arc = repeat ? SelectedArc() : nullptr;
    double ky1 = kNoData, ky2 = kNoData;
    if (repeat) {
        if (arc)
            ky1 = arc->m_dKyPeak, ky2 = arc->m_dKyResidual;
    } else {
        // A case without a search has no stored yield coefficient, so it is computed here; the
        // residual one costs a second calculation and is made only with the residual option.
        ky1 = CaseYieldKh(false);
        if (d.m_nResidual)
            ky2 = CaseYieldKh(true);
    }
    if (!repeat || arc)
        t.ky1 = RNum(ky1, 12, 43, 1);
    if (d.m_nResidual) {
        // For the state after the movement the second Ky is the one the last step ended with,
        // replacing the residual value found above. The first Ky keeps its peak value.
        if (m_printSet.m_nItem[11] == 1 && last)
            ky2 = last->GetNowKy();
        // A magnitude of exactly 100 marks that there is no yield coefficient, so a dash is
        // printed. GetStepTexts treats 100 in the same way.
        t.ky2 = std::abs(ky2) == 100.0 ? QStringLiteral("/    -")
                                       : QStringLiteral("/ ") + TrimString(RNum(ky2, 12, 43, 1));
    }
    if (arc)
        t.radius = RNum(arc->m_dR, 14, 33, 1);
    t.g = RNum(CCase::GetGalUnit() / 100.0, 14, 45, 1);
    const DatNewmarkArray* steps = d.GetCurrentResult();
    // J, MDK and MRK belong to the reported state: the last step after the movement, the first
    // step before it.
    const DatNewmark* shown =
        steps ? (m_printSet.m_nItem[11] == 1 ? steps->GetLast() : steps->GetFirst()) : nullptr;
    if (shown) {
        t.j = RNum(shown->GetNowJ(false), 14, 38, 1);
        t.mdk = RNum(shown->GetNowMdk(), 14, 38, 1);
        t.mrk = RNum(shown->GetNowMrk(), 14, 38, 1);
    }
    if (TreatsSlices())
        t.slices = d.m_nFloatRemove ? QStringLiteral("浮き上がったスライスを除去")
                                    : QStringLiteral("スライス切り直し");
    if (steps)
        t.runOut = steps->RunOutText();
    return t;
}

CPrnNewmark::RaTableTexts CPrnNewmark::GetRaTableTexts() const {
    RaTableTexts t;
    // The default text goes in first, so that the rows skipped below and the last column without a
    // final result still show a zero.
    for (auto& row : t)
        row.fill(QString(9, QLatin1Char(' ')) + QStringLiteral("0.000"));
    const CNewmarkCommon& d = *m_pNewmark;
    const DatNewmark* last = d.GetFinalResult();
    const double delta = last ? last->GetDisplacement(Radius()) : kNoData;
    const CNewmarkRaRecord* ra = d.m_result.m_ra;
    // the records: 0 the head arc, 1 the toe arc, 2 the straight part
    auto row = [&](const CNewmarkRaRecord& r, std::array<QString, 6>& texts, bool arcPart) {
        if (arcPart) {
            texts[0] = RNum(r.m_dR, 14, 38, 1);
            texts[4] = RNum(r.m_dA, 14, 38, 1);
        }
        texts[1] = RNum(r.m_dJ, 14, 38, 1);
        texts[2] = RNum(r.m_dMdk, 14, 38, 1);
        texts[3] = RNum(r.m_dMrk, 14, 38, 1);
        // The straight part moves by δ itself, while an arc part turns about its own centre and
        // has δ scaled by r/a. With δ = 0.30, a = 9 and r = 12 the arc moves 0.30 / 9 × 12 = 0.40.
        if (last)
            texts[5] = RNum(arcPart ? delta / r.m_dA * r.m_dR : delta, 14, 38, 1);
    };
    if (ra[0].m_bCalc)
        row(ra[0], t[0], true);
    // The dashes survive the call below because the row function writes the r and a columns only
    // for an arc part. Record 2 goes to the middle row and record 1 to the last, so records and
    // rows differ in order.
    t[1][0] = t[1][4] = QString(10, QLatin1Char(' ')) + QStringLiteral("-");
    row(ra[2], t[1], false);
    if (ra[1].m_bCalc)
        row(ra[1], t[2], true);
    return t;
}

// CPrnNewmark::PrintJoukenRa lends this value to the stability writer, so that the printed
// formulas match the run even when the case is set to another method.
int CPrnNewmark::RunFormula() const {
    if (IsRepeatCase())
        return SearchFormula();
    return m_pNewmark && m_pNewmark->m_result.m_bCircle && m_pCase ? m_pCase->m_nCalcKind : CALC_FELLENIUS_RA;
}

CPrnNewmark::StepTexts CPrnNewmark::GetStepTexts(const DatNewmark& s, double radius,
                                                 const CNewmarkRaRecord* ra) {
    const double delta = s.GetDisplacement(radius);
    // Only records 0 and 1 are passed in, the two arcs. The straight part needs no text of its
    // own, as its movement is δ.
    auto part = [&](const CNewmarkRaRecord& r) {
        return r.m_bCalc ? RNum(delta / r.m_dA * r.m_dR, 7, 38, 1) : QString();
    };
    return {RNum(s.GetTime(), 8, 38, 1),
            RNum(s.GetHorizontal(), 8, 43, 1),
            RNum(s.GetAcc(), 9, 46, 1),
            RNum(s.GetVel(), 9, 46, 1),
            RNum(s.GetRot(), 9, 46, 1),
            RNum(delta, 7, 38, 1),
            s.GetNowKy() == 100.0 ? QStringLiteral("     - ") : RNum(s.GetNowKy(), 8, 43, 1),
            RNum(s.GetNowMdk(), 13, 38, 1),
            RNum(s.GetNowMrk(), 13, 38, 1),
            RNum(s.GetNowJ(false), 11, 38, 1),
            ra ? part(ra[0]) : QString(),
            ra ? part(ra[1]) : QString()};
}

CPrnNewmark::TimeHeadTexts CPrnNewmark::GetTimeHeadTexts() const {
    TimeHeadTexts t;
    const DatNewmarkArray* steps = m_pNewmark ? m_pNewmark->GetCurrentResult() : nullptr;
    const DatNewmark* first = steps ? steps->GetFirst() : nullptr;
    if (!first)
        return t;
    const bool repeat = IsRepeatCase();
    double ky = kNoData;
    // With the residual option the strength may differ from the peak, so the Ky that the first
    // step really used is shown. Without it the peak value serves: stored with the arc, or
    // computed from the case.
    if (m_pNewmark->m_nResidual)
        ky = first->GetNowKy();
    else if (repeat)
        ky = SelectedArc() ? SelectedArc()->m_dKyPeak : kNoData;
    else
        ky = CaseYieldKh(false);
    t.ky = RNum(ky, 8, 43, 1);
    t.j = RNum(first->GetNowJ(false), 13, 38, 1);
    t.mdk = RNum(first->GetNowMdk(), 13, 38, 1);
    t.mrk = RNum(first->GetNowMrk(), 13, 38, 1);
    if (repeat)
        return t;
    const QString zero = QString(8, QLatin1Char(' ')) + QStringLiteral("0.000");
    for (auto& row : t.ra)
        row.fill(zero);
    const CNewmarkRaRecord* ra = m_pNewmark->m_result.m_ra;
    auto row = [&](const CNewmarkRaRecord& r, std::array<QString, 5>& texts) {
        texts = {RNum(r.m_dR, 13, 38, 1), RNum(r.m_dJ, 13, 38, 1), RNum(r.m_dMdk, 13, 38, 1),
                 RNum(r.m_dMrk, 13, 38, 1), RNum(r.m_dA, 13, 38, 1)};
    };
    // head arc, straight part (its mass, driving and resisting forces), toe arc
    if (ra[0].m_bCalc)
        row(ra[0], t.ra[0]);
    // The straight part has no radius or arm, so its first and last columns keep the zero text
    // here, where the summary table shows dashes.
    t.ra[1][1] = RNum(ra[2].m_dJ, 13, 38, 1);
    t.ra[1][2] = RNum(ra[2].m_dMdk, 13, 38, 1);
    t.ra[1][3] = RNum(ra[2].m_dMrk, 13, 38, 1);
    if (ra[1].m_bCalc)
        row(ra[1], t.ra[2]);
    return t;
}

std::array<QString, 4> CPrnNewmark::GetStrengthTexts(const CSpStratum& s) {
    // One valid peak value is enough to take both from the peak properties. If only C is given, φ
    // is still read from property 12 and not from the stratum's ordinary φ.
    const bool peak = IsValidValue(s.GetPropValue(11)) || IsValidValue(s.GetPropValue(12));
    return {Num(s.GetPropValue(peak ? 11 : 5), 7, 3, 1), Num(s.GetPropValue(peak ? 12 : 4), 8, 10, 1),
            Num(s.GetPropValue(13), 7, 3, 1), Num(s.GetPropValue(14), 8, 10, 1)};
}

bool CPrnNewmark::CommonSlipStrength(const CSliceList& slices, std::array<QString, 4>& texts, int& type) {
    const CSliceCore* first = nullptr;
    // Void slices are passed over. The others must agree exactly in type, C and φ with the first
    // one found; types 2 and 3 end the search at once. With no usable slice the result is false,
    // and texts and type are left untouched whenever it is false.
    for (const CSliceCore& c : slices.Cores()) {
        if (c.bVoid)
            continue;
        if (c.nStrengthType == 2 || c.nStrengthType == 3)
            return false;
        if (first && (c.nStrengthType != first->nStrengthType || c.c != first->c || c.phi != first->phi))
            return false;
        if (!first)
            first = &c;
    }
    if (!first)
        return false;
    type = first->nStrengthType;
    const QString c = Num(first->c, 7, 3, 1), phi = Num(first->phi, 8, 10, 1);
    texts = {c, phi, c, phi};
    return true;
}

void CPrnNewmark::PrintResult() {
    const bool repeat = IsRepeatCase();
    if (const CConditionList* list = Site().pConditionList) {
        SetItem(0, list->m_strSiteName);
        SetItem(1, list->m_strLineName);
        SetItem(2, list->m_strNote);
    }
    Put(kResult1, QStringLiteral("0"));
    // Block 0 used fields 0 to 2 for the site texts; the summary block gives these numbers other
    // meanings, so they are emptied before being loaded again.
    for (int i = 0; i <= 32; ++i)
        SetItem(i, QString());
    const SummaryTexts t = GetSummaryTexts();
    // The order of this list fixes the field numbers: entry i goes to field i + 1, so residual is
    // field 1 and runOut field 14. A new text must go at the end or the form must change with it.
    const QString* items[] = {&t.residual, &t.method, &t.wave, &t.delta, &t.rot, &t.ky1,    &t.radius,
                              &t.g,        &t.j,      &t.mdk,  &t.mrk,   &t.ky2, &t.slices, &t.runOut};
    for (int i = 0; i < 14; ++i)
        SetItem(i + 1, *items[i]);
    if (!repeat) {
        // fields 15-19, 20-24, 25-29 the rows' r, J, MDK, MRK, a; 30-32 their δ
        const RaTableTexts ra = GetRaTableTexts();
        // Row r and column c land in field 15 + 5r + c: MRK of the toe arc, r = 2 and c = 3, is
        // field 28, and its δ is field 32.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 5; ++c)
                SetItem(15 + 5 * r + c, ra[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            SetItem(30 + r, ra[static_cast<size_t>(r)][5]);
        }
    }
    const QString block = TreatsSlices() ? QStringLiteral("2") : QStringLiteral("1");
    Put(repeat ? kResult1 : QStringLiteral("NewmarkResult1Ra.zfm"), block);
}

void CPrnNewmark::StrataRows(const CShapeArray& polys, const QString& form, const QString& head,
                             const QString& row, const QString& foot,
                             const std::function<void(const CSpStratum&)>& fill) {
    for (int i = 0; i < polys.GetSize(); ++i) {
        const auto* s = dynamic_cast<const CSpStratum*>(polys.GetAt(i));
        if (!s)
            continue;
        fill(*s);
        if (m_dLine > 34) {
            Put(form, foot);
            NewPage(0, 0);
            m_dLine = 0;
            Put(form, head);
            m_dLine += 2;
        }
        Put(form, row);
        m_dLine += 1;
    }
}

bool CPrnNewmark::PrintJoukenCommon() {
    const CShapeArray* polys = Strata(m_pCase, Site().pConditionList);
    const int n = polys ? polys->GetSize() : 0;
    if (n == 0)
        return false;
    m_dLine = 0;
    SetItems(2, 20, m_strForceUnit, m_strForceUnit);
    SetItem(7, GetKeisanSikiName() + QStringLiteral("を用いる。"));
    Put(kResult3, QStringLiteral("0"));
    auto stratum = [&](int i) { return dynamic_cast<const CSpStratum*>(polys->GetAt(i)); };
    auto names = [&](const CSpStratum& s) {
        SetItem(1, s.GetPropString(0));
        SetItem(11, s.GetPropString(1));
        SetItem(0, Num(s.GetPropValue(3), 7, 16, 1));
    };
    if (n == 1) {
        if (const CSpStratum* s = stratum(0)) {
            names(*s);
            const double ref = m_bSIUnit ? 18.0 : 1.8;
            SetItem(3, m_bSIUnit ? QStringLiteral("18.0") : QStringLiteral("1.80"));
            const double g = s->GetPropValue(3);
            // The unit weight is compared with the reference in the current unit system: in SI, 18
            // picks block 1, 19 picks block 2 and 17 picks block 3.
            Put(kResult3,
                g == ref ? QStringLiteral("1") : (g > ref ? QStringLiteral("2") : QStringLiteral("3")));
        }
        m_dLine += 4;
        SetItem(4, Num(CCase::GetGanmaW(), 6, 38, 1));
        Put(kInpTisou, QStringLiteral("8"));
        m_dLine += 1;
        PutGyokan(1);
    } else {
        Put(kResult3, QStringLiteral("4"));
        m_dLine += 3;
        if (m_dLine > 0 && m_dLine + 2 + n > 34) {
            NewPage(0, 0);
            m_dLine = 0;
        }
        Put(kInpTisou, QStringLiteral("3"));
        m_dLine += 2;
        StrataRows(*polys, kInpTisou, QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), names);
        Put(kInpTisou, QStringLiteral("5"));
        SetItem(3, Num(CCase::GetGanmaW(), 6, 38, 1));
        Put(kInpTisou, QStringLiteral("6"));
        m_dLine += 1;
        PutGyokan(1);
    }
    // Leaves room for the title, the head and some rows of the strength table, instead of putting
    // its head at the foot of a page.
    if (m_dLine > 29) {
        NewPage(0, 0);
        m_dLine = 0;
    }
    Put(kResult3, QStringLiteral("5"));
    Put(kResult3, QStringLiteral("6"));
    m_dLine += 2;
    StrataRows(*polys, kResult3, QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
               [this](const CSpStratum& s) {
                   SetItems(21, 22, s.GetPropString(0), s.GetPropString(1));
                   const std::array<QString, 4> c = GetStrengthTexts(s);
                   SetItems(23, 24, c[0], c[1]);
                   SetItems(25, 26, c[2], c[3]);
               });
    Put(kResult3, QStringLiteral("8"));
    return true;
}

void CPrnNewmark::PrintJoukenEnko() {
    if (!PrintJoukenCommon())
        return;
    NewPage(0, 0);
    const int quake = m_stable.GetQuake();
    const BOOL savedU = m_pCase->IsEnableU();
    const bool pore = SearchUsesPore();
    // The formula pages are written for the earthquake state with the pore setting of the search.
    // Both values are borrowed for this one call and put back at once, because the later sections
    // make their own choice.
    m_stable.SetQuake(1);
    m_pCase->SetEnableU(pore);
    m_stable.PrintCFaiReport();
    m_stable.SetQuake(quake);
    m_pCase->SetEnableU(savedU);
    int index = -1;
    if (const CRepMeshPoint* arc = SelectedArc(&index)) {
        SetItem(31, QString::number(index + 1));
        SetItems(32, 33, RNum(arc->m_dX, 8, 33, 1), RNum(arc->m_dY, 8, 33, 1));
        SetItems(34, 35, RNum(arc->m_dR, 7, 33, 1), RNum(arc->m_dKyPeak, 8, 43, 1));
        SetItem(38, m_pNewmark->m_nResidual ? RNum(arc->m_dKyResidual, 8, 43, 1)
                                            : QString(5, QLatin1Char(' ')) + QStringLiteral("-"));
        SetItems(36, 37, GetKeisanSikiName(), GetPorePressureText());
    }
    // Without pore pressure block 3 is used. With it, method 8 takes block 4 and the other methods
    // block 5.
    Put(kResult1,
        pore ? (SearchFormula() == 8 ? QStringLiteral("4") : QStringLiteral("5")) : QStringLiteral("3"));
    Put(kResult1, QStringLiteral("6"));
}

void CPrnNewmark::PrintJoukenRa() {
    if (!PrintJoukenCommon())
        return;
    NewPage(0, 0);
    // the formulas of the run: Fellenius with the R/a correction, or the case's method for a circle
    const int calcKind = m_stable.m_nCalcKind;
    m_stable.m_nCalcKind = RunFormula();
    m_stable.PrintCFaiReport();
    m_stable.m_nCalcKind = calcKind;
}

void CPrnNewmark::PrintEnkoItiran() {
    CArcCase* arcCase = ArcCase();
    if (!arcCase || !CPrnRepeatArc::RepeatListOf(arcCase, Site()))
        return;
    // A second writer shares this one's view, engine and fields, so its output continues on the
    // current page. The number of lines it returns tells how much of that page is left for the arc
    // list.
    CPrnRepeatArc lister;
    lister.Attach(Site(), m_pView, m_pEngine, m_pFields);
    lister.m_strFormFolder = m_strFormFolder;
    lister.SetCase(m_pCase);
    const int lines = lister.PrintForNewmark(ActiveArcSet(), arcCase);
    int budget = 39;
    // Past 33 lines the list starts on a new page with 39 rows; otherwise the page keeps at least
    // 6. With 20 lines used, 19 rows fit below.
    if (lines > 33) {
        NewPage(0, 0);
    } else {
        PutGyokan(1);
        budget = 39 - lines;
    }
    const CRepeateKey& key = arcCase->GetKey();
    SetItems(41, 42, key.GetPrintMoji_Ky(), key.GetPrintMoji_Fs());
    SetItem(43, key.GetPrintMoji_Depth());
    Put(kResult1, QStringLiteral("8"));
    Put(kResult1, QStringLiteral("9"));
    const std::vector<CRepMeshPoint*> arcs = SearchedArcs();
    for (int i = 0; i < static_cast<int>(arcs.size()); ++i) {
        const ArcRowTexts t = GetArcRowTexts(*arcs[static_cast<size_t>(i)], i);
        SetItem(41, t.no);
        SetItems(42, 43, t.xc, t.yc);
        SetItem(44, t.r);
        SetItem(48, t.fs);
        SetItems(45, 46, t.ky, t.kyRes);
        SetItem(47, t.depth);
        // The break comes before the row is put. With a budget of 19, rows 0 to 18 fill the first
        // page, then a break comes before row 19 and every 43 rows after it, at 62, 105 and so on.
        // The budget must stay below 43 or no break would occur.
        if (i % 43 == budget) {
            Put(kResult1, QStringLiteral("11"));
            NewPage(0, 0);
            Put(kResult1, QStringLiteral("9"));
        }
        Put(kResult1, QStringLiteral("10"));
    }
    Put(kResult1, QStringLiteral("11"));
}

void CPrnNewmark::PrintTimeHistory() {
    const DatNewmarkArray* steps = m_pNewmark->GetCurrentResult();
    if (!steps || steps->GetSize() == 0)
        return;
    const bool repeat = IsRepeatCase();
    const double radius = m_pNewmark->m_result.GetRadius();
    const QString form =
        repeat ? QStringLiteral("NewmarkResult2.zfm") : QStringLiteral("NewmarkResult2Ra.zfm");
    const bool treats = TreatsSlices();
    // The two rows are for untreated and treated slices. In order: the block put once at the top,
    // the table head of each page, the step row, the block at the foot of a page, and the block
    // closing the table. The last one is put before the foot.
    static const int kSets[2][5] = {{7, 8, 9, 11, 10}, {12, 13, 14, 15, 10}};
    const int* set = kSets[treats ? 1 : 0];
    const int firstRows = repeat ? 35 : 30;
    SetItem(70, m_pNewmark->m_strWaveName);
    const CNewmarkRaRecord* ra = m_pNewmark->m_result.m_ra;
    // Untreated slices keep the same Ky, J, MDK and MRK throughout, so these stand once above the
    // table. Treated slices change them, and they go into fields 87 to 90 of each step instead.
    if (!treats) {
        const TimeHeadTexts h = GetTimeHeadTexts();
        SetItem(71, h.ky);
        if (repeat) {
            SetItems(72, 73, h.j, h.mdk);
            SetItem(74, h.mrk);
        } else {
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 5; ++c)
                    SetItem(75 + 5 * r + c, h.ra[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }
    Put(form, B(set[0]));
    PutGyokan(1);
    Put(form, B(set[1]));
    for (long i = 0; i < steps->GetSize(); ++i) {
        const DatNewmark& s = *steps->GetResult(i);
        SetItems(91, 92, QString(), QString());
        SetItem(93, QString());
        const StepTexts t = GetStepTexts(s, radius, repeat ? nullptr : ra);
        SetItems(81, 82, t.time, t.kh);
        SetItems(83, 84, t.acc, t.vel);
        SetItems(85, 86, t.rot, t.delta);
        if (treats) {
            SetItem(87, t.ky);
            SetItems(88, 89, t.mdk, t.mrk);
            SetItem(90, t.j);
        }
        SetItems(92, 93, t.delta1, t.delta2);
        // The first page holds fewer steps because of the values above the table: 35 for a
        // repeated-arc case, 30 with the larger R/a table. Later pages hold 40, so the breaks come
        // before steps 35, 75 and so on, or before 30, 70 and so on.
        if (i % 40 == firstRows) {
            Put(form, B(set[4]));
            PutGyokan(1);
            Put(form, B(set[3]));
            NewPage(0, 0);
            Put(form, B(set[1]));
        }
        Put(form, B(set[2]));
    }
    Put(form, B(set[4]));
    PutGyokan(1);
    Put(form, B(set[3]));
}

bool LayoutNewmark(CPrnReport& job) {
    CDVKwinView* view = job.GetView();
    CTaisakukou* works = view ? view->GetTaisakukou() : nullptr;
    CNewmarkCommon* data = works ? works->GetNewmarkData() : nullptr;
    if (!data || !data->m_print.IsPrint())
        return true; // nothing chosen: the document stays empty
    CInsAll3* engine = job.GetEngine();
    // the request's case: the one the Newmark dialog runs on while it is open
    CCase* pCase = job.GetCase() ? job.GetCase() : data->m_pCase;
    CPrnNewmark writer;
    writer.m_pNewmark = data;
    writer.m_printSet = data->m_print;
    engine->SetSpace(1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    writer.Attach(job);
    // The writer and its stability writer must both be attached and given the same case before
    // Print, since the stability writer composes its sections straight into the same job.
    writer.SetCase(pCase);
    job.SetWorkCase(pCase);
    writer.m_stable.Attach(job);
    writer.m_stable.SetCase(pCase);
    writer.m_stable.SetPrintMode(2);
    writer.Print();
    // Print has put the case back by now, and the engine is closed before the page orientations
    // are set on the job.
    engine->SetEnd();
    job.GrowOrientation();
    for (int p = writer.m_nLandFrom1; p >= 1 && p < writer.m_nLandTo1; ++p)
        job.MarkLandscape(p);
    return true;
}
