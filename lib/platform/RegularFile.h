// Opening a file for reading that never blocks on what is not a file: a FIFO, a device or a socket
// standing at the name would hang the program in open() or read() for ever.
#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>

// Opens path read-only into file when it is a regular file (links followed); false with the
// reason in *pError otherwise.
bool OpenRegularFile(QFile& file, const QString& path, QString* pError = nullptr);
