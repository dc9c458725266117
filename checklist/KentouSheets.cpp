/*
 * Implements the six pages of the embankment check list: importance, normal stability,
 * deformation, rainfall, earthquakes and the site's names. The second to fourth share one class,
 * driven by an SConditionPage table that gives their texts, cells, fields and judgement function.
 * The data set is the common state: ShowData copies it into the controls, StoreData copies them
 * back, and Layout opens or locks cells to match. A changed judgement or tick is therefore written
 * to the data set before the page refreshes, and OnInitDialog must have built the controls before
 * the other methods use them.
 */
#include "KentouSheets.h"

#include "SpreadSheet7.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>

using Fields = CMoridokouCheckDataSet::SFields;

namespace {
QStringList ToList(const std::array<QString, 3>& texts) {
    return {texts[0], texts[1], texts[2]};
}

QRadioButton* AddRadio(QWidget* parent, const QString& text, QRect dlu) {
    auto* radio = new QRadioButton(text, parent);
    radio->setGeometry(dlu);
    return radio;
}

QGroupBox* AddGroup(QWidget* parent, const QString& text, QRect dlu) {
    auto* box = new QGroupBox(text, parent);
    box->setGeometry(dlu);
    // The radio buttons are siblings of the box, not its children. Lowering the box keeps it from
    // covering them, and for the same reason disabling the box does not disable them, so Layout
    // switches each one itself.
    box->lower();
    return box;
}

// A radio pair as an int: -1 none, 0 first, 1 second.
int RadioValue(QRadioButton* const pair[2]) {
    return pair[0]->isChecked() ? 0 : pair[1]->isChecked() ? 1 : -1;
}
// An exclusive group does not let its checked button be cleared, so exclusivity is lifted while
// both states are set; otherwise -1 could not empty the pair. The handlers listen to clicked,
// which setChecked does not emit, so loading a value does not start them.
void SetRadioValue(QRadioButton* const pair[2], int value) {
    auto* group = pair[0]->group();
    if (group)
        group->setExclusive(false);
    pair[0]->setChecked(value == 0);
    pair[1]->setChecked(value == 1);
    if (group)
        group->setExclusive(true);
}
// Radio buttons with the same parent exclude one another by default. A group of its own per pair
// keeps the two pairs of the earthquake page independent.
void MakeRadioGroup(QWidget* parent, QRadioButton* pair[2]) {
    auto* group = new QButtonGroup(parent);
    group->addButton(pair[0]);
    group->addButton(pair[1]);
}
} // namespace

// --- page 0: importance

CMoridokouKentouSheet1::CMoridokouKentouSheet1(QWidget* parent) : CKentouSheetBase(IDD, parent) {}

void CMoridokouKentouSheet1::OnInitDialog() {
    AddTitle(QStringLiteral("重要度判定性能レベル"), Dlu(7, 7, 91, 12));
    AddItemGrid(Dlu(7, 29, 247, 109), 5);
    m_pJudgeGrid = AddGrid(Dlu(167, 149, 70, 31), 1, 2, {1});
    SetFixed(m_pJudgeGrid, 1, 1, QStringLiteral("重要度"));
    // Only makes the cell a combo box; ShowData fills in its choices.
    m_pJudgeGrid->SetComboCell(1, 2, {});
    AddCheckBox(QStringLiteral("重要度を任意設定する"), Dlu(73, 165, 84, 16));
    m_pCondGrid = AddGrid(Dlu(7, 214, 248, 57), 6, 4, {3, 3, 3, 4, 4, 2});
    m_pCondGrid->SetBlockLock(1, 1, 6, 4, true);
    // The empty texts are cells hidden under the spans set below, the corner, or the last column,
    // where ShowData marks the adopted importance.
    const QString texts[4][6] = {
        {QString(), QStringLiteral("常時の作用"), QStringLiteral("降雨の作用"),
         QStringLiteral("地震動の作用"), QString(), QStringLiteral("採用")},
        {QString(), QString(), QString(), QStringLiteral("レベル１地震動"), QStringLiteral("レベル２地震動"),
         QString()},
        {QStringLiteral("重要度１"), QStringLiteral("性能１"), QStringLiteral("性能１"),
         QStringLiteral("性能１"), QStringLiteral("性能２"), QString()},
        {QStringLiteral("重要度２"), QStringLiteral("性能１"), QStringLiteral("性能１"),
         QStringLiteral("性能２"), QStringLiteral("性能３"), QString()}};
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 6; ++col)
            SetFixed(m_pCondGrid, col, row, texts[row - 1][col - 1]);
    // The headings of these columns cover both heading rows, while the earthquake heading in
    // column 4 covers the columns of the two levels below it.
    for (int col : {1, 2, 3, 6})
        m_pCondGrid->AddCellSpan(col, 1, 1, 2);
    m_pCondGrid->AddCellSpan(4, 1, 2, 1);

    connect(m_pJudgeGrid, &CSpreadSheet7::choiceChanged, this, [this] { OnChoiceImportance(); });
    connect(m_pCheck, &QCheckBox::clicked, this, [this] { OnClickCheck(); });
}

void CMoridokouKentouSheet1::ShowData(CSpreadSheet7* grid) {
    CKentouSheetBase::ShowData(grid);
    if (!m_pDataSet)
        return;
    m_nCheck = m_pDataSet->GetNinnihanteiCheck(0);
    const int a = m_pDataSet->GetSaiyou();
    m_pJudgeGrid->ClearChoices(1, 2);
    // The leading tab yields an empty first entry, so the choice index equals the stored value: 0
    // blank, 1 and 2 the two importances.
    m_pJudgeGrid->SetChoices(1, 2, QStringLiteral("\t重要度１\t重要度２").split(QLatin1Char('\t')));
    m_pJudgeGrid->SetChoiceIndex(1, 2, a);
    // Row 3 belongs to importance 1 and row 4 to importance 2; with 0 both marks are cleared.
    m_pCondGrid->SetText(6, 3, a == 1 ? QStringLiteral("○") : QString());
    m_pCondGrid->SetText(6, 4, a == 2 ? QStringLiteral("○") : QString());
    UpdateData(false);
}

// Only the tick is stored here, as OnChoiceImportance writes a picked importance at once.
void CMoridokouKentouSheet1::StoreData(CSpreadSheet7*) {
    UpdateData(true);
    if (m_pDataSet)
        m_pDataSet->SetNinnihanteiCheck(0, m_nCheck);
}

// The importance can be picked by hand only while the box is ticked. The tick is read from the
// control, so ShowData must have set it before.
void CMoridokouKentouSheet1::Layout() {
    UpdateData(true);
    SetBlockEnabled(m_pJudgeGrid, 1, 2, 1, 2, m_nCheck != 0);
}

void CMoridokouKentouSheet1::OnChoiceImportance() {
    m_pJudgeGrid->SetActiveCell(1, 2);
    // Stored before the refresh, because ShowData sets the combo box and the marks from GetSaiyou
    // and would otherwise bring back the old pick.
    m_pDataSet->SetSaiyou(m_pJudgeGrid->GetChoiceIndex(1, 2));
    m_pDataSet->JuuyoudoHantei(); // the performance texts follow the pick
    ShowData(m_pItemGrid);
}

void CMoridokouKentouSheet1::OnClickCheck() {
    UpdateData(true);
    // ShowData reloads m_nCheck from the data set, so without this line the refresh would undo the
    // click.
    m_pDataSet->SetNinnihanteiCheck(0, m_nCheck);
    m_pDataSet->JuuyoudoHantei();
    ShowData(m_pItemGrid);
    Layout();
}

// --- pages 1-3: conditions for the normal and rainfall actions

CKentouConditionSheet::CKentouConditionSheet(SConditionPage page, QWidget* parent)
    : CKentouSheetBase(page.dialogId, parent), m_page(std::move(page)) {}

// Builds the page from its table. The scope radios are made on page 2 alone, and the other methods
// take a null m_pScope[0] as the sign that the page has none.
void CKentouConditionSheet::OnInitDialog() {
    AddTitle(m_page.title, m_page.titleDlu);
    AddItemGrid(m_page.itemDlu, m_page.itemRows);
    AddNote(m_page.note, m_page.noteDlu);
    m_pJudgeGrid = AddGrid(m_page.judgeDlu, 1, 2, {1});
    SetFixed(m_pJudgeGrid, 1, 1, m_page.judgeLabel);
    m_pJudgeGrid->SetComboCell(1, 2, {});
    AddCheckBox(QStringLiteral("任意で判定を行う"), m_page.checkDlu);
    // The number of weights has to match condCols, because AddGrid gives the remaining width to
    // the column with that number. A page with neither two nor three columns would need its own
    // list.
    m_pCondGrid = AddGrid(m_page.condDlu, m_page.condCols, m_page.condRows,
                          m_page.condCols == 3 ? std::initializer_list<int>{3, 4, 4}
                                               : std::initializer_list<int>{3, 8});
    for (const auto& [cell, text] : m_page.fixed)
        SetFixed(m_pCondGrid, cell.first, cell.second, text);
    // The corner cell covers the two heading rows.
    m_pCondGrid->AddCellSpan(1, 1, 1, 2);
    // With two value columns, the main heading and the method in row 3 stretch over both, so the
    // method has one cell, at column 2.
    if (m_page.wideHeadings) {
        m_pCondGrid->AddCellSpan(2, 1, 2, 1);
        m_pCondGrid->AddCellSpan(2, 3, 2, 1);
    }
    // Category -1 marks a cell for free typing; the others become combo boxes.
    for (const SConditionPage::Cell& c : m_page.cells)
        if (c.category >= 0)
            m_pCondGrid->SetComboCell(c.col, c.row, {});
    if (m_page.pageId == 2) {
        m_pScopeGroup = AddGroup(this, QStringLiteral("照査指標および許容値"), Dlu(7, 267, 155, 65));
        m_pScope[0] = AddRadio(this, QStringLiteral("沈下量のみ照査する"), Dlu(29, 288, 77, 10));
        m_pScope[1] = AddRadio(this, QStringLiteral("沈下量と側方変位を照査する"), Dlu(29, 307, 101, 10));
        MakeRadioGroup(this, m_pScope);
        for (QRadioButton* radio : m_pScope)
            connect(radio, &QRadioButton::clicked, this, [this] { OnClickScope(); });
    }
    connect(m_pJudgeGrid, &CSpreadSheet7::choiceChanged, this, [this] { OnChoiceJudgement(); });
    connect(m_pCheck, &QCheckBox::clicked, this, [this] { OnClickCheck(); });
    // Comes last, since it writes to the grids and controls made above.
    ShowData(m_pItemGrid);
}

// Extends the exchange of the check box by the scope pair, where -1 stands for neither button.
void CKentouConditionSheet::UpdateData(bool save) {
    CKentouSheetBase::UpdateData(save);
    if (!m_pScope[0])
        return;
    if (save)
        m_nScope = RadioValue(m_pScope);
    else
        SetRadioValue(m_pScope, m_nScope);
}

void CKentouConditionSheet::ShowData(CSpreadSheet7* grid) {
    CKentouSheetBase::ShowData(grid);
    if (!m_pDataSet)
        return;
    Fields& f = m_pDataSet->m_f;
    m_nCheck = m_pDataSet->GetNinnihanteiCheck(m_page.pageId);
    if (m_pScope[0])
        m_nScope = f.nHenkeiScope;
    // The controls must carry the stored values before Layout runs, because Layout reads them back
    // and stores the tick. In the other order a stale tick would overwrite the data set.
    UpdateData(false);
    Layout();
    m_pJudgeGrid->ClearChoices(1, 2);
    // The three texts are inserted at their own index, so the judgement value serves directly as
    // the choice index below.
    for (int i = 0; i < 3; ++i)
        m_pJudgeGrid->InsertChoice(1, 2, (f.*m_page.texts)[i], i);
    m_pJudgeGrid->SetChoiceIndex(1, 2, m_page.judgement(*m_pDataSet));
    for (const SConditionPage::Cell& c : m_page.cells)
        if (c.category >= 0)
            SetCellChoices(m_pCondGrid, c.col, c.row, m_pDataSet->m_aRegistered[c.category]);
    for (const SConditionPage::Cell& c : m_page.cells)
        SetCellText(m_pCondGrid, c.col, c.row, f.*c.field);
}

// Copies the condition cells as text, combo boxes included. The judgement is left out because
// OnChoiceJudgement stores a pick itself, and a scope of -1 leaves the stored one untouched.
void CKentouConditionSheet::StoreData(CSpreadSheet7*) {
    UpdateData(true);
    if (!m_pDataSet)
        return;
    m_pDataSet->SetNinnihanteiCheck(m_page.pageId, m_nCheck);
    Fields& f = m_pDataSet->m_f;
    for (const SConditionPage::Cell& c : m_page.cells)
        f.*c.field = GetCellText(m_pCondGrid, c.col, c.row);
    if (m_pScope[0] && m_nScope >= 0)
        f.nHenkeiScope = m_nScope;
}

void CKentouConditionSheet::Layout() {
    UpdateData(true);
    SetBlockEnabled(m_pJudgeGrid, 1, 2, 1, 2, m_nCheck != 0);
    if (!m_pDataSet)
        return;
    // The tick goes into the data set first, so that the judgement function works on its current
    // state.
    m_pDataSet->SetNinnihanteiCheck(m_page.pageId, m_nCheck);
    // The value 2, the third of the judgement texts, means that the verification is carried out;
    // with any other value the whole condition block is grey and locked.
    const bool performed = m_page.judgement(*m_pDataSet) == 2;
    const QRect& b = m_page.block;
    SetBlockEnabled(m_pCondGrid, b.left(), b.top(), b.right(), b.bottom(), performed);
    if (m_pScope[0]) {
        // Row 5 holds the lateral displacement and is narrowed after the whole block was set; the
        // reverse order would open it again. With judgement 2 and scope 0, rows 3, 4 and 6 are
        // open and row 5 is locked.
        const bool lateral = performed && m_pDataSet->m_f.nHenkeiScope != 0;
        SetBlockEnabled(m_pCondGrid, 2, 5, 3, 5, lateral);
        m_pScopeGroup->setEnabled(performed);
        m_pScope[0]->setEnabled(performed);
        m_pScope[1]->setEnabled(performed);
    }
}

// Only the row decides, so both load cells of a row lead to the same category. Rows without
// registered texts give -1.
int CKentouConditionSheet::GetComboCategory() const {
    const long row = m_pCondGrid->GetActiveRow();
    for (const auto& [r, category] : m_page.categoryByRow)
        if (r == row)
            return category;
    return -1;
}

void CKentouConditionSheet::OnClickItemGrid(int column, int row) {
    // The typed conditions are kept before the answer refreshes the page.
    StoreData(m_pItemGrid);
    UpdateData(true);
    SelectAnswer(m_pItemGrid, column, row);
}

void CKentouConditionSheet::OnChoiceJudgement() {
    m_pJudgeGrid->SetActiveCell(1, 2);
    // An index of -1, when nothing is selected, is stored as 0. The pointer to member selects the
    // field that belongs to this page.
    m_pDataSet->m_f.*m_page.pick = std::max(0, m_pJudgeGrid->GetChoiceIndex(1, 2));
    ShowData(m_pItemGrid);
}

void CKentouConditionSheet::OnClickCheck() {
    UpdateData(true);
    // Stored before ShowData, which loads the tick from the data set again.
    m_pDataSet->SetNinnihanteiCheck(m_page.pageId, m_nCheck);
    ShowData(m_pItemGrid);
    Layout();
}

namespace {
const QString kLong = QStringLiteral("長期間経過後（供用中）");
const QString kConst = QStringLiteral("盛土施工直後（施工中）");
const QString kMethod = QStringLiteral("照査方法");
const QString kLoad = QStringLiteral("荷重の組合せ");

// Table of page 1. Cells are given as column, row, field and category, fixed texts as column and
// row; both count from 1 like the grid.
SConditionPage NormalStabilityPage() {
    SConditionPage p;
    p.pageId = 1;
    p.dialogId = CMoridokouKentouSheet2::IDD;
    p.title = QStringLiteral("常時の作用に対する盛土の安定照査");
    p.note = QStringLiteral("※１つでも「用いない」「行わない」があれば安定照査を行うことになります");
    p.judgeLabel = QStringLiteral("安定照査判定");
    p.titleDlu = CKentouSheetBase::Dlu(7, 7, 127, 12);
    p.itemDlu = CKentouSheetBase::Dlu(7, 30, 247, 72);
    p.noteDlu = CKentouSheetBase::Dlu(10, 104, 226, 9);
    p.judgeDlu = CKentouSheetBase::Dlu(152, 135, 102, 33);
    p.checkDlu = CKentouSheetBase::Dlu(74, 150, 66, 16);
    p.condDlu = CKentouSheetBase::Dlu(7, 179, 247, 73);
    p.itemRows = 3;
    p.condCols = 3;
    p.condRows = 5;
    // Asked anew at each ShowData and Layout, so the page follows the current answers.
    p.judgement = [](const CMoridokouCheckDataSet& s) { return s.AnteiseiHantei(); };
    p.pick = &Fields::nAnteiChoice;
    p.texts = &Fields::strAnteiHantei;
    p.fixed = {{{2, 1}, QStringLiteral("常時の作用に対する盛土の安定照査条件")},
               {{2, 2}, kLong},
               {{3, 2}, kConst},
               {{1, 3}, kMethod},
               {{1, 4}, QStringLiteral("安全率")},
               {{1, 5}, kLoad}};
    p.wideHeadings = true;
    // The category is an index into m_aRegistered: 0 fills the method cell and 1 both load cells,
    // while the safety factors are typed.
    p.cells = {{2, 3, &Fields::strAnteiMethod, 0},
               {2, 4, &Fields::strAnteiFsLong, -1},
               {3, 4, &Fields::strAnteiFsConst, -1},
               {2, 5, &Fields::strAnteiLoadLong, 1},
               {3, 5, &Fields::strAnteiLoadConst, 1}};
    // Pairs of row and category, which must agree with the categories in cells when a row is
    // moved.
    p.categoryByRow = {{3, 0}, {5, 1}};
    // Built from two corner points, so right() and bottom() return exactly the last column and
    // row, here 3 and 5, as Layout needs them.
    p.block = QRect(QPoint(2, 3), QPoint(3, 5));
    return p;
}

// Table of page 2. It has one row more than page 1, for the lateral displacement in row 5. Layout
// addresses that row by number and OnInitDialog adds the scope radios by page id, so moving the
// row or changing the id means changing those too.
SConditionPage DeformationPage() {
    SConditionPage p;
    p.pageId = 2;
    p.dialogId = CMoridokouKentouSheet3::IDD;
    p.title = QStringLiteral("常時の作用に対する盛土の変形照査");
    p.note = QStringLiteral("※１つでも「用いない」「行わない」があれば変形照査を行うことになります");
    p.judgeLabel = QStringLiteral("変形照査の検討判定");
    p.titleDlu = CKentouSheetBase::Dlu(6, 8, 129, 12);
    p.itemDlu = CKentouSheetBase::Dlu(7, 27, 247, 72);
    p.noteDlu = CKentouSheetBase::Dlu(7, 101, 226, 9);
    p.judgeDlu = CKentouSheetBase::Dlu(152, 124, 102, 33);
    p.checkDlu = CKentouSheetBase::Dlu(78, 142, 66, 16);
    p.condDlu = CKentouSheetBase::Dlu(7, 165, 247, 87);
    p.itemRows = 3;
    p.condCols = 3;
    p.condRows = 6;
    p.judgement = [](const CMoridokouCheckDataSet& s) { return s.HenkeiHantei(); };
    p.pick = &Fields::nHenkeiChoice;
    p.texts = &Fields::strHenkeiHantei;
    p.fixed = {{{2, 1}, QStringLiteral("常時の作用に対する盛土の変形照査条件")},
               {{2, 2}, kLong},
               {{3, 2}, kConst},
               {{1, 3}, kMethod},
               {{1, 4}, QStringLiteral("沈下量")},
               {{1, 5}, QStringLiteral("側方変位量")},
               {{1, 6}, kLoad}};
    p.wideHeadings = true;
    p.cells = {{2, 3, &Fields::strHenkeiMethod, 2},   {2, 4, &Fields::strSettleLong, -1},
               {3, 4, &Fields::strSettleConst, -1},   {2, 5, &Fields::strLateralLong, -1},
               {3, 5, &Fields::strLateralConst, -1},  {2, 6, &Fields::strHenkeiLoadLong, 1},
               {3, 6, &Fields::strHenkeiLoadConst, 1}};
    // The loads sit in row 6 here but use the same category 1 as on page 1.
    p.categoryByRow = {{3, 2}, {6, 1}};
    p.block = QRect(QPoint(2, 3), QPoint(3, 6));
    return p;
}

// Table of page 3. It has a single value column, for the long-term state, so its block ends at
// column 2 and its pore pressure method takes category 3.
SConditionPage RainfallPage() {
    SConditionPage p;
    p.pageId = 3;
    p.dialogId = CMoridokouKentouSheet4::IDD;
    p.title = QStringLiteral("降雨時の作用に対する盛土の安定照査");
    p.note = QStringLiteral("※１つでも「該当する」「用いない」があれば安定照査を行うことになります");
    p.judgeLabel = QStringLiteral("安定照査判定");
    p.titleDlu = CKentouSheetBase::Dlu(7, 7, 129, 12);
    p.itemDlu = CKentouSheetBase::Dlu(7, 27, 247, 165);
    p.noteDlu = CKentouSheetBase::Dlu(10, 196, 226, 9);
    p.judgeDlu = CKentouSheetBase::Dlu(152, 210, 102, 33);
    p.checkDlu = CKentouSheetBase::Dlu(78, 224, 66, 16);
    p.condDlu = CKentouSheetBase::Dlu(7, 248, 246, 73);
    p.itemRows = 8;
    p.condCols = 2;
    p.condRows = 5;
    p.judgement = [](const CMoridokouCheckDataSet& s) { return s.AnteiseiHantei_page4(); };
    p.pick = &Fields::nRainChoice;
    p.texts = &Fields::strRainHantei;
    p.fixed = {{{2, 1}, QStringLiteral("降雨時の作用に対する盛土の安定照査条件")},
               {{2, 2}, kLong},
               {{1, 3}, kMethod},
               {{1, 4}, QStringLiteral("安全率")},
               {{1, 5}, QStringLiteral("間隙水圧の推定法")}};
    // There is no third column for the headings to stretch over.
    p.wideHeadings = false;
    p.cells = {{2, 3, &Fields::strRainMethod, 0},
               {2, 4, &Fields::strRainFs, -1},
               {2, 5, &Fields::strPorePressure, 3}};
    p.categoryByRow = {{3, 0}, {5, 3}};
    p.block = QRect(QPoint(2, 3), QPoint(2, 5));
    return p;
}
} // namespace

CMoridokouKentouSheet2::CMoridokouKentouSheet2(QWidget* parent)
    : CKentouConditionSheet(NormalStabilityPage(), parent) {}
CMoridokouKentouSheet3::CMoridokouKentouSheet3(QWidget* parent)
    : CKentouConditionSheet(DeformationPage(), parent) {}
CMoridokouKentouSheet4::CMoridokouKentouSheet4(QWidget* parent)
    : CKentouConditionSheet(RainfallPage(), parent) {}

void CKentouConditionSheet::OnClickScope() {
    UpdateData(true);
    // Layout decides on row 5 from the stored scope, not from the buttons, so the click has to be
    // stored first.
    if (m_nScope >= 0)
        m_pDataSet->m_f.nHenkeiScope = m_nScope;
    Layout();
}

// --- page 4: earthquakes

CMoridokouKentouSheet5::CMoridokouKentouSheet5(QWidget* parent) : CKentouSheetBase(IDD, parent) {}

void CMoridokouKentouSheet5::OnInitDialog() {
    AddTitle(QStringLiteral("地震時の作用に対する盛土の安定・変形照査"), Dlu(7, 7, 146, 11));
    AddItemGrid(Dlu(7, 25, 247, 165), 8);
    AddNote(
        QStringLiteral("※１つでも「該当する」「行わない」があればレベル１地震動の検討を行うことになります"),
        Dlu(10, 193, 251, 8));
    AddNote(QStringLiteral(
                "※レベル１地震動の検討を行う場合、極めて重大な二次的被害のおそれのある盛土に該当せず、"
                "十分な排水処理と入念な締固めを行う場合はレベル２地震動の検討を省略することができます"),
            Dlu(10, 203, 248, 23));
    // One column for each earthquake level; level index 0 is column 1 here and column 2 in the
    // condition grid.
    m_pJudgeGrid = AddGrid(Dlu(115, 229, 139, 26), 2, 2, {1, 1});
    SetFixed(m_pJudgeGrid, 1, 1, QStringLiteral("レベル１地震動"));
    SetFixed(m_pJudgeGrid, 2, 1, QStringLiteral("レベル2地震動"));
    AddCheckBox(QStringLiteral("任意で各地震動の判定を行う"), Dlu(11, 239, 101, 14));
    m_pCondGrid = AddGrid(Dlu(7, 260, 247, 101), 3, 7, {3, 4, 4});
    m_pCondGrid->AddCellSpan(1, 1, 1, 2);
    SetFixed(m_pCondGrid, 2, 1, QStringLiteral("地震動"));
    m_pCondGrid->AddCellSpan(2, 1, 2, 1);
    SetFixed(m_pCondGrid, 2, 2, QStringLiteral("レベル１"));
    SetFixed(m_pCondGrid, 3, 2, QStringLiteral("レベル２"));
    const QString rowNames[] = {QStringLiteral("照査方法"), QStringLiteral("安全率"),
                                QStringLiteral("許容変形量"), QStringLiteral("水平震度"),
                                QStringLiteral("地震波形")};
    // The names fill rows 3 to 7 in the order in which ShowData and StoreData list their fields.
    for (int i = 0; i < 5; ++i)
        SetFixed(m_pCondGrid, 1, 3 + i, rowNames[i]);
    SetFixed(m_pCondGrid, 1, 1, QString());
    m_pCondGrid->SetComboCell(2, 3, {});
    m_pCondGrid->SetComboCell(3, 3, {});
    m_pGroup[0] = AddGroup(this, QStringLiteral("地震動１の任意設定条件"), Dlu(7, 368, 119, 35));
    m_pMode[0][0] = AddRadio(this, QStringLiteral("安全率で照査する"), Dlu(29, 377, 75, 12));
    m_pMode[0][1] = AddRadio(this, QStringLiteral("変形量で照査する"), Dlu(29, 389, 75, 12));
    m_pGroup[1] = AddGroup(this, QStringLiteral("地震動２の任意設定条件"), Dlu(134, 368, 120, 35));
    m_pMode[1][0] = AddRadio(this, QStringLiteral("安全率で照査する"), Dlu(156, 378, 74, 12));
    m_pMode[1][1] = AddRadio(this, QStringLiteral("変形量で照査する"), Dlu(156, 390, 77, 12));
    for (auto& pair : m_pMode) {
        MakeRadioGroup(this, pair);
        // A click only opens or locks cells; the chosen mode reaches the data set with the next
        // StoreData.
        for (QRadioButton* radio : pair)
            connect(radio, &QRadioButton::clicked, this, [this] { Layout(); });
    }
    // Each judgement cell offers exactly the three earthquake judgements.
    m_pJudgeGrid->SetComboCell(1, 2, {});
    m_pJudgeGrid->SetComboCell(2, 2, {});
    m_pJudgeGrid->SetBlockLock(1, 2, 2, 2, false);
    // These choices are filled once, not at each ShowData as on the other pages, so the data set
    // must be known before this method runs.
    if (m_pDataSet)
        for (int col : {1, 2})
            SetCellChoices(m_pJudgeGrid, col, 2, ToList(m_pDataSet->m_f.strQuakeHantei));
    connect(m_pJudgeGrid, &CSpreadSheet7::choiceChanged, this, [this] {
        // Layout takes the judgement from the data set, so the new pick is stored first.
        StoreData(m_pItemGrid);
        Layout();
    });
    connect(m_pCheck, &QCheckBox::clicked, this, [this] {
        StoreData(m_pItemGrid);
        Layout();
    });
    ShowData(m_pItemGrid);
}

// Uses both radio pairs without a null test, so it may run only after OnInitDialog.
void CMoridokouKentouSheet5::UpdateData(bool save) {
    CKentouSheetBase::UpdateData(save);
    for (int level = 0; level < 2; ++level) {
        if (save)
            m_nMode[level] = RadioValue(m_pMode[level]);
        else
            SetRadioValue(m_pMode[level], m_nMode[level]);
    }
}

void CMoridokouKentouSheet5::ShowData(CSpreadSheet7* grid) {
    CKentouSheetBase::ShowData(grid);
    if (!m_pDataSet)
        return;
    Fields& f = m_pDataSet->m_f;
    m_nCheck = m_pDataSet->GetNinnihanteiCheck(4);
    m_nMode[0] = f.nQuakeMode[0];
    m_nMode[1] = f.nQuakeMode[1];
    // Each level has its own list of methods: category 4 for level 1 and 5 for level 2.
    SetCellChoices(m_pCondGrid, 2, 3, m_pDataSet->m_aRegistered[4]);
    SetCellChoices(m_pCondGrid, 3, 3, m_pDataSet->m_aRegistered[5]);
    for (int level = 0; level < 2; ++level) {
        // The order is that of rows 3 to 7, and StoreData has to keep the same one, or texts would
        // change places between showing and storing.
        const QString* texts[] = {&f.strQuakeMethod[level], &f.strQuakeFs[level], &f.strQuakeDeform[level],
                                  &f.strQuakeKh[level], &f.strQuakeWave[level]};
        for (int i = 0; i < 5; ++i)
            SetCellText(m_pCondGrid, 2 + level, 3 + i, *texts[i]);
        // Shows the stored judgement; UpdateLevelJudgements is what works it out from the answers.
        m_pJudgeGrid->SetChoiceIndex(1 + level, 2, f.nQuakeHantei[level]);
    }
    // The cells are not opened or locked here; showEvent and the click handler call Layout
    // afterwards.
    UpdateData(false);
}

void CMoridokouKentouSheet5::StoreData(CSpreadSheet7*) {
    UpdateData(true);
    if (!m_pDataSet)
        return;
    Fields& f = m_pDataSet->m_f;
    m_pDataSet->SetNinnihanteiCheck(4, m_nCheck);
    for (int level = 0; level < 2; ++level) {
        // With neither button checked the stored mode stays, and likewise the stored judgement
        // when the pick is outside 0 to 2.
        if (m_nMode[level] >= 0)
            f.nQuakeMode[level] = m_nMode[level];
        QString* texts[] = {&f.strQuakeMethod[level], &f.strQuakeFs[level], &f.strQuakeDeform[level],
                            &f.strQuakeKh[level], &f.strQuakeWave[level]};
        for (int i = 0; i < 5; ++i)
            *texts[i] = GetCellText(m_pCondGrid, 2 + level, 3 + i);
        const int pick = m_pJudgeGrid->GetChoiceIndex(1 + level, 2);
        if (pick >= 0 && pick <= 2)
            f.nQuakeHantei[level] = pick;
    }
}

void CMoridokouKentouSheet5::Layout() {
    UpdateData(true);
    SetBlockEnabled(m_pJudgeGrid, 1, 2, 2, 2, m_nCheck != 0);
    if (!m_pDataSet)
        return;
    for (int level = 0; level < 2; ++level) {
        const int col = 2 + level;
        // On this page judgement 1 opens the conditions, unlike pages 1 to 3, where it is 2.
        const bool performed = m_pDataSet->m_f.nQuakeHantei[level] == 1;
        SetBlockEnabled(m_pCondGrid, col, 3, col, 7, performed);
        if (performed) {
            // The whole column was opened above, and now the rows of the mode not chosen are
            // locked. By safety factor, rows 4 and 6 stay open; by deformation, rows 5 and 7. The
            // method in row 3 is open in both, and with no mode chosen it is the only one.
            const bool byFs = m_nMode[level] == 0, byDeform = m_nMode[level] == 1;
            SetBlockEnabled(m_pCondGrid, col, 4, col, 4, byFs);
            SetBlockEnabled(m_pCondGrid, col, 6, col, 6, byFs);
            SetBlockEnabled(m_pCondGrid, col, 5, col, 5, byDeform);
            SetBlockEnabled(m_pCondGrid, col, 7, col, 7, byDeform);
        }
        m_pGroup[level]->setEnabled(performed);
        m_pMode[level][0]->setEnabled(performed);
        m_pMode[level][1]->setEnabled(performed);
    }
}

// Only the method row has registered texts, one category for each level's column.
int CMoridokouKentouSheet5::GetComboCategory() const {
    if (m_pCondGrid->GetActiveRow() != 3)
        return -1;
    const long col = m_pCondGrid->GetActiveCol();
    return col == 2 ? 4 : col == 3 ? 5 : -1;
}

void CMoridokouKentouSheet5::OnClickItemGrid(int column, int row) {
    // SelectAnswer reloads the page from the data set, so typed conditions must be stored before
    // it or they would be lost.
    StoreData(m_pItemGrid);
    SelectAnswer(m_pItemGrid, column, row);
    UpdateLevelJudgements();
    Layout();
}

// Writes each judgement to both the cell and the data set: Layout reads the data set, while
// StoreData takes the value back from the cell, so the two must agree.
void CMoridokouKentouSheet5::UpdateLevelJudgements() {
    for (int level = 0; level < 2; ++level) {
        const int j = m_pDataSet->KentouHantei_page5(level);
        m_pJudgeGrid->SetChoiceIndex(1 + level, 2, j);
        m_pDataSet->m_f.nQuakeHantei[level] = j;
    }
    Layout();
}

// --- page 5: the site's names

CMoridokouKentouSheetGenba::CMoridokouKentouSheetGenba(QWidget* parent) : CKentouSheetBase(IDD, parent) {}

// This page has its own grid and neither an item grid nor a check box. The headings and the first
// column are fixed; the second column takes the input.
void CMoridokouKentouSheetGenba::OnInitDialog() {
    AddTitle(QStringLiteral(" 現場の設定"), Dlu(7, 7, 68, 12));
    m_pSiteGrid = AddGrid(Dlu(13, 34, 234, 84), 2, 4, {1, 3});
    SetFixed(m_pSiteGrid, 1, 1, QStringLiteral("項　目"));
    SetFixed(m_pSiteGrid, 2, 1, QStringLiteral("内　　容"));
    SetFixed(m_pSiteGrid, 1, 2, QStringLiteral("現場名"));
    SetFixed(m_pSiteGrid, 1, 3, QStringLiteral("路線名"));
    SetFixed(m_pSiteGrid, 1, 4, QStringLiteral("備　考"));
}

// The argument is ignored, because the texts live in m_pSiteGrid; showEvent therefore passes null.
void CMoridokouKentouSheetGenba::ShowData(CSpreadSheet7*) {
    if (!m_pDataSet)
        return;
    m_pSiteGrid->SetText(2, 2, m_pDataSet->m_f.strSiteName);
    m_pSiteGrid->SetText(2, 3, m_pDataSet->m_f.strRouteName);
    m_pSiteGrid->SetText(2, 4, m_pDataSet->m_f.strRemarks);
}

void CMoridokouKentouSheetGenba::StoreData(CSpreadSheet7*) {
    if (!m_pDataSet)
        return;
    m_pDataSet->m_f.strSiteName = m_pSiteGrid->GetText(2, 2);
    m_pDataSet->m_f.strRouteName = m_pSiteGrid->GetText(2, 3);
    m_pDataSet->m_f.strRemarks = m_pSiteGrid->GetText(2, 4);
}

void CMoridokouKentouSheetGenba::showEvent(QShowEvent* e) {
    // Calls QWidget directly and so skips the base page's showEvent.
    QWidget::showEvent(e);
    ShowData(nullptr);
}

void CMoridokouKentouSheetGenba::hideEvent(QHideEvent* e) {
    // Skips the base page's hideEvent, so hiding does not store. Text typed after the last
    // StoreData is replaced by the stored text here.
    QWidget::hideEvent(e);
    // The dialog stored the page just before hiding it; closing the dialog shows the stored texts.
    if (isHidden())
        ShowData(nullptr);
}
