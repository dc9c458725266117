/*
 * Prints a value through a format built from its digit count: 3 digits give "%.3lf".
 */
#include "FormatValueStr.h"

#include "UnitFilter.h"

QString FormatValueStr(double value, int valueClass, double noValue) {
    if (value == noValue)
        return QString();
    const QByteArray format = "%." + QByteArray::number(CUnitFilter::ValidDigit(valueClass)) + "lf";
    return QString::asprintf(format.constData(), CUnitFilter::RoundShown(value, valueClass));
}
