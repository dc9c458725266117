// The point grid: every edit lands in the editable shape, marks the site modified and tells the
// frame once; interpolation; the segment-style locks of a slip surface.
#include "InputFixture.h"

#include "InputArcTypeDlg.h"
#include "InputBaseDlg.h"
#include "SpreadSheet7.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include <QtWidgets/QLineEdit>

#include <functional>

namespace {

using Pts = std::vector<CDPoint>;
// Stands for a missing coordinate throughout the tables below. It is also the fallback handed to
// GetValue, and in the interpolation table it means that the point must stay unfilled.
constexpr double N = DVK_NODATA;

// Checks the size first, because GetAt is then called for each expected index. The ASSERT only
// leaves this helper, so the calling test goes on with its own checks after a size mismatch. Two
// missing coordinates compare as equal, since both hold N.
void ExpectPoints(const Pts& expected, const CShape* s, const char* what) {
    ASSERT_EQ(static_cast<int>(expected.size()), s->GetSize()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, s->GetAt(static_cast<int>(i))->x, 1e-6) << what << " x of point " << i;
        EXPECT_NEAR(expected[i].y, s->GetAt(static_cast<int>(i))->y, 1e-6) << what << " y of point " << i;
    }
}

// The members are public because the edit lambdas reach them through a PointGridTest reference.
// TEST_F bodies live in a derived class, where protected access through a base reference would not
// compile.
class PointGridTest : public InputFixture {
public:
    void SetUp() override {
        InputFixture::SetUp();
        // Built after the base set-up and, as a member of the derived class, destroyed before the
        // members of the base fixture.
        dlg = std::make_unique<CInputBaseDlg>();
        dlg->SetColumnCount(2);
        grid = dlg->GetGrid();
    }
    // Types a value into a cell as the user does: the grid holds it, then reports the change.
    void Type(int col, int row, double v) {
        // SetValue alone changes only the grid. OnCellChange is the step that carries the value
        // into the shape, so both calls are needed, in this order.
        grid->SetValue(col, row, v);
        dlg->OnCellChange(col, row);
    }
    std::unique_ptr<CInputBaseDlg> dlg;
    // Borrowed from dlg, so it has to be fetched again whenever dlg is replaced, as SlipGridTest
    // does.
    CSpreadSheet7* grid = nullptr;
};

TEST_F(PointGridTest, EveryEditChangesTheShapeMarksTheSiteAndTellsTheFrameOnce) {
    struct Case {
        const char* name;
        // Receives the fixture as an argument, so the lambdas in the table need no captures.
        std::function<void(PointGridTest&)> edit;
        Pts expected;
    };
    // Points 0 to 2 appear in rows 1 to 3, which makes row 4 the first empty row, the one where
    // typing appends a point.
    const Pts start = {{0, 10}, {10, 12}, {20, 8}};
    const std::vector<Case> cases = {
        {"append x into the first empty row",
         [](PointGridTest& t) { t.Type(1, 4, 30); },
         {{0, 10}, {10, 12}, {20, 8}, {30, N}}},
        {"append y into the first empty row",
         [](PointGridTest& t) { t.Type(2, 4, 5); },
         {{0, 10}, {10, 12}, {20, 8}, {N, 5}}},
        {"edit y of row 2", [](PointGridTest& t) { t.Type(2, 2, 15.5); }, {{0, 10}, {10, 15.5}, {20, 8}}},
        {"insert before a block of rows 2-3",
         [](PointGridTest& t) {
             // The arguments are first column, first row, last column, last row. Two selected rows
             // mean two empty points inserted before row 2, so the old point 1 moves to index 3.
             t.grid->SetSelection(1, 2, 2, 3);
             t.dlg->InsertRows();
         },
         {{0, 10}, {N, N}, {N, N}, {10, 12}, {20, 8}}},
        {"insert at the current row 1",
         [](PointGridTest& t) {
             // With just a current cell, one empty point goes in before its row.
             t.grid->SetActiveCell(1, 1);
             t.dlg->InsertRows();
         },
         {{N, N}, {0, 10}, {10, 12}, {20, 8}}},
        {"delete a block of rows 1-2",
         [](PointGridTest& t) {
             t.grid->SetSelection(1, 1, 2, 2);
             t.dlg->DeleteRows();
         },
         {{20, 8}}},
        {"delete the frame's current point",
         [](PointGridTest& t) { t.dlg->DeletePointAt(0, 3); },
         {{0, 10}, {10, 12}}},
        {"correct x and y of rows 2-3",
         [](PointGridTest& t) {
             // Both columns are selected, so both increments apply, and only to rows 2 and 3: 10 +
             // 1.5 = 11.5 and 12 - 2 = 10, then 20 + 1.5 = 21.5 and 8 - 2 = 6.
             t.grid->SetSelection(1, 2, 2, 3);
             // The hook plays the user: it receives the dialog, fills it in and returns the
             // result. It must return Accepted, or the increments count as cancelled.
             InputHost().runModal = [](QDialog* d) {
                 static_cast<CInputCorrectPointDlg*>(d)->SetValues(1.5, -2.0);
                 return static_cast<int>(QDialog::Accepted);
             };
             t.dlg->CorrectPoints();
         },
         {{0, 10}, {11.5, 10}, {21.5, 6}}},
        {"correct only x when column 1 alone is selected",
         [](PointGridTest& t) {
             // The selected columns decide which increments can be entered. Here only x is open,
             // so rows 1 and 2 become 0 - 1 = -1 and 10 - 1 = 9 while y stays.
             t.grid->SetSelection(1, 1, 1, 2);
             InputHost().runModal = [](QDialog* d) {
                 auto* c = static_cast<CInputCorrectPointDlg*>(d);
                 EXPECT_TRUE(c->GetEditX()->isEnabled());
                 EXPECT_FALSE(c->GetEditY()->isEnabled());
                 c->SetValues(-1.0, 0.0);
                 return static_cast<int>(QDialog::Accepted);
             };
             t.dlg->CorrectPoints();
         },
         {{-1, 10}, {9, 12}, {20, 8}}},
        {"interpolate x of row 2 from rows 1 and 3",
         [](PointGridTest& t) {
             t.grid->SetActiveCell(1, 2);
             // Written to the grid without OnCellChange, so the shape keeps y = 12. The
             // interpolation reads the 11 from the grid, which is why the expected point pairs x =
             // -10 with y = 12.
             t.grid->SetValue(2, 2, 11.0);
             t.dlg->InterpolateCell();
         },
         {{0, 10}, {-10, 12}, {20, 8}}}, // x = 0 + 20 * (11 - 10) / (8 - 10)
    };
    for (const Case& c : cases) {
        // The pointer is taken before the edit and read after it, so an edit has to change this
        // shape in place and not swap it for another.
        CShape* s = SetPoints(SHAPE_TOPOGRAPH, start);
        dlg->UpdateGrid(-1);
        // Reset comes after the points and the grid are set up, so the flag and the counter cover
        // the edit alone.
        frame.Reset();
        c.edit(*this);
        ExpectPoints(c.expected, s, c.name);
        EXPECT_TRUE(frame.bModified) << c.name;
        // The count is per edit and not per point: the block cases touch two points and still
        // expect 1.
        EXPECT_EQ(1, frame.nChanged) << c.name;
        // The grid shows what the shape holds.
        for (int i = 0; i < s->GetSize(); ++i) {
            // Point i is shown in row i + 1. A missing coordinate must appear as an empty cell,
            // not as the number that marks it.
            if (isvalids(s->GetAt(i)->x))
                EXPECT_NEAR(s->GetAt(i)->x, grid->GetValue(1, i + 1, N), 1e-6) << c.name << " row " << i + 1;
            else
                EXPECT_TRUE(grid->IsCellEmpty(1, i + 1)) << c.name << " row " << i + 1;
        }
    }
}

TEST_F(PointGridTest, EditsThatChangeNothingTellNobody) {
    CShape* s = SetPoints(SHAPE_TOPOGRAPH, {{0, 10}, {10, 12}});
    dlg->UpdateGrid(-1);
    frame.Reset();
    dlg->OnCellChange(1, 5); // an empty cell
    // Two points make row 3 the first empty row. Storing row 6 would leave a gap in rows 3 to 5,
    // so the value is ignored although the cell holds one.
    grid->SetValue(1, 6, 3.0);
    dlg->OnCellChange(1, 6); // beyond the first empty row
    grid->SetSelection(1, 4, 2, 5);
    dlg->DeleteRows();    // empty rows only
    dlg->CorrectPoints(); // cancelled
    // A one-shot flag: the next OnCellChange skips its work and sets it back to 0. If it stayed
    // set, the following real edit would be lost.
    dlg->m_bSkipChange = 1;
    dlg->OnCellChange(1, 6); // the bar stored it already
    EXPECT_EQ(0, dlg->m_bSkipChange);
    EXPECT_EQ(2, s->GetSize());
    EXPECT_FALSE(frame.bModified);
    EXPECT_EQ(0, frame.nChanged);

    // Without an editable shape the grid refuses moves and refills empty.
    List()->SetEditable(SHAPE_TOPOGRAPH, 5);
    bool cancel = false;
    // From row 1 to row 2 is a move that two points would normally allow, so the refusal comes
    // from the missing editable shape alone. Cell (1, 1) held 0 before and must now be empty.
    dlg->OnLeaveCell(1, 1, 1, 2, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(grid->IsCellEmpty(1, 1));
}

TEST_F(PointGridTest, EnterWalksXThenYThenTheNextRow) {
    SetPoints(SHAPE_TOPOGRAPH, {{0, 10}, {10, 12}});
    dlg->UpdateGrid(-1);
    // The walk starts at x of the last point: (1, 2) leads to (2, 2), then to (1, 3), the first
    // empty row.
    grid->SetActiveCell(1, 2);
    EXPECT_TRUE(dlg->OnGridKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(2, grid->GetActiveCol());
    EXPECT_EQ(2, grid->GetActiveRow());
    // Enter on the keypad, with its modifier set, has to act like Return.
    EXPECT_TRUE(dlg->OnGridKey(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(1, grid->GetActiveCol());
    EXPECT_EQ(3, grid->GetActiveRow());
    // Point ids count from 0 and rows from 1. Row 3 gives id 2, one past the last of the two
    // points, which marks the place for a new one.
    EXPECT_EQ(2, List()->GetEditablePointId());
    // The first empty row is the last one Enter reaches.
    grid->SetActiveCell(2, 3);
    dlg->OnGridKey(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(3, grid->GetActiveRow());
}

TEST_F(PointGridTest, ARenameIsCorrectedAndReported) {
    SetPoints(SHAPE_TOPOGRAPH, {{0, 10}, {10, 12}});
    CShape* second = List()->CreateShape(SHAPE_TOPOGRAPH);
    second->SetName(QStringLiteral("地形2"));
    int renamed = 0;
    frame.SetMessageHandler(UWM_SHAPE_RENAMED, [&renamed](WPARAM w, LPARAM l) -> LRESULT {
        // Packs both message parameters into one number. The + 1 separates a message for shape (0,
        // 0), which gives 1, from no message at all, which leaves 0.
        renamed = static_cast<int>(w * 10 + l + 1);
        return 0;
    });
    dlg->SetShapeName(List()->GetShape(0, 0)->GetName(), 0, 0);
    dlg->GetNameEdit()->setText(QStringLiteral("地形2")); // taken by the second topography
    // Marks the name as pending. Losing the focus then handles it and clears the flag once a name
    // has been stored.
    dlg->m_bNameChanged = true;
    dlg->OnNameKillFocus();
    // The exact replacement name is left open. What counts is that it no longer clashes and that
    // the edit field shows the same text as the shape.
    EXPECT_NE(QStringLiteral("地形2"), List()->GetShape(0, 0)->GetName());
    EXPECT_EQ(List()->GetShape(0, 0)->GetName(), dlg->GetNameEdit()->text());
    EXPECT_EQ(1, renamed);
    EXPECT_TRUE(frame.bModified);
    EXPECT_FALSE(dlg->m_bNameChanged);
}

TEST_F(PointGridTest, AnEmptyIncrementIsRefused) {
    // This local dialog hides the fixture's dlg, so the calls below go to the correction dialog.
    CInputCorrectPointDlg dlg(true, false);
    dlg.GetEditX()->clear();
    dlg.accept();
    EXPECT_EQ(QStringList{QStringLiteral("値が未入力です。")}, boxes.Texts());
    // A refused accept leaves the dialog open for another try: the same object is filled in below
    // and then accepted.
    EXPECT_NE(QDialog::Accepted, dlg.result());
    dlg.SetValues(2.0, 0.0);
    dlg.accept();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    // Still the one box from the first attempt, so the valid entry raised no message.
    EXPECT_EQ(1, boxes.Texts().size());
}

TEST_F(PointGridTest, PickedPointsOverwriteTheCurrentPointThenAppend) {
    CShape* s = SetPoints(SHAPE_TOPOGRAPH, {{0, 10}, {10, 12}});
    dlg->UpdateGrid(-1);
    // Id 1 is the second point, so the first pick has something to overwrite.
    List()->SetEditablePointId(1);
    const CDPoint a(11, 13), b(30, 5);
    // SetPoint returns the id that is current afterwards. The first pick replaces point 1 and
    // gives 2, which is past the end, so the second pick appends and gives 3.
    EXPECT_EQ(2, dlg->SetPoint(&a));
    EXPECT_EQ(3, dlg->SetPoint(&b));
    ExpectPoints({{0, 10}, {11, 13}, {30, 5}}, s, "picks");
    EXPECT_EQ(3, List()->GetEditablePointId());
    // The same place seen from the grid: id 3 is row 4, the empty row below the three points.
    EXPECT_EQ(4, dlg->m_nCurRow);
    EXPECT_NEAR(30.0, grid->GetValue(1, 3, N), 1e-9);
}

TEST_F(PointGridTest, TheCurrentCellStopsAtTheFirstEmptyRow) {
    SetPoints(SHAPE_TOPOGRAPH, {{0, 10}, {10, 12}});
    dlg->UpdateGrid(-1);
    bool cancel = false;
    // The arguments are the old column and row, then the new ones. Row 4 lies below the first
    // empty row 3, so the move is refused.
    dlg->OnLeaveCell(1, 1, 1, 4, &cancel);
    EXPECT_TRUE(cancel);
    // Cleared by hand so that the refusal above cannot carry over into the next check.
    cancel = false;
    dlg->OnLeaveCell(1, 1, 1, 3, &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(2, List()->GetEditablePointId());
    EXPECT_EQ(3, dlg->m_nCurRow);
    // A block reaching past the points ends at the last point.
    dlg->OnBlockSelected(1, 1, 2, 7);
    EXPECT_EQ(0, List()->GetEditablePointId());
    EXPECT_EQ(1, List()->GetEditablePointId2());
}

TEST_F(PointGridTest, InterpolationUsesTheNeighbourRowsAndStopsOnFlatReferences) {
    struct Case {
        const char* name;
        Pts points;
        int col, row;
        double typed;    // the other coordinate of the current row (N: none)
        double expected; // N: nothing changes
    };
    // An inner row uses the rows on either side. The first and last rows have a neighbour on one
    // side only and take the two nearest rows there, so the last row is extrapolated: y = 0 + (5 -
    // 0) * 20 / 10 = 10. Equal reference values in the known coordinate would mean dividing by
    // zero, so the point is left alone.
    const std::vector<Case> cases = {
        {"x of row 1 from rows 3 and 2", {{N, N}, {10, 20}, {20, 10}}, 1, 1, 15.0, 15.0},
        {"y of the last row from the two before", {{0, 0}, {10, 5}, {20, N}}, 2, 3, 20.0, 10.0},
        {"y between rows 1 and 3", {{0, 0}, {N, N}, {10, 10}}, 2, 2, 4.0, 4.0},
        {"x with equal y in the references", {{N, N}, {10, 5}, {20, 5}}, 1, 1, 7.0, N},
        {"y with equal x in the references", {{0, 0}, {N, N}, {0, 10}}, 2, 2, 4.0, N},
        {"a reference row without y", {{0, 0}, {N, N}, {10, N}}, 2, 2, 4.0, N},
        {"a current row without coordinates", {{0, 0}, {N, N}, {10, 10}}, 2, 2, N, N},
    };
    for (const Case& c : cases) {
        CShape* s = SetPoints(SHAPE_TOPOGRAPH, c.points);
        dlg->UpdateGrid(-1);
        for (int i = 0; i < s->GetSize(); ++i) {
            // Writes the raw values, N included, so that grid and shape start out the same before
            // the current row is changed.
            grid->SetValue(1, i + 1, s->GetAt(i)->x);
            grid->SetValue(2, i + 1, s->GetAt(i)->y);
        }
        // The known coordinate sits in the column that is not being interpolated.
        const int other = c.col == 1 ? 2 : 1;
        grid->SetValue(other, c.row, c.typed);
        // The current row must agree in shape and grid: the target coordinate is missing and the
        // other one holds the typed value. For the first case point 0 becomes (N, 15).
        s->GetAt(c.row - 1)->x = c.col == 1 ? N : c.typed;
        s->GetAt(c.row - 1)->y = c.col == 2 ? N : c.typed;
        grid->SetValue(c.col, c.row, N);
        grid->SetActiveCell(c.col, c.row);
        frame.Reset();
        dlg->InterpolateCell();
        const CDPoint* p = s->GetAt(c.row - 1);
        const double got = c.col == 1 ? p->x : p->y;
        // An exact comparison is enough, because the table stores N itself and not a computed
        // value.
        if (c.expected == N) {
            EXPECT_FALSE(isvalids(got)) << c.name;
            EXPECT_EQ(0, frame.nChanged) << c.name;
        } else {
            EXPECT_NEAR(c.expected, got, 1e-6) << c.name;
            EXPECT_EQ(1, frame.nChanged) << c.name;
            EXPECT_TRUE(frame.bModified) << c.name;
            // Success moves the current row down by one. After filling row 3 of three points it is
            // row 4, the first empty one.
            EXPECT_EQ(c.row + 1, dlg->m_nCurRow) << c.name;
        }
    }
}

// Reuses the helpers of the point grid tests on a slip surface, whose column 3 holds the segment
// style and column 4 the strength.
class SlipGridTest : public PointGridTest {
protected:
    void SetUp() override {
        PointGridTest::SetUp();
        dlg = std::make_unique<CInputBaseDlg>(); // the slip-surface pane keeps the four columns
        // Assigning the new dialog destroyed the old one, so the grid pointer from the base set-up
        // must not be used any more.
        grid = dlg->GetGrid();
    }
    // Makes one point per style, at (0, 20), (10, 19), (20, 18) and so on. Style i belongs to
    // point i and shows in row i + 1.
    CSpSlideFace* Slip(const std::vector<int>& styles) {
        Pts pts;
        for (size_t i = 0; i < styles.size(); ++i)
            pts.push_back(CDPoint(10.0 * i, 20.0 - i));
        auto* slide = static_cast<CSpSlideFace*>(SetPoints(SHAPE_SLIDEFACE, pts));
        for (size_t i = 0; i < styles.size(); ++i)
            slide->SetStyle(static_cast<int>(i), styles[i]);
        return slide;
    }
    // "L" locked (grey), "A" arc (red), "S" straight (blue) for every row of the shape.
    QString Picture(int rows) const {
        QString out;
        for (int r = 1; r <= rows; ++r) {
            // The lock is tested first, so a locked row reads L whatever its style. The colour is
            // checked along the way, which means a wrong colour fails even when the letters match.
            if (grid->GetLock(3, r)) {
                EXPECT_EQ(CInputBaseDlg::LockedColor(), grid->GetButtonColor(3, r)) << "row " << r;
                out += QLatin1Char('L');
            } else if (grid->GetText(3, r) == QStringLiteral("円弧")) {
                EXPECT_EQ(CInputBaseDlg::ArcColor(), grid->GetButtonColor(3, r)) << "row " << r;
                out += QLatin1Char('A');
            } else {
                EXPECT_EQ(QStringLiteral("直線"), grid->GetText(3, r));
                EXPECT_EQ(CInputBaseDlg::StraightColor(), grid->GetButtonColor(3, r)) << "row " << r;
                out += QLatin1Char('S');
            }
        }
        return out;
    }
};

TEST_F(SlipGridTest, RefreshSegmentLocksTable) {
    struct Case {
        std::vector<int> styles;
        const char* picture;
    };
    // Each picture has one letter per row. In {0, 0, 3, 0, 0} the style sits on row 3, which reads
    // A and locks row 2, giving SLASS.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 0}, "SSSSS"}, {{1, 0, 0, 0, 0}, "ALSSS"}, // three-point arc: its middle point
        {{0, 2, 0, 0, 0}, "SALSS"},                             // point + tangent: the next point
        {{0, 0, 3, 0, 0}, "SLASS"},                             // tangent + point: the previous point
        {{0, 0, 4, 0, 0}, "SLALS"},                             // tangent + tangent: both neighbours
        {{0, 0, 5, 0, 0}, "SLALS"}, {{0, 0, 0, 3, 0}, "SSLAS"}, // the last point's style counts for nothing
        {{0, 0, 0, 0, 4}, "SSSSA"}, {{0, 0, 0, 3, 1}, "SSLAA"}, // style of the last point locks nothing
    };
    for (const Case& c : cases) {
        Slip(c.styles);
        // The same dialog serves all cases, so the refill also has to clear the locks left by the
        // case before.
        dlg->UpdateGrid(-1);
        EXPECT_EQ(QString::fromLatin1(c.picture), Picture(static_cast<int>(c.styles.size())))
            << "styles " << ::testing::PrintToString(c.styles);
        // The empty row after the last point must stay unlocked too.
        EXPECT_FALSE(grid->GetLock(3, static_cast<int>(c.styles.size()) + 1));
    }
}

TEST_F(SlipGridTest, SegmentButtonsSetTheStyleAndTheLocks) {
    struct Case {
        const char* name;
        std::vector<int> styles;
        int row;
        // The id handed to OnStyleButton. In this table 1029 sets style 1, 1030 style 0, 1027
        // style 4 and 1026 style 3.
        int button;
        std::vector<int> expectedStyles;
        const char* picture;
    };
    // In the third case row 3 starts as an arc that locks row 4. Style 4 on row 2 needs rows 1 and
    // 3, so the style of row 3 falls back to 0 and row 4 is freed: SSALS becomes LALSS.
    const std::vector<Case> cases = {
        {"three-point arc from row 2", {0, 0, 0, 0, 0}, 2, 1029, {0, 1, 0, 0, 0}, "SALSS"},
        {"straight again unlocks the middle", {0, 1, 0, 0, 0}, 2, 1030, {0, 0, 0, 0, 0}, "SSSSS"},
        {"tangent + tangent ends the arc that followed", {0, 0, 1, 0, 0}, 2, 1027, {0, 4, 0, 0, 0}, "LALSS"},
        {"tangent + point locks the previous row", {0, 0, 0, 0, 0}, 3, 1026, {0, 0, 3, 0, 0}, "SLASS"},
    };
    for (const Case& c : cases) {
        CSpSlideFace* slide = Slip(c.styles);
        dlg->UpdateGrid(-1);
        const int button = c.button;
        // The button handler closes the dialog itself, so the hook passes on the result it left
        // behind.
        InputHost().runModal = [button](QDialog* d) {
            static_cast<CInputArcTypeDlg*>(d)->OnStyleButton(button);
            return d->result();
        };
        frame.Reset();
        dlg->OnButtonClicked(3, c.row);
        // Styles are read back from the shape and the picture from the grid, so the two cannot
        // drift apart unnoticed.
        std::vector<int> styles;
        for (int i = 0; i < slide->GetSize(); ++i)
            styles.push_back(static_cast<int>(slide->GetStyle(i)));
        EXPECT_EQ(c.expectedStyles, styles) << c.name;
        EXPECT_EQ(QString::fromLatin1(c.picture), Picture(slide->GetSize())) << c.name;
        EXPECT_TRUE(frame.bModified) << c.name;
        EXPECT_EQ(1, frame.nChanged) << c.name;
    }
    // Cancel changes nothing and tells nobody.
    Slip({0, 0, 0});
    dlg->UpdateGrid(-1);
    // Returns without touching the dialog, as when the user cancels at once.
    InputHost().runModal = [](QDialog*) { return static_cast<int>(IDCANCEL); };
    frame.Reset();
    dlg->OnButtonClicked(3, 1);
    EXPECT_EQ(0, frame.nChanged);
    EXPECT_FALSE(frame.bModified);
}

TEST_F(SlipGridTest, ATangentArcBecomesThreePoints) {
    // Style 2 on the first point makes the arc run from (0, 10) to (10, 0). The level segment to
    // (30, 0) follows it.
    CSpSlideFace* slide = Slip({2, 0, 0});
    slide->GetAt(0)->x = 0;
    slide->GetAt(0)->y = 10;
    slide->GetAt(1)->x = 10;
    slide->GetAt(1)->y = 0;
    slide->GetAt(2)->x = 30;
    slide->GetAt(2)->y = 0;
    // Set to a recognisable value on the arc's section, so that it can be found again on the
    // inserted point.
    slide->SetStrengthType(0, 4);
    dlg->UpdateGrid(-1);
    InputHost().runModal = [](QDialog* d) {
        auto* arc = static_cast<CInputArcTypeDlg*>(d);
        EXPECT_TRUE(arc->CanReplaceByThreePoints());
        arc->OnReplaceByThreePoints();
        return d->result();
    };
    frame.Reset();
    dlg->OnButtonClicked(3, 1);
    ASSERT_EQ(1, boxes.Texts().size());
    EXPECT_TRUE(boxes.Texts().front().startsWith(QStringLiteral("現在の円弧区間を３点に置換します。")));
    // One point is inserted at index 1, so the old points 1 and 2 are now 2 and 3. The first point
    // changes from style 2 to style 1, whose middle point is locked.
    ASSERT_EQ(4, slide->GetSize());
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0}),
              (std::vector<int>{int(slide->GetStyle(0)), int(slide->GetStyle(1)), int(slide->GetStyle(2)),
                                int(slide->GetStyle(3))}));
    EXPECT_EQ(4, slide->GetStrengthType(1)); // the middle point takes the section's strength
    // The three points lie on one circle below the chord, the middle one between the ends.
    const CDPoint* m = slide->GetAt(1);
    EXPECT_GT(m->x, 0.0);
    // Index 2 is the former second point, the end of the arc at x = 10.
    EXPECT_LT(m->x, slide->GetAt(2)->x);
    EXPECT_EQ(QStringLiteral("ALSS"), Picture(4));
    EXPECT_NEAR(m->x, grid->GetValue(1, 2, N), 1e-9);
    EXPECT_TRUE(grid->GetLock(3, 2));
    EXPECT_EQ(1, frame.nChanged);
    EXPECT_TRUE(frame.bModified);
}

TEST_F(SlipGridTest, ASingleArcTakesTheSurfacesPlaceAfterTheQuestion) {
    // Level ground at y = 10 for the circle to cut.
    SetPoints(SHAPE_TOPOGRAPH, {{-50, 10}, {50, 10}});
    CSpSlideFace* old = Slip({0, 0, 0});
    // Copied before the click, because the surface it belongs to is about to be replaced.
    const QString name = old->GetName();
    dlg->UpdateGrid(-1);
    InputHost().runModal = [](QDialog* d) {
        auto* arc = static_cast<CInputArcTypeDlg*>(d);
        // Centre (0, 15) and radius 10: the circle meets y = 10 at x of about -8.66 and 8.66, and
        // its lowest point is at 15 - 10 = 5, the y expected in row 2 below.
        arc->SetCircle(0, 15, 10);
        arc->OnSingleArc();
        return d->result();
    };
    frame.Reset();
    dlg->OnButtonClicked(3, 2);
    ASSERT_EQ(1, boxes.Texts().size());
    EXPECT_EQ(QStringLiteral("\"%1\"を単円弧に置き換えます。\nよろしいですか？").arg(name),
              boxes.Texts().front());
    // Fetched again from the list, since old may no longer be used after the replacement.
    auto* now = static_cast<CSpSlideFace*>(List()->GetEditableShape(3));
    ASSERT_EQ(3, now->GetSize());
    EXPECT_EQ(name, now->GetName());
    EXPECT_EQ(1u, now->GetStyle(0));
    EXPECT_TRUE(grid->GetLock(3, 2));
    EXPECT_NEAR(5.0, grid->GetValue(2, 2, N), 1e-6);
    EXPECT_EQ(1, frame.nChanged);

    // Cancelled question: the surface stays.
    boxes.QueueAnswer(IDCANCEL);
    frame.Reset();
    dlg->OnButtonClicked(3, 1);
    EXPECT_EQ(now, List()->GetEditableShape(3));
    EXPECT_EQ(0, frame.nChanged);
}

TEST_F(SlipGridTest, StrengthChoiceForOneSectionOrAll) {
    CSpSlideFace* slide = Slip({0, 0, 0});
    // Filling index 0 of both arrays makes type 4 available. Index 1 is left unset, so type 5
    // stays disabled.
    List()->m_dSpecC[0] = 10.0;
    List()->m_dSpecFai[0] = 30.0;
    dlg->UpdateGrid(-1);
    // The order matters because both passes work on the same surface. With all first, section 0
    // would already be 4 when the single choice expects it untouched at 2.
    for (const bool all : {false, true}) {
        InputHost().runModal = [all](QDialog* d) {
            auto* s = static_cast<CInputSlideFaceStrengthDlg*>(d);
            EXPECT_TRUE(s->IsTypeEnabled(4));
            EXPECT_FALSE(s->IsTypeEnabled(5)); // specified value 2 is not set
            s->SetApplyToAll(all ? 1 : 0);
            s->OnTypeButton(4);
            return d->result();
        };
        frame.Reset();
        // Column 4 opens the strength dialog, and row 2 stands for section 1.
        dlg->OnButtonClicked(4, 2);
        EXPECT_EQ(all ? 4 : 2, slide->GetStrengthType(0));
        EXPECT_EQ(4, slide->GetStrengthType(1));
        EXPECT_EQ(QStringLiteral("指定１"), grid->GetText(4, 2));
        EXPECT_EQ(QColor(255, 255, 0), grid->GetButtonColor(4, 2));
        EXPECT_TRUE(frame.bModified);
        // Applying the type to all sections still counts as one change.
        EXPECT_EQ(1, frame.nChanged);
    }
}

TEST_F(PointGridTest, EmptyNameIsRefusedWithTheLabelCaption) {
    SetPoints(SHAPE_SLIDEFACE, {{0, 0}, {10, -5}});
    // The argument 3 selects the slip surface, the kind of shape set just above.
    CShape* s = List()->GetEditableShape(3);
    const QString old = s->GetName();
    // The message is built from this caption, so the label text has to appear at the start of the
    // expected sentence.
    dlg->GetNameLabel()->SetCaption(QStringLiteral("すべり面名"));
    dlg->GetNameEdit()->clear();
    dlg->m_bNameChanged = true;
    dlg->OnNameKillFocus();
    ASSERT_EQ(1, boxes.Texts().size());
    EXPECT_EQ(QStringLiteral("すべり面名を入力してください"), boxes.Texts().front());
    EXPECT_EQ(old, s->GetName());
    // Unlike a corrected duplicate, an empty name is not stored: the shape keeps its old one and
    // the entry stays pending.
    EXPECT_TRUE(dlg->m_bNameChanged);
}

} // namespace
