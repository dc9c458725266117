// The number texts of the works reports: a fixed width, blanks for the missing value, rounded to the
// digits (RNum) or not (Num); digits is a unit class when isClass is set.
#pragma once

#include "PrnDVK.h"

namespace worksprint {

inline QString Num(double v, int width, int digits, int isClass) {
    QString out;
    CPrnDVK::FormatNumBlank(v, width, digits, CPrnDVK::kNoData, out, isClass);
    return out;
}

inline QString RNum(double v, int width, int digits, int isClass) {
    QString out;
    CPrnDVK::FormatRoundBlank(v, width, digits, CPrnDVK::kNoData, out, isClass);
    return out;
}

// The unit of a force on a metre run of slope (Pr and its kin): "kN/m".
inline QString ForcePerMetre(const CPrnDVK& w) {
    return w.m_strForceUnit + QStringLiteral("/m");
}

} // namespace worksprint
