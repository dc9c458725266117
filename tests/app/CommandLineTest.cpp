// Command-line switches, run modes and the program's identity texts.
#include "AppIdentity.h"
#include "CommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

// One row of the parse table. The three text fields must never be null: an absent file is "",
// because the test reads the first character of fileName to choose the expected shell command.
struct CommandLineCase {
    const char* name;
    std::vector<const char*> args;
    int runMode;
    int hide;
    const char* modeFile;
    const char* fileName; // the file the framework opens ("" none)
};

// Found by GoogleTest through argument-dependent lookup; without it a failing row would be printed
// as raw bytes instead of its name.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, ParsesSwitchesAndFiles) {
    const CommandLineCase& c = GetParam();
    // Element 0 stands for the program path, as in argv. The row "none" expects no file, so the
    // parser must not take this element for one.
    QStringList arguments{QStringLiteral("Kalvex7")};
    for (const char* a : c.args)
        arguments << QString::fromUtf8(a);
    CMyCommandLineInfo info;
    ParseCommandLine(arguments, info);
    EXPECT_EQ(info.m_nRunMode, c.runMode);
    EXPECT_EQ(info.m_bHide, c.hide);
    EXPECT_EQ(info.m_bShowSplash, c.hide ? FALSE : TRUE);
    // The mode file is the one that follows a mode switch: "a.xml -gis" leaves it empty although
    // a.xml is still opened, and "-tsa p.csv -simple" keeps p.csv while the run mode becomes 1.
    EXPECT_EQ(info.m_strModeFile, QString::fromUtf8(c.modeFile));
    EXPECT_EQ(info.m_strFileName, QString::fromUtf8(c.fileName));
    EXPECT_EQ(info.m_nShellCommand, *c.fileName ? CCommandLineInfo::FileOpen : CCommandLineInfo::FileNew);
}

// Switches count in all lower or all upper case, after "-" or "/". A mixed-case one such as "-Gis"
// is ignored, yet the file after it still opens.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineTable,
    ::testing::Values(
        CommandLineCase{"none", {}, 0, 0, "", ""},
        CommandLineCase{"gis", {"-gis", "a.xml"}, 2, 0, "a.xml", "a.xml"},
        CommandLineCase{"GIS", {"/GIS", "a.xml"}, 2, 0, "a.xml", "a.xml"},
        CommandLineCase{"simple", {"-simple", "a.xml"}, 1, 0, "a.xml", "a.xml"},
        CommandLineCase{"SIMPLE", {"-SIMPLE"}, 1, 0, "", ""},
        CommandLineCase{"tsa", {"-tsa", "p.csv"}, 3, 0, "p.csv", "p.csv"},
        CommandLineCase{"TSA", {"/TSA"}, 3, 0, "", ""}, CommandLineCase{"hide", {"-hide"}, 0, 1, "", ""},
        CommandLineCase{"HIDE", {"/HIDE"}, 0, 1, "", ""},
        CommandLineCase{"hide first", {"-hide", "-gis", "a.xml"}, 2, 1, "a.xml", "a.xml"},
        CommandLineCase{"hide between", {"-gis", "-hide", "a.xml"}, 2, 1, "a.xml", "a.xml"},
        CommandLineCase{"hide last", {"-gis", "a.xml", "-hide"}, 2, 1, "a.xml", "a.xml"},
        CommandLineCase{"file before gis", {"a.xml", "-gis"}, 2, 0, "", "a.xml"},
        CommandLineCase{"file before simple stays", {"-tsa", "p.csv", "-simple"}, 1, 0, "p.csv", "p.csv"},
        CommandLineCase{"site file only", {"site.dw7"}, 0, 0, "", "site.dw7"},
        CommandLineCase{"absolute path is a file", {"/home/u/site.dw7"}, 0, 0, "", "/home/u/site.dw7"},
        CommandLineCase{"mixed case Gis", {"-Gis", "a.xml"}, 0, 0, "", "a.xml"},
        CommandLineCase{"mixed case Simple", {"-Simple"}, 0, 0, "", ""},
        CommandLineCase{"mixed case Hide", {"-Hide"}, 0, 0, "", ""},
        CommandLineCase{"mixed case Tsa", {"/Tsa"}, 0, 0, "", ""}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) {
        // Test names allow no spaces, and the index keeps them unique: "hide first" at index 9
        // becomes "hide_first_9".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n + "_" + std::to_string(info.index);
    });

TEST(ProgramIdentity, NameVersionAndOptions) {
    EXPECT_EQ(GetProductName(), QStringLiteral("Merolith"));
    EXPECT_EQ(GetVersionText(0), QStringLiteral("7"));
    EXPECT_EQ(GetVersionText(1), QStringLiteral("7.0"));
    EXPECT_EQ(GetVersionText(2), QStringLiteral("7.02"));
    // A digit count above 2 or below 0 gives the full text.
    EXPECT_EQ(GetVersionText(5), QStringLiteral("7.02"));
    EXPECT_EQ(GetVersionText(-1), QStringLiteral("7.02"));
    EXPECT_EQ(GetAppName(), QStringLiteral("Merolith Version7"));
    EXPECT_EQ(GetOptionNames(), QStringLiteral("湛水地すべり緊急対応, 浸透流解析, 変形解析, アンカー照査"));
}

} // namespace
