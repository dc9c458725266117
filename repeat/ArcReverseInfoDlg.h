// CCalcArcReverseInfoDlg: the detail "詳細情報" of one back-calculated arc: the assumed and obtained
// safety factors, the decided slip-surface strength, the totals of the arc's slices and the
// back-calculated values, with a clipboard copy. The caller has made the arc the case copy's slip
// surface, marked the strata for back-calculation and put the decided C and phi into the case copy.
#pragma once

#include <DvkTypes.h>

#include <QtWidgets/QDialog>

class CArcCase;
class CCase;
class CConditionList;
class CRepMeshPoint;
class CSpreadSheet7;

class CCalcArcReverseInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCalcArcReverseInfoDlg(QWidget* parent = nullptr);
    void SetSIUnit(BOOL si) { m_bSIUnit = si; }
    void SetData(CCase* caseCopy, CConditionList* list, CArcCase* arcCase, const CRepMeshPoint* result);
    void OnInitDialog();
    int DoModal();
    void OnCopyToClipboard();
    QString ClipboardText() const;
    CSpreadSheet7* Grid() const { return m_pGrid; }

private:
    CSpreadSheet7* m_pGrid = nullptr;
    BOOL m_bSIUnit = FALSE;
    int m_nQuake = 0;
    double m_dFs0 = DVK_NODATA, m_dFs = DVK_NODATA;
    double m_dC = DVK_NODATA, m_dPhi = DVK_NODATA, m_dTanPhi = DVK_NODATA;
    double m_dC0 = DVK_NODATA, m_dPhi0 = DVK_NODATA, m_dTanPhi0 = DVK_NODATA;
    double m_dTotalL = DVK_NODATA, m_dTotalA = DVK_NODATA, m_dTotalT = DVK_NODATA, m_dTotalS = DVK_NODATA,
           m_dTotalN = DVK_NODATA, m_dTotalU = DVK_NODATA;
};
