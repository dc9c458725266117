// The impounded-water search seen from the section view: the level chosen in the dialog is drawn (its
// water line and its critical arc) at the fitted and at a zoomed scale and on the screen print, the
// detail of a falling level gives that level's least Fs, and a site saved with the results and opened
// again holds the same arcs at every level.
#include "RepeatFrame.h"
#include "ReservoirSite.h"

#include "Site.h"
#include "CalcArcTansuiDlg.h"
#include "CalcArcTansuiInfoDlg.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcLibDlg.h"
#include "CalcSafetyRateDlg.h"
#include "DVKwinDoc.h"
#include "FormatResultValue.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"
#include "RepeatCommands.h"
#include "SiteFile.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"
#include "resource.h"
#include "TestSite.h"

#include <RepMesh.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <memory>

namespace {

bool ColourNear(const QImage& img, QPoint p, const std::function<bool(QColor)>& is, int r = 2) {
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && is(img.pixelColor(q)))
                return true;
        }
    return false;
}

bool IsWater(QColor c) {
    return c == CTansuiArc::kWaterColor;
}

void Click(QWidget* w, QPoint pos) {
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent ev(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                       type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &ev);
    }
}

// The reservoir slope as a repeated-arc case of a main frame, searched through the view's command.
class TansuiView : public ::testing::Test {
protected:
    std::unique_ptr<CLentSite> lent; // the test's site as the program's
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        InstallCalcCommands();
        InstallRepeatCommands();
        savedDialogs = CalcDialogs();
        runner = CCalcLibDlg::SetModalRunner([](CCalcLibDlg& dlg) {
            dlg.OnOK();
            return dlg.result();
        });
        lent = std::make_unique<CLentSite>(site.list.get(), &site.repeatList);
        shown = std::make_unique<RepeatFrame>(**lent, site.cs, site.arcCase, QStringLiteral("湛水"));
        doc = shown->doc;
        ASSERT_NE(doc, nullptr);
        *doc->GetTansuiArc()->GetTansuiData() = *site.tansui.GetTansuiData();
        shown->frame->resize(900, 700);
        QCoreApplication::processEvents();
        view = shown->frame->GetActiveCaseView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        shown.reset();
        CalcDialogs() = savedDialogs;
        CCalcLibDlg::SetModalRunner(runner);
        CCalcArcTansuiDlg::SetInfoRunner(nullptr);
        lent.reset();
    }
    // Searches through the view's command; inDialog runs while the dialog is open, after the search.
    void Search(const std::function<void(CCalcArcTansuiDlg&)>& inDialog) {
        CalcDialogs().runModal = [&](QDialog* dlg) {
            if (auto* d = qobject_cast<CCalcArcTansuiDlg*>(dlg)) {
                d->OnCalcStart();
                if (inDialog)
                    inDialog(*d);
            }
            return static_cast<int>(QDialog::Rejected);
        };
        view->OnCmdMsg(ID_CALC_REPEAT_TANSUI, nullptr);
        ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(doc->GetTansuiArc()->IsResult(), 10);
    }
    // Opens the detail of the least arc of a falling level; returns that level's least Fs.
    double DetailOfAFallingLevel();
    QImage Grab() {
        view->viewport()->repaint();
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QPoint Pixel(double x, double y) {
        return view->GetViewInf().WorldToDevice().map(QPointF(x, y)).toPoint() - view->GetScrollPosition();
    }

    ReservoirArcSite site;
    CMessageBoxRecorder messages;
    CCalcDialogs savedDialogs;
    CCalcLibDlg::ModalRunner runner;
    std::unique_ptr<RepeatFrame> shown;
    CDVKwinDoc* doc = nullptr;
    CDVKwinView* view = nullptr;
};

// Points of the arc's slip arc away from its ends, and of the level's water line in the slope.
std::vector<QPointF> ArcPoints(const CRepMeshPoint& a) {
    std::vector<QPointF> out;
    // the lower arc: from the left end down through the bottom (-pi/2) to the right end
    double al = std::atan2(a.m_dYl - a.m_dY, a.m_dXl - a.m_dX);
    double ar = std::atan2(a.m_dYr - a.m_dY, a.m_dXr - a.m_dX);
    if (al > -M_PI / 2)
        al -= 2 * M_PI;
    if (ar < -M_PI / 2)
        ar += 2 * M_PI;
    for (double t : {0.3, 0.5, 0.7}) {
        const double angle = al + (ar - al) * t;
        out.emplace_back(a.m_dX + a.m_dR * std::cos(angle), a.m_dY + a.m_dR * std::sin(angle));
    }
    return out;
}

TEST_F(TansuiView, ChosenLevelIsDrawnFittedZoomedAndOnTheScreenPrint) {
    // the falling 28 m level, its seismic-free least Fs column chosen in the level grid
    Search([](CCalcArcTansuiDlg& d) {
        d.OnDirectionChanged(1);
        d.ResultGrid()->SetActiveCell(2, 4);
        d.OnGridLeaveCell(2, 4);
    });
    CTansuiArc* pond = doc->GetTansuiArc();
    ASSERT_EQ(pond->GetDrawDirection(), 1);
    ASSERT_EQ(pond->GetDrawLevel(), 3);
    CTansui* level = pond->GetLevel(1, 3);
    ASSERT_NE(level, nullptr);
    const CRepMeshPoint* critical = CTansuiArc::CriticalArc(*level, 0);
    ASSERT_NE(critical, nullptr);
    EXPECT_EQ(critical->m_dFs, level->m_dMinFsN);
    const auto water = pond->GetTansuiData()->PondingLine(
        TRUE, site.list.get(), view->GetCase(), level->m_dWL, level->m_dInitLevel, level->m_dResidualPercent);
    ASSERT_GE(water.size(), 2u);

    auto check = [&](const char* zoom) {
        const QImage img = Grab();
        img.save(QStringLiteral(DVK_BINARY_DIR "/tansui_level_%1.png").arg(QLatin1String(zoom)));
        int shownArc = 0, shownWater = 0, inView = 0;
        for (const QPointF& p : ArcPoints(*critical)) {
            const QPoint px = Pixel(p.x(), p.y());
            if (!img.rect().adjusted(3, 3, -3, -3).contains(px))
                continue;
            ++inView;
            shownArc += ColourNear(
                img, px, [](QColor c) { return c.red() > 200 && c.green() < 110 && c.blue() < 110; });
        }
        for (size_t i = 0; i + 1 < water.size(); ++i) {
            const QPoint px = Pixel((water[i].x + water[i + 1].x) / 2, (water[i].y + water[i + 1].y) / 2);
            if (img.rect().adjusted(3, 3, -3, -3).contains(px))
                shownWater += ColourNear(img, px, IsWater);
        }
        EXPECT_GT(inView, 0) << zoom;
        EXPECT_EQ(shownArc, inView) << zoom;
        EXPECT_GT(shownWater, 0) << zoom;
    };
    check("fit");
    const double fitScale = view->GetViewInf().m_dScale;
    view->OnZoomIn();
    const QPointF bottom = ArcPoints(*critical)[1];
    Click(view->viewport(), Pixel(bottom.x(), bottom.y()));
    ASSERT_DOUBLE_EQ(view->GetViewInf().m_dScale, 2 * fitScale);
    check("zoomed");

    // the screen print: the arc's red and the water's colour on the page
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("section.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(150);
        ASSERT_TRUE(view->PrintSection(&writer));
    }
    QProcess proc;
    proc.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf,
                dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(page.isNull());
    int red = 0, blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            blue += std::abs(c.red() - CTansuiArc::kWaterColor.red()) < 40 &&
                    std::abs(c.green() - CTansuiArc::kWaterColor.green()) < 40 && c.blue() > 200;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
}

// The detail of an arc of a falling level: its Fs is the level's least Fs, as the search found it,
// also where the search has a crack of its own (3 m deep, the case none).
TEST_F(TansuiView, DetailOfAFallingLevelGivesItsLeastFs) {
    const double plain = DetailOfAFallingLevel();
    CArcCase& arc = *doc->GetArcCase();
    arc.m_nCrackOn = 1;
    arc.m_nCrackDepthMode = 1;
    arc.m_dCrackDepth = 3.0;
    const double cracked = DetailOfAFallingLevel();
    EXPECT_GT(std::abs(cracked - plain), 1e-4) << "the crack changes the least Fs";
}

double TansuiView::DetailOfAFallingLevel() {
    QString fs;
    bool enabled = false;
    CalcDialogs().tansuiDetail = [&](CCase* result, CConditionList* list, CTansuiData* data, bool falling) {
        EXPECT_TRUE(falling);
        CCalcSafetyRateDlg dlg;
        dlg.SetData(result, list);
        dlg.SetTansuiData(data, falling);
        dlg.InitDialog();
        fs = dlg.ValueGrid()->GetText(5, 1);
    };
    CCalcArcTansuiDlg::SetInfoRunner([&](CCalcArcTansuiInfoDlg& info) {
        info.OnInitDialog();
        enabled = info.Button("detail")->isEnabled();
        info.OnDetail();
    });
    double least = DVK_NODATA;
    Search([&](CCalcArcTansuiDlg& d) {
        d.OnDirectionChanged(1);
        d.ResultGrid()->SetActiveCell(1, 4);
        least = doc->GetTansuiArc()->GetLevel(1, 3)->m_dMinFsN;
        d.OnArcInfo();
    });
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(least > 0.3 && least < 10.0) << least;
    EXPECT_EQ(fs, ResultValueText(least, 13));
    return least;
}

// Saved and opened again, the site holds every level with the same arcs.
TEST_F(TansuiView, SavedSiteKeepsTheArcsOfEveryLevel) {
    Search(nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pond.dvk"));
    CMoridokouCheckDataSet checks;
    CSiteSource src;
    src.pCheckSet = &checks;
    src.pConditionList = site.list.get();
    src.pRepeatList = &site.repeatList;
    for (CDVKwinDoc* d : {shown->input, doc})
        src.cases.push_back({d->GetCase(), d->GetArcCase(), d->GetTansuiArc(), d->GetTaisakukou()});
    QString error;
    ASSERT_TRUE(SaveSiteFile(path, SiteFile::kCurrentVersion, src, &error)) << error.toStdString();
    CSiteData back;
    ASSERT_TRUE(LoadSiteFile(path, back, **lent, &error)) << error.toStdString();
    ASSERT_EQ(back.cases.size(), 2u);
    CTansuiArc* saved = doc->GetTansuiArc();
    CTansuiArc* read = back.cases[1].pTansuiArc.get();
    ASSERT_EQ(read->IsResult(), saved->IsResult());
    using Arc = std::tuple<double, double, double, double, double>;
    auto arcs = [](const CTansui* level) {
        std::vector<CRepMeshPoint*> points;
        if (level->GetResultMesh())
            level->GetResultMesh()->CollectPoints(points);
        std::vector<Arc> out;
        for (const CRepMeshPoint* p : points)
            out.emplace_back(p->m_dX, p->m_dY, p->m_dR, p->m_dFs, p->m_dDepth);
        return out;
    };
    for (int d : {0, 1})
        for (int i = 0; i < 5; ++i) {
            const CTansui* a = saved->GetLevel(d, i);
            const CTansui* b = read->GetLevel(d, i);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(b->m_dWL, a->m_dWL);
            EXPECT_EQ(b->m_dMinFsN, a->m_dMinFsN);
            const std::vector<Arc> expected = arcs(a);
            EXPECT_GT(expected.size(), 10u);
            EXPECT_EQ(arcs(b), expected) << "direction " << d << " level " << i;
            EXPECT_NE(CTansuiArc::CriticalArc(*b, 0), nullptr);
        }
}

} // namespace
