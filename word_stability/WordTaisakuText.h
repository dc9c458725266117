// The texts the chapters of the countermeasure Word report share: block and field names spelled in
// half-width letters as the template spells them (full width), and the number texts of a value class
// (blank for a missing value), rounded or rounded down.
#pragma once

#include "PrnReport.h"
#include "formulas/FormulaWordNames.h"

namespace wordtaisaku {

inline QString Z(const char* name) {
    return ZenkakuAscii(QString::fromLatin1(name));
}

inline QString FD(double v, int valueClass) {
    return CPrnReport::FormatDouble(v, valueClass, true, QString());
}

inline QString FDD(double v, int valueClass) {
    return CPrnReport::FormatDoubleDown(v, valueClass, true, QString());
}

} // namespace wordtaisaku
