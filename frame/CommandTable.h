// The commands of the main window: their menu captions and the rule that enables each of them.
//
// Every command is a QAction carrying its id. Its enabled and checked state is the rule of this
// table evaluated on the active case (CMainFrame::RuleState), and a command that no target of the
// chain (view, frame, application) handles yet is disabled.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <vector>

enum class CmdRule {
    InputScreen, // only on the input screen
    CalcCase,    // calculation cases that are not repeated-arc cases (and the input screen when it is one)
    CalcCaseAnyKind,      // every case but the input screen
    CalcCaseWithPolygons, // as CalcCaseAnyKind, when the active topography holds stratum polygons
    AnyCase,              // any case window
    NotInputScreen,       // an active case that is not the input screen
    Enabled,              // always enabled (simple mode aside)
    Gradient,             // input screen with topography as the editable kind
    MouseInput,           // input screen, checked while mouse input is on
    StratumNames,         // checked while stratum names are drawn
};

struct CommandRule {
    UINT id;
    CmdRule rule;
    bool bSimple; // off in the simplified run mode
};

// The enabling table of the frame; commands not listed here take the state their handler gives.
const std::vector<CommandRule>& FrameCommandRules();
const CommandRule* FindFrameCommandRule(UINT id);

// Menu caption of a command ("&" marks the access key, "\t" precedes the shortcut); empty when unknown.
QString CommandCaption(UINT id);
// Caption without access key and shortcut; the tool tip of the command's prompt where it has one.
QString CommandToolTip(UINT id);
// Status-bar text shown while the command is highlighted; empty when it has none.
QString CommandStatusText(UINT id);
