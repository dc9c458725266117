// The detail dialog of one result of the anchor check: the case computed again (Fs, p.Fs and Pr of
// both states, the sums over the slices), the safety factor with the anchors of the anchor driver's
// current record, the slice-division and effective-resistance diagrams and the two copy buttons.
// Read-only: neither the case nor the anchor data change.
#pragma once

#include "ResultDetailDlg.h"

class CAnchorDriver;
class CRepMeshPoint;

class CCalcSafetyRateAnchorDlg : public CResultDetailDlg {
    Q_OBJECT
public:
    enum { IDD = 370 };

    explicit CCalcSafetyRateAnchorDlg(QWidget* parent = nullptr);
    ~CCalcSafetyRateAnchorDlg() override;

    // driver may be null.
    void SetData(CCase* pCase, CConditionList* pList, CAnchorDriver* driver);

    void InitDialog() override;

    QString ValuesText() override;
    QString SliceInfoText() override;

    // The record with the anchor safety factors: the current mesh point of a repeated-arc case, else
    // the current result; null without a driver or a record.
    const CRepMeshPoint* AnchorRecord() const;

private:
    std::vector<CResultRow> Rows();
    void FillValueGrid();

    CAnchorDriver* m_pAnchorDriver = nullptr;
};
