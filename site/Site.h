// The open site: the shared shapes and conditions, the repeated-arc settings, the check-list answers,
// the registered results (and those computed but not yet registered), the safety sections, the
// result a pending print request refers to, the modified flag and the file the site came from.
// The cases belong to the case documents (DVKwinDoc.h), one per case window.
//
// The program's open site is held by the application object (app/AppSite.h); everything else is given
// the site it works on (the frame's, the view's, a dialog's). The CAD input library and the tests build
// their own. A site owns the objects its pointers hold and frees them when it goes. The document version is
// the data-model library's (QuorGetDocVer): a site file is read and written in one version at a time, so
// every site shares it.
#pragma once

#include "CalcResArray.h"
#include "SaftyDanmen.h"

#include <QtCore/QString>

class CConditionList;
class CMoridokouCheckDataSet;
class CRepeatList;
class CSiteData;

class CSite {
public:
    CSite();
    ~CSite();
    CSite(const CSite&) = delete;
    CSite& operator=(const CSite&) = delete;

    // The objects of a new site: the condition list of a new site (one empty topography, slip
    // surface and water level), an empty repeat list and empty check-list answers. The objects held
    // before are freed first; results, sections and flags stay as they are.
    void CreateObjects();
    // Frees the objects; the pointers become null.
    void DeleteObjects();
    // Takes over the objects of a site read from a file, freeing those held before.
    void TakeObjects(CSiteData& data);
    // Empties both result lists and the safety sections.
    void ClearResults();
    // Exchanges everything with another site (a test puts its own site in place of the program's).
    void Swap(CSite& other);

    static int DocVersion();
    static void SetDocVersion(int nVersion);

    CConditionList* pConditionList = nullptr;    // shapes and conditions of the site
    CRepeatList* pRepeatList = nullptr;          // repeated-arc settings and results
    CMoridokouCheckDataSet* pCheckSet = nullptr; // answers of the embankment check list
    CCalcResArray aCalcRes;                      // registered results
    CCalcResArray aCalcResTemp; // computed in the open calculation dialog, not yet registered
    CSaftyDanmen saftyDanmen;   // safety sections
    int nCurCalcRes = -1;       // result of the pending print request, -1 none
    bool bModified = false;     // the one modified flag of the whole site
    QString strFilePath;        // full path of the site file; empty while untitled
    int bOpenFromPath = 0;      // 1: the open command takes strFilePath without asking
};
