/*
 * Computes the safety factor and the required restraining force of a set of cases and shows those
 * of the main window's active case, whose planned safety factor can be edited in place. SetData
 * comes first, then DoModalStep, which fills the dialog, runs it and returns the next step. An
 * edit writes the planned factor into the active case, recomputes that case with its own slice
 * list and shows the results again. Cases and slice lists are paired by index, so neither may be
 * reordered alone. Cleanup ends the session by dropping both and restoring the rounding setting.
 */
#include "CalcSafetyRateSimpleDlg.h"

#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcResList.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "SliceList.h"
#include "UnitFilter.h"
#include "Z_Edit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {
// Compared exactly in IsPresent, so a value merely close to this magnitude still counts as a
// result.
constexpr double kNoValue = 9.0e32;

// Present: anything but the missing-value markers of either sign.
bool IsPresent(double v) {
    return std::fabs(v) != kNoValue;
}

CMainFrame* MainWindow() {
    return CMainFrame::FindMainFrame();
}

const QString kFsCaption = QStringLiteral("安全率 (Fs) の計算結果");
const QString kPFsCaption = QStringLiteral("計画安全率 (p.Fs)");
const QString kPrCaption = QStringLiteral("抑止力 (Pr) の計算結果");
} // namespace

// AddLabel and AddEdit enter each control in m_controls under its id, and the later code finds it
// only through that map. Edit(id) can therefore be used here only after the matching AddEdit call.
// The widgets belong to their Qt parents, not to the map.
CCalcSafetyRateSimpleDlg::CCalcSafetyRateSimpleDlg(CSite& resultSite, QWidget* parent)
    : QDialog(parent), m_site(resultSite) {
    setWindowTitle(QStringLiteral("安全率の計算結果"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddLabel(IDC_METHOD, this));

    auto* site = new QGroupBox(QStringLiteral("現場情報"), this);
    auto* siteLayout = new QGridLayout(site);
    const std::pair<int, const char*> siteRows[] = {{IDC_SITE_NAME, "現 場 名 ："},
                                                    {IDC_LINE_NAME, "測 線 名 ："},
                                                    {IDC_NOTE, "備     考 ："},
                                                    {IDC_CASE_NAME, "ケース名 ："}};
    int row = 0;
    for (const auto& [id, caption] : siteRows) {
        siteLayout->addWidget(new QLabel(QString::fromUtf8(caption), site), row, 0);
        // The row number advances in this second call, so a caption and its value share one grid
        // row.
        siteLayout->addWidget(AddLabel(id, site), row++, 1);
    }
    layout->addWidget(site);

    auto* results = new QGridLayout;
    results->addWidget(new QLabel(QStringLiteral("<常時>"), this), 0, 0);
    results->addWidget(new QLabel(kFsCaption, this), 1, 0);
    results->addWidget(AddEdit(IDC_FS, this), 1, 1);
    results->addWidget(new QLabel(kPFsCaption, this), 2, 0);
    results->addWidget(AddEdit(IDC_PFS, this), 2, 1);
    results->addWidget(new QLabel(kPrCaption, this), 3, 0);
    results->addWidget(AddEdit(IDC_PR, this), 3, 1);
    results->addWidget(AddLabel(IDC_PR_UNIT, this), 3, 2);
    results->addWidget(new QLabel(QStringLiteral("<地震時>"), this), 4, 0);
    results->addWidget(AddLabel(IDC_FS_QUAKE_CAPTION, this), 5, 0);
    results->addWidget(AddEdit(IDC_FS_QUAKE, this), 5, 1);
    results->addWidget(AddLabel(IDC_PFS_QUAKE_CAPTION, this), 6, 0);
    results->addWidget(AddEdit(IDC_PFS_QUAKE, this), 6, 1);
    results->addWidget(AddLabel(IDC_PR_QUAKE_CAPTION, this), 7, 0);
    results->addWidget(AddEdit(IDC_PR_QUAKE, this), 7, 1);
    results->addWidget(AddLabel(IDC_PR_QUAKE_UNIT, this), 7, 2);
    layout->addLayout(results);

    for (int id : {IDC_FS, IDC_PR, IDC_FS_QUAKE, IDC_PR_QUAKE})
        Edit(id)->setReadOnly(true);
    // the planned safety factors can be entered once their state has a safety factor
    for (int id : {IDC_PFS, IDC_PFS_QUAKE}) {
        // Accepts 0 to 99.999, and an emptied field reads as DVK_NODATA. The field stays disabled
        // until ShowResults finds a safety factor for its state.
        Edit(id)->SetFormat(CZ_Edit::TypeReal, 3, 0.0, 99.999);
        Edit(id)->SetEmptyValue(DVK_NODATA);
        Edit(id)->Enable(false);
    }
    // The argument is the state index that OnPlanFsChanged expects: 0 for ordinary, 1 for seismic.
    connect(Edit(IDC_PFS), &CZ_Edit::valueChanged, this, [this] { OnPlanFsChanged(0); });
    connect(Edit(IDC_PFS_QUAKE), &CZ_Edit::valueChanged, this, [this] { OnPlanFsChanged(1); });

    auto* buttons = new QHBoxLayout;
    m_pPrint = new QPushButton(QStringLiteral("印刷"), this);
    // In a QDialog an auto-default button is pressed by Enter. Switching that off on both buttons
    // leaves Enter to the focus movement installed below.
    m_pPrint->setAutoDefault(false);
    m_controls[IDC_PRINT] = m_pPrint;
    connect(m_pPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setAutoDefault(false);
    m_controls[IDC_CLOSE] = close;
    connect(close, &QPushButton::clicked, this, [this] { OnClose(); });
    buttons->addStretch();
    buttons->addWidget(m_pPrint);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    InstallEnterMovesFocus(this);
}

// Covers a dialog destroyed without passing through done; after done the call has no effect.
CCalcSafetyRateSimpleDlg::~CCalcSafetyRateSimpleDlg() {
    Cleanup();
}

QLabel* CCalcSafetyRateSimpleDlg::AddLabel(int id, QWidget* parent) {
    auto* label = new QLabel(parent);
    m_controls[id] = label;
    return label;
}

CZ_Edit* CCalcSafetyRateSimpleDlg::AddEdit(int id, QWidget* parent) {
    auto* edit = new CZ_Edit(parent);
    m_controls[id] = edit;
    return edit;
}

QWidget* CCalcSafetyRateSimpleDlg::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// Gives null for an unknown id and for a label's id alike. ControlText relies on this to try the
// edit first and the label next; the other callers use the result unchecked and must pass an id
// made by AddEdit.
CZ_Edit* CCalcSafetyRateSimpleDlg::Edit(int id) const {
    return qobject_cast<CZ_Edit*>(Control(id));
}

QString CCalcSafetyRateSimpleDlg::ControlText(int id) const {
    if (const CZ_Edit* edit = Edit(id))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(Control(id)))
        return label->text();
    return {};
}

// A null array leaves the dialog with no cases. The case shown comes from the main window and not
// from the array, so the two can differ; OnPlanFsChanged looks for it among the cases before
// computing. Without an active case the method kinds keep their previous values.
void CCalcSafetyRateSimpleDlg::SetData(CCaseArray* cases, CConditionList* conditions) {
    m_cases.RemoveAll();
    for (int i = 0; cases && i < cases->GetSize(); ++i)
        m_cases.Add(cases->GetCase(i));
    m_pConditionList = conditions;
    CMainFrame* frame = MainWindow();
    m_pActiveCase = frame ? frame->GetActiveCase() : nullptr;
    if (m_pActiveCase) {
        m_nCalcKind = m_pActiveCase->m_nCalcKind;
        m_nTansuiType = m_pActiveCase->m_nPonding;
        m_nJanbuType = m_pActiveCase->m_nJanbuType;
        m_nShinJanbuType = m_pActiveCase->m_nShinJanbuType;
        // Reduced to a yes or no: a GetQuake of 1 or 2 gives 1 and shows the seismic fields, 0
        // hides them.
        m_bQuake = m_pActiveCase->GetQuake() != 0 ? 1 : 0;
    }
}

// OnInitDialog is called here by hand, so the cases are computed before the modal loop starts. The
// result is -1 after OnClose and stays 0 when the dialog ends another way, for instance with Esc.
int CCalcSafetyRateSimpleDlg::DoModalStep() {
    m_nNextStep = 0;
    OnInitDialog();
    RunCalcModal(this);
    return m_nNextStep;
}

void CCalcSafetyRateSimpleDlg::OnInitDialog() {
    // The returned value is kept for Cleanup, and m_bOpen records that there is now something to
    // restore.
    m_nRoundState = CUnitFilter::EnableRoundValue(CUnitFilter::IsEnableRoundValue());
    m_bOpen = true;
    Edit(IDC_FS)->SetDecimals(CUnitFilter::ValidDigit(13));
    Edit(IDC_FS_QUAKE)->SetDecimals(CUnitFilter::ValidDigit(13));
    Edit(IDC_PFS)->SetDecimals(CUnitFilter::ValidDigit(14));
    Edit(IDC_PFS_QUAKE)->SetDecimals(CUnitFilter::ValidDigit(14));
    Edit(IDC_PR)->SetDecimals(CUnitFilter::ValidDigit(25));
    Edit(IDC_PR_QUAKE)->SetDecimals(CUnitFilter::ValidDigit(25));
    m_pPrint->setEnabled(static_cast<bool>(CalcDialogs().resultList));
    // Must come before the loop, which takes the slice list at the same index as the case.
    PrepareSliceLists(m_cases, m_sliceLists, m_pConditionList);
    for (int i = 0; i < m_cases.GetSize(); ++i) {
        TakeBoundRecord(m_cases.GetCase(i), m_pConditionList);
        ComputeCase(m_cases.GetCase(i), m_sliceLists[static_cast<size_t>(i)].get());
    }
    ShowResults();
}

void CCalcSafetyRateSimpleDlg::ComputeCase(CCase* pCase, CSliceList* slices) {
    ComputeCaseFsPr(m_site, pCase, slices, m_pConditionList);
}

void CCalcSafetyRateSimpleDlg::ShowResults() {
    auto label = [this](int id) { return static_cast<QLabel*>(Control(id)); };
    label(IDC_METHOD)
        ->setText(QStringLiteral("安定計算 (%1)")
                      .arg(CCalcDriver::CalcNameFromID(m_nCalcKind, m_nTansuiType, m_nJanbuType,
                                                       m_nShinJanbuType)));
    // Every refresh first resets the results to a disabled dash, so a value that has become
    // missing does not leave its old number behind.
    for (int id : {IDC_FS, IDC_PR, IDC_FS_QUAKE, IDC_PR_QUAKE}) {
        Edit(id)->Enable(false);
        Edit(id)->SetText(QStringLiteral("-"));
    }
    // the p.Fs field being typed in keeps its text: rewriting it would put the cursor after a
    // padded value and block the next keystroke
    const int typedId = m_nTypedState == 0 ? IDC_PFS : m_nTypedState == 1 ? IDC_PFS_QUAKE : -1;
    for (int id : {IDC_PFS, IDC_PFS_QUAKE})
        if (id != typedId)
            Edit(id)->SetText(QString());
    const QString unit = CUnitFilter::IsEnableSIUnit() ? QStringLiteral("(kN/m)") : QStringLiteral("(tf/m)");
    label(IDC_PR_UNIT)->setText(unit);
    label(IDC_PR_QUAKE_UNIT)->setText(m_bQuake ? unit : QString());
    if (m_pConditionList) {
        label(IDC_SITE_NAME)->setText(m_pConditionList->m_strSiteName);
        label(IDC_LINE_NAME)->setText(m_pConditionList->m_strLineName);
        label(IDC_NOTE)->setText(m_pConditionList->m_strNote);
    }
    CCase* c = m_pActiveCase;
    label(IDC_CASE_NAME)->setText(c ? c->GetCaseName() : QString());
    if (c) {
        // Fs enables the state's p.Fs; Fs and Pr are rounded as the unit settings say
        struct State {
            double fs, pfs, pr;
            int idFs, idPFs, idPr;
        };
        const State states[2] = {
            {c->m_dFs, c->m_dPlanFs, c->m_dPr, IDC_FS, IDC_PFS, IDC_PR},
            {c->m_dFsQuake, c->m_dPlanFsQuake, c->m_dPrQuake, IDC_FS_QUAKE, IDC_PFS_QUAKE, IDC_PR_QUAKE}};
        // Each value is tested by itself. A state with Fs but no Pr shows its Fs, opens its p.Fs
        // field and keeps the dash for Pr. The item numbers 13 and 25 match those used for the
        // decimals in OnInitDialog, so rounding and display agree.
        for (const State& s : states) {
            if (IsPresent(s.fs)) {
                Edit(s.idFs)->SetText(CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(s.fs, 13), 13));
                Edit(s.idFs)->Enable(true);
                Edit(s.idPFs)->Enable(true);
            }
            if (IsPresent(s.pfs) && s.idPFs != typedId)
                Edit(s.idPFs)->SetValue(s.pfs);
            if (IsPresent(s.pr)) {
                Edit(s.idPr)->SetText(CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(s.pr, 25), 25));
                Edit(s.idPr)->Enable(true);
            }
        }
    }
    label(IDC_FS_QUAKE_CAPTION)
        ->setText(m_bQuake ? kFsCaption : QStringLiteral("(本ケースでは考慮しません)"));
    label(IDC_PR_QUAKE_CAPTION)->setText(m_bQuake ? kPrCaption : QString());
    label(IDC_PFS_QUAKE_CAPTION)->setText(m_bQuake ? kPFsCaption : QString());
    for (int id : {IDC_FS_QUAKE, IDC_PFS_QUAKE, IDC_PR_QUAKE})
        Control(id)->setVisible(m_bQuake != 0);
}

// Stores the entered p.Fs in the active case, then recomputes and redisplays it. Nothing happens
// without an active case.
void CCalcSafetyRateSimpleDlg::OnPlanFsChanged(int state) {
    CCase* c = m_pActiveCase;
    if (!c)
        return;
    double value = Edit(state == 0 ? IDC_PFS : IDC_PFS_QUAKE)->GetValue();
    const double fs = state == 0 ? c->m_dFs : c->m_dFsQuake;
    // An entry of 0 or an emptied field is stored as DVK_NODATA, and so is any entry for a state
    // without a safety factor. Typing 1.2 for the ordinary state with Fs present stores 1.2 in
    // m_dPlanFs.
    if (!(value > 0.0) || !IsPresent(fs))
        value = DVK_NODATA;
    (state == 0 ? c->m_dPlanFs : c->m_dPlanFsQuake) = value;
    for (int i = 0; i < m_cases.GetSize(); ++i) {
        // The case is matched by pointer, and its index selects the slice list prepared for it.
        if (m_cases.GetCase(i) == c) {
            ComputeCase(c, m_sliceLists[static_cast<size_t>(i)].get());
            // Set only around this refresh, so that the field being typed in is left alone. Back
            // at -1, a later refresh rewrites both p.Fs fields.
            m_nTypedState = state;
            ShowResults();
            m_nTypedState = -1;
            return;
        }
    }
    AfxMessageBox(QStringLiteral("情報が取得できませんので計算できません。"), MB_OK);
}

void CCalcSafetyRateSimpleDlg::OnClose() {
    MergeCalcResTemp(m_site, m_pConditionList, TRUE);
    // Set before done, since DoModalStep returns this value once the modal run is over.
    m_nNextStep = -1;
    done(IDOK);
}

void CCalcSafetyRateSimpleDlg::OnPrint() {
    // The same test enables the print button in OnInitDialog; here it keeps an empty callback from
    // being called.
    if (CalcDialogs().resultList)
        CalcDialogs().resultList(m_site, 0);
}

// QDialog's accept and reject both end in done, so Esc and the window's close button release the
// data as OnClose does.
void CCalcSafetyRateSimpleDlg::done(int r) {
    QDialog::done(r);
    Cleanup();
}

void CCalcSafetyRateSimpleDlg::Cleanup() {
    // The flag lets the work run once per opening. A second call, such as the destructor's after
    // done, would otherwise set the rounding back again over a change made in the meantime.
    if (!m_bOpen)
        return;
    m_bOpen = false;
    m_cases.RemoveAll();
    m_sliceLists.clear();
    CUnitFilter::EnableRoundValue(m_nRoundState);
}
