// Every command of the menus and toolbars, on the input case, on a calculation case and without a
// case: a command that shows enabled must do something a user can see (open a dialog or window,
// say something, or change the site, the case, the bars or the view). None may be enabled and
// silent. The real program is started and every command goes through the frame's routing.
#include "Site.h"
#include "AncOptionDlg.h"
#include "ConditionList.h"
#include "Case.h"
#include "DVKwinApp.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "FrameGlobals.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "NewCaseDlg.h"
#include "Profile.h"
#include "Shapes.h"
#include "SiteCommands.h"
#include "Taisakukou.h"
#include "SystemDataFolder.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

const QString kBuiltSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// Opened URLs end here instead of a browser or viewer.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    void open(const QUrl& url) { urls << url.toString(); }
};

enum class Scenario { InputCase, CalcCase, NoCase };

const char* Name(Scenario s) {
    return s == Scenario::InputCase ? "input case" : s == Scenario::CalcCase ? "calculation case" : "no case";
}

void CollectIds(const QList<QAction*>& actions, std::set<UINT>& ids) {
    for (QAction* a : actions) {
        if (a->menu())
            CollectIds(a->menu()->actions(), ids);
        else if (!a->isSeparator() && a->data().toUInt() != 0)
            ids.insert(a->data().toUInt());
    }
}

class CommandWalk : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    void SetUp() override {
        SystemDataFolder::SetFolders(m_dir.filePath(QStringLiteral("program/SystemData")),
                                     m_dir.filePath(QStringLiteral("config/SystemData")));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
        ASSERT_TRUE(m_app.InitInstance({QStringLiteral("Kalvex7")}));
        m_frame = m_app.GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        // The file dialogs of the site commands are answered with a cancel.
        m_app.GetSiteCommands()->GetHooks().fileDialog = [this](const CSiteCommands::FileDialogRequest&) {
            ++m_fileDialogs;
            return QString();
        };
        m_home = QDir::currentPath();
        // The commands may write the site: they get a copy of the sample.
        kSample = m_dir.filePath(QStringLiteral("sample.dw7"));
        QFile::copy(kBuiltSample, kSample);
    }
    void TearDown() override {
        testSite->bModified = false;
        if (m_frame)
            m_frame->close();
        m_app.ExitInstance();
        QDir::setCurrent(m_home);
        for (const char* scheme : {"file", "https", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        SystemDataFolder::SetFolders(QString(), QString());
    }

    std::set<UINT> AllCommandIds() const {
        std::set<UINT> ids;
        for (bool open : {false, true})
            for (QMenu* m : m_frame->GetMenus(open))
                CollectIds(m->actions(), ids);
        for (QToolBar* bar : m_frame->GetToolBars())
            CollectIds(bar->actions(), ids);
        return ids;
    }

    // Puts the program in the scenario: the sample site with its input case or first calculation
    // case in front, or no case window at all.
    void Establish(Scenario s) {
        testSite->bModified = false;
        testSite->strFilePath = kSample;
        testSite->bOpenFromPath = 1;
        ASSERT_EQ(m_app.GetSiteCommands()->OpenSiteFile(0), 1);
        testSite->bOpenFromPath = 0;
        if (s == Scenario::NoCase)
            m_frame->CloseAllCases();
        else
            m_frame->ActivateCaseByIndex(s == Scenario::InputCase ? 0 : 1);
        QCoreApplication::processEvents();
        testSite->bModified = false;
    }
    bool InScenario(Scenario s) const {
        const CDVKwinDoc* doc = m_frame->GetActiveCaseDoc();
        std::vector<CDVKwinDoc*> docs;
        m_frame->GetDocList(&docs, 1);
        switch (s) {
        case Scenario::NoCase:
            return docs.empty();
        case Scenario::InputCase:
            return docs.size() > 2 && doc && doc->IsInputScreen() && testSite->strFilePath == kSample;
        case Scenario::CalcCase:
            return docs.size() > 2 && doc && !doc->IsInputScreen() && testSite->strFilePath == kSample;
        }
        return false;
    }

    // What a user could notice of the program's state.
    QStringList Fingerprint() const {
        QStringList f;
        f << QStringLiteral("modified %1").arg(testSite->bModified);
        f << QStringLiteral("path %1").arg(testSite->strFilePath);
        const QFileInfo file(testSite->strFilePath);
        f << QStringLiteral("file %1 %2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch());
        std::vector<CDVKwinDoc*> docs;
        m_frame->GetDocList(&docs, 1);
        for (const CDVKwinDoc* d : docs)
            f << QStringLiteral("case %1 %2").arg(d->GetCaseName(), d->GetTitle());
        if (const CDVKwinDoc* d = m_frame->GetActiveCaseDoc())
            f << QStringLiteral("active %1").arg(d->GetCaseName());
        if (testSite->pConditionList) {
            for (int k = 0; k < SHAPE_KIND_COUNT; ++k)
                f << QStringLiteral("shapes %1: %2").arg(k).arg(testSite->pConditionList->GetShapeSize(k));
            f << QStringLiteral("editable %1 %2")
                     .arg(testSite->pConditionList->GetEditableType())
                     .arg(testSite->pConditionList->GetEditableIndex(
                         testSite->pConditionList->GetEditableType()));
        }
        for (QToolBar* bar : m_frame->GetToolBars())
            f << QStringLiteral("bar %1 %2").arg(bar->windowTitle()).arg(bar->isVisible());
        f << QStringLiteral("status %1").arg(m_frame->statusBar()->isVisible());
        f << QStringLiteral("docks %1 %2")
                 .arg(m_frame->GetWorkspaceBar()->isVisible())
                 .arg(m_frame->GetInputBar()->isVisible());
        f << QStringLiteral("workbook %1").arg(m_frame->GetMdiArea()->viewMode());
        f << QStringLiteral("mouse %1 names %2").arg(g_bMouseInput).arg(CSpStratum::m_bShowName);
        if (CDVKwinView* view = m_frame->GetActiveCaseView()) {
            const ViewInf& v = view->GetViewInf();
            f << QStringLiteral("loupe %1").arg(m_frame->CommandState(ID_VIEW_ZOOM_IN).m_nCheck);
            f << QStringLiteral("view %1 %2 %3 %4 %5")
                     .arg(v.m_dScale)
                     .arg(v.m_nZoomX)
                     .arg(v.m_dXmin)
                     .arg(v.m_dYmax)
                     .arg(view->GetRedrawCount());
        }
        f << QStringLiteral("main %1").arg(m_frame->isVisible());
        return f;
    }

    // Runs one command as a click would and tells what it showed or changed; empty: nothing.
    QStringList Run(UINT id) {
        QStringList seen;
        CMessageBoxRecorder recorder;
        const QStringList before = Fingerprint();
        const int fileDialogs = m_fileDialogs;
        const int urls = m_urls.urls.size();
        QSet<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                windows.insert(w);
        // Modal dialogs are noted and closed as soon as they run.
        QTimer closer;
        closer.setInterval(30);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen
                    << QStringLiteral("dialog %1").arg(QString::fromLatin1(modal->metaObject()->className()));
                if (auto* dlg = qobject_cast<QDialog*>(modal))
                    dlg->reject();
                else
                    modal->close();
            }
        });
        closer.start();
        m_frame->ExecuteCommand(id);
        QCoreApplication::processEvents();
        closer.stop();
        for (const QString& text : recorder.Texts())
            seen << QStringLiteral("message %1").arg(text.left(40));
        if (m_fileDialogs != fileDialogs)
            seen << QStringLiteral("file dialog");
        if (m_urls.urls.size() != urls)
            seen << QStringLiteral("opened %1").arg(m_urls.urls.last());
        // Modeless windows count too; they are closed again, as a user would (a planning dialog
        // keeps its case's works in use until it closes).
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !windows.contains(w)) {
                seen << QStringLiteral("window %1").arg(QString::fromLatin1(w->metaObject()->className()));
                w->close();
            }
        const QStringList after = Fingerprint();
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            if (before.value(i) != after.value(i))
                seen << QStringLiteral("changed %1 -> %2").arg(before.value(i), after.value(i));
        return seen;
    }

    QTemporaryDir m_dir;
    UrlCatcher m_urls;
    CDVKwinApp m_app;
    CMainFrame* m_frame = nullptr;
    int m_fileDialogs = 0;
    QString m_home;
    QString kSample;
};

TEST_F(CommandWalk, NoEnabledCommandIsSilent) {
    ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
    Profile::WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"), kSample);
    const std::set<UINT> ids = AllCommandIds();
    ASSERT_GT(ids.size(), 100u);
    // These end the program or its window; they are checked on their own below.
    const std::set<UINT> last = {ID_APP_EXIT};
    int enabled = 0;
    for (Scenario s : {Scenario::InputCase, Scenario::CalcCase, Scenario::NoCase}) {
        Establish(s);
        ASSERT_TRUE(InScenario(s)) << Name(s);
        for (UINT id : ids) {
            if (last.count(id))
                continue;
            if (!InScenario(s))
                Establish(s);
            if (!m_frame->CommandState(id).m_bEnabled) {
                // A command that cannot run at all says why in the status bar.
                if (!m_frame->IsCommandAvailable(id) && m_frame->GetActiveCaseView())
                    if (QAction* a = m_frame->GetCommandAction(id)) {
                        m_frame->UpdateCommandStates();
                        EXPECT_EQ(a->statusTip(), CMainFrame::UnavailableCommandText())
                            << "command " << id << " on the " << Name(s);
                    }
                continue;
            }
            ++enabled;
            const QStringList seen = Run(id);
            EXPECT_FALSE(seen.isEmpty()) << "command " << id << " (" << CommandCaption(id).toStdString()
                                         << ") is enabled on the " << Name(s) << " but does nothing";
        }
    }
    EXPECT_GT(enabled, 100);

    // Exit closes the main window.
    Establish(Scenario::InputCase);
    ASSERT_TRUE(m_frame->CommandState(ID_APP_EXIT).m_bEnabled);
    m_frame->ExecuteCommand(ID_APP_EXIT);
    EXPECT_FALSE(m_frame->isVisible());
}

// ---------------------------------------------------------------------------------------------
// The planning windows against case switches, site opens and program exit: the modeless anchor
// option (on the first calculation case) and the modal Newmark and seepage windows, in every order.
// A modal window at work refuses the site open and the exit that reach the program while it is
// open; a modeless window on a case that is not the active one is closed with its case when the site
// is opened or the program ends. Run under AddressSanitizer too (docs/architecture.md).

// The steps of a walk: C closes the anchor option by its button, S activates the other calculation
// case as a tab click does, N and P run Newmark and seepage on the active case (inside the window:
// a case switch, a site open and an exit, in the order given), O opens the site, X ends the program.
class PlanWindowsWalk : public CommandWalk {
protected:
    CAncOptionDlg* OpenOption() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = dynamic_cast<CAncOptionDlg*>(w); dlg && dlg->isVisible())
                return dlg;
        return nullptr;
    }
    void SwitchCase() {
        const CDVKwinDoc* active = m_frame->GetActiveCaseDoc();
        std::vector<CDVKwinDoc*> docs;
        m_frame->GetDocList(&docs, 1);
        m_frame->ActivateCaseByIndex(active == docs[1] ? 2 : 1);
        QCoreApplication::processEvents();
    }
    // Opens the sample site; 1 when it opened.
    int OpenSample() {
        testSite->bModified = false;
        testSite->strFilePath = kSample;
        testSite->bOpenFromPath = 1;
        const int opened = m_app.GetSiteCommands()->OpenSiteFile(0);
        testSite->bOpenFromPath = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return opened;
    }
    // Runs one modal window; inside it the events of inner ('S', 'O', 'X'), each of which must leave
    // the window and its case alone.
    void RunModal(UINT command, const std::string& inner) {
        int ran = 0;
        const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
            ++ran;
            CTaisakukou* works = m_frame->GetActiveTaisakukou();
            EXPECT_TRUE(works && works->State().IsWorking());
            for (char e : inner) {
                CMessageBoxRecorder boxes;
                if (e == 'S') {
                    SwitchCase();
                } else if (e == 'O') {
                    EXPECT_EQ(OpenSample(), 0) << "no site open under a window at work";
                    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("現在この動作はできません。")});
                } else if (e == 'X') {
                    m_frame->ExecuteCommand(ID_APP_EXIT);
                    EXPECT_TRUE(m_frame->isVisible()) << "no exit under a window at work";
                    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("現在この動作はできません。")});
                }
            }
            EXPECT_TRUE(dlg.isEnabled());
            return 0;
        });
        const bool enabled = m_frame->CommandState(command).m_bEnabled;
        m_frame->ExecuteCommand(command);
        CPlanMethodDlg::SetModalRunner(previous);
        EXPECT_EQ(ran, enabled ? 1 : 0) << command;
        m_modalRuns += ran;
    }
    // Opens the sample on its first calculation case with the anchor option open, then runs the
    // steps; the inner events of the modal windows follow innerOrder.
    void Walk(const std::string& steps, const std::string& innerOrder) {
        ASSERT_EQ(OpenSample(), 1);
        m_frame->ActivateCaseByIndex(1);
        QCoreApplication::processEvents();
        ASSERT_TRUE(m_frame->ExecuteCommand(ID_ANCHOR_OPTION));
        ASSERT_TRUE(OpenOption());
        for (char step : steps) {
            CMessageBoxRecorder boxes;
            switch (step) {
            case 'C':
                if (CAncOptionDlg* dlg = OpenOption())
                    dlg->Button(CPlanMethodDlg::IDC_CLOSE)->click();
                break;
            case 'S':
                SwitchCase();
                break;
            case 'N':
                RunModal(ID_CALC_NEWMARK, innerOrder);
                break;
            case 'P':
                RunModal(ID_SEEPAGE_OPTION, innerOrder);
                break;
            case 'O': {
                // refused while the active case's works are in use; the option on another case
                // closes with it
                const bool refused = m_frame->GetActiveCaseDoc()->IsUseTaisaku();
                EXPECT_EQ(OpenSample(), refused ? 0 : 1) << steps;
                if (!refused) {
                    EXPECT_EQ(OpenOption(), nullptr) << steps;
                }
                break;
            }
            case 'X':
                m_frame->ExecuteCommand(ID_APP_EXIT);
                EXPECT_FALSE(m_frame->isVisible()) << steps;
                EXPECT_EQ(OpenOption(), nullptr) << steps;
                return;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // nothing is left at work, and a window still open is the anchor option on its case
        std::vector<CTaisakukou*> works;
        m_frame->GetTaisakukouList(&works, 1);
        for (const CTaisakukou* w : works) {
            EXPECT_FALSE(w->State().IsWorking()) << steps;
            EXPECT_EQ(w->IsUseTaisaku() != 0, w->GetMethod() == 22 && OpenOption() != nullptr) << steps;
        }
    }
    int m_modalRuns = 0;
};

TEST_F(PlanWindowsWalk, WindowsCloseInAnyOrderAgainstCaseSwitchesAndSiteOpen) {
    std::string steps = "CNPS";
    std::string inner = "OSX";
    int walks = 0;
    do {
        // the site open comes at every place of the orders in turn
        std::string order = steps;
        order.insert(order.begin() + walks % 5, 'O');
        std::next_permutation(inner.begin(), inner.end());
        Walk(order, inner);
        // a refused open (the option on the active case) goes through from the other case
        if (OpenOption()) {
            CMessageBoxRecorder boxes;
            SwitchCase();
            EXPECT_EQ(OpenSample(), 1) << order;
        }
        EXPECT_EQ(OpenOption(), nullptr) << order;
        ++walks;
    } while (std::next_permutation(steps.begin(), steps.end()));
    EXPECT_EQ(walks, 24);
    EXPECT_GE(m_modalRuns, 24) << "the modal windows ran on the case without the option";
}

// Program exit with the option open on the active case, on another case, closed, and after the
// modal windows ran on another case.
class PlanWindowsExit : public PlanWindowsWalk, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlanWindowsExit, WindowsCloseWhenTheProgramEnds) {
    Walk(GetParam(), "SOX");
}

INSTANTIATE_TEST_SUITE_P(Orders, PlanWindowsExit, ::testing::Values("X", "SX", "CX", "SNPX", "NSPCX"));

} // namespace

#include "CommandWalkTest.moc"
