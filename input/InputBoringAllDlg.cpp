/*
 * Lets the user edit the borings as plain grid rows and builds the boring array anew from them on
 * OK. InitDialog copies the array into the grid, the add and delete handlers then work on the grid
 * alone, and OnOK reads the rows back. Row 0 holds the captions and row r shows array element r -
 * 1. The array pointer is fetched once in the constructor and stays null without a condition list;
 * the grid still works then, but OnOK has nowhere to store the rows.
 */
#include "InputBoringAllDlg.h"

#include "ConditionList.h"
#include "DialogKeys.h"
#include "DvkInputTypes.h"
#include "FrameGlobals.h"
#include "GridHelpers.h"
#include "InputHost.h"
#include "Messages.h"
#include "Shapes.h"
#include "SpreadSheet7.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kDecimals = 3;
constexpr double kMinValue = -99999.999;
constexpr double kMaxValue = 99999.999;

} // namespace

CInputBoringAllDlg::CInputBoringAllDlg(QWidget* parent) : QDialog(parent) {
    CConditionList* list = InputConditionList();
    setWindowTitle(QStringLiteral("ボーリング入力"));
    if (list)
        m_pBorings = list->GetShapeArrayPtr(SHAPE_BORING);
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->setObjectName(QStringLiteral("IDC_%1").arg(IDC_GRID));
    m_pGrid->SetMaxCols(colCount);
    m_pGrid->SetMaxRows(0);
    m_pGrid->SetTextCell(colName, CSpreadSheet7::All);
    for (long c = colDepth; c <= colCount; ++c)
        m_pGrid->SetNumberCell(c, CSpreadSheet7::All, kMinValue, kMaxValue, kDecimals);
    m_pGrid->setMinimumSize(760, 260);
    layout->addWidget(m_pGrid);
    // The grid learns through the handled pointer that Delete was consumed. Other keys leave it
    // untouched.
    connect(m_pGrid, &CSpreadSheet7::keyPressed, this, [this](int key, Qt::KeyboardModifiers, bool* handled) {
        if (key == Qt::Key_Delete) {
            OnDeleteKey();
            *handled = true;
        }
    });

    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("追加"), this);
    auto* del = new QPushButton(QStringLiteral("削除"), this);
    for (QPushButton* b : {add, del}) {
        // Push buttons in a QDialog are auto-default, so without this Enter could press them and
        // add or delete a row.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    row->addStretch();
    m_pStartup = new QCheckBox(QStringLiteral("[新規の現場作成] 時にボーリング入力をする"), this);
    row->addWidget(m_pStartup);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    InstallEnterMovesFocus(this);
}

CInputBoringAllDlg::~CInputBoringAllDlg() = default;

// Columns 1 to 3 get an invalid QColor, and the stratum columns 7 to 16 share one colour.
// ApplyFormat therefore starts colouring at colCollar.
QColor CInputBoringAllDlg::ColumnColor(int col) {
    switch (col) {
    case colCollar:
        return QColor(128, 255, 128);
    case colWater:
        return QColor(200, 200, 255);
    case colSlide:
        return QColor(255, 200, 200);
    default:
        return col >= colStratum1 && col <= colCount ? QColor(255, 255, 200) : QColor();
    }
}

void CInputBoringAllDlg::ApplyFormat() {
    for (long c = colCollar; c <= colCount; ++c)
        m_pGrid->SetBackColor(c, CSpreadSheet7::All, ColumnColor(static_cast<int>(c)));
    for (long c = colDepth; c <= colCount; ++c)
        m_pGrid->SetDecimals(c, CSpreadSheet7::All, kDecimals);
}

void CInputBoringAllDlg::InitDialog() {
    const int n = m_pBorings ? m_pBorings->GetSize() : 0;
    m_pGrid->SetMaxRows(n);
    static const char* const heads[] = {"孔番号",        "掘削深度\n(m)", "X座標\n(m)",
                                        "坑口標高\n(m)", "水位深度\n(m)", "すべり面\n深度(m)"};
    // The six captions serve columns 1 to 6 through c - 1. From colStratum1 (7) on, the
    // conditional must avoid the array, which has no entry left.
    for (int c = colName; c <= colCount; ++c)
        m_pGrid->SetText(c, 0,
                         c < colStratum1 ? QString::fromUtf8(heads[c - 1]) : QStringLiteral("地層深度\n(m)"));
    // An empty array still offers one blank row to type in. n stays 0, so the fill loop below does
    // not run for it.
    if (n == 0)
        OnAdd();
    ApplyFormat();
    for (int i = 0; i < n; ++i) {
        const auto* boring = dynamic_cast<const CSpBoring*>(m_pBorings->GetAt(i));
        if (!boring)
            continue;
        const long r = i + 1;
        m_pGrid->SetText(colName, r, boring->GetName());
        // Missing values stay empty.
        SetText(m_pGrid, colDepth, r, boring->m_dDepth, kDecimals);
        SetText(m_pGrid, colX, r, boring->m_dX, kDecimals);
        // The value index runs parallel to the columns from colCollar on: k = 0 goes to column 4
        // (collar), k = 2 to column 6 (slip surface), k = 3 to the first stratum. OnOK relies on
        // the same order, so change both together.
        for (int k = 0; k < CSpBoring::kValueCount; ++k)
            SetText(m_pGrid, colCollar + k, r, boring->m_aValues[k], kDecimals);
    }
    m_pStartup->setChecked(g_bBoringStartup != 0);
}

int CInputBoringAllDlg::DoModal() {
    InitDialog();
    return RunModalDialog(this);
}

// Inserts a row below the active one, or at the end if no valid row is active. With 3 rows and row
// 2 active the grid grows to 4 and the new row is 3; with no rows, active becomes 0 and the new
// row is 1.
void CInputBoringAllDlg::OnAdd() {
    const long n = m_pGrid->GetMaxRows();
    long active = m_pGrid->GetActiveRow();
    if (active < 1 || active > n)
        active = n;
    m_pGrid->SetMaxRows(n + 1);
    m_pGrid->InsertRows(active + 1, 1);
    ApplyFormat();
    m_pGrid->SetActiveCell(colName, active + 1);
    m_pGrid->setFocus();
}

// Removes the active row and then lowers the row count by one. The last row may go too; OK then
// leaves the array empty.
void CInputBoringAllDlg::OnDelete() {
    const long n = m_pGrid->GetMaxRows();
    const long active = m_pGrid->GetActiveRow();
    if (n < 1 || active < 1 || active > n)
        return;
    m_pGrid->DeleteRows(active, 1);
    m_pGrid->SetMaxRows(n - 1);
    m_pGrid->setFocus();
}

void CInputBoringAllDlg::OnDeleteKey() {
    long c1, r1, c2, r2;
    m_pGrid->GetSelection(&c1, &r1, &c2, &r2);
    // Row 0 holds the captions, so a selection that starts in a header is not cleared.
    if (c1 >= 1 && r1 >= 1)
        m_pGrid->ClearRange(c1, r1, c2, r2);
}

void CInputBoringAllDlg::OnOK() {
    if (m_pBorings) {
        // The old borings can go first because the new ones are built from the grid's cells alone.
        m_pBorings->DeleteAll();
        for (long r = 1; r <= m_pGrid->GetMaxRows(); ++r) {
            auto* boring = new CSpBoring(m_pGrid->GetText(colName, r));
            boring->m_dX = GetText(m_pGrid, colX, r, 0.0);
            boring->m_dDepth = GetText(m_pGrid, colDepth, r, DVK_NODATA);
            for (int k = 0; k < CSpBoring::kValueCount; ++k)
                boring->m_aValues[k] = GetText(m_pGrid, colCollar + k, r, DVK_NODATA);
            m_pBorings->Add(boring);
        }
    }
    // Sent after the loop, so that the receiver finds the complete new array.
    CCmdTarget* main = InputHost().pMain;
    if (main)
        SendMessage(main, UWM_ADJUST_CASES, 0, 0);
    g_bBoringStartup = m_pStartup->isChecked() ? 1 : 0;
    MarkSiteModified();
    // The result must be IDOK, since RunBoringDialog compares with it.
    done(IDOK);
}
