/*
 * Lookups, bounds and checks on a drawing held in memory. Elements refer to layers and pens by
 * list position, with -1 for none, so the lookups return such positions and CadValidate tests
 * them. Geometry is measured in two ways: Extents is a coarse bound that takes an arc as its full
 * circle and a text as its anchor, while CadElementBox follows the arc's sweep and the text's
 * character cells. CadValidate returns the first problem it meets as a message, and code that
 * indexes layers, pens or points directly must run it first.
 */
#include "CadDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The position in this table is the paper index that drawings store, so entries must keep their
// order.
constexpr CadPaperSize kPapers[13] = {
    {"A0", 1189, 841},    {"A1", 841, 594},      {"A2", 594, 420},     {"A3", 420, 297},
    {"A4", 297, 210},     {"JIS B1", 1030, 728}, {"JIS B2", 728, 515}, {"JIS B3", 515, 364},
    {"JIS B4", 364, 257}, {"ISO B1", 1000, 707}, {"ISO B2", 707, 500}, {"ISO B3", 500, 353},
    {"ISO B4", 353, 250},
};

// NaN and infinities fail, and so does a magnitude above kMaxCoordinate; negative values pass.
bool Finite(double v) {
    return std::isfinite(v) && std::fabs(v) <= CadLimits::kMaxCoordinate;
}
} // namespace

double CadWidthOfCode(int widthCode) {
    static constexpr double widths[kCadWidthCodes] = {0.13, 0.18, 0.25, 0.35, 0.50, 0.70, 1.00, 1.40, 2.00};
    // Codes count from 1 and the array from 0: code 3 reads widths[2], 0.25 mm.
    return widthCode >= 1 && widthCode <= kCadWidthCodes ? widths[widthCode - 1] : widths[0];
}

CadPaperSize CadPaperByIndex(int index) {
    return (index >= 0 && index < 13) ? kPapers[index] : kPapers[1];
}

int CadDrawing::LayerIndexById(int id) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == id)
            return int(i);
    return -1;
}

int CadDrawing::LayerIndexByName(const QString& name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name)
            return int(i);
    return -1;
}

// The layer is asked only when the element's pen is negative. A pen index past the end of the list
// gives -1 and does not fall back to the layer.
int CadDrawing::EffectivePen(const CadElement& e) const {
    int pen = e.pen;
    if (pen < 0 && e.layer >= 0 && e.layer < int(layers.size()))
        pen = layers[size_t(e.layer)].pen;
    return (pen >= 0 && pen < int(pens.size())) ? pen : -1;
}

// The four outputs are left unset when the result is false, so callers must test it before reading
// them.
bool CadDrawing::Extents(double& xmin, double& ymin, double& xmax, double& ymax) const {
    bool any = false;
    auto widen = [&](double x, double y) {
        // The first point seeds all four bounds, because the caller's variables may hold nothing
        // yet.
        if (!any) {
            xmin = xmax = x;
            ymin = ymax = y;
            any = true;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    };
    for (const CadElement& e : elements) {
        switch (e.kind) {
        case CadKind::Polyline:
        case CadKind::Line:
            for (const CadPoint& p : e.pts)
                widen(p.x, p.y);
            break;
        case CadKind::Arc:
        case CadKind::Circle:
            widen(e.cx - e.r, e.cy - e.r);
            widen(e.cx + e.r, e.cy + e.r);
            break;
        case CadKind::Text:
            widen(e.cx, e.cy);
            break;
        }
    }
    return any;
}

void CadBox::Widen(double x, double y) {
    // An empty box has placeholder corners (0,0) and (-1,-1), so the first point must replace
    // them. Merging (5,5) by min and max instead would wrongly keep x0 at 0.
    if (Empty()) {
        x0 = x1 = x;
        y0 = y1 = y;
        return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

void CadBox::Widen(const CadBox& b) {
    // The corners of an empty box are no real points and must not be merged.
    if (b.Empty())
        return;
    Widen(b.x0, b.y0);
    Widen(b.x1, b.y1);
}

bool CadBox::Meets(const CadBox& b) const {
    return !Empty() && !b.Empty() && x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1;
}

// A positive tolerance lets b stick out by that much on every side. An empty box neither holds nor
// is held.
bool CadBox::Holds(const CadBox& b, double tolerance) const {
    return !Empty() && !b.Empty() && b.x0 >= x0 - tolerance && b.x1 <= x1 + tolerance &&
           b.y0 >= y0 - tolerance && b.y1 <= y1 + tolerance;
}

CadBox CadElementBox(const CadElement& e) {
    CadBox box;
    switch (e.kind) {
    case CadKind::Polyline:
    case CadKind::Line:
        for (const CadPoint& p : e.pts)
            box.Widen(p.x, p.y);
        break;
    case CadKind::Circle:
        box.Widen(e.cx - e.r, e.cy - e.r);
        box.Widen(e.cx + e.r, e.cy + e.r);
        break;
    case CadKind::Arc: {
        constexpr double kTurn = 2 * std::numbers::pi;
        // fmod keeps the sign of its first operand, so the sweep is brought into the range above 0
        // up to one turn. From 90 to 0 degrees gives -90, then 270; equal angles count as a full
        // turn.
        double sweep = std::fmod(e.a1 - e.a0, kTurn);
        if (sweep <= 0)
            sweep += kTurn;
        // With the start in the first turn and at most one turn of sweep, the end stays below
        // eight quarter turns, which is why q stops at 7. An arc from 300 to 60 degrees runs 300
        // to 420 and passes q = 4, its rightmost point.
        double a0 = std::fmod(e.a0, kTurn);
        if (a0 < 0)
            a0 += kTurn;
        auto at = [&](double a) { box.Widen(e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)); };
        at(a0);
        at(a0 + sweep);
        // the quadrant points the sweep passes
        for (int q = 1; q < 8; ++q)
            if (q * kTurn / 4 > a0 && q * kTurn / 4 < a0 + sweep)
                at(q * kTurn / 4);
        break;
    }
    case CadKind::Text: {
        double advance = 0;
        for (const QChar c : e.text)
            advance += c.unicode() < 0x80 ? e.width / 2 : e.width;
        const int h = e.align & CAD_TA_HMASK;
        // The masked value is compared whole, because CAD_TA_CENTER (6) contains the bit of
        // CAD_TA_RIGHT (2).
        const double left = h == CAD_TA_CENTER ? -advance / 2 : h == CAD_TA_RIGHT ? -advance : 0;
        // With y up, a text without the bottom flag hangs below its anchor, from -height to 0.
        const double bottom = (e.align & CAD_TA_BOTTOM) ? 0 : -e.height;
        const double c = std::cos(e.angle), s = std::sin(e.angle);
        // The four corners are turned about the anchor, so the box of a slanted text encloses the
        // whole rotated rectangle.
        for (double u : {left, left + advance})
            for (double v : {bottom, bottom + e.height})
                box.Widen(e.cx + u * c - v * s, e.cy + u * s + v * c);
        break;
    }
    }
    return box;
}

QString CadValidate(const CadDrawing& d) {
    using namespace CadLimits;
    // The comparisons sit inside a negation so that a NaN size, for which they are false, is
    // refused too.
    if (!(d.paperWidth > 0 && d.paperHeight > 0 && Finite(d.paperWidth) && Finite(d.paperHeight) &&
          Finite(d.frameMargin)))
        return QStringLiteral("用紙の大きさが正しくありません。");
    if (d.pens.size() > size_t(kMaxPens))
        return QStringLiteral("ペンの数が上限 %1 を超えています。").arg(kMaxPens);
    if (d.layers.size() > size_t(kMaxLayers))
        return QStringLiteral("レイヤーの数が上限 %1 を超えています。").arg(kMaxLayers);
    if (d.elements.size() > size_t(kMaxElements))
        return QStringLiteral("要素の数が上限 %1 を超えています。").arg(kMaxElements);
    for (const CadPen& p : d.pens) {
        if (p.dashes.size() > size_t(kMaxDashes) || !Finite(p.width) || p.width < 0)
            return QStringLiteral("ペン「%1」の線種または線幅が正しくありません。").arg(p.name);
        for (double v : p.dashes)
            if (!Finite(v) || v < 0)
                return QStringLiteral("ペン「%1」の線種が正しくありません。").arg(p.name);
    }
    for (const CadLayer& l : d.layers)
        if (l.pen < -1 || l.pen >= int(d.pens.size()))
            return QStringLiteral("レイヤー「%1」のペンがありません。").arg(l.name);
    // Summed in 64 bits, because the element and per-element limits together allow far more points
    // than an int can count.
    qint64 points = 0;
    for (size_t i = 0; i < d.elements.size(); ++i) {
        const CadElement& e = d.elements[i];
        const QString where = QStringLiteral("要素 %1").arg(i + 1);
        if (e.layer < -1 || e.layer >= int(d.layers.size()) || e.pen < -1 || e.pen >= int(d.pens.size()))
            return where + QStringLiteral(" のレイヤーまたはペンがありません。");
        if (e.pts.size() > size_t(kMaxPointsPerElement))
            return where + QStringLiteral(" の点の数が上限 %1 を超えています。").arg(kMaxPointsPerElement);
        points += qint64(e.pts.size());
        if (points > kMaxPointsTotal)
            return QStringLiteral("点の総数が上限 %1 を超えています。").arg(kMaxPointsTotal);
        for (const CadPoint& p : e.pts)
            if (!Finite(p.x) || !Finite(p.y))
                return where + QStringLiteral(" の座標が正しくありません。");
        if (!Finite(e.cx) || !Finite(e.cy) || !Finite(e.r) || e.r < 0 || !Finite(e.a0) || !Finite(e.a1) ||
            !Finite(e.width) || !Finite(e.height) || !Finite(e.angle))
            return where + QStringLiteral(" の値が正しくありません。");
        // CadWriteDxf reads pts[0] and pts[1] of a Line without a test of its own, so exactly two
        // points are demanded here.
        if ((e.kind == CadKind::Polyline && e.pts.empty()) || (e.kind == CadKind::Line && e.pts.size() != 2))
            return where + QStringLiteral(" の点がありません。");
        if (e.text.size() > kMaxTextBytes)
            return where + QStringLiteral(" の文字列が長すぎます。");
        // The mask also lets 4 through, which is none of the three alignments.
        const int h = e.align & CAD_TA_HMASK;
        if (h != CAD_TA_LEFT && h != CAD_TA_RIGHT && h != CAD_TA_CENTER)
            return where + QStringLiteral(" の文字配置が正しくありません。");
    }
    return {};
}
