#include "CalcResList.h"

#include "Archive.h"
#include "Case.h"
#include "DvkInputTypes.h"

#include <utility>

CCalcResArray& g_aCalcRes = AppSite().aCalcRes;
CCalcResArray& g_aCalcResTemp = AppSite().aCalcResTemp;
CSaftyDanmen& g_saftyDanmen = AppSite().saftyDanmen;
int& g_nCurCalcRes = AppSite().nCurCalcRes;
int g_nStabPrintItem[kStabPrintItemCount] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};

int AddCalcResTemp(CCase* pCase, CConditionList* list) {
    return g_aCalcResTemp.Add(pCase, list);
}

void MergeCalcResTemp(CConditionList* list, BOOL clearTemp) {
    g_aCalcRes.Add(&g_aCalcResTemp, list);
    if (clearTemp)
        g_aCalcResTemp.DeleteAll();
}

CCalcResArray* GetCalcResArray() {
    return &g_aCalcRes;
}

int GetCalcResSize() {
    return g_aCalcRes.GetSize();
}

CCase* GetCalcResAt(int index) {
    return g_aCalcRes.GetAt(index);
}

void ClearCalcResAll() {
    AppSite().ClearResults();
}

void SerializeCalcRes(CArchive& ar, CConditionList* list) {
    SerializeCalcRes(ar, AppSite(), list);
}

void SerializeCalcRes(CArchive& ar, CSite& site, CConditionList* list) {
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
    site.aCalcRes.Swap(results);
    site.saftyDanmen = std::move(sections);
}

void ConvertCalcResSiUnit() {
    g_aCalcRes.ConvertSiUnit();
}

void ChangeCalcResCasename(const QString& oldName, const QString& newName) {
    g_aCalcRes.ChangeCasename(oldName, newName);
}

void DeleteCalcResCase(const QString& name) {
    g_aCalcRes.DeleteCase(name);
}

void RemoveCalcResShapeIndex(int kind, int index) {
    for (int i = 0; i < g_aCalcRes.GetSize(); ++i)
        g_aCalcRes.GetAt(i)->RemoveStatusAt(kind, index);
}

void AdjustCalcResDatasize(CConditionList* list) {
    for (int i = 0; i < g_aCalcRes.GetSize(); ++i)
        g_aCalcRes.GetAt(i)->AdjustDatasize(list);
}

int GetStabPrintItem(int item) {
    return item >= 0 && item < kStabPrintItemCount ? g_nStabPrintItem[item] : 0;
}

CCase* GetCurrentCalcRes() {
    const int i = g_nCurCalcRes;
    if (i < 0 || i >= GetCalcResSize())
        return nullptr;
    return GetCalcResAt(i);
}
