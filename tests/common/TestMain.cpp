// main() of every test binary: a QApplication on the offscreen platform (so event loops, painting
// and widgets work without a screen) and the profile redirected to a private folder.
#include <gtest/gtest.h>

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Settings and config files of the tests never touch the user's own.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")).constData(), 1);
    QApplication app(argc, argv);
    // Each test binary gets its own profile folder: binaries run in parallel and must not share one.
    const QString config = home.path() + QStringLiteral("/config");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    QApplication::setOrganizationName(QStringLiteral("7VEL"));
    QApplication::setApplicationName(QStringLiteral("Merolith Version7"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
