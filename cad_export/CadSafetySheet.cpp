// The safety-section sheet "安定解析断面図": placement of its parts, the standard layers, the frame,
// the single-case and multi-section variants, the sections and the printed page.
#include "CadExport.h"

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "SaftyDanmen.h"
#include "Z_Orv5Gen6.h"

#include <QtCore/QSize>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr short kAlignLeftTop = 0, kAlignCentreTop = 6, kAlignLeftBottom = 8;

struct StandardLayer {
    const char16_t* name;
    const char16_t* title;
    int pen; // index of the pen table
};
// The standard layer scheme of the sheet; pens 10 "1.40黄", 12 "0.50黄", 0 "0.25黒", 2 "0.13黒"
// (solid), 13 "0.13黄", 4 "0.50赤".
constexpr StandardLayer kStandardLayers[CCadExport::PartCount] = {
    {u"C-TTL", u"外枠", 10},
    {u"C-TTL-FRAM", u"タイトル枠、凡例図枠", 12},
    {u"C-TTL-LINE", u"区切り線、罫線", 0},
    {u"C-TTL-TXT", u"文字列", 0},
    {u"C-BGD", u"既設構造物等（基礎材）", 2},
    {u"C-BGD-DIM", u"寸法線、寸法値", 2},
    {u"C-BGD-TXT", u"文字列", 2},
    {u"C-BGD-HTXT", u"旗上げ", 2},
    {u"C-BMK", u"構造物基準線（中心線等）", 13},
    {u"C-BMK-HTXT", u"旗上げ", 2},
    {u"C-STR", u"構造物外形線", 4},
    {u"C-STR-DIM", u"寸法線、寸法値", 0},
    {u"C-STR-TXT", u"文字列", 0},
    {u"C-STR-HTXT", u"旗上げ", 0},
    {u"C-MTR", u"材料表タイトル", 0},
    {u"C-MTR-FRAM", u"材料表図枠", 0},
    {u"C-MTR-TXT", u"文字列、数量表示文字列", 0}};

} // namespace

// Any id outside 0 to PartCount - 1 yields a null QString, so callers need no range check of their
// own.
QString CCadExport::GetStandardLayerName(int id) {
    return id >= 0 && id < PartCount ? QString::fromUtf16(kStandardLayers[id].name) : QString();
}

QString CCadExport::GetStandardLayerTitle(int id) {
    return id >= 0 && id < PartCount ? QString::fromUtf16(kStandardLayers[id].title) : QString();
}

// Returns an index into the pen table, not a pen id; SetStandardLayers translates it through
// m_aPenId. The -1 for an unknown id must not be used as an index there.
int CCadExport::GetStandardLayerPen(int id) {
    return id >= 0 && id < PartCount ? kStandardLayers[id].pen : -1;
}

// ---------------------------------------------------------------------------------------------
// Placement

void CCadExport::LayoutDanmenParts() {
    // Slots 2 and 3 of m_dPlace hold the half-width and half-height inside the margin, slots 0 and
    // 1 a fifth of each, the grid unit. The margin loses its fraction first: a width of 420 and a
    // margin of 10.5 give 210 - 10 = 200 and a unit of 40. These slots are filled even when no
    // section list is set.
    const CadPaper paper = GetPaper(m_nPaperIndex);
    const double margin = std::trunc(GetSheetFrame().margin);
    m_dPlace[2] = paper.width / 2.0 - margin;
    m_dPlace[3] = paper.height / 2.0 - margin;
    m_dPlace[0] = m_dPlace[2] / 5.0;
    m_dPlace[1] = m_dPlace[3] / 5.0;
    if (!m_pSaftyDanmen)
        return;
    sCadDanmenPos& pos = *m_pSaftyDanmen->GetCadPos();
    // A set m_pCase means the single-case sheet. DrawDanmenList also sets m_pCase for a moment
    // while it draws several sections, so the layout has to run before that loop.
    const bool single = m_pCase != nullptr;
    const bool cfai = single ? m_pCase->GetCFID(m_pConditionList) != -1 : m_pSaftyDanmen->IsCFai() != FALSE;
    const int n = m_pSaftyDanmen->GetSize();
    auto set = [](CDPoint& p, double x, double y) {
        p.x = x;
        p.y = y;
    };
    // Places are in grid units, with y running up. Patterns 0 to 2 overwrite them at every draw,
    // so a place changed by hand lasts only under the manual pattern.
    switch (pos.m_nPattern) {
    case 0: // A
        set(pos.m_ptDanmen, -0.5, -1.0);
        if (single && !cfai) {
            set(pos.m_ptTable, -3.5, 4.0);
        } else if (single) {
            set(pos.m_ptTable, -1.5, 4.0);
            set(pos.m_ptCFai, -3.5, 4.0);
        } else if (!cfai) {
            set(pos.m_ptFlow, -4.0, 4.0);
            set(pos.m_ptTable, -0.5, 4.0);
        } else {
            set(pos.m_ptFlow, -4.0, 4.0);
            set(pos.m_ptTable, 1.5, 4.0);
            set(pos.m_ptCFai, -0.5, 4.0);
        }
        break;
    case 1: // B
        set(pos.m_ptDanmen, -0.5, -1.0);
        if (single && !cfai) {
            set(pos.m_ptTable, -2.0, 4.0);
        } else if (single) {
            set(pos.m_ptTable, -2.0, 4.0);
            set(pos.m_ptCFai, 1.5, 4.0);
        } else if (!cfai) {
            set(pos.m_ptFlow, 1.0, 4.0);
            set(pos.m_ptTable, -3.0, 4.0);
        } else {
            set(pos.m_ptFlow, 1.0, 4.0);
            set(pos.m_ptTable, -4.0, 4.0);
            set(pos.m_ptCFai, -0.8, 4.0);
        }
        break;
    case 2: // C: the table and the diagram in a column on the right, under the flow
        set(pos.m_ptDanmen, -1.5, -0.5);
        // The flow grows with the number of steps, so the table drops 0.45 units per step and the
        // diagram stays 1.2 below it: three steps give 3.5 - 1.35 = 2.15 for the table and 0.95
        // for the diagram.
        if (single) {
            set(pos.m_ptTable, 1.8, 4.0);
            set(pos.m_ptCFai, 1.8, 2.0);
        } else {
            set(pos.m_ptFlow, 1.8, 4.0);
            set(pos.m_ptTable, 1.8, 3.5 - 0.45 * n);
            set(pos.m_ptCFai, 1.8, pos.m_ptTable.y - 1.2);
        }
        break;
    default: // manual: the places stay
        break;
    }
}

// Shifts the ticked parts by a tenth of a grid unit: 0 up, 1 down, 2 left, 3 right, anything else
// nothing. Other patterns than the manual one are refused because LayoutDanmenParts would
// overwrite the shift at the next draw.
void CCadExport::MovePart(int direction) {
    if (!m_pSaftyDanmen)
        return;
    sCadDanmenPos& pos = *m_pSaftyDanmen->GetCadPos();
    if (pos.m_nPattern != 3)
        return;
    double dx = 0, dy = 0;
    switch (direction) {
    case 0:
        dy = 0.1;
        break;
    case 1:
        dy = -0.1;
        break;
    case 2:
        dx = -0.1;
        break;
    case 3:
        dx = 0.1;
        break;
    default:
        return;
    }
    // The pairs point into the stored position record, so the shift is kept there, and several
    // ticked parts move together.
    const std::pair<int, CDPoint*> parts[] = {{pos.m_bMoveDanmen, &pos.m_ptDanmen},
                                              {pos.m_bMoveFlow, &pos.m_ptFlow},
                                              {pos.m_bMoveTable, &pos.m_ptTable},
                                              {pos.m_bMoveCFai, &pos.m_ptCFai}};
    for (const auto& [on, p] : parts)
        if (on) {
            p->x += dx;
            p->y += dy;
        }
}

// ---------------------------------------------------------------------------------------------
// The sheet

void CCadExport::SetStandardLayers() {
    // m_aPenId must already hold the pen ids, as each layer takes its pen from it here. The loop
    // stays within the table, so GetStandardLayerPen cannot return -1.
    for (int id = 0; id < PartCount; ++id) {
        CadLayer& l = m_aLayers[static_cast<size_t>(id)];
        l.id = id;
        l.name = GetStandardLayerName(id);
        l.title = GetStandardLayerTitle(id);
        l.pen = m_aPenId[static_cast<size_t>(GetStandardLayerPen(id))];
    }
    // On a painter the layers live only in m_aLayers; a drawing control additionally needs them
    // defined, each before its pen is set.
    if (!m_pCtrl || m_bDeviceMode)
        return;
    for (const CadLayer& l : m_aLayers) {
        m_pCtrl->DefineLayer(static_cast<short>(l.id), l.title, l.name);
        m_pCtrl->SetLayerPen(static_cast<short>(l.id), static_cast<short>(l.pen));
    }
}

// Puts the origin at the centre of the paper at scale 1, the coordinates in which the frame,
// titles and tables are placed. DrawDanmen leaves this mapping for the model's and calls here to
// come back.
void CCadExport::SheetMapping() {
    const CadPaper paper = GetPaper(m_nPaperIndex);
    if (m_pCtrl) {
        m_pCtrl->SetMapping(0, paper.width / 2.0, paper.height / 2.0, 0, 0);
        m_pCtrl->SetScale(1);
    }
    if (m_bDeviceMode) {
        m_dX0 = m_dY0 = 0;
        m_dDx = m_dPageCx;
        m_dDy = m_dPageCy;
        m_dK = 1.0;
    }
}

void CCadExport::SheetText(const QString& text, double x, double y, double size, short alignment,
                           double angle) {
    PutText(text, x, y, size, size, 0, angle, alignment);
}

// Draws the whole sheet to whichever output is active. The layout and layers come first because
// the later parts read the places and select those layers.
void CCadExport::DrawDanmenList() {
    if (!m_pCtrl && !m_bDeviceMode)
        return;
    LayoutDanmenParts();
    SetStandardLayers();
    DrawDanmenFrame();
    if (m_pCase) {
        DrawCaseResultPart();
        DrawDanmen();
        return;
    }
    DrawFlowPart();
    if (!m_pSaftyDanmen)
        return;
    for (int i = 0; i < m_pSaftyDanmen->GetSize(); ++i) {
        const sKaiseki* step = m_pSaftyDanmen->GetAt(i);
        if (!step || !step->m_pCase)
            continue; // a step without a bound result is left out
        // DrawDanmen takes its input from m_pCase, so each step's result is lent to it for one
        // call. It must go back to null, or the next draw would take the single-case path. All
        // sections use the same place and therefore lie on top of each other.
        m_pCase = step->m_pCase;
        DrawDanmen();
        m_pCase = nullptr;
    }
}

void CCadExport::DrawDanmenFrame() {
    SheetMapping();
    const double X = GetHalfUsableWidth(), Y = GetHalfUsableHeight();
    SelectLayer(LayerTtl);
    SelectPen(-1);
    // The first corner is repeated at the end to close the outline.
    for (auto [x, y] : {std::pair{-X, -Y}, {X, -Y}, {X, Y}, {-X, Y}, {-X, -Y}})
        AddPolyPoint(x, y);
    PutPolyline();
    ClearPolyPoints();
    const CadSheetFrame& frame = GetSheetFrame();
    // The title block sits in the lower right corner of the frame, sharing its right and bottom
    // edges.
    const double w = frame.titleWidth, h = frame.titleHeight;
    SelectLayer(LayerTtlFrame);
    SelectPen(-1);
    for (auto [x, y] : {std::pair{X - w, -Y + h}, {X, -Y + h}, {X, -Y}, {X - w, -Y}, {X - w, -Y + h}})
        AddPolyPoint(x, y);
    PutPolyline();
    ClearPolyPoints();
    const double L = GetLargeText(), M = GetMediumText();
    const double uy = GetGridUnitY();
    SelectLayer(LayerStrTxt);
    SelectPen(-1);
    // The anchor is the top of the text, so adding half the text height puts its middle half a
    // grid unit below the frame's upper edge.
    SheetText(QStringLiteral("安定解析断面図"), 0, Y - uy / 2 + L / 2, L, kAlignCentreTop);
    // a print on another paper size shrinks or grows the sheet: the scale it states is the one on paper
    SheetText(QString::asprintf("S=1:%d", static_cast<int>(std::lround(GetScale() / m_dPrintRatio))), 5 * L,
              Y - uy / 2 - L / 2, M, kAlignLeftBottom);
}

void CCadExport::SheetPartTitle(const QString& text, double x, double y) {
    SelectLayer(LayerMtr);
    SelectPen(-1);
    SheetText(text, x, y, GetMediumText(), kAlignLeftTop);
}

void CCadExport::DrawCaseResultPart() {
    if (!m_pCase || !m_pSaftyDanmen)
        return;
    const CDPoint at = GridPlace(m_pSaftyDanmen->GetCadPos()->m_ptTable);
    SheetPartTitle(QStringLiteral("計算結果  － %1 －").arg(CCalcDriver::CalcNameFromCase(m_pCase)), at.x,
                   at.y);
    DrawResultTable(at.x, at.y - 1.5 * GetMediumText());
    // The same test decides in LayoutDanmenParts whether the single-case sheet reserves a place
    // for the diagram.
    if (m_pCase->GetCFID(m_pConditionList) != -1)
        DrawCFaiPart(m_pCase);
}

void CCadExport::DrawFlowPart() {
    if (!m_pSaftyDanmen)
        return;
    const CDPoint at = GridPlace(m_pSaftyDanmen->GetCadPos()->m_ptFlow);
    SheetPartTitle(QStringLiteral("対策工フロー図"), at.x, at.y);
    // The condition table and the diagram come from the first step alone. Without a result bound
    // to it, only the title is drawn.
    const sKaiseki* first = m_pSaftyDanmen->GetAt(0);
    if (!first || !first->m_pCase)
        return;
    DrawFlowTable(at.x, at.y - 1.5 * GetMediumText());
    DrawConditionTable(first->m_pCase);
    if (first->m_pCase->GetCFID(m_pConditionList) != -1)
        DrawCFaiPart(first->m_pCase);
}

void CCadExport::DrawDanmen() {
    if (!m_pCase || !m_pSaftyDanmen)
        return;
    const CDPoint at = GridPlace(m_pSaftyDanmen->GetCadPos()->m_ptDanmen);
    const double a = at.x, c = at.y;
    const CadPaper paper = GetPaper(m_nPaperIndex);
    const short scale = GetScale();
    if (m_pCtrl) {
        // The model point at SheetCx, SheetCy lands on the section's place, measured from the
        // paper's lower left corner.
        m_pCtrl->SetMapping(1, paper.width / 2.0 + a, paper.height / 2.0 + c, SheetCx(), SheetCy());
        m_pCtrl->SetScale(scale);
    }
    // Sheet length per model unit: a scale of 200 gives 5.
    m_dK = 1000.0 / scale;
    if (m_bDeviceMode) {
        m_dX0 = SheetCx();
        m_dY0 = SheetCy();
        m_dDx = m_dPageCx + m_dF * a;
        m_dDy = m_dPageCy - m_dF * c; // the page's y runs down
    }
    // DanmenFits recognises the sections by these two layers, so a model part moved to another
    // layer would count there as an obstacle instead.
    for (int part : {PartTopography, PartStratumLines, PartStratumPolygons, PartSlipSurface, PartWater,
                     PartLoads, PartCracks, PartBorings, PartSlices, PartSliceInfo})
        SetPartLayer(part, LayerBgd);
    SetPartLayer(PartTicks, LayerBgdDim);
    DrawGroundModel(true);
    DrawAxes();
    // Without this return to sheet coordinates, whatever is drawn next would land in the model's
    // mapping.
    SheetMapping();
}

// ---------------------------------------------------------------------------------------------
// Fitting the sections to the sheet

bool CCadExport::DanmenFits() {
    // Draws the complete sheet into a throwaway control and measures the elements it collected, so
    // the test covers exactly what an export would contain.
    CZ_Orv5Gen6 scratch;
    CZ_Orv5Gen6* const own = m_pCtrl;
    SetCadCtrl(&scratch);
    DrawDanmenList();
    // The own control must be back before scratch is destroyed at the end of the function, or
    // m_pCtrl would dangle.
    m_pCtrl = own;
    const CadPaper paper = GetPaper(m_nPaperIndex);
    CadBox frame;
    frame.Widen(paper.width / 2.0 - GetHalfUsableWidth(), paper.height / 2.0 - GetHalfUsableHeight());
    frame.Widen(paper.width / 2.0 + GetHalfUsableWidth(), paper.height / 2.0 + GetHalfUsableHeight());
    CadBox sections;
    std::vector<CadBox> others;
    for (const CadElement& e : scratch.Drawing().elements) {
        // The outer frame on LayerTtl is left out of the obstacles, as its box encloses the usable
        // area and would meet every section.
        if (e.layer == LayerBgd || e.layer == LayerBgdDim)
            sections.Widen(CadElementBox(e));
        else if (e.layer != LayerTtl)
            others.push_back(CadElementBox(e));
    }
    // With no section drawn there is nothing to place, which counts as fitting.
    if (sections.Empty())
        return true;
    if (!frame.Holds(sections))
        return false;
    // Each element's box is tested by itself, so a section may use the gaps between tables that
    // one joint box would cover.
    return std::none_of(others.begin(), others.end(), [&](const CadBox& b) { return sections.Meets(b); });
}

// Returns the current scale if it fits, otherwise the first larger listed one that does; from 120
// the first try is 150. If none fits, the current scale comes back, so the result is no proof of a
// fit. Every try redraws the sheet.
short CCadExport::FitDanmenScale() {
    // Must stay in ascending order, because the search stops at the first fit.
    static constexpr short kDrawingScales[] = {10,  20,  25,  50,   100,  150,  200,  250,  300,  400,
                                               500, 600, 800, 1000, 1500, 2000, 2500, 3000, 4000, 5000};
    const short own = GetScale();
    if (DanmenFits())
        return own;
    short fitted = own;
    for (short s : kDrawingScales) {
        if (s <= own)
            continue;
        SetSheetScale(s);
        if (DanmenFits()) {
            fitted = s;
            break;
        }
    }
    // The tries changed the sheet's scale; it is put back, and applying the result is left to the
    // caller.
    SetSheetScale(own);
    return fitted;
}

// ---------------------------------------------------------------------------------------------
// The printed page

QSize CCadExport::GetDCWindowExt(QPainter* painter) {
    // Without a painter or device the result is an invalid QSize, not a zero-sized one.
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    return device ? QSize(device->width(), device->height()) : QSize();
}

void CCadExport::DrawToDC(QPainter* painter) {
    if (!painter || !painter->device())
        return;
    const QPaintDevice* device = painter->device();
    // An index outside 0 to 4 is treated as the nearest end, which keeps the size factor bounded.
    const int paper = std::clamp(m_nPaperIndex, 0, 4);
    // device units per sheet mm: A3 at full size, each A size one step of sqrt 2 from it
    const double f = device->logicalDpiX() / 25.4 / std::pow(std::sqrt(2.0), 3 - paper);
    const QSize ext = GetDCWindowExt(painter);
    painter->save();
    painter->setBackgroundMode(Qt::TransparentMode);
    m_dPageCx = ext.width() / 2.0;
    m_dPageCy = ext.height() / 2.0;
    BeginDeviceMode(painter, f, 1.0, 0, 0, m_dPageCx, m_dPageCy);
    // Only the scale text in DrawDanmenFrame uses this here. Index 2 gives 0.707, so a sheet at
    // 1:100 is labelled 1:141; index 3 gives 1 and leaves the figure alone.
    m_dPrintRatio = 1.0 / std::pow(std::sqrt(2.0), 3 - paper);
    DrawDanmenList();
    // Reset so that a later drawing to a control states the sheet's own scale again.
    m_dPrintRatio = 1.0;
    EndDeviceMode();
    painter->restore();
}
