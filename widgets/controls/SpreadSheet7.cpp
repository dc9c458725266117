/*
 * Implements an editable grid on top of QTableWidget, with cells counted from 1 and each cell's
 * kind, value, limits and lock held in item data roles. User input arrives through the view and
 * the delegate, which hand it to the sheet; the sheet writes the cell and then emits its signals.
 * A move of the current cell goes through the selection model, which asks AllowMove() so that a
 * listener can cancel it. The sheet raises m_nProgramMove around its own moves to skip that
 * question. An open editor is committed before rows shift, the mode changes or the clipboard is
 * used.
 */
#include "SpreadSheet7.h"

#include "NumberInput.h"
#include "SpreadSheet7Private.h"

#include "DvkTypes.h"

#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Given to new columns, and returned by GetDecimals() for a position outside the grid. It also
// applies when SetValue() writes a number into a text cell: 3.14159 becomes "3.14" unless the
// cell's decimals were changed.
constexpr int kDefaultDecimals = 2;
constexpr int kColWidthPadding = 8; // pixels of a column beyond its characters

// There is no null check, so the item must exist. Callers test it first or rely on the rule that
// each cell inside the grid has an item.
int TypeOf(const QTableWidgetItem* item) {
    return item->data(RoleType).toInt();
}
int TypeOf(const QModelIndex& index) {
    return index.data(RoleType).toInt();
}
bool IsLocked(const QModelIndex& index) {
    return index.data(RoleLock).toBool();
}
// Model indexes count from 0 and the sheet from 1, so index (0, 0) is column 1, row 1. That leaves
// 0 free to address the headers.
long ColOf(const QModelIndex& index) {
    return index.column() + 1;
}
long RowOf(const QModelIndex& index) {
    return index.row() + 1;
}

// "\r\n" has to be replaced before a lone "\r", or one Windows line break would become two. Only
// one closing break is dropped: "a\nb\n" gives two lines, while "a\n\n" gives "a" and an empty
// line.
QStringList SplitLines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Black or white, whichever reads better on the colour.
QColor TextColorOn(const QColor& back) {
    // Pure red has a grey value of 87 and gets white text; pure yellow has 215 and gets black.
    return qGray(back.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Selection model: the current cell moves only when the sheet allows it.

CSpreadSelectionModel::CSpreadSelectionModel(QAbstractItemModel* model, CSpreadSheet7* sheet)
    : QItemSelectionModel(model), m_pSheet(sheet) {}

// The view's mouse and keyboard moves come through here as well as setCurrentCell(). On a refusal
// the base class is not called, so neither the current cell nor the selection named by the command
// changes, and m_bMoveRefused tells mousePressEvent() what happened. A first move from no cell, or
// a move to an invalid index, is not asked about.
void CSpreadSelectionModel::setCurrentIndex(const QModelIndex& index,
                                            QItemSelectionModel::SelectionFlags command) {
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && index.isValid() && index != cur &&
        !m_pSheet->AllowMove(ColOf(cur), RowOf(cur), ColOf(index), RowOf(index))) {
        m_bMoveRefused = true;
        return;
    }
    QItemSelectionModel::setCurrentIndex(index, command);
}

// ---------------------------------------------------------------------------------------------------
// Delegate: editors of text, number and combo cells; painting of check boxes, combos and buttons.

CSpreadDelegate::CSpreadDelegate(CSpreadSheet7* sheet, QObject* parent)
    : QStyledItemDelegate(parent), m_pSheet(sheet) {}

// Returns null for check boxes and buttons, which are operated by clicks and the space bar, and
// for a locked cell or a sheet in row selection mode. The limits are read from the cell when the
// editor opens, so changing them later does not affect an editor already open.
QWidget* CSpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    if (IsLocked(index) || m_pSheet->m_bRowSelect)
        return nullptr;
    QWidget* editor = nullptr;
    switch (TypeOf(index)) {
    case CSpreadSheet7::CellNumber: {
        auto* edit = new QLineEdit(parent);
        // The validator is a child of the edit and is deleted with it.
        edit->setValidator(new CNumberValidator(index.data(RoleMin).toDouble(),
                                                index.data(RoleMax).toDouble(),
                                                index.data(RoleDecimals).toInt(), edit));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DisableInputMethod(edit);
        edit->setFrame(false);
        editor = edit;
        break;
    }
    case CSpreadSheet7::CellText: {
        auto* edit = new QLineEdit(parent);
        if (const int len = index.data(RoleMaxLength).toInt(); len > 0)
            edit->setMaxLength(len);
        edit->setFrame(false);
        editor = edit;
        break;
    }
    case CSpreadSheet7::CellCombo: {
        auto* combo = new QComboBox(parent);
        combo->addItems(index.data(RoleChoices).toStringList());
        // A pick is committed at once, as the user sees it.
        auto* self = const_cast<CSpreadDelegate*>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] { emit self->commitData(combo); });
        editor = combo;
        break;
    }
    default:
        return nullptr;
    }
    // The one open editor is remembered here for CommitEditor(), AllowMove() and eventFilter().
    // The index is kept as a persistent one, so it follows its cell if rows are inserted or
    // removed.
    m_pEditor = editor;
    m_editorIndex = index;
    return editor;
}

// The remembered editor is cleared before editEnded goes out, so a handler that asks for the open
// editor no longer finds this one. The index may have become invalid if its row was removed, and
// then no signal is sent.
void CSpreadDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    const bool ours = editor == m_pEditor;
    if (ours) {
        m_pEditor = nullptr;
        m_editorIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
    if (ours && index.isValid())
        emit m_pSheet->editEnded(ColOf(index), RowOf(index));
}

// A line edit starts from the text shown in the cell, so a number appears with its decimals. A
// combo box starts from the stored choice index, and setting it from code does not fire activated,
// so nothing is committed by opening.
void CSpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::DisplayRole).toString());
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(index.data(RoleChoiceIndex).toInt());
}

// The model argument is ignored on purpose of routing: the sheet itself writes the cell, because
// it also checks the lock, notes the changed row and emits the signals.
void CSpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        m_pSheet->CommitUserText(ColOf(index), RowOf(index), edit->text());
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        m_pSheet->CommitUserChoice(ColOf(index), RowOf(index), combo->currentIndex());
}

// Handles the navigation keys here instead of leaving them to the base class, which has its own
// Tab and Enter behaviour for editors. Returning true stops the key from reaching the editor;
// anything else falls through to the base class.
bool CSpreadDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && editor == m_pEditor) {
        CSpreadView* view = m_pSheet->m_pView;
        if (event->type() == QEvent::KeyPress) {
            const auto* ke = static_cast<QKeyEvent*>(event);
            const bool combo = qobject_cast<QComboBox*>(editor) != nullptr;
            switch (ke->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
                // A combo box needs Up and Down to step through its own list, so only line edits
                // give these keys to the grid.
                if (combo)
                    break;
                [[fallthrough]];
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // The move is asked for first; the edit is committed when the cell is left.
                if (!m_pSheet->HandleKey(ke->key(), ke->modifiers()))
                    view->MoveByKey(ke->key());
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The value is committed and the editor closed before HandleKey() emits
                // keyPressed, so a handler for Enter already reads the new cell content.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_pSheet->HandleKey(ke->key(), ke->modifiers());
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A click on another cell of the grid: the view commits the edit once the move is allowed,
            // so the move is asked for before the change is reported.
            QWidget* focus = QApplication::focusWidget();
            if (focus == view || focus == view->viewport())
                return false;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// Text and number cells use Qt's standard painting. The other three kinds are drawn by hand in a
// fixed order: background first, then the cell's content, with a translucent blue marking a
// selected cell. The painter's state is saved and restored because the same painter goes on to
// draw other cells.
void CSpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const int type = TypeOf(index);
    if (type != CSpreadSheet7::CellCheckBox && type != CSpreadSheet7::CellButton &&
        type != CSpreadSheet7::CellCombo) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    painter->save();
    const QVariant back = index.data(Qt::BackgroundRole);
    painter->fillRect(opt.rect, back.isValid() ? back.value<QBrush>() : opt.palette.base());
    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    const QVariant fore = index.data(Qt::ForegroundRole);
    QColor textColor = fore.isValid() ? fore.value<QBrush>().color() : opt.palette.color(QPalette::Text);

    if (type == CSpreadSheet7::CellButton) {
        const QRect r = opt.rect.adjusted(1, 1, -1, -1);
        QColor face = index.data(RoleButtonColor).value<QColor>();
        if (!face.isValid())
            face = opt.palette.color(QPalette::Button);
        QPalette pal = opt.palette;
        pal.setColor(QPalette::Button, face);
        // The mouse handlers of the view set and clear m_pressedButton. While it names this cell,
        // the panel is drawn sunken and the caption moves one pixel right and down.
        const bool pressed = m_pressedButton.isValid() && m_pressedButton == index;
        qDrawShadePanel(painter, r, pal, pressed, 1, nullptr);
        painter->fillRect(r.adjusted(1, 1, -1, -1), face);
        // A text colour set for the cell wins; otherwise the caption gets whichever of black and
        // white contrasts with the face.
        if (!fore.isValid())
            textColor = TextColorOn(face);
        painter->setPen(textColor);
        painter->drawText(r.translated(pressed ? 1 : 0, pressed ? 1 : 0), Qt::AlignCenter, opt.text);
        if (selected)
            painter->fillRect(opt.rect, QColor(0, 0, 128, 40));
    } else if (type == CSpreadSheet7::CellCheckBox) {
        if (selected)
            painter->fillRect(opt.rect, QColor(0, 0, 128, 40));
        QStyleOptionButton box;
        const QString caption = index.data(RoleCaption).toString();
        const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        // Without a caption the box is centred. With one it starts 4 pixels from the left edge,
        // and the caption follows at size + 8, leaving a gap of 4 pixels after the box.
        const int x = caption.isEmpty() ? opt.rect.center().x() - size / 2 : opt.rect.left() + 4;
        box.rect = QRect(x, opt.rect.center().y() - size / 2, size, size);
        // The text of a check box cell is its state, "1" or "0", and is not drawn. The visible
        // caption comes from its own role.
        box.state =
            QStyle::State_Enabled | (opt.text == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        box.palette = opt.palette;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        if (!caption.isEmpty()) {
            painter->setPen(textColor);
            painter->drawText(opt.rect.adjusted(size + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              caption);
        }
    } else { // combo: the chosen text and a drop-down arrow
        if (selected)
            painter->fillRect(opt.rect, QColor(0, 0, 128, 40));
        // The arrow is as wide as the row is high, up to 16 pixels: 12 in a row of 12 pixels, 16
        // in a row of 20. The text stops 2 pixels before it.
        const int arrow = std::min(opt.rect.height(), 16);
        const QRect arrowRect(opt.rect.right() - arrow, opt.rect.top(), arrow, opt.rect.height());
        painter->setPen(textColor);
        painter->drawText(opt.rect.adjusted(3, 0, -arrow - 2, 0), Qt::AlignLeft | Qt::AlignVCenter, opt.text);
        QStyleOption arrowOpt;
        arrowOpt.rect = arrowRect.adjusted(3, 3, -3, -3);
        arrowOpt.palette = opt.palette;
        arrowOpt.state = QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOpt, painter, widget);
    }
    painter->restore();
}

// ---------------------------------------------------------------------------------------------------
// View.

CSpreadView::CSpreadView(CSpreadSheet7* sheet) : QTableWidget(sheet), m_pSheet(sheet) {}

// Writes the open edit to its cell and closes the editor. The commit emits signals, and a handler
// may already have closed this editor or caused another to open, so the editor is compared again
// before it is closed.
void CSpreadView::CommitEditor() {
    auto* delegate = m_pSheet->m_pDelegate;
    if (QWidget* editor = delegate->OpenEditor()) {
        commitData(editor);
        if (delegate->OpenEditor() == editor)
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Finds the target cell first and moves only when there is one. Tab and Backtab wrap between rows,
// while the arrow keys stop at the edge. In a grid of three columns, Tab in column 3 of row 1
// leads to column 1 of row 2, and Right does nothing there. Hidden rows and columns are stepped
// over, and running off the grid returns with no move and no commit.
void CSpreadView::MoveByKey(int key) {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    const int rows = rowCount(), cols = columnCount();
    int r = cur.row(), c = cur.column();
    auto visible = [&](int rr, int cc) { return !isRowHidden(rr) && !isColumnHidden(cc); };
    do {
        if (key == Qt::Key_Tab || key == Qt::Key_Right) {
            if (++c >= cols) {
                if (key == Qt::Key_Right || r + 1 >= rows)
                    return;
                c = 0;
                ++r;
            }
        } else if (key == Qt::Key_Backtab || key == Qt::Key_Left) {
            if (--c < 0) {
                if (key == Qt::Key_Left || r == 0)
                    return;
                c = cols - 1;
                --r;
            }
        } else if (key == Qt::Key_Down) {
            if (++r >= rows)
                return;
        } else if (key == Qt::Key_Up) {
            if (--r < 0)
                return;
        } else {
            return;
        }
    } while (!visible(r, c));
    auto* sm = static_cast<CSpreadSelectionModel*>(selectionModel());
    sm->m_bMoveRefused = false;
    // This asks AllowMove() through the selection model. The edit is still open at that moment, so
    // AllowMove() can compare its text with the cell.
    setCurrentIndex(model()->index(r, c));
    CommitEditor(); // a refused move still ends the edit
    setFocus();
}

// Reports the raw press, lets the base class try the move, and then sorts out the result: a
// refused move, an edit to be ended, or the first half of a click. A listener of mousePressed gets
// -1 for both positions when the press is outside the cells, and hears of it before the current
// cell changes.
void CSpreadView::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const QModelIndex index = indexAt(pos);
    emit m_pSheet->mousePressed(e->button(), e->modifiers(), index.isValid() ? ColOf(index) : -1,
                                index.isValid() ? RowOf(index) : -1);
    auto* sm = static_cast<CSpreadSelectionModel*>(selectionModel());
    // Cleared before the base class runs, so that a true value afterwards can only come from this
    // press.
    sm->m_bMoveRefused = false;
    QTableWidget::mousePressEvent(e);
    m_pressIndex = QPersistentModelIndex();
    if (sm->m_bMoveRefused) {
        // The move was cancelled: the edit ends and the selection goes back to the current cell.
        CommitEditor();
        selectionModel()->select(
            currentIndex(),
            QItemSelectionModel::ClearAndSelect |
                (m_pSheet->m_bRowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        return;
    }
    // A click that did not move the current cell (same cell, header, empty area) ends an edit too.
    if (m_pSheet->m_pDelegate->OpenEditor())
        CommitEditor();
    if (e->button() != Qt::LeftButton || !index.isValid() || index != currentIndex())
        return;
    // Remembered only for a left press on a cell that did become the current one.
    // mouseReleaseEvent() counts a click only if the button is released over the same cell.
    m_pressIndex = index;
    if (TypeOf(index) == CSpreadSheet7::CellButton && !IsLocked(index) && !m_pSheet->m_bRowSelect) {
        m_pSheet->m_pDelegate->m_pressedButton = index;
        viewport()->update(visualRect(index));
    }
}

// Completes what mousePressEvent() began. The action for the cell's kind comes first, then
// cellClicked, and last a report of the block if the mouse dragged one out.
void CSpreadView::mouseReleaseEvent(QMouseEvent* e) {
    QTableWidget::mouseReleaseEvent(e);
    const QModelIndex index = indexAt(e->position().toPoint());
    auto* delegate = m_pSheet->m_pDelegate;
    if (delegate->m_pressedButton.isValid()) {
        // The cell is scheduled for repainting before the index is cleared, because its rectangle
        // is found through that index.
        viewport()->update(visualRect(delegate->m_pressedButton));
        delegate->m_pressedButton = QPersistentModelIndex();
    }
    const bool click = e->button() == Qt::LeftButton && index.isValid() && index == m_pressIndex;
    m_pressIndex = QPersistentModelIndex();
    if (click) {
        // The position is copied to plain numbers because the handlers called below may change the
        // grid, after which the model index could be stale.
        const long col = ColOf(index), row = RowOf(index);
        switch (TypeOf(index)) {
        case CSpreadSheet7::CellCheckBox:
            m_pSheet->UserToggle(col, row);
            break;
        case CSpreadSheet7::CellButton:
            m_pSheet->UserPressButton(col, row);
            break;
        case CSpreadSheet7::CellCombo:
            if (!IsLocked(index) && !m_pSheet->m_bRowSelect) {
                // The editor must exist before its list can drop down. OpenEditor() gives null if
                // none was created, and the cast then skips the popup.
                edit(index);
                if (auto* combo = qobject_cast<QComboBox*>(delegate->OpenEditor()))
                    combo->showPopup();
            }
            break;
        default:
            break;
        }
        emit m_pSheet->cellClicked(col, row);
    }
    m_pSheet->ReportBlock();
}

// The listener of keyPressed has the first say on each key. After that, Space works check boxes
// and buttons, the clipboard keys go to the sheet, and the rest is left to QTableWidget, including
// the keys that start an edit.
void CSpreadView::keyPressEvent(QKeyEvent* e) {
    if (m_pSheet->HandleKey(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    const QModelIndex cur = currentIndex();
    if (e->key() == Qt::Key_Space && cur.isValid() && e->modifiers() == Qt::NoModifier) {
        if (TypeOf(cur) == CSpreadSheet7::CellCheckBox) {
            m_pSheet->UserToggle(ColOf(cur), RowOf(cur));
            e->accept();
            return;
        }
        if (TypeOf(cur) == CSpreadSheet7::CellButton) {
            m_pSheet->UserPressButton(ColOf(cur), RowOf(cur));
            e->accept();
            return;
        }
    }
    // The clipboard keys work on the whole selected block.
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste)) {
        if (e->matches(QKeySequence::Copy))
            m_pSheet->ClipboardCopy();
        else if (e->matches(QKeySequence::Cut))
            m_pSheet->ClipboardCut();
        else
            m_pSheet->ClipboardPaste();
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
    // With Shift held the base class may have extended the selection, so the block is checked
    // after it has run.
    if (e->modifiers() & Qt::ShiftModifier)
        m_pSheet->ReportBlock();
}

// ---------------------------------------------------------------------------------------------------
// The sheet.

CSpreadSheet7::CSpreadSheet7(QWidget* parent) : QWidget(parent) {
    m_pView = new CSpreadView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pView);
    setFocusProxy(m_pView);
    // The delegate is a child of the view, so it is deleted together with it.
    m_pDelegate = new CSpreadDelegate(this, m_pView);
    m_pView->setItemDelegate(m_pDelegate);
    // Replacing the selection model does not delete the one the view made for itself, so it is
    // deleted by hand. The new one has to be in place before the connection to currentChanged
    // below, and the view's casts to CSpreadSelectionModel depend on it.
    QItemSelectionModel* old = m_pView->selectionModel();
    m_pView->setSelectionModel(new CSpreadSelectionModel(m_pView->model(), this));
    delete old;
    m_pView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::EditKeyPressed);
    m_pView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_pView->verticalHeader()->setMinimumSectionSize(4);
    m_pView->horizontalHeader()->setMinimumSectionSize(4);
    // A click on a header ends an edit, like a click on a cell.
    for (QHeaderView* header : {m_pView->horizontalHeader(), m_pView->verticalHeader()})
        connect(header, &QHeaderView::sectionPressed, m_pView, &CSpreadView::CommitEditor);
    // The input method stays closed while a number cell is current.
    connect(m_pView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) {
                m_pView->setAttribute(Qt::WA_InputMethodEnabled, !cur.isValid() || TypeOf(cur) != CellNumber);
            });
}

CSpreadSheet7::~CSpreadSheet7() {
    // An editor still open is dropped silently: the dialog that listens is being destroyed.
    blockSignals(true);
    // Deleted here and not left to the QWidget destructor, since the view and its delegate hold a
    // pointer to the sheet and may call it while they close. At this point the sheet's members
    // still exist.
    delete m_pView;
}

QTableWidget* CSpreadSheet7::View() const {
    return m_pView;
}

// The checked way to a cell: the result is null for headers and for positions outside the grid.
// The table keeps ownership of the item.
QTableWidgetItem* CSpreadSheet7::Cell(long col, long row) const {
    if (col < 1 || row < 1 || col > GetMaxCols() || row > GetMaxRows())
        return nullptr;
    return m_pView->item(row - 1, col - 1);
}

// Copies the data and the flags of the column's format, so a new row has the kind, lock and
// colours set for the whole column. The caller passes the copy to the table, which then owns it.
QTableWidgetItem* CSpreadSheet7::NewCell(long col) const {
    QTableWidgetItem* item = m_colFormats[col - 1]->clone();
    return item;
}

// Runs a function over one cell, a row, a column or the grid. With All for the row it also runs on
// the column's format item, which is how a setting for a whole column reaches rows added later. It
// works even when there are no rows yet. A position outside the grid does nothing.
template <typename Fn> void CSpreadSheet7::ForCells(long col, long row, Fn fn) {
    const long maxCols = GetMaxCols(), maxRows = GetMaxRows();
    const long c1 = col == All ? 1 : col, c2 = col == All ? maxCols : col;
    const long r1 = row == All ? 1 : row, r2 = row == All ? maxRows : row;
    if (c1 < 1 || c2 > maxCols || (row != All && (r1 < 1 || r2 > maxRows)))
        return;
    for (long c = c1; c <= c2; ++c) {
        for (long r = r1; r <= r2; ++r)
            fn(m_pView->item(r - 1, c - 1));
        // The format item belongs to no table, so its tableWidget() is null. Callers that need a
        // position or emit signals test for that.
        if (row == All)
            fn(m_colFormats[c - 1].get());
    }
}

// Keeps the rule that each cell has an item. Rows that QTableWidget adds are empty of items, and
// ForCells() and the functions working on blocks use the items without testing them.
void CSpreadSheet7::FillRows(long fromRow, long toRow) {
    for (long r = fromRow; r <= toRow; ++r)
        for (long c = 1; c <= GetMaxCols(); ++c)
            m_pView->setItem(r - 1, c - 1, NewCell(c));
}

// Only text, number and combo cells can be editable, and only when unlocked and outside row
// selection mode. The flags are derived from those three facts, so this has to run again after any
// of them changes.
void CSpreadSheet7::UpdateFlags(QTableWidgetItem* item) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int type = TypeOf(item);
    if (!m_bRowSelect && !item->data(RoleLock).toBool() &&
        (type == CellText || type == CellNumber || type == CellCombo))
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
}

// --- size

void CSpreadSheet7::SetMaxRows(long rows) {
    // A negative count is treated as 0. When the grid grows, only the rows from old + 1 on are
    // filled; when it shrinks, that range is empty and FillRows() does nothing.
    rows = std::max(0L, rows);
    const long old = GetMaxRows();
    // Removing rows can move the current cell, and that must not ask listeners for permission. It
    // is a counter and not a flag, so nested program moves keep the protection until the outermost
    // one ends.
    ++m_nProgramMove;
    m_pView->setRowCount(int(rows));
    FillRows(old + 1, rows);
    if (!m_pView->currentIndex().isValid() && rows > 0 && GetMaxCols() > 0)
        m_pView->setCurrentCell(0, 0);
    --m_nProgramMove;
}

long CSpreadSheet7::GetMaxRows() const {
    return m_pView->rowCount();
}

void CSpreadSheet7::SetMaxCols(long cols) {
    cols = std::max(0L, cols);
    const long old = GetMaxCols();
    ++m_nProgramMove;
    m_pView->setColumnCount(int(cols));
    // There is one format item for each column, at index column - 1. The formats have to exist
    // before NewCell() or FillRows() is used for a column.
    m_colFormats.resize(size_t(cols));
    for (long c = old + 1; c <= cols; ++c) {
        auto format = std::make_unique<QTableWidgetItem>();
        format->setData(RoleType, CellText);
        format->setData(RoleDecimals, kDefaultDecimals);
        format->setData(Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter));
        UpdateFlags(format.get());
        m_colFormats[size_t(c - 1)] = std::move(format);
        for (long r = 1; r <= GetMaxRows(); ++r)
            m_pView->setItem(int(r - 1), int(c - 1), NewCell(c));
    }
    if (!m_pView->currentIndex().isValid() && cols > 0 && GetMaxRows() > 0)
        m_pView->setCurrentCell(0, 0);
    --m_nProgramMove;
}

long CSpreadSheet7::GetMaxCols() const {
    return m_pView->columnCount();
}

// Searches from the bottom and returns the first row that holds data, so gaps above it are
// included: with data in rows 1 and 3 the result is 3. A check box counts only when ticked, and
// buttons do not count. An empty grid gives 0.
long CSpreadSheet7::GetDataRowCount() const {
    for (long r = GetMaxRows(); r >= 1; --r)
        for (long c = 1; c <= GetMaxCols(); ++c) {
            const QTableWidgetItem* item = Cell(c, r);
            const int type = TypeOf(item);
            if (type == CellButton)
                continue;
            if (type == CellCheckBox ? item->text() == QLatin1String("1") : !item->text().isEmpty())
                return r;
        }
    return 0;
}

// --- cell kinds

namespace {

// Empties the cell for its new kind, with a check box starting as "0". It writes the item
// directly, so no signal is sent for content that is lost. The lock and the colours stay as they
// were.
void ResetKind(QTableWidgetItem* item, CSpreadSheet7::CellType type, Qt::Alignment align) {
    item->setData(RoleType, int(type));
    item->setData(RoleValue, QVariant());
    item->setData(RoleChoiceIndex, -1);
    item->setText(type == CSpreadSheet7::CellCheckBox ? QStringLiteral("0") : QString());
    item->setData(Qt::TextAlignmentRole, int(align));
}

} // namespace

void CSpreadSheet7::SetTextCell(long col, long row, int maxLength) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        ResetKind(item, CellText, Qt::AlignLeft | Qt::AlignVCenter);
        item->setData(RoleMaxLength, maxLength);
        UpdateFlags(item);
    });
}

void CSpreadSheet7::SetNumberCell(long col, long row, double min, double max, int decimals) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        ResetKind(item, CellNumber, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(RoleMin, min);
        item->setData(RoleMax, max);
        item->setData(RoleDecimals, std::max(0, decimals));
        UpdateFlags(item);
    });
}

void CSpreadSheet7::SetCheckBoxCell(long col, long row, const QString& caption) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        ResetKind(item, CellCheckBox, Qt::AlignCenter);
        item->setData(RoleCaption, caption);
        UpdateFlags(item);
    });
}

void CSpreadSheet7::SetComboCell(long col, long row, const QStringList& choices) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        ResetKind(item, CellCombo, Qt::AlignLeft | Qt::AlignVCenter);
        item->setData(RoleChoices, choices);
        UpdateFlags(item);
    });
}

void CSpreadSheet7::SetButtonCell(long col, long row, const QString& caption, const QColor& color) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        ResetKind(item, CellButton, Qt::AlignCenter);
        // Has to follow ResetKind(), which empties the text.
        item->setText(caption);
        item->setData(RoleButtonColor, color);
        UpdateFlags(item);
    });
}

CSpreadSheet7::CellType CSpreadSheet7::GetCellType(long col, long row) const {
    const QTableWidgetItem* item = Cell(col, row);
    return item ? CellType(TypeOf(item)) : CellText;
}

// --- data

void CSpreadSheet7::WriteNumber(QTableWidgetItem* item, double value) {
    // The cell keeps the full value and only its text is rounded: 2.345678 with two decimals shows
    // "2.35" while GetValue() still returns 2.345678. The range of the cell is not applied to
    // values the program writes.
    item->setData(RoleValue, value);
    item->setText(FormatNumber(value, item->data(RoleDecimals).toInt()));
}

// The program's way of writing text, which checks neither the lock nor the limits of the cell.
// Text that is not a number empties a number cell, and a check box is ticked by anything except
// blank text and "0".
bool CSpreadSheet7::WriteCell(QTableWidgetItem* item, const QString& text) {
    const QString before = item->text();
    const QVariant beforeValue = item->data(RoleValue);
    switch (TypeOf(item)) {
    case CellNumber: {
        double v = 0;
        if (ParseNumber(text, &v)) {
            WriteNumber(item, v);
        } else {
            item->setData(RoleValue, QVariant());
            item->setText(QString());
        }
        break;
    }
    case CellCheckBox: {
        const QString t = text.trimmed();
        item->setText(!t.isEmpty() && t != QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    }
    case CellCombo:
        // Text that is not among the choices is still shown, with index -1. ApplyUserText()
        // refuses such text when it comes from the user.
        item->setData(RoleChoiceIndex, int(item->data(RoleChoices).toStringList().indexOf(text)));
        item->setText(text);
        break;
    default:
        item->setText(text);
        break;
    }
    return item->text() != before || item->data(RoleValue) != beforeValue;
}

// Emits buttonClicked when a write by the program really changed a check box. The caller has to
// read the old state before writing. A column's format item is skipped, as it stands for no
// visible cell.
void CSpreadSheet7::ReportCheck(long col, long row, bool before, QTableWidgetItem* item) {
    if (TypeOf(item) != CellCheckBox || !item->tableWidget())
        return;
    const bool now = item->text() == QLatin1String("1");
    if (now != before)
        emit buttonClicked(col, row, short(now ? 1 : 0));
}

// Row 0 and column 0 address the headers; position (0, 0) is neither and is ignored. With All as
// the row, the text also goes into the column's format, so rows added later start with it.
void CSpreadSheet7::SetText(long col, long row, const QString& text) {
    if (row == 0 && col >= 1 && col <= GetMaxCols()) {
        m_pView->setHorizontalHeaderItem(int(col - 1), new QTableWidgetItem(text));
        return;
    }
    if (col == 0 && row >= 1 && row <= GetMaxRows()) {
        m_pView->setVerticalHeaderItem(int(row - 1), new QTableWidgetItem(text));
        return;
    }
    ForCells(col, row, [&](QTableWidgetItem* item) {
        const bool before = item->text() == QLatin1String("1");
        WriteCell(item, text);
        if (item->tableWidget())
            ReportCheck(item->column() + 1, item->row() + 1, before, item);
    });
}

// A header without a text of its own answers with its number, and a position outside the grid
// gives an empty string.
QString CSpreadSheet7::GetText(long col, long row) const {
    if (row == 0 && col >= 1 && col <= GetMaxCols()) {
        const QTableWidgetItem* h = m_pView->horizontalHeaderItem(int(col - 1));
        return h ? h->text() : QString::number(col);
    }
    if (col == 0 && row >= 1 && row <= GetMaxRows()) {
        const QTableWidgetItem* h = m_pView->verticalHeaderItem(int(row - 1));
        return h ? h->text() : QString::number(row);
    }
    const QTableWidgetItem* item = Cell(col, row);
    return item ? item->text() : QString();
}

// A missing value is tested first, so that it never reaches the formatting: it empties a cell, or
// unticks a check box. Number cells take the value in full, and kinds other than number and check
// box get it as text rounded to the cell's decimals.
void CSpreadSheet7::SetValue(long col, long row, double value) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        const bool before = item->text() == QLatin1String("1");
        if (!IsValidValue(value)) {
            WriteCell(item, QString());
        } else if (TypeOf(item) == CellNumber) {
            WriteNumber(item, value);
        } else if (TypeOf(item) == CellCheckBox) {
            WriteCell(item, value != 0.0 ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            WriteCell(item, FormatNumber(value, item->data(RoleDecimals).toInt()));
        }
        if (item->tableWidget())
            ReportCheck(item->column() + 1, item->row() + 1, before, item);
    });
}

// A number cell answers from its stored value, not from the rounded text. A check box gives 1 or 0
// and never the default, and the other kinds have their text parsed.
double CSpreadSheet7::GetValue(long col, long row, double def) const {
    const QTableWidgetItem* item = Cell(col, row);
    if (!item)
        return def;
    switch (TypeOf(item)) {
    case CellNumber: {
        const QVariant v = item->data(RoleValue);
        return v.isValid() ? v.toDouble() : def;
    }
    case CellCheckBox:
        return item->text() == QLatin1String("1") ? 1.0 : 0.0;
    default: {
        double v = 0;
        return ParseNumber(item->text(), &v) ? v : def;
    }
    }
}

// An unticked check box holds "0", so it is not empty here, although GetDataRowCount() does not
// count it as data.
bool CSpreadSheet7::IsCellEmpty(long col, long row) const {
    const QTableWidgetItem* item = Cell(col, row);
    return !item || item->text().isEmpty();
}

// --- buttons and choices

void CSpreadSheet7::SetButtonText(long col, long row, const QString& caption) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        if (TypeOf(item) == CellButton)
            item->setText(caption);
    });
}

void CSpreadSheet7::SetButtonColor(long col, long row, const QColor& color) {
    ForCells(col, row, [&](QTableWidgetItem* item) { item->setData(RoleButtonColor, color); });
}

QColor CSpreadSheet7::GetButtonColor(long col, long row) const {
    const QTableWidgetItem* item = Cell(col, row);
    return item ? item->data(RoleButtonColor).value<QColor>() : QColor();
}

namespace {

// Keeps the choice index and the shown text in step. An index outside the list becomes -1 with
// empty text.
void SelectChoice(QTableWidgetItem* item, int index) {
    const QStringList choices = item->data(RoleChoices).toStringList();
    if (index < 0 || index >= choices.size())
        index = -1;
    item->setData(RoleChoiceIndex, index);
    item->setText(index >= 0 ? choices[index] : QString());
}

} // namespace

// The selection is found again by its text. If "B" is chosen and the list becomes B, C, its index
// is now 0; if the new list lacks it, the cell is emptied. No signal is sent.
void CSpreadSheet7::SetChoices(long col, long row, const QStringList& choices) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        item->setData(RoleChoices, choices);
        SelectChoice(item, choices.indexOf(item->text()));
    });
}

QStringList CSpreadSheet7::GetChoices(long col, long row) const {
    const QTableWidgetItem* item = Cell(col, row);
    return item ? item->data(RoleChoices).toStringList() : QStringList();
}

void CSpreadSheet7::ClearChoices(long col, long row) {
    SetChoices(col, row, QStringList());
}

// An index outside the list appends the choice. Because an insertion can shift the chosen entry,
// its index is looked up again: with A, C and C chosen at 1, inserting B at 1 moves C to 2. An
// empty cell stays unselected even if the list has an empty choice.
void CSpreadSheet7::InsertChoice(long col, long row, const QString& text, int index) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        QStringList choices = item->data(RoleChoices).toStringList();
        if (index < 0 || index > choices.size())
            choices.append(text);
        else
            choices.insert(index, text);
        item->setData(RoleChoices, choices);
        SelectChoice(item, item->text().isEmpty() ? -1 : int(choices.indexOf(item->text())));
    });
}

void CSpreadSheet7::SetChoiceIndex(long col, long row, int index) {
    ForCells(col, row, [&](QTableWidgetItem* item) { SelectChoice(item, index); });
}

int CSpreadSheet7::GetChoiceIndex(long col, long row) const {
    const QTableWidgetItem* item = Cell(col, row);
    return item ? item->data(RoleChoiceIndex).toInt() : -1;
}

// --- formats

void CSpreadSheet7::SetLock(long col, long row, bool lock) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        item->setData(RoleLock, lock);
        UpdateFlags(item);
    });
}

bool CSpreadSheet7::GetLock(long col, long row) const {
    const QTableWidgetItem* item = Cell(col, row);
    return item && item->data(RoleLock).toBool();
}

// An invalid colour removes the setting, and the cell then takes its colour from the palette
// again.
void CSpreadSheet7::SetColorRole(long col, long row, int role, const QColor& color) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        item->setData(role, color.isValid() ? QVariant(QBrush(color)) : QVariant());
    });
}

QColor CSpreadSheet7::GetColorRole(long col, long row, int role, QPalette::ColorRole unset) const {
    const QTableWidgetItem* item = Cell(col, row);
    const QVariant brush = item ? item->data(role) : QVariant();
    return brush.isValid() ? brush.value<QBrush>().color() : m_pView->palette().color(unset);
}

void CSpreadSheet7::SetBackColor(long col, long row, const QColor& color) {
    SetColorRole(col, row, Qt::BackgroundRole, color);
}

QColor CSpreadSheet7::GetBackColor(long col, long row) const {
    return GetColorRole(col, row, Qt::BackgroundRole, QPalette::Base);
}

void CSpreadSheet7::SetForeColor(long col, long row, const QColor& color) {
    SetColorRole(col, row, Qt::ForegroundRole, color);
}

QColor CSpreadSheet7::GetForeColor(long col, long row) const {
    return GetColorRole(col, row, Qt::ForegroundRole, QPalette::Text);
}

void CSpreadSheet7::SetAlignment(long col, long row, Qt::Alignment align) {
    ForCells(col, row, [&](QTableWidgetItem* item) { item->setData(Qt::TextAlignmentRole, int(align)); });
}

void CSpreadSheet7::SetDecimals(long col, long row, int decimals) {
    ForCells(col, row, [&](QTableWidgetItem* item) {
        item->setData(RoleDecimals, std::max(0, decimals));
        // The text is made anew from the stored value, so digits hidden before can come back:
        // 2.345678 shown as "2.35" becomes "2.3457" with four decimals. An empty number cell has
        // no stored value and stays empty.
        const QVariant v = item->data(RoleValue);
        if (TypeOf(item) == CellNumber && v.isValid())
            WriteNumber(item, v.toDouble());
    });
}

int CSpreadSheet7::GetDecimals(long col, long row) const {
    const QTableWidgetItem* item = Cell(col, row);
    return item ? item->data(RoleDecimals).toInt() : kDefaultDecimals;
}

namespace {

// A block with -1 ends widened to the grid's edges; false when it lies outside the grid.
bool NormaliseBlock(long maxCols, long maxRows, long& c1, long& r1, long& c2, long& r2) {
    // All as the start selects the whole axis, whatever the end says. It has to be resolved before
    // the ends are compared, or it would be sorted as an ordinary number.
    if (c1 == CSpreadSheet7::All)
        c1 = 1, c2 = maxCols;
    if (r1 == CSpreadSheet7::All)
        r1 = 1, r2 = maxRows;
    if (c2 == CSpreadSheet7::All)
        c2 = maxCols;
    if (r2 == CSpreadSheet7::All)
        r2 = maxRows;
    // The corners may come in either order: columns 4 to 2 become 2 to 4. What sticks out is then
    // cut off, so columns 3 to 9 of a grid with 5 become 3 to 5, while 7 to 9 leaves nothing and
    // gives false.
    if (c1 > c2)
        std::swap(c1, c2);
    if (r1 > r2)
        std::swap(r1, r2);
    c1 = std::max(c1, 1L), r1 = std::max(r1, 1L);
    c2 = std::min(c2, maxCols), r2 = std::min(r2, maxRows);
    return c1 <= c2 && r1 <= r2;
}

} // namespace

// Locks cell by cell, so the column formats are not touched even when the block covers all rows.
// Rows added later do not take the lock from here, unlike with SetLock() and All.
void CSpreadSheet7::SetBlockLock(long col, long row, long col2, long row2, bool lock) {
    if (!NormaliseBlock(GetMaxCols(), GetMaxRows(), col, row, col2, row2))
        return;
    for (long r = row; r <= row2; ++r)
        for (long c = col; c <= col2; ++c)
            SetLock(c, r, lock);
}

void CSpreadSheet7::SetBlockBackColor(long col, long row, long col2, long row2, const QColor& color) {
    if (!NormaliseBlock(GetMaxCols(), GetMaxRows(), col, row, col2, row2))
        return;
    for (long r = row; r <= row2; ++r)
        for (long c = col; c <= col2; ++c)
            SetBackColor(c, r, color);
}

// This takes columns before rows, while setSpan() wants them the other way round.
void CSpreadSheet7::AddCellSpan(long col, long row, long cols, long rows) {
    if (Cell(col, row))
        m_pView->setSpan(int(row - 1), int(col - 1), int(rows), int(cols));
}

// --- layout

namespace {

// Sizes the section of one row or column (1-based), or every one and those added later (All).
void ResizeSections(QHeaderView* header, long index, int pixels) {
    if (index == CSpreadSheet7::All) {
        header->setDefaultSectionSize(pixels);
        for (int i = 0; i < header->count(); ++i)
            header->resizeSection(i, pixels);
    } else if (index >= 1 && index <= header->count()) {
        header->resizeSection(int(index - 1), pixels);
    }
}

} // namespace

void CSpreadSheet7::SetRowHeight(long row, int pixels) {
    if (row == 0)
        m_pView->horizontalHeader()->setFixedHeight(pixels);
    else
        ResizeSections(m_pView->verticalHeader(), row, pixels);
}

int CSpreadSheet7::GetRowHeight(long row) const {
    if (row == 0) {
        const QHeaderView* header = m_pView->horizontalHeader();
        // Equal limits mean that SetRowHeight() has fixed the height. Otherwise the header's own
        // size hint is the answer.
        return header->minimumHeight() == header->maximumHeight() ? header->maximumHeight()
                                                                  : header->sizeHint().height();
    }
    return row >= 1 && row <= GetMaxRows() ? m_pView->verticalHeader()->sectionSize(int(row - 1)) : 0;
}

// The width is given in characters, measured by the digit 0 of the view's font. If that digit is 7
// pixels wide, 10 characters give 10 * 7 + 8 = 78 pixels. Column 0 sets the width of the row
// header.
void CSpreadSheet7::SetColWidth(long col, double chars) {
    const int pixels =
        qRound(chars * m_pView->fontMetrics().horizontalAdvance(QLatin1Char('0'))) + kColWidthPadding;
    if (col == 0)
        m_pView->verticalHeader()->setFixedWidth(pixels);
    else
        ResizeSections(m_pView->horizontalHeader(), col, pixels);
}

double CSpreadSheet7::GetColWidth(long col) const {
    const int pixels = col == 0 ? m_pView->verticalHeader()->width()
                       : col >= 1 && col <= GetMaxCols()
                           ? m_pView->horizontalHeader()->sectionSize(int(col - 1))
                           : 0;
    // Reverses SetColWidth(): 78 pixels at 7 per digit give (78 - 8) / 7 = 10. A hidden column has
    // size 0, and the lower limit keeps the result from being negative.
    return double(std::max(0, pixels - kColWidthPadding)) /
           m_pView->fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

void CSpreadSheet7::SetRowHidden(long row, bool hidden) {
    if (row >= 1 && row <= GetMaxRows())
        m_pView->setRowHidden(int(row - 1), hidden);
}

bool CSpreadSheet7::IsRowHidden(long row) const {
    return m_pView->isRowHidden(int(row - 1));
}

void CSpreadSheet7::SetColHidden(long col, bool hidden) {
    if (col >= 1 && col <= GetMaxCols())
        m_pView->setColumnHidden(int(col - 1), hidden);
}

bool CSpreadSheet7::IsColHidden(long col) const {
    return m_pView->isColumnHidden(int(col - 1));
}

void CSpreadSheet7::SetHeadersVisible(bool colHeaders, bool rowHeaders) {
    m_pView->horizontalHeader()->setVisible(colHeaders);
    m_pView->verticalHeader()->setVisible(rowHeaders);
}

// --- current cell and selection

void CSpreadSheet7::SetActiveCell(long col, long row) {
    if (!Cell(col, row))
        return;
    ++m_nProgramMove;
    // Compared before the move, since GetActiveRow() gives the new row afterwards. The mark for a
    // changed row belongs to the row being left.
    if (row != GetActiveRow())
        m_nChangedRow = 0;
    m_pView->setCurrentCell(int(row - 1), int(col - 1));
    // Forgotten so that the user can select the same block again and have it reported.
    m_lastBlock = QRect();
    --m_nProgramMove;
}

long CSpreadSheet7::GetActiveCol() const {
    const QModelIndex cur = m_pView->currentIndex();
    return cur.isValid() ? ColOf(cur) : 0;
}

long CSpreadSheet7::GetActiveRow() const {
    const QModelIndex cur = m_pView->currentIndex();
    return cur.isValid() ? RowOf(cur) : 0;
}

void CSpreadSheet7::SetSelection(long col, long row, long col2, long row2) {
    if (!NormaliseBlock(GetMaxCols(), GetMaxRows(), col, row, col2, row2))
        return;
    ++m_nProgramMove;
    QAbstractItemModel* model = m_pView->model();
    QItemSelectionModel* sm = m_pView->selectionModel();
    // The current cell moves first without touching the selection, and the block is then selected
    // as a whole. The upper left corner is therefore always the current cell after the call.
    sm->setCurrentIndex(model->index(int(row - 1), int(col - 1)), QItemSelectionModel::NoUpdate);
    sm->select(
        QItemSelection(model->index(int(row - 1), int(col - 1)), model->index(int(row2 - 1), int(col2 - 1))),
        QItemSelectionModel::ClearAndSelect);
    // Noted as already reported, so ReportBlock() does not announce to listeners a block that the
    // program itself selected.
    m_lastBlock = QRect(QPoint(int(col), int(row)), QPoint(int(col2), int(row2)));
    --m_nProgramMove;
}

// Gives the smallest rectangle around everything selected, or the current cell when nothing is, or
// zeros when there is no current cell either. Callers test for values below 1. Each pointer may be
// null.
void CSpreadSheet7::GetSelection(long* pCol, long* pRow, long* pCol2, long* pRow2) const {
    long c1 = GetActiveCol(), r1 = GetActiveRow(), c2 = c1, r2 = r1;
    const QItemSelection sel = m_pView->selectionModel()->selection();
    if (!sel.isEmpty()) {
        c1 = r1 = LONG_MAX;
        c2 = r2 = 0;
        for (const QItemSelectionRange& range : sel) {
            c1 = std::min<long>(c1, range.left() + 1);
            r1 = std::min<long>(r1, range.top() + 1);
            c2 = std::max<long>(c2, range.right() + 1);
            r2 = std::max<long>(r2, range.bottom() + 1);
        }
    }
    if (pCol)
        *pCol = c1;
    if (pRow)
        *pRow = r1;
    if (pCol2)
        *pCol2 = c2;
    if (pRow2)
        *pRow2 = r2;
}

bool CSpreadSheet7::IsBlockSelected() const {
    long c1, r1, c2, r2;
    GetSelection(&c1, &r1, &c2, &r2);
    return c2 > c1 || r2 > r1;
}

// Called after each mouse release and after keys pressed with Shift, so it compares with the last
// block and stays silent if that is unchanged. Shrinking to a single cell resets the memory, and
// selecting the block again is then reported.
void CSpreadSheet7::ReportBlock() {
    if (m_bRowSelect || !IsBlockSelected()) {
        m_lastBlock = QRect();
        return;
    }
    long c1, r1, c2, r2;
    GetSelection(&c1, &r1, &c2, &r2);
    const QRect block{QPoint(int(c1), int(r1)), QPoint(int(c2), int(r2))};
    if (block == m_lastBlock)
        return;
    m_lastBlock = block;
    emit blockSelected(c1, r1, c2, r2);
}

// --- block text, clearing, rows

QString CSpreadSheet7::GetBlockText(long col, long row, long col2, long row2) const {
    if (!NormaliseBlock(GetMaxCols(), GetMaxRows(), col, row, col2, row2))
        return QString();
    QString text;
    for (long r = row; r <= row2; ++r) {
        for (long c = col; c <= col2; ++c) {
            if (c > col)
                text += QLatin1Char('\t');
            // The shown text is taken, so a number is copied with its visible decimals and not
            // with its full stored value. Each row ends in a line break, including the last, and
            // SplitLines() drops that one when reading back.
            text += Cell(c, r)->text();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void CSpreadSheet7::SetBlockText(long col, long row, long col2, long row2, const QString& text) {
    WriteClipText(col, row, col2, row2, text, false);
}

namespace {

// The user's text for a cell, as typing it would give; false when it is refused or changes nothing.
bool ApplyUserText(QTableWidgetItem* item, const QString& text) {
    const QString before = item->text();
    const QVariant beforeValue = item->data(RoleValue);
    switch (TypeOf(item)) {
    case CSpreadSheet7::CellNumber: {
        double v = 0;
        // Blank input empties the cell, while text that is no number is refused and leaves the old
        // value in place.
        if (text.trimmed().isEmpty()) {
            item->setData(RoleValue, QVariant());
            item->setText(QString());
        } else if (ParseNumber(text, &v)) {
            // What the user sees is what is kept: the value clamped and rounded to the decimals.
            const int decimals = item->data(RoleDecimals).toInt();
            const QString shown = FormatNumber(
                ClampNumber(v, item->data(RoleMin).toDouble(), item->data(RoleMax).toDouble()), decimals);
            // The value is read back from the rounded text. With a range of 0 to 10 and one
            // decimal, "3.14" is kept as 3.1 and "12.34" becomes 10. WriteNumber(), used for the
            // program's values, keeps all digits instead.
            item->setData(RoleValue, shown.toDouble());
            item->setText(shown);
        } else {
            return false;
        }
        break;
    }
    case CSpreadSheet7::CellText: {
        // The line edit limits typing, but pasted text arrives without passing an editor, so the
        // length is applied here too.
        const int len = item->data(RoleMaxLength).toInt();
        item->setText(len > 0 ? text.left(len) : text);
        break;
    }
    case CSpreadSheet7::CellCheckBox: {
        const QString t = text.trimmed();
        item->setText(!t.isEmpty() && t != QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    }
    case CSpreadSheet7::CellCombo: {
        // Only listed choices are accepted from the user. Empty text that is not listed clears the
        // selection.
        const int index = int(item->data(RoleChoices).toStringList().indexOf(text));
        if (index < 0 && !text.isEmpty())
            return false;
        SelectChoice(item, index);
        break;
    }
    default: // button captions are the program's
        return false;
    }
    return item->text() != before || item->data(RoleValue) != beforeValue;
}

void ClearData(QTableWidgetItem* item) {
    switch (TypeOf(item)) {
    case CSpreadSheet7::CellButton:
        break;
    case CSpreadSheet7::CellCheckBox:
        item->setText(QStringLiteral("0"));
        break;
    case CSpreadSheet7::CellCombo:
        SelectChoice(item, -1);
        break;
    default:
        item->setData(RoleValue, QVariant());
        item->setText(QString());
        break;
    }
}

} // namespace

// Fills the block from its upper left corner with lines split at tabs. Surplus lines and values
// are dropped, and cells for which the text has nothing stay as they are. For the program, locks
// are ignored and only check boxes report a change. For the user, locked cells are skipped and
// each accepted change is reported.
void CSpreadSheet7::WriteClipText(long col, long row, long col2, long row2, const QString& text,
                                  bool byUser) {
    if (!NormaliseBlock(GetMaxCols(), GetMaxRows(), col, row, col2, row2))
        return;
    struct Change {
        // Positions are kept and not item pointers, which would dangle if a handler removed rows
        // during the reports.
        long col, row;
        bool check;
    };
    std::vector<Change> changes;
    const QStringList lines = SplitLines(text);
    // Both loops also stop at the edge of the block. Three lines pasted at row 9 of a grid with 10
    // rows fill rows 9 and 10, and the third is dropped.
    for (qsizetype i = 0; i < lines.size() && row + i <= row2; ++i) {
        const QStringList values = lines[i].split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < values.size() && col + j <= col2; ++j) {
            const long c = col + long(j), r = row + long(i);
            QTableWidgetItem* item = Cell(c, r);
            const bool before = item->text() == QLatin1String("1");
            if (!byUser) {
                WriteCell(item, values[j]);
                ReportCheck(c, r, before, item);
            } else if (!item->data(RoleLock).toBool() && ApplyUserText(item, values[j])) {
                changes.push_back({c, r, TypeOf(item) == CellCheckBox});
            }
        }
    }
    // Reported once the whole block is in, so a handler sees the block complete.
    for (const Change& ch : changes) {
        MarkRowChanged(ch.row);
        if (ch.check)
            emit buttonClicked(ch.col, ch.row, short(GetText(ch.col, ch.row) == QLatin1String("1")));
        emit cellChanged(ch.col, ch.row);
    }
}

// Works for the program, so locked cells are emptied as well. Buttons keep their captions, and
// only a check box that was ticked sends a signal.
void CSpreadSheet7::ClearRange(long col, long row, long col2, long row2) {
    if (!NormaliseBlock(GetMaxCols(), GetMaxRows(), col, row, col2, row2))
        return;
    for (long r = row; r <= row2; ++r)
        for (long c = col; c <= col2; ++c) {
            QTableWidgetItem* item = Cell(c, r);
            const bool before = item->text() == QLatin1String("1");
            ClearData(item);
            ReportCheck(c, r, before, item);
        }
}

void CSpreadSheet7::InsertRows(long row, long count) {
    ShiftRows(row, count, true);
}

void CSpreadSheet7::DeleteRows(long row, long count) {
    ShiftRows(row, count, false);
}

void CSpreadSheet7::ShiftRows(long row, long count, bool insert) {
    const long maxRows = GetMaxRows();
    if (row < 1 || row > maxRows || count <= 0)
        return;
    // Limited to the rows from the given one to the end: 5 rows at row 9 of 10 become 2.
    count = std::min(count, maxRows - row + 1);
    // New rows go in at the row (insert) or at the end (delete); as many go out at the end or the row.
    const long insertAt = insert ? row : maxRows + 1;
    // The number of rows stays the same. Inserting 2 at row 3 of 10 pushes the old rows 9 and 10
    // to 11 and 12, where they are removed. Deleting 2 at row 3 adds empty rows 11 and 12 and then
    // removes row 3 twice.
    const long removeAt = insert ? maxRows + 1 : row;
    // The open edit is written while its row still has the number it was typed under.
    m_pView->CommitEditor();
    ++m_nProgramMove;
    // Adding before removing means the grid is never without rows, even when all of them are
    // deleted. It also makes maxRows + 1 a valid row to remove after an insertion.
    for (long i = 0; i < count; ++i)
        m_pView->insertRow(int(insertAt - 1));
    FillRows(insertAt, insertAt + count - 1);
    for (long i = 0; i < count; ++i)
        m_pView->removeRow(int(removeAt - 1));
    --m_nProgramMove;
}

// --- clipboard

void CSpreadSheet7::ClipboardCopy() {
    // Commits first, so that text still being typed is part of the copy.
    m_pView->CommitEditor();
    long c1, r1, c2, r2;
    GetSelection(&c1, &r1, &c2, &r2);
    if (c1 > 0 && r1 > 0)
        QApplication::clipboard()->setText(GetBlockText(c1, r1, c2, r2));
}

// Copies first, which also commits an open edit. In row selection mode the cells cannot be changed
// by the user, so it ends as a plain copy.
void CSpreadSheet7::ClipboardCut() {
    ClipboardCopy();
    if (m_bRowSelect)
        return;
    long c1, r1, c2, r2;
    GetSelection(&c1, &r1, &c2, &r2);
    if (c1 < 1 || r1 < 1)
        return;
    // Emptying the block is the user's change of each unlocked cell.
    QString empty;
    // Builds text in the shape of the block, for example "\t\n\t\n" for two rows of two text
    // cells. Passing that through WriteClipText() as the user's input gives it the same handling
    // of locks and the same signals as a paste.
    for (long r = r1; r <= r2; ++r) {
        for (long c = c1; c <= c2; ++c) {
            if (c > c1)
                empty += QLatin1Char('\t');
            if (TypeOf(Cell(c, r)) == CellCheckBox)
                empty += QLatin1Char('0');
        }
        empty += QLatin1Char('\n');
    }
    WriteClipText(c1, r1, c2, r2, empty, true);
}

void CSpreadSheet7::ClipboardPaste() {
    if (m_bRowSelect)
        return;
    m_pView->CommitEditor();
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    long c1, r1, c2, r2;
    GetSelection(&c1, &r1, &c2, &r2);
    if (c1 < 1 || r1 < 1)
        return;
    // From a single cell the paste may spread to the right and lower edges of the grid. A selected
    // block instead limits it to the block.
    if (!IsBlockSelected())
        c2 = r2 = All;
    WriteClipText(c1, r1, c2, r2, text, true);
}

// --- modes

void CSpreadSheet7::SetRowSelectMode(bool on) {
    // Committed while the old mode still applies, because the new one allows no editing.
    m_pView->CommitEditor();
    m_bRowSelect = on;
    ++m_nProgramMove;
    m_pView->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_pView->setSelectionMode(on ? QAbstractItemView::SingleSelection
                                 : QAbstractItemView::ContiguousSelection);
    m_pView->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                                : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                                      QAbstractItemView::EditKeyPressed);
    // The mode is part of what UpdateFlags() looks at, so m_bRowSelect has to be set before this.
    // The column formats are included, so rows added later also get the right flags.
    ForCells(All, All, [&](QTableWidgetItem* item) { UpdateFlags(item); });
    const QModelIndex cur = m_pView->currentIndex();
    if (cur.isValid())
        m_pView->selectionModel()->select(cur,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    --m_nProgramMove;
}

void CSpreadSheet7::SetRedraw(bool on) {
    m_pView->setUpdatesEnabled(on);
    if (on)
        m_pView->viewport()->update();
}

// --- the user's actions

void CSpreadSheet7::MarkRowChanged(long row) {
    // A commit that comes with a move to another row belongs to the row left, no longer current.
    if (row == GetActiveRow())
        m_nChangedRow = row;
}

// Takes the text of a line edit when its editor is committed. Nothing is reported for a locked
// cell, or for text that was refused or changed nothing.
void CSpreadSheet7::CommitUserText(long col, long row, const QString& text) {
    QTableWidgetItem* item = Cell(col, row);
    if (!item || item->data(RoleLock).toBool() || !ApplyUserText(item, text))
        return;
    // Marked before the signals, so that a handler which moves to another row already finds the
    // row counted as changed.
    MarkRowChanged(row);
    if (TypeOf(item) == CellCheckBox)
        emit buttonClicked(col, row, short(item->text() == QLatin1String("1")));
    emit cellChanged(col, row);
}

// A pick is committed at once and again when the editor closes. The second time the index is the
// stored one, so the signals go out only once.
void CSpreadSheet7::CommitUserChoice(long col, long row, int index) {
    QTableWidgetItem* item = Cell(col, row);
    if (!item || item->data(RoleLock).toBool() || item->data(RoleChoiceIndex).toInt() == index)
        return;
    SelectChoice(item, index);
    MarkRowChanged(row);
    emit choiceChanged(col, row);
    emit cellChanged(col, row);
}

// Used for both a click and the space bar. The item is written before the signals, so handlers
// read the new state, and it is not used again after them.
void CSpreadSheet7::UserToggle(long col, long row) {
    QTableWidgetItem* item = Cell(col, row);
    if (!item || m_bRowSelect || item->data(RoleLock).toBool())
        return;
    const bool on = item->text() != QLatin1String("1");
    item->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
    MarkRowChanged(row);
    emit buttonClicked(col, row, short(on ? 1 : 0));
    emit cellChanged(col, row);
}

// A button carries no data, so pressing it neither marks the row as changed nor emits cellChanged.
void CSpreadSheet7::UserPressButton(long col, long row) {
    QTableWidgetItem* item = Cell(col, row);
    if (!item || m_bRowSelect || item->data(RoleLock).toBool())
        return;
    emit buttonClicked(col, row, 1);
}

// Hidden columns and buttons are left out, as the user cannot fill them in. A check box counts as
// filled in either state.
bool CSpreadSheet7::RowHasAllData(long row) const {
    for (long c = 1; c <= GetMaxCols(); ++c)
        if (!IsColHidden(c) && TypeOf(Cell(c, row)) != CellButton && IsCellEmpty(c, row))
            return false;
    return true;
}

// Asks the listeners whether the current cell may move. leaveCell comes first, and leaveRow
// follows only if the move was not cancelled and leads to another row. Either handler refuses by
// setting the cancel flag. A move by the program is allowed without a signal.
bool CSpreadSheet7::AllowMove(long col, long row, long newCol, long newRow) {
    if (m_nProgramMove > 0)
        return true;
    bool cancel = false;
    emit leaveCell(col, row, newCol, newRow, &cancel);
    if (!cancel && newRow != row) {
        // An edit still open in the row counts as a change of the row.
        bool changed = m_nChangedRow == row;
        if (auto* edit = qobject_cast<QLineEdit*>(m_pDelegate->OpenEditor()))
            changed = changed || (m_pDelegate->EditorIndex().row() + 1 == row &&
                                  edit->text() != GetText(ColOf(m_pDelegate->EditorIndex()), row));
        // With data down to row 3, leaving row 3 or any later row counts as leaving the last one,
        // and leaving row 2 does not. In an empty grid the value is 0, so the test is true for
        // each row.
        const long last = GetDataRowCount();
        emit leaveRow(row, row >= last, changed, RowHasAllData(row), newRow, newRow >= last, &cancel);
    }
    // The mark is dropped only when the row is really left. After a cancelled move it stays, so
    // the next attempt still reports the row as changed.
    if (!cancel && newRow != row)
        m_nChangedRow = 0;
    return !cancel;
}

// Shared by the view and by the delegate's editor filter, so a key is offered to the listener in
// the same way with or without an open editor. True means the key is used up and the caller must
// not act on it.
bool CSpreadSheet7::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    bool handled = false;
    emit keyPressed(key, modifiers, &handled);
    if (handled)
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter that no listener took ends the edit and passes the focus to the next control after
        // the sheet. The commit comes first, so its signals go out before the focus moves.
        m_pView->CommitEditor();
        focusNextChild();
        return true;
    }
    return false;
}

void CSpreadSheet7::FitHeightToRows() {
    QTableWidget* v = View();
    const int heads = v->horizontalHeader()->isHidden() ? 0 : v->horizontalHeader()->sizeHint().height();
    // The horizontal scroll bar's height is included whether or not it is showing. With a header
    // of 24 pixels, 10 rows of 20, a frame of 1 and a bar of 17, the result is 24 + 200 + 2 + 17 =
    // 243. The sum is fixed at the time of the call, so it has to be repeated after the row count
    // or heights change.
    setMinimumHeight(heads + v->verticalHeader()->length() + 2 * v->frameWidth() +
                     v->horizontalScrollBar()->sizeHint().height());
}

// The counterpart for the width: row headers, all column widths, both frame edges and the vertical
// scroll bar. Hidden row headers add nothing, so set their visibility before calling this.
void CSpreadSheet7::FitWidthToColumns() {
    QTableWidget* v = View();
    const int rowHeads = v->verticalHeader()->isHidden() ? 0 : v->verticalHeader()->sizeHint().width();
    setMinimumWidth(rowHeads + v->horizontalHeader()->length() + 2 * v->frameWidth() +
                    v->verticalScrollBar()->sizeHint().width());
}
