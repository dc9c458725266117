// The deformation option's dialogs and the frame's flow on a copy of the sample site, with a
// stand-in option program that records its arguments.
#include "Site.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinApp.h"
#include "KqpPortDlg.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "StratumProp.h"
#include "SystemDataFolder.h"
#include "UnitFilter.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// The fixture opens a copy of this file in a temporary folder, so what a test changes never
// reaches the sample.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");
// Expected when every row is marked as fill, and also when the grid has no stratum row at all.
const QString kAllFill = QStringLiteral("全ての地層を盛土層とすることはできません。");

// Creates missing parent folders first, because opening a file for writing does not. An existing
// file is emptied. A failed assertion leaves only this helper; the calling test goes on.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A set makes the comparison independent of the order in which the list shows its entries.
std::set<QString> Names(const QListWidget* list) {
    std::set<QString> names;
    for (int i = 0; i < list->count(); ++i)
        names.insert(list->item(i)->text());
    return names;
}

// Exactly one item must bear the name, so a missing or doubled entry fails here instead of leaving
// an old selection in place for the handler called next.
void Select(QListWidget* list, const QString& name) {
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    list->setCurrentItem(items[0]);
}

// Calls the dialog's handlers directly instead of running it modally. The recorder collects the
// message texts in order, and an answer queued beforehand is the one a question receives.
TEST(KqpPort2Dlg, ListsTheCaseFilesOpensAndDeletesThem) {
    QTemporaryDir dir;
    const QString fec = dir.filePath(QStringLiteral("fec"));
    Touch(fec + QStringLiteral("/A.fec"));
    Touch(fec + QStringLiteral("/B.fec"));
    Touch(fec + QStringLiteral("/note.txt"));
    QDir().mkpath(fec + QStringLiteral("/D.fec")); // a folder is no case
    CMessageBoxRecorder rec;
    CConditionList list(TRUE);
    CCase source;

    CKqpPort2Dlg dlg;
    dlg.SetData({&source}, &list);
    dlg.SetFolder(fec);
    dlg.InitDialog();
    // Only A.fec and B.fec count: the text file and the folder are left out, and the names are
    // shown without their suffix.
    EXPECT_EQ(Names(dlg.List()), (std::set<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    // Row i of the list and entry i of the paths must mean the same file, since the row shows just
    // the base name. The expected path is rebuilt from the row's text.
    for (int i = 0; i < dlg.List()->count(); ++i)
        EXPECT_EQ(dlg.GetPaths().at(i),
                  QDir(fec).filePath(dlg.List()->item(i)->text() + QStringLiteral(".fec")));
    EXPECT_TRUE(dlg.IsFileListed(QStringLiteral("A")));
    EXPECT_FALSE(dlg.IsFileListed(QStringLiteral("a"))) << "exact comparison";

    // Nothing chosen.
    EXPECT_FALSE(dlg.OnOpen());
    dlg.OnDelete();
    EXPECT_EQ(rec.Texts(), (QStringList{QStringLiteral("既存ケースをどれか選択してください。"),
                                        QStringLiteral("削除したいケースを選択してください。")}));

    // Delete A: Cancel keeps it, OK deletes the file and keeps list and paths aligned.
    rec.Clear();
    Select(dlg.List(), QStringLiteral("A"));
    rec.QueueAnswer(IDCANCEL);
    dlg.OnDelete();
    EXPECT_EQ(rec.Texts(), QStringList{QStringLiteral("A を削除してもよろしいですか？")});
    EXPECT_TRUE(QFile::exists(fec + QStringLiteral("/A.fec")));
    // Selected afresh, so that the second attempt does not depend on what the cancelled one did to
    // the selection.
    Select(dlg.List(), QStringLiteral("A"));
    rec.QueueAnswer(IDOK);
    dlg.OnDelete();
    EXPECT_FALSE(QFile::exists(fec + QStringLiteral("/A.fec")));
    ASSERT_EQ(dlg.List()->count(), 1);
    EXPECT_EQ(dlg.List()->item(0)->text(), QStringLiteral("B"));
    EXPECT_EQ(dlg.GetPaths(), QStringList{fec + QStringLiteral("/B.fec")});
    EXPECT_FALSE(dlg.IsFileListed(QStringLiteral("A")));

    Select(dlg.List(), QStringLiteral("B"));
    // Opening reports success in three ways that must agree: the return value, the outcome with
    // the case name, and the dialog's own result code.
    EXPECT_TRUE(dlg.OnOpen());
    EXPECT_EQ(dlg.GetOutcome(), CKqpPort2Dlg::outcomeOpen);
    EXPECT_EQ(dlg.GetCaseName(), QStringLiteral("B"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // An empty folder and no case to offer.
    rec.Clear();
    CKqpPort2Dlg empty;
    empty.SetData({}, &list);
    // This folder is never created, so a missing folder has to behave like an empty one. With
    // nothing listed, open and delete both report that no case exists, not that none is chosen.
    empty.SetFolder(dir.filePath(QStringLiteral("none")));
    empty.InitDialog();
    EXPECT_FALSE(empty.OnOpen());
    empty.OnDelete();
    EXPECT_FALSE(empty.OnNew());
    EXPECT_EQ(rec.Texts(), (QStringList{QStringLiteral("既存ケースが存在しません。"),
                                        QStringLiteral("既存ケースが存在しません。"),
                                        QStringLiteral("登録できるデータがありません")}));
    // Neither SetFolder nor InitDialog is called here: one source case is enough for OnNew to
    // succeed.
    CKqpPort2Dlg offered;
    offered.SetData({&source}, &list);
    EXPECT_TRUE(offered.OnNew());
    EXPECT_EQ(offered.GetOutcome(), CKqpPort2Dlg::outcomeNew);
}

TEST(KqpPortDlg, StrataHeadersFollowTheUnitSystem) {
    // The unit system is static state shared by all tests in the process, so it is saved here and
    // put back at the end. The checks between are EXPECTs, which do not return early and skip
    // that.
    const int si = CUnitFilter::IsEnableSIUnit();
    for (int on : {1, 0}) {
        CUnitFilter::EnableSIUnit(on);
        // A new dialog for each setting, because the headers are checked as InitDialog fills them.
        // Row 0 of the grid is the header row.
        CKqpPortDlg dlg;
        dlg.InitDialog();
        EXPECT_EQ(dlg.Grid()->GetText(CKqpPortDlg::colGammaSat, 0),
                  on ? QStringLiteral("飽和重量\nγsat(kN/m3)") : QStringLiteral("飽和重量\nγsat(tf/m3)"));
        EXPECT_EQ(dlg.Grid()->GetText(CKqpPortDlg::colC, 0),
                  on ? QStringLiteral("粘着力\nC(kN/m2)") : QStringLiteral("粘着力\nC(tf/m2)"));
    }
    CUnitFilter::EnableSIUnit(si);
}

TEST(KqpPortDlg, OpensWithEveryColumnInView) {
    CKqpPortDlg dlg;
    dlg.InitDialog();
    dlg.show();
    // Whether the scroll bar is visible is settled by the layout after show(), so the pending
    // events are handled before it is asked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg.Grid()->View()->horizontalScrollBar()->isVisible());
}

// The application started on a copy of the sample site, with a stand-in option program.
class DeformationFlow : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    void SetUp() override {
        // Must come before the application is created, so that its start already finds the
        // temporary settings folders. TearDown sets both back to empty strings.
        SystemDataFolder::SetFolders(dir.filePath(QStringLiteral("program/SystemData")),
                                     dir.filePath(QStringLiteral("config/SystemData")));
        ASSERT_TRUE(QFile::exists(kSample));
        site = dir.filePath(QStringLiteral("site/sample.dw7"));
        // QFile::copy does not create the target folder, so it has to exist before the copy.
        QDir().mkpath(dir.filePath(QStringLiteral("site")));
        ASSERT_TRUE(QFile::copy(kSample, site));
        app = std::make_unique<CDVKwinApp>();
        {
            CMessageBoxRecorder startup; // the missing settings files
            ASSERT_TRUE(app->InitInstance({QStringLiteral("Kalvex7"), site, QStringLiteral("-hide")}));
        }
        ASSERT_TRUE(app->GetMainFrame());
        // The command needs an active calculation case: the frame shows the file's active case.
        app->GetMainFrame()->show();
        app->GetMainFrame()->ActivateCaseByIndex(1);
        QCoreApplication::processEvents();
        // Confirms that the application loaded the copy into the same site object that the tests
        // inspect through testSite.
        ASSERT_EQ(testSite->strFilePath, site);
        fec = dir.filePath(QStringLiteral("site/fec"));

        program = CDVKwinApp::GetDeformationProgram();
        ASSERT_FALSE(QFileInfo::exists(program)) << "no option program beside the test";
        QDir().mkpath(QFileInfo(program).absolutePath());
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends each argument as a line of its own to args.txt in its own folder, so
        // an argument with a blank, such as a case name, stays whole. Since it appends, a second
        // start adds to the lines of the first.
        f.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$(dirname \"$0\")/args.txt\"\n");
        // Closed before anything can start it: the text must be on disk, and a file still open for
        // writing cannot be executed on Linux.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Takes the place of running the option dialogs modally. Each dialog is counted and passed
        // to the handler for its type; without a handler it counts as cancelled. A dialog of
        // another type fails the test and is rejected, so the flow can still end.
        app->m_runOptionDialog = [this](QDialog* d) {
            ++dialogs;
            if (auto* files = qobject_cast<CKqpPort2Dlg*>(d))
                return onFiles ? onFiles(*files) : QDialog::Rejected;
            if (auto* create = qobject_cast<CKqpPortDlg*>(d))
                return onCreate ? onCreate(*create) : QDialog::Rejected;
            ADD_FAILURE() << "unexpected dialog";
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        QDir(QFileInfo(program).absolutePath()).removeRecursively();
        // The application ends and is destroyed before the settings folders are reset, so whatever
        // it does on exit still sees the temporary ones.
        app->ExitInstance();
        app.reset();
        SystemDataFolder::SetFolders(QString(), QString());
        testSite->strFilePath.clear();
    }
    // The arguments recorded so far, one entry each. An empty list means that the option was not
    // started, as the script creates the file on its first run.
    QStringList Runs() const {
        QFile f(QFileInfo(program).absolutePath() + QStringLiteral("/args.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        // Drops the final line break, which would otherwise give an extra empty entry: "a\nb\n"
        // must split into two entries, not three.
        text.chop(1);
        return text.split(QLatin1Char('\n'));
    }
    // The pointers are borrowed from the frame and are valid only while the application lives.
    std::vector<CCase*> Cases() const {
        std::vector<CCase*> cases;
        app->GetMainFrame()->GetCaseList(&cases, 0);
        return cases;
    }

    QTemporaryDir dir;
    QString site, fec, program;
    std::unique_ptr<CDVKwinApp> app;
    int dialogs = 0;
    // Set by each test to act as the user in that dialog; the returned value is taken as the
    // dialog's result.
    std::function<int(CKqpPort2Dlg&)> onFiles;
    std::function<int(CKqpPortDlg&)> onCreate;
};

TEST_F(DeformationFlow, NewCaseDialogShowsTheStrataAndChecksTheName) {
    CMessageBoxRecorder rec;
    const std::vector<CCase*> cases = Cases();
    ASSERT_EQ(cases.size(), 2u) << "the input case is not offered";
    CKqpPortDlg dlg;
    dlg.SetData(cases, testSite->pConditionList, cases[1]);
    dlg.InitDialog();
    EXPECT_EQ(dlg.SourceCombo()->currentText(), QStringLiteral("ケース2")) << "the active case first";
    EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("ケース2"));
    EXPECT_EQ(dlg.Grid()->GetText(CKqpPortDlg::colGammaT, 0), QStringLiteral("湿潤重量\nγt(kN/m3)"));
    // Three strata, in rows 1 to 3 below the header, so grid row 1 belongs to polygon 0 of the
    // topography.
    ASSERT_EQ(dlg.Grid()->GetMaxRows(), 3);
    const auto* topo =
        static_cast<const CSpTopograph*>(cases[1]->GetActiveShape(SHAPE_TOPOGRAPH, testSite->pConditionList));
    const auto* first = static_cast<const CSpStratum*>(topo->GetPolyArray()->GetAt(0));
    EXPECT_EQ(dlg.Grid()->GetText(CKqpPortDlg::colName, 1), first->GetPropString(0));
    EXPECT_EQ(dlg.Grid()->GetText(CKqpPortDlg::colFai, 1),
              CUnitFilter::FormatFixed(first->GetPropValue(4), CUnitFilter::ValidDigit(10)));
    EXPECT_EQ(dlg.Grid()->GetText(CKqpPortDlg::colGammaT, 1),
              CUnitFilter::FormatFixed(first->GetPropValue(3), CUnitFilter::ValidDigit(16)));

    // Every stratum a fill layer: refused, nothing stored.
    for (long row = 1; row <= 3; ++row)
        dlg.Grid()->SetValue(CKqpPortDlg::colFill, row, 1);
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(rec.Texts(), QStringList{kAllFill});
    // The refusal must come before anything is written to the strata, so the flag of the first one
    // is still 0.
    EXPECT_EQ(first->GetPropPtr()->m_bFillLayer, 0);

    // Leaves stratum 1 as the only fill layer, so that from here on only the name can be refused.
    dlg.Grid()->SetValue(CKqpPortDlg::colFill, 2, 0);
    dlg.Grid()->SetValue(CKqpPortDlg::colFill, 3, 0);
    const QString badName =
        QStringLiteral("ケース名として使えない文字が含まれています。\n\n\\ / : * ? \" < > | ; ,");
    // Blanks alone count as no name. Outer blanks are trimmed while inner ones stay, so "  盛土 1  "
    // becomes "盛土 1". The accepted name stands last because the checks after the loop read what it
    // stored.
    const struct {
        const char* name;
        QString message; // empty: accepted
    } names[] = {{"  ", QStringLiteral("新しいケース名を入力してください")},
                 {"盛土/1", badName},
                 {"a;b", badName},
                 {"  盛土 1  ", QString()}};
    for (const auto& n : names) {
        rec.Clear();
        dlg.NameEdit()->setText(QString::fromUtf8(n.name));
        EXPECT_EQ(dlg.OnOK(), n.message.isEmpty()) << n.name;
        EXPECT_EQ(rec.Texts(), n.message.isEmpty() ? QStringList() : QStringList{n.message}) << n.name;
    }
    EXPECT_EQ(dlg.GetCaseName(), QStringLiteral("盛土 1"));
    EXPECT_EQ(first->GetPropPtr()->m_bFillLayer, 1);
    EXPECT_TRUE(dlg.IsFillLayerChanged());

    // Another source refills the grid and the name; a case without stratum polygons cannot be used.
    dlg.OnSourceChanged(0);
    EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("ケース1"));
    EXPECT_EQ(dlg.Grid()->GetValue(CKqpPortDlg::colFill, 1, 0.0), 1.0) << "the flag stays with the property";
    CCase bare;
    CKqpPortDlg none;
    none.SetData({&bare}, testSite->pConditionList, nullptr);
    none.InitDialog();
    EXPECT_EQ(none.Grid()->GetMaxRows(), 0);
    rec.Clear();
    EXPECT_FALSE(none.OnOK());
    EXPECT_EQ(rec.Texts(), QStringList{kAllFill});
}

TEST_F(DeformationFlow, NewCaseExportsTheSectionAndStartsTheOption) {
    CMessageBoxRecorder rec;
    int creates = 0;
    // Always asks for a new case, so every pass through the case files leads on to the create
    // dialog.
    onFiles = [](CKqpPort2Dlg& d) { return d.OnNew() ? int(QDialog::Accepted) : int(QDialog::Rejected); };
    onCreate = [&](CKqpPortDlg& d) {
        // The first create is cancelled: back to the case files.
        if (++creates == 1)
            return int(QDialog::Rejected);
        d.Grid()->SetValue(CKqpPortDlg::colFill, 1, 1);
        d.NameEdit()->setText(QStringLiteral("盛土 B"));
        return d.OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    // Cleared first, so that a set flag afterwards can only come from this flow.
    testSite->bModified = false;
    ASSERT_TRUE(app->GetMainFrame()->ExecuteCommand(ID_DEFORMATION_OPTION));
    // Files, create (cancelled), files again, create (accepted): cancelling the create dialog
    // returns to the files and does not end the command.
    EXPECT_EQ(dialogs, 4);
    EXPECT_TRUE(rec.Texts().isEmpty()) << rec.Texts().join(QLatin1Char('|')).toStdString();
    const QString exchange = fec + QStringLiteral("/7vel_common.xml");
    EXPECT_TRUE(QFile::exists(exchange));
    EXPECT_EQ(Runs(), (QStringList{QStringLiteral("/MEROLITH"), QStringLiteral("盛土 B"), exchange}));
    EXPECT_TRUE(testSite->bModified) << "the fill-layer flag is part of the site";
}

TEST_F(DeformationFlow, ExistingCaseStartsTheOptionAndAListedNameIsAskedFor) {
    CMessageBoxRecorder rec;
    Touch(fec + QStringLiteral("/A.fec"));
    onFiles = [](CKqpPort2Dlg& d) {
        d.List()->setCurrentRow(0);
        return d.OnOpen() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(app->GetMainFrame()->ExecuteCommand(ID_DEFORMATION_OPTION));
    // An existing case hands over its own file, where a new case hands over the exchange file.
    EXPECT_EQ(Runs(), (QStringList{QStringLiteral("/MEROLITH"), QStringLiteral("A"),
                                   fec + QStringLiteral("/A.fec")}));

    // A new case under a listed name: No ends the flow without starting anything.
    QFile::remove(QFileInfo(program).absolutePath() + QStringLiteral("/args.txt"));
    onFiles = [](CKqpPort2Dlg& d) { return d.OnNew() ? int(QDialog::Accepted) : int(QDialog::Rejected); };
    onCreate = [](CKqpPortDlg& d) {
        d.NameEdit()->setText(QStringLiteral("A"));
        return d.OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    rec.QueueAnswer(IDNO);
    ASSERT_TRUE(app->GetMainFrame()->ExecuteCommand(ID_DEFORMATION_OPTION));
    EXPECT_EQ(
        rec.Texts(),
        QStringList{QStringLiteral(
            "このケース名 「A」 はすでに使われています。\n既存のデータは上書きされますがよろしいですか？")});
    // value(0) gives 0 when no box was recorded, so a missing question fails the comparison
    // instead of reading past the end of the list.
    EXPECT_EQ(rec.Types().value(0), UINT(MB_YESNO | MB_ICONWARNING));
    EXPECT_TRUE(Runs().isEmpty());
}

} // namespace
