// The section view of the sample site as the user sees it: slices on the slip surface and axis
// labels at every zoom level, scroll position and window size, checked on the painted pixels.
#include "Site.h"
#include "Case.h"
#include "DVKwinApp.h"
#include "DVKwinView.h"
#include "ViewInf.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "NewmarkDialog.h"
#include "SlopeWorksDlgs.h"
#include "Taisakukou.h"
#include "WaterKickUpDlgs.h"
#include "SystemDataFolder.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class SectionViewImage : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    void SetUp() override {
        SystemDataFolder::SetFolders(dir.filePath(QStringLiteral("program/SystemData")),
                                     dir.filePath(QStringLiteral("config/SystemData")));
        ASSERT_TRUE(QFile::exists(kSample));
        const QString site = dir.filePath(QStringLiteral("sample.dw7"));
        ASSERT_TRUE(QFile::copy(kSample, site));
        app = std::make_unique<CDVKwinApp>();
        {
            CMessageBoxRecorder startup; // the missing settings files
            ASSERT_TRUE(app->InitInstance({QStringLiteral("Kalvex7"), site, QStringLiteral("-hide")}));
        }
        frame = app->GetMainFrame();
        ASSERT_TRUE(frame);
        frame->resize(1000, 700);
        frame->show();
        frame->ActivateCaseByIndex(1);
        QCoreApplication::processEvents();
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        app->ExitInstance();
        app.reset();
        SystemDataFolder::SetFolders(QString(), QString());
        testSite->strFilePath.clear();
    }
    QImage Grab() {
        QCoreApplication::processEvents();
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What the screen shows of the view: the pixels painted and flushed so far, not a new painting.
    QImage Shown() {
        QCoreApplication::processEvents();
        QWidget* vp = view->viewport();
        const QPoint at = vp->mapTo(vp->window(), QPoint(0, 0));
        return vp->screen()
            ->grabWindow(vp->window()->winId(), at.x(), at.y(), vp->width(), vp->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    void Click(QPoint pos) {
        QWidget* vp = view->viewport();
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent ev(type, QPointF(pos), vp->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                           type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(vp, &ev);
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<CDVKwinApp> app;
    CMainFrame* frame = nullptr;
    CDVKwinView* view = nullptr;
};

// Slice bottoms found in the picture itself: the lower end of every vertical run of the slices'
// colour (slice numbers left out), so that a slice drawing off the view's transform cannot hide.
std::vector<QPoint> SliceBottoms(const QImage& img, const std::vector<QRectF>& numbers) {
    const QColor slice(Qt::darkGreen);
    auto inNumber = [&](QPoint p) {
        return std::any_of(numbers.begin(), numbers.end(),
                           [&](const QRectF& r) { return r.contains(QPointF(p)); });
    };
    std::vector<QPoint> bottoms;
    for (int x = 0; x < img.width(); ++x) {
        int run = 0;
        for (int y = 0; y <= img.height(); ++y) {
            const QPoint p(x, y);
            if (y < img.height() && img.pixelColor(p) == slice && !inNumber(p)) {
                ++run;
                continue;
            }
            if (run >= 6 && y < img.height() - 1)
                bottoms.emplace_back(x, y - 1);
            run = 0;
        }
    }
    return bottoms;
}

bool RedNear(const QImage& img, QPoint p, int r) {
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy)
            if (img.rect().contains(p + QPoint(dx, dy)) &&
                img.pixelColor(p + QPoint(dx, dy)) == QColor(255, 0, 0))
                return true;
    return false;
}

// Pixels of the axis labels' grey (text is drawn dark grey; nothing else in the section is grey).
int LabelPixels(const QImage& img, const QRect& band) {
    int n = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.red() == c.green() && c.green() == c.blue() && c.red() > 30 && c.red() < 170 ? 1 : 0;
        }
    return n;
}

} // namespace

TEST_F(SectionViewImage, SlicesStayOnTheSlipSurfaceAndAxesKeepTheirLabels) {
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_SLICE));
    ASSERT_EQ(view->GetShowInfo().flags[0], 1);
    auto check = [&](const char* state) {
        SCOPED_TRACE(state);
        const QImage img = Grab();
        const std::vector<QPoint> bottoms = SliceBottoms(img, view->GetSliceNumberBoxes());
        EXPECT_GE(bottoms.size(), 4u);
        int off = 0;
        for (const QPoint& b : bottoms)
            off += RedNear(img, b, 3) ? 0 : 1;
        EXPECT_EQ(off, 0) << "of " << bottoms.size() << " slice bottoms";
        // the x labels below the bottom edge (or along the window's bottom when it is out of sight),
        // the y labels left of the left edge (or along the window's left side)
        ViewInf T = view->GetViewInf();
        T.m_ptScroll = view->GetScrollPosition();
        const QPointF corner = T.LPtoDPF(CDPoint(T.m_dXmin, T.m_dYmin));
        const int row = std::clamp(int(corner.y()), 0, img.height() - 24);
        const int col = std::clamp(int(corner.x()), 44, img.width());
        EXPECT_GT(LabelPixels(img, QRect(QPoint(col + 12, row), QPoint(img.width() - 1, row + 23))), 30)
            << "x";
        EXPECT_GT(LabelPixels(img, QRect(QPoint(col - 44, 0), QPoint(col - 1, std::max(0, row - 12)))), 30)
            << "y";
        img.save(QStringLiteral(DVK_BINARY_DIR "/section_view_") + QString::fromLatin1(state) +
                 QStringLiteral(".png"));
    };
    auto zoomAt = [&](double x, double y) {
        ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_ZOOM_IN));
        ViewInf T = view->GetViewInf();
        T.m_ptScroll = view->GetScrollPosition();
        Click(T.LPtoDP(CDPoint(x, y)));
    };

    check("fit");
    zoomAt(40, 30);
    check("zoom1");
    zoomAt(42, 28);
    check("zoom2");
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 90);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() - 60);
    check("scrolled");
    frame->resize(1600, 1000); // a larger window keeps the zoom
    check("large_zoom2");
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_ZOOM_OUT));
    check("large_fit");
    zoomAt(40, 30);
    check("large_zoom1");
}

// The slice numbers' green, also where antialiasing blends a thin glyph's edges into the fill.
static bool IsNumberInk(const QColor& c) {
    return c.green() > c.red() + 40 && c.green() > c.blue() + 40;
}

TEST_F(SectionViewImage, SampleWithSlicesAtTheDefaultSizeHasApartSliceNumbers) {
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_SLICE));
    const QImage img = Grab();
    EXPECT_TRUE(img.save(QStringLiteral(DVK_BINARY_DIR "/section_sample_slices.png")));
    const std::vector<QRectF>& boxes = view->GetSliceNumberBoxes();
    EXPECT_GE(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
    // and the numbers are drawn where their boxes say
    for (const QRectF& b : boxes) {
        int ink = 0;
        for (int y = int(b.top()); y < int(b.bottom()); ++y)
            for (int x = int(b.left()); x < int(b.right()); ++x)
                ink += IsNumberInk(img.pixelColor(x, y)) ? 1 : 0;
        EXPECT_GT(ink, 3) << b.left() << "," << b.top() << " " << b.width() << "x" << b.height();
    }
}

// A trial chosen in the grid of the soil-removal and the counterweight-fill dialog is drawn in the
// view: what the screen shows of the view changes with the chosen row.
TEST_F(SectionViewImage, ChosenTrialOfSoilRemovalAndFillIsDrawn) {
    const struct {
        UINT command;
        const char* edits[11]; // n, H, berm width, berm gradient, width, height, X, Y, min, max, step
    } methods[] = {
        {ID_AUTO_HAIDO, {"1", "3", "1", "0", "", "", "62", "35", "30", "34", "1"}},
        {ID_AUTO_OSAE, {"1.5", "2", "1", "0", "", "", "21", "25", "26", "28", "1"}},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(m.command);
        int rows = 0;
        QImage first, last;
        const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
            auto& d = dynamic_cast<CSlopeWorksDlg&>(dlg);
            for (int i = 0; i < 11; ++i)
                d.m_pEdit[i]->setText(QString::fromUtf8(m.edits[i]));
            const char* material[] = {"19", "19", "30", "5"}; // the fill's γt, γsat, φ, C
            for (int i = 0; m.command == ID_AUTO_OSAE && i < 4; ++i)
                d.m_fill.m_pEdit[i]->setText(QString::fromUtf8(material[i]));
            d.Button(CPlanMethodDlg::IDC_CALC)->click();
            rows = d.Grid()->rowCount();
            d.Grid()->setCurrentCell(0, 0);
            first = Shown();
            d.Grid()->setCurrentCell(rows - 1, 0);
            last = Shown();
            return 0;
        });
        CMessageBoxRecorder boxes;
        frame->ExecuteCommand(m.command);
        CPlanMethodDlg::SetModalRunner(previous);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
        ASSERT_GE(rows, 3);
        ASSERT_FALSE(first.isNull());
        EXPECT_TRUE(first != last) << "the view shows the chosen trial";
    }
}

namespace {

// Pixels of a colour family in the picture: magenta (the anchors), teal (a kick-up trial's surface)
// or a strong red (the turned mass of the Newmark run and the section's red lines).
int Pixels(const QImage& img, bool (*family)(QColor)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += family(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}
bool Magenta(QColor c) {
    return c.red() > 150 && c.blue() > 150 && c.green() < 90;
}
bool StrongRed(QColor c) {
    return c.red() > 180 && c.green() < 70 && c.blue() < 70;
}
bool Teal(QColor c) {
    return c.green() > 170 && c.red() < 60 && c.blue() > 80 && c.blue() < 160;
}

template <typename T> T* ShownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

// A kick-up trial chosen in the dialog's grid is drawn: its slip surface appears in the view, and
// another trial draws another surface.
TEST_F(SectionViewImage, ChosenKickUpTrialIsDrawn) {
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(frame->ExecuteCommand(ID_AUTO_HANEAGE));
    CHaneageDlg* dlg = ShownDialog<CHaneageDlg>();
    ASSERT_TRUE(dlg);
    const QImage before = Shown();
    // positions along the slip surface, from a third to two thirds of its span
    const CCalcSlipSurface& slip = dlg->m_runner.GetModel().slip;
    ASSERT_FALSE(slip.IsEmpty());
    const double span = slip.Right() - slip.Left();
    dlg->m_pMode->setCurrentIndex(1);
    const double range[] = {slip.Left() + span / 3, slip.Left() + 2 * span / 3, span / 6};
    for (int i = 0; i < 3; ++i)
        dlg->m_pEdit[i]->setText(QString::number(range[i], 'f', 3));
    dlg->OnCalc();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    ASSERT_GE(dlg->Grid()->rowCount(), 2);
    dlg->Grid()->setCurrentCell(0, 0);
    const QImage first = Shown();
    dlg->Grid()->setCurrentCell(dlg->Grid()->rowCount() - 1, 0);
    const QImage last = Shown();
    EXPECT_EQ(Pixels(before, Teal), 0);
    EXPECT_GT(Pixels(first, Teal), 20) << "the trial's surface is drawn";
    EXPECT_TRUE(first != last) << "the view shows the chosen trial";
    dlg->OnClose();
}

// The anchors of the anchor works are drawn in the view once the plan has them.
TEST_F(SectionViewImage, AnchorsOfTheAnchorWorksAreDrawn) {
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(frame->ExecuteCommand(ID_ANCHOR_ORDER));
    CAnchorWorksDlg* dlg = ShownDialog<CAnchorWorksDlg>();
    ASSERT_TRUE(dlg);
    const QImage before = Shown();
    const char* form[] = {"1.2", "2.0", "5.0", "1.0"};
    for (int i = 0; i < 4; ++i)
        dlg->m_pEdit[i]->setText(QString::fromLatin1(form[i]));
    // an area on the slope face with three anchors
    const char* area[] = {"26", "", "47", "", "0", "3", "", "1", "20", "8"};
    for (int c = 0; c < 10; ++c)
        if (*area[c])
            dlg->m_pAreas->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(area[c])));
    dlg->OnCalc();
    // the command asked first (answered with OK); the calculation says nothing
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral(
                  "現在選択のケースを施工後地形として、安定度照査を行います。\nよろしいですか？")})
        << boxes.Texts().join(u'|').toStdString();
    const QImage after = Shown();
    EXPECT_GT(Pixels(after, Magenta), Pixels(before, Magenta) + 100)
        << "three anchors with their bond bodies";
    dlg->OnClose();
}

// The mass turned by the Newmark step chosen in the grid is drawn: nothing at the first step (at
// rest), the turned mass at the last.
TEST_F(SectionViewImage, NewmarkMassTurnedByTheChosenStepIsDrawn) {
    QTemporaryDir waves;
    const QString wave = waves.filePath(QStringLiteral("pulse.csv"));
    QFile f(wave);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QString text;
    for (int i = 0; i <= 200; ++i)
        text += QStringLiteral("%1,%2\n").arg(i * 0.01, 0, 'f', 2).arg(i < 50 ? 1200.0 : 0.0);
    f.write(text.toUtf8());
    f.close();
    QImage atRest, moved;
    double rotation = 0.0;
    const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& base) {
        auto& dlg = dynamic_cast<CNewmarkDialog&>(base);
        EXPECT_TRUE(dlg.LoadWave(wave));
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        const int rows = dlg.Grid()->rowCount();
        dlg.Grid()->setCurrentCell(0, 0);
        atRest = Shown();
        dlg.Grid()->setCurrentCell(rows - 1, 0);
        moved = Shown();
        rotation = view->GetTaisakukou()->GetNewmarkData()->m_dRotation;
        return 0;
    });
    CMessageBoxRecorder boxes;
    frame->ExecuteCommand(ID_CALC_NEWMARK);
    CPlanMethodDlg::SetModalRunner(previous);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    ASSERT_GT(rotation, 0.0) << "the pulse moves the mass";
    ASSERT_FALSE(atRest.isNull());
    EXPECT_GT(Pixels(moved, StrongRed), Pixels(atRest, StrongRed) + 100) << "the turned mass's outline";
}
