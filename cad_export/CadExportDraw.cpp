// The case sheet: drawing order, sheet elements, ground-model parts and results.
#include "CadExport.h"

#include "Anchor.h"
#include "AnchorOption.h"
#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "ConditionList.h"
#include "Cp932.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "ShowInfo.h"
#include "Slice.h"
#include "SliceList.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "Z_Orv5Gen6.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// A pitch loop stops after this many steps (a tiny pitch on a large area would never end).
constexpr int kMaxSteps = 100000;
// Both axes of the anchor point share one code: 0, 2 and 6 stand for left, right and centre at the
// top edge, and adding 8 moves the same anchor to the bottom edge (6 becomes 14).
constexpr short kAlignLeftTop = 0, kAlignRightTop = 2, kAlignCentreTop = 6, kAlignLeftBottom = 8,
                kAlignRightBottom = 10, kAlignCentreBottom = 14;

bool Valid(const CDPoint& p) {
    return p.IsValidPoint();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Order

void CCadExport::DecideCaseFlags() {
    // DrawCase runs this before it defines the layers or draws a part, since both depend on the
    // flags. They are worked out anew for each drawing, so nothing carries over from an earlier
    // case or method.
    m_bRepeat = m_pCase && m_pCase->IsRepeatCaseSetting();
    // Without works, or with an anchor option that has no driver, m stays -1. That matches no
    // method number below, so the three method flags end up false.
    int m = m_pTaisakukou ? m_pTaisakukou->GetMethod() : -1;
    // the anchor option (22) decides by its own check mode
    if (m == 22)
        m = m_pTaisakukou->GetAncOptionDriver() ? m_pTaisakukou->GetAncOptionDriver()->m_nMode : -1;
    // The three tests share no number, so at most one of these flags is set. A method of 22 has
    // already been replaced by the option's mode here: method 22 with mode 19 sets m_bAnchor just
    // as method 19 does.
    m_bAnchor = m == 12 || m == 19 || m == 20;
    m_bPlannedStage = m == 13 || m == 21 || m == 10 || m == 11;
    m_bPonding = m == 5;
    m_bCountermeasure = m_bAnchor || m_bPlannedStage || m_bPonding;
    // On a repeat case a ponding level counts as a countermeasure for the layers when the special
    // line is on and the level exists. m_bPonding stays as it was, so this alone does not make
    // DrawCase call DrawPondingLevels.
    if (m_bRepeat && m_pTansuiArc && m_pTansuiArc->GetTansuiData()->m_nSpecialLine == 1 &&
        PondingLevel(nullptr))
        m_bCountermeasure = true;
}

// Finds the ponding level to draw, or null without ponding data or with a negative index. The
// direction is written to falling before the index is tested, so it is set even when the level
// turns out null; without ponding data falling is left untouched, and the caller has to initialise
// it.
CTansui* CCadExport::PondingLevel(bool* falling) const {
    if (!m_pTansuiArc)
        return nullptr;
    const CTansuiData* data = m_pTansuiArc->GetTansuiData();
    // the level picked for the sheet, else the one the view shows (the impounded-water dialog's row)
    const bool picked = data->m_nSelectedLevel >= 0;
    // Direction and index must come from the same source, because an index counts within the
    // levels of one direction. A picked level of 2 is therefore read with m_nListSwitch, not with
    // the direction the view happens to show.
    const int direction = picked ? data->m_nListSwitch : m_pTansuiArc->GetDrawDirection();
    const int index = picked ? data->m_nSelectedLevel : m_pTansuiArc->GetDrawLevel();
    if (falling)
        *falling = direction == 1;
    return index >= 0 ? m_pTansuiArc->GetLevel(direction, index) : nullptr;
}

// Draws the whole sheet. The sequence matters: mapping and scale first, then the flags, the layers
// that depend on them, and m_dK, which the drawing methods divide by to turn text sizes into model
// lengths. The title, datum line, frame and axes come last for each kind of case.
void CCadExport::DrawCase() {
    // In device mode the control is neither needed nor given a mapping, so a null m_pCtrl ends the
    // drawing in the other mode alone.
    if (!m_bDeviceMode && !m_pCtrl)
        return;
    const CadPaper paper = GetPaper(m_nPaperIndex);
    const short scale = GetScale();
    if (!m_bDeviceMode) {
        // Ties the middle of the paper to the middle of the sheet in model coordinates, so the
        // drawing stays centred when paper or scale changes.
        m_pCtrl->SetMapping(1, paper.width / 2.0, paper.height / 2.0, SheetCx(), SheetCy());
        m_pCtrl->SetScale(scale);
    }
    DecideCaseFlags();
    DefineCaseLayers(m_bRepeat, m_bCountermeasure);
    // Paper millimetres per metre of the model: at 1:250 it is 1000 / 250 = 4, so a text 10 high
    // on paper takes 10 / 4 = 2.5 in the model.
    m_dK = 1000.0 / scale;
    if (!m_bPlannedStage) {
        // The case's own slip surface is left out when anchors meet a repeat case. There the
        // surfaces come from the marked arcs of the meshes in DrawRepeatResults and, for method
        // 22, from DrawAnchorResult.
        DrawGroundModel(!(m_bAnchor && m_bRepeat));
        DrawSoilTable();
    }
    if (m_bRepeat) {
        DrawRepeatResults();
        DrawPonding();
    }
    // The anchors of the anchor works and of the anchor option's checks; the stage drawings carry
    // their own anchors.
    if (m_bAnchor) {
        DrawPlanAnchors();
        if (m_bRepeat)
            DrawAnchorResult();
    }
    if (m_bPlannedStage)
        DrawPlannedStage();
    if (m_bPonding)
        DrawPondingLevels();
    DrawTitle();
    DrawDatumLine();
    DrawSheetFrame();
    DrawAxes();
}

// Returns the anchors to draw and, in method, the number that decides how DrawAnchors treats them.
// For the anchor option that number is the option's mode, not 22. The data stays with the works or
// the option, so the caller must not delete it; null means there is nothing to draw.
CAnchorData* CCadExport::AnchorPlan(int& method) const {
    if (!m_pTaisakukou)
        return nullptr;
    method = m_pTaisakukou->GetMethod();
    if (method != 22)
        return m_pTaisakukou->GetAnchorData(method);
    CAncOptionDriver* option = m_pTaisakukou->GetAncOptionDriver();
    if (!option)
        return nullptr;
    method = option->m_nMode;
    return &option->m_data;
}

void CCadExport::DrawPlanAnchors() {
    int method = -1;
    if (CAnchorData* data = AnchorPlan(method))
        DrawAnchors(*data, method);
}

void CCadExport::DrawAnchorResult() {
    // A separate result surface exists for the anchor option (22) alone. With another method
    // option stays null and the method returns without selecting a layer.
    CAncOptionDriver* option =
        m_pTaisakukou && m_pTaisakukou->GetMethod() == 22 ? m_pTaisakukou->GetAncOptionDriver() : nullptr;
    if (!option || !option->GetCurrentResult() || !PartOn(PartSlipSurface))
        return;
    // The draw object is made for this one drawing and belongs to the caller; the unique_ptr frees
    // it after DrawSlipObject has read it.
    std::unique_ptr<CSlideDrawObj> obj(option->GetCurrentResult()->CreateDrawObj());
    if (!obj)
        return;
    StartPart(PartSlipSurface);
    DrawSlipObject(obj.get());
}

void CCadExport::DrawAnchors(CAnchorData& data, int method) {
    if (!PartOn(PartCountermeasure))
        return;
    // the mass moves towards the lower end of the ground; the anchors point into the slope against it
    const CShape* topo = ActiveShape(SHAPE_TOPOGRAPH);
    const std::vector<CDPoint> ground = topo ? topo->ValidPoints() : std::vector<CDPoint>{};
    // Compares the first and last valid ground points. Ground from (0, 10) to (50, 30) gives -1; a
    // falling or level ground, or fewer than two points, gives 1. The axis and the body outline
    // must be computed with the same d, or they would point in different directions.
    const int d = ground.size() >= 2 && ground.front().y < ground.back().y ? -1 : 1;
    // A missing, zero or negative diameter falls back to 0.1, so the anchor body still gets a
    // visible width.
    const double width = IsValidValue(data.m_dDA) && data.m_dDA > 0 ? data.m_dDA : 0.1;
    StartPart(PartCountermeasure);
    // Draws the axis from head to end and then the body outline. The outline starts and finishes
    // at the end point, which closes it; an anchor without a body polygon keeps its axis line.
    auto draw = [&](const CAnchor& a, int pen) {
        SelectPen(pen);
        const QPointF end = a.AxisPoint(a.GetL(), d);
        Segment(a.m_head.x(), a.m_head.y(), end.x(), end.y());
        const std::vector<QPointF> body = a.GetAnchorTaicyoPolygon(d, width);
        if (body.empty())
            return;
        AddPolyPoint(end.x(), end.y());
        for (const QPointF& p : body)
            AddPolyPoint(p.x(), p.y());
        AddPolyPoint(end.x(), end.y());
        PutPolyline();
        ClearPolyPoints();
    };
    if (method == 19) {
        // the anchor check: every anchor in use with a head
        for (const CAnchor& a : data.m_aAnchor)
            if (a.m_bUse && std::isfinite(a.m_head.x()) && std::isfinite(a.m_head.y()))
                draw(a, 1);
        return;
    }
    const int boundary = data.m_nBoundary;
    if (boundary < 0) {
        // every anchor in use of every construction step, solid; without step records the anchors'
        // own rows are the steps
        if (data.GetSizeStep() == 0) {
            // Without step records, use alone decides. An anchor's m_nStage is not looked at, as
            // there is no list to find it in.
            for (const CAnchor& a : data.m_aAnchor)
                if (a.m_bUse)
                    draw(a, 1);
            return;
        }
        // An anchor is drawn for a step when its m_nStage is in the step's row list. One that is
        // in use but listed in no step does not appear, and one listed in two steps is drawn twice
        // at the same place.
        for (int s = 0; s < data.GetSizeStep(); ++s) {
            const CAnchorStepInfo* step = data.GetAtStep(s);
            for (const CAnchor& a : data.m_aAnchor)
                if (step && a.m_bUse &&
                    std::find(step->m_aRow.begin(), step->m_aRow.end(), a.m_nStage) != step->m_aRow.end())
                    draw(a, 1);
        }
        return;
    }
    // installed anchors solid, the others dotted: under the planned works the anchor at the boundary
    // index is installed, under the anchor designs it is the first not installed
    for (int i = 0; i < data.GetSizeAllAnchor(); ++i) {
        const CAnchor& a = data.m_aAnchor[static_cast<size_t>(i)];
        if (!a.m_bUse)
            continue;
        const bool planned = method == 12 || method == 13;
        // With a boundary of 2, methods 12 and 13 draw anchors 0, 1 and 2 solid and dot from 3 on,
        // while the other methods draw 0 and 1 solid and dot from 2 on. The index counts unused
        // anchors too, as they are skipped but not renumbered.
        draw(a, (planned ? i > boundary : i >= boundary) ? 3 : 1);
    }
}

void CCadExport::DrawGroundModel(bool slipSurfaces) {
    // Each of these methods tests its own part switch and selects its own layer, so one can be
    // moved or left out without disturbing the next. slipSurfaces comes on top of the slip surface
    // switch and does not replace it.
    DrawTopography();
    DrawStratumLines();
    DrawStratumPolygons();
    if (slipSurfaces)
        DrawSlipSurfaces();
    DrawCaseWaterLevel();
    DrawLoads();
    DrawCrack();
    DrawBorings();
    DrawSliceParts();
}

void CCadExport::StartPart(int part) {
    // The layer stays selected until the next selection, and the pen is chosen separately. A
    // drawing method therefore calls this before its first element and then selects a pen.
    SelectLayer(GetPartLayer(part));
}

const CShape* CCadExport::ActiveShape(int kind) const {
    // Null without a case, so callers have to test the result. A dynamic_cast of it needs no test
    // of its own beforehand, since casting null gives null.
    return m_pCase ? m_pCase->GetActiveShape(kind, m_pConditionList) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sheet elements

void CCadExport::DrawTitle() {
    if (!PartOn(PartTitle))
        return;
    StartPart(PartTitle);
    SelectPen(-1);
    const double large = GetLargeText();
    // The text hangs from its top edge, half a text height below the upper frame line. Dividing by
    // m_dK turns that paper distance into model units: a height of 10 at m_dK = 4 leaves a gap of
    // 1.25.
    PutText(m_strTitle, SheetCx(), SheetCy() + SheetHalfHeight() - (large / 2) / m_dK, large, large, 0, 0,
            kAlignCentreTop);
}

void CCadExport::DrawSoilTable() {
    if (!PartOn(PartSoilTable) || !m_pConditionList || m_pConditionList->GetStratumPropSize() < 1)
        return;
    StartPart(PartSoilTable);
    SelectPen(1);
    const double m = GetMediumText();
    // The table is laid out in multiples of u, so it keeps its proportions at each scale. The rows
    // are 1.2 u apart, which leaves a fifth of a text height between lines.
    const double u = m / m_dK; // one text height in the model
    const double r = 1.2 * u;
    const double top = SheetCy() + SheetHalfHeight() - 2.0;
    // The 36 is the sum of the column widths below (4 + 11 + 5 + 5 + 5 + 6). It puts the
    // right-hand table 2 u inside the frame, like the left-hand one, so it has to change together
    // with the widths, and so does the 18 that centres the table's title.
    const double x0 = m_nTableSide == 0 ? SheetCx() - SheetHalfWidth() + 2 * u
                                        : SheetCx() + SheetHalfWidth() - 2 * u - 36 * u;
    static constexpr double widths[6] = {4, 11, 5, 5, 5, 6};
    double edges[7] = {x0};
    for (int c = 0; c < 6; ++c)
        edges[c + 1] = edges[c] + widths[c] * u;
    auto centre = [&](int c) { return 0.5 * (edges[c] + edges[c + 1]); };
    auto text = [&](const QString& t, double x, double y, short align) {
        PutText(t, x, y, m, m, 0, 0, align);
    };

    const double yTitle = top - 4.3 * u;
    text(QStringLiteral("土質定数"), x0 + 18 * u, yTitle, kAlignCentreTop);
    const double y1 = yTitle - 2 * u;
    const bool si = CUnitFilter::IsEnableSIUnit() != 0;
    const QString weightUnit = si ? QStringLiteral("(kN/m3)") : QStringLiteral("(tf/m3)");
    text(QStringLiteral("No."), centre(0), y1, kAlignCentreTop);
    text(QStringLiteral("地層名"), centre(1), y1, kAlignCentreTop);
    const QString headers[4][3] = {
        {QStringLiteral("湿潤重量"), QStringLiteral("γt"), weightUnit},
        {QStringLiteral("飽和重量"), QStringLiteral("γsat"), weightUnit},
        {QStringLiteral("粘着力"), QStringLiteral("C"),
         si ? QStringLiteral("(kN/m2)") : QStringLiteral("(tf/m2)")},
        {QStringLiteral("内部摩擦角"), QStringLiteral("φ"), QStringLiteral("(°)")}};
    // Columns 0 and 1 hold the number and the name, so header c belongs to column c + 2. Each
    // header is three lines high: name, symbol and unit.
    for (int c = 0; c < 4; ++c)
        for (int line = 0; line < 3; ++line)
            text(headers[c][line], centre(c + 2), y1 - line * r, kAlignCentreTop);

    const int n = m_pConditionList->GetStratumPropSize();
    for (int i = 0; i < n; ++i) {
        const CStratumProp* p = m_pConditionList->GetStratumProp(i);
        if (!p)
            continue;
        // The row position follows from i, so a missing stratum leaves a blank row and the numbers
        // of the others still match their strata. The offset of 3.2 rows clears the three header
        // lines.
        const double y = y1 - (3.2 + i) * r;
        text(QString::number(i + 1), centre(0), y, kAlignCentreTop);
        text(p->m_strName, edges[1] + 0.2 * u, y, kAlignLeftTop);
        const double values[4] = {p->m_dGammaT, p->m_dGammaSat, p->m_dC, p->m_dFai};
        static constexpr int classes[4] = {16, 15, 3, 10};
        // Value c stands in column c + 2, whose right edge is edges[c + 3]. The number ends 0.2 u
        // before that line.
        for (int c = 0; c < 4; ++c)
            text(CUnitFilter::ValidValStr(values[c], classes[c]), edges[c + 3] - 0.2 * u, y, kAlignRightTop);
    }

    // The top line lies 0.4 u above the header text, which starts at top - 6.3 u. The header takes
    // 3.5 rows and each stratum one more, so with n = 4 the bottom line is 7.5 rows down, where
    // the last line of the row loop also falls (3 + 4.5).
    const double yT = top - 5.9 * u;
    const double yB = yT - (n + 3.5) * r;
    for (double x : edges)
        Segment(x, yT, x, yB);
    Segment(x0, yT, edges[6], yT);
    Segment(x0, yT - 3.5 * r, edges[6], yT - 3.5 * r);
    for (int i = 0; i < n; ++i)
        Segment(x0, yT - (i + 4.5) * r, edges[6], yT - (i + 4.5) * r);
}

void CCadExport::DrawDatumLine() {
    if (!PartOn(PartDatumLine) || !isvalids(m_dDLLevel) || !m_pConditionList)
        return;
    StartPart(PartDatumLine);
    SelectPen(2);
    const double h = GetMediumText() / 2;
    // Each mark is a stroke six label heights long, drawn inwards from the sheet's edge, with the
    // label centred above it at three heights. Both lengths are paper sizes, hence the division by
    // m_dK.
    const double stroke = 6 * h / m_dK, mid = 3 * h / m_dK;
    // QString::asprintf reads its format as UTF-8, so the full-width equals sign depends on this
    // source being compiled as UTF-8.
    const QString label = QString::asprintf("DL＝%.2f", m_dDLLevel);
    const double xl = ModelLeft(), xr = ModelRight();
    Segment(xl, m_dDLLevel, xl + stroke, m_dDLLevel);
    PutText(label, xl + mid, m_dDLLevel, h, h, 0, 0, kAlignCentreBottom);
    Segment(xr, m_dDLLevel, xr - stroke, m_dDLLevel);
    PutText(label, xr - mid, m_dDLLevel, h, h, 0, 0, kAlignCentreBottom);
}

void CCadExport::DrawSheetFrame() {
    if (!PartOn(PartFrame))
        return;
    StartPart(PartFrame);
    SelectPen(10);
    const double cx = SheetCx(), cy = SheetCy(), w = SheetHalfWidth(), h = SheetHalfHeight();
    // Five points for four corners: the first is repeated to close the frame.
    AddPolyPoint(cx + w, cy + h);
    AddPolyPoint(cx - w, cy + h);
    AddPolyPoint(cx - w, cy - h);
    AddPolyPoint(cx + w, cy - h);
    AddPolyPoint(cx + w, cy + h);
    PutPolyline();
    ClearPolyPoints();
}

void CCadExport::DrawAxes() {
    if (!PartOn(PartTicks) || !m_pConditionList)
        return;
    const CConditionList& L = *m_pConditionList;
    const double xl = L.m_dXmin, xr = L.m_dXmax, yt = L.m_dYmax, yb = L.m_dYmin;
    StartPart(PartTicks);
    SelectPen(2);
    // One polyline runs down the left side and along the bottom, which makes both axes. They span
    // the range of the condition list and not the sheet.
    AddPolyPoint(xl, yt);
    AddPolyPoint(xl, yb);
    AddPolyPoint(xr, yb);
    PutPolyline();
    ClearPolyPoints();
    const double s = GetSmallText();
    const double half = (s / 2) / m_dK;
    // every multiple of the pitch within [from, to], starting one pitch before the grid point
    auto steps = [](double from, double to, double pitch, auto&& fn) {
        if (!(pitch > 0) || !isvalids(from) || !isvalids(to))
            return;
        // Rounding may land on either side of from, so the walk begins one pitch earlier and drops
        // what lies before the range. From 3 to 20 with pitch 5, a rounded value of 5 starts the
        // walk at 0; 0 is skipped, and 5, 10, 15 and 20 are used. The 1e-9 keeps the last mark
        // when repeated addition overshoots slightly.
        double v = RoundValuePerAny(from, pitch) - pitch;
        for (int n = 0; v <= to + 1e-9 && n < kMaxSteps; ++n, v += pitch)
            if (v >= from - 1e-9)
                fn(v);
    };
    steps(xl, xr, L.m_dGridX, [&](double x) { Segment(x, yb, x, yb - 1.0); });
    steps(xl, xr, L.m_dLabelX, [&](double x) {
        // After the quarter turn the top of the text faces left, so moving it left by half its
        // height centres it on the tick. The elevation labels are not turned and are raised by
        // half a height for the same reason.
        PutText(QString::asprintf("%.0f", x), x - half, yb - 1.5, s, s, 0, kPi / 2, kAlignRightTop);
    });
    steps(yb, yt, L.m_dGridY, [&](double y) { Segment(xl, y, xl - 1.0, y); });
    steps(yb, yt, L.m_dLabelY, [&](double y) {
        PutText(QString::asprintf("%.0f", y), xl - 1.5, y + half, s, s, 0, 0, kAlignRightTop);
    });
    const double m = GetMediumText();
    PutText(QStringLiteral("水平距離(m)"), 0.5 * (xl + xr), yb - 6.0, m, m, 0, 0, kAlignCentreTop);
    PutText(QStringLiteral("標高(m)"), xl - 6.0, 0.5 * (yt + yb), m, m, 0, kPi / 2, kAlignCentreBottom);
}

// ---------------------------------------------------------------------------------------------
// Ground model

void CCadExport::DrawTopography() {
    if (!PartOn(PartTopography))
        return;
    const CShape* topo = ActiveShape(SHAPE_TOPOGRAPH);
    if (!topo)
        return;
    StartPart(PartTopography);
    SelectPen(1);
    for (const CDPoint& p : topo->ValidPoints())
        AddPolyPoint(p.x, p.y);
    PutPolyline();
    ClearPolyPoints();
}

void CCadExport::DrawStratumLines() {
    if (!PartOn(PartStratumLines))
        return;
    const auto* topo = dynamic_cast<const CSpTopograph*>(ActiveShape(SHAPE_TOPOGRAPH));
    if (!topo || !topo->GetPolyArray())
        return;
    // The stratum lines are made for this drawing. The unique_ptr frees the array itself, while
    // the line shapes in it are released by DeleteAll at the end, so an early return added in
    // between would have to release them too.
    std::unique_ptr<CShapeArray> lines(topo->GetPolyArray()->CreateStratumlinesFromStratumpoly(1));
    if (!lines)
        return;
    StartPart(PartStratumLines);
    SelectPen(1);
    for (const CShape* line : *lines) {
        if (!line)
            continue;
        for (const CDPoint& p : line->ValidPoints())
            AddPolyPoint(p.x, p.y);
        PutPolyline();
        ClearPolyPoints();
    }
    lines->DeleteAll();
}

void CCadExport::DrawStratumPolygons() {
    if (!PartOn(PartStratumPolygons))
        return;
    const auto* topo = dynamic_cast<const CSpTopograph*>(ActiveShape(SHAPE_TOPOGRAPH));
    if (!topo || !topo->GetPolyArray())
        return;
    StartPart(PartStratumPolygons);
    SelectPen(1);
    const double s = GetSmallText();
    for (const CShape* shape : *topo->GetPolyArray()) {
        const auto* poly = dynamic_cast<const CSpStratum*>(shape);
        if (!poly)
            continue;
        for (const CDPoint& p : poly->ValidPoints())
            AddPolyPoint(p.x, p.y);
        PutPolyline();
        ClearPolyPoints();
        const CDPoint inner = poly->CalcInnerPoint();
        // The text is anchored at its top centre, so raising it by half its height centres it on
        // the inner point. Without a valid inner point the outline is drawn unlabelled.
        if (Valid(inner))
            PutText(poly->GetPropString(0), inner.x, inner.y + (s / 2) / m_dK, s, s, 0, 0, kAlignCentreTop);
    }
}

void CCadExport::DrawSlipSurfaces() {
    if (!PartOn(PartSlipSurface))
        return;
    const auto* face = dynamic_cast<const CSpSlideFace*>(ActiveShape(SHAPE_SLIDEFACE));
    if (!face)
        return;
    StartPart(PartSlipSurface);
    // CorrectSlideObj fills parts with objects made for this drawing, which is why DeleteAll
    // follows. A part that is not a draw object casts to null, and DrawSlipObject ignores null.
    CShapeArray parts;
    face->CorrectSlideObj(ActiveShape(SHAPE_TOPOGRAPH), parts, false);
    for (CShape* part : parts)
        DrawSlipObject(dynamic_cast<CSlideDrawObj*>(part));
    parts.DeleteAll();
}

void CCadExport::DrawSlipObject(CSlideDrawObj* obj) {
    if (!obj)
        return;
    // Splits a surface into straight runs and arcs. The points of a run gather in m_aPoly and are
    // flushed when an arc begins or the surface ends. The layer is the caller's, because case
    // surfaces, anchor results and marked arcs share this method.
    SelectPen(4);
    ClearPolyPoints();
    auto flush = [this] {
        // A lone point makes no line and is dropped. This happens, for instance, when the surface
        // begins directly with an arc.
        if (m_aPoly.size() >= 2)
            PutPolyline();
        ClearPolyPoints();
    };
    const int n = obj->GetSize();
    int i = 0;
    while (i < n) {
        const CDPoint* p = obj->GetAt(i);
        CArc* arc = obj->GetArcFromPointIndex(i);
        if (!arc || !(arc->m_r > 0)) {
            if (Valid(*p))
                AddPolyPoint(p->x, p->y);
            ++i;
            continue;
        }
        // The points of one arc carry its number up to the point before its end: the straight run
        // ends here, the arc is drawn once between this point and its end point.
        AddPolyPoint(p->x, p->y);
        flush();
        const int flag = p->GetFlag();
        int j = i;
        // With flags 0, 0, 1, 1, 1, 0 the arc starts at i = 2, j stops at 4 and the end point is
        // 5. The scan goes on at 5, so that point also opens the next straight run. If the arc
        // reaches the last point, that point is its end.
        while (j + 1 < n && obj->GetAt(j + 1)->GetFlag() == flag)
            ++j;
        const CDPoint* end = obj->GetAt(j + 1 < n ? j + 1 : j);
        const double aFrom = std::atan2(p->y - arc->m_cy, p->x - arc->m_cx);
        const double aTo = std::atan2(end->y - arc->m_cy, end->x - arc->m_cx);
        // counter-clockwise from start to end, whichever way the surface runs along the arc
        const double start = arc->m_bReversed ? aTo : aFrom, stop = arc->m_bReversed ? aFrom : aTo;
        PutArc(arc->m_cx, arc->m_cy, arc->m_r, start, stop);
        // Two radii join the centre to the ends of the arc in a pen of their own. The surface's
        // pen has to be selected again afterwards, or the following runs would be drawn in the
        // radius pen.
        SelectPen(6);
        Segment(arc->m_cx, arc->m_cy, arc->m_cx + arc->m_r * std::cos(start),
                arc->m_cy + arc->m_r * std::sin(start));
        Segment(arc->m_cx, arc->m_cy, arc->m_cx + arc->m_r * std::cos(stop),
                arc->m_cy + arc->m_r * std::sin(stop));
        SelectPen(4);
        i = j + 1;
    }
    flush();
}

void CCadExport::DrawWaterLevel(const CShape* shape, double level, double xLeft, double xRight,
                                bool rightSide) {
    if (!PartOn(PartWater))
        return;
    StartPart(PartWater);
    // The horizontal level and the water line are independent. Callers pass DVK_NODATA to leave
    // out the first or a null shape to leave out the second.
    if (isvalids(level)) {
        SelectPen(7);
        Segment(xLeft, level, xRight, level);
    }
    if (!shape || shape->GetSize() == 0)
        return;
    SelectPen(8);
    for (const CDPoint& p : shape->ValidPoints())
        AddPolyPoint(p.x, p.y);
    PutPolyline();
    ClearPolyPoints();
    SelectPen(1);
    const double s = GetSmallText();
    // The name goes at the outer end on the chosen side, half a text height away from the line. It
    // is aligned so that the text runs away from the line and not back over it.
    const CDPoint end = rightSide ? shape->Right() : shape->Left();
    if (Valid(end) && !shape->GetName().isEmpty())
        PutText(shape->GetName(), end.x + (rightSide ? 1 : -1) * (s / 2) / m_dK, end.y, s, s, 0, 0,
                rightSide ? kAlignLeftBottom : kAlignRightBottom);
}

void CCadExport::DrawCaseWaterLevel() {
    if (!m_pCase)
        return;
    // the reservoir level of a ponding calculation is the case's horizontal water level
    double level = DVK_NODATA;
    // The case's own m_dWL comes first, then the first entry of m_aTansui; with neither, no
    // horizontal line is drawn. For other kinds of calculation the level stays DVK_NODATA and the
    // water line shape alone is drawn.
    if (m_pCase->m_nCalcKind == CALC_PONDING)
        level = isvalids(m_pCase->m_dWL)
                    ? m_pCase->m_dWL
                    : (m_pCase->m_aTansui.empty() ? DVK_NODATA : m_pCase->m_aTansui.front());
    const CShape* water = ActiveShape(SHAPE_WATERLEVEL);
    if (!isvalids(level) && !water)
        return;
    DrawWaterLevel(water, level, ModelLeft(), ModelRight(), m_pCase->IsRightUpper(m_pConditionList));
}

void CCadExport::DrawLoads() {
    if (!PartOn(PartLoads) || !m_pCase)
        return;
    CShapeArray loads;
    // This list is not followed by DeleteAll, unlike the parts made in DrawSlipSurfaces: the
    // active shapes belong to the case and are needed after the drawing.
    m_pCase->GetShapeActiveList(SHAPE_OVERLOAD, m_pConditionList, &loads);
    if (loads.GetSize() == 0)
        return;
    StartPart(PartLoads);
    SelectPen(9);
    const CShape* topo = ActiveShape(SHAPE_TOPOGRAPH);
    for (const CShape* shape : loads) {
        const auto* load = dynamic_cast<const CSpOverLoad*>(shape);
        if (!load)
            continue;
        if (load->IsBunpu()) {
            // SetDrawingData changes the load it is called on, so it works on a copy and the
            // case's load keeps its data.
            std::unique_ptr<CSpOverLoad> copy(load->CopyKaju());
            if (topo)
                copy->SetDrawingData(topo, 0);
            const std::vector<CDPoint> pts = copy->ValidPoints();
            if (pts.size() >= 2) {
                // The outline rises from the ground at the first point, runs 1.0 above the load's
                // points and drops back at the last. The lower side is left open.
                AddPolyPoint(pts.front().x, pts.front().y);
                for (const CDPoint& p : pts)
                    AddPolyPoint(p.x, p.y + 1.0);
                AddPolyPoint(pts.back().x, pts.back().y);
                PutPolyline();
                ClearPolyPoints();
            }
            double a = load->m_dX1, b = load->m_dX2;
            if (topo && isvalids(a) && isvalids(b)) {
                if (a > b)
                    std::swap(a, b);
                double x = a + 1.0;
                // Uprights stand at whole steps strictly between the ends, whose sides the outline
                // has already drawn: from 3 to 6.5 they are at 4, 5 and 6. Each x is computed from
                // n and not summed up, so rounding errors do not build up. Where the ground has no
                // elevation the upright is skipped.
                for (int n = 0; x < b && n < kMaxSteps; ++n, x = a + 1.0 * (n + 1)) {
                    const double y = topo->GetY(x);
                    if (isvalids(y))
                        Segment(x, y, x, y + 1.0);
                }
            }
            continue;
        }
        // concentrated: shafts of 2.0 m towards the direction of the load, an arrow head at the point
        std::vector<CDPoint> pts = load->ValidPoints();
        if (pts.empty() && topo) {
            std::unique_ptr<CSpOverLoad> copy(load->CopyKaju());
            copy->SetDrawingData(topo, 0);
            pts = copy->ValidPoints();
        }
        if (pts.empty())
            continue;
        // The load angle is measured from the vertical and theta from the horizontal. An angle of
        // 0 gives theta = 90 degrees and a shaft straight up from the point; 30 gives 60 degrees,
        // leaning to the right.
        const double theta = (90.0 - load->GetSyutyuAngle()) * kPi / 180.0;
        const double ux = std::cos(theta), uy = std::sin(theta);
        const CDPoint first = pts.front();
        Segment(first.x, first.y, first.x + 2.0 * ux, first.y + 2.0 * uy);
        const double lastX = pts.back().x;
        // the load's line, cut by the vertical of a shaft between its points
        CShape line;
        for (const CDPoint& p : pts)
            line.Add(p.x, p.y);
        // Further shafts follow every 0.5 from the first point: a load from x = 0 to x = 2 gets
        // them at 0.5, 1.0 and 1.5. The first step is tried without comparing it to lastX, but a
        // load with a single point finds no position there and keeps its one shaft.
        for (int n = 1; n < kMaxSteps; ++n) {
            const double x = first.x + 0.5 * n;
            if (n > 1 && !(x < lastX))
                break;
            CDPoint at;
            bool found = false;
            // A shaft that falls exactly on one of the load's points takes that point, so the
            // result does not hinge on how the intersection treats a vertex. Between points the
            // load line is cut with a vertical from -9999.99 to 9999.99.
            for (const CDPoint& p : pts)
                if (p.x == x) {
                    at = p;
                    found = true;
                    break;
                }
            if (!found && pts.size() >= 2)
                found = line.GetCrossPoint(CDPoint(x, -9999.99), CDPoint(x, 9999.99), 1e-9, at) != 0;
            if (found && Valid(at))
                Segment(at.x, at.y, at.x + 2.0 * ux, at.y + 2.0 * uy);
        }
        // The head is two strokes, a third of the shaft's length, 45 degrees to either side of it.
        // For an upright shaft they point to 45 and 135 degrees. It is drawn at the first point
        // alone.
        for (double side : {-kPi / 4, kPi / 4})
            Segment(first.x, first.y, first.x + 2.0 / 3.0 * std::cos(theta + side),
                    first.y + 2.0 / 3.0 * std::sin(theta + side));
    }
}

void CCadExport::DrawCrack() {
    if (!PartOn(PartCracks) || !m_pCase)
        return;
    CDPoint p1, p2;
    if (!m_pCase->GetCrackCoordinates(m_pConditionList, p1, p2, -1) || !Valid(p1) || !Valid(p2))
        return;
    StartPart(PartCracks);
    SelectPen(1);
    Segment(p1.x, p1.y, p2.x, p2.y);
}

void CCadExport::DrawBorings() {
    if (!PartOn(PartBorings) || !m_pCase)
        return;
    CShapeArray borings;
    m_pCase->GetShapeActiveList(SHAPE_BORING, m_pConditionList, &borings);
    if (borings.GetSize() == 0)
        return;
    StartPart(PartBorings);
    SelectPen(1);
    const double s = GetSmallText();
    for (const CShape* shape : borings) {
        const auto* b = dynamic_cast<const CSpBoring*>(shape);
        // A boring needs its position, its top elevation (m_aValues[0]) and its depth. If one of
        // them is missing it is skipped, and the others are still drawn.
        if (!b || !isvalids(b->m_dX) || !isvalids(b->m_aValues[0]) || !isvalids(b->m_dDepth))
            continue;
        const double x = b->m_dX, top = b->m_aValues[0];
        // The length of the name in CP932 bytes gives its width on paper: a half-width letter is
        // one byte and half a text height wide, a kanji two bytes and a full height. "No.1" has 4
        // bytes and so needs 2 heights.
        const double leader = Cp932::FromUnicode(b->GetName()).size() * (s / 2) / m_dK;
        // One polyline runs from the bottom of the boring to 3.0 above its top and on at 45
        // degrees for the length of the name, which is written along that last piece at the same
        // angle.
        AddPolyPoint(x, top - b->m_dDepth);
        AddPolyPoint(x, top + 3.0);
        AddPolyPoint(x + leader * std::cos(kPi / 4), top + 3.0 + leader * std::sin(kPi / 4));
        PutPolyline();
        ClearPolyPoints();
        PutText(b->GetName(), x, top + 3.0, s, s, 0, kPi / 4, kAlignLeftBottom);
    }
}

void CCadExport::DrawLabelledShape(const CShape* shape, bool label, bool rightSide, int part, int pen) {
    if (!shape || !PartOn(part))
        return;
    StartPart(part);
    SelectPen(pen < 0 ? 1 : pen);
    for (const CDPoint& p : shape->ValidPoints())
        AddPolyPoint(p.x, p.y);
    PutPolyline();
    ClearPolyPoints();
    if (!label)
        return;
    const double s = GetSmallText();
    // The side picks the last or the first point in the order of the shape, whereas DrawWaterLevel
    // asks the shape for its Right or Left end.
    const CDPoint end = rightSide ? shape->GetEndPoint() : shape->GetStartPoint();
    if (!Valid(end))
        return;
    PutText(shape->GetName(), end.x + (rightSide ? 1 : -1) * (s / 2) / m_dK, end.y, s, s, 0, 0,
            rightSide ? kAlignLeftBottom : kAlignRightBottom);
}

// ---------------------------------------------------------------------------------------------
// Slices

void CCadExport::DrawSliceParts() {
    // One of the two switches is enough to go on, since DrawSlices and DrawSliceInfo share the
    // slices made here and each tests its own switch.
    if (!m_pCase || !m_pSliceInfo || (!PartOn(PartSlices) && !PartOn(PartSliceInfo)))
        return;
    CSliceList slices;
    // the automatic ponding calculation shows the slices of its special water line when it has one
    const CTansuiData* ponding = m_pTaisakukou && m_pTaisakukou->GetMethod() == 5 && !m_bRepeat
                                     ? m_pTaisakukou->GetTansuiData()
                                     : nullptr;
    // The ponding data may carry its own case, and the slices must then be built from that one.
    // Outside method 5, and on a repeat case, ponding is null and the sheet's case is used.
    CCase* sliceCase = ponding && ponding->m_pCase ? ponding->m_pCase : m_pCase;
    const int made = ponding && ponding->m_nSpecialLine == 1
                         ? ponding->CreatePeculiarData(TRUE, &slices, m_pConditionList, sliceCase)
                         : slices.SetSliceArray(m_pConditionList, sliceCase);
    // Both ways of making the slices report success with 0. On another result the list is not
    // used, and neither lines nor values are drawn.
    if (made != 0)
        return;
    DrawSlices(slices);
    DrawSliceInfo(slices);
}

void CCadExport::DrawSlices(CSliceList& slices) {
    if (!PartOn(PartSlices) || !m_pSliceInfo)
        return;
    StartPart(PartSlices);
    SelectPen(1);
    const int first = slices.GetCrackFirst(), last = slices.GetCrackLast();
    // Without a crack range, or when slice values are shown, each slice gets its left edge.
    // Otherwise the edges inside the range are left out: with first = 3 and last = 6, those of
    // slices 4, 5 and 6.
    const bool all = first < 0 || last < 0 || m_pSliceInfo->IsAnyValueShown();
    const int n = slices.GetSize();
    for (int i = 0; i < n; ++i) {
        const CSlice* sl = slices.GetSlicePtr(i);
        if (all || i <= first || i > last)
            Segment(sl->GetLeftX(), sl->GetLeftTopY(), sl->GetLeftX(), sl->GetLeftBottomY());
        // The loop draws left edges, so the last slice has to add its right edge to close the row.
        if (i == n - 1)
            Segment(sl->GetRightX(), sl->GetRightTopY(), sl->GetRightX(), sl->GetRightBottomY());
    }
    if (!m_pSliceInfo->flags[4])
        return;
    const double h = GetSmallText() / 2;
    for (int i = 0; i < n; ++i) {
        const CSlice* sl = slices.GetSlicePtr(i);
        QString number;
        // Numbers run on across the crack range as if it were not there. With first = 3 and last =
        // 6, slice 3 is "4", slices 4 to 6 stay blank and slice 7 is 7 + 3 - 6 + 1 = "5". With
        // both at -1 the second branch gives i + 1.
        if (i <= first)
            number = QString::number(i + 1);
        else if (i > last)
            number = QString::number(i + first - last + 1);
        PutText(number, 0.5 * (sl->GetLeftX() + sl->GetRightX()),
                0.5 * (sl->GetLeftTopY() + sl->GetRightTopY()), h, h, 0, 0, kAlignCentreBottom);
    }
}

void CCadExport::DrawSliceInfo(CSliceList& slices) {
    if (!PartOn(PartSliceInfo) || !m_pSliceInfo || !m_pSliceInfo->IsAnyValueShown())
        return;
    StartPart(PartSliceInfo);
    const int* f = m_pSliceInfo->flags;
    const double h = GetSmallText() / 2;
    // Elevations grow upwards, so step is negative and adding it moves one label height down. g is
    // half a label height; the value column is taken as 10 g, or five heights, wide.
    const double step = -h / m_dK, g = (h / 2) / m_dK;
    const bool rightUp = m_pCase->IsRightUpper(m_pConditionList) != 0;
    auto label = [&](const QString& t, double x, double y) { PutText(t, x, y, h, h, 0, 0, kAlignLeftTop); };
    auto orMissing = [](const QString& head, double v, const char* format) {
        return isvalids(v) ? head + QString::asprintf(format, v) : head + QStringLiteral("?");
    };
    const int n = slices.GetSize();
    for (int i = 0; i < n; ++i) {
        const CSlice* sl = slices.GetSlicePtr(i);
        SelectPen(1);
        // a quarter of the base from its left end
        CDPoint q;
        // On an arc the quarter point is found by angle, so it lies on the curve and not on its
        // chord. Base points below the centre have angles between -π and 0, so their difference
        // does not cross the jump of atan2 at π.
        if (sl->GetArcFlag() && isvalids(sl->GetR())) {
            const double a0 = std::atan2(sl->GetLeftBottomY() - sl->GetYc(), sl->GetLeftX() - sl->GetXc());
            const double a1 = std::atan2(sl->GetRightBottomY() - sl->GetYc(), sl->GetRightX() - sl->GetXc());
            const double a = a0 + 0.25 * (a1 - a0);
            q = CDPoint(sl->GetXc() + sl->GetR() * std::cos(a), sl->GetYc() + sl->GetR() * std::sin(a));
        } else {
            q = CDPoint(sl->GetLeftX() + 0.25 * (sl->GetRightX() - sl->GetLeftX()),
                        sl->GetLeftBottomY() + 0.25 * (sl->GetRightBottomY() - sl->GetLeftBottomY()));
        }
        const auto G = sl->TotalJuushin();
        const int boundaries = sl->GetDEVYsize();
        double d = 0.0; // label offset of the last stratum below its centroid
        bool stratumMoved = false;
        // j counts the boundaries, which carry the coordinates, and the strata between them carry
        // the areas and weights. The test against GetTisoCount ends a pass early once the strata
        // are used up.
        for (int j = 0; j < boundaries; ++j) {
            if (f[11]) {
                label(QString::asprintf("X%.3lf", sl->GetLeftX()), sl->GetLeftX(), sl->GetLeftY(j));
                label(QString::asprintf("Y%.3lf", sl->GetLeftY(j)), sl->GetLeftX(), sl->GetLeftY(j) + step);
                if (i == n - 1) {
                    label(QString::asprintf("X%.3lf", sl->GetRightX()), sl->GetRightX(), sl->GetRightY(j));
                    label(QString::asprintf("Y%.3lf", sl->GetRightY(j)), sl->GetRightX(),
                          sl->GetRightY(j) + step);
                }
            }
            if (j >= sl->GetTisoCount())
                continue;
            const auto c = sl->Juushin(j);
            // labels start one line lower when the stratum's centroid is within a label of the slice's
            double y = c.y;
            // Two label heights is the limit. Moving down a line keeps the stratum's values clear
            // of the slice's own centroid mark, and stratumMoved is remembered for the leader line
            // at the end.
            if (std::hypot(c.x - G.x, c.y - G.y) < h / m_dK * 2) {
                y += step;
                stratumMoved = true;
            }
            if (f[8])
                PutCircle(c.x, c.y, 0.05);
            if (f[1]) {
                label(QString::asprintf("A %.2lf", sl->GetArea(j)), c.x, y);
                y += step;
            }
            if (f[2]) {
                label(orMissing(QStringLiteral("γ"), sl->GetGanma(m_pCase, j, 0), "%.2lf"), c.x, y);
                y += step;
            }
            if (f[3]) {
                label(orMissing(QStringLiteral("W "), sl->GetWeight(m_pCase, j), "%.2lf"), c.x, y);
                y += step;
            }
            // Holds how far the end of this stratum's labels lies from the quarter point, negative
            // when below it. The last stratum's value remains, so q.y + d later starts the base
            // values where those labels ended; without strata d is 0 and they start at q.y.
            d = y - q.y;
        }
        if (f[8]) {
            const auto G2 = sl->TotalJuushinBtm();
            PutCircle(G.x, G.y, 0.1);
            label(QString::asprintf("Y %.3lf", G.y), G.x, G.y);
            PutCircle(G2.x, G2.y, 0.1);
            label(QString::asprintf("Y %.3lf", G2.y), G2.x, G2.y);
        }
        // the base values in a column beside the quarter point
        const double colX =
            rightUp ? q.x + std::trunc(std::fabs(d) * 0.5) : q.x - std::trunc(std::fabs(d) * 0.5) - 10 * g;
        double y = q.y + d;
        SelectPen(7);
        bool columnMoved = false;
        auto put = [&](const QString& t) {
            label(t, colX, y);
            y += step;
            columnMoved = true;
        };
        double C = DVK_NODATA, phi = DVK_NODATA;
        // When no strength is found for the slice, both lines are left out. When it is found but
        // one value is missing, that line shows "?".
        if (slices.GetCF(i, C, phi)) {
            if (f[6])
                put(orMissing(QStringLiteral("Ｃ"), C, "%.3lf"));
            if (f[7])
                put(orMissing(QStringLiteral("φ"), phi, "%.3lf"));
        }
        if (f[5]) {
            double alpha = sl->GetBottomAngle(G.x);
            if (!rightUp)
                alpha = -alpha;
            put(QString::asprintf("α%.3lf", alpha));
        }
        if (f[9])
            put(QString::asprintf("L %.3lf", sl->GetLength()));
        if (f[10]) {
            double u = sl->GetU(m_pCase);
            // With NU0 at 1 the printed water force is capped at the weight's component normal to
            // the base. A weight of 50 on a base at 60 degrees has a component of 25, so a U of 30
            // is shown as 25.
            if (CCase::GetNU0() == 1) {
                const double w = sl->GetWeight(m_pCase, -1);
                u = std::min(u, CUnitFilter::RoundUnit(w * std::cos(sl->GetAlpha()), 24));
            }
            put(QString::asprintf("U%.3lf", u));
        }
        // The leader is drawn when the column has a value and a stratum's labels were moved. It
        // runs from the quarter point to the near end of the column and then beneath it; y has
        // already advanced past the last value.
        if (columnMoved && stratumMoved) {
            SelectPen(5);
            AddPolyPoint(q.x, q.y);
            if (rightUp) {
                AddPolyPoint(colX, y);
                AddPolyPoint(colX + 10 * g, y);
            } else {
                AddPolyPoint(colX + 10 * g, y);
                AddPolyPoint(colX, y);
            }
            PutPolyline();
            ClearPolyPoints();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Repeated-arc results

int CCadExport::ContourPen(double v, int key, int previous) {
    // Picks the pen from three weights that cross as v grows. For key 0 the middle is 1: v = 0.5
    // gives r = 1.5 and pen 5, v = 1 gives g = 1 and pen 9, v = 1.5 gives b = 1.5 and pen 7. For
    // other keys the middle is 0, with pen 5 above it and pen 7 below.
    double r, g, b;
    if (key == 0) {
        r = 3 * (1 - v);
        g = 1 - 3 * std::fabs(1 - v);
        b = 3 * (v - 1);
    } else {
        r = v;
        g = 1 - std::fabs(v);
        b = -v;
    }
    if (r > g && r > b)
        return 5;
    if (g > r && g > b)
        return 9;
    if (b > r && b > g)
        return 7;
    // On a tie no weight is strictly the largest, and the contour keeps the pen of the one before:
    // with a key other than 0, v = 0.5 gives r = g = 0.5. The result thus depends on the order in
    // which the contours are drawn.
    return previous;
}

QString CCadExport::MeshValueText(double v, int valueKind) {
    // Kind 1 may be negative, while the other kinds must be above 0. A NaN fails each comparison
    // and so also prints as "?".
    const bool ok = valueKind == 1 ? (v > -100000.0 && v < 100000.0) : (v > 0.0 && v < 100000.0);
    return ok ? QString::asprintf("%.3lf", v) : QStringLiteral("?");
}

void CCadExport::DrawRepeatResults() {
    if (!m_pRepeatList || !m_pArcCase)
        return;
    const CArcSetRadius* active = m_pRepeatList->GetActiveArcset(m_pArcCase);
    if (!active)
        return;
    SelectLayer(GetPartLayer(PartContour));
    DrawCentreRange(*active);
    // Labels need m_nDispLabel to be on and m_nModeValue to differ from 1. The same choice is
    // handed on to the child meshes.
    DrawMeshes(m_pArcCase->GetResultMesh(), m_pArcCase->GetChildReps(),
               m_pArcCase->m_nDispLabel != 0 && m_pArcCase->m_nModeValue != 1);
}

void CCadExport::DrawCentreRange(const CArcSetRadius& set) {
    if (!PartOn(PartContour))
        return;
    if (!isvalids(set.m_dXs) || !isvalids(set.m_dYs) || !isvalids(set.m_dXe) || !isvalids(set.m_dYe))
        return;
    SelectLayer(GetPartLayer(PartContour));
    AddPolyPoint(set.m_dXs, set.m_dYs);
    AddPolyPoint(set.m_dXe, set.m_dYs);
    AddPolyPoint(set.m_dXe, set.m_dYe);
    AddPolyPoint(set.m_dXs, set.m_dYe);
    AddPolyPoint(set.m_dXs, set.m_dYs);
    PutPolyline();
    ClearPolyPoints();
    // The lines are placed by multiplying n, not by adding up the pitch, and 1e-9 keeps the one
    // that falls on the far edge: from 10 to 20 with pitch 5 they lie at 15 and 20. A pitch of
    // zero or less draws the border alone.
    if (set.m_dXp > 0)
        for (int n = 1; n < kMaxSteps && set.m_dXs + n * set.m_dXp <= set.m_dXe + 1e-9; ++n)
            Segment(set.m_dXs + n * set.m_dXp, set.m_dYs, set.m_dXs + n * set.m_dXp, set.m_dYe);
    if (set.m_dYp > 0)
        for (int n = 1; n < kMaxSteps && set.m_dYs + n * set.m_dYp <= set.m_dYe + 1e-9; ++n)
            Segment(set.m_dXs, set.m_dYs + n * set.m_dYp, set.m_dXe, set.m_dYs + n * set.m_dYp);
}

void CCadExport::DrawMeshes(CRepMesh* mesh, CRepeatArray* children, bool labels) {
    if (mesh)
        DrawMesh(*mesh, labels);
    if (!children)
        return;
    for (int i = 0; i < children->GetSize(); ++i) {
        // The set and the mesh of a child are tested separately, so a child with a range but no
        // mesh still shows its range.
        if (const CArcSetRadius* set = children->GetSet(i))
            DrawCentreRange(*set);
        if (CRepMesh* child = children->GetMesh(i))
            DrawMesh(*child, labels);
    }
}

void CCadExport::DrawMesh(CRepMesh& mesh, bool labels) {
    // The marked arc has its own switch and layer and comes first. The contour layer is selected
    // again after it, so the lines and labels that follow do not land on the slip surface layer.
    if (PartOn(PartSlipSurface) && mesh.m_pMarked) {
        SelectLayer(GetPartLayer(PartSlipSurface));
        std::unique_ptr<CSlideDrawObj> obj(mesh.m_pMarked->CreateDrawObj());
        DrawSlipObject(obj.get());
    }
    if (!PartOn(PartContour))
        return;
    SelectLayer(GetPartLayer(PartContour));
    if (m_pArcCase && m_pArcCase->m_nDispContour) {
        // contours are not kept with stored results: they are made again when missing
        if (mesh.GetContourArray().empty())
            mesh.CreateContour(&m_pArcCase->GetKey());
        // Lives across the contours of one mesh so that ContourPen can fall back on the previous
        // pen. It starts anew for each mesh, which keeps one mesh's colours from affecting the
        // next.
        int pen = -1;
        for (const CContour& c : mesh.GetContourArray()) {
            pen = ContourPen(c.v, c.key, pen);
            SelectPen(pen);
            for (const RepPoint& p : c.pts)
                AddPolyPoint(p.x, p.y);
            PutPolyline();
            ClearPolyPoints();
        }
    }
    if (!labels)
        return;
    SelectPen(2);
    const double s = GetSmallText();
    const int kind = m_pArcCase ? m_pArcCase->m_nDispTarget : 0;
    const int index = m_pArcCase ? m_pArcCase->m_nDispIndex : 0;
    const bool anchored = m_pArcCase && m_pArcCase->m_nDispAnchored;
    // a label that would cover one already written, or come closer to it than a quarter of its
    // height, is left out: nodes closer than a label's width on paper would print over each other
    std::vector<CadBox> written;
    for (int i = 0; i < mesh.GetNodeCount(); ++i) {
        const CRepMeshNode& node = mesh.GetNode(i);
        // nTypical is an index into the node's arcs. A node without a valid one has no value to
        // show and gets no label, not even a "?".
        if (node.nTypical < 0 || node.nTypical >= static_cast<int>(node.arcs.size()))
            continue;
        const CRepMeshPoint& p = *node.arcs[static_cast<size_t>(node.nTypical)];
        const double v = kind == 1 ? p.GetPr(index) : (anchored ? p.GetAncFs(index) : p.GetFs(index));
        // This element is used for measuring alone; PutText writes the label. Text, position, size
        // and alignment must match that call, or the overlap test would work with the wrong box.
        CadElement label;
        label.kind = CadKind::Text;
        label.text = MeshValueText(v, kind);
        label.cx = node.x;
        label.cy = node.y;
        label.width = label.height = s / m_dK;
        label.align = kAlignLeftBottom;
        const CadBox box = CadElementBox(label);
        CadBox room = box;
        room.Widen(box.x0 - label.height / 4, box.y0 - label.height / 4);
        room.Widen(box.x1 + label.height / 4, box.y1 + label.height / 4);
        // The widened box is tested against the unwidened ones already written, which leaves a
        // quarter of a height between two labels. Nodes are taken in mesh order, so the earlier
        // label of two that collide stays.
        if (std::any_of(written.begin(), written.end(), [&](const CadBox& b) { return b.Meets(room); }))
            continue;
        written.push_back(box);
        PutText(label.text, node.x, node.y, s, s, 0, 0, kAlignLeftBottom);
    }
}

// ---------------------------------------------------------------------------------------------
// Ponding

void CCadExport::DrawPondingWaterLine(const CTansuiData& data, const CTansui& level, bool falling) {
    if (data.m_nSpecialLine != 1 || !m_pCase)
        return;
    // the pore-water line of the level's state, drawn like the case's water level
    const std::vector<dvkcalc::CDPoint2> line = data.PondingLine(
        falling, m_pConditionList, m_pCase, level.m_dWL, level.m_dInitLevel, level.m_dResidualPercent);
    if (line.empty())
        return;
    CSpWaterLevel shape;
    // The computed line borrows the name of the case's water level, so it is labelled the same
    // way. Without such a shape it has no name, and DrawWaterLevel writes no label.
    if (const CShape* water = ActiveShape(SHAPE_WATERLEVEL))
        shape.SetName(water->GetName());
    for (const dvkcalc::CDPoint2& p : line)
        shape.Add(p.x, p.y);
    DrawWaterLevel(&shape, DVK_NODATA, ModelLeft(), ModelRight(),
                   m_pCase->IsRightUpper(m_pConditionList) != 0);
}

void CCadExport::DrawPonding() {
    if (!m_pTansuiArc || !m_pCase)
        return;
    bool falling = false;
    CTansui* level = PondingLevel(&falling);
    if (!level)
        return;
    const CTansuiData* data = m_pTansuiArc->GetTansuiData();
    const bool rightUp = m_pCase->IsRightUpper(m_pConditionList) != 0;
    // Each level is drawn by a call with a null shape, which leaves just the horizontal line. The
    // second level is added if it is set and differs from the first, so the same line is not drawn
    // twice.
    DrawWaterLevel(nullptr, level->m_dWL, ModelLeft(), ModelRight(), rightUp);
    DrawPondingWaterLine(*data, *level, falling);
    if (isvalids(level->m_dSecondLevel) && level->m_dSecondLevel != level->m_dWL)
        DrawWaterLevel(nullptr, level->m_dSecondLevel, ModelLeft(), ModelRight(), rightUp);
    SelectLayer(GetPartLayer(PartContour));
    // A ponding level keeps its own meshes and child sets, apart from those of the repeat case
    // that DrawRepeatResults draws. The label settings are still read from the arc case, so
    // without one no labels are written.
    DrawMeshes(level->GetResultMesh(), level->GetChildReps(),
               m_pArcCase && m_pArcCase->m_nDispLabel != 0 && m_pArcCase->m_nModeValue != 1);
}

void CCadExport::DrawPondingLevels() {
    CTansuiData* data = m_pTaisakukou ? m_pTaisakukou->GetTansuiData() : nullptr;
    // A negative index means that no result is shown. Otherwise m_nFalling picks the list the
    // index belongs to, and the same flag goes to DrawPondingWaterLine so that line and level
    // describe the same state.
    if (!data || data->m_nResultIndex < 0)
        return;
    // the level record of the result shown
    const CTansui* level = data->m_nFalling ? data->GetTansuiDown(data->m_nResultIndex)
                                            : data->GetTansuiUp(data->m_nResultIndex);
    if (!level)
        return;
    const bool rightUp = m_pCase && m_pCase->IsRightUpper(m_pConditionList) != 0;
    DrawWaterLevel(nullptr, level->m_dWL, ModelLeft(), ModelRight(), rightUp);
    if (isvalids(level->m_dSecondLevel) && level->m_dSecondLevel != level->m_dWL)
        DrawWaterLevel(nullptr, level->m_dSecondLevel, ModelLeft(), ModelRight(), rightUp);
    DrawPondingWaterLine(*data, *level, data->m_nFalling != 0);
}
