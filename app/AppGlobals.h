// The site's global state that the application object creates and every part of the program uses:
// the model objects, the one modified flag, the version of the site file being read or written,
// the path of the current site file and the flags of the open and close commands.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

extern bool g_bModified;          // the one modified flag of the whole site
extern int g_nDocVersion;         // version of the site file being read or written
extern QString g_strFilePath;     // full path of the current site file; empty while untitled
extern int g_bOpenFromPath;       // 1: the open command takes g_strFilePath without asking
extern bool g_bConfirmCaseDelete; // true: closing a case window is the user's request to delete it

// Written and checked at the head of every site file.
extern const char* const g_szSiteMagic;
// Profile value names of the recent-file entries, "File1" … "File10".
QStringList RecentFileKeyNames();

// Stores the flag; nothing else happens.
void SetSiteModified(bool bModified);
