// The figures of a printed page: the picture frames of the page the engine drew last are filled
// by frame name. The section figures go through the section view's own drawing with a copy of its
// transform fitted to the frame, so paper and screen share one drawing path.
#include "PrnReport.h"

#include "ArcCase.h"
#include "CFaiChart.h"
#include "DVKwinDoc.h"
#include "PrintFlags.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "SliceList.h"

#include <QtGui/QPainter>

namespace {

constexpr double kTwipsPerTenthMm = 1440.0 / 254.0;
constexpr int kFigureMargin = 100;   // 10 mm inside the frame for the scale labels

// Puts back on every path what one figure switches on shared state.
template <class T>
class Restore {
public:
    explicit Restore(T& ref) : m_ref(ref), m_saved(ref) {}
    ~Restore() { m_ref = m_saved; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_ref;
    T m_saved;
};

class PainterState {
public:
    explicit PainterState(QPainter* p) : m_p(p) { m_p->save(); }
    ~PainterState() { m_p->restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter* m_p;
};

// The frame (engine units, normalised with y up) in 0.1 mm after the painter was scaled to them.
QRect FrameInTenthMm(const QRect& frame) {
    return QRectF(frame.left() / kTwipsPerTenthMm, frame.top() / kTwipsPerTenthMm, frame.width() / kTwipsPerTenthMm,
                  frame.height() / kTwipsPerTenthMm)
        .toRect();
}

// The transform fitted into a frame on paper: y up, fixed margins, 3.6 mm labels. The painter's
// origin moves to the frame's lower left corner, where the transform's drawing area begins, and the
// drawing is clipped to the frame.
void FitToFrame(QPainter* dc, ViewInf& T, const QRect& r) {
    dc->translate(r.left(), r.top());
    dc->setClipRect(QRect(QPoint(), r.size()), Qt::IntersectClip);
    T.m_bFixScale = 0;
    T.m_ptScroll = QPoint();
    T.m_bPaper = 1;
    T.m_nZoomX = T.m_nZoomY = 100;
    T.m_nMarginX = T.m_nMarginY = kFigureMargin;
    T.m_szDraw = r.size();
    T.m_ptRef = QRect(QPoint(), r.size()).center();
    T.m_nFontMultiple = 3;
    T.CalcScale();
}

} // namespace

void CPrnReport::DrawPageFigures(QPainter* dc) {
    if (!m_pEngine || !dc)
        return;
    const QList<CInsFrame> frames = m_pEngine->GetFrames();
    for (const CInsFrame& frame : frames)
        DrawFrame(dc, frame.m_strName, frame.m_rect);
    m_pEngine->DeleteGraphDC();
}

void CPrnReport::DrawFrame(QPainter* dc, const QString& name, const QRect& frame) {
    Restore<sSliceInfoShow> show(m_sliceInfoShow);
    if (name == QStringLiteral("断面図")) {
        m_sliceInfoShow.flags[0] = 0;
        DrawSection(dc, frame);
    } else if (name == QStringLiteral("粘着力と内部摩擦角関係図")) {
        if (!m_pCase || !g_pConditionList)
            return;
        const int quake = m_pCase->GetQuake();
        CCFaiChart chart;
        if (chart.SetFromCF(m_pCase, g_pConditionList) == 0)
            return;
        PainterState state(dc);
        chart.SetDrawArea(dc, frame.left(), frame.bottom(), frame.right(), frame.top(), 0, 0);
        if (!(m_pCase->m_dFs > DVK_NODATA) || m_pCase->m_dFs < 0)
            chart.SetCalcable(m_pCase->m_dC0, m_pCase->m_dTanFai0);
        chart.Draw();
        m_pCase->SetQuake(quake);
    } else if (name == QStringLiteral("スライス付断面図") || name == QStringLiteral("特殊図 - 湛水水位線1")) {
        m_bAltState = name == QStringLiteral("特殊図 - 湛水水位線1");
        if (m_sliceInfoShow.flags[0] == 0)
            SaveSliceInfoShow(nullptr);
        if (!m_bAltState)
            m_sliceInfoShow.flags[0] = 1;
        DrawSection(dc, frame);
    } else if (name == QStringLiteral("湛水標高と安全率") || name == QStringLiteral("湛水標高と抑止力") ||
               name == QStringLiteral("湛水図の凡例")) {
        DrawTansuiGraph(dc, name, frame);
    } else if (name == QStringLiteral("繰円-最小安全率図") || name == QStringLiteral("繰円-最大抑止力図") ||
               name == QStringLiteral("繰円-最小安全率等高線図") || name == QStringLiteral("繰円-最大抑止力等高線図")) {
        CDVKwinDoc* doc = m_pDoc ? m_pDoc : (m_pView ? m_pView->GetDocument() : nullptr);
        CTansuiArc* pond = doc ? doc->GetTansuiArc() : nullptr;
        CArcCase* arc = g_nRepeatPrintMode == 0 ? (doc ? doc->GetArcCase() : nullptr) : (pond ? pond->m_pArcCase : nullptr);
        if (!arc)
            return;
        const bool contours = name.endsWith(QStringLiteral("等高線図"));
        const int target = arc->m_nDispTarget, contour = arc->m_nDispContour;
        arc->m_nDispTarget = name.contains(QStringLiteral("最大抑止力")) ? 1 : 0;
        arc->m_nDispContour = contours ? 1 : 0;
        m_sliceInfoShow.flags[0] = 0;
        DrawSection(dc, frame);
        if (contours) {   // the plain figures leave their choice in force
            arc->m_nDispTarget = target;
            arc->m_nDispContour = contour;
        }
    } else if (name.contains(QStringLiteral("スライス図"))) {
        Restore<bool> alt(m_bAltState);
        m_bAltState = name.contains(QStringLiteral("TansuiDown"));
        if (m_sliceInfoShow.flags[0] == 0)
            SaveSliceInfoShow(nullptr);
        m_sliceInfoShow.flags[0] = 1;
        Restore<ViewInf> transform(m_viewInf);
        m_viewInf.m_bPaper = 1;
        const int kind = m_nPrintKind == 17 ? 17 : (m_nPrintKind == 7 || m_nPrintKind == 11 ? m_nPrintKind : 0);
        DrawSliceSection(dc, m_viewInf, name, frame, kind);
    }
}

void CPrnReport::DrawSection(QPainter* dc, const QRect& frame) {
    if (!m_pView || !m_pCase || !g_pConditionList || !dc)
        return;
    PainterState state(dc);   // mapping and clip come back on every path
    Restore<ViewInf> transform(m_viewInf);
    Restore<sSliceInfoShow> viewShow(m_pView->GetShowInfo());
    dc->scale(kTwipsPerTenthMm, kTwipsPerTenthMm);   // the figure is drawn in 0.1 mm
    const QRect r = FrameInTenthMm(frame);
    ViewInf& T = m_viewInf;
    T.SetExtents(g_pConditionList->m_dXmin, g_pConditionList->m_dXmax, g_pConditionList->m_dYmin,
                 g_pConditionList->m_dYmax);
    FitToFrame(dc, T, r);
    m_pView->GetShowInfo() = m_sliceInfoShow;
    m_pView->DrawSection(dc, T, m_pCase);
}

void CPrnReport::DrawScale(QPainter* dc) {
    if (m_pView && dc)
        m_pView->DrawGrid(dc, m_viewInf);
}

void CPrnReport::DrawSliceSection(QPainter* dc, ViewInf& T, const QString& /*name*/, const QRect& frame,
                                  int /*kind*/) {
    if (!m_pView || !m_pCase || !g_pConditionList || !dc)
        return;
    CSliceList slices;
    if (CDVKwinView::BuildSlices(slices, m_pCase) != 0)
        return;
    double left = 0, top = 0, right = 0, bottom = 0;
    slices.GetRect(left, top, right, bottom);
    if (!(right > left) || !(top > bottom))
        return;
    PainterState state(dc);
    Restore<ViewInf> transform(T);
    Restore<sSliceInfoShow> viewShow(m_pView->GetShowInfo());
    Restore<double> x0(g_pConditionList->m_dXmin), x1(g_pConditionList->m_dXmax);
    Restore<double> y0(g_pConditionList->m_dYmin), y1(g_pConditionList->m_dYmax);
    dc->scale(kTwipsPerTenthMm, kTwipsPerTenthMm);
    const QRect r = FrameInTenthMm(frame);
    // the site's drawing area is the slices' extent for the figure (the grid follows it)
    g_pConditionList->m_dXmin = left;
    g_pConditionList->m_dXmax = right;
    g_pConditionList->m_dYmin = bottom;
    g_pConditionList->m_dYmax = top;
    T.SetExtents(left, right, bottom, top);
    FitToFrame(dc, T, r);
    m_pView->GetShowInfo() = m_sliceInfoShow;
    m_pView->DrawSection(dc, T, m_pCase);
}

void CPrnReport::DrawTansuiGraph(QPainter* dc, const QString& name, const QRect& frame) {
    CDVKwinDoc* doc = m_pDoc ? m_pDoc : (m_pView ? m_pView->GetDocument() : nullptr);
    const CTansuiData* data = nullptr;
    bool levels = false;
    if (m_nPrintKind != 11 && m_pTaisakukou && m_pTaisakukou->GetTansuiData()) {
        data = m_pTaisakukou->GetTansuiData();
    } else if (CTansuiArc* pond = doc ? doc->GetTansuiArc() : nullptr) {
        data = pond->GetTansuiData();
        levels = true;
    }
    if (!data || !dc)
        return;
    PainterState state(dc);
    // the graphs draw with y down from the frame's upper left corner
    dc->translate(frame.left(), frame.top() + frame.height());
    dc->scale(1, -1);
    const QRectF r(0, 0, frame.width(), frame.height());
    const bool fs = name == QStringLiteral("湛水標高と安全率"), pr = name == QStringLiteral("湛水標高と抑止力");
    data->DrawTansuiGraph(fs ? dc : nullptr, r, pr ? dc : nullptr, r, !fs && !pr ? dc : nullptr, r, levels);
}
