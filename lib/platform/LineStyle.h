// The pen of a stored line type: 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot (any other
// value draws solid). Site files, section pictures and CAD sheets keep line types by these numbers.
#pragma once

#include <QtCore/qnamespace.h>

inline Qt::PenStyle PenStyleOfLineType(int lineType) {
    switch (lineType) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}
