// The section view's commands of the searches in their own modes of the arc case: the C-phi
// back-calculation (modal) and the soft-ground crack search (modeless). Each mode keeps its own
// results in the arc case's store and finds them again at the next opening.
#pragma once

class CDVKwinView;

// Binds the commands to one view (called by the repeat command installer).
void InstallSearchModeCommands(CDVKwinView* view);
void OnCalcRepeatCFai(CDVKwinView* view);
