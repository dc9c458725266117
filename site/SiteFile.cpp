/*
 * Writes and reads a whole site through one archive, field by field in a fixed order, with version
 * gates deciding which fields exist. WriteSiteFile and ReadSiteFile must stay mirror images of
 * each other; SaveSiteFile and LoadSiteFile put the file handling around them and turn exceptions
 * into a false result with a text. Much of the data lives in process-wide statics, and the
 * libraries work by the document version in force. A read therefore takes a CStaticsSnapshot
 * first, fills a local CSiteData and hands it to the caller only after the last field.
 */
#include "SiteFile.h"

#include "ArcCase.h"
#include "ArcSet.h"
#include "Archive.h"
#include "AtomicFile.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "SliceList.h"
#include "Taisakukou.h"
#include "PictureSettings.h"
#include "Tansui.h"
#include "UnitFilter.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {
// Versions that the older versions' gates of the case statics use.
constexpr int kAnchorVersion = 300;
constexpr int kGalVersion = 390;
constexpr int kRelinkVersion = 392;
// A half-open range: versions 200 to 434 get the link set after reading, 435 no longer does.
constexpr int kTansuiLinkFirst = 200;
constexpr int kTansuiLinkEnd = 435;

// Made on first use and empty until SetSaveDeviceWrapper fills it; while it is empty, saves go
// straight to the file's device.
SaveDeviceWrapper& DeviceWrapper() {
    static SaveDeviceWrapper wrapper;
    return wrapper;
}

// Everything process-wide that a read changes, so that a failed read can put it back. The library
// blocks that read into statics are kept as their own bytes, written at the current version.
class CStaticsSnapshot {
public:
    // Has to run before the first byte is read, while the statics and the site's results still
    // hold their old values.
    explicit CStaticsSnapshot(CSite& site) : m_site(site) {
        m_dGanmaW = CCase::GetGanmaW();
        m_nNU0 = CCase::GetNU0();
        m_nNoCalcUoverGeo = CCase::GetNoCalcUoverGeo();
        for (int i = 0; i < 6; ++i)
            m_dAnchor[i] = CCase::GetAnchorCondition(i);
        m_dGal = CCase::GetGalUnit();
        m_nKy = CCase::GetKyMinusTo0();
        m_dRegDist = CSliceList::m_regDist;
        m_bEnRegDist = CSliceList::m_bEnRegDist;
        m_dMinDist = CSliceList::m_regMinimumDist;
        m_nFitWtoG = CConditionList::GetFitWtoG();
        m_nHMax = CConditionList::GetHMax();
        m_nSI = CUnitFilter::IsEnableSIUnit();
        m_nVersion = QuorGetDocVer();
        // The blocks are written at the current version whatever version is in force, because
        // Restore loads them at that same one. The version found on entry is set back below.
        QuorSetDocVer(SiteFile::kCurrentVersion);
        QBuffer buf(&m_blocks);
        buf.open(QIODevice::WriteOnly);
        CArchive ar(&buf, CArchive::store);
        Blocks(ar, m_site);
        QuorSetDocVer(m_nVersion);
    }
    // Plain values go back through their setters, then the kept bytes are loaded by the same
    // function that wrote them. The document version comes last, since the loading needs
    // kCurrentVersion in force.
    void Restore() {
        CCase::SetGanmaW(m_dGanmaW);
        CCase::SetNU0(m_nNU0);
        CCase::SetNoCalcUoverGeo(m_nNoCalcUoverGeo);
        for (int i = 0; i < 6; ++i)
            CCase::SetAnchorCondition(i, m_dAnchor[i]);
        CCase::SetGalUnit(m_dGal);
        CCase::SetKyMinusTo0(m_nKy);
        CSliceList::m_regDist = m_dRegDist;
        CSliceList::m_bEnRegDist = m_bEnRegDist;
        CSliceList::m_regMinimumDist = m_dMinDist;
        CConditionList::SetFitWtoG(m_nFitWtoG);
        CConditionList::SetHMax(m_nHMax);
        CUnitFilter::EnableSIUnit(m_nSI);
        QuorSetDocVer(SiteFile::kCurrentVersion);
        QBuffer buf(&m_blocks);
        buf.open(QIODevice::ReadOnly);
        CArchive ar(&buf, CArchive::load);
        Blocks(ar, m_site);
        QuorSetDocVer(m_nVersion);
    }

private:
    // Serves both directions: the mode of the archive decides between storing and loading, so the
    // two orders cannot drift apart. A further block that a read changes in place belongs here
    // too, or a failed read would leave it changed.
    static void Blocks(CArchive& ar, CSite& site) {
        CUnitFilter::Serialize(ar);
        CSpSlideFace::SerializeStrechStatus(ar);
        CCase::SerializeStatic(ar);
        // the results kept belong to the site still open
        SerializeCalcRes(ar, site, site.pConditionList);
        PictureBlock().serialize(ar);
    }

    double m_dGanmaW, m_dAnchor[6], m_dGal, m_dRegDist, m_dMinDist;
    int m_nNU0, m_nNoCalcUoverGeo, m_nKy, m_bEnRegDist, m_nFitWtoG, m_nHMax, m_nSI, m_nVersion;
    QByteArray m_blocks;
    // Held by reference: the site must outlive the snapshot, and Restore loads the kept results
    // back into it.
    CSite& m_site;
};

// One case record read into fresh objects of the new site.
CSiteCase ReadCaseRecord(CArchive& ar, int v, CSiteData& site) {
    // The condition list and the repeat list of the new site must already exist, since the fresh
    // objects are attached to them before their own data is read.
    CSiteCase c = CSiteCase::Create(site.pConditionList.get(), site.pRepeatList.get());
    c.pCase->Serialize(ar);
    c.pArcCase->Serialize(ar);
    // The order matters: the arc case and its case are made active in the repeat list before the
    // active arc set is looked up, and that set is pointed at the new objects before SerialResult
    // runs. When no set is found, only the pointing is skipped.
    if (v >= kRelinkVersion && c.pArcCase->IsArcCalcExist()) {
        CRepeatList* rep = site.pRepeatList.get();
        rep->SetActiveArcCase(c.pArcCase.get());
        rep->SetActiveCase(c.pCase.get());
        if (CArcSetRadius* set = rep->GetActiveArcset(c.pArcCase.get()))
            set->SetDataPtr(c.pCase.get(), site.pConditionList.get(), c.pArcCase.get(), rep);
        c.pArcCase->SerialResult();
    }
    if (CTansuiArc::HasCaseBlock(v))
        c.pTansuiArc->Serialize(ar);
    if (CTaisakukou::HasCaseBlock(v))
        c.pTaisakukou->Serialize(ar);
    // The impounded-water object's link to its arc case is not stored in the file.
    if (v >= kTansuiLinkFirst && v < kTansuiLinkEnd)
        c.pTansuiArc->m_pArcCase = c.pArcCase.get();
    // Repeats the binding made in Create, so that it holds once Serialize has run.
    c.pTaisakukou->BindDocument(c.pCase.get(), site.pConditionList.get());
    return c;
}
} // namespace

namespace SiteFile {
QString Magic() {
    return QStringLiteral("MEROLITH_DOC");
}

int OldFormatVersion(int n) {
    // Counted from 1 outside and from 0 here: n = 3 takes versions[2], which is 302.
    static const int versions[] = {104, 200, 302, 375, 412, 450};
    return n >= 1 && n <= 6 ? versions[n - 1] : 0;
}
} // namespace SiteFile

// Callers get a reference to the one block, so replacing its function changes saving, reading and
// the snapshot alike.
CPictureBlock& PictureBlock() {
    static CPictureBlock block{[](CArchive& ar) { g_pictureSettings.Serialize(ar); }};
    return block;
}

// These members are defaulted here, where the four classes are complete, because the unique_ptr
// members need that to delete them. A move hands over the heap objects without relocating them, so
// raw links such as m_pArcCase stay valid while the vector of cases grows.
CSiteCase::CSiteCase() = default;
CSiteCase::CSiteCase(CSiteCase&&) noexcept = default;
CSiteCase& CSiteCase::operator=(CSiteCase&&) noexcept = default;
CSiteCase::~CSiteCase() = default;

// Both lists are borrowed and must outlive the returned case, which keeps raw pointers to them.
CSiteCase CSiteCase::Create(CConditionList* pList, CRepeatList* pRepeat) {
    CSiteCase c;
    c.pCase = std::make_unique<CCase>();
    c.pCase->Init(pList);
    c.pArcCase = std::make_unique<CArcCase>();
    c.pArcCase->Init(pRepeat);
    c.pTansuiArc = std::make_unique<CTansuiArc>();
    c.pTansuiArc->m_pArcCase = c.pArcCase.get();
    c.pTansuiArc->m_pCase = c.pCase.get();
    c.pTansuiArc->m_pConditionList = pList;
    c.pTaisakukou = std::make_unique<CTaisakukou>();
    c.pTaisakukou->BindDocument(c.pCase.get(), pList);
    return c;
}

CSiteData::CSiteData() = default;
CSiteData::~CSiteData() {
    // The cases refer to the condition list and the repeat list: they go first.
    cases.clear();
}

// The source borrows everything, so it is usable only while this object lives and keeps its cases.
// pSite stays null: unless the caller sets it, no registered results are written.
CSiteSource CSiteData::Source() const {
    CSiteSource src;
    src.pConditionList = pConditionList.get();
    src.pRepeatList = pRepeatList.get();
    src.pCheckSet = pCheckSet.get();
    for (const CSiteCase& c : cases)
        src.cases.push_back({c.pCase.get(), c.pArcCase.get(), c.pTansuiArc.get(), c.pTaisakukou.get()});
    src.nActiveCase = nActiveCase;
    return src;
}

void WriteSiteFile(CArchive& ar, int v, const CSiteSource& src) {
    CArchive::Check(src.pConditionList && src.pRepeatList && src.pCheckSet, "site objects missing");
    // A case without its four objects cannot be written; the save fails before the first byte.
    for (const CSiteSource::Case& c : src.cases)
        CArchive::Check(c.pCase && c.pArcCase && c.pTansuiArc && c.pTaisakukou, "case objects missing");
    ar << static_cast<int32_t>(v);
    ar << SiteFile::Magic();
    src.pConditionList->Serialize(ar);
    src.pRepeatList->Serialize(ar);
    CTaisakukou::WriteSiteLevel(ar, v, src.pActiveTaisakukou);
    src.pCheckSet->Serialize(ar);

    // Cases in tab order, then the case statics.
    ar.WriteCount(src.cases.size());
    for (const CSiteSource::Case& c : src.cases) {
        c.pCase->Serialize(ar);
        c.pArcCase->Serialize(ar);
        if (CTansuiArc::HasCaseBlock(v))
            c.pTansuiArc->Serialize(ar);
        if (CTaisakukou::HasCaseBlock(v))
            c.pTaisakukou->Serialize(ar);
    }
    ar << CCase::GetGanmaW();
    ar << static_cast<int32_t>(CCase::GetNU0());
    // Version 375, for example, passes this gate but not the one at 390: it stores the anchor
    // conditions but neither the gal unit nor KyMinusTo0. ReadSiteFile has to test the same
    // constants, or every later field would be read from the wrong place.
    if (v >= kAnchorVersion) {
        ar << static_cast<int32_t>(CCase::GetNoCalcUoverGeo());
        for (int i = 0; i < 6; ++i)
            ar << CCase::GetAnchorCondition(i);
    }
    if (v >= kGalVersion) {
        ar << CCase::GetGalUnit();
        ar << static_cast<int32_t>(CCase::GetKyMinusTo0());
    }

    CUnitFilter::Serialize(ar);
    ar << CSliceList::m_regDist;
    ar << static_cast<int32_t>(CSliceList::m_bEnRegDist);
    ar << static_cast<int32_t>(CConditionList::GetFitWtoG());
    ar << static_cast<int32_t>(CConditionList::GetHMax());
    ar << static_cast<int32_t>(CUnitFilter::IsEnableSIUnit() ? 1 : 0);
    CSpSlideFace::SerializeStrechStatus(ar);
    // An empty site stands in when the source names none, so that the result block is still
    // written and the fields behind it keep their place.
    CSite none;
    SerializeCalcRes(ar, src.pSite ? *src.pSite : none);
    CCase::SerializeStatic(ar);
    if (v >= SiteFile::kPictureVersion)
        PictureBlock().serialize(ar);
    if (v >= SiteFile::kActiveCaseVersion)
        ar << static_cast<int32_t>(src.nActiveCase);
    if (v >= SiteFile::kMinimumDistVersion)
        ar << CSliceList::m_regMinimumDist;
}

bool ReadSiteHeader(CArchive& ar, int* pVersion, bool bAcceptNewerVersion) {
    int32_t v = 0;
    ar >> v;
    // Reported even when the answer is false, so that a caller can tell which version was refused.
    if (pVersion)
        *pVersion = v;
    // The magic is compared exactly: its length prefix first, so that another file never has its
    // first bytes taken for a long string.
    uint8_t len = 0;
    ar >> len;
    // The magic has 12 characters; with any other length byte the check ends before more is read.
    if (len != SiteFile::Magic().size())
        return false;
    QByteArray magic(len, '\0');
    ar.Read(magic.data(), len);
    // Version 453 passes only with bAcceptNewerVersion; zero and negative versions never pass.
    return magic == SiteFile::Magic().toLatin1() && v >= 1 &&
           (bAcceptNewerVersion || v <= SiteFile::kCurrentVersion);
}

void ReadSiteFile(CArchive& ar, CSiteData& out, CSite& target, const CSiteReadRules& rules) {
    // Stands outside the try block so that the handler can reach it, and ahead of the header so
    // that the version it keeps is the one from before the read.
    CStaticsSnapshot snapshot(target);
    try {
        int v = 0;
        if (!ReadSiteHeader(ar, &v, rules.bAcceptNewerVersion))
            throw CArchiveException(CArchiveException::badSchema, "not a site file of a readable version");
        QuorSetDocVer(v);
        // Everything owned lands in this local object first. When a later step throws, it is
        // destroyed before the handler runs, and out has not been assigned yet.
        CSiteData site;
        site.nVersion = v;
        site.pConditionList = std::make_unique<CConditionList>(FALSE);
        site.pRepeatList = std::make_unique<CRepeatList>();
        site.pCheckSet = std::make_unique<CMoridokouCheckDataSet>();
        site.pConditionList->Serialize(ar);
        site.pRepeatList->Serialize(ar);
        std::unique_ptr<CTaisakukou> siteTaisakukou = CTaisakukou::ReadSiteLevel(ar);
        site.pCheckSet->Serialize(ar);

        const int n = ar.ReadCount(SiteFile::kMaxCases);
        // The lists must have been read by now, because each record attaches its objects to them.
        for (int i = 0; i < n; ++i)
            site.cases.push_back(ReadCaseRecord(ar, v, site));
        double gw = 0.0;
        int32_t nu0 = 0;
        ar >> gw >> nu0;
        CCase::SetGanmaW(gw);
        CCase::SetNU0(nu0);
        if (v >= kAnchorVersion) {
            int32_t noCalc = 0;
            ar >> noCalc; // always computed without it after a read
            // The stored flag is read and checked to keep the position in the file, but its value
            // is dropped: what gets set is 0.
            CArchive::Check(noCalc == 0 || noCalc == 1, "bad NoCalcUoverGeo");
            if (rules.bApplySiteSettings)
                CCase::SetNoCalcUoverGeo(0);
            for (int i = 0; i < 6; ++i) {
                double a = 0.0;
                ar >> a;
                CCase::SetAnchorCondition(i, a);
            }
        }
        if (v >= kGalVersion) {
            double gal = 0.0;
            int32_t ky = 0;
            ar >> gal >> ky;
            CCase::SetGalUnit(gal);
            CCase::SetKyMinusTo0(ky);
        }
        // Below 440 the site-level countermeasure object belongs to every calculation case.
        std::vector<CTaisakukou*> calcCases;
        // Cases with the input screen are left out. This needs all records read, as the objects
        // collected here are the ones the site-level block is applied to.
        for (CSiteCase& c : site.cases)
            if (!c.pCase->GetInputScreen())
                calcCases.push_back(c.pTaisakukou.get());
        CTaisakukou::ApplySiteLevel(v, *siteTaisakukou, calcCases);
        // Comes after ApplySiteLevel, so that data taken over from the site-level block is checked
        // as well.
        for (CSiteCase& c : site.cases) {
            if (c.pTaisakukou->DropInconsistentSauseRun())
                site.notes
                    << QStringLiteral(
                           "ケース「%"
                           "1」の浸透流解析の結果は、時刻ステップの表と合わないため読み込みませんでした"
                           "（解析条件は読み込みました）。")
                           .arg(c.pCase->GetCaseName());
        }
        // Collected in a pass of its own, so that each countermeasure object is given the complete
        // list, its own case and the input case included.
        std::vector<CCase*> siteCases;
        for (CSiteCase& c : site.cases)
            siteCases.push_back(c.pCase.get());
        for (CSiteCase& c : site.cases)
            c.pTaisakukou->BindSiteCases(siteCases);

        CUnitFilter::Serialize(ar);
        // Held in locals first: the regular slice width and its flag take effect just below, while
        // the fit, height and unit settings wait for the rules at the end.
        int32_t enReg = 0, fitWtoG = 0, hMax = 0, si = 0;
        double regDist = 0.0;
        ar >> regDist >> enReg >> fitWtoG >> hMax >> si;
        CArchive::Check(si == 0 || si == 1, "bad unit system");
        CSliceList::m_regDist = regDist;
        CSliceList::m_bEnRegDist = enReg;
        CSpSlideFace::SerializeStrechStatus(ar);
        // Goes into the caller's site at once, not into the local object. If a later field fails,
        // it is the snapshot that brings the old results back.
        SerializeCalcRes(ar, target, site.pConditionList.get());
        CCase::SerializeStatic(ar);
        if (v >= SiteFile::kPictureVersion) {
            PictureBlock().serialize(ar);
            site.bHasPicture = true;
        }
        site.nActiveCase = -1;
        if (v >= SiteFile::kActiveCaseVersion) {
            int32_t active = 0;
            ar >> active;
            // Index 0 is the input case, so the calculation cases are numbered 1 to n - 1. With n
            // = 4 the values -1 and 1 to 3 are accepted, 0 and 4 refused; with n = 1 only -1 is
            // left.
            CArchive::Check(active == -1 || (active >= 1 && active < n), "bad active case");
            site.nActiveCase = active;
        }
        // Stands for versions below 436, which store no minimum width.
        double minDist = 0.001;
        if (v >= SiteFile::kMinimumDistVersion)
            ar >> minDist;
        // The program always computes with the minimum slice width 0.001.
        CSliceList::m_regMinimumDist = rules.bKeepStoredMinimumDist ? minDist : 0.001;
        if (rules.bApplySiteSettings) {
            CUnitFilter::EnableSIUnit(si);
            CConditionList::SetFitWtoG(fitWtoG);
            CConditionList::SetHMax(hMax);
        }

        // The old cases go first, because they refer to the lists that the next assignments free.
        // The new cases point at heap objects, so moving the owning pointers leaves their links
        // intact.
        out.cases.clear();
        out.nVersion = site.nVersion;
        out.pConditionList = std::move(site.pConditionList);
        out.pRepeatList = std::move(site.pRepeatList);
        out.pCheckSet = std::move(site.pCheckSet);
        out.cases = std::move(site.cases);
        out.nActiveCase = site.nActiveCase;
        out.bHasPicture = site.bHasPicture;
        out.notes = site.notes;
    } catch (...) {
        // Puts back the statics, the results of target and the document version; the same
        // exception then goes on to the caller.
        snapshot.Restore();
        throw;
    }
}

CDocVersionScope::CDocVersionScope(int nVersion) : m_nPrevious(QuorGetDocVer()) {
    QuorSetDocVer(nVersion);
}

// Scopes can be nested as long as they end in reverse order, as local objects do.
CDocVersionScope::~CDocVersionScope() {
    QuorSetDocVer(m_nPrevious);
}

void SetSaveDeviceWrapper(SaveDeviceWrapper wrapper) {
    DeviceWrapper() = std::move(wrapper);
}

bool SaveSiteFile(const QString& path, int nVersion, const CSiteSource& src, QString* pError) {
    // Where the folder allows no temporary file beside the target, the save fails rather than
    // writing over the old file in place.
    CAtomicFile file(path);
    if (!file.Open()) {
        if (pError)
            *pError = file.ErrorString();
        return false;
    }
    try {
        // Declared ahead of the archive and therefore destroyed after it: the version stays set
        // until the archive and the wrapper are gone, and it is put back on an exception too.
        CDocVersionScope version(nVersion);
        // A wrapper that returns null also leads to writing directly to the file's device.
        std::unique_ptr<QIODevice> wrapped = DeviceWrapper() ? DeviceWrapper()(file.Device()) : nullptr;
        CArchive ar(wrapped ? wrapped.get() : file.Device(), CArchive::store);
        WriteSiteFile(ar, nVersion, src);
    } catch (const std::exception& e) {
        file.Cancel();
        if (pError)
            *pError = QString::fromUtf8(e.what());
        return false;
    }
    // Only reached once the archive and the wrapper have been destroyed at the end of the try
    // block, so nothing writes to the device any more when the target is replaced.
    if (!file.Commit()) {
        if (pError)
            *pError = file.ErrorString();
        return false;
    }
    return true;
}

bool LoadSiteFile(const QString& path, CSiteData& out, CSite& results, QString* pError, bool* pbEmpty,
                  const CSiteReadRules& rules) {
    if (pbEmpty)
        *pbEmpty = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (pError)
            *pError = file.errorString();
        return false;
    }
    // Told apart from a failed read by *pbEmpty alone: *pError is not set here, and out and
    // results stay as they were.
    if (file.size() == 0) {
        if (pbEmpty)
            *pbEmpty = true;
        return false;
    }
    try {
        CArchive ar(&file, CArchive::load);
        ReadSiteFile(ar, out, results, rules);
    } catch (const std::exception& e) {
        // By now ReadSiteFile has put the process-wide state back, so only the reason is left to
        // pass on.
        if (pError)
            *pError = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}
