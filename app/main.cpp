// Kalvex7: the slope-stability program.
#include "DVKwinApp.h"
#include "MessageBoxUi.h"
#include "WordStable.h"

#include <QtCore/QSocketNotifier>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};
// Set once a terminate signal arrived, also while start-up still runs (for instance under a
// message box), so that the main event loop is not entered afterwards.
bool g_bTerminateRequested = false;

void OnTerminateSignal(int) {
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[0], &c, 1);
}

bool HasSwitch(int argc, char** argv, const char* name, const char* upper) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] == '-' || a[0] == '/') {
            ++a;
            if (std::strcmp(a, name) == 0 || std::strcmp(a, upper) == 0)
                return true;
        }
    }
    return false;
}

// A run with "hide", or on a machine without a display, needs no screen: Qt's offscreen platform.
void ChoosePlatform(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM"))
        return;
    const bool hide = HasSwitch(argc, argv, "hide", "HIDE");
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display && !hide)
        std::fprintf(stderr, "Kalvex7: no display found; running headless. Start it under an X server "
                             "(or xvfb-run) to see the window, or pass -hide for batch runs.\n");
    if (hide || !display)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace

int main(int argc, char** argv) {
    // SIGTERM and SIGINT end the event loop, so shutdown runs as on a close of the main window.
    // The handlers go in before anything slow, so a signal during start-up is never fatal; it is
    // read once the event loop runs.
    const bool signalPipe = ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0;
    if (signalPipe) {
        std::signal(SIGTERM, OnTerminateSignal);
        std::signal(SIGINT, OnTerminateSignal);
    }
    ChoosePlatform(argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("7VEL"));
    QApplication::setApplicationName(QStringLiteral("Merolith Version7"));
    InstallGuiMessageBoxHandler();
    RegisterReports();
    if (signalPipe) {
        auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char c;
            [[maybe_unused]] ssize_t n = ::read(g_signalPipe[1], &c, 1);
            g_bTerminateRequested = true;
            // exit() ends every running event loop, a message box's too; quit() may be refused.
            QCoreApplication::exit(0);
        });
    }

    CDVKwinApp theApp;
    int exitCode = 0;
    if (theApp.InitInstance(QApplication::arguments()) && !g_bTerminateRequested)
        exitCode = QApplication::exec();
    // A terminate signal ends the run like a close of the main window: settings written, cases closed.
    if (QWidget* frame = theApp.GetMainWnd(); frame && frame->isVisible())
        frame->close();
    const int exitInstanceCode = theApp.ExitInstance();
    return exitCode != 0 ? exitCode : exitInstanceCode;
}
