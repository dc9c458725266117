// CPlanViewHost: what a planning dialog asks of the section view it works on. The section view
// implements it; the dialogs (plan/) hold it for their whole life and reach the view through
// nothing else.
//
// Lifetime: a dialog never outlives its host. The view closes the modeless dialogs of its case
// (CTaisakukou::CloseAllModelessDialog) before it lets go of its case document and before it is
// destroyed, so a dialog's closing still finds the view, the case and its countermeasure works.
#pragma once

#include <vector>

class CCase;
class QWidget;

class CPlanViewHost {
public:
    // The window the dialogs are children of.
    virtual QWidget* HostWidget() = 0;
    // Redraws what a dialog shows in the section: the works, the chosen trial, a step's water line.
    virtual void RedrawWorks() = 0;
    // A dialog changed the site: the main frame's modified flag.
    virtual void MarkSiteModified() = 0;
    // The cases of the site's case windows, for the choice of the case before the works.
    virtual std::vector<CCase*> SiteCases() = 0;

    // The system's result dialogs for a block the dialog published in the case's works: the
    // calculation result of the ponding (0), seepage (1) or residential-land (2) block; the
    // repeated-arc result of the seepage block; the result of an anchor block (0-2 by the check mode,
    // 3 the anchor option's).
    virtual void ShowSafetyResult(int block) = 0;
    virtual void ShowRepeatResult() = 0;
    virtual void ShowAnchorResult(int block) = 0;
    // The report of a case through the view's print path: 1 print (preview), 2 Word.
    virtual void RequestPrint(CCase* pCase, int mode) = 0;
    // The anchor option's dialog closed: its flow is over.
    virtual void AnchorOptionClosed() = 0;

protected:
    ~CPlanViewHost() = default;
};
