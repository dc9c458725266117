// The settings commands of the section view (soil constants, slice width, specified strengths,
// calculation conditions, the anchor-program link, the non-passing strata, the slice display) and
// the main frame's grid command. Installed once at start-up, next to the input bar.
#pragma once

class CMainFrame;
class CDVKwinView;

void InstallSettingsCommands(CMainFrame* frame);
// The view's handlers alone (what the installer adds to each new view).
void InstallSettingsViewCommands(CDVKwinView* view);

// The dialogs of the application's unit and slip-extension commands: 1 after OK.
int RunUnitSettingsDialog();
int RunSlideStretchDialog();
