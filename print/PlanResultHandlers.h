// The section view's answers to the planning library's requests: delete a planned cut or fill,
// choose the reference standard, show the result detail of the ponding, seepage or
// residential-land block, print a seepage block's repeated-arc result, show and print an anchor
// block's result, and close the anchor option. Each handler lends the block's arcs, mesh, child
// sets and planned safety factors to the case and arc case the system's dialog expects, runs that
// dialog modally (RunCalcModal) and puts everything back when it leaves, by whatever way it leaves;
// only the seepage displays hand the planned safety factors back from the block case to the arc case.
#pragma once

#include "DvkTypes.h"

class CDVKwinView;

// Installs the handlers on every section view (once).
void InstallPlanResultHandlers();

LRESULT OnDeleteProject(CDVKwinView* view, bool fill); // 0x437 cut, 0x438 fill
LRESULT OnSelectBunken(CDVKwinView* view);             // 0x43F
LRESULT OnShowSafetyResult(CDVKwinView* view, LPARAM block); // 0x440: 0 ponding, 1 seepage, 2 residential land
LRESULT OnShowRepeatResult(CDVKwinView* view);         // 0x442
LRESULT OnShowAncResult(CDVKwinView* view, LPARAM block); // 0x443: anchor blocks 0-2, 3 the first without exchange
LRESULT OnPrintAncResult(CDVKwinView* view, WPARAM second, LPARAM block); // 0x444: blocks 0-3
LRESULT OnCloseAncOption(CDVKwinView* view);           // 0x446
