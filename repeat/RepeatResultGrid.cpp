/*
 * Shows a result list of any length in a Qt table view whose model stores no cells. Whatever the
 * view or a caller asks for is fetched at that moment through the callbacks in m_source, so the
 * source has to be set first and Refresh called when its rows change. The callbacks count columns
 * and rows from 1 and Qt from 0; the conversion is made here. What the user does leaves the grid
 * as signals, while cursor moves made by the program are kept silent through m_nProgramMove.
 */
#include "RepeatResultGrid.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>

#include <algorithm>

CRepeatResultModel::CRepeatResultModel(long cols, CRepeatResultGrid* grid)
    : QAbstractTableModel(grid), m_nCols(cols), m_pGrid(grid) {}

// A reset rather than dataChanged, because the number of rows may differ. The view loses its
// current cell and selection with it, so a caller that wants the cursor kept sets it again with
// SetActiveCell.
void CRepeatResultModel::Refresh() {
    beginResetModel();
    endResetModel();
}

// Keeps cursor and selection, unlike Refresh, but the row count must not have changed since. An
// empty list or a column out of range is skipped, as it has no valid index to report.
void CRepeatResultModel::RefreshColumn(long col) {
    const int rows = rowCount();
    if (rows > 0 && col >= 1 && col <= m_nCols)
        emit dataChanged(index(0, static_cast<int>(col - 1)), index(rows - 1, static_cast<int>(col - 1)));
}

// A table's cells have no children, hence 0 below a valid parent. A source without a rows callback
// counts as an empty list.
int CRepeatResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_source.rows ? 0 : static_cast<int>(m_source.rows());
}

int CRepeatResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_nCols);
}

QVariant CRepeatResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_source.text)
        return {};
    const long col = index.column() + 1, row = index.row() + 1;
    const bool check = m_source.check && m_source.check(col);
    switch (role) {
    case Qt::DisplayRole:
        // The text of a check column is its state, "1" or "0"; shown as well, it would stand
        // beside the box.
        return check ? QVariant() : QVariant(m_source.text(col, row));
    case Qt::CheckStateRole:
        if (!check)
            return {};
        // Every text other than "1" reads as unticked, the empty one too.
        return m_source.text(col, row) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        return m_source.red && m_source.red(col, row) ? QColor(0xFF, 0x00, 0x00) : QColor(Qt::black);
    case Qt::BackgroundRole: {
        const QColor c = m_source.back ? m_source.back(col) : QColor();
        // An empty variant leaves the background to the view's palette.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return check ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CRepeatResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_source.header ? m_source.header(section + 1) : QString();
}

Qt::ItemFlags CRepeatResultModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without this flag the view's delegate would not turn a click on the box into a setData call.
    if (index.isValid() && m_source.check && m_source.check(index.column() + 1))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Refuses everything but a check state for a check column. The model keeps no state itself: the
// receiver of buttonClicked has to store it before returning, or the cell falls back to the old
// one.
bool CRepeatResultModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || !m_source.check ||
        !m_source.check(index.column() + 1))
        return false;
    const short state = value.toInt() == Qt::Checked ? 1 : 0;
    // the dialog takes the new state into its result; the cell then reads it back
    emit m_pGrid->buttonClicked(index.column() + 1, index.row() + 1, state);
    emit dataChanged(index, index);
    return true;
}

CRepeatResultGrid::CRepeatResultGrid(long cols, QWidget* parent)
    : QTableView(parent), m_pModel(new CRepeatResultModel(cols, this)) {
    // The array is not initialised by itself, and a stray value not below 0 would pass for a
    // measured width.
    m_charWidths.fill(-1);
    setModel(m_pModel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Stops text editing only; check boxes still react, since their clicks reach the delegate
    // without an editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // every row as high as the font: the view never measures rows it does not show
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit headerClicked(section + 1); });
    // setModel creates the selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Moves along a row are not reported; losing the current cell is reported as row
                // 0.
                if (m_nProgramMove == 0 && current.row() != previous.row())
                    emit rowChanged(current.isValid() ? current.row() + 1 : 0);
            });
}

long CRepeatResultGrid::GetMaxRows() const {
    return m_pModel->rowCount();
}

long CRepeatResultGrid::GetMaxCols() const {
    return m_pModel->columnCount();
}

QString CRepeatResultGrid::GetText(long col, long row) const {
    const CRepeatResultModel::Source& s = m_pModel->GetSource();
    // Row 0 is the header, so with 5 results rows 0 to 5 are answered and row 6 gives an empty
    // text.
    if (col < 1 || col > GetMaxCols() || row < 0 || row > GetMaxRows())
        return {};
    if (row == 0)
        return s.header ? s.header(col) : QString();
    return s.text ? s.text(col, row) : QString();
}

double CRepeatResultGrid::GetValue(long col, long row, double def) const {
    bool ok = false;
    // Reads the number from the displayed text, so it carries the rounding of the display; an
    // empty text or one such as "########" gives def.
    const double v = GetText(col, row).toDouble(&ok);
    return ok ? v : def;
}

QColor CRepeatResultGrid::GetForeColor(long col, long row) const {
    // A cell outside the list makes an invalid index, for which data returns nothing, and the
    // palette's colour is used.
    const QVariant v = m_pModel->data(m_pModel->index(static_cast<int>(row - 1), static_cast<int>(col - 1)),
                                      Qt::ForegroundRole);
    return v.isValid() ? v.value<QColor>() : palette().color(QPalette::Text);
}

QColor CRepeatResultGrid::GetBackColor(long col, long row) const {
    const QVariant v = m_pModel->data(m_pModel->index(static_cast<int>(row - 1), static_cast<int>(col - 1)),
                                      Qt::BackgroundRole);
    return v.isValid() ? v.value<QColor>() : palette().color(QPalette::Base);
}

void CRepeatResultGrid::SetColHidden(long col, bool hidden) {
    setColumnHidden(static_cast<int>(col - 1), hidden);
}

bool CRepeatResultGrid::IsColHidden(long col) const {
    return isColumnHidden(static_cast<int>(col - 1));
}

void CRepeatResultGrid::SetActiveCell(long col, long row) {
    // A counter, not a flag, so that nested calls stay silent until the outermost one ends. The
    // selection model signals during setCurrentIndex and clear, while the count is still above 0.
    ++m_nProgramMove;
    const QModelIndex index =
        m_pModel->index(static_cast<int>(row - 1), static_cast<int>(std::max(col, 1L) - 1));
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    --m_nProgramMove;
}

long CRepeatResultGrid::GetActiveCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

long CRepeatResultGrid::GetActiveRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int CRepeatResultGrid::TextWidth(const QString& text) {
    // Each text is laid out once (shaping a text is what costs); the grid's numbers share their characters,
    // so a row's text is measured as the sum of its characters' advances.
    if (m_widthFont != font()) {
        // Measured widths hold for one font only, so both stores are emptied when the font
        // changes.
        m_widthFont = font();
        m_textWidths.clear();
        m_charWidths.fill(-1);
    }
    bool plain = true;
    for (const QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    // Plain texts have codes 0x20 to 0x7E, which also keeps the index into m_charWidths within its
    // 0x80 entries. An empty text is plain and has width 0.
    if (!plain) {
        auto it = m_textWidths.find(text);
        if (it == m_textWidths.end())
            it = m_textWidths.insert(text, QFontMetrics(m_widthFont).horizontalAdvance(text));
        return it.value();
    }
    int width = 0;
    for (const QChar c : text) {
        int& w = m_charWidths[c.unicode()];
        if (w < 0)
            w = QFontMetrics(m_widthFont).horizontalAdvance(c);
        width += w;
    }
    return width;
}

void CRepeatResultGrid::FitColumns() {
    // For 200000 rows only the first 50 are read, for 12 rows all 12; in an empty list the header
    // alone decides.
    const int sample = std::min(GetMaxRows(), 50L);
    for (long col = 1; col <= GetMaxCols(); ++col) {
        int width = 0;
        for (const QString& line : GetText(col, 0).split(QLatin1Char('\n')))
            width = std::max(width, TextWidth(line));
        for (long row = 1; row <= sample; ++row)
            width = std::max(width, TextWidth(GetText(col, row)));
        // The 16 pixels are room around the text: a widest text of 80 gives a column of 96.
        if (columnWidth(static_cast<int>(col - 1)) != width + 16) // (a search run again keeps its widths)
            setColumnWidth(static_cast<int>(col - 1), width + 16);
    }
}

// Uses the present column widths and hidden columns, so FitColumns and SetColHidden come before
// the dialog asks for its size.
QSize CRepeatResultGrid::sizeHint() const {
    // every shown column in view and a few rows
    int width = verticalHeader()->sizeHint().width() + 2 * frameWidth() + 20;
    for (int c = 0; c < m_pModel->columnCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    const int height = horizontalHeader()->sizeHint().height() + 8 * verticalHeader()->defaultSectionSize() +
                       2 * frameWidth();
    return {width, height};
}
