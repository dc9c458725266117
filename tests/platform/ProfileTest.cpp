/*
 * Writes an integer, a string and a byte array through Profile's static calls and expects each to
 * read back unchanged.
 */
#include "Profile.h"

#include <gtest/gtest.h>

TEST(Profile, ValuesRoundTripAndDefaultsApply) {
    const QString section = QStringLiteral("Merolith_Info");
    // Without this, a 3 kept from an earlier run would come back in place of the default 1.
    Profile::RemoveProfile(section);
    EXPECT_EQ(Profile::GetProfileInt(section, QStringLiteral("ShowComand"), 1), 1);
    EXPECT_TRUE(Profile::WriteProfileInt(section, QStringLiteral("ShowComand"), 3));
    EXPECT_EQ(Profile::GetProfileInt(section, QStringLiteral("ShowComand"), 1), 3);
    EXPECT_TRUE(Profile::WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                                            QStringLiteral("/tmp/現場.dw7")));
    EXPECT_EQ(Profile::GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")),
              QStringLiteral("/tmp/現場.dw7"));
    // The explicit length keeps all three bytes; measured as a C string, the leading zero would
    // leave the array empty.
    const QByteArray state("\x00\x01\xff", 3);
    EXPECT_TRUE(
        Profile::WriteProfileBinary(QStringLiteral("Merolith_BarState"), QStringLiteral("State"), state));
    EXPECT_EQ(Profile::GetProfileBinary(QStringLiteral("Merolith_BarState"), QStringLiteral("State")), state);
}
