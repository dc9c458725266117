/*
 * Keeps computed cases as an ordered list of owned copies, with merging, duplicate removal,
 * sorting and storage. SameParam is the one test of equality, shared by merging, searching and
 * duplicate removal. Appending a single case does not run that test, so duplicates can exist until
 * DeleteSameResCase is called.
 */
#include "CalcResArray.h"

#include "Archive.h"
#include "Case.h"

#include <algorithm>
#include <limits>

// Defined here because destroying the owned cases needs the full CCase type, which the header only
// declares.
CCalcResArray::CCalcResArray() = default;
CCalcResArray::~CCalcResArray() = default;

// The sub-types are compared whatever the kind, so two Fellenius results that differ only in Janbu
// type count as different.
bool CCalcResArray::SameParam(const CCase& a, const CCase& b) {
    return a.GetCaseName() == b.GetCaseName() && a.m_nCalcKind == b.m_nCalcKind &&
           a.m_nPonding == b.m_nPonding && a.m_nJanbuType == b.m_nJanbuType &&
           a.m_nShinJanbuType == b.m_nShinJanbuType && a.GetCFID() == b.GetCFID();
}

int CCalcResArray::Add(const CCase* pCase, CConditionList*) {
    if (!pCase)
        return -1;
    m_aCases.push_back(std::make_unique<CCase>(*pCase));
    return GetSize() - 1;
}

void CCalcResArray::Add(const CCalcResArray* other, CConditionList* list) {
    // Merging a list into itself is refused before the loop, which may append to m_aCases while
    // walking the other list.
    if (!other || other == this)
        return;
    for (const auto& c : other->m_aCases) {
        const int i = GetIndexSameParam(c.get(), list);
        // Assigns into the existing object, so its index and pointers to it stay valid.
        if (i >= 0)
            *m_aCases[i] = *c;
        else
            Add(c.get(), list);
    }
}

void CCalcResArray::DeleteAll() {
    m_aCases.clear();
}

void CCalcResArray::DeleteAt(int i) {
    if (i >= 0 && i < GetSize())
        m_aCases.erase(m_aCases.begin() + i);
}

CCase* CCalcResArray::GetAt(int i) const {
    return i >= 0 && i < GetSize() ? m_aCases[i].get() : nullptr;
}

int CCalcResArray::GetIndexSameParam(const CCase* result, CConditionList*) const {
    if (!result)
        return -1;
    for (int i = 0; i < GetSize(); ++i)
        if (SameParam(*m_aCases[i], *result))
            return i;
    return -1;
}

void CCalcResArray::DeleteSameResCase(CConditionList*) {
    for (int i = GetSize() - 1; i > 0; --i)
        for (int j = i - 1; j >= 0; --j)
            if (SameParam(*m_aCases[j], *m_aCases[i])) {
                m_aCases.erase(m_aCases.begin() + j);
                // Erasing j moves the kept result down one place, so i follows it. For A, B, A'
                // the match at j = 0 leaves B, A' with i = 1, still on A'.
                --i;
            }
}

void CCalcResArray::SortCalcRes(int, CConditionList*, const std::vector<CCase*>* casesInTabOrder) {
    auto tabIndex = [casesInTabOrder](const CCase& c) {
        if (casesInTabOrder)
            for (size_t k = 0; k < casesInTabOrder->size(); ++k)
                if ((*casesInTabOrder)[k] && (*casesInTabOrder)[k]->GetCaseName() == c.GetCaseName())
                    return static_cast<int>(k);
        return std::numeric_limits<int>::max();
    };
    // A missing number, negative or 0, gives the same key, so these results form one group at the
    // front.
    auto cfKey = [](const CCase& c) { return std::max(c.GetCFID(), 0); };
    std::stable_sort(m_aCases.begin(), m_aCases.end(), [&](const auto& a, const auto& b) {
        const int ka = cfKey(*a), kb = cfKey(*b);
        if (ka != kb)
            return ka < kb;
        return tabIndex(*a) < tabIndex(*b);
    });
}

void CCalcResArray::ConvertSiUnit() {
    for (auto& c : m_aCases)
        c->ConvertSiUnit();
}

// Nothing is merged afterwards, so a renamed result can become equal to one already listed.
void CCalcResArray::ChangeCasename(const QString& oldName, const QString& newName) {
    for (auto& c : m_aCases)
        if (c->GetCaseName() == oldName)
            c->SetCaseName(newName);
}

int CCalcResArray::DeleteCase(const QString& name) {
    const auto n = std::erase_if(m_aCases, [&](const auto& c) { return c->GetCaseName() == name; });
    return static_cast<int>(n);
}

void CCalcResArray::Serialize(CArchive& ar, CConditionList* list) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_aCases.size());
        for (auto& c : m_aCases)
            c->Serialize(ar);
        return;
    }
    // a fresh list: nothing of the previous content stays, and a damaged block changes nothing
    std::vector<std::unique_ptr<CCase>> fresh(ar.ReadCount(kMaxResults));
    for (auto& c : fresh) {
        c = std::make_unique<CCase>();
        c->Init(list); // the case block keeps the list and replaces the states with those read
        c->Serialize(ar);
    }
    // Reached only after every case was read; an exception before this point discards fresh alone.
    m_aCases.swap(fresh);
}
