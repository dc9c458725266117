// Enter in the program's dialogs moves the focus to the next control; only Enter on a push button
// (the OK button among them) presses it. Installed once per dialog: the filter takes the Enter keys that
// reach the dialog unhandled (line edits, combo and check boxes pass them up) before the dialog's
// default button sees them.
#pragma once

class QWidget;

void InstallEnterMovesFocus(QWidget* dialog);
