// CSectionPictWnd: the window of the section-picture library. It fits the section objects and the
// picture frame into its client area (world y up), draws the picture mapped onto the quadrilateral
// of its four corners and the objects over it, and lets the user drag a corner with the left button.
#pragma once

#include "SectionPict.h"

#include <QtGui/QImage>
#include <QtGui/QTransform>
#include <QtWidgets/QWidget>

#include <vector>

struct SPictObject {
    enum Kind { Fill, Line, Arc } kind = Line;
    int width = 1;
    int style = 0;
    QColor color;
    double value = 0.0;                           // fill: the stratum's picture value
    double cx = 0, cy = 0, r = 0, a0 = 0, a1 = 0; // arc geometry
    std::vector<QPointF> points;                  // world metres
};

class CSectionPictWnd : public QWidget {
    Q_OBJECT
public:
    explicit CSectionPictWnd(QWidget* owner);

    // The library state the window shows.
    std::vector<SPictObject>& Objects() { return m_objects; }
    SPictureSettings& Settings() { return m_settings; }
    void SetArea(double left) {
        m_dAreaLeft = left;
        m_bAreaSet = true;
    }
    // The object that AddPoint extends, null when none is open.
    SPictObject* OpenObject() { return m_bOpen && !m_objects.empty() ? &m_objects.back() : nullptr; }
    void OpenNew(const SPictObject& o) {
        m_objects.push_back(o);
        m_bOpen = true;
    }
    void CommitOpen();
    void SetCloseCallback(std::function<void()> fn) { m_onClose = std::move(fn); }
    // Loads the picture of the settings' path; corners that were never set frame the objects.
    void ReloadPicture();
    // Sets the picture path (cut to 259 characters) and loads it.
    void SetPicturePath(const QString& path);
    bool HasPicture() const { return !m_image.isNull(); }

    // World-to-client transform of the current window size.
    QTransform WorldToClient() const;
    // Index of the corner within 8 pixels of a client point, -1 when none.
    int CornerAt(const QPointF& client) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool CornersSet() const;
    void DefaultCorners();
    QRectF WorldBounds() const;

    std::vector<SPictObject> m_objects;
    SPictureSettings m_settings;
    double m_dAreaLeft = 0.0;
    bool m_bAreaSet = false;
    bool m_bOpen = false;
    QImage m_image;
    int m_nDragCorner = -1;
    std::function<void()> m_onClose;
};
