// The strata commands of the section view: recognising the stratum polygons of a topography from the
// topography and the stratum lines (new polygons without a property get new properties named "地層n"),
// undoing the last recognition, editing the polygons' vertices and the stratum settings (the property
// dialog; on OK the polygons follow the properties' new order). Each works on the view's case; on the
// input case on the condition list's editable topography.
#pragma once

#include <QtCore/QString>

#include <functional>

class CDVKwinView;
class CMainFrame;
class CConditionList;

// Registers the commands with every section view, the name dialogs with the workspace trees and the
// recognition's dialog with the condition list; isSimpleMode answers whether the program runs in its
// simplified mode (recognition and stratum settings are off then).
void InstallStrataCommands(CMainFrame* frame, std::function<bool()> isSimpleMode);
// The commands' handlers of one view (what the installer does for each new view).
void InstallStrataViewCommands(CDVKwinView* view);

// Recognition: the number of polygons, -1 when cancelled or nothing was built.
int RecognizeStrata(CDVKwinView* view);
// Undo of the last recognition: the topography restored, or -1.
int UndoStrataRecognition(CDVKwinView* view);
// The polygon-coordinate dialog of the case's topography.
void EditStrataPolygons(CDVKwinView* view);
// The stratum-property dialog and what follows its OK; IDOK, IDCANCEL or 0 when it did not open.
int ShowStratumSettings(CDVKwinView* view);
// Asks to recognise the strata of the case's active topography when it has none yet; 1 when they
// were recognised.
int AskStrataRecognition(CDVKwinView* view);
// The name of a new stratum property: "地層" followed by the number of properties + 1, raised past
// every name already in use.
QString NewStratumPropName(const CConditionList* list);
