/*
 * Moves single values, strings, counts and point lists between memory and a CArchive, with the
 * archive's direction deciding whether a call writes or reads. Integers pass through a 32-bit
 * temporary, so the stored width does not follow the platform's int. The range and finiteness
 * checks run after the value has been assigned, so a caller that catches the exception is left
 * with a partly overwritten object.
 */
#include "PlanArchive.h"

#include <cmath>

namespace PlanArchive {

int Layout(CArchive& ar, int nLayout) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(nLayout);
        return nLayout;
    }
    int32_t n = 0;
    ar >> n;
    if (n < 1 || n > nLayout)
        throw CArchiveException(CArchiveException::badSchema, "unknown layout of a planning block");
    return n;
}

void Int(CArchive& ar, int& v) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(v);
    } else {
        int32_t x = 0;
        ar >> x;
        v = x;
    }
}

void IntIn(CArchive& ar, int& v, int lo, int hi) {
    Int(ar, v);
    if (ar.IsLoading())
        CArchive::Check(v >= lo && v <= hi, "planning block value out of range");
}

void Double(CArchive& ar, double& v) {
    if (ar.IsStoring()) {
        ar << v;
    } else {
        ar >> v;
        CArchive::Check(std::isfinite(v), "planning block value is not a number");
    }
}

void String(CArchive& ar, QString& s) {
    if (ar.IsStoring())
        ar.WriteString(s);
    else
        s = ar.ReadString();
}

// When loading, n is ignored, and the caller must size its list to the returned number before
// looping over it.
int Count(CArchive& ar, qsizetype n, int maxCount) {
    if (ar.IsStoring()) {
        CArchive::Check(n >= 0 && n <= maxCount, "planning list too long to store");
        ar.WriteCount(n);
        return static_cast<int>(n);
    }
    return ar.ReadCount(maxCount);
}

void Points(CArchive& ar, std::vector<QPointF>& points, int maxCount) {
    const int n = Count(ar, static_cast<qsizetype>(points.size()), maxCount);
    if (ar.IsLoading())
        points.assign(n, QPointF());
    for (QPointF& p : points) {
        double x = p.x(), y = p.y();
        Double(ar, x);
        Double(ar, y);
        p = QPointF(x, y);
    }
}

} // namespace PlanArchive
