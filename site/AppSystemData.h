// CAppSystemData: the system settings of the installation, kept in "SystemData.pxm" (XML, root
// "Merolith_SYSTEM", values under "APP_PROPERTY"): the calculation conditions every new site
// starts with (unit weight of water γw in kN/m³, the gal value of seismic coefficient 1.0 and four
// switches) and the folders the file dialogs used last.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

class CAppSystemData {
public:
    CAppSystemData();

    // The six calculation values back to their defaults; the folders stay.
    void SetDefault();

    // The file this record reads and writes, and the read-only copy read in its place while the
    // file does not exist yet (the shipped defaults).
    void SetPath(const QString& path) { m_strPath = path; }
    const QString& GetPath() const { return m_strPath; }
    void SetDefaultsPath(const QString& path) { m_strDefaultsPath = path; }

    // Hands the six calculation values to the data-model library as the defaults of new sites.
    void ApplyToLibrary() const;

    // Reads the file (empty path: the record's own). A file that cannot be opened is written with
    // the current values; a file without the root element, or not well-formed, changes nothing.
    void Load(const QString& path = {});
    // Writes the whole file (empty path: the record's own), replacing it in one step.
    BOOL Save(const QString& path = {}) const;

    double m_dGanmaW;  // unit weight of water γw
    int m_bNU0;        // 1: N − U < 0 taken as 0 in the Fellenius methods
    int m_bFitWtoG;    // 1: a raised water level is fitted to the topography
    int m_bHMax;       // 1: h of C = h/10 is the greatest layer thickness, 0 the mean
    double m_dGalUnit; // gal value of the seismic coefficient 1.0
    int m_bKyMinusTo0; // 1: a yield seismic coefficient Ky < 0 is taken as 0
    QString m_strLastData;
    QString m_strLastImport;
    QString m_strLastExport;
    QString m_strLastWork;
    QString m_strDefaultCad;

private:
    QString m_strPath;
    QString m_strDefaultsPath;
};
