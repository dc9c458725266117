// The rows of the slice-detail table and of the surcharge tables, made once from the slice list and
// written by the printed chapter (PrnStableSliceDetail.cpp) and by the Word chapter
// (word_stability/WordSliceDetail.cpp).
#pragma once

#include "PrnStableSlice.h"
#include "Shapes.h"

#include <functional>
#include <vector>

// One row of a slice in the detail table: a stratum layer, the arc part (the slice's base lies on an
// arc), or the total of the slice or of the merged range.
struct CSliceDetailRow {
    enum Kind { Layer, Arc, Total };
    Kind kind = Layer;
    int part = -1;           // the layer or arc part of a Layer or Arc row
    bool hang = false;       // the part overhangs
    bool rangeTotal = false; // the total of the merged range
    QString name, soil;      // stratum and soil names of a layer row
    bool moist = false;      // the layer lies above the water level
    double h1 = 0, h2 = 0, area = 0, width = 0, gamma = 0, weight = 0; // width: total rows only
};

// One slice of the detail table: its number, its parts (layers plus the arc part) and its rows, the
// parts first and the total row last; a slice of the merged range before the range's last has none.
struct CSliceDetailSlice {
    int index = 0;
    int number = 0;       // the printed number (the merged range counts as one slice)
    bool inRange = false; // the slice lies in the merged range
    bool numbered = true; // false for the merged range's slices after its first
    int parts = 0;
    std::vector<CSliceDetailRow> rows;
};
// The detail rows of a list; the merged range is in effect for the Janbu methods (calcKind 5, 6).
std::vector<CSliceDetailSlice> MakeSliceDetailRows(const CSliceList& list, int calcKind);

// One load row of a surcharge table: a load acting on a slice.
struct CSliceKajuRow {
    bool head = false;        // the slice's first row: it shows the number, width and angle
    bool distributed = false; // a distributed load (q1, q2), else a concentrated one (Q, α)
    bool pageTest = true;     // false for the end check of a concentrated load on the last slice
    sKaju load;
};
// The load rows of one slice, and where a unit (a slice, or the merged range) ends its rows.
struct CSliceKajuSlice {
    int index = 0;
    int number = 0;
    bool numbered = true; // false for a merged-range slice other than the range's numbered one
    double width = 0, thetaDeg = 0;
    std::vector<CSliceKajuRow> rows;
    bool unitEnd = true;              // the slice ends its unit (outside the range, or the range's last)
    int unitRows = 0;                 // at a unit end: the load rows of the whole unit
    double sums[5] = {0, 0, 0, 0, 0}; // at a unit end: Qh, QvN, QvT, QN, QT of the unit
};
struct CSliceKajuTable {
    bool ok = false; // false: the state has no table
    std::vector<CSliceKajuSlice> slices;
};
// The surcharge table of a state (0 ordinary, 2 seismic) on the writer's slices (its Newmark
// slices when it holds Newmark data): not ok without a valid load of the case, without a slice that
// a load touches, or when the state carries no load.
CSliceKajuTable MakeSliceKajuTable(CPrnStable& writer, int state);

// The surcharge tables of the case's states: the ordinary one (0) when the case computes it, then
// the seismic one (2), told whether the ordinary one was just written. True when either was.
bool ForEachKajuState(const CCase& c, const std::function<bool(int state, bool afterOther)>& table);
