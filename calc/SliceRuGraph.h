// CSliceRuGraph: the two diagrams of one calculated slip surface in a rectangle of a painter: in the
// upper half the slice-division diagram (slices and slip surface over axes in m), in the lower half the
// effective-resistance diagram (Ru along x in kN/m or tf/m, with the level of the required resisting
// force Pr of the state drawn).
//
// Screen form (map mode MapText: logical units are pixels, y grows downwards): the rectangle is framed
// and filled white, texts are 12 units high. Paper form (any other map mode: the painter's transform
// maps logical units with y growing upwards onto the page): no frame, texts 200 units high.
// Scale: the same number of logical units per metre on both axes; tick steps from the table
// 0.01, 0.02, 0.05 ... 10000 (beyond it 1, 2, 5 times powers of ten) for about 8 divisions of the
// width and 5 of the Ru range.
// When the calculation gives no Ru at all (a method without effective resistance), the lower half
// carries a plain note instead of empty axes.
// The object keeps nothing between drawings: every drawing computes the slices, Fs and the Ru curve
// through the calculation driver.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

class CCalcDriver;
class CSliceList;
class QFont;
class QPainter;

class CSliceRuGraph {
public:
    enum { MapText = 1, MapLoMetric = 2 };

    CSliceRuGraph();
    ~CSliceRuGraph();

    // The rectangle (logical units of the painter) and the painter; mapMode MapText for the screen.
    void SetDrawArea(int left, int top, int right, int bottom, QPainter* dc, int mapMode = MapText);
    // Both diagrams of the driver's case (the driver has had SetDataPtr); the driver builds and owns
    // the slices.
    int Draw(CCalcDriver* driver);
    // Both diagrams of slices the caller built (driver with SetDataPtr and CreateCalc).
    int DrawWithList(CCalcDriver* driver, CSliceList* list);
    // The slice-division diagram of the seismic state of the residential-land method alone.
    int DrawSlicesOnly(CCalcDriver* driver);

    // Tick step for a range in the given number of divisions, and the decimals of a step.
    static double PickStep(double range, int divisions);
    static int StepDigits(double step);
    // The Ru axis for the curve's extremes: 10 % of the range beyond them, 0 as the lower end when
    // the minimum is not below -0.0001; an axis of one unit when the range is empty.
    static void RuAxisRange(double min, double max, double& lo, double& hi);

    int m_bQuake; // state drawn: 0 ordinary, non-zero seismic

    // Layout of the last drawing (for the callers' checks).
    QPoint OriginAfterDraw() const { return m_ptOrigin; }
    double GetScale() const { return m_dScale; }
    double GetRuMin() const { return m_dRuMin; }
    double GetRuMax() const { return m_dRuMax; }
    double GetStepX() const { return m_dStepX; }
    double GetStepRu() const { return m_dStepRu; }
    // Logical positions of the mappings (x, y of the slices, Ru).
    int X(double x) const;
    int Y(double y) const;
    int R(double v) const;

private:
    // Fs and Pr (computed on computeOn, null: the driver's list) and both diagrams of list.
    int DrawBoth(CCalcDriver* driver, CSliceList* list, CSliceList* computeOn);
    void Prepare(CSliceList* list);
    void ComputeRuRange(CCalcDriver* driver, CSliceList* list);
    void Layout(bool slicesOnly, CCalcDriver* driver, CSliceList* list);
    void DrawAxes(double yMinValue, double yMaxValue, bool ru);
    void DrawSliceDiagram(CSliceList* list);
    void DrawSlipLine(CSliceList* list);
    void DrawRuDiagram(CCalcDriver* driver, CSliceList* list);
    void Finish();

    void Line(int x1, int y1, int x2, int y2);
    void Box(int l, int t, int r, int b);
    // Text at a logical point of a fixed-pitch font (height in logical units), angle in tenths of a degree
    // (counter-clockwise as seen), alignment right on the baseline or centred at the top.
    void Text(int x, int y, const QString& s, int height, int escapement, bool centreTop);

    QPainter* m_pDC = nullptr;
    int m_nMapMode = MapText;
    QRect m_rcArea;
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    QSize m_szPlot;
    QPoint m_ptOrigin;
    double m_dYSign = 1.0;
    int m_nUnit = 12;
    int m_nMark = 2;
    double m_dScale = 1.0;
    double m_dRuScale = 1.0;
    double m_dStepX = 1.0, m_dStepY = 1.0, m_dStepRu = 1.0;
    int m_nDigitsX = 0, m_nDigitsY = 0, m_nDigitsRu = 0;
    double m_dWidth = 0.0, m_dHeight = 0.0;
    double m_dXMin, m_dYMin, m_dXMax, m_dYMax;
    double m_dFs = DVK_NODATA;
    double m_dRuMax = 0.0, m_dRuMin = 0.0;
    double m_dPrN, m_dPrQ;
    bool m_bHasRu = true; // the last drawing had Ru values to draw
    bool m_bSaved = false;
};
