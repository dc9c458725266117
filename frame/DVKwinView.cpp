/*
 * Shows one case's section in a scrollable widget, zooms it, prints it, copies it to a picture
 * window and turns mouse events into points for the active editing mode. One ViewInf holds the
 * world-to-device mapping: OnZoomOut fits it to the window, LoupeZoom fixes it at a chosen scale,
 * painting and hit testing both read it, and PrintSection borrows it for the page and puts it
 * back. The document may go before the view; after DetachDocument the accessors give null. Plan
 * callbacks, command installers and the slice builder are shared by all views.
 */
#include "DVKwinView.h"

#include "ArcCase.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "FrameGlobals.h"
#include "InsAll3.h"
#include "MessageBox.h"
#include "MainFrm.h"
#include "Messages.h"
#include "PdfPrintFile.h"
#include "SectionGrid.h"
#include "SectionPict.h"
#include "SliceList.h"
#include "Shapes.h"
#include "Site.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "resource.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPageLayout>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QPixmap>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Slices of a case for the drawing: by default the calculation library's own, from the case geometry.
int CaseSlices(CSliceList& slices, CCase* pCase, CConditionList* list) {
    return slices.SetSliceArray(list, pCase);
}
// One builder serves all views. It starts as the library's own and SetSliceBuilder can exchange
// it; a return value of 0 means that the slices can be drawn.
CDVKwinView::SliceBuilder s_sliceBuilder = CaseSlices;

// Limits of the loupe factor f. The loupe frame spans 2/f of the window and a click multiplies the
// scale by f/2, so 2 frames the whole window and keeps the scale, while 20 frames a tenth of it
// and enlarges ten times.
constexpr double kLoupeMin = 2.0, kLoupeMax = 20.0;
constexpr int kMaxScrollExtent = 32000;

// A magnifier: the loupe cursor.
QCursor LoupeCursor() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    // The hot spot (12, 12) is the centre of the lens circle drawn above, so the point under the
    // middle of the lens is the one clicked.
    return QCursor(pm, 12, 12);
}

int TruncToInt(double v) {
    // Converting a double outside the int range is undefined in C++, so the value is clamped
    // first. Half the range is used so that the sum or difference of two results still fits an
    // int.
    return static_cast<int>(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2)));
}

QColor PictColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

namespace {
std::vector<CDVKwinView::CommandInstaller>& CommandInstallers() {
    // Created on first use, so an installer can be added from another file's static
    // initialisation, whatever order those run in.
    static std::vector<CDVKwinView::CommandInstaller> installers;
    return installers;
}
} // namespace

CDVKwinView::CDVKwinView(CSite& site, CDVKwinDoc* pDoc, QWidget* parent)
    : QAbstractScrollArea(parent), m_site(site), m_pDoc(pDoc), m_hCurInput(Qt::CrossCursor),
      m_hCurPan(Qt::ClosedHandCursor), m_hCurArrow(Qt::ArrowCursor), m_hCurLoupe(LoupeCursor()) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Without tracking, Qt sends move events only while a button is down, and the coordinate text,
    // the loupe frame and the point preview would stand still between clicks.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_viewInf.m_pOwner = this;
    RegisterHandlers();
    // Installers run once, at the end of construction and after the view's own handlers are
    // registered. One that is added later reaches only views created after that.
    for (const CommandInstaller& install : CommandInstallers())
        install(this);
}

CDVKwinView::~CDVKwinView() {
    // The dialogs it hosts go while the view is whole (the document, whose owner detaches the view
    // before it frees the document, is not looked at here).
    CloseHostedDialogs();
}

void CDVKwinView::DetachDocument() {
    // The order matters: the works are reached through m_pDoc, so their dialogs have to close
    // before the pointer is cleared. Afterwards GetCase, GetArcCase and GetTaisakukou return null
    // and a repaint leaves just the white background.
    if (CTaisakukou* works = GetTaisakukou())
        works->CloseAllModelessDialog();
    CloseHostedDialogs();
    m_pDoc = nullptr;
}

void CDVKwinView::CloseHostedDialogs() {
    // the modeless dialogs on the view's case (planning methods, the crack search) close as by
    // their user, while what they work on is still there
    for (QDialog* dlg : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (!dlg->isHidden() && !dlg->isModal())
            dlg->reject();
}

CDVKwinView::PlanAnswers& CDVKwinView::GetPlanAnswers() {
    // One set of callbacks for the whole program. Each may be unset, which is why the functions
    // below test a callback before calling it and otherwise do nothing.
    static PlanAnswers answers;
    return answers;
}

void CDVKwinView::MarkSiteModified() {
    if (CMainFrame* frame = MainFrame())
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}

std::vector<CCase*> CDVKwinView::SiteCases() {
    std::vector<CCase*> cases;
    // Without a main frame above the view the list stays empty; no error is reported.
    if (CMainFrame* frame = MainFrame())
        frame->GetCaseList(&cases, 0);
    return cases;
}

void CDVKwinView::ShowSafetyResult(int block) {
    if (GetPlanAnswers().showSafetyResult)
        GetPlanAnswers().showSafetyResult(*this, block);
}

void CDVKwinView::ShowRepeatResult() {
    if (GetPlanAnswers().showRepeatResult)
        GetPlanAnswers().showRepeatResult(*this);
}

void CDVKwinView::ShowAnchorResult(int block) {
    if (GetPlanAnswers().showAnchorResult)
        GetPlanAnswers().showAnchorResult(*this, block);
}

void CDVKwinView::RequestPrint(CCase* pCase, int mode) {
    if (GetPlanAnswers().print)
        GetPlanAnswers().print(*this, pCase, mode);
}

void CDVKwinView::AnchorOptionClosed() {
    // The works destroy their dialog first, so the repaint requested afterwards already runs
    // without it.
    if (CTaisakukou* works = GetTaisakukou())
        works->DestroyAncOptionDialog();
    Redraw();
}

CCase* CDVKwinView::GetCase() const {
    return m_pDoc ? m_pDoc->GetCase() : nullptr;
}
CArcCase* CDVKwinView::GetArcCase() const {
    return m_pDoc ? m_pDoc->GetArcCase() : nullptr;
}
CTaisakukou* CDVKwinView::GetTaisakukou() const {
    return m_pDoc ? m_pDoc->GetTaisakukou() : nullptr;
}

CMainFrame* CDVKwinView::MainFrame() const {
    // The frame is looked up through the parent chain at each call and not stored. The result is
    // null when the view stands outside a main frame, so callers have to test it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CMainFrame*>(w))
            return frame;
    return nullptr;
}

void CDVKwinView::RegisterHandlers() {
    // Sent by other windows to check that the view answers; it has no effect.
    SetMessageHandler(UWM_VIEW_NOOP, [](WPARAM, LPARAM) -> LRESULT { return 0; });
    SetCommandHandler(ID_VIEW_ZOOM_IN, [this] { OnZoomIn(); });
    SetUpdateHandler(ID_VIEW_ZOOM_IN, [this](CCmdUI* ui) {
        // LoupeZoom clears m_bCanZoomIn when the drawing has become too large to double again, and
        // OnZoomOut sets it back. The check mark shows that the loupe is armed and waits for a
        // click.
        ui->Enable(m_bCanZoomIn);
        ui->SetCheck(m_bLoupe ? 1 : 0);
    });
    SetCommandHandler(ID_VIEW_ZOOM_OUT, [this] { OnZoomOut(); });
    // The whole section is shown already until a zoom fixed the scale.
    SetUpdateHandler(ID_VIEW_ZOOM_OUT, [this](CCmdUI* ui) { ui->Enable(m_viewInf.m_bFixScale != 0); });
    SetCommandHandler(ID_SCREEN_PRINT, [this] { OnScreenPrint(); });
    SetCommandHandler(ID_IMAGE_WINDOW, [this] { OnImageWindow(); });
    auto editableCase = [this](CCmdUI* ui) {
        // Both commands share this rule: the view needs a document that is not the input screen
        // and whose case may be edited at the moment.
        ui->Enable(m_pDoc && !m_pDoc->IsInputScreen() && m_pDoc->CanEditCase());
    };
    SetUpdateHandler(ID_CHANGE_CASE_ENTRY, editableCase);
    SetUpdateHandler(ID_REORDER_CASES, editableCase);
}

void CDVKwinView::Redraw() {
    // Counts the requests, not the paints: Qt merges several update calls into one paint event.
    ++m_nRedrawCount;
    UpdateCursor(); // the point-input mode may have changed
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CDVKwinView::TakeExtents(ViewInf& T) const {
    // Without a condition list T keeps the extents it had.
    if (const CConditionList* list = m_site.pConditionList)
        T.SetExtents(list->m_dXmin, list->m_dXmax, list->m_dYmin, list->m_dYmax);
}

void CDVKwinView::DrawGrid(QPainter* dc, const ViewInf& T) {
    if (!m_site.pConditionList)
        return;
    SSectionGrid grid;
    grid.nMode = m_site.pConditionList->m_nGridMode;
    grid.dGridX = m_site.pConditionList->m_dGridX;
    grid.dGridY = m_site.pConditionList->m_dGridY;
    grid.dLabelX = m_site.pConditionList->m_dLabelX;
    grid.dLabelY = m_site.pConditionList->m_dLabelY;
    // on screen the labels of an axis scrolled out of sight stay at the window's edge
    if (dc && dc->device() == viewport())
        grid.rcVisible = QRectF(viewport()->rect());
    DrawSectionGrid(dc, T, grid);
}

bool CDVKwinView::IsWorksDisplay() const {
    const CTaisakukou* works = GetTaisakukou();
    return works && works->State().GetDisplay();
}

// Draws the layers in a fixed order: section, grid, then case settings or slices. Three cases
// arise. With no works shown, the condition list draws the section and the case settings follow.
// With works displayed, the works draw it, and slices are added only for IsTakuchi. With
// IsNewmark, the works draw it and the case settings follow as well, displayed or not.
void CDVKwinView::DrawSection(QPainter* dc, ViewInf& T, CCase* pCase) {
    if (!m_site.pConditionList || !pCase)
        return;
    CTaisakukou* works = GetTaisakukou();
    const bool display = IsWorksDisplay();
    const bool newmark = works && works->IsNewmark();
    // the countermeasure works draw the section themselves while they are displayed
    if (display || newmark) {
        // A scale fixed by LoupeZoom must be left alone here; recalculating it would undo the zoom
        // at the next paint.
        if (!T.m_bFixScale) {
            if (!T.HasExtents())
                TakeExtents(T);
            T.CalcScale();
        }
        works->Draw(dc, &T);
    } else {
        m_site.pConditionList->Draw(dc, &T, pCase);
    }
    DrawGrid(dc, T);
    if (!display || newmark)
        DrawCaseSettings(dc, T, pCase);
    else if (works->IsTakuchi())
        DrawSlices(dc, T, pCase);
}

void CDVKwinView::AddCommandInstaller(CommandInstaller fn) {
    if (fn)
        CommandInstallers().push_back(std::move(fn));
}

void CDVKwinView::ClearCommandInstallers() {
    CommandInstallers().clear();
}

void CDVKwinView::SetSliceBuilder(SliceBuilder fn) {
    // An empty function restores the library's builder, so the variable always holds something
    // callable. No repaint is requested; views already open show the change at their next paint.
    s_sliceBuilder = fn ? std::move(fn) : SliceBuilder(CaseSlices);
}

int CDVKwinView::BuildSlices(CSliceList& slices, CCase* pCase, CConditionList* list) {
    // Returns -1 without a case, which callers can tell from the builder's 0 for success.
    return s_sliceBuilder && pCase ? s_sliceBuilder(slices, pCase, list) : -1;
}

void CDVKwinView::DrawSlices(QPainter* dc, const ViewInf& T, CCase* pCase) {
    if (m_showInfo.flags[0] != 1 || !s_sliceBuilder)
        return;
    CSliceList slices;
    // The boxes of the slice numbers are collected only when painting on the viewport. On paper a
    // null pointer is passed, so printing does not mix page coordinates into the list kept for the
    // screen.
    const bool screen = dc->device() == viewport();
    // the slices go through the same transform as every other layer, under the painter's own
    // mapping (the scroll position on screen, the page on paper)
    if (s_sliceBuilder(slices, pCase, m_site.pConditionList) == 0)
        slices.Draw(*dc, T.WorldToDevice(), m_showInfo, 12 * T.GetFontMultiple(),
                    screen ? &m_aSliceNumberBoxes : nullptr);
}

// Finds the document of a case in falling order of certainty: this view's document by pointer, the
// other documents by pointer, then both again by case name. The name step serves a case object
// that is not the one a document holds but carries the same name; input screens are left out of
// it. Null means that no document matches.
CDVKwinDoc* CDVKwinView::CaseDocument(const CCase* pCase) const {
    if (!pCase || !m_pDoc)
        return nullptr;
    if (m_pDoc->GetCase() == pCase)
        return m_pDoc;
    std::vector<CDVKwinDoc*> docs;
    if (CMainFrame* frame = MainFrame())
        frame->GetDocList(&docs, 1);
    for (CDVKwinDoc* doc : docs)
        if (doc->GetCase() == pCase)
            return doc;
    if (!m_pDoc->IsInputScreen() && m_pDoc->GetCaseName() == pCase->GetCaseName())
        return m_pDoc;
    for (CDVKwinDoc* doc : docs)
        if (!doc->IsInputScreen() && doc->GetCaseName() == pCase->GetCaseName())
            return doc;
    return nullptr;
}

void CDVKwinView::DrawCaseSettings(QPainter* dc, ViewInf& T, CCase* pCase) {
    // The arc settings come from the document of the case being drawn, which need not be this
    // view's document. Without a document the repeat settings are drawn with a null arc case and
    // the pond is skipped.
    CDVKwinDoc* doc = CaseDocument(pCase);
    DrawRepeatSettings(dc, T, doc ? doc->GetArcCase() : nullptr);
    DrawSlices(dc, T, pCase);
    pCase->DrawSpecialSettings(dc, &T, m_site.pConditionList);
    if (CTansuiArc* pond = doc ? doc->GetTansuiArc() : nullptr; pond && pCase->IsRepeatCaseSetting())
        pond->Draw(dc, &T, pCase->IsRightUpper(m_site.pConditionList));
}

void CDVKwinView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    CShape::bMovCap = FALSE;
    // DrawSlices fills this list again during the paint; without the clearing, boxes of an earlier
    // scale or case would remain in it.
    m_aSliceNumberBoxes.clear();
    // The scroll offset is applied once, by the painter's translation below. ClientToWorld leaves
    // the scroll position in m_ptScroll, and keeping it here would shift the drawing twice.
    m_viewInf.m_ptScroll = QPoint();
    m_viewInf.m_pOwner = this;
    CCase* pCase = GetCase();
    if (!m_site.pConditionList || !pCase)
        return;
    TakeExtents(m_viewInf);
    // While the scale is not fixed, the drawing area follows the viewport, so a resized window is
    // fitted again. A fixed scale keeps the extent and reference point that LoupeZoom set. With
    // the bars at (200, 100), a drawing point at (500, 300) then appears at (300, 200).
    if (!m_viewInf.m_bFixScale) {
        m_viewInf.m_szDraw = viewport()->size();
        m_viewInf.m_ptRef = viewport()->rect().center();
    } else {
        // the scroll position moves the whole drawing (the device origin of a scrolled window)
        painter.translate(-GetScrollPosition());
    }
    DrawSection(&painter, m_viewInf, pCase);

    // The previews below take the scroll position through m_ptScroll and the loupe frame is in
    // window coordinates, so the painter's own shift has to be removed first. Each preview sets
    // m_ptScroll back to zero when it is done.
    painter.resetTransform();
    // the editable shape's preview of the point being placed
    if (m_bRubber && g_bMouseInput == 1) {
        if (CShape* shape = m_site.pConditionList->GetEditableShape(-1)) {
            m_viewInf.m_ptScroll = GetScrollPosition();
            shape->OnMouseMove(&painter, &m_viewInf, m_site.pConditionList->GetEditablePointId(), m_rubberTo);
            m_viewInf.m_ptScroll = QPoint();
        }
    }
    // m_bWorksMouse only records that a move was seen; the mode itself may have ended since, so it
    // is tested again before the works are used.
    if (m_bWorksMouse && IsWorksMouse()) {
        m_viewInf.m_ptScroll = GetScrollPosition();
        GetTaisakukou()->SetMouseMove(&painter, &m_viewInf, QPointF(m_worksMouse.x, m_worksMouse.y));
        m_viewInf.m_ptScroll = QPoint();
    }
    if (m_bLoupe && !m_rcLoupe.isEmpty()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_rcLoupe);
    }
}

// ---------------------------------------------------------------------------------------------
// Zoom and scrolling

QPoint CDVKwinView::GetScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CDVKwinView::SetScrollSizes(const QSize& total) {
    m_szTotal = total;
    const QSize client = viewport()->size();
    // The range is the part that does not fit: a total width of 3000 in a window of 800 gives
    // positions 0 to 2200. A drawing that fits gives the range 0 to 0, which means no scrolling.
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height() - client.height()));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
}

// The bars clamp to their range, so positions outside the drawing are allowed. For the same reason
// SetScrollSizes has to run before this when the extent changes, or the old range would cut the
// new position.
void CDVKwinView::ScrollToPosition(const QPoint& pos) {
    horizontalScrollBar()->setValue(pos.x());
    verticalScrollBar()->setValue(pos.y());
}

void CDVKwinView::scrollContentsBy(int, int) {
    // Repaints everything instead of moving pixels, because the grid labels stay at the window's
    // edge while the section moves.
    viewport()->update();
}

void CDVKwinView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A zoomed drawing keeps its total size and only the bar ranges change; a fitted one takes the
    // new window size as its total, so it has nothing to scroll.
    SetScrollSizes(m_viewInf.m_bFixScale ? m_szTotal : viewport()->size());
}

void CDVKwinView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // The first fit waits for the first show, when the viewport has its size. The flag keeps later
    // showings, such as a return to this tab, from resetting the user's zoom.
    if (!m_bInitialUpdate) {
        m_bInitialUpdate = true;
        OnInitialUpdate();
    }
}

void CDVKwinView::OnInitialUpdate() {
    OnZoomOut();
}

// Only arms the loupe; the scale changes when the next left click calls LoupeZoom. The starting
// factor 4 frames half the window in each direction, and clicking enlarges it twice.
void CDVKwinView::OnZoomIn() {
    m_dLoupeFactor = 4.0;
    m_bLoupe = true;
    m_rcLoupe = QRect();
    setFocus();
    UpdateCursor();
}

void CDVKwinView::OnZoomOut() {
    m_bCanZoomIn = true;
    m_viewInf.m_bFixScale = 0;
    m_viewInf.m_nMarginX = 30;
    m_viewInf.m_nMarginY = 30;
    const QSize client = viewport()->size();
    m_viewInf.m_szDraw = client;
    // the transform keeps the world centre at its reference point: fit it at once so that mouse
    // points are right before the next paint
    m_viewInf.m_ptScroll = QPoint();
    TakeExtents(m_viewInf);
    m_viewInf.CalcScale();
    SetScrollSizes(client);
    ScrollToPosition(QPoint());
    viewport()->update();
}

// Enlarges the framed area to fill the window. The top left corner of the frame is remembered in
// terms that survive the change of scale, the mapping is rebuilt with a fixed scale, and the
// window is then scrolled so that this corner lands at its top left. The loupe is disarmed by the
// click.
void CDVKwinView::LoupeZoom(const QPoint& client) {
    const double f = m_dLoupeFactor;
    const QSize size = viewport()->size();
    const QPoint scroll = GetScrollPosition();
    // Corner of the loupe frame in drawing coordinates. With factor 4, a window of 800 x 600 and a
    // click at (400, 300) without scrolling, it is (200, 150); the frame of 400 x 300 then fills
    // the window at twice the scale.
    const QPoint corner =
        client + scroll - QPoint(TruncToInt(size.width() / f), TruncToInt(size.height() / f));
    const double margin = 1.5;
    if (!m_viewInf.HasExtents())
        TakeExtents(m_viewInf);
    const bool wasFixed = m_viewInf.m_bFixScale != 0;
    double fx = 0.0, fy = 0.0;
    CDPoint world;
    // In a drawing that is already zoomed, the corner is kept as a fraction of the extent, since
    // margins and section grow together. A corner at 600 of 2400 is 0.25 and becomes 1200 when the
    // extent grows to 4800. The fitted view has other margins, so there the corner is kept as a
    // world point, which must be taken before the scale changes.
    if (wasFixed) {
        fx = m_szTotal.width() > 0 ? double(corner.x()) / m_szTotal.width() : 0.0;
        fy = m_szTotal.height() > 0 ? double(corner.y()) / m_szTotal.height() : 0.0;
    } else {
        m_viewInf.m_ptScroll = QPoint();
        world = m_viewInf.DPtoLP(corner);
    }

    m_bLoupe = false;
    m_rcLoupe = QRect();
    m_viewInf.m_dScale *= f / 2.0;
    m_viewInf.m_bFixScale = 1;
    const double worldW = m_viewInf.m_dXmax - m_viewInf.m_dXmin,
                 worldH = m_viewInf.m_dYmax - m_viewInf.m_dYmin;
    // The extent is one and a half times the section, and the surplus is shared by the two
    // margins. A section 1000 wide gives an extent of 1500 and margins of 250.
    const QSize extent(TruncToInt(worldW * m_viewInf.m_dScale * margin),
                       TruncToInt(worldH * m_viewInf.m_dScale * margin));
    m_viewInf.m_nMarginX = (extent.width() - TruncToInt(worldW * m_viewInf.m_dScale)) / 2;
    m_viewInf.m_nMarginY = (extent.height() - TruncToInt(worldH * m_viewInf.m_dScale)) / 2;
    m_viewInf.m_szDraw = extent;
    m_viewInf.m_ptRef = QPoint(extent.width() / 2, extent.height() / 2); // the world centre in the extent
    m_viewInf.m_ptScroll = QPoint();
    // The new ranges have to be in place before ScrollToPosition, which would otherwise be clamped
    // to the old ones.
    SetScrollSizes(extent);

    const QPoint target = wasFixed ? QPoint(TruncToInt(fx * extent.width()), TruncToInt(fy * extent.height()))
                                   : m_viewInf.LPtoDP(world);
    ScrollToPosition(target);
    viewport()->update();
    const qint64 twice = 2 * qint64(std::max(extent.width(), extent.height()));
    // Asks whether the extent could double once more, the step of the starting factor 4. A longer
    // side of 16000 still allows it, 16001 does not. The product is formed in 64 bits so that it
    // cannot overflow.
    m_bCanZoomIn = !(twice < 0 || twice > kMaxScrollExtent);
    UpdateCursor();
    ZoomStateChanged();
}

void CDVKwinView::ZoomStateChanged() {
    // the zoom-in button shows the loupe and whether another zoom is possible
    if (CMainFrame* frame = MainFrame())
        frame->UpdateCommandStates();
}

void CDVKwinView::UpdateLoupeRect(const QPoint& client) {
    const QSize size = viewport()->size();
    // Uses the same half sizes as LoupeZoom, so the frame shows what a click will bring up. The
    // frame has the proportions of the window, and a larger factor makes it smaller.
    const int hw = TruncToInt(size.width() / m_dLoupeFactor), hh = TruncToInt(size.height() / m_dLoupeFactor);
    m_rcLoupe = QRect(QPoint(client.x() - hw, client.y() - hh), QPoint(client.x() + hw, client.y() + hh));
    viewport()->update();
}

void CDVKwinView::UpdateCursor() {
    // The order sets the priority: point input shows its cross even while the view is panning or
    // the loupe is armed.
    if (g_bMouseInput == 1)
        viewport()->setCursor(m_hCurInput);
    else if (m_bPanning)
        viewport()->setCursor(m_hCurPan);
    else if (m_bLoupe)
        viewport()->setCursor(m_hCurLoupe);
    else
        viewport()->setCursor(m_hCurArrow);
}

// ---------------------------------------------------------------------------------------------
// Mouse

CDPoint CDVKwinView::RoundPoint(const CDPoint& p) {
    auto round = [](double v) { return std::trunc(v * 1000.0 + 0.5) / 1000.0; };
    return CDPoint(round(p.x), round(p.y));
}

CDPoint CDVKwinView::SnapPoint(const CDPoint& p) const {
    CDPoint nearest;
    if (m_site.pConditionList)
        m_site.pConditionList->FindNearPoint(p, GetCase(), nearest);
    // With no valid neighbour the point comes back unchanged, so callers can use the result
    // without a test. It is not passed through RoundPoint in that case.
    return nearest.IsValidPoint() ? nearest : p;
}

QString CDVKwinView::CoordText(const CDPoint& p) {
    return QString::asprintf("(X , Y) = (%8.3lf , %8.3lf)", p.x, p.y);
}

bool CDVKwinView::GetRubberBand(CDPoint* to) const {
    // The flag alone is not enough: it is set by a click during point input and does not show that
    // this mode has since been left.
    if (!m_bRubber || g_bMouseInput != 1)
        return false;
    if (to)
        *to = m_rubberTo;
    return true;
}

bool CDVKwinView::IsWorksMouse() const {
    return m_pDoc && m_pDoc->IsUseTaisaku() && GetTaisakukou() && CTaisakukou::IsMouseEnable();
}

CDPoint CDVKwinView::ClientToWorld(const QPoint& client) {
    // Stores the scroll position in the shared mapping as a side effect, because DPtoLP works on
    // window points here. Code that draws afterwards has to set m_ptScroll itself, as paintEvent
    // does.
    m_viewInf.m_ptScroll = GetScrollPosition();
    if (!m_viewInf.HasExtents())
        TakeExtents(m_viewInf);
    return m_viewInf.DPtoLP(client);
}

// One left click goes to the first mode that takes it: loupe, arc editing, point picker, works, a
// dialog waiting for a point, point input, and last selection with panning. Changing the order
// changes which mode wins when several are on. Where a mode takes a point, Shift selects the
// snapped one.
void CDVKwinView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint client = event->position().toPoint();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    CDPoint world = ClientToWorld(client);
    if (m_bLoupe) {
        LoupeZoom(client);
    } else if (IsArcEditing()) {
        ArcEditPress(world, shift);
    } else if (m_pointPicker && m_pointPicker(shift ? SnapPoint(world) : RoundPoint(world))) {
        viewport()->update();
    } else if (IsWorksMouse()) {
        world = shift ? SnapPoint(world) : RoundPoint(world);
        GetTaisakukou()->SetShapeMousePoint(QPointF(world.x, world.y));
    } else if (PickPointForDialog(world, shift)) {
    } else if (g_bMouseInput == 1) {
        world = shift ? SnapPoint(world) : RoundPoint(world);
        if (CMainFrame* frame = MainFrame())
            SendMessage(frame, UWM_INPUT_POINT, reinterpret_cast<WPARAM>(&world));
        viewport()->update();
        if (CShape* shape = m_site.pConditionList ? m_site.pConditionList->GetEditableShape(-1) : nullptr) {
            // no painter outside a paint: what the shape shows is drawn by the next paint
            shape->OnLButtonDown(nullptr, &m_viewInf, m_site.pConditionList->GetEditablePointId(), world);
            m_rubberTo = world;
            m_bRubber = true;
        }
    } else {
        if (m_site.pConditionList)
            m_site.pConditionList->Activate(world, GetCase());
        m_bPanning = true;
        // Window point plus scroll position is the drawing point that was gripped, and
        // mouseMoveEvent keeps it under the mouse. Gripped at 300 with the bar at 100 gives 400;
        // moving to 250 scrolls to 400 - 250 = 150. In a fitted view the bars have no range, so
        // nothing moves.
        m_ptPanOrigin = client + GetScrollPosition();
        UpdateCursor();
        viewport()->update();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CDVKwinView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        ArcEditRelease();
    if (event->button() == Qt::LeftButton && m_bPanning) {
        m_bPanning = false;
        UpdateCursor();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CDVKwinView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint client = event->position().toPoint();
    m_ptLastMouse = client;
    // Taken before any panning, so the coordinates shown at the end belong to the scroll position
    // at the start of the event.
    CDPoint world = ClientToWorld(client);
    if (m_bLoupe) {
        UpdateLoupeRect(client);
    } else if (IsArcEditing()) {
        ArcEditMove(world, event->modifiers() & Qt::ShiftModifier);
    } else if (IsWorksMouse()) {
        if (event->modifiers() & Qt::ShiftModifier)
            world = SnapPoint(world);
        m_worksMouse = world;
        // No painter exists outside a paint event, so the point is only stored here and the works
        // draw their preview in paintEvent.
        m_bWorksMouse = true;
        viewport()->update();
    } else if (m_bPanning) {
        ScrollToPosition(m_ptPanOrigin - client);
    } else if (g_bMouseInput == 1 && m_site.pConditionList && m_site.pConditionList->GetEditableShape(-1)) {
        // Snapping applies before the first point is placed too: the preview needs m_bRubber, but
        // the status text shows the snapped point in both cases.
        if (event->modifiers() & Qt::ShiftModifier) {
            CDPoint nearest;
            m_site.pConditionList->FindNearPoint(world, GetCase(), nearest);
            if (nearest.IsValidPoint())
                world = nearest;
        }
        if (m_bRubber) {
            m_rubberTo = world;
            viewport()->update();
        }
    }
    if (CMainFrame* frame = MainFrame())
        frame->SetCoordText(CoordText(world));
    UpdateCursor();
    QAbstractScrollArea::mouseMoveEvent(event);
}

bool CDVKwinView::HasStratumAt(const CDPoint& p) const {
    const CCase* pCase = GetCase();
    if (!m_site.pConditionList || !pCase)
        return false;
    // The input screen looks at the topography being edited, another case at the one it has
    // active. A negative index, meaning that none is chosen, falls back to the first topography.
    int topo = pCase->GetInputScreen() == 1 ? m_site.pConditionList->GetEditableIndex(SHAPE_TOPOGRAPH)
                                            : pCase->GetActive(SHAPE_TOPOGRAPH);
    if (topo < 0)
        topo = 0;
    return m_site.pConditionList->GetPointedStratum(topo, p) != nullptr;
}

void CDVKwinView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    if (!HasStratumAt(ClientToWorld(event->position().toPoint())))
        return;
    // Raised only around the command, so that code run by it can tell a double click from the
    // menu.
    m_bStratumByDblClk = 1;
    if (CMainFrame* frame = MainFrame())
        frame->ExecuteCommand(ID_STRATUM_SETTINGS);
    m_bStratumByDblClk = 0;
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CDVKwinView::wheelEvent(QWheelEvent* event) {
    event->accept(); // the wheel never scrolls the view
    if (!m_bLoupe)
        return;
    // One notch of an ordinary wheel is 120, which multiplies the factor by 1.12: from 4.0 to
    // 4.48, or by 0.88 to 3.52 the other way. The clamp then keeps it between 2 and 20.
    m_dLoupeFactor *= 1.0 + event->angleDelta().y() / 1000.0;
    m_dLoupeFactor = std::clamp(m_dLoupeFactor, kLoupeMin, kLoupeMax);
    UpdateLoupeRect(event->position().toPoint());
}

// ---------------------------------------------------------------------------------------------
// Context menu

std::unique_ptr<QMenu> CDVKwinView::CreateContextMenu(const QPoint& client) {
    const CDPoint world = ClientToWorld(client);
    const bool inputCase = m_pDoc && m_pDoc->IsInputScreen();
    bool onStratum = false;
    if (inputCase && m_site.pConditionList) {
        // the input case makes the stratum polygon under the menu the active one
        const int topo = std::max(0, m_site.pConditionList->GetEditableIndex(SHAPE_TOPOGRAPH));
        const auto* shape =
            dynamic_cast<const CSpTopograph*>(m_site.pConditionList->GetShape(SHAPE_TOPOGRAPH, topo));
        onStratum = shape && shape->GetPolyArray() && shape->GetPolyArray()->Activate(world);
    } else {
        onStratum = HasStratumAt(world);
    }
    auto menu = std::make_unique<QMenu>(this);
    auto add = [this, &menu](UINT id, const QString& text) {
        QAction* a = menu->addAction(text);
        // The id is captured by value, since the menu entry outlives this call; the frame is
        // looked up when the entry is chosen.
        connect(a, &QAction::triggered, this, [this, id] {
            if (CMainFrame* frame = MainFrame())
                frame->ExecuteCommand(id);
        });
        // The state is taken once, while the menu is built, and is not followed afterwards.
        if (CMainFrame* frame = MainFrame())
            a->setEnabled(frame->CommandState(id).m_bEnabled);
    };
    add(ID_MOUSE_INPUT,
        g_bMouseInput == 1 ? QStringLiteral("マウス入力終了") : QStringLiteral("マウス入力開始"));
    if (!inputCase)
        menu->addSeparator();
    if (onStratum)
        add(ID_STRATUM_SETTINGS, QStringLiteral("地層の設定..."));
    if (!inputCase)
        add(ID_CHANGE_CASE_ENTRY, QStringLiteral("ケース登録変更..."));
    add(ID_REORDER_CASES, QStringLiteral("ケース順番の入れ替え"));
    menu->addSeparator();
    add(ID_NEW_CASE_COPY, QStringLiteral("ケースの新規作成 (コピー)"));
    add(ID_DELETE_CASE, QStringLiteral("ケース削除"));
    menu->addSeparator();
    add(ID_SCREEN_PRINT, QStringLiteral("画面印刷..."));
    if (!onStratum)
        add(ID_IMAGE_WINDOW, QStringLiteral("イメージ ウィンドウ"));
    return menu;
}

void CDVKwinView::contextMenuEvent(QContextMenuEvent* event) {
    // A right click first ends what is going on: arc editing, then an armed loupe. Only when
    // neither is active does the menu open, and while the works are in use there is none at all.
    if (m_pDoc && m_pDoc->IsUseTaisaku())
        return;
    if (IsArcEditing()) {
        EndArcEditing();
        return;
    }
    if (m_bLoupe) {
        m_bLoupe = false;
        m_rcLoupe = QRect();
        UpdateCursor();
        viewport()->update();
        ZoomStateChanged();
        return;
    }
    // the mouse's menu arrives through the viewport, in its coordinates
    const QPoint client = event->reason() == QContextMenuEvent::Keyboard ? QPoint(5, 5) : event->pos();
    std::unique_ptr<QMenu> menu = CreateContextMenu(client);
    menu->exec(viewport()->mapToGlobal(client));
}

// ---------------------------------------------------------------------------------------------
// Screen print

bool CDVKwinView::PrintSection(QPagedPaintDevice* device) {
    if (!device)
        return false;
    const ViewInf saved = m_viewInf;
    m_pPrintCase = GetCase();
    // Set before painting begins, and before width and height are read below, so that both
    // describe the landscape page.
    device->setPageOrientation(QPageLayout::Landscape);
    if (auto* printer = dynamic_cast<QPrinter*>(device))
        printer->setDocName(QStringLiteral("Merolith"));
    else if (auto* pdf = dynamic_cast<QPdfWriter*>(device))
        pdf->setTitle(QStringLiteral("Merolith"));
    QPainter painter;
    if (!painter.begin(device)) {
        m_pPrintCase = nullptr;
        return false;
    }
    m_bPondSpecial = false;

    // The page in 0.1 mm with the y axis up.
    const double kx = device->logicalDpiX() / 254.0, ky = device->logicalDpiY() / 254.0;
    const QSize page(TruncToInt(device->width() / kx), TruncToInt(device->height() / ky));
    // Moves the origin to the bottom left corner; the negative y factor in the next line then
    // makes y grow upwards.
    painter.translate(0, device->height());
    painter.scale(kx, -ky);

    ViewInf& T = m_viewInf;
    T.m_ptScroll = QPoint();
    T.m_bFixScale = 0;
    T.m_bPaper = 1;
    // Margins of 100 units are 10 mm on paper.
    T.m_nMarginX = T.m_nMarginY = 100;
    T.m_szDraw = page;
    T.m_ptRef = QRect(QPoint(), page).center();
    T.m_nFontMultiple = 3; // 12 x 3 tenths of a millimetre: labels 3.6 mm high
    TakeExtents(T);
    T.CalcScale();
    painter.setClipRect(QRect(QPoint(), page));
    if (m_site.pConditionList && m_pPrintCase) {
        // on paper the site's shapes are drawn also while the countermeasure works are displayed
        m_site.pConditionList->Draw(&painter, &T, m_pPrintCase);
        DrawGrid(&painter, T);
        if (!IsWorksDisplay())
            DrawCaseSettings(&painter, T, m_pPrintCase);
        else
            DrawSlices(&painter, T, m_pPrintCase);
    }
    painter.end();

    m_pPondCases = nullptr;
    // Brings back the scale, extent and scroll values of the screen, so that the next paint and
    // mouse point are as before printing.
    m_viewInf = saved;
    m_bPondSpecial = false;
    m_nPrintKind = 0;
    m_pPrintCase = nullptr;
    return true;
}

void CDVKwinView::OnScreenPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // the file output stays on: without a printer the section still goes to a PDF file
    if (dialog.exec() != QDialog::Accepted)
        return;
    CPdfPrintFile<QPrinter> pdfFile(printer);
    // If the output file has already failed, the short circuit skips drawing altogether. Otherwise
    // PrintSection runs first, as an argument, and Finish receives its result.
    const bool ok = !pdfFile.Failed() && pdfFile.Finish(PrintSection(&printer),
                                                        [](QByteArray& pdf) { CInsAll3::MendPdfText(pdf); });
    if (!ok)
        AfxMessageBox(CInsAll3::PrintFailedText(printer), MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------------------------------------
// Section-picture window

void CDVKwinView::AddSlipToPicture(CSlideDrawObj* obj) {
    const QColor red(255, 0, 0);
    const int n = obj->GetSize();
    Z_SECTIONPICT_CreateLine(3, 0, red);
    CArc* prev = nullptr;
    for (int i = 0; i < n; ++i) {
        CArc* arc = obj->GetArcFromPointIndex(i);
        const CDPoint* p = obj->GetAt(i);
        if (i > 0 && arc != prev) {
            Z_SECTIONPICT_AddPoint(p->x, p->y);
            Z_SECTIONPICT_Commit();
            if (arc)
                Z_SECTIONPICT_CreateArc(3, 0, red, arc->m_cx, arc->m_cy, arc->m_r, arc->m_a0, arc->m_a1, 1);
            else if (i != n - 1)
                Z_SECTIONPICT_CreateLine(3, 0, red);
        }
        prev = arc;
        Z_SECTIONPICT_AddPoint(p->x, p->y);
    }
    Z_SECTIONPICT_Commit();
}

void CDVKwinView::OnImageWindow() {
    CCase* pCase = GetCase();
    if (!m_site.pConditionList || !pCase)
        return;
    Z_SECTIONPICT_SetTitle(QStringLiteral("イメージ ウィンドウ"));
    // Drops what an earlier call left, so the picture holds only this case.
    Z_SECTIONPICT_ClearObjects();
    auto addPoints = [](const CShape* s) {
        // Points that are not valid are left out, and the line runs on to the next valid one.
        for (int i = 0; i < s->GetSize(); ++i)
            if (const CDPoint* p = s->GetAt(i); p->IsValidPoint())
                Z_SECTIONPICT_AddPoint(p->x, p->y);
    };
    const QColor white = PictColor(RGB(255, 255, 255));
    if (auto* topo =
            dynamic_cast<CSpTopograph*>(pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_site.pConditionList));
        topo && topo->GetPolyArray()) {
        for (const CShape* s : *topo->GetPolyArray()) {
            const auto* poly = dynamic_cast<const CSpStratum*>(s);
            if (!poly)
                continue;
            Z_SECTIONPICT_CreateFillpolygon(1, 0, white, poly->GetPropID());
            addPoints(poly);
            Z_SECTIONPICT_Commit();
        }
    }
    CShapeArray shapes;
    pCase->GetShapeList(m_site.pConditionList, &shapes);
    // The list is walked once for each kind, so topography, water levels and slide faces are added
    // in this order however the list is sorted.
    for (const CShape* s : shapes)
        if (s && s->GetSize() >= 2 && s->WhatKind() == SHAPE_TOPOGRAPH) {
            Z_SECTIONPICT_SetArea(s->Left().x);
            Z_SECTIONPICT_CreateLine(3, 0, white);
            addPoints(s);
            Z_SECTIONPICT_Commit();
        }
    for (const CShape* s : shapes)
        if (s && s->GetSize() >= 2 && s->WhatKind() == SHAPE_WATERLEVEL) {
            Z_SECTIONPICT_CreateLine(1, 3, PictColor(RGB(0, 80, 255)));
            addPoints(s);
            Z_SECTIONPICT_Commit();
        }
    for (const CShape* s : shapes)
        if (s && s->GetSize() >= 2 && s->WhatKind() == SHAPE_SLIDEFACE) {
            // CreateDrawObj hands over a new object, which the unique_ptr frees after use; it may
            // also be null. The cast relies on the kind tested above.
            std::unique_ptr<CSlideDrawObj> obj(static_cast<const CSpSlideFace*>(s)->CreateDrawObj());
            if (obj)
                AddSlipToPicture(obj.get());
        }

    // a repeated-arc case adds its computed arcs that are shown
    if (CArcCase* arcs = GetArcCase(); arcs && pCase->IsRepeatCaseSetting())
        for (const CRepMeshPoint* p : arcs->GetSerialList()) {
            if (!p || !p->m_nDisp)
                continue;
            std::unique_ptr<CSlideDrawObj> obj(p->CreateDrawObj());
            if (obj)
                AddSlipToPicture(obj.get());
        }

    const SPictureSettings& g = g_pictureSettings;
    Z_SECTIONPICT_SetDrawParam(g.nParam1, g.nParam2, g.dParam, g.strPath, g.wParam1, g.wParam2);
    for (int i = 0; i < 4; ++i)
        Z_SECTIONPICT_SetCornerPosition(i, g.x[i], g.y[i]);
    // The callback captures nothing and touches only the global settings, so it does not depend on
    // this view still existing. It reads the parameters and corner positions back before it closes
    // the window and clears the objects, and the next call starts from them.
    Z_SECTIONPICT_ShowPictWindow(this, [] {
        SPictureSettings& s = g_pictureSettings;
        Z_SECTIONPICT_GetDrawParam(&s.nParam1, &s.nParam2, &s.dParam, &s.strPath, &s.wParam1, &s.wParam2);
        for (int i = 0; i < 4; ++i)
            Z_SECTIONPICT_GetCornerPosition(i, &s.x[i], &s.y[i]);
        Z_SECTIONPICT_ClosePictWindow();
        Z_SECTIONPICT_ClearObjects();
    });
}
