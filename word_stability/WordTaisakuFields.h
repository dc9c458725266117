// The field and number texts of the countermeasure Word report's writers.
#pragma once

#include "PrnReport.h"
#include "formulas/FormulaWordNames.h"

namespace wordtaisaku {

// A block or field name spelled in half-width letters, as the template spells it (full width).
inline QString Z(const char* name) {
    return ZenkakuAscii(QString::fromLatin1(name));
}

// A number of a value class, blank when missing; FDD rounds down.
inline QString FD(double v, int valueClass) {
    return CPrnReport::FormatDouble(v, valueClass, true, QString());
}

inline QString FDD(double v, int valueClass) {
    return CPrnReport::FormatDoubleDown(v, valueClass, true, QString());
}

} // namespace wordtaisaku
