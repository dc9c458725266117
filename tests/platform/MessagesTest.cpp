/*
 * Checks how a CCmdTarget receives work: a message sent is answered at once, a posted one runs
 * from the event loop, and a command goes along a chain until one target takes it. Frame stands in
 * for the window that does this routing. The last test records message boxes, so AfxMessageBox
 * returns without a user.
 */
#include "CmdTarget.h"
#include "MessageBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>

#include <gtest/gtest.h>

namespace {

constexpr UINT UWM_TEST = WM_USER + 0x63;

TEST(Messages, SendReturnsHandlersResultAtOnce) {
    CCmdTarget target;
    std::vector<std::pair<WPARAM, LPARAM>> seen;
    target.SetMessageHandler(UWM_TEST, [&](WPARAM w, LPARAM l) -> LRESULT {
        seen.emplace_back(w, l);
        // 4 * 10 + 2 = 42, so the result shows both parameters arriving and the handler's value
        // coming back.
        return static_cast<LRESULT>(w) * 10 + l;
    });
    EXPECT_EQ(SendMessage(&target, UWM_TEST, 4, 2), 42);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(SendMessage(&target, UWM_TEST + 1, 4, 2), 0) << "no handler answers 0";
    EXPECT_EQ(SendMessage(nullptr, UWM_TEST), 0);
}

TEST(Messages, PostArrivesLaterAndNotAfterTargetIsGone) {
    // Held by pointer so that the target can be destroyed between the post and its delivery.
    auto target = std::make_unique<CCmdTarget>();
    int calls = 0;
    target->SetMessageHandler(UWM_TEST, [&](WPARAM, LPARAM) -> LRESULT {
        ++calls;
        return 0;
    });
    ASSERT_TRUE(PostMessage(target.get(), UWM_TEST));
    EXPECT_EQ(calls, 0) << "a posted message waits for the event loop";
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(calls, 1);

    ASSERT_TRUE(PostMessage(target.get(), UWM_TEST));
    target.reset();
    QCoreApplication::processEvents(QEventLoop::AllEvents); // must not touch the deleted target
    EXPECT_EQ(calls, 1);
}

// A frame that offers commands to the active view first, then itself, then the application.
class Frame : public CCmdTarget {
public:
    CCmdTarget* view = nullptr;
    CCmdTarget* app = nullptr;
    // The targets are given as a function because view and app are still null when the chain is
    // built; the test sets them later.
    CCommandChain chain{[this] {
        return std::vector<CCmdTarget*>{view, static_cast<CCmdTarget*>(this), app};
    }};
    bool OnCmdMsg(UINT id, CCmdUI* pUI) override {
        if (view && view->OnCmdMsg(id, pUI))
            return true;
        // The qualified call looks at the frame's own handlers; an unqualified one would come back
        // into this override.
        if (CCmdTarget::OnCmdMsg(id, pUI))
            return true;
        return app && app->OnCmdMsg(id, pUI);
    }
};

TEST(Messages, CommandReachesFirstHandlerOfTheChain) {
    CCmdTarget view, app;
    Frame frame;
    frame.view = &view;
    frame.app = &app;
    std::vector<std::string> log;
    // 100 and 200 each have two handlers, so the log shows which target was asked first. 405 falls
    // into the range 400 to 409.
    view.SetCommandHandler(100, [&] { log.push_back("view 100"); });
    frame.SetCommandHandler(100, [&] { log.push_back("frame 100"); });
    frame.SetCommandHandler(200, [&] { log.push_back("frame 200"); });
    app.SetCommandHandler(200, [&] { log.push_back("app 200"); });
    app.SetCommandHandler(300, [&] { log.push_back("app 300"); });
    app.SetCommandRangeHandler(400, 409, [&](UINT id) { log.push_back("app " + std::to_string(id)); });

    for (UINT id : {100u, 200u, 300u, 405u})
        EXPECT_EQ(SendMessage(&frame, WM_COMMAND, id), 1);
    EXPECT_EQ(SendMessage(&frame, WM_COMMAND, 999), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"view 100", "frame 200", "app 300", "app 405"}));

    // This adds another "app 300" to the log, so it comes after the comparison.
    EXPECT_TRUE(frame.chain.Execute(300));
    EXPECT_FALSE(frame.chain.Execute(999));

    // Update handlers decide enabled and checked state; unhandled commands are disabled.
    view.SetUpdateHandler(100, [](CCmdUI* ui) {
        ui->Enable(false);
        ui->SetCheck(1);
    });
    CCmdUI s100 = frame.chain.Update(100);
    EXPECT_FALSE(s100.m_bEnabled);
    EXPECT_EQ(s100.m_nCheck, 1);
    // 200 has a command handler but no update handler, which is enough to be enabled; 999 has
    // neither.
    EXPECT_TRUE(frame.chain.Update(200).m_bEnabled);
    EXPECT_FALSE(frame.chain.Update(999).m_bEnabled);
}

TEST(MessageBoxes, RecorderSeesTextAndAnswers) {
    CMessageBoxRecorder rec;
    // Only one answer is queued. The later boxes fall back to their default button: the second
    // one, No, for MB_DEFBUTTON2 and the first one, OK, for MB_OKCANCEL.
    rec.QueueAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("保存しますか？"), MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("second"), MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("third"), MB_OKCANCEL), IDOK);
    EXPECT_EQ(rec.Texts(), (QStringList{QStringLiteral("保存しますか？"), QStringLiteral("second"),
                                        QStringLiteral("third")}));
}

} // namespace
