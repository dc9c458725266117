// Results of a critical-circle search.
// CRepMeshPoint: one searched arc (centre x, y and radius in m, greatest depth, Fs and Pr of both
// states, resisting and sliding forces in kN/m, back-calculated values); also the record of an anchor
// check. CRepMesh: the arcs of one search arranged over its centre grid, the typical value of every
// centre (least Fs or greatest Pr of its arcs), the refined critical arc, the marked arc and the
// contour lines of the typical values. Missing values are -9.0e32 (or +-9.0e32 for Fs).
#pragma once

#include "RepeatGeometry.h"

#include <DvkTypes.h>

#include <QtCore/QString>

#include <memory>
#include <vector>

class CArchive;
class CRepeateKey;
class CSlideDrawObj;
class CSpSlideFace;
struct GridOutcome;
struct SearchArcResult;

class CRepMeshPoint {
public:
    // Value keys of GetKeyValue and GetKeyName.
    enum Key {
        keyDisp = 0,
        keyX = 1,
        keyY = 2,
        keyR = 3,
        keyFs = 4,
        keyPr = 5,
        keyDepth = 6,
        keyFsQ = 7,
        keyPrQ = 8,
        keyC0 = 9,
        keyFai0 = 10,
        keyTanFai0 = 11,
        keyC = 12,
        keyFai = 13,
        keyFsRef = 15,
        keyKh = 16,
        keySlipLength = 17,
        keyMeanSlope = 18,
        keyT = 20,
        keyTQ = 21,
        keyS = 22,
        keySQ = 23,
        keyCount = 24
    };

    int m_nDisp = 1;          // display flag: 1 shown, 0 hidden
    double m_dX = DVK_NODATA; // centre
    double m_dY = DVK_NODATA;
    double m_dR = DVK_NODATA;     // radius
    double m_dDepth = DVK_NODATA; // greatest depth below the ground
    double m_dXl = DVK_NODATA;    // ends of the slip arc on the ground
    double m_dYl = DVK_NODATA;
    double m_dXr = DVK_NODATA;
    double m_dYr = DVK_NODATA;
    double m_dFs = DVK_NODATA, m_dPr = DVK_NODATA;   // ordinary
    double m_dFsQ = DVK_NODATA, m_dPrQ = DVK_NODATA; // seismic
    double m_dS = DVK_NODATA, m_dT = DVK_NODATA;     // resisting, sliding force (ordinary)
    double m_dSQ = DVK_NODATA, m_dTQ = DVK_NODATA;   // seismic
    double m_dKh = DVK_NODATA;                       // back-calculated horizontal coefficient
    double m_dC0 = DVK_NODATA, m_dFai0 = DVK_NODATA,
           m_dTanFai0 = DVK_NODATA; // C at phi = 0; phi, tan phi at C = 0
    double m_dC = DVK_NODATA, m_dFai = DVK_NODATA, m_dFsRef = DVK_NODATA; // registered pair, reference Fs
    double m_dSlipLength = DVK_NODATA;
    double m_dMeanSlope = DVK_NODATA;
    double m_dAncFs = DVK_NODATA, m_dAncFsQ = DVK_NODATA, m_dFsNoAnc = DVK_NODATA; // anchor results
    double m_dPCos = DVK_NODATA, m_dPSinTan = DVK_NODATA;      // sum P cos(beta), sum P sin(beta) tan(phi)
    double m_dKyPeak = DVK_NODATA, m_dKyResidual = DVK_NODATA; // yield coefficients (Newmark)
    double m_dValue = DVK_NODATA; // further value handed to the case copy of a marked arc
    int m_nStep = -1;             // step number of an anchor result
    int m_nCentre = -1;           // index of its centre in the mesh, -1 for the refined arc
    int m_bRefined = 0;           // 1: the arc found by the refinement around the best circle

    double GetKeyValue(int key) const;
    static QString GetKeyName(int key);
    // Values for a result index of the display record: 0 ordinary, 1 seismic.
    double GetFs(int index) const { return index == 1 ? m_dFsQ : m_dFs; }
    double GetPr(int index) const { return index == 1 ? m_dPrQ : m_dPr; }
    double GetAncFs(int index) const { return index == 1 ? m_dAncFsQ : m_dAncFs; }
    TrialCircle GetCircle() const { return {m_dX, m_dY, m_dR}; }
    // A copy the caller owns.
    CRepMeshPoint* Copy() const { return new CRepMeshPoint(*this); }
    // The arc as a slip face: through its ground ends and its lowest point between them; null
    // without its circle or ground ends.
    std::unique_ptr<CSpSlideFace> CreateSlideFace() const;
    // The slip arc between its ground ends as the drawing form of a one-arc surface (caller owns);
    // null without its circle or ground ends.
    CSlideDrawObj* CreateDrawObj() const;

    void SetFromSearch(const SearchArcResult& r);
    void Serialize(CArchive& ar);
};

// A contour line of the typical values: a polyline with its value; key 0 Fs contours, 1 Pr contours.
struct CContour {
    double v = 0.0;
    int key = 0;
    RepPolyline pts;
};

// Extremes over a list of results, each with its result and index (-1 none).
struct sMeshDataMinMaxInfo {
    double dMinFs = DVK_NODATA, dMinFsQ = DVK_NODATA, dMaxPr = DVK_NODATA, dMaxPrQ = DVK_NODATA;
    double dMinKh = DVK_NODATA;
    int nMinFs = -1, nMinFsQ = -1, nMaxPr = -1, nMaxPrQ = -1, nMinKh = -1;
    CRepMeshPoint* pMinFs = nullptr;
    CRepMeshPoint* pMinFsQ = nullptr;
    CRepMeshPoint* pMaxPr = nullptr;
    CRepMeshPoint* pMaxPrQ = nullptr;
    CRepMeshPoint* pMinKh = nullptr;
    // Missing values (-9.0e32 or 9.0e32 and beyond) never count; comparisons are strict, so the first wins.
    void Find(const std::vector<CRepMeshPoint*>& list);
};

// One centre of the grid with its arcs.
struct CRepMeshNode {
    double x = 0.0, y = 0.0;
    std::vector<std::unique_ptr<CRepMeshPoint>> arcs;
    int nTypical = -1; // arc holding the typical value, -1 none
    double dTypical = DVK_NODATA;
};

class CRepMesh {
public:
    CRepMesh() = default;
    CRepMesh(const CRepMesh& other);
    CRepMesh& operator=(const CRepMesh&) = delete;

    // Builds the mesh of a computed grid; target 0 least Fs, 1 greatest Pr, seismic: judge by the
    // seismic values (typical values and the best arc).
    static std::unique_ptr<CRepMesh> FromGrid(const GridOutcome& g, int target, bool seismic);

    int GetNx() const { return m_nx; }
    int GetNy() const { return m_ny; }
    int GetKind() const { return m_nKind; }
    int GetNodeCount() const { return static_cast<int>(m_aNodes.size()); }
    const CRepMeshNode& GetNode(int i) const { return m_aNodes[static_cast<size_t>(i)]; }
    CRepMeshNode& GetNode(int i) { return m_aNodes[static_cast<size_t>(i)]; }
    // Every arc in grid order, then the refined arc.
    void CollectPoints(std::vector<CRepMeshPoint*>& out) const;
    int GetArcCount() const;

    CRepMeshPoint* GetRefined() const { return m_pRefined.get(); }
    void SetRefined(std::unique_ptr<CRepMeshPoint> p) { m_pRefined = std::move(p); }
    // The best arc of all (refined arc included) for the target; null when none has a value.
    CRepMeshPoint* GetBest(int target, bool seismic) const;
    // Is a better than b (least Fs for target 0, greatest Pr for 1)? Missing values never win; a null b
    // loses.
    static bool IsBetterPoint(const CRepMeshPoint& a, const CRepMeshPoint* b, int target, bool seismic);

    // Marked point and index (written by the dialogs, read by the drawing).
    CRepMeshPoint* m_pMarked = nullptr;
    int m_nMarked = -1;

    // Sorts the list by a value key; missing values go last in either direction; stable.
    static void SortSerial(std::vector<CRepMeshPoint*>& list, int key, bool descending);

    // Typical value per centre: least Fs (contour kind 0) or greatest Pr (1) of its shown arcs,
    // in the key's quake state.
    void MovTypicalFromResarray(const CRepeateKey* key);
    // Contour lines of the typical values over the grid (marching squares).
    void CreateContour(const CRepeateKey* key);
    void SetContourRightup(BOOL rightUp) { m_bContourRightup = rightUp; }
    BOOL IsContourRightup() const { return m_bContourRightup; }
    const std::vector<CContour>& GetContourArray() const { return m_aContours; }

    void Serialize(CArchive& ar);

private:
    int m_nKind = 0;
    int m_nx = 0, m_ny = 0;
    std::vector<CRepMeshNode> m_aNodes;
    std::unique_ptr<CRepMeshPoint> m_pRefined;
    std::vector<CContour> m_aContours;
    BOOL m_bContourRightup = TRUE;
};
