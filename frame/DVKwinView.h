// The section view of one case: the client of a case window. It draws the case's cross-section
// through its world-to-device transform (ViewInf) with the coordinate grid, turns mouse input into
// point input, shape activation, panning and the loupe zoom, shows the mouse position in the status
// bar, prints the section on one page and shows it in the section-picture window. It is the first
// target of every command of the main window while its case is active.
//
// Zoom: fitted, the section fills the window less 30-pixel margins; a loupe click with factor f
// multiplies the scale by f / 2 and makes the scroll extent 1.5 times the scaled world size.
//
// It hosts the planning dialogs of its case (CPlanViewHost) and closes the modeless ones before it
// lets go of its document or goes itself.
#pragma once

#include "CmdTarget.h"
#include "DPoint.h"
#include "PlanViewHost.h"
#include "ShowInfo.h"
#include "ViewInf.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtGui/QCursor>
#include <QtWidgets/QAbstractScrollArea>

#include <functional>
#include <memory>
#include <vector>

class CDVKwinDoc;
class CConditionList;
class CCase;
class CArcCase;
class CTaisakukou;
class CMainFrame;
class CSlideDrawObj;
class CRepMeshPoint;
class QMenu;
class QPagedPaintDevice;
class CSliceList;
class CRepeatList;
class CSite;

class CDVKwinView : public QAbstractScrollArea, public CCmdTarget, public CPlanViewHost {
    Q_OBJECT
public:
    // The view of a case document of the given site; it draws and edits that site's shapes.
    CDVKwinView(CSite& site, CDVKwinDoc* pDoc, QWidget* parent = nullptr);
    ~CDVKwinView() override;

    CSite& Site() const { return m_site; }

    CDVKwinDoc* GetDocument() const { return m_pDoc; }
    // The main frame the view sits in, null while it is not in one.
    CMainFrame* MainFrame() const;
    // Null once the document is gone (the window is closing). The modeless planning dialogs of the
    // case close first, while the case is still there.
    void DetachDocument();
    CCase* GetCase() const;
    CArcCase* GetArcCase() const;
    CTaisakukou* GetTaisakukou() const;
    // The report a print request of this view means; 0 is the case's own report.
    int GetPrintKind() const { return m_nPrintKind; }
    // 100 or 101 while the view prints its input data, else 0.
    void SetPrintKind(int kind) { m_nPrintKind = kind; }
    // While a result print dialog that the planning library asked for is open: the case whose
    // result it shows, and the flag that makes a seepage result print as a repeated-arc report.
    CCase* m_pShownResult = nullptr;
    bool m_bResultPrintOpen = false;

    // Repaints the whole view (the frame's common repaint after a data change).
    void Redraw();
    int GetRedrawCount() const { return m_nRedrawCount; }

    // The host of the planning dialogs (PlanViewHost.h).
    QWidget* HostWidget() override { return this; }
    void RedrawWorks() override { Redraw(); }
    void MarkSiteModified() override;
    std::vector<CCase*> SiteCases() override;
    void ShowSafetyResult(int block) override;
    void ShowRepeatResult() override;
    void ShowAnchorResult(int block) override;
    void RequestPrint(CCase* pCase, int mode) override;
    void AnchorOptionClosed() override;
    // How the layers above the frame answer the planning dialogs: the system's result dialogs and
    // the view's print entry. Installed once at start-up; an unset answer does nothing.
    struct PlanAnswers {
        std::function<void(CDVKwinView& view, int block)> showSafetyResult;
        std::function<void(CDVKwinView& view)> showRepeatResult;
        std::function<void(CDVKwinView& view, int block)> showAnchorResult;
        std::function<void(CDVKwinView& view, CCase* pCase, int mode)> print;
    };
    static PlanAnswers& GetPlanAnswers();

    // Drawing: the section of the case (shapes, grid, case settings) through a transform.
    void DrawSection(QPainter* dc, ViewInf& T, CCase* pCase);
    void DrawGrid(QPainter* dc, const ViewInf& T);
    ViewInf& GetViewInf() { return m_viewInf; }

    // Slices: the calculation side builds the slices of a case's slip surface on a site's condition
    // list into a list (0 when made); a null builder restores the calculation library's own, from
    // the case geometry. The view's flags choose what a slice shows.
    using SliceBuilder = std::function<int(CSliceList&, CCase*, CConditionList*)>;
    static void SetSliceBuilder(SliceBuilder fn);
    // Builds the slices of a case with the builder in force (the print job's slice figures).
    static int BuildSlices(CSliceList& slices, CCase* pCase, CConditionList* list);

    // Subsystems that add commands to every section view (calculations, strata, settings dialogs)
    // register an installer once at start-up; each new view runs them after its own handlers, so
    // the frame does not link the dialogs' libraries. The last installer of a command wins.
    using CommandInstaller = std::function<void(CDVKwinView*)>;
    static void AddCommandInstaller(CommandInstaller fn);
    static void ClearCommandInstallers();
    SHOWINFO& GetShowInfo() { return m_showInfo; }
    // The boxes (viewport pixels) of the slice numbers the last paint drew.
    const std::vector<QRectF>& GetSliceNumberBoxes() const { return m_aSliceNumberBoxes; }

    // Zoom.
    void OnInitialUpdate();
    void OnZoomIn();
    void OnZoomOut();
    void LoupeZoom(const QPoint& client);
    bool IsLoupe() const { return m_bLoupe; }
    bool CanZoomIn() const { return m_bCanZoomIn; }
    double GetLoupeFactor() const { return m_dLoupeFactor; }
    QRect GetLoupeRect() const { return m_rcLoupe; }
    QSize GetScrollExtent() const { return m_szTotal; }
    QPoint GetScrollPosition() const;
    bool IsPanning() const { return m_bPanning; }
    // 1 while the stratum settings run because of a double-click on the stratum.
    int IsStratumByDblClk() const { return m_bStratumByDblClk; }

    // A picked world point rounded to 0.001 (toward zero after adding 0.5 thousandths).
    static CDPoint RoundPoint(const CDPoint& p);
    // The nearest existing point of the case's shapes, or p itself when there is none.
    CDPoint SnapPoint(const CDPoint& p) const;
    // The status-bar text of a world point.
    static QString CoordText(const CDPoint& p);

    // A dialog that takes points from the section (a left click, Shift snapping it to the nearest
    // point of the site's shapes): it answers true when it took the point. Empty: none.
    using PointPicker = std::function<bool(const CDPoint&)>;
    void SetPointPicker(PointPicker fn) { m_pointPicker = std::move(fn); }

    // The mouse point that the editable shape previews during point input, if shown.
    bool GetRubberBand(CDPoint* to) const;

    // The context menu for a client point (the commands go to the main frame).
    std::unique_ptr<QMenu> CreateContextMenu(const QPoint& client);

    // Screen print: the section fitted to one landscape page of the device. False when the device
    // cannot be painted on. The view's transform and zoom are unchanged afterwards.
    bool PrintSection(QPagedPaintDevice* device);
    void OnScreenPrint();
    // Shows the case in the section-picture window.
    void OnImageWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The case's countermeasure works are displayed (they draw the section).
    bool IsWorksDisplay() const;
    // The countermeasure works take the mouse points.
    bool IsWorksMouse() const;
    // What the case adds over its shapes: its special settings and, for a repeated-arc case, the
    // impounded-water levels and arcs.
    void DrawCaseSettings(QPainter* dc, ViewInf& T, CCase* pCase);
    // The case document a drawn case belongs to: the view's own, the document that holds the case,
    // or, for a copy (a registered result, a dialog's copy), the document of the same case name; null
    // when none does. A printed case draws its own repeated-arc results, never the view's.
    CDVKwinDoc* CaseDocument(const CCase* pCase) const;
    // The slices of the case's slip surface when the first display flag is set, built anew.
    void DrawSlices(QPainter* dc, const ViewInf& T, CCase* pCase);
    void RegisterHandlers();
    // Closes the modeless dialogs the view hosts (its children).
    void CloseHostedDialogs();
    // The site's drawing area becomes the transform's extents.
    void TakeExtents(ViewInf& T) const;
    CDPoint ClientToWorld(const QPoint& client);
    void SetScrollSizes(const QSize& total);
    void ScrollToPosition(const QPoint& pos);
    void UpdateLoupeRect(const QPoint& client);
    void UpdateCursor();
    void ZoomStateChanged();
    void AddSlipToPicture(CSlideDrawObj* obj);
    // Repeated-arc settings (DVKwinViewArcs.cpp): the repeat list of the view's arc case, its
    // drawing, and the mouse editing of its ranges and lines while its editing flag is on.
    CRepeatList* RepeatList() const;
    void DrawRepeatSettings(QPainter* dc, const ViewInf& T, CArcCase* arcCase);
    bool IsArcEditing() const;
    void ArcEditPress(CDPoint world, bool shift);
    void ArcEditMove(CDPoint world, bool shift);
    void ArcEditRelease();
    // A right-click ends the editing (through the main frame, which refreshes the trees).
    void EndArcEditing();
    // A point picked for the open crack dialog (snapped with Shift, else rounded); false when no
    // dialog waits for one.
    bool PickPointForDialog(CDPoint world, bool shift);
    // The stratum under a world point (input case: the editable topography, else the active one).
    bool HasStratumAt(const CDPoint& p) const;

    CSite& m_site;
    CDVKwinDoc* m_pDoc;
    ViewInf m_viewInf;
    PointPicker m_pointPicker;
    QRect m_rcLoupe;
    bool m_bLoupe = false;
    bool m_bPanning = false;
    bool m_bCanZoomIn = true;
    int m_bStratumByDblClk = 0;
    QCursor m_hCurInput, m_hCurPan, m_hCurArrow, m_hCurLoupe;
    QPoint m_ptPanOrigin;
    double m_dLoupeFactor = 4.0;
    SHOWINFO m_showInfo;
    SHOWINFO m_showInfoSaved;
    int m_nPrintKind = 0;
    CCase* m_pPrintCase = nullptr;
    void* m_pPondCases = nullptr;
    bool m_bPondSpecial = false;
    QSize m_szTotal; // scroll extent
    bool m_bInitialUpdate = false;
    bool m_bRubber = false;
    CDPoint m_rubberTo;
    bool m_bWorksMouse = false;
    CDPoint m_worksMouse; // the last mouse point of countermeasure input
    QPoint m_ptLastMouse;
    int m_nRedrawCount = 0;
    std::vector<QRectF> m_aSliceNumberBoxes;
};
