#include "AppGlobals.h"

#include "ConditionList.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "StratumProp.h"

CRepeatList* g_pRepeatList = nullptr;
CMoridokouCheckDataSet* g_pMoridokouCheckDataSet = nullptr;

bool g_bModified = false;
int g_nDocVersion = 452;
QString g_strFilePath;
int g_bOpenFromPath = 0;

const char* const g_szSiteMagic = "MEROLITH_DOC";

QStringList RecentFileKeyNames() {
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("File%1").arg(i);
    return names;
}

void SetSiteModified(bool bModified) {
    g_bModified = bModified;
}

void CreateSiteGlobals() {
    DeleteSiteGlobals();
    g_pConditionList = new CConditionList(TRUE);
    g_pRepeatList = new CRepeatList;
    g_pGeologyArray = new CGeologyArray;
    g_pGeologyArray->ReadData();
    g_pMoridokouCheckDataSet = new CMoridokouCheckDataSet;
}

void DeleteSiteGlobals() {
    delete g_pConditionList;
    g_pConditionList = nullptr;
    delete g_pRepeatList;
    g_pRepeatList = nullptr;
    if (g_pGeologyArray) {
        g_pGeologyArray->WriteData();
        delete g_pGeologyArray;
        g_pGeologyArray = nullptr;
    }
    delete g_pMoridokouCheckDataSet;
    g_pMoridokouCheckDataSet = nullptr;
}
