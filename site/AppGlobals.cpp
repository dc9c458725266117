#include "AppGlobals.h"

#include "ConditionList.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "StratumProp.h"

CRepeatList*& g_pRepeatList = AppSite().pRepeatList;
CMoridokouCheckDataSet*& g_pMoridokouCheckDataSet = AppSite().pCheckSet;
bool& g_bModified = AppSite().bModified;
QString& g_strFilePath = AppSite().strFilePath;
int& g_bOpenFromPath = AppSite().bOpenFromPath;

const char* const g_szSiteMagic = "MEROLITH_DOC";

QStringList RecentFileKeyNames() {
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("File%1").arg(i);
    return names;
}

void SetSiteModified(bool bModified) {
    AppSite().bModified = bModified;
}

void CreateSiteGlobals() {
    DeleteSiteGlobals();
    AppSite().CreateObjects();
    g_pGeologyArray = new CGeologyArray;
    g_pGeologyArray->ReadData();
}

void DeleteSiteGlobals() {
    AppSite().DeleteObjects();
    if (g_pGeologyArray) {
        g_pGeologyArray->WriteData();
        delete g_pGeologyArray;
        g_pGeologyArray = nullptr;
    }
}
