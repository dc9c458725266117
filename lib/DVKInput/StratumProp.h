// CStratumProp: the soil constants of one stratum (unit weights kN/m3 in SI or tf/m3, cohesion
// kN/m2 or tf/m2, friction angle in degrees, strength-increase coefficient k with base elevation H
// in m: C(z) = C + k (H - z) when the increase is considered), with its seepage and unsaturated
// values. CGeologyArray: the reference table of soils that the property dialog picks from (SI
// values: gamma in kN/m3, C in kN/m2, phi in degrees).
#pragma once

#include "DvkInputTypes.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;

class CStratumProp {
public:
    struct SAU_TOKUSEI {
        double a = 0.0;
        double b = 0.0;
    };

    QString m_strName;     // stratum name
    QString m_strSoilName; // soil (geology) name
    COLORREF m_color = RGB(180, 180, 180);
    double m_dGammaSat = DVK_NODATA;
    double m_dGammaT = DVK_NODATA;
    double m_dFai = DVK_NODATA;       // phi, degrees
    double m_dC = DVK_NODATA;         // C (C0 when the strength increase is considered)
    double m_dC2 = DVK_NODATA;        // second cohesion value, kept equal to C by the property editor
    int m_bUseCoef = 0;               // strength increase considered
    double m_dK = DVK_NODATA;         // strength-increase coefficient
    double m_dH = DVK_NODATA;         // base elevation, m
    double m_dResidualU = DVK_NODATA; // pore-pressure residual ratio, %
    int m_bFillLayer = 0;             // fill layer (deformation option)
    // Newmark strengths
    double m_dPeakC = DVK_NODATA, m_dPeakFai = DVK_NODATA;
    double m_dResC = DVK_NODATA, m_dResFai = DVK_NODATA;
    // seepage
    double m_dKx = DVK_NODATA, m_dKy = DVK_NODATA, m_dSs = DVK_NODATA;
    double m_dMeshX = DVK_NODATA, m_dMeshY = DVK_NODATA;
    QString m_strSauName; // unsaturated characteristic, empty = none
    int m_nSauType = 0;   // chooses curve sets 2t and 2t+1
    std::vector<std::vector<SAU_TOKUSEI>> m_aSauTokusei;
    // drainage layer
    QString m_strDrainName, m_strDrainGeoName;
    int m_bDrainUse = 0;
    double m_dDrainX0 = DVK_NODATA, m_dDrainY0 = DVK_NODATA, m_dDrainX1 = DVK_NODATA, m_dDrainY1 = DVK_NODATA;
    double m_dDrainWidth = DVK_NODATA;

    void SetStraProp_BasicSet(const QString& name, COLORREF colour);
    void Copy(const CStratumProp& src) { *this = src; }
    int GetSauTokuseiSize(int set) const;
    SAU_TOKUSEI GetSauTokuseiData(int set, int row) const;

    // The 64-byte word view of the CAD interface: colour, gamma_sat, gamma_t, phi, C, k, H, second
    // cohesion (double), strength increase (int32), little-endian.
    std::array<uint8_t, 64> GetWords() const;
    void SetWords(const std::array<uint8_t, 64>& w);

    // Multiplies (toSI) or divides the force and unit-weight values by coef.
    void ConvertUnit(bool toSI, double coef);

    void Serialize(CArchive& ar);
};

class CGeologyArray {
public:
    struct Entry {
        QString m_strName;
        double m_dGammaT = DVK_NODATA;
        double m_dGammaSat = DVK_NODATA;
        double m_dFai = DVK_NODATA;
        double m_dC = DVK_NODATA;
    };

    int GetSize() const { return static_cast<int>(m_aEntries.size()); }
    Entry* GetAt(int i) { return i >= 0 && i < GetSize() ? &m_aEntries[i] : nullptr; }
    void Add(const Entry& e) { m_aEntries.push_back(e); }
    void RemoveAt(int i);
    void RemoveAll() { m_aEntries.clear(); }
    // The shipped table.
    void SetDefault();

    // Reads the user's table ("geology.xml" in the program's XDG config folder), else the shipped
    // default table. 1 when the user's file was read.
    int ReadData();
    // Writes the table to the user's file (atomically). 1/0.
    int WriteData() const;
    int ReadFile(const QString& path);
    int WriteFile(const QString& path) const;
    static QString DataFilePath();

private:
    std::vector<Entry> m_aEntries;
};

extern CGeologyArray* g_pGeologyArray;
