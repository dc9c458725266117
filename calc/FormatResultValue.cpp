/*
 * Turns result values into display text: exact no-data marks are caught first, then range limits
 * by class, then rounding and formatting.
 */
#include "FormatResultValue.h"

#include "DvkTypes.h"
#include "UnitFilter.h"

namespace {
const QString kOverflow = QStringLiteral("########");
}

QString ResultValueText(double value, int valueClass) {
    // The negated test also catches NaN, so an Fs of 0, 100000 or NaN gives the overflow text.
    if (valueClass == 13 && !(value > 0.0 && value < 100000.0))
        return kOverflow;
    if (valueClass == 25 && !(value > -100000.0 && value < 100000.0))
        return kOverflow;
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(value, valueClass), valueClass);
}

bool IsExactResultMissing(double value) {
    return value == DVK_NODATA || value == -DVK_NODATA;
}

bool IsStrengthClass(int valueClass) {
    return valueClass == 3 || valueClass == 10 || valueClass == 11;
}

QString FormatResultValue(double value, int valueClass) {
    if (IsExactResultMissing(value))
        return IsStrengthClass(valueClass) ? QStringLiteral("-") : kOverflow;
    return ResultValueText(value, valueClass);
}
