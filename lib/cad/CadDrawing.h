// The drawing model of the CAD layer: paper, pens, layers and elements.
// Element coordinates and text sizes are held in paper millimetres (x right, y up, origin at the
// lower left corner of the paper); angles in radians, counter-clockwise; colours as COLORREF
// (0x00BBGGRR). The model knows nothing of windows: files, rendering and the control build on it.
#pragma once

#include <QtCore/QString>
#include <cstdint>
#include <vector>

using COLORREF = uint32_t;

constexpr COLORREF CadRgb(int r, int g, int b) {
    return COLORREF(r & 0xff) | COLORREF(g & 0xff) << 8 | COLORREF(b & 0xff) << 16;
}
constexpr int CadRed(COLORREF c) {
    return int(c & 0xff);
}
constexpr int CadGreen(COLORREF c) {
    return int(c >> 8 & 0xff);
}
constexpr int CadBlue(COLORREF c) {
    return int(c >> 16 & 0xff);
}

// Windows text-alignment flags as the drawing calls use them.
enum CadTextAlign : int {
    CAD_TA_LEFT = 0,
    CAD_TA_RIGHT = 2,
    CAD_TA_CENTER = 6,
    CAD_TA_HMASK = 6,
    CAD_TA_TOP = 0,
    CAD_TA_BOTTOM = 8,
    CAD_TA_VMASK = 8
};

// A pen: line type 0 solid, 1 to 4 dashed by its dash list (dash, gap, ... in mm); width in mm.
struct CadPen {
    QString name;
    int lineType = 0;
    int widthCode = 1;
    double width = 0.13;
    COLORREF colour = 0;    // screen and print colour
    COLORREF cadColour = 0; // colour written to CAD files
    std::vector<double> dashes;
    bool operator==(const CadPen&) const = default;
};

// Pen width codes 1-9 and their line widths in mm.
constexpr int kCadWidthCodes = 9;
// The width (mm) of a width code; code 1's 0.13 outside 1-9.
double CadWidthOfCode(int widthCode);

// A layer: its id (as the caller numbered it), title, name and default pen (-1 none).
struct CadLayer {
    int id = 0;
    QString title;
    QString name;
    int pen = -1;
    bool operator==(const CadLayer&) const = default;
};

enum class CadKind : int { Polyline = 1, Arc = 2, Circle = 3, Text = 4, Line = 5 };

// One element. Polyline and Line use pts; Arc and Circle cx, cy, r (Arc also a0 to a1,
// counter-clockwise); Text draws text at (cx, cy) with character width and height in mm, angle
// and alignment. layer is an index into the drawing's layer list (-1: none), pen an index into
// its pen list (-1: the layer's pen).
struct CadPoint {
    double x = 0, y = 0;
    bool operator==(const CadPoint&) const = default;
};
struct CadElement {
    CadKind kind = CadKind::Polyline;
    int layer = -1;
    int pen = -1;
    std::vector<CadPoint> pts;
    double cx = 0, cy = 0, r = 0, a0 = 0, a1 = 0;
    QString text;
    double width = 0, height = 0, angle = 0;
    int align = 0;
    bool operator==(const CadElement&) const = default;
};

// Paper sizes by index 0-12 (landscape, mm); any other index gives A1.
struct CadPaperSize {
    const char* name;
    int width;
    int height;
};
CadPaperSize CadPaperByIndex(int index);

struct CadDrawing {
    int paperIndex = 1;
    double paperWidth = 841, paperHeight = 594; // mm
    double frameMargin = 0;                     // mm
    std::vector<CadPen> pens;
    std::vector<CadLayer> layers;
    std::vector<CadElement> elements;

    bool operator==(const CadDrawing&) const = default;
    // Index of the layer with this id or name, -1 when there is none.
    int LayerIndexById(int id) const;
    int LayerIndexByName(const QString& name) const;
    // The pen an element draws with: its own, else its layer's; -1 when neither is a valid pen.
    int EffectivePen(const CadElement& e) const;
    // Bounding box of the elements' geometry (texts by their anchor); false when there is none.
    bool Extents(double& xmin, double& ymin, double& xmax, double& ymax) const;
};

// A box on the paper (mm); edges count as inside, so a line's box of no width still meets another.
struct CadBox {
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1; // empty until widened
    bool Empty() const { return x1 < x0 || y1 < y0; }
    void Widen(double x, double y);
    void Widen(const CadBox& b);
    bool Meets(const CadBox& b) const;
    bool Holds(const CadBox& b, double tolerance = 0) const;
};

// The box an element covers: arcs by their sweep; texts by their characters' cells, a character
// beyond ASCII its full width, any other half of it.
CadBox CadElementBox(const CadElement& e);

// Limits every reader holds a file to; a file beyond them is refused.
namespace CadLimits {
constexpr qint64 kMaxFileBytes = 256ll << 20;
constexpr int kMaxLayers = 1024;
constexpr int kMaxPens = 1024;
constexpr int kMaxElements = 2'000'000;
constexpr int kMaxPointsPerElement = 1'000'000;
constexpr qint64 kMaxPointsTotal = 20'000'000;
constexpr int kMaxTextBytes = 4096;
constexpr int kMaxDashes = 16;
constexpr double kMaxCoordinate = 1.0e12;
} // namespace CadLimits

// Checks a drawing read from a file: indices in range, counts within the limits, finite
// coordinates. Returns an empty text when sound, else what is wrong.
QString CadValidate(const CadDrawing& d);
