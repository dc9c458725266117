// The strata commands of the section view: recognition with new property names, undo, the
// stratum-settings flow with its refusals and the reorder of the polygons' property indices.
#include "InputFixture.h"

#include "Case.h"
#include "CreatePolygonDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InputTisoPropListDlg.h"
#include "Z_Edit.h"
#include "StrataCommands.h"
#include "StratumProp.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>

namespace {

using Pts = std::vector<CDPoint>;

// Ground at 20 over a stratum line at 10 (two polygons) in a view of the input case.
class StrataCommandsTest : public InputFixture {
protected:
    // Builds the scene in dependency order: shapes first, then the case that is initialised from
    // the list, then the document that points to the case, and last the view on that document. The
    // test's own dialog answers replace the host's before any command can run.
    void SetUp() override {
        InputFixture::SetUp();
        SetPoints(SHAPE_TOPOGRAPH, {{0, 20}, {100, 20}});
        line = List()->CreateShape(SHAPE_STRATUMLINE);
        line->Add(0, 10);
        line->Add(100, 10);
        cs.Init(List());
        cs.SetInputScreen(1);
        // Records these three messages in the order they arrive, so a test can check both what was
        // sent and in which sequence.
        for (UINT m : {UWM_REFRESH_TREES, UWM_SET_EDITABLE, UWM_SELECT_PANE_ROW})
            frame.SetMessageHandler(m, [this, m](WPARAM w, LPARAM l) -> LRESULT {
                sent.push_back({m, static_cast<int>(w), static_cast<int>(l)});
                return 0;
            });
        // The lambda reads the flag at the time of the call, so a test can switch it later without
        // installing the commands again.
        InstallStrataCommands(nullptr, [this] { return simple; });
        // The recognition's dialog is confirmed as it opens; other dialogs answer through `modal`.
        InputHost().runModal = [this](QDialog* d) {
            // Returns the dialog's own result instead of a fixed Accepted, because accept() can
            // refuse the input and leave the dialog unaccepted.
            if (auto* create = qobject_cast<CCreatePolygonDlg*>(d)) {
                ++nCreateDialogs;
                create->accept();
                return static_cast<int>(create->result());
            }
            // A dialog that a test did not expect is answered as cancelled, so it cannot block the
            // run.
            return modal ? modal(d) : static_cast<int>(QDialog::Rejected);
        };
        doc.SetObjects(&cs, nullptr, nullptr, nullptr);
        doc.SetInputScreen(1);
        view = std::make_unique<CDVKwinView>(**testSite, &doc);
        InstallStrataViewCommands(view.get()); // whatever other tests did to the installers
    }
    // The view goes first, while the document and the fixture it was built on still exist. The
    // polygon dialog hook is static and would otherwise stay set for later tests.
    void TearDown() override {
        view.reset();
        CConditionList::SetPolygonDialog(nullptr);
        InputFixture::TearDown();
    }
    // Returns null until topography 0 has been recognised, which several tests use as the sign
    // that nothing was done. Poly() may therefore be called only after a recognition.
    CShapeArray* Polys() {
        return static_cast<CSpTopograph*>(List()->GetShape(SHAPE_TOPOGRAPH, 0))->GetPolyArray();
    }
    CSpStratum* Poly(int i) { return static_cast<CSpStratum*>(Polys()->GetAt(i)); }
    // Sends the command with a CCmdUI, which asks for the state of the command instead of running
    // it.
    bool Enabled(UINT id) {
        CCmdUI ui(id);
        view->OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }
    struct Sent {
        UINT message;
        int w, l;
        bool operator==(const Sent&) const = default;
    };

    // Kept so that tests can move the stratum line between two recognitions and get different
    // polygons.
    CShape* line = nullptr;
    CCase cs;
    CDVKwinDoc doc;
    std::unique_ptr<CDVKwinView> view;
    std::vector<Sent> sent;
    bool simple = false;
    int nCreateDialogs = 0;
    // Answers the dialogs other than the recognition's. Left empty, it makes them count as
    // cancelled.
    std::function<int(QDialog*)> modal;
};

TEST_F(StrataCommandsTest, RecognitionNamesNewPropertiesAndUndoRestores) {
    // Answers the question whether to set up the strata now. Declining it leads to the second box,
    // the hint about the menu.
    boxes.QueueAnswer(IDCANCEL);
    view->OnCmdMsg(ID_STRATUM_RECOGNIZE, nullptr);
    EXPECT_EQ(nCreateDialogs, 1);
    ASSERT_NE(Polys(), nullptr);
    // One line under the ground gives two polygons: index 0 above the line and index 1 below it.
    ASSERT_EQ(Polys()->GetSize(), 2);
    ASSERT_EQ(List()->GetStratumPropSize(), 2);
    EXPECT_EQ(List()->GetStratumProp(0)->m_strName, QStringLiteral("地層1"));
    EXPECT_EQ(List()->GetStratumProp(1)->m_strName, QStringLiteral("地層2"));
    // A polygon holds its property both as an index and as a pointer; the two must name the same
    // entry of the list.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Poly(i)->GetPropPtr(), List()->GetStratumProp(Poly(i)->GetPropID()));
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Texts()[0], QStringLiteral("2個の地層を認識しました。\nまだ属性が設定されていない地層が "
                                               "2個あります。\n\n今すぐ地層の設定を行いますか？"));
    EXPECT_EQ(
        boxes.Texts()[1],
        QStringLiteral("[設定]-[地層の設定]メニューを使用して\nあとで地層の設定を行うことができます。"));
    EXPECT_TRUE(frame.bModified);
    EXPECT_EQ(sent, (std::vector<Sent>{{UWM_REFRESH_TREES, 0, 0}, {UWM_SET_EDITABLE, 0, 0}}));
    EXPECT_TRUE(cs.IsVisible(SHAPE_TOPOGRAPH, 0));
    // Copies the points by value, because the second recognition puts other polygons in the array
    // and the comparison after the undo needs the old outline.
    const Pts first = [&] {
        Pts p;
        for (int i = 0; i < Poly(1)->GetSize(); ++i)
            p.push_back(*Poly(1)->GetAt(i));
        return p;
    }();

    // Recognised again with the stratum line lowered: the polygons keep their properties, so only
    // the count is reported; undo brings the first set back.
    line->GetAt(0)->y = 5;
    // Both ends drop from 10 to 5, so the new lower polygon differs from the saved one and the
    // undo has something visible to restore.
    line->GetAt(1)->y = 5;
    boxes.Clear();
    sent.clear();
    view->OnCmdMsg(ID_STRATUM_RECOGNIZE, nullptr);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("2個の地層を認識しました。")});
    EXPECT_EQ(List()->GetStratumPropSize(), 2);
    // Clears what the recognitions left in the frame, so that the modified flag checked at the end
    // can come only from the undo.
    frame.Reset();
    view->OnCmdMsg(ID_UNDO_RECOGNIZE, nullptr);
    ASSERT_EQ(Polys()->GetSize(), 2);
    ASSERT_EQ(Poly(1)->GetSize(), static_cast<int>(first.size()));
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(*Poly(1)->GetAt(static_cast<int>(i)), first[i]) << i;
    // Only the last message is compared, since the second recognition has added its own messages
    // to the record as well.
    EXPECT_EQ(sent.back(), (Sent{UWM_SELECT_PANE_ROW, 0, 0}));
    EXPECT_TRUE(frame.bModified);
}

TEST_F(StrataCommandsTest, CancelledPolygonDialogChangesNothing) {
    // Replaces the fixture's handler, which would accept the recognition dialog before asking
    // `modal`.
    InputHost().runModal = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    // -1 tells a cancelled dialog apart from a recognition, which returns the number of polygons.
    EXPECT_EQ(RecognizeStrata(view.get()), -1);
    EXPECT_EQ(Polys(), nullptr);
    EXPECT_EQ(List()->GetStratumPropSize(), 0);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_FALSE(frame.bModified);
}

TEST_F(StrataCommandsTest, NewPropertyNamesAreUnique) {
    struct Case {
        std::vector<const char16_t*> existing;
        const char16_t* expected;
    };
    // The first candidate is the number of properties plus one, so lists of two start at 地層3. With
    // 地層3 and 地層4 present it is raised twice, to 地層5. With the two in reverse order one pass would
    // stop at 地層4, which is taken, so the list has to be searched again after a raise.
    const std::vector<Case> cases = {
        {{u"砂", u"粘土"}, u"地層3"},     {{u"地層3", u"砂"}, u"地層4"},
        {{u"地層3", u"地層4"}, u"地層5"}, // raised once per match in list order
        {{u"地層4", u"地層3"}, u"地層5"}, // "地層4" comes back after the raise: raised past it
        {{u"地層2", u"地層1"}, u"地層3"},
    };
    for (const Case& c : cases) {
        // Empties the list for each case, because the first candidate depends on how many
        // properties it holds.
        List()->RemoveAllStratumProp();
        for (const char16_t* name : c.existing)
            List()->AddNewStratumProp()->m_strName = QString::fromUtf16(name);
        EXPECT_EQ(NewStratumPropName(List()), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.existing[0]).toStdString();
    }
}

TEST_F(StrataCommandsTest, StratumSettingsRefusals) {
    // The three calls meet the refusals one after the other, with one more condition changed
    // before each. All return 0, so the texts collected below are what tells them apart.
    EXPECT_EQ(ShowStratumSettings(view.get()), 0);
    // Recognising through the list instead of the command gives the topography its polygons but
    // runs no naming of new properties, which moves the refusal on to the second message.
    List()->RecognizeStrata(0, DVK_NODATA);
    EXPECT_EQ(ShowStratumSettings(view.get()), 0);
    // Only one topography exists, so index 5 points at none and the third message appears.
    List()->SetEditable(SHAPE_TOPOGRAPH, 5);
    EXPECT_EQ(ShowStratumSettings(view.get()), 0);
    const QString name = List()->GetShape(SHAPE_TOPOGRAPH, 0)->GetName();
    EXPECT_EQ(
        boxes.Texts(),
        (QStringList{QStringLiteral("地形の”%1”において、まだ地層の認識がされていません。\n作成-地層の認識 "
                                    "メニューで地層の認識をおこなってください。")
                         .arg(name),
                     QStringLiteral("まだ地層は１つも作成されていません。\n地層を作成してください。"),
                     QStringLiteral("編集中の地形データは充分ではありません。")}));
    // While the countermeasures are in use nothing is said.
    boxes.Clear();
    doc.SetUseTaisaku(true);
    EXPECT_EQ(ShowStratumSettings(view.get()), 0);
    EXPECT_FALSE(Enabled(ID_STRATUM_SETTINGS));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(StrataCommandsTest, ReorderMovesThePolygonsPropertyIndices) {
    // Declines the settings question of the recognition, so that the settings dialog opens only
    // when the test asks for it.
    boxes.QueueAnswer(IDCANCEL);
    RecognizeStrata(view.get());
    // An unused property is dropped before the dialog opens.
    List()->AddNewStratumProp()->m_strName = QStringLiteral("未使用");
    // With two polygons and two properties the index is 0 or 1, so 1 - lowerProp is the other one,
    // the place the property must have after the swap.
    const int lowerProp = Poly(1)->GetPropID();
    // Drops the flag and the messages of the recognition, so that the checks below see the effects
    // of the reorder alone.
    frame.Reset();
    sent.clear();
    int rows = -1;
    modal = [&rows](QDialog* d) {
        auto* dlg = static_cast<CInputTisoPropListDlg*>(d);
        rows = dlg->GetRowCount();
        // Makes row 2 the current one, which OnUp then exchanges with row 1. The cell has to be
        // set first because the buttons act on the current row.
        dlg->OnCellMoved(1, 2);
        dlg->OnUp();
        dlg->accept();
        return static_cast<int>(QDialog::Accepted);
    };
    EXPECT_EQ(view->OnCmdMsg(ID_STRATUM_SETTINGS, nullptr), true);
    // Two rows and not three: the unused property was gone before the dialog counted its rows.
    EXPECT_EQ(rows, 2);
    ASSERT_EQ(List()->GetStratumPropSize(), 2);
    EXPECT_EQ(List()->GetStratumProp(0)->m_strName, QStringLiteral("地層2"));
    // The index changes while the property stays the same. If the polygons kept their old indices,
    // the upper and the lower stratum would silently trade names and soil values.
    EXPECT_EQ(Poly(1)->GetPropID(), 1 - lowerProp);
    EXPECT_EQ(Poly(0)->GetPropID(), lowerProp);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Poly(i)->GetPropPtr(), List()->GetStratumProp(Poly(i)->GetPropID()));
    EXPECT_EQ(Poly(1)->GetPropString(0), QStringLiteral("地層2"));
    EXPECT_TRUE(frame.bModified);
    // A reorder refreshes the trees once and, unlike a recognition, does not send the message that
    // sets the editable shape.
    EXPECT_EQ(sent, (std::vector<Sent>{{UWM_REFRESH_TREES, 0, 0}}));

    // The message of the outside libraries runs the same flow; Cancel keeps the order.
    modal = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    // The answer is now a cancel, so the order from the first run, with 地層2 in front, must still
    // stand.
    SendMessage(view.get(), UWM_STRATUM_SETTINGS, 0, 0);
    EXPECT_EQ(List()->GetStratumProp(0)->m_strName, QStringLiteral("地層2"));
}

TEST_F(StrataCommandsTest, RecognitionDialogFixesTheTopographyOfACaseAndRefusesAnEmptyBottom) {
    CCreatePolygonDlg dlg;
    // The last argument fixes the topography, which shows as a disabled combo box.
    dlg.SetData(*List(), 0, 0.0, true);
    EXPECT_FALSE(dlg.GetCombo()->isEnabled());
    dlg.GetBottomEdit()->SetText(QString());
    // An empty bottom is refused with a message and the dialog stays unaccepted, so the same
    // dialog can be corrected and accepted below.
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("値が未入力です。")});
    dlg.GetBottomEdit()->SetValue(-5.0);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.GetBottom(), -5.0);
    // A calculation case recognises its active topography, fixed in the dialog.
    CShape* second = List()->CreateShape(SHAPE_TOPOGRAPH);
    // A second ground at 30 over the same stratum line at 10, so recognising it gives two polygons
    // again.
    second->Add(0, 30);
    second->Add(100, 30);
    cs.Init(List());
    // The case and the document each hold the input-screen flag, so both are switched to leave the
    // input screen.
    cs.SetInputScreen(0);
    doc.SetInputScreen(0);
    cs.SetActive(SHAPE_TOPOGRAPH, 1, TRUE);
    bool fixed = false;
    int shown = -1;
    modal = nullptr;
    InputHost().runModal = [&](QDialog* d) {
        auto* create = static_cast<CCreatePolygonDlg*>(d);
        // Reads the combo box before accepting, to see what the user would have been shown: a
        // locked choice standing at index 1, the active topography.
        fixed = !create->GetCombo()->isEnabled();
        shown = create->GetCombo()->currentIndex();
        create->accept();
        return static_cast<int>(create->result());
    };
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_EQ(RecognizeStrata(view.get()), 2);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(shown, 1);
    EXPECT_NE(static_cast<CSpTopograph*>(second)->GetPolyArray(), nullptr);
    // Polys() looks at topography 0, which must stay without polygons because only the active
    // topography was recognised.
    EXPECT_EQ(Polys(), nullptr);
    EXPECT_FALSE(cs.IsVisible(SHAPE_TOPOGRAPH, 0));
    EXPECT_TRUE(cs.IsVisible(SHAPE_TOPOGRAPH, 1));
}

TEST_F(StrataCommandsTest, AskStrataRecognitionOfANewCase) {
    // Leaves the input screen in both the case and the document. No topography is active yet,
    // which is the first situation tested.
    cs.SetInputScreen(0);
    doc.SetInputScreen(0);
    EXPECT_EQ(AskStrataRecognition(view.get()), 0); // no active topography: nothing asked
    EXPECT_TRUE(boxes.Texts().isEmpty());
    cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
    const QString name = List()->GetShape(SHAPE_TOPOGRAPH, 0)->GetName();
    // A refusal brings a second box with the hint how to recognise later, and the function returns
    // 0 as if nothing had been asked.
    boxes.QueueAnswer(IDNO);
    EXPECT_EQ(AskStrataRecognition(view.get()), 0);
    EXPECT_EQ(boxes.Texts(),
              (QStringList{QStringLiteral("\"%1\"はまだ [地層の認識] がされていません。\n今すぐ [地層の認識] "
                                          "を行いますか？")
                               .arg(name),
                           QStringLiteral(
                               "[作成]-[地層の認識]コマンドで\nあとから [地層の認識] を行ってください。")}));
    EXPECT_EQ(Polys(), nullptr);
    // The answers are used in the order queued: yes to recognising now, then cancel for the
    // question about the settings that follows the recognition.
    boxes.QueueAnswer(IDYES);
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_EQ(AskStrataRecognition(view.get()), 1);
    EXPECT_NE(Polys(), nullptr);
    boxes.Clear();
    // The polygons exist now, so the question is not asked a second time.
    EXPECT_EQ(AskStrataRecognition(view.get()), 0);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(StrataCommandsTest, UndoAfterAReorderKeepsEachPolygonsProperty) {
    // One answer is enough for both recognitions: by the second, the polygons already have
    // properties and the settings question does not come up.
    boxes.QueueAnswer(IDCANCEL);
    RecognizeStrata(view.get());
    // Remembers the names and not the indices, because the reorder changes the indices and the
    // names are what must survive.
    const QString upper = Poly(0)->GetPropString(0), lower = Poly(1)->GetPropString(0);
    // Moving one end is enough to make the second recognition differ from the first, whose
    // polygons are now the ones kept for the undo.
    line->GetAt(0)->y = 5;
    RecognizeStrata(view.get());
    modal = [](QDialog* d) {
        auto* dlg = static_cast<CInputTisoPropListDlg*>(d);
        dlg->OnCellMoved(1, 2);
        dlg->OnUp();
        dlg->accept();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_EQ(ShowStratumSettings(view.get()), IDOK);
    // The kept polygons were numbered before the swap. Their indices 0 and 1 must have been
    // exchanged too, or the undo would bring them back with each other's property.
    ASSERT_EQ(UndoStrataRecognition(view.get()), 0);
    EXPECT_EQ(Poly(0)->GetPropString(0), upper);
    EXPECT_EQ(Poly(1)->GetPropString(0), lower);
}

TEST_F(StrataCommandsTest, CommandStates) {
    EXPECT_TRUE(Enabled(ID_STRATUM_RECOGNIZE));
    EXPECT_FALSE(Enabled(ID_UNDO_RECOGNIZE)) << "nothing recognised yet to take back";
    EXPECT_FALSE(Enabled(ID_EDIT_POLYGON));
    // Enabled even without polygons; the command then explains the refusal in a message box.
    EXPECT_TRUE(Enabled(ID_STRATUM_SETTINGS));
    List()->RecognizeStrata(0, DVK_NODATA);
    EXPECT_TRUE(Enabled(ID_EDIT_POLYGON));
    // Switches the flag that the installed lambda reads. Recognition and settings are blocked by
    // it, while undo stays available.
    simple = true;
    EXPECT_FALSE(Enabled(ID_STRATUM_RECOGNIZE));
    EXPECT_FALSE(Enabled(ID_STRATUM_SETTINGS));
    EXPECT_TRUE(Enabled(ID_UNDO_RECOGNIZE));
}

TEST_F(StrataCommandsTest, PolygonDialogOpensOnlyWithPolygons) {
    int opened = 0;
    modal = [&opened](QDialog*) {
        ++opened;
        return static_cast<int>(QDialog::Rejected);
    };
    // There are no polygons yet, so a message appears and the counter stays at 0; the single
    // opening counted below belongs to the second call.
    view->OnCmdMsg(ID_EDIT_POLYGON, nullptr);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Can't Open Edit Dialog.")});
    List()->RecognizeStrata(0, DVK_NODATA);
    view->OnCmdMsg(ID_EDIT_POLYGON, nullptr);
    EXPECT_EQ(opened, 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// In the main frame: the frame routes the commands to the view; a double-click on a polygon whose
// property lies beyond the list edits the last property.

#include "ChildFrm.h"
#include "MainFrm.h"

#include <QtCore/QSettings>
#include <QtGui/QMouseEvent>

namespace {

// Uses a real main frame with a case document, so that commands and mouse events take the same
// route as in the program.
class StrataInFrameTest : public InputFixture {
protected:
    // The order matters: the frame must be created before it becomes the host's main window, and
    // the document must be added before the active view can be fetched.
    void SetUp() override {
        InputFixture::SetUp();
        // Clears stored settings, so that a window layout saved by an earlier run cannot influence
        // the frame.
        QSettings().clear();
        SetPoints(SHAPE_TOPOGRAPH, {{0, 20}, {100, 20}});
        CShape* line = List()->CreateShape(SHAPE_STRATUMLINE);
        line->Add(0, 10);
        line->Add(100, 10);
        frame = std::make_unique<CMainFrame>(**testSite);
        frame->SetAppLink(CMainFrame::AppLink());
        frame->resize(1000, 700);
        ASSERT_EQ(0, frame->OnCreate());
        InputHost().pMain = frame.get();
        InstallStrataCommands(frame.get(), [] { return false; });
        frame->show();
        QCoreApplication::processEvents();
        cs.Init(List());
        cs.SetInputScreen(1);
        auto doc = std::make_unique<CDVKwinDoc>();
        doc->SetObjects(&cs, nullptr, nullptr, nullptr);
        doc->SetInputScreen(1);
        doc->SetCaseName(QStringLiteral("入力画面"));
        frame->AddCaseDocument(std::move(doc));
        // Lets the pending events run, so that the view is laid out before a test turns ground
        // coordinates into pixels.
        QCoreApplication::processEvents();
        view = frame->GetActiveCaseView();
        ASSERT_NE(view, nullptr);
        InstallStrataViewCommands(view);
        InputHost().runModal = [this](QDialog* d) {
            if (auto* create = qobject_cast<CCreatePolygonDlg*>(d)) {
                create->accept();
                return static_cast<int>(create->result());
            }
            // Notes how many properties the dialog offers and then cancels, so any change to the
            // polygon comes from the code around the dialog.
            if (auto* props = qobject_cast<CInputTisoPropListDlg*>(d))
                rows = props->GetRowCount();
            return static_cast<int>(QDialog::Rejected);
        };
    }
    void TearDown() override {
        // Destroys the frame, and with it the windows, while the case and the shapes they use
        // still exist. `view` must not be used after this.
        frame.reset();
        CConditionList::SetPolygonDialog(nullptr);
        InputFixture::TearDown();
    }
    CShapeArray* Polys() {
        return static_cast<CSpTopograph*>(List()->GetShape(SHAPE_TOPOGRAPH, 0))->GetPolyArray();
    }

    CCase cs;
    std::unique_ptr<CMainFrame> frame;
    // Taken from the frame and not owned here.
    CDVKwinView* view = nullptr;
    int rows = -1;
};

TEST_F(StrataInFrameTest, DoubleClickOnAPolygonBeyondThePropertiesEditsTheLast) {
    boxes.QueueAnswer(IDCANCEL);
    frame->ExecuteCommand(ID_STRATUM_RECOGNIZE);
    ASSERT_NE(Polys(), nullptr);
    ASSERT_EQ(List()->GetStratumPropSize(), 2);
    auto* lower = static_cast<CSpStratum*>(Polys()->GetAt(1));
    // Two properties exist, with indices 0 and 1, so 7 points past the end of the list.
    lower->SetPropID(7);
    Polys()->SetActive(1);
    // The point (50, 5) lies below the stratum line at 10, inside the lower polygon, and is
    // converted to the pixel where the view draws it.
    const QPoint at = view->GetViewInf().LPtoDP(CDPoint(50, 5));
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &click);
    EXPECT_EQ(rows, 2);
    // The index was brought down from 7 to 1, the last valid one, and the pointer follows. This
    // holds although the dialog itself was cancelled.
    EXPECT_EQ(lower->GetPropID(), 1);
    EXPECT_EQ(lower->GetPropPtr(), List()->GetStratumProp(1));
}

} // namespace
