// CCalcSlipSurface: a slip surface as a chain of straight and circular pieces, x increasing.
//
// A piece is a straight segment or an arc of the lower half of a circle (centre Xc, Yc, radius R, in m), so
// the surface is a function y(x). Each piece carries the strength type of its base (0 "逆算", 1 "逆算C=0",
// 2 "地層値", 3 "地層値C=0", 4 "指定１", 5 "指定２"). A trial circle of a search is one arc over the whole
// diameter; its ends are where it meets the ground. A drawn surface is built from its points and their
// segment styles (0 straight, 1 three-point arc, 2 point + tangent, 3 tangent + point, 4 tangent + tangent
// with the end sliding, 5 the same with the start sliding). A surface whose ends lie below the ground is
// extended along its end direction up to the ground.
#pragma once

#include <cmath>

#include "CalcSection.h"

#include <vector>

struct CCalcSlipPiece {
    dvkcalc::CDPoint2 p1; // left end
    dvkcalc::CDPoint2 p2; // right end
    bool bArc = false;
    double dXc = 0.0, dYc = 0.0, dR = 0.0; // arc only
    int nStrengthType = 2;
    int nArcIndex = -1;          // index of the arc among the arcs of the surface (-1: straight)
    double YAt(double x) const { // inline: the slicers call it for every slice boundary
        if (bArc) {
            const double dx = x - dXc;
            const double h = dR * dR - dx * dx;
            return dYc - (h > 0.0 ? std::sqrt(h) : 0.0);
        }
        const double dx = p2.x - p1.x;
        if (dx <= 0.0)
            return p1.y;
        return p1.y + (p2.y - p1.y) * (x - p1.x) / dx;
    }
};

class CCalcSlipSurface {
public:
    CCalcSlipSurface() = default;

    // A trial circle (the lower half of the circle); strength type of its base.
    static CCalcSlipSurface Circle(double xc, double yc, double r, int strengthType = 2);
    void SetCircle(double xc, double yc, double r, int strengthType = 2); // reuses storage

    // A drawn surface: points left to right, the style of the segment that starts at each point and the
    // strength type of that segment. Returns 1, or 0 when a segment cannot be built (the arc does not
    // exist or the surface is not x increasing).
    int Build(const std::vector<dvkcalc::CDPoint2>& points, const std::vector<int>& styles,
              const std::vector<int>& strengthTypes);
    void AddLine(dvkcalc::CDPoint2 p1, dvkcalc::CDPoint2 p2, int strengthType = 2);
    // An arc from p1 to p2 on the circle (xc, yc, r); both points must lie on its lower half.
    void AddArc(dvkcalc::CDPoint2 p1, dvkcalc::CDPoint2 p2, double xc, double yc, double r,
                int strengthType = 2);
    void Clear() {
        m_aPieces.clear();
        m_nArcs = 0;
    }

    int GetPieceCount() const { return (int)m_aPieces.size(); }
    const CCalcSlipPiece& GetPiece(int i) const { return m_aPieces[i]; }
    int GetArcCount() const { return m_nArcs; }
    bool IsEmpty() const { return m_aPieces.empty(); }
    bool IsSingleArc() const { return m_aPieces.size() == 1 && m_aPieces[0].bArc; }
    // arc – line – arc (the surfaces the R/a correction applies to); a piece sequence of arcs and lines
    // where the arcs are only at the two ends counts, with at least one arc.
    bool IsArcLineArc() const;
    double Left() const { return m_aPieces.empty() ? 0.0 : m_aPieces.front().p1.x; }
    double Right() const { return m_aPieces.empty() ? 0.0 : m_aPieces.back().p2.x; }

    // y of the surface at x and the piece that holds x (-1 outside).
    int FindPiece(double x) const;
    double YAt(double x) const;
    CCalcSlipSurface Mirrored() const;

    // Extension at the tail (left) and head (right): how the ends are prolonged up to the ground.
    // 0 along the end piece's direction, 1 straight along the end direction, 2 straight at the angle
    // dStretchAngle (degrees from the horizontal, rising outwards), 3 end angle plus that angle.
    int m_nStretchTypeTail = 0, m_nStretchTypeHead = 0;
    double m_dStretchAngleTail = 0.0, m_dStretchAngleHead = 0.0;
    int m_nStretchStrengthTail = -1, m_nStretchStrengthHead = -1; // -1: as the end piece

private:
    std::vector<CCalcSlipPiece> m_aPieces;
    int m_nArcs = 0;
};
