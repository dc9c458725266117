// A created main frame on the offscreen platform with helpers to open cases.
#pragma once

#include "Case.h"
#include "ChildFrm.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "TestSite.h"
#include "FrameGlobals.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Profile.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtWidgets/QMdiArea>

#include <gtest/gtest.h>

#include <memory>

// Case objects are mostly carried by pointer here: empty cases (no condition list, nothing active)
// stand in for them, real objects, so that a rule that asks one is answered.
inline CCase* FakeCase(int i) {
    static CCase cases[64];
    return &cases[i % 64];
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().clear();
        g_bConfirmCaseDelete = true;
        g_bMouseInput = 0;
        frame = std::make_unique<CMainFrame>(*testSite);
        CMainFrame::AppLink link;
        link.isSimpleMode = [this] { return simple; };
        link.setSiteModified = [this](bool on) { modified = on; };
        frame->SetAppLink(link);
        frame->resize(1100, 760);
        ASSERT_EQ(frame->OnCreate(), 0);
        frame->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        frame.reset();
        g_bConfirmCaseDelete = true;
        g_bMouseInput = 0;
    }

    CDVKwinDoc* AddCase(const QString& name, bool input = false, bool repeat = false) {
        auto doc = std::make_unique<CDVKwinDoc>();
        CDVKwinDoc* raw = doc.get();
        doc->SetObjects(FakeCase(nextCase++), nullptr, nullptr, nullptr);
        doc->SetInputScreen(input ? 1 : 0);
        doc->SetRepeatCaseSetting(repeat);
        doc->SetCaseName(name);
        frame->AddCaseDocument(std::move(doc));
        QCoreApplication::processEvents();
        return raw;
    }
    // The input screen and two calculation cases, the last one active.
    void OpenSite() {
        input = AddCase(QStringLiteral("入力画面"), true);
        caseA = AddCase(QStringLiteral("ケース1"));
        caseB = AddCase(QStringLiteral("ケース2"));
    }
    void Activate(CDVKwinDoc* doc) {
        frame->GetMdiArea()->setActiveSubWindow(frame->GetCaseFrame(doc));
        QCoreApplication::processEvents();
    }

    CTestSite testSite; // the site the frame shows (a test's site made the program's shows in it)
    std::unique_ptr<CMainFrame> frame;
    bool simple = false;
    bool modified = false;
    int nextCase = 0;
    CDVKwinDoc* input = nullptr;
    CDVKwinDoc* caseA = nullptr;
    CDVKwinDoc* caseB = nullptr;
};
