#include "RepeatResultDlg.h"

#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include <RepMesh.h>
#include <RepeatSearch.h>

#include <QtGui/QGuiApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGrey(0xD0, 0xD0, 0xD0);
const QColor kRed(0xFF, 0x00, 0x00);
const QString kNoShow = QStringLiteral("########");

bool FsShown(double v) {
    return v > 0.0 && v < 100000.0;
}
bool PrShown(double v) {
    return v > -100000.0 && v < 100000.0;
}

// The extreme of a column over the list: least safety factor or coefficient, greatest restraint
// force; missing values never count.
double Extreme(const std::vector<CRepMeshPoint*>& list, const RepGridColumn& c) {
    double best = DVK_NODATA;
    bool any = false;
    for (const CRepMeshPoint* p : list) {
        const double v = p->GetKeyValue(c.key);
        if (!IsRepValue(v))
            continue;
        const bool better = c.kind == RepGridColumn::prMax ? v > best : v < best;
        if (!any || better)
            best = v;
        any = true;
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
    m_pResultGrid = new CSpreadSheet7(this);
    m_pResultGrid->SetMaxCols(static_cast<long>(m_columns.size()));
    m_pResultGrid->SetMaxRows(0);
    connect(m_pResultGrid, &CSpreadSheet7::buttonClicked, this,
            [this](long col, long row, short state) { OnGridButtonClicked(col, row, state); });
    connect(m_pResultGrid->View()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { OnGridClick(section + 1, 0); });
    connect(m_pResultGrid, &CSpreadSheet7::leaveRow, this,
            [this](long, bool, bool, bool, long newRow, bool, bool*) { OnGridLeaveRow(newRow); });
}

QString CRepeatResultDlg::CellText(const RepGridColumn& c, double v) {
    switch (c.kind) {
    case RepGridColumn::flag:
        return v != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
    case RepGridColumn::fsMin:
        return FsShown(v) ? CUnitFilter::ValidValStr(v, c.valueClass) : kNoShow;
    case RepGridColumn::prMax:
        return PrShown(v) ? CUnitFilter::ValidValStr(v, c.valueClass) : kNoShow;
    case RepGridColumn::khMin:
        return IsRepValue(v) ? CUnitFilter::FormatFixed(v, c.decimals) : kNoShow;
    default:
        // a missing value (a back-calculation the arc did not give) leaves the cell empty
        if (!IsRepValue(v))
            return QString();
        return c.valueClass >= 0 ? CUnitFilter::ValidValStr(v, c.valueClass) : CUnitFilter::FormatFixed(v, c.decimals);
    }
}

void CRepeatResultDlg::InitResultGrid() {
    if (!m_pResultMesh)
        return;
    CSpreadSheet7* g = m_pResultGrid;
    const int quake = Quake();
    g->SetMaxRows(ResultCount());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const RepGridColumn& c = m_columns[i];
        const long col = static_cast<long>(i) + 1;
        const char* header = m_bSIUnit && c.headerSI ? c.headerSI : c.header;
        g->SetText(col, 0, QString::fromUtf8(header));
        if (c.kind == RepGridColumn::flag) {
            g->SetCheckBoxCell(col, CSpreadSheet7::All);
            g->SetLock(col, CSpreadSheet7::All, false);
            g->SetBackColor(col, CSpreadSheet7::All, kGrey);
        } else {
            g->SetTextCell(col, CSpreadSheet7::All);
            g->SetLock(col, CSpreadSheet7::All, true);
            g->SetAlignment(col, CSpreadSheet7::All, Qt::AlignRight | Qt::AlignVCenter);
        }
        g->SetDecimals(col, CSpreadSheet7::All,
                       c.valueClass >= 0 ? CUnitFilter::ValidDigit(c.valueClass) : c.decimals);
        const bool hide = c.state == RepGridColumn::hidden || (c.state == RepGridColumn::seismic && quake == 0);
        g->SetColHidden(col, hide);
    }
}

void CRepeatResultDlg::FillResultGrid() {
    if (!m_pResultMesh || !m_pResults)
        return;
    m_bGridReady = false;
    CSpreadSheet7* g = m_pResultGrid;
    g->SetRedraw(false);
    const int quake = Quake();
    const std::vector<CRepMeshPoint*>& list = *m_pResults;
    if (g->GetMaxRows() != ResultCount())
        InitResultGrid();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const RepGridColumn& c = m_columns[i];
        const long col = static_cast<long>(i) + 1;
        const bool writes = c.state == RepGridColumn::always || c.state == RepGridColumn::hidden ||
                            (c.state == RepGridColumn::ordinary && quake != 2) ||
                            (c.state == RepGridColumn::seismic && quake != 0);
        const bool marks = c.kind == RepGridColumn::fsMin || c.kind == RepGridColumn::prMax ||
                           c.kind == RepGridColumn::khMin;
        const double extreme = marks ? Extreme(list, c) : DVK_NODATA;
        for (size_t r = 0; r < list.size(); ++r) {
            const long row = static_cast<long>(r) + 1;
            const double v = list[r]->GetKeyValue(c.key);
            const bool red = marks ? IsRepValue(extreme) && v == extreme : CellRed(i, *list[r]);
            if (c.kind != RepGridColumn::flag)
                g->SetForeColor(col, row, red ? kRed : QColor(Qt::black));
            g->SetText(col, row, writes ? CellText(c, v) : QString());
        }
        if (c.state == RepGridColumn::ordinary)
            g->SetBackColor(col, CSpreadSheet7::All, quake == 2 ? kGrey : QColor(Qt::white));
    }
    g->SetRedraw(true);
    m_bGridReady = true;
}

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
    const bool descending = !m_abSortDescending[static_cast<size_t>(col)];
    m_abSortDescending[static_cast<size_t>(col)] = descending;
    WithWaitCursor([&] {
        const int cursor = GetCursorIndex();
        CRepMeshPoint* kept = cursor >= 0 && cursor < ResultCount() ? (*m_pResults)[static_cast<size_t>(cursor)] : nullptr;
        SortResults(SortKeyOfColumn(static_cast<int>(col)), descending);
        FillResultGrid();
        const int index = IndexOfResult(kept);
        m_pResultGrid->SetActiveCell(col, index + 1);
        MarkResult(index);
    });
}

void CRepeatResultDlg::OnGridButtonClicked(long col, long row, short state) {
    if (!m_bGridReady || col != 1 || row < 1 || row > ResultCount())
        return;
    (*m_pResults)[static_cast<size_t>(row - 1)]->m_nDisp = state != 0 ? 1 : 0;
    RepaintView();
}

void CRepeatResultDlg::OnGridLeaveRow(long newRow) {
    MarkResult(static_cast<int>(newRow) - 1);
}

void CRepeatResultDlg::SetAllFlags(int on) {
    if (!m_pResults)
        return;
    m_bGridReady = false;
    for (size_t r = 0; r < m_pResults->size(); ++r) {
        m_pResultGrid->SetText(1, static_cast<long>(r) + 1, on ? QStringLiteral("1") : QStringLiteral("0"));
        (*m_pResults)[r]->m_nDisp = on;
    }
    m_bGridReady = true;
    RepaintView();
}

void CRepeatResultDlg::MarkResult(int i) {
    if (m_pResultMesh) {
        m_pResultMesh->m_pMarked = i >= 0 && i < ResultCount() ? (*m_pResults)[static_cast<size_t>(i)] : nullptr;
        m_pResultMesh->m_nMarked = i;
    }
    RepaintView();
}

int CRepeatResultDlg::GetCursorIndex() const {
    const long row = m_pResultGrid->GetActiveRow() - 1;
    return row < 0 || row >= m_pResultGrid->GetMaxRows() ? -1 : static_cast<int>(row);
}
