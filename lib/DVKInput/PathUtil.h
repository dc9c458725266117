// Paths, file names, number texts and settings of the program that every subsystem shares.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

// The program's folder, without a trailing separator.
QString GetAppPathFolder();
// The user's writable data folder (XDG config folder of the program), without a trailing separator.
QString GetUserDataFolder();
// The folder of "StabResult.xml": the user's data folder (the program folder may not be writable).
QString GetAppPathFolderEx();
// The folder part of a path (no trailing separator), empty when it has none.
QString GetFileDirectory(const QString& path);
// The file name without folder and extension.
QString GetSingleFileNameNoExt(const QString& path);
// False when the name contains \ / : * ? " < > | ; or ,.
BOOL IsValidNameFile(const QString& name);

int ConvInt(const QString& text);
// The decimal text as a number rounded to n decimals (n < 0: unrounded); empty or unparsable text
// gives missing.
double ConvDbl(const QString& text, int n, double missing);
QString GetIntStr(int v, int arg = -1);
// Right-aligned fixed-point text of the given width; a missing value gives blanks of that width.
QString GetFormatStr(double v, int width, int decimals, const QString& suffix = {});
QString SameString(int n, const QString& s);
QString TrimString(const QString& s);

// The anchor-design program's path, kept in the profile across runs; empty removes it.
QString _GetRegistratedPeltroPath();
void _RegisterPeltroPath(const QString& path);
// No such windows exist on this platform.
inline BOOL IsExistSpecificWindow(const QString&) {
    return FALSE;
}
// Processes pending events.
void DoEventsVC();
