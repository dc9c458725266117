// Two-way serialisation helpers of the planning library's site-file blocks. One function serves
// both directions: it writes the value when the archive stores and reads it back when it loads, so
// a block's layout is written down once. Reading never trusts the file: counts are bounded,
// enumerations are checked against their range and doubles must be finite; anything else raises
// CArchiveException. Every block opens with its own layout number (int32), which the reader checks
// before it reads anything else.
#pragma once

#include "Archive.h"
#include "PlanLimits.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <memory>
#include <vector>

namespace PlanArchive {

// Writes nLayout; on reading accepts 1..nLayout and returns the number read.
int Layout(CArchive& ar, int nLayout);

void Int(CArchive& ar, int& v);
// An enumeration: on reading, values outside [lo, hi] are damage.
void IntIn(CArchive& ar, int& v, int lo, int hi);
void Double(CArchive& ar, double& v);
void String(CArchive& ar, QString& s);
void Points(CArchive& ar, std::vector<QPointF>& points, int maxCount);

// Writes the count n, or reads a count in [0, maxCount] and returns it.
int Count(CArchive& ar, qsizetype n, int maxCount);

// Bounds of the lists of the countermeasure blocks.
constexpr int kMaxPoints = PlanLimits::kMaxPoints;
constexpr int kMaxRows = PlanLimits::kMaxRows;

// Plain members in the order given: ints, doubles, texts and point lists.
inline void Xfer(CArchive& ar, int& v) {
    Int(ar, v);
}
inline void Xfer(CArchive& ar, double& v) {
    Double(ar, v);
}
inline void Xfer(CArchive& ar, QString& v) {
    String(ar, v);
}
inline void Xfer(CArchive& ar, std::vector<QPointF>& v) {
    Points(ar, v, kMaxPoints);
}
template <typename... T> void All(CArchive& ar, T&... v) {
    (Xfer(ar, v), ...);
}

// A list of records held by value, each with its own SerialBody.
template <typename T> void Records(CArchive& ar, std::vector<T>& list, int maxCount) {
    const int n = Count(ar, static_cast<qsizetype>(list.size()), maxCount);
    if (ar.IsLoading())
        list.assign(static_cast<size_t>(n), T());
    for (T& r : list)
        r.SerialBody(ar);
}

// An owned record that may be absent: a presence flag (0/1), then the record's own SerialBody. On
// reading the record is made anew or dropped.
template <typename T> void Optional(CArchive& ar, std::unique_ptr<T>& record) {
    int present = record ? 1 : 0;
    IntIn(ar, present, 0, 1);
    if (ar.IsLoading())
        record = present ? std::make_unique<T>() : nullptr;
    if (record)
        record->SerialBody(ar);
}

// A list of owned records whose entries may be null: a presence byte per entry, then the record's
// own SerialBody. On reading the list is rebuilt from scratch.
template <typename T> void PtrList(CArchive& ar, std::vector<std::unique_ptr<T>>& list, int maxCount) {
    const int n = Count(ar, static_cast<qsizetype>(list.size()), maxCount);
    if (ar.IsLoading()) {
        list.clear();
        list.resize(n);
    }
    for (auto& entry : list) {
        int present = entry ? 1 : 0;
        IntIn(ar, present, 0, 1);
        if (ar.IsLoading() && present)
            entry = std::make_unique<T>();
        if (entry)
            entry->SerialBody(ar);
    }
}

// Deep copy of a list of owned records, null entries kept.
template <typename T> std::vector<std::unique_ptr<T>> ClonePtrs(const std::vector<std::unique_ptr<T>>& from) {
    std::vector<std::unique_ptr<T>> out;
    out.reserve(from.size());
    for (const auto& p : from)
        out.push_back(p ? std::make_unique<T>(*p) : nullptr);
    return out;
}

// Element-wise equality of two such lists (null equals null).
template <typename T>
bool SamePtrs(const std::vector<std::unique_ptr<T>>& a, const std::vector<std::unique_ptr<T>>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (bool(a[i]) != bool(b[i]) || (a[i] && !(*a[i] == *b[i])))
            return false;
    }
    return true;
}

} // namespace PlanArchive
