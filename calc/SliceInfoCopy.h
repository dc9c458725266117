// The per-slice tables the detail dialogs put on the clipboard (tab-separated, "\n" line ends):
// the standard table (geometry, strength, weights, forces and the effective resistance Ru at both
// sides of each slice), the residential-land table (moment arms and moments in place of Ru), the
// free-groundwater table of the simplified Janbu method (summary block and fixed-width columns) and
// the table of the anchor detail dialog.
#pragma once

#include "CalcDriver.h"
#include "DvkTypes.h"

#include <QtCore/QString>

#include <functional>
#include <utility>
#include <vector>

class CCase;
class CConditionList;

// One computation for a slice table: the calculated slices, Fs and Pr of both states and the Ru
// series of both states ((x, Ru) at the slice sides; the seismic one only when the state applies).
struct CSliceCopyData {
    CCalcDriver drv;
    CSliceList list;
    CSliceList ruList;
    double FsN = DVK_NODATA, FsQ = DVK_NODATA, PrN = DVK_NODATA, PrQ = DVK_NODATA;
    std::vector<std::pair<double, double>> ruN, ruQ;
    bool seismicRu = false;
};

// Builds both slice lists with build, computes Fs and Pr on the first and the Ru series on the second;
// the seismic series when the case is seismic and computes neither by Bishop/Janbu nor in ponding.
void PrepareSliceCopy(CSliceCopyData& d, CCase* pCase, CConditionList* pList,
                      const std::function<void(CSliceList&)>& build);

// Ru of point i of a series; missing beyond its end.
double RuAt(const std::vector<std::pair<double, double>>& ru, int i);

QString SliceTableStandard(const CSliceList& list, const std::vector<std::pair<double, double>>& ruN,
                           const std::vector<std::pair<double, double>>& ruQ);
QString SliceTableTakuchi(const CSliceList& list);
QString SliceTableFreeWater(const CSliceCopyData& d, CCase* pCase, CConditionList* pList);
QString SliceTableAnchor(const CSliceList& list, const std::vector<std::pair<double, double>>& ruN,
                         const std::vector<std::pair<double, double>>& ruQ);
