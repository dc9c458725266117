// The calculation result dialog and its anchor variant on a computed site: the grids show what the
// library computes, the copy buttons write the tab-separated texts, the modes switch what they
// should and the case comes out unchanged.
#include "ResultDetailFixture.h"

#include "AnchorDriver.h"
#include "CalcDialogs.h"
#include "CalcCommands.h"
#include "CalcSafetyRateAnchorDlg.h"
#include "CalcSafetyRateDlg.h"
#include "FormatResultValue.h"
#include "SpreadSheet7.h"
#include "Takuchi.h"
#include "Tansui.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Opens the result dialogs on a case of a ResultDetailSite and compares what they show with
// figures taken from the calculation engine, either through site.Engine() or through a driver set
// up by hand. The tests hand over the data and mode first, call InitDialog(), then read the grids,
// the diagram or the copied text, which Lines() cuts into rows. The case is shared with the dialog
// by pointer, so several tests also check that it comes back unchanged. CUnitFilter, the clipboard
// and the dialog slots are global and carry over between tests.
QStringList Lines(const QString& text) {
    QStringList l = text.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

struct DetailDlgTest : ::testing::Test {
    ResultDetailSite site;
    // Rounding is a global switch. With it off, the texts depend only on the decimals of the unit
    // class; TearDown() restores the defaults for the tests that follow.
    void SetUp() override { CUnitFilter::EnableRoundValue(0); }
    void TearDown() override { CUnitFilter::SetDefault(); }
};

} // namespace

TEST_F(DetailDlgTest, GridShowsTheEngineTotalsOfBothStates) {
    // A computation made apart from the dialog, which gives the expected values.
    const auto r = site.Engine();
    ASSERT_GT(r.slices->GetSize(), 3);
    ASSERT_TRUE(IsValidValue(r.FsN) && IsValidValue(r.FsQ) && IsValidValue(r.PrN));
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("詳細情報 (ケース1 : Fellenius法)"));
    CSpreadSheet7* g = dlg.ValueGrid();
    const CSliceList& s = *r.slices;
    // One row of the value grid: its number, its unit class, and the values for the ordinary and
    // the seismic state.
    struct Row {
        long row;
        int cls;
        double n, q;
    };
    // Strength, length, area and pore pressure are the same in both states, whereas T, S and N
    // have seismic totals of their own. Row 6 is the tangent of the 27 degrees in row 5, about
    // 0.5095.
    const Row rows[] = {{1, 13, r.FsN, r.FsQ},
                        {2, 14, 1.2, 1.0},
                        {3, 25, r.PrN, r.PrQ},
                        {4, 3, 12.5, 12.5},
                        {5, 10, 27.0, 27.0},
                        {6, 11, std::tan(27.0 / 180.0 * 3.1415926536), std::tan(27.0 / 180.0 * 3.1415926536)},
                        {7, 22, s.GetTotalL(), s.GetTotalL()},
                        {8, 1, s.GetTotalA(), s.GetTotalA()},
                        {9, 29, s.GetTotalT(), s.GetTotalTTe()},
                        {10, 28, s.GetTotalS(), s.GetTotalSe()},
                        {11, 24, s.GetTotalN(), s.GetTotalNNe()},
                        {12, 31, s.GetTotalU(), s.GetTotalU()}};
    for (const auto& row : rows) {
        // Column 5 is the ordinary state and column 6 the seismic one.
        EXPECT_EQ(g->GetText(5, row.row), ResultValueText(row.n, row.cls)) << row.row;
        EXPECT_EQ(g->GetText(6, row.row), ResultValueText(row.q, row.cls)) << row.row;
        EXPECT_EQ(g->GetDecimals(5, row.row), CUnitFilter::ValidDigit(row.cls));
    }
    EXPECT_EQ(g->GetText(2, 12), QStringLiteral("間隙水圧"));
    EXPECT_EQ(g->GetText(4, 7), QStringLiteral("ｍ"));
    EXPECT_EQ(g->GetText(4, 4), QStringLiteral("kN/㎡"));
    EXPECT_EQ(g->GetText(1, 4), QStringLiteral("逆算区間の"));
    // Rows 13 and 14 hold the moments, which are shown only in the residential-land mode.
    EXPECT_TRUE(g->IsRowHidden(13) && g->IsRowHidden(14));
    // White marks a state that applies; a state the case does not have is greyed.
    EXPECT_EQ(g->GetBackColor(6, 3), QColor(Qt::white));

    CSpreadSheet7* c = dlg.CaseGrid();
    EXPECT_EQ(c->GetText(1, 1), QStringLiteral("ケース1"));
    EXPECT_EQ(c->GetText(2, 1), QStringLiteral("地形A"));
    EXPECT_EQ(c->GetText(3, 1), QStringLiteral("すべり1"));
    EXPECT_EQ(c->GetText(4, 1), QStringLiteral("水位1"));
    EXPECT_EQ(c->GetText(5, 1), QStringLiteral("なし"));

    // the pages: the state buttons only on page 1 of a case with both states
    EXPECT_EQ(dlg.Tab()->tabText(1), QStringLiteral("スライス分割図・有効抵抗力図"));
    // isHidden() is used because the dialog has not been shown: isVisible() would be false for its
    // controls whatever page is chosen.
    EXPECT_TRUE(dlg.QuakeButton()->isHidden());
    dlg.SelectPage(1);
    EXPECT_FALSE(dlg.QuakeButton()->isHidden());
    EXPECT_TRUE(dlg.ValueGrid()->isHidden());
    EXPECT_FALSE(dlg.DiagramFrame()->isHidden());
    EXPECT_TRUE(dlg.NormalButton()->isChecked());

    // page 1 draws the diagrams of the chosen state and leaves the case's seismic mode alone
    QImage img(500, 400, QImage::Format_RGB32);
    // A colour the diagram background does not use, so the white pixel read below proves that the
    // area was painted.
    img.fill(Qt::blue);
    dlg.QuakeButton()->setChecked(true);
    {
        // The block ends the painter before the image is read.
        QPainter p(&img);
        dlg.DrawDiagram(&p, QRect(0, 0, 500, 400));
    }
    // The seismic diagram was drawn for a case with both states, mode 1; the choice of the button
    // must not be written into the case.
    EXPECT_EQ(site.cs.GetQuake(), 1);
    EXPECT_EQ(img.pixel(250, 5), QColor(Qt::white).rgb());
}

TEST_F(DetailDlgTest, ValueCopyIsTheGoldenText) {
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.InitDialog();
    dlg.OnCopyValues();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text, dlg.ValuesText());
    // the fixture's values (the grid test ties them to the library's results)
    const QString expected = QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t 常時 \t 地震時\n"
                                            "安全率\t安全率\tFs\t \t1.742\t1.153\n"
                                            "抑止力\t計画安全率\tp.Fs\t \t1.20\t1.00\n"
                                            " \t必要抑止力\tPr\tkN/m\t-704.8\t-288.6\n"
                                            "逆算区間のすべり面強度\t逆算値\tC\tkN/㎡\t12.5\t12.5\n"
                                            " \t逆算値\tφ\t°\t27.0\t27.0\n"
                                            " \t逆算値\ttanφ\t \t0.510\t0.510\n"
                                            "合計参考値\tすべり面長\tL\tm\t45.065\t45.065\n"
                                            " \tスライス面積\tA\t㎡\t298.586\t298.586\n"
                                            " \tすべり力\tT\tkN/m\t1301.237\t1886.676\n"
                                            " \tすべり抵抗力\tS\tkN/m\t2266.275\t2175.258\n"
                                            " \t法線力\tN\tkN/m\t4968.18\t4773.00\n"
                                            " \t間隙水圧\tU\tkN/m\t1074.57\t1074.57\n");
    // The figures hang together: Fs = S / T = 2266.275 / 1301.237 = 1.742, and Pr = p.Fs * T - S =
    // 1.20 * 1301.237 - 2266.275 = -704.8. A negative Pr means that no restraining force is
    // needed. A change in the fixture's geometry or strength changes this text.
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}

TEST_F(DetailDlgTest, StatesThatDoNotApplyShowDashes) {
    // Mode 0 drops the seismic state, and the missing planned factor below also leaves the
    // required force of the ordinary state without a value.
    site.cs.SetQuake(0);
    site.cs.m_dPlanFs = DVK_NODATA;
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.InitDialog();
    CSpreadSheet7* g = dlg.ValueGrid();
    // With no seismic state the whole column shows dashes, including rows whose values would be
    // the same in both states.
    for (long row = 1; row <= 12; ++row)
        EXPECT_EQ(g->GetText(6, row), QStringLiteral("---")) << row;
    EXPECT_EQ(g->GetText(5, 2), QStringLiteral("---"));
    // The required force depends on the planned factor, so it goes blank with it, while the safety
    // factor in row 1 does not.
    EXPECT_EQ(g->GetText(5, 3), QStringLiteral("---"));
    EXPECT_NE(g->GetText(5, 1), QStringLiteral("---"));
    EXPECT_EQ(g->GetBackColor(6, 5), QColor(208, 208, 208));
    dlg.SelectPage(1);
    EXPECT_TRUE(dlg.QuakeButton()->isHidden());
    const QStringList lines = Lines(dlg.ValuesText());
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t - \t - ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t - ")));

    // The mirrored case: only the seismic state remains, so its button is preselected and the
    // ordinary column is greyed. A new dialog is opened because the columns are laid out at
    // initialisation.
    site.cs.SetQuake(2);
    CCalcSafetyRateDlg seismic;
    seismic.SetData(&site.cs, site.list.get());
    seismic.InitDialog();
    EXPECT_TRUE(seismic.QuakeButton()->isChecked());
    EXPECT_EQ(seismic.ValueGrid()->GetText(5, 1), QStringLiteral("---"));
    EXPECT_EQ(seismic.ValueGrid()->GetBackColor(5, 1), QColor(208, 208, 208));
}

TEST_F(DetailDlgTest, RepeatedArcCaseHasNoStrengthAndJanbuRowsChange) {
    // A case of this kind has no single back-calculated strength to show, so rows 4 to 6 are blank
    // in both states.
    site.cs.m_bRepeatCase = 1;
    site.cs.m_nCalcKind = CALC_JANBU;
    // Type 1 of the Janbu method is the free-groundwater type, which turns row 11 into the
    // correction factor f0 and row 12 into the seepage force P.
    site.cs.m_nJanbuType = 1;
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.InitDialog();
    CSpreadSheet7* g = dlg.ValueGrid();
    for (long row : {4, 5, 6})
        for (long col : {5, 6})
            EXPECT_EQ(g->GetText(col, row), QStringLiteral("---"));
    EXPECT_EQ(g->GetText(2, 11), QStringLiteral("修正係数"));
    EXPECT_EQ(g->GetText(3, 11), QStringLiteral("f0"));
    EXPECT_EQ(g->GetText(2, 12), QStringLiteral("浸透水圧"));
    EXPECT_EQ(g->GetText(3, 12), QStringLiteral("P"));
    // The seepage force does not depend on the earthquake, so both columns agree.
    EXPECT_EQ(g->GetText(5, 12), g->GetText(6, 12));
    const QStringList lines = Lines(dlg.ValuesText());
    // In these strength rows the missing value is a bare "-", without the spaces used for a
    // missing planned factor.
    EXPECT_EQ(lines[4], QStringLiteral("逆算区間のすべり面強度\t逆算値\tC\tkN/㎡\t-\t-"));
    // f0 is a plain factor, so its unit field holds a single space.
    EXPECT_TRUE(lines[11].startsWith(QStringLiteral(" \t修正係数\tf0\t \t")));
    EXPECT_TRUE(lines[12].startsWith(QStringLiteral(" \t浸透水圧\tP\tkN/m\t")));
    // ΣP: the seepage forces of the free-groundwater type, water level sloping through the mass
    CSliceList slices;
    // A return value of 0 means that the slices were built; the sum below would be meaningless
    // otherwise.
    ASSERT_EQ(slices.SetSliceArray(site.list.get(), &site.cs), 0);
    double sumP = 0.0;
    for (int i = 0; i < slices.GetSize(); ++i)
        sumP += slices.GetSlicePtr(i)->GetSeepageP();
    // Guards the next check: if the forces summed to zero, the text could match without showing
    // anything about P.
    EXPECT_GT(sumP, 1.0);
    EXPECT_TRUE(lines[12].endsWith(QString::number(sumP, 'f', 2))) << lines[12].toStdString();
}

TEST_F(DetailDlgTest, SeepageModeNamesTheRainfallState) {
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    // Set before InitDialog(), where the title and headings are made. The mode replaces the case
    // name in the title and the ordinary heading, while the seismic heading stays.
    dlg.m_bSeepage = true;
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("詳細情報 (浸透流解析 : Fellenius法)"));
    EXPECT_EQ(dlg.ValueGrid()->GetText(5, 0), QStringLiteral("降雨時"));
    EXPECT_TRUE(
        dlg.ValuesText().startsWith(QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t 降雨時 \t 地震時\n")));
}

TEST_F(DetailDlgTest, ResidentialLandModeComputesTheSeismicStateAndRestoresTheCase) {
    // One result with its arc centre at (20, 30), made active, and a seismic coefficient of 0.25
    // that differs from the 0.15 of the case, so it is visible which of the two was used.
    CTakuchiData data;
    auto res = std::make_unique<CTakuchiResult>();
    res->m_dXO = 20.0;
    res->m_dYO = 30.0;
    data.AddResult(std::move(res));
    data.SetActiveIndex(0);
    data.SetSeismicCoef(0.25);

    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.SetTakuchiData(&data);
    dlg.m_bTakuchi = true;
    dlg.InitDialog();
    // InitDialog() has already computed by another method and with another coefficient, so the
    // case must have its own values back by now.
    EXPECT_EQ(site.cs.m_dKh, 0.15);
    EXPECT_EQ(site.cs.m_nCalcKind, CALC_FELLENIUS);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("詳細情報 (ケース1 : 宅地防災マニュアル)"));
    EXPECT_EQ(dlg.Tab()->tabText(1), QStringLiteral("スライス分割図"));
    CSpreadSheet7* g = dlg.ValueGrid();
    // The planned factor, the required force and the strength rows do not belong to this method
    // and are hidden.
    for (long row = 2; row <= 6; ++row)
        EXPECT_TRUE(g->IsRowHidden(row));
    // Only the seismic state is computed in this mode, so the ordinary column is blank even in the
    // moment rows.
    for (long row = 1; row <= 14; ++row)
        EXPECT_EQ(g->GetText(5, row), QStringLiteral("---"));
    EXPECT_EQ(g->GetText(3, 13), QStringLiteral("MR"));
    EXPECT_EQ(g->GetText(4, 13), QStringLiteral("kN・m/m"));
    dlg.SelectPage(1);
    EXPECT_TRUE(dlg.QuakeButton()->isHidden());
    QImage img(500, 400, QImage::Format_RGB32);
    {
        QPainter p(&img);
        dlg.DrawDiagram(&p, QRect(0, 0, 500, 400));
    }
    // Checked again after drawing, since the diagram too must leave the coefficient and the method
    // of the case as they were.
    EXPECT_EQ(site.cs.m_dKh, 0.15);
    EXPECT_EQ(site.cs.m_nCalcKind, CALC_FELLENIUS);

    // the same computation by hand: method 10 about the result's centre with its Kh
    CCase c = site.cs;
    c.m_nCalcKind = CALC_RESIDENTIAL;
    c.m_dKh = 0.25;
    CCalcDriver drv;
    // The centre, the data and the method are set on the driver before KeisanFs runs, as the
    // computation takes its inputs from there.
    drv.SetTakuchiCenter(20.0, 30.0);
    drv.SetDataPtr(&c, site.list.get());
    drv.CreateCalc(&c);
    CSliceList list;
    list.SetSliceArray(site.list.get(), &c, nullptr, nullptr, nullptr);
    double fsN = DVK_NODATA, fsQ = DVK_NODATA;
    drv.KeisanFs(&fsN, &fsQ, &list);
    // Only the seismic factor is tested, because the ordinary one is not shown in this mode.
    ASSERT_TRUE(IsValidValue(fsQ));
    EXPECT_EQ(g->GetText(6, 1), ResultValueText(fsQ, 13));
    EXPECT_EQ(g->GetText(6, 14), ResultValueText(list.GetTotalMD(), 53));

    const QStringList lines = Lines(dlg.ValuesText());
    // The heading and nine rows: of the 14 grid rows, the five hidden ones are left out of the
    // copied text.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t 地震時"));
    EXPECT_EQ(lines[1], QStringLiteral("安全率\t安全率\tFs\t \t") + FormatResultValue(fsQ, 13));
    EXPECT_EQ(lines[9],
              QStringLiteral(" \t滑動モーメント\tMD\tkN・m/m\t") + FormatResultValue(list.GetTotalMD(), 53));
    const QString slices = dlg.SliceInfoText();
    EXPECT_TRUE(slices.startsWith(QStringLiteral("No. \t h1 \t h2 ")));
    EXPECT_EQ(Lines(slices).size(), list.GetSize() + 1);
    // Fifty fields in a row, against 43 in the table of an ordinary case.
    EXPECT_EQ(Lines(slices)[1].split(QLatin1Char('\t')).size(), 39 + 11);
    EXPECT_EQ(site.cs.m_dKh, 0.15);
    EXPECT_EQ(site.cs.m_nCalcKind, CALC_FELLENIUS);

    // without an active result nothing is computed or copied
    data.SetActiveIndex(-1);
    // A known text on the clipboard shows whether a copy handler wrote to it; without an active
    // result it must still be there afterwards.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    dlg.OnCopyValues();
    dlg.OnCopySliceInfo();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(DetailDlgTest, SliceCopyListsEverySliceAndItsRu) {
    const auto r = site.Engine();
    const CSliceList& s = *r.slices;
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.InitDialog();
    dlg.OnCopySliceInfo();
    const QStringList lines = Lines(QGuiApplication::clipboard()->text());
    // One line for each slice and one for the heading.
    ASSERT_EQ(lines.size(), s.GetSize() + 1);
    EXPECT_EQ(lines[0] + QLatin1Char('\n'),
              QStringLiteral(
                  "No. \t h1 \t h2 \t d \t l \t α \t α(rad) \t hw \t y \t Gx \t Gy \t Ax \t Ay \t c \t φ \t"
                  " Xc \t Yc \t R \t A \t W \t N(N) \t N(Q) \t Ne \t U \t qh(N) \t qNv(N) \t qTv(N) \t"
                  " qN(N) \t qT(N) \t qh(Q) \t qNv(Q) \t qTv(Q) \t qN(Q) \t qT(Q) \t  S \t Se \t T(N) \t"
                  " T(Q) \t Te \t Ru(L) \t Ru(R) \t RuQ(L) \t RuQ(R) \n"));
    double sumS = 0.0, sumW = 0.0;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        // The other checks address fields by position, so the count is asserted first. The heading
        // gives the places: 3 is d, 17 is R, 19 is W, 34 is S, 36 is T(N), and 39 to 42 are the Ru
        // values.
        ASSERT_EQ(f.size(), 43) << i;
        EXPECT_EQ(f[0], QString::number(i));
        // each slice as the library computed it
        const CSlice* sl = s.GetSlicePtr(i - 1);
        EXPECT_EQ(f[34], QString::asprintf("%.3f", sl->GetResult().dSN));
        EXPECT_EQ(f[36], QString::asprintf("%.3f", sl->GetResult().dTN));
        EXPECT_EQ(f[3], QString::asprintf("%.3f", sl->GetWidth()));
        sumS += f[34].toDouble();
        sumW += f[19].toDouble();
        // Neighbouring slices share a boundary, so the resistance there must read the same from
        // both sides. The first slice has no neighbour before it.
        if (i > 1) {
            const QStringList prev = lines[i - 1].split(QLatin1Char('\t'));
            EXPECT_EQ(f[39], prev[40]); // Ru(L) of a slice is Ru(R) of the one before
            EXPECT_EQ(f[41], prev[42]);
        }
        EXPECT_NE(f[17], QStringLiteral("- ")); // the arc's radius
    }
    // The summands were rounded to three decimals, at most 0.0005 off each, so the permitted error
    // grows with the number of slices.
    EXPECT_NEAR(sumS, s.GetTotalS(), 0.001 * s.GetSize());
    double weight = 0.0;
    for (int i = 0; i < s.GetSize(); ++i)
        weight += s.GetSlicePtr(i)->GetWeight();
    EXPECT_NEAR(sumW, weight, 0.01 * s.GetSize());
    // the effective resistance at the head is what the computed Fs leaves: zero
    EXPECT_NEAR(std::fabs(lines.last().split(QLatin1Char('\t'))[40].trimmed().toDouble() +
                          lines[1].split(QLatin1Char('\t'))[39].trimmed().toDouble()),
                0.0, 0.2);
}

TEST_F(DetailDlgTest, FreeGroundwaterTableHasItsSummaryAndColumns) {
    site.cs.m_nCalcKind = CALC_JANBU;
    site.cs.m_nJanbuType = 1;
    // Leaves only the ordinary state, so the summary has a place to fill with "-".
    site.cs.SetQuake(0);
    site.list->m_strSiteName = QStringLiteral("現場X");
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.InitDialog();
    const QString text = dlg.SliceInfoText();
    // Two empty lines separate the summary from the slice table.
    const QStringList blocks = text.split(QStringLiteral("\n\n\n"));
    ASSERT_EQ(blocks.size(), 2);
    // The split took away the line end of the summary, so it is added again before cutting it into
    // lines.
    const QStringList summary = Lines(blocks[0] + QLatin1Char('\n'));
    ASSERT_EQ(summary.size(), 20);
    EXPECT_EQ(summary[0], QStringLiteral("現場名\t現場X\t\t"));
    EXPECT_EQ(summary[9].split(QLatin1Char('\t')).value(3), QStringLiteral("-"));
    // Four fields in each summary line, even where some are empty, keep the columns aligned when
    // the text is pasted into a spreadsheet.
    for (const QString& l : summary)
        EXPECT_EQ(l.split(QLatin1Char('\t')).size(), 4);
    const QStringList table = Lines(blocks[1]);
    ASSERT_GT(table.size(), 5);
    EXPECT_EQ(table[2].split(QLatin1Char('\t')).size(), 25);
    EXPECT_EQ(table[2].split(QLatin1Char('\t'))[6], QStringLiteral("hw"));
    EXPECT_EQ(table[4].split(QLatin1Char('\t'))[0], QStringLiteral("   1"));
}

TEST_F(DetailDlgTest, ResultDetailSlotOpensTheDialogOnTheCase) {
    InstallCalcCommands();
    ASSERT_TRUE(CalcDialogs().resultDetail);
    QString title;
    // Reads the title in place of running the dialog, which would otherwise wait for the user.
    CalcDialogs().runModal = [&](QDialog* d) {
        title = d->windowTitle();
        return 0;
    };
    CalcDialogs().resultDetail(&site.cs, site.list.get());
    // The lambda refers to the local title, so the slot is emptied before the test ends.
    CalcDialogs().runModal = nullptr;
    EXPECT_EQ(title, QStringLiteral("詳細情報 (ケース1 : Fellenius法)"));
}

TEST_F(DetailDlgTest, AnchorDialogShowsTheAnchorRecordAndItsTable) {
    const auto r = site.Engine();
    // Holds only the two factors this dialog adds: ancFs for the ordinary state and for the
    // seismic one. They reach the grid through the driver that points to this record.
    CRepMeshPoint rec;
    rec.m_dAncFs = 1.456;
    rec.m_dAncFsQ = 1.123;
    CAnchorDriver drv;
    drv.SetCurrentResult(&rec);
    CCalcSafetyRateAnchorDlg dlg;
    dlg.SetData(&site.cs, site.list.get(), &drv);
    dlg.InitDialog();
    CSpreadSheet7* g = dlg.ValueGrid();
    EXPECT_EQ(g->GetText(5, 1), ResultValueText(r.FsN, 13));
    EXPECT_EQ(g->GetText(6, 3), ResultValueText(r.PrQ, 25));
    EXPECT_EQ(g->GetText(3, 4), QStringLiteral("ancFs"));
    EXPECT_EQ(g->GetText(5, 4), QStringLiteral("1.456"));
    EXPECT_EQ(g->GetText(6, 4), QStringLiteral("1.123"));
    // The single anchor row replaces the three strength rows, so the totals stand two rows higher
    // than in the plain dialog: S is in row 8 instead of 10.
    EXPECT_EQ(g->GetText(5, 8), ResultValueText(r.slices->GetTotalS(), 28));
    EXPECT_EQ(g->GetText(1, 4), QStringLiteral("アンカー安全率"));
    const QStringList lines = Lines(dlg.ValuesText());
    // The heading and ten rows, two fewer than in the plain dialog.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t 常時 \t 地震時"));
    EXPECT_EQ(lines[4], QStringLiteral("アンカー安全率\t安全率\tancFs\t \t1.456\t1.123"));
    // Sixteen characters are exactly the four leading fields with their tabs; the length that
    // follows is not part of this check.
    EXPECT_EQ(lines[5].left(16), QStringLiteral("合計参考値\tすべり面長\tL\tm\t"));

    const QStringList slices = Lines(dlg.SliceInfoText());
    ASSERT_EQ(slices.size(), r.slices->GetSize() + 1);
    EXPECT_TRUE(slices[0].startsWith(QStringLiteral("No. \t h1 \t h2 \t d \t l \t α \t hw \t y \t Gx")));
    // One field fewer than in the plain table, because the angle in radians is left out. Fields
    // after the angle therefore have an index lower by one.
    EXPECT_EQ(slices[1].split(QLatin1Char('\t')).size(), 42);

    // without a record, and a missing planned Fs
    site.cs.m_dPlanFsQuake = DVK_NODATA;
    CCalcSafetyRateAnchorDlg bare;
    // A null driver is allowed: the anchor row then shows dashes, and the other rows do not depend
    // on it.
    bare.SetData(&site.cs, site.list.get(), nullptr);
    bare.InitDialog();
    EXPECT_EQ(bare.ValueGrid()->GetText(5, 4), QStringLiteral("---"));
    EXPECT_EQ(bare.ValueGrid()->GetText(6, 2), QStringLiteral("---"));
    const QStringList bareLines = Lines(bare.ValuesText());
    EXPECT_EQ(bareLines[4], QStringLiteral("アンカー安全率\t安全率\tancFs\t \t - \t - "));
    EXPECT_TRUE(bareLines[3].endsWith(QStringLiteral("\t - ")));

    // the free-groundwater Janbu case copies no slice table
    site.cs.m_nCalcKind = CALC_JANBU;
    // Changed after the dialog was initialised, so the refusal to copy has to look at the case at
    // the time of copying.
    site.cs.m_nJanbuType = 1;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    bare.OnCopySliceInfo();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(DetailDlgTest, StraightBasesHaveNoArcValues) {
    // Turns the slip surface into straight segments, so its slices have no arc centre and no
    // radius.
    static_cast<CSpSlideFace*>(site.list->GetShape(SHAPE_SLIDEFACE, 0))->SetStyle(0, 0);
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.InitDialog();
    const QStringList std = Lines(dlg.SliceInfoText());
    ASSERT_GT(std.size(), 2);
    const QStringList f = std[1].split(QLatin1Char('\t'));
    // The places of y, Xc, Yc and R, the four values that exist only for an arc.
    for (int k : {8, 15, 16, 17})
        EXPECT_EQ(f[k], QStringLiteral("- ")) << k;

    CCalcSafetyRateAnchorDlg anchor;
    anchor.SetData(&site.cs, site.list.get(), nullptr);
    anchor.InitDialog();
    const QStringList a = Lines(anchor.SliceInfoText())[1].split(QLatin1Char('\t'));
    // The anchor table prints numbers for the missing arc values, -1 for y and -9999 for centre
    // and radius, where the plain table has a dash. The indices are one lower because it has no
    // column for the angle in radians.
    EXPECT_EQ(a[7], QStringLiteral("-1.000"));
    for (int k : {14, 15, 16})
        EXPECT_EQ(a[k], QStringLiteral("-9999.000")) << k;
}

TEST_F(DetailDlgTest, PondingModeUsesTheSlicesOfTheWaterLevelState) {
    const auto r = site.Engine();
    CTansuiData data;
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    // The ponding data is left as constructed, and the expected totals are those of the plain
    // computation.
    dlg.SetTansuiData(&data, true);
    dlg.InitDialog();
    EXPECT_EQ(dlg.ValueGrid()->GetText(5, 1), ResultValueText(r.FsN, 13));
    // The seismic resistance is checked too, so both columns are covered.
    EXPECT_EQ(dlg.ValueGrid()->GetText(6, 10), ResultValueText(r.slices->GetTotalSe(), 28));
    dlg.SelectPage(1);
    QImage img(500, 400, QImage::Format_RGB32);
    img.fill(Qt::blue);
    {
        QPainter p(&img);
        dlg.DrawDiagram(&p, QRect(0, 0, 500, 400));
    }
    // White over the blue fill: the diagram is drawn in this mode as well.
    EXPECT_EQ(img.pixel(250, 5), QColor(Qt::white).rgb());
}

TEST_F(DetailDlgTest, OpenedDialogShowsEveryColumnAndValueRowWithoutScrolling) {
    CCalcSafetyRateDlg dlg;
    dlg.SetData(&site.cs, site.list.get());
    dlg.InitDialog();
    // The layout gives the grids their real size only once the dialog is shown and the events have
    // been handled.
    dlg.show();
    QCoreApplication::processEvents();
    for (CSpreadSheet7* g : {dlg.CaseGrid(), dlg.ValueGrid()}) {
        QTableWidget* v = g->View();
        // The header length is the sum of the column widths; as long as the viewport is at least
        // that wide, no horizontal scrolling is needed.
        EXPECT_GE(v->viewport()->width(), v->horizontalHeader()->length()) << "no column hidden at the right";
    }
    QTableWidget* values = dlg.ValueGrid()->View();
    // The hidden moment rows add nothing to the header length, so this compares the viewport with
    // the visible rows only.
    EXPECT_GE(values->viewport()->height(), values->verticalHeader()->length()) << "rows 1-12 all visible";
}
