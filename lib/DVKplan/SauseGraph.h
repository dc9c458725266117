// The graphs of a seepage analysis, drawn into a rectangle with y down (the dialog, the printed
// frames turned over by their painter, the Word pictures): rain against time with Fs of every step,
// the rain wave alone, and the two unsaturated characteristic curves of a stratum property.
#pragma once

#include <QtCore/QRectF>

class CSauseDriver;
class CStratumProp;
class QPainter;

namespace SauseGraph {

// Rain (mm/h, bars on the left axis) and Fs of every step (line on the right axis) against time in
// hours; Fs is the seismic one when the driver's seismic flag is set (the accepted arc's for a
// repeated-arc case). markStep: the driver's current step is marked. Nothing without a rain wave
// and without steps.
void DrawRainFs(QPainter& p, const QRectF& r, const CSauseDriver& d, bool repeatCase, bool markStep);
// The rain wave alone.
void DrawRainWave(QPainter& p, const QRectF& r, const CSauseDriver& d);
// θ against ψ on the left, Kr (logarithmic) against θ on the right, from the property's curve pair
// 2t, 2t + 1 (type 1: the Kr curve first).
void DrawCurves(QPainter& p, const QRectF& r, const CStratumProp& prop);

// The Fs of step i as the graph shows it (missing: the no-data value).
double StepFs(const CSauseDriver& d, int i, bool repeatCase);

} // namespace SauseGraph
