// CAncOptionDlg: the dialog of the anchor option (method 22). It takes the anchor plan of the anchor
// works form (the same anchors, forces and design values) with the check mode (anchor check,
// installation order, construction steps of a cut) and runs the check on the current case: a
// specified slip, or every arc of the arc case's last search. The grid lists the steps with the Fs
// without and with the anchors and the judgement; "印刷" and "Word出力" send the print request of the
// anchor report. Closing tells the view with UWM_CLOSE_ANC_OPTION.
#pragma once

#include "WaterKickUpDlgs.h"

#include <QtCore/QPointer>

class CArcCase;
class CConditionList;

class CAncOptionDlg : public CAnchorWorksDlg {
public:
    CAncOptionDlg(CTaisakukou* works, CCmdTarget* view, CConditionList* list, CArcCase* arcCase);
    ~CAncOptionDlg() override;
    QComboBox* m_pMode = nullptr; // 0 anchor check (19), 1 installation order (20), 2 construction steps (21)

protected:
    void BuildForm(QGridLayout* form) override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;

private:
    QPointer<QWidget> m_pViewWidget;
    CConditionList* m_pList;
    CArcCase* m_pArcCase;
};

// Registers the dialog as method 22's (the anchor-option flow of the container).
void RegisterAncOptionDialog();
