// The section view's repeated-arc search command: on a repeated-arc case it checks the centre range
// and the strata, asks before it clears results of another search (or impounded-water results),
// gives the search dialog the stored results of its own kind and keeps the dialog's results there
// when it closes. Installed once
// at start-up as a view command installer (after the calculation commands, whose stand-in it replaces).
#pragma once

class CDVKwinView;

void InstallRepeatCommands();
// The command of one view (what the installer binds to ID_CALC_REPEAT_ARC).
void OnCalcRepeatedArc(CDVKwinView* view);
// The impounded-water search of one view (ID_CALC_REPEAT_TANSUI).
void OnCalcRepeatTansui(CDVKwinView* view);
