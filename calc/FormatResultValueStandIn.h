// Value texts of the result-list dialog until the shared rule of the result dialogs replaces it:
// swap this header for the shared one and drop the using-declaration where it is included.
#pragma once

#include "DvkInputTypes.h"
#include "UnitFilter.h"

#include <QtCore/QString>

#include <cstring>

namespace standin {

// A value of exactly -9.0e32 or +9.0e32 is no value: "-" for C, phi and tan(phi) (classes 3, 10,
// 11), "########" otherwise. Other values: rounded and written with the class's decimals, and
// "########" for an Fs outside (0, 100000) and a Pr outside (-100000, 100000).
inline QString FormatResultValue(double value, int valueClass) {
    const double missing[2] = {DVK_NODATA, -DVK_NODATA};
    const bool noValue = std::memcmp(&value, &missing[0], sizeof value) == 0 ||
                         std::memcmp(&value, &missing[1], sizeof value) == 0;
    const QString overflow = QStringLiteral("########");
    if (noValue)
        return valueClass == 3 || valueClass == 10 || valueClass == 11 ? QStringLiteral("-") : overflow;
    if (valueClass == 13 && !(value > 0.0 && value < 100000.0))
        return overflow;
    if (valueClass == 25 && !(value > -100000.0 && value < 100000.0))
        return overflow;
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(value, valueClass), valueClass);
}

} // namespace standin
