// Installs the message-box handler that shows a real QMessageBox (GUI runs only).
#pragma once

void InstallGuiMessageBoxHandler();
