// A test's own site as the program's: while a CTestSite lives, AppSite() (and the code that reads
// the program's site through it or through the old g_ names) holds the test's site, empty at the
// start; when it goes, the test's objects are freed and the program's site is back as it was.
#pragma once

#include "Site.h"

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
