// The site commands on a real main frame: opening the sample site, refused opens that keep the open
// site, the save prompt, saves of every kind, new cases, the reorder work file and recent files.
#include "SiteCommands.h"
#include "SiteFile.h"
#include "SiteFrameFixture.h"

#include "AnchorOption.h"
#include "Site.h"
#include "Archive.h"
#include "CalcResList.h"
#include "Case.h"
#include "CaseReplacementDlg.h"
#include "ChildFrm.h"
#include "DVKwinApp.h"
#include "SystemDataFolder.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"
#include "NewCaseDlg.h"
#include "Profile.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "SpreadSheet7.h"
#include "resource.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>

#include <gtest/gtest.h>

namespace {

// DVK_BINARY_DIR must be a string literal macro, because the compiler joins it to the rest of the
// path. The tests only read this file; those that save choose a path in their own temporary
// folder.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// A file that cannot be opened gives the same empty array as a file of zero bytes, so a caller
// that compares two files needs another check that they exist, such as VersionOf.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The failing assertion returns from this helper alone, so the calling test goes on. The file is
// closed when the helper returns, and the caller can open it at once.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The version is the first four bytes, read in the machine's own byte order: 452 is 0x01C4, stored
// as C4 01 00 00 on a little-endian machine. A missing or shorter file gives 0, which matches none
// of the versions expected here.
int32_t VersionOf(const QString& path) {
    const QByteArray b = FileBytes(path);
    int32_t v = 0;
    if (b.size() >= 4)
        memcpy(&v, b.constData(), 4);
    return v;
}

class SiteCommandsTest : public SiteFrameFixture {
protected:
    // The argument 1 keeps the input screen in the list, so for the sample index 0 is the input
    // screen and the calculation cases start at 1. The pointers belong to the frame; ask again
    // after an open, a close or a reorder.
    std::vector<CDVKwinDoc*> Docs() const {
        std::vector<CDVKwinDoc*> docs;
        frame->GetDocList(&docs, 1);
        return docs;
    }
    QStringList Names() const {
        QStringList names;
        for (CDVKwinDoc* d : Docs())
            names << d->GetCaseName();
        return names;
    }
    // Opens by path, without the file dialog: the path and the flag are set on the open site and
    // OpenSiteFile picks them up. An assertion that fails in here ends the helper only. The events
    // are processed at the end so that window activation has settled before a test looks at the
    // frame.
    void OpenSample() {
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        OpenSite().strFilePath = kSample;
        OpenSite().bOpenFromPath = 1;
        const int result = site->OpenSiteFile(0);
        // Reset before the assertion, which may return early. While the flag is set, an open takes
        // strFilePath and does not use dialogAnswer.
        OpenSite().bOpenFromPath = 0;
        ASSERT_EQ(result, 1);
        QCoreApplication::processEvents();
    }

    // Each test gets its own folder, removed with the fixture object, so file names may repeat
    // between tests.
    QTemporaryDir dir;
};

TEST_F(SiteCommandsTest, SampleSiteOpensWithItsCasesAsTabs) {
    OpenSample();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("ケース1"),
                                    QStringLiteral("ケース2")}));
    EXPECT_TRUE(Docs()[0]->IsInputScreen());
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(frame->GetActiveCaseDoc(), Docs()[1]) << "the active case of the file";
    EXPECT_EQ(OpenSite().strFilePath, kSample);
    EXPECT_FALSE(OpenSite().bModified);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Merolith Version7 - [sample]"));
    EXPECT_EQ(site->GetRecentFileList().value(0), kSample);
    // All documents, the input screen included, work on the one condition list of the site, so a
    // change of a shape there is seen by every case.
    for (CDVKwinDoc* d : Docs())
        EXPECT_EQ(d->GetCase()->GetConditionList(), OpenSite().pConditionList);
    // The three soils of the section, each in its own stratum; the second case adds water and a load.
    ASSERT_EQ(OpenSite().pConditionList->GetStratumPropSize(), 3);
    // Each pair is a point inside a stratum and the friction angle expected there. Finding the
    // stratum by a point keeps the check independent of the order in which the strata are stored.
    const std::pair<CDPoint, double> soils[] = {
        {CDPoint(62.0, 33.0), 38.0}, {CDPoint(58.0, 27.5), 23.0}, {CDPoint(60.0, 22.0), 20.0}};
    for (const auto& [inner, phi] : soils) {
        const CSpStratum* st = OpenSite().pConditionList->GetPointedStratum(0, inner);
        ASSERT_TRUE(st);
        // A stratum holds only the id of its soil; the values are in the list's property table, so
        // the lookup takes two steps.
        const CStratumProp* prop = OpenSite().pConditionList->GetStratumProp(st->GetPropID());
        ASSERT_TRUE(prop);
        EXPECT_DOUBLE_EQ(prop->m_dFai, phi);
    }
    const CCase* second = Docs()[2]->GetCase();
    EXPECT_TRUE(second->GetActiveShape(SHAPE_WATERLEVEL));
    EXPECT_EQ(second->GetActiveKajuCount(), 1);
    EXPECT_FALSE(Docs()[1]->GetCase()->GetActiveShape(SHAPE_WATERLEVEL));
}

TEST_F(SiteCommandsTest, ClosingACaseWindowDeletesTheCaseButNeverTheInputCase) {
    OpenSample();
    // The record holds its own copy of a case, tied to the open case by nothing but the name set
    // here. The list gets the record by pointer, and the test reads it again through rec after the
    // case is deleted.
    auto* rec = new SCF;
    CCase member;
    member.SetCaseName(QStringLiteral("ケース2"));
    rec->AddCase(new CCase(member));
    OpenSite().pConditionList->AddCF(rec, 0, -1);
    ASSERT_EQ(rec->GetCases().GetSize(), 1);

    CMessageBoxRecorder recorder;
    // The input screen is refused with a plain notice, so no answer is queued for it. The two
    // closes of the other case ask, and each needs its own answer.
    EXPECT_FALSE(frame->CloseCaseFrame(frame->GetCaseFrame(Docs()[0])));
    recorder.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(frame->CloseCaseFrame(frame->GetCaseFrame(Docs()[2])));
    EXPECT_EQ(Names().size(), 3);
    // Cleared so that the check at the end shows that the deletion itself marks the site as
    // modified.
    OpenSite().bModified = false;
    OpenSite().ClearResults();
    // Gives both calculation cases a result, each added as a temporary one and then merged into
    // the site's results. With two present, the single one left after the close shows that only
    // the deleted case lost its result.
    for (int i : {1, 2}) {
        AddCalcResTemp(OpenSite(), Docs()[i]->GetCase(), OpenSite().pConditionList);
        MergeCalcResTemp(OpenSite(), OpenSite().pConditionList, TRUE);
    }
    recorder.QueueAnswer(IDOK);
    EXPECT_TRUE(frame->CloseCaseFrame(frame->GetCaseFrame(Docs()[2])));
    ASSERT_EQ(GetCalcResSize(OpenSite()), 1) << "the deleted case's result goes with it";
    EXPECT_EQ(GetCalcResAt(OpenSite(), 0)->GetCaseName(), QStringLiteral("ケース1"));
    EXPECT_EQ(recorder.Texts(), (QStringList{QStringLiteral("入力画面は削除できません。"),
                                             QStringLiteral("[ ケース2 ]を削除してもよいですか？"),
                                             QStringLiteral("[ ケース2 ]を削除してもよいですか？")}));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("ケース1")}));
    EXPECT_TRUE(OpenSite().bModified);
    EXPECT_EQ(rec->GetCases().GetSize(), 0) << "the case's C-phi copies go with it";
}

TEST_F(SiteCommandsTest, RefusedOpensKeepTheOpenSiteItsPathAndItsFlag) {
    OpenSample();
    const QByteArray good = FileBytes(kSample);
    QByteArray newer = good;
    // The version is stored low byte first: 453 is 0x01C5, so the bytes are C5 01 and the two
    // upper bytes stay 0. It is one above 452, the version this program writes.
    newer[0] = char(0xC5); // 453
    newer[1] = char(0x01);
    QByteArray magic = good;
    // Offset 8 lies behind the four version bytes, inside the magic, so the version still reads as
    // 452 and only the magic is wrong.
    magic[8] = 'x';
    // The site-level countermeasure object (field 5) starts after the condition and repeat lists;
    // its layout number forged to one this program does not know.
    QByteArray head;
    {
        // Writes the leading part of the file a second time, in file order: version, magic,
        // condition list, repeat list. The length of the result is the offset at which the next
        // object starts.
        CSiteData sample;
        ASSERT_TRUE(LoadSiteFile(kSample, sample, OpenSite()));
        // The objects are written under the same version as the number in the header; under
        // another version their layout, and with it the offset, could differ from the sample's.
        CDocVersionScope scope(452);
        QBuffer buf(&head);
        buf.open(QIODevice::WriteOnly);
        CArchive ar(&buf, CArchive::store);
        ar << int32_t{452} << SiteFile::Magic();
        sample.pConditionList->Serialize(ar);
        sample.pRepeatList->Serialize(ar);
    }
    QByteArray layout = good;
    // Guards the offset: only if the rewritten part equals the start of the sample byte for byte
    // does the forged number land on the layout byte and not somewhere else in the file.
    ASSERT_EQ(layout.left(head.size()), head);
    layout[head.size()] = char(99);
    // Two files fail in the header and three in the body. The tail file lacks just its last three
    // bytes, so nearly everything has been read by the time the error shows.
    const std::vector<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("layout.dw7"), layout},
        {QStringLiteral("newer.dw7"), newer},
        {QStringLiteral("magic.dw7"), magic},
        {QStringLiteral("cut.dw7"), good.left(good.size() / 2)},
        {QStringLiteral("tail.dw7"), good.left(good.size() - 3)},
    };
    const std::vector<CDVKwinDoc*> before = Docs();
    const CConditionList* list = OpenSite().pConditionList;
    for (const auto& [name, bytes] : files) {
        const QString path = dir.filePath(name);
        WriteBytes(path, bytes);
        // A modified site makes the open ask about saving first. Each refused open therefore shows
        // two boxes: the prompt at index 0 and the refusal at index 1.
        OpenSite().bModified = true;
        CMessageBoxRecorder recorder;
        recorder.QueueAnswer(IDNO); // do not save the open site
        dialogAnswer = path;
        EXPECT_EQ(site->OpenSiteFile(0), 0) << name.toStdString();
        ASSERT_EQ(recorder.Texts().size(), 2) << name.toStdString();
        const bool header = name == QStringLiteral("newer.dw7") || name == QStringLiteral("magic.dw7");
        EXPECT_EQ(recorder.Texts()[1],
                  header ? CSiteCommands::NotSiteFileText(path) : CSiteCommands::ReadErrorText(path));
        // The pointers are compared, not the names, so documents rebuilt with the same contents
        // would fail here.
        EXPECT_EQ(Docs(), before) << name.toStdString();
        EXPECT_EQ(OpenSite().pConditionList, list);
        EXPECT_EQ(OpenSite().strFilePath, kSample) << "a refused file is never the site's path";
        EXPECT_TRUE(OpenSite().bModified) << "the open site still holds its changes";
        EXPECT_EQ(CSite::DocVersion(), 452);
        EXPECT_EQ(site->GetRecentFileList().value(0), kSample);
        // The same file handed in by path (command line, drop) leaves the path alone too.
        recorder.QueueAnswer(IDNO);
        // In an open by path strFilePath carries the requested file and so overwrites the site's
        // own path for the call. After the refusal the command has to put the old path back, which
        // the check below expects.
        OpenSite().strFilePath = path;
        OpenSite().bOpenFromPath = 1;
        EXPECT_EQ(site->OpenSiteFile(0), 0);
        OpenSite().bOpenFromPath = 0;
        EXPECT_EQ(OpenSite().strFilePath, kSample);
    }
}

// A file of zero bytes is accepted, unlike a damaged one: the open returns 1 and leaves just the
// input screen. The path stays empty, so the empty file is not taken as the site's file. The
// sample is unmodified, so no save prompt comes first.
TEST_F(SiteCommandsTest, EmptyFileStartsAnUntitledModifiedSite) {
    OpenSample();
    const QString path = dir.filePath(QStringLiteral("empty.dw7"));
    WriteBytes(path, {});
    dialogAnswer = path;
    EXPECT_EQ(site->OpenSiteFile(0), 1);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("入力画面")});
    EXPECT_TRUE(OpenSite().strFilePath.isEmpty());
    EXPECT_TRUE(OpenSite().bModified);
}

TEST_F(SiteCommandsTest, CancelledSaveAsInThePromptCancelsAndKeepsTheSite) {
    OpenSample();
    OpenSite().strFilePath.clear(); // untitled: Yes goes to save as
    OpenSite().bModified = true;
    dialogAnswer.clear(); // the save-as dialog is cancelled
    CMessageBoxRecorder recorder;
    recorder.QueueAnswer(IDYES);
    // The user said yes, but nothing was saved, so the prompt reports IDCANCEL and not IDYES. Its
    // callers stop on that value: OnClose returns false and OpenSiteFile returns 0 below.
    EXPECT_EQ(site->SaveModifiedPrompt(), IDCANCEL);
    EXPECT_EQ(recorder.Texts().value(0),
              QStringLiteral("ファイル '無題'の内容は変更されています。\n保存しますか？"));
    EXPECT_TRUE(OpenSite().bModified);
    // The close of the main window and an open ask the same and change nothing.
    recorder.QueueAnswer(IDYES);
    EXPECT_FALSE(frame->OnClose());
    recorder.QueueAnswer(IDYES);
    EXPECT_EQ(site->OpenSiteFile(0), 0);
    EXPECT_EQ(Names().size(), 3);
    EXPECT_TRUE(OpenSite().bModified);
}

TEST_F(SiteCommandsTest, SavesOfEveryKind) {
    OpenSample();
    // An old file goes to save as, proposed as .dw7 beside it.
    const QString old = dir.filePath(QStringLiteral("site.dw6"));
    // Only the path is changed and no such file exists on disk, so the way to save as is chosen
    // from the path alone.
    OpenSite().strFilePath = old;
    const QString saved = dir.filePath(QStringLiteral("site.dw7"));
    dialogAnswer = saved;
    OpenSite().bModified = true;
    ASSERT_TRUE(site->OnFileSave());
    // The last request holds what the command proposed to the dialog, while dialogAnswer is what
    // the user picks. They are equal here because the proposal swaps the extension: site.dw6
    // becomes site.dw7.
    EXPECT_EQ(requests.back().fileName, saved);
    EXPECT_EQ(OpenSite().strFilePath, saved);
    EXPECT_FALSE(OpenSite().bModified);
    EXPECT_EQ(VersionOf(saved), 452);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Merolith Version7 - [site]"));

    // Read back and saved again, the site gives the same file.
    dialogAnswer = saved;
    ASSERT_EQ(site->OpenSiteFile(0), 1);
    const QString again = dir.filePath(QStringLiteral("again.dw7"));
    dialogAnswer = again;
    ASSERT_TRUE(site->OnFileSaveAs());
    // A byte comparison catches a field that is lost, reordered or changed on its way through
    // reading and writing, without naming the fields.
    EXPECT_EQ(FileBytes(again), FileBytes(saved));
    // Save as made again.dw7 the site's path; this open brings back site.dw7, which the checks
    // below expect.
    dialogAnswer = saved;
    ASSERT_EQ(site->OpenSiteFile(0), 1);

    // Old-format save 1 writes version 104 and changes nothing of the open site's state.
    const QString v1 = dir.filePath(QStringLiteral("old.dkw"));
    dialogAnswer = v1;
    // Set so that the check after the export can show that writing a copy in an old format does
    // not count as saving the site.
    OpenSite().bModified = true;
    ASSERT_TRUE(site->SaveOldFormat(1));
    EXPECT_EQ(requests.back().filter, QStringLiteral("Merolith Version1 DataFile (*.dkw)|*.dkw||"));
    EXPECT_EQ(VersionOf(v1), 104);
    EXPECT_EQ(OpenSite().strFilePath, saved);
    EXPECT_TRUE(OpenSite().bModified);
    // The export writes under version 104 and must restore 452 afterwards, or the next normal save
    // would use the old layout.
    EXPECT_EQ(CSite::DocVersion(), 452);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Merolith Version7 - [site]"));
    // A following save writes 452 to the site's own path.
    ASSERT_TRUE(site->OnFileSave());
    EXPECT_EQ(VersionOf(saved), 452);

    // The version-104 file reads back with the same cases.
    dialogAnswer = v1;
    ASSERT_EQ(site->OpenSiteFile(0), 1);
    EXPECT_EQ(Names().size(), 3);
    // After an open the document version is that of the file read, not the newest one, so an old
    // file leaves 104 here.
    EXPECT_EQ(CSite::DocVersion(), 104);
}

// The anchor option's check is saved with its case and comes back, bound to that case, when the site
// is opened again; the other cases have none.
TEST_F(SiteCommandsTest, AnchorOptionCheckIsSavedWithItsCase) {
    OpenSample();
    ASSERT_EQ(Names()[1], QStringLiteral("ケース1"));
    // With true the driver is created when the case has none; without the argument the same call
    // returns null in that situation, which the last check of the test relies on.
    CAncOptionDriver* d = Docs()[1]->GetTaisakukou()->GetAncOptionDriver(true);
    d->m_nMode = CAnchorOption::modeOrder;
    // Values go to the second anchor and to the first and last steps only, so a reader that mixed
    // up indexes or dropped unfilled entries would be noticed.
    d->m_data.m_aAnchor.resize(2);
    d->m_data.m_aAnchor[1].m_dTd = 250.0;
    d->m_aStep.resize(3);
    d->m_aStep[0].m_strNote = QStringLiteral("当初状態");
    d->m_aStep[2].m_result.m_dAncFs = 1.234;
    // The current step is saved too: after the open GetCurrentResult has to find step 2 and its
    // 1.234, not the blank result of the first step.
    d->SetCurrentStep(2);
    const QString path = dir.filePath(QStringLiteral("anchor.dw7"));
    dialogAnswer = path;
    ASSERT_TRUE(site->OnFileSaveAs());
    dialogAnswer = path;
    ASSERT_EQ(site->OpenSiteFile(0), 1);
    ASSERT_EQ(Names()[1], QStringLiteral("ケース1"));
    const CAncOptionDriver* back = Docs()[1]->GetTaisakukou()->GetAncOptionDriver();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nMode, CAnchorOption::modeOrder);
    ASSERT_EQ(back->m_data.m_aAnchor.size(), 2u);
    EXPECT_EQ(back->m_data.m_aAnchor[1].m_dTd, 250.0);
    ASSERT_EQ(back->GetStepCount(), 3);
    EXPECT_EQ(back->m_aStep[0].m_strNote, QStringLiteral("当初状態"));
    ASSERT_NE(back->GetCurrentResult(), nullptr);
    EXPECT_EQ(back->GetCurrentResult()->m_dAncFs, 1.234);
    // A pointer cannot come from the file, so the reader must bind the driver to the case object
    // made by this open.
    EXPECT_EQ(back->m_pCase, Docs()[1]->GetCase());
    EXPECT_EQ(Docs()[2]->GetTaisakukou()->GetAncOptionDriver(), nullptr);
}

TEST_F(SiteCommandsTest, GravitationalSiteIsConvertedToSIWhenOpened) {
    OpenSample();
    const QString path = dir.filePath(QStringLiteral("tf.dw7"));
    // The unit system in force during the save goes into the file. It is switched back right
    // after, so that the open meets a gravitational file while the program works in SI.
    CUnitFilter::EnableSIUnit(0);
    ASSERT_TRUE(SaveSiteFile(path, 452, site->CollectSource()));
    CUnitFilter::EnableSIUnit(1);
    std::vector<int> conversions;
    // The hook replaces the conversion: it notes the requested system and switches the unit
    // setting. The list must end up with exactly one entry, 1. The lambda refers to a local, so it
    // must not be called after the test body.
    site->GetHooks().convertUnitSystem = [&](int si) {
        conversions.push_back(si);
        CUnitFilter::EnableSIUnit(si);
    };
    dialogAnswer = path;
    ASSERT_EQ(site->OpenSiteFile(0), 1);
    EXPECT_EQ(conversions, std::vector<int>{1});
    EXPECT_TRUE(OpenSite().bModified) << "the open site differs from its file";
}

TEST_F(SiteCommandsTest, NewCasesAndTheReorderWorkFile) {
    int strataAsks = 0;
    site->GetHooks().askStrataRecognition = [&] { ++strataAsks; };
    site->ResetSite();
    EXPECT_EQ(Names(), QStringList{QStringLiteral("入力画面")}) << "the first case needs no dialog";
    // A ground line needs at least two points before the dialog offers it, so the empty shape of
    // the reset site gets them here.
    CShape* topo = OpenSite().pConditionList->GetShape(SHAPE_TOPOGRAPH, 0);
    topo->Add(0.0, 10.0);
    topo->Add(50.0, 10.0);
    int dialogs = 0;
    // Plays the user instead of running the dialog. The counter gives the expected name, ケース1 and
    // then ケース2, and the slide row: row 1 is the first slide face, row 0 the repeated arc, which
    // puts the asterisk in the second title.
    site->GetHooks().newCaseDialog = [&](CNewCaseDlg& dlg) {
        ++dialogs;
        dlg.InitDialog();
        EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("ケース%1").arg(dialogs));
        dlg.TopographList()->setCurrentRow(0);
        dlg.SlideList()->setCurrentRow(dialogs == 1 ? 1 : 0);
        return dlg.OnOK() ? IDOK : IDCANCEL;
    };
    CCase* first = site->NewCase();
    ASSERT_TRUE(first);
    ASSERT_TRUE(site->NewCase());
    EXPECT_EQ(strataAsks, 2) << "each new calculation case offers the strata recognition";
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("ケース1"),
                                    QStringLiteral("ケース2")}));
    EXPECT_EQ(Docs()[1]->GetTitle(), QStringLiteral("ケース1"));
    EXPECT_EQ(Docs()[2]->GetTitle(), QStringLiteral("*ケース2")) << "a repeated-arc case";
    EXPECT_TRUE(first->IsActive(SHAPE_SLIDEFACE, 0));
    EXPECT_TRUE(OpenSite().bModified);

    // A copy of the active case; its name must be new.
    frame->ActivateCaseByIndex(1);
    QCoreApplication::processEvents();
    {
        CMessageBoxRecorder recorder;
        site->GetHooks().newCaseDialog = [&](CNewCaseDlg& dlg) {
            dlg.InitDialog();
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ケースの新規作成 (コピー)"));
            // The dialog proposes a name no case has yet.
            EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("ケース1(2)"));
            dlg.NameEdit()->setText(QStringLiteral("ケース1"));
            EXPECT_FALSE(dlg.OnOK()) << "the source's own name";
            dlg.NameEdit()->setText(QStringLiteral("コピー"));
            return dlg.OnOK() ? IDOK : IDCANCEL;
        };
        site->NewCaseAsCopy();
        EXPECT_EQ(recorder.Texts(),
                  QStringList{
                      QStringLiteral("”ケース1” はすでに使われています。\n違うケース名を入力してください")});
        ASSERT_EQ(Names().size(), 4);
        EXPECT_EQ(Names()[3], QStringLiteral("コピー"));
        EXPECT_TRUE(Docs()[3]->GetCase()->IsActive(SHAPE_SLIDEFACE, 0));
        EXPECT_FALSE(Docs()[3]->IsInputScreen());
        frame->ActivateCaseByIndex(0);
        QCoreApplication::processEvents();
        recorder.Clear();
        site->NewCaseAsCopy();
        // This single text also shows that the dialog was not opened: its hook would have tried
        // the used name and added a second message.
        EXPECT_EQ(recorder.Texts(), QStringList{QStringLiteral("入力画面では実行できません")});
        // The question is switched off for this cleanup, so no answer is needed. The flag is
        // global and has to be set back for the tests that follow.
        g_bConfirmCaseDelete = false;
        frame->CloseCaseFrame(frame->GetCaseFrame(Docs()[3]));
        g_bConfirmCaseDelete = true;
    }

    // The work file goes to the user's temporary folder (a private one here) and is gone afterwards.
    QTemporaryDir temp;
    // The environment belongs to the whole process, so the old value is kept and put back once the
    // reorder is done.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    std::vector<CDVKwinDoc*> order = Docs();
    // The input screen stays first; only the two calculation cases change places.
    std::swap(order[1], order[2]);
    // Names a file that does not exist. The path must survive the reorder and the file must still
    // be absent, which shows that the work file did not go to the site's own path.
    OpenSite().strFilePath = dir.filePath(QStringLiteral("mine.dw7"));
    ASSERT_EQ(site->ReorderCases(order), 1);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("ケース2"),
                                    QStringLiteral("ケース1")}));
    EXPECT_EQ(OpenSite().strFilePath, dir.filePath(QStringLiteral("mine.dw7")));
    qputenv("TMPDIR", oldTmp);
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty()) << "the work file is gone";
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("mine.dw7"))));
}

TEST_F(SiteCommandsTest, NewCaseDialogOffersAndChecks) {
    CConditionList* list = OpenSite().pConditionList;
    list->GetShape(SHAPE_TOPOGRAPH, 0)->Add(0.0, 1.0); // a single point: not offered
    CShape* second = list->CreateShape(SHAPE_TOPOGRAPH);
    second->SetName(QStringLiteral("地形2"));
    second->Add(0.0, 1.0);
    second->Add(5.0, 1.0);
    auto* load = static_cast<CSpOverLoad*>(list->CreateShape(SHAPE_OVERLOAD));
    // Kind 1 gives the mark in the concentrated column, and the cleared seismic flag leaves that
    // column empty.
    load->m_nKind = 1;
    load->m_bSeismic = 0;
    CCase input, source;
    input.Init(list);
    input.SetCaseName(QStringLiteral("入力画面"));
    source.Init(list);
    source.SetCaseName(QStringLiteral("ケース1"));
    // These choices are what the change dialog further down starts from: ground shape 1 and water
    // level 0.
    source.SetActive(SHAPE_TOPOGRAPH, 1, TRUE);
    source.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    CCaseArray cases;
    cases.Add(&input);
    cases.Add(&source);

    CNewCaseDlg fresh;
    // A null source means a new case; passing a case, as below, turns the dialog into a change of
    // that case's registration.
    fresh.SetData(list, &cases, nullptr);
    fresh.InitDialog();
    // ケース1 is taken by the source case, so the proposal moves on to the next number.
    EXPECT_EQ(fresh.NameEdit()->text(), QStringLiteral("ケース2"));
    ASSERT_EQ(fresh.TopographList()->count(), 1);
    EXPECT_EQ(fresh.TopographList()->item(0)->text(), QStringLiteral("地形2"));
    EXPECT_EQ(fresh.TopographList()->currentRow(), -1);
    // The slide and water lists begin with a row for none, so the shape index is the row less one:
    // row 0 gives -1 and row 1 gives shape 0.
    EXPECT_EQ(fresh.SlideList()->item(0)->text(), QStringLiteral("（繰返し円弧）"));
    EXPECT_EQ(fresh.WaterList()->item(0)->text(), QStringLiteral("（水位なし）"));
    CSpreadSheet7* grid = fresh.LoadGrid();
    EXPECT_EQ(grid->GetText(CNewCaseDlg::colSelect, 1), QStringLiteral("考慮せず"));
    EXPECT_EQ(grid->GetText(CNewCaseDlg::colConcentrated, 1), QStringLiteral("●"));
    EXPECT_TRUE(grid->GetText(CNewCaseDlg::colSeismic, 1).isEmpty());
    // ToggleLoad takes the grid row, which counts from 1 below the heading, whereas
    // IsLoadConsidered takes the load index from 0. Row 1 here is load 0 there.
    fresh.ToggleLoad(1);
    EXPECT_EQ(grid->GetText(CNewCaseDlg::colSelect, 1), QStringLiteral("考慮する"));
    EXPECT_EQ(grid->GetForeColor(CNewCaseDlg::colSelect, 1), QColor(0, 128, 48));
    {
        CMessageBoxRecorder recorder;
        // Each OnOK stops at the first problem, so three calls give three texts. No slide face is
        // chosen yet in the third call, so the empty name is reported ahead of it.
        EXPECT_FALSE(fresh.OnOK());
        fresh.TopographList()->setCurrentRow(0);
        EXPECT_FALSE(fresh.OnOK());
        fresh.NameEdit()->clear();
        EXPECT_FALSE(fresh.OnOK());
        EXPECT_EQ(recorder.Texts(), (QStringList{QStringLiteral("地形を選択してください。"),
                                                 QStringLiteral("すべり面を選択してください。"),
                                                 QStringLiteral("ケース名は必ず入力してください。")}));
        recorder.Clear();
        fresh.NameEdit()->setText(QStringLiteral("入力画面"));
        fresh.SlideList()->setCurrentRow(0);
        EXPECT_FALSE(fresh.OnOK()) << "the input case's name is used";
        fresh.NameEdit()->setText(QStringLiteral("新"));
        EXPECT_TRUE(fresh.OnOK());
    }
    // Shape 0 has a single point and is left out of the list, so row 0 stands for shape 1.
    EXPECT_EQ(fresh.GetTopographIndex(), 1) << "the chosen shape, not the list row";
    EXPECT_EQ(fresh.GetSlideIndex(), -1);
    EXPECT_EQ(fresh.GetWaterIndex(), -1);
    EXPECT_EQ(fresh.IsLoadConsidered(0), 1);
    EXPECT_EQ(fresh.IsLoadConsidered(1), 0);
    // An index outside the loads counts as not considered.
    EXPECT_EQ(fresh.IsLoadConsidered(-1), 0);

    // A change of registration keeps its own name and starts from the case's choices.
    CNewCaseDlg change;
    change.SetData(list, &cases, &source);
    change.InitDialog();
    EXPECT_EQ(change.windowTitle(), QStringLiteral("ケース登録変更"));
    // The same two choices seen as rows: ground shape 1 is row 0 because shape 0 is not listed,
    // and water level 0 is row 1 behind the row for none.
    EXPECT_EQ(change.TopographList()->currentRow(), 0);
    EXPECT_EQ(change.WaterList()->currentRow(), 1);
    EXPECT_FALSE(change.HintLabel()->isHidden());
    change.SlideList()->setCurrentRow(1);
    EXPECT_TRUE(change.OnOK());
    EXPECT_EQ(change.GetCaseName(), QStringLiteral("ケース1"));
    EXPECT_EQ(change.GetWaterIndex(), 0);
}

TEST_F(SiteCommandsTest, CaseOrderDialogMovesAndReportsThePositions) {
    OpenSample();
    std::vector<CCase*> cases;
    // The argument 0 leaves out the input case, so the sample gives two cases, not three.
    frame->GetCaseList(&cases, 0);
    ASSERT_EQ(cases.size(), 2u);
    // The same pointer now stands in two rows, so the dialog can tell the rows apart only by their
    // original position, not by the case.
    cases.push_back(cases[0]); // a third row that shows the first case again
    CCaseReplacementDlg dlg;
    dlg.SetData(cases, OpenSite().pConditionList);
    dlg.InitDialog();
    EXPECT_EQ(dlg.UpperGrid()->GetText(2, 1), QStringLiteral("指定すべり"));
    EXPECT_EQ(dlg.LowerGrid()->GetText(2, 2), QStringLiteral("地形1"));
    EXPECT_EQ(dlg.LowerGrid()->GetText(2, 4), QStringLiteral("(水位なし)"));
    EXPECT_EQ(dlg.LowerGrid()->GetText(2, 5), QStringLiteral("なし"));
    EXPECT_FALSE(dlg.UpButton()->isEnabled());
    EXPECT_TRUE(dlg.DownButton()->isEnabled());
    dlg.SelectRow(1);
    EXPECT_EQ(dlg.LowerGrid()->GetText(2, 4), QStringLiteral("水位1"));
    EXPECT_EQ(dlg.LowerGrid()->GetText(2, 5), QStringLiteral("考慮(1)"));
    // Traced by original positions: 0 1 2 becomes 1 0 2 and the selection follows the moved row to
    // index 0. Selecting row 1 and moving it down then gives 1 2 0, with the selection at the
    // bottom.
    dlg.MoveUp();
    EXPECT_EQ(dlg.GetSelectedRowIndex(), 0);
    EXPECT_EQ(dlg.UpperGrid()->GetText(1, 1), QStringLiteral("ケース2"));
    dlg.SelectRow(1);
    dlg.MoveDown();
    EXPECT_EQ(dlg.GetRowOrder(), (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(dlg.DownButton()->isEnabled());
    // Drawing to an image needs no visible window. The pixels are not checked, only that the
    // preview can be drawn, and the painter ends before the image goes away.
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    dlg.DrawPreview(&painter, image.size());
    painter.end();
    OpenSite().bModified = false;
    EXPECT_TRUE(dlg.OnOK());
    // This is the inverse of the row order 1 2 0: the case first at row 0 is now at 2, the one
    // from row 1 at 0 and the one from row 2 at 1.
    EXPECT_EQ(dlg.GetNewPositions(), (std::vector<int>{2, 0, 1}));
    // Counted from 1, unlike GetSelectedRowIndex, so the last of three rows is 3.
    EXPECT_EQ(dlg.GetSelectedRow(), 3);
    EXPECT_TRUE(OpenSite().bModified);

    CCaseReplacementDlg single;
    single.SetData({cases[0]}, OpenSite().pConditionList);
    single.InitDialog();
    EXPECT_FALSE(single.UpButton()->isEnabled());
    EXPECT_FALSE(single.DownButton()->isEnabled());
    OpenSite().bModified = false;
    EXPECT_FALSE(single.OnOK()) << "an unchanged order ends as cancelled";
    EXPECT_EQ(single.result(), QDialog::Rejected);
    EXPECT_FALSE(OpenSite().bModified);
}

TEST_F(SiteCommandsTest, RecentFilesComeFromTheStoredList) {
    const QString a = dir.filePath(QStringLiteral("a.dw7"));
    QFile::copy(kSample, a);
    site->AddToRecentFileList(a);
    site->AddToRecentFileList(dir.filePath(QStringLiteral("gone.dw7")));
    // New entries go to the front, so the file added first is now second. The stored keys count
    // from 1, while OnRecentFile counts from 0.
    EXPECT_EQ(Profile::GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File2")), a);
    CMessageBoxRecorder recorder;
    site->OnRecentFile(0);
    EXPECT_EQ(recorder.Texts(),
              QStringList{CSiteCommands::MissingFileText(dir.filePath(QStringLiteral("gone.dw7")))});
    EXPECT_EQ(site->GetRecentFileList(), QStringList{a});
    // The missing file was dropped from the list by the call before, so index 0 now means the copy
    // of the sample.
    site->OnRecentFile(0);
    EXPECT_EQ(OpenSite().strFilePath, a);
    EXPECT_EQ(Names().size(), 3);
}

// The program started with the sample site (what ./run does without a file) shows its cases as tabs.
TEST(SiteProgram, StartsWithTheSampleSiteAsTabs) {
    QTemporaryDir dir;
    // Points the program's data folders into the temporary folder, so the run does not touch the
    // user's own. They are set back to empty at the end because the setting outlives this test and
    // the folder does not.
    SystemDataFolder::SetFolders(dir.filePath(QStringLiteral("program/SystemData")),
                                 dir.filePath(QStringLiteral("config/SystemData")));
    CMessageBoxRecorder recorder;
    CTestSite site;
    {
        // The inner block destroys the application, with the frame it created, before the folders
        // are reset and before the site and the recorder go away.
        CDVKwinApp app;
        // The list is laid out like a command line: the program name first, then the site to open
        // and the switch.
        ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7"), kSample, QStringLiteral("-hide")}));
        std::vector<CDVKwinDoc*> docs;
        app.GetMainFrame()->GetDocList(&docs, 1);
        ASSERT_EQ(docs.size(), 3u);
        EXPECT_EQ(docs[2]->GetTitle(), QStringLiteral("ケース2"));
        EXPECT_EQ(app.GetMainFrame()->GetMdiArea()->subWindowList().size(), 3);
        EXPECT_EQ(site->strFilePath, kSample);
        app.ExitInstance();
    }
    SystemDataFolder::SetFolders(QString(), QString());
}

} // namespace
