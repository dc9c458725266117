/*
 * Builds the dialogs in which the user picks the parts of a report, and turns an accepted choice
 * into a print request. Setters first hand a dialog its arc or anchor data, InitDialog then fills
 * the controls from the global print flags, and the print and Word buttons end in Request with
 * mode 1 or 2. Request writes the controls back to the flags before it sends the message, because
 * the receiver runs before the call returns. The flags outlive the dialogs, so the next opening
 * starts from the last accepted choice.
 */
#include "PrintItemDlg.h"

#include "AnchorDriver.h"
#include "Case.h"
#include "CmdTarget.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "Messages.h"
#include "MessageBox.h"
#include "PrintFlags.h"
#include "RepMesh.h"
#include "SelectBunkenDlg.h"
#include "UnitFilter.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>

namespace {

// Sends the print request to the active case view of the frame (synchronous: the preview or the
// Word output is served before it returns). The request carries the case to report (null: the view's),
// never a result record.
void SendPrintRequest(CMainFrame* frame, CCase* pCase, LPARAM mode) {
    // A frame set by the caller wins over the program's main frame. Without a frame or an active
    // case view no message is sent.
    if (!frame)
        frame = CMainFrame::FindMainFrame();
    if (CDVKwinView* view = frame ? frame->GetActiveCaseView() : nullptr)
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(pCase ? pCase : view->GetCase()), mode);
}

// The magnitude 9.0e32 marks a value that was not computed, with either sign. The comparison is
// exact, so test the stored value before any rounding or unit conversion.
bool Present(double v) {
    return std::abs(v) != 9.0e32;
}

// Rounding and formatting must use the same value class, or the digits shown would not match the
// rounding.
QString UnitText(double v, int valueClass) {
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(v, valueClass), valueClass);
}

// Inside a QDialog a push button is auto-default, so Enter could press it; this is switched off.
// The button gets its parent when the layout joins the dialog's grid.
QPushButton* AddButton(QLayout* layout, const QString& text) {
    auto* b = new QPushButton(text);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// The position in the list is the item number. The entry at 10 has no check box and only keeps
// item 11 in its place.
const QStringList kRepeatItems = {QStringLiteral("総括表"),
                                  QStringLiteral("計算条件"),
                                  QStringLiteral("安全率・抑止力"),
                                  QStringLiteral("有効抵抗力"),
                                  QStringLiteral("繰り返し円弧計算結果一覧"),
                                  QStringLiteral("入力座標・ボーリング"),
                                  QStringLiteral("荷重・地質・指定強度"),
                                  QStringLiteral("スライス集計表"),
                                  QStringLiteral("スライス詳細集計表/\n上載荷重集計表"),
                                  QStringLiteral("スライス座標一覧"),
                                  QString(),
                                  QStringLiteral("ケース名も印刷")};

// Changes a copy, so the captions of the repeated-arc dialog stay as they are; only items 2 and 3
// mean something else in the back-calculation.
QStringList ReverseItems() {
    QStringList items = kRepeatItems;
    items[2] = QStringLiteral("Cφ逆計算（最小安全率）");
    items[3] = QStringLiteral("計算結果(選択行の円弧）");
    return items;
}

} // namespace

// --- shared part of the repeated-arc and back-calculation dialogs ---

const int CPrintItemDlgBase::kItemIds[12] = {1296, 1327, 1297, 1226, 1295, 1218,
                                             1219, 1220, 1221, 1222, 0,    1301};

// Creates the controls but sets no check mark: Item is pure virtual and cannot be called while the
// base is being constructed, so the flags are read in InitDialog.
CPrintItemDlgBase::CPrintItemDlgBase(int idd, const QString& title, const QStringList& itemTexts,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::number(idd));
    setWindowTitle(title);
    auto* grid = new QGridLayout(this);
    auto* arc = new QGroupBox(QStringLiteral("選択円弧"));
    m_pArcGrid = new QGridLayout(arc);
    grid->addWidget(arc, 0, 0, 1, 2);
    auto* items = new QGroupBox(QStringLiteral("印刷項目"));
    auto* itemGrid = new QGridLayout(items);
    for (int i = 0; i < 12; ++i) {
        if (kItemIds[i] == 0)
            continue;
        auto* box = new QCheckBox(itemTexts.value(i));
        m_boxes[kItemIds[i]] = box;
        // Six items to a column: item 8 goes to row 2 of column 1. The skipped item 10 leaves row
        // 4 of that column empty.
        itemGrid->addWidget(box, i % 6, i / 6);
    }
    auto* page = new QCheckBox(QStringLiteral("左上にページ数を印刷"));
    m_boxes[IDC_PAGE_NUMBER] = page;
    itemGrid->addWidget(page, 6, 1);
    grid->addWidget(items, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    m_buttons[IDC_ALL_ON] = AddButton(buttons, QStringLiteral("全ON"));
    m_buttons[IDC_ALL_OFF] = AddButton(buttons, QStringLiteral("全OFF"));
    m_buttons[IDC_SELECT_BUNKEN] = AddButton(buttons, QStringLiteral("基準選択"));
    m_buttons[IDOK] = AddButton(buttons, QStringLiteral("印刷"));
    m_buttons[IDC_WORD] = AddButton(buttons, QStringLiteral("Word出力"));
    m_buttons[IDCANCEL] = AddButton(buttons, QStringLiteral("キャンセル"));
    grid->addLayout(buttons, 2, 0, 1, 2);
    // The buttons call the same public members that a caller can use without running the dialog.
    connect(m_buttons[IDC_ALL_ON], &QAbstractButton::clicked, this, [this] { OnAllOn(); });
    connect(m_buttons[IDC_ALL_OFF], &QAbstractButton::clicked, this, [this] { OnAllOff(); });
    connect(m_buttons[IDC_SELECT_BUNKEN], &QAbstractButton::clicked, this, [this] { OnSelectBunken(); });
    connect(m_buttons[IDOK], &QAbstractButton::clicked, this, [this] { OnPrint(); });
    connect(m_buttons[IDC_WORD], &QAbstractButton::clicked, this, [this] { OnWordOutput(); });
    connect(m_buttons[IDCANCEL], &QAbstractButton::clicked, this, [this] { done(IDCANCEL); });
}

QLabel* CPrintItemDlgBase::AddValue(int id, const QString& caption, int row) {
    m_pArcGrid->addWidget(new QLabel(caption), row / 2, (row % 2) * 2);
    auto* value = new QLabel;
    value->setMinimumWidth(80);
    m_pArcGrid->addWidget(value, row / 2, (row % 2) * 2 + 1);
    m_labels[id] = value;
    return value;
}

// An unknown id gives null, and so does id 0 of item 10; callers that use the result directly must
// pass an id the constructor created.
QCheckBox* CPrintItemDlgBase::Box(int id) const {
    auto it = m_boxes.find(id);
    return it == m_boxes.end() ? nullptr : it->second;
}

QLabel* CPrintItemDlgBase::Label(int id) const {
    auto it = m_labels.find(id);
    return it == m_labels.end() ? nullptr : it->second;
}

QAbstractButton* CPrintItemDlgBase::Button(int id) const {
    auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

// The overrides fill in their arc texts and then call this for the check boxes. Item returns a
// pointer into the global flags, so the same mapping serves reading here and writing in Request.
void CPrintItemDlgBase::InitDialog() {
    for (int i = 0; i < 12; ++i) {
        if (kItemIds[i] != 0)
            Box(kItemIds[i])->setChecked(*Item(i) != 0);
    }
    Box(IDC_PAGE_NUMBER)->setChecked(CCase::GetPrintPageNum() != 0);
}

// X and R with class 33, Y with class 34; with results also Fs (class 13) and the restraint force
// (class 25) of the states present.
void CPrintItemDlgBase::ShowArcTexts(bool withResults) {
    // With no valid arc chosen the value labels simply stay empty.
    const CRepMeshPoint* arc = ChosenArc();
    if (!arc)
        return;
    Label(1275)->setText(UnitText(arc->m_dX, 33));
    Label(1276)->setText(UnitText(arc->m_dY, 34));
    Label(1277)->setText(UnitText(arc->m_dR, 33));
    // Labels 1278 to 1281 exist only in the repeated-arc dialog. A dialog without them must pass
    // false, since Label would return null.
    if (!withResults)
        return;
    if (Present(arc->m_dFs))
        Label(1278)->setText(UnitText(arc->m_dFs, 13));
    if (Present(arc->m_dPr))
        Label(1279)->setText(UnitText(arc->m_dPr, 25));
    if (Present(arc->m_dFsQ)) {
        Label(1280)->setText(UnitText(arc->m_dFsQ, 13));
        Label(1281)->setText(UnitText(arc->m_dPrQ, 25));
    }
}

// Stops at item 9: item 10 has no box, and the case name (item 11) and the page number are options
// rather than report parts, so they keep their state.
void CPrintItemDlgBase::OnAllOn() {
    for (int i = 0; i <= 9; ++i)
        Box(kItemIds[i])->setChecked(true);
}

void CPrintItemDlgBase::OnAllOff() {
    for (int i = 0; i <= 9; ++i)
        Box(kItemIds[i])->setChecked(false);
}

void CPrintItemDlgBase::OnSelectBunken() {
    CSelectBunkenDlg dlg(this);
    dlg.exec();
}

void CPrintItemDlgBase::OnPrint() {
    Request(1);
}

void CPrintItemDlgBase::OnWordOutput() {
    Request(2);
}

// The choice is stored only when it is accepted, so that a refused request changes no flag.
void CPrintItemDlgBase::Request(LPARAM mode) {
    // Id 0 has to be tested before Box is used, because Box returns null for it.
    bool any = false;
    for (int id : kItemIds)
        any = any || (id != 0 && Box(id)->isChecked());
    if (!any) {
        AfxMessageBox(QStringLiteral("印刷項目を1つ以上選択してください。"), MB_OK | MB_ICONWARNING);
        return;
    }
    // From here on the choice is accepted. The flags must be complete before the message goes out,
    // as the report is served during SendMessage.
    for (int i = 0; i < 12; ++i) {
        if (kItemIds[i] != 0)
            *Item(i) = Box(kItemIds[i])->isChecked() ? 1 : 0;
    }
    CCase::SetPrintPageNum(Box(IDC_PAGE_NUMBER)->isChecked() ? 1 : 0);
    // The same box also sets the flag of item 11, which InitDialog reads back, so the flag and the
    // case setting agree after a request.
    CCase::SetPrintCaseName(Box(IDC_CASE_NAME)->isChecked() ? 1 : 0);
    // the request carries the case to report, never the arc record
    if (m_pTarget && m_pTarget->HasMessageHandler(UWM_PRINT_REQUEST)) {
        // A target that handles the message gets m_pRequestCase as it is, even when null; only the
        // way through the active view puts that view's own case in its place.
        SendMessage(m_pTarget, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(m_pRequestCase), mode);
    } else {
        CMainFrame* frame = m_pFrame ? m_pFrame : CMainFrame::FindMainFrame();
        if (CDVKwinView* view = frame ? frame->GetActiveCaseView() : nullptr)
            SendMessage(view, UWM_PRINT_REQUEST,
                        reinterpret_cast<WPARAM>(m_pRequestCase ? m_pRequestCase : view->GetCase()), mode);
    }
    // Closes after the request has been served, so the dialog still exists while the receiver
    // works.
    done(IDOK);
}

// --- CCalcRepeatPrint ---

CCalcRepeatPrint::CCalcRepeatPrint(QWidget* parent)
    : CPrintItemDlgBase(IDD, QStringLiteral("繰り返し円弧計算　印刷項目"), kRepeatItems, parent) {
    AddValue(1275, QStringLiteral("中心 X"), 0);
    AddValue(1276, QStringLiteral("中心 Y"), 1);
    AddValue(1277, QStringLiteral("半径 R"), 2);
    AddValue(1278, QStringLiteral("Fs（常時）"), 4);
    AddValue(1279, QStringLiteral("抑止力（常時）"), 5);
    AddValue(1280, QStringLiteral("Fs（地震時）"), 6);
    AddValue(1281, QStringLiteral("抑止力（地震時）"), 7);
    AddValue(1282, QString(), 8)->setText(QStringLiteral("(tf/m)"));
    AddValue(1283, QString(), 9)->setText(QStringLiteral("(tf/m)"));
}

// Writes the global mode at once, because Item uses it to choose the flag column; call it before
// InitDialog. The vector is borrowed, not copied, and has to exist until InitDialog has read the
// arc.
void CCalcRepeatPrint::SetData(int arcIndex, std::vector<CRepMeshPoint*>* arcResults, int mode) {
    m_nArc = arcIndex;
    m_pArcs = arcResults;
    g_nRepeatPrintMode = mode == 1 ? 1 : 0;
}

void CCalcRepeatPrint::InitDialog() {
    ShowArcTexts(true);
    // The constructor's captions are in tf/m and are replaced only when SI units are on.
    if (CUnitFilter::IsEnableSIUnit()) {
        Label(1282)->setText(QStringLiteral("(kN/m)"));
        Label(1283)->setText(QStringLiteral("(kN/m)"));
    }
    CPrintItemDlgBase::InitDialog();
}

// The mode is read at each call, so opening and storing work on the same column as long as it does
// not change in between. With mode 1, item 4 is g_bRepeatPrintItem[4][1].
int* CCalcRepeatPrint::Item(int item) {
    return &g_bRepeatPrintItem[item][g_nRepeatPrintMode == 1 ? 1 : 0];
}

const CRepMeshPoint* CCalcRepeatPrint::ChosenArc() const {
    // The default index -1, a missing list and an index past the end all mean that no arc is
    // chosen.
    if (!m_pArcs || m_nArc < 0 || m_nArc >= static_cast<int>(m_pArcs->size()))
        return nullptr;
    return (*m_pArcs)[static_cast<size_t>(m_nArc)];
}

// --- CArcReversePrintDlg ---

CArcReversePrintDlg::CArcReversePrintDlg(QWidget* parent)
    : CPrintItemDlgBase(IDD, QStringLiteral("Cφ逆計算（繰り返し円弧）　印刷項目"), ReverseItems(), parent) {
    AddValue(1275, QStringLiteral("中心 X"), 0);
    AddValue(1276, QStringLiteral("中心 Y"), 1);
    AddValue(1277, QStringLiteral("半径 R"), 2);
}

// Call before InitDialog, which reads the arc. Only the pointer to the list is kept, so the
// caller's vector must still exist then.
void CArcReversePrintDlg::SetArc(int row, std::vector<CRepMeshPoint*>* arcResults) {
    m_nRow = row;
    m_pArcs = arcResults;
}

void CArcReversePrintDlg::InitDialog() {
    // Passes false because this dialog has labels for the centre and radius only.
    ShowArcTexts(false);
    CPrintItemDlgBase::InitDialog();
}

int* CArcReversePrintDlg::Item(int item) {
    return &g_bArcReversePrintItem[item];
}

const CRepMeshPoint* CArcReversePrintDlg::ChosenArc() const {
    if (!m_pArcs || m_nRow < 0 || m_nRow >= static_cast<int>(m_pArcs->size()))
        return nullptr;
    return (*m_pArcs)[static_cast<size_t>(m_nRow)];
}

// --- CArcAnchorPrintDlg ---

namespace {

// The boxes that count as report parts. The case name and page number boxes are left out, so they
// neither follow the all-on and all-off buttons nor make a request valid by themselves.
const int kAnchorBoxes[7] = {1295, 1296, 1218, 1219, 1220, 1221, 1222};

} // namespace

CArcAnchorPrintDlg::CArcAnchorPrintDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("アンカー照査 (オプション)　印刷項目"));
    auto* grid = new QGridLayout(this);
    const std::pair<int, QString> boxes[] = {{IDC_STABLE, QStringLiteral("安定計算報告書")},
                                             {IDC_LIST, QStringLiteral("繰り返し円弧計算結果一覧")},
                                             {1218, QStringLiteral("入力座標・ボーリング")},
                                             {1219, QStringLiteral("荷重・地質・指定強度")},
                                             {1220, QStringLiteral("スライス集計表")},
                                             {1221, QStringLiteral("スライス詳細集計表/\n上載荷重集計表")},
                                             {1222, QStringLiteral("スライス座標一覧")},
                                             {IDC_CASE_NAME, QStringLiteral("ケース名も印刷")},
                                             {IDC_PAGE_NUMBER, QStringLiteral("左上にページ数を印刷")}};
    int row = 0;
    // The running row number also places the note and the buttons below the boxes, so a box added
    // to the table moves them down.
    for (const auto& [id, text] : boxes) {
        auto* box = new QCheckBox(text);
        m_boxes[id] = box;
        grid->addWidget(box, row++, 0, 1, 3);
    }
    m_pNote = new QLabel(QStringLiteral(
        "※ 入力座標、荷重・地質などの情報は、ケース登録を行い、\n    指定すべり計算で出力できます。"));
    m_pNote->setObjectName(QString::number(IDC_NOTE));
    // Hidden until InitDialog knows the mode; it is shown for mode 21 only.
    m_pNote->hide();
    grid->addWidget(m_pNote, row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    connect(AddButton(buttons, QStringLiteral("全ON")), &QAbstractButton::clicked, this,
            [this] { OnAllOn(); });
    connect(AddButton(buttons, QStringLiteral("全OFF")), &QAbstractButton::clicked, this,
            [this] { OnAllOff(); });
    connect(AddButton(buttons, QStringLiteral("？")), &QAbstractButton::clicked, this, [this] { OnHint(); });
    connect(AddButton(buttons, QStringLiteral("印刷")), &QAbstractButton::clicked, this,
            [this] { OnPrint(); });
    connect(AddButton(buttons, QStringLiteral("Word出力")), &QAbstractButton::clicked, this,
            [this] { OnWordOutput(); });
    connect(AddButton(buttons, QStringLiteral("キャンセル")), &QAbstractButton::clicked, this,
            [this] { done(IDCANCEL); });
    grid->addLayout(buttons, row, 0, 1, 3);
}

QCheckBox* CArcAnchorPrintDlg::Box(int id) const {
    auto it = m_boxes.find(id);
    return it == m_boxes.end() ? nullptr : it->second;
}

// Needs the mode from SetMode and the case from SetSource beforehand. The mode tested here is
// m_nMode, not the one inside m_source.
void CArcAnchorPrintDlg::InitDialog() {
    CAnchorPrintFlag& f = g_anchorPrintFlag;
    f.m_bStepRange = 0;
    Box(IDC_STABLE)->setChecked(f.m_bStableReport != 0);
    Box(IDC_LIST)->setChecked(f.m_bResultList != 0);
    // The five ids follow one another in the order of m_bDetail: box 1220 belongs to m_bDetail[2].
    // Renumbering one of them breaks this and the matching loop in Request.
    for (int i = 0; i < 5; ++i)
        Box(IDC_DETAIL_FIRST + i)->setChecked(f.m_bDetail[i] != 0);
    Box(IDC_CASE_NAME)->setChecked(CCase::GetPrintCaseName() != 0);
    Box(IDC_PAGE_NUMBER)->setChecked(CCase::GetPrintPageNum() != 0);
    // The result list can be chosen only for a case with a repeated-arc setting; without a case
    // the box is disabled too.
    const bool repeatCase = m_source.m_pCase && m_source.m_pCase->IsRepeatCaseSetting();
    Box(IDC_LIST)->setEnabled(repeatCase);
    // In mode 21 the coordinates and the loads cannot be chosen, and the note tells the user where
    // to print them.
    const bool steps = m_nMode == 21;
    Box(1218)->setEnabled(!steps);
    Box(1219)->setEnabled(!steps);
    m_pNote->setVisible(steps);
}

// Marks disabled boxes as well; Request ignores them in its check and clears their flags
// afterwards.
void CArcAnchorPrintDlg::OnAllOn() {
    for (int id : kAnchorBoxes)
        Box(id)->setChecked(true);
}

void CArcAnchorPrintDlg::OnAllOff() {
    for (int id : kAnchorBoxes)
        Box(id)->setChecked(false);
}

void CArcAnchorPrintDlg::OnHint() {
    DvkMessageBox(
        QStringLiteral(
            "入力座標・荷重・地質などの情報は、ケース登録を行ったうえで、\n指定すべり計算から出力できます。"),
        QStringLiteral("出力について"), MB_OK | MB_ICONINFORMATION);
}

void CArcAnchorPrintDlg::OnPrint() {
    Request(1);
}

void CArcAnchorPrintDlg::OnWordOutput() {
    Request(2);
}

void CArcAnchorPrintDlg::Request(LPARAM mode) {
    bool any = false;
    // A disabled box can still carry a check mark, so it must not count as a choice.
    for (int id : kAnchorBoxes)
        any = any || (Box(id)->isEnabled() && Box(id)->isChecked());
    if (!any) {
        AfxMessageBox(QStringLiteral("印刷項目がありません。"), MB_OK);
        return;
    }
    CAnchorPrintFlag& f = g_anchorPrintFlag;
    f.m_bResultList = Box(IDC_LIST)->isChecked() ? 1 : 0;
    f.m_bStableReport = Box(IDC_STABLE)->isChecked() ? 1 : 0;
    for (int i = 0; i < 5; ++i)
        f.m_bDetail[i] = Box(IDC_DETAIL_FIRST + i)->isChecked() ? 1 : 0;
    CCase::SetPrintCaseName(Box(IDC_CASE_NAME)->isChecked() ? 1 : 0);
    CCase::SetPrintPageNum(Box(IDC_PAGE_NUMBER)->isChecked() ? 1 : 0);
    // The flags were copied from the check marks alone, so parts that are not available have to be
    // cleared here, before the request. Otherwise a check mark left on a disabled box would reach
    // the report.
    if (!(m_source.m_pCase && m_source.m_pCase->IsRepeatCaseSetting()))
        f.m_bResultList = 0;
    // CArcAnchorPrint2Dlg sets this flag and nothing in that dialog clears it, so a mode 19
    // request must switch it off to keep the check report out.
    if (m_nMode == 19)
        f.m_bCheckReport = 0;
    // Details 0 and 1 are boxes 1218 and 1219, which InitDialog disables in this mode.
    if (m_nMode == 21)
        f.m_bDetail[0] = f.m_bDetail[1] = 0;
    SendPrintRequest(m_pFrame, m_source.m_pCase, mode);
    done(IDOK);
}

// --- CArcAnchorPrint2Dlg ---

CArcAnchorPrint2Dlg::CArcAnchorPrint2Dlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("アンカー照査 (オプション)　印刷項目"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("安定度照査報告書")), 0, 0, 1, 3);
    auto* range = new QGroupBox(QStringLiteral("( 断面図出力範囲 )"));
    auto* rangeLayout = new QHBoxLayout(range);
    m_pFirst = new QComboBox;
    m_pFirst->setObjectName(QString::number(IDC_FIRST));
    m_pLast = new QComboBox;
    m_pLast->setObjectName(QString::number(IDC_LAST));
    rangeLayout->addWidget(m_pFirst);
    rangeLayout->addWidget(new QLabel(QStringLiteral("～")));
    rangeLayout->addWidget(m_pLast);
    grid->addWidget(range, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    m_pPrint = AddButton(buttons, QStringLiteral("印刷"));
    connect(m_pPrint, &QAbstractButton::clicked, this, [this] { OnPrint(); });
    connect(AddButton(buttons, QStringLiteral("Word出力")), &QAbstractButton::clicked, this,
            [this] { OnWordOutput(); });
    connect(AddButton(buttons, QStringLiteral("キャンセル")), &QAbstractButton::clicked, this,
            [this] { done(IDCANCEL); });
    grid->addLayout(buttons, 2, 0, 1, 3);
}

// Needs SetSource first: the source gives both the number of entries and the wording of the lists.
void CArcAnchorPrint2Dlg::InitDialog() {
    CAnchorPrintFlag& f = g_anchorPrintFlag;
    f.m_bStepRange = 1;
    const int n = std::max(0, m_source.m_nSteps);
    for (QComboBox* combo : {m_pFirst, m_pLast}) {
        // Emptied first, so that opening the dialog again does not repeat the entries.
        combo->clear();
        for (int step = 0; step < n; ++step) {
            // The list index is the 0-based step that the flags store. In mode 20 index 0 is the
            // initial state and index 3 reads as order 3; otherwise index 3 reads as step 4.
            if (m_source.m_nMode == 20)
                combo->addItem(step == 0 ? QStringLiteral("当初状態")
                                         : QStringLiteral("打設順番 %1").arg(step));
            else
                combo->addItem(QStringLiteral("施工Step%1").arg(step + 1));
        }
    }
    int first = m_source.m_nMode == 20 ? f.m_nOrderFrom : f.m_nStepFrom;
    int last = m_source.m_nMode == 20 ? f.m_nOrderTo : f.m_nStepTo;
    // A remembered range may be unset or come from a check with more steps. With 4 steps, a stored
    // range of 2 to 5 fails the test and becomes 0 to 3, the whole range. With no steps both lists
    // stay without a selection.
    if (first < 0 || last < 0 || first >= n || last >= n) {
        first = 0;
        last = n - 1;
    }
    m_pFirst->setCurrentIndex(first);
    m_pLast->setCurrentIndex(last);
}

// Escape is swallowed, so it does not close the dialog as QDialog would. Enter moves to the next
// control and prints only when the print button has the focus.
void CArcAnchorPrint2Dlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == m_pPrint)
            OnPrint();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CArcAnchorPrint2Dlg::OnPrint() {
    Request(1);
}

void CArcAnchorPrint2Dlg::OnWordOutput() {
    // Counts both ends and accepts them in either order: 5 and 44 make 40 sections and pass, 5 and
    // 45 make 41 and are refused. The limit applies to Word output only.
    const int count = std::abs(m_pLast->currentIndex() - m_pFirst->currentIndex()) + 1;
    if (count > kWordStepLimit) {
        AfxMessageBox(QStringLiteral("Word出力では印刷できる断面図は40面(ステップ)までです。"));
        return;
    }
    Request(2);
}

void CArcAnchorPrint2Dlg::Request(LPARAM mode) {
    CAnchorPrintFlag& f = g_anchorPrintFlag;
    f.m_bCheckReport = 1;
    int first = m_pFirst->currentIndex();
    int last = m_pLast->currentIndex();
    // The user may pick the ends in reverse; the flags get them in ascending order, so 7 and 3 are
    // stored as 3 to 7.
    if (last < first)
        std::swap(first, last);
    // Each kind of range has its own pair of flags, so a choice of installation orders does not
    // overwrite the remembered construction steps.
    if (m_source.m_nMode == 20) {
        f.m_nOrderFrom = first;
        f.m_nOrderTo = last;
    } else {
        f.m_nStepFrom = first;
        f.m_nStepTo = last;
    }
    SendPrintRequest(m_pFrame, m_source.m_pCase, mode);
    done(IDOK);
}
