// Helpers of the repeated-arc serialisers: one function moves a value in either direction, so each
// class writes and reads its block with the same code and the two can never drift apart.
#pragma once

#include "RepeatGeometry.h"

#include <Archive.h>

#include <QtCore/QString>

namespace RepArchive {

template <typename T> inline void Xfer(CArchive& ar, T& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

inline void Xfer(CArchive& ar, RepPoint& p) {
    Xfer(ar, p.x);
    Xfer(ar, p.y);
}

// A count in [0, maxCount]; on loading anything else is damage.
inline int XferCount(CArchive& ar, int count, int maxCount) {
    if (ar.IsStoring()) {
        ar.WriteCount(count);
        return count;
    }
    return ar.ReadCount(maxCount);
}

inline void Xfer(CArchive& ar, RepPolyline& line) {
    const int n = XferCount(ar, static_cast<int>(line.size()), 1000000);
    if (ar.IsLoading()) {
        RepPolyline tmp;
        for (int i = 0; i < n; ++i) {
            RepPoint p;
            Xfer(ar, p);
            tmp.push_back(p);
        }
        line.swap(tmp);
    } else {
        for (RepPoint& p : line)
            Xfer(ar, p);
    }
}

// Schema number of a block: written as is, checked on loading; returns the number of the block.
inline int32_t XferSchema(CArchive& ar, int32_t schema) {
    int32_t v = schema;
    Xfer(ar, v);
    if (ar.IsLoading() && (v < 1 || v > schema))
        throw CArchiveException(CArchiveException::badSchema, "unknown repeated-arc block");
    return v;
}

} // namespace RepArchive
