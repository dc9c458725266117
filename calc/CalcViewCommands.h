// The calculation commands of the section view: the specified-slip calculation over all cases (its
// case check and the loop of the method dialog and step 1) and the enabling rules of the searches
// and planning calculations, whose calculations this version does not have yet.
#pragma once

class CDVKwinView;

// Adds the commands and their update handlers to a new view (a view command installer).
void InstallSectionCalcCommands(CDVKwinView* view);

// The specified-slip calculation of the view (command 32957).
void OnCalcSpecifiedSlip(CDVKwinView* view);
