/*
 * Defines the site's global variables with their start values and builds the recent-file key
 * names, counted from 1.
 */
#include "AppGlobals.h"

bool g_bModified = false;
int g_nDocVersion = 452;
QString g_strFilePath;
int g_bOpenFromPath = 0;
bool g_bConfirmCaseDelete = false;

const char* const g_szSiteMagic = "MEROLITH_DOC";

QStringList RecentFileKeyNames() {
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("File%1").arg(i);
    return names;
}

void SetSiteModified(bool bModified) { g_bModified = bModified; }
