// A test's own site as the program's: while a CTestSite lives, AppSite() (the site the application
// object and its commands work on) holds the test's site, empty at the start; when it goes, the
// test's objects are freed and the program's site is back as it was. Code below the application
// object is handed the site (*testSite).
#pragma once

#include "AppSite.h"

class CConditionList;
class CMoridokouCheckDataSet;
class CRepeatList;

class CTestSite {
public:
    CTestSite() { AppSite().Swap(m_saved); }
    ~CTestSite() { AppSite().Swap(m_saved); }
    CTestSite(const CTestSite&) = delete;
    CTestSite& operator=(const CTestSite&) = delete;

    CSite& operator*() const { return AppSite(); }
    CSite* operator->() const { return &AppSite(); }

private:
    CSite m_saved;
};

// A test's site made of objects the test owns (any of them null): they are lent to the program's site
// for the guard's life and taken back before the test's site is freed, so the site never frees them.
class CLentSite : public CTestSite {
public:
    explicit CLentSite(CConditionList* pList, CRepeatList* pRepeat = nullptr,
                       CMoridokouCheckDataSet* pCheck = nullptr) {
        AppSite().pConditionList = pList;
        AppSite().pRepeatList = pRepeat;
        AppSite().pCheckSet = pCheck;
    }
    ~CLentSite() {
        AppSite().pConditionList = nullptr;
        AppSite().pRepeatList = nullptr;
        AppSite().pCheckSet = nullptr;
    }
};

// A condition list the test owns lent to a site the test already holds (one it registered results
// in, or a frame's) and taken back when the guard goes.
class CLentList {
public:
    CLentList(CSite& site, CConditionList* pList) : m_site(site), m_pPrev(site.pConditionList) {
        m_site.pConditionList = pList;
    }
    CLentList(CTestSite& site, CConditionList* pList) : CLentList(*site, pList) {}
    ~CLentList() { m_site.pConditionList = m_pPrev; }
    CLentList(const CLentList&) = delete;
    CLentList& operator=(const CLentList&) = delete;

private:
    CSite& m_site;
    CConditionList* m_pPrev;
};
