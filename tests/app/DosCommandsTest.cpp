// The MS-DOS import and export commands on a real main frame.
#include "DosCommands.h"

#include "Site.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DosFixture.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "SiteCommands.h"
#include "SiteFrameFixture.h"
#include "SiteFile.h"
#include "Taisakukou.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Runs the MS-DOS import and export against the site and main frame of the base fixture, either
// through the command handler or by calling ImportDosFile directly. A test writes an image to the
// temporary folder, answers the file dialog through dialogAnswer and message boxes through queued
// answers, then checks the site's condition list, path, modified flag and document names. Exported
// files are read back with DvkDosFile. The option dialog is replaced by a static callback, which
// has to be set before the export and taken off afterwards.
class DosCommandsTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallDosFileCommands(*site);
    }
    // The order of the document list is kept because the tests compare it with the slot order. The
    // input screen comes first, so the imported cases start at index 1.
    QStringList Names() const {
        std::vector<CDVKwinDoc*> docs;
        frame->GetDocList(&docs, 1);
        QStringList names;
        for (CDVKwinDoc* d : docs)
            names << d->GetCaseName();
        return names;
    }
    // An earlier file of the same name is overwritten. The file is closed when f goes out of
    // scope, so the bytes are on disk before the caller imports the returned path. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    QString WriteFixture(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

const std::vector<FixPoint> kLine = {
    {0, 10000, N, N, N, 0, 0}, {5000, 9000, N, 7000, 9000, 1, 1}, {20000, 5000, N, N, 5000, 1, 1}};

// Six slots are given, of which 1, 3 and 4 have no points and yield no case. Slots 0, 2 and 5
// become P, Q and P(2), the last renamed because P is taken.
TEST_F(DosCommandsTest, ImportPutsTheUsedSlotsInSlotOrder) {
    const QString path =
        WriteFixture(QStringLiteral("three.dvk"),
                     MakeFixture({{"P", kLine}, {"", {}}, {"Q", kLine}, {}, {}, {"P", kLine}}));
    // Kept only to compare the pointer later: a successful import puts a new condition list in
    // place of this one.
    CConditionList* old = OpenSite().pConditionList;
    // a result of the open site under a name that the imported site uses too
    CCase previous;
    previous.Init(OpenSite().pConditionList);
    previous.SetCaseName(QStringLiteral("P"));
    AddCalcResTemp(OpenSite(), &previous, OpenSite().pConditionList);
    MergeCalcResTemp(OpenSite(), OpenSite().pConditionList, TRUE);
    // The modified flag is what makes the import ask about saving first. The answer has to be
    // queued before the command runs.
    OpenSite().bModified = true;
    CMessageBoxRecorder boxes;
    boxes.QueueAnswer(IDNO); // discard the modified site
    dialogAnswer = path;
    site->OnCmdMsg(ID_DOS_IMPORT, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Texts().size(), 1); // the save prompt
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("P"), QStringLiteral("Q"),
                                    QStringLiteral("P(2)")}));
    EXPECT_NE(OpenSite().pConditionList, old);
    EXPECT_EQ(GetCalcResSize(OpenSite()), 0) << "no result of the old site passes to the imported cases";
    EXPECT_EQ(OpenSite().strFilePath, path);
    EXPECT_FALSE(OpenSite().bModified);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].defaultExt, QStringLiteral("dvk"));
    std::vector<CDVKwinDoc*> docs;
    frame->GetDocList(&docs, 1);
    // Index 1 is the first imported case, P. The fixture stores 12345 for the first stage
    // elevation, which arrives here as 12.345.
    ASSERT_TRUE(docs[1]->GetTaisakukou()->GetTansuiData());
    EXPECT_DOUBLE_EQ(docs[1]->GetTaisakukou()->GetTansuiData()->GetDosStage(0).dElevation, 12.345);
}

TEST_F(DosCommandsTest, ARefusedFileOrCancelLeavesTheOpenSite) {
    CConditionList* old = OpenSite().pConditionList;
    const QStringList before = Names();
    CMessageBoxRecorder boxes;
    // cancel of the save prompt
    OpenSite().bModified = true;
    boxes.QueueAnswer(IDCANCEL);
    // The empty request list shows that the save prompt comes before the file dialog: after a
    // cancel no file is asked for.
    EXPECT_EQ(ImportDosFile(*site, QString(), true), 0);
    EXPECT_TRUE(requests.empty());
    // a truncated file
    QByteArray bytes = MakeFixture({{"P", kLine}});
    // A point record takes 48 bytes, so the last of the three is left with 38 and the file must be
    // refused as a whole.
    bytes.chop(10);
    const QString bad = WriteFixture(QStringLiteral("bad.dvk"), bytes);
    EXPECT_EQ(ImportDosFile(*site, bad, false), 0);
    EXPECT_EQ(boxes.Texts().back(), QStringLiteral("ＤＶＫ（ＭＳ－ＤＯＳ版） ﾌｧｲﾙの読み込みに失敗しました"));
    // The same pointer, names, empty path and still set modified flag show that a failed import
    // puts nothing of the file into the open site.
    EXPECT_EQ(OpenSite().pConditionList, old);
    EXPECT_EQ(Names(), before);
    EXPECT_TRUE(OpenSite().strFilePath.isEmpty());
    EXPECT_TRUE(OpenSite().bModified);
}

// Ten imported cases fill all the slots of the format, and X11 and X12 are added on top. The
// export still writes the first ten and its message names X11, the first case left out.
TEST_F(DosCommandsTest, ExportWritesTenCasesAndNamesTheEleventh) {
    std::vector<FixSlot> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({QByteArray("C") + QByteArray::number(i), kLine});
    ASSERT_EQ(ImportDosFile(*site, WriteFixture(QStringLiteral("ten.dvk"), MakeFixture(ten)), false), 1);
    for (const char* name : {"X11", "X12"}) {
        CSiteCase c = CSiteCase::Create(OpenSite().pConditionList, OpenSite().pRepeatList);
        c.pCase->Init(OpenSite().pConditionList);
        c.pCase->SetCaseName(QString::fromLatin1(name));
        // The case is initialised and named before this line because the move hands it over to the
        // document.
        frame->AddCaseDocument(std::make_unique<CDVKwinDoc>(std::move(c)));
    }
    // The input screen, ten imported cases and two added ones.
    ASSERT_EQ(Names().size(), 13);
    // Takes the place of the option dialog and returns its choices through the references: no
    // lower layer and new weights. The fixture holds 1.8 for the upper weight, so 1.9 in the
    // written file can only come from here.
    DvkDosFile::SetOptionDialog([](CConditionList&, CStratumProp*& lower, double& up, double& low) {
        lower = nullptr;
        up = 1.9;
        low = 1.8;
        return IDOK;
    });
    CMessageBoxRecorder boxes;
    dialogAnswer = dir.filePath(QStringLiteral("out.dvk"));
    site->OnCmdMsg(ID_DOS_EXPORT, nullptr);
    // The callback is static and would outlive this test, so it is taken off before the checks,
    // where a failing ASSERT could leave the function early.
    DvkDosFile::SetOptionDialog(nullptr);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0],
              QStringLiteral("DVKdx形式で保存できるｹｰｽは10個までです。\n\"X11\"以降のｹｰｽは保存されません。"));
    QFile f(dialogAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    DvkDosFile back;
    ASSERT_EQ(back.ReadImage(f.readAll()), 1);
    EXPECT_EQ(back.GetSlot(9).GetCaseName(), QStringLiteral("C9"));
    EXPECT_DOUBLE_EQ(back.GetCaseRecord(0).dGammaUpper, 1.9);
}

// Values a saved site cannot hold again: display digits outside 0-9 and case values that are not
// finite. The import refuses such a file with its message and leaves the open site.
TEST_F(DosCommandsTest, ImportRefusesValuesASavedSiteCannotHold) {
    // The values are copied with memcpy because the offsets need not be aligned for their type;
    // kh, for instance, starts at byte 114 of its record.
    const auto i16 = [](QByteArray& b, int at, qint16 v) { std::memcpy(b.data() + at, &v, sizeof v); };
    const auto f64 = [](QByteArray& b, int at, double v) { std::memcpy(b.data() + at, &v, sizeof v); };
    // Offsets in the large layout: the case records start at 1216 and take 192 bytes each. The kh
    // value of the second case is therefore at 1216 + 192 + 114 = 1522.
    constexpr int kFsDigits = 1124, kRecords = 1216, kRecord = 192;
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"digits 10", [&](QByteArray& b) { i16(b, kFsDigits, 10); }},
        {"digits -1", [&](QByteArray& b) { i16(b, kFsDigits, -1); }},
        {"NaN Fs", [&](QByteArray& b) { f64(b, kRecords + 56, std::nan("")); }},
        {"infinite kh of the second case",
         [&](QByteArray& b) { f64(b, kRecords + kRecord + 114, INFINITY); }},
        {"NaN water weight of an empty slot",
         [&](QByteArray& b) { f64(b, kRecords + 9 * kRecord + 16, -NAN); }},
    };
    CConditionList* old = OpenSite().pConditionList;
    const QStringList before = Names();
    CMessageBoxRecorder boxes;
    for (const auto& c : cases) {
        // A fresh image for each round, so that one damaged value alone has to cause the refusal.
        QByteArray bytes = MakeFixture({{"P", kLine}, {"Q", kLine}});
        c.damage(bytes);
        EXPECT_EQ(ImportDosFile(*site, WriteFixture(QStringLiteral("bad.dvk"), bytes), false), 0) << c.name;
        ASSERT_FALSE(boxes.Texts().isEmpty()) << c.name;
        EXPECT_EQ(boxes.Texts().back(),
                  QStringLiteral("ＤＶＫ（ＭＳ－ＤＯＳ版） ﾌｧｲﾙの読み込みに失敗しました"));
        EXPECT_EQ(OpenSite().pConditionList, old) << c.name;
        EXPECT_EQ(Names(), before) << c.name;
    }
}

// What an import accepts, the program saves and opens again as the same site.
TEST_F(DosCommandsTest, ImportedSiteSavesAndReopensAsTheSameSite) {
    // Both ends of the accepted range; the test above refuses their neighbours -1 and 10.
    for (qint16 digits : {qint16(0), qint16(9)}) {
        QByteArray bytes = MakeFixture({{"P", kLine}, {"", {}}, {"Q", kLine}});
        std::memcpy(bytes.data() + 1124, &digits, sizeof digits);
        ASSERT_EQ(ImportDosFile(*site, WriteFixture(QStringLiteral("in.dvk"), bytes), false), 1) << digits;
        const QStringList imported = Names();
        const QString saved = dir.filePath(QStringLiteral("imported.dw7"));
        dialogAnswer = saved;
        ASSERT_TRUE(site->OnFileSaveAs()) << digits;
        dialogAnswer = saved;
        ASSERT_EQ(site->OpenSiteFile(0), 1) << digits;
        EXPECT_EQ(Names(), imported);
        const QString again = dir.filePath(QStringLiteral("again.dw7"));
        // The reopened site is saved a second time and the two files are compared byte by byte, so
        // a saved value that changes on reopening shows up without a list of fields to check.
        dialogAnswer = again;
        ASSERT_TRUE(site->OnFileSaveAs());
        QFile a(saved), b(again);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << digits;
    }
}

// The export replaces the file in one step: a link standing at the name is replaced, the file it
// points to is left alone.
TEST_F(DosCommandsTest, ExportReplacesALinkAtTheNameInsteadOfWritingThroughIt) {
    ASSERT_EQ(
        ImportDosFile(*site, WriteFixture(QStringLiteral("in.dvk"), MakeFixture({{"P", kLine}})), false), 1);
    const QString victim = WriteFixture(QStringLiteral("victim.txt"), "keep me");
    const QString out = dir.filePath(QStringLiteral("out.dvk"));
    ASSERT_TRUE(QFile::link(victim, out));
    // The weights are left as they were passed in; only the lower layer is set.
    DvkDosFile::SetOptionDialog([](CConditionList&, CStratumProp*& lower, double&, double&) {
        lower = nullptr;
        return IDOK;
    });
    CMessageBoxRecorder boxes;
    dialogAnswer = out;
    site->OnCmdMsg(ID_DOS_EXPORT, nullptr);
    DvkDosFile::SetOptionDialog(nullptr);
    // Three things are checked: the name is no longer a link, the file it pointed to keeps its
    // text, and the new file is a readable image.
    EXPECT_FALSE(QFileInfo(out).isSymLink());
    QFile v(victim), f(out);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly) && f.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "keep me");
    DvkDosFile back;
    EXPECT_EQ(back.ReadImage(f.readAll()), 1);
}

} // namespace
