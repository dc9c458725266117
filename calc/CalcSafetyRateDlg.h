// The detail dialog of one calculated slip surface: the case computed again with its method, its set
// and calculated values (Fs, p.Fs, Pr, the back-calculated strength and the sums over the slices) of
// the ordinary and the seismic state, and the slice-division and effective-resistance diagrams.
// Modes: ordinary (SetData), ponding (SetTansuiData: the slices of the rising or falling water
// level), seepage flow (m_bSeepage: the ordinary column is the rainfall state) and residential land
// (SetTakuchiData with m_bTakuchi: the seismic state of the residential-land method about the active
// result's centre; the case's Kh and method are switched only for each computation).
// The dialog is read-only; the copy buttons put tab-separated texts on the clipboard.
// Everything is reachable without running it: InitDialog, SelectPage, OnCopyValues, OnCopySliceInfo,
// ValuesText, SliceInfoText and DrawDiagram.
#pragma once

#include "ResultDetailDlg.h"

#include "DvkTypes.h"

class CCalcDriver;
class CSliceList;
class CTakuchiData;
class CTansuiData;

class CCalcSafetyRateDlg : public CResultDetailDlg {
    Q_OBJECT
public:
    enum { IDD = 185 };

    explicit CCalcSafetyRateDlg(QWidget* parent = nullptr);
    ~CCalcSafetyRateDlg() override;

    void SetData(CCase* pCase, CConditionList* pList);
    void SetTansuiData(CTansuiData* data, bool falling);
    void SetTakuchiData(CTakuchiData* data);

    bool m_bSeepage = false;
    bool m_bTakuchi = false;

    void InitDialog() override;

    QString ValuesText() override;
    QString SliceInfoText() override;

    // Values of one computation of the case.
    struct Values {
        double FsN = DVK_NODATA, FsQ = DVK_NODATA, PrN = DVK_NODATA, PrQ = DVK_NODATA;
        double C = DVK_NODATA, phi = DVK_NODATA, tanPhi = DVK_NODATA;
    };

protected:
    bool IsStateButtonMode() const override;
    void DrawGraph(CSliceRuGraph& graph, CCalcDriver& drv) override;

private:
    bool IsTakuchiMode() const;
    // Builds the slices of the mode into list (driver with SetDataPtr and CreateCalc).
    void BuildSlices(CSliceList& list);
    // One computation: Fs and Pr (KeisanFs in the residential-land mode) and the strength.
    void Compute(CCalcDriver& drv, CSliceList& list, Values& v);
    std::vector<CResultRow> OrdinaryRows(const CSliceList& list, const Values& v) const;
    std::vector<CResultRow> TakuchiRows(const CSliceList& list, const Values& v) const;
    // The value rows of the mode, computed anew.
    std::vector<CResultRow> ComputeRows();
    void FillValueGrid();
    void FillTakuchiValueGrid();
    QString StandardSliceText();
    QString FreeWaterSliceText();
    QString TakuchiSliceText();

    int m_nSavedRound = 0;
    bool m_bInit = false;
    CTansuiData* m_pTansuiData = nullptr;
    bool m_bTansuiDown = false;
    CTakuchiData* m_pTakuchiData = nullptr;
};

// Puts the case's Kh and calculation kind back when a residential-land computation ends, whatever
// way it ends: the constructor sets Kh to the data's seismic coefficient (when it has one), the kind
// to the residential-land method and the driver's moment centre to the active result's centre.
class CTakuchiCaseSwitch {
public:
    CTakuchiCaseSwitch(CCase* pCase, const CTakuchiData* data, CCalcDriver* drv);
    ~CTakuchiCaseSwitch();
    CTakuchiCaseSwitch(const CTakuchiCaseSwitch&) = delete;
    CTakuchiCaseSwitch& operator=(const CTakuchiCaseSwitch&) = delete;

private:
    CCase* m_pCase;
    double m_dKh;
    int m_nKind;
};
