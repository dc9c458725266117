// The shape kinds of a section: topography (with its stratum polygons), stratum line, water level,
// slip surface (per-point segment style and strength), its drawing form with arcs, load, boring and
// stratum polygon. Coordinates in metres; load intensities kN/m2 (kN for a concentrated load);
// frame sizes b, h, he in millimetres; unit weights kN/m3; angles in degrees where a name says so.
#pragma once

#include "Shape.h"

class CStratumProp;
class CSlideDrawObj;
class CSpStratum;

class CSpTopograph : public CShape {
public:
    CSpTopograph() = default;
    CSpTopograph(const CSpTopograph& o);
    CSpTopograph& operator=(const CSpTopograph& o);
    int WhatKind() const override { return SHAPE_TOPOGRAPH; }
    CShape* Clone() const override { return new CSpTopograph(*this); }

    // Its stratum polygons (CSpStratum, owned), null before the strata are recognised.
    CShapeArray* GetPolyArray() const { return m_pPolyArray.get(); }
    // Takes ownership of the polygon set (and its elements); null removes it.
    void SetPolyArray(CShapeArray* polys);
    // Hands the polygon set to the caller and leaves none.
    CShapeArray* DetachPolyArray() { return m_pPolyArray.release(); }
    CSpStratum* AddNewStratum();
    CSpStratum* FindStratumFromProp(const CStratumProp* prop) const;
    // Whether the ground rises to the right (last point higher than the first).
    BOOL IsRightUpper() const;
    // Rebinds every polygon's property pointer from its index into props.
    void BindStratumProps(const std::vector<CStratumProp*>& props);

protected:
    void SerializeExtra(CArchive& ar) override;

private:
    OwnedShapeArray m_pPolyArray;
};

class CSpStratumLine : public CShape {
public:
    using CShape::CShape;
    int WhatKind() const override { return SHAPE_STRATUMLINE; }
    CShape* Clone() const override { return new CSpStratumLine(*this); }
};

class CSpWaterLevel : public CShape {
public:
    using CShape::CShape;
    int WhatKind() const override { return SHAPE_WATERLEVEL; }
    CShape* Clone() const override { return new CSpWaterLevel(*this); }
    // The template's points, each lowered so that none lies above the topography (caller owns).
    static CSpWaterLevel* CreateFitSuii(const CShape* topography, const CShape* templ);
    // A horizontal water line from (x0, y0) to (x1, y1) with the water mark on the uphill side.
    static void LineWaterLev(QPainter* dc, const ViewInf* T, BOOL rightUpper, double x0, double y0, double x1,
                             double y1);
};

// Slip surface. Per point: the segment style of the segment that starts at it (0 straight; 1 arc
// through this, the next and the one after; 2 arc to the next point tangent there to the following
// segment; 3 arc tangent here to the preceding segment; 4 arc tangent to the segments before and
// after, this point fixed, the end sliding along the following segment; 5 as 4 with the end fixed
// and this point sliding along the preceding segment), the strength type of that segment
// (0 back-calculated, 1 back-calculated C=0, 2 stratum values, 3 stratum values C=0, 4 specified 1,
// 5 specified 2) and a strength index.
class CSpSlideFace : public CShape {
public:
    using CShape::CShape;
    int WhatKind() const override { return SHAPE_SLIDEFACE; }
    CShape* Clone() const override { return new CSpSlideFace(*this); }

    UINT GetStyle(int i) const;
    void SetStyle(int i, int style);
    WORD GetStrengthType(int i) const;
    void SetStrengthType(int i, int type);
    int GetStrengthIndex(int i) const;
    void SetStrengthIndex(int i, int index);
    // Sizes the per-point data to n points (new entries: style 0, strength type 2, index -1).
    void SetStrengthSize(int n);
    void InsertPoint(int i, const CDPoint& p, int style, int strengthType, int strengthIndex);
    // "直線" for style 0, "円弧" otherwise.
    QString GetStyleString(int i) const;

    // Stored single-arc centre and radius (-9.0e32 three times when none).
    void GetOR(double& x, double& y, double& r) const;
    void SetOR(double x, double y, double r);

    // The drawing form: straight parts and the arcs of styles 1..5 (caller owns); null when the
    // surface has fewer than two valid points.
    CSlideDrawObj* CreateDrawObj() const;
    // The drawing form cut to the part below the topography, appended to out (caller owns).
    void CorrectSlideObj(const CShape* topography, CShapeArray& out, bool flag) const;

    static BOOL m_bDrawCorrect;
    static int stretchTypeTail; // 0 keep the shape, 1 straight, 2 straight at an angle, 3 end angle + angle
    static int stretchTypeHead; // 0, 1, 2 likewise
    static double stretchAngleTail; // degrees
    static double stretchAngleHead; // degrees
    static int stretchStrengthTail; // -1 as the end, else strength type 0..5
    static int stretchStrengthHead;
    static void SerializeStrechStatus(CArchive& ar);

protected:
    void SerializeExtra(CArchive& ar) override;
    void OnPointInserted(int i) override;
    void OnPointRemoved(int i) override;
    void OnPointsResized(int n) override;
    void OnPointsReversed() override;

private:
    void EnsureData(int n);
    std::vector<int> m_aStyle;
    std::vector<int> m_aStrengthType;
    std::vector<int> m_aStrengthIndex;
    double m_dOX = DVK_NODATA, m_dOY = DVK_NODATA, m_dOR = DVK_NODATA;
};

// Drawing form of a slip surface: a polyline whose points on arc k carry flag k (the arc's end point
// carries the flag of what follows, -1 for a straight part), plus the arcs themselves.
class CSlideDrawObj : public CShape {
public:
    using CShape::CShape;
    int WhatKind() const override { return SHAPE_SLIDEDRAWOBJ; }
    CShape* Clone() const override { return new CSlideDrawObj(*this); }

    int GetArcCount() const { return static_cast<int>(m_aArcs.size()); }
    CArc* GetArcAt(int k) { return k >= 0 && k < GetArcCount() ? &m_aArcs[k] : nullptr; }
    int AddArc(const CArc& a) {
        m_aArcs.push_back(a);
        return GetArcCount() - 1;
    }
    CArc* GetArcFromPointIndex(int i);
    CArc* GetArc(double x);
    CArc* GetFirstArc() { return GetArcAt(0); }
    // Piece 0 left of x, piece 1 right of it (new, caller owns).
    void CutAtX(double x, CShapeArray& out) const;
    // A slip surface made from this object (arcs become style-1 triples), caller owns.
    CSpSlideFace* TransSpSlide(int n) const;

private:
    std::vector<CArc> m_aArcs;
};

// The load of one slice stretch.
struct sKaju {
    double Q, q1, q2, alpha, Qh, QvN, QvT, QN, QT;
    void Init() { Q = q1 = q2 = alpha = Qh = QvN = QvT = QN = QT = 0.0; }
    sKaju() { Init(); }
};

class CSpOverLoad : public CShape {
public:
    using CShape::CShape;
    int WhatKind() const override { return SHAPE_OVERLOAD; }
    CShape* Clone() const override { return new CSpOverLoad(*this); }

    double m_dX1 = DVK_NODATA;      // start of the range (distributed) or point of action, m
    double m_dX2 = DVK_NODATA;      // end of the range, m
    double m_dQ1 = DVK_NODATA;      // intensity at X1 or the concentrated load Q
    double m_dQ2 = DVK_NODATA;      // intensity at X2
    int m_nKind = 0;                // 0 distributed, 1 concentrated
    int m_nDirection = 0;           // 0 vertical, 1 rightwards, 2 leftwards, 3 given angle
    double m_dAngle = DVK_NODATA;   // degrees from the vertical, clockwise positive (direction 3)
    int m_bAddSliding = 1;          // added to the sliding force
    int m_bAddResisting = 1;        // added to the resisting force
    int m_bOrdinary = 1;            // acts in the ordinary calculation
    int m_bSeismic = 1;             // acts in the seismic calculation
    double m_dWakuB = DVK_NODATA;   // frame width, mm
    double m_dWakuH = DVK_NODATA;   // frame height, mm
    double m_dWakuHe = DVK_NODATA;  // filling thickness, mm
    double m_dWakuLx = DVK_NODATA;  // horizontal span, m
    double m_dWakuLy = DVK_NODATA;  // vertical span, m
    double m_dGammaC = DVK_NODATA;  // unit weight of the frame
    double m_dGammaE = DVK_NODATA;  // unit weight of the filling
    int m_bFilling = 0;             // filling considered
    int m_nSecondWord = 0;          // 3 for imported concentrated loads
    CShape* m_pBaseShape = nullptr; // frame-aid topography, borrowed, not serialised

    // Arrows onto the ground along the direction of the load with their values: a row of arrows
    // as long as q over a distributed load's stretch, one arrow for a concentrated load.
    void Draw(QPainter* dc, const ViewInf* T, int highlight, int from, int to) const override;

    BOOL IsBunpu() const { return m_nKind == 0; }
    BOOL IsSyutyu() const { return m_nKind == 1; }
    BOOL IsValidSettings() const;
    BOOL IsInRange(double x1, double x2) const;
    // Angle of a concentrated load in degrees (0 vertical, -90 rightwards, +90 leftwards).
    double GetSyutyuAngle() const;
    // Lays the load onto the topography between X1 and X2 (its points follow the ground).
    void SetDrawingData(const CShape* topography, double factor);
    CSpOverLoad* CopyKaju() const { return new CSpOverLoad(*this); }
    // The load acting on the slice stretch [xL, xR] whose base is inclined by alpha (rad, positive
    // when the base falls in the sliding direction; the mass slides to the left when rightUpper):
    // Q or the resultant of the distributed load on the stretch, q1/q2 at the slice edges, the load
    // angle (deg), the horizontal part Qh (kN, positive to the right), the normal and tangential
    // parts QvN/QvT of the vertical part and QN/QT of the whole load.
    BOOL CalcQ(BOOL rightUpper, double xL, double xR, double width, double alpha, sKaju& out) const;
    // Weight of one frame span: concrete b*h*(lx+ly-b)*gc plus, with filling, (lx-b)(ly-b)*he*ge.
    double CalcWakuOneSpan() const;

protected:
    void SerializeExtra(CArchive& ar) override;
};

class CSpBoring : public CShape {
public:
    using CShape::CShape;
    int WhatKind() const override { return SHAPE_BORING; }
    CShape* Clone() const override { return new CSpBoring(*this); }

    static constexpr int kValueCount = 13;
    double m_dX = DVK_NODATA;     // position, m
    double m_dDepth = DVK_NODATA; // drilling depth, m
    // collar elevation, water-level depth, slip-surface depth, stratum depths 1..10 (m)
    double m_aValues[kValueCount] = {DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA,
                                     DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA,
                                     DVK_NODATA, DVK_NODATA, DVK_NODATA};

protected:
    void SerializeExtra(CArchive& ar) override;
};

// A stratum polygon of a topography; it keeps the index of its property (-1 none) and a borrowed
// pointer to it.
class CSpStratum : public CShape {
public:
    using CShape::CShape;
    int WhatKind() const override { return SHAPE_STRATUM; }
    CShape* Clone() const override { return new CSpStratum(*this); }

    void SetPropPtr(CStratumProp* p) { m_pProp = p; }
    CStratumProp* GetPropPtr() const { return m_pProp; }
    void SetPropID(int id) { m_nPropID = id; }
    int GetPropID() const { return m_nPropID; }

    // 0 stratum name, 1 soil name, 18 unsaturated-characteristic name.
    QString GetPropString(int i) const;
    // 2 gamma_sat, 3 gamma_t, 4 phi (deg), 5 C, 6 k, 7 H, 11/12 peak C/phi, 13/14 residual C/phi,
    // 15/16 kx/ky, 17 Ss, 21/22 mesh pitch x/y; -9.0e32 when not set.
    double GetPropValue(int i) const;
    int UseCoef() const;
    COLORREF GetPropColor() const;
    QColor DrawColor() const override;

    int m_nRevFlag = 0; // back-calculation mark
    static BOOL m_bShowName;

protected:
    void SerializeExtra(CArchive& ar) override;

private:
    int m_nPropID = -1;
    CStratumProp* m_pProp = nullptr;
};

// A new shape of the kind (0..7), null for an unknown kind.
CShape* CreateShapeOfKind(int kind);
