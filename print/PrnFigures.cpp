// The figures of a printed page and of a Word report: the picture frames of the page the engine
// drew last are filled by frame name, a Word picture by its figure id, through one painter. The
// section figures go through the section view's own drawing with a copy of its transform fitted to
// the frame or picture, so paper, screen and Word share one drawing path.
#include "PrnReport.h"

#include "AnchorOption.h"
#include "ArcCase.h"
#include "ArcSet.h"
#include "CFaiChart.h"
#include "DVKwinDoc.h"
#include "PrintFlags.h"
#include "Taisakukou.h"
#include "Anchor.h"
#include "Newmark.h"
#include "PlanBlocks.h"
#include "ViewInf.h"
#include "Tansui.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "RepeatList.h"
#include "Site.h"
#include "InsAll3.h"
#include "CalcDriver.h"
#include "SliceList.h"
#include "SliceRuGraph.h"
#include "ReportCatalogue.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

constexpr double kTwipsPerTenthMm = 1440.0 / 254.0;
constexpr int kFigureMargin = 100; // 10 mm inside the frame for the scale labels
constexpr int kPictureMargin = 40; // pixels inside a Word picture for the scale labels

// Puts back on every path what one figure switches on shared state.
template <class T> class Restore {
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
    return QRectF(frame.left() / kTwipsPerTenthMm, frame.top() / kTwipsPerTenthMm,
                  frame.width() / kTwipsPerTenthMm, frame.height() / kTwipsPerTenthMm)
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

// Where the figure is fitted: paper (the transform's print switch: the painter scaled to 0.1 mm,
// the frame in engine units) or a Word picture (pixels, y down, the frame from its top left corner).
void FitTransform(QPainter* dc, ViewInf& T, const QRect& frame) {
    if (T.m_bPaper) {
        dc->scale(kTwipsPerTenthMm, kTwipsPerTenthMm); // the figure is drawn in 0.1 mm
        FitToFrame(dc, T, FrameInTenthMm(frame));
        return;
    }
    dc->setClipRect(frame, Qt::IntersectClip);
    T.m_bFixScale = 0;
    T.m_ptScroll = QPoint();
    T.m_nZoomX = T.m_nZoomY = 100;
    T.m_nMarginX = T.m_nMarginY = kPictureMargin;
    T.m_szDraw = frame.size();
    T.m_nFontMultiple = 1;
    T.CalcScale();
    T.m_ptRef = frame.center();
}

} // namespace

CPrnReport::Figure CPrnReport::PageFigure(const QString& name) {
    struct Row {
        const char* name;
        bool whole; // the whole name, else contained in it
        Figure figure;
    };
    // tested top to bottom, the first match wins
    static const Row rows[] = {
        {"断面図", true, Figure::Section},
        {"アンカー基礎図", true, Figure::AnchorBase},
        {"アンカー配置図", false, Figure::AnchorStep},
        {"粘着力と内部摩擦角関係図", true, Figure::CFaiChart},
        {"スライス付断面図", true, Figure::SectionWithSlices},
        {"特殊図 - 湛水水位線1", true, Figure::SectionWithSlices},
        {"有効抵抗力分布図", true, Figure::RuGraph},
        {"有効抵抗力分布図_地震専用", true, Figure::RuGraph},
        {"湛水標高と安全率", true, Figure::TansuiGraph},
        {"湛水標高と抑止力", true, Figure::TansuiGraph},
        {"湛水図の凡例", true, Figure::TansuiGraph},
        {"有効抵抗力のスライス分割図", true, Figure::PileRange},
        {"有効抵抗力図と杭範囲表示図", true, Figure::PileRange},
        {"杭範囲凡例", true, Figure::PileRange},
        {"繰円-Cφ関係図", true, Figure::RepeatCFai},
        {"計画地形線表示", true, Figure::PlanLine},
        {"計画地形線全体図", true, Figure::PlanAll},
        {"安全率と降雨の選択", true, Figure::Rain},
        {"降雨波形", true, Figure::Rain},
        {"安全率と降雨の経時変化図", true, Figure::Rain},
        {"不飽和浸透特性グラフ図", false, Figure::SeepageGraph},
        {"排水層グラフ図", false, Figure::DrainageGraph},
        {"浸透流初期画面", true, Figure::SeepageSection},
        {"定常流解析結果画面", true, Figure::SeepageSection},
        {"浸透流結果画面", true, Figure::SeepageResult},
        {"非定常解析時メッシュ図", true, Figure::SeepageResult},
        {"定常解析時メッシュ図", true, Figure::SeepageResult},
        {"ニューマーク円弧", true, Figure::Newmark},
        {"スライス図", false, Figure::Slices},
        {"繰円-最小安全率図", true, Figure::RepeatResult},
        {"繰円-最大抑止力図", true, Figure::RepeatResult},
        {"繰円-最小安全率等高線図", true, Figure::RepeatResult},
        {"繰円-最大抑止力等高線図", true, Figure::RepeatResult},
    };
    for (const Row& r : rows) {
        const QString text = QString::fromUtf8(r.name);
        if (r.whole ? name == text : name.contains(text))
            return r.figure;
    }
    return Figure::None;
}

CPrnReport::Figure CPrnReport::WordFigureOfRow(int row) {
    // the printed twin of each row of FindWordFigure; row 25 (the ponding case's section) has none
    static const Figure twins[] = {
        Figure::None,          Figure::CFaiChart,    Figure::RuGraph,       Figure::SectionWithSlices,
        Figure::Section,       Figure::AnchorBase,   Figure::AnchorStep,    Figure::Slices,
        Figure::RepeatResult,  Figure::RepeatResult, Figure::RepeatCFai,    Figure::TansuiGraph,
        Figure::TansuiGraph,   Figure::TansuiGraph,  Figure::PileRange,     Figure::PileRange,
        Figure::PileRange,     Figure::PlanLine,     Figure::PlanAll,       Figure::Newmark,
        Figure::Rain,          Figure::SeepageGraph, Figure::DrainageGraph, Figure::SeepageSection,
        Figure::SeepageResult, Figure::Tansui,
    };
    return row >= 0 && row < static_cast<int>(std::size(twins)) ? twins[row] : Figure::None;
}

void CPrnReport::DrawPageFigures(QPainter* dc) {
    if (!m_pEngine || !dc)
        return;
    const QList<CInsFrame> frames = m_pEngine->GetFrames();
    for (const CInsFrame& frame : frames)
        DrawFigure(PageFigure(frame.m_strName), frame.m_strName, {dc, frame.m_rect, false});
    m_pEngine->DeleteGraphDC();
}

QImage CPrnReport::DrawWordFigure(const QString& id, const QSize& size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(QPoint(), size));
    Restore<ViewInf> transform(m_viewInf);
    DrawFigure(WordFigureOfRow(FindWordFigure(id).row), id, {&painter, QRect(QPoint(), size), true});
    return image;
}

// One figure into a page frame or a Word picture: the printed frames and the Word pictures share
// this painter. Every figure kind has its painter; Figure::None leaves the frame or picture empty.
void CPrnReport::DrawFigure(Figure figure, const QString& name, const FigureArea& area) {
    Restore<sSliceInfoShow> show(m_sliceInfoShow);
    switch (figure) {
    case Figure::Section:
        m_sliceInfoShow.flags[0] = 0;
        DrawSectionFigure(area, -1);
        break;
    case Figure::CFaiChart: {
        if (!m_pCase || !Site().pConditionList)
            return;
        const int quake = m_pCase->GetQuake();
        CCFaiChart chart;
        if (chart.SetFromCF(m_pCase, Site().pConditionList, true) == 0) // printing leaves the record alone
            return;
        PainterState state(area.dc);
        const QRect& r = area.rect;
        if (area.word)
            chart.SetDrawArea(area.dc, r.left(), r.top(), r.right(), r.bottom(), 0, 0);
        else
            chart.SetDrawArea(area.dc, r.left(), r.bottom(), r.right(), r.top(), 0, 0);
        if (!(m_pCase->m_dFs > DVK_NODATA) || m_pCase->m_dFs < 0)
            chart.SetCalcable(m_pCase->m_dC0, m_pCase->m_dTanFai0);
        chart.Draw();
        m_pCase->SetQuake(quake);
        break;
    }
    case Figure::SectionWithSlices: {
        // the Word picture never shows the drawdown state; the printed "特殊図" frame sets it for the
        // frames that follow
        std::optional<Restore<bool>> alt;
        if (area.word)
            alt.emplace(m_bAltState);
        m_bAltState = !area.word && name == QStringLiteral("特殊図 - 湛水水位線1");
        if (m_sliceInfoShow.flags[0] == 0)
            SaveSliceInfoShow(nullptr);
        if (!m_bAltState)
            m_sliceInfoShow.flags[0] = 1;
        DrawSectionFigure(area, -1);
        break;
    }
    case Figure::AnchorStep:
        DrawAnchorStepFigure(area, name);
        break;
    case Figure::AnchorBase: {
        // the section before any anchor: with the anchor option's driver its last stage's ground
        m_sliceInfoShow.flags[0] = 0;
        CTaisakukou* works = Works();
        const CAncOptionDriver* driver =
            works && works->GetMethod() == 22 ? works->GetAncOptionDriver() : nullptr;
        Restore<std::function<void(QPainter*, const ViewInf&)>> overlay(m_sectionOverlay);
        if (driver)
            m_sectionOverlay = [driver](QPainter* dc, const ViewInf& T) { driver->DrawBase(dc, T); };
        DrawSectionFigure(area, -1);
        break;
    }
    case Figure::PlanAll:
        DrawPlanAllFigure(area);
        break;
    case Figure::Newmark: {
        // the section with the sliding mass turned by the rotation of the run's final result
        m_sliceInfoShow.flags[0] = 0;
        CTaisakukou* works = Works();
        CNewmarkCommon* newmark = works ? works->GetNewmarkData() : nullptr;
        const DatNewmark* last = newmark ? newmark->GetFinalResult() : nullptr;
        if (!last) {
            DrawSectionFigure(area, -1);
            break;
        }
        Restore<double> rotation(newmark->m_dRotation);
        Restore<bool> alt(m_bAltState);
        Restore<std::function<void(QPainter*, const ViewInf&)>> overlay(m_sectionOverlay);
        newmark->m_dRotation = last->GetRot();
        m_bAltState = true;
        if (!works->IsNewmark()) // else the section draws the mass itself
            m_sectionOverlay = [works](QPainter* dc, const ViewInf& T) {
                ViewInf view = T;
                works->DrawNewmarkMass(dc, &view);
            };
        DrawSectionFigure(area, -1);
        break;
    }
    case Figure::RuGraph:
        DrawRuGraph(area, name);
        break;
    case Figure::TansuiGraph:
        DrawTansuiGraph(area, name);
        break;
    case Figure::PileRange:
        DrawPileRange(area, name);
        break;
    case Figure::Rain:
    case Figure::SeepageGraph:
    case Figure::DrainageGraph:
    case Figure::SeepageSection:
    case Figure::SeepageResult:
        // the seepage report's own figures
        if (const CReportEntry* report = ReportCatalogue().Find(Kind()); report && report->figure)
            report->figure(*this, figure, name, area);
        break;
    case Figure::RepeatCFai:
        DrawRepeatCFaiChart(area);
        break;
    case Figure::RepeatResult: {
        CDVKwinDoc* doc = m_pDoc ? m_pDoc : (m_pView ? m_pView->GetDocument() : nullptr);
        CTansuiArc* pond = doc ? doc->GetTansuiArc() : nullptr;
        CArcCase* arc = g_nRepeatPrintMode == 0 ? (doc ? doc->GetArcCase() : nullptr)
                                                : (pond ? pond->m_pArcCase : nullptr);
        if (!arc)
            return;
        // the frame names of the page, or the Word ids "ARC_FS_MIN_CONTOUR" and "ARC_PR_MAX_CONTOUR"
        const bool contours =
            name.endsWith(QStringLiteral("等高線図")) || name.endsWith(QStringLiteral("_CONTOUR"));
        const int target = arc->m_nDispTarget, contour = arc->m_nDispContour;
        arc->m_nDispTarget =
            name.contains(QStringLiteral("最大抑止力")) || name.contains(QStringLiteral("_PR_MAX")) ? 1 : 0;
        arc->m_nDispContour = contours ? 1 : 0;
        m_sliceInfoShow.flags[0] = 0;
        {
            Restore<CArcCase*> figureArc(m_pFigureArc);
            m_pFigureArc = arc;
            DrawSectionFigure(area, -1);
        }
        if (contours) { // the plain figures leave their choice in force
            arc->m_nDispTarget = target;
            arc->m_nDispContour = contour;
        }
        break;
    }
    case Figure::Slices: {
        Restore<bool> alt(m_bAltState);
        m_bAltState = name.contains(QStringLiteral("TansuiDown"));
        if (m_sliceInfoShow.flags[0] == 0)
            SaveSliceInfoShow(nullptr);
        m_sliceInfoShow.flags[0] = 1;
        Restore<ViewInf> transform(m_viewInf);
        m_viewInf.m_bPaper = area.word ? 0 : 1;
        const int kind =
            m_nPrintKind == 17 ? 17 : (m_nPrintKind == 7 || m_nPrintKind == 11 ? m_nPrintKind : 0);
        DrawSliceSection(area.dc, m_viewInf, name, area.rect, kind);
        break;
    }
    case Figure::PlanLine: {
        // the section with the planned terrain line nearest the plan's base point made current for
        // the figure (the planned cut's or fill's line by the method), no slices
        const int kind = m_nPrintKind;
        if (kind != 10 && kind != 12 && kind != 13 && kind != 14 && kind != 15)
            return;
        CTaisakukou* works = Works();
        const int method = works ? works->GetMethod() : -1;
        CProjectLineBase* line =
            method == 10 || method == 11 ? works->GetProjectLineData(method - 10)->GetBase() : nullptr;
        std::optional<Restore<int>> current;
        if (line) {
            current.emplace(line->m_nCurLine);
            line->m_nCurLine = line->NearestLine();
        }
        m_sliceInfoShow.flags[0] = 0;
        DrawSectionFigure(area, -1);
        break;
    }
    case Figure::Tansui: {
        // the section of one ponding print case; its number follows "TANSUI"
        const int n = FindWordFigure(name).number;
        if (n < 0)
            return;
        Restore<bool> alt(m_bAltState);
        m_bAltState = true;
        if (m_sliceInfoShow.flags[0] == 0)
            SaveSliceInfoShow(nullptr);
        DrawSectionFigure(area, n);
        break;
    }
    default:
        break;
    }
}

// The section figure: on paper fitted into the frame, in a Word picture through the Word section
// drawing with a transform prepared for the picture.
void CPrnReport::DrawSectionFigure(const FigureArea& area, int tansui) {
    if (!area.word) {
        DrawSection(area.dc, area.rect);
        return;
    }
    if (!Site().pConditionList)
        return;
    PainterState state(area.dc);
    ViewInf T = m_viewInf;
    T.m_pDC = area.dc;
    T.m_bPaper = 0;
    SetSectionExtents(T);
    FitTransform(area.dc, T, area.rect);
    DrawWordSection(&T, tansui);
}

void CPrnReport::SetSectionExtents(ViewInf& T) const {
    double x0 = Site().pConditionList->m_dXmin, x1 = Site().pConditionList->m_dXmax;
    double y0 = Site().pConditionList->m_dYmin, y1 = Site().pConditionList->m_dYmax;
    auto takeIn = [&](const CArcSetRadius* set) {
        if (!set || !isvalids(set->m_dXs) || !isvalids(set->m_dXe) || !isvalids(set->m_dYs) ||
            !isvalids(set->m_dYe))
            return;
        x0 = std::min({x0, set->m_dXs, set->m_dXe});
        x1 = std::max({x1, set->m_dXs, set->m_dXe});
        y0 = std::min({y0, set->m_dYs, set->m_dYe});
        y1 = std::max({y1, set->m_dYs, set->m_dYe});
    };
    if (m_pFigureArc && Site().pRepeatList) {
        takeIn(Site().pRepeatList->GetActiveArcset(m_pFigureArc));
        if (CRepeatArray* children = m_pFigureArc->GetChildReps())
            for (int i = 0; i < children->GetSize(); ++i)
                takeIn(children->GetSet(i));
    }
    T.SetExtents(x0, x1, y0, y1);
}

void CPrnReport::DrawWordSection(ViewInf* T, int n) {
    if (!T || !T->m_pDC || !m_pView || !m_pCase || !Site().pConditionList)
        return;
    Restore<sSliceInfoShow> viewShow(m_pView->GetShowInfo());
    m_viewInf = *T;
    m_pView->GetShowInfo() = m_sliceInfoShow;
    // n picks the ponding page record (page n + 1): the section of that print case's water state
    DrawCaseSection(T->m_pDC, m_viewInf,
                    n >= 0 && m_pageInfo.GetSize() ? m_pageInfo.FindByPage(n + 1) : nullptr);
    if (m_pageInfo.GetSize() == 0)
        m_pTansuiCaseList = nullptr;
}

bool CPrnReport::LoadRecordCase(const CPrnPageInfo* record, CCase& work) const {
    const CTansuiData* data = m_nPrintKind == 7 ? FigureTansuiData() : nullptr;
    if (!record || !data)
        return false;
    const BOOL falling = record->m_bDown ? TRUE : FALSE;
    for (int k = 0; k < data->GetPrintCaseCount(falling); ++k) {
        double a = 0, b = 0, c = 0;
        BOOL flag = falling;
        std::vector<double> levels;
        if ((falling ? data->GetPrintCaseDown(k, &work, a, flag, b, c, levels)
                     : data->GetPrintCaseUp(k, &work, a, flag, b, c, levels)) &&
            work.m_dPondWL1 == record->m_dLevel1 && work.m_dPondWL2 == record->m_dLevel2)
            return true;
    }
    return false;
}

void CPrnReport::DrawCaseSection(QPainter* dc, ViewInf& T, const CPrnPageInfo* record) {
    CCase work;
    if (!LoadRecordCase(record, work)) {
        m_pView->DrawSection(dc, T, m_pCase);
        if (m_sectionOverlay)
            m_sectionOverlay(dc, T);
        return;
    }
    CConditionList* conditions =
        m_pCase->GetConditionList() ? m_pCase->GetConditionList() : Site().pConditionList;
    m_pView->DrawSection(dc, T, &work);
    FigureTansuiData()->DrawCaseState(dc, &T, conditions, &work);
}

void CPrnReport::DrawAnchorStepFigure(const FigureArea& area, const QString& name) {
    m_sliceInfoShow.flags[0] = 0;
    CTaisakukou* works = Works();
    CAncOptionDriver* driver = works && works->GetMethod() == 22 ? works->GetAncOptionDriver() : nullptr;
    if (!driver || driver->GetStepCount() == 0) {
        DrawSectionFigure(area, -1);
        return;
    }
    // the step: the three digits after "_A" of the name's "_A%03d_P%03d" end
    const int step = name.right(10).mid(2, 3).toInt();
    const int current = driver->GetCurrentStep();
    if (driver->m_nMode != CAnchorOption::modeCheck)
        driver->SetCurrentStep(step);
    Restore<std::function<void(QPainter*, const ViewInf&)>> overlay(m_sectionOverlay);
    m_sectionOverlay = [driver](QPainter* dc, const ViewInf& T) { driver->DrawStep(dc, T); };
    DrawSectionFigure(area, -1);
    driver->SetCurrentStep(current);
}

// The overall plan of the planned anchor works (kinds 14 and 15): the section with the planned cut
// line nearest the plan's base point (method 13) and every anchor of the plan, no slices.
void CPrnReport::DrawPlanAllFigure(const FigureArea& area) {
    const int kind = m_nPrintKind;
    if (kind != 14 && kind != 15)
        return;
    m_sliceInfoShow.flags[0] = 0;
    CTaisakukou* works = Works();
    const CAnchorData* anchors = works ? works->GetAnchorData(kind == 14 ? 12 : 13) : nullptr;
    CProjectLineBase* line = works && kind == 15 ? works->GetProjectCutAncData()->m_line.GetBase() : nullptr;
    std::optional<Restore<int>> current;
    if (line) {
        current.emplace(line->m_nCurLine);
        line->m_nCurLine = line->NearestLine();
    }
    CCase* c = m_pCase;
    CConditionList* conditions = Site().pConditionList;
    Restore<std::function<void(QPainter*, const ViewInf&)>> overlay(m_sectionOverlay);
    m_sectionOverlay = [anchors, line, c, conditions](QPainter* dc, const ViewInf& T) {
        if (line && line->m_nCurLine >= 0 && line->m_nCurLine < static_cast<int>(line->m_aLine.size())) {
            const std::vector<QPointF>& pts = line->m_aLine[static_cast<size_t>(line->m_nCurLine)].m_points;
            QPolygonF planned;
            for (const QPointF& p : pts)
                planned << T.LPtoDPF(CDPoint(p.x(), p.y()));
            PainterState state(dc);
            dc->setPen(QPen(QColor(255, 128, 0), 2)); // apart from every shape kind's colour
            dc->drawPolyline(planned);
        }
        if (anchors) {
            const int d = c && c->IsRightUpper(conditions) ? -1 : 1;
            DrawPlanAnchors(dc, T, *anchors, std::vector<bool>(anchors->m_aAnchor.size(), true), d);
        }
    };
    DrawSectionFigure(area, -1);
}

void CPrnReport::DrawSection(QPainter* dc, const QRect& frame) {
    if (!m_pView || !m_pCase || !Site().pConditionList || !dc)
        return;
    PainterState state(dc); // mapping and clip come back on every path
    Restore<ViewInf> transform(m_viewInf);
    Restore<sSliceInfoShow> viewShow(m_pView->GetShowInfo());
    ViewInf& T = m_viewInf;
    SetSectionExtents(T);
    T.m_bPaper = 1;
    FitTransform(dc, T, frame);
    m_pView->GetShowInfo() = m_sliceInfoShow;
    DrawCaseSection(dc, T, FigurePageRecord(QString(), false));
}

void CPrnReport::DrawScale(QPainter* dc) {
    if (m_pView && dc)
        m_pView->DrawGrid(dc, m_viewInf);
}

// The ponding data a figure of the job's print kind shows: the countermeasure works' for kind 7, the
// document's impounded-water arc's for kind 11; none for the other kinds.
CTansuiData* CPrnReport::FigureTansuiData() const {
    if (m_nPrintKind == 7) {
        CTaisakukou* works = Works();
        return works ? works->GetTansuiData() : nullptr;
    }
    if (m_nPrintKind == 11) {
        CDVKwinDoc* doc = m_pDoc ? m_pDoc : (m_pView ? m_pView->GetDocument() : nullptr);
        CTansuiArc* pond = doc ? doc->GetTansuiArc() : nullptr;
        return pond ? pond->GetTansuiData() : nullptr;
    }
    return nullptr;
}

// The ponding page record of a figure: the page being printed, or for a Word picture the record
// after the ponding print case its id numbers (none without records).
const CPrnPageInfo* CPrnReport::FigurePageRecord(const QString& name, bool word) const {
    if (m_pageInfo.GetSize() == 0)
        return nullptr;
    if (word) {
        const int n = FindWordFigure(name).number;
        return n >= 0 ? m_pageInfo.FindByPage(n + 1) : nullptr;
    }
    return m_pPrintInfo ? m_pageInfo.FindByPage(m_pPrintInfo->m_nCurPage) : nullptr;
}

// The slices of a ponding figure into list, on work (a copy of the job's case): the water levels
// of the page record when there is one, the falling state when falling. 0 when made.
int CPrnReport::MakeTansuiSlices(CSliceList& list, CCase& work, const QString& name, bool word,
                                 bool falling) const {
    const CTansuiData* data = FigureTansuiData();
    CConditionList* conditions =
        m_pCase && m_pCase->GetConditionList() ? m_pCase->GetConditionList() : Site().pConditionList;
    if (!data || !conditions)
        return -1;
    // kind 7: the print case of the page record in its own water state
    const CPrnPageInfo* record = FigurePageRecord(name, word);
    if (LoadRecordCase(record, work))
        return data->CreatePeculiarData(work.m_nWaterChange == 2 ? TRUE : FALSE, &list, conditions, &work);
    if (record) {
        work.m_dWL = record->m_dLevel1;
        work.m_dWL0 = record->m_dLevel2;
        falling = falling || record->m_bDown;
    }
    return data->CreatePeculiarData(falling ? TRUE : FALSE, &list, conditions, &work);
}

void CPrnReport::DrawSliceSection(QPainter* dc, ViewInf& T, const QString& name, const QRect& frame,
                                  int kind) {
    if (!m_pView || !m_pCase || !Site().pConditionList || !dc)
        return;
    // the slices of the figure: of the ponding state the name asks for (kinds 7 and 11), else the
    // case's own; the page record and the drawdown suffix come with the frame or picture name
    CSliceList slices;
    CCase work(*m_pCase);
    const bool ponding = kind == 7 || kind == 11;
    const bool word = !T.m_bPaper;
    // kind 17, the figure of the moved arc's slice summary ("…_Newmark", or the Word picture of a report
    // on the state after the movement): the arc after the movement of a Newmark run on a circle (the
    // rotation of its last step at rest), over the section with the turned mass
    const bool movedFigure = name.endsWith(QStringLiteral("_Newmark")) || (word && m_pNewmark);
    CTaisakukou* works = kind == 17 && movedFigure ? Works() : nullptr;
    CNewmarkCommon* newmark = works ? works->GetNewmarkData() : nullptr;
    const double rotation =
        newmark && newmark->HasResult() ? newmark->m_result.m_steps.AfterMoveRotation() : 0.0;
    CCalcDriver movedDriver;
    CNewmarkTempData temp;
    const bool moved = newmark && newmark->MakeCalcDriverAfterMoveEnko(movedDriver, rotation, temp);
    const CSliceList* shown = moved ? movedDriver.GetSliceList() : &slices;
    if (!moved) {
        const int made =
            ponding ? MakeTansuiSlices(slices, work, name, word, name.contains(QStringLiteral("TansuiDown")))
                    : CDVKwinView::BuildSlices(slices, m_pCase, Site().pConditionList);
        if (made != 0)
            return;
    }
    double left = 0, top = 0, right = 0, bottom = 0;
    shown->GetRect(left, top, right, bottom);
    if (!(right > left) || !(top > bottom))
        return;
    PainterState state(dc);
    Restore<ViewInf> transform(T);
    Restore<sSliceInfoShow> viewShow(m_pView->GetShowInfo());
    Restore<double> x0(Site().pConditionList->m_dXmin), x1(Site().pConditionList->m_dXmax);
    Restore<double> y0(Site().pConditionList->m_dYmin), y1(Site().pConditionList->m_dYmax);
    // the site's drawing area is the slices' extent for the figure (the grid follows it)
    Site().pConditionList->m_dXmin = left;
    Site().pConditionList->m_dXmax = right;
    Site().pConditionList->m_dYmin = bottom;
    Site().pConditionList->m_dYmax = top;
    T.SetExtents(left, right, bottom, top);
    FitTransform(dc, T, frame);
    m_pView->GetShowInfo() = m_sliceInfoShow;
    if (moved) {
        Restore<double> turned(newmark->m_dRotation);
        newmark->m_dRotation = rotation;
        m_pView->GetShowInfo().flags[0] = 0;
        m_pView->DrawSection(dc, T, m_pCase);
        if (!works->IsNewmark()) // else the section drew it
            works->DrawNewmarkMass(dc, &T);
        shown->Draw(*dc, T.WorldToDevice(), m_sliceInfoShow, 12 * T.GetFontMultiple(), nullptr);
        return;
    }
    if (!ponding) {
        m_pView->DrawSection(dc, T, m_pCase);
        return;
    }
    // the ponding slices carry their own water: the section is drawn without the case's slices and
    // the figure's slices over it
    m_pView->GetShowInfo().flags[0] = 0;
    m_pView->DrawSection(dc, T, &work);
    slices.Draw(*dc, T.WorldToDevice(), m_sliceInfoShow, 12 * T.GetFontMultiple(), nullptr);
}

// The slice division and the effective resistance of one state, ordinary or seismic (the frame
// "有効抵抗力分布図_地震専用", the Word ids "SLICE_RU_Q…"), computed on a copy of the case so that
// printing leaves the case's results alone; kinds 7 and 11 show the slices of the ponding state.
void CPrnReport::DrawRuGraph(const FigureArea& area, const QString& name) {
    CConditionList* conditions =
        m_pCase && m_pCase->GetConditionList() ? m_pCase->GetConditionList() : Site().pConditionList;
    if (!m_pCase || !conditions || !area.dc)
        return;
    CCase work(*m_pCase);
    CCalcDriver driver;
    driver.SetDataPtr(&work, conditions);
    CSliceRuGraph graph;
    graph.m_bQuake =
        name == QStringLiteral("有効抵抗力分布図_地震専用") || name.contains(QStringLiteral("SLICE_RU_Q"));
    PainterState state(area.dc);
    const QRect& r = area.rect;
    if (area.word) // pixels, y down: framed on white like the result dialog's diagram
        graph.SetDrawArea(r.left(), r.top(), r.right() + 1, r.bottom() + 1, area.dc, CSliceRuGraph::MapText);
    else // engine units with y up: the top edge is the larger y
        graph.SetDrawArea(r.left(), r.bottom(), r.right(), r.top(), area.dc, CSliceRuGraph::MapLoMetric);
    if (m_nPrintKind != 7 && m_nPrintKind != 11) {
        graph.Draw(&driver);
        return;
    }
    const CTansuiData* data = FigureTansuiData();
    CSliceList slices;
    const bool falling = m_nPrintKind == 11 && data && data->m_nFalling == 1;
    if (MakeTansuiSlices(slices, work, name, area.word, falling) != 0)
        return;
    driver.CreateCalc(&work);
    graph.DrawWithList(&driver, &slices);
}

void CPrnReport::DrawTansuiGraph(const FigureArea& area, const QString& name) {
    CDVKwinDoc* doc = m_pDoc ? m_pDoc : (m_pView ? m_pView->GetDocument() : nullptr);
    const CTansuiData* data = nullptr;
    bool levels = false;
    CTaisakukou* works = Works();
    if (m_nPrintKind != 11 && works && works->GetTansuiData()) {
        data = works->GetTansuiData();
    } else if (CTansuiArc* pond = doc ? doc->GetTansuiArc() : nullptr) {
        data = pond->GetTansuiData();
        levels = true;
    }
    QPainter* dc = area.dc;
    if (!data || !dc)
        return;
    PainterState state(dc);
    GraphTopDown(area);
    const QRectF r(0, 0, area.rect.width(), area.rect.height());
    const bool fs = name == QStringLiteral("湛水標高と安全率") || name == QStringLiteral("TANSUI_WL_RD");
    const bool pr = name == QStringLiteral("湛水標高と抑止力") || name == QStringLiteral("TANSUI_WL_PR");
    data->DrawTansuiGraph(fs ? dc : nullptr, r, pr ? dc : nullptr, r, !fs && !pr ? dc : nullptr, r, levels);
}

void CPrnReport::DrawPileRange(const FigureArea& area, const QString& name) {
    CTaisakukou* works = Works();
    QPainter* dc = area.dc;
    if (!dc)
        return;
    const int which =
        name == QStringLiteral("有効抵抗力のスライス分割図") || name == QStringLiteral("RU_SLICE")     ? 0
        : name == QStringLiteral("有効抵抗力図と杭範囲表示図") || name == QStringLiteral("RU_KUIAREA") ? 1
                                                                                                       : 2;
    if (area.word) {
        // one picture each; the graph takes the x scale of a slice picture of its own size
        if (!works)
            return;
        const QRectF r(area.rect);
        works->DrawTeikouGraph(which == 0 ? dc : nullptr, r, which == 1 ? dc : nullptr, r,
                               which == 2 ? dc : nullptr, r, 2);
        return;
    }
    if (which == 0) {
        m_pileSliceRect = area.rect;
        return;
    }
    if (which == 1) {
        m_pileRangeRect = area.rect;
        return;
    }
    if (!works)
        return;
    // the figures draw with y down from the upper left corner: the page's frames (y up) are turned over
    // about the legend frame's bottom, and the other two frames moved into that system
    PainterState state(dc);
    const QRect& legend = area.rect;
    dc->translate(legend.left(), legend.top() + legend.height());
    dc->scale(1, -1);
    const auto local = [&](const QRect& r) {
        return QRectF(r.left() - legend.left(), legend.top() + legend.height() - (r.top() + r.height()),
                      r.width(), r.height());
    };
    works->DrawTeikouGraph(m_pileSliceRect.isEmpty() ? nullptr : dc, local(m_pileSliceRect),
                           m_pileRangeRect.isEmpty() ? nullptr : dc, local(m_pileRangeRect), dc,
                           local(legend), 1);
}

void CPrnReport::GraphTopDown(const FigureArea& area) {
    // a Word picture is so already, a page frame (y up) is turned over
    const QRect& frame = area.rect;
    if (area.word) {
        area.dc->translate(frame.topLeft());
    } else {
        area.dc->translate(frame.left(), frame.top() + frame.height());
        area.dc->scale(1, -1);
    }
}
