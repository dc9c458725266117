// Installs the message-box handler that shows a real QMessageBox; on the offscreen platform (hidden
// runs) it writes the text to standard error and answers with the default button instead.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <memory>

class QMessageBox;

void InstallGuiMessageBoxHandler();
// The box the handler shows for a text, caption and MB_ style (not yet shown).
std::unique_ptr<QMessageBox> CreateMessageBox(const QString& text, const QString& caption, UINT type);
// The width a box needs to show its whole title.
int MessageBoxTitleRoom(const QMessageBox& box);
