// The application wires the input dialogs: a new site asks for the site settings and, when the
// option is on, for the borings; the frame offers the commands of both dialogs.
#include "DVKwinApp.h"
#include "FrameGlobals.h"
#include "InputHost.h"
#include "InputNewDataDlg.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "SiteCommands.h"
#include "SystemDataFolder.h"
#include "resource.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

namespace {

TEST(AppInputDialogs, NewSiteAsksForTheSiteSettingsAndTheBorings) {
    QTemporaryDir dir;
    SystemDataFolder::SetFolders(dir.filePath(QStringLiteral("program")),
                                 dir.filePath(QStringLiteral("config")));
    CMessageBoxRecorder boxes;
    CDVKwinApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
    EXPECT_TRUE(app.GetMainFrame()->CommandState(ID_SITE_SETTINGS).m_bEnabled);

    QStringList opened;
    InputHost().runModal = [&opened](QDialog* d) {
        opened << d->windowTitle();
        if (auto* site = dynamic_cast<CInputNewDataDlg*>(d)) {
            site->OnOK();
            return d->result();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    const int startup = g_bBoringStartup;
    g_bBoringStartup = 1;
    app.GetSiteCommands()->NewSite();
    EXPECT_EQ((QStringList{QStringLiteral("現場の設定"), QStringLiteral("ボーリング入力")}), opened);
    g_bBoringStartup = startup;

    InputHost().runModal = nullptr;
    app.ExitInstance();
    SystemDataFolder::SetFolders(QString(), QString());
}

} // namespace
