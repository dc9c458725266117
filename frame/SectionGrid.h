// The coordinate grid of a section drawing with its labels, drawn through a ViewInf on any painter
// (the section view, its screen print and the other drawings of the section).
#pragma once

#include "DvkInputTypes.h"

#include <QtCore/QRectF>

class QPainter;
class ViewInf;

struct SSectionGrid {
    int nMode = 0;                       // 0 nothing, 1 axes with ticks, 2 axes and grid lines
    double dGridX = 0.0, dGridY = 0.0;   // line spacing, m
    double dLabelX = 0.0, dLabelY = 0.0; // label spacing, m
    // Device pixels of the painter's device that are in sight; labels of an axis outside it stay at
    // its edge. Empty: labels beside the axes only (paper).
    QRectF rcVisible;
};

// Positions on one axis: from the multiple of the spacing nearest to the minimum, less one spacing,
// every spacing up to the end (inclusive or not), skipping values below the minimum.
template <typename Fn>
void ForEachGridValue(double minimum, double spacing, double end, bool inclusive, Fn fn);

// Draws the grid in the world extents of T: lines, frame and labels. The lines' colour follows T's
// paper flag.
void DrawSectionGrid(QPainter* dc, const ViewInf& T, const SSectionGrid& grid);

template <typename Fn>
void ForEachGridValue(double minimum, double spacing, double end, bool inclusive, Fn fn) {
    for (double v = RoundValuePerAny(minimum, spacing) - spacing; inclusive ? v <= end : v < end;
         v += spacing)
        if (v >= minimum)
            fn(v);
}
