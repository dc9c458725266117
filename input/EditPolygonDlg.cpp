/*
 * Edits the vertex coordinates of a topography's stratum polygons and carries each moved vertex
 * over to the other shapes that share it. SetData must come before DoModal, which fills the combo
 * and loads the first polygon. Grid edits go into a working copy; the site's shapes change only in
 * ApplyWorkingCopy, on OK or on a switch to another polygon. Cancel therefore drops only the edits
 * made since the last switch. Meanwhile the condition list holds a pointer to the dialog's special
 * point, which follows the current grid row.
 */
#include "EditPolygonDlg.h"

#include "Case.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "GridHelpers.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// Exact comparison without tolerance, so even the smallest edit counts as a change. Two null
// points are equal; a null and a real point are not.
bool SameCoords(const CDPoint* a, const CDPoint* b) {
    if (!a || !b)
        return a == b;
    return a->x == b->x && a->y == b->y;
}
} // namespace

CEditPolygonDlg::CEditPolygonDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("地層座標の編集"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("地層名"), this));
    m_pCombo = new QComboBox(this);
    top->addWidget(m_pCombo, 1);
    m_pSwatch = new QWidget(this);
    m_pSwatch->setFixedSize(24, 20);
    m_pSwatch->setAutoFillBackground(true);
    top->addWidget(m_pSwatch);
    layout->addLayout(top);
    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->SetMaxCols(2);
    m_pGrid->SetMaxRows(0);
    m_pGrid->SetText(1, 0, QStringLiteral("X"));
    m_pGrid->SetText(2, 0, QStringLiteral("Y"));
    m_pGrid->SetNumberCell(1, CSpreadSheet7::All, -1.0e7, 1.0e7, CUnitFilter::ValidDigit(33));
    m_pGrid->SetNumberCell(2, CSpreadSheet7::All, -1.0e7, 1.0e7, CUnitFilter::ValidDigit(34));
    layout->addWidget(m_pGrid, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    layout->addWidget(buttons);
    InstallEnterMovesFocus(this);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // m_bLoading mutes this handler while the code itself changes the combo, so that only the
    // user's choice can apply edits or raise the question.
    connect(m_pCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_bLoading)
            OnPolygonSelected(i);
    });
    connect(m_pGrid, &CSpreadSheet7::cellChanged, this,
            [this](long col, long row) { OnCellChanged(col, row); });
    connect(m_pGrid, &CSpreadSheet7::leaveCell, this,
            [this](long, long, long, long newRow, bool*) { OnCellMoved(newRow); });
}

// The list holds the address of a member of this dialog, so it must be reset before the member
// goes. The list therefore has to outlive the dialog.
CEditPolygonDlg::~CEditPolygonDlg() {
    if (m_pList)
        m_pList->SetSpecialPoint(nullptr);
}

void CEditPolygonDlg::SetData(CConditionList* list, CCase* pCase, QWidget* view, ViewInf* viewInf) {
    m_pList = list;
    m_pCase = pCase;
    m_pView = view;
    m_pViewInf = viewInf;
    m_pTopo = nullptr;
    if (pCase)
        m_pTopo = dynamic_cast<CSpTopograph*>(pCase->GetActiveShape(SHAPE_TOPOGRAPH, list));
    // Without a case, or when its active shape is no topography, the list's editable topography is
    // used. If that fails too, m_pPolys stays null and the dialog opens with an empty combo.
    if (!m_pTopo && list)
        m_pTopo = dynamic_cast<CSpTopograph*>(list->GetEditableShape(SHAPE_TOPOGRAPH));
    m_pPolys = m_pTopo ? m_pTopo->GetPolyArray() : nullptr;
    if (list)
        list->SetSpecialPoint(&m_special);
    if (const CSpStratum* first = Polygon(0); first && first->GetAt(0))
        m_special = *first->GetAt(0);
}

CSpStratum* CEditPolygonDlg::Polygon(int i) const {
    return m_pPolys ? dynamic_cast<CSpStratum*>(m_pPolys->GetAt(i)) : nullptr;
}

const CShape* CEditPolygonDlg::GetWorkingCopy() const {
    return m_pWork.get();
}

QColor CEditPolygonDlg::GetSwatchColor() const {
    return m_pSwatch->palette().color(QPalette::Window);
}

void CEditPolygonDlg::OnInitDialog() {
    // Adding the first item to an empty combo already changes its current index, which would run
    // the selection handler halfway through filling. The first polygon is loaded explicitly below
    // instead.
    m_bLoading = true;
    m_pCombo->clear();
    const int n = m_pPolys ? m_pPolys->GetSize() : 0;
    for (int i = 0; i < n; ++i)
        m_pCombo->addItem(Polygon(i) ? Polygon(i)->GetPropString(0) : QString());
    m_pCombo->setCurrentIndex(n > 0 ? 0 : -1);
    m_bLoading = false;
    if (n > 0)
        LoadPolygon(0);
}

int CEditPolygonDlg::DoModal() {
    OnInitDialog();
    return RunModalDialog(this);
}

void CEditPolygonDlg::LoadPolygon(int i) {
    CSpStratum* poly = Polygon(i);
    if (!poly)
        return;
    // Remembered so that a refused switch can put the combo back on the polygon still shown in the
    // grid.
    m_nCur = i;
    m_pCurPoly = poly;
    const COLORREF c = poly->GetPropColor();
    QPalette pal = m_pSwatch->palette();
    pal.setColor(QPalette::Window, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    m_pSwatch->setPalette(pal);
    // The grid edits this copy, while m_pCurPoly keeps pointing at the site's polygon. Comparing
    // the two later yields both the changed state and the list of moves.
    m_pWork = std::make_unique<CSpStratum>();
    *m_pWork = *poly;
    m_pGrid->SetMaxRows(m_pWork->GetSize());
    for (int r = 1; r <= m_pWork->GetSize(); ++r) {
        // Grid row 0 holds the headings, so row r shows vertex r - 1. A null vertex keeps its row,
        // which preserves this mapping.
        const CDPoint* p = m_pWork->GetAt(r - 1);
        SetText(m_pGrid, 1, r, p ? p->x : DVK_NODATA, 4);
        SetText(m_pGrid, 2, r, p ? p->y : DVK_NODATA, 4);
    }
    if (const CDPoint* p = m_pWork->GetAt(0))
        m_special = *p;
}

void CEditPolygonDlg::OnCellChanged(long, long row) {
    if (!m_pWork || row < 1 || row > m_pWork->GetSize())
        return;
    // Both coordinates are read again whichever column changed, and the vertex is replaced as a
    // whole in the working copy only.
    m_pWork->SetAt(static_cast<int>(row - 1),
                   new CDPoint(GetText(m_pGrid, 1, row, 0.0), GetText(m_pGrid, 2, row, 0.0)));
}

void CEditPolygonDlg::OnCellMoved(long newRow) {
    if (!m_pWork || newRow < 1)
        return;
    // Taken from the working copy, so the marked point shows edited coordinates before they are
    // applied to the site.
    if (const CDPoint* p = m_pWork->GetAt(static_cast<int>(newRow - 1)))
        m_special = *p;
    Invalidate();
}

bool CEditPolygonDlg::IsChanged() const {
    if (!m_pWork || !m_pCurPoly)
        return false;
    if (m_pWork->GetSize() != m_pCurPoly->GetSize())
        return true;
    for (int i = 0; i < m_pWork->GetSize(); ++i)
        if (!SameCoords(m_pWork->GetAt(i), m_pCurPoly->GetAt(i)))
            return true;
    return false;
}

// Finds shared vertices by their old coordinates, since shapes hold no link to each other's
// points. Null and invalid points are passed over.
void CEditPolygonDlg::MoveSharedPoints(CShape* s, const std::vector<std::pair<CDPoint, CDPoint>>& moves) {
    if (!s)
        return;
    for (int j = 0; j < s->GetSize(); ++j) {
        CDPoint* p = s->GetAt(j);
        if (!p || !p->IsValidPoint())
            continue;
        for (const auto& [from, to] : moves) {
            if (*p == from) {
                p->x = to.x;
                p->y = to.y;
                // One move per vertex: with the moves (0,0) to (1,0) and (1,0) to (2,0), a vertex
                // at (0,0) must stop at (1,0) and not be carried on to (2,0). If two rows had the
                // same old coordinates, the earlier row decides.
                break;
            }
        }
    }
}

void CEditPolygonDlg::ApplyWorkingCopy() {
    if (!m_pWork || !m_pCurPoly || !m_pList)
        return;
    // Holds old and new coordinates by value, because the loops below overwrite the very polygon
    // the old ones are read from.
    std::vector<std::pair<CDPoint, CDPoint>> moves;
    const int n = std::min(m_pWork->GetSize(), m_pCurPoly->GetSize());
    for (int i = 0; i < n; ++i) {
        const CDPoint* p = m_pCurPoly->GetAt(i);
        const CDPoint* q = m_pWork->GetAt(i);
        if (p && q && p->IsValidPoint() && !SameCoords(p, q))
            moves.emplace_back(*p, *q);
    }
    // Leaving here keeps the site unmodified when OK is pressed or the polygon switched without
    // any edit.
    if (moves.empty())
        return;
    // Every shape moves from its own vertices, the polygon shown among them (it is one of its
    // topography's polygons), so that each vertex moves once.
    for (CShape* s : *m_pList->GetShapeArrayPtr(SHAPE_TOPOGRAPH)) {
        MoveSharedPoints(s, moves);
        if (const auto* topo = dynamic_cast<const CSpTopograph*>(s); topo && topo->GetPolyArray())
            for (CShape* poly : *topo->GetPolyArray())
                MoveSharedPoints(poly, moves);
    }
    for (CShape* s : *m_pList->GetShapeArrayPtr(SHAPE_STRATUMLINE))
        MoveSharedPoints(s, moves);
    *m_pWork = *m_pCurPoly;
    // The working copy has just been refreshed from the moved polygon, so IsChanged compares
    // against the applied state from here on.
    MarkSiteModified();
}

void CEditPolygonDlg::OnPolygonSelected(int index) {
    // Switching applies the edits to the site at once, and a later Cancel does not bring them
    // back, hence the question. Without edits it is not asked.
    if (IsChanged() &&
        AfxMessageBox(
            QStringLiteral("この操作を行うと変更内容をキャンセルできなくなります。\nよろしいですか？"),
            MB_OKCANCEL) != IDOK) {
        m_bLoading = true;
        m_pCombo->setCurrentIndex(m_nCur);
        m_bLoading = false;
        return;
    }
    if (index == m_nCur || !Polygon(index))
        return;
    // Must precede LoadPolygon, which replaces both the working copy and the current polygon that
    // the moves are computed from.
    ApplyWorkingCopy();
    LoadPolygon(index);
    Invalidate();
}

void CEditPolygonDlg::accept() {
    ApplyWorkingCopy();
    Invalidate();
    QDialog::accept();
}

void CEditPolygonDlg::Invalidate() {
    // A scroll area paints its contents on its viewport, so updating the area widget itself would
    // not redraw the drawing.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_pView))
        area->viewport()->update();
    else if (m_pView)
        m_pView->update();
}
