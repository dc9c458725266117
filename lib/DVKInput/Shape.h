// CShape: a named polyline (or closed polygon) of owned points in world metres; the base of every
// shape kind of the section. CShapeArray: an array of shape pointers that does not own its elements
// (DeleteAll deletes them), with the stratum-polygon recognition of a set of lines.
#pragma once

#include "DPoint.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class CArchive;
class CShapeArray;
class ViewInf;
class QPainter;
class QColor;

class CShape {
public:
    CShape() = default;
    explicit CShape(const QString& name) : m_strName(name) {}
    CShape(const CShape& o);
    CShape& operator=(const CShape& o);
    virtual ~CShape();

    // Shape kind 0..7, -1 for a plain line.
    virtual int WhatKind() const { return SHAPE_NONE; }
    // A deep copy that keeps the dynamic class.
    virtual CShape* Clone() const { return new CShape(*this); }
    // Deep copy of points, name and every member of the source's class.
    void Copy(const CShape& src) { *this = src; }

    QString GetName() const { return m_strName; }
    void SetName(const QString& name) { m_strName = name; }

    int GetSize() const { return static_cast<int>(m_aPoints.size()); }
    // Point i, or null for an invalid index.
    CDPoint* GetAt(int i) const;
    // Resizes; new entries are missing points.
    void SetSize(int n);
    // Replaces point i; the shape takes p.
    void SetAt(int i, CDPoint* p);
    int Add(CDPoint* p);
    int Add(double x, double y) { return Add(new CDPoint(x, y)); }
    void InsertAt(int i, CDPoint* p);
    void RemoveAt(int i);
    void RemoveAll();
    void Reverse();
    // A new copy in reversed point order (caller owns).
    CShape* RevCopy() const;

    // Highest, lowest, left-most and right-most point; an empty shape gives a missing point.
    virtual CDPoint Top() const;
    virtual CDPoint Bottom() const;
    virtual CDPoint Left() const;
    virtual CDPoint Right() const;
    CDPoint GetStartPoint() const;
    CDPoint GetEndPoint() const;

    // Elevation of the line at x (the highest where the line passes x more than once), -9.0e32
    // where the line has no value.
    double GetY(double x) const;
    double GetTotalLength() const;
    // True when x does not increase strictly along the line (vertical or overhanging parts).
    BOOL IsVerticalOverhung() const;
    // First crossing (from p1) of the segment p1-p2 with this line; tol widens the parameters. 1/0.
    int GetCrossPoint(CDPoint p1, CDPoint p2, double tol, CDPoint& out) const;
    // Appends every crossing of this line with another to out; returns the count.
    int GetCrossPointList(const CShape* other, CShape* out) const;
    // The pieces of this closed polygon cut by a line (new shapes, caller deletes); null when the
    // line does not cut it.
    CShapeArray* CutPolyWithLine(const CShape* line) const;
    // A point strictly inside this polygon (missing point when it has no area).
    CDPoint CalcInnerPoint() const;
    // True when p lies inside this polygon (the boundary counts as inside).
    BOOL PolyRgn(CDPoint p) const;
    // Inserts into this line every crossing with the polygon, in order along the line.
    void InsCrossPoint(const CShape* polygon, bool flag);
    // Merges consecutive points closer than tol.
    void DelSamePoint(double tol);
    // Sorts the points by y (dir > 0 ascending, else descending).
    void SortY(int dir);
    // Signed area (shoelace), positive for counter-clockwise order, m2.
    double GetArea() const;
    // Moves every vertex equal to P (CDPoint::operator==) to Q.
    void MoveAtSamePoint(CDPoint P, CDPoint Q);
    // A new line along the upper boundary of this polygon, left to right (caller owns).
    CShape* PolyToTopograph() const;
    // True when p lies within tol of the line.
    BOOL IsPointOnline(CDPoint p, double tol) const;
    // A new line (caller owns) along this line from the x of a to the x of b, both ends included.
    CShape* GetShapePointRange(CDPoint a, CDPoint b) const;
    // The x range of this line whose points do not lie on other (within tol); FALSE when every
    // point lies on it.
    BOOL GetShapeNotOverlapRange(const CShape* other, double tol, double& x1, double& x2) const;
    // Mouse editing: a rubber band from point pointId to p while the next point is placed.
    void OnLButtonDown(QPainter* dc, const ViewInf* T, int pointId, CDPoint p) {}
    void OnMouseMove(QPainter* dc, const ViewInf* T, int pointId, CDPoint p) const;
    // The nearest point of the shape to p and its distance (-1 when the shape has no valid point).
    double FindNearPoint(CDPoint p, CDPoint& nearest) const;
    // The valid points in order, as used by the geometry.
    std::vector<CDPoint> ValidPoints() const;

    // Serializes name and points, then the kind's own fields (SerializeExtra).
    void Serialize(CArchive& ar);

    // Draws the shape as a polyline through the transform; invalid points break the line.
    virtual void Draw(QPainter* dc, const ViewInf* T, int highlight, int from, int to) const;
    void DrawSegment(QPainter* dc, const ViewInf* T, int flag) const;
    virtual QColor DrawColor() const;

    static BOOL bMovCap;       // point dragging in progress
    static double small_limit; // point equality tolerance, m

    int m_nStability = -1; // stability side of a C-tan(phi) chart line (0/1, -1 none)

protected:
    virtual void SerializeExtra(CArchive& ar) {}
    // Hooks that keep per-point data of derived kinds in step with the point list.
    virtual void OnPointInserted(int i) {}
    virtual void OnPointRemoved(int i) {}
    virtual void OnPointsResized(int n) {}
    virtual void OnPointsReversed() {}

    QString m_strName;
    std::vector<std::unique_ptr<CDPoint>> m_aPoints;
};

class CShapeArray {
public:
    CShapeArray() = default;
    // Deleting the array does not delete its elements (DeleteAll does).
    ~CShapeArray() = default;
    CShapeArray(const CShapeArray&) = default;
    CShapeArray& operator=(const CShapeArray&) = default;

    int GetSize() const { return static_cast<int>(m_aShapes.size()); }
    CShape* GetAt(int i) const;
    int Add(CShape* s);
    void SetAt(int i, CShape* s);
    void InsertAt(int i, CShape* s);
    void RemoveAt(int i);
    void RemoveAll() {
        m_aShapes.clear();
        m_nActive = -1;
    }
    void DeleteAll();
    // A new array holding clones of every element (null entries kept).
    CShapeArray* CloneAll() const;

    int GetActive() const { return m_nActive; }
    void SetActive(int i) { m_nActive = i; }
    // Makes the polygon under p active; TRUE when there is one.
    BOOL Activate(CDPoint p);

    // Stratum polygons (CSpStratum, new, caller owns them) of the region between the first line of
    // this array (the topography) and the elevation bottom, over the topography's x range, split by
    // every further line that crosses it. Each polygon is counter-clockwise and ends with its first
    // point; the polygons are ordered from the top down. Null when none can be built (also when
    // bottom lies above a point of the topography).
    CShapeArray* CreatePolygon(double bottom) const;
    // Each polygon of this array takes the property of the pre-polygon that holds its inner point.
    void CopyStratumProp(const CShapeArray* prePolygons, bool flag);
    // The stratum lines that this array's polygons yield: every polygon edge that is not on the
    // topography's top (outer) boundary, joined into lines (new, caller owns).
    CShapeArray* CreateStratumlinesFromStratumpoly(int flag) const;
    // 1 when p lies on or in one of the shapes (polygons), else 0.
    int IsPointIncludeShapeArray(CDPoint p) const;

    void DrawSegment(QPainter* dc, const ViewInf* T, int flag) const;

    std::vector<CShape*>::const_iterator begin() const { return m_aShapes.begin(); }
    std::vector<CShape*>::const_iterator end() const { return m_aShapes.end(); }

private:
    std::vector<CShape*> m_aShapes;
    int m_nActive = -1;
};

// Deletes the elements of an array it owns when it goes (used by owners of polygon sets).
struct CShapeArrayDeleter {
    void operator()(CShapeArray* a) const {
        if (a) {
            a->DeleteAll();
            delete a;
        }
    }
};
using OwnedShapeArray = std::unique_ptr<CShapeArray, CShapeArrayDeleter>;
