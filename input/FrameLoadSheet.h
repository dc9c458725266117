// The calculation sheet of a slope-frame load: the frame data of a load shape, the weight of one
// span W = b·h·(lx + ly − b)·γc (+ (lx − b)·(ly − b)·he·γe with filling), the load per unit area of
// the topography line W / (ly·lx) and the load per slice width q = q_line·L / |X1 − X2|, one page.
#pragma once

#include <QtCore/QString>

class CSpOverLoad;
class QPagedPaintDevice;

// Draws the sheet of the load with the slope length L (m) onto the device; false when the device
// cannot be painted on.
bool PrintFrameLoadSheet(QPagedPaintDevice* device, const CSpOverLoad& load, const QString& topographyName,
                         double slopeLength);

// The section views print the sheet of the editable load on the command ID_PRINT_FRAME_LOAD.
void InstallFrameLoadPrint();
