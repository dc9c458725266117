// Every test of this binary keeps its profile and settings files in the private folder that the
// test main puts in XDG_CONFIG_HOME. Qt's test mode of the standard paths would send them to one
// folder that all test programs on the machine share, and their writes would race with ours.
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

namespace {

class PrivateConfig : public ::testing::Environment {
public:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(false);
        const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        ASSERT_FALSE(config.isEmpty());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    }
};

[[maybe_unused]] ::testing::Environment* const g_pPrivateConfig =
    ::testing::AddGlobalTestEnvironment(new PrivateConfig);

} // namespace
