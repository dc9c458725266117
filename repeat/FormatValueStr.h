// The number text of the repeated-arc dialogs' clipboard and exchange texts.
#pragma once

#include <QtCore/QString>

// value with the decimals of its value class (CUnitFilter::ValidDigit): Fs and Pr rounded as the
// screens show them (CUnitFilter::RoundShown), then printf rounding; an
// empty text when value equals noValue exactly (callers pass -9.0e32). Any other marker, +9.0e32
// included, is printed as the number it is.
QString FormatValueStr(double value, int valueClass, double noValue);
