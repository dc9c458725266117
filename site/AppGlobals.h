// The site's global state that the application object creates and every part of the program uses:
// the model objects, the one modified flag, the version of the site file being read or written,
// the path of the current site file and the flags of the open and close commands.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class CConditionList;
class CGeologyArray;
class CMoridokouCheckDataSet;
class CRepeatList;

// The site's model objects. The condition list and the geology table are defined by the data-model
// library; the repeated-arc settings and the check-list answers here.
extern CConditionList* g_pConditionList;                 // shapes and conditions of the site
extern CRepeatList* g_pRepeatList;                       // repeated-arc settings and results
extern CGeologyArray* g_pGeologyArray;                   // reference geology table (own storage)
extern CMoridokouCheckDataSet* g_pMoridokouCheckDataSet; // answers of the embankment check list

// Creates the model objects of a new program run in their order (the condition list of a new site,
// the repeated-arc settings, the geology table with its stored data, the check-list answers).
// Objects left from an earlier run are freed first.
void CreateSiteGlobals();
// Frees them in their order; the geology table writes its data first. The pointers become null.
void DeleteSiteGlobals();

extern bool g_bModified;      // the one modified flag of the whole site
extern int g_nDocVersion;     // version of the site file being read or written
extern QString g_strFilePath; // full path of the current site file; empty while untitled
extern int g_bOpenFromPath;   // 1: the open command takes g_strFilePath without asking

// Written and checked at the head of every site file.
extern const char* const g_szSiteMagic;
// Profile value names of the recent-file entries, "File1" … "File10".
QStringList RecentFileKeyNames();

// Stores the flag; nothing else happens.
void SetSiteModified(bool bModified);
