// The program's own pictures, drawn in code: the splash picture and the About box's animation
// strip (five frames of 150 pixels, one above the other).
#pragma once

#include <QtGui/QPixmap>

QPixmap DrawSplashPicture();

inline constexpr int kAboutFrameCount = 5;
inline constexpr int kAboutFrameHeight = 150;
inline constexpr int kAboutFrameWidth = 150;
QPixmap DrawAboutStrip();
