// The folder "SystemData" of the program's settings files. The copies shipped beside the program
// are the defaults; the user's writable copies live in the config folder of the desktop
// (XDG_CONFIG_HOME/7VEL/Merolith Version7/SystemData) and are read in preference when present.
// Everything the program writes goes to the user's copy.
#pragma once

#include <QtCore/QString>

namespace SystemDataFolder {
// The program's own folder.
QString GetProgramFolder();
// "SystemData" beside the program: the shipped defaults (read only).
QString GetShippedFolder();
// "SystemData" in the user's config folder (created on demand by the writers).
QString GetUserFolder();

// The file to read: the user's copy when it exists, else the shipped copy (which may not exist).
QString FindFile(const QString& name);
// The user's copy, where the file is written.
QString GetUserFile(const QString& name);
// The shipped copy.
QString GetShippedFile(const QString& name);

// Tests point the two folders elsewhere; an empty text goes back to the standard folder.
void SetFolders(const QString& shipped, const QString& user);
} // namespace SystemDataFolder
