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

// The share of an image's pixels that are not white (0..1): a blank figure has none.
inline double InkedShare(const QImage& img) {
    const double all = static_cast<double>(img.width()) * img.height();
    return all > 0 ? InkedPixels(img) / all : 0.0;
}

// The pixels of an image whose colour passes test (a QColor predicate).
template <class Test> int PixelsWhere(const QImage& img, Test test) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += test(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}
