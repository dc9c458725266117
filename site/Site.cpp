/*
 * Manages the lifetime of the three heap objects a site owns and moves whole sites about. The
 * objects come either from CreateObjects or, after a file has been read, from TakeObjects; both
 * free the previous ones, and the destructor frees the last.
 */
#include "Site.h"

#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "SiteFile.h"

#include <utility>

CSite::CSite() = default;

CSite::~CSite() {
    DeleteObjects();
}

void CSite::CreateObjects() {
    DeleteObjects();
    pConditionList = new CConditionList(TRUE);
    pRepeatList = new CRepeatList;
    pCheckSet = new CMoridokouCheckDataSet;
}

void CSite::DeleteObjects() {
    delete pConditionList;
    pConditionList = nullptr;
    delete pRepeatList;
    pRepeatList = nullptr;
    delete pCheckSet;
    pCheckSet = nullptr;
}

// Afterwards the pointers in data are null, while its cases stay there. Results are not part of
// data: ReadSiteFile puts them straight into its target site.
void CSite::TakeObjects(CSiteData& data) {
    delete pConditionList;
    pConditionList = data.pConditionList.release();
    delete pRepeatList;
    pRepeatList = data.pRepeatList.release();
    delete pCheckSet;
    pCheckSet = data.pCheckSet.release();
}

void CSite::ClearResults() {
    aCalcRes.DeleteAll();
    aCalcResTemp.DeleteAll();
    saftyDanmen.RemoveAll();
}

void CSite::Swap(CSite& other) {
    // Only the pointers change hands, so nothing is freed here.
    std::swap(pConditionList, other.pConditionList);
    std::swap(pRepeatList, other.pRepeatList);
    std::swap(pCheckSet, other.pCheckSet);
    aCalcRes.Swap(other.aCalcRes);
    aCalcResTemp.Swap(other.aCalcResTemp);
    std::swap(saftyDanmen, other.saftyDanmen);
    std::swap(nCurCalcRes, other.nCurCalcRes);
    std::swap(bModified, other.bModified);
    std::swap(strFilePath, other.strFilePath);
    std::swap(bOpenFromPath, other.bOpenFromPath);
}

int CSite::DocVersion() {
    return QuorGetDocVer();
}

void CSite::SetDocVersion(int nVersion) {
    QuorSetDocVer(nVersion);
}
