// CCalcArcTansuiInfoDlg: the list "繰り返し円弧一覧" of every arc computed for one water level of an
// impounded-water calculation. The grid (the plain search's columns) sorts by any column (the display
// column by the display flag: shown arcs first or last), switches arcs on and off, marks the cursor arc
// in the view, registers it as a slip surface, opens its detail (rising levels) and asks the view to
// print it. While the dialog is open the level's arcs are the arc case's result list, so that the view
// draws them; the list is emptied when the dialog goes.
#pragma once

#include "RepeatResultDlg.h"

class CArcCase;
class CCase;
class CCmdTarget;
class CConditionList;
class CTansui;
class CTansuiArc;
class QPushButton;

class CCalcArcTansuiInfoDlg : public CRepeatResultDlg {
    Q_OBJECT
public:
    explicit CCalcArcTansuiInfoDlg(QWidget* parent = nullptr);
    ~CCalcArcTansuiInfoDlg() override;

    // arcs: the caller's list of the level's arcs (sorted in place); direction 0 rising, 1 falling.
    void SetData(BOOL si, BOOL quake, int direction, std::vector<CRepMeshPoint*>* arcs, CTansui* level,
                 CTansuiArc* tansui, CCase* caseCopy, CConditionList* list, CArcCase* arcCase);
    void SetView(QWidget* view, CCmdTarget* target);
    void OnInitDialog();
    int DoModal();

    void OnRegisterSlipFace();
    void OnDetail();
    void OnPrint();
    void OnCopyToClipboard();
    QString ClipboardText() const;
    // The case copy takes the cursor arc as its slip surface and the level's water state; false without
    // a cursor arc.
    bool PrepareCaseForArc();

    QPushButton* Button(const char* name) const;
    const std::vector<CRepMeshPoint*>* GetResults() const { return m_pResults; }
    void SortResults(int key, bool descending) override;

protected:
    int Quake() const override { return m_bQuake ? 1 : 0; }
    void RepaintView() override;

private:
    void UpdateControls();

    BOOL m_bQuake = FALSE;
    int m_nDirection = 0;
    CTansui* m_pLevel = nullptr;
    CTansuiArc* m_pTansuiArc = nullptr;
    CCase* m_pCase = nullptr;
    CConditionList* m_pCondList = nullptr;
    CArcCase* m_pArcCase = nullptr;
    QWidget* m_pView = nullptr;
    CCmdTarget* m_pTarget = nullptr;
};
