/*
 * Holds the one shared slot table and runs modal dialogs through its hook.
 */
#include "CalcDialogs.h"

#include <QtWidgets/QDialog>

CCalcDialogs& CalcDialogs() {
    static CCalcDialogs dialogs;
    return dialogs;
}

int RunCalcModal(QDialog* dlg) {
    if (CalcDialogs().runModal)
        return CalcDialogs().runModal(dlg);
    return dlg->exec();
}
