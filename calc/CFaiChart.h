// CCFaiChart: the C–tan(phi) chart of a back-calculation of strength parameters. For each case used
// it holds the line of the pairs (tan phi, C) at which the case's slip surface has exactly its
// assumed safety factor: from C0 on the C axis (tan phi = 0) to tanPhi0 on the tan phi axis (C = 0);
// straight for the Fellenius-type kinds, a 15-point polyline computed by the engine for kinds 4-6.
// With several cases it also holds the admissible region (the part of the chart on the stated side
// of every line: side 0 on or below, side 1 on or above) and draws the adopted pair with guide
// lines to both axes. Points are CDPoint with x = tan phi and y = C (kN/m2 or tf/m2).
//
// Drawing goes to any QPainter: a painter whose y axis points down is a screen (text height 12,
// yellow region, blue guide of width 2); one whose transform turns y upwards is a printed page
// (text height 200, grey region, black guide of width 10).
#pragma once

#include "Shape.h"

#include <QtCore/QRect>
#include <QtGui/QColor>

#include <memory>
#include <vector>

class CCase;
class CCaseArray;
class CConditionList;
class QPainter;
class SCF;

class CCFaiChart {
public:
    CCFaiChart();
    ~CCFaiChart();
    CCFaiChart(const CCFaiChart&) = delete;
    CCFaiChart& operator=(const CCFaiChart&) = delete;

    CShape* GetRegion() const { return m_pRegion.get(); }
    CShapeArray* GetLines() const { return m_pLines.get(); }
    CShape* GetFrame() const { return m_pFrame.get(); }
    double GetMaxC() const { return m_dMaxC; }
    double GetMaxTanFai() const { return m_dMaxTanFai; }
    double GetAdoptedC() const { return m_dAdoptedC; }
    double GetAdoptedTanFai() const { return m_dAdoptedTanFai; }
    SCF* GetCF() const { return m_pCF; }
    QRect GetPlotRect() const { return m_rcPlot; }
    bool IsCalculatable() const { return m_bCalculatable != 0; }

    // The back-calculation is impossible when both intercepts are negative.
    void SetCalcable(double C0, double tanPhi0);
    void SetCalculatable(bool on) { m_bCalculatable = on ? 1 : 0; }
    // Stores the pair when both values are present, else empties both.
    void SetAdoptedCF(double C, double tanPhi);

    // Builds the chart from the C-phi record the case is bound to (the record stays the list's).
    // 1 on success, 0 when the case has no record or the record has no member cases. Building
    // refreshes the members' intercepts and the record's given C or phi; with onCopy the chart works
    // on a copy of the record of its own and leaves the site's record untouched (printing).
    int SetFromCF(CCase* pCase, CConditionList* list, bool onCopy = false);
    // Builds the chart from the cases in use (low 16 bits of useFlags[i] non-zero) that have both
    // intercepts; the chart keeps copies of them in a record of its own.
    void SetFromCases(const CCaseArray* cases, CConditionList* list, const int* useFlags);
    // Builds the chart from intercept pairs (C0, tan phi0) of slip surfaces, each a straight line
    // (the repeated arcs' back-calculation); pairs with a missing or negative intercept are left out.
    // No region: the adopted pair (SetAdoptedCF) is drawn with its guide lines.
    void SetFromIntercepts(const std::vector<std::pair<double, double>>& intercepts);

    // The painter, the given rectangle (the plot rectangle is placed inside it), the mode (0 one
    // case, 1 several cases) and the two-case flag.
    void SetDrawArea(QPainter* painter, int left, int top, int right, int bottom, int mode, int twoCases);
    // Axes, region, lines and adopted pair. Clips the painter to the plot rectangle.
    void Draw();

    // Computes and stores the case's intercepts at its assumed safety factor in the state of its
    // seismic mode (2 seismic, otherwise ordinary).
    bool CalcReverse(CCase* pCase);
    // Points of the case's line at the safety factor Fs (which becomes the case's assumed one). ok is
    // 0 when the value leaves the line: a negative result (returned as 0) or one beyond the intercept.
    double CalcTanFaiFromC(CCase* pCase, double Fs, double C, int* ok);
    double CalcCFromTanFai(CCase* pCase, double Fs, double tanPhi, int* ok);

    // The intersections of every pair of lines, sorted by C, points within 1e-5 merged.
    int GetCrossPoints(CShape* out) const;

    // Device position of a data point (tan phi, C) in the plot rectangle of the last SetDrawArea.
    int MapX(double tanPhi) const;
    int MapY(double C) const;

    // The grid of the chart, shared by every drawing of it (screen, page, CAD sheet). An axis runs to
    // 1.1 times the largest intercept; its step is the table value (0.01, 0.02, 0.05 ... 50) just
    // below a fifth of that, 50 for large values (C from 50 on, tan phi above 50), else 1.
    static double TickStep(double fifth, bool fiftyWhenEqual);
    double GetStepC() const { return TickStep(AxisC() / 5.0, true); }
    double GetStepTanFai() const { return TickStep(AxisTanFai() / 5.0, false); }
    double GetAxisC() const { return AxisC(); }
    double GetAxisTanFai() const { return AxisTanFai(); }
    // The grid values 0, step, 2 step ... below max.
    static std::vector<double> Ticks(double max, double step);
    // "C(kN/m2)" in SI units, else "C(tf/m2)".
    static QString CAxisTitle();
    // Offset of a value along an axis of the given length, cut toward zero to whole units.
    static int AxisOffset(double length, double value, double axis) {
        return axis != 0.0 ? static_cast<int>(length * value / axis) : 0;
    }

    // True when the point lies above the straight line through the line's first two points.
    static bool IsAboveLine(const CDPoint& p, const CShape* line);

    // The condition list the lines and conversions are computed with.
    CConditionList* m_pConditionList = nullptr;

private:
    void DeleteOwnCF();
    // A point of the case's line: tan phi for a given C (cGiven) or C for a given tan phi.
    double LinePoint(CCase* pCase, double Fs, double given, bool cGiven, int* ok);
    void BuildLines();
    void BuildRegion();
    void DrawAxes();
    double AxisC() const { return m_dMaxC * 1.1; }
    double AxisTanFai() const { return m_dMaxTanFai * 1.1; }
    // Text with its baseline's right end at (x, y); vertical: turned a quarter to read upwards.
    void DrawText(int x, int y, const QString& text, bool vertical);

    QRect m_rcPlot;
    int m_nPlotLeft = 0, m_nPlotTop = 0, m_nPlotRight = 0, m_nPlotBottom = 0;
    QPainter* m_pDC = nullptr;
    double m_dYSign = 1.0;
    int m_nFontSize = 12;
    QColor m_crRegion{255, 255, 0};
    OwnedShapeArray m_pLines;
    std::unique_ptr<CShape> m_pFrame;
    std::unique_ptr<CShape> m_pRegion;
    SCF* m_pCF = nullptr;
    std::unique_ptr<SCF> m_pOwnCF; // the record SetFromCases made
    int m_nMode = 0;
    int m_bTwoCases = 0;
    double m_dMaxC = DVK_NODATA;
    double m_dMaxTanFai = DVK_NODATA;
    double m_dAdoptedC = DVK_NODATA, m_dAdoptedTanFai = DVK_NODATA;
    int m_bCalculatable = 1;
};
