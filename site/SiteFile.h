// The site file without windows: one whole site (shared shapes and conditions, repeated-arc
// settings, check-list answers, every case with its arc case, impounded-water and countermeasure
// objects, the site-wide settings, the registered results, the background-picture settings and the
// active case) written in one pass and read in one pass, in the current version 452 and the six
// older versions 104, 200, 302, 375, 412 and 450.
//
// Layout, in order (v = the version in field 1):
//    1 version int32                     14 KyMinusTo0 int32            [v >= 390]
//    2 magic "MEROLITH_DOC"              15 unit filter block
//    3 condition list block              16 regular slice width double
//    4 repeat list block                 17 regular slice width in use int32
//    5 site-level countermeasure block   18 FitWtoG int32
//    6 check-list block                  19 HMax int32
//    7 number of cases n int32           20 SI units int32 (1 SI, 0 gravitational)
//    8 n case records                    21 slip-surface stretch block
//    9 unit weight of water double       22 result list block
//   10 NU0 int32                         23 per-case static block
//   11 NoCalcUoverGeo int32 [v >= 300]   24 background picture          [v >= 350]
//   12 anchor conditions 6 x double      25 active case int32            [v >= 435]
//                              [v >= 300]   (1-based among the calculation cases, -1 none)
//   13 seismic unit (gal) double         26 minimum slice width double   [v >= 436]
//                              [v >= 390]
// A case record: the case, its arc case, [v >= 200] its impounded-water object, [v >= 440] its
// countermeasure object. Below 440 field 5 holds the active case's countermeasure object, and on
// reading it is copied into every calculation case.
//
// Reading never changes the open site: everything is read into a CSiteData, and the process-wide
// settings that the library blocks read in place are put back as they were when the read fails.
#pragma once

#include "Site.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CArcCase;
class CCase;
class CConditionList;
class CMoridokouCheckDataSet;
class CRepeatList;
class CTaisakukou;
class CTansuiArc;
class QIODevice;

namespace SiteFile {
constexpr int kCurrentVersion = 452;
constexpr int kPictureVersion = 350;     // background-picture block
constexpr int kActiveCaseVersion = 435;  // active case number
constexpr int kMinimumDistVersion = 436; // minimum slice width
constexpr int kMaxCases = 10000;
// The magic at the head of every site file.
QString Magic();
// The version of an old-format save 1 … 6 (0 for any other n).
int OldFormatVersion(int n);
} // namespace SiteFile

// The background-picture block (field 24, from version 350 on): the section-picture window's
// settings record, g_pictureSettings.
struct CPictureBlock {
    std::function<void(CArchive&)> serialize;
};
CPictureBlock& PictureBlock();

// The four objects of one case; a case document owns one such set.
struct CSiteCase {
    std::unique_ptr<CCase> pCase;
    std::unique_ptr<CArcCase> pArcCase;
    std::unique_ptr<CTansuiArc> pTansuiArc;
    std::unique_ptr<CTaisakukou> pTaisakukou;

    CSiteCase();
    CSiteCase(CSiteCase&&) noexcept;
    CSiteCase& operator=(CSiteCase&&) noexcept;
    ~CSiteCase();
    // Creates the four objects, attaches the case to the condition list and the arc case to the
    // repeat list, links the impounded-water object to its arc case and case.
    static CSiteCase Create(CConditionList* pList, CRepeatList* pRepeat);
};

// What the writer takes: the site's objects (not owned) and the cases in tab order, input case first.
struct CSiteSource {
    struct Case {
        CCase* pCase = nullptr;
        CArcCase* pArcCase = nullptr;
        CTansuiArc* pTansuiArc = nullptr;
        CTaisakukou* pTaisakukou = nullptr;
    };
    CConditionList* pConditionList = nullptr;
    CRepeatList* pRepeatList = nullptr;
    CMoridokouCheckDataSet* pCheckSet = nullptr;
    // Countermeasure object of the active case (null: none active); written as field 5 below 440.
    const CTaisakukou* pActiveTaisakukou = nullptr;
    std::vector<Case> cases;
    // 1-based position of the active case among the calculation cases; -1 none or the input case.
    int nActiveCase = -1;
    // The site whose registered results and safety sections are written (null: none are).
    CSite* pSite = nullptr;
};

// One whole site as read from a file, owned here until it replaces the open site.
class CSiteData {
public:
    CSiteData();
    ~CSiteData();
    CSiteData(const CSiteData&) = delete;
    CSiteData& operator=(const CSiteData&) = delete;

    int nVersion = SiteFile::kCurrentVersion;
    std::unique_ptr<CConditionList> pConditionList;
    std::unique_ptr<CRepeatList> pRepeatList;
    std::unique_ptr<CMoridokouCheckDataSet> pCheckSet;
    std::vector<CSiteCase> cases; // in file order, the input case first
    int nActiveCase = -1;         // field 25 (-1 when the version has none)
    bool bHasPicture = false;     // field 24 was read (into the picture settings)
    // What the reading left out of a damaged but readable file (a case's seepage run whose step
    // table and results do not agree), one text each, for the user.
    QStringList notes;

    // Source for writing this site back (active countermeasure object: none).
    CSiteSource Source() const;
};

// How much of what a reading finds it puts in force. The program takes the defaults. A reader that
// only looks at a site's cases (the CAD input library) reads any newer version as the current one,
// leaves the fit, maximum-height, unit-system and NoCalcUoverGeo settings as they were, and keeps
// the stored minimum slice width (0.001 for versions that store none).
struct CSiteReadRules {
    bool bAcceptNewerVersion = false;
    bool bApplySiteSettings = true;
    bool bKeepStoredMinimumDist = false;
};

// Writes fields 1 to 26 for the version; the caller has set the document version to it (see
// CDocVersionScope). Damage or a refused write raises CArchiveException.
void WriteSiteFile(CArchive& ar, int nVersion, const CSiteSource& src);

// Reads a whole site; its registered results and safety sections replace those of `results`. Refuses
// with CArchiveException: a version above 452 or below 1, another magic, an early end, impossible
// counts and lengths. A case's seepage run whose parts do not agree is dropped
// (CTaisakukou::DropInconsistentSauseRun) with a note in out.notes. On success
// the process-wide settings of the file (case, slice, unit and stretch statics, safety sections,
// picture settings) are in force and the document version is the one read; on failure they are all
// as before, the document version included, and out is left empty.
void ReadSiteFile(CArchive& ar, CSiteData& out, CSite& results, const CSiteReadRules& rules = {});

// Only the head: version and magic; false when it is not a site file this program reads.
bool ReadSiteHeader(CArchive& ar, int* pVersion, bool bAcceptNewerVersion = false);

// Sets the document version (CSite::DocVersion) and puts back the previous value when it goes.
class CDocVersionScope {
public:
    explicit CDocVersionScope(int nVersion);
    ~CDocVersionScope();
    CDocVersionScope(const CDocVersionScope&) = delete;
    CDocVersionScope& operator=(const CDocVersionScope&) = delete;

private:
    int m_nPrevious;
};

// Saves in one step: the file is written beside the target under a temporary name, flushed and then
// renamed over the target, so that a failed save leaves the old file as it was. The version is set
// for the libraries while writing and put back afterwards. Returns false (and the reason in
// *pError) when the file could not be written.
bool SaveSiteFile(const QString& path, int nVersion, const CSiteSource& src, QString* pError = nullptr);
// Test seam: wraps the device the save writes to (null: write directly).
using SaveDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice* target)>;
void SetSaveDeviceWrapper(SaveDeviceWrapper wrapper);

// Reads a whole site file from a path into out (the results into `results`); false with the reason
// in *pError. *pbEmpty becomes true for a zero-length file (nothing read).
bool LoadSiteFile(const QString& path, CSiteData& out, CSite& results, QString* pError = nullptr,
                  bool* pbEmpty = nullptr, const CSiteReadRules& rules = {});
