// Field helpers shared by the Serialize operations: one call writes or reads a field depending on
// the archive's direction, and reading checks what it got.
#pragma once

#include "Archive.h"

#include <cmath>
#include <vector>

namespace DvkSer {
inline void Double(CArchive& ar, double& v) {
    if (ar.IsStoring()) {
        ar << v;
    } else {
        ar >> v;
        CArchive::Check(!std::isnan(v), "value is not a number");
    }
}

inline void Int(CArchive& ar, int& v) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(v);
    } else {
        int32_t t;
        ar >> t;
        v = t;
    }
}

inline void String(CArchive& ar, QString& s) {
    if (ar.IsStoring())
        ar << s;
    else
        ar >> s;
}

inline void IntVector(CArchive& ar, std::vector<int>& v, int32_t maxCount) {
    if (ar.IsStoring()) {
        ar.WriteCount(v.size());
        for (int x : v)
            ar << static_cast<int32_t>(x);
        return;
    }
    std::vector<int> t(ar.ReadCount(maxCount));
    for (int& x : t)
        Int(ar, x);
    v.swap(t);
}

inline void DoubleVector(CArchive& ar, std::vector<double>& v, int32_t maxCount) {
    if (ar.IsStoring()) {
        ar.WriteCount(v.size());
        for (double x : v)
            ar << x;
        return;
    }
    std::vector<double> t(ar.ReadCount(maxCount));
    for (double& x : t)
        Double(ar, x);
    v.swap(t);
}

// A 0/1 presence flag of an optional object.
inline bool Presence(CArchive& ar, bool present) {
    int v = present ? 1 : 0;
    Int(ar, v);
    CArchive::Check(v == 0 || v == 1, "bad presence flag");
    return v == 1;
}
} // namespace DvkSer
