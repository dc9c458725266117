/*
 * Drives the critical-circle search of one case and shared helpers that other arc dialogs can
 * call. SetData binds the document's arc case and key, which are edited in place, and a private
 * copy of the case. DoModal fills the controls, and OnCalcStart checks the input, runs the search
 * and passes the mesh to ShowSearchResults. The grid, texts, graph and clipboard read one list,
 * m_pResults, which points into the arc case, so the arc case must outlive the dialog. Setting
 * changes that invalidate the arcs go through ClearResults, while filter changes only rebuild and
 * re-sort the list through ApplyFilter.
 */
#include "CalcRepeatedArcDlg.h"

#include "CalcDialogs.h"
#include "CalcLibDlg.h"
#include "Case.h"
#include "CmdTarget.h"
#include "ConditionList.h"
#include "FormatValueStr.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "RepeatCaseDlgs.h"
#include "RepeatGraphDlg.h"
#include "RepeatKeyDlgs.h"
#include "RepeatSearchRun.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include <ArcCase.h>
#include <ArcSet.h>
#include <CalcDriver.h>
#include <RepeatList.h>
#include <RepeatSearch.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

constexpr double kNoValue = -9.0e32;

// Both limits are excluded, so a factor of exactly 0 or 100000 gives an empty clipboard field, and
// so does NaN because both comparisons fail.
bool FsShown(double v) {
    return v > 0.0 && v < 100000.0;
}
// Unlike the safety factor, this force may be zero or negative, so the range is symmetric about
// zero.
bool PrShown(double v) {
    return v > -100000.0 && v < 100000.0;
}

} // namespace

// The slip surface of a searched arc: one arc from one ground end to the other through its point
// halfway between them, with the arc's centre and radius stored.
std::unique_ptr<CSpSlideFace> RepeatArcFace(const CRepMeshPoint& p) {
    // The middle point is halfway in x and lies on the lower half of the circle. With centre (10,
    // 20), radius 10 and ends at x = 4 and x = 18, xm is 11 and ym is 20 - sqrt(100 - 1), about
    // 10.05. The max with 0 keeps the root real when xm lies further from the centre than the
    // radius.
    auto face = std::make_unique<CSpSlideFace>();
    const double xm = 0.5 * (p.m_dXl + p.m_dXr);
    const double ym = p.m_dY - std::sqrt(std::max(0.0, p.m_dR * p.m_dR - (xm - p.m_dX) * (xm - p.m_dX)));
    face->Add(p.m_dXl, p.m_dYl);
    face->Add(xm, ym);
    face->Add(p.m_dXr, p.m_dYr);
    face->SetStrengthSize(3);
    face->SetStyle(0, 1);
    face->SetOR(p.m_dX, p.m_dY, p.m_dR);
    return face;
}

void SetSearchedArcFace(CCase& c, const CRepMeshPoint& p, const CArcCase* arcCase) {
    // release() gives up ownership here, so the face is handed over to the case and nothing in
    // this function deletes it.
    c.SetRepSlideFace(RepeatArcFace(p).release());
    c.SetSearchArcCase(arcCase);
}

const std::vector<RepGridColumn>& CCalcRepeatedArcDlg::Columns() {
    using C = RepGridColumn;
    // Built once and returned by reference for every dialog. The second caption is filled only
    // where the heading carries a force unit, tf/m in the first and kN/m in the second.
    // ClipboardText writes the same columns, apart from the hidden last one, in this order but
    // with its own code, so a change to the shown columns has to be made there too.
    static const std::vector<RepGridColumn> columns = {
        {"表示", nullptr, 0, C::flag, -1, 0, C::always},
        {"中心X", nullptr, 1, C::number, 33, 3, C::always},
        {"中心Y", nullptr, 2, C::number, 34, 3, C::always},
        {"半径", nullptr, 3, C::number, 33, 3, C::always},
        {"常時\nすべり\n抵抗力\n(tf/m)", "常時\nすべり\n抵抗力\n(kN/m)", 22, C::force, 28, 0, C::ordinary},
        {"常時\nすべり力\n(tf/m)", "常時\nすべり力\n(kN/m)", 20, C::force, 29, 0, C::ordinary},
        {"常時\n安全率", nullptr, 4, C::fsMin, 13, 0, C::ordinary},
        {"常時\n抑止力\n(tf/m)", "常時\n抑止力\n(kN/m)", 5, C::prMax, 25, 0, C::ordinary},
        {"最大\n深度\n(m)", nullptr, 6, C::number, 33, 3, C::always},
        {"地震時\nすべり\n抵抗力\n(tf/m)", "地震時\nすべり\n抵抗力\n(kN/m)", 23, C::force, 28, 0, C::seismic},
        {"地震時\nすべり力\n(tf/m)", "地震時\nすべり力\n(kN/m)", 21, C::force, 29, 0, C::seismic},
        {"地震時\n安全率", nullptr, 7, C::fsMin, 13, 0, C::seismic},
        {"地震時\n抑止力\n(tf/m)", "地震時\n抑止力\n(kN/m)", 8, C::prMax, 25, 0, C::seismic},
        {"水平震度\n逆算値", nullptr, 16, C::khMin, -1, 3, C::hidden},
    };
    return columns;
}

CCalcRepeatedArcDlg::CCalcRepeatedArcDlg(QWidget* parent) : CCalcRepeatedArcDlg(Columns(), -1, parent) {}

CCalcRepeatedArcDlg::CCalcRepeatedArcDlg(const std::vector<RepGridColumn>& columns, int results,
                                         QWidget* parent)
    : CRepeatResultDlg(columns, parent), m_nCleanResults(results) {
    // The layout is built before SetData has bound anything, so BuildLayout may create widgets but
    // must not read the case, the key or the results.
    m_strConfirm = CCalcLibDlg::DefaultConfirmMessage();
    BuildLayout();
}

CSpreadSheet7* CreateRepeatCaseGrid(QWidget* parent) {
    auto* grid = new CSpreadSheet7(parent);
    grid->SetMaxCols(3);
    // One data row is enough because the dialog handles a single case; row 0 holds the headings
    // and FillCaseGrid writes row 1.
    grid->SetMaxRows(1);
    grid->SetText(1, 0, QStringLiteral("ケース"));
    grid->SetText(2, 0, QStringLiteral("地形"));
    grid->SetText(3, 0, QStringLiteral("水位"));
    grid->SetLock(CSpreadSheet7::All, CSpreadSheet7::All, true);
    grid->setMaximumHeight(60);
    return grid;
}

// Defined here rather than in the header because the unique_ptr to CCase needs the complete type
// to delete it, and the header only forward-declares that class.
CCalcRepeatedArcDlg::~CCalcRepeatedArcDlg() = default;

QPushButton* CCalcRepeatedArcDlg::Button(const char* name) const {
    // The search is recursive, so it still finds buttons that a layout has moved into a group box.
    // An unknown name gives null, and UpdateControls uses the result directly, so the names there
    // must match those set in BuildLayout.
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void CCalcRepeatedArcDlg::BuildLayout() {
    setWindowTitle(QStringLiteral("繰り返し円弧計算"));
    setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(this);
    m_pCaseGrid = CreateRepeatCaseGrid(this);
    top->addWidget(m_pCaseGrid);

    auto button = [this](const char* name, const QString& caption, void (CCalcRepeatedArcDlg::*fn)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so without this the Enter key could press
        // one of them, for example the one that starts the search.
        b->setAutoDefault(false);
        // Calling through the member pointer still dispatches virtually, so a derived dialog's
        // override of OnDetail or OnCrack runs although the table names this class.
        connect(b, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
        return b;
    };
    auto* settings = new QGroupBox(QStringLiteral("計算条件の設定"), this);
    auto* sg = new QGridLayout(settings);
    const struct {
        const char* name;
        const char* caption;
        void (CCalcRepeatedArcDlg::*fn)();
    } settingButtons[] = {{"strength", "すべり面強度", &CCalcRepeatedArcDlg::OnStrength},
                          {"crack", "亀裂の設定", &CCalcRepeatedArcDlg::OnCrack},
                          {"formula", "計算式の選択", &CCalcRepeatedArcDlg::OnSelectFormula},
                          {"arcLimits", "円弧の制限範囲", &CCalcRepeatedArcDlg::OnArcLimits}};
    // The loop index is also the label index: 0 strength, 1 crack, 2 formula, 3 arc limits.
    // UpdateTexts and OnStrength rely on it, so reordering the table means changing them as well.
    for (int i = 0; i < 4; ++i) {
        sg->addWidget(button(settingButtons[i].name, QString::fromUtf8(settingButtons[i].caption),
                             settingButtons[i].fn),
                      i, 0);
        m_pTexts[i] = new QLabel(settings);
        sg->addWidget(m_pTexts[i], i, 1);
    }
    top->addWidget(settings);
    top->addWidget(button("calcStart", QStringLiteral("計算開始"), &CCalcRepeatedArcDlg::OnCalcStart));

    auto* results = new QGroupBox(QStringLiteral("計算結果表示"), this);
    auto* rv = new QVBoxLayout(results);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(
        button("resultFilter", QStringLiteral("結果表示条件"), &CCalcRepeatedArcDlg::OnResultFilter));
    m_pFilterText = new QLabel(results);
    filterRow->addWidget(m_pFilterText, 1);
    filterRow->addWidget(
        button("drawStyle", QStringLiteral("作図の設定"), &CCalcRepeatedArcDlg::OnDrawStyle));
    rv->addLayout(filterRow);
    m_pTexts[4] = new QLabel(results); // display range
    rv->addWidget(m_pTexts[4]);
    rv->addWidget(m_pResultGrid, 1);
    m_pHint1 = new QLabel(QStringLiteral("上記のボタンを使って、条件を設定してから"), results);
    m_pHint2 = new QLabel(QStringLiteral("[計算開始]ボタンを押してください。"), results);
    rv->addWidget(m_pHint1);
    rv->addWidget(m_pHint2);
    auto* showRow = new QHBoxLayout;
    m_pShowLabel = new QLabel(QStringLiteral("表示 ："), results);
    showRow->addWidget(m_pShowLabel);
    showRow->addWidget(button("allOn", QStringLiteral("全ON"), &CCalcRepeatedArcDlg::OnAllOn));
    showRow->addWidget(button("allOff", QStringLiteral("全OFF"), &CCalcRepeatedArcDlg::OnAllOff));
    m_pCursorNote = new QLabel(QStringLiteral("※カーソル行が印刷の対象になります。"), results);
    showRow->addWidget(m_pCursorNote, 1);
    rv->addLayout(showRow);
    top->addWidget(results, 1);

    auto* actions = new QHBoxLayout;
    actions->addWidget(button("detail", QStringLiteral("詳細情報"), &CCalcRepeatedArcDlg::OnDetail));
    actions->addWidget(button("print", QStringLiteral("印刷"), &CCalcRepeatedArcDlg::OnPrint));
    QPushButton* copy = button("copy", QStringLiteral("コピー"), &CCalcRepeatedArcDlg::OnCopyToClipboard);
    copy->setToolTip(QStringLiteral("データをクリップボードにコピー"));
    actions->addWidget(copy);
    actions->addWidget(button("graph", QStringLiteral("グラフ"), &CCalcRepeatedArcDlg::OnGraph));
    actions->addWidget(
        button("register", QStringLiteral("すべり面登録"), &CCalcRepeatedArcDlg::OnRegisterSlipFace));
    actions->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    // Closing rejects the dialog, so DoModal reports IDCANCEL after a normal close; the results
    // and settings are already in the arc case by then.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(close);
    top->addLayout(actions);
    resize(660, 720);
}

CCase* CCalcRepeatedArcDlg::SetData(CCase* pCase, CConditionList* list, CArcCase* arcCase,
                                    CRepeatList* repeatList, QWidget* view, CCmdTarget* target) {
    // The dialog sets the quake state, formula and slip face on this copy for printing and detail,
    // which leaves the caller's case as it was.
    m_pCase = std::make_unique<CCase>(*pCase);
    m_pArcCase = arcCase;
    m_pKey = &arcCase->GetKey();
    m_pKey->m_nBackCalc = arcCase->m_nBackCalc;
    // The scope covers the time the dialog is open: DoModal ends it when the modal loop returns,
    // or the destructor does if DoModal is not run. A further DoModal needs a new SetData to have
    // a scope again.
    m_pKeyScope = std::make_unique<CRepeateKeyScope>(m_pKey, 0, m_nCleanResults);
    m_pCondList = list;
    m_pRepeatList = repeatList;
    m_pView = view;
    m_pTarget = target;
    arcCase->SetCurRepsetID();
    m_pResultMesh = arcCase->GetResultMesh();
    m_pResults = &arcCase->GetSerialList();
    // Without a mesh, or with a negative stored mark, the first row is taken. OnInitDialog applies
    // this index after sorting, so it counts rows of the sorted list.
    m_nMarkedIndex = m_pResultMesh ? std::max(0, m_pResultMesh->m_nMarked) : 0;
    return m_pCase.get();
}

// The tests run from the general to the specific because each needs the one before: an active
// topography, at least two points in it, its recognised strata, an active centre range, and last
// that range's own settings.
bool RepeatCheckCase(CCase* pCase, CConditionList* list, CArcCase* arcCase, CRepeatList* repeatList) {
    auto refuse = [](const QString& text) {
        AfxMessageBox(text, MB_OK);
        return false;
    };
    const CShape* topo = pCase->GetActiveShape(SHAPE_TOPOGRAPH, list);
    if (!topo)
        return refuse(QStringLiteral("地形を「アクティブ」に設定してください。"));
    if (topo->GetSize() < 2)
        return refuse(
            QStringLiteral("”%1”はアクティブに設定されていますが、不完全なデータです").arg(topo->GetName()));
    if (!static_cast<const CSpTopograph*>(topo)->GetPolyArray())
        return refuse(
            QStringLiteral("地形”%1”について地層の認識をおこなってください。").arg(topo->GetName()));
    CArcSetRadius* set = repeatList ? repeatList->GetActiveArcset(arcCase) : nullptr;
    if (!set)
        return refuse(QStringLiteral("円弧の中心範囲を入力し、「アクティブ」に設定してください。"));
    // The set needs its case, lists and arc case bound before CheckSetting can examine them.
    set->SetDataPtr(pCase, list, arcCase, repeatList);
    // the check of the pass points needs the stratum polygons of the search
    set->SetSearchContext(MakeCaseSearchContext(pCase, list, *arcCase));
    const int code = set->CheckSetting();
    // The context is detached before the code is evaluated, so that none of the returns below
    // leaves it attached to the set.
    set->SetSearchContext(nullptr);
    // Codes 0 and 2 let the search go ahead. Codes 5 and 7 have their own messages, and any other
    // code falls through to the general one at the end.
    if (code == 0 || code == 2)
        return true;
    if (code == 5)
        return refuse(
            QStringLiteral("円弧通過点が”不通過層”の中に設定されています。\n(%1)").arg(set->GetName()));
    if (code == 7)
        return refuse(SearchFailureText(code, *arcCase));
    return refuse(QStringLiteral("円弧中心範囲の設定が十分ではありません。\n(%1)").arg(set->GetName()));
}

bool RepeatCheckGammaW() {
    const double gw = CCase::GetGanmaW();
    // The test applies in SI units only and excludes both limits: 1.0 is refused, while 9.81,
    // exactly 2.0 and 0 pass.
    if (CUnitFilter::IsEnableSIUnit() && gw > 0.0 && gw < 2.0) {
        AfxMessageBox(
            QStringLiteral("水の単位体積重量が γw=%1(kN/m3) と設定されています。\n").arg(gw, 0, 'f', 3) +
                QStringLiteral("設定を変更するには、メニューの「設定」-「計算条件」を選択してください。"),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CCalcRepeatedArcDlg::CheckCalcData() {
    return RepeatCheckCase(m_pCase.get(), m_pCondList, m_pArcCase, m_pRepeatList);
}

void CCalcRepeatedArcDlg::OnInitDialog() {
    // This comes before UpdateTexts because it can change the strength type that the text shows.
    CheckStrengthSetting();
    // The list is brought up to date with the key's filters first, since the sort, the grid and
    // the marked row below all work on it.
    m_pArcCase->SerialResult(nullptr);
    if (m_pResultMesh)
        SortByFs();
    InitResultGrid();
    FillResultGrid();
    FillCaseGrid();
    UpdateControls();
    UpdateTexts();
    MarkResult(m_nMarkedIndex);
    // The marked index may lie beyond the end when the filters have shortened the list. Grid rows
    // start at 1 below the heading, hence index + 1.
    if (m_pResultMesh && m_nMarkedIndex < static_cast<int>(m_pResults->size()))
        m_pResultGrid->SetActiveCell(1, m_nMarkedIndex + 1);
    BuildContours();
}

int CCalcRepeatedArcDlg::DoModal() {
    OnInitDialog();
    // the repeat list shows the results in the view while the dialog is open
    if (m_pRepeatList)
        m_pRepeatList->SetShowResult(TRUE);
    const int result = RunCalcModal(this) == QDialog::Accepted ? IDOK : IDCANCEL;
    // Ended here rather than in the destructor, so that the key is released from the dialog's
    // filter handling before the caller continues.
    m_pKeyScope.reset();
    if (m_pRepeatList)
        m_pRepeatList->SetShowResult(FALSE);
    return result;
}

void CCalcRepeatedArcDlg::SortDefault() {
    // Ascending order puts the smallest factor in row 1. Only quake state 2, which has no ordinary
    // results, sorts by the seismic factor; state 1 has both and uses the ordinary one.
    SortResults(Quake() == 2 ? CRepMeshPoint::keyFsQ : CRepMeshPoint::keyFs, false);
}

void CCalcRepeatedArcDlg::StepAside(bool away) {
    if (away)
        showMinimized();
    else
        showNormal();
}

void CCalcRepeatedArcDlg::OnCalcStart() {
    // Passing this check also guarantees that m_pRepeatList is not null when it is used below,
    // since RepeatCheckCase refuses a missing list. An override of CheckBeforeSearch has to keep
    // that guarantee.
    if (!CheckBeforeSearch())
        return;
    if (!RepeatCheckGammaW())
        return;
    RepeatSearchRequest req;
    req.pCase = m_pCase.get();
    req.pCondList = m_pCondList;
    req.pArcCase = m_pArcCase;
    req.pRepeatList = m_pRepeatList;
    req.pSet = m_pRepeatList->GetActiveArcset(m_pArcCase);
    // the dialog steps aside while the view and the progress window show the search
    const bool shown = isVisible();
    // A dialog that is not on the screen stays that way; without the test, the return from the
    // search would open it.
    if (shown)
        StepAside(true);
    const RepeatSearchOutcome out = RunRepeatSearch(req, parentWidget());
    if (shown)
        StepAside(false);
    RepaintView();
    if (!out.pMesh) {
        // cancelled or nothing computed: the previous results stay
        if (out.nStatus != 3)
            AfxMessageBox(SearchFailureText(out.nStatus == 7 ? 7 : 4, *m_pArcCase), MB_OK | MB_ICONWARNING);
        return;
    }
    ShowSearchResults(out.pMesh);
}

void CCalcRepeatedArcDlg::ShowSearchResults(CRepMesh* mesh) {
    m_pResultMesh = mesh;
    m_pResults = &m_pArcCase->GetSerialList();
    // the marked extremes are found while the list is still in the mesh's order (in memory order),
    // then the list is sorted and the grid shows it
    InitResultGrid();
    FillResultGrid();
    SortByFs();
    RefreshResultGrid();
    UpdateControls();
    if (!m_pResults->empty())
        m_pResultGrid->SetActiveCell(1, 1);
    MarkResult(0);
    // The texts follow the new list because the filter text counts its rows. AfterSearch comes
    // last so that an override finds the grid, marks and contours finished.
    UpdateTexts();
    UpdateTypicalValues();
    AfterSearch();
}

void CCalcRepeatedArcDlg::FillCaseGrid() {
    m_pCaseGrid->SetText(1, 1, m_pCase->GetCaseName());
    if (const CShape* topo = m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pCondList))
        m_pCaseGrid->SetText(2, 1, topo->GetName());
    const CShape* water = m_pCase->GetActiveShape(SHAPE_WATERLEVEL, m_pCondList);
    // A case may have no water level, so its cell gets a dash and overwrites an earlier name.
    m_pCaseGrid->SetText(3, 1, water ? water->GetName() : QStringLiteral("-"));
}

bool CCalcRepeatedArcDlg::HasResultRows() const {
    // A mesh with an empty list is possible when the filters reject every arc, so both have to be
    // tested.
    return m_pResultMesh && m_pResults && !m_pResults->empty();
}

// Two conditions are kept apart: a mesh shows the grid and hides the hints, while rows enable the
// actions. With every arc filtered out, the empty grid stays visible and its buttons are disabled.
void CCalcRepeatedArcDlg::UpdateControls() {
    const bool results = m_pResultMesh != nullptr;
    const bool rows = HasResultRows();
    m_pResultGrid->setVisible(results);
    // a grid that appears after a search gets the room for all its shown columns
    if (results && isVisible())
        resize(size().expandedTo(sizeHint()));
    m_pCursorNote->setVisible(results);
    m_pShowLabel->setVisible(results);
    Button("allOn")->setVisible(results);
    Button("allOff")->setVisible(results);
    m_pHint1->setVisible(!results);
    m_pHint2->setVisible(!results);
    for (const char* name : {"print", "register", "detail", "allOn", "allOff", "graph", "copy"})
        Button(name)->setEnabled(rows);
    // the detail dialog belongs to the calculation commands; without them there is none to open
    Button("detail")->setEnabled(rows && static_cast<bool>(CalcDialogs().resultDetail));
    m_pCursorNote->setEnabled(rows);
    m_pShowLabel->setEnabled(rows);
}

void CCalcRepeatedArcDlg::UpdateTexts() {
    m_strFormula = GetFormulaText();
    m_strCrack = GetCrackText();
    m_strStrength = GetStrengthText();
    m_strRange = GetRangeText();
    m_strFilter = GetFilterText();
    m_pTexts[0]->setText(m_strStrength);
    m_pTexts[1]->setText(m_strCrack);
    m_pTexts[2]->setText(m_strFormula);
    m_pTexts[3]->setText(QString());
    m_pTexts[4]->setText(m_strRange);
    m_pFilterText->setText(m_strFilter);
}

void RepeatCheckStrengthSetting(CArcCase* arcCase, const CConditionList* list) {
    const int type = arcCase->m_nStrengthType;
    if (type != 4 && type != 5)
        return;
    // Types 4 and 5 select the specified values at index 0 and 1. If either C or φ of that pair is
    // not set, the type becomes 2, the stratum values, directly in the arc case.
    const int k = type - 4;
    if (!IsValidValue(list->m_dSpecC[k]) || !IsValidValue(list->m_dSpecFai[k])) {
        AfxMessageBox(QStringLiteral("すべり面強度設定を「地層値」にしました。"), MB_OK);
        arcCase->m_nStrengthType = 2;
    }
}

void CCalcRepeatedArcDlg::CheckStrengthSetting() {
    RepeatCheckStrengthSetting(m_pArcCase, m_pCondList);
}

QString CCalcRepeatedArcDlg::GetFormulaText() const {
    const int formula = m_pKey->m_nFormula;
    const bool pore = m_pKey->m_nPoreWater != 0;
    // Formula 7 takes its pore-water remark as a suffix after the name; the other formulas take it
    // as a prefix.
    if (formula == 7)
        return CCalcDriver::CalcNameFromID(formula, -1, -1, -1) +
               (pore ? QStringLiteral("(港湾式に間隙水圧を考慮した式)") : QStringLiteral("(港湾式)"));
    return (pore ? QStringLiteral("間隙水圧考慮-") : QStringLiteral("間隙水圧無視-")) +
           CCalcDriver::CalcNameFromID(formula, -1, -1, -1);
}

QString RepeatCrackText(const CArcCase* arcCase) {
    return arcCase->m_nCrackOn == 1 ? QStringLiteral("亀裂を考慮する") : QStringLiteral("亀裂なし");
}

QString RepeatStrengthText(const CArcCase* arcCase, const CConditionList* list) {
    static const char* const names[] = {"", "", "地層値", "地層値 C = 0", "指定値１", "指定値２"};
    const int type = arcCase->m_nStrengthType;
    // A type outside the table gives an empty text instead of reading past it; types 0 and 1 are
    // in range but have empty names.
    if (type < 0 || type > 5)
        return QString();
    QString text = QString::fromUtf8(names[type]);
    if (type >= 4) {
        // For type 5 this reads the second pair, index 1. The rounding and the formatting use the
        // same format number, 3 for C and 10 for φ, so they have to be changed together.
        const int k = type - 4;
        text += QStringLiteral("  Ｃ=") +
                CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(list->m_dSpecC[k], 3), 3) +
                QStringLiteral("　φ=") +
                CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(list->m_dSpecFai[k], 10), 10);
    }
    return text;
}

QString CCalcRepeatedArcDlg::GetCrackText() const {
    return RepeatCrackText(m_pArcCase);
}

QString CCalcRepeatedArcDlg::GetStrengthText() const {
    return RepeatStrengthText(m_pArcCase, m_pCondList);
}

QString CCalcRepeatedArcDlg::GetRangeText() const {
    return m_pKey->GetHyoujiRangeXY();
}

QString RepeatFilterList(const CRepeateKey* key) {
    QStringList parts;
    if (key->m_fFs.bOn)
        parts << key->GetHyouji_Fs();
    if (key->m_fPr.bOn)
        parts << key->GetHyouji_Pr();
    if (key->m_fT.bOn)
        parts << key->GetHyouji_T();
    if (key->m_fDepth.bOn)
        parts << key->GetHyouji_Depth();
    if (key->m_bNoOverhang)
        parts << QStringLiteral("ｵｰﾊﾞｰﾊﾝｸﾞ除外");
    if (key->m_bNoAbnormal)
        parts << QStringLiteral("異常値除外");
    return parts.join(QStringLiteral(", "));
}

QString CCalcRepeatedArcDlg::GetFilterText() const {
    QString text = RepeatFilterList(m_pKey) + QStringLiteral("\n");
    if (m_pArcCase->GetResultMesh()) {
        const CRepeateKey& k = *m_pKey;
        // Every filter that can drop an arc must appear here, including m_fC0 and m_fFai0, which
        // RepeatFilterList does not name. If one were missing, the shortened list would be taken
        // for the total.
        const bool filtered = k.m_fFs.bOn || k.m_fPr.bOn || k.m_fT.bOn || k.m_fDepth.bOn || k.m_fC0.bOn ||
                              k.m_fFai0.bOn || k.m_bNoOverhang || k.m_bNoAbnormal;
        int total = 0;
        if (!filtered && m_pResults == &m_pArcCase->GetSerialList()) {
            // no filter: the list holds every computed arc (a long list is not walked again)
            total = static_cast<int>(m_pResults->size());
        } else {
            // To count everything, the filters are cleared on the shared key, the arcs are
            // gathered into a local list and the key is restored at once. With 1000 computed arcs
            // of which 120 pass, the text reads 120 / 1000. Nothing may return between the change
            // and the restore.
            const CRepeateKey saved = *m_pKey;
            m_pKey->SetNoFilter();
            std::vector<CRepMeshPoint*> all;
            total = m_pArcCase->SerialResult(&all);
            *m_pKey = saved;
        }
        if (m_pResultMesh)
            text += QStringLiteral("表示件数 %1 / 全データ件数 %2").arg(m_pResults->size()).arg(total);
    }
    return text;
}

void CCalcRepeatedArcDlg::RepaintView() {
    if (m_pView)
        m_pView->update();
}

void CCalcRepeatedArcDlg::SetSiteModified() {
    if (CMainFrame* frame = CMainFrame::FindMainFrame())
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}

void CCalcRepeatedArcDlg::ClearResults() {
    m_pArcCase->ClearOldResult();
    // The mesh belongs to the arc case, whose results have just been dropped, so the pointer is
    // cleared before the texts and controls below read it. UpdateControls then hides the grid and
    // brings back the hints.
    m_pResultMesh = nullptr;
    m_pResults = &m_pArcCase->GetSerialList();
    m_pResultGrid->Model()->Refresh();
    UpdateTexts();
    UpdateControls();
    SetSiteModified();
}

void CCalcRepeatedArcDlg::UpdateTypicalValues() {
    // The typical values are picked again only for a drawing style that uses them, in the main
    // mesh and in each child mesh; the contours are rebuilt in either case.
    if (m_pKey->IsTypicalStyle()) {
        if (m_pResultMesh)
            m_pResultMesh->MovTypicalFromResarray(m_pKey);
        if (const CRepeatArray* children = m_pArcCase->GetChildReps())
            for (int i = 0; i < children->GetSize(); ++i)
                children->GetMesh(i)->MovTypicalFromResarray(m_pKey);
    }
    BuildContours();
    SetSiteModified();
    RepaintView();
}

void CCalcRepeatedArcDlg::BuildContours() {
    const CArcSetRadius* active = m_pRepeatList ? m_pRepeatList->GetActiveArcset(m_pArcCase) : nullptr;
    // With range method 3, which OnDrawStyle passes on as two pass points, no contours are built
    // and the function leaves without repainting, so a caller that needs a repaint must ask for it
    // itself.
    if (active && active->GetRangeMethod() == 3)
        return;
    if (m_pResultMesh) {
        if (const auto* topo =
                static_cast<const CSpTopograph*>(m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pCondList)))
            m_pResultMesh->SetContourRightup(topo->IsRightUpper());
        m_pResultMesh->CreateContour(m_pKey);
        if (const CRepeatArray* children = m_pArcCase->GetChildReps()) {
            for (int i = 0; i < children->GetSize(); ++i) {
                CArcSetRadius* set = children->GetSet(i);
                // The child set is aligned with the active set before their reference values are
                // compared. Only a child with exactly the same value gets contours; the others,
                // and all of them when no set is active, get their typical values.
                if (active)
                    set->SyncWithActive(active);
                if (active && set->m_dRefValue == active->m_dRefValue)
                    children->GetMesh(i)->CreateContour(m_pKey);
                else
                    children->GetMesh(i)->MovTypicalFromResarray(m_pKey);
            }
        }
    }
    RepaintView();
}

// ---- setting dialogs

void CCalcRepeatedArcDlg::OnStrength() {
    CRepeateStrengthDlg dlg;
    dlg.SetData(m_pArcCase->m_nStrengthType, m_pCondList);
    dlg.SetConfirmMessage(m_pArcCase->GetResultMesh() != nullptr, m_strConfirm);
    if (dlg.DoModal() != IDOK)
        return;
    // The type is stored on every OK, but the results go only when the dialog reports a change and
    // there are some. The label is therefore set here and not left to ClearResults.
    m_pArcCase->m_nStrengthType = dlg.GetType();
    m_strStrength = GetStrengthText();
    m_pTexts[0]->setText(m_strStrength);
    if (dlg.IsChanged() && m_pArcCase->GetResultMesh())
        ClearResults();
}

void CCalcRepeatedArcDlg::OnCrack() {
    CRepeateCrackDlg dlg;
    dlg.SetData(m_pArcCase, m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pCondList), m_pCondList,
                m_nCrackDlgMode);
    dlg.SetConfirmMessage(m_pArcCase->GetResultMesh() != nullptr, m_strConfirm);
    if (dlg.DoModal() != IDOK)
        return;
    RepaintView();
    // The dialog was given the arc case itself, so nothing is read back, and the results are
    // dropped on every OK. ClearResults also refreshes the crack text.
    ClearResults();
}

void CCalcRepeatedArcDlg::OnSelectFormula() {
    CCalcSelectRepeatDlg dlg;
    dlg.SetData(m_pKey);
    dlg.SetConfirmMessage(m_pArcCase->GetResultMesh() != nullptr, m_strConfirm);
    if (dlg.DoModal() != IDOK)
        return;
    // The key has to take the new formula before ClearResults, which rewrites the formula text
    // from it.
    dlg.GetData(m_pKey);
    ClearResults();
}

void CCalcRepeatedArcDlg::OnArcLimits() {
    CCalcSetSliderangeDlg dlg;
    dlg.SetData(m_pKey);
    dlg.SetConfirmMessage(m_pArcCase->GetResultMesh() != nullptr, m_strConfirm);
    if (dlg.DoModal() != IDOK)
        return;
    ClearResults();
}

void CCalcRepeatedArcDlg::ApplyFilter(CRepMeshPoint* keep) {
    m_pArcCase->SerialResult(nullptr);
    m_pResults = &m_pArcCase->GetSerialList();
    const int key = SortKeyOfColumn(m_nSortColumn);
    // The user's chosen column and direction survive a filter change. A column without a sort key
    // gives a negative key, and then the list keeps the order in which it was gathered.
    if (m_pResultMesh && key >= 0)
        SortResults(key, m_abSortDescending[static_cast<size_t>(m_nSortColumn)]);
    InitResultGrid();
    FillResultGrid();
    // The arc is looked up again because its row may have changed. If it is no longer listed, the
    // index is negative and neither cursor nor mark is set here.
    const int index = IndexOfResult(keep);
    if (index >= 0) {
        m_pResultGrid->SetActiveCell(1, index + 1);
        MarkResult(index);
    }
}

void CCalcRepeatedArcDlg::OnResultFilter() {
    CCalcRepeatFilter dlg;
    dlg.SetData(m_pKey);
    dlg.SetSi(m_bSIUnit);
    if (dlg.DoModal() != IDOK)
        return;
    const int cursor = GetCursorIndex();
    const int count = m_pResults ? static_cast<int>(m_pResults->size()) : 0;
    // The arc is remembered by pointer, since its index means nothing once the list is rebuilt:
    // the arc in row 5 may come back in row 2. The pointer stays usable because a filter change
    // selects among the mesh's arcs without computing them again.
    CRepMeshPoint* keep =
        cursor >= 0 && cursor < count ? (*m_pResults)[static_cast<size_t>(cursor)] : nullptr;
    ApplyFilter(keep);
    BuildContours();
    if (cursor < 0 && !m_pResults->empty())
        MarkResult(0);
    m_strFilter = GetFilterText();
    m_pFilterText->setText(m_strFilter);
    // A new filter can empty the list or fill it again, so the action buttons have to be switched.
    UpdateControls();
    SetSiteModified();
}

void CCalcRepeatedArcDlg::OnDrawStyle() {
    CRepGridStyleDlg dlg;
    dlg.SetData(m_pKey);
    dlg.SetSi(m_bSIUnit);
    const CArcSetRadius* active = m_pRepeatList ? m_pRepeatList->GetActiveArcset(m_pArcCase) : nullptr;
    dlg.SetTwoPassPoints(active && active->GetRangeMethod() == 3);
    if (dlg.DoModal() != IDOK)
        return;
    UpdateTypicalValues();
}

// ---- result actions

void CCalcRepeatedArcDlg::OnRegisterSlipFace() {
    const int cursor = GetCursorIndex();
    if (cursor < 0 || !m_pResults || cursor >= static_cast<int>(m_pResults->size()))
        return;
    const CRepMeshPoint* p = (*m_pResults)[static_cast<size_t>(cursor)];
    std::unique_ptr<CSpSlideFace> face = RepeatArcFace(*p);
    // The suggested name is the radius with three decimals, so 12.5 gives R12.500.
    face->SetName(QString::asprintf("R%.3lf", p->m_dR));
    // The name is corrected twice: here so that the dialog offers a usable one, and again after OK
    // because the user may have typed another.
    m_pCondList->CorrectShapeName(face.get());
    CSlideNameDlg dlg;
    dlg.SetData(face.get());
    if (dlg.DoModal() != IDOK)
        return;
    m_pCondList->CorrectShapeName(face.get());
    // Ownership passes to the condition list only here; on cancel the unique_ptr deletes the face.
    m_pCondList->Add(face.release());
    SetSiteModified();
}

void CCalcRepeatedArcDlg::PrepareCaseForArc() {
    m_pCase->m_nCalcKind = m_pKey->m_nFormula;
    m_pCase->SetQuake(m_pKey->GetQuake());
    // An unset seismic coefficient in the key leaves the case's own value in place.
    if (IsValidValue(m_pKey->m_dKh))
        m_pCase->m_dKh = m_pKey->m_dKh;
    m_pCase->m_dPlanFs = m_pKey->m_dPlanFsN;
    m_pCase->m_dPlanFsQuake = m_pKey->m_dPlanFsQ;
    const int cursor = GetCursorIndex();
    // Without a valid cursor row the settings above are still applied, and the case keeps the slip
    // face it had.
    if (cursor < 0 || !m_pResults || cursor >= static_cast<int>(m_pResults->size()))
        return;
    SetSearchedArcFace(*m_pCase, *(*m_pResults)[static_cast<size_t>(cursor)], m_pArcCase);
}

void CCalcRepeatedArcDlg::OnPrint() {
    // The print dialog receives the case copy, so the copy has to carry the cursor arc and the
    // key's settings first.
    PrepareCaseForArc();
    const int cursor = GetCursorIndex();
    if (cursor >= 0)
        OpenRepeatPrintItems(this, m_pTarget, m_pCase.get(), cursor, m_pResults, 0);
}

void CCalcRepeatedArcDlg::OnDetail() {
    if (GetCursorIndex() < 0)
        return;
    PrepareCaseForArc();
    if (CalcDialogs().resultDetail)
        CalcDialogs().resultDetail(m_pCase.get(), m_pCondList);
}

void CCalcRepeatedArcDlg::OnGraph() {
    CDlgRepeateGraph1 dlg(this);
    dlg.SetData(m_pResults, m_pKey);
    RunCalcModal(&dlg);
}

QString CCalcRepeatedArcDlg::ClipboardText() const {
    const int quake = Quake();
    const bool si = m_bSIUnit;
    const QString unit = si ? QStringLiteral("(kN/m)") : QStringLiteral("(tf/m)");
    QString t = QStringLiteral("No. \t 表示 \t 中心X \t 中心Y \t 半径 \t");
    // The quake state picks the columns: 0 ordinary only, 1 both, 2 seismic only, which gives 10,
    // 14 or 10 fields. The rows below repeat the same tests and must stay in step. QString::arg
    // replaces every %1, so one call fills in all the units.
    if (quake != 2)
        t += QStringLiteral(" 常時すべり抵抗力%1 \t 常時すべり力%1 \t 常時安全率 \t 常時抑止力%1 \t")
                 .arg(unit);
    t += QStringLiteral(" 最大深度(m) ");
    if (quake != 0)
        t += QStringLiteral("\t 地震時すべり抵抗力%1\t 地震時すべり力%1\t 地震時安全率 \t 地震時抑止力%1 \n")
                 .arg(unit);
    else
        t += QStringLiteral("\n");
    if (!m_pResults)
        return t;
    // Rows follow the list's current order, so the text matches the sorting on the screen, and No.
    // is the position in it.
    for (size_t i = 0; i < m_pResults->size(); ++i) {
        const CRepMeshPoint* p = (*m_pResults)[i];
        t += QStringLiteral("%1\t").arg(i + 1);
        t += p->m_nDisp ? QStringLiteral("○\t") : QStringLiteral("\t");
        t += FormatValueStr(p->m_dX, 33, kNoValue) + QLatin1Char('\t') +
             FormatValueStr(p->m_dY, 34, kNoValue) + QLatin1Char('\t') +
             FormatValueStr(p->m_dR, 33, kNoValue) + QLatin1Char('\t');
        if (quake != 2) {
            t += CUnitFilter::ValidValStr(p->m_dS, 28) + QLatin1Char('\t');
            t += CUnitFilter::ValidValStr(p->m_dT, 29) + QLatin1Char('\t');
            // A value outside the shown range leaves its field empty but still writes the tab,
            // which keeps the later columns aligned when pasted.
            t += (FsShown(p->m_dFs) ? CUnitFilter::ValidValStr(p->m_dFs, 13) : QString()) + QLatin1Char('\t');
            t += (PrShown(p->m_dPr) ? CUnitFilter::ValidValStr(p->m_dPr, 25) : QString()) + QLatin1Char('\t');
        }
        t += QString::asprintf("%.3lf", p->m_dDepth);
        if (quake != 0) {
            t += QLatin1Char('\t') + FormatValueStr(p->m_dSQ, 28, kNoValue) + QLatin1Char('\t') +
                 FormatValueStr(p->m_dTQ, 29, kNoValue) + QLatin1Char('\t');
            t += (FsShown(p->m_dFsQ) ? FormatValueStr(p->m_dFsQ, 13, kNoValue) : QString()) +
                 QLatin1Char('\t');
            t += PrShown(p->m_dPrQ) ? FormatValueStr(p->m_dPrQ, 25, kNoValue) : QString();
        }
        t += QLatin1Char('\n');
    }
    return t;
}

void CCalcRepeatedArcDlg::OnCopyToClipboard() {
    SetClipboardText(ClipboardText());
}

QString RepeatReportNotAvailableText() {
    return QStringLiteral("報告書の印刷は、このバージョンではご利用になれません。");
}

RepeatPrintItemsFn& RepeatPrintItems() {
    // A function-local static exists from the first call on, so the report side can install its
    // function at any time. Until then it is empty, which OpenRepeatPrintItems tests.
    static RepeatPrintItemsFn fn;
    return fn;
}

void OpenRepeatPrintItems(QWidget* parent, CCmdTarget* target, CCase* printCase, int cursor,
                          std::vector<CRepMeshPoint*>* results, int kind) {
    if (RepeatPrintItems())
        RepeatPrintItems()(parent, target, printCase, cursor, results, kind);
    else
        AfxMessageBox(RepeatReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
}

void RequestRepeatPrint(CCmdTarget* target, int cursor, WPARAM calcCase) {
    // The handler is looked for before sending, so that a target that cannot print leads to the
    // message below and not to silence. The cursor travels in lParam and the calculation case in
    // wParam.
    if (target && target->HasMessageHandler(UWM_PRINT_REQUEST)) {
        SendMessage(target, UWM_PRINT_REQUEST, calcCase, static_cast<LPARAM>(cursor));
        return;
    }
    AfxMessageBox(RepeatReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
}
