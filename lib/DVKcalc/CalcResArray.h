// CCalcResArray: the registered calculation results of a site. Each entry is a copy of a CCase as it was
// computed (its method, seismic mode, planned Fs, Fs and Pr of both states, C-phi number, per-shape
// states); the array owns its copies: adding stores a copy, deleting an entry deletes it.
//
// Two results are the same when they have the same case name, calculation kind with its three sub-types
// (ponding variant, Janbu type, SHIN-Janbu type) and C-phi number. Merging a list replaces an equal result
// in place and appends the others. Site-file block: int32 count (bounded), then each case copy in the case
// block layout of the document version set with QuorSetDocVer. Reading builds a fresh list and takes it
// over only when the whole block was read; damage raises CArchiveException and leaves the list as it was.
#pragma once

#include <QtCore/QString>

#include <memory>
#include <vector>

class CArchive;
class CCase;
class CConditionList;

class CCalcResArray {
public:
    // Greatest number of results a site-file block may hold.
    static constexpr int kMaxResults = 100000;

    CCalcResArray();
    ~CCalcResArray();
    CCalcResArray(const CCalcResArray&) = delete;
    CCalcResArray& operator=(const CCalcResArray&) = delete;

    // Appends a copy of the case with its current result values; returns its index (-1 for null).
    int Add(const CCase* pCase, CConditionList* list);
    // Merges the results of other: an equal result is replaced in place, any other appended.
    void Add(const CCalcResArray* other, CConditionList* list);
    void DeleteAll();
    void DeleteAt(int i);
    int GetSize() const { return static_cast<int>(m_aCases.size()); }
    // The result's case copy (owned by the array), null for an invalid index.
    CCase* GetAt(int i) const;

    // Index of the result equal to `result`, -1 when none.
    int GetIndexSameParam(const CCase* result, CConditionList* list) const;
    // Removes duplicates: of several equal results the last one (the newest) stays, at its place.
    void DeleteSameResCase(CConditionList* list);
    // Sorts by C-phi number (results without a record first), then by the order of their case name in
    // casesInTabOrder (names not found last); equal keys keep their order. Mode 0 is the only mode.
    void SortCalcRes(int mode, CConditionList* list, const std::vector<CCase*>* casesInTabOrder);

    // Converts every result between the gravitational and the SI unit system (towards the one now set).
    void ConvertSiUnit();
    // Results of a renamed case take the new name.
    void ChangeCasename(const QString& oldName, const QString& newName);
    // Deletes the results of a deleted case; returns how many were deleted.
    int DeleteCase(const QString& name);

    // Reading gives every result read the condition list (the site's it was read with), so that its
    // active shapes can be found as for a result registered in this run.
    void Serialize(CArchive& ar, CConditionList* list = nullptr);
    // Exchanges the contents of the two lists (a list read aside is taken over in one step).
    void Swap(CCalcResArray& other) noexcept { m_aCases.swap(other.m_aCases); }

private:
    static bool SameParam(const CCase& a, const CCase& b);
    std::vector<std::unique_ptr<CCase>> m_aCases;
};
