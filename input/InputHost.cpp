/*
 * Gives the input panes one shared set of hooks to the rest of the program. InputHost returns the
 * same static object on every call, so what one caller fills in the others see. A notification
 * whose target is unset is skipped, while RunModalDialog falls back to exec.
 */
#include "InputHost.h"

#include "ConditionList.h"
#include "Messages.h"
#include "Shape.h"
#include "Site.h"

#include <QtWidgets/QDialog>

CInputHost& InputHost() {
    static CInputHost host;
    return host;
}

CConditionList* InputConditionList() {
    return InputHost().pSite ? InputHost().pSite->pConditionList : nullptr;
}

void MarkSiteModified() {
    if (CCmdTarget* main = InputHost().pMain)
        SendMessage(main, UWM_SET_MODIFIED, 1, 0);
}

void SendInputChanged() {
    if (CCmdTarget* main = InputHost().pMain)
        SendMessage(main, WM_COMMAND, ID_INPUT_CHANGED, 0);
}

void InvalidateActiveView() {
    if (InputHost().invalidateActiveView)
        InputHost().invalidateActiveView();
}

void UpdateSlopeStartPoint() {
    if (InputHost().updateSlopeStart)
        InputHost().updateSlopeStart();
}

int RunModalDialog(QDialog* dlg) {
    if (InputHost().runModal)
        return InputHost().runModal(dlg);
    return dlg->exec();
}

// The name is read back at the end because the list may have altered it, and the message goes out
// only after that correction.
QString RenameShape(CShape* shape, const QString& name, int kind, int index) {
    shape->SetName(name);
    if (CConditionList* list = InputConditionList())
        list->CorrectShapeName(shape);
    if (CCmdTarget* main = InputHost().pMain)
        SendMessage(main, UWM_SHAPE_RENAMED, static_cast<WPARAM>(kind), static_cast<LPARAM>(index));
    MarkSiteModified();
    return shape->GetName();
}
