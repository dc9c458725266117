/*
 * Works out, for arcs found by a repeated search, which C and phi of the unknown strata give the
 * assumed Fs, and shows them in a dialog built on the plain repeated-arc dialog. RegisterCFai lets
 * CalcArcPairs write the values into the mesh points, picks the governing arc among the listed
 * ones and stores its pair in the arc case, where CellRed and IsGoverning look it up. Registration
 * must come before sorting and filling the grid, because both use the values it writes. A change
 * of the unknown layers or the formula clears the results, while a new registered value only
 * recomputes the pairs on the same arcs.
 */
#include "CalcArcReverseDlg.h"

#include "ArcReverseInfoDlg.h"
#include "CalcDialogs.h"
#include "CalcLibDlg.h"
#include "Case.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "FormatValueStr.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "RepeatCaseDlgs.h"
#include "RepeatSearchRun.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include <ArcCase.h>
#include <CaseSection.h>
#include <CircleCalc.h>
#include <RepeatEngine.h>
#include <RepeatList.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>

namespace {

// The checks compare with ==, so a value counts as unset only if exactly this number was stored,
// not one that was rounded or calculated.
constexpr double kNoValue = -9.0e32;
// Degrees per radian: multiply to get degrees, divide to get radians, so 45 / kDeg is about 0.785.
constexpr double kDeg = 180.0 / DVK_PI;

} // namespace

// Results are written straight into the mesh points, so the caller sees them through the arc
// case's meshes. CalcCFai has already run when an early return is taken, so in that case the arcs
// keep what it left in them.
void CalcArcPairs(CCase* pCase, CConditionList* list, CArcCase& arcCase) {
    arcCase.CalcCFai();
    CCalcSection section;
    if (!pCase || CCaseSection::BuildSection(*pCase, list, section) != 0)
        return;
    // Stratum i of the section takes mark i of the arc case, so both must list the strata in the
    // same order.
    for (int i = 0; i < section.GetStratumCount(); ++i)
        section.GetStratumRef(i).bGyaku = arcCase.GetGyaku(i) != 0;
    section.Prepare();
    CCalcParams params = ArcCaseParams(*pCase, list, arcCase);
    ApplyKeyToParams(arcCase.GetKey(), params);
    CCircleCalc calc(section, params);
    const double fs0 = arcCase.GetKey().m_dAssumedFs;
    // Only nQuake 2 selects state 1; the other values use state 0.
    const int state = params.nQuake == 2 ? 1 : 0;
    const bool cGiven = arcCase.m_nCFaiRegistered == 1;
    // The locus is handled in C and tan(phi), not in degrees, so a registered phi of 30 becomes
    // about 0.5774 here.
    const double given = cGiven ? arcCase.m_dRegC : std::tan(arcCase.m_dRegFai / kDeg);
    // The registered value itself is tested and not the converted one, because the tangent of a
    // no-data marker would look like an ordinary number.
    if (!IsValidValue(fs0) || !IsValidValue(cGiven ? arcCase.m_dRegC : arcCase.m_dRegFai))
        return;
    // The pointers refer to points owned by the meshes; the main result mesh and the child meshes
    // are treated alike in the loop below.
    std::vector<CRepMeshPoint*> arcs;
    if (CRepMesh* mesh = arcCase.GetResultMesh())
        mesh->CollectPoints(arcs);
    if (const CRepeatArray* children = arcCase.GetChildReps())
        for (int i = 0; i < children->GetSize(); ++i)
            children->GetMesh(i)->CollectPoints(arcs);
    for (CRepMeshPoint* p : arcs) {
        if (!IsValidValue(p->m_dC) || !IsValidValue(p->m_dFai))
            continue;
        // Evaluate has to succeed for this arc before Slices and Info are read, since the locus is
        // built from the slices of the arc just evaluated.
        CCircleResult r;
        if (calc.Evaluate(p->m_dX, p->m_dY, p->m_dR, r, arcCase.m_nStrengthType) != 0)
            continue;
        const auto slices = calc.Slices();
        const int n = static_cast<int>(slices.size());
        // the exact point of the arc's C-tan(phi) locus at the assumed Fs (a straight line for the
        // linear formulas, where it equals the library's interpolation)
        const double other =
            dvkcalc::ReverseLinePoint(params, slices.data(), n, calc.Info(), state, fs0, given, cGiven);
        // An invalid value and a negative one both fail this test and go on to the iteration
        // below.
        if (IsValidValue(other) && other >= 0.0) {
            // With C given, the other value is a tangent and is turned into degrees: 0.5 becomes
            // about 26.57. With phi given, it is C itself and needs no conversion.
            if (cGiven)
                p->m_dFai = std::atan(other) * kDeg;
            else
                p->m_dC = other;
            // All arcs that reach their locus get the same reference Fs, which is why IsGoverning
            // has to compare C and phi as well.
            p->m_dFsRef = fs0;
            continue;
        }
        // the registered value alone already holds more than the assumed Fs asks: the other value is 0
        // and the reference Fs is the arc's own with that pair
        const double c = cGiven ? given : 0.0, tanPhi = cGiven ? 0.0 : given;
        // Fixed-point iteration: the sums depend on Fs, so Fs is replaced by resisting over
        // driving sum until it settles. Sums of 300 and 200 give 1.5 for the next pass. It ends
        // when the change is below 1e-12 or after 200 passes, keeping the last value. If the
        // driving sum is not positive, or not a number, on the first pass, fs stays at the assumed
        // Fs.
        double fs = fs0;
        for (int it = 0; it < 200; ++it) {
            double sumS = 0.0, sumD = 0.0;
            dvkcalc::ResistAt(params, slices.data(), n, calc.Info(), state, fs, c, tanPhi, sumS, sumD);
            if (!(sumD > 0.0))
                break;
            const double next = sumS / sumD;
            // The change is measured before fs is overwritten, so the newest value is the one kept
            // when the loop ends.
            const bool done = std::fabs(next - fs) < 1e-12;
            fs = next;
            if (done)
                break;
        }
        p->m_dFsRef = fs;
    }
}

const std::vector<RepGridColumn>& CCalcArcReverseDlg::Columns() {
    using C = RepGridColumn;
    // The position of an entry matters: CellRed refers to C, phi and the reference Fs as 8, 9 and
    // 10 counted from 0, and the constructor's sort column 11 is the last entry counted from 1. A
    // column inserted or moved here needs both adjusted. The second title is the one with SI
    // units, null where the title has no such variant.
    static const std::vector<RepGridColumn> columns = {
        {"表示", nullptr, CRepMeshPoint::keyDisp, C::flag, -1, 0, C::always},
        {"中心X", nullptr, CRepMeshPoint::keyX, C::number, 33, 3, C::always},
        {"中心Y", nullptr, CRepMeshPoint::keyY, C::number, 34, 3, C::always},
        {"半径", nullptr, CRepMeshPoint::keyR, C::number, 33, 3, C::always},
        {"最大\n深度\n(m)", nullptr, CRepMeshPoint::keyDepth, C::number, 33, 3, C::always},
        {"φ=0 時\nC(tf/m2)", "φ=0 時\nC(kN/m2)", CRepMeshPoint::keyC0, C::number, -1, 4, C::always},
        {"C=0 時\nφ(°)", nullptr, CRepMeshPoint::keyFai0, C::number, -1, 4, C::always},
        {"C=0 時\ntanφ", nullptr, CRepMeshPoint::keyTanFai0, C::number, 11, 0, C::always},
        {"粘着力\nC(tf/m2)", "粘着力\nC(kN/m2)", CRepMeshPoint::keyC, C::number, 3, 0, C::always},
        {"内部\n摩擦角\nφ(°)", nullptr, CRepMeshPoint::keyFai, C::number, 10, 0, C::always},
        {"登録C,φ\nによる\n参考Fs", nullptr, CRepMeshPoint::keyFsRef, C::number, 13, 0, C::always},
    };
    return columns;
}

// Adapts the base dialog's widgets instead of building new ones. The button named "strength" is
// relabelled for the unknown layers, and the OnStrength override leads it to OnUnknownLayers. The
// lookups by name rely on the base having created those buttons.
CCalcArcReverseDlg::CCalcArcReverseDlg(QWidget* parent) : CCalcRepeatedArcDlg(Columns(), 1, parent) {
    setWindowTitle(QStringLiteral("繰り返し円弧による逆算"));
    m_nSortColumn = 11;
    m_nCrackDlgMode = 1; // the back-calculation decides the crack's strength too
    QPushButton* unknown = Button("strength");
    unknown->setText(QStringLiteral("不明層の設定"));
    unknown->setObjectName(QStringLiteral("unknownLayers"));
    for (const char* name : {"graph", "drawStyle", "resultFilter"})
        Button(name)->hide();
    auto* top = static_cast<QBoxLayout*>(layout());
    m_pCalcMode = new QLabel(this);
    // Inserting at 0 shifts the other items by one, so the action row is looked up afterwards as
    // the last item. That row must itself be a box layout containing the "register" button.
    top->insertWidget(0, m_pCalcMode);
    // the registration of the C-phi pair sits with the result actions, before the registration of the arc
    auto* actions = static_cast<QBoxLayout*>(top->itemAt(top->count() - 1)->layout());
    auto* cfai = new QPushButton(QStringLiteral("C,φの設定"), this);
    cfai->setObjectName(QStringLiteral("cfai"));
    // Keeps the Enter key from pressing this button while another widget of the dialog has the
    // focus.
    cfai->setAutoDefault(false);
    connect(cfai, &QPushButton::clicked, this, [this] { OnCFaiSetting(); });
    actions->insertWidget(actions->indexOf(Button("register")), cfai);
}

CCalcArcReverseDlg::~CCalcArcReverseDlg() {
    // the key's display style and abnormal-value exclusion come back however the dialog ends
    if (m_bSaved) {
        m_pKey->m_nStyle = m_nSavedStyle;
        m_pKey->m_bNoAbnormal = m_nSavedAbnormal;
    }
}

CCase* CCalcArcReverseDlg::SetData(CCase* pCase, CConditionList* list, CArcCase* arcCase,
                                   CRepeatList* repeatList, QWidget* view, CCmdTarget* target) {
    // Set ahead of the base call, so that whatever the base derives from the arc case already sees
    // the back-calculation mode.
    arcCase->m_nBackCalc = 1;
    CCase* copy = CCalcRepeatedArcDlg::SetData(pCase, list, arcCase, repeatList, view, target);
    // Saved on the first call only. With a style of 2, a second call would otherwise find the 0
    // written below, save that, and the destructor could no longer bring back the 2.
    if (!m_bSaved) {
        m_nSavedStyle = m_pKey->m_nStyle;
        m_nSavedAbnormal = m_pKey->m_bNoAbnormal;
        m_bSaved = true;
    }
    m_pKey->m_nStyle = 0;
    m_pKey->m_bNoAbnormal = 0;
    return copy;
}

// Gives null when the case has no active topography; callers treat this as having no strata. The
// index in this array is also the index used with GetGyaku and the stratum set of the arc case.
const CShapeArray* CCalcArcReverseDlg::StratumPolygons() const {
    const auto* topo =
        static_cast<const CSpTopograph*>(m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pCondList));
    return topo ? topo->GetPolyArray() : nullptr;
}

void CCalcArcReverseDlg::MarkUnknownStrata(bool on) {
    if (const CShapeArray* polys = StratumPolygons())
        for (int i = 0; i < polys->GetSize(); ++i)
            static_cast<CSpStratum*>(polys->GetAt(i))->m_nRevFlag = on ? m_pArcCase->GetGyaku(i) : 0;
}

// The order of the checks decides which message the user sees, since the first failure ends the
// function. With full 0 only the base checks run, so the dialog can still open while the
// back-calculation settings are incomplete.
bool CCalcArcReverseDlg::CheckCalcData(int full) {
    if (!CCalcRepeatedArcDlg::CheckCalcData())
        return false;
    if (!full)
        return true;
    // Returns false so that a check can show its message and leave in one statement.
    auto refuse = [](const char* text) {
        AfxMessageBox(QString::fromUtf8(text), MB_OK);
        return false;
    };
    // Unknown layers: a marked stratum must not be a non-passing one, every other stratum that arcs
    // may cross needs its C and phi. Without any marked stratum the others' values do not matter yet:
    // the message says what to set first.
    const CShapeArray* polys = StratumPolygons();
    // Without a topography n is 0, no stratum counts as marked and the first message below is
    // shown.
    const int n = polys ? polys->GetSize() : 0;
    bool anyMarked = false;
    for (int i = 0; i < n; ++i)
        anyMarked = anyMarked || m_pArcCase->GetGyaku(i) == 1;
    if (!anyMarked)
        return refuse("逆算する層 が設定されていません。[不明層の設定] にて確認してください。");
    for (int i = 0; i < n; ++i) {
        // An active entry of this kind means that arcs may not pass through the stratum.
        const bool notPassing = m_pArcCase->IsActive(CArcSet::kindStratum, i);
        if (m_pArcCase->GetGyaku(i) == 1) {
            if (notPassing)
                return refuse("逆算する層 が 不通過層 になっているため計算できません。[不明層の設定] "
                              "にて確認してください。");
            // The C and phi of a marked stratum are what is being sought, so their absence is no
            // error.
            continue;
        }
        const auto* poly = static_cast<const CSpStratum*>(polys->GetAt(i));
        // One missing value of the two is enough to refuse; a non-passing stratum is exempt
        // because no arc needs its strength.
        if (!notPassing && (poly->GetPropValue(4) == kNoValue || poly->GetPropValue(5) == kNoValue))
            return refuse("逆算する層 以外で C、φが設定されていない層があります。[不明層の設定] "
                          "にて確認してください。");
    }
    // Crack strength: the specified strength the crack uses.
    const int crack = m_pArcCase->m_nCrackStrength;
    if (m_pArcCase->m_nCrackOn == 1 && (crack == 4 || crack == 5)) {
        // Strength types 4 and 5 map to entries 0 and 1 of the specified crack strengths; the
        // other types do not use these arrays.
        const int k = crack - 4;
        if (m_pCondList->m_dCrackC[k] == kNoValue || m_pCondList->m_dCrackFai[k] == kNoValue)
            return refuse("亀裂部分の強度が正しく設定されていません。[亀裂の設定] にて確認してください。");
    }
    if (m_pKey->m_dAssumedFs == kNoValue)
        return refuse(
            "仮定安全率が設定されていないため計算できません。[計算式の選択] にて確認してください。");
    if (m_pKey->m_nFormula == 7 && m_pKey->m_nChebo && m_pKey->m_dCheboElev == kNoValue)
        return refuse(
            "チェボタリオフ法の湛水標高が入力されていません。[計算式の選択] にて確認してください。");
    return true;
}

void CCalcArcReverseDlg::OnInitDialog() {
    CCalcRepeatedArcDlg::OnInitDialog();
    // Results kept from an earlier session are registered again before they are sorted and filled,
    // and the row marked before is marked again after the fill.
    if (m_pResultMesh) {
        RegisterCFai();
        SortDefault();
        FillResultGrid();
        MarkResult(m_nMarkedIndex);
    }
    m_pCalcMode->setText(GetCalcModeText());
}

int CCalcArcReverseDlg::DoModal() {
    if (!m_pResultMesh) {
        CCalcSelectReverse select;
        if (select.FumeiSouDlgShow(m_pArcCase, StratumPolygons()) != 1)
            return IDCANCEL;
        if (CMainFrame* frame = CMainFrame::FindMainFrame())
            frame->RefreshWorkspaceTrees();
    }
    return CCalcRepeatedArcDlg::DoModal();
}

QString CCalcArcReverseDlg::GetCalcModeText() const {
    return QStringLiteral("計算モード ： ") +
           (m_pKey->GetQuake() != 0 ? QStringLiteral("地震時") : QStringLiteral("常時"));
}

// The sort key is the reference Fs, which RegisterCFai writes, so registration has to come first.
void CCalcArcReverseDlg::SortDefault() {
    SortResults(CRepMeshPoint::keyFsRef, false);
}

// The pair is registered before the setting dialog opens, so it stands even if the user cancels
// there. Sorting and filling follow in both cases, since OnCFaiSetting refreshes the grid only
// after an accepted change.
void CCalcArcReverseDlg::AfterSearch() {
    RegisterCFai();
    OnCFaiSetting();
    SortDefault();
    FillResultGrid();
    if (!m_pResults->empty())
        m_pResultGrid->SetActiveCell(1, 1);
    MarkResult(0);
}

void CCalcArcReverseDlg::RegisterCFai() {
    CArcCase& a = *m_pArcCase;
    CalcArcPairs(m_pCase.get(), m_pCondList, a);
    // Cleared before the search for a governing arc, so that no earlier pair survives when the
    // list is missing or has no usable value.
    a.m_dRegFsRef = a.m_dDecC = a.m_dDecFai = a.m_dDecTanFai = DVK_NODATA;
    if (!m_pResults)
        return;
    // The pair holds the assumed Fs on every listed arc when the other value is the greatest any arc
    // needs: that arc governs.
    const bool cGiven = a.m_nCFaiRegistered == 1;
    const CRepMeshPoint* governing = nullptr;
    for (const CRepMeshPoint* p : *m_pResults) {
        const double v = cGiven ? p->m_dFai : p->m_dC;
        // With C registered and arcs needing phi 12, 18 and 15, the arc with 18 governs. The
        // strict comparison keeps the first listed arc when two need the same value.
        if (IsRepValue(v) && (!governing || v > (cGiven ? governing->m_dFai : governing->m_dC)))
            governing = p;
    }
    if (!governing)
        return;
    a.m_dRegFsRef = governing->m_dFsRef;
    a.m_dDecC = governing->m_dC;
    a.m_dDecFai = governing->m_dFai;
    a.m_dDecTanFai = std::tan(governing->m_dFai / kDeg);
}

// Exact comparison works because RegisterCFai copied these numbers from the arc itself. Arcs that
// share all three values all count as governing.
bool CCalcArcReverseDlg::IsGoverning(const CRepMeshPoint& p) const {
    const CArcCase& a = *m_pArcCase;
    return IsRepValue(a.m_dRegFsRef) && p.m_dFsRef == a.m_dRegFsRef && IsRepValue(a.m_dDecC) &&
           p.m_dC == a.m_dDecC && p.m_dFai == a.m_dDecFai;
}

// Colours the registered value and the reference Fs but not the derived value: with C registered,
// columns 8 and 10 of the governing arc are red and column 9 is not.
bool CCalcArcReverseDlg::CellRed(size_t column, const CRepMeshPoint& p) const {
    const CArcCase& a = *m_pArcCase;
    switch (column) {
    case 8:
        return a.m_nCFaiRegistered == 1 && p.m_dC == a.m_dRegC && IsGoverning(p);
    case 9:
        return a.m_nCFaiRegistered == 0 && p.m_dFai == a.m_dRegFai && IsGoverning(p);
    case 10:
        return IsGoverning(p);
    default:
        return false;
    }
}

// The arcs are not searched again, as a new registered value changes the pairs but not the
// circles.
void CCalcArcReverseDlg::OnCFaiSetting() {
    CCalcSelectReverse select;
    if (select.CFaiDlgShow(m_pArcCase, StratumPolygons(), m_strUnknownLayers) != 1)
        return;
    RegisterCFai();
    FillResultGrid();
}

void CCalcArcReverseDlg::OnUnknownLayers() {
    CCalcSelectReverse select;
    select.SetConfirmMessage(m_pArcCase->GetResultMesh() != nullptr, m_strConfirm);
    if (select.FumeiSouDlgShow(m_pArcCase, StratumPolygons()) != 1)
        return;
    if (CMainFrame* frame = CMainFrame::FindMainFrame())
        frame->RefreshWorkspaceTrees();
    // The arcs were found with the previous marks, so they are dropped once new ones are accepted.
    ClearResults();
}

void CCalcArcReverseDlg::OnSelectFormula() {
    CCalcSelectReverse select;
    select.SetConfirmMessage(m_pArcCase->GetResultMesh() != nullptr, m_strConfirm);
    if (select.SelectSikiDlgShow(m_pKey, m_pArcCase) != 1)
        return;
    ClearResults();
    // The formula dialog works on the key, from which the mode text takes the earthquake setting,
    // so the label is renewed too.
    m_pCalcMode->setText(GetCalcModeText());
}

// Does nothing without a valid cursor row. The marks are on the stratum polygons only while fn
// runs, so fn must be finished with them when it returns.
template <typename Fn> void CCalcArcReverseDlg::WithCursorArc(Fn fn) {
    const int cursor = GetCursorIndex();
    if (cursor < 0 || !m_pResults || cursor >= static_cast<int>(m_pResults->size()))
        return;
    PrepareCaseForArc();
    MarkUnknownStrata(true);
    m_pArcCase->m_nChosenResult = cursor;
    fn(cursor, (*m_pResults)[static_cast<size_t>(cursor)]);
    MarkUnknownStrata(false);
}

void CCalcArcReverseDlg::OnDetail() {
    WithCursorArc([this](int, const CRepMeshPoint* p) {
        CCalcArcReverseInfoDlg dlg(this);
        dlg.SetSIUnit(m_bSIUnit);
        dlg.SetData(m_pCase.get(), m_pCondList, m_pArcCase, p);
        dlg.DoModal();
    });
}

void CCalcArcReverseDlg::OnPrint() {
    WithCursorArc([this](int cursor, const CRepMeshPoint*) {
        OpenRepeatPrintItems(this, m_pTarget, m_pCase.get(), cursor, m_pResults, 2);
    });
}

// The base runs first and the states set here are final for these two buttons; "cfai" is added by
// this class.
void CCalcArcReverseDlg::UpdateControls() {
    CCalcRepeatedArcDlg::UpdateControls();
    const bool rows = HasResultRows();
    Button("cfai")->setEnabled(rows);
    Button("detail")->setEnabled(rows);
}

QString CCalcArcReverseDlg::GetUnknownLayerText() const {
    QStringList names;
    if (const CShapeArray* polys = StratumPolygons())
        for (int i = 0; i < polys->GetSize(); ++i)
            if (m_pArcCase->GetGyaku(i) == 1)
                names << static_cast<const CSpStratum*>(polys->GetAt(i))->GetPropString(0);
    return names.join(QStringLiteral(", "));
}

// Label 0 sits beside the relabelled strength button, so the base's text there is replaced by the
// layer names. The stored string is also what OnCFaiSetting hands to its dialog.
void CCalcArcReverseDlg::UpdateTexts() {
    CCalcRepeatedArcDlg::UpdateTexts();
    m_strUnknownLayers = GetUnknownLayerText();
    m_pTexts[0]->setText(m_strUnknownLayers);
}

QString CCalcArcReverseDlg::GetFilterText() const {
    QStringList parts;
    if (m_pKey->m_fC0.bOn)
        parts << m_pKey->GetHyouji_C0();
    if (m_pKey->m_fFai0.bOn)
        parts << m_pKey->GetHyouji_Fai0();
    if (m_pKey->m_fDepth.bOn)
        parts << m_pKey->GetHyouji_Depth();
    if (m_pKey->m_bNoOverhang)
        parts << QStringLiteral("ｵｰﾊﾞｰﾊﾝｸﾞ除外");
    QString text = parts.join(QStringLiteral(", ")) + QStringLiteral("\n");
    if (m_pArcCase->GetResultMesh() && m_pResultMesh) {
        // Counting all arcs needs the filters off, but the key is shared with the arc case. It is
        // therefore copied whole, stripped for the count and restored before the text is finished.
        // With 12 rows listed out of 340 arcs, the text ends with 12 and 340.
        const CRepeateKey saved = *m_pKey;
        m_pKey->SetNoFilter();
        std::vector<CRepMeshPoint*> all;
        const int total = m_pArcCase->SerialResult(&all);
        *m_pKey = saved;
        text += QStringLiteral("表示件数 %1 / 全データ件数 %2").arg(m_pResults->size()).arg(total);
    }
    return text;
}

QString CCalcArcReverseDlg::ClipboardText() const {
    const QString c = m_bSIUnit ? QStringLiteral("C(kN/m2)") : QStringLiteral("C(tf/m2)");
    QString t =
        QStringLiteral("No. \t 表示 \t 中心X \t 中心Y \t 半径 \t 最大深度(m) \t φ=0時 %1 \t C=0時 φ(°) \t"
                       " C=0時 tanφ \t 粘着力%1 \t 内部摩擦角φ(°) \t 登録C,φによる参考Fs \n")
            .arg(c);
    // Without a result list the header line alone is returned.
    if (!m_pResults)
        return t;
    for (size_t i = 0; i < m_pResults->size(); ++i) {
        const CRepMeshPoint* p = (*m_pResults)[i];
        t += QStringLiteral("%1\t").arg(i + 1);
        t += p->m_nDisp ? QStringLiteral("○\t") : QStringLiteral("\t");
        // The order must match the header above, which is written separately from Columns(). The
        // second number is the format class given to FormatValueStr.
        const std::pair<double, int> values[] = {
            {p->m_dX, 33},    {p->m_dY, 34},       {p->m_dR, 33}, {p->m_dDepth, 33}, {p->m_dC0, 3},
            {p->m_dFai0, 10}, {p->m_dTanFai0, 11}, {p->m_dC, 3},  {p->m_dFai, 10},   {p->m_dFsRef, 13}};
        QStringList cells;
        for (const auto& [v, cls] : values)
            cells << FormatValueStr(v, cls, kNoValue);
        t += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return t;
}
