// Slope-frame reference data, kept in "dvkHan.sti": ten standard frame cross-sections (width,
// height and effective height in mm) and two tables of ten named unit weights (tf/m³ and kN/m³),
// table 0 for frame materials and table 1 for filling materials. Missing values are -9.0e32.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <array>

class CArchive;
class QWidget;

// One standard frame cross-section.
class CDataSunpou {
public:
    virtual ~CDataSunpou() = default;
    void Set(double width, double height, double effHeight, const QString& name);
    void Copy(const CDataSunpou& other) { *this = other; }
    void Serialize(CArchive& ar);

    double m_dWidth = DVK_NODATA;     // mm
    double m_dHeight = DVK_NODATA;    // mm
    double m_dEffHeight = DVK_NODATA; // mm
    QString m_strName;
};

// One named unit weight, in gravitational (tf/m³) and SI (kN/m³) units.
class CDataJuuryo {
public:
    virtual ~CDataJuuryo() = default;
    void Set(const QString& name, double tf, double kN);
    void Copy(const CDataJuuryo& other) { *this = other; }
    void Serialize(CArchive& ar);

    QString m_strName;
    double m_dTf = DVK_NODATA; // tf/m³
    double m_dKN = DVK_NODATA; // kN/m³
};

class CHanSettei {
public:
    static constexpr int kCount = 10;
    static constexpr int kVersion = 100;
    static const char* const kMagic;

    CHanSettei();
    virtual ~CHanSettei() = default;

    void SetDefault();
    void SetDefaultSections();
    void SetDefaultWeights(int table);
    // Storing writes the whole file. Loading refuses a file of another kind with the format
    // message (FALSE, nothing changed); a file that ends early throws CArchiveException and also
    // leaves this object as it was.
    BOOL Serialize(CArchive& ar);
    void Copy(const CHanSettei& other);
    // Stores the whole object into the file, replacing it in one step (its folder is created).
    BOOL WriteFile(const QString& path);
    // The editors of the sections and of one unit-weight table (0 frame, 1 filling materials) on
    // this object; IDOK when the user confirmed (HanSetteiDlg.cpp).
    int ShowSunpouDlg(QWidget* parent = nullptr);
    int ShowJuuryoDlg(int table, QWidget* parent = nullptr);

    std::array<CDataSunpou, kCount> m_aSunpou;
    std::array<std::array<CDataJuuryo, kCount>, 2> m_aJuuryo;
};
