// Records of the stability report: the merged input-coordinate table (one row per x shared by the
// topography, the water level and the slip surface), one row of the C–φ table of the calculation
// conditions, and a straight line through two points (slope and intercept of a straight section).
#pragma once

#include <QtCore/QString>

#include <memory>
#include <vector>

class CDPoint;

// One row of the merged coordinate table; an elevation is present when greater than -9.0e32.
class CPrnInpZahyoPoint {
public:
    CPrnInpZahyoPoint() = default;
    CPrnInpZahyoPoint(double x, double yt, double yw, double ys, int slideIndex)
        : m_dX(x), m_dYt(yt), m_dYw(yw), m_dYs(ys), m_nSlideIndex(slideIndex) {}
    virtual ~CPrnInpZahyoPoint() = default;

    double m_dX = -9.0e32;
    double m_dYt = -9.0e32; // topography
    double m_dYw = -9.0e32; // water level
    double m_dYs = -9.0e32; // slip surface
    int m_nSlideIndex = -1; // slip-surface point that gave m_dYs
};

// The merged coordinate table; it owns its rows.
class CPrnInpZahyo {
public:
    CPrnInpZahyo() = default;
    virtual ~CPrnInpZahyo() = default;
    CPrnInpZahyo(const CPrnInpZahyo&) = delete;
    CPrnInpZahyo& operator=(const CPrnInpZahyo&) = delete;

    // Appends the row; the table takes it over.
    void Add(std::unique_ptr<CPrnInpZahyoPoint> row);
    void Add(double x, double yt, double yw, double ys, int slideIndex);
    // Inserts the row before index (an index past the end appends).
    void InsertAt(int index, std::unique_ptr<CPrnInpZahyoPoint> row);
    // Deletes the row at index; an index outside the table does nothing.
    void RemoveAt(int index);
    void RemoveAll() { m_aPoint.clear(); }
    CPrnInpZahyoPoint* GetAt(int index) const { return m_aPoint.at(static_cast<size_t>(index)).get(); }
    int GetSize() const { return static_cast<int>(m_aPoint.size()); }

private:
    std::vector<std::unique_ptr<CPrnInpZahyoPoint>> m_aPoint;
};

// One row of the C–φ table: a stratum name, that name + " C=0", "指定1" or "指定2".
class CPrnCFai {
public:
    CPrnCFai() = default;
    CPrnCFai(const QString& name, double c, double fai, double tanFai)
        : m_dC(c), m_dFai(fai), m_dTanFai(tanFai), m_strName(name) {}
    virtual ~CPrnCFai() = default;

    void Copy(const CPrnCFai& o) { *this = o; }
    // Same name (exact) and exactly equal C and φ; tan φ is not compared.
    bool IsEqual(const CPrnCFai& o) const {
        return m_strName == o.m_strName && m_dC == o.m_dC && m_dFai == o.m_dFai;
    }
    bool operator==(const CPrnCFai& o) const { return IsEqual(o); }

    double m_dC = -9.0e32;
    double m_dFai = -9.0e32; // degrees
    double m_dTanFai = -9.0e32;
    QString m_strName;
};

// A straight line through (x1, y1) and (x2, y2).
class CTyokusen {
public:
    CTyokusen() = default;
    CTyokusen(const CDPoint& p1, const CDPoint& p2);
    CTyokusen(double x1, double x2, double y1, double y2) : m_dX1(x1), m_dX2(x2), m_dY1(y1), m_dY2(y2) {}
    virtual ~CTyokusen() = default;

    // slope = (y2 - y1) / (x2 - x1), intercept = y1 - slope·x1. Callers pass lines whose x differ.
    void GetKatamukiSeppen(double* slope, double* intercept) const;

    double m_dX1 = 0.0;
    double m_dX2 = 0.0;
    double m_dY1 = 0.0;
    double m_dY2 = 0.0;
};
