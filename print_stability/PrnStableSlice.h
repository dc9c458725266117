// What the slice chapters of the stability report share: the calculation a chapter prints (its own
// slices by the report slice rule, or a list handed in by the caller), the crack of a Janbu slip
// surface and the slice numbering around it.
#pragma once

#include "PrnStable.h"

#include <functional>
#include <memory>
#include <vector>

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

// One section of the slip surface: its slices, ends and (for an arc) centre and radius.
struct CSliceSection {
    int first = 0, last = 0;
    dvkcalc::CDPoint2 start, end;
    BOOL isArc = FALSE;
    double xc = 0, yc = 0, r = 0;
};
bool GetSliceSection(const CSliceList& list, int k, CSliceSection& s);
// The section holds the crown crack (it may go on beyond the crack slices).
bool IsCrackSection(const CSliceCrack& crack, const CSliceSection& s);

// The strength rows of a section: its first slice, and in the crack section every later slice
// whose C or φ differs from the row before (slice index, C, φ).
struct CSliceStrengthRow {
    int slice;
    double c, fai;
};
std::vector<CSliceStrengthRow> SliceStrengthRows(const CSliceList& list, const CSliceCrack& crack,
                                                 const CSliceSection& s);

// The values of a section's slice table, shared by the printed and the Word report: one row per
// slice and the subtotal. Kind: both states, one state, or the residential-land method.
enum class SliceTableKind { Both, Ordinary, Seismic, Takuchi };
struct CSliceTableRow {
    int number = 0;
    bool ditto = false;      // a crack sub-slice after the first: a ditto mark for the number
    bool crackRow = false;   // in the crack section's crack slices: no Ru
    bool dashForces = false; // the SHIN-Janbu type 0 crack: S, T and nα shown as "-"
    double hL = 0, hR = 0, d = 0, l = 0, alphaDeg = 0, hw = -1.0, W = 0;
    // N, S, T and nα of the table's state (N), and of the seismic state in the two-state table (Q)
    double NN = 0, NQ = 0, U = 0, SN = 0, SQ = 0, TN = 0, TQ = 0, naN = 0, naQ = 0, H = 0;
    double RuL = 0, RuR = 0;
};
struct CSliceTable {
    bool ok = false;
    bool crackSection = false;
    bool shinType0 = false; // method SHIN-Janbu with type 0
    bool upperEnd = false;  // the Janbu crack force acts on this section's head (block 14)
    double q = 0;           // the crack force
    std::vector<CSliceTableRow> rows;
    // Subtotal: sums of d, l, W, N, U, S and T; in the crack section of SHIN-Janbu type 0, S, T and
    // nα of the crack's first slice (sumFromCrack); Ru of the crack in the crack section.
    CSliceTableRow sum;
    bool sumFromCrack = false;
};
CSliceTable MakeSliceTable(const CPrnStable& w, int section, SliceTableKind kind, CSliceList* given);

// The states of the slice-sum item of a case: both together (-1) for Bishop, Janbu and ponding
// calculations, else ordinary (0) and seismic (2) as the case computes them, a page break between.
void ForEachSliceSumState(const CCase& c, const std::function<void(int)>& chapter,
                          const std::function<void()>& pageBreak);

// Begins a portrait slice item: nothing (false) without slip-surface points, else the title with
// the case memo.
bool BeginSliceItem(CPrnStable& writer, const QString& title);

// Runs table on the slices of the writer's Newmark calculation and says what it found: no Newmark
// result to make the slices from, a calculation without slices, or slices (table ran).
enum class NewmarkSlices { None, Empty, Done };
NewmarkSlices RunNewmarkSlices(CPrnStable& writer, const std::function<void(CSliceList&)>& table);
// The printed form of it: a calculation without slices places block "13" of "NewmarkResult1.zfm"
// instead, and none (no Newmark result) places nothing.
void WithNewmarkSlices(CPrnStable& writer, const std::function<void(CSliceList&)>& table);
// The case has an active slip surface with points.
bool HasSlipPoints(const CCase* c);

// One slice boundary of the slice coordinate list, as the printed and the Word table show it. Boundary
// j is the left edge of slice j, boundary n the right edge of the last slice; the boundary's values
// come from the right edge of the slice left of it instead when that slice's last layer ends there
// with no height (or at the right end).
struct CSliceZahyoRow {
    int boundary = 0;
    // the slice right of the boundary (false at the right end: no slice fields)
    bool hasSlice = false;
    int number = 0;          // its printed number, counting the merged range as one slice
    bool afterCrack = false; // numbered after the merged range
    bool groupHead = false;  // it heads a slice group: its segment and strength are shown
    bool arc = false;        // its base lies on an arc
    int strengthType = -1;
    QString boring;
    dvkcalc::CDPoint2 centroid;
    // at the boundary: x, ground, water level (kNoData: none) and slip surface
    double x = 0, top = 0, water = CPrnDVK::kNoData, bottom = 0;
    int layers = 0;             // stratum layers of the slice the values come from
    std::vector<double> strata; // heights of the stratum boundaries between ground and slip surface
};
// The boundaries of the list; those inside the merged range are left out. groupHead(j) tells whether
// slice j heads a slice group. The inner point at the water level is no stratum boundary and is left
// out once per boundary; it is found within 1e-6, as a height summed from the layers may differ
// from the level by rounding. With the ponding method a water level below the slip surface of the
// slice left of the boundary is none.
std::vector<CSliceZahyoRow> MakeSliceZahyoRows(const CSliceList& list, int calcKind,
                                               const std::function<bool(int)>& groupHead);
// The names over the ground, water-level and slip-surface columns: the case's active shapes (empty
// for none), the water column "湛水標高" in a ponding report (calc kind 1, print mode 1).
struct CSliceZahyoNames {
    QString ground, water, slip;
};
CSliceZahyoNames SliceZahyoNames(const CCase* c, int calcKind, int printMode);

// Field texts of the slice chapters: N (width, unit class), R rounded, NB/RB with blanks for the
// missing value, and a whole number.
namespace slicetext {
QString Num(double v, int width, int cls);
QString Round(double v, int width, int cls);
QString NumBlank(double v, int width, int cls);
QString RoundBlank(double v, int width, int cls);
QString Int(int v, int width);
} // namespace slicetext
