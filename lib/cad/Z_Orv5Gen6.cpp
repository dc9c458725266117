/*
 * Builds and reads back one drawing through a stateful interface: mapping, scale, current layer
 * and current pen are set first, and the drawing calls that follow use them. Coordinates are
 * converted to paper millimetres on the way in and back to model units in GetElement. Arcs,
 * circles and texts enter the drawing at once, whereas a polyline is gathered between
 * BeginPolyline and EndElement. Layers and pens are referred to by their index in the drawing, so
 * code that replaces or clears those lists must also reset the stored indices.
 */
#include "Z_Orv5Gen6.h"

#include "CadFile.h"

#include <cmath>
#include <numbers>

CZ_Orv5Gen6::CZ_Orv5Gen6() {
    NewDrawing();
}

// Starts an empty drawing but keeps the paper's index, size and margin. Mapping and scale are left
// alone too, while the current layer, the current pen and a half-built polyline are dropped
// because they belong to the old content.
void CZ_Orv5Gen6::NewDrawing() {
    const CadDrawing fresh;
    const int paper = m_drawing.paperIndex;
    const double w = m_drawing.paperWidth, h = m_drawing.paperHeight, margin = m_drawing.frameMargin;
    m_drawing = fresh;
    m_drawing.paperIndex = paper, m_drawing.paperWidth = w, m_drawing.paperHeight = h,
    m_drawing.frameMargin = margin;
    m_nLayer = -1;
    m_nPen = -1;
    m_bInPolyline = false;
    m_polyline.clear();
}

// The orientation and the last two numbers are ignored. An index outside 0 to 12 is recorded as 1,
// while the size comes from CadPaperByIndex called with the number as given.
void CZ_Orv5Gen6::SetPaper(short paper, short, double margin, double, double) {
    const CadPaperSize p = CadPaperByIndex(paper);
    m_drawing.paperIndex = (paper >= 0 && paper < 13) ? paper : 1;
    m_drawing.paperWidth = p.width;
    m_drawing.paperHeight = p.height;
    m_drawing.frameMargin = std::isfinite(margin) ? margin : 0.0;
}

void CZ_Orv5Gen6::SetMapping(short kind, double paperX, double paperY, double modelX, double modelY) {
    m_nMapKind = kind;
    m_dPaperX = paperX, m_dPaperY = paperY, m_dModelX = modelX, m_dModelY = modelY;
}

// Keeping the denominator at 1 or more means Factor never divides by zero and is never zero
// itself, which ToModel relies on.
void CZ_Orv5Gen6::SetScale(short denominator) {
    m_nScale = denominator > 0 ? denominator : 1;
}

// A model in metres at 1:100 gives 1000 / 100 = 10 mm of paper per model unit.
double CZ_Orv5Gen6::Factor() const {
    return (m_nMapKind == 1 ? 1000.0 : 1.0) / m_nScale;
}

// With that factor of 10, paper anchor (20, 20) and model anchor (5, 5), the model point (7, 5)
// lands on (40, 20).
CadPoint CZ_Orv5Gen6::ToPaper(double x, double y) const {
    const double f = Factor();
    return {m_dPaperX + (x - m_dModelX) * f, m_dPaperY + (y - m_dModelY) * f};
}

CadPoint CZ_Orv5Gen6::ToModel(double px, double py) const {
    const double f = Factor();
    return {m_dModelX + (px - m_dPaperX) / f, m_dModelY + (py - m_dPaperY) / f};
}

// Pens are referenced by index, so layers, elements and the current pen must let go of them here;
// otherwise they would pick up whatever pens are created next under the same numbers.
void CZ_Orv5Gen6::ClearPens() {
    m_drawing.pens.clear();
    for (CadLayer& l : m_drawing.layers)
        l.pen = -1;
    for (CadElement& e : m_drawing.elements)
        e.pen = -1;
    m_nPen = -1;
}

// Returns the new pen's index, the number SetPen and SetLayerPen expect, or -1 when the list is
// full.
short CZ_Orv5Gen6::CreatePen(const QString& name, short lineType, short widthCode, double width, long colour,
                             long cadColour, short dashCount, const double* dashes) {
    if (m_drawing.pens.size() >= size_t(CadLimits::kMaxPens))
        return -1;
    CadPen p;
    p.name = name;
    p.lineType = lineType;
    p.widthCode = widthCode;
    p.width = std::isfinite(width) && width >= 0 ? width : 0.0;
    // The colour sits in the low three bytes; the mask drops anything above them.
    p.colour = COLORREF(colour) & 0xffffff;
    p.cadColour = COLORREF(cadColour) & 0xffffff;
    // A null list gives no dashes, and negative lengths are stored as positive ones.
    for (int i = 0; dashes && i < dashCount && i < CadLimits::kMaxDashes; ++i)
        p.dashes.push_back(std::fabs(dashes[i]));
    m_drawing.pens.push_back(std::move(p));
    return short(m_drawing.pens.size() - 1);
}

// Defining a known id again replaces its texts but keeps its position and pen, so elements already
// on it stay attached. A new layer beyond the limit is silently dropped.
void CZ_Orv5Gen6::DefineLayer(short id, const QString& title, const QString& name) {
    const int at = m_drawing.LayerIndexById(id);
    if (at >= 0) {
        m_drawing.layers[size_t(at)].title = title;
        m_drawing.layers[size_t(at)].name = name;
        return;
    }
    if (m_drawing.layers.size() >= size_t(CadLimits::kMaxLayers))
        return;
    m_drawing.layers.push_back({id, title, name, -1});
}

// The id is resolved to an index at the time of the call, so the layer has to be defined
// beforehand.
void CZ_Orv5Gen6::SetLayer(short id) {
    m_nLayer = m_drawing.LayerIndexById(id);
}

void CZ_Orv5Gen6::SetPen(short id) {
    m_nPen = (id >= 0 && id < short(m_drawing.pens.size())) ? id : -1;
}

void CZ_Orv5Gen6::SetLayerPen(short layer, short pen) {
    const int at = m_drawing.LayerIndexById(layer);
    if (at >= 0)
        m_drawing.layers[size_t(at)].pen = (pen >= 0 && pen < short(m_drawing.pens.size())) ? pen : -1;
}

// The one way into the element list: it overwrites layer and pen with the current ones, and drops
// the element without notice when the list is full. A polyline therefore takes the layer and pen
// in force at EndElement, not at BeginPolyline.
void CZ_Orv5Gen6::Add(CadElement e) {
    if (m_drawing.elements.size() >= size_t(CadLimits::kMaxElements))
        return;
    e.layer = m_nLayer;
    e.pen = m_nPen;
    m_drawing.elements.push_back(std::move(e));
}

void CZ_Orv5Gen6::BeginPolyline() {
    m_bInPolyline = true;
    m_polyline.clear();
}

// Points are mapped on arrival, so changing the mapping in the middle of a polyline affects the
// later points alone. Calls outside a polyline and points past the limit are ignored.
void CZ_Orv5Gen6::AddPoint(double x, double y) {
    if (m_bInPolyline && m_polyline.size() < size_t(CadLimits::kMaxPointsPerElement))
        m_polyline.push_back(ToPaper(x, y));
}

void CZ_Orv5Gen6::DrawArc(double cx, double cy, double r, double start, double end) {
    CadElement e;
    e.kind = CadKind::Arc;
    const CadPoint c = ToPaper(cx, cy);
    // The mapping moves and scales evenly without turning, so the angles pass through unchanged.
    e.cx = c.x, e.cy = c.y, e.r = std::fabs(r * Factor()), e.a0 = start, e.a1 = end;
    Add(std::move(e));
}

void CZ_Orv5Gen6::DrawCircle(double cx, double cy, double r) {
    CadElement e;
    e.kind = CadKind::Circle;
    const CadPoint c = ToPaper(cx, cy);
    e.cx = c.x, e.cy = c.y, e.r = std::fabs(r * Factor());
    Add(std::move(e));
}

void CZ_Orv5Gen6::DrawText(const QString& text, double x, double y, double width, double height, double,
                           double angle, short alignment) {
    CadElement e;
    e.kind = CadKind::Text;
    const CadPoint c = ToPaper(x, y);
    e.cx = c.x, e.cy = c.y;
    e.text = text.left(CadLimits::kMaxTextBytes);
    e.width = width, e.height = height, e.angle = angle;
    // Bits outside the two alignment masks are discarded, so that the drawing stores alignment and
    // nothing else.
    e.align = alignment & (CAD_TA_HMASK | CAD_TA_VMASK);
    if ((e.align & CAD_TA_HMASK) == 4) // TA_CENTER without its right bit is not a Windows value
        e.align = (e.align & CAD_TA_VMASK) | CAD_TA_CENTER;
    Add(std::move(e));
}

void CZ_Orv5Gen6::EndElement() {
    // Texts, arcs and circles are complete when drawn; a polyline is complete here.
    if (!m_bInPolyline)
        return;
    // The flag is cleared before the empty check, so an empty polyline ends too, though it adds no
    // element.
    m_bInPolyline = false;
    if (m_polyline.empty())
        return;
    CadElement e;
    e.kind = CadKind::Polyline;
    e.pts = std::move(m_polyline);
    // A moved-from vector has no guaranteed content; clearing it gives the next polyline a known
    // start.
    m_polyline.clear();
    Add(std::move(e));
}

void CZ_Orv5Gen6::Redraw() {
    if (m_viewHandler)
        m_viewHandler(false);
}

void CZ_Orv5Gen6::ZoomAll() {
    if (m_viewHandler)
        m_viewHandler(true);
}

namespace {
QString UnsupportedMessage(CadFormat f, const QString& path) {
    switch (f) {
    case CadFormat::Dwg:
        return QStringLiteral("DWG ファイルの読み書きには対応していません。DXF で保存してください。");
    case CadFormat::Sfc:
        return QStringLiteral("SFC (SXF) ファイルの読み書きには対応していません。DXF で保存してください。");
    case CadFormat::P21:
        return QStringLiteral(
            "P21 (STEP AP202) ファイルの読み書きには対応していません。DXF で保存してください。");
    default:
        return QStringLiteral("%1 は対応していないファイル形式です。").arg(path);
    }
}
} // namespace

// The writers report through a text that is empty on success, which also clears the last message.
// An unrecognised extension is refused, as the path alone decides the format here.
short CZ_Orv5Gen6::SaveFile(const QString& path) {
    const CadFormat f = CadFormatOfPath(path);
    QString err;
    if (f == CadFormat::Orv)
        err = CadWriteOrv(m_drawing, path);
    else if (f == CadFormat::Dxf)
        err = CadWriteDxf(m_drawing, path);
    else {
        m_strLastMessage = UnsupportedMessage(f, path);
        return CAD_FILE_UNSUPPORTED;
    }
    m_strLastMessage = err;
    return err.isEmpty() ? CAD_FILE_OK : CAD_FILE_FAILED;
}

short CZ_Orv5Gen6::OpenFile(const QString& path) {
    CadFormat f = CadFormatOfPath(path);
    // A recognised format that cannot be read is refused before the file is touched. An
    // unrecognised extension goes on, and the content decides.
    if (f != CadFormat::Unknown && !CadCanRead(f)) {
        m_strLastMessage = UnsupportedMessage(f, path);
        return CAD_FILE_UNSUPPORTED;
    }
    QByteArray bytes;
    if (QString err = CadReadFileBytes(path, bytes); !err.isEmpty()) {
        m_strLastMessage = err;
        return CAD_FILE_FAILED;
    }
    if (f == CadFormat::Unknown)
        f = CadFormatOfContent(bytes);
    // Parsing fills a local drawing, which replaces the held one after success; this is what keeps
    // the old drawing intact on errors.
    CadDrawing d;
    QString err;
    if (f == CadFormat::Orv)
        err = CadReadOrv(bytes, d);
    else if (f == CadFormat::Dxf)
        err = CadReadDxf(bytes, d);
    else {
        m_strLastMessage = UnsupportedMessage(f, path);
        return CAD_FILE_UNSUPPORTED;
    }
    if (!err.isEmpty()) {
        m_strLastMessage = err;
        return CAD_FILE_FAILED;
    }
    m_drawing = std::move(d);
    // These indices and the pending points refer to the drawing just replaced.
    m_nLayer = -1;
    m_nPen = -1;
    m_bInPolyline = false;
    m_polyline.clear();
    m_strLastMessage.clear();
    return CAD_FILE_OK;
}

QString CZ_Orv5Gen6::GetLayerName(short index, long* count) const {
    if (count)
        *count = 0;
    if (index < 0 || index >= short(std::min<size_t>(m_drawing.layers.size(), 256)))
        return {};
    // The comparison adds 1 for a match and 0 otherwise. The position doubles as the layer index
    // that elements carry.
    if (count)
        for (const CadElement& e : m_drawing.elements)
            *count += e.layer == index;
    return m_drawing.layers[size_t(index)].name;
}

// Stores element indices rather than copies, so a selection has to be made again once elements are
// removed or reordered. The mode is remembered because GetElement decides by it how to hand out
// arcs.
long CZ_Orv5Gen6::SelectElements(CadElementRecord* record, short mode, const QString& layerName) {
    if (!record)
        return 0;
    record->selection.clear();
    record->mode = mode;
    const int layer = m_drawing.LayerIndexByName(layerName);
    if (layer < 0 || layerName.isEmpty())
        return 0;
    for (size_t i = 0; i < m_drawing.elements.size(); ++i) {
        const CadElement& e = m_drawing.elements[i];
        if (e.layer != layer)
            continue;
        if (e.kind == CadKind::Polyline || e.kind == CadKind::Line || e.kind == CadKind::Arc)
            record->selection.push_back(int(i));
    }
    return long(record->selection.size());
}

long CZ_Orv5Gen6::GetElement(long index, CadElementRecord* record) const {
    if (!record)
        return 0;
    // Earlier results are cleared before any check, so a failed call leaves kind 0 and no points.
    record->kind = 0;
    record->count = 0;
    record->x.clear();
    record->y.clear();
    if (index < 0 || index >= long(record->selection.size()))
        return 0;
    const int at = record->selection[size_t(index)];
    // The drawing may have been replaced since the selection was made, so the stored index is
    // checked again.
    if (at < 0 || at >= int(m_drawing.elements.size()))
        return 0;
    const CadElement& e = m_drawing.elements[size_t(at)];
    const double f = Factor();
    auto put = [&](double px, double py) {
        const CadPoint m = ToModel(px, py);
        record->x.push_back(m.x);
        record->y.push_back(m.y);
    };
    if (e.kind == CadKind::Arc && record->mode != 1) {
        const CadPoint c = ToModel(e.cx, e.cy);
        record->kind = 2;
        // The radius was multiplied by the factor on entry and is divided by it here.
        record->cx = c.x, record->cy = c.y, record->r = e.r / f, record->a0 = e.a0, record->a1 = e.a1;
        return 2;
    }
    record->kind = 1;
    if (e.kind == CadKind::Arc) {
        // an arc where lines are expected: points at most 5 degrees apart along it
        double sweep = std::fmod(e.a1 - e.a0, 2 * std::numbers::pi);
        if (sweep <= 0)
            sweep += 2 * std::numbers::pi;
        // A sweep of 92 degrees gives 92 / 5 = 18.4, so 19 segments and 20 points. The minimum of
        // 2 keeps a midpoint on even a tiny arc.
        const int n = std::max(2, int(std::ceil(sweep / (5.0 * std::numbers::pi / 180.0))));
        for (int k = 0; k <= n; ++k) {
            const double a = e.a0 + sweep * k / n;
            put(e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a));
        }
    } else {
        for (const CadPoint& p : e.pts)
            put(p.x, p.y);
    }
    record->count = int(record->x.size());
    return 1;
}

// Empties the lists and resets kind and count, while the record itself stays with the caller and
// can be used again.
void CZ_Orv5Gen6::FreeElements(CadElementRecord* record) {
    if (!record)
        return;
    record->selection.clear();
    record->selection.shrink_to_fit();
    record->x.clear();
    record->y.clear();
    record->count = 0;
    record->kind = 0;
}
