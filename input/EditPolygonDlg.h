// CEditPolygonDlg: the vertex coordinates (x, y in metres) of the stratum polygons of one topography,
// one polygon at a time. The edits go to a working copy; applied, each moved vertex moves with every
// identical vertex of the topographies, their stratum polygons and the stratum lines, so that shared
// boundaries stay shared. The vertex of the current grid row is marked in the section through the
// condition list's special point.
#pragma once

#include "DPoint.h"

#include <QtWidgets/QDialog>

#include <memory>
#include <utility>
#include <vector>

class CCase;
class CConditionList;
class CShape;
class CShapeArray;
class CSpStratum;
class CSpTopograph;
class CSpreadSheet7;
class QComboBox;
class ViewInf;

class CEditPolygonDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDC_STRATUM = 1000, IDC_COLOR = 1289, IDC_GRID = 1411 };

    explicit CEditPolygonDlg(QWidget* parent = nullptr);
    ~CEditPolygonDlg() override;

    // The topography: the case's active one, else the list's editable one. The special point is
    // registered with the list and set to the first vertex of polygon 0.
    void SetData(CConditionList* list, CCase* pCase, QWidget* view, ViewInf* viewInf);
    void OnInitDialog();
    int DoModal();

    // Loads polygon i into the grid (a new working copy).
    void LoadPolygon(int i);
    // The user chose another polygon in the combo box.
    void OnPolygonSelected(int index);
    void OnCellChanged(long col, long row);
    void OnCellMoved(long newRow);
    // Moves the changed vertices of the working copy in every shape that shares them.
    void ApplyWorkingCopy();
    bool IsChanged() const;
    void accept() override;

    CSpreadSheet7* GetGrid() const { return m_pGrid; }
    QComboBox* GetCombo() const { return m_pCombo; }
    int GetCurrentPolygon() const { return m_nCur; }
    const CShape* GetWorkingCopy() const;
    const CDPoint& GetSpecialPoint() const { return m_special; }
    QColor GetSwatchColor() const;

    // Moves every vertex of s equal to the first point of a pair to its second point, each vertex at
    // most once (so that a chain of moves A->B, B->C does not carry A on to C).
    static void MoveSharedPoints(CShape* s, const std::vector<std::pair<CDPoint, CDPoint>>& moves);

private:
    CSpStratum* Polygon(int i) const;
    void Invalidate();

    CConditionList* m_pList = nullptr;
    CCase* m_pCase = nullptr;
    QWidget* m_pView = nullptr;
    ViewInf* m_pViewInf = nullptr;
    CSpTopograph* m_pTopo = nullptr;
    CShapeArray* m_pPolys = nullptr;
    int m_nCur = 0;
    CSpStratum* m_pCurPoly = nullptr;
    std::unique_ptr<CSpStratum> m_pWork;
    CDPoint m_special;
    QComboBox* m_pCombo;
    QWidget* m_pSwatch;
    CSpreadSheet7* m_pGrid;
    bool m_bLoading = false;
};
