// The reservoir-landslide parameter study: its comma-separated parameter file (site header and values
// on lines 1-2, row header on line 3, one simplified cross-section per following line), the rows with
// their results and impounded-water trials, the result file of the same layout and the detail files.
// Lengths and elevations in m, unit weights kN/m3, C kN/m2, phi degrees; files in code page 932.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <vector>

// Missing value of the parameter file.
constexpr double kBatchMissing = -9999.0;

// Splits at every separator: the text between separators and the remainder after the last one (a
// trailing separator gives a last empty piece). An empty line gives no piece.
void SplitCsvLine(const QString& line, QChar sep, QStringList& out);

// "0" for 0, "" for the missing value -9999, otherwise v rounded half away from zero to digits decimals.
QString FormatBatchValue(double v, int digits);

// A comma-separated text file read by header names.
class csvLoader {
public:
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr int kMaxRows = 1000000;
    // Integer fields (types, flags, counts) lie within plus or minus this.
    static constexpr int kMaxInt = 1000000;

    // Drops skip lines, reads the header line and then up to maxRows rows (-1 all); empty lines are
    // dropped. 1, or 0 when the file cannot be opened or is too large.
    int Load(const QString& path, int skip, int maxRows);
    void Clear();
    int GetRowCount() const { return static_cast<int>(m_aRows.size()); }
    // Column index of a header name, -1 when the header lacks it.
    int GetColumn(const QString& name) const { return m_columns.value(name, -1); }
    // The field; empty for a row or column that does not exist.
    QString GetString(int row, const QString& name) const;
    // Empty or "-" (or not a number): -9999.0 for reals, 0 for integers.
    double GetDouble(int row, const QString& name) const;
    // A number beyond kMaxInt reads 0 and sets *pInRange false.
    int GetInt(int row, const QString& name, bool* pInRange = nullptr) const;
    // The row's line number in the file (from 1).
    int GetLineNumber(int row) const { return row >= 0 && row < GetRowCount() ? m_aLines[row] : 0; }

private:
    QHash<QString, int> m_columns;
    std::vector<QStringList> m_aRows;
    std::vector<int> m_aLines;
};

// One trial of the impounded-water study: water level, Fs, Pr, R, D.
struct CTansuiTrialResult {
    double dWL = kBatchMissing, dFs = kBatchMissing, dPr = kBatchMissing, dR = kBatchMissing,
           dD = kBatchMissing;
};

class CTansuiBatchRow {
public:
    QPointF ptLeft, ptRight;
    std::array<double, 8> aDesc{}; // ground a length, a/b/c angles; slide a length, a/b/c angles
    std::array<QPointF, 4> aGround, aSlide;
    const std::array<QPointF, 5>* pWater = nullptr; // the site's water points
    double dMaxDepth = kBatchMissing;
    double dDepth = kBatchMissing, dC = kBatchMissing, dTanFai = kBatchMissing, dFai = kBatchMissing;
    double dR = kBatchMissing, dD = kBatchMissing;
    int bValid = 0;
    std::vector<CTansuiTrialResult> aUp, aDown;

    // Least Fs and greatest Pr over both trial lists; -9999 when a list is empty.
    double GetMinFs() const;
    double GetMaxPr() const;
    // The eight descriptive values times 10, cut toward zero, "%+04d" each, and ".csv".
    QString GetDetailFileName() const;
    bool HasBothResults() const { return !aUp.empty() && !aDown.empty(); }
};

class CTansuiBatchParams {
public:
    static const QStringList& SiteHeader();
    static const QStringList& RowHeader();

    void SetDefaults();
    // 1 read; 0 when the file cannot be read, lacks a needed column or holds a value out of range
    // (GetError names the line and column).
    int ReadCsv(const QString& path);
    // "<base>_result.csv" beside the parameter file.
    static QString MakeResultPath(const QString& path);
    // The folder "<base>_result" beside the result file.
    static QString MakeDetailFolder(const QString& resultPath);
    // Writes the result file and the detail file of every row with both trial lists. 1, or 0 when a
    // file cannot be written.
    int WriteResults(const QString& resultPath) const;
    QString GetError() const { return m_strError; }

    double dObjectiveFs = kBatchMissing;
    int nDepthType = 0; // file value - 1: 0 means greatest thickness
    double dMaxC = kBatchMissing;
    int nReverseSuibotu = 0;
    double dReverseWL = kBatchMissing;
    double dPfs = kBatchMissing;
    double dGammaT = kBatchMissing, dGammaSat = kBatchMissing;
    int nTansuiRange = 0;
    double dTansuiHi = kBatchMissing, dTansuiLow = kBatchMissing, dTansuiPitch = kBatchMissing;
    int nZanryuritu = 0;
    int nRoundFs = 0;
    QPointF ptLeft, ptRight;
    std::array<QPointF, 5> aWater;
    int nCurrent = -1;
    std::vector<CTansuiBatchRow> aRows;

private:
    QString m_strError;
};
