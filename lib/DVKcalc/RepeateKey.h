// CRepeateKey: the search key of a case's repeated-arc searches: seismic mode, formula, pore pressure,
// seismic coefficient Kh, planned safety factors, the X/Y ranges the arcs must keep to, the display
// filters of the result list, the drawing style, the contour kind, the back-calculation mode and the
// graph keys (the crack settings of the searches are the arc case's). Plain value object (copyable); lengths
// in m, forces in kN/m (or tf/m).
#pragma once

#include "RepeatGeometry.h"

#include <DvkTypes.h>

#include <QtCore/QString>

#include <cstdint>

class CArchive;
class CRepMeshPoint;

// One display filter: a value range that a result must lie in while the filter is on.
struct CRepFilter {
    int bOn = 0;
    double dMin = DVK_NODATA;
    double dMax = DVK_NODATA;
    bool Passes(double v) const;
};

class CRepeateKey {
public:
    // Formula ids: 0 "Fellenius法", 2 "修正Fellenius法", 7 "チェボタリオフ法", 8
    // "修正Fellenius法(道路土工式)", 9 "Fellenius法(土地改良基準)".
    int m_nFormula = 2;
    int m_nPoreWater = 1; // 0 pore pressure ignored, 1 considered
    int m_nQuake = 0;     // 0 ordinary, 1 ordinary and seismic, 2 seismic only
    double m_dKh = 0.0;
    double m_dPlanFsN = DVK_NODATA; // planned Fs, ordinary and seismic
    double m_dPlanFsQ = DVK_NODATA;
    double m_dAssumedFs = 1.0; // assumed Fs of the back-calculation
    int m_nChebo = 0;          // formula 7: impounded-water elevation given
    double m_dCheboElev = DVK_NODATA;
    int m_nContourKind = 0; // 0 least-Fs contours, 1 greatest-Pr contours, other none
    // Display style of the results in the view: 0 centre mesh with typical values and contours, 1 centre
    // mesh and the shown arcs, 2 the marked arc alone, 3 as 0 with the shown arcs as well.
    int m_nStyle = 0;
    enum { styleTypical = 0, styleArcs = 1, styleMarked = 2, styleTypicalArcs = 3 };
    // Styles 0 and 3 show the typical values, which the owner refreshes when the style changes.
    bool IsTypicalStyle() const { return m_nStyle == styleTypical || m_nStyle == styleTypicalArcs; }

    // X/Y ranges of the arcs (arc ends within X, the whole arc within Y).
    int m_bRangeX = 0;
    double m_dRangeXs = DVK_NODATA, m_dRangeXe = DVK_NODATA;
    int m_bRangeY = 0;
    double m_dRangeYs = DVK_NODATA, m_dRangeYe = DVK_NODATA;

    // Display filters of the result list.
    CRepFilter m_fFs, m_fPr, m_fT, m_fDepth, m_fC0, m_fFai0;
    int m_bNoOverhang = 0; // "ｵｰﾊﾞｰﾊﾝｸﾞ除外": arcs whose ends leave the ground's x range
    int m_bNoAbnormal = 0; // "異常値除外": Fs outside (0, 100000) or |Pr| >= 100000

    // Back-calculation.
    int m_nBackCalc = 0; // copied from the arc case
    int m_nCFaiMode = 0; // 0 C registered, 1 phi registered
    double m_dRefC = DVK_NODATA, m_dRefFai = DVK_NODATA;

    // Graph keys (value keys of CRepMeshPoint) and the current preset.
    int m_nGraphX = 1, m_nGraphY = 2, m_nGraphSize = 4, m_nGraphColor = 4, m_nPreset = 0;
    double m_dColorMin = 0.8, m_dColorMax = 1.6; // value range of the colour scale

    // Two values handed to the case copy of a marked arc.
    double m_dValue1 = DVK_NODATA, m_dValue2 = DVK_NODATA;

    int GetQuake() const { return m_nQuake; }
    void SetQuake(int q) { m_nQuake = q; }
    // Seismic values decide the typical value and the critical arc only in the seismic-only mode.
    bool IsSeismicTarget() const { return m_nQuake == 2; }

    // A search dialog's use of the key. ParameterCleaning(slot, results) at the start: results -1 (plain
    // arcs, which carry no back-calculated values) switches the C(phi=0) and phi(C=0) filters off, as they
    // would hide every arc; results 1 (back-calculated arcs) keeps them. ParameterKeeping(slot) at the end
    // brings the switched-off filters back with their ranges and keeps everything else as the dialog left
    // it; it does nothing when no cleaning is outstanding. The slot (0) names the dialog; a second
    // cleaning before the keeping keeps the first saved state. See CRepeateKeyScope.
    void ParameterCleaning(int slot, int results);
    void ParameterKeeping(int slot);
    bool IsParameterCleaned() const { return m_nCleanedSlot >= 0; }

    void SetNoFilter();
    bool Passes(const CRepMeshPoint& p, double groundLeft, double groundRight) const;

    QString GetHyouji_Fs() const;
    QString GetHyouji_Pr() const;
    QString GetHyouji_T() const;
    QString GetHyouji_Depth() const;
    QString GetHyouji_C0() const;
    QString GetHyouji_Fai0() const;
    QString GetHyoujiRangeXY() const;

    QString GetPrintMoji_Fs() const;
    QString GetPrintMoji_AncFs() const;
    QString GetPrintMoji_Pr() const;
    QString GetPrintMoji_T() const;
    QString GetPrintMoji_Depth() const;
    QString GetPrintMoji_C0() const;
    QString GetPrintMoji_Fai0() const;
    QString GetPrintMoji_Ky() const;

    // Colour of a value on the graph's scale, 0x00BBGGRR: blue at the range's low end to red at its top.
    uint32_t GetColor(double v) const;

    void Serialize(CArchive& ar);

private:
    // The filters the cleaning switched off, kept for the keeping (not stored in the site file).
    int m_nCleanedSlot = -1;
    bool m_bFiltersCleaned = false;
    CRepFilter m_savedC0, m_savedFai0;
};

// A search dialog's hold on its key: cleans it on construction and keeps it on destruction, so the key
// comes back even when the dialog never opens (a readiness check that fails before it is shown). A
// dialog that ends its use earlier calls Keep; the destructor then does nothing.
class CRepeateKeyScope {
public:
    CRepeateKeyScope(CRepeateKey* key, int slot, int results) : m_pKey(key), m_nSlot(slot) {
        if (m_pKey)
            m_pKey->ParameterCleaning(slot, results);
    }
    ~CRepeateKeyScope() { Keep(); }
    CRepeateKeyScope(const CRepeateKeyScope&) = delete;
    CRepeateKeyScope& operator=(const CRepeateKeyScope&) = delete;
    void Keep() {
        if (m_pKey)
            m_pKey->ParameterKeeping(m_nSlot);
        m_pKey = nullptr;
    }

private:
    CRepeateKey* m_pKey;
    int m_nSlot;
};
