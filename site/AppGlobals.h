// The program's open site (AppSite(), Site.h) under the names it had before it was one object, and
// the start and end of a program run.
//
// The g_ names below stay for one release so that code written against them keeps compiling: each
// is the member of AppSite() of the same meaning, not a copy (g_pConditionList, declared by
// ConditionList.h, is the slot AppSite().pConditionList refers to). New code takes a CSite, or
// AppSite() at the program's top; only site/ and the application object change the site.
#pragma once

#include "Site.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class CConditionList;
class CGeologyArray;
class CMoridokouCheckDataSet;
class CRepeatList;

extern CConditionList* g_pConditionList;                  // AppSite().pConditionList
extern CRepeatList*& g_pRepeatList;                       // AppSite().pRepeatList
extern CMoridokouCheckDataSet*& g_pMoridokouCheckDataSet; // AppSite().pCheckSet
// The reference geology table of the user (own storage, not part of a site file).
extern CGeologyArray* g_pGeologyArray;

// Creates the model objects of a new program run in their order (the program's site's objects of a
// new site, the geology table with its stored data). Objects left from an earlier run are freed first.
void CreateSiteGlobals();
// Frees them; the geology table writes its data first. The pointers become null.
void DeleteSiteGlobals();

extern bool& g_bModified;      // AppSite().bModified
extern QString& g_strFilePath; // AppSite().strFilePath
extern int& g_bOpenFromPath;   // AppSite().bOpenFromPath

// The document version under its old name: reads and sets CSite::DocVersion(), held once by the
// data-model library.
struct CDocVersionName {
    operator int() const { return CSite::DocVersion(); }
    const CDocVersionName& operator=(int nVersion) const {
        CSite::SetDocVersion(nVersion);
        return *this;
    }
};
inline constexpr CDocVersionName g_nDocVersion{};

// Written and checked at the head of every site file.
extern const char* const g_szSiteMagic;
// Profile value names of the recent-file entries, "File1" … "File10".
QStringList RecentFileKeyNames();

// Stores the flag; nothing else happens.
void SetSiteModified(bool bModified);
