// CAncOptionDlg: the dialog of the anchor option (method 22). It takes the anchor plan of the anchor
// works form (the same anchors, forces and design values) with the check mode (anchor check,
// installation order, construction steps of a cut) and runs the check on the current case: a
// specified slip, or every arc of the arc case's last search. The grid lists the steps with the Fs
// without and with the anchors and the judgement; "印刷" and "Word出力" ask the view for the anchor
// report; a double click on a step shows its result (the view's ShowAnchorResult). Closing gives
// back the result blocks and the arc case's anchor mark and tells the view (AnchorOptionClosed).
#pragma once

#include "WaterKickUpDlgs.h"

class CArcCase;
class CConditionList;

class CAncOptionDlg : public CAnchorWorksDlg {
public:
    CAncOptionDlg(CTaisakukou* works, CPlanViewHost* view, CConditionList* list, CArcCase* arcCase);
    ~CAncOptionDlg() override;
    QComboBox* m_pMode = nullptr; // 0 anchor check (19), 1 installation order (20), 2 construction steps (21)

protected:
    void BuildForm(QGridLayout* form) override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    // A double click on a step shows its result in the anchor result dialog of the view.
    void OnRowActivated(int row) override;
    void OnClosed() override;

private:
    static constexpr int kOptionBlock = 3;
    // The result blocks the view reads: block (0-2 by the check mode, 3 the option's) takes the
    // driver, the case of its current step, the condition list and the arc case.
    void PublishResult(int block);
    // The result blocks borrow the option's cases: they go with it.
    void ReleaseBlocks();
    CConditionList* m_pList;
    CArcCase* m_pArcCase;
};

// Registers the dialog as method 22's (the anchor-option flow of the container).
void RegisterAncOptionDialog();
