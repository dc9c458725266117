// The tables of the safety-section sheet (result and condition tables in the one-value and
// two-value layouts), the countermeasure flow and the C-tan(phi) diagram. Sheet mm, y up.
#include "CadExport.h"

#include "CFaiChart.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "SaftyDanmen.h"
#include "SliceList.h"
#include "UnitFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The point given with each of these lies on the upper edge of the text, so with y up a text of
// height s fills the band from yt down to yt - s. The row and heading offsets below count on that.
constexpr short kAlignLeftTop = 0, kAlignRightTop = 2, kAlignCentreTop = 6;

// A value in the display of its class.
QString Val(double v, int valueClass) {
    // Rounding comes first and the text is made from the rounded number, both with the same class.
    // The class must therefore suit the quantity: here 13 goes with safety factors, 21 with Kh and
    // 25 with Pr.
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(v, valueClass), valueClass);
}

// Fills the ordinary column of the Kh row, which has a value for the seismic state only.
const QString kDash = QStringLiteral("－");

} // namespace

// ---------------------------------------------------------------------------------------------
// Result and condition tables

void CCadExport::DrawResultTable(double x, double y) {
    if (!m_pCase)
        return;
    CCase& c = *m_pCase;
    // the case afresh, with the slices whose totals the table shows
    double fsN = DVK_NODATA, fsQ = DVK_NODATA, prN = DVK_NODATA, prQ = DVK_NODATA;
    // The driver gets its data and builds the calculation before KeisanFsPr runs, and the slice
    // list has to be set up by then too, since it is handed in to be worked on. KeisanFsPr returns
    // the safety factors and Pr for both states through its first four arguments, computed against
    // the planned factors of the case.
    CCalcDriver driver;
    driver.SetDataPtr(m_pCase, m_pConditionList);
    driver.CreateCalc(m_pCase);
    CSliceList slices;
    slices.SetSliceArray(m_pConditionList, m_pCase, nullptr, nullptr, nullptr);
    driver.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, c.m_dPlanFs, c.m_dPlanFsQuake, &slices);

    // The totals are read only after KeisanFsPr has run with this slice list. L, A and U are
    // formatted once because both states share them.
    const QString L = Val(slices.GetTotalL(), 22), A = Val(slices.GetTotalA(), 1),
                  U = Val(slices.GetTotalU(), 31);
    struct Row {
        const char16_t *name, *symbol, *unit;
        QString ordinary, seismic;
        bool single; // one value whatever the mode (L, A, U)
        bool normal; // the row N
        bool kh;
    };
    // The order of the rows matters. With Kh in front, L, A and U get the indices 4, 5 and 6,
    // which DrawTableDual has wired into its lines and its value columns. A new row before U would
    // shift them and put the merged cells on the wrong quantities.
    const Row all[] = {
        {u"地盤水平震度係数", u"Kh", u"－", kDash, Val(c.m_dKh, 21), false, false, true},
        {u"安全率", u"Fs", u"－", Val(fsN, 13), Val(fsQ, 13), false, false, false},
        {u"計画安全率", u"p.Fs", u"－", Val(c.m_dPlanFs, 13), Val(c.m_dPlanFsQuake, 13), false, false, false},
        {u"抑止力", u"Pr", u"kN/m", Val(prN, 25), Val(prQ, 25), false, false, false},
        {u"すべり面長", u"L", u"m", L, L, true, false, false},
        {u"面積", u"A", u"m2", A, A, true, false, false},
        {u"間隙水圧", u"U", u"kN/m", U, U, true, false, false},
        {u"法線力", u"N", u"kN/m", Val(slices.GetTotalN(), 24), Val(slices.GetTotalNNe(), 24), false, true,
         false},
        {u"地すべり抵抗力", u"S", u"kN/m", Val(slices.GetTotalS(), 28), Val(slices.GetTotalSe(), 28), false,
         false, false},
        {u"地すべり力", u"T", u"kN/m", Val(slices.GetTotalT(), 29), Val(slices.GetTotalTTe(), 29), false,
         false, false}};
    const long quake = c.GetQuake();
    const bool normal = IsFelleniusKind();
    int rows = 0;
    for (const Row& r : all) {
        // Kh is dropped unless the case has a seismic state, and N is dropped unless the method is
        // of the Fellenius kind. N stands behind U, so leaving it out does not move L, A and U.
        // With quake 1 this gives 10 rows, or 9 without N; with neither quake 1 nor 2 it gives 9
        // or 8.
        if ((r.kh && quake != 1 && quake != 2) || (r.normal && !normal))
            continue;
        QString v1, v2;
        // The first value slot serves the single-value layout, so a purely seismic case (quake 2)
        // puts its seismic value there. The second slot is filled only for quake 1, and for L, A
        // and U it stays empty in both layouts.
        if (r.single) {
            v1 = r.ordinary;
        } else if (quake == 2) {
            v1 = r.seismic;
        } else {
            v1 = r.ordinary;
            if (quake == 1)
                v2 = r.seismic;
        }
        // The rows are packed without gaps, so the index here is the line in the drawn table. Up
        // to ten entries are written before the drawing methods clamp the count, so m_aTableRows
        // must hold at least that many.
        m_aTableRows[static_cast<size_t>(rows++)].Set(
            QString::fromUtf16(r.name), QString::fromUtf16(r.symbol), QString::fromUtf16(r.unit), v1, v2);
    }
    if (quake == 1)
        DrawTableDual(rows, x, y);
    else
        DrawTableSingle(rows, x, y);
}

void CCadExport::DrawConditionTable(CCase* pCase) {
    // Unlike the result table, this one calculates nothing and prints the factors stored in the
    // case. It fills the same m_aTableRows, so each branch draws straight after filling, before
    // another table can overwrite the entries.
    if (!pCase || !m_pSaftyDanmen)
        return;
    const CDPoint at = GridPlace(m_pSaftyDanmen->GetCadPos()->m_ptTable);
    const double x = at.x, y = at.y;
    const double M = GetMediumText();
    SheetPartTitle(QStringLiteral("解析条件  － %1 －").arg(CCalcDriver::CalcNameFromCase(pCase)), x, y);
    const CCase& c = *pCase;
    const QString kh = QStringLiteral("地盤水平震度係数"), fs = QStringLiteral("初期安全率"),
                  pfs = QStringLiteral("計画安全率"), none = QStringLiteral("－");
    // Quake 2 shows the seismic values alone, quake 1 both states side by side, and other values
    // leave out Kh and show the ordinary factors. The table starts 1.5 M below the title, which is
    // placed at the grid point itself.
    switch (c.GetQuake()) {
    case 2:
        m_aTableRows[0].Set(kh, QStringLiteral("Kh"), none, Val(c.m_dKh, 21), QString());
        m_aTableRows[1].Set(fs, QStringLiteral("Fs"), none, Val(c.m_dFsQuake, 13), QString());
        m_aTableRows[2].Set(pfs, QStringLiteral("p.Fs"), none, Val(c.m_dPlanFsQuake, 13), QString());
        DrawTableSingle(3, x, y - 1.5 * M);
        break;
    case 1:
        m_aTableRows[0].Set(kh, QStringLiteral("Kh"), none, kDash, Val(c.m_dKh, 21));
        m_aTableRows[1].Set(fs, QStringLiteral("Fs"), none, Val(c.m_dFs, 13), Val(c.m_dFsQuake, 13));
        m_aTableRows[2].Set(pfs, QStringLiteral("p.Fs"), none, Val(c.m_dPlanFs, 13),
                            Val(c.m_dPlanFsQuake, 13));
        DrawTableDual(3, x, y - 1.5 * M);
        break;
    default:
        m_aTableRows[0].Set(fs, QStringLiteral("Fs"), none, Val(c.m_dFs, 13), QString());
        m_aTableRows[1].Set(pfs, QStringLiteral("p.Fs"), none, Val(c.m_dPlanFs, 13), QString());
        DrawTableSingle(2, x, y - 1.5 * M);
        break;
    }
}

// Writes the three texts that both layouts have in common; the callers add the values themselves.
// symbolAt and unitAt are distances from x to the middle of their columns, while the name starts
// at the left edge with an indent of M - s. The index is not checked here, so callers pass only
// rows within their clamped count.
void CCadExport::TableRowTexts(int i, double x, double yt, double symbolAt, double unitAt) {
    const auto& t = m_aTableRows[static_cast<size_t>(i)].texts;
    const double s = GetSmallText(), M = GetMediumText();
    SheetText(t[0], x + (M - s), yt, s, kAlignLeftTop);
    SheetText(t[1], x + symbolAt, yt, s, kAlignCentreTop);
    SheetText(t[2], x + unitAt, yt, s, kAlignCentreTop);
}

void CCadExport::DrawTableSingle(int rows, double x, double y) {
    rows = std::clamp(rows, 0, static_cast<int>(m_aTableRows.size()));
    const double s = GetSmallText(), M = GetMediumText();
    // The heading is 2 s high and each row M high, so 3 rows end 2 s + 3 M below y.
    const double bottom = y - 2 * s - rows * M;
    SelectLayer(LayerMtrFrame);
    SelectPen(-1);
    SheetSegment(x, y, x + 40 * s, y);
    // Column edges in units of s. The centred headings below sit midway between them: (0 + 18) / 2
    // = 9, (18 + 24) / 2 = 21, (24 + 30) / 2 = 27 and (30 + 40) / 2 = 35. Moving an edge means
    // moving its heading and row texts too.
    for (double at : {0.0, 18.0, 24.0, 30.0, 40.0})
        SheetSegment(x + at * s, y, x + at * s, bottom);
    for (int i = 0; i < rows; ++i)
        SheetSegment(x, y - 2 * s - i * M, x + 40 * s, y - 2 * s - i * M);
    SheetSegment(x, bottom, x + 40 * s, bottom);
    SelectLayer(LayerMtrTxt);
    SelectPen(-1);
    SheetText(QStringLiteral("種別"), x + 9 * s, y - s / 2, s, kAlignCentreTop);
    SheetText(QStringLiteral("記号"), x + 21 * s, y - s / 2, s, kAlignCentreTop);
    SheetText(QStringLiteral("単位"), x + 27 * s, y - s / 2, s, kAlignCentreTop);
    SheetText(QStringLiteral("数値"), x + 35 * s, y - s / 2, s, kAlignCentreTop);
    for (int i = 0; i < rows; ++i) {
        const auto& t = m_aTableRows[static_cast<size_t>(i)].texts;
        // Centres a text of height s in a row of height M by leaving (M - s) / 2 above it.
        const double yt = y - 2 * s - i * M - (M - s) / 2;
        TableRowTexts(i, x, yt, 21 * s, 27 * s);
        SheetText(t[3], x + 37 * s, yt, s, kAlignRightTop);
    }
}

void CCadExport::DrawTableDual(int rows, double x, double y) {
    rows = std::clamp(rows, 0, static_cast<int>(m_aTableRows.size()));
    const double s = GetSmallText(), M = GetMediumText();
    // The heading takes two lines of M here, the lower one for the two state names, hence rows +
    // 2.
    const double bottom = y - (rows + 2) * M;
    SelectLayer(LayerMtrFrame);
    SelectPen(-1);
    SheetSegment(x, y, x + 45 * s, y);
    for (double at : {0.0, 17.0, 23.0, 29.0, 45.0})
        SheetSegment(x + at * s, y, x + at * s, bottom);
    SheetSegment(x + 29 * s, y - M, x + 45 * s, y - M);
    // lines 4-6 (L, A, U) hold one value across both columns
    if (rows > 4) {
        // Row i runs from y - (2 + i) M to y - (3 + i) M, so rows 4 to 6 lie between y - 6 M and y
        // - 9 M. The line dividing the two values stops there and goes on below. This relies on a
        // table of more than four rows being the result table; the three-row condition table gets
        // an unbroken line.
        SheetSegment(x + 37 * s, y - M, x + 37 * s, y - 6 * M);
        SheetSegment(x + 37 * s, y - 9 * M, x + 37 * s, bottom);
    } else {
        SheetSegment(x + 37 * s, y - M, x + 37 * s, bottom);
    }
    for (int i = 0; i < rows; ++i)
        SheetSegment(x, y - 2 * M - i * M, x + 45 * s, y - 2 * M - i * M);
    SheetSegment(x, bottom, x + 45 * s, bottom);
    SelectLayer(LayerMtrTxt);
    SelectPen(-1);
    // Adding s / 2 to the wanted middle height centres the text on it. The first three headings
    // are centred on y - M across both heading lines, the common value heading in the upper line,
    // and the state names in the lower one.
    SheetText(QStringLiteral("種別"), x + 8.5 * s, y - M + s / 2, s, kAlignCentreTop);
    SheetText(QStringLiteral("記号"), x + 20 * s, y - M + s / 2, s, kAlignCentreTop);
    SheetText(QStringLiteral("単位"), x + 26 * s, y - M + s / 2, s, kAlignCentreTop);
    SheetText(QStringLiteral("数値"), x + 37 * s, y - M / 2 + s / 2, s, kAlignCentreTop);
    SheetText(QStringLiteral("常時"), x + 33 * s, y - 1.5 * M + s / 2, s, kAlignCentreTop);
    SheetText(QStringLiteral("地震時"), x + 41 * s, y - 1.5 * M + s / 2, s, kAlignCentreTop);
    for (int i = 0; i < rows; ++i) {
        const auto& t = m_aTableRows[static_cast<size_t>(i)].texts;
        const double yt = y - 2 * M - i * M - (M - s) / 2;
        TableRowTexts(i, x, yt, 20 * s, 26 * s);
        // The merged rows print only the first value, right-aligned at 40 s, between the two
        // normal value positions at 35 s and 43 s.
        if (i >= 4 && i <= 6) {
            SheetText(t[3], x + 40 * s, yt, s, kAlignRightTop);
        } else {
            SheetText(t[3], x + 35 * s, yt, s, kAlignRightTop);
            SheetText(t[4], x + 43 * s, yt, s, kAlignRightTop);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Countermeasure flow

void CCadExport::DrawFlowArrow(double x, double y, double a) {
    // Traces a closed block arrow with its tip at (x, y). As y points up, the head and shaft lie
    // above the tip and the arrow points down. It is 2 a high and 2 a wide, with a head of a / 2
    // and a shaft a wide.
    for (auto [px, py] : {std::pair{x, y},
                          {x - a, y + a / 2},
                          {x - a / 2, y + a / 2},
                          {x - a / 2, y + 2 * a},
                          {x + a / 2, y + 2 * a},
                          {x + a / 2, y + a / 2},
                          {x + a, y + a / 2},
                          {x, y}})
        AddPolyPoint(px, py);
    PutPolyline();
    ClearPolyPoints();
}

void CCadExport::DrawFlowTable(double x, double y) {
    if (!m_pSaftyDanmen)
        return;
    CSaftyDanmen& set = *m_pSaftyDanmen;
    const int n = set.GetSize();
    const double s = GetSmallText();
    // The first step takes 4 s, and each further step and the remark 5 s, which includes the arrow
    // leading to them. Three steps with a remark give 4 s + 10 s + 5 s = 19 s.
    const double H = 4 * s + 5 * s * (n - 1) + (set.m_bRemark ? 5 * s : 0.0);
    SelectLayer(LayerMtrFrame);
    SelectPen(-1);
    for (auto [px, py] : {std::pair{x, y}, {x, y - H}, {x + 45 * s, y - H}, {x + 45 * s, y}, {x, y}})
        AddPolyPoint(px, py);
    PutPolyline();
    ClearPolyPoints();
    // The tip stops s above the text at yi and the arrow reaches up to yi + 3 s. The name of the
    // step before fills yi + 5 s to yi + 4 s, so s stays free there as well.
    auto arrow = [&](double yi, const QString& comment) {
        SelectLayer(LayerMtrFrame);
        SelectPen(-1);
        DrawFlowArrow(x + 12 * s, yi + s, s);
        SelectLayer(LayerMtrTxt);
        SelectPen(-1);
        SheetText(comment, x + 20 * s, yi + 2.5 * s, s, kAlignLeftTop);
    };
    double yi = y - s;
    bool seismic = false;
    // yi is lowered in the loop header so that a skipped step still uses up its 5 s. After the
    // loop yi is thus the line of the remark, which matches the frame height.
    for (int i = 0; i < n; ++i, yi -= 5 * s) {
        const sKaiseki* step = set.GetAt(i);
        const CCase* c = step ? step->m_pCase : nullptr;
        if (!c)
            continue; // an unbound step stays empty, its arrow too
        const long quake = c->GetQuake();
        SelectLayer(LayerMtrTxt);
        SelectPen(-1);
        SheetText(c->GetCaseName(), x + 12 * s, yi, s, kAlignCentreTop);
        SheetText(QStringLiteral(" Fs=%1").arg(Val(quake == 2 ? c->m_dFsQuake : c->m_dFs, 13)), x + 25 * s,
                  yi, s, kAlignLeftTop);
        if (quake == 1)
            SheetText(QStringLiteral("(Fs=%1)").arg(Val(c->m_dFsQuake, 13)), x + 25 * s, yi - s, s,
                      kAlignLeftTop);
        // Pr is printed only where a planned safety factor is valid. With quake 1 the seismic Pr
        // also needs its own valid planned factor and goes in brackets one line lower, under the
        // bracketed Fs.
        if (quake == 2 && isvalids(c->m_dPlanFsQuake)) {
            SheetText(QStringLiteral(" Pr=%1kN/m").arg(Val(c->m_dPrQuake, 25)), x + 35 * s, yi, s,
                      kAlignLeftTop);
        } else if (isvalids(c->m_dPlanFs)) {
            SheetText(QStringLiteral(" Pr=%1kN/m").arg(Val(c->m_dPr, 25)), x + 35 * s, yi, s, kAlignLeftTop);
            if (quake == 1 && isvalids(c->m_dPlanFsQuake))
                SheetText(QStringLiteral("(Pr=%1kN/m)").arg(Val(c->m_dPrQuake, 25)), x + 35 * s, yi - s, s,
                          kAlignLeftTop);
        }
        // An arrow belongs to the step it leads to and carries that step's comment, so the first
        // step has none.
        if (i > 0)
            arrow(yi, step->m_strComment);
        seismic = seismic || quake == 1;
    }
    if (set.m_bRemark) {
        SelectLayer(LayerMtrTxt);
        SelectPen(-1);
        SheetText(set.m_strRemarkName, x + 12 * s, yi, s, kAlignCentreTop);
        SheetText(set.m_strRemarkLine1, x + 25 * s, yi, s, kAlignLeftTop);
        SheetText(set.m_strRemarkLine2, x + 25 * s, yi - s, s, kAlignLeftTop);
        arrow(yi, set.m_strRemarkArrow);
    }
    // The note explaining the brackets hangs below the frame and appears only if a drawn step had
    // quake 1, the one case that prints bracketed values.
    if (seismic) {
        SelectLayer(LayerMtrTxt);
        SelectPen(-1);
        SheetText(QStringLiteral("()内の数値は地震時"), x + 45 * s, y - H, s, kAlignRightTop);
    }
}

// ---------------------------------------------------------------------------------------------
// C-tan(phi) diagram

void CCadExport::DrawCFaiPart(CCase* pCase) {
    if (!pCase || !m_pSaftyDanmen)
        return;
    const CDPoint at = GridPlace(m_pSaftyDanmen->GetCadPos()->m_ptCFai);
    const double p = at.x, q = at.y;
    const double s = GetSmallText(), M = GetMediumText();
    SheetPartTitle(QStringLiteral("C-tanφ関係図"), p, q);
    const double q1 = q - 1.5 * M;
    SelectLayer(LayerMtrFrame);
    SelectPen(-1);
    for (auto [px, py] : {std::pair{p, q1},
                          {p, q1 - 15 * M - 3 * s},
                          {p + 15 * M, q1 - 15 * M - 3 * s},
                          {p + 15 * M, q1},
                          {p, q1}})
        AddPolyPoint(px, py);
    PutPolyline();
    ClearPolyPoints();
    // The inner square of 10 M is set 6 s in from the left, which leaves room for the C labels,
    // and s down from the top. The space below it takes the tan(phi) labels and the two lines of
    // values.
    const double x1 = p + 6 * s, y1 = q1 - s;
    for (auto [px, py] :
         {std::pair{x1, y1}, {x1, y1 - 10 * M}, {x1 + 10 * M, y1 - 10 * M}, {x1 + 10 * M, y1}, {x1, y1}})
        AddPolyPoint(px, py);
    PutPolyline();
    ClearPolyPoints();
    CCFaiChart chart;
    chart.SetFromCF(pCase, m_pConditionList);
    const SCF* cf = m_pConditionList ? m_pConditionList->GetCF(pCase->GetCFID(m_pConditionList)) : nullptr;
    if (!cf)
        return; // title and frames only
    DrawCFaiGraph(x1, y1 - 10 * M, 10 * M, 10 * M, &chart);
    SelectLayer(LayerMtrTxt);
    SelectPen(-1);
    SheetText(QStringLiteral("C = %1 (kN/m2)").arg(Val(cf->m_dC, 3)), p + 2 * s, q1 - 15 * M, s,
              kAlignLeftTop);
    // The angle is stored in degrees. A missing angle is passed on as DVK_NODATA, since the
    // tangent of the marker would look like a real value. An angle of 30 gives about 0.577.
    const double tanPhi = isvalids(cf->m_dFai) ? std::tan(cf->m_dFai * DVK_PI / 180.0) : DVK_NODATA;
    // This line begins 1.5 s below the C line and is s high, so it ends 2.5 s below q1 - 15 M,
    // half an s above the frame's lower edge.
    SheetText(QStringLiteral("tanφ = %1  ( φ = %2°)").arg(Val(tanPhi, 11), Val(cf->m_dFai, 10)), p + 2 * s,
              q1 - 15 * M - 1.5 * s, s, kAlignLeftTop);
}

// (x0, y0) is the lower left corner of the plot area, whose frame the caller has already drawn. C
// runs upwards and tan(phi) to the right.
void CCadExport::DrawCFaiGraph(double x0, double y0, double w, double h, CCFaiChart* chart) {
    if (!chart)
        return;
    const double s = GetSmallText();
    // The ticks run by the maximum, but positions are scaled by the axis length, which spans the
    // full width or height. With an axis of 50 and h = 100, the tick for C = 20 lies 40 above y0.
    // Both axis lengths must be non-zero, as they are divisors.
    const double Cmax = chart->GetMaxC(), Tmax = chart->GetMaxTanFai();
    const double Cr = chart->GetAxisC(), Tr = chart->GetAxisTanFai();
    SelectLayer(LayerMtrTxt);
    SelectPen(-1);
    SheetText(CCFaiChart::CAxisTitle(), x0 - s, y0 + h + s / 2, s, kAlignRightTop);
    for (double c : CCFaiChart::Ticks(Cmax, chart->GetStepC())) {
        const double y = y0 + h * c / Cr;
        // Zero gets its label but no grid line, because the line would fall on the frame. The grid
        // line changes layer and pen, so both are chosen again for each label.
        if (c != 0.0) {
            SelectLayer(LayerMtrFrame);
            SelectPen(3);
            SheetSegment(x0, y, x0 + w, y);
        }
        SelectLayer(LayerMtrTxt);
        SelectPen(-1);
        SheetText(QString::asprintf("%.2lf", c), x0 - s / 2, y + s / 2, s, kAlignRightTop);
    }
    SelectLayer(LayerMtrTxt);
    SelectPen(-1);
    SheetText(QStringLiteral("tanφ"), x0 + w - s / 2, y0 - s, s, kAlignRightTop, DVK_PI / 2);
    for (double t : CCFaiChart::Ticks(Tmax, chart->GetStepTanFai())) {
        const double x = x0 + w * t / Tr;
        if (t != 0.0) {
            SelectLayer(LayerMtrFrame);
            SelectPen(3);
            SheetSegment(x, y0 + h, x, y0);
        }
        SelectLayer(LayerMtrTxt);
        SelectPen(-1);
        SheetText(QString::asprintf("%.2lf", t), x - s / 2, y0 - s / 2, s, kAlignRightTop, DVK_PI / 2);
    }
    SelectLayer(LayerMtrFrame);
    SelectPen(-1);
    // The chart's lines hold tan(phi) as x and C as y, each scaled by its own axis length.
    auto px = [&](double t) { return x0 + CCFaiChart::AxisOffset(w, t, Tr); };
    auto py = [&](double c) { return y0 + CCFaiChart::AxisOffset(h, c, Cr); };
    if (CShapeArray* lines = chart->GetLines()) {
        for (const CShape* line : *lines) {
            if (!line)
                continue;
            for (const CDPoint& pt : line->ValidPoints())
                AddPolyPoint(px(pt.x), py(pt.y));
            PutPolyline();
            ClearPolyPoints();
        }
    }
    const double aC = chart->GetAdoptedC(), aT = chart->GetAdoptedTanFai();
    // Guide lines run from the C axis across to the adopted point and down to the tan(phi) axis.
    // They need both values, so one missing value leaves them out.
    if (isvalids(aC) && isvalids(aT)) {
        const double xT = px(aT), yC = py(aC);
        AddPolyPoint(x0, yC);
        AddPolyPoint(xT, yC);
        AddPolyPoint(xT, y0);
        PutPolyline();
        ClearPolyPoints();
    }
}
