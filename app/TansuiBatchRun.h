// The engine side of the reservoir batch: a site prepared for its rows and one row computed.
#pragma once

#include "TansuiBatch.h"

class CCase;
class CConditionList;

// One stratum property "soil-1" with the site's unit weights, the drawing area and the thickness rule
// ("depthtype" 1 in the file: greatest thickness, else mean).
void PrepareTansuiSite(const CTansuiBatchParams& params, CConditionList& list);

// Sets the first topography, slip surface and water level of the list to the row's section (the
// water fitted to the ground), builds the one stratum polygon, and computes into the row: depth H,
// C = min(H, max_c), tan(phi) back-calculated so that Fs = objective_fs at that C, phi, and the
// resisting and sliding totals R and D at that strength; c is set up as the row's case and takes Fs
// and Pr. Then the impounded-water trials of the row between the low and high levels of the range
// ("tansui_range" 4: the given levels; else the slip's lowest point up to that point plus (4 - range)
// quarters of the height to the ground top) fill the row's rising and falling lists. 1 computed, 0
// when the row gives no result.
int ComputeTansuiRow(const CTansuiBatchParams& params, CTansuiBatchRow& row, CConditionList& list, CCase& c);

// The case's calculation kind for the batch: "reverse_suibotu" 1 computes as impounded water (kind 1,
// variant 4), any other value by the modified Fellenius method (road earthwork); a non-zero value puts
// the case's impounded-water elevation at "reverse_wl", zero leaves it missing.
void SetTansuiBatchKind(const CTansuiBatchParams& params, CCase& c);
