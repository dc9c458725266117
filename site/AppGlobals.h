// The start and end of a program run: the objects of its open site and the user's geology table.
#pragma once

#include "Site.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class CGeologyArray;

// The reference geology table of the user (own storage, not part of a site file).
extern CGeologyArray* g_pGeologyArray;

// Creates the model objects of a new program run in their order (the objects of a new site in
// `site`, the geology table with its stored data). Objects left from an earlier run are freed first.
void CreateSiteGlobals(CSite& site);
// Frees them; the geology table writes its data first. The pointers become null.
void DeleteSiteGlobals(CSite& site);

// Written and checked at the head of every site file.
extern const char* const g_szSiteMagic;
// Profile value names of the recent-file entries, "File1" … "File10".
QStringList RecentFileKeyNames();
