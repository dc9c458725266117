// The single-arc slip surface of a centre and radius against the ground, and the arc dialog's refusals.
#include "InputFixture.h"

#include "InputArcTypeDlg.h"

#include <cmath>

namespace {

using Pts = std::vector<CDPoint>;
// Marks an expected point that the loop checks only for lying on the circle and below its centre.
// The exact comparison with it holds because the same constant is copied, not computed.
constexpr double N_A = 1.0e30; // a point on the circle whose place the test does not fix

// Drives the arc dialog without showing it: shapes and circle are set by hand, and the built slide
// face is checked point by point.
class SingleArcTest : public InputFixture {
protected:
    // Passes slide face 0 and the new ground to the dialog, then owns whatever BuildSingleArc
    // returns. A null result means that no slip surface could be built, so a caller must test it
    // before use.
    std::unique_ptr<CSpSlideFace> Build(const Pts& ground, double x, double y, double r) {
        CShape* topo = SetPoints(SHAPE_TOPOGRAPH, ground);
        CInputArcTypeDlg dlg;
        dlg.SetShapes(static_cast<CSpSlideFace*>(List()->GetShape(SHAPE_SLIDEFACE, 0)), topo);
        dlg.SetCircle(x, y, r);
        return std::unique_ptr<CSpSlideFace>(dlg.BuildSingleArc());
    }
};

TEST_F(SingleArcTest, CirclesAgainstTheGround) {
    // The ground falls from (-10, 10) to (20, -10), a slope of -2/3, so at x = 50/13 it is at y =
    // 10/13. That point lies on the circle about (0, 10): 3.846² + 9.231² = 100. The third case is
    // the mirror image and shares the value.
    const double c = 10.0 - 20.0 / 3.0 * (50.0 / 13.0 + 10.0) / 10.0; // y of the far crossing below
    struct Case {
        const char* name;
        Pts ground;
        double x, y, r;
        Pts expected;
        int arcPoint; // the point with style 1
    };
    // In the first case the ground is 5 below the centre, so the crossings are at x = ±√(100 - 25)
    // and the bottom is at 15 - 10 = 5. In the last case the circle tops out at 60 under ground at
    // 100, so vertical sides rise from x = ±10 and the arc starts at point 1 instead of 0.
    const std::vector<Case> cases = {
        {"crossing the ground twice",
         {{-50, 10}, {50, 10}},
         0,
         15,
         10,
         {{-std::sqrt(75.0), 10}, {0, 5}, {std::sqrt(75.0), 10}},
         0},
        {"left end on a ground vertex",
         {{-30, 10}, {-10, 10}, {20, -10}, {40, -10}},
         0,
         10,
         10,
         {{-10, 10}, {N_A, N_A}, {50.0 / 13.0, c}},
         0},
        {"right end on a ground vertex",
         {{-40, -10}, {-20, -10}, {10, 10}, {30, 10}},
         0,
         10,
         10,
         {{-50.0 / 13.0, c}, {N_A, N_A}, {10, 10}},
         0},
        {"wholly below the ground",
         {{-50, 100}, {50, 100}},
         0,
         50,
         10,
         {{-10, 100}, {-10, 50}, {0, 40}, {10, 50}, {10, 100}},
         1},
    };
    for (const Case& k : cases) {
        auto slide = Build(k.ground, k.x, k.y, k.r);
        ASSERT_TRUE(slide) << k.name;
        // A fatal check, because the loops below index the expected points by the slide face's own
        // size.
        ASSERT_EQ(static_cast<int>(k.expected.size()), slide->GetSize()) << k.name;
        for (int i = 0; i < slide->GetSize(); ++i) {
            const CDPoint* p = slide->GetAt(i);
            // Every point lies on the circle or, at the ends, on the ground above it.
            if (k.expected[i].x == N_A) {
                EXPECT_NEAR(k.r, std::hypot(p->x - k.x, p->y - k.y), 1e-6) << k.name << " point " << i;
                // The circle check alone would also accept a point on the upper half; the slip
                // surface has to follow the lower one.
                EXPECT_LT(p->y, k.y) << k.name << " point " << i;
                continue;
            }
            EXPECT_NEAR(k.expected[i].x, p->x, 1e-6) << k.name << " point " << i;
            EXPECT_NEAR(k.expected[i].y, p->y, 1e-6) << k.name << " point " << i;
        }
        for (int i = 0; i < slide->GetSize(); ++i)
            EXPECT_EQ(i == k.arcPoint ? 1u : 0u, slide->GetStyle(i)) << k.name << " style " << i;
        EXPECT_EQ(slide->GetSize(), static_cast<int>(slide->ValidPoints().size()));
        double ox, oy, orad;
        // The centre and radius must come back exactly as entered, hence the comparison without a
        // tolerance.
        slide->GetOR(ox, oy, orad);
        EXPECT_EQ(k.x, ox);
        EXPECT_EQ(k.y, oy);
        EXPECT_EQ(k.r, orad);
    }
}

TEST_F(SingleArcTest, ACircleThatMissesTheGroundIsRefused) {
    // The lowest point of the circle is at 50 - 10 = 40, well above the ground at 0.
    EXPECT_FALSE(Build({{-50, 0}, {50, 0}}, 0, 50, 10));
    // Ground above one end only and no crossing on the other side.
    EXPECT_FALSE(Build({{-50, 100}, {-5, 100}}, 0, 50, 10));

    // The dialog says so and stays open.
    CShape* topo = SetPoints(SHAPE_TOPOGRAPH, {{-50, 0}, {50, 0}});
    CInputArcTypeDlg dlg;
    dlg.SetShapes(static_cast<CSpSlideFace*>(List()->GetShape(SHAPE_SLIDEFACE, 0)), topo);
    dlg.SetCircle(0, 50, 10);
    dlg.OnSingleArc();
    EXPECT_EQ(QStringList{QStringLiteral("すべり面が作成できません。\n入力値を確認してください。")},
              boxes.Texts());
    // After a refusal the dialog must not have ended with the single-arc code as its result.
    EXPECT_NE(CInputArcTypeDlg::IDC_SINGLE_ARC, dlg.result());

    boxes.Clear();
    dlg.SetCircle(0, 50, DVK_NODATA); // radius left empty
    dlg.OnSingleArc();
    EXPECT_EQ(QStringList{QStringLiteral("項目を入力してください。")}, boxes.Texts());

    boxes.Clear();
    // No shapes are set here, while the circle is complete, so the missing ground is the one
    // reason left for the refusal.
    CInputArcTypeDlg noGround;
    noGround.SetCircle(0, 50, 10);
    noGround.OnSingleArc();
    EXPECT_EQ(QStringList{QStringLiteral("地形がないため、すべり面を作成できません。")}, boxes.Texts());
}

TEST_F(SingleArcTest, ThreePointReplacementOnlyForTangentArcsWithAnEnd) {
    auto* slide =
        static_cast<CSpSlideFace*>(SetPoints(SHAPE_SLIDEFACE, {{0, 10}, {10, 0}, {20, 0}, {30, 10}}));
    struct Case {
        int style, point;
        bool can;
    };
    // Styles 2 and 5 pass at points that have a successor. Point 3 is the last of four, so no
    // point follows it to end an arc.
    for (const Case& c :
         std::vector<Case>{{0, 0, false}, {1, 0, false}, {2, 0, true}, {5, 2, true}, {3, 3, false}}) {
        CInputArcTypeDlg dlg;
        dlg.SetShapes(slide, nullptr);
        dlg.SetSegment(c.style, c.point);
        EXPECT_EQ(c.can, dlg.CanReplaceByThreePoints()) << c.style << " at " << c.point;
    }
}

} // namespace
