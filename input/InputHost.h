// What the input panes and their dialogs need of the rest of the program: the main frame as the
// target of their messages and commands, the site they edit (the frame's), the active section view, the
// gradient dialog and the state of the active case. The input-data bar fills it when it is installed in the
// main frame; tests fill it with recorders. One instance for the program (there is one main frame).
#pragma once

#include "CmdTarget.h"

#include <QtCore/QString>

#include <functional>

class CCase;
class CConditionList;
class CShape;
class CSite;
class CHanSettei;
class QDialog;

struct CInputHost {
    CCmdTarget* pMain = nullptr;                // the main frame
    CSite* pSite = nullptr;                     // the main frame's site, whose shapes the panes edit
    std::function<void()> invalidateActiveView; // repaint of the active case's section view
    std::function<void()> hideSlopeDlg;         // the gradient dialog is hidden
    std::function<void()> updateSlopeStart;     // the gradient dialog refreshes its start point
    std::function<bool()> inputScreenActive;    // a case is active and it is the input screen
    // Runs a modal dialog and returns its result; tests answer without showing anything.
    std::function<int(QDialog*)> runModal;
    std::function<CCase*()> activeCase;          // the active case, null when no case is open
    std::function<CCmdTarget*()> activeCaseView; // the active case's section view
    CHanSettei* pHanSettei = nullptr;            // the application's slope-frame reference data
};

CInputHost& InputHost();
// The condition list of the site the panes edit; null without a site or list.
CConditionList* InputConditionList();

// The edits of the panes end here: the site becomes modified and the main frame repaints its views.
void MarkSiteModified();
void SendInputChanged();
void InvalidateActiveView();
void UpdateSlopeStartPoint();
int RunModalDialog(QDialog* dlg);
// Gives a shape of the condition list a new name (made unique by the list), tells the main frame
// (UWM_SHAPE_RENAMED with the kind and index) and marks the site modified; returns the name given.
QString RenameShape(CShape* shape, const QString& name, int kind, int index);
