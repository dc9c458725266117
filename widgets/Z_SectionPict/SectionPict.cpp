/*
 * Keeps a single section-picture window behind a set of free functions. The create, add and commit
 * calls build up its object list one open object at a time, and the setters only store values in
 * its settings. Showing the window is the step that loads the picture and gives unset corners a
 * default place, so objects, area and corners have to be supplied before it. Painting and corner
 * dragging both go through a world-to-client transform that is recomputed from the current
 * contents. Closing by the user hides the window but keeps its state, so the getters still work
 * from the close callback.
 */
#include "SectionPict.h"
#include "LineStyle.h"

#include "Archive.h"
#include "SectionPictWnd.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// The window

namespace {
constexpr int kMargin = 20;
constexpr double kGrab = 8.0;

// Out-of-range values count as fully opaque: 40 gives 0.4, while 0, -5 and 150 all give 1.0.
double Percent(int value) {
    return value <= 0 || value > 100 ? 1.0 : value / 100.0;
}
} // namespace

CSectionPictWnd::CSectionPictWnd(QWidget* owner) : QWidget(owner, Qt::Window) {
    // Closing must only hide the window, because the settings are read from it afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking, move events arrive only while a button is held, and the cursor could not
    // change when hovering over a corner.
    setMouseTracking(true);
    resize(800, 600);
    auto* open = new QPushButton(QStringLiteral("画像を開く..."), this);
    open->move(4, 4);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, QString(), m_settings.strPath,
                                         QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)"));
        if (!path.isEmpty())
            SetPicturePath(path);
    });
}

// Ends the open object and drops it if it got no vertex. Calling it with nothing open changes
// nothing, so each function that starts a new object can call it first.
void CSectionPictWnd::CommitOpen() {
    if (m_bOpen && !m_objects.empty() && m_objects.back().points.empty())
        m_objects.pop_back();
    m_bOpen = false;
}

// Four corners at exactly (0, 0) mean "not set"; a single non-zero coordinate is enough to count
// the whole frame as set.
bool CSectionPictWnd::CornersSet() const {
    for (int i = 0; i < 4; ++i)
        if (m_settings.x[i] != 0.0 || m_settings.y[i] != 0.0)
            return true;
    return false;
}

QRectF CSectionPictWnd::WorldBounds() const {
    // The limits start inverted, so x0 > x1 still holds at the end if no point was taken.
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    auto take = [&](double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    };
    for (const SPictObject& o : m_objects)
        for (const QPointF& p : o.points)
            take(p.x(), p.y());
    if (CornersSet())
        for (int i = 0; i < 4; ++i)
            take(m_settings.x[i], m_settings.y[i]);
    if (x0 > x1)
        return QRectF(0, 0, 100, 100);
    // A flat extent is widened to 1, since WorldToClient divides by width and height. A vertical
    // line at x = 5 yields the range 5 to 6.
    if (x1 - x0 < 1e-9)
        x1 = x0 + 1.0;
    if (y1 - y0 < 1e-9)
        y1 = y0 + 1.0;
    // World y points up, so in this rectangle top() is the lowest world y and bottom() the
    // highest.
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Frames the objects with the picture at its own aspect ratio, hanging from their highest y. With
// bounds 0 to 100 both ways, no area set and a 400 x 200 image, w is 100 and h is 50, giving
// corners (0,100), (100,100), (100,50), (0,50). Corners already set are kept, so choosing another
// picture does not move the frame.
void CSectionPictWnd::DefaultCorners() {
    if (CornersSet() || m_image.isNull())
        return;
    const QRectF b = WorldBounds();
    const double left = m_bAreaSet ? m_dAreaLeft : b.left();
    // Keeps a positive width when the area's left edge lies at or beyond the right end of the
    // objects.
    const double w = std::max(1e-6, b.right() - left);
    const double h = w * m_image.height() / std::max(1, m_image.width());
    const double top = b.bottom(); // the highest world y
    // The order is top left, top right, bottom right, bottom left; paintEvent pairs it index by
    // index with the image's corners.
    const double xs[4] = {left, left + w, left + w, left};
    const double ys[4] = {top, top, top - h, top - h};
    std::copy(xs, xs + 4, m_settings.x);
    std::copy(ys, ys + 4, m_settings.y);
}

void CSectionPictWnd::ReloadPicture() {
    // An empty path clears the picture, and a file that cannot be read also leaves a null image,
    // which DefaultCorners and paintEvent skip.
    m_image = m_settings.strPath.isEmpty() ? QImage() : QImage(m_settings.strPath);
    DefaultCorners();
    update();
}

void CSectionPictWnd::SetPicturePath(const QString& path) {
    m_settings.strPath = path.left(SPictureSettings::kMaxPathChars);
    ReloadPicture();
}

QTransform CSectionPictWnd::WorldToClient() const {
    const QRectF b = WorldBounds();
    const double w = std::max(1, width() - 2 * kMargin), h = std::max(1, height() - 2 * kMargin);
    // One scale for both axes avoids distortion, and the spare room is split evenly. At 800 x 600
    // with bounds 0 to 100, w = 760 and h = 560, so s = 5.6, ox = 120 and oy = 20; world (0,100)
    // lands at (120,20) and (0,0) at (120,580).
    const double s = std::min(w / b.width(), h / b.height());
    const double ox = kMargin + (w - b.width() * s) / 2, oy = kMargin + (h - b.height() * s) / 2;
    // world (x, y) -> (ox + (x - left) s, oy + (top - y) s)
    return QTransform(s, 0, 0, -s, ox - b.left() * s, oy + b.bottom() * s);
}

int CSectionPictWnd::CornerAt(const QPointF& client) const {
    if (!CornersSet())
        return -1;
    const QTransform t = WorldToClient();
    for (int i = 0; i < 4; ++i) {
        // The distance is measured in client pixels, so the grab area stays the same size at any
        // scale. Where corners overlap, the lowest index wins.
        const QPointF d = t.map(QPointF(m_settings.x[i], m_settings.y[i])) - client;
        if (std::hypot(d.x(), d.y()) <= kGrab)
            return i;
    }
    return -1;
}

void CSectionPictWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(64, 64, 64));
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform t = WorldToClient();
    QPolygonF quad;
    for (int i = 0; i < 4; ++i)
        quad << t.map(QPointF(m_settings.x[i], m_settings.y[i]));
    if (!m_image.isNull() && CornersSet() && !(m_settings.wParam1 & 1)) {
        QTransform map;
        // A polygon made from a rectangle repeats its first point at the end; quadToQuad needs
        // exactly four.
        const QPolygonF src = QPolygonF(QRectF(m_image.rect())).mid(0, 4);
        // Fails when the corners span no usable quadrilateral; the picture is then left out while
        // the frame and handles stay available for dragging.
        if (QTransform::quadToQuad(src, quad, map)) {
            p.save();
            p.setOpacity(Percent(m_settings.nParam1));
            p.setTransform(map);
            p.drawImage(0, 0, m_image);
            p.restore();
        }
    }
    if (!(m_settings.wParam2 & 1)) {
        p.save();
        p.setOpacity(Percent(m_settings.nParam2));
        const double widthFactor = m_settings.dParam > 0.0 ? m_settings.dParam : 1.0;
        for (const SPictObject& o : m_objects) {
            QPolygonF poly;
            for (const QPointF& w : o.points)
                poly << t.map(w);
            // The points are already in client coordinates and the painter has no transform here,
            // so the pen width is in pixels and independent of the scale: width 2 with factor 1.5
            // draws 3 pixels.
            QPen pen(o.color, std::max(1.0, o.width * widthFactor), PenStyleOfLineType(o.style));
            if (o.kind == SPictObject::Fill) {
                QColor fill = o.color;
                // Multiplies with the painter's opacity: at nParam2 = 50 the interior is drawn at
                // 0.3 x 0.5 = 0.15, so the picture below shows through.
                fill.setAlphaF(0.3f);
                p.setPen(QPen(o.color, 1));
                p.setBrush(fill);
                p.drawPolygon(poly);
            } else {
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(poly);
            }
        }
        p.restore();
    }
    // Drawn last and regardless of the hide bits, so the corners can be dragged even with no
    // picture visible.
    if (CornersSet()) {
        p.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(quad);
        p.setBrush(Qt::yellow);
        for (const QPointF& c : quad)
            p.drawRect(QRectF(c - QPointF(4, 4), QSizeF(8, 8)));
    }
}

void CSectionPictWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_nDragCorner = CornerAt(event->position());
    QWidget::mousePressEvent(event);
}

void CSectionPictWnd::mouseMoveEvent(QMouseEvent* event) {
    if (m_nDragCorner >= 0 && (event->buttons() & Qt::LeftButton)) {
        bool ok = false;
        // The corners are part of WorldBounds, so moving one can change the scale. The transform
        // is therefore taken afresh for each event rather than kept from the press.
        const QPointF w = WorldToClient().inverted(&ok).map(event->position());
        if (ok) {
            m_settings.x[m_nDragCorner] = w.x();
            m_settings.y[m_nDragCorner] = w.y();
            update();
        }
    }
    setCursor(m_nDragCorner >= 0 || CornerAt(event->position()) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void CSectionPictWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_nDragCorner = -1;
    QWidget::mouseReleaseEvent(event);
}

void CSectionPictWnd::closeEvent(QCloseEvent* event) {
    event->accept();
    // The callback is taken out before it runs, so it fires once per ShowPictWindow and may itself
    // set a new one or call ClosePictWindow.
    if (auto fn = std::exchange(m_onClose, nullptr))
        fn();
}

// ---------------------------------------------------------------------------------------------
// The library's functions

namespace {
// A QPointer turns null by itself when an owner widget deletes the window as its child; the next
// Wnd() call then creates a new one with default settings.
QPointer<CSectionPictWnd> s_wnd;

CSectionPictWnd& Wnd() {
    if (!s_wnd)
        s_wnd = new CSectionPictWnd(nullptr);
    return *s_wnd;
}

SPictObject NewObject(SPictObject::Kind kind, int width, int style, const QColor& color) {
    SPictObject o;
    o.kind = kind;
    o.width = width;
    o.style = style;
    o.color = color;
    return o;
}
} // namespace

void Z_SECTIONPICT_SetTitle(const QString& title) {
    Wnd().setWindowTitle(title);
}

void Z_SECTIONPICT_ClearObjects() {
    // Returns early so that clearing does not create a window.
    if (!s_wnd)
        return;
    s_wnd->CommitOpen();
    s_wnd->Objects().clear();
    s_wnd->update();
}

void Z_SECTIONPICT_CreateFillpolygon(int width, int style, const QColor& fill, double value) {
    // Closes a predecessor that was not committed: it stays if it has vertices and is dropped
    // otherwise.
    Wnd().CommitOpen();
    SPictObject o = NewObject(SPictObject::Fill, width, style, fill);
    o.value = value;
    Wnd().OpenNew(o);
}

void Z_SECTIONPICT_CreateLine(int width, int style, const QColor& color) {
    Wnd().CommitOpen();
    Wnd().OpenNew(NewObject(SPictObject::Line, width, style, color));
}

void Z_SECTIONPICT_CreateArc(int width, int style, const QColor& color, double cx, double cy, double r,
                             double a0, double a1, int) {
    Wnd().CommitOpen();
    SPictObject o = NewObject(SPictObject::Arc, width, style, color);
    // Kept with the object only; painting uses the vertices added through AddPoint.
    o.cx = cx, o.cy = cy, o.r = r, o.a0 = a0, o.a1 = a1;
    Wnd().OpenNew(o);
}

void Z_SECTIONPICT_AddPoint(double x, double y) {
    // Points that arrive while no object is open are ignored.
    if (SPictObject* o = Wnd().OpenObject())
        o->points.emplace_back(x, y);
}

void Z_SECTIONPICT_Commit() {
    Wnd().CommitOpen();
}

void Z_SECTIONPICT_SetArea(double left) {
    // Used only by DefaultCorners, so it has no effect once corners are set.
    Wnd().SetArea(left);
}

void Z_SECTIONPICT_SetDrawParam(int nParam1, int nParam2, double dParam, const QString& path,
                                uint16_t wParam1, uint16_t wParam2) {
    SPictureSettings& s = Wnd().Settings();
    s.nParam1 = nParam1, s.nParam2 = nParam2, s.dParam = dParam;
    s.wParam1 = wParam1, s.wParam2 = wParam2;
    // Only stores the path; the image is loaded by ReloadPicture when the window is shown.
    s.strPath = path.left(SPictureSettings::kMaxPathChars);
}

void Z_SECTIONPICT_SetCornerPosition(int corner, double x, double y) {
    if (corner < 0 || corner > 3)
        return;
    Wnd().Settings().x[corner] = x;
    Wnd().Settings().y[corner] = y;
}

void Z_SECTIONPICT_ShowPictWindow(QWidget* owner, std::function<void()> onClose) {
    CSectionPictWnd& w = Wnd();
    w.CommitOpen();
    // Qt::Window keeps it a separate window despite the parent. setParent hides a widget, so this
    // has to come before show(). A null owner leaves the present parent in place.
    if (owner && w.parentWidget() != owner)
        w.setParent(owner, Qt::Window);
    w.SetCloseCallback(std::move(onClose));
    w.ReloadPicture();
    w.show();
    w.raise();
}

void Z_SECTIONPICT_GetDrawParam(int* nParam1, int* nParam2, double* dParam, QString* path, uint16_t* wParam1,
                                uint16_t* wParam2) {
    // Without a window the outputs receive default settings, unlike GetCornerPosition, which then
    // leaves its outputs untouched.
    const SPictureSettings s = s_wnd ? s_wnd->Settings() : SPictureSettings();
    if (nParam1)
        *nParam1 = s.nParam1;
    if (nParam2)
        *nParam2 = s.nParam2;
    if (dParam)
        *dParam = s.dParam;
    if (path)
        *path = s.strPath;
    if (wParam1)
        *wParam1 = s.wParam1;
    if (wParam2)
        *wParam2 = s.wParam2;
}

void Z_SECTIONPICT_GetCornerPosition(int corner, double* x, double* y) {
    if (corner < 0 || corner > 3 || !s_wnd)
        return;
    if (x)
        *x = s_wnd->Settings().x[corner];
    if (y)
        *y = s_wnd->Settings().y[corner];
}

void Z_SECTIONPICT_ClosePictWindow() {
    if (!s_wnd)
        return;
    // Closing from code does not run the callback; only closing by the user does.
    s_wnd->SetCloseCallback(nullptr);
    s_wnd->hide();
    // Deferred deletion allows this call from the window's own close callback. Clearing s_wnd at
    // once makes the next call start a new window instead of reusing the one about to go.
    s_wnd->deleteLater();
    s_wnd = nullptr;
}

CSectionPictWnd* Z_SECTIONPICT_GetWindow() {
    return s_wnd && s_wnd->isVisible() ? s_wnd.data() : nullptr;
}
