// The section view: drawing at transformed coordinates, grid, mouse modes, zoom and pan arithmetic,
// context menu, screen print and the section-picture window.
#include "FrameFixture.h"
#include "ArcCase.h"
#include "SectionFixture.h"
#include "SectionGrid.h"
#include "SectionPict.h"
#include "SectionPictWnd.h"
#include "SliceList.h"
#include "SlipSurface.h"
#include "RepeatList.h"
#include "Taisakukou.h"
#include "ViewPointPick.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtMath>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

namespace {
bool ColourNear(const QImage& img, QPoint p, QColor c, int r = 1) {
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && img.pixelColor(q) == c)
                return true;
        }
    return false;
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent ev(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QCoreApplication::sendEvent(w, &ev);
}

void Click(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, mods);
    SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, mods);
}

void Wheel(QWidget* w, QPoint pos, int delta) {
    QWheelEvent ev(QPointF(pos), w->mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &ev);
}

// A view of the fixture's case on its own, painted once.
struct StandaloneView {
    SectionSite s;
    CDVKwinDoc doc;
    std::unique_ptr<CDVKwinView> view;
    explicit StandaloneView(QSize size = QSize(600, 400)) {
        doc.SetObjects(s.cs.get(), nullptr, nullptr, nullptr);
        doc.SetCaseName(QStringLiteral("ケース1"));
        view = std::make_unique<CDVKwinView>(*s.testSite, &doc);
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
    }
    QImage Grab() { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QPoint Dev(double x, double y) { return view->GetViewInf().LPtoDP(CDPoint(x, y)); }
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Drawing

TEST(SectionViewDrawing, ShapesAndGridLandWhereTheTransformSays) {
    StandaloneView v;
    const QImage img = v.Grab();
    const ViewInf& T = v.view->GetViewInf();
    ASSERT_FALSE(T.m_bFixScale);
    EXPECT_EQ(T.m_szDraw, v.view->viewport()->size());
    EXPECT_EQ(img.pixelColor(v.Dev(60, 33)), QColor(255, 255, 0));  // upper stratum
    EXPECT_EQ(img.pixelColor(v.Dev(30, 19)), QColor(0, 255, 255));  // lower stratum
    EXPECT_TRUE(ColourNear(img, v.Dev(25, 25), QColor(0, 0, 0)));   // topography
    EXPECT_TRUE(ColourNear(img, v.Dev(22, 23), QColor(0, 0, 255))); // water level
    std::unique_ptr<CSlideDrawObj> obj(v.s.face->CreateDrawObj());
    EXPECT_TRUE(ColourNear(img, v.Dev(obj->GetFirstArc()->GetMid(0.3).x, obj->GetFirstArc()->GetMid(0.3).y),
                           QColor(255, 0, 0))); // slip arc
    // grid mode 2: dotted lines at multiples of 10 above the ground, frame round the drawing area
    const QColor grid(200, 200, 200);
    bool onLine = false;
    for (double y = 36.5; y < 39.5; y += 0.1)
        onLine = onLine || ColourNear(img, v.Dev(40, y), grid, 0);
    EXPECT_TRUE(onLine);
    EXPECT_TRUE(ColourNear(img, v.Dev(15, 30), grid));
    EXPECT_TRUE(ColourNear(img, v.Dev(75, 39), grid));
    EXPECT_FALSE(ColourNear(img, v.Dev(45, 39), grid, 2)); // between the lines x = 40 and 50
}

TEST(SectionViewDrawing, DisplayedCountermeasureWorksDrawTheSectionThemselves) {
    StandaloneView v;
    CTaisakukou works;
    v.doc.SetObjects(v.s.cs.get(), nullptr, nullptr, &works);
    works.State().SetDisplay(true);
    QImage img = v.Grab();
    EXPECT_EQ(img.pixelColor(v.Dev(60, 33)), QColor(Qt::white));        // the works hold no section yet
    EXPECT_TRUE(ColourNear(img, v.Dev(15, 30), QColor(200, 200, 200))); // the grid stays
    works.m_pConditionList = v.s.site.get();
    works.m_pDocCase = v.s.cs.get();
    img = v.Grab();
    EXPECT_EQ(img.pixelColor(v.Dev(60, 33)), QColor(255, 255, 0));
    v.doc.SetObjects(v.s.cs.get(), nullptr, nullptr, nullptr);
}

TEST(SectionViewDrawing, SlicesAreBuiltOnlyWhenShownAndDrawnThroughTheViewsTransform) {
    StandaloneView v;

    // the ground and one stratum of the fixture, cut by a circle through (28.4, 25) and (69, 35)
    CCalcSection section;
    std::vector<dvkcalc::CDPoint2> ground{{20, 25}, {30, 25}, {50, 35}, {70, 35}};
    section.SetGround(ground);
    CCalcStratum soil;
    soil.aPolygon = ground;
    soil.aPolygon.push_back({70, 17});
    soil.aPolygon.push_back({20, 17});
    soil.dGammaT = 18, soil.dGammaSat = 19, soil.dC = 10, soil.dPhi = 30;
    section.AddStratum(soil);
    section.Prepare();
    const CCalcSlipSurface slip = CCalcSlipSurface::Circle(45, 45, 26);
    int builds = 0;
    CDVKwinView::SetSliceBuilder([&](CSliceList& list, CCase* pCase, CConditionList*) {
        ++builds;
        EXPECT_EQ(pCase, v.s.cs.get());
        return list.SetSliceArray(section, slip, CCalcParams());
    });
    const QImage without = v.Grab();
    EXPECT_EQ(builds, 0); // slices off: no list is built
    v.view->GetShowInfo().flags[0] = 1;
    const QImage with = v.Grab();
    EXPECT_EQ(builds, 1);
    with.save(QStringLiteral(DVK_BINARY_DIR "/section_slices.png"));
    int green = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            green += with.pixelColor(x, y) != without.pixelColor(x, y) ? 1 : 0;
    EXPECT_GT(green, 100);
    EXPECT_NE(with.pixelColor(v.Dev(45, 19.5)), without.pixelColor(v.Dev(45, 19.5)));
    CDVKwinView::SetSliceBuilder(nullptr);
}

TEST(SectionGrid, ValuesFollowTheSpacingFromTheFirstMultipleNotBelowTheMinimum) {
    struct Row {
        double min, spacing, end;
        bool inclusive;
        std::vector<double> want;
    };
    const Row rows[] = {
        {15, 10, 40, true, {20, 30, 40}},          // lines stop at the maximum itself
        {15, 10, 40 + 0.5, false, {20, 30, 40}},   // labels up to the last below max + 0.5
        {15, 10, 39.6 + 0.5, false, {20, 30, 40}}, // a label just past the maximum
        {-7, 5, 3, true, {-5, 0}},                 // negative minimum
        {20, 10, 40, true, {20, 30, 40}},          // the minimum on a multiple
    };
    for (const Row& r : rows) {
        std::vector<double> got;
        ForEachGridValue(r.min, r.spacing, r.end, r.inclusive, [&](double v) { got.push_back(v); });
        EXPECT_EQ(got, r.want) << r.min << " " << r.spacing << " " << r.end;
    }
}

TEST(SectionGrid, ModesTicksFrameAndSuppressedGrid) {
    ViewInf T;
    T.SetExtents(0, 100, 0, 50);
    T.m_szDraw = QSize(500, 300);
    T.CalcScale();
    auto draw = [&T](SSectionGrid g) {
        QImage img(500, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        DrawSectionGrid(&p, T, g);
        return img;
    };
    const QColor c(200, 200, 200);
    SSectionGrid g{1, 10, 10, 20, 20};
    QImage img = draw(g);
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(50, -0.25)), c));  // tick below the bottom edge
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(-0.25, 20)), c));  // tick left of the left edge
    EXPECT_FALSE(ColourNear(img, T.LPtoDP(CDPoint(50, 25)), c, 2)); // no line inside
    EXPECT_FALSE(ColourNear(img, T.LPtoDP(CDPoint(70, 50)), c, 2)); // mode 1: no top edge
    // y labels every 20 m: a label 12 pixels high ends 3 pixels left of (x min - 0.5, y), centred on
    // it; its box is measured with the metrics of the font the labels get on this machine
    QFont labelFont(QStringLiteral("MS Gothic"));
    labelFont.setStyleHint(QFont::Monospace);
    labelFont.setFixedPitch(true);
    labelFont.setPixelSize(12);
    const QFontMetricsF fm(labelFont);
    auto inkOfLabel = [&img, &fm](QPoint p, const QString& text) {
        const QRectF box(p.x() - 3 - fm.horizontalAdvance(text), p.y() - fm.height() / 2,
                         fm.horizontalAdvance(text), fm.height());
        int n = 0;
        for (int x = qFloor(box.left()); x <= qCeil(box.right()); ++x)
            for (int y = qFloor(box.top()); y <= qCeil(box.bottom()); ++y)
                n += img.rect().contains(x, y) && img.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        return n;
    };
    EXPECT_GT(inkOfLabel(T.LPtoDP(CDPoint(-0.5, 40)), QStringLiteral("40")), 5);
    EXPECT_EQ(inkOfLabel(T.LPtoDP(CDPoint(-0.5, 30)), QStringLiteral("30")), 0);
    g.nMode = 2;
    img = draw(g);
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(50, 25)), c)); // grid line
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(75, 50)), c)); // top edge of the closed frame
    for (SSectionGrid off :
         {SSectionGrid{0, 10, 10, 20, 20}, SSectionGrid{2, 10, 10, 0, 20}, SSectionGrid{2, -1, 10, 20, 20}}) {
        img = draw(off);
        QImage white(500, 300, QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(img, white);
    }
    // paper: darker colour
    T.m_bPaper = 1;
    img = draw(g);
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(50, 25)), QColor(64, 64, 64)));
}

// A repeated-arc case on the fixture: a centre range 30..50 x 35..39 (pitch 5 x 2, radii 12..20), a
// pass line from (24,30) to (30,34) and, when asked, a result mesh over the range whose typical Fs
// grows with x (1.003 + 0.002 (x - 30)), so that its contours 1.01 .. 1.04 are the vertical lines
// x = 33.5, 38.5, 43.5 and 48.5.
struct ArcSettingsView : StandaloneView {
    CRepeatList list;
    CArcCase arc;
    int range = -1;
    explicit ArcSettingsView(bool results) {
        arc.Init(&list);
        list.SetActiveArcCase(&arc);
        range = list.AddArc(0);
        arc.Add(CArcSet::kindArc);
        CArcSetRadius* r = list.GetArcSet(range);
        r->m_dXs = 30, r->m_dXe = 50, r->m_dXp = 5;
        r->m_dYs = 35, r->m_dYe = 39, r->m_dYp = 2;
        r->m_dRs = 12, r->m_dRe = 20, r->m_dRp = 1;
        arc.SetActive(CArcSet::kindArc, range, TRUE);
        CArcNotLine* pass =
            static_cast<CArcNotLine*>(list.GetSettingObjectPtr(CArcSet::kindPassLine, list.AddPassLine()));
        pass->m_ptStart = {24, 30};
        pass->m_ptEnd = {30, 34};
        arc.Add(CArcSet::kindPassLine);
        arc.SetActive(CArcSet::kindPassLine, 0, TRUE);
        if (results) {
            GridOutcome g;
            g.arcSpec = r->ToSpec();
            g.nx = 5, g.ny = 3;
            for (int iy = 0; iy < 3; ++iy)
                for (int ix = 0; ix < 5; ++ix) {
                    CentreResult c;
                    c.x = 30 + 5 * ix, c.y = 35 + 2 * iy;
                    SearchArcResult a;
                    a.circle = {c.x, c.y, 15};
                    a.v.fs = 1.003 + 0.002 * (c.x - 30);
                    c.arcs.push_back(a);
                    g.centres.push_back(c);
                }
            arc.SetResultMesh(CRepMesh::FromGrid(g, 0, false));
        }
        doc.SetObjects(s.cs.get(), &arc, nullptr, nullptr);
        s.cs->m_bRepeatCase = 1;
    }
    // The viewport pixel of a world point as the last paint drew it.
    QPoint Pixel(double x, double y) {
        return view->GetViewInf().WorldToDevice().map(QPointF(x, y)).toPoint() - view->GetScrollPosition();
    }
};

TEST(SectionViewDrawing, CentreRangePassLineAndContoursLandOnTheirPixelsAtTwoZooms) {
    ArcSettingsView v(true);
    const QColor blue(0, 0, 255), green(0, 160, 0), orange(230, 120, 0);
    auto check = [&](const char* zoom) {
        const QImage img = v.Grab();
        img.save(QStringLiteral(DVK_BINARY_DIR "/section_arcs_%1.png").arg(QLatin1String(zoom)));
        const struct {
            double x, y;
            QColor c;
        } rows[] = {
            {31.5, 39, blue},   {46.5, 35, blue},     {30, 36, blue},     {50, 38, blue}, // range outline
            {27, 32, green},    {25.5, 31, green},                                        // pass line
            {33.5, 36, orange}, {38.5, 37.6, orange}, {43.5, 38, orange}, {48.5, 35.6, orange}, // contours
        };
        for (const auto& r : rows) {
            const QPoint p = v.Pixel(r.x, r.y);
            ASSERT_TRUE(img.rect().contains(p)) << zoom << " " << r.x << "," << r.y;
            EXPECT_TRUE(ColourNear(img, p, r.c)) << zoom << " " << r.x << "," << r.y;
        }
        // between the contours and off the pass line there is none of their colours
        EXPECT_FALSE(ColourNear(img, v.Pixel(36, 36), orange)) << zoom;
        EXPECT_FALSE(ColourNear(img, v.Pixel(27, 30), green)) << zoom;
    };
    check("fit");
    const double fitScale = v.view->GetViewInf().m_dScale;
    v.view->OnZoomIn();
    Click(v.view->viewport(), v.Pixel(40, 30));
    ASSERT_DOUBLE_EQ(v.view->GetViewInf().m_dScale, 2 * fitScale);
    ASSERT_NE(v.view->GetScrollPosition(), QPoint());
    check("zoomed");
}

TEST(SectionViewPrint, RepeatedArcSettingsAndContoursReachThePaper) {
    ArcSettingsView v(true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("arcs.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        ASSERT_TRUE(v.view->PrintSection(&writer));
    }
    QProcess proc;
    proc.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf,
                dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(proc.waitForFinished(30000));
    QImage page(dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(page.isNull());
    page.save(QStringLiteral(DVK_BINARY_DIR "/section_arcs_print.png"));
    // the drawing area (60 x 25 m about (45, 27.5)) spans the page less its margins (about 10 to
    // 15 mm: the boxes below allow for either)
    const double ppm = page.width() * (272.0 / 297.0) / 60.0;
    auto px = [&](double x, double y) {
        return QPointF(page.width() / 2.0 + (x - 45) * ppm, page.height() / 2.0 - (y - 27.5) * ppm);
    };
    auto count = [&](const QRectF& box, auto is) {
        int n = 0;
        for (int y = int(box.top()); y <= int(box.bottom()); ++y)
            for (int x = int(box.left()); x <= int(box.right()); ++x)
                n += page.rect().contains(x, y) && is(page.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // lines are thin on paper: their colours come antialiased
    auto blue = [](QColor c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 60; };
    auto orange = [](QColor c) {
        return c.red() > c.blue() + 60 && c.green() > c.blue() + 20 && c.red() > c.green() + 30;
    };
    auto green = [](QColor c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; };
    // the range's top edge, the contour x = 38.5 and the pass line's middle, each in a small box
    EXPECT_GT(count(QRectF(px(32, 39) - QPointF(0, 8), px(36, 39) + QPointF(0, 8)), blue), 5);
    EXPECT_GT(count(QRectF(px(38.5, 36.5) - QPointF(6, 0), px(38.5, 35.5) + QPointF(6, 0)), orange), 3);
    EXPECT_GT(count(QRectF(px(27, 32) - QPointF(8, 8), px(27, 32) + QPointF(8, 8)), green), 2);
    // and nothing of them where the drawing has none
    EXPECT_EQ(count(QRectF(px(36, 36.5) - QPointF(3, 0), px(36, 35.5) + QPointF(3, 0)), orange), 0);
}

TEST(SectionViewMouse, DraggingARangeCornerMovesItByTheDraggedDistanceAndShiftSnaps) {
    ArcSettingsView v(false);
    QWidget* vp = v.view->viewport();
    CArcSetRadius* r = v.list.GetArcSet(v.range);
    v.list.BeginRangeEdit(CArcSet::kindArc, v.range);
    v.Grab();
    const double scale = v.view->GetViewInf().m_dScale;

    // the upper right corner, 27 pixels right and 18 up: Xe and Ye move by that distance
    const QPoint from = v.Pixel(50, 39) + QPoint(2, -1); // a grab near the corner is enough
    SendMouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, from + QPoint(10, -5), Qt::NoButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, from + QPoint(27, -18), Qt::NoButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, from + QPoint(27, -18), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(r->m_dXe, 50 + 27 / scale, 1e-9);
    EXPECT_NEAR(r->m_dYe, 39 + 18 / scale, 1e-9);
    EXPECT_EQ(r->m_dXs, 30);
    EXPECT_EQ(r->m_dYs, 35);
    EXPECT_FALSE(v.view->IsPanning());

    // with Shift the lower left corner lands on the ground point (30,25) exactly
    v.Grab();
    SendMouse(vp, QEvent::MouseButtonPress, v.Pixel(30, 35), Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, v.Pixel(30.4, 25.3), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(vp, QEvent::MouseButtonRelease, v.Pixel(30.4, 25.3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(r->m_dXs, 30);
    EXPECT_EQ(r->m_dYs, 25);

    // a corner dragged past the opposite one keeps the starts before the ends
    v.Grab();
    const double xe = r->m_dXe;
    SendMouse(vp, QEvent::MouseButtonPress, v.Pixel(xe, 25), Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, v.Pixel(20, 25), Qt::NoButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, v.Pixel(20, 25), Qt::LeftButton, Qt::NoButton);
    EXPECT_LT(r->m_dXs, r->m_dXe);
    EXPECT_NEAR(r->m_dXe, 30, 1e-9);

    // a press away from every handle changes nothing and does not pan
    const double before[] = {r->m_dXs, r->m_dXe, r->m_dYs, r->m_dYe};
    Click(vp, v.Pixel(60, 20));
    EXPECT_EQ((std::vector<double>{r->m_dXs, r->m_dXe, r->m_dYs, r->m_dYe}),
              std::vector<double>(std::begin(before), std::end(before)));
    EXPECT_FALSE(v.view->IsPanning());

    // the pass line's end is dragged the same way once it is the edited setting
    v.list.BeginRangeEdit(CArcSet::kindPassLine, 0);
    auto* pass = static_cast<CArcNotLine*>(v.list.GetSettingObjectPtr(CArcSet::kindPassLine, 0));
    v.Grab();
    SendMouse(vp, QEvent::MouseButtonPress, v.Pixel(30, 34), Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, v.Pixel(30, 34) + QPoint(9, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, v.Pixel(30, 34) + QPoint(9, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(pass->m_ptEnd.x, 30 + 9 / scale, 1e-9);
    EXPECT_NEAR(pass->m_ptStart.x, 24, 1e-12);

    // a right-click ends the editing; a press then pans again
    QContextMenuEvent menu(QContextMenuEvent::Mouse, v.Pixel(60, 20));
    QCoreApplication::sendEvent(vp, &menu);
    EXPECT_FALSE(v.list.m_bRangeEditing);
    SendMouse(vp, QEvent::MouseButtonPress, v.Pixel(60, 20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(v.view->IsPanning());
    SendMouse(vp, QEvent::MouseButtonRelease, v.Pixel(60, 20), Qt::LeftButton, Qt::NoButton);
}

TEST(SectionViewMouse, AWaitingDialogTakesThePickedPointRoundedOrSnapped) {
    StandaloneView v;
    QWidget* vp = v.view->viewport();
    bool waiting = true;
    std::vector<std::pair<double, double>> got;
    int owner = 0;
    ViewPointPick::Register(
        &owner, [&] { return waiting; },
        [&](double x, double y) {
            got.push_back({x, y});
            return true;
        });
    const QPoint at = v.Dev(41.23456, 28.76543);
    Click(vp, at);
    ASSERT_EQ(got.size(), 1u);
    const CDPoint rounded = CDVKwinView::RoundPoint(v.view->GetViewInf().DPtoLP(at));
    EXPECT_EQ(got[0], std::make_pair(rounded.x, rounded.y));
    EXPECT_FALSE(v.view->IsPanning());
    Click(vp, v.Dev(50.2, 35.3), Qt::ShiftModifier); // snaps to the ground point
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], std::make_pair(50.0, 35.0));
    // a dialog that does not wait leaves the click to the view
    waiting = false;
    Click(vp, at);
    EXPECT_EQ(got.size(), 2u);
    ViewPointPick::Unregister(&owner);
}

TEST(SectionViewDrawing, ScreenshotForReview) {
    StandaloneView v(QSize(800, 480));
    const QString out = QStringLiteral(DVK_BINARY_DIR "/section_view.png");
    EXPECT_TRUE(v.Grab().save(out));
}

// ---------------------------------------------------------------------------------------------
// Points, status text

TEST(SectionViewPoints, RoundingTowardZeroAfterAddingHalfAThousandth) {
    const std::pair<double, double> rows[] = {{1.2344, 1.234}, {1.2345, 1.235}, {-1.2346, -1.234},
                                              {-0.0004, 0.0},  {12.0, 12.0},    {-3.9999, -3.999}};
    for (auto [in, want] : rows)
        EXPECT_DOUBLE_EQ(CDVKwinView::RoundPoint(CDPoint(in, in)).x, want) << in;
    EXPECT_EQ(CDVKwinView::CoordText(CDPoint(1.5, -2)), QStringLiteral("(X , Y) = (   1.500 ,   -2.000)"));
    EXPECT_EQ(CDVKwinView::CoordText(CDPoint(-123456789.25, 0)), // wider than the field: no cut
              QStringLiteral("(X , Y) = (-123456789.250 ,    0.000)"));
}

// The view in a case window of the main frame, showing the fixture's case.
class SectionViewFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto d = std::make_unique<CDVKwinDoc>();
        doc = d.get();
        doc->SetObjects(s.cs.get(), nullptr, nullptr, nullptr);
        doc->SetCaseName(QStringLiteral("ケース1"));
        frame->AddCaseDocument(std::move(d));
        QCoreApplication::processEvents();
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        vp = view->viewport();
        vp->repaint();
    }
    QPoint Dev(double x, double y) { return view->GetViewInf().LPtoDP(CDPoint(x, y)); }
    CDPoint World(QPoint p) {
        ViewInf T = view->GetViewInf();
        T.m_ptScroll = view->GetScrollPosition();
        return T.DPtoLP(p);
    }

    SectionSite s;
    CDVKwinDoc* doc = nullptr;
    CDVKwinView* view = nullptr;
    QWidget* vp = nullptr;
};

TEST_F(SectionViewFrameTest, PointInputRoundsOrSnapsAndMarksTheSiteModified) {
    g_bMouseInput = 1;
    const QPoint p = Dev(40.3, 38.1);
    Click(vp, p);
    EXPECT_TRUE(modified); // the frame's handler of the picked point
    const CDPoint expected = CDVKwinView::RoundPoint(World(p));

    // The input bar's part: the point goes into the editable shape at the current index.
    std::vector<CDPoint> picked;
    frame->SetMessageHandler(UWM_INPUT_POINT, [&](WPARAM w, LPARAM) -> LRESULT {
        const CDPoint pt = *reinterpret_cast<CDPoint*>(w);
        picked.push_back(pt);
        CShape* shape = s.site->GetEditableShape(-1);
        const int n = s.site->GetEditablePointId();
        if (shape->GetAt(n))
            shape->SetAt(n, new CDPoint(pt));
        else
            shape->Add(new CDPoint(pt));
        s.site->SetEditablePointId(n + 1);
        return 0;
    });
    s.site->SetEditable(SHAPE_WATERLEVEL, 0);
    s.site->SetEditablePointId(2);
    Click(vp, p);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_DOUBLE_EQ(picked[0].x, expected.x);
    EXPECT_DOUBLE_EQ(picked[0].y, expected.y);
    CShape* water = s.site->GetShape(SHAPE_WATERLEVEL, 0);
    ASSERT_EQ(water->GetSize(), 3); // appended as the third point
    EXPECT_DOUBLE_EQ(water->GetAt(2)->x, expected.x);

    // The editable shape previews the mouse point.
    SendMouse(vp, QEvent::MouseMove, Dev(60, 38), Qt::NoButton, Qt::NoButton);
    CDPoint to;
    ASSERT_TRUE(view->GetRubberBand(&to));
    EXPECT_NEAR(to.x, 60, 0.2);
    EXPECT_EQ(frame->GetPaneText(2), CDVKwinView::CoordText(World(Dev(60, 38))));

    // Shift snaps to the nearest existing point (here the topography's (50, 35)); moving point 0.
    s.site->SetEditablePointId(0);
    Click(vp, Dev(50.4, 35.3), Qt::ShiftModifier);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_DOUBLE_EQ(picked[1].x, 50.0);
    EXPECT_DOUBLE_EQ(picked[1].y, 35.0);
    EXPECT_DOUBLE_EQ(water->GetAt(0)->x, 50.0); // point 0 moved
    EXPECT_EQ(water->GetSize(), 3);

    // the preview is painted by the shape from the editable point (here point 1, (70, 23)) to the mouse
    SendMouse(vp, QEvent::MouseMove, Dev(60, 38), Qt::NoButton, Qt::NoButton);
    const QImage img = vp->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int blue = 0;
    for (double t = 0.80; t < 1.0; t += 0.01)
        blue += ColourNear(img, Dev(70 - 10 * t, 23 + 15 * t), QColor(0, 0, 255)) ? 1 : 0;
    EXPECT_GT(blue, 5);
    g_bMouseInput = 0;
    EXPECT_FALSE(view->GetRubberBand(nullptr));
}

TEST_F(SectionViewFrameTest, ScreenshotInTheMainFrame) {
    SendMouse(vp, QEvent::MouseMove, Dev(40, 30), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(frame->grab().save(QStringLiteral(DVK_BINARY_DIR "/section_frame.png")));
}

TEST_F(SectionViewFrameTest, ClickOutsidePointInputActivatesTheStratumAndPans) {
    CShapeArray* polys = s.topo->GetPolyArray();
    polys->SetActive(-1);
    const QPoint p = Dev(30, 19); // lower stratum
    SendMouse(vp, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(polys->GetActive(), 1);
    EXPECT_TRUE(view->IsPanning());
    EXPECT_FALSE(modified);
    SendMouse(vp, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->IsPanning());
}

TEST_F(SectionViewFrameTest, LoupeZoomFitAndPanArithmetic) {
    const QSize client = vp->size();
    const double s0 = view->GetViewInf().m_dScale;
    ASSERT_GT(s0, 0.0);
    // the wheel outside the loupe changes nothing
    Wheel(vp, QPoint(10, 10), 120);
    EXPECT_EQ(view->GetScrollPosition(), QPoint());
    EXPECT_DOUBLE_EQ(view->GetLoupeFactor(), 4.0);

    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_ZOOM_IN));
    EXPECT_TRUE(view->IsLoupe());
    EXPECT_EQ(frame->CommandState(ID_VIEW_ZOOM_IN).m_nCheck, 1);
    SendMouse(vp, QEvent::MouseMove, QPoint(200, 150), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view->GetLoupeRect(), QRect(QPoint(200 - client.width() / 4, 150 - client.height() / 4),
                                          QPoint(200 + client.width() / 4, 150 + client.height() / 4)));
    // wheel in the loupe: factor x (1 + delta / 1000), within 2 and 20
    Wheel(vp, QPoint(200, 150), 120);
    EXPECT_DOUBLE_EQ(view->GetLoupeFactor(), 4.0 * 1.12);
    for (int i = 0; i < 40; ++i)
        Wheel(vp, QPoint(200, 150), 240);
    EXPECT_DOUBLE_EQ(view->GetLoupeFactor(), 20.0);
    for (int i = 0; i < 40; ++i)
        Wheel(vp, QPoint(200, 150), -240);
    EXPECT_DOUBLE_EQ(view->GetLoupeFactor(), 2.0);
    frame->ExecuteCommand(ID_VIEW_ZOOM_IN); // factor 4 again

    const QPoint click(client.width() / 2, client.height() / 2);
    const QPoint corner = click - QPoint(client.width() / 4, client.height() / 4);
    const CDPoint cornerWorld = World(corner);
    Click(vp, click);
    const ViewInf& T = view->GetViewInf();
    EXPECT_FALSE(view->IsLoupe());
    EXPECT_TRUE(T.m_bFixScale);
    EXPECT_DOUBLE_EQ(T.m_dScale, s0 * 2.0);
    const QSize ext(int(60 * T.m_dScale * 1.5), int(25 * T.m_dScale * 1.5));
    EXPECT_EQ(view->GetScrollExtent(), ext);
    EXPECT_EQ(T.m_nMarginX, (ext.width() - int(60 * T.m_dScale)) / 2);
    // the loupe rectangle's corner is now the window's top-left corner
    const CDPoint atOrigin = World(QPoint(0, 0));
    EXPECT_NEAR(atOrigin.x, cornerWorld.x, 1.0 / T.m_dScale);
    EXPECT_NEAR(atOrigin.y, cornerWorld.y, 1.0 / T.m_dScale);

    // fixed scale: the corner is kept as a fraction of the extent
    const QPoint scroll1 = view->GetScrollPosition();
    frame->ExecuteCommand(ID_VIEW_ZOOM_IN);
    const QPoint corner2 = QPoint(10, 10) + scroll1 - QPoint(client.width() / 4, client.height() / 4);
    Click(vp, QPoint(10, 10));
    const QSize ext2 = view->GetScrollExtent();
    const QPoint want(int(double(corner2.x()) / ext.width() * ext2.width()),
                      int(double(corner2.y()) / ext.height() * ext2.height()));
    EXPECT_EQ(view->GetScrollPosition(),
              QPoint(std::clamp(want.x(), 0, view->horizontalScrollBar()->maximum()),
                     std::clamp(want.y(), 0, view->verticalScrollBar()->maximum())));

    // pan: the grabbed point stays under the cursor
    view->horizontalScrollBar()->setValue(300);
    view->verticalScrollBar()->setValue(200);
    const CDPoint grabbed = World(QPoint(150, 100));
    SendMouse(vp, QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, QPoint(100, 80), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view->GetScrollPosition(), QPoint(350, 220));
    EXPECT_NEAR(World(QPoint(100, 80)).x, grabbed.x, 1e-9);
    SendMouse(vp, QEvent::MouseButtonRelease, QPoint(100, 80), Qt::LeftButton, Qt::NoButton);

    // zooming on until twice the larger extent passes 32000 disables the zoom-in command
    for (int i = 0; i < 10 && view->CanZoomIn(); ++i) {
        frame->ExecuteCommand(ID_VIEW_ZOOM_IN);
        Click(vp, click);
    }
    EXPECT_FALSE(view->CanZoomIn());
    EXPECT_GT(2 * std::max(view->GetScrollExtent().width(), view->GetScrollExtent().height()), 32000);
    EXPECT_FALSE(frame->CommandState(ID_VIEW_ZOOM_IN).m_bEnabled);
    EXPECT_FALSE(frame->GetCommandAction(ID_VIEW_ZOOM_IN)->isEnabled()); // the button follows at once

    // fit: no scrolling, the section back in the window
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_ZOOM_OUT));
    EXPECT_TRUE(view->CanZoomIn());
    EXPECT_FALSE(T.m_bFixScale);
    EXPECT_EQ(view->GetScrollPosition(), QPoint());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_DOUBLE_EQ(T.m_dScale, s0);

    // a right-click in the loupe only switches it off
    frame->ExecuteCommand(ID_VIEW_ZOOM_IN);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(20, 20));
    QCoreApplication::sendEvent(vp, &ev);
    EXPECT_FALSE(view->IsLoupe());
}

TEST_F(SectionViewFrameTest, ContextMenuDependsOnTheStratumAndTheCase) {
    auto texts = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    const QStringList onStratum = texts(view->CreateContextMenu(Dev(60, 33)).get());
    EXPECT_EQ(
        onStratum,
        (QStringList{QStringLiteral("マウス入力開始"), QStringLiteral("-"), QStringLiteral("地層の設定..."),
                     QStringLiteral("ケース登録変更..."), QStringLiteral("ケース順番の入れ替え"),
                     QStringLiteral("-"), QStringLiteral("ケースの新規作成 (コピー)"),
                     QStringLiteral("ケース削除"), QStringLiteral("-"), QStringLiteral("画面印刷...")}));
    g_bMouseInput = 1;
    const QStringList elsewhere = texts(view->CreateContextMenu(Dev(40, 39)).get());
    EXPECT_EQ(elsewhere.first(), QStringLiteral("マウス入力終了"));
    EXPECT_FALSE(elsewhere.contains(QStringLiteral("地層の設定...")));
    EXPECT_EQ(elsewhere.last(), QStringLiteral("イメージ ウィンドウ"));
    doc->SetInputScreen(1);
    s.topo->GetPolyArray()->SetActive(-1);
    texts(view->CreateContextMenu(Dev(30, 19)).get());
    EXPECT_EQ(s.topo->GetPolyArray()->GetActive(), 1); // the input case activates the stratum
    const QStringList input = texts(view->CreateContextMenu(Dev(40, 39)).get());
    EXPECT_FALSE(input.contains(QStringLiteral("ケース登録変更...")));
    EXPECT_EQ(input.at(1), QStringLiteral("ケース順番の入れ替え")); // no separator after the mouse item
}

TEST_F(SectionViewFrameTest, DoubleClickOnAStratumOpensItsSettingsAndNothingElsewhere) {
    int runs = 0;
    frame->SetCommandHandler(ID_STRATUM_SETTINGS, [&] {
        ++runs;
        EXPECT_EQ(view->IsStratumByDblClk(), 1);
    });
    SendMouse(vp, QEvent::MouseButtonDblClick, Dev(40, 39), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(runs, 0);
    SendMouse(vp, QEvent::MouseButtonDblClick, Dev(30, 19), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(view->IsStratumByDblClk(), 0);
}

// ---------------------------------------------------------------------------------------------
// Screen print

TEST(SectionViewPrint, PdfPageShowsTheSectionAndTheViewIsUnchanged) {
    StandaloneView v;
    // slices on, from soil values of the two strata: they follow the page mapping too
    for (int i = 0; i < 2; ++i) {
        CStratumProp* prop = v.s.site->GetStratumProp(i);
        prop->m_dGammaT = prop->m_dGammaSat = 18;
        prop->m_dC = 10, prop->m_dFai = 30;
    }
    v.view->GetShowInfo().flags[0] = 1;
    v.view->OnZoomIn();
    Click(v.view->viewport(), QPoint(300, 200));
    const ViewInf before = v.view->GetViewInf();
    const QPoint scroll = v.view->GetScrollPosition();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("screen.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        ASSERT_TRUE(v.view->PrintSection(&writer));
    }
    const ViewInf& after = v.view->GetViewInf();
    EXPECT_EQ(after.m_dScale, before.m_dScale);
    EXPECT_EQ(after.m_bFixScale, before.m_bFixScale);
    EXPECT_EQ(after.m_ptRef, before.m_ptRef);
    EXPECT_EQ(after.m_szDraw, before.m_szDraw);
    EXPECT_EQ(after.m_bPaper, 0);
    EXPECT_EQ(v.view->GetScrollPosition(), scroll);
    EXPECT_EQ(v.view->GetPrintKind(), 0);

    QProcess proc;
    proc.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0);
    QImage page(dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()); // landscape
    page.save(QStringLiteral(DVK_BINARY_DIR "/section_print.png"));
    QFile::remove(QStringLiteral(DVK_BINARY_DIR "/section_print.pdf"));
    QFile::copy(pdf, QStringLiteral(DVK_BINARY_DIR "/section_print.pdf"));
    // The drawing area (60 x 25 m) fits the page less 10 mm margins; its centre is the page centre.
    // The upper stratum (yellow) lies right of the centre and above it, the lower one (cyan) left below.
    auto count = [&page](QColor c, bool rightUpper) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y) == c &&
                    (rightUpper ? x > page.width() / 2 && y < page.height() * 0.6
                                : x < page.width() / 2 && y > page.height() / 2))
                    ++n;
        return n;
    };
    EXPECT_GT(count(QColor(255, 255, 0), true), 100);
    EXPECT_GT(count(QColor(0, 255, 255), false), 100);
    // the slices lie between the slip surface's ends, below the crest and above its lowest point:
    // the 60 m of the drawing area span the page's width less 2 x 10 mm, about the page's centre
    const double ppm = page.width() * (277.0 / 297.0) / 60.0;
    auto px = [&](double x, double y) {
        return QPointF(page.width() / 2.0 + (x - 45) * ppm, page.height() / 2.0 - (y - 27.5) * ppm);
    };
    const QRectF span = QRectF(px(28, 36), px(66, 18)).adjusted(-3, -3, 3, 3);
    int green = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.green() > 60 && c.red() < 60 && c.blue() < 60) {
                ++green;
                outside += span.contains(QPointF(x, y)) ? 0 : 1;
            }
        }
    EXPECT_GT(green, 50);
    EXPECT_EQ(outside, 0);
}

// ---------------------------------------------------------------------------------------------
// Section-picture window

TEST(SectionViewPicture, ObjectsFromTheCaseAndSettingsRoundTrip) {
    StandaloneView v;
    g_pictureSettings = SPictureSettings();
    g_pictureSettings.strPath = QStringLiteral("/nowhere/picture.png");
    g_pictureSettings.nParam1 = 60;
    g_pictureSettings.wParam2 = 1;
    const double xs[4] = {10, 80, 80, 10}, ys[4] = {45, 45, 10, 10};
    std::copy(xs, xs + 4, g_pictureSettings.x);
    std::copy(ys, ys + 4, g_pictureSettings.y);

    ASSERT_TRUE(v.view->OnCmdMsg(ID_IMAGE_WINDOW, nullptr));
    CSectionPictWnd* w = Z_SECTIONPICT_GetWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("イメージ ウィンドウ"));
    EXPECT_EQ(w->Settings(), g_pictureSettings);
    const auto& objs = w->Objects();
    // two stratum fills, the topography, the water level, the slip surface
    ASSERT_EQ(objs.size(), 5u);
    EXPECT_EQ(objs[0].kind, SPictObject::Fill);
    EXPECT_EQ(objs[0].color, QColor(255, 255, 255));
    EXPECT_EQ(objs[1].kind, SPictObject::Fill);
    EXPECT_EQ(objs[2].kind, SPictObject::Line);
    EXPECT_EQ(objs[2].width, 3);
    EXPECT_EQ(objs[2].points.size(), 4u);
    EXPECT_EQ(objs[3].color, QColor(0, 80, 255));
    EXPECT_EQ(objs[3].style, 3);
    // the face is one arc from its first point: the opening piece carries it to the last point
    std::unique_ptr<CSlideDrawObj> obj(v.s.face->CreateDrawObj());
    EXPECT_EQ(objs[4].kind, SPictObject::Line);
    EXPECT_EQ(objs[4].color, QColor(255, 0, 0));
    EXPECT_EQ(objs[4].points.size(), std::size_t(obj->GetSize()));

    // the user moves a corner; closing stores it, and the next window starts from it
    w->Settings().x[2] = 77.5;
    w->Settings().y[2] = 12.25;
    w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(Z_SECTIONPICT_GetWindow(), nullptr);
    EXPECT_EQ(g_pictureSettings.x[2], 77.5);
    EXPECT_EQ(g_pictureSettings.y[2], 12.25);
    EXPECT_EQ(g_pictureSettings.nParam1, 60);
    EXPECT_EQ(g_pictureSettings.strPath, QStringLiteral("/nowhere/picture.png"));
    v.view->OnImageWindow();
    ASSERT_TRUE(Z_SECTIONPICT_GetWindow());
    EXPECT_EQ(Z_SECTIONPICT_GetWindow()->Settings(), g_pictureSettings);
    Z_SECTIONPICT_ClosePictWindow();
    g_pictureSettings = SPictureSettings();
}

TEST(SectionViewPicture, StraightSlipSurfaceIsOneRedLineAndOnePointShapesAreSkipped) {
    StandaloneView v;
    v.s.face->SetStyle(0, 0);
    v.s.site->GetShape(SHAPE_WATERLEVEL, 0)->RemoveAt(1); // one point left
    v.s.topo->SetPolyArray(nullptr);
    v.view->OnImageWindow();
    ASSERT_TRUE(Z_SECTIONPICT_GetWindow());
    const auto& objs = Z_SECTIONPICT_GetWindow()->Objects();
    ASSERT_EQ(objs.size(), 2u); // the topography and the slip surface
    EXPECT_EQ(objs[1].kind, SPictObject::Line);
    EXPECT_EQ(objs[1].color, QColor(255, 0, 0));
    EXPECT_EQ(objs[1].points.size(), 3u);

    // a straight segment, then an arc to the last point: a line, then an arc piece; nothing after it
    v.s.face->InsertAt(0, new CDPoint(24, 25));
    v.s.face->SetStyle(0, 0);
    v.s.face->SetStyle(1, 1);
    v.view->OnImageWindow();
    const auto& objs2 = Z_SECTIONPICT_GetWindow()->Objects();
    ASSERT_EQ(objs2.size(), 3u);
    EXPECT_EQ(objs2[1].kind, SPictObject::Line);
    EXPECT_EQ(objs2[1].points, (std::vector<QPointF>{QPointF(24, 25), QPointF(28, 25)}));
    EXPECT_EQ(objs2[2].kind, SPictObject::Arc);
    EXPECT_EQ(objs2[2].points.front(), QPointF(28, 25));
    EXPECT_EQ(objs2[2].points.back(), QPointF(66, 35));
    Z_SECTIONPICT_ClosePictWindow();
}

TEST(SectionViewPicture, RepeatedArcCaseAddsItsShownComputedArcs) {
    StandaloneView v;
    CArcCase arcs;
    v.doc.SetObjects(v.s.cs.get(), &arcs, nullptr, nullptr);
    // two computed arcs on the circle through (28, 25) and (66, 35), the second one hidden, and one
    // without its ground ends
    CRepMeshPoint shown, hidden, open;
    for (CRepMeshPoint* p : {&shown, &hidden}) {
        p->m_dX = 45.5, p->m_dY = 50, p->m_dR = std::hypot(17.5, 25);
        p->m_dXl = 28, p->m_dYl = 25, p->m_dXr = 66,
        p->m_dYr = 50 - std::sqrt(p->m_dR * p->m_dR - 20.5 * 20.5);
    }
    hidden.m_nDisp = 0;
    open.m_dX = 40, open.m_dY = 50, open.m_dR = 20;
    arcs.GetSerialList() = {&shown, &hidden, &open};
    auto count = [&] {
        v.view->OnImageWindow();
        const size_t n = Z_SECTIONPICT_GetWindow()->Objects().size();
        Z_SECTIONPICT_ClosePictWindow();
        return n;
    };
    const size_t plain = count(); // not a repeated-arc case: the arcs stay out
    v.s.cs->m_bRepeatCase = 1;
    v.view->OnImageWindow();
    const auto& objs = Z_SECTIONPICT_GetWindow()->Objects();
    ASSERT_EQ(objs.size(), plain + 1);
    const SPictObject& arc = objs.back();
    EXPECT_EQ(arc.color, QColor(255, 0, 0));
    EXPECT_EQ(arc.width, 3);
    EXPECT_NEAR(arc.points.front().x(), 28, 1e-9);
    EXPECT_NEAR(arc.points.back().x(), 66, 1e-9);
    EXPECT_NEAR(arc.points.back().y(), shown.m_dYr, 1e-9);
    // the arc bulges below its chord
    const auto low = std::min_element(arc.points.begin(), arc.points.end(),
                                      [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    EXPECT_LT(low->y(), 25 - 1.0);
    Z_SECTIONPICT_ClosePictWindow();
    arcs.GetSerialList().clear();
    v.doc.SetObjects(v.s.cs.get(), nullptr, nullptr, nullptr);
}
