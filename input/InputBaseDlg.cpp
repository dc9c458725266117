/*
 * Carries edits between the point grid and the shape being edited. The grid signals wired up in
 * the constructor reach handlers that look the shape up through the condition list, alter it and
 * report through Changed(), which holds its message back while a batch is open. UpdateGrid goes
 * the other way and rebuilds the cells from the shape, while RefreshSegmentLocks repaints just the
 * segment column. Grid rows count from 1 and points from 0, hence the many row - 1. The current
 * point and the far end of a selected range live in the condition list, not here.
 */
#include "InputBaseDlg.h"

#include "ConditionList.h"
#include "DialogKeys.h"
#include "GridHelpers.h"
#include "InputArcTypeDlg.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <cmath>
#include <memory>

namespace {

const QString kStraight = QStringLiteral("直線");
const QString kArc = QStringLiteral("円弧");

// A coordinate without a value becomes an empty text, so the cell looks unfilled instead of
// showing the no-data number. A valid 12.5 gives "12.500".
QString Coord(double v) {
    return isvalids(v) ? QString::asprintf("%.3lf", v) : QString();
}

// Styles that lock the point after the segment's first point, and the point before it.
bool LocksNext(int style) {
    return style == 1 || style == 2 || style == 4 || style == 5;
}
bool LocksPrevious(int style) {
    return style == 3 || style == 4 || style == 5;
}

} // namespace

CInputBaseDlg::CInputBaseDlg(QWidget* parent) : QWidget(parent) {
    m_pNameLabel = new CZ_Label(QStringLiteral("データ名"), this);
    m_pNameEdit = new QLineEdit(this);
    // The filter lets eventFilter see the edit lose focus, which is when a typed name is put into
    // the shape.
    m_pNameEdit->installEventFilter(this);
    // textEdited fires for typing but not for setText, so filling the edit from SetShapeName or
    // ClearInput does not count as a change of name by the user.
    connect(m_pNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_strName = text;
        m_bNameChanged = true;
    });
    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->SetMaxCols(4);
    m_pGrid->SetMaxRows(kMaxRows);
    for (int col = 1; col <= 2; ++col)
        m_pGrid->SetNumberCell(col, CSpreadSheet7::All, -999.999, 9999.999, 3);
    m_pGrid->SetButtonCell(3, CSpreadSheet7::All, kStraight, StraightColor());
    m_pGrid->SetButtonCell(4, CSpreadSheet7::All, CInputSlideFaceStrengthDlg::TypeCaption(0),
                           StrengthColor(0));
    m_pGrid->SetText(1, 0, QStringLiteral("X座標 (m)"));
    m_pGrid->SetText(2, 0, QStringLiteral("Y座標 (m)"));
    m_pGrid->SetText(3, 0, QStringLiteral("形状"));
    m_pGrid->SetText(4, 0, QStringLiteral("強度"));
    for (int col = 1; col <= 4; ++col)
        m_pGrid->SetColWidth(col, col <= 2 ? 9 : 7);
    m_pGrid->SetColWidth(0, 3);
    SetRowHeights(1, kMaxRows);

    connect(m_pGrid, &CSpreadSheet7::cellChanged, this,
            [this](long col, long row) { OnCellChange(static_cast<int>(col), static_cast<int>(row)); });
    connect(m_pGrid, &CSpreadSheet7::leaveCell, this, [this](long c, long r, long nc, long nr, bool* cancel) {
        OnLeaveCell(static_cast<int>(c), static_cast<int>(r), static_cast<int>(nc), static_cast<int>(nr),
                    cancel);
    });
    connect(m_pGrid, &CSpreadSheet7::blockSelected, this, [this](long c, long r, long c2, long r2) {
        OnBlockSelected(static_cast<int>(c), static_cast<int>(r), static_cast<int>(c2), static_cast<int>(r2));
    });
    connect(m_pGrid, &CSpreadSheet7::buttonClicked, this, [this](long col, long row, short) {
        OnButtonClicked(static_cast<int>(col), static_cast<int>(row));
    });
    connect(m_pGrid, &CSpreadSheet7::mousePressed, this, [this] { OnGridMousePressed(); });
    // handled is set only when OnGridKey returns true. For other keys it is left as it came, even
    // if OnGridKey has already acted on the key.
    connect(m_pGrid, &CSpreadSheet7::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers mods, bool* handled) {
                if (OnGridKey(key, mods))
                    *handled = true;
            });
    InstallEnterMovesFocus(this);
}

CInputBaseDlg::~CInputBaseDlg() = default;

// Types share a colour in pairs: 0 and 1 dark blue, 2 and 3 green, 4 and up yellow. The caption
// has to tell the two types of a pair apart.
QColor CInputBaseDlg::StrengthColor(int type) {
    if (type <= 1)
        return QColor(0, 0, 128);
    if (type <= 3)
        return QColor(0, 128, 0);
    return QColor(255, 255, 0);
}

// The shape is fetched anew on each call and never kept in a member, because OnSegmentButton can
// delete the slip surface and put another in its place. The result is null when there is no
// condition list.
CShape* CInputBaseDlg::Shape() const {
    CConditionList* list = InputConditionList();
    return list ? list->GetEditableShape(-1) : nullptr;
}

// Null also when the editable shape is of another kind, which is how callers find out whether
// styles and strengths apply.
CSpSlideFace* CInputBaseDlg::Slide() const {
    return dynamic_cast<CSpSlideFace*>(Shape());
}

void CInputBaseDlg::resizeEvent(QResizeEvent*) {
    m_pNameLabel->setGeometry(4, 8, 70, 20);
    // The max calls keep the sizes usable when the pane is very small: the edit stays at least 40
    // wide and the grid height does not go below 0.
    m_pNameEdit->setGeometry(78, 6, std::max(40, width() - 82), 22);
    m_pGrid->setGeometry(0, 35, width(), std::max(0, height() - 35));
}

bool CInputBaseDlg::eventFilter(QObject* watched, QEvent* event) {
    // The name is committed as a side effect; the event still goes on to the base class, so the
    // edit handles its loss of focus as usual.
    if (watched == m_pNameEdit && event->type() == QEvent::FocusOut)
        OnNameKillFocus();
    return QWidget::eventFilter(watched, event);
}

void CInputBaseDlg::SetColumnCount(int cols) {
    m_pGrid->SetMaxCols(cols);
}

void CInputBaseDlg::SetGridColor(const QColor& color) {
    m_gridColor = color;
    // The pane's colour shows in the grid lines and the header captions.
    for (long col = 1; col <= m_pGrid->GetMaxCols(); ++col)
        m_pGrid->SetForeColor(col, 0, color);
    m_pGrid->View()->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(color.name()));
}

void CInputBaseDlg::EnableEditing(bool enable) {
    m_pNameEdit->setEnabled(enable);
    m_pGrid->setEnabled(enable);
}

void CInputBaseDlg::SetRowHeights(int fromRow, int toRow) {
    // Point rows are 78 % of the header row's height: a header of 20 gives 15.6, rounded to 16.
    // InsertPointRow calls this again for the row it adds.
    const int h = static_cast<int>(std::lround(m_pGrid->GetRowHeight(0) * 0.78));
    for (int r = fromRow; r <= toRow; ++r)
        m_pGrid->SetRowHeight(r, h);
}

void CInputBaseDlg::Changed() {
    // The modified mark is set at once even inside a batch; only the message to the frame waits.
    MarkSiteModified();
    if (m_nBatch > 0)
        m_bPending = true;
    else
        SendInputChanged();
}

void CInputBaseDlg::EndBatch() {
    // Batches nest, and only the outermost end sends. CutRows opens one and EditRowBlock a second
    // inside it, so the count goes 1, 2, 1, 0 and a single message leaves at 0, provided something
    // changed.
    if (--m_nBatch == 0 && m_bPending) {
        m_bPending = false;
        SendInputChanged();
    }
}

void CInputBaseDlg::ClearRange() {
    // A second point id of -1 means that no range is selected; the current point id stays as it
    // is.
    if (CConditionList* list = InputConditionList())
        list->SetEditablePointId2(-1);
}

// ---------------------------------------------------------------------------------------------
// Name

void CInputBaseDlg::SetShapeName(const QString& name, int kind, int index) {
    m_strName = name;
    m_pNameEdit->setText(name);
    m_nKind = kind;
    // An index of -1 keeps the stored one, which OnNameKillFocus later hands to RenameShape.
    if (index != -1)
        m_nIndex = index;
}

void CInputBaseDlg::OnNameKillFocus() {
    CShape* shape = Shape();
    if (!shape || !m_bNameChanged)
        return;
    m_strName = m_pNameEdit->text();
    // An empty name is refused and the shape keeps its old one. m_bNameChanged stays set, so the
    // next loss of focus asks again unless a name has been typed by then.
    if (m_strName.isEmpty()) {
        AfxMessageBox(QStringLiteral("%1を入力してください").arg(m_pNameLabel->GetCaption()));
        return;
    }
    // The name that RenameShape returns is the one shown and kept, so the edit follows it even
    // where it differs from the typed text.
    m_strName = RenameShape(shape, m_strName, m_nKind, m_nIndex);
    m_pNameEdit->setText(m_strName);
    m_bNameChanged = false;
}

// ---------------------------------------------------------------------------------------------
// Filling

void CInputBaseDlg::ShowSegmentButton(int row, int style, bool locked) {
    // A locked button changes colour only and keeps its caption. UpdateGrid relies on this: the
    // arc caption it writes after a three-point arc survives the later call of
    // RefreshSegmentLocks.
    if (locked)
        SetButtonColor(m_pGrid, 3, row, LockedColor());
    else if (style != 0)
        SetButtonTextAndColor(m_pGrid, 3, row, ArcColor(), kArc);
    else
        SetButtonTextAndColor(m_pGrid, 3, row, StraightColor(), kStraight);
    SetLock(m_pGrid, 3, row, locked);
}

void CInputBaseDlg::WritePointRow(int row, const CDPoint& p) {
    m_pGrid->SetText(1, row, Coord(p.x));
    m_pGrid->SetText(2, row, Coord(p.y));
}

void CInputBaseDlg::ClearGrid() {
    m_pGrid->ClearRange(1, 1, m_pGrid->GetMaxCols(), kMaxRows);
    // With two columns the pane has no segment and strength buttons to reset.
    if (m_pGrid->GetMaxCols() > 2)
        for (int r = 1; r <= kMaxRows; ++r) {
            SetButtonTextAndColor(m_pGrid, 3, r, StraightColor(), kStraight);
            SetLock(m_pGrid, 3, r, false);
            SetButtonTextAndColor(m_pGrid, 4, r, StrengthColor(0),
                                  CInputSlideFaceStrengthDlg::TypeCaption(0));
            SetLock(m_pGrid, 4, r, false);
        }
}

// The row argument is not used: the whole grid is rebuilt whatever the caller passes. Redrawing is
// off meanwhile, so the emptied cells do not show.
void CInputBaseDlg::UpdateGrid(int) {
    const bool buttons = m_pGrid->GetMaxCols() > 2;
    m_pGrid->SetRedraw(false);
    ClearGrid();
    CShape* shape = Shape();
    if (shape) {
        // Points beyond row 1000 stay in the shape but get no row.
        const int n = std::min(shape->GetSize(), kMaxRows);
        if (auto* slide = dynamic_cast<CSpSlideFace*>(shape)) {
            for (int i = 0; i < n; ++i) {
                const CDPoint* p = slide->GetAt(i);
                // A point without valid coordinates is skipped and its row stays empty from
                // ClearGrid, so later points keep their row numbers.
                if (p && p->IsValidPoint())
                    WritePointRow(i + 1, *p);
            }
            if (buttons) {
                for (int i = 0; i < n; ++i) {
                    // This pass knows just one lock, the one after a three-point arc, and writes
                    // the caption to go with it. RefreshSegmentLocks below then applies the full
                    // set of lock rules to the column.
                    if (i > 0 && slide->GetStyle(i - 1) == 1)
                        SetButtonTextAndColor(m_pGrid, 3, i + 1, LockedColor(), kArc);
                    else
                        ShowSegmentButton(i + 1, static_cast<int>(slide->GetStyle(i)), false);
                    SetLock(m_pGrid, 3, i + 1, i > 0 && slide->GetStyle(i - 1) == 1);
                    const int t = slide->GetStrengthType(i);
                    SetButtonTextAndColor(m_pGrid, 4, i + 1, StrengthColor(t),
                                          CInputSlideFaceStrengthDlg::TypeCaption(t));
                    SetLock(m_pGrid, 4, i + 1, false);
                }
                RefreshSegmentLocks();
            }
        } else if (n > 0) {
            // Other shapes have no buttons to fill, so their points go in as one text block: a tab
            // between x and y and a newline after each point, as in "1.000", tab, "2.500",
            // newline.
            QString block;
            for (int i = 0; i < n; ++i) {
                const CDPoint* p = shape->GetAt(i);
                block += Coord(p ? p->x : DVK_NODATA) + QLatin1Char('\t') + Coord(p ? p->y : DVK_NODATA) +
                         QLatin1Char('\n');
            }
            m_pGrid->SetBlockText(1, 1, 2, n, block);
        }
    }
    m_pGrid->SetRedraw(true);
    // m_nCurRow can stand one past the last grid row, since SetPoint and InterpolateCell set it to
    // the row after the one they filled; the clamp brings 1001 back to 1000.
    if (shape)
        m_pGrid->SetActiveCell(1, std::clamp(m_nCurRow, 1, kMaxRows));
}

void CInputBaseDlg::RefreshSegmentLocks() {
    CSpSlideFace* slide = Slide();
    if (!slide || m_pGrid->GetMaxCols() < 3)
        return;
    const int n = std::min(slide->GetSize(), kMaxRows);
    for (int i = 0; i < n; ++i) {
        // n points have segments 0 to n - 2, so a style stored at the last point must lock
        // nothing. With n = 4 and style 5 at i = 1, rows 1 and 3 are locked; the same style at i =
        // 3 fails the test i + 1 <= n - 2 for i = 2 and leaves row 3 free.
        const bool locked =
            (i > 0 && i - 1 <= n - 2 && LocksNext(static_cast<int>(slide->GetStyle(i - 1)))) ||
            (i + 1 <= n - 2 && LocksPrevious(static_cast<int>(slide->GetStyle(i + 1))));
        ShowSegmentButton(i + 1, static_cast<int>(slide->GetStyle(i)), locked);
    }
}

// Empties the display only; the shape and the condition list are not touched.
void CInputBaseDlg::ClearInput() {
    m_strName.clear();
    m_pNameEdit->clear();
    m_bNameChanged = false;
    m_pGrid->SetRedraw(false);
    ClearGrid();
    m_pGrid->SetRedraw(true);
}

// ---------------------------------------------------------------------------------------------
// Editing

void CInputBaseDlg::OnCellChange(int col, int row) {
    // The flag works once: it swallows a single change and clears itself, so it has to be set
    // again for each change that is to be ignored.
    if (m_bSkipChange) {
        m_bSkipChange = 0;
        return;
    }
    // Only the coordinate columns hold typed values. An emptied cell is ignored, so the point
    // keeps the coordinate it had.
    if (col < 1 || col > 2 || m_pGrid->IsCellEmpty(col, row))
        return;
    if (CConditionList* list = InputConditionList())
        list->SetEditablePointId(row - 1);
    CShape* shape = Shape();
    if (!shape)
        return;
    const int n = shape->GetSize();
    // The row just below the last point appends a new one. With 5 points, row 6 adds the point at
    // index 5, while row 7 would leave a gap and is ignored.
    if (row - 1 == n)
        shape->Add(new CDPoint());
    else if (row - 1 > n || row < 1)
        return;
    CDPoint* p = shape->GetAt(row - 1);
    const double v = m_pGrid->GetValue(col, row, DVK_NODATA);
    if (col == 1)
        p->x = v;
    else
        p->y = v;
    Changed();
}

// Writes a point at the current position, moves on to the next one and returns the 1-based row
// written, or 0 when nothing could be written.
int CInputBaseDlg::SetPoint(const CDPoint* pt) {
    CShape* shape = Shape();
    CConditionList* list = InputConditionList();
    if (!shape || !pt || !list)
        return 0;
    // A current point beyond the end appends at the end.
    const int n = std::min(list->GetEditablePointId() + 1, shape->GetSize() + 1);
    // n is a row, so n - 1 is the index. With 5 points, a current id of 2 gives n = 3 and replaces
    // index 2; a current id of 9 gives min(10, 6) = 6 and appends.
    if (n - 1 < shape->GetSize())
        shape->SetAt(n - 1, new CDPoint(pt->x, pt->y));
    else
        shape->Add(new CDPoint(pt->x, pt->y));
    if (n <= kMaxRows) {
        WritePointRow(n, *pt);
        if (n + 1 <= kMaxRows)
            m_pGrid->SetActiveCell(1, n + 1);
    }
    // The row n just written is, counted from 0, the index of the point after it, so the next call
    // of SetPoint goes on from there.
    list->SetEditablePointId(n);
    m_nCurRow = n + 1;
    return n;
}

bool CInputBaseDlg::InsertPointRow(int row) {
    CShape* shape = Shape();
    // row may be one past the last point, which inserts at the end. Rows further down are refused
    // before the grid is touched, so that grid and shape stay in step.
    if (!shape || row < 1 || row - 1 > shape->GetSize())
        return false;
    m_pGrid->InsertRows(row, 1);
    SetRowHeights(row, row);
    if (auto* slide = dynamic_cast<CSpSlideFace*>(shape))
        slide->InsertPoint(row - 1, CDPoint(), 0, 0, 0);
    else
        shape->InsertAt(row - 1, new CDPoint());
    return true;
}

bool CInputBaseDlg::DeletePointRow(int row) {
    CShape* shape = Shape();
    if (!shape)
        return false;
    // The grid row goes before the point is checked. Deleting an empty row below the last point
    // therefore still moves the grid up, and the result false tells the caller that the shape is
    // unchanged.
    m_pGrid->DeleteRows(row, 1);
    if (row < 1 || row > shape->GetSize())
        return false;
    shape->RemoveAt(row - 1);
    return true;
}

void CInputBaseDlg::InsertPointAt(int, int row) {
    if (InsertPointRow(row)) {
        // For a slip surface the new row also needs its two buttons filled from the shape, so the
        // grid is rebuilt; for other shapes the empty inserted row already matches.
        if (Slide())
            UpdateGrid(row);
        Changed();
    }
}

void CInputBaseDlg::DeletePointAt(int, int row) {
    if (DeletePointRow(row)) {
        // Removing a point gives its neighbours new neighbours, so which segments are locked has
        // to be worked out again.
        RefreshSegmentLocks();
        Changed();
    }
}

int CInputBaseDlg::InsertRows() {
    return EditRowBlock(true);
}

int CInputBaseDlg::DeleteRows() {
    return EditRowBlock(false);
}

int CInputBaseDlg::EditRowBlock(bool insert) {
    long c, r1, c2, r2;
    m_pGrid->GetSelection(&c, &r1, &c2, &r2);
    // A block that starts in the header row, or a missing shape, changes nothing; returning before
    // BeginBatch keeps the batch count balanced.
    if (!Shape() || r1 < 1)
        return 0;
    BeginBatch();
    // In the loop the call stands to the left of "|| changed" on purpose: the other way round,
    // short-circuiting would skip every row after the first success.
    bool changed = false;
    // Inserting at r1, r1+1, ... puts the empty points before the block; deleting at r1 again and
    // again takes the whole block away.
    for (long k = 0; k < std::max(1L, r2 - r1 + 1); ++k)
        changed =
            (insert ? InsertPointRow(static_cast<int>(r1 + k)) : DeletePointRow(static_cast<int>(r1))) ||
            changed;
    // The rows of the old block now hold other points or none, so both the stored range and the
    // grid selection are dropped.
    if (r2 > r1) {
        ClearRange();
        m_pGrid->SetActiveCell(c, r1);
    }
    if (insert && changed && Slide())
        UpdateGrid(static_cast<int>(r1));
    else if (!insert)
        RefreshSegmentLocks();
    // Reported inside the batch, so the message leaves at EndBatch, after the grid and shape agree
    // again.
    if (changed)
        Changed();
    EndBatch();
    return changed ? 1 : 0;
}

void CInputBaseDlg::CutRows() {
    BeginBatch();
    // The cells must reach the clipboard while the rows still exist; DeleteRows then takes the
    // same selection out of the grid and the shape.
    m_pGrid->ClipboardCut();
    DeleteRows();
    EndBatch();
}

void CInputBaseDlg::CopyRows() {
    m_pGrid->ClipboardCopy();
}

void CInputBaseDlg::PasteRows() {
    CCmdTarget* main = InputHost().pMain;
    if (main)
        SendMessage(main, UWM_ENABLE_REDRAW, 0, 0);
    // Cell changes raised by the paste end in Changed() one by one; the batch folds them into a
    // single message.
    BeginBatch();
    m_pGrid->SetRedraw(false);
    m_pGrid->ClipboardPaste();
    m_pGrid->SetRedraw(true);
    m_pGrid->update();
    // The frame gets its redrawing back before EndBatch, so the one message that follows finds it
    // able to repaint.
    if (main)
        SendMessage(main, UWM_ENABLE_REDRAW, 1, 0);
    EndBatch();
}

void CInputBaseDlg::CorrectPoints() {
    CShape* shape = Shape();
    if (!shape)
        return;
    long c1, r1, c2, r2;
    m_pGrid->GetSelection(&c1, &r1, &c2, &r2);
    if (r1 < 1)
        return;
    // A selection within one column offers only that coordinate: c1 = c2 = 2 enables Y alone. A
    // selection across several columns offers both.
    const bool enableX = c1 != c2 || c1 == 1;
    const bool enableY = c1 != c2 || c1 == 2;
    // The block has been read into r1 and r2 by now, so moving the active cell does not lose the
    // rows to correct.
    m_pGrid->SetActiveCell(1, r2);
    CInputCorrectPointDlg dlg(enableX, enableY, this);
    if (RunModalDialog(&dlg) != QDialog::Accepted)
        return;
    bool changed = false;
    // Rows of the selection below the last point are passed over.
    for (long r = r1; r <= r2 && r <= shape->GetSize(); ++r) {
        CDPoint* p = shape->GetAt(static_cast<int>(r - 1));
        // A coordinate without a value is left alone, since adding to the no-data number would
        // turn it into a seemingly real one. An increment that was not offered stays 0 and is
        // skipped too.
        if (dlg.m_dX != 0.0 && isvalids(p->x)) {
            p->x += dlg.m_dX;
            SetText(m_pGrid, 1, r, p->x, 4);
            changed = true;
        }
        if (dlg.m_dY != 0.0 && isvalids(p->y)) {
            p->y += dlg.m_dY;
            SetText(m_pGrid, 2, r, p->y, 4);
            changed = true;
        }
    }
    ClearRange();
    CShape::bMovCap = FALSE;
    InvalidateActiveView();
    if (changed)
        Changed();
}

// Fills the active x or y cell from the straight line through two nearby points, using the other
// coordinate of the same row, which must already be there.
void CInputBaseDlg::InterpolateCell() {
    CShape* shape = Shape();
    if (!shape)
        return;
    const int a = static_cast<int>(m_pGrid->GetActiveCol());
    const int b = static_cast<int>(m_pGrid->GetActiveRow());
    const int n = shape->GetSize();
    if (a < 1 || a > 2 || b < 1)
        return;
    int r1, r2;
    // Inner rows take the rows on either side. The first and last rows have a neighbour on one
    // side only and extend the line through the next two points: row 1 uses rows 3 and 2, and row
    // 5 of 5 uses rows 3 and 4.
    if (b == 1) {
        r1 = 3;
        r2 = 2;
    } else if (b == n) {
        r1 = b - 2;
        r2 = b - 1;
    } else {
        r1 = b - 1;
        r2 = b + 1;
    }
    // Catches shapes too short for this: in the second of two points r1 is 0.
    if (r1 < 1 || r2 < 1 || r1 > kMaxRows || r2 > kMaxRows)
        return;
    auto value = [this](int col, int row) { return m_pGrid->GetValue(col, row, DVK_NODATA); };
    const double x1 = value(1, r1), y1 = value(2, r1), x2 = value(1, r2), y2 = value(2, r2);
    const double x = value(1, b), y = value(2, b);
    if (!isvalids(x1) || !isvalids(y1) || !isvalids(x2) || !isvalids(y2) || (!isvalids(x) && !isvalids(y)))
        return;
    double v;
    if (a == 1) {
        // With equal y the line is level and no single x belongs to the given y; the test also
        // prevents a division by zero. The other branch does the same for a vertical line.
        if (y2 == y1 || !isvalids(y))
            return;
        // From (10, 0) and (20, 5) with y = 2 this gives 10 + 10 * 2 / 5 = 14.
        v = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
    } else {
        if (x2 == x1 || !isvalids(x))
            return;
        v = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
    }
    SetText(m_pGrid, a, b, v, 4);
    // A skip flag still set would make OnCellChange drop the result, so it is cleared first. The
    // value then reaches the shape by the same path as a typed one.
    m_bSkipChange = 0;
    OnCellChange(a, b);
    CShape::bMovCap = FALSE;
    InvalidateActiveView();
    m_nCurRow = b + 1;
}

// ---------------------------------------------------------------------------------------------
// Selection and keys

void CInputBaseDlg::OnLeaveCell(int, int row, int, int newRow, bool* pCancel) {
    CShape* shape = Shape();
    if (!shape) {
        *pCancel = true;
        // Without a shape the move is refused and the grid emptied.
        UpdateGrid(-1);
        return;
    }
    ClearRange();
    // The cursor may go to the row after the last point, where a new one can be typed, but no
    // further: with 5 points row 6 is allowed and row 7 cancelled.
    if (newRow > shape->GetSize() + 1) {
        *pCancel = true;
        return;
    }
    // Moving sideways within a row keeps the current point, so the views need no repaint.
    if (newRow != row && newRow > 0) {
        InputConditionList()->SetEditablePointId(newRow - 1);
        CShape::bMovCap = FALSE;
        InvalidateActiveView();
        UpdateSlopeStartPoint();
        m_nCurRow = newRow;
    }
}

void CInputBaseDlg::OnBlockSelected(int c1, int r1, int c2, int r2) {
    CShape* shape = Shape();
    if (!shape) {
        UpdateGrid(-1);
        return;
    }
    ClearRange();
    // A block reaching past the points is cut back: rows 4 to 9 with 6 points become 4 to 6, so
    // the second point id cannot lie beyond the end.
    if (r2 > shape->GetSize()) {
        r2 = shape->GetSize();
        m_pGrid->SetSelection(c1, r1, c2, r2);
    }
    // For a shape without points r2 has become 0 and there is no range to store.
    if (r2 > 0) {
        CConditionList* list = InputConditionList();
        list->SetEditablePointId(r1 - 1);
        list->SetEditablePointId2(r2 - 1);
        CShape::bMovCap = FALSE;
        InvalidateActiveView();
        UpdateSlopeStartPoint();
    }
}

void CInputBaseDlg::OnGridMousePressed() {
    const CConditionList* list = InputConditionList();
    // A click repaints the views only when there was a range to take away.
    if (list && list->GetEditablePointId2() != -1) {
        ClearRange();
        InvalidateActiveView();
        UpdateSlopeStartPoint();
    }
}

bool CInputBaseDlg::OnGridKey(int key, Qt::KeyboardModifiers modifiers) {
    const int col = static_cast<int>(m_pGrid->GetActiveCol());
    const int row = static_cast<int>(m_pGrid->GetActiveRow());
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter walks through the points in typing order: from x to y, then to x of the next row.
        if (col == 1) {
            m_pGrid->SetActiveCell(2, row);
            return true;
        }
        if (col == 2) {
            CShape* shape = Shape();
            const int next = row + 1;
            // At the last row that may be entered the key counts as handled and the cursor stays
            // where it is.
            if (!shape || next > shape->GetSize() + 1 || next > kMaxRows)
                return true;
            m_pGrid->SetActiveCell(1, next);
            InputConditionList()->SetEditablePointId(next - 1);
            m_nCurRow = next;
            InvalidateActiveView();
            return true;
        }
        return false;
    }
    CConditionList* list = InputConditionList();
    // Up in row 1 has no row above for OnLeaveCell to take over, so the range is dropped here and
    // the first point made current. The key still goes on to the grid.
    if (key == Qt::Key_Up && row == 1 && list && list->GetEditablePointId2() != -1) {
        list->SetEditablePointId(0);
        ClearRange();
        InvalidateActiveView();
        return false;
    }
    // Only the asterisk of the numeric keypad interpolates; the one on the main keys falls
    // through.
    if (key == Qt::Key_Asterisk && (modifiers & Qt::KeypadModifier)) {
        InterpolateCell();
        return true;
    }
    if (key == Qt::Key_Escape) {
        CorrectPoints();
        return true;
    }
    if (key == Qt::Key_Insert)
        InsertRows();
    else if (key == Qt::Key_Delete)
        DeleteRows();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Segment and strength buttons

void CInputBaseDlg::OnButtonClicked(int col, int row) {
    if (col == 3)
        OnSegmentButton(row);
    else if (col == 4)
        OnStrengthButton(row);
}

void CInputBaseDlg::OnSegmentButton(int a) {
    CConditionList* list = InputConditionList();
    auto* slide = list ? dynamic_cast<CSpSlideFace*>(list->GetEditableShape(3)) : nullptr;
    if (!slide || a < 1 || a > slide->GetSize())
        return;
    const int c = static_cast<int>(slide->GetStyle(a - 1));
    CInputArcTypeDlg dlg(this);
    dlg.SetShapes(slide, list->GetEditableShape(0));
    dlg.SetSegment(c, a - 1);
    const int code = dlg.DoModal();
    if (code == IDCANCEL || code == QDialog::Rejected)
        return;
    // A negative result means that the button stands for no style. Unless one of the two branches
    // below sets s, the old style c is then kept.
    int s = CInputArcTypeDlg::StyleOfButton(code);
    if (code == CInputArcTypeDlg::IDC_REPLACE_THREE)
        s = 1;
    if (code == CInputArcTypeDlg::IDC_SINGLE_ARC) {
        // The unique_ptr frees the new surface on the early returns below; release() gives it up
        // once the array holds it.
        std::unique_ptr<CSpSlideFace> arc(dlg.BuildSingleArc());
        if (!arc)
            return;
        // The user is asked only when at least two points, and so a real line, would be lost.
        if (slide->GetSize() >= 2 &&
            AfxMessageBox(
                QStringLiteral("\"%1\"を単円弧に置き換えます。\nよろしいですか？").arg(slide->GetName()),
                MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        const int index = list->GetEditableIndex(3);
        CShapeArray* slides = list->GetShapeArrayPtr(SHAPE_SLIDEFACE);
        // The order matters: the name is copied while the old surface still exists, the new one
        // takes its slot, and only then is the old one deleted. slide must point to the new one
        // because the code below goes on using it.
        arc->SetName(slide->GetName());
        slides->SetAt(index, arc.get());
        delete slide;
        slide = arc.release();
        // a becomes the row of the arc itself: row 1 if the surface starts with it, otherwise row
        // 2, after the straight piece that closes up to the ground.
        a = slide->GetStyle(0) == 1 ? 1 : 2;
        s = 1;
    }
    if (s < 0)
        s = c;
    // a is a 1-based row and so also the index of the next point: for row 3 the segment is index 2
    // and the next one index 3. Past the end the next style counts as straight.
    const int n = a < slide->GetSize() ? static_cast<int>(slide->GetStyle(a)) : 0;
    slide->SetStyle(a - 1, s);
    // A three-point arc or a two-tangent arc takes the next point as its own: the segment that
    // started there can no longer be an arc of its own.
    if ((s == 1 || s == 4) && (n == 1 || n == 2) && a < slide->GetSize())
        slide->SetStyle(a, 0);
    // These two choices can alter more than the style, so the rows are written again; for a plain
    // change of style the segment column is enough.
    if (code == CInputArcTypeDlg::IDC_REPLACE_THREE || code == CInputArcTypeDlg::IDC_SINGLE_ARC)
        UpdateGrid(a);
    else
        RefreshSegmentLocks();
    Changed();
}

void CInputBaseDlg::OnStrengthButton(int a) {
    CConditionList* list = InputConditionList();
    auto* slide = list ? dynamic_cast<CSpSlideFace*>(list->GetEditableShape(3)) : nullptr;
    if (!slide || a < 1 || a > slide->GetSize())
        return;
    CInputSlideFaceStrengthDlg dlg(this);
    dlg.SetSpecified(list);
    if (dlg.DoModal() != IDOK)
        return;
    const int t = dlg.GetType();
    // The dialog's type starts at -1, and a value outside 0 to 5 must not be stored.
    if (t < 0 || t > 5)
        return;
    // Both ends are 0-based and inclusive: row 4 alone gives from = to = 3, and applying to all of
    // 6 points gives 0 to 5.
    const int from = dlg.GetApplyToAll() ? 0 : a - 1;
    const int to = dlg.GetApplyToAll() ? slide->GetSize() - 1 : a - 1;
    for (int i = from; i <= to; ++i) {
        slide->SetStrengthType(i, t);
        // Points below the last grid row still get the type, but have no button to paint.
        if (i + 1 <= kMaxRows)
            SetButtonTextAndColor(m_pGrid, 4, i + 1, StrengthColor(t),
                                  CInputSlideFaceStrengthDlg::TypeCaption(t));
    }
    // The rows below the last point show the type as well, though no point stands behind them yet;
    // here only the buttons change.
    if (dlg.GetApplyToAll())
        for (int r = slide->GetSize() + 1; r <= kMaxRows; ++r)
            SetButtonTextAndColor(m_pGrid, 4, r, StrengthColor(t),
                                  CInputSlideFaceStrengthDlg::TypeCaption(t));
    Changed();
}

// ---------------------------------------------------------------------------------------------
// CInputCorrectPointDlg

CInputCorrectPointDlg::CInputCorrectPointDlg(bool enableX, bool enableY, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("座標データの修正"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new CZ_Label(QStringLiteral("選択した座標データを修正します。"), this), 0, 0, 1, 2);
    layout->addWidget(new CZ_Label(QStringLiteral("増加させるには、正の値を、"), this), 1, 0, 1, 2);
    layout->addWidget(new CZ_Label(QStringLiteral("減少させるには、負の値を入力してください。"), this), 2, 0,
                      1, 2);
    m_pEditX = new CZ_Edit(this);
    m_pEditY = new CZ_Edit(this);
    const QString captions[2] = {QStringLiteral("X座標における増減値"),
                                 QStringLiteral("Ｙ座標における増減値")};
    CZ_Edit* edits[2] = {m_pEditX, m_pEditY};
    for (int i = 0; i < 2; ++i) {
        edits[i]->SetFormat(CZ_Edit::TypeReal, 3, -999.999, 9999.999);
        // The zeros are set before the signals are connected and match the initial m_dX and m_dY.
        // An edit that is then disabled keeps its 0 and so contributes no shift.
        edits[i]->SetValue(0.0);
        layout->addWidget(new CZ_Label(captions[i], this), 3 + i, 0);
        layout->addWidget(edits[i], 3 + i, 1);
    }
    m_pEditX->Enable(enableX);
    m_pEditY->Enable(enableY);
    connect(m_pEditX, &CZ_Edit::valueChanged, this,
            [this] { m_dX = m_pEditX->IsEmpty() ? 0.0 : m_pEditX->GetValue(); });
    connect(m_pEditY, &CZ_Edit::valueChanged, this,
            [this] { m_dY = m_pEditY->IsEmpty() ? 0.0 : m_pEditY->GetValue(); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    // In a QDialog, Enter would otherwise press an auto-default button and could close the dialog
    // while the user is still going from field to field.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // accept is virtual, so the click runs the override below with its check for empty fields.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(ok, 5, 0);
    layout->addWidget(cancel, 5, 1);
    InstallEnterMovesFocus(this);
}

void CInputCorrectPointDlg::accept() {
    // A disabled edit is not checked, as the user could not fill it. After the message the dialog
    // stays open.
    if ((m_pEditX->isEnabled() && m_pEditX->IsEmpty()) || (m_pEditY->isEnabled() && m_pEditY->IsEmpty())) {
        AfxMessageBox(QStringLiteral("値が未入力です。"));
        return;
    }
    QDialog::accept();
}

void CInputCorrectPointDlg::SetValues(double dx, double dy) {
    m_pEditX->SetValue(dx);
    m_pEditY->SetValue(dy);
    // The fields are set directly too, so the result does not depend on whether SetValue raises
    // valueChanged.
    m_dX = dx;
    m_dY = dy;
}
