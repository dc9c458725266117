// The section view's commands of the searches in their own modes of the arc case: the C-phi
// back-calculation (modal) and the soft-ground crack search (modeless). Each mode keeps its own
// results in the arc case's store and finds them again at the next opening.
#pragma once

class CArcCase;
class CCalcWeakSoilDlg;
class CDVKwinView;

// The arc case takes the stored results of a search mode (CArcCase::StoredKind) as its working ones.
void EnterSearchMode(CArcCase* arcCase, int stored);

// Binds the commands to one view (called by the repeat command installer).
void InstallSearchModeCommands(CDVKwinView* view);
void OnCalcRepeatCFai(CDVKwinView* view);
void OnCalcWeakSoil(CDVKwinView* view);
// The view's open crack-search dialog, or null.
CCalcWeakSoilDlg* GetWeakSoilDlg(const CDVKwinView* view);
