/*
 * Holds the sheet settings of a section drawing (paper, scale, parts, layers, pens) and sends its
 * lines, arcs, circles and text to one of two targets: a CAD control, or a QPainter between
 * BeginDeviceMode and EndDeviceMode. SetCadCtrl starts the drawing from the paper and section set
 * by then and creates the pens; DefineCaseLayers then defines the layers. The drawing calls carry
 * no layer or pen of their own, so SelectLayer and SelectPen come before them. Polyline points
 * gather in a shared list that stays filled until it is cleared.
 */
#include "CadExport.h"
#include "LineStyle.h"

#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "ConditionList.h"
#include "Cp932.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "ShowInfo.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "CadRender.h"
#include "Z_Orv5Gen6.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Scale denominators, so 200 means 1:200. The position is the scale index, and index 0 also has a
// second use, see GetScale.
constexpr short kScales[CCadExport::kScaleCount] = {2000, 1000, 500, 250, 200, 100, 50, 25, 20, 10};

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                   kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0), kYellow = RGB(255, 255, 0);

// One row for each result of GetPaperClass; each row is about 0.7 of the row above (20, 14, 10, 7,
// 5), so the lettering shrinks with the paper class.
const CadTextSize kTextSizes[CCadExport::kPaperClassCount] = {
    {20, 10, 7}, {14, 7, 5}, {10, 5, 3.5}, {7, 3.5, 2.5}, {5, 2.5, 1.8}};
// Indexed by paper class like the text sizes; classes 0 and 1 share the same frame.
const CadSheetFrame kFrames[CCadExport::kPaperClassCount] = {
    {20, 100, 60}, {20, 100, 60}, {10, 70, 42}, {10, 50, 30}, {10, 35, 21}};

struct LayerName {
    const char16_t* name;
    const char16_t* title;
};
// The position is the part number, so the order must follow the Part constants. A missing entry
// would still compile and leave null names at the end.
constexpr LayerName kLayerNames[CCadExport::PartCount] = {
    {u"TIKEI", u"地形"},         {u"TISO", u"地層境界線"},   {u"TIKEIPOLY", u"地形ポリゴン"},
    {u"SUBERIMEN", u"すべり面"}, {u"SUII", u"水位"},         {u"KAJU", u"荷重"},
    {u"KIRETU", u"亀裂"},        {u"BORING", u"ボーリング"}, {u"CONTOUR", u"コンター"},
    {u"TAISAKUKOU", u"対策工"},  {u"SLICE", u"スライス図"},  {u"SLICEINFO", u"スライス情報"},
    {u"TITLE", u"タイトル"},     {u"DOSITU", u"土質"},       {u"DL-LINE", u"DL標高"},
    {u"MEMORI", u"目盛"},        {u"WAKU", u"用紙枠"}};

// Built on the first call and shared from then on. Other code refers to a pen by its position
// here, so reordering the rows changes the pens of everything drawn.
const std::array<CadPen, CCadExport::kPenCount>& PenTable() {
    static const std::array<CadPen, CCadExport::kPenCount> pens = [] {
        struct Row {
            const char16_t* name;
            int type, code;
            COLORREF colour, cad;
        };
        // Names are not unique: rows 2 and 3 have the same name and differ in line type (0 and 2),
        // so a pen has to be found by index. The black pens carry white as their CAD colour; the
        // other pens have the same colour twice.
        const Row rows[CCadExport::kPenCount] = {
            {u"0.25黒", 0, 3, kBlack, kWhite},   {u"0.18黒", 0, 2, kBlack, kWhite},
            {u"0.13黒", 0, 1, kBlack, kWhite},   {u"0.13黒", 2, 1, kBlack, kWhite},
            {u"0.50赤", 0, 5, kRed, kRed},       {u"0.18赤", 0, 2, kRed, kRed},
            {u"0.13赤", 2, 1, kRed, kRed},       {u"0.18青", 0, 2, kBlue, kBlue},
            {u"0.18青", 3, 2, kBlue, kBlue},     {u"0.18緑", 0, 2, kGreen, kGreen},
            {u"1.40黄", 0, 8, kYellow, kYellow}, {u"1.00黄", 0, 7, kYellow, kYellow},
            {u"0.50黄", 0, 5, kYellow, kYellow}, {u"0.13黄", 3, 1, kYellow, kYellow}};
        std::array<CadPen, CCadExport::kPenCount> out;
        for (int i = 0; i < CCadExport::kPenCount; ++i) {
            CadPen& p = out[static_cast<size_t>(i)];
            p.name = QString::fromUtf16(rows[i].name);
            p.lineType = rows[i].type;
            p.widthCode = rows[i].code;
            p.width = CCadExport::GetLineWidth(rows[i].code);
            p.colour = rows[i].colour;
            p.cadColour = rows[i].cad;
            p.dashes = CCadExport::GetDashes(rows[i].type);
        }
        return out;
    }();
    return pens;
}

} // namespace

QString CadPaper::GetLabel() const {
    return QStringLiteral("%1   %2 × %3").arg(name).arg(width).arg(height);
}

// Each part starts on the layer of its own number, and all parts are switched on except the slices
// and the slice information. Layer pen -1 means that the layer has no pen. The pen ids equal the
// pen indexes until SetCadCtrl stores those of the control.
CCadExport::CCadExport() : m_strTitle(QStringLiteral("標準断面図")) {
    for (int i = 0; i < PartCount; ++i) {
        m_aPartLayer[static_cast<size_t>(i)] = i;
        m_bPart[static_cast<size_t>(i)] = i != PartSlices && i != PartSliceInfo;
        CadLayer& l = m_aLayers[static_cast<size_t>(i)];
        l.id = i;
        l.name = GetPartLayerName(i);
        l.title = GetPartLayerTitle(i);
        l.pen = -1;
    }
    for (int i = 0; i < kPenCount; ++i)
        m_aPenId[static_cast<size_t>(i)] = i;
}

// Gives a painter its state back if device mode is still on, so that painter must still exist
// here; otherwise call EndDeviceMode earlier.
CCadExport::~CCadExport() {
    EndDeviceMode();
}

// ---------------------------------------------------------------------------------------------
// Tables

short CCadExport::GetScaleAt(int index) {
    // 0 marks an index outside the table; GetScale relies on it to choose its fallback.
    return index >= 0 && index < kScaleCount ? kScales[index] : 0;
}

CadPaper CCadExport::GetPaper(int index) {
    const CadPaperSize p = CadPaperByIndex(index);
    return {QString::fromLatin1(p.name), p.width, p.height};
}

const CadPen& CCadExport::GetPenAt(int index) {
    // The index is clamped, so -1 gives the first pen and a number too large the last; callers
    // that need "no pen" must test for it beforehand.
    return PenTable().at(static_cast<size_t>(std::clamp(index, 0, kPenCount - 1)));
}

// Groups the paper indexes into five classes for the text sizes and the frame: 1, 6 and 10 give
// class 1, for example. Index 4 and any unlisted one, such as 13, fall to class 4, the smallest
// lettering.
int CCadExport::GetPaperClass(int paperIndex) {
    switch (paperIndex) {
    case 0:
    case 5:
    case 9:
        return 0;
    case 1:
    case 6:
    case 10:
        return 1;
    case 2:
    case 7:
    case 11:
        return 2;
    case 3:
    case 8:
    case 12:
        return 3;
    default:
        return 4;
    }
}

QString CCadExport::GetPartLayerName(int part) {
    return part >= 0 && part < PartCount ? QString::fromUtf16(kLayerNames[part].name) : QString();
}

QString CCadExport::GetPartLayerTitle(int part) {
    return part >= 0 && part < PartCount ? QString::fromUtf16(kLayerNames[part].title) : QString();
}

double CCadExport::GetLineWidth(int widthCode) {
    return CadWidthOfCode(widthCode);
}

// An empty list means no dash pattern. Type 0 and unknown types get it, and SetCadCtrl then hands
// over a count of 0 with a null pointer.
std::vector<double> CCadExport::GetDashes(int lineType) {
    switch (lineType) {
    case 1:
        return {5, 1};
    case 2:
        return {1, 1};
    case 3:
        return {5, 1, 1, 1};
    case 4:
        return {5, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Settings

void CCadExport::SetSheetScale(short denominator) {
    m_nSheetScale = denominator;
    // GetScale heeds the sheet scale only while the index is 0; without this reset an index chosen
    // earlier would win.
    m_nScaleIndex = 0;
}

// A positive sheet scale applies at index 0 and may lie outside the table, such as 1:300. With no
// sheet scale, index 0 gives 1:2000. Index 3 gives 1:250 whatever the sheet scale is, and an index
// outside the table also ends at 1:250, so the result is always positive.
short CCadExport::GetScale() const {
    if (m_nScaleIndex == 0 && m_nSheetScale > 0)
        return m_nSheetScale;
    const short s = GetScaleAt(m_nScaleIndex);
    return s > 0 ? s : kScales[3];
}

bool CCadExport::GetPartSwitch(int part) const {
    return PartOn(part);
}

void CCadExport::SetPartSwitch(int part, bool on) {
    if (part >= 0 && part < PartCount)
        m_bPart[static_cast<size_t>(part)] = on;
}

const CadTextSize& CCadExport::GetTextSizes() const {
    return kTextSizes[GetPaperClass(m_nPaperIndex)];
}

const CadSheetFrame& CCadExport::GetSheetFrame() const {
    return kFrames[GetPaperClass(m_nPaperIndex)];
}

CadLayer& CCadExport::GetLayerRecord(int i) {
    // A number out of range reaches the first or last layer instead of failing, so a caller that
    // writes through the reference would change that layer.
    return m_aLayers.at(static_cast<size_t>(std::clamp(i, 0, PartCount - 1)));
}

// Only the part is checked, the layer is stored as given. DefineCaseLayers sets every part back to
// its own layer, so call this after it.
void CCadExport::SetPartLayer(int part, int layer) {
    if (part >= 0 && part < PartCount)
        m_aPartLayer[static_cast<size_t>(part)] = layer;
}

int CCadExport::GetPartLayer(int part) const {
    return part >= 0 && part < PartCount ? m_aPartLayer[static_cast<size_t>(part)] : part;
}

// Decided by exclusion: every kind but the three named here gives true. Without a case CALC_NONE
// is tested.
bool CCadExport::IsFelleniusKind() const {
    const int kind = m_pCase ? m_pCase->m_nCalcKind : CALC_NONE;
    return kind != CALC_BISHOP && kind != CALC_JANBU && kind != CALC_SHIN_JANBU;
}

double CCadExport::SheetCx() const {
    return m_pConditionList ? 0.5 * (m_pConditionList->m_dXmin + m_pConditionList->m_dXmax) : 0.0;
}

double CCadExport::SheetCy() const {
    return m_pConditionList ? 0.5 * (m_pConditionList->m_dYmax + m_pConditionList->m_dYmin) : 0.0;
}

// Half the paper width in model metres: the width in mm times the scale, over 1000 for metres and
// over 2 for the half. A sheet 420 mm wide at 1:200 gives 200 x 420 / 2000 = 42 m.
double CCadExport::SheetHalfWidth() const {
    return GetScale() * GetPaper(m_nPaperIndex).width / 2000.0;
}

double CCadExport::SheetHalfHeight() const {
    return GetScale() * GetPaper(m_nPaperIndex).height / 2000.0;
}

double CCadExport::ModelLeft() const {
    return m_pConditionList ? m_pConditionList->m_dXmin : 0.0;
}

double CCadExport::ModelRight() const {
    return m_pConditionList ? m_pConditionList->m_dXmax : 0.0;
}

// ---------------------------------------------------------------------------------------------
// Sheet set-up and primitives

void CCadExport::SetCadCtrl(CZ_Orv5Gen6* control) {
    // Null only detaches the control. Otherwise a new drawing is begun with the present paper and
    // section, so changing either afterwards has no effect on the control until this is called
    // again.
    m_pCtrl = control;
    if (!m_pCtrl)
        return;
    m_pCtrl->SetMode(1);
    m_pCtrl->NewDrawing();
    const CadPaper paper = GetPaper(m_nPaperIndex);
    m_pCtrl->SetPaper(static_cast<short>(m_nPaperIndex), 1, GetSheetFrame().margin, 0, 0);
    // Ties the middle of the paper to the middle of the section's range.
    m_pCtrl->SetMapping(1, paper.width / 2.0, paper.height / 2.0, SheetCx(), SheetCy());
    m_pCtrl->SetScale(1);
    m_pCtrl->ClearPens();
    for (int i = 0; i < kPenCount; ++i) {
        const CadPen& p = GetPenAt(i);
        // The control numbers its pens itself; the returned ids are kept so that SelectPen can go
        // on taking table indexes.
        m_aPenId[static_cast<size_t>(i)] = m_pCtrl->CreatePen(
            p.name, static_cast<short>(p.lineType), static_cast<short>(p.widthCode), p.width,
            static_cast<long>(p.colour), static_cast<long>(p.cadColour), static_cast<short>(p.dashes.size()),
            p.dashes.empty() ? nullptr : p.dashes.data());
    }
}

void CCadExport::DefineCaseLayers(bool contour, bool countermeasure) {
    // Does nothing without a control or in device mode, so in those cases the call only resets the
    // part layers below.
    auto define = [this](int id) {
        if (m_pCtrl && !m_bDeviceMode)
            m_pCtrl->DefineLayer(static_cast<short>(id), GetPartLayerTitle(id), GetPartLayerName(id));
    };
    for (int id = 0; id < PartCount; ++id)
        if (id != PartContour && id != PartCountermeasure)
            define(id);
    if (contour)
        define(PartContour);
    if (countermeasure)
        define(PartCountermeasure);
    // Drops whatever SetPartLayer assigned before, so that the parts match the layers just
    // defined.
    for (int i = 0; i < PartCount; ++i)
        m_aPartLayer[static_cast<size_t>(i)] = i;
}

void CCadExport::SelectLayer(int id) {
    // Recorded in both modes, because in device mode SelectPen looks up the pen of this layer.
    m_nCurLayer = id;
    if (m_pCtrl && !m_bDeviceMode)
        m_pCtrl->SetLayer(static_cast<short>(id));
}

void CCadExport::SelectPen(int id) {
    if (!m_bDeviceMode) {
        // Table indexes become the control's own ids; any other number, such as -1, is passed on
        // unchanged.
        if (m_pCtrl)
            m_pCtrl->SetPen(
                static_cast<short>(id >= 0 && id < kPenCount ? m_aPenId[static_cast<size_t>(id)] : id));
        return;
    }
    // A negative id asks for the pen of the current layer. If that layer has none either, the
    // painter keeps the pen it had.
    int pen = id;
    if (pen < 0) {
        pen = -1;
        for (const CadLayer& l : m_aLayers)
            if (l.id == m_nCurLayer)
                pen = l.pen;
    }
    if (pen < 0 || pen >= kPenCount || !m_pPainter)
        return;
    // Saved once per device mode, at the first pen change, to match the single restore in
    // EndDeviceMode; saving at each change would leave states on the painter's stack.
    if (!m_bPainterSaved) {
        // the painter's own state comes back when the mode ends
        m_pPainter->save();
        m_bPainterSaved = true;
    }
    const CadPen& p = GetPenAt(pen);
    QPen qp(CadColour(p.colour), 1.0, PenStyleOfLineType(p.lineType));
    // A cosmetic pen stays one device pixel wide whatever the painter's transform; the width in
    // the pen table plays no part here.
    qp.setCosmetic(true);
    m_pPainter->setPen(qp);
    // DeviceText takes its colour from this pen.
    m_nDevicePen = pen;
}

void CCadExport::AddPolyPoint(double x, double y) {
    m_aPoly.emplace_back(x, y);
}

void CCadExport::ClearPolyPoints() {
    m_aPoly.clear();
}

// The points are left in the list, so the same line can be put again; call ClearPolyPoints before
// starting another one.
void CCadExport::PutPolyline() {
    if (m_aPoly.empty())
        return;
    if (m_bDeviceMode) {
        DevicePolyline(m_aPoly);
        return;
    }
    if (!m_pCtrl)
        return;
    m_pCtrl->BeginPolyline();
    for (const CDPoint& p : m_aPoly)
        m_pCtrl->AddPoint(p.x, p.y);
    m_pCtrl->EndElement();
}

void CCadExport::PutArc(double cx, double cy, double r, double start, double end) {
    if (m_bDeviceMode) {
        DeviceArc(cx, cy, r, start, end);
        return;
    }
    if (!m_pCtrl)
        return;
    m_pCtrl->DrawArc(cx, cy, r, start, end);
    m_pCtrl->EndElement();
}

void CCadExport::PutCircle(double cx, double cy, double r) {
    // a printed sheet shows no circles
    if (m_bDeviceMode || !m_pCtrl)
        return;
    m_pCtrl->DrawCircle(cx, cy, r);
    m_pCtrl->EndElement();
}

void CCadExport::PutText(const QString& text, double x, double y, double width, double height, double,
                         double angle, short alignment) {
    if (m_bDeviceMode) {
        DeviceText(text, x, y, width, height, angle, alignment);
        return;
    }
    if (!m_pCtrl)
        return;
    m_pCtrl->DrawText(text, x, y, width, height, 0, angle, alignment);
    m_pCtrl->EndElement();
}

// Uses the shared point list, which must be empty on entry, or the earlier points would be joined
// to the segment.
void CCadExport::Segment(double x1, double y1, double x2, double y2) {
    AddPolyPoint(x1, y1);
    AddPolyPoint(x2, y2);
    PutPolyline();
    ClearPolyPoints();
}

// ---------------------------------------------------------------------------------------------
// Device-context mode

void CCadExport::BeginDeviceMode(QPainter* painter, double f, double k, double x0, double y0, double dx,
                                 double dy) {
    // Ends a mode still open first, so that the earlier painter gets its state back before its
    // pointer is overwritten. With a null painter device mode stays off and drawing goes to the
    // control.
    EndDeviceMode();
    m_bDeviceMode = painter != nullptr;
    m_pPainter = painter;
    m_dF = f;
    m_dK = k;
    m_dX0 = x0;
    m_dY0 = y0;
    m_dDx = dx;
    m_dDy = dy;
    m_nDevicePen = -1;
}

// The painter must still be active, since its state is restored here if SelectPen saved it. A
// second call changes nothing.
void CCadExport::EndDeviceMode() {
    if (m_pPainter && m_bPainterSaved)
        m_pPainter->restore();
    m_bPainterSaved = false;
    m_pPainter = nullptr;
    m_bDeviceMode = false;
    m_nDevicePen = -1;
}

// m_dK turns model units into sheet mm and m_dF turns mm into device units; y is subtracted
// because device y runs downwards. With k = 5, f = 4, origin (0, 0) and offsets (100, 500), the
// point (3, 2) lands on (160, 460).
QPointF CCadExport::ToDevice(double x, double y) const {
    return {(x - m_dX0) * m_dF * m_dK + m_dDx, m_dDy - (y - m_dY0) * m_dF * m_dK};
}

void CCadExport::DevicePolyline(const std::vector<CDPoint>& pts) {
    if (!m_pPainter)
        return;
    QPolygonF poly;
    for (const CDPoint& p : pts)
        poly << ToDevice(p.x, p.y);
    m_pPainter->drawPolyline(poly);
}

void CCadExport::DeviceArc(double cx, double cy, double r, double start, double end) {
    if (!m_pPainter || !(r > 0))
        return;
    const double rd = r * m_dF * m_dK;
    const QPointF c = ToDevice(cx, cy);
    // Brings the sweep into the range above 0 up to a full turn, so the arc always runs
    // counter-clockwise. From 270 to 90 degrees the difference is -180, which becomes +180, or
    // 2880 in Qt's sixteenths of a degree. Equal angles give a full circle.
    double sweep = std::fmod(end - start, 2 * kPi);
    if (sweep <= 0)
        sweep += 2 * kPi;
    // Qt counts angles counter-clockwise on the screen, as the model does with y up
    m_pPainter->drawArc(QRectF(c.x() - rd, c.y() - rd, 2 * rd, 2 * rd), qRound(start * 180.0 / kPi * 16.0),
                        qRound(sweep * 180.0 / kPi * 16.0));
}

void CCadExport::DeviceText(const QString& text, double x, double y, double width, double height,
                            double angle, short alignment) {
    if (!m_pPainter)
        return;
    CadElement e;
    e.kind = CadKind::Text;
    e.text = text;
    // sheet mm from the origin, painted through a viewport of f device units per mm
    e.cx = (x - m_dX0) * m_dK;
    e.cy = (y - m_dY0) * m_dK;
    // Width and height are not multiplied by m_dK: they are sheet mm already, so lettering keeps
    // its size whatever the drawing scale.
    e.width = width;
    e.height = height;
    e.angle = angle;
    e.align = alignment;
    CadViewport vp;
    // Only f goes in here; m_dK is already contained in the position, and including it again would
    // apply it twice.
    vp.scale = m_dF;
    vp.originX = m_dDx;
    vp.originY = m_dDy;
    // Black until SelectPen has set a pen in this device mode.
    const QColor colour = m_nDevicePen >= 0 ? CadColour(GetPenAt(m_nDevicePen).colour) : QColor(Qt::black);
    CadPaintText(*m_pPainter, e, vp, colour);
}
