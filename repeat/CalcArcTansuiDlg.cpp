/*
 * Calculates a slope for a series of ponding levels, rising and falling, and lists for each level
 * the smallest Fs and the largest restraining force. SetData must come first: it binds the
 * caller's CTansuiArc, which holds the levels and results, to the dialog's own copy of the case.
 * OnCalcStart and LoadResultFile bring results into that object, and changed calculation
 * conditions drop them through ClearResults. The grid is then rebuilt by InitResultGrid, which
 * sets the rows for the chosen direction, followed by FillResultGrid, which writes into those
 * rows. The destructor hands the CTansuiArc back to the case it was bound to before.
 */
#include "CalcArcTansuiDlg.h"

#include "Archive.h"
#include "AtomicFile.h"
#include "CalcArcTansuiInfoDlg.h"
#include "CalcDialogs.h"
#include "CalcLibDlg.h"
#include "CalcRepeatedArcDlg.h"
#include "Case.h"
#include "CmdTarget.h"
#include "ConditionList.h"
#include "FormatValueStr.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "RepeatCaseDlgs.h"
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
#include <Tansui.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

// Raised to 1 just for the duration of a print or Word request and read through
// GetTansuiTablePrintItem.
int g_bTansuiTablePrint = 0;

// Only item 5 depends on the flag; any other item gives 0.
int GetTansuiTablePrintItem(int item) {
    return item == 5 ? g_bTansuiTablePrint : 0;
}

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QString kCaption = QStringLiteral("湛水斜面計算");

// A static inside the function is created on first use, so it does not depend on the order in
// which globals are initialised. While it is empty, AskPath opens the file dialog itself.
CCalcArcTansuiDlg::PathDialog& PathDialogSlot() {
    static CCalcArcTansuiDlg::PathDialog fn;
    return fn;
}

// While this is empty, OnArcInfo runs the arc dialog modally; otherwise the installed function
// receives the prepared dialog instead.
CCalcArcTansuiDlg::InfoRunner& InfoRunnerSlot() {
    static CCalcArcTansuiDlg::InfoRunner fn;
    return fn;
}

// An empty string means that no file was chosen, and both callers then do nothing. An installed
// path function replaces the file dialog completely, so the filter and default suffix below do not
// apply to its answer.
QString AskPath(bool save, const QString& folder) {
    if (PathDialogSlot())
        return PathDialogSlot()(save, folder);
    const QString filter = QStringLiteral("WaterTreatment ResultFile for Merolith (*.dwr)");
    QFileDialog dlg(nullptr, QString(), folder, filter);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while loading is limited to existing
    // files.
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("dwr"));
    return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front()
                                                                             : QString();
}

// A path typed without an extension is saved with ".dwr".
QString WithExtension(const QString& path) {
    // The suffix is whatever follows the last dot: "result" becomes "result.dwr", but "case1.5"
    // already counts as having an extension and stays as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".dwr") : path;
}

// Each override has to be matched by one restore, so fn must return normally; LoadResultFile
// therefore handles archive exceptions inside its own fn.
template <typename Fn> void WithWaitCursor(Fn fn) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    fn();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

// Returns the function that was installed before, so that a caller can put it back afterwards.
CCalcArcTansuiDlg::PathDialog CCalcArcTansuiDlg::SetPathDialog(PathDialog fn) {
    PathDialog previous = std::move(PathDialogSlot());
    PathDialogSlot() = std::move(fn);
    return previous;
}

// Works like SetPathDialog: the previous runner is handed back for a later restore, and an empty
// one brings the modal dialog back.
CCalcArcTansuiDlg::InfoRunner CCalcArcTansuiDlg::SetInfoRunner(InfoRunner fn) {
    InfoRunner previous = std::move(InfoRunnerSlot());
    InfoRunnerSlot() = std::move(fn);
    return previous;
}

// Only the widgets and the default confirmation text are set up here; anything that depends on a
// case waits for SetData.
CCalcArcTansuiDlg::CCalcArcTansuiDlg(QWidget* parent) : QDialog(parent) {
    m_strConfirm = CCalcLibDlg::DefaultConfirmMessage();
    BuildLayout();
}

CCalcArcTansuiDlg::~CCalcArcTansuiDlg() {
    // The key scope refers to the key inside the caller's arc case, so it is released here
    // explicitly, before the members are destroyed.
    m_pFrameScope.reset();
    m_pKeyScope.reset();
    // The case copy dies with this dialog, so the CTansuiArc must not keep pointing at it. The
    // pointer is put back only if it still refers to this copy; a binding made by someone else in
    // the meantime is left alone.
    if (m_pTansuiArc) {
        m_pTansuiArc->m_nDialogOpen = 0;
        // the object draws its chosen level over the case it was bound to before
        if (m_pTansuiArc->m_pCase == m_pCase.get())
            m_pTansuiArc->m_pCase = m_pBoundCase;
    }
}

// Buttons are found by the object names given in BuildLayout. Callers use the result without a
// test, so a name changed there has to be changed in UpdateControls as well.
QPushButton* CCalcArcTansuiDlg::Button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void CCalcArcTansuiDlg::BuildLayout() {
    setWindowTitle(QStringLiteral("自動計算－湛水斜面計算"));
    setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(this);
    m_pCaseGrid = CreateRepeatCaseGrid(this);
    top->addWidget(m_pCaseGrid);

    // Creates a button whose click calls the given member function; the name becomes the object
    // name that Button() searches for.
    auto button = [this](const char* name, const QString& caption, void (CCalcArcTansuiDlg::*fn)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, Enter pressed elsewhere in the dialog could trigger one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
        return b;
    };
    auto* settings = new QGroupBox(QStringLiteral("計算条件の設定"), this);
    auto* sg = new QGridLayout(settings);
    // Row i of this table gives both the button and the label m_pTexts[i] beside it. UpdateTexts
    // fills the labels by the same index, so reordering the rows means reordering the texts there.
    const struct {
        const char* name;
        const char* caption;
        void (CCalcArcTansuiDlg::*fn)();
    } settingButtons[] = {{"strength", "すべり面強度", &CCalcArcTansuiDlg::OnStrength},
                          {"crack", "亀裂の設定", &CCalcArcTansuiDlg::OnCrack},
                          {"arcLimits", "円弧の制限範囲", &CCalcArcTansuiDlg::OnArcLimits}};
    for (int i = 0; i < 3; ++i) {
        sg->addWidget(button(settingButtons[i].name, QString::fromUtf8(settingButtons[i].caption),
                             settingButtons[i].fn),
                      i, 0);
        m_pTexts[i] = new QLabel(settings);
        sg->addWidget(m_pTexts[i], i, 1);
    }
    sg->addWidget(new QLabel(QStringLiteral("計算式と計算方法"), settings), 3, 0);
    m_pTexts[3] = new QLabel(settings);
    sg->addWidget(m_pTexts[3], 3, 1);
    sg->addWidget(button("calcStart", QStringLiteral("計算開始"), &CCalcArcTansuiDlg::OnCalcStart), 4, 0);
    top->addWidget(settings);

    auto* results = new QGroupBox(QStringLiteral("計算結果表示"), this);
    auto* rv = new QVBoxLayout(results);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(
        button("resultFilter", QStringLiteral("結果表示条件"), &CCalcArcTansuiDlg::OnResultFilter));
    m_pTexts[4] = new QLabel(results);
    filterRow->addWidget(m_pTexts[4], 1);
    filterRow->addWidget(button("drawStyle", QStringLiteral("作図設定"), &CCalcArcTansuiDlg::OnDrawStyle));
    rv->addLayout(filterRow);
    auto* radios = new QHBoxLayout;
    const char* radioCaptions[] = {"上昇時 計算結果", "下降時 計算結果"};
    for (int i = 0; i < 2; ++i) {
        m_pRadio[i] = new QRadioButton(QString::fromUtf8(radioCaptions[i]), results);
        m_pRadio[i]->setObjectName(i == 0 ? QStringLiteral("rising") : QStringLiteral("falling"));
        // The clicked signal is not sent by setChecked, so OnDirectionChanged can set the radio
        // button itself without being called again.
        connect(m_pRadio[i], &QRadioButton::clicked, this, [this, i] { OnDirectionChanged(i); });
        radios->addWidget(m_pRadio[i]);
    }
    radios->addStretch(1);
    rv->addLayout(radios);
    m_pResultGrid = new CSpreadSheet7(results);
    // The level itself, then Fs and restraining force for the normal state and the same two for
    // the earthquake state.
    m_pResultGrid->SetMaxCols(5);
    m_pResultGrid->SetMaxRows(0);
    // The grid reports the cell being left and the one being entered; only the new cell matters
    // for the level that is drawn.
    connect(m_pResultGrid, &CSpreadSheet7::leaveCell, this,
            [this](long, long, long newCol, long newRow, bool*) { OnGridLeaveCell(newCol, newRow); });
    rv->addWidget(m_pResultGrid, 1);
    // The hints take the place of the grid as long as there are no results; UpdateControls
    // switches between them.
    m_pHint1 = new QLabel(QStringLiteral("上記のボタンを使って、条件を設定してから"), results);
    m_pHint2 = new QLabel(QStringLiteral("[計算開始]ボタンを押してください。"), results);
    rv->addWidget(m_pHint1);
    rv->addWidget(m_pHint2);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(button("arcInfo", QStringLiteral("円弧情報"), &CCalcArcTansuiDlg::OnArcInfo));
    levelRow->addWidget(button("correlation", QStringLiteral("相関図"), &CCalcArcTansuiDlg::OnCorrelation));
    levelRow->addStretch(1);
    rv->addLayout(levelRow);
    top->addWidget(results, 1);

    auto* groups = new QHBoxLayout;
    auto* method = new QGroupBox(QStringLiteral("計算式と計算方法"), this);
    (new QVBoxLayout(method))
        ->addWidget(button("conditions", QStringLiteral("条件設定"), &CCalcArcTansuiDlg::OnConditions));
    groups->addWidget(method);
    auto* files = new QGroupBox(QStringLiteral("計算結果ファイル"), this);
    auto* fl = new QVBoxLayout(files);
    fl->addWidget(button("saveResult", QStringLiteral("結果ﾌｧｲﾙ保存"), &CCalcArcTansuiDlg::OnSaveResultFile));
    fl->addWidget(button("loadResult", QStringLiteral("結果ﾌｧｲﾙ読込"), &CCalcArcTansuiDlg::OnLoadResultFile));
    groups->addWidget(files);
    auto* output = new QGroupBox(QStringLiteral("出力"), this);
    auto* ol = new QVBoxLayout(output);
    ol->addWidget(button("cadExport", QStringLiteral("水位線CAD出力"), &CCalcArcTansuiDlg::OnCadExport));
    ol->addWidget(button("printTable", QStringLiteral("結果表印刷"), &CCalcArcTansuiDlg::OnPrintTable));
    ol->addWidget(button("wordOutput", QStringLiteral("Word出力"), &CCalcArcTansuiDlg::OnWordOutput));
    QPushButton* copy = button("copy", QStringLiteral("コピー"), &CCalcArcTansuiDlg::OnCopyToClipboard);
    copy->setToolTip(QStringLiteral("データをクリップボードにコピー"));
    ol->addWidget(copy);
    groups->addWidget(output);
    top->addLayout(groups);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    // Closing rejects the dialog, so DoModal then gives IDCANCEL. That does not undo a
    // calculation, because the results are already in the CTansuiArc.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close, 0, Qt::AlignRight);
    resize(620, 760);
}

// Anything but OK counts as a refusal.
bool CCalcArcTansuiDlg::ConfirmClear() const {
    return DvkMessageBox(m_strConfirm, kCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

CCase* CCalcArcTansuiDlg::SetData(CCase* pCase, CConditionList* list, CTansuiArc* tansui,
                                  CRepeatList* repeatList, QWidget* view, CCmdTarget* target) {
    // The calculation kind is set on the copy, so the caller's case keeps its own.
    m_pCase = std::make_unique<CCase>(*pCase);
    m_pCase->m_nCalcKind = CALC_PONDING;
    m_pTansuiArc = tansui;
    // Remembered before the pointer is replaced, so that the destructor can restore it.
    m_pBoundCase = tansui->m_pCase;
    tansui->m_pCase = m_pCase.get();
    tansui->m_pConditionList = list;
    // This receives the command target and not the widget; OnCadExport later sends its message to
    // it.
    tansui->m_pView = target;
    tansui->m_nDialogOpen = 1;
    m_pArcCase = tansui->m_pArcCase;
    // Points into the arc case, so a change made through m_pKey takes effect there at once.
    m_pKey = &m_pArcCase->GetKey();
    m_pKey->m_nBackCalc = m_pArcCase->m_nBackCalc;
    // the arcs of this calculation carry no back-calculated values: their filters would hide them all
    m_pKeyScope = std::make_unique<CRepeateKeyScope>(m_pKey, 0, -1);
    m_pCondList = list;
    m_pRepeatList = repeatList;
    m_pView = view;
    m_pTarget = target;
    // Without results there is nothing to lose and no question is asked. If the user declines, the
    // old results stay and the stored set ID is not updated, so the arc case still counts as
    // changed the next time.
    if (m_pArcCase->IsChangeActiveRepset()) {
        // results of another centre range set are cleared only when the user agrees
        if (tansui->IsResult() <= 0 || ConfirmClear()) {
            tansui->ClearResult();
            m_pArcCase->SetCurRepsetID();
        }
    }
    // The arc set must refer to the case copy before KeisanJouken derives the calculation
    // conditions from it. Without a repeat list or an active set this is skipped.
    if (CArcSetRadius* set = repeatList ? repeatList->GetActiveArcset(m_pArcCase) : nullptr) {
        set->SetDataPtr(m_pCase.get(), list, m_pArcCase, repeatList);
        tansui->KeisanJouken(set);
    }
    // The dialog remains the owner of the copy; the pointer is valid only while the dialog lives.
    return m_pCase.get();
}

// Also answers false before SetData has supplied the CTansuiArc.
bool CCalcArcTansuiDlg::HasResults() const {
    return m_pTansuiArc && m_pTansuiArc->IsResult() > 0;
}

// Without results the condition dialog comes first, and anything but 1 from it gives false, which
// makes DoModal end without showing this dialog. The direction is set to rising before the grid is
// prepared, because the row count and the values depend on it.
bool CCalcArcTansuiDlg::OnInitDialog() {
    if (!HasResults() && m_pTansuiArc->ShowTansuiJoukenDlg() != 1)
        return false;
    RepeatCheckStrengthSetting(m_pArcCase, m_pCondList);
    FillCaseGrid();
    UpdateTexts();
    m_nDirection = 0;
    m_pRadio[0]->setChecked(true);
    InitResultGrid();
    FillResultGrid();
    UpdateControls();
    // Draws the first level with no result column chosen; OnGridLeaveCell explains the column
    // numbering.
    ShowWaterLevel(0, -1);
    if (m_pResultGrid->GetMaxRows() > 0)
        m_pResultGrid->SetActiveCell(1, 1);
    return true;
}

int CCalcArcTansuiDlg::DoModal() {
    if (!OnInitDialog())
        return IDCANCEL;
    const int result = RunCalcModal(this) == QDialog::Accepted ? IDOK : IDCANCEL;
    // Released as soon as the dialog closes, so the key and the frame are back to normal even if
    // the dialog object lives on. The same resets in the destructor then have no effect.
    m_pFrameScope.reset();
    m_pKeyScope.reset();
    m_pTansuiArc->m_nDialogOpen = 0;
    return result;
}

// A case may have no active water level, which is shown as "-"; without a topography the cell is
// simply not written.
void CCalcArcTansuiDlg::FillCaseGrid() {
    m_pCaseGrid->SetText(1, 1, m_pCase->GetCaseName());
    if (const CShape* topo = m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pCondList))
        m_pCaseGrid->SetText(2, 1, topo->GetName());
    const CShape* water = m_pCase->GetActiveShape(SHAPE_WATERLEVEL, m_pCondList);
    m_pCaseGrid->SetText(3, 1, water ? water->GetName() : QStringLiteral("-"));
}

QString CCalcArcTansuiDlg::GetFilterText() const {
    return RepeatFilterList(m_pKey);
}

QString CCalcArcTansuiDlg::GetFormulaText() const {
    // Even codes are the standard water surface method and odd ones the fill dam method, with two
    // entries for each formula: code 3 is the modified Fellenius formula with the fill dam method.
    // The clamp keeps an unexpected code inside the table, so 7 would show the last name.
    static const char* const names[] = {"Fellenius法 - 基準水面法",
                                        "Fellenius法 - フィルダム法",
                                        "修正Fellenius法 - 基準水面法",
                                        "修正Fellenius法 - フィルダム法",
                                        "修正Fellenius法(道路土工) - 基準水面法",
                                        "修正Fellenius法(道路土工) - フィルダム法"};
    const CTansuiData* d = m_pTansuiArc->GetTansuiData();
    QString text = QString::fromUtf8(names[std::clamp(d->GetMethodCode(), 0, 5)]);
    if (d->IsQuake())
        text += QStringLiteral("（地震時考慮）");
    text += QStringLiteral("\n計算方法 - ");
    // Method 0 is the residual ratio of pore pressure; any other value is shown as the residual
    // water level line.
    text += d->GetCalcMethod() == 0 ? QStringLiteral("残留間隙水圧の残留率を設定")
                                    : QStringLiteral("残留水位ラインを設定");
    return text;
}

QString CCalcArcTansuiDlg::GetCrackText() const {
    return RepeatCrackText(m_pArcCase);
}

QString CCalcArcTansuiDlg::GetStrengthText() const {
    return RepeatStrengthText(m_pArcCase, m_pCondList);
}

QString CCalcArcTansuiDlg::GetRangeText() const {
    return m_pKey->GetHyoujiRangeXY();
}

// All five texts are rebuilt from the current settings, so this can be called after any change
// without knowing which one it was.
void CCalcArcTansuiDlg::UpdateTexts() {
    m_strStrength = GetStrengthText();
    m_strCrack = GetCrackText();
    m_strRange = GetRangeText();
    m_strFormula = GetFormulaText();
    m_strFilter = GetFilterText();
    m_pTexts[0]->setText(m_strStrength);
    m_pTexts[1]->setText(m_strCrack);
    m_pTexts[2]->setText(m_strRange);
    m_pTexts[3]->setText(m_strFormula);
    m_pTexts[4]->setText(m_strFilter);
}

// With full false only the case itself is checked; the strengths are needed just before a
// calculation.
bool CCalcArcTansuiDlg::CheckCalcData(bool full) {
    if (!RepeatCheckCase(m_pCase.get(), m_pCondList, m_pArcCase, m_pRepeatList))
        return false;
    if (!full)
        return true;
    // Types 4 and 5 use entries 0 and 1 of the specified strengths. The index is formed for any
    // type but used only after the type test has passed, so type 2 never reaches the arrays with
    // -2.
    auto missing = [this](int type) {
        const int k = type - 4;
        return (type == 4 || type == 5) &&
               (!IsValidValue(m_pCondList->m_dSpecC[k]) || !IsValidValue(m_pCondList->m_dSpecFai[k]));
    };
    if (missing(m_pArcCase->m_nStrengthType)) {
        AfxMessageBox(
            QStringLiteral("すべり面強度が正しく設定されていません。[すべり面強度] にて確認してください。"),
            MB_OK);
        return false;
    }
    const int crack = m_pArcCase->m_nCrackStrength;
    // The crack's strength matters only while the crack is switched on, and only types 4 and 5
    // take it from the condition list.
    if (m_pArcCase->m_nCrackOn == 1 && (crack == 4 || crack == 5) &&
        (!IsValidValue(m_pCondList->m_dCrackC[crack - 4]) ||
         !IsValidValue(m_pCondList->m_dCrackFai[crack - 4]))) {
        AfxMessageBox(
            QStringLiteral("亀裂部分の強度が正しく設定されていません。[亀裂の設定] にて確認してください。"),
            MB_OK);
        return false;
    }
    return true;
}

void CCalcArcTansuiDlg::OnCalcStart() {
    if (!CheckCalcData(true) || !RepeatCheckGammaW())
        return;
    CArcSetRadius* set = m_pRepeatList->GetActiveArcset(m_pArcCase);
    // Renews the conditions from the active arc set right before the run. A result of 0 or less
    // means that no ponding level is set, and nothing has been cleared at this point.
    if (m_pTansuiArc->KeisanJouken(set) <= 0) {
        AfxMessageBox(QStringLiteral("湛水位が設定されていません。[条件設定] にて確認してください。"), MB_OK);
        return;
    }
    // Remembered so that the dialog is restored afterwards only if it was visible and minimized
    // here; one that was never shown stays hidden.
    const bool shown = isVisible();
    if (shown)
        showMinimized();
    RepaintView();
    CTansuiArc::Outcome outcome;
    RunWithRepeatProgress(
        kCaption,
        [&](const RepeatProgressFn& progress, CSearchFeedback& feedback) {
            // The callback gives false to stop the calculation, either because the progress
            // function asks for it or because the feedback was cancelled. Levels are counted from
            // 0, so level 0 of 5 is shown as 1 / 5.
            outcome = m_pTansuiArc->Compute(set, [&](int level, int levels, int done, int total) {
                const QString label = QStringLiteral("水位 %1 / %2　計算済みの円弧 %3 / %4")
                                          .arg(level + 1)
                                          .arg(levels)
                                          .arg(done)
                                          .arg(total);
                return progress(level, levels, label) && !feedback.IsCancelled();
            });
        },
        parentWidget());
    if (shown)
        showNormal();
    // Read before outcome is handed to Commit, so the test below does not depend on what Commit
    // leaves in it.
    const int status = outcome.nStatus;
    // Only a committed outcome records the current range set and marks the site as modified.
    // Otherwise status 3 ends without a message, 7 is passed on as 7, and any other status is
    // reported as 4.
    if (m_pTansuiArc->Commit(outcome)) {
        m_pArcCase->SetCurRepsetID();
        SetSiteModified();
    } else if (status != 3) {
        AfxMessageBox(SearchFailureText(status == 7 ? 7 : 4, *m_pArcCase), MB_OK | MB_ICONWARNING);
    }
    // This refresh also runs after a failed or stopped calculation, so the dialog shows whatever
    // the CTansuiArc then holds.
    UpdateControls();
    InitResultGrid();
    FillResultGrid();
    if (m_pResultGrid->GetMaxRows() > 0)
        m_pResultGrid->SetActiveCell(1, 1);
    ShowWaterLevel(0, -1);
    UpdateTexts();
    RebuildContours();
}

// Prepares headings, rows and cell formats but writes no values; FillResultGrid has to follow. The
// headings depend on the unit system, and the row count on the chosen direction.
void CCalcArcTansuiDlg::InitResultGrid() {
    CSpreadSheet7* g = m_pResultGrid;
    g->SetMaxCols(5);
    g->SetText(1, 0, QStringLiteral("湛水標高\nWL(m)"));
    g->SetText(2, 0, QStringLiteral("常時\n最小安全率\nFs"));
    g->SetText(3, 0,
               m_bSIUnit ? QStringLiteral("常時\n最大抑止力\nPr(kN/m)")
                         : QStringLiteral("常時\n最大抑止力\nPr(tf/m)"));
    g->SetText(4, 0, QStringLiteral("地震時\n最小安全率\nFs"));
    g->SetText(5, 0,
               m_bSIUnit ? QStringLiteral("地震時\n最大抑止力\nPr(kN/m)")
                         : QStringLiteral("地震時\n最大抑止力\nPr(tf/m)"));
    const CTansuiData* d = m_pTansuiArc->GetTansuiData();
    const int rows = m_nDirection == 1 ? d->GetArrayDownNum() : d->GetArrayUpNum();
    g->SetMaxRows(rows);
    // the levels are few: all of them are in view
    g->FitHeightToRows();
    // Without rows there is no cell range to lock, format or colour.
    if (rows == 0)
        return;
    g->SetBlockLock(1, 1, 5, rows, true);
    // One entry for each column: the level has 3 decimals, while Fs and the restraining force take
    // theirs from unit classes 13 and 25. The loop reads decimals[c - 1] because grid columns
    // start at 1.
    const int decimals[] = {3, CUnitFilter::ValidDigit(13), CUnitFilter::ValidDigit(25),
                            CUnitFilter::ValidDigit(13), CUnitFilter::ValidDigit(25)};
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 5; ++c)
            g->SetNumberCell(c, r, -1e32, 1e32, decimals[c - 1]);
    // Grey marks the earthquake columns as unused. White is set explicitly too, since the
    // earthquake option can change between two calls and the old colour would remain.
    g->SetBlockBackColor(4, 1, 5, rows, d->IsQuake() ? kWhite : kGrey);
}

// Walks over the rows that InitResultGrid created, so a change of level count or direction needs
// that call first. Row r shows level r - 1.
void CCalcArcTansuiDlg::FillResultGrid() {
    CSpreadSheet7* g = m_pResultGrid;
    const bool quake = m_pTansuiArc->GetTansuiData()->IsQuake() != 0;
    // Blue: at least the planned Fs; red: below it or missing; no planned Fs: no judgement (black).
    auto fsColor = [](double fs, double planned) {
        // With a planned Fs of 1.20, a value of 1.20 or 1.25 is blue and 1.15 is red.
        if (!IsValidValue(planned))
            return kBlack;
        return IsValidValue(fs) && fs >= planned ? kBlue : kRed;
    };
    // A missing value empties the cell, so neither the marker number nor an earlier value stays
    // visible.
    auto put = [g](long c, long r, double v) {
        if (IsValidValue(v))
            g->SetValue(c, r, v);
        else
            g->SetText(c, r, QString());
    };
    for (long r = 1; r <= g->GetMaxRows(); ++r) {
        const CTansui* level = m_pTansuiArc->GetLevel(m_nDirection, static_cast<int>(r - 1));
        // Ends the fill if the grid has more rows than there are levels.
        if (!level)
            break;
        put(1, r, level->m_dWL);
        put(2, r, level->m_dMinFsN);
        // The normal and the earthquake state each have their own planned Fs, so the same value
        // can be blue in one column and red in the other.
        g->SetForeColor(2, r, fsColor(level->m_dMinFsN, m_pTansuiArc->GetPlannedFs(FALSE)));
        put(3, r, level->m_dMaxPrN);
        if (quake) {
            put(4, r, level->m_dMinFsQ);
            g->SetForeColor(4, r, fsColor(level->m_dMinFsQ, m_pTansuiArc->GetPlannedFs(TRUE)));
            put(5, r, level->m_dMaxPrQ);
        } else {
            // Emptied on purpose, because values from a fill with the earthquake option on could
            // otherwise remain.
            g->SetText(4, r, QString());
            g->SetText(5, r, QString());
        }
    }
}

void CCalcArcTansuiDlg::UpdateControls() {
    // Covers the results as a whole, whereas the arc information button further down depends on
    // the chosen direction having at least one level.
    const bool results = HasResults();
    m_pResultGrid->setVisible(results);
    m_pHint1->setVisible(!results);
    m_pHint2->setVisible(!results);
    Button("correlation")->setVisible(results);
    for (QRadioButton* r : m_pRadio)
        r->setVisible(results);
    for (const char* name : {"printTable", "wordOutput", "cadExport", "correlation", "saveResult", "copy"})
        Button(name)->setEnabled(results);
    Button("loadResult")->setEnabled(true);
    // Tells the CTansuiArc whether results are present, so this function must run after each
    // change of the results, not only when buttons need updating.
    m_pTansuiArc->m_nResultsPresent = results ? 1 : 0;
    const bool levels = m_pTansuiArc->GetLevel(m_nDirection, 0) != nullptr;
    Button("arcInfo")->setVisible(levels);
    Button("arcInfo")->setEnabled(levels);
}

// Asks no question itself: the strength, crack and arc limit dialogs receive the confirmation text
// beforehand, and loading asks through ConfirmClear. The results are dropped before the controls
// and grid are updated, since both read the CTansuiArc.
void CCalcArcTansuiDlg::ClearResults() {
    UpdateTexts();
    m_pTansuiArc->ClearResult();
    UpdateControls();
    InitResultGrid();
    SetSiteModified();
}

void CCalcArcTansuiDlg::OnStrength() {
    CRepeateStrengthDlg dlg;
    dlg.SetData(m_pArcCase->m_nStrengthType, m_pCondList);
    dlg.SetConfirmMessage(HasResults(), m_strConfirm);
    if (dlg.DoModal() != IDOK)
        return;
    // The chosen type is stored only after OK, so cancelling leaves both the setting and the
    // results untouched.
    m_pArcCase->m_nStrengthType = dlg.GetType();
    ClearResults();
}

void CCalcArcTansuiDlg::OnCrack() {
    CRepeateCrackDlg dlg;
    // The topography comes from the case copy and can be null if the case has no active one.
    dlg.SetData(m_pArcCase, m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pCondList), m_pCondList, 0);
    dlg.SetConfirmMessage(HasResults(), m_strConfirm);
    if (dlg.DoModal() != IDOK)
        return;
    RepaintView();
    ClearResults();
}

void CCalcArcTansuiDlg::OnConditions() {
    // Any answer but 1 leaves the results in place.
    if (m_pTansuiArc->ShowTansuiJoukenDlg() != 1)
        return;
    RepaintView();
    ClearResults();
}

void CCalcArcTansuiDlg::OnArcLimits() {
    CCalcSetSliderangeDlg dlg;
    dlg.SetData(m_pKey);
    dlg.SetConfirmMessage(HasResults(), m_strConfirm);
    if (dlg.DoModal() != IDOK)
        return;
    // The range text comes from the key that was handed to the dialog; ClearResults renews it
    // along with the other labels.
    ClearResults();
}

// The direction has to be stored first, because the controls, the row count, the values and the
// drawn level all depend on it. The cursor then returns to the first level, as the two directions
// can have different numbers of levels.
void CCalcArcTansuiDlg::OnDirectionChanged(int direction) {
    m_nDirection = direction ? 1 : 0;
    m_pRadio[m_nDirection]->setChecked(true);
    UpdateControls();
    InitResultGrid();
    FillResultGrid();
    if (m_pResultGrid->GetMaxRows() > 0)
        m_pResultGrid->SetActiveCell(1, 1);
    ShowWaterLevel(0, -1);
}

// The CTansuiArc does the drawing; this only tells it the level, counted from 0, the result column
// and the direction, so the view must be repainted afterwards.
void CCalcArcTansuiDlg::ShowWaterLevel(int level, int column) {
    m_pTansuiArc->SetDrawWaterLevel(level, column, m_nDirection);
    RepaintView();
}

void CCalcArcTansuiDlg::OnGridLeaveCell(long newCol, long newRow) {
    // Both being -1 means that no new cell is entered, so the level drawn last stays.
    if (newCol == -1 && newRow == -1)
        return;
    // Grid rows and columns start at 1 and column 1 is the level itself: row 3, column 2 becomes
    // level 2 and result column 0, while column 1 gives -1, meaning no result column.
    ShowWaterLevel(static_cast<int>(newRow - 1), static_cast<int>(newCol - 2));
}

// Gives the level index counted from 0, or -1 when the active row is the heading or lies outside
// the grid.
int CCalcArcTansuiDlg::GetCursorIndex() const {
    const long row = m_pResultGrid->GetActiveRow() - 1;
    return row < 0 || row >= m_pResultGrid->GetMaxRows() ? -1 : static_cast<int>(row);
}

void CCalcArcTansuiDlg::OnResultFilter() {
    CCalcRepeatFilter dlg;
    dlg.SetData(m_pKey);
    dlg.SetSi(m_bSIUnit);
    // Taken before the grid is filled again, so that the cursor can go back to the same level.
    const int cursor = GetCursorIndex();
    if (dlg.DoModal() != IDOK)
        return;
    // The filter changes what is shown but not the calculated arcs, so the results are kept. The
    // contours are rebuilt before the grid is filled, so that anything this changes in the levels
    // also reaches the table.
    WithWaitCursor([&] {
        m_strFilter = GetFilterText();
        m_pTexts[4]->setText(m_strFilter);
        RebuildContours();
        FillResultGrid();
        if (cursor >= 0)
            m_pResultGrid->SetActiveCell(1, cursor + 1);
        ShowWaterLevel(cursor, -1);
    });
}

void CCalcArcTansuiDlg::OnDrawStyle() {
    CRepGridStyleDlg dlg;
    dlg.SetData(m_pKey);
    dlg.SetSi(m_bSIUnit);
    const CArcSetRadius* set = m_pRepeatList ? m_pRepeatList->GetActiveArcset(m_pArcCase) : nullptr;
    dlg.SetTwoPassPoints(set && set->GetRangeMethod() == 3);
    dlg.SetFsContourOnly(TRUE);
    if (dlg.DoModal() != IDOK)
        return;
    // A drawing style affects neither the arcs nor the table, so renewing the contours is enough.
    RebuildContours();
}

void CCalcArcTansuiDlg::RebuildContours() {
    const auto* topo =
        static_cast<const CSpTopograph*>(m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pCondList));
    // Without a topography the slope is taken as rising to the right.
    m_pTansuiArc->RemakeConter(topo ? topo->IsRightUpper() : TRUE);
    SetSiteModified();
    RepaintView();
}

void CCalcArcTansuiDlg::OnArcInfo() {
    CTansui* level = m_pTansuiArc->GetLevel(m_nDirection, GetCursorIndex());
    // Covers the case where the cursor is on no level, so the code below can rely on one.
    if (!level)
        return;
    // The dialog gets the address of this list, so the list has to outlive it; the inner block
    // destroys the dialog first.
    std::vector<CRepMeshPoint*> arcs;
    m_pTansuiArc->LevelArcs(level, arcs);
    // The cell is noted before the arc dialog opens, so that the same level and column can be
    // drawn again once it has closed.
    const int cursor = GetCursorIndex();
    const int column = static_cast<int>(m_pResultGrid->GetActiveCol()) - 2;
    const bool shown = isVisible();
    if (shown)
        showMinimized();
    {
        CCalcArcTansuiInfoDlg dlg(parentWidget());
        dlg.SetData(m_bSIUnit, m_pKey->GetQuake() != 0, m_nDirection, &arcs, level, m_pTansuiArc,
                    m_pCase.get(), m_pCondList, m_pArcCase);
        dlg.SetView(m_pView, m_pTarget);
        if (InfoRunnerSlot())
            InfoRunnerSlot()(dlg);
        else
            dlg.DoModal();
    }
    // Drops the selected arc when the arc dialog is gone, so that the view does not keep it as the
    // current one.
    m_pArcCase->SetCurrentSelectPoint(nullptr);
    if (shown)
        showNormal();
    ShowWaterLevel(cursor, column);
}

void CCalcArcTansuiDlg::OnCorrelation() {
    m_pTansuiArc->ShowTansuiZuDlg();
}

// Runs after each print, Word or CAD request to make this dialog the active window again. The
// scope is created at the first request and kept until the dialog closes, while Disable is
// repeated each time in case the request enabled the frame again.
void CCalcArcTansuiDlg::AfterRequest() {
    if (!m_pFrameScope)
        m_pFrameScope = std::make_unique<CFrameDisableScope>();
    m_pFrameScope->Disable();
    setEnabled(true);
    setFocus();
}

void CCalcArcTansuiDlg::OnPrintTable() {
    // The flag must be up before the request is sent and is lowered at the end, so the receiver
    // has to read it while the request is being handled.
    g_bTansuiTablePrint = 1;
    RequestRepeatPrint(m_pTarget, 1, reinterpret_cast<WPARAM>(m_pCase.get()));
    AfterRequest();
    g_bTansuiTablePrint = 0;
}

void CCalcArcTansuiDlg::OnWordOutput() {
    g_bTansuiTablePrint = 1;
    // Differs from OnPrintTable in the request kind, 2 instead of 1. The case travels as a plain
    // pointer and remains owned by this dialog.
    RequestRepeatPrint(m_pTarget, 2, reinterpret_cast<WPARAM>(m_pCase.get()));
    AfterRequest();
    g_bTansuiTablePrint = 0;
}

void CCalcArcTansuiDlg::OnCadExport() {
    CCmdTarget* view = m_pTansuiArc->m_pView;
    // A target without a handler for this message would ignore it silently, so the user is told
    // instead.
    if (view && view->HasMessageHandler(UWM_CAD_EXPORT))
        SendMessage(view, UWM_CAD_EXPORT, 0, 0);
    else
        AfxMessageBox(RepeatReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
    AfterRequest();
}

bool CCalcArcTansuiDlg::SaveResultFile(const QString& path) {
    // The file takes its final place only with Commit, so an early return leaves an existing file
    // with that name as it was.
    CAtomicFile file(path);
    if (!file.Open()) {
        AfxMessageBox(QStringLiteral("ファイルオープンに失敗しました"), MB_OK);
        return false;
    }
    WithWaitCursor([&] {
        // The archive exists only inside this lambda, so it is closed before Commit is called.
        CArchive ar(file.Device(), CArchive::store);
        // The version is the first thing LoadResultFile reads, so it must stay in front and keep
        // its 32-bit width.
        ar << static_cast<int32_t>(kFileVersion);
        m_pTansuiArc->Serialize_CalcResult(ar);
    });
    if (!file.Commit()) {
        AfxMessageBox(QStringLiteral("ファイルの書き込みに失敗しました"), MB_OK);
        return false;
    }
    // Remembered only after a successful save, as the starting folder for the next save or load.
    m_strResultFolder = QFileInfo(path).absolutePath();
    AfxMessageBox(QStringLiteral("結果ファイルを保存しました"), MB_OK);
    return true;
}

void CCalcArcTansuiDlg::OnSaveResultFile() {
    const QString path = AskPath(true, m_strResultFolder);
    if (!path.isEmpty())
        SaveResultFile(WithExtension(path));
}

bool CCalcArcTansuiDlg::LoadResultFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QStringLiteral("ファイルオープンに失敗しました"), MB_OK);
        return false;
    }
    // Read into a scratch object: a file that cannot be read changes nothing.
    CTansuiArc scratch;
    bool ok = false;
    WithWaitCursor([&] {
        try {
            CArchive ar(&file, CArchive::load);
            int32_t version = 0;
            ar >> version;
            // Accepts versions from 1 up to the one this program writes; a newer file is refused
            // before any of its results are read.
            CArchive::Check(version > 0 && version <= kFileVersion, "unknown result file version");
            scratch.Serialize_CalcResult(ar);
            // Data left over after the results means that the content was not understood as
            // written, so such a file counts as unreadable too.
            ok = file.atEnd();
        } catch (const CArchiveException&) {
            ok = false;
        }
    });
    if (!ok) {
        AfxMessageBox(
            QStringLiteral("結果ファイルを読み込めませんでした。\n(%1)").arg(QFileInfo(path).fileName()),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    // The order matters: clearing after TakeResults would throw away what has just been loaded.
    // The current results are given up only here, once the whole file has been read.
    ClearResults();
    m_pTansuiArc->TakeResults(scratch);
    // The conditions are derived again for the loaded levels, and the current range set is
    // recorded so that the next SetData does not take the results for those of another set.
    m_pTansuiArc->KeisanJouken(m_pRepeatList ? m_pRepeatList->GetActiveArcset(m_pArcCase) : nullptr);
    m_pArcCase->SetCurRepsetID();
    AfxMessageBox(QStringLiteral("結果ファイルの読み込みを完了しました"), MB_OK);
    // The same sequence as after a calculation: controls, rows, values, then the first level and
    // the contours.
    UpdateControls();
    InitResultGrid();
    FillResultGrid();
    if (m_pResultGrid->GetMaxRows() > 0)
        m_pResultGrid->SetActiveCell(1, 1);
    ShowWaterLevel(0, -1);
    UpdateTexts();
    RebuildContours();
    m_strResultFolder = QFileInfo(path).absolutePath();
    return true;
}

void CCalcArcTansuiDlg::OnLoadResultFile() {
    // The question comes before the file is chosen; refusing it keeps the current results and
    // opens no file dialog.
    if (HasResults() && !ConfirmClear())
        return;
    const QString path = AskPath(false, m_strResultFolder);
    if (!path.isEmpty())
        LoadResultFile(path);
}

// Covers both directions regardless of the one shown in the grid, each with its own title and
// heading. The earthquake columns are left out entirely when that option is off, so heading and
// rows must use the same flag.
QString CCalcArcTansuiDlg::ClipboardText() const {
    const bool quake = m_pTansuiArc->GetTansuiData()->IsQuake() != 0;
    QString header = QStringLiteral("No. \t 湛水標高WL(m) \t 常時最小安全率Fs \t");
    header +=
        m_bSIUnit ? QStringLiteral(" 常時最大抑止力Pr(kN/m) ") : QStringLiteral(" 常時最大抑止力Pr(tf/m) ");
    if (quake)
        header += QStringLiteral("\t 地震時最小安全率Fs \t") +
                  (m_bSIUnit ? QStringLiteral(" 地震時最大抑止力Pr(kN/m) \n")
                             : QStringLiteral(" 地震時最大抑止力Pr(tf/m) \n"));
    else
        header += QStringLiteral("\n");
    QString text;
    for (int direction : {0, 1}) {
        text += direction == 0 ? QStringLiteral("上昇時計算結果\n") : QStringLiteral("下降時計算結果\n");
        text += header;
        // Ends at the first index without a level, so a direction without levels gives only its
        // title and heading. The numbers start from 1 again for each direction, and a level of
        // 12.5 is written as 12.500.
        for (int i = 0; const CTansui* t = m_pTansuiArc->GetLevel(direction, i); ++i) {
            text += QString::asprintf("%d\t%.3lf\t", i + 1, t->m_dWL);
            // Format classes 13 and 25 are the ones InitResultGrid uses, and DVK_NODATA is passed
            // as the marker for a missing value.
            text += FormatValueStr(t->m_dMinFsN, 13, DVK_NODATA) + QStringLiteral("\t") +
                    FormatValueStr(t->m_dMaxPrN, 25, DVK_NODATA);
            if (quake)
                text += QStringLiteral("\t") + FormatValueStr(t->m_dMinFsQ, 13, DVK_NODATA) +
                        QStringLiteral("\t") + FormatValueStr(t->m_dMaxPrQ, 25, DVK_NODATA);
            text += QStringLiteral("\n");
        }
    }
    return text;
}

void CCalcArcTansuiDlg::OnCopyToClipboard() {
    SetClipboardText(ClipboardText());
}

// The view is optional in SetData, so without one there is nothing to repaint.
void CCalcArcTansuiDlg::RepaintView() {
    if (m_pView)
        m_pView->update();
}

// Without a main frame the change is not reported anywhere.
void CCalcArcTansuiDlg::SetSiteModified() {
    if (CMainFrame* frame = CMainFrame::FindMainFrame())
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}
