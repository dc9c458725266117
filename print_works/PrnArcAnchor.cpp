/*
 * Builds the printed report of an anchor stability calculation: the conditions, a table of
 * construction steps, layout figures, the restraining force of the anchors, the OK/OUT judgement
 * and the slice chapters. LayoutRepeatAnchor drives it: it finds the driver of works method 22,
 * starts the engine, refreshes the result, lets the print flags choose between the step check and
 * the single-state chapters, and ends the engine. The chapter methods reach the driver through
 * Driver(), set numbered fields and then put blocks of a form, while m_dLine counts table lines
 * for the page breaks. The ancoption functions hold the shared rules on texts, installation order
 * and restraint. CAnchorStageShapes lends a stage's shapes to the case while the slice chapters
 * print.
 */
#include "PrnArcAnchor.h"

#include "AnchorOption.h"
#include "ArcCase.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "PathUtil.h"
#include "PrintFlags.h"
#include "PrnReport.h"
#include "PrnRepeatArc.h"
#include "PrnStable.h"
#include "Shape.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WorksNumbers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

namespace {

// The block number given to Put has a meaning only within its own form: "5" is the foot of the
// stage table in kOp0, but the row of a layout range in kOp1. Change a number together with the
// form it belongs to.
const QString kOp0 = QStringLiteral("KaniReportAnchorOp0.zfm");
const QString kOpDraw = QStringLiteral("KaniReportAnchorOpDraw.zfm");
const QString kOp1 = QStringLiteral("KaniReportAnchorOp1.zfm");
const QString kOp2 = QStringLiteral("KaniReportAnchorOp2.zfm");
const QString kOp3 = QStringLiteral("KaniReportAnchorOp3.zfm");

using worksprint::Num;
using worksprint::RNum;

// A null case and a case without an active shape of this kind both give an empty name, so a caller
// that wants another text has to test for it, as the water level field does.
QString ActiveName(const CCase* c, int kind, CConditionList* list) {
    const CShape* s = c ? c->GetActiveShape(kind, list) : nullptr;
    return s ? s->GetName() : QString();
}

// A magnitude of exactly 9.0e32 marks a safety factor that has no printable number. The sign still
// counts in the judgement: +9.0e32 passes the comparison with the planned Fs and prints a dash
// with OK, while -9.0e32 prints a dash with OUT.
bool IsFull(double v) {
    return std::abs(v) == 9.0e32;
}

} // namespace

namespace ancoption {

QString OrderTitle(int mode) {
    return mode == CAnchorOption::modeOrder ? QStringLiteral("アンカー打設順序による安定度照査")
                                            : QStringLiteral("切土+アンカー施工時の安定度照査");
}

// Kind 2 and unknown kinds share the default text here, whereas RestraintText gives an empty
// string for an unknown kind.
QString YokusiText(int restraint) {
    switch (restraint) {
    case 0:
        return QStringLiteral("引き止め");
    case 1:
        return QStringLiteral("締め付け");
    default:
        return QStringLiteral("引き止め・締め付け");
    }
}

// Falls back from the type to the material and then to "-", so the field on the form is filled
// even when both are empty.
QString AncTypeText(const CAnchorData& d) {
    return d.m_strType.isEmpty() ? (d.m_strMaterial.isEmpty() ? QStringLiteral("-") : d.m_strMaterial)
                                 : d.m_strType;
}

QString RestraintText(int restraint) {
    switch (restraint) {
    case 0:
        return QStringLiteral("引き止め効果 (Po･cosβ) のみを考慮し、");
    case 1:
        return QStringLiteral("締め付け効果 (Po･sinβ･tanφ) のみを考慮し、");
    case 2:
        return QStringLiteral("引き止め効果 (Po･cosβ) と締め付け効果 (Po･sinβ･tanφ) を考慮し、");
    default:
        return QString();
    }
}

// Names the term that is taken as zero: the tightening term for kind 0 and the holding term for
// kind 1. Other kinds have no neglected term and give an empty string.
QString NeglectedTermText(int restraint) {
    return restraint == 0   ? QStringLiteral("※ Σ(Po・sinβ・tanφ)=0 とする")
           : restraint == 1 ? QStringLiteral("※ Σ(Po・cosβ)=0 とする")
                            : QString();
}

// Turns a step number into the index of the first anchor in use on the row installed at that step.
// Steps count from 1, so step j reads order[j - 1]; with the order {3, 1}, step 2 looks for an
// anchor on row 1. Step 0, a step past the end and a row with no anchor in use give -1.
int FirstAnchorOfStep(const CAnchorData& d, int j) {
    const std::vector<int> order = d.InstallOrder();
    if (j < 1 || j > static_cast<int>(order.size()))
        return -1;
    for (size_t i = 0; i < d.m_aAnchor.size(); ++i)
        if (d.m_aAnchor[i].m_bUse && d.m_aAnchor[i].m_nStage == order[static_cast<size_t>(j - 1)])
            return static_cast<int>(i);
    return -1;
}

// The order of the tests matters: a step marked as not judged prints "-" even if it holds a
// result, and a step without a result stays blank instead of being compared. A factor equal to the
// planned one counts as OK.
QString Judge(const CAncOptionDriver& d, const SAnchorStepResult& step) {
    if (step.m_bNotJudged)
        return QStringLiteral("-");
    if (!step.HasResult())
        return QString();
    return step.m_result.m_dAncFs >= d.m_data.m_dPlanFs ? QStringLiteral("OK") : QStringLiteral("OUT");
}

// Returns the number of anchors at this height line and puts the index of the first one, counted
// from 0, into first. With no anchor, first stays -1 and the result is 0, so callers test the
// count before they print first + 1.
int StageAnchors(const CConstructionHeight& h, int& first) {
    int last = -1;
    first = -1;
    return h.m_nAnchor >= 1 ? h.GetAnchorRangeID(&first, &last) : 0;
}

// A valid m_dTus is the sign that an anchor has design values; PrintAncDetail relies on it to
// choose between figures and dashes.
bool IsDesigned(const CAnchor& a) {
    return IsValidValue(a.m_dTus);
}

// Gives each anchor its position in the installation sequence, in the order of m_aAnchor, for
// comparison with InstalledCount. In the stage mode the position starts as the plain index.
// Otherwise, with the order {3, 1, 2} and anchors on rows 1, 2 and 3, the places are 1, 2 and 0,
// the sorted sequence is {2, 0, 1} and the result is {1, 2, 0}.
std::vector<int> InstallIndexes(const CAncOptionDriver& d) {
    const std::vector<CAnchor>& anchors = d.m_data.m_aAnchor;
    std::vector<int> sequence(anchors.size());
    std::iota(sequence.begin(), sequence.end(), 0);
    if (d.m_nMode != CAnchorOption::modeSteps) {
        // by the place of the anchor's row in the installation order; anchors out of use last
        const std::vector<int> order = d.m_data.InstallOrder();
        // An anchor out of use, or on a row missing from the order, gets order.size(), one past
        // the last real place. That keeps it behind the installed anchors, so a count of installed
        // anchors works as an upper limit on positions.
        auto place = [&](int i) {
            const CAnchor& a = anchors[static_cast<size_t>(i)];
            const auto it = std::find(order.begin(), order.end(), a.m_nStage);
            return a.m_bUse && it != order.end() ? static_cast<int>(it - order.begin())
                                                 : static_cast<int>(order.size());
        };
        // The sort must be stable: anchors on the same row have equal places and keep their order
        // in the list.
        std::stable_sort(sequence.begin(), sequence.end(), [&](int l, int r) { return place(l) < place(r); });
    }
    // Inverts the sequence. sequence[k] says which anchor comes k-th, while the callers need the
    // position k of a given anchor.
    std::vector<int> out(anchors.size());
    for (size_t k = 0; k < sequence.size(); ++k)
        out[static_cast<size_t>(sequence[k])] = static_cast<int>(k);
    // An index already stored in the anchor, 0 or more, takes precedence over the derived one; a
    // negative value means that none is stored.
    for (size_t i = 0; i < anchors.size(); ++i)
        if (anchors[i].m_nInstallIndex >= 0)
            out[i] = anchors[i].m_nInstallIndex;
    return out;
}

// Says how many anchors stand at the current step, to be compared with the positions from
// InstallIndexes: an anchor is placed if its position is below this count. Both functions must
// keep the same idea of order, or the dashes in the force table would appear on the wrong anchors.
int InstalledCount(const CAncOptionDriver& d) {
    const CAnchorData& data = d.m_data;
    const int all = static_cast<int>(data.m_aAnchor.size());
    if (d.m_nMode == CAnchorOption::modeSteps) {
        const CConstructionHeight* h = d.GetCurrentHeightLine();
        int first = -1;
        // Without a current height line no anchor counts as installed. The limit to all keeps the
        // count within the list.
        return h ? std::min(all, StageAnchors(*h, first)) : 0;
    }
    // Outside the order and stage modes there is no sequence to follow, so the whole list counts
    // as installed.
    if (d.m_nMode != CAnchorOption::modeOrder)
        return all;
    const std::vector<int> order = data.InstallOrder();
    // The step is clamped to the length of the order, so that the copy of the first rows below
    // stays within the vector. With the order {3, 1, 2} and step 2, rows 3 and 1 are installed and
    // the anchors in use on them are counted.
    const int steps = std::clamp(d.GetCurrentStep(), 0, static_cast<int>(order.size()));
    const std::vector<int> rows(order.begin(), order.begin() + steps);
    return static_cast<int>(
        std::count_if(data.m_aAnchor.begin(), data.m_aAnchor.end(), [&](const CAnchor& a) {
            return a.m_bUse && std::find(rows.begin(), rows.end(), a.m_nStage) != rows.end();
        }));
}

// Works out one line of the force table without formatting it. An anchor falls into one of three
// states: out of use, which leaves the other members at their defaults; acting, which fills the
// angles and forces; or in use but not acting, which sets just the flags for the mark and the
// dashes.
SRestraintRow RestraintRow(const CAnchorData& data, const CAnchor& a, bool placed) {
    SRestraintRow r;
    r.bUsed = a.m_bUse != 0;
    if (!r.bUsed)
        return r;
    r.dT = data.AnchorForce(a);
    r.dSpacing = data.Spacing(a);
    r.dTheta = a.m_dTheta;
    r.bPhi = data.m_nRestraint != 0;
    // An acting anchor shows the tanφ held with its result. One that is not acting has a value to
    // show only if the plan gives each anchor its own tanφ; otherwise the field carries no data.
    r.dTanPhi = a.m_bActing ? a.m_dTanPhi : (data.m_bOwnTanPhi ? a.m_dOwnTanPhi : DVK_NODATA);
    // φ is derived back from tanφ in degrees, so a tanφ of 0.5 gives about 26.6. The test keeps
    // the no-data value out of atan, which would turn it into an angle that looks real.
    r.dPhi = IsValidValue(r.dTanPhi) ? std::atan(r.dTanPhi) * 180 / 3.1415926536 : DVK_NODATA;
    if (a.m_bActing) {
        r.bActing = true;
        // α is what remains of β once the anchor's own angle θ is taken off: β = 50 and θ = 20
        // give α = 30.
        r.dAlpha = a.m_cross.dBeta - a.m_dTheta;
        // Po is the anchor force spread over the spacing: a force of 300 at a spacing of 2 gives
        // 150.
        r.dPo = r.dT / r.dSpacing;
        r.dBeta = a.m_cross.dBeta;
        r.dPCos = a.m_dPCos;
        r.dPSinTan = a.m_dPSinTan;
    } else {
        // An anchor that crosses but does not act gets the mark that leads to the note below the
        // table. Dashes also go to an anchor that is placed without crossing; one not yet placed
        // and not crossing keeps blank cells.
        r.bMark = a.m_cross.bCross;
        r.bDashes = r.bMark || placed;
    }
    return r;
}

} // namespace ancoption

using namespace ancoption;

CPrnArcAnchor::CPrnArcAnchor() {
    SetUnit();
}

// A driver set from outside wins; otherwise it comes from the works, provided they use method 22.
// The result may be null. The Print methods test for that and return, while PutHead, SetOrderStep
// and Judge use it unchecked and so must be called after such a test.
CAncOptionDriver* CPrnArcAnchor::Driver() const {
    if (m_pDriver)
        return m_pDriver;
    return m_pTaisakukou && m_pTaisakukou->GetMethod() == 22 ? m_pTaisakukou->GetAncOptionDriver() : nullptr;
}

const CRepMeshPoint* CPrnArcAnchor::Result() const {
    const CAncOptionDriver* d = Driver();
    return d ? d->GetCurrentResult() : nullptr;
}

// Called before each table row. When the line count stands at a multiple of 39, it closes the
// table with its foot, opens a page and repeats the head. headLines is what the repeated head adds
// to the count, so after a break the count has moved off the multiple and the next row does not
// break again.
void CPrnArcAnchor::PageTest(const QString& form, const QString& foot, const QString& head, double headLines,
                             bool gap) {
    // This is an exact test, not a limit, so rows have to advance m_dLine by 1. A row that added 2
    // could go from 38 to 40 and miss the break.
    if (static_cast<int>(m_dLine) % 39 != 0)
        return;
    Put(form, foot);
    NewPage(0, 0);
    if (gap)
        PutGyokan(0);
    Put(form, head);
    m_dLine += headLines;
}

// Tells two cases apart that both lack a number: a step that is not judged prints a dash, and a
// step without a result prints nothing.
QString CPrnArcAnchor::FsText(const SAnchorStepResult& step, int width) const {
    if (step.m_bNotJudged)
        return QStringLiteral("-   ");
    return step.HasResult() ? RNum(step.m_result.m_dAncFs, width, 13, 1) : QString();
}

QString CPrnArcAnchor::Judge(const SAnchorStepResult& step) const {
    return ancoption::Judge(*Driver(), step);
}

// ---------------------------------------------------------------------------------------------
// The construction-order check

void CPrnArcAnchor::PutHead(const QString& picture) {
    PutCaseMemo(0);
    const CConditionList* list = Driver()->m_pConditionList;
    SetItem(0, list ? list->m_strSiteName : QString());
    SetItem(1, list ? list->m_strLineName : QString());
    SetItem(2, list ? list->m_strNote : QString());
    Put(QStringLiteral("Genba.zfm"), QStringLiteral("0"));
    PutGyokan(2);
    Put(QStringLiteral("Picture.zfm"), picture);
}

// Fills three fields in a row, starting at field: the step number and the x and y of the head of
// the step's first anchor. Step 0 and a step without an anchor get the caller's dash, so each form
// can align it in its own way. Returns the index of the anchor, or -1.
int CPrnArcAnchor::SetOrderStep(int s, int field, const QString& dash) {
    const CAncOptionDriver* d = Driver();
    const int a = FirstAnchorOfStep(d->m_data, s);
    SetItem(field, s == 0 ? QStringLiteral("-") : QString::number(s));
    if (s == 0 || a < 0) {
        SetItems(field + 1, field + 2, dash, dash);
    } else {
        const CAnchor& anchor = d->m_data.m_aAnchor[static_cast<size_t>(a)];
        SetItems(field + 1, field + 2, RNum(anchor.m_head.x(), 8, 33, 1), RNum(anchor.m_head.y(), 8, 34, 1));
    }
    return a;
}

void CPrnArcAnchor::PrintOpJouken() {
    CAncOptionDriver* d = Driver();
    if (!d)
        return;
    const bool order = d->m_nMode == CAnchorOption::modeOrder;
    m_strTitle = OrderTitle(d->m_nMode);
    PutGyokan(5);
    PutHead(QStringLiteral("13"));
    CConditionList* list = d->m_pConditionList;
    PutGyokan(2);
    // The dashes are defaults. What follows overwrites the fields that apply to the mode, and the
    // rest, such as the height range in the order mode, keep theirs.
    for (int f = 90; f <= 97; ++f)
        SetItem(f, QStringLiteral("-"));
    SetItem(90, CCalcDriver::CalcNameFromCase(m_pCase ? m_pCase : d->m_pCase));
    SetItem(91, RNum(d->m_data.m_dPlanFs, 10, 13, 1));
    const bool repeat = d->IsRepeat();
    // The reference case belongs to the stage mode, so in the other modes field 95 keeps its dash
    // even if the driver has such a case.
    CCase* ref = d->m_nMode == CAnchorOption::modeSteps ? d->m_pRefCase : nullptr;
    SetItem(92, repeat ? QStringLiteral("(繰返し円弧)") : ActiveName(d->m_pCase, SHAPE_SLIDEFACE, list));
    SetItem(93, ActiveName(d->m_pCase, SHAPE_TOPOGRAPH, list));
    const QString water = ActiveName(d->m_pCase, SHAPE_WATERLEVEL, list);
    SetItem(94, water.isEmpty() ? QStringLiteral("(水位なし)") : water);
    if (ref) {
        SetItem(95, ActiveName(ref, SHAPE_TOPOGRAPH, list));
    }
    if (d->m_nMode == CAnchorOption::modeSteps) {
        // The first and last of the sorted heights give the two ends of the range; with a single
        // height both fields show the same value.
        const auto heights = CAnchorOption::SortedHeights(d->m_data);
        if (!heights.empty()) {
            SetItem(96, RNum(heights.front()->m_dHeight, 10, 34, 1));
            SetItem(97, RNum(heights.back()->m_dHeight, 10, 34, 1));
        }
    }
    Put(kOp0, order ? QStringLiteral("14") : QStringLiteral("13"));
}

// Prints one table for both modes. The blocks for head, row and foot differ, and so does the
// meaning of the fields: Fs and judgement go into 4 and 5 for the installation order, but into 5
// and 6 for the stages.
void CPrnArcAnchor::PrintOpKekka() {
    CAncOptionDriver* d = Driver();
    if (!d)
        return;
    NewPage(0, 0);
    const bool order = d->m_nMode == CAnchorOption::modeOrder;
    if (!order && d->m_nMode != CAnchorOption::modeSteps)
        return;
    const QString head = order ? QStringLiteral("0") : QStringLiteral("3");
    const QString row = order ? QStringLiteral("1") : QStringLiteral("4");
    const QString foot = order ? QStringLiteral("2") : QStringLiteral("5");
    Put(kOp0, QStringLiteral("15"));
    m_dLine += 2;
    SetItem(10, d->IsRepeat() ? QStringLiteral("最小安全率") : QStringLiteral("安全率"));
    Put(kOp0, head);
    m_dLine += 2;
    const auto heights = CAnchorOption::SortedHeights(d->m_data);
    double previousDepth = kNoData;
    for (int s = 0; s < d->GetStepCount(); ++s) {
        const SAnchorStepResult& step = d->m_aStep[static_cast<size_t>(s)];
        PageTest(kOp0, foot, head, 2, false);
        // Not each branch below fills each field, so they are blanked first; otherwise a text from
        // the row before could show up in this one.
        for (int f = 1; f <= 9; ++f)
            SetItem(f, QString());
        if (order) {
            SetOrderStep(s, 1, QStringLiteral("    -"));
            SetItems(4, 5, FsText(step, 8), Judge(step));
            SetItem(6, step.m_strNote);
        } else {
            // Step s belongs to the height at the same place in the sorted list. If there are more
            // steps than heights, the row still prints its number, Fs and judgement.
            const CConstructionHeight* h =
                s < static_cast<int>(heights.size()) ? heights[static_cast<size_t>(s)] : nullptr;
            SetItem(1, QString::number(s + 1));
            if (h) {
                SetItem(2, QStringLiteral("%1 段目掘削").arg(h->m_nStage));
                SetItem(3, RNum(h->m_dHeight, 8, 38, 1));
                const double depth = h->m_dCutDepth;
                // A cut depth is printed when it changes: depths of 0, 2, 2 and 3.5 give "-", 2,
                // "-" and 3.5. An invalid depth leaves the field blank but still becomes the
                // previous depth, so the same depth after it is printed again.
                if (IsValidValue(depth))
                    SetItem(4, depth <= 0 || depth == previousDepth ? QStringLiteral("-   ")
                                                                    : RNum(depth, 9, 38, 1));
                previousDepth = depth;
                int first = -1;
                const int count = StageAnchors(*h, first);
                if (count == 0) {
                    SetItem(9, QStringLiteral("-"));
                } else {
                    // Field 7 is the number of the first anchor, turned from an index into a count
                    // from 1. m_nAnchor already counts from 1 and is printed as it is.
                    SetItem(7, QString::number(first + 1));
                    SetItem(8, QString::number(h->m_nAnchor));
                    SetItem(9, QString::number(count));
                }
            }
            SetItems(5, 6, FsText(step, 8), Judge(step));
        }
        Put(kOp0, row);
        m_dLine += 1;
    }
    Put(kOp0, foot);
}

// Draws one page for each step from firstStep to lastStep, both included. The caller must already
// have opened the first landscape page, since NewPage is called here from the second drawn step
// on.
void CPrnArcAnchor::PrintOpDraw(int firstStep, int lastStep) {
    CAncOptionDriver* d = Driver();
    if (!d || !m_bAnchorResult || !m_pEngine)
        return;
    m_nLandFrom2 = m_pEngine->GetPageCount();
    // The range of landscape pages starts out empty and grows by one for each page drawn. If the
    // first page is 5 and three steps are drawn, it ends as 5 to 7; if no step falls in the range,
    // it stays 5 to 4 and the caller marks nothing.
    m_nLandTo2 = m_nLandFrom2 - 1;
    const bool order = d->m_nMode == CAnchorOption::modeOrder;
    if (!order && d->m_nMode != CAnchorOption::modeSteps)
        return;
    const auto heights = CAnchorOption::SortedHeights(d->m_data);
    int p = 0;
    for (int s = firstStep; s <= lastStep && s < d->GetStepCount(); ++s) {
        if (s < 0)
            continue;
        // p counts the pages drawn, not the steps, so skipped steps do not cause an extra page.
        if (p > 0)
            NewPage(1, 1);
        const SAnchorStepResult& step = d->m_aStep[static_cast<size_t>(s)];
        for (int f = 21; f <= 26; ++f)
            SetItem(f, QString());
        if (order) {
            const int a = SetOrderStep(s, 21, QStringLiteral("-"));
            SetItem(25, s == 0 ? QStringLiteral("当初状態") : QString::number(a + 1));
        } else {
            const CConstructionHeight* h =
                s < static_cast<int>(heights.size()) ? heights[static_cast<size_t>(s)] : nullptr;
            SetItem(21, QString::number(s + 1));
            if (h) {
                SetItem(22, QString::number(h->m_nStage));
                SetItem(23, RNum(h->m_dHeight, 8, 38, 1));
                int first = -1;
                const int count = StageAnchors(*h, first);
                SetItem(25, count ? QStringLiteral("%1 ～ %2").arg(first + 1).arg(h->m_nAnchor)
                                  : QStringLiteral("～"));
                SetItem(26, count ? QString::number(count) : QStringLiteral("-"));
            }
        }
        SetItem(24, FsText(step, 8));
        ++m_nLandTo2;
        Put(kOpDraw, order ? QStringLiteral("0") : QStringLiteral("1"));
        Put(kOpDraw, QStringLiteral("2"));
        // Step and page are padded to three digits in the suffix, so each drawn page has its own
        // figure name: step 4 on the second page gives "_A004_P001".
        RenameFigure(
            m_pEngine, QStringLiteral("アンカー配置図"),
            QStringLiteral("_A%1_P%2").arg(s, 3, 10, QLatin1Char('0')).arg(p, 3, 10, QLatin1Char('0')));
        ++p;
    }
}

// ---------------------------------------------------------------------------------------------
// The anchor-force stability report

void CPrnArcAnchor::PrintAncKouka() {
    // Prints the summary for the current result. Without a result the heading, unit and restraint
    // effect are still printed, and the fields for forces and factors are not set.
    CAncOptionDriver* d = Driver();
    if (!d)
        return;
    const CAnchorData& data = d->m_data;
    m_strTitle = QStringLiteral("アンカー力を考慮した安定計算報告書");
    PutHead(QStringLiteral("12"));
    SetItem(37, m_strForceUnit);
    SetItem(9, YokusiText(data.m_nRestraint) + QStringLiteral("効果"));
    if (const CRepMeshPoint* r = Result()) {
        const int d13 = CUnitFilter::ValidDigit(13);
        SetItem(23, RNum(data.m_dPlanFs, d13 + 7, 13, 1));
        QString s, t;
        FormatNum(r->m_dS, CUnitFilter::ValidDigit(28) + 10, 28, s, 1);
        FormatNum(r->m_dT, CUnitFilter::ValidDigit(29) + 10, 29, t, 1);
        SetItems(17, 18, s, t);
        // The term that the restraint kind leaves out is shown as a dash rather than as a figure:
        // the cos term for kind 1 and the sin tan term for kind 0. PrintYokusiryoku and
        // PrintKoukaHantei follow the same rule.
        SetItem(61, data.m_nRestraint == 1 ? QStringLiteral("        -") : RNum(r->m_dPCos, 12, 39, 1));
        SetItem(62, data.m_nRestraint == 0 ? QStringLiteral("        -") : RNum(r->m_dPSinTan, 12, 39, 1));
        QString fs;
        FormatNum(r->m_dFsNoAnc, d13 + 7, 13, fs, 1);
        SetItem(22, fs);
        SetItem(24, Num(r->m_dPr, CUnitFilter::ValidDigit(25) + 7, 25, 1));
        const double fsa = r->m_dAncFs;
        SetItem(63, IsFull(fsa) ? QStringLiteral("     -") : RNum(fsa, 10, 13, 1));
        // The same comparison as in ancoption::Judge and PrintKoukaHantei; keep the three alike,
        // or the chapters of one report could disagree about the same factor.
        const bool ok = fsa >= data.m_dPlanFs;
        const QString value = IsFull(fsa) ? QStringLiteral("-  ") : GetFormatStr(fsa, d13 + 2, d13);
        SetItem(80, value + (ok ? QStringLiteral(" ≧") : QStringLiteral(" ＜")));
        SetItem(81, GetFormatStr(data.m_dPlanFs, d13 + 2, d13) +
                        (ok ? QStringLiteral(" … OK") : QStringLiteral(" … OUT")));
        if (IsFull(fsa))
            SetItem(80, ok ? QStringLiteral("-  ≧") : QStringLiteral("-  ＜"));
    }
    Put(kOp1, data.m_nCheckKind == 19 ? QStringLiteral("1") : QStringLiteral("2"));
}

// Prints two tables in turn: the layout ranges, then the single anchors. It needs a calculated
// anchor result and prints nothing without one.
void CPrnArcAnchor::PrintAncHaiti() {
    CAncOptionDriver* d = Driver();
    if (!d || !m_bAnchorResult)
        return;
    const CAnchorData& data = d->m_data;
    Put(kOp1, QStringLiteral("3"));
    Put(kOp1, QStringLiteral("4"));
    m_dLine += 7;
    for (size_t i = 0; i < data.m_aArea.size(); ++i) {
        const CAnchorHaitiArea& area = data.m_aArea[i];
        if (!area.IsValid())
            continue;
        // The number comes from the place in the list, not from a count of printed rows. If the
        // second of three ranges is invalid, the table shows ranges 1 and 3, which agrees with the
        // range numbers in the anchor table.
        SetItem(1, QStringLiteral("範囲%1").arg(static_cast<int>(i) + 1, 2));
        SetItems(2, 3, RNum(area.GetStart().x(), 8, 33, 1), RNum(area.GetStart().y(), 8, 34, 1));
        SetItems(4, 5, RNum(area.GetEnd().x(), 8, 33, 1), RNum(area.GetEnd().y(), 8, 34, 1));
        SetItem(6, RNum(area.Length(), 7, 33, 1));
        SetItem(7, area.m_bContinuous ? QStringLiteral("連続線") : QStringLiteral("単線"));
        SetItem(8, area.m_nRefEnd == 1 ? QStringLiteral("下端点") : QStringLiteral("上端点"));
        // A negative count means there is none to show, and the field stays empty; a count of 0 is
        // printed.
        SetItem(9, area.m_nCount < 0 ? QString() : QString::number(area.m_nCount));
        SetItem(10, RNum(area.m_dSpacing, 6, 39, 1));
        Put(kOp1, QStringLiteral("5"));
        m_dLine += 1;
    }
    Put(kOp1, QStringLiteral("6"));
    PutGyokan(0);
    Put(kOp1, QStringLiteral("7"));
    m_dLine += 2;
    Put(kOp1, QStringLiteral("8"));
    m_dLine += 3;
    for (size_t i = 0; i < data.m_aAnchor.size(); ++i) {
        const CAnchor& a = data.m_aAnchor[i];
        PageTest(kOp1, QStringLiteral("10"), QStringLiteral("8"), 4, true);
        SetItem(21, QString::number(static_cast<int>(i) + 1));
        // m_nArea is an index from 0, so range 0 prints as 1. A negative value stands for an
        // anchor that belongs to no range.
        SetItem(22, a.m_nArea >= 0 ? QStringLiteral("範囲 %1").arg(a.m_nArea + 1) : QStringLiteral("-"));
        SetItem(23, a.m_nRefEnd == 1 ? QStringLiteral("下端点") : QStringLiteral("上端点"));
        SetItem(24, RNum(a.m_dHanare, 6, 39, 1));
        SetItem(25, IsValidValue(a.m_dTate) ? RNum(a.m_dTate, 6, 39, 1) : QStringLiteral("-  "));
        SetItems(26, 27, RNum(a.m_head.x(), 8, 33, 1), RNum(a.m_head.y(), 8, 34, 1));
        SetItem(28, RNum(a.m_dHanryoku, 6, 39, 1));
        SetItems(29, 30, RNum(a.m_dLf, 6, 39, 1), RNum(a.m_dLa, 6, 39, 1));
        SetItem(31, RNum(a.GetL(), 6, 39, 1));
        Put(kOp1, QStringLiteral("9"));
        m_dLine += 1;
    }
    Put(kOp1, QStringLiteral("10"));
}

// Prints the force table: one row for each anchor from RestraintRow, then the totals, the note on
// marked anchors if there was one, and the explanation of the angle.
void CPrnArcAnchor::PrintYokusiryoku() {
    CAncOptionDriver* d = Driver();
    if (!d)
        return;
    const CAnchorData& data = d->m_data;
    NewPage(0, 0);
    const QString restraint = RestraintText(data.m_nRestraint);
    const QString lead = QStringLiteral("アンカー抑止力は、"),
                  tail = QStringLiteral("以下のように算出する。");
    // The sentence is put together from three parts. For kind 2 the middle part is the longest, so
    // the tail moves to the second line; an unknown kind leaves both lines empty.
    if (restraint.isEmpty())
        SetItems(32, 33, QString(), QString());
    else if (data.m_nRestraint == 2) // two lines
        SetItems(32, 33, lead + restraint, tail);
    else
        SetItems(32, 33, lead + restraint + tail, QString());
    Put(kOp2, QStringLiteral("0"));
    m_dLine += 3;
    SetItem(40, m_strForceUnit);
    Put(kOp2, QStringLiteral("1"));
    m_dLine += 3;
    double sumCos = 0, sumSinTan = 0;
    bool mark = false;
    // an anchor counts as placed when its installation index is below the current step's installed count
    const std::vector<int> install = InstallIndexes(*d);
    const int installed = InstalledCount(*d);
    for (size_t i = 0; i < data.m_aAnchor.size(); ++i) {
        const CAnchor& a = data.m_aAnchor[i];
        for (int f = 41; f <= 52; ++f)
            SetItem(f, QString());
        PageTest(kOp2, QStringLiteral("3"), QStringLiteral("1"), 4, true);
        SetItem(41, QString::number(static_cast<int>(i) + 1));
        const SRestraintRow r = RestraintRow(data, a, install[i] < installed);
        if (r.bUsed) {
            SetItem(42, RNum(r.dT, 7, 39, 1));
            SetItem(43, RNum(r.dSpacing, 6, 39, 1));
            SetItem(44, RNum(r.dTheta, 6, 39, 1));
            if (!r.bPhi) {
                SetItems(45, 46, QStringLiteral("-    "), QStringLiteral("-    "));
            } else {
                SetItem(46, RNum(r.dTanPhi, 9, 11, 1));
                SetItem(45, RNum(r.dPhi, 8, 44, 1));
            }
            if (r.bActing) {
                SetItem(47, RNum(r.dAlpha, 6, 39, 1));
                SetItem(48, RNum(r.dPo, 7, 39, 1));
                SetItem(50, RNum(r.dBeta, 6, 39, 1));
                SetItem(51, data.m_nRestraint == 1 ? QStringLiteral("-  ") : RNum(r.dPCos, 7, 39, 1));
                SetItem(52, data.m_nRestraint == 0 ? QStringLiteral("-  ") : RNum(r.dPSinTan, 7, 39, 1));
                // The totals add unrounded values and take acting anchors alone. They can
                // therefore differ in the last digit from a sum of the printed figures: 10.04
                // twice gives 20.08, which at one decimal reads 10.0, 10.0 and 20.1.
                sumCos += r.dPCos;
                sumSinTan += r.dPSinTan;
            }
            if (r.bMark) {
                SetItem(49, QStringLiteral("※"));
                mark = true;
            }
            // The dashes go over the angle and force fields but skip 49, which holds the mark set
            // just above.
            if (r.bDashes)
                for (int f : {47, 48, 50, 51, 52})
                    SetItem(f, QStringLiteral("-  "));
        }
        Put(kOp2, QStringLiteral("2"));
        m_dLine += 1;
    }
    Put(kOp2, QStringLiteral("3"));
    // The foot of the table is already down, so fields 51 and 52 can be used again for the totals
    // row.
    SetItem(51, data.m_nRestraint == 1 ? QStringLiteral("-  ") : RNum(sumCos, 7, 39, 1));
    SetItem(52, data.m_nRestraint == 0 ? QStringLiteral("-  ") : RNum(sumSinTan, 7, 39, 1));
    Put(kOp2, QStringLiteral("4"));
    m_dLine += 1;
    if (mark) {
        Put(kOp2, QStringLiteral("5"));
        m_dLine += 1;
    }
    PutGyokan(2);
    SetItem(55, QLatin1Char('(') + KakudoText() + QLatin1Char(')'));
    Put(kOp2, QStringLiteral("6"));
    m_dLine += 9;
}

void CPrnArcAnchor::PrintKoukaHantei() {
    CAncOptionDriver* d = Driver();
    if (!d)
        return;
    const CAnchorData& data = d->m_data;
    NewPage(0, 0);
    // The closing judgement repeats the forces and the factor, then states in words whether the
    // planned factor is met. Fields 24 and 25 follow the restraint kind and dash out the neglected
    // term, while 4 and 5 show both values regardless.
    SetItem(6, YokusiText(data.m_nRestraint) + QStringLiteral("効果"));
    SetItem(7, NeglectedTermText(data.m_nRestraint));
    if (const CRepMeshPoint* r = Result()) {
        SetItem(1, RNum(data.m_dPlanFs, 11, 13, 1));
        SetItem(2, RNum(r->m_dS, CUnitFilter::ValidDigit(28) + 8, 28, 1));
        SetItem(3, RNum(r->m_dT, CUnitFilter::ValidDigit(29) + 8, 29, 1));
        SetItem(4, RNum(r->m_dPCos, 10, 39, 1));
        SetItem(24, data.m_nRestraint == 1 ? QStringLiteral("      -") : RNum(r->m_dPCos, 10, 39, 1));
        SetItem(5, RNum(r->m_dPSinTan, 10, 39, 1));
        SetItem(25, data.m_nRestraint == 0 ? QStringLiteral("      -") : RNum(r->m_dPSinTan, 10, 39, 1));
        const double fsa = r->m_dAncFs;
        SetItem(10, IsFull(fsa) ? QStringLiteral("    -") : RNum(fsa, 7, 13, 1));
        SetItem(12, RNum(data.m_dPlanFs, 7, 13, 1));
        const bool ok = fsa >= data.m_dPlanFs;
        SetItem(11, ok ? QStringLiteral("≧") : QStringLiteral("＜"));
        SetItem(13, ok ? QStringLiteral("OK") : QStringLiteral("OUT"));
        SetItem(14, ok ? QStringLiteral("いる。") : QStringLiteral("いない。"));
    }
    Put(kOp3, QStringLiteral("0"));
    Put(kOp3, data.m_bJudgeLayout ? QStringLiteral("2") : QStringLiteral("1"));
    Put(kOp3, QStringLiteral("3"));
}

void CPrnArcAnchor::PrintAncDetail() {
    CAncOptionDriver* d = Driver();
    if (!d)
        return;
    const CAnchorData& data = d->m_data;
    // An empty anchor list also satisfies none_of, so the chapter is left out before a page is
    // opened.
    if (std::none_of(data.m_aAnchor.begin(), data.m_aAnchor.end(), IsDesigned))
        return;
    NewPage(0, 0);
    SetItem(40, m_strForceUnit);
    SetItem(60, AncTypeText(data));
    SetItems(75, 76, RNum(data.m_daTus, 4, 39, 1), RNum(data.m_daTys, 4, 39, 1));
    SetItem(77, RNum(data.m_dHiki, 4, 40, 1));
    Put(kOp2, QStringLiteral("7"));
    m_dLine += 6;
    Put(kOp2, QStringLiteral("8"));
    m_dLine += 3;
    // one row per anchor: the designed ones by fill, the others with dashes in fields 62-71
    auto rows = [&](const QString& form, const QString& head, const QString& row, const QString& foot,
                    double headLines, const std::function<void(const CAnchor&)>& fill) {
        for (size_t i = 0; i < data.m_aAnchor.size(); ++i) {
            const CAnchor& a = data.m_aAnchor[i];
            for (int f = 61; f <= 71; ++f)
                SetItem(f, QString());
            PageTest(form, foot, head, headLines, true);
            SetItem(61, QString::number(static_cast<int>(i) + 1));
            if (IsDesigned(a))
                fill(a);
            else
                for (int f = 62; f <= 71; ++f)
                    SetItem(f, QStringLiteral("  -  "));
            Put(form, row);
            m_dLine += 1;
        }
    };
    // First table: the tendon, the checks switched off and the stresses behind the design. If the
    // yield or bond check is off, its columns get dashes so that an unused value is not read as
    // part of the design.
    rows(kOp2, QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), 3, [&](const CAnchor& a) {
        SetItem(62, a.m_strTendon);
        SetItem(63, a.m_bYieldOff ? QStringLiteral("しない") : QStringLiteral("する"));
        SetItem(64, a.m_bBondOff ? QStringLiteral("しない") : QStringLiteral("する"));
        SetItem(65, RNum(a.m_dLambda, 4, 39, 1));
        SetItem(66, RNum(a.m_dTus, 7, 40, 1));
        SetItem(67, a.m_bYieldOff ? QStringLiteral("-  ") : RNum(a.m_dTys, 7, 40, 1));
        SetItem(69, RNum(a.m_dDa, 7, 42, 1));
        SetItem(68, a.m_bBondOff ? QStringLiteral("-  ") : RNum(a.m_dU, 7, 40, 1));
        SetItem(70, a.m_bBondOff ? QStringLiteral("-  ") : RNum(a.m_dTauB, 7, 39, 1));
        SetItem(71, RNum(a.m_dTau, 7, 39, 1));
    });
    Put(kOp2, QStringLiteral("10"));
    PutGyokan(2);
    Put(kOp2, QStringLiteral("11"));

    NewPage(0, 0);
    Put(kOp3, QStringLiteral("4"));
    Put(kOp3, QStringLiteral("5"));
    m_dLine += 6;
    // Second table: the resulting forces of the same anchors on a page of its own. It uses fields
    // 61 to 71 again with other meanings, which works because rows blanks them before each row.
    rows(kOp3, QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), 4, [&](const CAnchor& a) {
        SetItem(62, a.m_strTendon);
        SetItem(63, RNum(a.GetkTus(), 7, 39, 1));
        SetItem(64, a.m_bYieldOff ? QStringLiteral("-  ") : RNum(a.GetkTys(), 7, 39, 1));
        SetItem(65, RNum(a.m_dLambda, 4, 39, 1));
        SetItem(66, RNum(a.GetTa1(), 7, 39, 1));
        SetItem(67, RNum(a.m_dLa, 6, 39, 1));
        SetItem(68, a.m_bBondOff ? QStringLiteral("-  ") : RNum(a.GetTab(), 7, 39, 1));
        SetItem(69, RNum(a.GetTag(), 7, 39, 1));
        SetItem(70, RNum(a.GetTa2(), 7, 39, 1));
        SetItem(71, RNum(a.GetTa(), 7, 39, 1));
    });
    Put(kOp3, QStringLiteral("7"));
    PutGyokan(2);
    Put(kOp3, QStringLiteral("8"));
}

// ---------------------------------------------------------------------------------------------
// The construction stage's shapes for the slice chapters

namespace {

// Copies the x and y of the points, so the result stays valid when the shape is emptied
// afterwards. Null entries are skipped.
std::vector<QPointF> PointsOf(const CShape& s) {
    std::vector<QPointF> out;
    for (int i = 0; i < s.GetSize(); ++i)
        if (const CDPoint* p = s.GetAt(i))
            out.push_back({p->x, p->y});
    return out;
}

void SetPoints(CShape& s, const std::vector<QPointF>& pts) {
    s.RemoveAll();
    for (const QPointF& p : pts)
        s.Add(p.x(), p.y());
}

} // namespace

// Puts the ground, slip and water lines of the current height into the driver's case for as long
// as this object lives. It does nothing without a driver, a current height line, a case or a
// condition list.
CAnchorStageShapes::CAnchorStageShapes(CAncOptionDriver* driver) {
    const CConstructionHeight* h = driver ? driver->GetCurrentHeightLine() : nullptr;
    if (!h || !driver->m_pCase || !driver->m_pConditionList)
        return;
    m_pCase = driver->m_pCase;
    CConditionList* list = driver->m_pConditionList;
    const std::pair<int, const std::vector<QPointF>*> kinds[] = {
        {SHAPE_TOPOGRAPH, &h->m_topography}, {SHAPE_SLIDEFACE, &h->m_slip}, {SHAPE_WATERLEVEL, &h->m_water}};
    for (const auto& [kind, points] : kinds) {
        // A line of fewer than two points cannot replace a shape, so the case keeps its own there.
        // A kind without an active shape is skipped too.
        CShape* s = m_pCase->GetActiveShape(kind, list);
        if (!s || points->size() < 2)
            continue;
        // The points must be saved before SetPoints, which clears the shape first.
        m_aSaved.push_back({s, PointsOf(*s)});
        SetPoints(*s, *points);
    }
    // Unless the loads are to be kept, the stage takes those of the reference case; the case's own
    // are held for the destructor.
    if (!driver->m_nKeepLoads && driver->m_pRefCase) {
        m_aLoads = m_pCase->GetActiveKaju();
        m_pCase->SetActiveKaju(driver->m_pRefCase->GetActiveKaju());
        m_bLoads = true;
    }
}

// Undoes the constructor's changes: the saved shapes first, then the loads if they were replaced.
// The shapes and the case must therefore outlive this object.
CAnchorStageShapes::~CAnchorStageShapes() {
    for (const SSaved& s : m_aSaved)
        SetPoints(*s.shape, s.points);
    if (m_bLoads)
        m_pCase->SetActiveKaju(m_aLoads);
}

// ---------------------------------------------------------------------------------------------
// The page layout

bool LayoutRepeatAnchor(CPrnReport& job) {
    // The document's arc case is preferred; the view's own serves when there is no document. If
    // there is no arc case, no anchors or no driver, the function returns false before it touches
    // the engine.
    CDVKwinDoc* doc = job.GetView() ? job.GetView()->GetDocument() : nullptr;
    CArcCase* arc = doc ? doc->GetArcCase() : (job.GetView() ? job.GetView()->GetArcCase() : nullptr);
    CTaisakukou* works = job.GetWorks();
    CAncOptionDriver* driver = works && works->GetMethod() == 22 ? works->GetAncOptionDriver() : nullptr;
    if (!arc || !arc->m_nAnchor || !driver)
        return false;
    const CAnchorPrintFlag& flags = g_anchorPrintFlag;
    CInsAll3* engine = job.GetEngine();
    engine->SetSpace(1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    job.RefreshAnchorResult();
    CPrnStable stable;
    stable.Attach(job);
    stable.SetCase(job.GetCase());
    stable.SetPrintMode(2);
    stable.SetPrintCaseName(CCase::GetPrintCaseName());
    bool first = true;
    // Opens a chapter's first page. The first chapter printed starts the report with PutPageHead
    // and the later ones add a page, so it does not matter which flags are set.
    auto open = [&](CPrnDVK& w, int landscape) {
        if (first)
            w.PutPageHead(landscape, 0);
        else
            w.NewPage(landscape, 0);
        first = false;
    };
    auto anchorWriter = [&](CPrnArcAnchor& w) {
        w.Attach(job);
        w.SetCase(job.GetCase());
        w.SetPrintCaseName(CCase::GetPrintCaseName());
        w.SetDriver(driver);
    };
    if (flags.m_bStepRange) {
        if (flags.m_bCheckReport) {
            CPrnArcAnchor w;
            anchorWriter(w);
            // This branch writes the page head itself instead of using open, so the flag is
            // cleared by hand.
            first = false;
            w.PutPageHead(0, 0);
            w.PrintOpJouken();
            w.PrintOpKekka();
            // PrintOpDraw takes the current page as its first drawing page, so this landscape page
            // has to be opened just before it.
            w.NewPage(1, 1);
            const bool order = driver->m_nMode == CAnchorOption::modeOrder;
            int firstStep = order ? flags.m_nOrderFrom : flags.m_nStepFrom;
            int lastStep = order ? flags.m_nOrderTo : flags.m_nStepTo;
            if (firstStep < 0 || lastStep < 0) { // an unset range draws every step
                firstStep = 0;
                lastStep = driver->GetStepCount() - 1;
            }
            w.PrintOpDraw(firstStep, lastStep);
            job.GrowOrientation();
            // Both ends are included. The test for p >= 1 covers the case where PrintOpDraw
            // returned early and no real range was set.
            for (int p = w.m_nLandFrom2; p >= 1 && p <= w.m_nLandTo2; ++p)
                job.MarkLandscape(p);
        }
    } else {
        if (flags.m_bStableReport) {
            CPrnArcAnchor w;
            anchorWriter(w);
            open(w, 0);
            w.PrintAncKouka();
            w.NewPage(0, 0);
            w.PrintAncHaiti();
            w.PrintYokusiryoku();
            w.PrintKoukaHantei();
            w.PrintAncDetail();
        }
        if (flags.m_bResultList) {
            // the result table of the repeated-arc layouts
            CPrnRepeatArc w;
            w.Attach(job);
            w.SetCase(job.GetCase());
            w.SetPrintCaseName(CCase::GetPrintCaseName());
            open(w, 0);
            w.Print();
        }
        if (flags.m_bDetail[0]) {
            open(stable, 0);
            stable.PrintInpZahyo();
        }
        if (flags.m_bDetail[1]) {
            open(stable, 0);
            stable.PrintInpKajyuTisou();
        }
        int landFirst = -1, landLast = -1;
        {
            // The inner block limits the lifetime of the stage shapes: the case gets its own
            // shapes and loads back right after the slice chapters. The input chapters above print
            // before the swap and so show the case's own data.
            std::unique_ptr<CAnchorStageShapes> stage;
            // The swap is made when at least one slice chapter is wanted and the check runs by
            // stages; otherwise the pointer stays null and the case is left alone.
            if ((flags.m_bDetail[2] || flags.m_bDetail[3] || flags.m_bDetail[4]) &&
                driver->m_nMode == CAnchorOption::modeSteps)
                stage = std::make_unique<CAnchorStageShapes>(driver);
            if (flags.m_bDetail[2]) {
                open(stable, 1);
                landFirst = engine->GetPageCount();
                stable.PrintSliceSyuukei();
                landLast = engine->GetPageCount();
            }
            if (flags.m_bDetail[3]) {
                open(stable, 0);
                stable.PrintSliceDetail();
            }
            if (flags.m_bDetail[4]) {
                open(stable, 0);
                stable.PrintSliceZahyo();
            }
        }
        job.GrowOrientation();
        for (int p = landFirst; p >= 1 && p < landLast; ++p)
            job.MarkLandscape(p);
    }
    // Ends the engine even if no flag selected a chapter, and the function still returns true
    // then.
    engine->SetEnd();
    job.GrowOrientation();
    return true;
}
