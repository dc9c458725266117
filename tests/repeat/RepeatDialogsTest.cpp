// The calculation library's setting dialogs, driven through their functions (no window shown): every
// centre-range kind and the lines round-trip through CRepeatList::ShowSetDlg, bad values are refused
// with their message, the confirmation protocol with and without results, the search key's and the
// arc case's dialogs, the key's cleaning and keeping, and a search on the sample site set up through
// the dialogs that keeps out of its no-pass line.
#include "ArcCase.h"
#include "CaseSection.h"
#include "Case.h"
#include "ConditionList.h"
#include "MessageBox.h"
#include "RepeatCaseDlgs.h"
#include "ViewPointPick.h"
#include "RepeatEngine.h"
#include "RepeatKeyDlgs.h"
#include "RepeatList.h"
#include "RepeatSetDlgs.h"
#include "Shapes.h"
#include "SiteFile.h"
#include "SpreadSheet7.h"
#include "Z_Edit.h"

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>

#include <functional>
#include <memory>

namespace {

// The question is compared as whole text. In the ShowSetDlg tests it comes from the program's own
// code, so this constant must match that text character for character, line break included. Other
// tests hand it to the dialog through SetConfirmMessage and expect it back.
const QString kConfirm = QStringLiteral("設定を有効にすると、古い計算結果を消去します。\nよろしいですか？");

// Drives every dialog that opens while it lives: act works on the filled dialog (typically ending with
// OnOK or OnCancel); the dialog's result is its answer.
class DialogDriver {
public:
    // The runner is one static slot for the whole process, and the lambda put there holds this
    // object's address. The driver must therefore stay where it was built for as long as it is
    // installed. The runner returns dlg.result(), so act has to end with OnOK or OnCancel for the
    // answer to mean anything.
    explicit DialogDriver(std::function<void(CCalcLibDlg&)> act) : m_act(std::move(act)) {
        m_previous = CCalcLibDlg::SetModalRunner([this](CCalcLibDlg& dlg) {
            ++m_nOpened;
            m_act(dlg);
            return dlg.result();
        });
    }
    // Puts back the runner found at construction. Drivers may overlap in one scope: the later one
    // takes over, and since C++ destroys locals in reverse order, each hands the slot back to the
    // one before it.
    ~DialogDriver() { CCalcLibDlg::SetModalRunner(m_previous); }
    int Opened() const { return m_nOpened; }

private:
    // Stored by value, but the callbacks given here mostly capture locals of the test by
    // reference, so those locals must be declared before the driver.
    std::function<void(CCalcLibDlg&)> m_act;
    CCalcLibDlg::ModalRunner m_previous;
    // Counts the dialogs run while this driver is the installed one. Openings handled by a later,
    // overlapping driver are not added here.
    int m_nOpened = 0;
};

// One value per edit of the centre-range dialog: rows X, Y, radius/depth, point 1, point 2.
using Values = std::array<std::array<double, 3>, CArcSetDlg::rowCount>;
// Stands for an empty edit. In a Values table it marks both edits the kind does not use and used
// edits that are left blank on purpose to provoke a refusal.
constexpr double N = DVK_NODATA;

// Writes only the edits that the dialog's kind uses, so a table may carry N in the others. For
// kind 4 the third row is {N, N, 1}: the first edit of that row is unused and skipped, and the
// pitch 1 goes in.
void Fill(CArcSetDlg& dlg, const Values& v) {
    for (int r = 0; r < CArcSetDlg::rowCount; ++r)
        for (int c = 0; c < 3; ++c)
            if (dlg.IsUsed(r, c))
                dlg.Edit(r, c)->SetValue(v[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

// Common ground of the tests that go through CRepeatList::ShowSetDlg: one list of settings, one
// arc case initialised with it, and a recorder for message boxes. The tests reach a setting by its
// index, which has to mean the same entry in the list and in the arc case.
struct RepeatFixture : ::testing::Test {
    // The set dialogs must be installed before a test calls ShowSetDlg, which opens nothing and
    // returns -1 without them.
    void SetUp() override {
        InstallRepeatSetDialogs();
        arcCase.Init(&list);
    }
    // The handler is static and would outlast the fixture, so it is removed here to keep one
    // test's installation from leaking into the next.
    void TearDown() override { CRepeatList::SetSetDlgHandler({}); }

    // A new setting of the kind, set in the arc case.
    int Add(int kind, int method = 0) {
        // The list creates the setting and gives its index; the arc case then gets an entry of the
        // same kind, and only after that can the entry be made active. Both grow by one each time,
        // which keeps the index valid in both. Any kind other than kindArc and kindNotLine ends up
        // as a pass line, and method matters for kindArc alone.
        const int i = kind == CArcSet::kindArc       ? list.AddArc(method)
                      : kind == CArcSet::kindNotLine ? list.AddNotLine()
                                                     : list.AddPassLine();
        arcCase.Add(kind);
        arcCase.SetActive(kind, i, TRUE);
        return i;
    }

    // Declared before arcCase, so it is destroyed after it and the list outlives the case that was
    // initialised with it.
    CRepeatList list;
    CArcCase arcCase;
    CMessageBoxRecorder messages;
};

// A result mesh in the arc case (its content does not matter here).
void GiveResults(CArcCase& arcCase) {
    // Having results means a non-null GetResultMesh in these tests, so an empty mesh is enough to
    // bring up the question and to show afterwards whether the results were dropped.
    arcCase.SetResultMesh(std::make_unique<CRepMesh>());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Centre ranges, lines and strata through ShowSetDlg

TEST_F(RepeatFixture, EveryKindRoundTripsItsValues) {
    // Each kind gets a new setting that is filled in through the dialog, accepted, and read back
    // with ToSpec. The last part opens the kind 4 setting again and accepts it untouched, to show
    // that displaying a value does not count as changing it.
    struct Case {
        int kind;
        Values v;
        ArcSetSpec expected;
    };
    // The nine numbers follow the dialog's first three rows: start, end and pitch of X, then of Y,
    // then of radius or depth. Half pitch and outer trace are left at the spec's defaults, and the
    // loop sets them where they apply.
    auto arcSet = [](int kind, std::array<double, 9> mesh, RepPoint p1, RepPoint p2) {
        ArcSetSpec s;
        s.nKind = kind;
        s.xs = mesh[0], s.xe = mesh[1], s.xp = mesh[2], s.ys = mesh[3], s.ye = mesh[4], s.yp = mesh[5];
        s.ss = mesh[6], s.se = mesh[7], s.sp = mesh[8];
        s.p1 = p1, s.p2 = p2;
        return s;
    };
    // What each kind reads: kinds 0 to 2 and 4 have a grid of centres, with radii for 0 and depths
    // for 1. Kind 2 has a single pass point, which sits in the row of point 2, not point 1. Kind 3
    // has no grid but two pass points and a radius range. Kind 4 has two points and a pitch
    // between them.
    const Case cases[] = {
        {0,
         {{{30, 40, 2}, {40, 50, 2.5}, {15, 25, 1}, {N, N, N}, {N, N, N}}},
         arcSet(0, {30, 40, 2, 40, 50, 2.5, 15, 25, 1}, {N, N}, {N, N})},
        {1,
         {{{30, 40, 2}, {40, 50, 2.5}, {0, 6, 0.5}, {N, N, N}, {N, N, N}}},
         arcSet(1, {30, 40, 2, 40, 50, 2.5, 0, 6, 0.5}, {N, N}, {N, N})},
        {2,
         {{{30, 40, 2}, {40, 50, 2.5}, {N, N, N}, {N, N, N}, {30, 25, N}}},
         arcSet(2, {30, 40, 2, 40, 50, 2.5, N, N, N}, {N, N}, {30, 25})},
        {3,
         {{{N, N, N}, {N, N, N}, {15, 40, 2.5}, {30, 25, N}, {52, 35, N}}},
         arcSet(3, {N, N, N, N, N, N, 15, 40, 2.5}, {30, 25}, {52, 35})},
        {4,
         {{{30, 40, 2}, {40, 50, 2.5}, {N, N, 1}, {22, 25, N}, {30, 25, N}}},
         arcSet(4, {30, 40, 2, 40, 50, 2.5, N, N, 1}, {22, 25}, {30, 25})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The list starts empty and the kinds are added in the order 0 to 4, so each setting's
        // index equals its kind. The openings after the loop rely on this.
        const int i = Add(CArcSet::kindArc, c.kind);
        // The first opening enters the values with both options; the second shows them back and changes
        // nothing.
        DialogDriver enter([&](CCalcLibDlg& d) {
            // Casting to a reference throws if another dialog class opens, so a wrong dialog fails
            // the test instead of being filled in by mistake.
            auto& dlg = dynamic_cast<CArcSetDlg&>(d);
            Fill(dlg, c.v);
            // Kind 3 has no centre grid, so the half pitch and the trace are not touched for it
            // and its expected spec keeps the defaults.
            if (c.kind != 3) {
                dlg.HalfPitch()->setChecked(true);
                dlg.TraceButton(CArcSetDlg::traceCount)->setChecked(true);
                dlg.TraceCountEdit()->SetValue(3);
            }
            // A failed ASSERT inside the lambda leaves only the lambda. The dialog is then not
            // accepted, and the ASSERT on ShowSetDlg below stops the test itself. The recorded
            // messages are printed to tell which check refused the values.
            ASSERT_TRUE(dlg.OnOK()) << messages.Texts().join(QStringLiteral("|")).toStdString();
            EXPECT_TRUE(dlg.IsChanged());
        });
        ASSERT_EQ(list.ShowSetDlg(CArcSet::kindArc, i), IDOK);
        ArcSetSpec got = list.GetArcSet(i)->ToSpec();
        ArcSetSpec want = c.expected;
        if (c.kind != 3)
            want.nHalfPitch = 1, want.nOuterTrace = 3;
        // Fields that the kind does not use are compared too, so a value that strays into one of
        // them is caught: N has to come back as N. The first element spells out std::pair because
        // the list's type is deduced from it; the bare braces after it could not supply one.
        for (auto [a, b] : {std::pair{got.xs, want.xs},
                            {got.xe, want.xe},
                            {got.xp, want.xp},
                            {got.ys, want.ys},
                            {got.ye, want.ye},
                            {got.yp, want.yp},
                            {got.ss, want.ss},
                            {got.se, want.se},
                            {got.sp, want.sp},
                            {got.p1.x, want.p1.x},
                            {got.p1.y, want.p1.y},
                            {got.p2.x, want.p2.x},
                            {got.p2.y, want.p2.y}})
            EXPECT_DOUBLE_EQ(a, b);
        EXPECT_EQ(got.nHalfPitch, want.nHalfPitch);
        EXPECT_EQ(got.nOuterTrace, want.nOuterTrace);
        EXPECT_EQ(list.GetArcSet(i)->GetKind(), c.kind);
    }
    // Shown back unchanged: OK reports no change.
    DialogDriver again([&](CCalcLibDlg& d) {
        auto& dlg = dynamic_cast<CArcSetDlg&>(d);
        EXPECT_DOUBLE_EQ(dlg.Edit(CArcSetDlg::rowP1, 0)->GetValue(), 22.0);
        EXPECT_FALSE(dlg.IsUsed(CArcSetDlg::rowS, 0)); // kind 4: the pitch alone
        EXPECT_TRUE(dlg.TraceButton(CArcSetDlg::traceCount)->isChecked());
        ASSERT_TRUE(dlg.OnOK());
        EXPECT_FALSE(dlg.IsChanged());
    });
    // Index 4 is the kind 4 setting made in the loop, whose point 1 has X 22. Index 5 below is one
    // past the end of the list.
    EXPECT_EQ(list.ShowSetDlg(CArcSet::kindArc, 4), IDOK);
    EXPECT_TRUE(messages.Texts().isEmpty());
    // No such setting, or no dialog installed: nothing opens.
    EXPECT_EQ(list.ShowSetDlg(CArcSet::kindArc, 5), -1);
    // Still one opening, from index 4: the call with index 5 returned -1 without running a dialog.
    EXPECT_EQ(again.Opened(), 1);
}

// Every case starts from valid values and spoils one thing, so exactly one message is expected and
// it must be that case's own. A refused OnOK leaves the dialog open, which is why the driver
// cancels it, and the setting must then still hold what it held before.
TEST_F(RepeatFixture, BadCentreRangesAreRefusedWithTheirMessage) {
    // Valid as it stands for kinds 0 and 1. The loop adds the pass points that kinds 2 and 3 need.
    const Values mesh0{{{30, 40, 2}, {40, 50, 2}, {15, 25, 1}, {N, N, N}, {N, N, N}}};
    struct Case {
        const char* name;
        int kind;
        std::function<void(Values&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"x missing", 0, [](Values& v) { v[0][1] = N; }, "中心範囲のXを入力してください。"},
        {"zero y pitch", 0, [](Values& v) { v[1][2] = 0; }, "ピッチには0より大きい値を入力してください。"},
        {"end before start", 0, [](Values& v) { v[0][1] = 20; }, "終了には開始以上の値を入力してください。"},
        {"radius 0", 0, [](Values& v) { v[2][0] = 0; }, "円弧の半径には0より大きい値を入力してください。"},
        {"negative depth", 1, [](Values& v) { v[2][0] = -1; }, "深度には0以上の値を入力してください。"},
        {"no pass point", 2,
         [](Values& v) {
             v[4] = {N, N, N};
         },
         "円弧の通過点を入力してください。"},
        {"same pass points", 3,
         [](Values& v) {
             v[3] = {30, 25, N}, v[4] = {30, 25, N};
         },
         "２つの通過点が同じ点です。"},
        {"radius below half the chord", 3,
         [](Values& v) {
             // The points (0,0) and (40,0) are 40 apart, so a circle through both needs a radius
             // of at least 20. The range 5 to 19 ends below that, and no radius in it gives an
             // arc.
             v[3] = {0, 0, N}, v[4] = {40, 0, N}, v[2] = {5, 19, 1};
         },
         "半径が通過点の間隔の1/2より小さく、円弧が作れません。"},
        {"no range pitch", 4,
         [](Values& v) {
             // Both points are given and differ, so the missing pitch is the only thing left to
             // refuse.
             v[3] = {20, 25, N}, v[4] = {30, 25, N}, v[2][2] = N;
         },
         "通過範囲のピッチを入力してください。"},
        {"too many circles", 0,
         [](Values& v) {
             // A length of 1000 at pitch 0.01 is 100000 steps in each direction, about ten
             // thousand million centres before the radii are counted. Each value is valid by
             // itself; only the product is refused.
             v[0] = {0, 1000, 0.01}, v[1] = {0, 1000, 0.01};
         },
         "円弧の数が多すぎます。ピッチを大きくしてください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        const int i = Add(CArcSet::kindArc, c.kind);
        const ArcSetSpec before = list.GetArcSet(i)->ToSpec();
        Values v = mesh0;
        // Without these points the dialog would have a second reason to refuse, and the message
        // might not be the one under test. The change runs afterwards, so a case can still take
        // the point away or overwrite it.
        if (c.kind == 2)
            v[4] = {30, 25, N};
        if (c.kind == 3)
            v[3] = {30, 25, N}, v[4] = {52, 35, N};
        c.change(v);
        DialogDriver drive([&](CCalcLibDlg& d) {
            Fill(dynamic_cast<CArcSetDlg&>(d), v);
            EXPECT_FALSE(d.OnOK());
            d.OnCancel();
        });
        EXPECT_EQ(list.ShowSetDlg(CArcSet::kindArc, i), IDCANCEL);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        // A fresh setting is compared with its own earlier state, not with fixed numbers, so the
        // test does not depend on the defaults of a new setting.
        EXPECT_EQ(list.GetArcSet(i)->ToSpec().xs, before.xs); // nothing written
        EXPECT_EQ(list.GetArcSet(i)->ToSpec().ss, before.ss);
    }
    // An outer trace by count needs the count.
    messages.Clear();
    DialogDriver drive([&](CCalcLibDlg& d) {
        auto& dlg = dynamic_cast<CArcSetDlg&>(d);
        Fill(dlg, mesh0);
        // The mesh itself is valid. Choosing the trace by count while its edit is left without a
        // number is what gets refused.
        dlg.TraceButton(CArcSetDlg::traceCount)->setChecked(true);
        EXPECT_FALSE(dlg.OnOK());
        dlg.OnCancel();
    });
    list.ShowSetDlg(CArcSet::kindArc, Add(CArcSet::kindArc, 0));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("外周追跡の回数を入力してください。")});
}

TEST_F(RepeatFixture, LinesAndStrataRoundTripAndRefuse) {
    for (int kind : {CArcSet::kindNotLine, CArcSet::kindPassLine}) {
        SCOPED_TRACE(kind);
        messages.Clear();
        const int i = Add(kind);
        DialogDriver drive([&](CCalcLibDlg& d) {
            auto& dlg = dynamic_cast<CArcLineDlg&>(d);
            // One opening goes through three attempts. All four edits at 10 make both ends
            // (10,10); blanking edit 3 leaves the end without Y; 40 and 28 in edits 2 and 3 give a
            // real line. The edits run start X, start Y, end X, end Y, and the two messages must
            // come in the order of the attempts.
            for (int k = 0; k < 4; ++k)
                dlg.Edit(k)->SetValue(10.0);
            EXPECT_FALSE(dlg.OnOK()); // the same point twice
            dlg.Edit(3)->SetText(QString());
            EXPECT_FALSE(dlg.OnOK()); // an end missing
            dlg.Edit(2)->SetValue(40.0);
            dlg.Edit(3)->SetValue(28.0);
            EXPECT_TRUE(dlg.OnOK());
        });
        EXPECT_EQ(list.ShowSetDlg(kind, i), IDOK);
        EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("始点と終点が同じ点です。"),
                                                 QStringLiteral("始点と終点の座標を入力してください。")}));
        const auto* line = dynamic_cast<CArcNotLine*>(list.GetSettingObjectPtr(kind, i));
        EXPECT_EQ(line->m_ptStart.x, 10.0);
        EXPECT_EQ(line->m_ptEnd.x, 40.0);
        EXPECT_EQ(line->m_ptEnd.y, 28.0);
    }
    // The strata of the active topography, by name; the chosen ones become set in the arc case.
    list.SetTopographStratumNames({QStringLiteral("盛土"), QString(), QStringLiteral("基盤")});
    // Set before the dialog opens, so that the dialog has something to show as checked and the
    // test can see it being switched off again.
    arcCase.SetActive(CArcSet::kindStratum, 0, TRUE);
    DialogDriver drive([&](CCalcLibDlg& d) {
        auto& dlg = dynamic_cast<CNotStratumDlg&>(d);
        ASSERT_EQ(dlg.GetCount(), 3);
        // The second name in the list is empty, so the dialog makes one from the position counted
        // from 1: index 1 becomes 地層2.
        EXPECT_EQ(dlg.Check(1)->text(), QStringLiteral("地層2"));
        EXPECT_TRUE(dlg.Check(0)->isChecked());
        dlg.Check(0)->setChecked(false);
        dlg.Check(2)->setChecked(true);
        EXPECT_TRUE(dlg.OnOK());
    });
    // The dialog lists all the strata whatever index is passed. The choice is written to the arc
    // case and not to the list, so the case has to be handed over. Stratum 0 was unchecked and 2
    // checked, which leaves exactly {2}.
    EXPECT_EQ(list.ShowSetDlg(CArcSet::kindStratum, 2, &arcCase), IDOK);
    EXPECT_EQ(arcCase.GetActiveIndices(CArcSet::kindStratum), std::vector<int>{2});
}

// ---------------------------------------------------------------------------------------------
// The confirmation protocol

TEST_F(RepeatFixture, ChangingASettingInUseAsksBeforeItsResultsGo) {
    const int i = Add(CArcSet::kindNotLine);
    auto* line = dynamic_cast<CArcNotLine*>(list.GetSettingObjectPtr(CArcSet::kindNotLine, i));
    line->m_ptStart = {10, 10};
    line->m_ptEnd = {20, 20};
    // Returns a driver callback that holds x by value, since the callback is run after changeEnd
    // has returned. Only the end's X is edited. If OnOK does not go through, the dialog is
    // cancelled so that it always closes.
    auto changeEnd = [](double x) {
        return [x](CCalcLibDlg& d) {
            dynamic_cast<CArcLineDlg&>(d).Edit(2)->SetValue(x);
            if (!d.OnOK())
                d.OnCancel();
        };
    };
    struct Case {
        const char* name;
        bool results;
        bool inUse;
        double newEnd;
        int answer; // to the question
        bool asked;
        double endAfter;
        bool resultsAfter;
    };
    // The rows share one line and must stay in this order. The end X goes from 20 to 21, stays 21
    // when the 22 is declined, and becomes 23 on OK. The next row enters 23 again, which is
    // unchanged only because of the row before it, and the last one writes 24.
    const Case cases[] = {
        {"no results: no question", false, true, 21, IDOK, false, 21, false},
        {"results, answered Cancel: nothing changes", true, true, 22, IDCANCEL, true, 21, true},
        {"results, answered OK: written and results dropped", true, true, 23, IDOK, true, 23, false},
        {"results, value unchanged: no question, results kept", true, true, 23, IDOK, false, 23, true},
        {"results of a case not using the line: no question", true, false, 24, IDOK, false, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        // Starts each row without results, whatever the row before left behind. GiveResults then
        // adds a mesh only where the row asks for one.
        arcCase.ClearOldResult();
        if (c.results)
            GiveResults(arcCase);
        arcCase.SetActive(CArcSet::kindNotLine, i, c.inUse ? TRUE : FALSE);
        if (c.asked)
            messages.QueueAnswer(c.answer);
        DialogDriver drive(changeEnd(c.newEnd));
        list.ShowSetDlg(CArcSet::kindNotLine, i, &arcCase);
        EXPECT_EQ(messages.Texts(), c.asked ? QStringList{kConfirm} : QStringList{});
        if (c.asked) {
            EXPECT_EQ(messages.Types().front(), MB_OKCANCEL | MB_ICONQUESTION);
        }
        EXPECT_EQ(line->m_ptEnd.x, c.endAfter);
        EXPECT_EQ(arcCase.GetResultMesh() != nullptr, c.resultsAfter);
    }
}

// The mouse button first accepts the dialog's values as OK would. Only then can it start editing
// on the section, and it asks first if results would be lost. The blocks build on each other: the
// results kept by the first are dropped by the second, and the third relies on their absence.
TEST_F(RepeatFixture, MouseEditButtonAcceptsAndStartsEditingAfterTheResultsQuestion) {
    const int range = Add(CArcSet::kindArc, 0);
    CArcSetRadius* set = list.GetArcSet(range);
    set->FromSpec({0, 10, 20, 5, 30, 40, 5, 5, 15, 5});
    const int line = Add(CArcSet::kindPassLine);
    auto* pass = dynamic_cast<CArcNotLine*>(list.GetSettingObjectPtr(CArcSet::kindPassLine, line));
    pass->m_ptStart = {0, 0};
    pass->m_ptEnd = {5, 5};
    // Serves both dialog classes: the pointer cast tells whether it is the range dialog, and
    // otherwise the reference cast demands the line dialog. If the click did not accept the
    // dialog, it is cancelled here, so a refused value shows up as IDCANCEL.
    auto clickMouse = [](CCalcLibDlg& d) {
        QPushButton* b = dynamic_cast<CArcSetDlg*>(&d) ? dynamic_cast<CArcSetDlg&>(d).MouseEditButton()
                                                       : dynamic_cast<CArcLineDlg&>(d).MouseEditButton();
        ASSERT_NE(b, nullptr);
        b->click();
        if (d.result() != QDialog::Accepted)
            d.OnCancel();
    };
    {
        // results in use: Cancel to the question leaves editing off and the results in place
        GiveResults(arcCase);
        messages.QueueAnswer(IDCANCEL);
        DialogDriver drive(clickMouse);
        // IDOK although the question is answered with Cancel: the dialog itself was accepted, and
        // the answer only decides whether editing starts and the results go. A caller cannot tell
        // from the return value that editing is on; m_bRangeEditing says that.
        EXPECT_EQ(list.ShowSetDlg(CArcSet::kindArc, range, &arcCase), IDOK);
        EXPECT_EQ(messages.Texts(), QStringList{kConfirm});
        EXPECT_FALSE(list.m_bRangeEditing);
        EXPECT_NE(arcCase.GetResultMesh(), nullptr);
    }
    {
        messages.Clear();
        // The mesh from the block above is still in the arc case, so the same question comes
        // again, this time with OK as the answer.
        messages.QueueAnswer(IDOK);
        DialogDriver drive(clickMouse);
        EXPECT_EQ(list.ShowSetDlg(CArcSet::kindArc, range, &arcCase), IDOK);
        EXPECT_TRUE(list.m_bRangeEditing);
        EXPECT_EQ(list.m_nCurKind, CArcSet::kindArc);
        EXPECT_EQ(list.m_nCurIndex, range);
        EXPECT_EQ(arcCase.GetResultMesh(), nullptr);
    }
    {
        // a line without results: no question; a refused value starts nothing
        messages.Clear();
        // The block above left editing on. Without this reset the check after the refused value
        // would fail for the wrong reason.
        list.m_bRangeEditing = FALSE;
        DialogDriver drive([&](CCalcLibDlg& d) {
            dynamic_cast<CArcLineDlg&>(d).Edit(0)->SetValue(N);
            clickMouse(d);
        });
        EXPECT_EQ(list.ShowSetDlg(CArcSet::kindPassLine, line, &arcCase), IDCANCEL);
        EXPECT_FALSE(list.m_bRangeEditing);
        // Takes over from drive while that one is still alive. Nothing was written by the refused
        // opening, so the line has its valid ends again and the click is accepted.
        DialogDriver drive2(clickMouse);
        EXPECT_EQ(list.ShowSetDlg(CArcSet::kindPassLine, line, &arcCase), IDOK);
        EXPECT_TRUE(list.m_bRangeEditing);
        EXPECT_EQ(list.m_nCurKind, CArcSet::kindPassLine);
    }
}

// Formula, arc limits and cracks always ask when results exist (their caller discards them); the
// strength asks only for a change; filters, style and names never ask.
TEST(RepeatKeyDialogs, ConfirmationDependsOnWhatTheDialogDiscards) {
    CMessageBoxRecorder messages;
    CRepeateKey key;
    CArcCase arcCase;
    CConditionList conditions(TRUE);
    struct Case {
        const char* name;
        // A factory and not a finished dialog, because both runs of a case need a new one. The
        // lambdas return a pointer to the concrete class, and std::function converts it to the
        // base pointer.
        std::function<std::unique_ptr<CCalcLibDlg>()> make;
        bool asks;
    };
    const Case cases[] = {
        {"formula",
         [&] {
             auto d = std::make_unique<CCalcSelectRepeatDlg>();
             d->SetData(&key);
             return d;
         },
         true},
        {"arc limits",
         [&] {
             auto d = std::make_unique<CCalcSetSliderangeDlg>();
             d->SetData(&key);
             return d;
         },
         true},
        {"crack",
         [&] {
             auto d = std::make_unique<CRepeateCrackDlg>();
             d->SetData(&arcCase, nullptr, &conditions, 0);
             return d;
         },
         true},
        {"strength unchanged",
         [&] {
             auto d = std::make_unique<CRepeateStrengthDlg>();
             d->SetData(2, &conditions);
             return d;
         },
         false},
        {"filter",
         [&] {
             auto d = std::make_unique<CCalcRepeatFilter>();
             d->SetData(&key);
             return d;
         },
         false},
        {"filter 2",
         [&] {
             auto d = std::make_unique<CCalcRepeatFilter2Dlg>();
             d->SetData(&key);
             return d;
         },
         false},
        {"style",
         [&] {
             auto d = std::make_unique<CRepGridStyleDlg>();
             d->SetData(&key);
             return d;
         },
         false},
    };
    for (const Case& c : cases) {
        for (BOOL results : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(c.name) + (results ? " with results" : " without"));
            messages.Clear();
            // With Cancel waiting, a dialog that asks ends with IDCANCEL and one that does not ask
            // ends with IDOK. The return value thus confirms what the message list says.
            messages.QueueAnswer(IDCANCEL);
            auto dlg = c.make();
            dlg->SetConfirmMessage(results, kConfirm);
            DialogDriver drive([](CCalcLibDlg& d) {
                if (!d.OnOK())
                    d.OnCancel();
            });
            const int answer = dlg->DoModal();
            const bool asked = results && c.asks;
            EXPECT_EQ(messages.Texts(), asked ? QStringList{kConfirm} : QStringList{});
            EXPECT_EQ(answer, asked ? IDCANCEL : IDOK);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The key's dialogs

TEST(RepeatKeyDialogs, FormulaLimitsFilterAndStyleRoundTripAndRefuse) {
    CMessageBoxRecorder messages;
    CRepeateKey key;
    // Opens the dialog, lets act edit it and then presses OK; a refusal is turned into IDCANCEL.
    // The callbacks work on the concrete dialog they capture, so the base reference passed to them
    // goes unused.
    auto runOk = [&](CCalcLibDlg& dlg, const std::function<void(CCalcLibDlg&)>& act) {
        DialogDriver drive([&](CCalcLibDlg& d) {
            act(d);
            if (!d.OnOK())
                d.OnCancel();
        });
        return dlg.DoModal();
    };

    // Formula: seismic mode needs Kh; formula 7 with the water elevation.
    CCalcSelectRepeatDlg formula;
    formula.SetData(&key);
    EXPECT_EQ(runOk(formula,
                    [&](CCalcLibDlg&) {
                        formula.FormulaButton(7)->setChecked(true);
                        formula.QuakeButton(1)->setChecked(true);
                        formula.KhEdit()->SetText(QString());
                    }),
              IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("水平震度 Kh を入力してください。")});
    // A refused OK writes nothing: formula 7 was chosen in the dialog, but the key still has the 2
    // it started with.
    EXPECT_EQ(key.m_nFormula, 2);
    EXPECT_EQ(runOk(formula,
                    [&](CCalcLibDlg&) {
                        formula.FormulaButton(7)->setChecked(true);
                        formula.PoreWater()->setChecked(false);
                        formula.QuakeButton(2)->setChecked(true);
                        formula.KhEdit()->SetValue(0.15);
                        formula.Chebo()->setChecked(true);
                        formula.CheboEdit()->SetValue(27.5);
                        formula.PlanFsEdit(1)->SetValue(1.1);
                    }),
              IDOK);
    CRepeateKey copy;
    // The values are available in two ways, written into the key given to SetData and copied out
    // through GetData. The loop below demands the same result from both.
    formula.GetData(&copy);
    for (const CRepeateKey* k : {&key, &copy}) {
        EXPECT_EQ(k->m_nFormula, 7);
        EXPECT_EQ(k->m_nPoreWater, 0);
        EXPECT_EQ(k->m_nQuake, 2);
        EXPECT_DOUBLE_EQ(k->m_dKh, 0.15);
        EXPECT_EQ(k->m_nChebo, 1);
        EXPECT_DOUBLE_EQ(k->m_dCheboElev, 27.5);
        EXPECT_DOUBLE_EQ(k->m_dPlanFsQ, 1.1);
    }

    // Arc limits: a range that is on needs start below end; one that is off keeps its values.
    messages.Clear();
    CCalcSetSliderangeDlg limits;
    limits.SetData(&key);
    EXPECT_EQ(runOk(limits,
                    [&](CCalcLibDlg&) {
                        limits.RangeCheck(0)->setChecked(true);
                        limits.StartEdit(0)->SetValue(40);
                        limits.EndEdit(0)->SetValue(30);
                    }),
              IDCANCEL);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("範囲の終了には開始より大きい値を入力してください。")});
    EXPECT_EQ(runOk(limits,
                    [&](CCalcLibDlg&) {
                        limits.RangeCheck(0)->setChecked(true);
                        limits.StartEdit(0)->SetValue(20);
                        limits.EndEdit(0)->SetValue(60);
                        // Range 1 is not switched on and gets only a start. It is still accepted,
                        // since the start and end are checked only for a range that is on, and the
                        // 15 is kept for later.
                        limits.StartEdit(1)->SetValue(15);
                    }),
              IDOK);
    EXPECT_EQ(key.m_bRangeX, 1);
    EXPECT_EQ(key.m_dRangeXs, 20.0);
    EXPECT_EQ(key.m_dRangeXe, 60.0);
    EXPECT_EQ(key.m_bRangeY, 0);
    EXPECT_EQ(key.m_dRangeYs, 15.0);

    // Filters: captions in the unit system; a range needs a bound and min <= max.
    messages.Clear();
    CCalcRepeatFilter2Dlg filter;
    filter.SetData(&key);
    filter.SetSi(TRUE);
    EXPECT_EQ(runOk(filter,
                    [&](CCalcLibDlg&) {
                        EXPECT_EQ(filter.GetRowCount(), 6);
                        EXPECT_EQ(filter.RowLabel(CCalcRepeatFilter::rowPr)->text(),
                                  QStringLiteral("抑止力 Pr (kN/m)"));
                        filter.FilterCheck(CCalcRepeatFilter::rowFs)->setChecked(true);
                        filter.MinEdit(CCalcRepeatFilter::rowFs)->SetValue(1.5);
                        filter.MaxEdit(CCalcRepeatFilter::rowFs)->SetValue(1.2);
                    }),
              IDCANCEL);
    // Only the C(φ=0) message is expected here. The Fs pair 1.5 and 1.2 refused in the opening
    // before must therefore not have survived the cancel.
    EXPECT_EQ(
        runOk(filter, [&](CCalcLibDlg&) { filter.FilterCheck(CCalcRepeatFilter::rowC0)->setChecked(true); }),
        IDCANCEL);
    EXPECT_EQ(messages.Texts(),
              QStringList({QStringLiteral("「安全率 Fs」の下限が上限を超えています。"),
                           QStringLiteral("「C(φ=0) (kN/m2)」の範囲を入力してください。")}));
    EXPECT_EQ(runOk(filter,
                    [&](CCalcLibDlg&) {
                        // Fs gets only an upper bound this time. One bound is enough, and the
                        // lower one is stored as no data and not as 0, as the check of dMin shows.
                        filter.FilterCheck(CCalcRepeatFilter::rowFs)->setChecked(true);
                        filter.MaxEdit(CCalcRepeatFilter::rowFs)->SetValue(1.3);
                        filter.FilterCheck(CCalcRepeatFilter::rowFai0)->setChecked(true);
                        filter.MinEdit(CCalcRepeatFilter::rowFai0)->SetValue(10);
                        filter.NoAbnormal()->setChecked(true);
                    }),
              IDOK);
    EXPECT_EQ(key.m_fFs.bOn, 1);
    EXPECT_FALSE(IsValidValue(key.m_fFs.dMin));
    EXPECT_EQ(key.m_fFs.dMax, 1.3);
    EXPECT_EQ(key.m_fFai0.bOn, 1);
    EXPECT_EQ(key.m_fFai0.dMin, 10.0);
    EXPECT_EQ(key.m_bNoAbnormal, 1);

    // Style: two pass points offer no typical values or contours; a typical style is shown as style 1.
    key.m_nStyle = CRepeateKey::styleTypicalArcs;
    CRepGridStyleDlg style;
    style.SetData(&key);
    style.SetTwoPassPoints(TRUE);
    EXPECT_EQ(runOk(style,
                    [&](CCalcLibDlg&) {
                        EXPECT_FALSE(style.StyleButton(0)->isEnabled());
                        EXPECT_FALSE(style.ContourButton(1)->isEnabled());
                        EXPECT_TRUE(style.StyleButton(1)->isChecked());
                    }),
              IDOK);
    // OK writes the style that was shown in place of the stored one. Accepting the dialog
    // untouched thus changes the key from the typical arcs to styleArcs when two pass points are
    // set.
    EXPECT_EQ(key.m_nStyle, CRepeateKey::styleArcs);
    CRepGridStyleDlg style2;
    style2.SetData(&key);
    EXPECT_EQ(runOk(style2,
                    [&](CCalcLibDlg&) {
                        style2.StyleButton(2)->setChecked(true);
                        style2.ContourButton(2)->setChecked(true);
                    }),
              IDOK);
    EXPECT_EQ(key.m_nStyle, CRepeateKey::styleMarked);
    EXPECT_EQ(key.m_nContourKind, 2);
}

// ---------------------------------------------------------------------------------------------
// The arc case's dialogs

TEST(RepeatCaseDialogs, StrengthCrackNameAndBackCalculation) {
    CMessageBoxRecorder messages;
    CConditionList conditions(TRUE);
    CArcCase arcCase;
    // Here too each act edits the dialog it captured, and a refusal ends in IDCANCEL. The same
    // dialog object is opened several times, so each step also shows what an earlier refused
    // opening left behind.
    auto run = [&](CCalcLibDlg& dlg, const std::function<void()>& act) {
        DialogDriver drive([&](CCalcLibDlg& d) {
            act();
            if (!d.OnOK())
                d.OnCancel();
        });
        return dlg.DoModal();
    };

    // Strength: a specified strength needs its C and phi.
    CRepeateStrengthDlg strength;
    strength.SetData(2, &conditions);
    EXPECT_EQ(run(strength, [&] { strength.TypeButton(5)->setChecked(true); }), IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("指定値２のC,φが設定されていません。")});
    // Type 5 is the specified strength 2, which is stored at index 1 of both arrays. Once both
    // values are there, the same choice that was refused before is accepted.
    conditions.m_dSpecC[1] = 10.0;
    conditions.m_dSpecFai[1] = 25.0;
    EXPECT_EQ(run(strength, [&] { strength.TypeButton(5)->setChecked(true); }), IDOK);
    EXPECT_EQ(strength.GetType(), 5);
    EXPECT_TRUE(strength.IsChanged());

    // Crack: depth 0 and a one-point line are refused; picked points fill the line in order.
    messages.Clear();
    CRepeateCrackDlg crack;
    crack.SetData(&arcCase, nullptr, &conditions, 0);
    EXPECT_EQ(run(crack,
                  [&] {
                      crack.CrackOn()->setChecked(true);
                      crack.DepthModeButton()->setChecked(true);
                      crack.DepthEdit()->SetValue(0.0);
                  }),
              IDCANCEL);
    EXPECT_EQ(run(crack,
                  [&] {
                      crack.CrackOn()->setChecked(true);
                      crack.LineModeButton()->setChecked(true);
                      // The pick itself succeeds. It is OK that refuses, because a single point
                      // makes no line.
                      EXPECT_TRUE(crack.SetShapeMousePoint(40.0, 28.0));
                  }),
              IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("亀裂深さには0より大きい値を入力してください。"),
                                             QStringLiteral("亀裂深度線は2点以上入力してください。")}));
    EXPECT_EQ(arcCase.m_nCrackOn, 0);
    EXPECT_EQ(run(crack,
                  [&] {
                      crack.CrackOn()->setChecked(true);
                      crack.LineModeButton()->setChecked(true);
                      crack.StrengthButton(3)->setChecked(true);
                      EXPECT_TRUE(crack.SetShapeMousePoint(40.0, 28.0));
                      // the section view's picks reach the open dialog
                      EXPECT_TRUE(ViewPointPick::IsWaiting());
                      EXPECT_TRUE(ViewPointPick::Pick(55.5, 32.25));
                  }),
              IDOK);
    EXPECT_EQ(arcCase.m_nCrackOn, 1);
    EXPECT_EQ(arcCase.m_nCrackDepthMode, 0);
    // Two points, not three: the one picked in the refused opening was not carried over. They
    // stand in the order they were picked, first the direct call and then the pick through
    // ViewPointPick.
    ASSERT_EQ(arcCase.m_crackLine.size(), 2u);
    EXPECT_EQ(arcCase.m_crackLine[1].x, 55.5);
    EXPECT_EQ(arcCase.m_crackLine[1].y, 32.25);
    // In depth mode the view's points are not taken.
    EXPECT_EQ(run(crack,
                  [&] {
                      crack.DepthModeButton()->setChecked(true);
                      EXPECT_FALSE(crack.SetShapeMousePoint(1.0, 2.0));
                      EXPECT_FALSE(ViewPointPick::IsWaiting());
                      crack.DepthEdit()->SetValue(1.5);
                  }),
              IDOK);
    EXPECT_EQ(arcCase.m_nCrackDepthMode, 1);
    EXPECT_EQ(arcCase.m_dCrackDepth, 1.5);
    // Changing to depth mode leaves the stored line in place, so both descriptions are kept and
    // m_nCrackDepthMode tells which one applies.
    EXPECT_EQ(arcCase.m_crackLine.size(), 2u);

    // Slip-surface name: an empty name is refused, a name is written into the surface.
    messages.Clear();
    CSpSlideFace face;
    face.SetName(QStringLiteral("R12.500"));
    CSlideNameDlg name;
    name.SetData(&face);
    // Two blanks count as an empty name. The surface keeps the name it had.
    EXPECT_EQ(run(name, [&] { name.NameEdit()->setText(QStringLiteral("  ")); }), IDCANCEL);
    EXPECT_EQ(face.GetName(), QStringLiteral("R12.500"));
    EXPECT_EQ(run(name, [&] { name.NameEdit()->setText(QStringLiteral("すべり面A")); }), IDOK);
    EXPECT_EQ(face.GetName(), QStringLiteral("すべり面A"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("データ名を入力してください。")});

    // Back-calculation: at least one unknown layer; phi below 90 degrees; 1 means accepted.
    messages.Clear();
    CShapeArray polys;
    polys.Add(new CSpStratum);
    polys.Add(new CSpStratum);
    CCalcSelectReverse reverse;
    reverse.SetConfirmMessage(FALSE, kConfirm);
    // Counts the openings of the layer dialog alone: the first is refused for want of a layer and
    // cancelled, and the second picks the layer at index 1.
    int step = 0;
    // One driver answers three dialog classes, told apart by their type. Those that only edit
    // values fall through to the OnOK at the end; the cancelled layer dialog must return before
    // it, or OnOK would run on it after all.
    DialogDriver drive([&](CCalcLibDlg& d) {
        if (auto* layers = dynamic_cast<CFumeiSouDlg*>(&d)) {
            if (step++ == 0) {
                EXPECT_FALSE(layers->OnOK());
                layers->OnCancel();
                return;
            }
            layers->Check(1)->setChecked(true);
        } else if (auto* cfai = dynamic_cast<CCFaiSettingDlg*>(&d)) {
            // RegisterButton(0) makes the edit hold φ. 95 is over the limit and refused, then 28
            // replaces it in the same opening and is accepted by the common OnOK below.
            cfai->RegisterButton(0)->setChecked(true);
            cfai->ValueEdit()->SetValue(95);
            EXPECT_FALSE(cfai->OnOK());
            cfai->ValueEdit()->SetValue(28);
        } else if (auto* formula = dynamic_cast<CCalcSelectRepeatDlg*>(&d)) {
            formula->AssumedFsEdit()->SetValue(1.05);
        }
        d.OnOK();
    });
    // Cancelling gives 0 and the arc case is left alone. The second call accepts and gives 1,
    // after which only layer 1 is marked as unknown.
    EXPECT_EQ(reverse.FumeiSouDlgShow(&arcCase, &polys), 0);
    EXPECT_EQ(reverse.FumeiSouDlgShow(&arcCase, &polys), 1);
    EXPECT_EQ(arcCase.GetGyaku(0), 0);
    EXPECT_EQ(arcCase.GetGyaku(1), 1);
    EXPECT_EQ(reverse.CFaiDlgShow(&arcCase, &polys, QStringLiteral("地層2")), 1);
    EXPECT_EQ(arcCase.m_nCFaiRegistered, 0);
    EXPECT_EQ(arcCase.m_dRegFai, 28.0);
    EXPECT_EQ(reverse.SelectSikiDlgShow(&arcCase.GetKey(), &arcCase), 1);
    EXPECT_DOUBLE_EQ(arcCase.GetKey().m_dAssumedFs, 1.05);
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("逆算する層を選択してください。"),
                                             QStringLiteral("φには90度未満の値を入力してください。")}));
}

// ---------------------------------------------------------------------------------------------
// Cleaning and keeping of the key

TEST(RepeatKeyScope, PlainSearchesHideTheBackCalculationFiltersOnlyWhileTheyRun) {
    CRepeateKey key;
    key.m_fC0 = {1, 2.0, 8.0};
    // A filter with only an upper bound, so the check of dMax after the scope shows that such a
    // one-sided range comes back as well.
    key.m_fFai0 = {1, N, 30.0};
    {
        // A search dialog whose readiness check fails: it never opens, its scope still keeps the key.
        CRepeateKeyScope scope(&key, 0, -1);
        EXPECT_TRUE(key.IsParameterCleaned());
        EXPECT_EQ(key.m_fC0.bOn, 0);
        EXPECT_EQ(key.m_fFai0.bOn, 0);
        key.m_nStyle = 2; // what the dialog changes stays
    }
    EXPECT_FALSE(key.IsParameterCleaned());
    EXPECT_EQ(key.m_fC0.bOn, 1);
    EXPECT_EQ(key.m_fC0.dMin, 2.0);
    EXPECT_EQ(key.m_fFai0.dMax, 30.0);
    EXPECT_EQ(key.m_nStyle, 2);
    // The back-calculation keeps its filters; one switched off there stays off.
    {
        // With 1 instead of -1 as the last argument the filters are left on, as the
        // back-calculation uses them.
        CRepeateKeyScope scope(&key, 0, 1);
        EXPECT_EQ(key.m_fC0.bOn, 1);
        key.m_fC0.bOn = 0;
        // Keeping happens here, then again by the explicit call, and once more when the scope
        // ends. None of these may bring back the filter that was switched off in between, which
        // the check after the block proves.
        scope.Keep();
        key.ParameterKeeping(0); // a second keeping does nothing
    }
    EXPECT_EQ(key.m_fC0.bOn, 0);
    EXPECT_EQ(key.m_fFai0.bOn, 1);
}

// ---------------------------------------------------------------------------------------------
// Scenario on the sample site

TEST(RepeatSettingsScenario, SearchSetUpThroughTheDialogsKeepsOutOfItsNoPassLine) {
    const QString sample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");
    ASSERT_TRUE(QFile::exists(sample)) << "the build writes the sample site";
    CSiteData site;
    CSite results;
    ASSERT_TRUE(LoadSiteFile(sample, site, results));
    CRepeatList* list = site.pRepeatList.get();
    CConditionList* conditions = site.pConditionList.get();
    ASSERT_GE(site.cases.size(), 2u);
    CCase* pCase = site.cases[1].pCase.get();
    CArcCase* arcCase = site.cases[1].pArcCase.get();
    arcCase->Init(list);
    InstallRepeatSetDialogs();
    CMessageBoxRecorder messages;

    // New settings as the tree adds them: appended to the list and known to every case.
    auto add = [&](int kind) {
        const int i = kind == CArcSet::kindArc ? list->AddArc(0) : list->AddNotLine();
        for (CSiteCase& c : site.cases)
            c.pArcCase->Add(kind);
        arcCase->SetActive(kind, i, TRUE);
        return i;
    };
    const int range = add(CArcSet::kindArc);
    const int notLine = add(CArcSet::kindNotLine);
    {
        // The same driver fills both dialogs, since the pointer casts give null for the other
        // class. The range is X 28 to 40 by 2 (7 values), Y 38 to 48 by 2 (6) and radii 12 to 24
        // by 1 (13), or 546 circles counting both ends. The line is vertical at X 40, from Y 15 to
        // 28.
        DialogDriver drive([](CCalcLibDlg& d) {
            if (auto* r = dynamic_cast<CArcSetDlg*>(&d))
                Fill(*r, {{{28, 40, 2}, {38, 48, 2}, {12, 24, 1}, {N, N, N}, {N, N, N}}});
            if (auto* l = dynamic_cast<CArcLineDlg*>(&d)) {
                for (int k = 0; k < 4; ++k)
                    l->Edit(k)->SetValue(std::array<double, 4>{40, 15, 40, 28}[static_cast<size_t>(k)]);
            }
            ASSERT_TRUE(d.OnOK());
        });
        ASSERT_EQ(list->ShowSetDlg(CArcSet::kindArc, range, arcCase), IDOK);
        ASSERT_EQ(list->ShowSetDlg(CArcSet::kindNotLine, notLine, arcCase), IDOK);
        EXPECT_EQ(drive.Opened(), 2);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());

    CCalcSection section;
    ASSERT_EQ(CCaseSection::BuildSection(*pCase, conditions, section), 0);
    const CCalcParams params = CCaseSection::BuildParams(*pCase, conditions);
    // The context is built anew on each call from the arc case as it stands, which is how
    // switching the line on or off reaches the search. Data pointers and context must be set
    // before Keisan. A null mesh gives an empty vector, which the callers reject. The points are
    // raw pointers, so read them before searching again.
    auto search = [&]() -> std::vector<CRepMeshPoint*> {
        CArcSetRadius* set = list->GetActiveArcset(arcCase);
        set->SetDataPtr(pCase, conditions, arcCase, list);
        set->SetSearchContext(MakeArcCaseContext(section, params, *arcCase));
        std::vector<CRepMeshPoint*> all;
        if (CRepMesh* mesh = set->Keisan())
            mesh->CollectPoints(all);
        return all;
    };
    const CArcNotLine* line =
        dynamic_cast<CArcNotLine*>(list->GetSettingObjectPtr(CArcSet::kindNotLine, notLine));
    // Holds nothing but the ground and the one line, so that a circle is judged by the line alone
    // and not by the search's other conditions. Before the first search there may be no context
    // yet; the ground is therefore set again after it.
    SearchConstraints onlyLine;
    onlyLine.ground = list->GetActiveArcset(arcCase)->GetSearchContext()
                          ? list->GetActiveArcset(arcCase)->GetSearchContext()->ground
                          : RepPolyline{};
    // Captures onlyLine by reference and so sees the ground and the line that are filled in later.
    // Circles rejected for another reason do not count as crossing.
    auto crosses = [&](const CRepMeshPoint* p) {
        SlipArc arc;
        return CheckCircle(p->GetCircle(), onlyLine, arc) == circleCrossesNotLine;
    };

    // Without the line the critical circle crosses it: the line matters to this search.
    arcCase->SetActive(CArcSet::kindNotLine, notLine, FALSE);
    std::vector<CRepMeshPoint*> free = search();
    ASSERT_FALSE(free.empty());
    onlyLine.ground = list->GetActiveArcset(arcCase)->GetSearchContext()->ground;
    onlyLine.notLines.push_back({line->m_ptStart, line->m_ptEnd});
    ASSERT_NE(arcCase->GetMinFsMeshPoint(), nullptr);
    // Guards the test's own premise: if the critical circle kept away from the line anyway, the
    // check after the second search would pass without the line having any effect.
    ASSERT_TRUE(crosses(arcCase->GetMinFsMeshPoint()));

    arcCase->SetActive(CArcSet::kindNotLine, notLine, TRUE);
    const std::vector<CRepMeshPoint*> kept = search();
    ASSERT_FALSE(kept.empty());
    // Checks each point the search kept, not just the critical one, so a crossing circle with a
    // higher Fs is found too.
    for (const CRepMeshPoint* p : kept)
        ASSERT_FALSE(crosses(p)) << p->m_dX << ", " << p->m_dY << ", R " << p->m_dR;
    ASSERT_NE(arcCase->GetMinFsMeshPoint(), nullptr);
    EXPECT_FALSE(crosses(arcCase->GetMinFsMeshPoint()));
}
