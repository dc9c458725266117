// Residential-land method (moment form of the slice method about the centre O of a trial circle):
// Fs = MR / MD, with MR the total resisting moment and MD the total sliding moment (kN·m/m) of the
// circle centred at (XO, YO) (m). CTakuchiData keeps the results in entry order, the active one,
// the seismic coefficient that replaces Kh, and the print items. Missing values are -9.0e32.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CCase;
class CConditionList;
class CPlanTrialRunner;
struct CCalcParams;

class CTakuchiResult {
public:
    void SerialBody(CArchive& ar);
    bool operator==(const CTakuchiResult&) const = default;

    // XO and YO come first: the calculation driver takes them as its centre point.
    double m_dXO = DVK_NODATA, m_dYO = DVK_NODATA;
    double m_dFs = DVK_NODATA, m_dMR = DVK_NODATA, m_dMD = DVK_NODATA;
};

class CTakuchiData {
public:
    static constexpr int kPrintItems = 11; // items 0-9 and item 10, the case name in the page heads

    CTakuchiData() = default;
    CTakuchiData(const CTakuchiData& o) { *this = o; }
    CTakuchiData& operator=(const CTakuchiData& o);
    bool operator==(const CTakuchiData& o) const;

    void SerialBody(CArchive& ar);
    // The centre inputs: mode, entered points and grid.
    void SerialCentres(CArchive& ar);

    int GetResultCount() const { return static_cast<int>(m_aResult.size()); }
    CTakuchiResult* GetResult(int i) const;
    void AddResult(std::unique_ptr<CTakuchiResult> res);
    void ClearResult();
    // The active result (index -1) or result i; null when there is none.
    CTakuchiResult* GetActiveRes(int i = -1) const;
    int GetActiveIndex() const { return m_nActive; }
    void SetActiveIndex(int i) { m_nActive = (i >= 0 && i < GetResultCount()) ? i : -1; }

    // Sets up a calculation of the active result: the residential-land kind, Kh := the seismic
    // coefficient (when present) and the moment centre := (XO, YO). 0 (nothing changed) without an
    // active result.
    int ApplyToParams(CCalcParams& params) const;

    double GetSeismicCoef() const { return m_dSeismicCoef; }
    void SetSeismicCoef(double kh) { m_dSeismicCoef = kh; }

    // The centres of a calculation (method 23): entered points, or a grid x = xmin + i·dx (≤ xmax) by
    // y = ymin + j·dy (≤ ymax), x outer. Saved by SerialCentres (a block of its own layout).
    struct SCentre {
        double x = DVK_NODATA, y = DVK_NODATA;
        bool operator==(const SCentre&) const = default;
    };
    int m_nCentreMode = 0; // 0 entered points, 1 grid
    std::vector<SCentre> m_aCentres;
    std::array<double, 6> m_dGrid{DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA};
    // The centres of the current mode; empty with the refusal's text in error.
    std::vector<SCentre> Centres(QString& error) const;

    // Method 23 on the runner's case model (its specified slip surface): for every centre, in order,
    // the residential-land kind in the seismic state with Kh := the seismic coefficient (the case's Kh
    // when the coefficient is missing) about that centre gives Fs, MR and MD; a centre whose moments
    // cannot be computed keeps its row with missing values. The results replace the list and the
    // least Fs becomes the active result. Returns empty on success, else the refusal's text (the data
    // unchanged; a cancel through progress answers CPlanTrialRunner::Cancelled()).
    using Progress = std::function<bool(int done, int total)>;
    QString Calculate(const CPlanTrialRunner& runner, const Progress& progress = {});
    // The index of the least Fs of the list, -1 when no result has one.
    int LeastFsIndex() const;

    int IsPrint(int item) const { return item >= 0 && item < kPrintItems ? m_nPrint[item] : 0; }
    void SetPrint(int item, int on) {
        if (item >= 0 && item < kPrintItems)
            m_nPrint[item] = on ? 1 : 0;
    }

    // Run-time links (not saved): the case and the condition list of the calculation.
    CCase* m_pCase = nullptr;
    CConditionList* m_pConditionList = nullptr;

private:
    std::vector<std::unique_ptr<CTakuchiResult>> m_aResult;
    int m_nActive = -1;
    double m_dSeismicCoef = DVK_NODATA;
    std::array<int, kPrintItems> m_nPrint{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};
