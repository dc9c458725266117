// The MS-DOS import (command 32994) and export (32995) of the application object: the import
// replaces the open site by the cases of an MS-DOS site file, the export writes up to ten cases.
#pragma once

#include <QtCore/QString>

class CSiteCommands;
class CSiteData;
class DvkDosFile;

// The site that an import puts in place: the file's condition list, empty repeat and check lists
// (the old site's results go), the input case and one case per used slot in slot order.
void MakeSiteFromDosFile(DvkDosFile& file, CSiteData& site);

// Reads the file (empty path: asks for it) and puts it in place of the open site. bAskSave: ask
// first to save a modified site (the open command has asked already). 1 when imported; 0 when
// cancelled or refused, and then the open site is untouched.
int ImportDosFile(CSiteCommands& cmds, const QString& path, bool bAskSave);
// Writes the first ten calculation cases of the open site (tab order). 1 when written.
int ExportDosFile(CSiteCommands& cmds);
// Registers both commands on the site commands, the MS-DOS open road and the dialogs.
void InstallDosFileCommands(CSiteCommands& cmds);
