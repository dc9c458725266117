// The site file without windows: round trips of every version, the conversions of old versions and
// the refusals that must leave the process-wide settings as they were; the one-step save.
#include "SiteFile.h"

#include "../DVKplan/PlanFixtures.h"

#include "ArcCase.h"
#include "Archive.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "PictureSettings.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "SliceList.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "WriterSafety.h"
#include "TestSite.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A site with a topography, a slip surface, a water level and a load, the input case and two
// calculation cases; every case carries filled per-case objects.
std::unique_ptr<CSiteData> MakeSite() {
    auto site = std::make_unique<CSiteData>();
    site->pConditionList = std::make_unique<CConditionList>(TRUE);
    site->pRepeatList = std::make_unique<CRepeatList>();
    site->pCheckSet = std::make_unique<CMoridokouCheckDataSet>();
    FillCheckSet(*site->pCheckSet, 2);
    CConditionList* list = site->pConditionList.get();
    list->m_strSiteName = QStringLiteral("現場");
    auto* topo = list->GetShape(SHAPE_TOPOGRAPH, 0);
    for (auto [x, y] : {std::pair{20.0, 25.0}, {30.0, 25.0}, {50.0, 35.0}, {70.0, 35.0}})
        topo->Add(x, y);
    auto* face = static_cast<CSpSlideFace*>(list->GetShape(SHAPE_SLIDEFACE, 0));
    for (auto [x, y] : {std::pair{28.0, 25.0}, {40.0, 20.0}, {55.0, 35.0}})
        face->Add(x, y);
    face->SetStyle(0, 1);
    list->GetShape(SHAPE_WATERLEVEL, 0)->Add(20.0, 23.0);
    auto* load = static_cast<CSpOverLoad*>(list->CreateShape(SHAPE_OVERLOAD));
    load->m_dX1 = 55.0;
    load->m_dX2 = 65.0;
    load->m_dQ1 = load->m_dQ2 = 10.0;
    site->pRepeatList->AddArc(0);

    const char* names[] = {"入力画面", "ケース1", "ケース2"};
    for (int i = 0; i < 3; ++i) {
        CSiteCase c = CSiteCase::Create(list, site->pRepeatList.get());
        c.pCase->SetCaseName(QString::fromUtf8(names[i]));
        c.pCase->SetInputScreen(i == 0 ? 1 : 0);
        if (i > 0) {
            c.pCase->SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
            c.pCase->SetActive(SHAPE_SLIDEFACE, 0, TRUE);
            c.pCase->m_nCalcKind = CALC_BISHOP;
            c.pCase->m_dKh = 0.1 * i;
        }
        if (i == 2) {
            c.pCase->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
            c.pCase->SetActive(SHAPE_OVERLOAD, 0, FALSE);
        }
        c.pArcCase->m_nStrengthType = 3;
        FillTansuiData(*c.pTansuiArc->GetTansuiData(), i);
        FillTaisakukou(*c.pTaisakukou, i + 1);
        c.pTaisakukou->m_strCaseName = c.pCase->GetCaseName();
        site->cases.push_back(std::move(c));
    }
    site->nActiveCase = 2;
    return site;
}

// Process-wide settings and the site's safety sections with values that differ from the defaults.
void SetStatics(int seed, CSite& site) {
    CCase::SetGanmaW(9.81 + seed);
    CCase::SetNU0(seed % 2);
    CCase::SetNoCalcUoverGeo(0);
    for (int i = 0; i < 6; ++i)
        CCase::SetAnchorCondition(i, 1.5 * i + seed);
    CCase::SetGalUnit(980.0 + seed);
    CCase::SetKyMinusTo0(seed % 2);
    CCase::SetBunkenFs(seed % 3);
    CSliceList::m_regDist = 1.5 + seed;
    CSliceList::m_bEnRegDist = seed % 2;
    CSliceList::m_regMinimumDist = 0.001;
    CConditionList::SetFitWtoG(seed % 2);
    CConditionList::SetHMax(1 - seed % 2);
    CSpSlideFace::stretchTypeTail = seed % 4;
    g_pictureSettings = SPictureSettings{};
    g_pictureSettings.strPath = QStringLiteral("/pictures/site%1.png").arg(seed);
    g_pictureSettings.wParam2 = static_cast<uint16_t>(seed);
    g_pictureSettings.y[3] = 7.5 * seed;
    site.saftyDanmen.SetSize(seed % 3);
    site.saftyDanmen.m_strRemarkName = QStringLiteral("remark%1").arg(seed);
}

QByteArray Write(int version, const CSiteSource& src) {
    CDocVersionScope scope(version);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    WriteSiteFile(ar, version, src);
    return buf.data();
}

// Reads a site; its registered results and safety sections go into `results`.
void Read(const QByteArray& bytes, CSiteData& out, CSite& results) {
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    ReadSiteFile(ar, out, results);
}

// What writes a site made or read here, with the registered results and safety sections of `results`.
CSiteSource SourceOf(const CSiteData& data, CSite& results) {
    CSiteSource src = data.Source();
    src.pSite = &results;
    return src;
}

// Everything process-wide that a read may change, as bytes (the current version's statics blocks
// and the plain values).
QByteArray StaticsFingerprint(CSite& results) {
    CSiteData empty;
    empty.pConditionList = std::make_unique<CConditionList>(FALSE);
    empty.pRepeatList = std::make_unique<CRepeatList>();
    empty.pCheckSet = std::make_unique<CMoridokouCheckDataSet>();
    return Write(SiteFile::kCurrentVersion, SourceOf(empty, results)) + QByteArray::number(QuorGetDocVer());
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SiteFileTest : public ::testing::Test {
protected:
    CTestSite testSite; // the site files are read into
    void SetUp() override { SetStatics(1, *testSite); }
    void TearDown() override {
        QuorSetDocVer(SiteFile::kCurrentVersion);
        CUnitFilter::EnableSIUnit(1);
    }
};

TEST_F(SiteFileTest, CurrentVersionRoundTripGivesTheSameSite) {
    auto site = MakeSite();
    const QByteArray first = Write(452, SourceOf(*site, *testSite));
    SetStatics(2, *testSite);
    CSiteData read;
    Read(first, read, *testSite);
    EXPECT_EQ(QuorGetDocVer(), 452);
    EXPECT_EQ(Write(452, SourceOf(read, *testSite)), first);
    ASSERT_EQ(read.cases.size(), 3u);
    EXPECT_EQ(read.cases[0].pCase->GetInputScreen(), 1);
    EXPECT_EQ(read.cases[2].pCase->GetCaseName(), QStringLiteral("ケース2"));
    EXPECT_EQ(read.nActiveCase, 2);
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 10.81);
    EXPECT_DOUBLE_EQ(CSliceList::m_regDist, 2.5);
    EXPECT_EQ(g_pictureSettings.strPath, QStringLiteral("/pictures/site1.png"));
    EXPECT_EQ(testSite->saftyDanmen.m_strRemarkName, QStringLiteral("remark1"));
    // The links that the file does not hold are made again.
    for (const CSiteCase& c : read.cases) {
        EXPECT_EQ(c.pCase->GetConditionList(), read.pConditionList.get());
        EXPECT_EQ(c.pArcCase->GetRepeatList(), read.pRepeatList.get());
        EXPECT_EQ(c.pTansuiArc->m_pArcCase, c.pArcCase.get());
    }
}

TEST_F(SiteFileTest, RegisteredResultsAreWrittenAndReadBackWithTheSite) {
    auto site = MakeSite();
    for (int i : {1, 2}) {
        CCase* c = site->cases[i].pCase.get();
        c->m_dFs = 1.1 * i;
        c->m_dPr = 20.0 * i;
        AddCalcResTemp(*testSite, c, site->pConditionList.get());
    }
    MergeCalcResTemp(*testSite, site->pConditionList.get(), TRUE);
    ASSERT_EQ(GetCalcResSize(*testSite), 2);
    const QByteArray bytes = Write(452, SourceOf(*site, *testSite));

    // Another site's result is open; the read replaces it.
    testSite->ClearResults();
    CCase other;
    other.SetCaseName(QStringLiteral("別の現場"));
    testSite->aCalcRes.Add(&other, nullptr);
    CSiteData read;
    Read(bytes, read, *testSite);
    ASSERT_EQ(GetCalcResSize(*testSite), 2);
    for (int i : {1, 2}) {
        EXPECT_EQ(GetCalcResAt(*testSite, i - 1)->GetCaseName(), site->cases[i].pCase->GetCaseName());
        EXPECT_DOUBLE_EQ(GetCalcResAt(*testSite, i - 1)->m_dFs, 1.1 * i);
        EXPECT_DOUBLE_EQ(GetCalcResAt(*testSite, i - 1)->m_dPr, 20.0 * i);
        EXPECT_NE(GetCalcResAt(*testSite, i - 1), read.cases[i].pCase.get()) << "a copy of its own";
    }
    EXPECT_EQ(Write(452, SourceOf(read, *testSite)), bytes);

    // A file cut after the result list leaves the open site's results as they were.
    testSite->ClearResults();
    testSite->aCalcRes.Add(&other, nullptr);
    CSiteData refused;
    EXPECT_THROW(Read(bytes.left(bytes.size() - 200), refused, *testSite), CArchiveException);
    ASSERT_EQ(GetCalcResSize(*testSite), 1);
    EXPECT_EQ(GetCalcResAt(*testSite, 0)->GetCaseName(), QStringLiteral("別の現場"));
    testSite->ClearResults();
}

TEST_F(SiteFileTest, TheTwoHiddenSettingsAreResetByEveryRead) {
    CCase::SetNoCalcUoverGeo(1);
    CSliceList::m_regMinimumDist = 0.05;
    auto site = MakeSite();
    const QByteArray bytes = Write(452, SourceOf(*site, *testSite));
    CSiteData read;
    Read(bytes, read, *testSite);
    EXPECT_EQ(CCase::GetNoCalcUoverGeo(), 0);
    EXPECT_DOUBLE_EQ(CSliceList::m_regMinimumDist, 0.001);
}

// Each old version: written and read back it gives the same bytes again (it holds exactly its own
// fields), the fields it lacks keep the values from before the read, and below 440 the site-level
// countermeasure object of the active case goes into every calculation case.
class OldVersions : public SiteFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(OldVersions, ReadBackWithTheFieldsOfTheVersion) {
    const int v = GetParam();
    auto site = MakeSite();
    CSiteSource src = SourceOf(*site, *testSite);
    src.pActiveTaisakukou = site->cases[1].pTaisakukou.get();
    const QByteArray bytes = Write(v, src);

    SetStatics(2, *testSite);
    const SPictureSettings before = g_pictureSettings;
    CSiteData read;
    Read(bytes, read, *testSite);
    EXPECT_EQ(read.nVersion, v);
    EXPECT_EQ(QuorGetDocVer(), v);

    // Read statics from the file, the others as they were.
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 10.81);
    EXPECT_DOUBLE_EQ(CCase::GetAnchorCondition(5), v >= 300 ? 8.5 : 9.5);
    EXPECT_DOUBLE_EQ(CCase::GetGalUnit(), v >= 390 ? 981.0 : 982.0);
    EXPECT_EQ(g_pictureSettings == before, v < 350);
    EXPECT_EQ(read.nActiveCase, v >= 435 ? 2 : -1);

    // Per-case objects.
    const CTaisakukou& active = *site->cases[1].pTaisakukou;
    for (size_t i = 0; i < read.cases.size(); ++i) {
        const CSiteCase& c = read.cases[i];
        if (v >= 440)
            EXPECT_TRUE(c.pTaisakukou->IsSameData(*site->cases[i].pTaisakukou)) << i;
        else if (i == 0)
            EXPECT_TRUE(c.pTaisakukou->IsSameData(CTaisakukou())) << "the input case is skipped";
        else
            EXPECT_TRUE(c.pTaisakukou->IsSameData(active)) << i;
        EXPECT_EQ(c.pTansuiArc->IsSameData(*site->cases[i].pTansuiArc), v >= 200) << i;
    }

    // Written again as the same version, the file is the same.
    CSiteSource again = SourceOf(read, *testSite);
    again.pActiveTaisakukou = read.cases[1].pTaisakukou.get();
    SetStatics(1, *testSite);
    if (v < 350)
        g_pictureSettings = before;
    EXPECT_EQ(Write(v, again), bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryOldFormat, OldVersions, ::testing::Values(104, 200, 302, 375, 412, 450));

// A file saved before the countermeasure blocks were added (tests/data/DVKplan; the site of MakeSite
// with the countermeasure objects of that time) opens as it was: written again it is the same site
// as MakeSite's whose countermeasure objects hold only what they held then, and the blocks are empty.
TEST_F(SiteFileTest, SiteSavedBeforeTheCountermeasureBlocksOpensUnchanged) {
    const QByteArray old =
        FileBytes(QStringLiteral(DVK_TEST_DATA_DIR "/DVKplan/site-before-works-blocks.dw7"));
    ASSERT_FALSE(old.isEmpty());
    CSiteData read;
    Read(old, read, *testSite);
    ASSERT_EQ(read.cases.size(), 3u);

    auto expected = MakeSite();
    for (int i = 0; i < 3; ++i) {
        CTaisakukou& works = *expected->cases[i].pTaisakukou;
        CTaisakukou firstLayout;
        FillTaisakukouFirstLayout(firstLayout, i + 1);
        firstLayout.m_strCaseName = works.m_strCaseName;
        works.CopyAll(&firstLayout);
        EXPECT_TRUE(read.cases[i].pTaisakukou->IsSameData(works)) << i;
        EXPECT_TRUE(read.cases[i].pTaisakukou->GetBlocks() == SPlanBlocks()) << i;
    }
    SetStatics(1, *testSite);
    EXPECT_EQ(Write(452, SourceOf(read, *testSite)), Write(452, SourceOf(*expected, *testSite)));
}

TEST_F(SiteFileTest, RefusedFilesLeaveEverythingAsItWas) {
    auto site = MakeSite();
    const QByteArray good = Write(452, SourceOf(*site, *testSite));
    // The offset of the case count: right after the blocks of fields 1 to 6.
    QByteArray head;
    {
        CDocVersionScope scope(452);
        QBuffer buf(&head);
        buf.open(QIODevice::WriteOnly);
        CArchive ar(&buf, CArchive::store);
        ar << int32_t{452} << SiteFile::Magic();
        site->pConditionList->Serialize(ar);
        site->pRepeatList->Serialize(ar);
        CTaisakukou::WriteSiteLevel(ar, 452, nullptr);
        site->pCheckSet->Serialize(ar);
    }
    ASSERT_EQ(good.left(head.size()), head);
    auto withCount = [&](int32_t n) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[head.size() + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return b;
    };
    auto withVersion = [&](int32_t n) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray badMagic = good;
    badMagic[6] = 'X';

    std::vector<std::pair<const char*, QByteArray>> cases = {
        {"version 453", withVersion(453)},
        {"version 0", withVersion(0)},
        {"wrong magic", badMagic},
        {"empty", QByteArray()},
        {"forged case count", withCount(0x7FFFFFFF)},
        {"case count beyond the data", withCount(500)},
        {"negative case count", withCount(-3)},
    };
    for (qsizetype cut : {qsizetype{4}, qsizetype{10}, qsizetype{17}, head.size() - 1, head.size() + 3,
                          head.size() + 40, good.size() / 2, good.size() - 9, good.size() - 1})
        cases.push_back({"truncated", good.left(cut)});

    SetStatics(3, *testSite);
    QuorSetDocVer(412);
    const QByteArray before = StaticsFingerprint(*testSite);
    for (const auto& [what, bytes] : cases) {
        CSiteData out;
        EXPECT_THROW(Read(bytes, out, *testSite), CArchiveException) << what << " " << bytes.size();
        EXPECT_FALSE(out.pConditionList) << what;
        EXPECT_TRUE(out.cases.empty()) << what;
        EXPECT_EQ(StaticsFingerprint(*testSite), before) << what << " " << bytes.size();
    }
}

// A site saved into a temporary folder; then changed, so that a new save would differ.
struct SavedSite {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("site.dw7"));
    std::unique_ptr<CSiteData> site = MakeSite();
    QByteArray old;
    SavedSite() {
        EXPECT_TRUE(SaveSiteFile(path, 452, site->Source()));
        old = FileBytes(path);
        EXPECT_EQ(old, Write(452, site->Source()));
        site->cases[1].pCase->SetCaseName(QStringLiteral("changed"));
    }
};

TEST_F(SiteFileTest, SaveOntoAFullDiskFailsAndKeepsTheOldFile) {
    SavedSite saved;

    // A device that fails after some bytes stands for a full disk.
    class FullDisk : public QIODevice {
    public:
        explicit FullDisk(QIODevice* target) : m_target(target) { open(QIODevice::WriteOnly); }
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 n) override {
            if (m_written + n > 100)
                return -1;
            m_written += n;
            return m_target->write(data, n);
        }

    private:
        QIODevice* m_target;
        qint64 m_written = 0;
    };
    SetSaveDeviceWrapper([](QIODevice* target) { return std::make_unique<FullDisk>(target); });
    QString error;
    EXPECT_FALSE(SaveSiteFile(saved.path, 452, SourceOf(*saved.site, *testSite), &error));
    EXPECT_FALSE(error.isEmpty());
    SetSaveDeviceWrapper(nullptr);
    EXPECT_EQ(QuorGetDocVer(), 452);
    EXPECT_EQ(FileBytes(saved.path), saved.old);
    EXPECT_EQ(QDir(saved.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("site.dw7")});
}

// A case that lacks one of its objects is refused, not written half: the old file stays.
TEST_F(SiteFileTest, CaseWithoutItsObjectsFailsTheSaveAndKeepsTheOldFile) {
    SavedSite saved;
    for (int missing = 0; missing < 4; ++missing) {
        CSiteSource src = SourceOf(*saved.site, *testSite);
        CSiteSource::Case& c = src.cases[1];
        switch (missing) {
        case 0:
            c.pCase = nullptr;
            break;
        case 1:
            c.pArcCase = nullptr;
            break;
        case 2:
            c.pTansuiArc = nullptr;
            break;
        default:
            c.pTaisakukou = nullptr;
            break;
        }
        EXPECT_FALSE(SaveSiteFile(saved.path, 452, src)) << missing;
        EXPECT_EQ(FileBytes(saved.path), saved.old) << missing;
    }
}

TEST_F(SiteFileTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    SavedSite saved;
    QTemporaryDir& dir = saved.dir;
    // Skipped where the user may write anyway (as root).
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile probe(dir.filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "the folder stays writable for this user";
    }
    EXPECT_FALSE(SaveSiteFile(saved.path, 452, SourceOf(*saved.site, *testSite)));
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(FileBytes(saved.path), saved.old);
}

// The site file replaces the old file in one step: a kill keeps it, a link planted at the name is
// replaced, never written through.
TEST_F(SiteFileTest, SaveSurvivesAKillAndNeverFollowsALink) {
    SavedSite saved;
    writer_safety::ExpectWriterSafe(QStringLiteral("site.dw7"), [&](const QString& p) {
        return SaveSiteFile(p, SiteFile::kCurrentVersion, SourceOf(*saved.site, *testSite));
    });
}

TEST_F(SiteFileTest, LoadTellsAnEmptyFileApart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.dw7"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CSiteData out;
    bool empty = false;
    EXPECT_FALSE(LoadSiteFile(path, out, *testSite, nullptr, &empty));
    EXPECT_TRUE(empty);
    EXPECT_FALSE(LoadSiteFile(dir.filePath(QStringLiteral("missing.dw7")), out, *testSite, nullptr, &empty));
    EXPECT_FALSE(empty);
}

} // namespace
