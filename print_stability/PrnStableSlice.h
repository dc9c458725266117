// What the slice chapters of the stability report share: the calculation a chapter prints (its own
// slices by the report slice rule, or a list handed in by the caller), the crack of a Janbu slip
// surface and the slice numbering around it.
#pragma once

#include "PrnStable.h"

#include <functional>
#include <memory>

// One slice chapter's calculation: a calculation of the writer's case, and the list printed (the
// calculation's own list, or the caller's list computed by the same driver).
struct CSliceChapterCalc {
    std::unique_ptr<CStableCalc> calc;
    CSliceList* list = nullptr;
    double fsN = CPrnDVK::kNoData, fsQ = CPrnDVK::kNoData;

    explicit operator bool() const { return calc && list; }
    CCalcDriver& Driver() { return calc->m_drv; }
    // Ru at slice boundary j (0 .. n) of the state (0 ordinary, 1 seismic) at the state's Fs.
    double Ru(int j, int state) const;
};

// The chapter's calculation; null when no case is attached.
CSliceChapterCalc MakeSliceChapterCalc(const CPrnStable& writer, CSliceList* given);

// The crack of the list that the slice tables treat as one slice: the crown crack of the Janbu
// methods (calc kinds 5 and 6), or any crack of the list when janbuOnly is false.
struct CSliceCrack {
    bool on = false;
    int c = -1, e = -1;

    CSliceCrack(const CSliceList& list, int calcKind, bool janbuOnly = true);
    bool IsCrackSlice(int j) const { return on && j >= c && j <= e; }
    // The printed number of slice j: the crack's sub-slices share the number of its first slice, and
    // later slices count the crack as one.
    int Number(int j) const { return on && j > e ? j + 1 - (e - c) : (on && j > c ? c + 1 : j + 1); }
};

bool PrnPresent(double v);

// Begins a portrait slice item: nothing (false) without slip-surface points, else the title with
// the case memo.
bool BeginSliceItem(CPrnStable& writer, const QString& title);

// Runs table on the slices of the writer's Newmark calculation; a calculation without slices places
// block "13" of "NewmarkResult1.zfm" instead, and none (no Newmark result) places nothing.
void WithNewmarkSlices(CPrnStable& writer, const std::function<void(CSliceList&)>& table);
// The case has an active slip surface with points.
bool HasSlipPoints(const CCase* c);

// Field texts of the slice chapters: N (width, unit class), R rounded, NB/RB with blanks for the
// missing value, and a whole number.
namespace slicetext {
QString Num(double v, int width, int cls);
QString Round(double v, int width, int cls);
QString NumBlank(double v, int width, int cls);
QString RoundBlank(double v, int width, int cls);
QString Int(int v, int width);
} // namespace slicetext
