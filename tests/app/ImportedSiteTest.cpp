// The whole application on a site that an import made: every import gives a new, untitled site
// whose cases are complete, so that Save asks for a name and the file reads back; a failed import
// leaves the open site alone; the registered results follow the deletion of slip surfaces and cases
// and the renaming of cases, into the saved file.
#include "Site.h"
#include "CalcResList.h"
#include "Case.h"
#include "ChildFrm.h"
#include "ConditionList.h"
#include "DVKwinApp.h"
#include "DVKwinDoc.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Shape.h"
#include "SiteCommands.h"
#include "SiteFile.h"
#include "SystemDataFolder.h"
#include "TansuiBatch.h"
#include "ZCmn.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kExample = QStringLiteral(DVK_SOURCE_DIR "/examples/gis-example.xml");
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The terrain import's file dialog answers this path.
QString g_terrainAnswer;
QString TerrainDialog(bool, const QString&, QObject*) {
    return g_terrainAnswer;
}

int g_terrainDialogs = 0;
QString CountedTerrainDialog(bool, const QString&, QObject*) {
    ++g_terrainDialogs;
    return g_terrainAnswer;
}

class ImportedSite : public ::testing::Test {
public:                 // the import steps of the table reach the fixture too
    CTestSite testSite; // the site the test's program works on
    void SetUp() override {
        SystemDataFolder::SetFolders(dir.filePath(QStringLiteral("program")),
                                     dir.filePath(QStringLiteral("config")));
        testSite->strFilePath.clear();
        testSite->ClearResults();
    }
    void TearDown() override {
        if (app) {
            if (app->GetMainFrame())
                app->GetMainFrame()->close();
            app->ExitInstance();
            app.reset();
        }
        CZCmnStructure::SetFileDialog(nullptr);
        SystemDataFolder::SetFolders(QString(), QString());
        testSite->strFilePath.clear();
        testSite->bModified = false;
    }

    void Start(const QStringList& args = {QStringLiteral("-hide")}) {
        app = std::make_unique<CDVKwinApp>();
        ASSERT_TRUE(app->InitInstance(QStringList{QStringLiteral("Kalvex7")} + args))
            << app->GetLastBatchError().toStdString();
        app->GetSiteCommands()->GetHooks().fileDialog = [this](const CSiteCommands::FileDialogRequest& r) {
            requests.push_back(r);
            return saveAnswer;
        };
        app->GetSiteCommands()->GetHooks().siteSettingsDialog = [](CConditionList*) { return IDOK; };
    }
    CMainFrame* Frame() const { return app->GetMainFrame(); }
    // A copy of the sample site, opened as the user's file.
    QString OpenUserSite() {
        const QString path = dir.filePath(QStringLiteral("user.dw7"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(kSample, path));
        testSite->strFilePath = path;
        testSite->bOpenFromPath = 1;
        EXPECT_EQ(app->GetSiteCommands()->OpenSiteFile(0), 1);
        testSite->bOpenFromPath = 0;
        return path;
    }
    std::vector<CDVKwinDoc*> Docs() const {
        std::vector<CDVKwinDoc*> docs;
        Frame()->GetDocList(&docs, 1);
        return docs;
    }
    CDVKwinDoc* Doc(const QString& name) const {
        for (CDVKwinDoc* d : Docs())
            if (d->GetCaseName() == name)
                return d;
        return nullptr;
    }
    QStringList CaseNames() const {
        QStringList names;
        for (CDVKwinDoc* d : Docs())
            names << d->GetCaseName();
        return names;
    }
    QStringList ResultNames() const {
        QStringList names;
        for (int i = 0; i < GetCalcResSize(*testSite); ++i)
            names << GetCalcResAt(*testSite, i)->GetCaseName();
        return names;
    }
    void Register(CDVKwinDoc* doc) {
        ASSERT_TRUE(doc);
        AddCalcResTemp(*testSite, doc->GetCase(), testSite->pConditionList);
        MergeCalcResTemp(*testSite, testSite->pConditionList, TRUE);
    }
    // Save through the command; the dialog (when asked) answers a fresh file. Returns that file.
    QString SaveByCommand(const QString& name) {
        saveAnswer = dir.filePath(name);
        requests.clear();
        app->OnCmdMsg(ID_FILE_SAVE_SITE, nullptr);
        return saveAnswer;
    }

    QTemporaryDir dir;
    std::unique_ptr<CDVKwinApp> app;
    std::vector<CSiteCommands::FileDialogRequest> requests;
    QString saveAnswer;
    CMessageBoxRecorder boxes;
};

// Each import replaces the user's site by a new untitled one: its cases own everything the writer
// needs, the old site's results are gone, Save asks for a name and leaves the user's file as it was,
// and the saved file reads back with the same cases.
TEST_F(ImportedSite, EveryImportMakesAnUntitledSiteThatSavesAndReadsBack) {
    struct Import {
        const char* name;
        std::function<void(ImportedSite&)> run;
        QStringList cases;
        int results; // registered by the import itself
    };
    const Import imports[] = {
        {"geometry XML",
         [](ImportedSite& t) { ASSERT_EQ(t.app->ImportCommonXml(kExample), 1); },
         {QStringLiteral("入力画面"), QStringLiteral("Circle 1"), QStringLiteral("Polyline 1")},
         0},
        {"terrain command",
         [](ImportedSite& t) {
             // a terrain file of the example's first case, read by the menu command
             ASSERT_EQ(t.app->ImportCommonXml(kExample), 1);
             g_terrainAnswer = t.dir.filePath(QStringLiteral("terrain.xml"));
             ASSERT_EQ(t.app->ExportCommonTerrain(g_terrainAnswer), 1);
             t.OpenUserSite();
             t.Register(t.Docs()[1]);
             CZCmnStructure::SetFileDialog(&TerrainDialog);
             t.app->OnCmdMsg(ID_READ_COMMON_TERRAIN, nullptr);
             ASSERT_EQ(t.testSite->pConditionList->GetShapeSize(SHAPE_SLIDEFACE), 1);
         },
         {QStringLiteral("入力画面")},
         0},
    };
    for (const Import& imp : imports) {
        SCOPED_TRACE(imp.name);
        Start();
        const QString user = OpenUserSite();
        const QByteArray userBytes = FileBytes(user);
        Register(Docs()[1]);
        imp.run(*this);
        if (HasFatalFailure())
            return;

        EXPECT_TRUE(testSite->strFilePath.isEmpty()) << "an import is no longer the user's file";
        EXPECT_FALSE(testSite->bModified);
        EXPECT_EQ(GetCalcResSize(*testSite), imp.results) << "no result of the old site stays";
        EXPECT_EQ(CaseNames(), imp.cases);
        for (CDVKwinDoc* d : Docs())
            EXPECT_TRUE(d->OwnsObjects() && d->GetTansuiArc() && d->GetTaisakukou())
                << d->GetCaseName().toStdString();

        const QString saved = SaveByCommand(QStringLiteral("imported.dw7"));
        ASSERT_EQ(requests.size(), 1u) << "Save asks for a name";
        EXPECT_TRUE(requests[0].bSave);
        EXPECT_EQ(FileBytes(user), userBytes) << "the user's file is untouched";
        EXPECT_EQ(testSite->strFilePath, saved);
        CSiteData back;
        QString error;
        ASSERT_TRUE(LoadSiteFile(saved, back, *testSite, &error)) << error.toStdString();
        QStringList names;
        for (const CSiteCase& c : back.cases)
            names << c.pCase->GetCaseName();
        EXPECT_EQ(names, imp.cases);

        Frame()->close();
        app->ExitInstance();
        app.reset();
        testSite->ClearResults();
    }
}

// The terrain import replaces the site, so a modified site is offered for saving first: Cancel keeps
// the site, its file and its changes and reads nothing; No replaces it.
TEST_F(ImportedSite, TerrainImportOnAModifiedSiteAsksAndCancelKeepsIt) {
    Start();
    ASSERT_EQ(app->ImportCommonXml(kExample), 1);
    g_terrainAnswer = dir.filePath(QStringLiteral("terrain.xml"));
    ASSERT_EQ(app->ExportCommonTerrain(g_terrainAnswer), 1);
    const QString user = OpenUserSite();
    testSite->bModified = true;
    const QStringList cases = CaseNames();
    ASSERT_GT(cases.size(), 1);
    CZCmnStructure::SetFileDialog(&CountedTerrainDialog);

    boxes.Clear();
    boxes.QueueAnswer(IDCANCEL);
    g_terrainDialogs = 0;
    app->OnCmdMsg(ID_READ_COMMON_TERRAIN, nullptr);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("保存しますか"))) << boxes.Texts()[0].toStdString();
    EXPECT_EQ(g_terrainDialogs, 0) << "nothing is read after Cancel";
    EXPECT_EQ(CaseNames(), cases);
    EXPECT_EQ(testSite->strFilePath, user);
    EXPECT_TRUE(testSite->bModified);

    boxes.Clear();
    boxes.QueueAnswer(IDNO);
    app->OnCmdMsg(ID_READ_COMMON_TERRAIN, nullptr);
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(g_terrainDialogs, 1);
    EXPECT_EQ(CaseNames(), QStringList{QStringLiteral("入力画面")});
    EXPECT_TRUE(testSite->strFilePath.isEmpty());
}

// A visible reservoir batch leaves its case open with its result; that site saves and reads back.
TEST_F(ImportedSite, VisibleReservoirBatchSiteSavesAndReadsBack) {
    const QString input = WriteFile(
        dir.filePath(QStringLiteral("visible.csv")),
        (CTansuiBatchParams::SiteHeader().join(QLatin1Char(',')) +
         QStringLiteral("\n1.05,1,30,0,-,1.2,18,19,2,-,-,0.5,50,1,0,30,100,60,0,25,100,45,,,,,,,\n") +
         CTansuiBatchParams::RowHeader().mid(0, 18).join(QLatin1Char(',')) +
         QStringLiteral("\n1,2,3,4,5,6,7,9,1,1,40,45,70,58,35,33,65,45\n"))
            .toLatin1());
    Start({QStringLiteral("-tsa"), input});
    ASSERT_EQ(CaseNames(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("仮想湛水地すべり")}));
    ASSERT_EQ(ResultNames(), QStringList{QStringLiteral("仮想湛水地すべり")});
    const QString saved = SaveByCommand(QStringLiteral("batch.dw7"));
    ASSERT_TRUE(QFile::exists(saved));
    CSiteData back;
    ASSERT_TRUE(LoadSiteFile(saved, back, *testSite));
    ASSERT_EQ(back.cases.size(), 2u);
    EXPECT_EQ(back.cases[1].pCase->GetCaseName(), QStringLiteral("仮想湛水地すべり"));
    EXPECT_EQ(ResultNames(), QStringList{QStringLiteral("仮想湛水地すべり")});
}

// A geometry file that reads but makes no site changes nothing: the next Save still writes the
// user's site to the user's file.
TEST_F(ImportedSite, FailedImportLeavesTheOpenSiteItsPathAndItsFlag) {
    Start();
    const QString user = OpenUserSite();
    testSite->bModified = true;
    const std::vector<CDVKwinDoc*> before = Docs();
    const CConditionList* list = testSite->pConditionList;
    const QString noCut = WriteFile(
        dir.filePath(QStringLiteral("nocut.xml")),
        "<GEOMETRY_DATA><SHAPE><KIND>TOPOGRAPHY</KIND><POINTS>0,10 20,10 40,20 60,20</POINTS></SHAPE>"
        "<SHAPE><KIND>SLIP_SURFACE</KIND><CIRCLE><X>5</X><Y>100</Y><R>3</R></CIRCLE></SHAPE>"
        "</GEOMETRY_DATA>");
    EXPECT_EQ(app->ImportCommonXml(noCut), 0);
    EXPECT_FALSE(app->GetLastBatchError().isEmpty());
    EXPECT_EQ(Docs(), before);
    EXPECT_EQ(testSite->pConditionList, list);
    EXPECT_EQ(testSite->strFilePath, user);
    EXPECT_TRUE(testSite->bModified);

    SaveByCommand(QStringLiteral("unused.dw7"));
    EXPECT_TRUE(requests.empty()) << "the open site keeps its own file";
    CSiteData back;
    ASSERT_TRUE(LoadSiteFile(user, back, *testSite));
    EXPECT_EQ(back.cases.size(), before.size());
}

// Results registered on two slip surfaces: deleting the first surface through the frame's
// delete-shape message deletes its case and that case's result, and the other result still means
// its own surface; deleting a case by its command and renaming one carry into the saved file.
TEST_F(ImportedSite, RegisteredResultsFollowDeletionsAndRenames) {
    Start();
    ASSERT_EQ(app->ImportCommonXml(kExample), 1);
    ASSERT_EQ(CaseNames(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("Circle 1"),
                                        QStringLiteral("Polyline 1")}));
    Register(Doc(QStringLiteral("Circle 1")));
    Register(Doc(QStringLiteral("Polyline 1")));

    boxes.QueueAnswer(IDOK); // the cases on the surface go with it
    EXPECT_EQ(SendMessage(Frame(), UWM_DELETE_SHAPE, SHAPE_SLIDEFACE, 0), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(CaseNames(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("Polyline 1")}));
    ASSERT_EQ(ResultNames(), QStringList{QStringLiteral("Polyline 1")});
    CCase* result = GetCalcResAt(*testSite, 0);
    EXPECT_EQ(result->GetActive(SHAPE_SLIDEFACE), 0) << "the surface moved up one place";
    const CShape* slip = result->GetActiveShape(SHAPE_SLIDEFACE, testSite->pConditionList);
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->GetName(), QStringLiteral("Polyline 1"));

    // a rename carries the result along
    ASSERT_TRUE(Frame()->RenameCase(Doc(QStringLiteral("Polyline 1")), QStringLiteral("Renamed")));
    EXPECT_EQ(ResultNames(), QStringList{QStringLiteral("Renamed")});
    EXPECT_EQ(Frame()->GetCaseFrame(Doc(QStringLiteral("Renamed")))->windowTitle(),
              QStringLiteral("Renamed"));
    EXPECT_TRUE(testSite->bModified);
    EXPECT_FALSE(Frame()->RenameCase(Doc(QStringLiteral("Renamed")), QStringLiteral("入力画面")))
        << "two cases never share a name";

    const QString renamed = SaveByCommand(QStringLiteral("renamed.dw7"));
    {
        CSiteData back;
        ASSERT_TRUE(LoadSiteFile(renamed, back, *testSite));
        ASSERT_EQ(back.cases.size(), 2u);
        EXPECT_EQ(back.cases[1].pCase->GetCaseName(), QStringLiteral("Renamed"));
        EXPECT_EQ(ResultNames(), QStringList{QStringLiteral("Renamed")}) << "as read back";
    }

    // the delete-case command on the active case, confirmed
    Frame()->ActivateCaseByIndex(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(Frame()->GetActiveCaseDoc(), Doc(QStringLiteral("Renamed")));
    boxes.QueueAnswer(IDOK);
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_DELETE_CASE));
    QCoreApplication::processEvents();
    EXPECT_EQ(CaseNames(), QStringList{QStringLiteral("入力画面")});
    EXPECT_TRUE(ResultNames().isEmpty());
    SaveByCommand(QStringLiteral("unused.dw7"));
    EXPECT_TRUE(requests.empty());
    CSiteData back;
    ASSERT_TRUE(LoadSiteFile(renamed, back, *testSite));
    EXPECT_EQ(back.cases.size(), 1u);
    EXPECT_TRUE(ResultNames().isEmpty()) << "the deleted case's result is not in the file";
}

} // namespace
