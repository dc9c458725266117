/*
 * Shows the arcs of a repeated search in a grid that holds no data of its own: the model asks this
 * dialog for text, colours and row count through callbacks, and the dialog reads them from the
 * result list. Rows and columns count from 1 in the grid and from 0 in the vectors. FillResultGrid
 * fixes the quake mode and the extreme values before the cells are asked for, so it must run again
 * when the results or the mode change. Sorting rearranges the list itself, and the current row is
 * passed on to the mesh as the marked result for the view.
 */
#include "RepeatResultDlg.h"

#include "RepeatResultGrid.h"
#include "UnitFilter.h"

#include <RepMesh.h>
#include <RepeatSearch.h>

#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGrey(0xD0, 0xD0, 0xD0);
const QString kNoShow = QStringLiteral("########");
// A restraint force that was not computed (the search ran without a planned Fs): the dash the
// result dialogs show for it.
const QString kNotComputed = QStringLiteral("---");

// Both bounds are exclusive: 0 and 100000 are shown as the row of # signs.
bool FsShown(double v) {
    return v > 0.0 && v < 100000.0;
}
bool PrShown(double v) {
    return v > -100000.0 && v < 100000.0;
}

// The extremes of the marked columns over the list in one pass (least safety factor or
// coefficient, greatest restraint force; missing values never count); DVK_NODATA for the others.
std::vector<double> Extremes(const std::vector<CRepMeshPoint*>& list,
                             const std::vector<RepGridColumn>& columns) {
    std::vector<size_t> marked;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].kind == RepGridColumn::fsMin || columns[i].kind == RepGridColumn::prMax ||
            columns[i].kind == RepGridColumn::khMin)
            marked.push_back(i);
    // One entry per column, marked or not, so that GridRed can use the column index directly.
    std::vector<double> best(columns.size(), DVK_NODATA);
    for (const CRepMeshPoint* p : list)
        for (size_t i : marked) {
            const RepGridColumn& c = columns[i];
            const double v = p->GetKeyValue(c.key);
            if (!IsRepValue(v))
                continue;
            double& b = best[i];
            // The first usable value replaces the no-data entry, later ones must be strictly
            // better. With 1.30, 1.12 and 1.25 a least-value column ends at 1.12, a prMax column
            // at 1.30.
            if (!IsRepValue(b) || (c.kind == RepGridColumn::prMax ? v > b : v < b))
                b = v;
        }
    return best;
}

// Runs fn with the wait cursor shown.
template <typename Fn> void WithWaitCursor(Fn fn) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    fn();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

CRepeatResultDlg::CRepeatResultDlg(const std::vector<RepGridColumn>& columns, QWidget* parent)
    : QDialog(parent), m_columns(columns), m_abSortDescending(columns.size() + 1, false) {
    // The sort flags have one entry more than there are columns because they are indexed by the
    // grid's column number, which starts at 1.
    m_pResultGrid = new CRepeatResultGrid(static_cast<long>(m_columns.size()), this);
    CRepeatResultModel::Source source;
    // Reports no rows until a mesh is set, so the model has no cells to ask for before then.
    source.rows = [this] { return m_pResultMesh ? static_cast<long>(ResultCount()) : 0L; };
    source.header = [this](long col) {
        const RepGridColumn& c = m_columns[static_cast<size_t>(col - 1)];
        return QString::fromUtf8(m_bSIUnit && c.headerSI ? c.headerSI : c.header);
    };
    source.text = [this](long col, long row) { return GridText(col, row); };
    source.red = [this](long col, long row) { return GridRed(col, row); };
    source.back = [this](long col) { return GridBack(col); };
    source.check = [this](long col) {
        return m_columns[static_cast<size_t>(col - 1)].kind == RepGridColumn::flag;
    };
    m_pResultGrid->Model()->SetSource(std::move(source));
    connect(m_pResultGrid, &CRepeatResultGrid::buttonClicked, this,
            [this](long col, long row, short state) { OnGridButtonClicked(col, row, state); });
    // A header click is passed on as row 0, the row OnGridClick accepts.
    connect(m_pResultGrid, &CRepeatResultGrid::headerClicked, this,
            [this](long col) { OnGridClick(col, 0); });
    connect(m_pResultGrid, &CRepeatResultGrid::rowChanged, this,
            [this](long newRow) { OnGridLeaveRow(newRow); });
}

CRepeatResultDlg::~CRepeatResultDlg() {
    // the grid outlives this part of the dialog (QDialog hides it last): it asks nothing of it any more
    m_pResultGrid->Model()->SetSource({});
    m_pResultGrid->Model()->Refresh();
}

QString CRepeatResultDlg::CellText(const RepGridColumn& c, double v) {
    switch (c.kind) {
    case RepGridColumn::flag:
        return v != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
    case RepGridColumn::fsMin:
        return FsShown(v) ? CUnitFilter::ValidValStr(v, c.valueClass) : kNoShow;
    case RepGridColumn::prMax:
        // Tested before the range, so that a force that was not computed shows dashes and one that
        // is merely out of range shows the # signs.
        if (!IsRepValue(v))
            return kNotComputed;
        return PrShown(v) ? CUnitFilter::ValidValStr(v, c.valueClass) : kNoShow;
    case RepGridColumn::khMin:
        return IsRepValue(v) ? CUnitFilter::FormatFixed(v, c.decimals) : kNoShow;
    default:
        // a missing value (a back-calculation the arc did not give) leaves the cell empty
        if (!IsRepValue(v))
            return QString();
        // A value class of 0 or more selects the formatting of that class; a negative one means
        // plain output with the column's own decimals.
        return c.valueClass >= 0 ? CUnitFilter::ValidValStr(v, c.valueClass)
                                 : CUnitFilter::FormatFixed(v, c.decimals);
    }
}

// Seismic columns are hidden in mode 0, whereas ordinary columns stay visible in mode 2, where
// GridText leaves them empty and GridBack greys them.
void CRepeatResultDlg::InitResultGrid() {
    if (!m_pResultMesh)
        return;
    const int quake = Quake();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const RepGridColumn& c = m_columns[i];
        const bool hide =
            c.state == RepGridColumn::hidden || (c.state == RepGridColumn::seismic && quake == 0);
        m_pResultGrid->SetColHidden(static_cast<long>(i) + 1, hide);
    }
    m_pResultGrid->Model()->Refresh();
    m_pResultGrid->FitColumns();
}

void CRepeatResultDlg::FillResultGrid() {
    if (!m_pResultMesh || !m_pResults)
        return;
    // While this is false OnGridButtonClicked ignores check signals, so refreshing the grid cannot
    // change the display flags.
    m_bGridReady = false;
    // Text and background use this stored mode rather than asking Quake() again, so the cells stay
    // consistent with the last fill.
    m_nFillQuake = Quake();
    // the extremes are marked red: one pass over the list per marked column, the cells are asked for
    // by the view as it shows them
    m_extremes = Extremes(*m_pResults, m_columns);
    m_pResultGrid->Model()->Refresh();
    m_bGridReady = true;
}

// Enough after sorting, since the extremes do not depend on the order of the list.
void CRepeatResultDlg::RefreshResultGrid() {
    m_pResultGrid->Model()->Refresh();
}

QString CRepeatResultDlg::GridText(long col, long row) const {
    if (!m_pResults || col < 1 || col > static_cast<long>(m_columns.size()) || row < 1 || row > ResultCount())
        return {};
    const RepGridColumn& c = m_columns[static_cast<size_t>(col - 1)];
    const int quake = m_nFillQuake;
    // In mode 2 an ordinary column gives empty cells and a seismic one is written; mode 0 is the
    // reverse, and mode 1 writes both.
    const bool writes = c.state == RepGridColumn::always || c.state == RepGridColumn::hidden ||
                        (c.state == RepGridColumn::ordinary && quake != 2) ||
                        (c.state == RepGridColumn::seismic && quake != 0);
    const CRepMeshPoint* p = (*m_pResults)[static_cast<size_t>(row - 1)];
    if (c.kind == RepGridColumn::flag)
        return p->m_nDisp ? QStringLiteral("1") : QStringLiteral("0");
    return writes ? CellText(c, p->GetKeyValue(c.key)) : QString();
}

bool CRepeatResultDlg::GridRed(long col, long row) const {
    if (!m_pResults || col < 1 || col > static_cast<long>(m_columns.size()) || row < 1 || row > ResultCount())
        return false;
    const size_t i = static_cast<size_t>(col - 1);
    const RepGridColumn& c = m_columns[i];
    if (c.kind == RepGridColumn::flag)
        return false;
    const CRepMeshPoint& p = *(*m_pResults)[static_cast<size_t>(row - 1)];
    const bool marks =
        c.kind == RepGridColumn::fsMin || c.kind == RepGridColumn::prMax || c.kind == RepGridColumn::khMin;
    if (!marks)
        return CellRed(i, p);
    const double extreme = i < m_extremes.size() ? m_extremes[i] : DVK_NODATA;
    // Exact comparison works because the extreme was taken unchanged from the same GetKeyValue.
    // Results that tie for it are all marked.
    return IsRepValue(extreme) && p.GetKeyValue(c.key) == extreme;
}

// Has no range check, so col must be a valid column number. Columns without a background of their
// own get an invalid QColor.
QColor CRepeatResultDlg::GridBack(long col) const {
    const RepGridColumn& c = m_columns[static_cast<size_t>(col - 1)];
    if (c.kind == RepGridColumn::flag)
        return kGrey;
    if (c.state == RepGridColumn::ordinary)
        return m_nFillQuake == 2 ? kGrey : QColor(Qt::white);
    return {};
}

// Returns -1 for a column outside the grid, a key that SortResults ignores.
int CRepeatResultDlg::SortKeyOfColumn(int col) const {
    if (col < 1 || col > static_cast<int>(m_columns.size()))
        return -1;
    return m_columns[static_cast<size_t>(col - 1)].key;
}

void CRepeatResultDlg::SortResults(int key, bool descending) {
    if (m_pResultMesh && m_pResults && key >= 0)
        CRepMesh::SortSerial(*m_pResults, key, descending);
}

int CRepeatResultDlg::IndexOfResult(const CRepMeshPoint* p) const {
    if (!p || !m_pResults)
        return -1;
    const auto it = std::find(m_pResults->begin(), m_pResults->end(), p);
    return it == m_pResults->end() ? -1 : static_cast<int>(it - m_pResults->begin());
}

void CRepeatResultDlg::OnGridClick(long col, long row) {
    if (row != 0 || col < 1 || col > static_cast<long>(m_columns.size()) || !m_pResults)
        return;
    m_nSortColumn = static_cast<int>(col);
    // The direction is remembered per column and flipped before use: the flags start as false, so
    // the first click sorts descending and the second ascending.
    const bool descending = !m_abSortDescending[static_cast<size_t>(col)];
    m_abSortDescending[static_cast<size_t>(col)] = descending;
    WithWaitCursor([&] {
        // The current result is remembered by pointer, because its index is no longer valid after
        // the sort. If it moves from index 4 to index 1, the active cell goes to row 2.
        const int cursor = GetCursorIndex();
        CRepMeshPoint* kept =
            cursor >= 0 && cursor < ResultCount() ? (*m_pResults)[static_cast<size_t>(cursor)] : nullptr;
        SortResults(SortKeyOfColumn(static_cast<int>(col)), descending);
        RefreshResultGrid();
        const int index = IndexOfResult(kept);
        m_pResultGrid->SetActiveCell(col, index + 1);
        // Called directly because the mesh also stores the list position, which the sort may have
        // changed although the result is the same. With no current result the index is -1 and the
        // mark is cleared.
        MarkResult(index);
    });
}

void CRepeatResultDlg::OnGridButtonClicked(long col, long row, short state) {
    if (!m_bGridReady || col != 1 || row < 1 || row > ResultCount())
        return;
    (*m_pResults)[static_cast<size_t>(row - 1)]->m_nDisp = state != 0 ? 1 : 0;
    RepaintView();
}

// Turns the grid row into a list index; row 0 becomes -1, which clears the mark.
void CRepeatResultDlg::OnGridLeaveRow(long newRow) {
    MarkResult(static_cast<int>(newRow) - 1);
}

void CRepeatResultDlg::SetAllFlags(int on) {
    if (!m_pResults)
        return;
    // Sets the flags directly and repaints once at the end, instead of once per result as single
    // clicks do.
    for (CRepMeshPoint* p : *m_pResults)
        p->m_nDisp = on;
    m_pResultGrid->Model()->RefreshColumn(1);
    RepaintView();
}

// An index outside the list clears the marked pointer, while m_nMarked takes the index as passed.
// The view is repainted even when there is no mesh.
void CRepeatResultDlg::MarkResult(int i) {
    if (m_pResultMesh) {
        m_pResultMesh->m_pMarked =
            i >= 0 && i < ResultCount() ? (*m_pResults)[static_cast<size_t>(i)] : nullptr;
        m_pResultMesh->m_nMarked = i;
    }
    RepaintView();
}

// Gives the 0-based list index of the active row, or -1 when the active cell is not on a result
// row.
int CRepeatResultDlg::GetCursorIndex() const {
    const long row = m_pResultGrid->GetActiveRow() - 1;
    return row < 0 || row >= m_pResultGrid->GetMaxRows() ? -1 : static_cast<int>(row);
}
