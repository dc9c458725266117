// Installs the message-box handler that shows a real QMessageBox; on the offscreen platform (hidden
// runs) it writes the text to standard error and answers with the default button instead.
#pragma once

void InstallGuiMessageBoxHandler();
