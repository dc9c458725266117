// Section-picture window: a modeless window that lays the cross-section of a case over a background
// picture. The caller builds the section as drawing objects (filled polygons, polylines, arc pieces;
// vertices in world metres), hands over the stored picture settings and shows the window; the user
// drags the four corners of the picture (world metres) until the picture lies under the section.
// When the window closes, the close callback reads the settings back.
//
// SPictureSettings: the settings record that the site keeps for this window (the picture path of at
// most 259 characters, five opaque drawing parameters and the four picture corners in world metres).
// The window reads the parameters as: nParam1 picture opacity in percent (0 counts as 100), nParam2
// section-object opacity in percent (0 counts as 100), dParam line-width factor (0 counts as 1),
// wParam1 bit 0 hides the picture, wParam2 bit 0 hides the section objects.
#pragma once

#include "PictureSettings.h"

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <cstdint>
#include <functional>

class CArchive;
class QWidget;
class CSectionPictWnd;

void Z_SECTIONPICT_SetTitle(const QString& title);
void Z_SECTIONPICT_ClearObjects();
// Opens a filled polygon (border width, border style, fill colour, the stratum's picture value).
void Z_SECTIONPICT_CreateFillpolygon(int width, int style, const QColor& fill, double value);
// Opens a polyline. Style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
void Z_SECTIONPICT_CreateLine(int width, int style, const QColor& color);
// Opens an arc piece: centre, radius and start/end angle (radians, counter-clockwise); dir 1
// counter-clockwise. Its vertices are the points added next.
void Z_SECTIONPICT_CreateArc(int width, int style, const QColor& color, double cx, double cy, double r,
                             double a0, double a1, int dir);
void Z_SECTIONPICT_AddPoint(double x, double y);
// Closes the open object; an object with no vertex is dropped.
void Z_SECTIONPICT_Commit();
// Left x of the topography's drawing area: the picture's default left edge.
void Z_SECTIONPICT_SetArea(double left);
void Z_SECTIONPICT_SetDrawParam(int nParam1, int nParam2, double dParam, const QString& path,
                                uint16_t wParam1, uint16_t wParam2);
void Z_SECTIONPICT_SetCornerPosition(int corner, double x, double y);
// Shows the window (modeless, returns at once); onClose runs when the user closes it.
void Z_SECTIONPICT_ShowPictWindow(QWidget* owner, std::function<void()> onClose);
void Z_SECTIONPICT_GetDrawParam(int* nParam1, int* nParam2, double* dParam, QString* path, uint16_t* wParam1,
                                uint16_t* wParam2);
void Z_SECTIONPICT_GetCornerPosition(int corner, double* x, double* y);
void Z_SECTIONPICT_ClosePictWindow();

// The window while it is shown, else null.
CSectionPictWnd* Z_SECTIONPICT_GetWindow();
