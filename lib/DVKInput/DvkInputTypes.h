// Shared vocabulary of the data model: colours, the document version every Serialize reads and
// writes by, the shape kinds and the small numeric helpers the whole program uses.
// Lengths are metres, angles radians unless a name says degrees.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <cstdint>

// Windows-style colour word 0x00BBGGRR (site files and the CAD interface exchange it word for word).
using COLORREF = uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// π as the program's angle conversions use it.
constexpr double DVK_PI = 3.1415926536;

// Shape kinds as stored in the model (kind 6 is the stratum polygon of a topography).
enum DvkShapeKind {
    SHAPE_NONE = -1,
    SHAPE_TOPOGRAPH = 0,
    SHAPE_STRATUMLINE = 1,
    SHAPE_WATERLEVEL = 2,
    SHAPE_SLIDEFACE = 3,
    SHAPE_OVERLOAD = 4,
    SHAPE_BORING = 5,
    SHAPE_STRATUM = 6,
    SHAPE_SLIDEDRAWOBJ = 7
};
constexpr int SHAPE_KIND_COUNT = 6; // kinds held by the condition list (0..5)

// Document versions of the site file. Each block writes and reads exactly the fields of the version
// set with QuorSetDocVer; the gates below say which version first carries a group of fields.
namespace DocVer {
constexpr int v104 = 104;
constexpr int v200 = 200;
constexpr int v302 = 302;
constexpr int v375 = 375;
constexpr int v412 = 412;
constexpr int v450 = 450;
constexpr int v452 = 452;
constexpr int current = v452;

constexpr int ponding = 200;       // impounded-water and water-change values of a case
constexpr int strength = 300;      // slip-surface strength types, specified strengths, C-phi records
constexpr int shinJanbu = 300;     // Janbu / SHIN-Janbu types and crack parameters of a case
constexpr int seepage = 370;       // seepage and unsaturated values of stratum properties, borings
constexpr int newmark = 390;       // peak and residual strengths, pore-pressure switch of a case
constexpr int frame = 410;         // slope-frame values of loads, fill-layer flag of properties
constexpr int crackStrength = 450; // crack strength pairs, slope direction, stretch strength statics
constexpr int drainage = 452;      // drainage-layer values of properties, case remark values
} // namespace DocVer

void QuorSetDocVer(int version);
int QuorGetDocVer();

// A value is present only when it is greater than the missing value -9.0e32.
inline bool isvalids(double v) {
    return v > DVK_NODATA;
}
// True when v lies in [min, max] widened by tol (either order of min and max).
bool IsRangeValue(double min, double max, double v, double tol);
// Angle of (dx, dy) in radians, counter-clockwise from +x, in (-pi, pi].
double MyAtan(double dy, double dx);
// The angle mapped into [0, 2*pi).
double NormalizeAngle(double a);
// The multiple of step nearest to value.
double RoundValuePerAny(double value, double step);
// v rounded to n significant digits.
double RoundExpValue(double v, int n);
// v = mantissa * 10^exponent with 1 <= |mantissa| < 10; 0 gives (0, 0).
void GetExpValue(double v, double& mantissa, int& exponent);
