// Keeps the controls of a resizable dialog anchored while the dialog changes size.
//
// Each record remembers a control's rectangle at registration (in its parent's client
// coordinates) and how it follows the change of the client size (dx, dy) against the initial
// client rectangle: moved and/or grown horizontally and vertically. The layout always starts
// from the initial rectangle, so repeated resizing does not drift.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CResizeCtrl {
public:
    virtual ~CResizeCtrl() = default;
    QPointer<QWidget> m_pParent;
    QPointer<QWidget> m_pControl;
    bool m_bMoveX = false;
    bool m_bMoveY = false;
    bool m_bGrowX = false;
    bool m_bGrowY = false;
    bool m_bRepaintParent = false;
    QRect m_rcInit;
};

class CResizeManage : public QObject {
public:
    CResizeManage() = default;
    ~CResizeManage() override { RemoveAll(); }

    void SetInitRect(int left, int top, int right, int bottom, int minCx, int minCy, int maxCx, int maxCy);
    void AddControl(QWidget* parent, QWidget* control, bool moveX, bool moveY, bool growX, bool growY,
                    bool repaintParent);
    // Lays out every record for the new client rectangle; returns the number of records.
    int OnSize(const QRect* newClient);
    void GetMinTrackSize(QSize* out) const { *out = m_minTrack; }
    void GetMaxTrackSize(QSize* out) const { *out = m_maxTrack; }
    void RemoveAll() { m_controls.clear(); }

    // Follows the dialog's resize events and gives it the minimum and maximum tracking size.
    void Attach(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::unique_ptr<CResizeCtrl>> m_controls;
    QRect m_rcInitClient;
    QSize m_minTrack{0, 0};
    QSize m_maxTrack{1000, 1000};
    QPointer<QWidget> m_pDialog;
};
