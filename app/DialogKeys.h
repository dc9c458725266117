// The program's dialogs move the focus to the next control on Enter; only Enter on the OK button
// confirms.
#pragma once

class QKeyEvent;
class QPushButton;

// True for Enter (or Return) while the focus is not on the OK button: the dialog then moves the
// focus on (focusNextChild) instead of confirming.
bool IsEnterAwayFromOK(const QKeyEvent* event, const QPushButton* ok);
