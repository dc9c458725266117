/*
 * Back-calculates the strength C and φ of a slip surface from the assumed safety factors of chosen
 * cases, stores it as numbered records in the condition list and recomputes the cases with a
 * record. DoModalStep gives the order: SetData comes first, then the controls are filled, slices
 * and first results are made, the dialog runs and OnDestroy releases the data. Row r of the case
 * grid, case r-1, slice list r-1 and entry r-1 of the static use table belong together throughout.
 * Changes to use marks, assumed Fs or stability side rebuild the chart, and the value fields then
 * follow one another through their handlers.
 */
#include "CalcReverseDlg.h"

#include "CalcCaseCompute.h"

#include "CFaiCrossPointsDlg.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcResList.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "MessageBox.h"
#include "SelectCalcCase.h"
#include "SliceList.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include "MainFrm.h"
#include "DialogKeys.h"
#include "Messages.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

// Background of cells that cannot be edited; kSeismicOnly greys the ordinary-state columns when
// the first case is seismic only.
const QColor kLocked(255, 255, 192);
const QColor kSeismicOnly(208, 208, 208);

// One entry per grid row: low 16 bits the use flag, high 16 bits the stability side.
std::array<int, CCalcReverseDlg::kMaxCases> s_useTable{};

// The missing marker itself fails this test, while zero and ordinary negative numbers pass;
// callers that need a usable strength test for >= 0 as well.
bool Present(double v) {
    return v > DVK_NODATA;
}
// Takes a tangent, not radians: 1.0 gives 45 degrees. ToTan is the inverse.
double ToDeg(double t) {
    return std::atan(t) / DVK_PI * 180.0;
}
double ToTan(double deg) {
    return std::tan(deg / 180.0 * DVK_PI);
}

// Sets a flag for the span of a scope.
struct CFlagGuard {
    int& flag;
    int old;
    // The old value is kept and restored rather than reset to 0, so guards can nest: OnFirstPaint
    // holds one while FillCaseGrid takes its own, and the flag stays set until the outer one ends.
    // OnUseClicked ignores clicks while it is set.
    explicit CFlagGuard(int& f) : flag(f), old(f) { flag = 1; }
    ~CFlagGuard() { flag = old; }
};

// The chart frame: the dialog draws into it; a right click asks for the intersections.
class CChartFrame : public QFrame {
public:
    explicit CChartFrame(CCalcReverseDlg* dlg) : QFrame(dlg), m_pDlg(dlg) {
        setFrameShape(QFrame::Box);
        setMinimumSize(320, 240);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_pDlg->DrawChart(&p, rect());
    }
    void contextMenuEvent(QContextMenuEvent*) override { m_pDlg->OnChartContextMenu(); }

private:
    CCalcReverseDlg* m_pDlg;
};

// A value field whose empty text reads as DVK_NODATA, so that Present() can tell an empty field
// from a 0.
CZ_Edit* NewEdit(QWidget* parent) {
    auto* e = new CZ_Edit(parent);
    e->SetEmptyValue(DVK_NODATA);
    // room for a value such as 1234.5678 with the frame
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000.00000")));
    return e;
}

} // namespace

// The mode of the last dialog closed, saved by the destructor and taken over by the next
// constructor.
int CCalcReverseDlg::s_nLastMode = 0;

// Builds the controls and connects them; it needs no data yet, as SetData and OnInitDialog supply
// cases, units and captions later.
CCalcReverseDlg::CCalcReverseDlg(CSite& site, QWidget* parent)
    : QDialog(parent), m_nMode(s_nLastMode), m_site(site) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_pOneCase = new QRadioButton(QStringLiteral("１つのケースから算出"), this);
    m_pMultiCase = new QRadioButton(QStringLiteral("複数のケースから算出"), this);
    m_pTwoCases = new QCheckBox(QStringLiteral("2ケースの交点"), this);
    m_pModeCaption = new QLabel(this);
    top->addWidget(m_pOneCase);
    top->addWidget(m_pMultiCase);
    top->addWidget(m_pTwoCases);
    top->addStretch(1);
    top->addWidget(m_pModeCaption);
    layout->addLayout(top);

    auto* caseBox = new QGroupBox(QStringLiteral("安定計算の結果と C, φの逆算に使用するケースの選択"), this);
    auto* caseLayout = new QVBoxLayout(caseBox);
    m_pCaseGrid = new CSpreadSheet7(caseBox);
    // Columns: 1 use, 2 stability side, 3 assumed Fs; 4 to 6 ordinary Fs, planned Fs and Pr; 7 to
    // 9 the same for the seismic state; 10 to 12 topography, slip surface and water level. Column
    // 0 holds the case name. The handlers test these numbers directly, so moving a column means
    // changing them too.
    m_pCaseGrid->SetMaxCols(12);
    m_pCaseGrid->SetMaxRows(0);
    m_pCaseGrid->SetCheckBoxCell(1, CSpreadSheet7::All);
    m_pCaseGrid->SetComboCell(2, CSpreadSheet7::All, {QStringLiteral("Fs≦"), QStringLiteral("Fs＞")});
    for (int col : {3, 5, 8})
        m_pCaseGrid->SetNumberCell(col, CSpreadSheet7::All, 0.0, 99.0, 2);
    // the header and a few cases stay visible
    m_pCaseGrid->setMinimumHeight(7 * m_pCaseGrid->fontMetrics().height() * 2);
    caseLayout->addWidget(m_pCaseGrid);
    caseLayout->addWidget(new QLabel(
        QStringLiteral("* 逆算に使用するケースを選択するには、[使用] 欄のチェックボックスをオンにします。"),
        caseBox));
    layout->addWidget(caseBox, 1);

    auto* middle = new QHBoxLayout;
    auto* values = new QVBoxLayout;
    auto* backBox = new QGroupBox(QStringLiteral("C, φ逆算値"), this);
    auto* backGrid = new QGridLayout(backBox);
    m_pEditC = NewEdit(backBox);
    m_pEditTan = NewEdit(backBox);
    m_pEditFai = NewEdit(backBox);
    m_pUnitC = new CZ_Label(backBox);
    m_pVerdict = new CZ_Label(backBox);
    backGrid->addWidget(new QLabel(QStringLiteral("C = "), backBox), 0, 0);
    backGrid->addWidget(m_pEditC, 0, 1);
    backGrid->addWidget(m_pUnitC, 0, 2);
    backGrid->addWidget(new QLabel(QStringLiteral("tanφ = "), backBox), 1, 0);
    backGrid->addWidget(m_pEditTan, 1, 1);
    backGrid->addWidget(new QLabel(QStringLiteral("φ = "), backBox), 2, 0);
    backGrid->addWidget(m_pEditFai, 2, 1);
    backGrid->addWidget(m_pVerdict, 2, 2);
    m_pCFromH = new QPushButton(backBox);
    backGrid->addWidget(m_pCFromH, 3, 0, 1, 3);
    values->addWidget(backBox);
    m_pArrow = new QLabel(QStringLiteral("↓"), this);
    m_pArrow->setAlignment(Qt::AlignCenter);
    values->addWidget(m_pArrow);
    auto* adoptBox = new QGroupBox(QStringLiteral("C, φ採用値"), this);
    auto* adoptGrid = new QGridLayout(adoptBox);
    m_pEditAdoptC = NewEdit(adoptBox);
    m_pEditAdoptTan = NewEdit(adoptBox);
    m_pEditAdoptFai = NewEdit(adoptBox);
    m_pUnitAdoptC = new CZ_Label(adoptBox);
    adoptGrid->addWidget(new QLabel(QStringLiteral("C = "), adoptBox), 0, 0);
    adoptGrid->addWidget(m_pEditAdoptC, 0, 1);
    adoptGrid->addWidget(m_pUnitAdoptC, 0, 2);
    adoptGrid->addWidget(new QLabel(QStringLiteral("tanφ = "), adoptBox), 1, 0);
    adoptGrid->addWidget(m_pEditAdoptTan, 1, 1);
    adoptGrid->addWidget(new QLabel(QStringLiteral("φ = "), adoptBox), 2, 0);
    adoptGrid->addWidget(m_pEditAdoptFai, 2, 1);
    m_pRegister = new QPushButton(QStringLiteral("リストへ登録"), adoptBox);
    adoptGrid->addWidget(m_pRegister, 3, 0, 1, 3);
    values->addWidget(adoptBox);
    middle->addLayout(values);

    auto* chartBox = new QVBoxLayout;
    chartBox->addWidget(new QLabel(QStringLiteral(" C, φ関係図"), this));
    m_pChartFrame = new CChartFrame(this);
    chartBox->addWidget(m_pChartFrame, 1);
    m_pBackState = new QLabel(this);
    chartBox->addWidget(m_pBackState);
    middle->addLayout(chartBox, 1);

    auto* recordBox = new QGroupBox(QStringLiteral("C, φ逆算値リスト"), this);
    auto* recordLayout = new QVBoxLayout(recordBox);
    m_pRecordGrid = new CSpreadSheet7(recordBox);
    m_pRecordGrid->SetMaxCols(4);
    m_pRecordGrid->SetMaxRows(0);
    // Column 4, the remark, stays editable; OnRecordEditEnded stores it in the record.
    m_pRecordGrid->SetBlockLock(1, CSpreadSheet7::All, 3, CSpreadSheet7::All, true);
    recordLayout->addWidget(m_pRecordGrid, 1);
    auto* recordButtons = new QHBoxLayout;
    m_pCalcAll = new QPushButton(QStringLiteral("一括計算"), recordBox);
    m_pCalcSelected = new QPushButton(QStringLiteral("選択計算"), recordBox);
    m_pDeleteRecord = new QPushButton(QStringLiteral("リストから削除"), recordBox);
    recordButtons->addWidget(m_pCalcAll);
    recordButtons->addWidget(m_pCalcSelected);
    recordButtons->addWidget(m_pDeleteRecord);
    recordLayout->addLayout(recordButtons);
    middle->addWidget(recordBox, 1);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_pResultList = new QPushButton(QStringLiteral("計算結果一覧と印刷"), this);
    m_pResultList->setDefault(true);
    m_pBack = new QPushButton(QStringLiteral("戻る"), this);
    bottom->addWidget(m_pResultList);
    bottom->addWidget(m_pBack);
    layout->addLayout(bottom);
    // With auto-default on, Qt would make a focused button the default one in place of the result
    // list button.
    for (QPushButton* b : {m_pCFromH, m_pRegister, m_pCalcAll, m_pCalcSelected, m_pDeleteRecord, m_pBack})
        b->setAutoDefault(false);

    // Connected to clicked, which setChecked does not emit: OnInitDialog and ApplyRecord can set
    // these buttons without OnModeChanged wiping the use marks and the value fields.
    connect(m_pOneCase, &QRadioButton::clicked, this, [this] { OnModeChanged(); });
    connect(m_pMultiCase, &QRadioButton::clicked, this, [this] { OnModeChanged(); });
    connect(m_pTwoCases, &QCheckBox::clicked, this, [this] { OnModeChanged(); });
    connect(m_pCaseGrid, &CSpreadSheet7::buttonClicked, this, [this](long col, long row, short state) {
        if (col == 1)
            OnUseClicked(static_cast<int>(row), state);
    });
    // Column 1 is left to buttonClicked above, so a tick is not handled twice.
    connect(m_pCaseGrid, &CSpreadSheet7::cellChanged, this, [this](long col, long row) {
        if (col != 1)
            OnCaseCellChanged(static_cast<int>(col), static_cast<int>(row));
    });
    connect(m_pCaseGrid, &CSpreadSheet7::leaveCell, this,
            [this](long, long, long newCol, long newRow, bool* cancel) {
                *cancel = !CanMoveTo(static_cast<int>(newCol), static_cast<int>(newRow));
            });
    // The adopted C has no handler, since no other field is derived from it; OnRegister reads it
    // directly.
    connect(m_pEditC, &CZ_Edit::valueChanged, this, [this] { OnCValue(); });
    connect(m_pEditTan, &CZ_Edit::valueChanged, this, [this] { OnTanFaiValue(); });
    connect(m_pEditFai, &CZ_Edit::valueChanged, this, [this] { OnFaiValue(); });
    connect(m_pEditAdoptTan, &CZ_Edit::valueChanged, this, [this] { OnAdoptedTanFaiValue(); });
    connect(m_pEditAdoptFai, &CZ_Edit::valueChanged, this, [this] { OnAdoptedFaiValue(); });
    connect(m_pCFromH, &QPushButton::clicked, this, [this] { OnCFromHeight(); });
    connect(m_pRegister, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(m_pDeleteRecord, &QPushButton::clicked, this, [this] { OnDeleteRecord(); });
    connect(m_pCalcAll, &QPushButton::clicked, this, [this] { OnCalcAll(); });
    connect(m_pCalcSelected, &QPushButton::clicked, this, [this] { OnCalcSelected(); });
    connect(m_pRecordGrid, &CSpreadSheet7::cellClicked, this,
            [this](long, long row) { SelectRecord(static_cast<int>(row)); });
    connect(m_pRecordGrid, &CSpreadSheet7::editEnded, this,
            [this](long col, long row) { OnRecordEditEnded(static_cast<int>(col), static_cast<int>(row)); });
    connect(m_pResultList, &QPushButton::clicked, this, [this] { OnResultList(); });
    connect(m_pBack, &QPushButton::clicked, this, [this] { OnBack(); });
    InstallEnterMovesFocus(this);
    // Installed after InstallEnterMovesFocus on purpose of order: Qt asks the filter installed
    // last first, so the Enter rule in eventFilter comes before any filter already on the same
    // field.
    for (CZ_Edit* e : {m_pEditC, m_pEditTan, m_pEditFai, m_pEditAdoptC, m_pEditAdoptTan, m_pEditAdoptFai})
        e->installEventFilter(this);
}

// DoModalStep has normally called OnDestroy already; its flag turns this second call into nothing.
// A dialog that never ran through DoModalStep is released here.
CCalcReverseDlg::~CCalcReverseDlg() {
    OnDestroy();
    s_nLastMode = m_nMode;
}

// Takes at most kMaxCases cases, because the static use table has that many entries, and tells the
// user from which case on they are left out. The calculation type and the seismic mode are read
// from the first case and then stand for the whole dialog, so the cases passed in need to share
// them. With no cases those members keep their values.
void CCalcReverseDlg::SetData(CCaseArray* cases, CConditionList* list) {
    m_cases.RemoveAll();
    m_nRefused = 0;
    for (int i = 0; cases && i < cases->GetSize(); ++i) {
        if (m_cases.GetSize() < kMaxCases)
            m_cases.Add(cases->GetCase(i));
        else
            ++m_nRefused;
    }
    if (m_nRefused > 0)
        DvkMessageBox(QStringLiteral("ケースの数が %1 を超えています。\n%2 番目以降のケースは計算しません。")
                          .arg(kMaxCases)
                          .arg(kMaxCases + 1),
                      QString(), MB_OK | MB_ICONWARNING);
    m_pConditionList = list;
    m_chart.m_pConditionList = list;
    if (const CCase* first = m_cases.GetCase(0)) {
        m_nCalcKind = first->m_nCalcKind;
        m_nTansuiType = first->m_nPonding;
        m_nJanbuType = first->m_nJanbuType;
        m_nShinJanbuType = first->m_nShinJanbuType;
        // Modes 1 and 2 both show the seismic columns; mode 2 additionally blanks the ordinary
        // ones in FillCaseGrid.
        m_bQuake = first->GetQuake() != 0 ? 1 : 0;
    }
}

// The first computation is called here directly, so slices and results exist before the dialog is
// shown. OnDestroy follows at once after the modal run and gives back the rounding state, without
// waiting for the destructor.
int CCalcReverseDlg::DoModalStep() {
    m_nNextStep = 0;
    OnInitDialog();
    OnFirstPaint();
    RunCalcModal(this);
    OnDestroy();
    return m_nNextStep;
}

void CCalcReverseDlg::OnInitDialog() {
    m_bDestroyed = false;
    // The returned state is kept and passed to EnableRoundValue again in OnDestroy.
    m_nRoundState = CUnitFilter::EnableRoundValue(CUnitFilter::IsEnableRoundValue());
    CSpreadSheet7* g = m_pCaseGrid;
    g->SetText(0, 0, QStringLiteral("(ケース)"));
    g->SetText(3, 0, QStringLiteral("仮定安全\n率 Fs"));
    g->SetText(1, 0, QStringLiteral("使用"));
    g->SetText(2, 0, QStringLiteral("安定度"));
    g->SetText(10, 0, QStringLiteral("地形"));
    g->SetText(11, 0, QStringLiteral("すべり面"));
    g->SetText(12, 0, QStringLiteral("水位"));
    // The table is static and still holds the marks of the previous dialog, whose rows stood for
    // other cases.
    s_useTable.fill(0);
    ClearOtherUses(0);

    m_pEditC->SetDecimals(CUnitFilter::ValidDigit(3));
    m_pEditAdoptC->SetDecimals(CUnitFilter::ValidDigit(3));
    m_pEditFai->SetDecimals(CUnitFilter::ValidDigit(10));
    m_pEditAdoptFai->SetDecimals(CUnitFilter::ValidDigit(10));
    m_pEditTan->SetDecimals(CUnitFilter::ValidDigit(11));
    m_pEditAdoptTan->SetDecimals(CUnitFilter::ValidDigit(11));
    for (CZ_Edit* e : {m_pEditC, m_pEditTan, m_pEditFai, m_pEditAdoptC, m_pEditAdoptTan, m_pEditAdoptFai})
        e->SetValue(DVK_NODATA);
    // Class 13 is the one FormatResult uses for Fs. With four digits there, the Fs columns that
    // can be edited get four decimals too; otherwise they keep the two set in the constructor.
    if (CUnitFilter::ValidDigit(13) == 4)
        for (int col : {3, 5, 8})
            g->SetDecimals(col, CSpreadSheet7::All, 4);

    setWindowTitle(
        QStringLiteral("安定計算 (%1)")
            .arg(CCalcDriver::CalcNameFromID(m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType)));
    const bool si = CUnitFilter::IsEnableSIUnit() != 0;
    m_pRecordGrid->SetText(1, 0,
                           si ? QStringLiteral("粘着力\nC(kN/㎡)") : QStringLiteral("粘着力\nC(tf/㎡)"));
    m_pUnitC->SetCaption(si ? QStringLiteral("(kN/m{^2})") : QStringLiteral("(tf/m{^2})"));
    m_pUnitAdoptC->SetCaption(m_pUnitC->GetCaption());
    m_pCFromH->setText(si ? QStringLiteral("C = h に設定") : QStringLiteral("C = 1/10 h に設定"));
    m_pRecordGrid->SetText(0, 0, QStringLiteral("C,φ\n番号"));
    m_pRecordGrid->SetText(2, 0, QStringLiteral("内部摩擦角\nφ(°)"));
    m_pRecordGrid->SetText(3, 0, QStringLiteral("由来"));
    m_pRecordGrid->SetText(4, 0, QStringLiteral("備考"));
    const QString pr = si ? QStringLiteral("Pr(kN/m)") : QStringLiteral("Pr(tf/m)");
    const QString heads[] = {QStringLiteral("常時\nFs"),     QStringLiteral("常時\np.Fs"),
                             QStringLiteral("常時\n") + pr,  QStringLiteral("地震時\nFs"),
                             QStringLiteral("地震時\np.Fs"), QStringLiteral("地震時\n") + pr};
    for (int k = 0; k < 6; ++k)
        g->SetText(4 + k, 0, heads[k]);

    m_pOneCase->setChecked(m_nMode == 0);
    m_pMultiCase->setChecked(m_nMode == 1);
    m_pTwoCases->setChecked(m_bTwoCases != 0);
    m_bUpdating = 0;
    // C counts as the entered value until a tanφ or φ is typed. The record stores this, and
    // ApplyRecord uses it to decide which value to start from.
    m_bCGiven = 1;
    m_bFirstPaint = 1;
    if (m_cases.GetSize() > 0)
        m_pVerdict->SetCaption(QStringLiteral("   "));
    const CCase* first = m_cases.GetCase(0);
    m_pModeCaption->setText(QStringLiteral("計算モード ： ") +
                            (first ? first->GetQuakeSourceText(0) : QString()));
    // The back-calculation is seismic when the first case is seismic only (mode 2) and ordinary
    // for modes 0 and 1.
    m_bSeismicBackCalc = first && first->GetQuake() == 2 ? 1 : 0;
    ShowBackCalcState();
    UpdateUseDependents();
    m_pResultList->setEnabled(static_cast<bool>(CalcDialogs().resultList));
}

// Makes the slices, computes each remaining case and fills both grids, once per OnInitDialog. It
// is called by DoModalStep, not by a paint event.
void CCalcReverseDlg::OnFirstPaint() {
    if (!m_bFirstPaint)
        return;
    // Must come first: it removes the cases that cannot be computed, and afterwards index i means
    // the same case in m_cases and m_sliceLists.
    PrepareSliceLists();
    for (int i = 0; i < m_cases.GetSize(); ++i) {
        CCase* c = m_cases.GetCase(i);
        if (c->GetCFID(m_pConditionList) > 0 && m_pConditionList) {
            // A case bound to a record takes the record's strength before it is computed, as the
            // record may have changed since. If the number is no longer found, the case keeps its
            // own values.
            if (const SCF* cf = m_pConditionList->GetCF(c->GetCFID(m_pConditionList))) {
                c->m_dC = cf->m_dC;
                c->m_dFai = cf->m_dFai;
            }
        }
        ComputeCase(c, m_sliceLists[static_cast<size_t>(i)].get());
    }
    {
        CFlagGuard updating(m_bUpdating);
        FillCaseGrid();
    }
    if (m_cases.GetSize() > 0)
        m_pCaseGrid->SetActiveCell(3, 1);
    FillRecordGrid();
    m_bFirstPaint = 0;
}

// Runs once per OnInitDialog, whichever of DoModalStep and the destructor comes first. A second
// run would pass the saved rounding state on again and could undo a change made in between.
void CCalcReverseDlg::OnDestroy() {
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_cases.RemoveAll();
    m_sliceLists.clear();
    CUnitFilter::EnableRoundValue(m_nRoundState);
}

void CCalcReverseDlg::PrepareSliceLists() {
    ::PrepareSliceLists(m_cases, m_sliceLists, m_pConditionList);
}

// Gives null for an index without a list; ComputeCase accepts null and does nothing, so callers
// need no check of their own.
CSliceList* CCalcReverseDlg::GetSliceList(int i) const {
    return i >= 0 && i < static_cast<int>(m_sliceLists.size()) ? m_sliceLists[static_cast<size_t>(i)].get()
                                                               : nullptr;
}

// The return value of ComputeCaseFsPr is not needed here: a back-calculated case without a record
// simply has no results, which FormatResult shows as blanks.
void CCalcReverseDlg::ComputeCase(CCase* c, CSliceList* slices) {
    // a seismic-only case is registered with both states unless the back-calculation is seismic
    if (c && slices)
        ComputeCaseFsPr(m_site, c, slices, m_pConditionList,
                        c->GetQuake() == 2 && !m_bSeismicBackCalc ? 1 : -1);
}

QString CCalcReverseDlg::FormatResult(const CCase* c, double value, int valueClass) const {
    if (Present(value))
        return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(value, valueClass), valueClass);
    // A missing result is blank when the case is still waiting for a record (negative record
    // number and back-calculated strength). In other cases it means the calculation failed, and
    // the cell shows "Error!".
    return c->GetCFID(m_pConditionList) < 0 && c->IsIncludeRev(m_pConditionList) ? QStringLiteral("      ")
                                                                                 : QStringLiteral("Error!");
}

void CCalcReverseDlg::ReadModeControls() {
    m_nMode = m_pMultiCase->isChecked() ? 1 : 0;
    m_bTwoCases = m_pTwoCases->isChecked() ? 1 : 0;
}

// Rewrites the whole case grid from the cases and the use table, including hidden columns, locks
// and colours. The grid holds no data of its own, so handlers change the case first and then call
// this.
void CCalcReverseDlg::FillCaseGrid() {
    ReadModeControls();
    CSpreadSheet7* g = m_pCaseGrid;
    // The stability side matters when several cases bound an area in the C-φ plane. One case gives
    // a line and two cases a point, so the column is hidden for both.
    g->SetColHidden(2, m_nMode == 0 || (m_nMode == 1 && m_bTwoCases));
    m_pTwoCases->setEnabled(m_nMode == 1);
    // With the intersection of two cases the values come from PickCrossPoint, so typing into the
    // back-calculated fields is switched off.
    const bool valuesOn = !(m_nMode == 1 && m_bTwoCases);
    for (CZ_Edit* e : {m_pEditC, m_pEditTan, m_pEditFai})
        e->setEnabled(valuesOn);
    const int n = m_cases.GetSize();
    g->SetMaxRows(n);
    for (int col : {7, 8, 9})
        g->SetColHidden(col, !m_bQuake);
    // The loop below skips columns 4 to 6 for seismic-only cases, so old ordinary results would
    // otherwise stay visible.
    if (n > 0)
        g->ClearRange(4, 1, 6, n);
    const CCase* first = m_cases.GetCase(0);
    const bool seismicOnly = first && first->GetQuake() == 2;
    CFlagGuard updating(m_bUpdating);
    for (int r = 1; r <= n; ++r) {
        CCase* c = m_cases.GetCase(r - 1);
        const bool rev = c->IsIncludeRev(m_pConditionList) != 0;
        g->SetText(0, r, c->GetCaseName());
        g->SetValue(1, r, rev ? (s_useTable[static_cast<size_t>(r - 1)] & 0xFFFF) : 0);
        // A side other than 0 or 1, or a case whose strength is not back-calculated, leaves the
        // combo box without a choice.
        g->SetChoiceIndex(2, r,
                          rev && (c->m_nStableSide == 0 || c->m_nStableSide == 1) ? c->m_nStableSide : -1);
        g->SetValue(3, r, rev && c->m_dAssumeFs > 0.0 ? c->m_dAssumeFs : DVK_NODATA);
        for (int col : {1, 2, 3}) {
            g->SetLock(col, r, !rev);
            g->SetBackColor(col, r, rev ? QColor(Qt::white) : kLocked);
        }
        auto results = [&](int col, double fs, double pfs, double pr) {
            g->SetText(col, r, FormatResult(c, fs, 13));
            // Pr depends on a planned Fs. If that is missing, or Pr reaches 9.0e32, both cells are
            // left blank instead of showing a meaningless number.
            if (!(pfs > DVK_NODATA) || pr >= 9.0e32) {
                g->SetValue(col + 1, r, DVK_NODATA);
                g->SetText(col + 2, r, QStringLiteral("   "));
            } else {
                // Rounded to four decimals for the cell: 1.23456 becomes 12345.6, then 12346, then
                // 1.2346. The case keeps its full value.
                g->SetValue(col + 1, r, std::round(pfs * 1e4) / 1e4);
                g->SetText(col + 2, r, FormatResult(c, pr, 25));
            }
        };
        if (!seismicOnly)
            results(4, c->m_dFs, c->m_dPlanFs, c->m_dPr);
        if (m_bQuake)
            results(7, c->m_dFsQuake, c->m_dPlanFsQuake, c->m_dPrQuake);
        const CShape* topo = c->GetActiveShape(SHAPE_TOPOGRAPH, m_pConditionList);
        const CShape* face = c->GetActiveShape(SHAPE_SLIDEFACE, m_pConditionList);
        const CShape* water = c->GetActiveShape(SHAPE_WATERLEVEL, m_pConditionList);
        // The three shapes differ when missing: no topography leaves the cell empty, no slip
        // surface is an error, and no water level is a normal state shown as "なし".
        g->SetText(10, r, topo ? topo->GetName() : QString());
        g->SetText(11, r, face ? face->GetName() : QStringLiteral("Error!"));
        g->SetText(12, r, water ? water->GetName() : QStringLiteral("なし"));
        for (int col : {4, 6, 7, 9, 10, 11, 12}) {
            g->SetLock(col, r, true);
            g->SetBackColor(col, r, kLocked);
        }
        for (int col : {5, 8}) {
            // The planned Fs cells stay open for input, except the ordinary one of a seismic-only
            // dialog. The grey below has to follow, since it overwrites the colours set here.
            g->SetLock(col, r, col == 5 && seismicOnly);
            g->SetBackColor(col, r, Qt::white);
        }
        if (seismicOnly)
            for (int col : {4, 5, 6})
                g->SetBackColor(col, r, kSeismicOnly);
    }
}

// Decides where the cell cursor may go. Columns 1 to 3 are open for cases with back-calculated
// strength, columns 5 and 8 (planned Fs) for any case; the result and shape columns and rows
// without a case are refused.
bool CCalcReverseDlg::CanMoveTo(int col, int row) const {
    const CCase* c = m_cases.GetCase(row - 1);
    if (!c)
        return false;
    if (col >= 1 && col <= 3)
        return c->IsIncludeRev(m_pConditionList) != 0;
    return col == 5 || col == 8;
}

// Masks off the stability side in the high half; a row outside the table reads as not used.
int CCalcReverseDlg::GetUseFlag(int row) const {
    return row >= 1 && row <= kMaxCases ? (s_useTable[static_cast<size_t>(row - 1)] & 0xFFFF) : 0;
}

void CCalcReverseDlg::SetUse(int row, int use) {
    if (row < 1 || row > kMaxCases)
        return;
    int& e = s_useTable[static_cast<size_t>(row - 1)];
    // Replaces the use flag and keeps the stability side above it: 0x10000 (side 1, not used)
    // becomes 0x10001 when the case is taken into use.
    e = (e & ~0xFFFF) | (use ? 1 : 0);
    // The table is updated even if the grid has no such row yet; FillCaseGrid later shows the mark
    // from the table.
    if (row <= m_pCaseGrid->GetMaxRows()) {
        CFlagGuard updating(m_bUpdating);
        m_pCaseGrid->SetValue(1, row, use ? 1 : 0);
    }
}

// Clears the use marks except that of one row. Rows count from 1, so passing 0 spares none.
void CCalcReverseDlg::ClearOtherUses(int exceptRow) {
    CFlagGuard updating(m_bUpdating);
    for (int r = 1; r <= kMaxCases; ++r) {
        if (r == exceptRow)
            continue;
        s_useTable[static_cast<size_t>(r - 1)] = 0;
        if (r <= m_pCaseGrid->GetMaxRows())
            m_pCaseGrid->SetValue(1, r, 0);
    }
}

// Gives the first row in use, or -1. In one-case mode this is the case the value fields belong to,
// and callers test for a result above 0.
int CCalcReverseDlg::FirstUsedRow() const {
    for (int r = 1; r <= m_cases.GetSize(); ++r)
        if (GetUseFlag(r))
            return r;
    return -1;
}

int CCalcReverseDlg::CountUsed() const {
    int n = 0;
    for (int r = 1; r <= m_cases.GetSize(); ++r)
        n += GetUseFlag(r) ? 1 : 0;
    return n;
}

// Handles a tick in the use column. A refused tick is taken back through SetUse, which resets both
// the table and the checkbox; an accepted one is back-calculated, after which the value fields,
// the chart and the verdict are brought up to date in that order.
void CCalcReverseDlg::OnUseClicked(int row, int checked) {
    if (m_bUpdating)
        return;
    CCase* c = m_cases.GetCase(row - 1);
    if (!c)
        return;
    if (!checked) {
        SetUse(row, 0);
    } else {
        // Without an assumed Fs above 0 there is nothing to back-calculate from, so the tick is
        // removed and the cursor goes to the cell to fill in.
        if (!(c->m_dAssumeFs > 0.0)) {
            DvkMessageBox(
                QStringLiteral("ケース \"%1\" の仮定安全率が設定されていません。").arg(c->GetCaseName()),
                QString(), MB_OK | MB_ICONWARNING);
            SetUse(row, 0);
            m_pCaseGrid->SetActiveCell(3, row);
            return;
        }
        // The new tick is not yet in the table, as SetUse(row, 1) follows below, so a count of 2
        // means two earlier cases.
        if (m_nMode == 1 && m_bTwoCases && CountUsed() >= 2) {
            DvkMessageBox(QStringLiteral("すでに2ケース選択済みです"), QString(), MB_OK | MB_ICONWARNING);
            SetUse(row, 0);
            return;
        }
        SetUse(row, 1);
        const CCase* first = m_cases.GetCase(0);
        // A record selected earlier may have switched this state to its own; a newly ticked case
        // goes back to the state of the first case.
        m_bSeismicBackCalc = first && first->GetQuake() == 2 ? 1 : 0;
        ShowBackCalcState();
        CalcReverseForCase(c);
    }
    // One-case mode keeps a single mark, so ticking row 3 while row 1 is in use leaves row 3 alone
    // marked.
    if (m_nMode == 0)
        ClearOtherUses(row);
    UpdateUseDependents();
    RebuildChart();
    RedrawChart();
    CheckAdoptedValues();
    if (m_nMode == 1 && m_bTwoCases)
        PickCrossPoint();
}

// Carries an edit into the case. Column 2 or 3 changes the back-calculation, so the case's line,
// the value fields, the chart and the verdict are redone; column 5 or 8 is a planned Fs and needs
// just this case's results again.
void CCalcReverseDlg::OnCaseCellChanged(int col, int row) {
    CCase* c = m_cases.GetCase(row - 1);
    if (!c)
        return;
    if (col == 2 || col == 3) {
        if (col == 2) {
            const int side = m_pCaseGrid->GetChoiceIndex(2, row);
            c->m_nStableSide = side;
            int& e = s_useTable[static_cast<size_t>(row - 1)];
            // Packs the side into the high 16 bits and keeps the use flag: side 1 with the flag
            // set gives 65536 + 1 = 65537. No choice (-1) is stored as 0, since shifting it would
            // fill the upper half with ones.
            e = (e & 0xFFFF) | ((side < 0 ? 0 : side) << 16);
        } else {
            c->m_dAssumeFs = m_pCaseGrid->GetValue(3, row, DVK_NODATA);
            // An assumed Fs that is empty, 0 or negative takes the case out of use. In one-case
            // mode the C derived from it goes as well.
            if (!(c->m_dAssumeFs > 0.0)) {
                SetUse(row, 0);
                if (m_nMode == 0)
                    m_pEditC->SetValue(DVK_NODATA);
                CFlagGuard updating(m_bUpdating);
                FillCaseGrid();
                m_chart.SetCalcable(0.0, 0.0);
            }
        }
        CalcReverseForCase(c);
        // C stays as it is, and tanφ and φ are derived again on the line that belongs to the new
        // assumed Fs.
        if (FirstUsedRow() > 0)
            OnCValue();
        RebuildChart();
        RedrawChart();
        CheckAdoptedValues();
        if (m_nMode == 1 && m_bTwoCases)
            PickCrossPoint();
    } else if (col == 5 || col == 8) {
        double v = m_pCaseGrid->GetValue(col, row, DVK_NODATA);
        // Zero, negative and empty all mean "no planned Fs", so they are stored as the missing
        // value before computing.
        if (!(v > 0.0))
            v = DVK_NODATA;
        (col == 5 ? c->m_dPlanFs : c->m_dPlanFsQuake) = v;
        ComputeCase(c, GetSliceList(row - 1));
        CFlagGuard updating(m_bUpdating);
        FillCaseGrid();
    }
}

// Marks and values belong to the mode they were made in, so both are dropped before the grid is
// filled for the new mode with its own hidden columns.
void CCalcReverseDlg::OnModeChanged() {
    ReadModeControls();
    ClearOtherUses(0);
    ClearValueFields();
    {
        CFlagGuard updating(m_bUpdating);
        FillCaseGrid();
    }
    if (m_nMode == 0)
        UpdateUseDependents();
    RebuildChart();
    RedrawChart();
    CheckAdoptedValues();
}

void CCalcReverseDlg::ShowBackCalcState() {
    m_pBackState->setText(QStringLiteral("逆算 ： ") +
                          (m_bSeismicBackCalc ? QStringLiteral("地震時") : QStringLiteral("常時")));
}

// Back-calculates one case in the state of m_bSeismicBackCalc. The case is switched to mode 2 or 0
// for the call and then put back: a case in mode 1 is solved as 0 for the ordinary state and is 1
// again afterwards. Leaving it switched would change how ComputeCase and FillCaseGrid treat it.
void CCalcReverseDlg::CalcReverseForCase(CCase* c) {
    CWaitCursor wait;
    const long quake = c->GetQuake();
    c->SetQuake(m_bSeismicBackCalc ? 2 : 0);
    m_chart.m_pConditionList = m_pConditionList;
    m_chart.CalcReverse(c);
    c->SetQuake(quake);
}

// Passes the use table in its packed form, flag and stability side, so both must be up to date
// before this is called.
void CCalcReverseDlg::RebuildChart() {
    CWaitCursor wait;
    m_chart.SetFromCases(&m_cases, m_pConditionList, s_useTable.data());
}

void CCalcReverseDlg::RedrawChart() {
    // Asks Qt for a repaint; the drawing itself happens in DrawChart when the frame's paint event
    // arrives, with the field values of that moment.
    m_pChartFrame->update();
}

void CCalcReverseDlg::DrawChart(QPainter* painter, const QRect& rect) {
    painter->fillRect(rect, QColor(192, 192, 192));
    // QRect::right() is left + width - 1, so 1 is added to get the outer edge: a frame 320 wide
    // from 0 has right() 319 and passes 320. The same holds for the bottom.
    m_chart.SetDrawArea(painter, rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, m_nMode,
                        m_bTwoCases);
    m_chart.SetAdoptedCF(m_pEditC->GetValue(), m_pEditTan->GetValue());
    m_chart.Draw();
}

void CCalcReverseDlg::ClearValueFields() {
    for (CZ_Edit* e : {m_pEditC, m_pEditTan, m_pEditFai, m_pEditAdoptC, m_pEditAdoptTan, m_pEditAdoptFai})
        e->SetValue(DVK_NODATA);
}

// Brings the value fields and buttons in line with the use marks. In one-case mode a case in use
// gets a starting C from the slice height, which replaces what was in the field; with no case in
// use the fields are emptied and nothing can be registered.
void CCalcReverseDlg::UpdateUseDependents() {
    const int r = FirstUsedRow();
    if (r > 0) {
        if (m_nMode == 0)
            OnCFromHeight();
        m_pCFromH->setEnabled(m_nMode == 0);
    } else {
        m_pCFromH->setEnabled(false);
        ClearValueFields();
    }
    m_pRegister->setEnabled(r > 0);
    m_pArrow->setEnabled(r > 0);
}

// Sets C from the slice height h: C = h in SI units and h / 10 otherwise, so 12.5 gives 12.5 or
// 1.25 before rounding. tanφ and φ then follow through OnCValue.
void CCalcReverseDlg::OnCFromHeight() {
    const int r = FirstUsedRow();
    if (r <= 0)
        return;
    CCase* c = m_cases.GetCase(r - 1);
    CSliceList* slices = GetSliceList(r - 1);
    // If neither the C nor the tanφ value of the case's line is above 0, or the case has no
    // slices, no sensible starting C exists and the field is left empty.
    if ((c->m_dC0 > 0.0 || c->m_dTanFai0 > 0.0) && slices) {
        const double h = slices->GetH(CConditionList::GetHMax());
        m_pEditC->SetValue(CUnitFilter::IsEnableSIUnit() ? CUnitFilter::RoundUnit(h, 3)
                                                         : CUnitFilter::RoundUnit(h / 10.0, 3));
    } else {
        m_pEditC->SetValue(DVK_NODATA);
    }
    OnCValue();
    m_chart.SetCalcable(c->m_dC0, c->m_dTanFai0);
    RedrawChart();
    CheckAdoptedValues();
}

// In one-case mode C and tanφ lie on one line, so either determines the other. In multi-case mode
// this returns null, and the handlers then leave the other quantity alone.
CCase* CCalcReverseDlg::LineCase() const {
    const int r = FirstUsedRow();
    return m_nMode == 0 && r > 0 ? m_cases.GetCase(r - 1) : nullptr;
}

// Solves the line of the case for tanφ at its assumed Fs, in the state of the back-calculation;
// the case's own seismic mode is restored afterwards. The result counts when `ok` is set.
// LineCFromTan is the reverse direction.
double CCalcReverseDlg::LineTanFromC(CCase* c, double C, int* ok) {
    const long quake = c->GetQuake();
    c->SetQuake(m_bSeismicBackCalc ? 2 : 0);
    const double t = m_chart.CalcTanFaiFromC(c, c->m_dAssumeFs, C, ok);
    c->SetQuake(quake);
    return t;
}

double CCalcReverseDlg::LineCFromTan(CCase* c, double t, int* ok) {
    const long quake = c->GetQuake();
    c->SetQuake(m_bSeismicBackCalc ? 2 : 0);
    const double C = m_chart.CalcCFromTanFai(c, c->m_dAssumeFs, t, ok);
    c->SetQuake(quake);
    return C;
}

// Follows a new C: the adopted C takes it over, and in one-case mode tanφ and φ are derived from
// the line. It is also called directly, after C was set by code or after the assumed Fs changed.
void CCalcReverseDlg::OnCValue() {
    const double C = m_pEditC->GetValue();
    // An empty field that was empty before needs no work. A field that has just been emptied
    // passes, so that the values derived from it are emptied too.
    if (!Present(C) && !Present(m_dLastC))
        return;
    // Calls with an unchanged C are recalculations, not entries: they leave the entered-value
    // flags and the modified mark as they are.
    if (C != m_dLastC) {
        m_bCGiven = 1;
        m_bFaiGiven = 0;
        MarkModified();
    }
    m_dLastC = C;
    m_pEditAdoptC->SetValue(C);
    if (CCase* lc = LineCase()) {
        if (C >= 0.0) {
            int ok = 0;
            const double t = LineTanFromC(lc, C, &ok);
            const double phi = ok && Present(t) ? CUnitFilter::RoundUnit(ToDeg(t), 10) : DVK_NODATA;
            for (CZ_Edit* e : {m_pEditFai, m_pEditAdoptFai})
                e->SetValue(t >= -1e-9 ? phi : DVK_NODATA);
            for (CZ_Edit* e : {m_pEditTan, m_pEditAdoptTan})
                e->SetValue(ok && t >= -1e-9 ? t : DVK_NODATA);
        } else {
            for (CZ_Edit* e : {m_pEditFai, m_pEditAdoptFai, m_pEditTan, m_pEditAdoptTan})
                e->SetValue(DVK_NODATA);
        }
        // Remembers what the fields now return, so a later handler call with the same value is not
        // mistaken for a new entry.
        m_dLastFai = m_dLastAdoptedFai = m_pEditFai->GetValue();
        m_dLastTan = m_dLastAdoptedTan = m_pEditTan->GetValue();
    }
    RedrawChart();
    CheckAdoptedValues();
}

void CCalcReverseDlg::OnTanFaiValue() {
    const double t = m_pEditTan->GetValue();
    if (!Present(t) && !Present(m_dLastTan))
        return;
    if (t != m_dLastTan) {
        m_bCGiven = 0;
        m_bFaiGiven = 0;
    }
    // A missing or negative tanφ gives no φ, and FollowAngle then empties the C fields in one-case
    // mode. For a valid one, 1.0 gives φ = 45.
    FollowAngle(t, t >= 0.0 ? CUnitFilter::RoundUnit(ToDeg(t), 10) : DVK_NODATA, t >= 0.0, m_pEditTan);
}

void CCalcReverseDlg::OnFaiValue() {
    const double field = m_pEditFai->GetValue();
    if (!Present(field) && !Present(m_dLastFai))
        return;
    // φ is rounded before its tangent is taken, so tanφ belongs to the rounded angle and not to
    // extra digits of the input.
    const double phi = Present(field) ? CUnitFilter::RoundUnit(field, 10) : DVK_NODATA;
    if (phi != m_dLastFai) {
        m_bCGiven = 0;
        m_bFaiGiven = 1;
    }
    FollowAngle(phi >= 0.0 ? ToTan(phi) : DVK_NODATA, phi, phi >= 0.0, m_pEditFai);
}

// Spreads an entered angle to the other fields. The caller passes tanφ and φ as a matching pair
// plus the field typed in, and `valid` is false when the value is missing or negative.
void CCalcReverseDlg::FollowAngle(double t, double phi, bool valid, CZ_Edit* source) {
    // the field typed in keeps its text (rewritten, it would block the next keystroke)
    for (CZ_Edit* e : {m_pEditTan, m_pEditAdoptTan})
        if (e != source)
            e->SetValue(t);
    for (CZ_Edit* e : {m_pEditFai, m_pEditAdoptFai})
        if (e != source)
            e->SetValue(valid ? phi : DVK_NODATA);
    m_dLastTan = m_dLastAdoptedTan = t;
    m_dLastFai = m_dLastAdoptedFai = valid ? m_pEditFai->GetValue() : DVK_NODATA;
    // In one-case mode C moves along the line to match the angle and is emptied if it comes out
    // negative beyond the tolerance. In multi-case mode C keeps its value.
    if (CCase* lc = LineCase()) {
        int ok = 0;
        const double C = valid ? LineCFromTan(lc, t, &ok) : DVK_NODATA;
        for (CZ_Edit* e : {m_pEditC, m_pEditAdoptC})
            e->SetValue(valid && ok && C >= -1e-9 ? C : DVK_NODATA);
        m_dLastC = m_pEditC->GetValue();
    }
    RedrawChart();
    CheckAdoptedValues();
}

// The adopted tanφ and φ follow each other but do not touch the back-calculated fields, so the
// user can adopt rounded values. A tanφ of 0.57735 gives φ = 30. m_bFaiGiven notes which one was
// typed, for OnRegister.
void CCalcReverseDlg::OnAdoptedTanFaiValue() {
    const double v = m_pEditAdoptTan->GetValue();
    if (v != m_dLastAdoptedTan) {
        m_bFaiGiven = 0;
        MarkModified();
    }
    m_dLastAdoptedTan = v;
    m_pEditAdoptFai->SetValue(Present(v) ? CUnitFilter::RoundUnit(ToDeg(v), 10) : DVK_NODATA);
}

void CCalcReverseDlg::OnAdoptedFaiValue() {
    const double v = m_pEditAdoptFai->GetValue();
    if (v != m_dLastAdoptedFai) {
        m_bFaiGiven = 1;
        MarkModified();
    }
    m_dLastAdoptedFai = v;
    // Taken from φ as the field returns it; the angle stays the exact value, because m_bFaiGiven
    // makes OnRegister store φ itself.
    m_pEditAdoptTan->SetValue(Present(v) ? ToTan(v) : DVK_NODATA);
}

// Shows the verdict beside the back-calculated values. One-case mode has none, since the values
// lie on the line by construction; two-case mode reports a missing intersection; multi-case mode
// recomputes each case in use with C and φ and checks its Fs.
void CCalcReverseDlg::CheckAdoptedValues() {
    if (m_nMode == 0) {
        m_pVerdict->SetCaption(QStringLiteral("   "));
        return;
    }
    m_pVerdict->SetCaption(QStringLiteral("   "));
    if (m_bTwoCases) {
        CShape points;
        // Tested with exactly two cases in use, so nothing is reported while the user is still
        // choosing them.
        if (CountUsed() == 2 && m_chart.GetCrossPoints(&points) == 0) {
            m_pVerdict->SetCaption(QStringLiteral("交点なし"));
            m_pVerdict->SetForeColor(QColor(255, 0, 0));
        }
        return;
    }
    const double C = m_pEditC->GetValue();
    const double phi = m_pEditFai->GetValue();
    // Missing values are large negative numbers and fail this test too, so an incomplete pair
    // shows no verdict.
    if (!(C >= 0.0 && phi >= 0.0))
        return;
    // Each case in use is computed as a copy with this strength; the site's records stay untouched.
    int used = 0;
    bool allValid = true;
    for (int r = 1; r <= m_cases.GetSize(); ++r) {
        if (!GetUseFlag(r))
            continue;
        ++used;
        CCase copy;
        copy.Copy(m_cases.GetCase(r - 1));
        CCalcDriver drv;
        drv.SetDataPtr(&copy, m_pConditionList);
        // The first CreateCalc fills the parameters from the case. The strength is then replaced
        // in them, and the calculation is created again from the changed set.
        drv.CreateCalc(&copy);
        CCalcParams params = drv.Params();
        params.dRevC = C;
        params.dRevPhi = phi;
        drv.CreateCalc(params);
        double fs[2], pr[2];
        drv.KeisanFsPr(&fs[0], &fs[1], &pr[0], &pr[1], copy.m_dPlanFs, copy.m_dPlanFsQuake, nullptr);
        // Index 0 is the ordinary and 1 the seismic state; the Fs judged is that of the state
        // being back-calculated.
        if (!copy.IsValidFsArea(m_bSeismicBackCalc ? fs[1] : fs[0]))
            allValid = false;
    }
    // With no case in use the result is OUT, because an empty set proves nothing about the values.
    const bool ok = used > 0 && allValid;
    m_pVerdict->SetCaption(ok ? QStringLiteral("･･･ＯＫ") : QStringLiteral("･･･ＯＵＴ"));
    m_pVerdict->SetForeColor(ok ? QColor(0, 0, 255) : QColor(255, 0, 0));
}

// In two-case mode a single intersection fills both the back-calculated and the adopted fields;
// none or several empties them. In a point x is tanφ and y is C.
void CCalcReverseDlg::PickCrossPoint() {
    CShape points;
    if (m_chart.GetCrossPoints(&points) == 1) {
        const double C = CUnitFilter::GetRoundRevC(points.GetAt(0)->y);
        const double t = CUnitFilter::GetRoundRevTanFai(points.GetAt(0)->x);
        // Derived from the rounded tanφ, so the three values agree: a tanφ of 0.5 gives about
        // 26.565 degrees.
        const double phi = ToDeg(t);
        m_pEditC->SetValue(C);
        m_pEditAdoptC->SetValue(C);
        m_pEditTan->SetValue(t);
        m_pEditAdoptTan->SetValue(t);
        m_pEditFai->SetValue(phi);
        m_pEditAdoptFai->SetValue(phi);
    } else {
        ClearValueFields();
    }
    CheckAdoptedValues();
    RedrawChart();
}

// Lets the user pick one of the chart's intersections in multi-case mode. Without an intersection
// no dialog opens, and OK without a chosen point changes nothing.
void CCalcReverseDlg::OnChartContextMenu() {
    if (m_nMode != 1)
        return;
    CCFaiCrossPointsDlg dlg(this);
    if (m_chart.GetCrossPoints(&dlg.m_points) == 0)
        return;
    dlg.m_bShow = 1;
    if (RunCalcModal(&dlg) != QDialog::Accepted || !Present(dlg.m_dTanFai))
        return;
    m_pEditC->SetValue(dlg.m_dC);
    m_pEditAdoptC->SetValue(dlg.m_dC);
    m_pEditTan->SetValue(dlg.m_dTanFai);
    m_pEditAdoptTan->SetValue(dlg.m_dTanFai);
    m_pEditFai->SetValue(dlg.m_dFai);
    m_pEditAdoptFai->SetValue(dlg.m_dFai);
    // The chosen point is ready to register, so Enter or Space can go straight on.
    m_pRegister->setFocus();
    CheckAdoptedValues();
    RedrawChart();
}

// ---- the record list ----

SCF* CCalcReverseDlg::RecordOfRow(int row) const {
    // A row counts the records of this dialog's calculation type, not the whole list, so it can
    // differ from m_nNumber: if record 3 is the first of this type, it stands in row 1. A row past
    // the end gives null, which RowOfRecord relies on to stop.
    return m_pConditionList && row >= 1 ? m_pConditionList->GetCFbyCalcType(
                                              m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType, row)
                                        : nullptr;
}

int CCalcReverseDlg::RowOfRecord(int number) const {
    for (int k = 1; const SCF* cf = RecordOfRow(k); ++k)
        if (cf->m_nNumber == number)
            return k;
    return -1;
}

void CCalcReverseDlg::EnableRecordButtons(bool on) {
    for (QPushButton* b : {m_pDeleteRecord, m_pCalcSelected, m_pCalcAll})
        b->setEnabled(on);
}

void CCalcReverseDlg::FillRecordGrid() {
    // Counted by the same four type values as RecordOfRow uses, which is why the loop can take
    // each row's record without a null check.
    const int m = m_pConditionList ? m_pConditionList->GetCountSameCalcInCFList(
                                         m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType)
                                   : 0;
    CSpreadSheet7* g = m_pRecordGrid;
    g->SetMaxRows(m);
    for (int k = 1; k <= m; ++k) {
        const SCF* cf = RecordOfRow(k);
        g->SetText(0, k, QString::number(cf->m_nNumber));
        g->SetText(1, k, CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(cf->m_dC, 3), 3));
        g->SetText(2, k, CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(cf->m_dFai, 10), 10));
        g->SetText(3, k, cf->GetCalcSourceText(1));
        g->SetText(4, k, cf->m_strRemark);
    }
    EnableRecordButtons(m > 0);
}

void CCalcReverseDlg::MarkModified() {
    // the main frame marks the site modified; without one (tests) the flag is set directly
    if (CMainFrame* frame = CMainFrame::FindMainFrame())
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
    else
        m_site.bModified = true;
}

namespace {
QString RecordCaption(double C, double phi) {
    return QStringLiteral("  C = %1, φ = %2")
        .arg(CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(C, 3), 3),
             CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(phi, 10), 10));
}
} // namespace

// Makes a record from the adopted values and the cases in use, asks about records with the same
// parameters and adds it to the condition list. The new or overwritten record is then applied to
// the cases.
void CCalcReverseDlg::OnRegister() {
    const QString title = windowTitle();
    if (!Present(m_pEditAdoptC->GetValue()) || !Present(m_pEditAdoptFai->GetValue()) ||
        !Present(m_pEditAdoptTan->GetValue())) {
        DvkMessageBox(QStringLiteral("採用値の欄が未入力です。"), title, MB_OK | MB_ICONWARNING);
        return;
    }
    MarkModified();
    // The unique_ptr owns the record until release() hands it to AddCF, so each early return,
    // including Cancel, frees it.
    auto rec = std::make_unique<SCF>();
    rec->m_nMode = m_nMode;
    rec->m_nTwoCase = m_bTwoCases;
    // The given values are those of the back-calculated fields and serve to restore the fields
    // later. m_dC and m_dFai are the adopted values that the cases are computed with.
    rec->m_nCEntered = m_bCGiven;
    rec->m_dGivenC = m_pEditC->GetValue();
    rec->m_dC = m_pEditAdoptC->GetValue();
    const double t = m_pEditTan->GetValue();
    rec->m_dGivenFai = Present(t) ? ToDeg(t) : DVK_NODATA;
    const double adoptedTan = m_pEditAdoptTan->GetValue();
    // Stores φ as typed if it was typed; otherwise it is taken from tanφ, because the φ field
    // holds an angle rounded from it.
    rec->m_dFai =
        m_bFaiGiven ? m_pEditAdoptFai->GetValue() : (Present(adoptedTan) ? ToDeg(adoptedTan) : DVK_NODATA);
    if (!Present(rec->m_dC)) {
        DvkMessageBox(QStringLiteral("C の採用値が不正です"), title, MB_OK | MB_ICONWARNING);
        m_pEditAdoptC->setFocus();
        return;
    }
    if (!Present(rec->m_dFai)) {
        DvkMessageBox(QStringLiteral("φの採用値が不正です"), title, MB_OK | MB_ICONWARNING);
        m_pEditAdoptFai->setFocus();
        return;
    }
    const CCase* first = m_cases.GetCase(0);
    rec->m_nCalcKind = m_nCalcKind;
    rec->m_nPonding = m_nTansuiType;
    rec->m_nJanbuType = m_nJanbuType;
    rec->m_nShinJanbuType = m_nShinJanbuType;
    rec->m_nQuakeMode = first && first->GetQuake() == 2 ? 2 : 0;
    for (int r = 1; r <= m_cases.GetSize(); ++r) {
        if (!GetUseFlag(r))
            continue;
        // The record keeps copies, so later edits in the grid do not alter what it was calculated
        // from. ApplyRecord finds them by name and takes the assumed Fs and the side back from
        // them.
        auto* copy = new CCase;
        copy->Copy(m_cases.GetCase(r - 1));
        copy->m_dC = rec->m_dC;
        copy->m_dFai = rec->m_dFai;
        rec->AddCase(copy);
    }
    const QString caption = RecordCaption(rec->m_dC, rec->m_dFai);
    int number = -1;
    // Walks through the records with the same parameters. Yes overwrites the one found, No goes on
    // behind it and Cancel drops the new record. With matches 2 and 5, No at 2 searches from 3 and
    // finds 5; another No searches from 6, finds none, and the record is added as a new one.
    for (int from = 1;;) {
        const SCF* same = m_pConditionList->GetSameParamCF(rec.get(), from);
        if (!same)
            break;
        const QString text =
            QStringLiteral(
                "C,φ番号[%1] は、計算式、逆算に使用したケースが同じです。\n\n    C,φ番号[%1] : C = %2, φ = "
                "%3\n\n上書きしますか？")
                .arg(same->m_nNumber)
                .arg(CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(same->m_dC, 3), 3),
                     CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(same->m_dFai, 10), 10));
        const int answer = DvkMessageBox(text, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return; // the new record goes
        if (answer == IDYES) {
            number = m_pConditionList->AddCF(rec.release(), 2, same->m_nNumber);
            // Leaves at once, since rec is empty after release() and must not be used for another
            // search.
            break;
        }
        from = same->m_nNumber + 1;
    }
    const bool replaced = number >= 1;
    if (!replaced)
        number = m_pConditionList->AddCF(rec.release(), 2, -1);
    const SCF* added = m_pConditionList->GetCF(number);
    m_bSeismicBackCalc = added && added->m_nQuakeMode == 2 ? 1 : 0;
    ShowBackCalcState();
    FillRecordGrid();
    const int row = RowOfRecord(number);
    if (row > 0)
        m_pRecordGrid->SetActiveCell(1, row);
    // The intercepts need no new calculation, since the cases in use have just been
    // back-calculated. If the record has no row, row is -1 and ApplyRecord returns without doing
    // anything.
    ApplyRecord(row, false);
    RedrawChart();
    CheckAdoptedValues();
    if (replaced)
        SelectRecord(row);
}

// Puts the dialog into the state of a record: its mode, the use marks of its cases, their assumed
// Fs and strength, new results and the value fields. Redrawing the chart and showing the verdict
// are left to the caller.
void CCalcReverseDlg::ApplyRecord(int row, bool recomputeIntercepts) {
    SCF* cf = RecordOfRow(row);
    if (!cf)
        return;
    m_nMode = cf->m_nMode;
    m_bTwoCases = cf->m_nTwoCase;
    m_pOneCase->setChecked(m_nMode == 0);
    m_pMultiCase->setChecked(m_nMode == 1);
    m_pTwoCases->setChecked(m_bTwoCases != 0);
    if (cf->GetCases().GetSize() == 0) {
        DvkMessageBox(QStringLiteral("この C,φ番号に関連付けられているケースが存在しません。"),
                      QStringLiteral("Merolith"), MB_OK | MB_ICONWARNING);
        return;
    }
    bool any = false;
    for (int i = 0; i < m_cases.GetSize(); ++i) {
        CCase* c = m_cases.GetCase(i);
        if (!c->IsIncludeRev(m_pConditionList))
            continue;
        const int idx = CSelectCalcCase::FindCaseByName(&cf->GetCases(), c);
        if (idx < 0) {
            // A back-calculated case that the record was not made from loses its use mark but
            // keeps its values and its binding.
            SetUse(i + 1, 0);
            continue;
        }
        const CCase* member = cf->GetCases().GetCase(idx);
        c->m_dAssumeFs = member->m_dAssumeFs;
        // The binding must be set before ComputeCase, as a back-calculated case bound to no record
        // gets no results.
        c->SetCFID(cf->m_nNumber);
        c->m_dC = cf->m_dC;
        c->m_dFai = cf->m_dFai;
        if (recomputeIntercepts)
            CalcReverseForCase(c);
        ComputeCase(c, GetSliceList(i));
        if (cf->m_nMode == 1) {
            c->m_nStableSide = member->m_nStableSide;
            int& e = s_useTable[static_cast<size_t>(i)];
            // The side is written to the table as well as to the case, because the chart reads it
            // from there. SetUse below then sets the flag without touching it.
            e = (e & 0xFFFF) | ((member->m_nStableSide < 0 ? 0 : member->m_nStableSide) << 16);
        }
        SetUse(i + 1, 1);
        any = true;
    }
    if (any) {
        if (cf->m_nMode == 0) {
            // Starts from the value the user had entered and lets its handler derive the other
            // along the line, so the fields show the same pair as when the record was made.
            if (cf->m_nCEntered) {
                m_pEditC->SetValue(CUnitFilter::RoundUnit(cf->m_dGivenC, 3));
                OnCValue();
            } else {
                m_pEditTan->SetValue(CUnitFilter::RoundUnit(ToTan(cf->m_dGivenFai), 11));
                OnTanFaiValue();
            }
        } else if (cf->m_nTwoCase) {
            m_pEditC->SetValue(CUnitFilter::RoundUnit(cf->m_dC, 3));
            m_pEditTan->SetValue(CUnitFilter::RoundUnit(ToTan(cf->m_dFai), 11));
            m_pEditFai->SetValue(CUnitFilter::RoundUnit(cf->m_dFai, 10));
        }
        // Set after the handlers above, which also write the adopted fields and would overwrite
        // values the user had adopted differently.
        m_pEditAdoptC->SetValue(CUnitFilter::RoundUnit(cf->m_dC, 3));
        m_pEditAdoptTan->SetValue(CUnitFilter::RoundUnit(ToTan(cf->m_dFai), 11));
        OnAdoptedTanFaiValue();
        // An angle that rounding leaves unchanged, within 1e-7, is taken as one that was typed.
        // This has to follow OnAdoptedTanFaiValue, which can clear the flag.
        m_bFaiGiven = std::fabs(cf->m_dFai - CUnitFilter::RoundUnit(cf->m_dFai, 46)) < 1e-7 ? 1 : 0;
    }
    {
        CFlagGuard updating(m_bUpdating);
        FillCaseGrid();
    }
    // Comes last, when the use marks, sides and assumed Fs of the record are all in place.
    RebuildChart();
}

// Applies the record of a clicked row, with the lines of its cases calculated again. A row without
// a record is ignored.
void CCalcReverseDlg::SelectRecord(int row) {
    SCF* cf = RecordOfRow(row);
    if (!cf)
        return;
    // Set before ApplyRecord, because CalcReverseForCase reads it to choose the state it solves
    // for.
    m_bSeismicBackCalc = cf->m_nQuakeMode == 2 ? 1 : 0;
    ShowBackCalcState();
    ApplyRecord(row, true);
    // A record made from several cases without an intersection has adopted values but no single
    // back-calculated point, so the upper fields are emptied.
    if (cf->m_nMode == 1 && !cf->m_nTwoCase)
        for (CZ_Edit* e : {m_pEditC, m_pEditTan, m_pEditFai})
            e->SetValue(DVK_NODATA);
    RedrawChart();
    CheckAdoptedValues();
    EnableRecordButtons(true);
    m_pRegister->setEnabled(true);
    m_pArrow->setEnabled(true);
    m_pCFromH->setEnabled(m_nMode == 0);
}

// Stores an edited remark. Ending an edit without a change returns early and does not mark the
// site modified.
void CCalcReverseDlg::OnRecordEditEnded(int col, int row) {
    if (col != 4)
        return;
    SCF* cf = RecordOfRow(row);
    if (!cf || cf->m_strRemark == m_pRecordGrid->GetText(4, row))
        return;
    // the remark is saved with the site: a changed one must not be lost on closing
    cf->m_strRemark = m_pRecordGrid->GetText(4, row);
    MarkModified();
}

void CCalcReverseDlg::OnDeleteRecord() {
    int k = static_cast<int>(m_pRecordGrid->GetActiveRow());
    SCF* cf = RecordOfRow(k);
    if (!cf)
        return;
    const int answer = DvkMessageBox(QStringLiteral("C,φ番号[%1] を削除しますか？").arg(cf->m_nNumber),
                                     RecordCaption(cf->m_dC, cf->m_dFai), MB_YESNO | MB_ICONWARNING);
    if (answer == IDYES) {
        // RemoveCF gives the record back to the caller, which deletes it; cf must not be used
        // after this line.
        delete m_pConditionList->RemoveCF(cf->m_nNumber);
        m_pConditionList->DisposeCFlist();
        FillRecordGrid();
        // The following record moves up into the same row, or the last row is taken: deleting row
        // 3 of 3 gives min(3, 2) = 2. With no records left, k is 0 and nothing is selected.
        k = std::min(k, static_cast<int>(m_pRecordGrid->GetMaxRows()));
        if (k > 0) {
            m_pRecordGrid->SetActiveCell(1, k);
            SelectRecord(k);
        }
    }
    MarkModified();
}

// Gives the record of the active row, or null when there is none or when it has no cases; in the
// second case the user is told why nothing is computed.
SCF* CCalcReverseDlg::CurrentRecordToCompute() const {
    SCF* cf = RecordOfRow(static_cast<int>(m_pRecordGrid->GetActiveRow()));
    if (cf && cf->GetCases().GetSize() == 0) {
        DvkMessageBox(QStringLiteral("この C,φ番号に関連付けられているケースがないので計算できません。"),
                      QStringLiteral("Merolith"), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    return cf;
}

// Binds every case with back-calculated strength to the active record and recomputes it, whether
// or not the record was made from it. Cases with a strength of their own are skipped, and the use
// marks stay as they are.
void CCalcReverseDlg::OnCalcAll() {
    SCF* cf = CurrentRecordToCompute();
    if (!cf)
        return;
    for (int i = 0; i < m_cases.GetSize(); ++i) {
        CCase* c = m_cases.GetCase(i);
        if (!c->IsIncludeRev(m_pConditionList))
            continue;
        c->SetCFID(cf->m_nNumber);
        c->m_dC = cf->m_dC;
        c->m_dFai = cf->m_dFai;
        ComputeCase(c, GetSliceList(i));
    }
    {
        CFlagGuard updating(m_bUpdating);
        FillCaseGrid();
    }
    MarkModified();
}

// Compares addresses, not names, so it finds a case if the list passed to the selection still
// holds the same objects; otherwise it gives -1 and the caller skips the case.
int CCalcReverseDlg::SliceIndexOf(const CCase* c) const {
    for (int i = 0; i < m_cases.GetSize(); ++i)
        if (m_cases.GetCase(i) == c)
            return i;
    return -1;
}

void CCalcReverseDlg::OnCalcSelected() {
    SCF* cf = CurrentRecordToCompute();
    if (!cf)
        return;
    if (CalcDialogs().selectCalcCase) {
        // Starts with all cases of the dialog; after IDOK it holds the chosen ones, already bound
        // to the record, so ComputeCase can run on them directly.
        CCaseArray chosen;
        for (int i = 0; i < m_cases.GetSize(); ++i)
            chosen.Add(m_cases.GetCase(i));
        if (CalcDialogs().selectCalcCase(&chosen, cf, m_pConditionList) == IDOK) {
            for (int i = 0; i < chosen.GetSize(); ++i) {
                const int idx = SliceIndexOf(chosen.GetCase(i));
                if (idx >= 0)
                    ComputeCase(m_cases.GetCase(idx), GetSliceList(idx));
            }
        }
        CFlagGuard updating(m_bUpdating);
        FillCaseGrid();
    }
    MarkModified();
}

// Opens the result list of the site. The list works on the same condition list, so the record grid
// is filled again afterwards.
void CCalcReverseDlg::OnResultList() {
    if (!CalcDialogs().resultList)
        return;
    CalcDialogs().resultList(m_site, 0);
    if (m_pConditionList)
        m_pConditionList->DisposeCFlist();
    FillRecordGrid();
}

void CCalcReverseDlg::OnBack() {
    // Moves the temporary results collected by ComputeCase into the site's results before the
    // dialog closes.
    MergeCalcResTemp(m_site, m_pConditionList, TRUE);
    m_nNextStep = 0;
    accept();
}

QPushButton* CCalcReverseDlg::Button(int id) const {
    switch (id) {
    case IDC_C_FROM_H:
        return m_pCFromH;
    case IDC_REGISTER:
        return m_pRegister;
    case IDC_CALC_ALL:
        return m_pCalcAll;
    case IDC_CALC_SELECTED:
        return m_pCalcSelected;
    case IDC_DELETE_RECORD:
        return m_pDeleteRecord;
    case IDC_RESULT_LIST:
        return m_pResultList;
    case IDC_BACK:
        return m_pBack;
    default:
        // An id that belongs to none of the dialog's buttons gives null, so callers need to check.
        return nullptr;
    }
}

bool CCalcReverseDlg::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a value field goes on to "リストへ登録".
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<CZ_Edit*>(watched)) {
            m_pRegister->setFocus();
            // Consumes the key; passed on, Enter could press the dialog's default button and open
            // the result list.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
