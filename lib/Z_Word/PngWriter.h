// PNG encoding of the report's pictures.
#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QImage>

// The image as a PNG file: 8-bit RGB, or RGBA when it has an alpha channel; every row with the "up"
// filter, deflated by libdeflate. Several times faster than QImage's writer on the report's drawings
// (large, mostly plain areas) and about as small. Empty for a null image.
QByteArray EncodePng(const QImage& image);
