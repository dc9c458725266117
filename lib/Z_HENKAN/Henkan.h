// Fixed-width number texts for report fields and rounding to a step.
//
// "digits" counts the decimal point: 1 (or less) means no decimals, d means d - 1 decimals.
// Texts are right-aligned in `width` characters; a text wider than `width` is returned whole,
// never cut (the form engine clips it at its field). Every text uses '.' as the decimal point
// and no grouping, whatever the user's locale. Halves round away from zero (2.675 to two
// decimals gives "2.68", -0.5 to none gives "-1"), and a value that rounds to zero never shows
// a minus sign.
#pragma once

#include <QtCore/QString>

#include <climits>

// v with digits - 1 decimals, right-aligned in width characters.
void AdjustPointNum(double v, int width, int digits, QString& out);
// Integer v right-aligned in width characters (with digits - 1 zero decimals when digits > 1).
void AdjustPointInt(int v, int width, int digits, QString& out);
// As AdjustPointNum, but width blanks when v equals blank (callers pass the missing value -9.0e32).
void AdjustPointNumBlank(double v, int width, int digits, double blank, QString& out);
// As AdjustPointInt, but width blanks when v equals blank (INT_MIN by convention).
void AdjustPointIntBlank(int v, int width, int digits, int blank, QString& out);

// v rounded half away from zero to a multiple of step. A step that is not positive, or a value
// that is not finite, leaves v unchanged.
double f8_45(double v, double step);
// v rounded down (towards minus infinity) to a multiple of step; same guards as f8_45.
double RoundDown(double v, double step);
