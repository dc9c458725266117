// The workspace bar on a small site: two topographies (the first with two stratum polygons), a
// stratum line, a water level, two slip surfaces, two loads and two borings; repeated-arc settings
// with two centre ranges, a pass line and three no-pass lines; the input screen and two cases.
#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "ConditionList.h"
#include "FrameFixture.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "WorkspaceWnd.h"
#include "WsComposView.h"
#include "WsRepeatedArcView.h"
#include "TestSite.h"

#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>

#include <tuple>
#include <memory>

namespace {

// The state column texts as the trees print them. The tests compare whole strings, so the
// half-width katakana and the brackets have to match character for character.
const QString kActive = QStringLiteral("【ｱｸﾃｨﾌﾞ】");
const QString kShown = QStringLiteral("【表示】");
const QString kHidden = QStringLiteral("【非表示】");
const QString kSet = QStringLiteral("【設定】");
const QString kNotSet = QStringLiteral("【未設定】");

// Menu entries as texts, "-" for a separator.
QStringList MenuTexts(const QMenu* menu) {
    QStringList out;
    // A null menu and an empty one both come out as an empty list. Tests that need a null menu
    // itself compare the result of BuildContextMenuFor with nullptr instead.
    if (!menu)
        return out;
    for (const QAction* action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// Texts of the direct children in one column: 0 holds the names, 1 the states. The null check sits
// in the loop condition, so a missing folder gives an empty list and a failed comparison rather
// than a crash.
QStringList Children(QTreeWidgetItem* item, int column) {
    QStringList out;
    for (int i = 0; item && i < item->childCount(); ++i)
        out << item->child(i)->text(column);
    return out;
}

} // namespace

// Fixture for the tests with a full site. It owns the condition list, the repeated-arc settings
// and the case objects, while the documents given to the frame get plain addresses of them. Tests
// can therefore change or read cases[i] and arcCases[i] directly and compare them with what the
// trees show.
class WorkspaceTest : public FrameTest {
protected:
    // Declared before the list, so by member order it would be destroyed after it. TearDown resets
    // it explicitly, while the list it was built from still exists.
    std::unique_ptr<CLentSite> lent; // the test's site as the program's
    void SetUp() override {
        list = std::make_unique<CConditionList>(FALSE);
        lent = std::make_unique<CLentSite>(list.get());
        // The row number is the shape kind: 0 topography, 1 stratum line, 2 water level, 3 slip
        // surface, 4 load, 5 boring. Position in the row becomes the index within the kind, and
        // nullptr fills up the rows with one name. The tests rely on these numbers, for example
        // (3, 1) for "すべり面2".
        const char* names[6][2] = {{"現地形", "計画地形"},     {"地層線1", nullptr}, {"水位1", nullptr},
                                   {"すべり面1", "すべり面2"}, {"荷重1", "荷重2"},   {"B-1", "B-2"}};
        for (int kind = 0; kind < 6; ++kind)
            for (const char* name : names[kind])
                if (name)
                    list->CreateShape(kind)->SetName(QString::fromUtf8(name));
        // Two stratum polygons on the first topography.
        auto* polys = new CShapeArray;
        // The strata hang on topography 0 alone. That is why the arc tree lists two strata for
        // case 1, which uses that topography, and none for case 2, which uses topography 1.
        for (const char* name : {"盛土", "砂質土"}) {
            CStratumProp* prop = list->AddNewStratumProp();
            prop->m_strName = QString::fromUtf8(name);
            auto* stratum = new CSpStratum;
            stratum->SetPropPtr(prop);
            polys->Add(stratum);
        }
        static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0))->SetPolyArray(polys);

        // The two centre ranges get different arguments so that their entries can be told apart by
        // icon; the arc tree test compares the two images.
        repeat.AddArc(0);
        repeat.AddArc(2);
        repeat.AddPassLine();
        repeat.AddNotLine();
        repeat.AddNotLine();
        repeat.AddNotLine();
        // Rows follow the arc kinds, which are numbered differently from the tree folders. Kinds
        // are 0 centre range, 1 no-pass line, 2 stratum, 3 pass line; folders are 0 centre range,
        // 1 pass line, 2 no-pass line, 3 stratum. A pass line is thus kind 3 in the settings but
        // folder 1 in the tree.
        const char* arcNames[4][3] = {
            {"範囲A", "範囲B", nullptr}, {"不通過1", "不通過2", "不通過3"}, {}, {"通過1"}};
        // Kind 2 is left out because strata take their names from the stratum properties above.
        // GetSize limits j, so the nullptr at the end of the first row is not reached.
        for (int kind : {0, 1, 3})
            for (int j = 0; j < repeat.GetSize(kind); ++j)
                repeat.GetSettingObjectPtr(kind, j)->SetName(QString::fromUtf8(arcNames[kind][j]));

        // All three cases start with their shapes hidden, index -1 standing for the whole kind, so
        // what a tree shows later comes from the lines below. Mind the argument order: SetVisible
        // takes the value first, SetActive takes it last.
        for (int i = 0; i < 3; ++i) {
            cases[i].Init(list.get());
            for (int kind = 0; kind < 6; ++kind)
                cases[i].SetVisible(FALSE, kind, -1);
            arcCases[i].Init(&repeat);
        }
        // Case 1: current topography, slip surface 1, water, load 1, boring 1 shown.
        CCase& a = cases[1];
        a.SetActive(0, 0, TRUE);
        a.SetVisible(TRUE, 0, 0);
        a.SetActive(3, 0, TRUE);
        a.SetVisible(TRUE, 3, 0);
        a.SetVisible(TRUE, 2, 0);
        // FALSE does not switch the load off: the tree test expects load 1 to be the active one.
        // The slip surface deletion test uses the same FALSE to add a second active surface to a
        // case that already has one.
        a.SetActive(4, 0, FALSE);
        a.SetVisible(TRUE, 4, 0);
        a.SetVisible(TRUE, 5, 0);
        // Marks centre range 2, the third no-pass line and the second stratum, the three entries
        // that read "【設定】" when case 1 is in front. The first argument is the arc kind, not the
        // folder.
        arcCases[1].SetActive(0, 1, TRUE);
        arcCases[1].SetActive(1, 2, TRUE);
        arcCases[1].SetActive(2, 1, TRUE);
        // Case 2: planned topography and slip surface 2.
        CCase& b = cases[2];
        b.SetActive(0, 1, TRUE);
        b.SetVisible(TRUE, 0, 1);
        b.SetActive(3, 1, TRUE);
        b.SetVisible(TRUE, 3, 1);
        b.SetVisible(TRUE, 5, 0);
        arcCases[2].SetActive(1, 0, TRUE);

        // The frame is set up once the site data and the lent site are in place, and before
        // AddSiteCase, which needs the frame. TearDown goes the opposite way: the frame first,
        // then the lent site.
        FrameTest::SetUp();
        input = AddSiteCase(QStringLiteral("入力画面"), 0, true);
        caseA = AddSiteCase(QStringLiteral("ケース1"), 1);
        caseB = AddSiteCase(QStringLiteral("ケース2"), 2);
        ws = frame->GetWorkspaceWnd();
        comp = ws->GetComposView();
        arc = ws->GetArcView();
    }
    void TearDown() override {
        // The dialog handlers are static and outlive a test. Left in place, a lambda from one test
        // would answer in the next, and one that captured locals by reference would write to
        // variables that are gone.
        CWsComposView::SetNameDialog({});
        CWsRepeatedArcView::SetNameDialog({});
        CWsRepeatedArcView::SetNameMethodDialog({});
        CRepeatList::SetSetDlgHandler({});
        FrameTest::TearDown();
        lent.reset();
    }

    // Opens a window for cases[i] and arcCases[i] and returns the document for later lookups. The
    // input screen flag and the name go to both the case and the document, since both objects
    // carry them.
    CDVKwinDoc* AddSiteCase(const QString& name, int i, bool inputScreen = false) {
        auto doc = std::make_unique<CDVKwinDoc>();
        // Taken before the move: afterwards the frame owns the document and doc is empty. The
        // pointer must not be dereferenced once the window is closed.
        CDVKwinDoc* raw = doc.get();
        cases[i].SetInputScreen(inputScreen ? 1 : 0);
        cases[i].SetCaseName(name);
        doc->SetObjects(&cases[i], &arcCases[i], nullptr, nullptr);
        doc->SetInputScreen(inputScreen ? 1 : 0);
        doc->SetRepeatCaseSetting(i == 1);
        doc->SetCaseName(name);
        frame->AddCaseDocument(std::move(doc));
        // Lets posted events run, so that the new window has settled before the caller goes on.
        QCoreApplication::processEvents();
        return raw;
    }
    // Name of the active entry of a kind in the composition tree (empty when none).
    QString ActiveEntry(int kind) const {
        // Finds the entry by its state text and not by asking the case, so it checks what the user
        // sees. With two active entries of a kind the upper one is returned.
        for (int i = 0; i < comp->GetEntryCount(kind); ++i)
            if (comp->GetStateText(comp->GetEntry(kind, i)) == kActive)
                return comp->GetEntry(kind, i)->text(0);
        return {};
    }
    // The temporary menu lives until the end of the full expression, long enough for MenuTexts to
    // copy its texts. Nothing is popped up, so no test waits for input.
    QStringList CompMenu(QTreeWidgetItem* item) { return MenuTexts(comp->BuildContextMenuFor(item).get()); }
    QStringList ArcMenu(QTreeWidgetItem* item) { return MenuTexts(arc->BuildContextMenuFor(item).get()); }

    std::unique_ptr<CConditionList> list;
    CRepeatList repeat;
    CCase cases[3];
    CArcCase arcCases[3];
    CWorkspaceWnd* ws = nullptr;
    CWsComposView* comp = nullptr;
    CWsRepeatedArcView* arc = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Base view

TEST(WsBaseViewTest, StateBitsAndSiblingIndex) {
    // The image index sits in the bits from 12 upwards. 1 << 12 gives index 1 and toggles to 2, 2
    // << 12 gives 2 and toggles to 1; 0 and 3 toggle to themselves. 5 << 12 is out of range and
    // gives -1 for both. In the trees 1 is an empty check box and 2 a ticked one.
    struct Row {
        UINT state;
        int index, toggled;
    } rows[] = {{0, 0, 0}, {1u << 12, 1, 2}, {2u << 12, 2, 1}, {3u << 12, 3, 3}, {5u << 12, -1, -1}};
    for (const Row& r : rows) {
        EXPECT_EQ(CWsBaseView::StateToIndex(r.state), r.index) << r.state;
        EXPECT_EQ(CWsBaseView::StateToToggled(r.state), r.toggled) << r.state;
    }
    // The items belong to the parent on the stack, which deletes them at the end of the test.
    QTreeWidgetItem parent;
    for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(&parent);
    EXPECT_EQ(CWsBaseView::GetSiblingIndex(parent.child(0)), 0);
    EXPECT_EQ(CWsBaseView::GetSiblingIndex(parent.child(2)), 2);
}

// Before any site is read the composition tree shows the new site's skeleton.
TEST_F(FrameTest, CompositionTreeStartsWithTheNewSiteSkeleton) {
    // Uses the plain frame fixture, so no site and no case window exist yet. In this skeleton the
    // stratum line folder lies under the topography; with a site loaded it stands at the root of
    // the tree.
    CWsComposView* comp = frame->GetWorkspaceWnd()->GetComposView();
    EXPECT_TRUE(comp->IsNewSiteSkeleton());
    QTreeWidgetItem* topo = comp->GetFolder(SHAPE_TOPOGRAPH);
    EXPECT_EQ(Children(topo, 0), QStringList({QStringLiteral("現地形"), QStringLiteral("地層線")}));
    EXPECT_EQ(comp->GetFolder(SHAPE_STRATUMLINE)->parent(), topo);
    EXPECT_EQ(comp->GetStateText(comp->GetEntry(SHAPE_TOPOGRAPH, 0)), kShown);
    EXPECT_EQ(comp->GetTree()->currentItem(), comp->GetFolder(-1));
    EXPECT_TRUE(comp->GetFolder(-1)->isExpanded());
    // A case window without a site behind it leaves only the folders.
    AddCase(QStringLiteral("ケース1"));
    EXPECT_FALSE(comp->IsNewSiteSkeleton());
    EXPECT_EQ(comp->GetFolder(SHAPE_TOPOGRAPH)->childCount(), 0);
}

TEST_F(WorkspaceTest, BarKeepsTabWindowAtLeast210Wide) {
    EXPECT_EQ(frame->GetWorkspaceTabs()->tabText(0), QStringLiteral("構成要素"));
    EXPECT_EQ(frame->GetWorkspaceTabs()->tabText(1), QStringLiteral("円弧すべり"));
    // At 150 the bar is narrower than the minimum, so the tab window keeps 210 and sticks out. At
    // 260 it follows the bar.
    ws->resize(150, 300);
    EXPECT_EQ(ws->GetTabs()->width(), 210);
    ws->resize(260, 300);
    EXPECT_EQ(ws->GetTabs()->width(), 260);
}

// ---------------------------------------------------------------------------------------------
// Composition tree

TEST_F(WorkspaceTest, CompositionTreeShowsTheCaseItsFilledFor) {
    Activate(caseA);
    QTreeWidget* tree = comp->GetTree();
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("構成要素"));
    EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("状態"));
    EXPECT_EQ(tree->columnWidth(0), 150);
    // Folders: "構成" with four kinds, then the stratum lines and borings at the root.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // The order on screen is not the order of the kind numbers: under "構成" come kinds 0, 3, 2 and
    // 4, while 1 and 5 stand at the root. Code that wants a kind has to use GetFolder rather than
    // a position.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("構成"));
    EXPECT_EQ(Children(tree->topLevelItem(0), 0),
              QStringList({QStringLiteral("地形"), QStringLiteral("すべり面"), QStringLiteral("水位"),
                           QStringLiteral("荷重")}));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("地層線"));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("ボーリング"));

    // In checks, 2 is a ticked box, 1 an empty one and 0 no box. The stratum line shows that its
    // text does not follow the case: SetUp hid kind 1 and never showed it again, yet the entry
    // reads "【表示】" and has no box.
    struct Row {
        int kind;
        QStringList names, states;
        std::vector<int> checks;
    } rows[] = {
        {0, {QStringLiteral("現地形"), QStringLiteral("計画地形")}, {kActive, kHidden}, {2, 1}},
        {1, {QStringLiteral("地層線1")}, {kShown}, {0}},
        {2, {QStringLiteral("水位1")}, {kShown}, {2}},
        {3, {QStringLiteral("すべり面1"), QStringLiteral("すべり面2")}, {kActive, kHidden}, {2, 1}},
        {4, {QStringLiteral("荷重1"), QStringLiteral("荷重2")}, {kActive, kHidden}, {2, 1}},
        {5, {QStringLiteral("B-1"), QStringLiteral("B-2")}, {kShown, kHidden}, {2, 1}},
    };
    for (const Row& r : rows) {
        QTreeWidgetItem* folder = comp->GetFolder(r.kind);
        EXPECT_EQ(Children(folder, 0), r.names) << r.kind;
        EXPECT_EQ(Children(folder, 1), r.states) << r.kind;
        EXPECT_EQ(folder->text(1), QString::number(r.names.size())) << r.kind;
        for (int i = 0; i < folder->childCount(); ++i) {
            QTreeWidgetItem* entry = folder->child(i);
            EXPECT_EQ(CWsBaseView::GetStateImage(entry), r.checks[static_cast<size_t>(i)]) << r.kind << i;
            // An invalid check state role means that no box is drawn, which differs from an
            // unticked one.
            EXPECT_EQ(entry->data(0, Qt::CheckStateRole).isValid(), r.checks[static_cast<size_t>(i)] != 0);
            // The overlay mark goes with "【ｱｸﾃｨﾌﾞ】" alone. A shape that is merely shown has a
            // ticked box but no overlay.
            EXPECT_EQ(CWsBaseView::GetOverlay(entry), r.states[i] == kActive ? 1 : 0) << r.kind << i;
            EXPECT_FALSE(entry->icon(0).isNull());
        }
    }
    // The editable shape of the list is selected after the fill.
    list->SetEditable(SHAPE_SLIDEFACE, 1);
    frame->RefreshWorkspaceTrees();
    EXPECT_EQ(comp->GetTree()->currentItem(), comp->GetEntry(SHAPE_SLIDEFACE, 1));
}

TEST_F(WorkspaceTest, InputScreenShowsNoActiveEntryAndTakesLastCaseVisibility) {
    // The order matters: the input screen takes over the visibility of the case shown just before
    // it. With case 1 activated here instead, the comparisons below would have to be made with
    // cases[1].
    Activate(caseB);
    Activate(input);
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_TRUE(ActiveEntry(kind).isEmpty()) << kind;
    // Filled from case 2: its shapes are shown and the input screen took their visibility.
    EXPECT_EQ(comp->GetStateText(comp->GetEntry(SHAPE_TOPOGRAPH, 1)), kShown);
    // Case 2 has topography 2 active and never shows topography 1, so the input screen reads shown
    // for index 1 and hidden for index 0.
    EXPECT_EQ(comp->GetStateText(comp->GetEntry(SHAPE_TOPOGRAPH, 0)), kHidden);
    // Kind 1 is skipped, as stratum lines have no check box and their visibility is not compared.
    for (int kind : {0, 2, 3, 4, 5})
        for (int i = 0; i < list->GetShapeSize(kind); ++i)
            EXPECT_EQ(cases[0].IsVisible(kind, i), cases[2].IsVisible(kind, i)) << kind << i;
}

TEST_F(WorkspaceTest, CheckBoxesOfACalculationCaseSwitchOnlyBorings) {
    Activate(caseA);
    modified = false;
    // Slip surface 2 is neither active nor shown in case 1. A click that took effect would turn it
    // to "【表示】" and set the modified flag.
    QTreeWidgetItem* slip = comp->GetEntry(SHAPE_SLIDEFACE, 1);
    comp->OnItemClick(slip, WSHT_ONITEMSTATEICON);
    EXPECT_EQ(comp->GetStateText(slip), kHidden);
    EXPECT_FALSE(cases[1].IsVisible(SHAPE_SLIDEFACE, 1));
    EXPECT_FALSE(modified);

    // A real click on the check box of the first boring hides it in the case and in every case.
    QTreeWidgetItem* boring = comp->GetEntry(SHAPE_BORING, 0);
    // The entry has to be scrolled into view first, because the click goes to viewport coordinates
    // and the state icon needs a place there.
    comp->GetTree()->scrollToItem(boring);
    const QPoint box = comp->GetTree()->StateIconRect(boring).center();
    ASSERT_FALSE(box.isNull());
    QTest::mouseClick(comp->GetTree()->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(comp->GetStateText(boring), kHidden);
    EXPECT_EQ(CWsBaseView::GetStateImage(boring), 1);
    // SetUp showed boring 1 in both cases, so both flags really change from shown to hidden. The
    // check on case 2 proves that the click reached a case whose window was not in front.
    EXPECT_FALSE(cases[1].IsVisible(SHAPE_BORING, 0));
    EXPECT_FALSE(cases[2].IsVisible(SHAPE_BORING, 0));
    EXPECT_TRUE(modified);

    // "表示" on the active slip surface changes nothing.
    comp->GetTree()->setCurrentItem(comp->GetEntry(SHAPE_SLIDEFACE, 0));
    comp->RunMenuCommand(ID_TREE_SHOW);
    EXPECT_EQ(comp->GetStateText(comp->GetEntry(SHAPE_SLIDEFACE, 0)), kActive);
    EXPECT_TRUE(cases[1].IsVisible(SHAPE_SLIDEFACE, 0));
}

TEST_F(WorkspaceTest, InputScreenCheckBoxChangesTheCaseAndMarksTheSite) {
    Activate(input);
    modified = false;
    QTreeWidgetItem* water = comp->GetEntry(SHAPE_WATERLEVEL, 0);
    // The starting value is read and not assumed, since it comes from the case that was in front
    // before. The comparison with 0 makes a bool of the BOOL, so that !before can be compared with
    // it.
    const bool before = cases[0].IsVisible(SHAPE_WATERLEVEL, 0) != 0;
    comp->OnItemClick(water, WSHT_ONITEMSTATEICON);
    EXPECT_EQ(cases[0].IsVisible(SHAPE_WATERLEVEL, 0) != 0, !before);
    EXPECT_EQ(comp->GetStateText(water), before ? kHidden : kShown);
    EXPECT_TRUE(modified);
    // The menu's "表示" toggles it back and is checked while the entry is shown.
    comp->GetTree()->setCurrentItem(water);
    comp->RunMenuCommand(ID_TREE_SHOW);
    EXPECT_EQ(cases[0].IsVisible(SHAPE_WATERLEVEL, 0) != 0, before);
    // Passing a CCmdUI only asks for the state of the command. Running it is a separate call, with
    // nullptr in its place, as the arc menu test does for "編集...".
    CCmdUI ui(ID_TREE_SHOW);
    comp->OnCmdMsg(ID_TREE_SHOW, &ui);
    EXPECT_EQ(ui.m_nCheck, before ? 1 : 0);
}

TEST_F(WorkspaceTest, ClickOnLabelMakesTheShapeEditable) {
    Activate(caseA);
    comp->OnItemClick(comp->GetEntry(SHAPE_OVERLOAD, 1), WSHT_ONITEMLABEL);
    EXPECT_EQ(list->GetEditableType(), SHAPE_OVERLOAD);
    EXPECT_EQ(list->GetEditableIndex(SHAPE_OVERLOAD), 1);
    // Borings are not made editable by a click; folders do nothing.
    comp->OnItemClick(comp->GetEntry(SHAPE_BORING, 1), WSHT_ONITEMLABEL);
    comp->OnItemClick(comp->GetFolder(SHAPE_WATERLEVEL), WSHT_ONITEMLABEL);
    // Still the load from the first click, so neither the boring nor the folder changed the
    // editable type.
    EXPECT_EQ(list->GetEditableType(), SHAPE_OVERLOAD);
}

TEST_F(WorkspaceTest, ActivateCommandMovesTheActiveShape) {
    Activate(caseA);
    comp->GetTree()->setCurrentItem(comp->GetEntry(SHAPE_SLIDEFACE, 1));
    comp->RunMenuCommand(ID_TREE_ACTIVE);
    EXPECT_EQ(ActiveEntry(SHAPE_SLIDEFACE), QStringLiteral("すべり面2"));
    // The former active surface falls back to its own visibility. SetUp had shown it, so it reads
    // "【表示】" and not "【非表示】".
    EXPECT_EQ(comp->GetStateText(comp->GetEntry(SHAPE_SLIDEFACE, 0)), kShown);
    EXPECT_TRUE(cases[1].IsActive(SHAPE_SLIDEFACE, 1));
    EXPECT_FALSE(cases[1].IsActive(SHAPE_SLIDEFACE, 0));
    // Surface 2 was hidden before. Making it active also makes it visible, and this stays when it
    // is made inactive again: the entry below ends as "【表示】", not as it began.
    EXPECT_TRUE(cases[1].IsVisible(SHAPE_SLIDEFACE, 1));
    // Again: it is made inactive and shows its check-box text.
    comp->RunMenuCommand(ID_TREE_ACTIVE);
    EXPECT_FALSE(cases[1].IsActive(SHAPE_SLIDEFACE, 1));
    EXPECT_EQ(comp->GetStateText(comp->GetEntry(SHAPE_SLIDEFACE, 1)), kShown);
}

TEST_F(WorkspaceTest, CollapsedFolderStaysCollapsedAfterRefill) {
    Activate(caseA);
    QTreeWidgetItem* water = comp->GetFolder(SHAPE_WATERLEVEL);
    EXPECT_TRUE(water->isExpanded());
    comp->GetTree()->collapseItem(water);
    frame->RefreshWorkspaceTrees();
    // Fetched again after the refill, since a pointer to an item from before it may no longer be
    // valid.
    water = comp->GetFolder(SHAPE_WATERLEVEL);
    EXPECT_FALSE(water->isExpanded());
    // Image 0 is the closed folder and 1 the open one, so the icon has to be restored along with
    // the expanded state.
    EXPECT_EQ(CWsBaseView::GetImage(water), 0);
    EXPECT_TRUE(comp->GetFolder(SHAPE_SLIDEFACE)->isExpanded());
    EXPECT_EQ(CWsBaseView::GetImage(comp->GetFolder(SHAPE_SLIDEFACE)), 1);
}

TEST_F(WorkspaceTest, CompositionContextMenusByKindAndCase) {
    const QString sep = QStringLiteral("-");
    const QString show = QStringLiteral("表示"), slope = QStringLiteral("勾配入力..."),
                  del = QStringLiteral("削除");
    // Each row gives the window in front, the kind, whether the folder or its first entry is
    // clicked, and the expected texts. In these rows a calculation case has no separators, and its
    // boring entry lacks "表示", which the input screen offers.
    struct Row {
        bool inputScreen;
        int kind;
        bool folder;
        QStringList texts;
    } rows[] = {
        {false, 0, true, {QStringLiteral("新規作成－地形"), slope}},
        {true, 0, true, {QStringLiteral("新規作成－地形"), sep, slope}},
        {true, 0, false, {QStringLiteral("新規作成－地形"), sep, show, sep, slope, del}},
        {true, 5, false, {QStringLiteral("ボーリング入力"), sep, show}},
        {false, 5, false, {QStringLiteral("ボーリング入力")}},
        {false, 5, true, {QStringLiteral("ボーリング入力")}},
        {false, 2, false, {QStringLiteral("新規作成－水位"), show, del}},
        {true, 2, true, {QStringLiteral("新規作成－水位")}},
        {true, 1, false, {QStringLiteral("新規作成－地層線"), sep, del}},
        {true, 1, true, {QStringLiteral("新規作成－地層線")}},
        {false, 3, false, {QStringLiteral("新規作成－すべり面"), show, del}},
        {false, 4, true, {QStringLiteral("新規作成－荷重")}},
    };
    for (const Row& r : rows) {
        // The window is activated before the item is fetched, because the change of case refills
        // the tree.
        Activate(r.inputScreen ? input : caseA);
        QTreeWidgetItem* item = r.folder ? comp->GetFolder(r.kind) : comp->GetEntry(r.kind, 0);
        EXPECT_EQ(CompMenu(item), r.texts) << r.inputScreen << " " << r.kind << " " << r.folder;
    }
    EXPECT_EQ(comp->BuildContextMenuFor(comp->GetFolder(-1)), nullptr);

    // Entry states: the tree's own commands are on, those whose dialogs do not exist yet are off.
    Activate(input);
    comp->GetTree()->setCurrentItem(comp->GetEntry(SHAPE_TOPOGRAPH, 0));
    // Held in a variable because the actions belong to the menu and are walked through below.
    auto menu = comp->BuildContextMenuFor(comp->GetEntry(SHAPE_TOPOGRAPH, 0));
    comp->ConnectMenu(menu.get());
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const UINT id = action->data().toUInt();
        // The tree answers for these two commands itself. For the others the entry must agree with
        // the state the frame reports for the same id, which is carried in the action's data.
        const bool own = id == ID_TREE_SHOW || id == ID_TREE_DELETE;
        EXPECT_EQ(action->isEnabled(), own || frame->CommandState(id).m_bEnabled) << id;
    }
    CCmdUI rename(ID_TREE_RENAME);
    comp->OnCmdMsg(ID_TREE_RENAME, &rename);
    // No name dialog is set at this point, so renaming stays off even with an entry selected.
    EXPECT_FALSE(rename.m_bEnabled);
}

TEST_F(WorkspaceTest, NewShapeItemAndRename) {
    Activate(input);
    // Without a name and without the name dialog nothing is added.
    comp->InsertNewShapeItem(SHAPE_WATERLEVEL, QString(), 1, 0);
    EXPECT_EQ(comp->GetEntryCount(SHAPE_WATERLEVEL), 1);
    list->CreateShape(SHAPE_WATERLEVEL)->SetName(QStringLiteral("水位2"));
    // The shape is created in the list first and the tree item second, so that index 1 already
    // exists when the new entry is selected and made editable.
    ws->InsertShapeItem(SHAPE_WATERLEVEL, QStringLiteral("水位2"), 1, 0);
    EXPECT_EQ(comp->GetEntryCount(SHAPE_WATERLEVEL), 2);
    EXPECT_EQ(comp->GetFolder(SHAPE_WATERLEVEL)->text(1), QStringLiteral("2"));
    EXPECT_EQ(comp->GetTree()->currentItem(), comp->GetEntry(SHAPE_WATERLEVEL, 1));
    EXPECT_EQ(list->GetEditableIndex(SHAPE_WATERLEVEL), 1);

    // Rename through the name dialog; the condition list corrects the name.
    CWsComposView::SetNameDialog([](QString& name) {
        name = QStringLiteral("新水位");
        return true;
    });
    modified = false;
    comp->RunMenuCommand(ID_TREE_RENAME);
    // Compared with the list and not with the typed text, because the list may change the name.
    // What counts is that tree and list agree.
    EXPECT_EQ(list->GetShape(SHAPE_WATERLEVEL, 1)->GetName(), comp->GetEntry(SHAPE_WATERLEVEL, 1)->text(0));
    EXPECT_FALSE(comp->GetEntry(SHAPE_WATERLEVEL, 1)->text(0).isEmpty());
    EXPECT_TRUE(modified);
    // A rename reported by an input dialog.
    list->GetShape(SHAPE_TOPOGRAPH, 1)->SetName(QStringLiteral("計画地形B"));
    // SendMessage returns after the message has been handled, so the entry can be checked at once.
    // The parameters are the kind and the index.
    SendMessage(frame.get(), UWM_SHAPE_RENAMED, SHAPE_TOPOGRAPH, 1);
    EXPECT_EQ(comp->GetEntry(SHAPE_TOPOGRAPH, 1)->text(0), QStringLiteral("計画地形B"));
}

TEST_F(WorkspaceTest, DeletingASlipSurfaceClosesTheCasesUsingIt) {
    cases[2].SetActive(SHAPE_SLIDEFACE, 0, FALSE); // case 2 uses both slip surfaces
    Activate(input);
    CMessageBoxRecorder boxes;
    boxes.QueueAnswer(IDOK);
    comp->GetTree()->setCurrentItem(comp->GetEntry(SHAPE_SLIDEFACE, 0));
    comp->RunMenuCommand(ID_TREE_DELETE);
    // One box covers both cases. The assertion also guards the access to Texts()[0] on the next
    // line.
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("”ケース1”,”ケース2”")));
    EXPECT_EQ(frame->GetCaseFrame(caseA), nullptr);
    EXPECT_EQ(frame->GetCaseFrame(caseB), nullptr);
    EXPECT_EQ(list->GetShapeSize(SHAPE_SLIDEFACE), 1);
    EXPECT_EQ(comp->GetEntryCount(SHAPE_SLIDEFACE), 1);
    // The case of the input screen loses its status for the deleted shape too. Without this its
    // indices would no longer match the list.
    EXPECT_EQ(cases[0].GetStatusSize(SHAPE_SLIDEFACE), 1);
    EXPECT_TRUE(modified);
    EXPECT_TRUE(g_bConfirmCaseDelete);
}

TEST_F(WorkspaceTest, DeletingAWaterLevelAsksNothing) {
    Activate(caseA);
    CMessageBoxRecorder boxes;
    // The message returns 1 when a shape was deleted. The second call below finds no water level
    // at index 0 and returns 0.
    EXPECT_EQ(SendMessage(frame.get(), UWM_DELETE_SHAPE, SHAPE_WATERLEVEL, 0), 1);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_NE(frame->GetCaseFrame(caseA), nullptr);
    EXPECT_EQ(comp->GetEntryCount(SHAPE_WATERLEVEL), 0);
    EXPECT_EQ(SendMessage(frame.get(), UWM_DELETE_SHAPE, SHAPE_WATERLEVEL, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// The trees follow the active case

TEST_F(WorkspaceTest, TreesShowTheActiveCaseAfterAddDeleteAndReorder) {
    Activate(caseA);
    EXPECT_EQ(ActiveEntry(SHAPE_TOPOGRAPH), QStringLiteral("現地形"));

    // Added: a third case using the planned topography becomes active.
    CCase extra;
    // This case and its arc settings are locals of the test, and the document added below keeps
    // their addresses. The window must be closed before they go out of scope.
    extra.Init(list.get());
    extra.SetActive(SHAPE_TOPOGRAPH, 1, TRUE);
    extra.SetActive(SHAPE_SLIDEFACE, 0, TRUE);
    CArcCase extraArc;
    extraArc.Init(&repeat);
    auto doc = std::make_unique<CDVKwinDoc>();
    CDVKwinDoc* added = doc.get();
    doc->SetObjects(&extra, &extraArc, nullptr, nullptr);
    doc->SetCaseName(QStringLiteral("ケース3"));
    frame->AddCaseDocument(std::move(doc));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetActiveCaseDoc(), added);
    EXPECT_EQ(ActiveEntry(SHAPE_TOPOGRAPH), QStringLiteral("計画地形"));
    EXPECT_EQ(ActiveEntry(SHAPE_SLIDEFACE), QStringLiteral("すべり面1"));

    // Reordered: the case of the front window is shown, whatever its tab index now is.
    Activate(caseA);
    std::vector<CDVKwinDoc*> order{input, added, caseB, caseA};
    frame->ReorderDocs(&order);
    Activate(caseB);
    EXPECT_EQ(ActiveEntry(SHAPE_SLIDEFACE), QStringLiteral("すべり面2"));

    // Deleted: the case that comes to the front is shown.
    CMessageBoxRecorder boxes;
    // Closing the window asks through message boxes. The answers are queued beforehand and handed
    // out in this order, so that the test does not block.
    boxes.QueueAnswer(IDOK);
    boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(frame->CloseCaseFrame(frame->GetCaseFrame(caseB)));
    QCoreApplication::processEvents();
    const CDVKwinDoc* now = frame->GetActiveCaseDoc();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(frame->GetCompositionTreeFill().pDoc, now);
    const CCase* shown = now->GetCase();
    const int topo = shown->GetActive(SHAPE_TOPOGRAPH);
    // Which window comes to the front is left open, and the expected text follows from it: empty
    // for the input screen or a case without an active topography, otherwise the name from the
    // list. With case 1 in front that is "現地形", with the added case "計画地形".
    EXPECT_EQ(ActiveEntry(SHAPE_TOPOGRAPH), now->IsInputScreen() || topo < 0
                                                ? QString()
                                                : list->GetShape(SHAPE_TOPOGRAPH, topo)->GetName());
    // Closed here and not left to TearDown, which runs after the local case and arc settings have
    // been destroyed.
    frame->CloseAllCases();
}

TEST_F(WorkspaceTest, WithoutCaseWindowsTheTreesAreEmptyAndStaySafe) {
    frame->CloseAllCases();
    QCoreApplication::processEvents();
    EXPECT_EQ(comp->GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(arc->GetTree()->topLevelItemCount(), 0);
    SendMessage(frame.get(), UWM_EDITABLE_CHANGED, SHAPE_SLIDEFACE, 0);
    // There is no folder to insert into, so the call has to leave the tree empty, as the count
    // below confirms.
    ws->InsertShapeItem(SHAPE_WATERLEVEL, QStringLiteral("水位2"), 1, 0);
    EXPECT_EQ(comp->BuildContextMenuFor(comp->GetTree()->currentItem()), nullptr);
    EXPECT_EQ(comp->GetTree()->topLevelItemCount(), 0);
    // The next refresh shows the folders again.
    frame->RefreshWorkspaceTrees();
    EXPECT_EQ(comp->GetTree()->topLevelItemCount(), 3);
    EXPECT_EQ(arc->GetTree()->topLevelItemCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Repeated-arc tree

TEST_F(WorkspaceTest, ArcTreeShowsSettingsAndStrata) {
    Activate(caseA);
    QTreeWidget* tree = arc->GetTree();
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("繰り返し円弧"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(Children(arc->GetRoot(), 0),
              QStringList({QStringLiteral("中心範囲"), QStringLiteral("通過線"), QStringLiteral("不通過線"),
                           QStringLiteral("不通過層")}));
    // Here folder is the place in the tree, not the arc kind. The entries marked as set are those
    // given to arcCases[1] in SetUp: range index 1, no-pass line index 2 and stratum index 1.
    struct Row {
        int folder;
        QStringList names, states;
    } rows[] = {
        {0, {QStringLiteral("範囲A"), QStringLiteral("範囲B")}, {kNotSet, kSet}},
        {1, {QStringLiteral("通過1")}, {kNotSet}},
        {2,
         {QStringLiteral("不通過1"), QStringLiteral("不通過2"), QStringLiteral("不通過3")},
         {kNotSet, kNotSet, kSet}},
        {3, {QStringLiteral("盛土"), QStringLiteral("砂質土")}, {kNotSet, kSet}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Children(arc->GetFolder(r.folder), 0), r.names) << r.folder;
        EXPECT_EQ(Children(arc->GetFolder(r.folder), 1), r.states) << r.folder;
        EXPECT_EQ(arc->GetFolder(r.folder)->text(1), QString::number(r.names.size()));
        for (int i = 0; i < r.names.size(); ++i)
            EXPECT_EQ(CWsBaseView::GetOverlay(arc->GetEntry(r.folder, i)), r.states[i] == kSet ? 1 : 0);
    }
    // The centre ranges show their method.
    EXPECT_NE(CWsBaseView::GetImage(arc->GetEntry(0, 0)), CWsBaseView::GetImage(arc->GetEntry(0, 1)));
    EXPECT_EQ(repeat.GetTopographStratumCount(), 2);

    // Case 2 uses the planned topography, which has no strata.
    Activate(caseB);
    EXPECT_EQ(arc->GetEntryCount(3), 0);
    EXPECT_EQ(repeat.GetTopographStratumCount(), 0);
    // The no-pass lines belong to the settings shared by the cases, so their number stays at 3.
    // Only the marks and the strata depend on the case in front.
    EXPECT_EQ(arc->GetEntryCount(2), 3);
}

TEST_F(WorkspaceTest, ArcClicksSetAndClearSettings) {
    Activate(caseA);
    // SetUp has set range 2 already. Setting range 1 as well and refilling gives the click below a
    // mark to take away; the first range would otherwise be unset from the start.
    arcCases[1].SetActive(0, 0, TRUE);
    frame->RefreshWorkspaceTrees();
    modified = false;
    // A second centre range takes the mark from the first.
    arc->OnItemClick(arc->GetEntry(0, 1), WSHT_ONITEMLABEL);
    EXPECT_EQ(arc->GetStateText(arc->GetEntry(0, 0)), kNotSet);
    EXPECT_EQ(arc->GetStateText(arc->GetEntry(0, 1)), kSet);
    EXPECT_FALSE(arcCases[1].IsActive(0, 0));
    EXPECT_TRUE(arcCases[1].IsActive(0, 1));
    EXPECT_TRUE(modified);
    // A set centre range stays set.
    arc->OnItemClick(arc->GetEntry(0, 1), WSHT_ONITEMICON);
    EXPECT_TRUE(arcCases[1].IsActive(0, 1));
    // The pass line (kind 3) is set, cleared and set again.
    for (bool expected : {true, false, true}) {
        arc->OnItemClick(arc->GetEntry(1, 0), WSHT_ONITEMLABEL);
        // The same line is folder 1 in the tree and kindPassLine in the settings, so the two calls
        // use different numbers for it.
        EXPECT_EQ(arcCases[1].IsActive(CArcSet::kindPassLine, 0) != 0, expected);
        EXPECT_EQ(arc->GetStateText(arc->GetEntry(1, 0)), expected ? kSet : kNotSet);
    }
    // A double click on a no-pass line sets it and opens its setting dialog.
    std::vector<std::pair<int, int>> opened;
    CRepeatList::SetSetDlgHandler([&opened](CRepeatList&, int kind, int index, CArcCase*) {
        opened.emplace_back(kind, index);
        // Cancelled, so the dialog itself contributes nothing and the mark checked below comes
        // from the double click.
        return IDCANCEL;
    });
    arc->OnItemDoubleClick(arc->GetEntry(2, 0), WSHT_ONITEMLABEL);
    EXPECT_TRUE(arcCases[1].IsActive(CArcSet::kindNotLine, 0));
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{CArcSet::kindNotLine, 0}}));
    // With the mouse: the first click sets the pass line, the double click clears it, nothing more.
    QTreeWidgetItem* pass = arc->GetEntry(1, 0);
    // The loop above ended with the line set, so this is true. The first click and the double
    // click each toggle it once, which brings it back to true.
    const bool passBefore = arcCases[1].IsActive(CArcSet::kindPassLine, 0) != 0;
    const QPoint label = arc->GetTree()->LabelRect(pass).center();
    // The window system's order: press, release, double click (for the second press), release.
    QWidget* viewport = arc->GetTree()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, label);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, label);
    // Built by hand so that exactly one plain press comes before the double click event. A further
    // press would be one more toggle and could upset the result.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, label, viewport->mapToGlobal(label), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dbl);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, label, 10);
    EXPECT_EQ(arcCases[1].IsActive(CArcSet::kindPassLine, 0) != 0, passBefore);
    // One entry from the no-pass line and one from this double click. The last is removed again so
    // that a size of 1 after the next call shows that the stratum opened nothing.
    EXPECT_EQ(opened.size(), 2u);
    opened.pop_back();
    arc->OnItemDoubleClick(arc->GetEntry(3, 1), WSHT_ONITEMLABEL); // strata open nothing
    EXPECT_EQ(opened.size(), 1u);
    CRepeatList::SetSetDlgHandler({});
    // A stratum is toggled with its own kind (2); a click beside an entry does nothing.
    arc->OnItemClick(arc->GetEntry(3, 0), WSHT_ONITEMLABEL);
    EXPECT_TRUE(arcCases[1].IsActive(CArcSet::kindStratum, 0));
    // The stratum was set just before. If a click to the right of the label counted, it would be
    // cleared here.
    arc->OnItemClick(arc->GetEntry(3, 0), WSHT_ONITEMRIGHT);
    EXPECT_TRUE(arcCases[1].IsActive(CArcSet::kindStratum, 0));
}

TEST_F(WorkspaceTest, ArcContextMenus) {
    Activate(caseA);
    const QString sep = QStringLiteral("-");
    const QString set = QStringLiteral("【設定】 にする"), edit = QStringLiteral("編集...");
    const QString rename = QStringLiteral("ﾃﾞｰﾀ名変更..."), del = QStringLiteral("削除");
    EXPECT_EQ(ArcMenu(arc->GetEntry(0, 0)),
              QStringList({QStringLiteral("新規－中心範囲の設定..."), sep, set, edit, rename, sep, del}));
    EXPECT_EQ(ArcMenu(arc->GetEntry(1, 0)),
              QStringList({QStringLiteral("新規－通過線"), sep, set, edit, rename, sep, del}));
    EXPECT_EQ(ArcMenu(arc->GetFolder(2)), QStringList({QStringLiteral("新規－不通過線")}));
    EXPECT_EQ(ArcMenu(arc->GetFolder(0)), QStringList({QStringLiteral("新規－中心範囲の設定...")}));
    // Strata come from the topography, so their entries offer neither a new item, a rename nor a
    // deletion, and their folder has no entries at all.
    EXPECT_EQ(ArcMenu(arc->GetEntry(3, 0)), QStringList({set, edit}));
    EXPECT_TRUE(ArcMenu(arc->GetFolder(3)).isEmpty());
    EXPECT_EQ(arc->BuildContextMenuFor(arc->GetRoot()), nullptr);

    // Commands whose dialogs are not there yet are off; the others follow the selection.
    arc->GetTree()->setCurrentItem(arc->GetEntry(0, 1));
    // Asks the tree first and takes the frame's answer when the tree does not handle the command.
    // Each call asks anew, so a handler installed later shows up in the next result.
    auto state = [this](UINT id) {
        CCmdUI ui(id);
        if (!arc->OnCmdMsg(id, &ui))
            ui = frame->CommandState(id);
        return ui;
    };
    EXPECT_TRUE(state(ID_ARC_SET).m_bEnabled);
    EXPECT_EQ(state(ID_ARC_SET).m_nCheck, 1);
    EXPECT_TRUE(state(ID_ARC_DELETE).m_bEnabled);
    EXPECT_FALSE(state(ID_ARC_EDIT).m_bEnabled);
    EXPECT_FALSE(state(ID_ARC_RENAME).m_bEnabled);
    // With the library's dialogs "編集..." opens the entry's setting dialog for the active case's arc
    // settings; OK there marks the site modified.
    std::vector<std::tuple<int, int, CArcCase*>> edited;
    CRepeatList::SetSetDlgHandler([&edited](CRepeatList&, int kind, int index, CArcCase* arcCase) {
        edited.emplace_back(kind, index, arcCase);
        return IDOK;
    });
    EXPECT_TRUE(state(ID_ARC_EDIT).m_bEnabled);
    modified = false;
    // With nullptr in place of the CCmdUI the command is run. The current item is centre range 2,
    // hence index 1 in the recorded call.
    arc->OnCmdMsg(ID_ARC_EDIT, nullptr);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], std::make_tuple(int(CArcSet::kindArc), 1, &arcCases[1]));
    EXPECT_TRUE(modified);
    CRepeatList::SetSetDlgHandler({});
    EXPECT_FALSE(state(ID_NEW_CENTER_RANGE).m_bEnabled);
    // A new pass line needs no dialog and is available at once, whereas a new centre range waits
    // for the name-and-method dialog.
    EXPECT_TRUE(state(ID_NEW_PASS_LINE).m_bEnabled);

    // Renamed through the name dialog: the entry and the setting take the name.
    CWsRepeatedArcView::SetNameDialog([](QString& name) {
        name += QStringLiteral("改");
        return true;
    });
    EXPECT_TRUE(state(ID_ARC_RENAME).m_bEnabled);
    modified = false;
    arc->RunMenuCommand(ID_ARC_RENAME);
    EXPECT_EQ(arc->GetEntry(0, 1)->text(0), QStringLiteral("範囲B改"));
    EXPECT_EQ(repeat.GetSettingObjectPtr(CArcSet::kindArc, 1)->GetName(), QStringLiteral("範囲B改"));
    EXPECT_TRUE(modified);
}

TEST_F(WorkspaceTest, DeletingASecondNoPassLineUpdatesEveryCase) {
    // Marks the line that will be deleted, in a case that is not in front. Marks before and after
    // removing index 1: the input screen has 0,1,0 and then 0,0; case 1 has 0,0,1 and then 0,1;
    // case 2 has 1,0,0 and then 1,0.
    arcCases[0].SetActive(CArcSet::kindNotLine, 1, TRUE);
    Activate(caseA);
    arc->GetTree()->setCurrentItem(arc->GetEntry(2, 1));
    CMessageBoxRecorder boxes;
    // The first run is cancelled and must leave all three lines. The selection stays, so the
    // second run works on the same entry.
    boxes.QueueAnswer(IDCANCEL);
    arc->RunMenuCommand(ID_ARC_DELETE);
    EXPECT_EQ(repeat.GetSize(CArcSet::kindNotLine), 3);
    modified = false;
    boxes.QueueAnswer(IDOK);
    arc->RunMenuCommand(ID_ARC_DELETE);
    EXPECT_EQ(boxes.Texts().back(), QStringLiteral("削除してよろしいですか？"));
    EXPECT_EQ(repeat.GetSize(CArcSet::kindNotLine), 2);
    EXPECT_EQ(repeat.GetSettingObjectPtr(CArcSet::kindNotLine, 1)->GetName(), QStringLiteral("不通過3"));
    // Index 1 went from every case, the input screen included: case 1's set third line is now second.
    EXPECT_FALSE(arcCases[0].IsActive(CArcSet::kindNotLine, 1));
    EXPECT_TRUE(arcCases[1].IsActive(CArcSet::kindNotLine, 1));
    EXPECT_TRUE(arcCases[2].IsActive(CArcSet::kindNotLine, 0));
    EXPECT_EQ(arc->GetEntryCount(2), 2);
    EXPECT_EQ(arc->GetStateText(arc->GetEntry(2, 1)), kSet);
    EXPECT_TRUE(modified);
}

TEST_F(WorkspaceTest, AddCommandsAppendSettingsAndSetThemInTheActiveCase) {
    Activate(caseA);
    modified = false;
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_PASS_LINE));
    EXPECT_EQ(repeat.GetSize(CArcSet::kindPassLine), 2);
    EXPECT_TRUE(arcCases[1].IsActive(CArcSet::kindPassLine, 1));
    // The new line exists for all cases but is set in the active one only.
    EXPECT_FALSE(arcCases[2].IsActive(CArcSet::kindPassLine, 1));
    EXPECT_EQ(arc->GetEntryCount(1), 2);
    EXPECT_EQ(arc->GetStateText(arc->GetEntry(1, 1)), kSet);
    EXPECT_TRUE(modified);
    // A new no-pass line has the default name, in the list and in the tree.
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_NOT_LINE));
    ASSERT_EQ(repeat.GetSize(CArcSet::kindNotLine), 4);
    EXPECT_EQ(repeat.GetSettingObjectPtr(CArcSet::kindNotLine, 3)->GetName(),
              QStringLiteral("不通過線データ"));
    EXPECT_EQ(arc->GetEntry(2, 3)->text(0), QStringLiteral("不通過線データ"));
    EXPECT_TRUE(arcCases[1].IsActive(CArcSet::kindNotLine, 3));

    // With the name-and-method dialog a centre range is added with its name and method.
    CWsRepeatedArcView::SetNameMethodDialog([](QString& name, int& method) {
        name = QStringLiteral("範囲C");
        method = 3;
        return true;
    });
    EXPECT_TRUE(frame->CommandState(ID_NEW_CENTER_RANGE).m_bEnabled);
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_CENTER_RANGE));
    ASSERT_EQ(repeat.GetSize(CArcSet::kindArc), 3);
    EXPECT_EQ(repeat.GetSettingObjectPtr(CArcSet::kindArc, 2)->GetName(), QStringLiteral("範囲C"));
    EXPECT_EQ(repeat.GetArcSet(2)->GetRangeMethod(), 3);
    EXPECT_EQ(arc->GetEntry(0, 2)->text(0), QStringLiteral("範囲C"));
    EXPECT_TRUE(arcCases[1].IsActive(CArcSet::kindArc, 2));
    // Adding a centre range moves the mark: index 1, set in SetUp, is cleared as index 2 is set.
    EXPECT_FALSE(arcCases[1].IsActive(CArcSet::kindArc, 1));
}

// ---------------------------------------------------------------------------------------------
// Picture

TEST_F(WorkspaceTest, ScreenshotOfTheWorkspaceBar) {
    Activate(caseA);
    QDockWidget* bar = frame->GetWorkspaceBar();
    // Floating with a fixed size, so the pictures do not depend on the layout of the main window.
    bar->setFloating(true);
    bar->resize(260, 470);
    ws->SelectTab(0);
    comp->GetTree()->setCurrentItem(comp->GetEntry(SHAPE_SLIDEFACE, 0));
    // Pending layout and paint events have to run first, or the picture could show the bar before
    // its change of size and tab.
    QCoreApplication::processEvents();
    EXPECT_EQ(comp->GetTree()->viewport()->palette().color(QPalette::Base), QColor(220, 220, 255));
    // Both pictures go to the current directory of the test run under fixed names, so a later run
    // there replaces them.
    const QString compPath =
        QDir::current().absoluteFilePath(QStringLiteral("workspace_bar_composition.png"));
    ASSERT_TRUE(bar->grab().save(compPath));
    ws->SelectTab(1);
    QCoreApplication::processEvents();
    const QString arcPath = QDir::current().absoluteFilePath(QStringLiteral("workspace_bar_arcs.png"));
    ASSERT_TRUE(bar->grab().save(arcPath));
    std::printf("workspace bar pictures: %s %s\n", qPrintable(compPath), qPrintable(arcPath));
}
