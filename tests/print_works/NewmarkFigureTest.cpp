// Newmark runs on the sample site from the frame's command, their reports printed to PDF: the slice
// figure of the arc after the movement (pdftoppm), the arc and straight parts of a run on a specified
// arc – straight – arc slip (pdftotext), and a run on the arc of a search computing with the search's
// pore-pressure switch and formula, which its report prints.
#include "../app/SiteFrameFixture.h"
#include "../print_stability/PdfText.h"
#include "HandSection.h"
#include "NewmarkTestUtil.h"
#include "ReservoirSite.h"

#include "CalcCommands.h"
#include "CalcDriver.h"
#include "Case.h"
#include "CaseSection.h"
#include "DVKwinView.h"
#include "PrintCommands.h"
#include "Shapes.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WorksPrintCommands.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// the sample's published critical circle
constexpr double kXc = 34.345, kYc = 43.177, kR = 18.708;

class NewmarkFigure : public NewmarkSiteFixture {
protected:
    // The dialog prints only the given sections (1 summary, 2 conditions, 4 time history, 7 slice
    // summary ...) of the state after the movement.
    static void PrintOnly(CNewmarkDialog& dlg, std::initializer_list<int> items) {
        for (QCheckBox* box : dlg.m_pPrintItem)
            box->setChecked(false);
        for (int i : items)
            dlg.m_pPrintItem[static_cast<size_t>(i)]->setChecked(true);
        dlg.m_pPrintState->setCurrentIndex(1);
    }
    QString Pdf(const char* name) const { return out.filePath(QString::fromLatin1(name)); }
    static QString Text(const QString& pdf) {
        return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
};

// The pixels of the slices' dark-green outlines, as cells of a 64 × 32 grid over their bounding box: the
// figure scales the slices to its frame, so the cells compare the shapes wherever the frame sits.
struct SliceInk {
    int pixels = 0;
    std::set<std::pair<int, int>> cells;
};
SliceInk SliceInkOf(const QImage& page) {
    SliceInk ink;
    int x0 = page.width(), y0 = page.height(), x1 = -1, y1 = -1;
    std::vector<QPoint> at;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.green() - c.red() > 50 && c.green() - c.blue() > 50) {
                at.emplace_back(x, y);
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    ink.pixels = static_cast<int>(at.size());
    for (const QPoint& p : at)
        ink.cells.insert({(p.x() - x0) * 64 / (x1 - x0 + 1), (p.y() - y0) * 32 / (y1 - y0 + 1)});
    return ink;
}
// The page of the PDF with the most slice ink.
SliceInk FigurePage(const QString& pdf, int pages, const QString& stem) {
    SliceInk best;
    for (int p = 1; p <= pages; ++p) {
        SliceInk ink = SliceInkOf(PdfPageImage(pdf, p, 100, stem + QString::number(p)));
        if (ink.pixels > best.pixels)
            best = std::move(ink);
    }
    return best;
}

// A re-cut run on the arc of a search: the slice figure of the state after the movement draws the
// slices of the moved arc, not those of the searched arc. The reference is the same report with the
// run's rotations set to 0, where the arc after the movement is the searched arc.
TEST_F(NewmarkFigure, SliceFigureAfterTheMovementDrawsTheMovedArc) {
    SetOneArcSearch(*view->GetArcCase(), kXc, kYc, kR);
    theCase->m_bRepeatCase = 1;
    const QString wave = out.filePath(QStringLiteral("strong.csv"));
    ASSERT_TRUE(WritePulseRecord(wave, 800.0, 3.0));
    int movedPages = -1, restPages = -1;
    double rotation = 0.0;
    QStringList boxes;
    RunNewmarkCommand(
        *frame,
        [&](CNewmarkDialog& dlg) {
            EXPECT_TRUE(dlg.LoadWave(wave));
            dlg.m_pSliceTreat->setChecked(true);
            dlg.m_pSliceHow->setCurrentIndex(0); // re-cut
            PrintOnly(dlg, {7});
        },
        [&](CNewmarkDialog& dlg) {
            CNewmarkCommon& d = *works->GetNewmarkData();
            rotation = d.m_result.m_steps.AfterMoveRotation();
            movedPages = PrintDialogToPdf(dlg, Pdf("moved.pdf"));
            const std::vector<DatNewmark> steps = d.m_result.m_steps.m_a;
            for (DatNewmark& s : d.m_result.m_steps.m_a)
                s.m_dRot = 0.0;
            restPages = PrintDialogToPdf(dlg, Pdf("rest.pdf"));
            d.m_result.m_steps.m_a = steps;
        },
        boxes);
    theCase->m_bRepeatCase = 0;
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(rotation, 1e-3);
    ASSERT_GT(movedPages, 0);
    ASSERT_GT(restPages, 0);
    const SliceInk moved = FigurePage(Pdf("moved.pdf"), movedPages, out.filePath(QStringLiteral("m")));
    const SliceInk rest = FigurePage(Pdf("rest.pdf"), restPages, out.filePath(QStringLiteral("r")));
    // both figures hold slices
    EXPECT_GT(moved.pixels, 500);
    EXPECT_GT(rest.pixels, 500);
    // and their shapes differ: the cells of one figure's slices that the other's lack
    int differing = 0;
    for (const auto& c : moved.cells)
        differing += rest.cells.count(c) == 0;
    for (const auto& c : rest.cells)
        differing += moved.cells.count(c) == 0;
    EXPECT_GT(differing, static_cast<int>(moved.cells.size()) / 10)
        << differing << " of " << moved.cells.size() << " cells";
}

// A run on a specified arc – straight – arc slip: the summary's table of the parts prints, row by row,
// the head arc, the straight part and the toe arc as the run computed them (radius, J, moments at
// kh = 0, arm; the straight part's mass and forces), with each arc's displacement δ·r/a.
TEST_F(NewmarkFigure, SpecifiedSlipRunPrintsItsArcAndStraightParts) {
    auto* face = static_cast<CSpSlideFace*>(view->Site().pConditionList->GetShape(SHAPE_SLIDEFACE, 0));
    ASSERT_TRUE(face);
    SetArcStraightArcSlip(*face); // the sample has the same slope
    theCase->m_nCalcKind = CALC_FELLENIUS_RA;
    const QString wave = out.filePath(QStringLiteral("pulse.csv"));
    ASSERT_TRUE(WritePulseRecord(wave, 600.0, 1.0));
    int pages = -1;
    QStringList boxes;
    RunNewmarkCommand(
        *frame,
        [&](CNewmarkDialog& dlg) {
            EXPECT_TRUE(dlg.LoadWave(wave));
            PrintOnly(dlg, {1});
        },
        [&](CNewmarkDialog& dlg) { pages = PrintDialogToPdf(dlg, Pdf("ra.pdf")); }, boxes);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(pages, 0);
    const CNewmarkCommon& d = *works->GetNewmarkData();
    ASSERT_TRUE(d.GetFinalResult());
    EXPECT_FALSE(d.m_result.m_bCircle);
    const double delta = d.GetFinalResult()->GetDisplacement(d.m_result.GetRadius());
    ASSERT_GT(delta, 0.0);
    const CNewmarkRaRecord* ra = d.m_result.m_ra;
    ASSERT_TRUE(ra[0].m_bCalc && ra[1].m_bCalc && ra[2].m_bCalc);
    const QString text = Text(Pdf("ra.pdf"));
    const int digits = CUnitFilter::ValidDigit(38);
    auto num = [&](double v) { return QString::number(v, 'f', digits); };
    // a row of the parts' table: its caption, then r, J (the mass), MDK, MRK, a and δ
    auto row = [&](const QString& caption, const QStringList& cells) {
        QString pattern = QRegularExpression::escape(caption);
        for (const QString& c : cells)
            pattern += QStringLiteral("\\s+") + QRegularExpression::escape(c);
        EXPECT_TRUE(text.contains(QRegularExpression(pattern + QStringLiteral("(\\s|$)"))))
            << pattern.toStdString() << "\n"
            << text.toStdString();
    };
    auto arcRow = [&](const QString& caption, const CNewmarkRaRecord& r) {
        ASSERT_LT(r.m_dA, r.m_dR); // the arm differs from the radius, so a swap shows
        row(caption, {num(r.m_dR), num(r.m_dJ), num(r.m_dMdk), num(r.m_dMrk), num(r.m_dA),
                      num(delta / r.m_dA * r.m_dR)});
    };
    // the head arc, the straight part, the toe arc
    arcRow(QStringLiteral("上部円弧"), ra[0]);
    row(QStringLiteral("直線部"), {QStringLiteral("-"), num(ra[2].m_dJ), num(ra[2].m_dMdk), num(ra[2].m_dMrk),
                                   QStringLiteral("-"), num(delta)});
    arcRow(QStringLiteral("下部円弧"), ra[1]);
}

// The arc of a search computes with the search's pore-pressure switch and formula, not the case's own:
// the run's Ky is the engine's yield coefficient of the arc under the switch and the formula the report
// prints, whichever way the case's switch differs.
TEST_F(NewmarkFigure, ArcOfASearchRunsWithTheSwitchItsReportPrints) {
    CArcCase* arcCase = view->GetArcCase();
    SetOneArcSearch(*arcCase, kXc, kYc, kR);
    theCase->m_bRepeatCase = 1;
    theCase->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    arcCase->GetKey().m_nFormula = CALC_MOD_FELLENIUS;
    ASSERT_NE(theCase->m_nCalcKind, CALC_MOD_FELLENIUS);
    const QString wave = out.filePath(QStringLiteral("pulse.csv"));
    ASSERT_TRUE(WritePulseRecord(wave, 600.0, 1.0));
    // the yield coefficient of the arc by the engine, under the formula and the switch
    CConditionList* list = view->Site().pConditionList;
    CCalcSection section;
    ASSERT_EQ(CCaseSection::BuildSection(*theCase, list, section), 0);
    ASSERT_TRUE(section.Prepare());
    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(kXc, kYc, kR);
    auto engineKy = [&](bool pore) {
        CCalcParams p = CCaseSection::BuildParams(*theCase, list);
        p.nCalcKind = CALC_MOD_FELLENIUS;
        p.nQuake = 1;
        p.bEnableU = pore;
        auto drv = MakeDriver(section, circle, p);
        EXPECT_TRUE(drv->CreateSliceList());
        return drv->KeisanKhReverse(nullptr, 1.0, 0);
    };
    ASSERT_GT(std::abs(engineKy(true) - engineKy(false)), 1e-3) << "the water must matter on this arc";
    const struct {
        BOOL caseSwitch;
        int searchSwitch;
        const char* printed;
    } cases[] = {{FALSE, 1, "間隙水圧考慮"}, {TRUE, 0, "間隙水圧無視"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        theCase->SetEnableU(c.caseSwitch);
        arcCase->GetKey().m_nPoreWater = c.searchSwitch;
        int pages = -1;
        QStringList boxes;
        RunNewmarkCommand(
            *frame,
            [&](CNewmarkDialog& dlg) {
                EXPECT_TRUE(dlg.LoadWave(wave));
                dlg.m_pResidual->setChecked(false);
                dlg.m_pSliceTreat->setChecked(false);
                PrintOnly(dlg, {1, 2});
            },
            [&](CNewmarkDialog& dlg) { pages = PrintDialogToPdf(dlg, Pdf("pore.pdf")); }, boxes);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        ASSERT_GT(pages, 0);
        const QString text = NoSpace(Text(Pdf("pore.pdf")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.printed))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("修正Fellenius法")));
        const DatNewmark* first = works->GetNewmarkData()->m_result.m_steps.GetFirst();
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->GetNowKy(), engineKy(c.searchSwitch != 0), 1e-6);
        // the case keeps its own switch
        EXPECT_EQ(theCase->IsEnableU(), c.caseSwitch);
    }
    theCase->m_bRepeatCase = 0;
}

} // namespace
