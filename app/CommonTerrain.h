// The common terrain data of a site: a case's cross-section handed to the XML structure for export,
// and a read structure put into a new site.
#pragma once

class CCase;
class CConditionList;
class CZCmnStructure;

namespace CommonTerrain {

// Fills out from the case: job site (texts, the case's name, area, grid) and the features ground,
// stratum lines of the polygons, stratum polygons with their constants, slip surface (per point its
// segment style and strength type; the arc's centre and radius on the first point), water level with
// gamma_w and the valid active loads, each shape holding one vertex per point.
void ExportCase(const CCase& c, CConditionList& list, CZCmnStructure& out);

// Puts the structure into list (a new site): texts, area and grid, the shapes of every feature (the
// first 1000 shapes of a feature; stratum polygons all) with stratum properties, gamma_w and the
// loads laid onto the current ground. Returns the gamma_w read (-9.0e32 when none).
double ImportStructure(const CZCmnStructure& in, CConditionList& list);

} // namespace CommonTerrain
