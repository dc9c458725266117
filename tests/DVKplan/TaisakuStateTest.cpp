#include "Taisakukou.h"

#include <gtest/gtest.h>

namespace {

// One row per method the view starts: its command, whether the view resets the index after the
// dialog, whether the command needs an idle index, and the print kind while it is set (with no
// repeated-arc result shown, no ponding flag and no open result print).
struct Row {
    int method;
    UINT command;
    bool viewResets;
    bool needsIdle;
    int printKind;
};

const Row kRows[] = {
    {0, 32934, true, false, 1},   {1, 32935, true, false, 2},    {2, 32936, true, false, 3},
    {3, 32937, true, false, 4},   {4, 32938, true, false, 5},    {5, 32962, true, false, 7},
    {7, 32972, true, false, 8},   {8, 32973, true, false, 9},    {10, 33042, true, false, 12},
    {11, 33043, true, false, 13}, {12, 33044, false, false, 14}, {13, 33047, false, false, 15},
    {14, 33055, true, false, 16}, {15, 33060, true, false, 17},  {16, 33066, false, true, 18},
    {17, 33069, false, true, 0},  {18, 33060, true, true, 17},   {23, 33088, false, false, 19},
};

class MethodRows : public ::testing::TestWithParam<Row> {};

// The view's command flow against the state machine: start, ShowDlg, the view's own reset where it
// does one. Afterwards every command can start again, including the idle-only ones.
TEST_P(MethodRows, CommandFlowLeavesNoCommandDead) {
    const Row& r = GetParam();
    const CTaisakuState::SRule* rule = CTaisakuState::GetRule(r.method);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->nCommand, r.command);
    EXPECT_EQ(rule->bViewResets, r.viewResets);
    EXPECT_EQ(rule->bNeedsIdle, r.needsIdle);

    CTaisakukou works;
    ASSERT_TRUE(works.State().Start(r.method));
    EXPECT_EQ(works.GetMethod(), r.method);
    EXPECT_EQ(PrintKindNumber(works.GetPrintKind(false, 0, false)), r.printKind);
    EXPECT_FALSE(CTaisakukou::IsMethodAvailable(r.method));
    EXPECT_EQ(works.ShowDlg(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    if (rule->bViewResets)
        works.State().SetMethod(-1);
    EXPECT_EQ(works.GetMethod(), -1);
    EXPECT_FALSE(works.IsUseTaisaku());
    for (const Row& next : kRows)
        EXPECT_TRUE(works.State().CanStart(next.method)) << next.method;
    EXPECT_TRUE(works.State().CanStart(22));
}

INSTANTIATE_TEST_SUITE_P(ViewCommands, MethodRows, ::testing::ValuesIn(kRows));

// A dialog that stays open keeps its method: the view's reset and the frame's writes do not take,
// every command is refused, and closing the dialog puts the index, the display and the editing
// member back. The sticky methods then no longer block seepage and the anchor option.
TEST(MethodState, OpenDialogOwnsTheIndexUntilItCloses) {
    for (int m : {12, 13, 16, 17, 23, 22, 0}) {
        SCOPED_TRACE(m);
        CTaisakuState s;
        s.DialogOpened(m);
        s.SetDisplay(true);
        s.m_nEditing = 1;
        EXPECT_FALSE(s.SetMethod(-1));
        s.OnSetTaisakuMode(5, 1);
        EXPECT_EQ(s.GetMethod(), m);
        EXPECT_FALSE(s.CanStart(16));
        EXPECT_FALSE(s.CanStart(0));
        s.DialogClosed();
        EXPECT_EQ(s.GetMethod(), -1);
        EXPECT_FALSE(s.GetDisplay());
        EXPECT_EQ(s.m_nEditing, 0);
        EXPECT_TRUE(s.CanStart(16));
        EXPECT_TRUE(s.CanStart(22));
    }
}

// While a method is set (no dialog open), the idle-only commands are refused and the others may
// replace it; the frame's message and the deletion reset write the index directly.
TEST(MethodState, IdleOnlyCommandsAndDirectWrites) {
    CTaisakuState s;
    ASSERT_TRUE(s.SetMethod(12));
    for (int m : {16, 17, 18, 22})
        EXPECT_FALSE(s.Start(m)) << m;
    EXPECT_EQ(s.GetMethod(), 12);
    EXPECT_TRUE(s.Start(3));
    EXPECT_EQ(s.GetMethod(), 3);

    s.OnSetTaisakuMode(static_cast<WPARAM>(-1), 0); // UWM_SET_TAISAKU_MODE (-1, 0)
    EXPECT_EQ(s.GetMethod(), -1);
    s.OnSetTaisakuMode(23, 7);
    EXPECT_EQ(s.GetMethod(), 23);
    EXPECT_TRUE(s.GetDisplay());
    for (int bad : {24, -2, 1000}) {
        EXPECT_FALSE(s.SetMethod(bad));
        EXPECT_FALSE(s.Start(bad));
    }
    EXPECT_EQ(s.GetMethod(), 23);
    EXPECT_TRUE(s.SetMethod(-1)); // after a planned cut or fill is deleted
    EXPECT_FALSE(s.Start(-1));
}

struct KindCase {
    int method;
    bool repeatShown;
    int tansuiFlag;
    bool resultPrintOpen;
    int kind;
};

// The print-kind rules: the method table wins; otherwise a shown repeated-arc result, then the
// ponding flag, then residential land.
TEST(MethodState, PrintKindRules) {
    const KindCase cases[] = {
        {-1, false, 0, false, 0},  {-1, true, 0, false, 10},  {-1, false, 1, false, 11},
        {-1, true, 1, false, 10},  {0, true, 1, false, 1},    {16, false, 0, true, 10},
        {16, true, 0, false, 18},  {22, false, 0, false, 10}, {23, false, 0, false, 19},
        {23, true, 0, false, 10},  {23, false, 2, false, 11}, {17, false, 0, false, 0},
        {17, false, 1, false, 11}, {6, false, 0, false, 0},   {9, true, 0, false, 10},
        {19, false, 0, false, 0},  {21, false, 3, false, 11}, {18, true, 1, true, 17},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(PrintKindNumber(
                      CTaisakuState::PrintKindOf(c.method, c.repeatShown, c.tansuiFlag, c.resultPrintOpen)),
                  c.kind)
            << c.method << ' ' << c.repeatShown << ' ' << c.tansuiFlag << ' ' << c.resultPrintOpen;
}

TEST(MethodState, ContainerModesFollowTheIndex) {
    CTaisakukou works;
    EXPECT_EQ(works.CreateAncOpitonDialogFlow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(works.GetMethod(), -1);
    for (auto [m, newmark, takuchi] :
         {std::tuple{15, true, false}, {18, true, false}, {23, false, true}, {5, false, false}}) {
        works.State().SetMethod(m);
        EXPECT_EQ(bool(works.IsNewmark()), newmark) << m;
        EXPECT_EQ(bool(works.IsTakuchi()), takuchi) << m;
    }
    // Closing every modeless dialog of a container with none open changes nothing.
    works.CloseAllModelessDialog();
    EXPECT_EQ(works.GetMethod(), 5);
    works.State().DialogOpened(22);
    works.DestroyAncOptionDialog();
    EXPECT_EQ(works.GetMethod(), -1);
    EXPECT_FALSE(works.IsUseTaisaku());
}

// A renamed case keeps its Newmark results: the block no longer reports a case change for it.
TEST(MethodState, RenamedCaseKeepsItsRecordedNames) {
    CTaisakukou works;
    works.m_strCaseName = QStringLiteral("A");
    CNewmark* nm = works.GetNewmarkBlock();
    nm->m_strCaseName = QStringLiteral("A");
    nm->m_nResultState = 1;
    EXPECT_TRUE(nm->IsNewmarkCaseChange(QStringLiteral("B")));
    works.OnCaseRenamed(QStringLiteral("X"), QStringLiteral("Y"));
    EXPECT_EQ(works.m_strCaseName, QStringLiteral("A"));
    works.OnCaseRenamed(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(works.m_strCaseName, QStringLiteral("B"));
    EXPECT_FALSE(nm->IsNewmarkCaseChange(QStringLiteral("B")));
    nm->ClearCurrentResult(-1);
    EXPECT_FALSE(nm->IsNewmarkCaseChange(QStringLiteral("C")));
}

} // namespace
