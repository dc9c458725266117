// CCalcWeakSoilDlg: the soft-ground crack search "軟弱地盤における盛土亀裂": the repeated-arc search of
// an embankment on soft ground whose body is cut by a crack (a depth below the ground or a crack-depth
// line), run with the arc case in its crack mode. It is modeless: the view creates it (new, SetData,
// SetSIUnit, CheckCalcData, Create) and keeps it open beside the section; its crack settings come from
// the library's modeless crack dialog, which takes points clicked in the view. Closing it sends
// UWM_WEAKSOIL_CLOSED to the view, which stores the results and deletes the dialog later.
#pragma once

#include "CalcRepeatedArcDlg.h"

#include "RepeatCaseDlgs.h"

#include <QtCore/QPointer>

class CCalcWeakSoilDlg : public CCalcRepeatedArcDlg {
    Q_OBJECT
public:
    explicit CCalcWeakSoilDlg(QWidget* parent = nullptr);
    ~CCalcWeakSoilDlg() override;

    // The 13 columns of the result grid.
    static const std::vector<RepGridColumn>& Columns();

    // Fills the controls and shows the dialog.
    void Create();
    // The crack's depth or line; the first failure shows its message and gives false.
    bool CheckCrackData();
    bool CheckBeforeSearch() override { return CheckCalcData() && CheckCrackData(); }
    QString GetCrackText() const override;

    void OnCrack() override;
    // The crack dialog closed (accepted: 1 when its settings were taken).
    void OnWeakStratumClosed(int accepted);
    // A point picked in the view; true when the open crack dialog took it.
    bool OnViewLButtonDown(double x, double y);
    CRepeatWeakStratumDlg* CrackDialog() const { return m_pCrackDlg; }

    // The close button, Esc and the close box.
    void reject() override;

protected:
    void StepAside(bool away) override;

private:
    QPointer<CRepeatWeakStratumDlg> m_pCrackDlg;
};
