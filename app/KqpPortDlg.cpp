/*
 * Lists the option's case files and collects the settings of a new option case, in two modal
 * dialogs that share no state. Both need the same order of calls: SetData (and SetFolder for the
 * file list) first, then InitDialog, directly or through exec, then the button members. A
 * successful button stores its result in members and calls accept, and the getters hand the result
 * out afterwards. Cases, condition list and stratum properties are borrowed pointers, and OnOK of
 * the second dialog writes the fill-layer flags straight into the stratum properties.
 */
#include "KqpPortDlg.h"

#include "Case.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "DvkInputTypes.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// Shown by OnOpen and OnDelete when the list is empty; when there are entries but none is
// selected, they ask for a choice instead.
const QString kNoCase = QStringLiteral("既存ケースが存在しません。");
} // namespace

// ---------------------------------------------------------------------------------------------
// CKqpPort2Dlg

CKqpPort2Dlg::CKqpPort2Dlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ケース情報"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("既存ケースを選択してください"), this));
    m_pList = new QListWidget(this);
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("開く"), this);
    auto* create = new QPushButton(QStringLiteral("新規作成"), this);
    auto* remove = new QPushButton(QStringLiteral("削除"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    for (QPushButton* b : {open, create, remove, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    open->setDefault(true);
    connect(open, &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(create, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through OnOpen like the button, so the selection check and the outcome
    // are the same.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnOpen(); });
    InstallEnterMovesFocus(this);
}

CKqpPort2Dlg::~CKqpPort2Dlg() = default;

// This dialog never looks inside the cases or the condition list; OnNew only tests that both are
// there.
void CKqpPort2Dlg::SetData(const std::vector<CCase*>& cases, CConditionList* list) {
    m_aCases = cases;
    m_pConditionList = list;
}

int CKqpPort2Dlg::exec() {
    InitDialog();
    return QDialog::exec();
}

// The body runs once, so a caller may fill the dialog first and still call exec without doubling
// the entries. An empty folder uses up that run too: a folder set afterwards is not read.
void CKqpPort2Dlg::InitDialog() {
    if (m_bInit)
        return;
    m_bInit = true;
    if (m_strFolder.isEmpty())
        return;
    // Files only, in the order the file system gives them; the name drops the ".fec".
    const QFileInfoList files =
        QDir(m_strFolder)
            .entryInfoList({QStringLiteral("*.fec")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& f : files) {
        const QString name = f.fileName().chopped(4);
        // Paths, names and list rows grow together, so one index serves all three: row 2 of the
        // list belongs to m_aNames[2] and m_aPaths[2].
        m_aPaths.append(f.absoluteFilePath());
        m_aNames.append(name);
        m_pList->addItem(name);
    }
}

bool CKqpPort2Dlg::OnOpen() {
    const int i = m_pList->currentRow();
    // A list widget can have a current row that is not selected, so both are tested; otherwise a
    // row that is not highlighted could be opened.
    if (i < 0 || !m_pList->currentItem()->isSelected()) {
        AfxMessageBox(m_aNames.isEmpty() ? kNoCase : QStringLiteral("既存ケースをどれか選択してください。"));
        return false;
    }
    m_strName = m_aNames.at(i);
    // outcomeOpen is also the initial value, so the outcome means something only after the dialog
    // was accepted.
    m_nOutcome = outcomeOpen;
    accept();
    return true;
}

bool CKqpPort2Dlg::OnNew() {
    if (m_aCases.empty() || !m_pConditionList) {
        AfxMessageBox(QStringLiteral("登録できるデータがありません"));
        return false;
    }
    m_nOutcome = outcomeNew;
    accept();
    return true;
}

// Unlike the other two buttons this one leaves the dialog open, so several files can be deleted in
// turn.
void CKqpPort2Dlg::OnDelete() {
    const int i = m_pList->currentRow();
    if (i < 0 || !m_pList->currentItem()->isSelected()) {
        AfxMessageBox(m_aNames.isEmpty() ? kNoCase : QStringLiteral("削除したいケースを選択してください。"));
        return;
    }
    if (AfxMessageBox(m_aNames.at(i) + QStringLiteral(" を削除してもよろしいですか？"), MB_OKCANCEL) != IDOK)
        return;
    // A file that cannot be deleted any more leaves the list all the same.
    QFile::remove(m_aPaths.at(i));
    // All three lists drop the same index, which keeps the later rows matched. takeItem gives up
    // ownership of the item, so it has to be deleted here.
    m_aPaths.removeAt(i);
    m_aNames.removeAt(i);
    delete m_pList->takeItem(i);
}

// Searches the names read by InitDialog: before that nothing is found, and a deleted case is no
// longer found.
BOOL CKqpPort2Dlg::IsFileListed(const QString& name) const {
    return m_aNames.contains(name) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// CKqpPortDlg

CKqpPortDlg::CKqpPortDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("変形解析オプション (新規ケースの作成)"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("転送元ケース"), this));
    m_pSource = new QComboBox(this);
    top->addWidget(m_pSource, 1);
    top->addWidget(new QLabel(QStringLiteral("ケース名称"), this));
    m_pName = new QLineEdit(this);
    top->addWidget(m_pName, 1);
    layout->addLayout(top);

    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->SetMaxCols(colCount);
    m_pGrid->SetMaxRows(0);
    m_pGrid->SetText(colName, 0, QStringLiteral("地層名"));
    m_pGrid->SetText(colSoil, 0, QStringLiteral("土質名"));
    m_pGrid->SetText(colFai, 0, QStringLiteral("内部摩擦角\nφ(度)"));
    // Row 0 is the heading row; it is made taller because several headings have two lines. Data
    // rows start at 1.
    m_pGrid->SetRowHeight(0, 36);
    // Narrow check and swatch columns, and room for every column.
    m_pGrid->SetColWidth(colFill, 5);
    m_pGrid->SetColWidth(colColor, 4);
    m_pGrid->setMinimumSize(780, 200);
    layout->addWidget(m_pGrid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* create = new QPushButton(QStringLiteral("ｹｰｽ作成"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    create->setDefault(true);
    connect(create, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated is emitted for a choice by the user, not for setCurrentIndex, so code that sets
    // the index itself must also call FillGrid.
    connect(m_pSource, &QComboBox::activated, this, [this](int index) { OnSourceChanged(index); });
    InstallEnterMovesFocus(this);
}

CKqpPortDlg::~CKqpPortDlg() = default;

void CKqpPortDlg::SetData(const std::vector<CCase*>& cases, CConditionList* list, CCase* activeCase) {
    m_aCases = cases;
    m_pConditionList = list;
    m_pActiveCase = activeCase;
}

int CKqpPortDlg::exec() {
    InitDialog();
    return QDialog::exec();
}

void CKqpPortDlg::InitDialog() {
    if (m_bInit)
        return;
    m_bInit = true;
    // The headings with units are set here and not in the constructor, so they follow the unit
    // setting in force when the dialog is filled.
    const QString unit =
        CUnitFilter::IsEnableSIUnit() ? QStringLiteral("(kN/m3)") : QStringLiteral("(tf/m3)");
    m_pGrid->SetText(colFill, 0, QStringLiteral("盛土層\n選択"));
    m_pGrid->SetText(colColor, 0, QStringLiteral("表示\n色"));
    m_pGrid->SetText(colGammaT, 0, QStringLiteral("湿潤重量\nγt") + unit);
    m_pGrid->SetText(colGammaSat, 0, QStringLiteral("飽和重量\nγsat") + unit);
    // C is shown in the site's stress unit like the weights.
    m_pGrid->SetText(colC, 0,
                     CUnitFilter::IsEnableSIUnit() ? QStringLiteral("粘着力\nC(kN/m2)")
                                                   : QStringLiteral("粘着力\nC(tf/m2)"));
    int chosen = 0;
    // Combo entries are added in the order of m_aCases, and FillGrid relies on it to use the combo
    // index as the case index. An active case that is not among them leaves the first one chosen.
    for (size_t i = 0; i < m_aCases.size(); ++i) {
        m_pSource->addItem(m_aCases[i]->GetCaseName());
        if (m_aCases[i] == m_pActiveCase)
            chosen = static_cast<int>(i);
    }
    if (!m_aCases.empty()) {
        m_pSource->setCurrentIndex(chosen);
        FillGrid();
    }
}

void CKqpPortDlg::OnSourceChanged(int index) {
    if (index >= 0 && index < m_pSource->count()) {
        // Needed when the member is called directly; after a choice by the user the index is
        // already set.
        m_pSource->setCurrentIndex(index);
        FillGrid();
    }
}

// Rebuilds the grid from the chosen source case. A missing case, topography or polygon array ends
// in n = 0, which empties the grid instead of leaving the rows of the previous source.
void CKqpPortDlg::FillGrid() {
    m_aRowProps.clear();
    const int index = m_pSource->currentIndex();
    const CCase* source = index >= 0 && index < static_cast<int>(m_aCases.size()) ? m_aCases[index] : nullptr;
    const auto* topo =
        source ? dynamic_cast<const CSpTopograph*>(source->GetActiveShape(SHAPE_TOPOGRAPH, m_pConditionList))
               : nullptr;
    const CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
    const int n = polys ? polys->GetSize() : 0;
    m_pGrid->SetMaxRows(n);
    // Values: gamma_t, gamma_sat, phi and C with the decimals of their classes.
    const std::pair<int, int> values[] = {{3, 16}, {2, 15}, {4, 10}, {5, 3}};
    for (int i = 0; i < n; ++i) {
        const auto* st = static_cast<const CSpStratum*>(polys->GetAt(i));
        const long row = i + 1;
        // One entry is pushed for each row, even a null one, because OnOK finds the property of
        // grid row r at index r - 1.
        m_aRowProps.push_back(st->GetPropPtr());
        m_pGrid->SetCheckBoxCell(colFill, row);
        m_pGrid->SetValue(colFill, row, st->GetPropPtr() && st->GetPropPtr()->m_bFillLayer ? 1 : 0);
        m_pGrid->SetText(colName, row, st->GetPropString(0));
        const COLORREF c = st->GetPropColor();
        // A COLORREF keeps red in its lowest byte, the reverse of Qt's packed colours, so the
        // channels are taken out one by one: 0x000000FF is red.
        m_pGrid->SetBackColor(colColor, row, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        m_pGrid->SetText(colSoil, row, st->GetPropString(1));
        // The pairs stand in the order of the four adjacent columns from colGammaT: k = 2 reads
        // property value 4 into column 5 + 2 = 7, which is colFai. Reordering the column enum
        // means reordering the pairs.
        for (int k = 0; k < 4; ++k) {
            const double v = st->GetPropValue(values[k].first);
            m_pGrid->SetText(colGammaT + k, row,
                             CUnitFilter::FormatFixed(v, CUnitFilter::ValidDigit(values[k].second)));
            m_pGrid->SetAlignment(colGammaT + k, row, Qt::AlignRight | Qt::AlignVCenter);
        }
        // The lock starts at colName, so the check box in colFill stays the one editable cell of
        // the row.
        m_pGrid->SetBlockLock(colName, row, colCount, row, true);
    }
    // The source's name is the starting point for the new name; choosing another source overwrites
    // what was typed.
    m_pName->setText(m_pSource->currentText());
}

bool CKqpPortDlg::OnOK() {
    const long n = m_pGrid->GetMaxRows();
    // Starts true and falls at the first unchecked row: checks 1, 0, 1 give false and pass. A grid
    // without rows stays true and is refused with the same message.
    bool allFill = true;
    for (long row = 1; row <= n; ++row)
        allFill = allFill && m_pGrid->GetValue(colFill, row, 0.0) != 0.0;
    if (allFill) {
        AfxMessageBox(QStringLiteral("全ての地層を盛土層とすることはできません。"));
        return false;
    }
    for (long row = 1; row <= n; ++row) {
        CStratumProp* prop = m_aRowProps[static_cast<size_t>(row - 1)];
        const int fill = m_pGrid->GetValue(colFill, row, 0.0) != 0.0 ? 1 : 0;
        // Only real differences are written, so m_bFillChanged stays false when the user left the
        // boxes as they were. A row without a property has nowhere to keep its flag and is passed
        // over.
        if (prop && prop->m_bFillLayer != fill) {
            prop->m_bFillLayer = fill;
            m_bFillChanged = true;
        }
    }
    // Trimming comes before the empty test, so a name made of blanks counts as no name.
    m_strName = m_pName->text().trimmed();
    if (m_strName.isEmpty()) {
        AfxMessageBox(QStringLiteral("新しいケース名を入力してください"));
        return false;
    }
    if (!IsValidNameFile(m_strName)) {
        AfxMessageBox(QStringLiteral("ケース名として使えない文字が含まれています。\n\n") +
                      QStringLiteral("\\ / : * ? \" < > | ; ,"));
        return false;
    }
    accept();
    return true;
}
