// CSaftyDanmenDlg ("安全率フローの設定"): the safety-factor flow of the site: the ordered steps of
// the multi-section safety-section sheet, each bound to a registered result (picked with the result
// picker), the comment beside the arrow leading to each step and an optional closing remark step.
// "断面表示" ends with IDOK and the caller shows the sheet; "閉じる" ends with IDCANCEL.
//
// The set is changed in place: a pick and a new flow count at once, the comments with the flow
// count and on "断面表示", the remark step on "断面表示". Every change marks the site modified, since
// the set is saved with the site.
#pragma once

#include <QtWidgets/QDialog>

class CCalcResArray;
class CCase;
class CConditionList;
class CSaftyDanmen;
class CSpreadSheet7;
class CZ_Edit;
class QCheckBox;
class QLabel;
struct sKaiseki;

class CSaftyDanmenDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 328,
        IDC_FLOW_COUNT = 1437,
        IDC_FLOW_GRID = 1438,
        IDC_REMARK = 1439,
        IDC_REMARK_GRID = 1436,
        IDC_PICTURE_PLAIN = 1441,
        IDC_PICTURE_REMARK = 1442
    };

    explicit CSaftyDanmenDlg(QWidget* parent = nullptr);

    // Stores the three objects and binds the steps to the results; returns the number of steps.
    int SetData(CCalcResArray* results, CSaftyDanmen* set, CConditionList* list);
    void OnInitDialog();
    int DoModal();

    // Events.
    void OnFlowGridButton(long col, long row, short state);
    void OnFlowCountChanged();
    void OnRemarkCheck();
    void OnOK();

    CSpreadSheet7* FlowGrid() const { return m_pFlowGrid; }
    CSpreadSheet7* RemarkGrid() const { return m_pRemarkGrid; }
    CZ_Edit* FlowCountEdit() const { return m_pCount; }
    QCheckBox* RemarkCheck() const { return m_pRemark; }
    QLabel* PlainPicture() const { return m_pPlain; }
    QLabel* RemarkPicture() const { return m_pWithRemark; }
    // The safety-section set is saved with the site: its changes mark the main frame's site modified.
    static void MarkSiteModified();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindResults();
    void UpdateFlowData(bool save);
    void UpdateFlowRows(bool save);
    void SetFlowRow(long row, const sKaiseki& step);
    void EnableRemarkGrid();
    void MarkModified();

    CCalcResArray* m_pResults = nullptr;
    CSaftyDanmen* m_pSet = nullptr;
    CConditionList* m_pConditionList = nullptr;
    int m_bRemark = 0;
    CZ_Edit* m_pCount = nullptr;
    CSpreadSheet7* m_pFlowGrid = nullptr;
    CSpreadSheet7* m_pRemarkGrid = nullptr;
    QCheckBox* m_pRemark = nullptr;
    QLabel* m_pPlain = nullptr;
    QLabel* m_pWithRemark = nullptr;
};
