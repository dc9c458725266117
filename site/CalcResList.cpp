/*
 * Free functions over the two result lists of a site, the temporary and the registered one.
 * Results enter through AddCalcResTemp, move over with MergeCalcResTemp, and are then renamed,
 * deleted, converted or saved in the registered list alone.
 */
#include "CalcResList.h"

#include "Archive.h"
#include "Case.h"
#include "DvkInputTypes.h"

#include <utility>

int g_nStabPrintItem[kStabPrintItemCount] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};

int AddCalcResTemp(CSite& site, CCase* pCase, CConditionList* list) {
    return site.aCalcResTemp.Add(pCase, list);
}

void MergeCalcResTemp(CSite& site, CConditionList* list, BOOL clearTemp) {
    site.aCalcRes.Add(&site.aCalcResTemp, list);
    if (clearTemp)
        site.aCalcResTemp.DeleteAll();
}

int GetCalcResSize(const CSite& site) {
    return site.aCalcRes.GetSize();
}

CCase* GetCalcResAt(const CSite& site, int index) {
    return site.aCalcRes.GetAt(index);
}

void SerializeCalcRes(CArchive& ar, CSite& site, CConditionList* list) {
    // The document version decides for both directions: under 369 the block ends after the
    // results, under 370 the sections follow. Writer and reader must therefore see the same
    // number.
    const bool withSections = QuorGetDocVer() >= kSafetySectionVersion;
    if (ar.IsStoring()) {
        site.aCalcRes.Serialize(ar);
        if (withSections)
            site.saftyDanmen.Serialize(ar);
        return;
    }
    // Nothing of the previous site stays: both are read from empty and taken over together.
    CCalcResArray results;
    results.Serialize(ar, list);
    CSaftyDanmen sections;
    if (withSections)
        sections.Serialize(ar);
    // The archive is no longer read from here on, so a read error cannot leave new results beside
    // old sections.
    site.aCalcRes.Swap(results);
    site.saftyDanmen = std::move(sections);
}

void ConvertCalcResSiUnit(CSite& site) {
    site.aCalcRes.ConvertSiUnit();
}

void ChangeCalcResCasename(CSite& site, const QString& oldName, const QString& newName) {
    site.aCalcRes.ChangeCasename(oldName, newName);
}

void DeleteCalcResCase(CSite& site, const QString& name) {
    site.aCalcRes.DeleteCase(name);
}

void RemoveCalcResShapeIndex(CSite& site, int kind, int index) {
    for (int i = 0; i < site.aCalcRes.GetSize(); ++i)
        site.aCalcRes.GetAt(i)->RemoveStatusAt(kind, index);
}

void AdjustCalcResDatasize(CSite& site, CConditionList* list) {
    for (int i = 0; i < site.aCalcRes.GetSize(); ++i)
        site.aCalcRes.GetAt(i)->AdjustDatasize(list);
}

int GetStabPrintItem(int item) {
    return item >= 0 && item < kStabPrintItemCount ? g_nStabPrintItem[item] : 0;
}

CCase* GetCurrentCalcRes(const CSite& site) {
    const int i = site.nCurCalcRes;
    // Deleting results does not adjust nCurCalcRes, so it can point past the end: with 3 results,
    // index 3 gives null.
    if (i < 0 || i >= GetCalcResSize(site))
        return nullptr;
    return GetCalcResAt(site, i);
}
