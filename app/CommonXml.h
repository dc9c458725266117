// The plain geometry ("GIS") XML of the batch modes and its bounded reader, the safety-factor result
// file "FsResult.xml", and the test whether a file is a common terrain data file.
//
// A geometry file describes one cross-section completely: ground line, stratum polygons with their
// soil constants (gamma_t, gamma_sat in kN/m3, C in kN/m2, phi in degrees), stratum lines, water
// level, distributed and concentrated loads, slip surfaces (polyline or circle, m), the calculation
// kind, the horizontal seismic coefficient, gamma_w and the planned Fs. The layout is in
// docs/common-xml.md. Reading never loads a DTD or external entity; file size, nesting depth,
// element count and points per shape are bounded.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <vector>

class CCase;
class CConditionList;

struct CGisPoint {
    double x = 0.0, y = 0.0;
};

struct CGisShape {
    enum Kind { topography, stratumLine, stratum, water, slip, loadDist, loadConcent };
    int nKind = topography;
    QString strName;
    std::vector<CGisPoint> aPoints;
    // stratum polygon: soil constants
    double dGammaT = DVK_NODATA, dGammaSat = DVK_NODATA, dC = DVK_NODATA, dPhi = DVK_NODATA;
    // slip circle (centre and radius; radius missing for a polyline)
    double dXc = DVK_NODATA, dYc = DVK_NODATA, dR = DVK_NODATA;
    // loads: distributed x1, x2, q1, q2 (kN/m2); concentrated x, force (kN/m), angle (deg)
    double dV[4] = {DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA};
};

struct CGisData {
    QString strSiteName, strLineName, strNote;
    int nCalcKind = 8;           // calculation kind of the cases (DvkCalcKind)
    double dKh = DVK_NODATA;     // horizontal seismic coefficient; missing: ordinary time only
    double dGammaW = DVK_NODATA; // unit weight of water; missing: the site's default
    double dPlanFs = DVK_NODATA; // planned Fs, ordinary time
    std::vector<CGisShape> aShapes;
};

namespace CommonXml {

constexpr int kMaxPoints = 10000; // per shape
constexpr int kMaxShapes = 5000;

inline QString TerrainRootName() {
    return QStringLiteral("VELMO_APP_COMMON_DATASTRUCTURE");
}
inline QString GisRootName() {
    return QStringLiteral("GEOMETRY_DATA");
}

// Reads a geometry file. FALSE with a message in error when the file cannot be read, is not
// well-formed, carries a DTD or entity, exceeds a bound, or lacks a needed value.
BOOL ReadGisFile(const QString& path, CGisData& out, QString& error);

// The root element's name of a well-formed, bounded XML file; empty (and error set) otherwise.
QString ReadRootName(const QString& path, QString& error);

// Puts the geometry into an empty site: shapes, stratum properties and polygons of the first
// topography, site texts and drawing area, gamma_w. Loads are laid onto the first topography.
// Returns the index of every slip surface in list order. FALSE when the data cannot make a site
// (no topography, a circle that does not cut the ground twice).
BOOL BuildSite(const CGisData& data, CConditionList& list, std::vector<int>& slipIndices, QString& error);

// Sets up a case of the site: topography 0, slip surface slipIndex and water level 0 active and
// visible, every load active, the calculation kind, seismic mode and coefficient and planned Fs.
void SetupCase(const CGisData& data, CConditionList& list, int slipIndex, CCase& c);

// Fs of a case with the engine (ordinary time); DVK_NODATA when it cannot be computed.
// The case's result fields take Fs and Pr of both states.
double ComputeCaseFs(CCase& c, CConditionList& list);

// Writes "FsResult.xml": root MEROLITHDATASTRUCTURE with HEAD (SITE_NAME, LINE_NAME, NOTE, DATE)
// and RESULT (SAFETY_FACTOR). Returns the result text ("%.3lf" of fs, or "Error").
QString WriteFsResult(const QString& path, const CConditionList& list, double fs, BOOL* pWritten = nullptr);

} // namespace CommonXml
