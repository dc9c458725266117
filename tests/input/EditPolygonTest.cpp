// The polygon-coordinate dialog: a moved vertex moves in every topography, polygon and stratum line
// that shares it; switching polygons applies, Cancel drops only the polygon shown.
#include "InputFixture.h"

#include "Case.h"
#include "EditPolygonDlg.h"
#include "SpreadSheet7.h"
#include "StratumProp.h"

#include <QtWidgets/QComboBox>

namespace {

using Pts = std::vector<CDPoint>;

Pts PointsOf(const CShape* s) {
    Pts out;
    for (int i = 0; i < s->GetSize(); ++i)
        out.push_back(*s->GetAt(i));
    return out;
}

// On a size mismatch the ASSERT leaves only this helper: the loop never indexes past the shorter
// list, but the calling test goes on.
void ExpectPoints(const CShape* s, const Pts& expected, const char* what) {
    const Pts got = PointsOf(s);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].x, expected[i].x) << what << " point " << i;
        EXPECT_DOUBLE_EQ(got[i].y, expected[i].y) << what << " point " << i;
    }
}

// Ground (0,20)-(50,20)-(100,20) over a stratum line (0,10)-(50,10)-(100,10): an upper and a lower
// polygon; a second topography runs along the stratum line.
class EditPolygonTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        topo = static_cast<CSpTopograph*>(SetPoints(SHAPE_TOPOGRAPH, {{0, 20}, {50, 20}, {100, 20}}));
        line = List()->CreateShape(SHAPE_STRATUMLINE);
        for (const CDPoint& p : Pts{{0, 10}, {50, 10}, {100, 10}})
            line->Add(p.x, p.y);
        other = List()->CreateShape(SHAPE_TOPOGRAPH);
        for (const CDPoint& p : Pts{{0, 10}, {50, 10}, {100, 10}})
            other->Add(p.x, p.y);
        auto* polys = new CShapeArray;
        // The ring runs along the ground from left to right and back along the stratum line, so
        // the shared vertex (50,10) has index 4 here and index 1 in the lower polygon. The tests
        // rely on these positions.
        upper = MakePolygon({{0, 20}, {50, 20}, {100, 20}, {100, 10}, {50, 10}, {0, 10}}, 0);
        lower = MakePolygon({{0, 10}, {50, 10}, {100, 10}, {100, 0}, {0, 0}}, 1);
        polys->Add(upper);
        polys->Add(lower);
        topo->SetPolyArray(polys);
        for (const char16_t* name : {u"上層", u"下層"}) {
            CStratumProp* p = List()->AddNewStratumProp();
            p->m_strName = QString::fromUtf16(name);
            p->m_color = RGB(0, 128, 255);
        }
        // Comes after both polygons carry their property numbers, 0 and 1, and both properties
        // have been added in that order.
        List()->BindStratumProps();
        cs.Init(List());
        cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
        dlg = std::make_unique<CEditPolygonDlg>();
        // The list and the case must be set before OnInitDialog, after which the tests read a
        // filled combo box and grid. Both are passed as pointers, so they have to outlive the
        // dialog.
        dlg->SetData(List(), &cs, nullptr, nullptr);
        dlg->OnInitDialog();
        grid = dlg->GetGrid();
    }
    void TearDown() override {
        // The dialog goes first because the base class then destroys the site whose list it was
        // given. The grid pointer was borrowed from the dialog and must not be used after this.
        dlg.reset();
        InputFixture::TearDown();
    }
    static CSpStratum* MakePolygon(const Pts& pts, int prop) {
        auto* s = new CSpStratum;
        for (const CDPoint& p : pts)
            s->Add(p.x, p.y);
        s->SetPropID(prop);
        return s;
    }
    // Rows count from 1 and points from 0: Edit(5, 50, 12) writes x to column 1 and y to column 2
    // of row 5, which is point 4. One change notice for column 1 is enough for the dialog to take
    // over both coordinates.
    void Edit(long row, double x, double y) {
        grid->SetValue(1, row, x);
        grid->SetValue(2, row, y);
        dlg->OnCellChanged(1, row);
    }

    CCase cs;
    CSpTopograph* topo = nullptr;
    CShape* line = nullptr;
    CShape* other = nullptr;
    CSpStratum* upper = nullptr;
    CSpStratum* lower = nullptr;
    std::unique_ptr<CEditPolygonDlg> dlg;
    CSpreadSheet7* grid = nullptr;
};

TEST_F(EditPolygonTest, OpensOnTheFirstPolygon) {
    EXPECT_EQ(dlg->GetCombo()->count(), 2);
    EXPECT_EQ(dlg->GetCombo()->itemText(1), QStringLiteral("下層"));
    EXPECT_EQ(grid->GetMaxRows(), 6);
    // Column 2 of row 4 is the y of point 3, (100,10).
    EXPECT_DOUBLE_EQ(grid->GetValue(2, 4, 0), 10.0);
    EXPECT_EQ(dlg->GetSwatchColor(), QColor(0, 128, 255));
    EXPECT_DOUBLE_EQ(dlg->GetSpecialPoint().x, 0.0);
    EXPECT_DOUBLE_EQ(dlg->GetSpecialPoint().y, 20.0);
    // Row 5 stands for point 4, so the special point follows to (50,10).
    dlg->OnCellMoved(5);
    EXPECT_DOUBLE_EQ(dlg->GetSpecialPoint().x, 50.0);
    EXPECT_DOUBLE_EQ(dlg->GetSpecialPoint().y, 10.0);
}

TEST_F(EditPolygonTest, SharedVertexMovesEverywhereOnOk) {
    Edit(5, 50, 12); // (50,10): both polygons, the stratum line and the second topography
    Edit(2, 55, 21); // (50,20): the upper polygon and the ground
    // The edits so far live in the dialog's working copy; the site's own polygon must still hold
    // the old y.
    EXPECT_DOUBLE_EQ(upper->GetAt(4)->y, 10.0); // nothing applied before OK
    dlg->accept();
    ExpectPoints(upper, {{0, 20}, {55, 21}, {100, 20}, {100, 10}, {50, 12}, {0, 10}}, "upper");
    ExpectPoints(lower, {{0, 10}, {50, 12}, {100, 10}, {100, 0}, {0, 0}}, "lower");
    ExpectPoints(line, {{0, 10}, {50, 12}, {100, 10}}, "stratum line");
    ExpectPoints(other, {{0, 10}, {50, 12}, {100, 10}}, "second topography");
    ExpectPoints(topo, {{0, 20}, {55, 21}, {100, 20}}, "ground");
    EXPECT_TRUE(frame.bModified);
}

// Vertices have to be matched by their positions before any edit. Moving them one after the other
// would take (0,20) to (50,20) and then on to (60,20) with the second edit, leaving two points at
// (60,20).
TEST_F(EditPolygonTest, ChainedMovesMoveEachVertexOnce) {
    // (0,20) goes to where (50,20) was while (50,20) goes on to (60,20).
    Edit(1, 50, 20);
    Edit(2, 60, 20);
    dlg->accept();
    ExpectPoints(topo, {{50, 20}, {60, 20}, {100, 20}}, "ground");
    ExpectPoints(upper, {{50, 20}, {60, 20}, {100, 20}, {100, 10}, {50, 10}, {0, 10}}, "upper");
}

TEST_F(EditPolygonTest, EmptyCellReadsAsZero) {
    // Row 3 is point 2, (100,20). Only its y is emptied, so x must stay 100 while y becomes 0.
    grid->SetText(2, 3, QString());
    dlg->OnCellChanged(2, 3);
    EXPECT_DOUBLE_EQ(dlg->GetWorkingCopy()->GetAt(2)->x, 100.0);
    EXPECT_DOUBLE_EQ(dlg->GetWorkingCopy()->GetAt(2)->y, 0.0);
}

TEST_F(EditPolygonTest, SwitchingAppliesAndCancelKeepsWhatWasApplied) {
    Edit(5, 50, 12);
    // The answer is queued before the index changes because the question comes up inside
    // setCurrentIndex.
    boxes.QueueAnswer(IDCANCEL);
    dlg->GetCombo()->setCurrentIndex(1);
    // Refused: polygon 0 stays shown with its edit, nothing applied.
    EXPECT_EQ(dlg->GetCurrentPolygon(), 0);
    EXPECT_EQ(dlg->GetCombo()->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(dlg->GetWorkingCopy()->GetAt(4)->y, 12.0);
    EXPECT_DOUBLE_EQ(lower->GetAt(1)->y, 10.0);
    boxes.QueueAnswer(IDOK);
    dlg->GetCombo()->setCurrentIndex(1);
    // Two attempts to switch give exactly two questions, so setting the combo box back after the
    // refusal must not ask again.
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Texts()[1],
              QStringLiteral("この操作を行うと変更内容をキャンセルできなくなります。\nよろしいですか？"));
    EXPECT_EQ(dlg->GetCurrentPolygon(), 1);
    // The grid now lists the lower polygon, whose row 2 is point 1, the shared vertex. It shows 12
    // because applying the upper polygon's edit moved it here too.
    EXPECT_DOUBLE_EQ(grid->GetValue(2, 2, 0), 12.0);
    // An edit of the lower polygon is dropped by Cancel; the applied one stays.
    Edit(4, 100, -5);
    // The edit being dropped is row 4 of the lower polygon, point 3 at (100,0), so the expected
    // ring still has y 0 there and keeps the applied 12 at point 1.
    dlg->reject();
    ExpectPoints(lower, {{0, 10}, {50, 12}, {100, 10}, {100, 0}, {0, 0}}, "lower");
    EXPECT_DOUBLE_EQ(line->GetAt(1)->y, 12.0);
}

TEST_F(EditPolygonTest, CancelChangesNothing) {
    Edit(5, 50, 12);
    dlg->reject();
    ExpectPoints(upper, {{0, 20}, {50, 20}, {100, 20}, {100, 10}, {50, 10}, {0, 10}}, "upper");
    ExpectPoints(line, {{0, 10}, {50, 10}, {100, 10}}, "stratum line");
    // The frame must not be told of a change either, as nothing reached the site.
    EXPECT_FALSE(frame.bModified);
}

} // namespace
