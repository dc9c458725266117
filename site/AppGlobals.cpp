/*
 * Builds and tears down the objects of a program run: the site's own objects and the one global
 * geology table.
 */
#include "AppGlobals.h"

#include "ConditionList.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "StratumProp.h"

const char* const g_szSiteMagic = "MEROLITH_DOC";

QStringList RecentFileKeyNames() {
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("File%1").arg(i);
    return names;
}

void CreateSiteGlobals(CSite& site) {
    DeleteSiteGlobals(site);
    site.CreateObjects();
    g_pGeologyArray = new CGeologyArray;
    g_pGeologyArray->ReadData();
}

void DeleteSiteGlobals(CSite& site) {
    site.DeleteObjects();
    // The null check and the reset allow this call before anything was created, and repeatedly.
    if (g_pGeologyArray) {
        g_pGeologyArray->WriteData();
        delete g_pGeologyArray;
        g_pGeologyArray = nullptr;
    }
}
