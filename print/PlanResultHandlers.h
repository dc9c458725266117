// The section view's answers to the planning dialogs' requests: delete a planned cut or fill,
// choose the reference standard, show the result detail of the ponding, seepage or
// residential-land block, print a seepage block's repeated-arc result, show and print an anchor
// block's result. Each handler lends the block's arcs, mesh, child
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
// The view's ShowSafetyResult (0 ponding, 1 seepage, 2 residential land), ShowRepeatResult and
// ShowAnchorResult (anchor blocks 0-2, 3 the first without exchange).
LRESULT OnShowSafetyResult(CDVKwinView* view, LPARAM block);
LRESULT OnShowRepeatResult(CDVKwinView* view);
LRESULT OnShowAncResult(CDVKwinView* view, LPARAM block);
LRESULT OnPrintAncResult(CDVKwinView* view, WPARAM second, LPARAM block); // 0x444: blocks 0-3
