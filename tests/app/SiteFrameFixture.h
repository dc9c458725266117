// A fresh site on a real main frame with the site commands, the file dialog answered by the test:
// the set-up that the site-command and MS-DOS command tests share.
#pragma once

#include "CalcResList.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "MainFrm.h"
#include "MoridokouCheck.h"
#include "Profile.h"
#include "RepeatList.h"
#include "SiteCommands.h"
#include "TestSite.h"

#include <QtCore/QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class SiteFrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().clear();
        Profile::RemoveProfile(QStringLiteral("Recent File List"));
        g_bConfirmCaseDelete = true;
        testSite = std::make_unique<CTestSite>();
        (*testSite)->CreateObjects();
        frame = std::make_unique<CMainFrame>(**testSite);
        ASSERT_EQ(frame->OnCreate(), 0);
        frame->show();
        site = std::make_unique<CSiteCommands>(frame.get());
        site->GetHooks().fileDialog = [this](const CSiteCommands::FileDialogRequest& r) {
            requests.push_back(r);
            return dialogAnswer;
        };
        site->GetHooks().siteSettingsDialog = [](CConditionList*) { return IDOK; };
        CMainFrame::AppLink link;
        link.mainTitle = [this] { return site->GetMainTitle(); };
        link.saveModifiedPrompt = [this] { return site->SaveModifiedPrompt(); };
        link.setSiteModified = [this](bool on) { OpenSite().bModified = on; };
        frame->SetAppLink(link);
    }
    void TearDown() override {
        site.reset();
        frame.reset();
        testSite.reset();
    }
    // The site the commands work on (the program's while the test runs).
    CSite& OpenSite() const { return **testSite; }
    // Opens a site file through the site commands' open path; true when it opened.
    bool OpenSitePath(const QString& path) {
        OpenSite().strFilePath = path;
        OpenSite().bOpenFromPath = 1;
        const int opened = site->OpenSiteFile(0);
        OpenSite().bOpenFromPath = 0;
        return opened == 1;
    }

    std::unique_ptr<CTestSite> testSite; // the site the commands work on
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CSiteCommands> site;
    std::vector<CSiteCommands::FileDialogRequest> requests;
    QString dialogAnswer;
};
