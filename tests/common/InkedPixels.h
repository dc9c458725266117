// The number of pixels of an image that are not white: how much a figure drew.
#pragma once

#include <QtGui/QImage>

inline int InkedPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}
