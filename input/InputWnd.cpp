/*
 * Hosts the five input panes in tabs and links them to the main frame. User actions reach the
 * frame as messages or commands, and the handlers registered by InstallInputWnd pass them to the
 * pane in front; in the other direction the frame calls ShowEditable and the other hooks. The
 * condition list holds which shape and point are editable, and OnTabSelected and ShowEditable keep
 * it in step with the row and index of the pane's grid. m_nCurKind and m_nCurIndex remember the
 * point pane last in front, so that its open cell can be committed when the tab changes.
 */
#include "InputWnd.h"

#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InputBaseDlg.h"
#include "InputHost.h"
#include "IwPanes.h"
#include "MainFrm.h"
#include "Messages.h"
#include "SpreadSheet7.h"
#include "SpreadSheet7Private.h"
#include "resource.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

CInputWnd::CInputWnd(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("InputTabs"));
    m_pTabs->setTabPosition(QTabWidget::South);
    m_pTabs->setUsesScrollButtons(false);
    layout->addWidget(m_pTabs);

    m_pTopograph = new CIwTopographWnd(m_pTabs);
    m_pStratum = new CIwStratumWnd(m_pTabs);
    m_pWaterLevel = new CIwWaterLevelWnd(m_pTabs);
    m_pSlideFace = new CIwSlideFaceWnd(m_pTabs);
    m_pOverload = new CIwOverloadWnd(m_pTabs);
    // InitPane creates the grid dialogs, so it has to run before m_pTopograph->GetDlg() is read
    // below. The load pane is left out because its constructor already builds its dialog and its
    // InitPane is empty.
    for (CIwBaseWnd* pane : {static_cast<CIwBaseWnd*>(m_pTopograph), static_cast<CIwBaseWnd*>(m_pStratum),
                             static_cast<CIwBaseWnd*>(m_pWaterLevel), static_cast<CIwBaseWnd*>(m_pSlideFace)})
        pane->InitPane();
    m_pTabs->addTab(m_pTopograph, QStringLiteral("   地形   "));
    m_pTabs->addTab(m_pStratum, QStringLiteral("  地層線  "));
    m_pTabs->addTab(m_pSlideFace, QStringLiteral(" すべり面 "));
    m_pTabs->addTab(m_pWaterLevel, QStringLiteral("   水位   "));
    m_pTabs->addTab(m_pOverload, QStringLiteral("　 荷重　 "));
    // This array is indexed by kind and not by tab: the slip surface is tab 2 but kind 3, the
    // water level tab 3 but kind 2. TabOfKind converts between the two.
    m_pPanes[0] = m_pTopograph;
    m_pPanes[1] = m_pStratum;
    m_pPanes[2] = m_pWaterLevel;
    m_pPanes[3] = m_pSlideFace;
    m_pPanes[4] = m_pOverload;
    QFont bold = m_pTabs->tabBar()->font();
    bold.setBold(true);
    m_pTabs->tabBar()->setFont(bold);
    m_pTabs->setCurrentIndex(0);
    // Connected only after the tabs are added and the first is selected, so that building the
    // window does not run OnTabSelected.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this] { OnTabSelected(); });
    // The topography pane is in front from the start: a cell typed there is stored when the user
    // first picks another tab. The frame is not told (it is still being built).
    m_nCurKind = 0;
    m_nCurIndex = m_pTopograph->GetDlg()->m_nIndex;
}

CInputWnd::~CInputWnd() = default;

// Compares the widgets instead of using the tab index, so the different order of tabs and kinds
// does not matter. Gives -1 when no tab is current.
int CInputWnd::GetActiveKind() const {
    const QWidget* active = m_pTabs->currentWidget();
    for (int k = 0; k < 5; ++k)
        if (m_pPanes[k] == active)
            return k;
    return -1;
}

// Null for the load pane and when no tab is in front, which turns the row commands below into
// no-ops there.
CIwBaseWnd* CInputWnd::ActivePointPane() const {
    const int k = GetActiveKind();
    return k >= 0 && k < 4 ? m_pPanes[k] : nullptr;
}

// Works in a fixed order: commit the old pane's cell, make the new pane's shape editable in the
// list, refresh the grid and name, then tell the frame. The commit has to come before SetEditable
// switches the list to another shape.
void CInputWnd::OnTabSelected() {
    CConditionList* list = InputConditionList();
    // A cell being typed in the pane left behind is stored first. The grid reports the commit of its
    // editor at once (and not again later), so the cell is stored exactly once.
    if (m_nCurKind >= 0 && m_nCurKind < 4)
        if (CInputBaseDlg* dlg = m_pPanes[m_nCurKind]->GetDlg())
            static_cast<CSpreadView*>(dlg->GetGrid()->View())->CommitEditor();
    const int k = GetActiveKind();
    if (k == -1) {
        m_nCurKind = m_nCurIndex = -1;
        return;
    }
    if (InputHost().hideSlopeDlg)
        InputHost().hideSlopeDlg();
    m_pPanes[k]->update();
    int i = 0;
    if (!list)
        return;
    if (k < 4) {
        CInputBaseDlg* dlg = m_pPanes[k]->GetDlg();
        i = dlg->m_nIndex;
        list->SetEditable(k, i);
        m_nCurKind = k;
        m_nCurIndex = i;
        // Grid rows count from 1 and point ids from 0, so row 3 makes point 2 editable.
        list->SetEditablePointId(dlg->m_nCurRow - 1);
        m_pPanes[k]->UpdateGrid(i);
        if (CShape* shape = list->GetEditableShape(-1))
            m_pPanes[k]->SetShapeName(shape->GetName(), k, i);
    } else {
        i = m_pOverload->GetIndex();
        list->SetEditable(4, i);
        m_pPanes[4]->UpdateGrid(i);
        // The load pane has no point grid to commit, so -1 makes the next tab change skip that
        // step.
        m_nCurKind = m_nCurIndex = -1;
    }
    if (CCmdTarget* main = InputHost().pMain)
        SendMessage(main, UWM_EDITABLE_CHANGED, static_cast<WPARAM>(k), static_cast<LPARAM>(i));
}

// Shows a shape in its pane and brings the tab to the front. An index of -1 means the editable
// shape of that kind, starting again at the first row; with any other index a point pane keeps its
// current row. If there is no editable shape, the grid is updated with -1 and the tab stays where
// it is.
void CInputWnd::ShowEditable(int kind, int index) {
    CConditionList* list = InputConditionList();
    if (kind < 0 || kind > 4 || !list)
        return;
    if (InputHost().hideSlopeDlg)
        InputHost().hideSlopeDlg();
    CIwBaseWnd* pane = m_pPanes[kind];
    CInputBaseDlg* dlg = kind < 4 ? pane->GetDlg() : nullptr;
    if (index != -1 && kind < 4) {
        if (kind == list->GetEditableType()) {
            CShape* shape = list->GetEditableShape(-1);
            const bool inputScreen = InputHost().inputScreenActive && InputHost().inputScreenActive();
            pane->EnableInput(shape && inputScreen);
            if (!shape) {
                pane->UpdateGrid(-1);
                return;
            }
            // The row may be at most one past the shape's size. With a size of 5, a current row of
            // 9 left from a longer shape becomes 6, and the editable point id set below becomes 5.
            if (dlg->m_nCurRow > shape->GetSize() + 1)
                dlg->m_nCurRow = shape->GetSize() + 1;
        }
        list->SetEditablePointId(dlg->m_nCurRow - 1);
    }
    if (index == -1) {
        if (dlg)
            dlg->m_nCurRow = 1;
        list->SetEditablePointId(0);
    }
    CShape* shape = list->GetEditableShape(-1);
    if (!shape) {
        pane->UpdateGrid(-1);
        return;
    }
    // Without an index the pane takes the kind's editable shape, so that bringing its tab to the
    // front keeps that shape editable rather than the one the pane showed before.
    const int shown = index == -1 ? list->GetEditableIndex(kind) : index;
    // Name and grid are set before the tab is switched, because the switch can run OnTabSelected,
    // which makes the index held by the pane's dialog editable. If the tab is already in front, Qt
    // sends no change signal and OnTabSelected does not run.
    pane->SetShapeName(shape->GetName(), kind, shown);
    pane->UpdateGrid(shown);
    m_pTabs->setCurrentIndex(TabOfKind(kind));
}

int CInputWnd::InputPoint(const CDPoint* point) {
    // The initializer runs before the condition is tested, so max() keeps the array index valid
    // when GetActiveKind() is -1; the condition then skips the call.
    if (CIwBaseWnd* pane = m_pPanes[std::max(0, GetActiveKind())]; GetActiveKind() >= 0)
        pane->SetPoint(point);
    return 0;
}

void CInputWnd::InsertRow() {
    if (CIwBaseWnd* pane = ActivePointPane())
        pane->InsertRows();
}
void CInputWnd::DeleteRow() {
    if (CIwBaseWnd* pane = ActivePointPane())
        pane->DeleteRows();
}
void CInputWnd::CutRows() {
    if (CIwBaseWnd* pane = ActivePointPane())
        pane->CutRows();
}
void CInputWnd::CopyRows() {
    if (CIwBaseWnd* pane = ActivePointPane())
        pane->CopyRows();
}
void CInputWnd::PasteRows() {
    if (CIwBaseWnd* pane = ActivePointPane())
        pane->PasteRows();
}
void CInputWnd::CorrectPoints() {
    if (CIwBaseWnd* pane = ActivePointPane())
        pane->CorrectPoints();
}

// Only the load pane takes the unit system; the point panes are not told.
void CInputWnd::SetUnit(bool bSI) {
    m_pOverload->SetUnit(bSI);
}

void CInputWnd::EnableInput(bool enable) {
    if (enable == m_bInputEnabled)
        return;
    m_bInputEnabled = enable;
    for (CIwBaseWnd* pane : m_pPanes)
        pane->EnableInput(enable);
}

// -1 clears all panes, 0 to 4 the pane of that kind; other values are ignored.
void CInputWnd::ClearPanes(int kind) {
    if (kind == -1) {
        for (CIwBaseWnd* pane : m_pPanes)
            pane->ClearInput();
    } else if (kind >= 0 && kind < 5) {
        m_pPanes[kind]->ClearInput();
    }
}

void CInputWnd::contextMenuEvent(QContextMenuEvent* e) {
    if (GetActiveKind() == 4 || GetActiveKind() == -1)
        return;
    QPoint at = e->globalPos();
    // A menu opened from the keyboard has no useful mouse position, so it appears near the
    // window's top left corner.
    if (e->reason() == QContextMenuEvent::Keyboard)
        at = mapToGlobal(QPoint(5, 5));
    QMenu menu(this);
    const std::pair<UINT, QString> items[] = {{ID_PANE_INSERT, QStringLiteral("挿入(&I)\tINS")},
                                              {ID_PANE_DELETE, QStringLiteral("削除(&D)\tDEL")},
                                              {0, QString()},
                                              {ID_PANE_CUT, QStringLiteral("切り取り(&T)\tCtrl+X")},
                                              {ID_PANE_COPY, QStringLiteral("コピー(&C)\tCtrl+C")},
                                              {ID_PANE_PASTE, QStringLiteral("貼り付け(&P)\tCtrl+V")}};
    for (const auto& [id, text] : items) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(text);
        // The id is copied because a structured binding cannot be captured by a lambda before
        // C++20. The entry sends the command to the frame, so it runs the same handler as the
        // command from elsewhere.
        const UINT cmd = id;
        connect(action, &QAction::triggered, this, [cmd] {
            if (CCmdTarget* main = InputHost().pMain)
                SendMessage(main, WM_COMMAND, cmd, 0);
        });
    }
    menu.exec(at);
}

// ---------------------------------------------------------------------------------------------

void InstallInputHost(CMainFrame* frame) {
    // The callbacks keep the plain frame pointer, so the frame must live as long as the host uses
    // them. They ask for the active case at each call and therefore follow a change of case.
    CInputHost& host = InputHost();
    host.pMain = frame;
    host.pSite = &frame->Site();
    host.invalidateActiveView = [frame] {
        if (CDVKwinView* view = frame->GetActiveCaseView())
            view->viewport()->update();
    };
    host.inputScreenActive = [frame] {
        const CDVKwinDoc* doc = frame->GetActiveCaseDoc();
        return doc && doc->IsInputScreen();
    };
    host.activeCase = [frame] { return frame->GetActiveCase(); };
    host.activeCaseView = [frame]() -> CCmdTarget* { return frame->GetActiveCaseView(); };
}

CInputWnd* InstallInputWnd(CMainFrame* frame) {
    auto* wnd = new CInputWnd;
    InstallInputHost(frame);
    frame->SetInputWnd(wnd, [wnd](bool on) { wnd->EnableInput(on); });

    // Maps each command id to a member function without arguments; a further pane command needs
    // just one more pair here.
    const std::pair<UINT, void (CInputWnd::*)()> commands[] = {
        {ID_PANE_INSERT, &CInputWnd::InsertRow}, {ID_PANE_DELETE, &CInputWnd::DeleteRow},
        {ID_PANE_CUT, &CInputWnd::CutRows},      {ID_PANE_COPY, &CInputWnd::CopyRows},
        {ID_PANE_PASTE, &CInputWnd::PasteRows},  {ID_PANE_CORRECT, &CInputWnd::CorrectPoints}};
    for (const auto& [id, fn] : commands) {
        const auto call = fn;
        frame->SetCommandHandler(id, [wnd, call] { (wnd->*call)(); });
    }
    // A point picked in the drawing (or built by the gradient dialog): the site is modified, the pane
    // in front takes it and the views are repainted.
    frame->SetMessageHandler(UWM_INPUT_POINT, [frame, wnd](WPARAM w, LPARAM) -> LRESULT {
        // The WPARAM carries the address of the point. Zero is refused with -1 before anything is
        // marked as modified.
        if (w == 0)
            return -1;
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
        const LRESULT result = wnd->InputPoint(reinterpret_cast<const CDPoint*>(w));
        // Both calls follow InputPoint so that they work with the point already handed to the
        // pane.
        UpdateSlopeStartPoint();
        SendInputChanged();
        return result;
    });
    frame->SetMessageHandler(UWM_SELECT_PANE_ROW, [wnd](WPARAM w, LPARAM l) -> LRESULT {
        if (w < 5)
            wnd->m_pPanes[w]->UpdateGrid(static_cast<int>(l));
        return 0;
    });
    // The gradient dialog's delete: the point before the current one (the one placed last).
    frame->SetMessageHandler(UWM_DELETE_POINT, [wnd](WPARAM, LPARAM) -> LRESULT {
        const int k = wnd->GetActiveKind();
        const CConditionList* list = InputConditionList();
        // The point id counts from 0 but is passed as a row counting from 1, which selects the
        // point before: with id 4 current, row 4 holds point 3. Id 0 has no predecessor and is
        // skipped. The load pane ignores the call.
        if (k >= 0 && list && list->GetEditablePointId() > 0)
            wnd->m_pPanes[k]->DeletePointAt(0, list->GetEditablePointId());
        return -1;
    });
    // The frame's editable-shape messages and case activation show the shape through the bar.
    CMainFrame::InputBarHooks hooks;
    hooks.showEditable = [wnd](int kind, int index) { wnd->ShowEditable(kind, index); };
    hooks.setUnit = [wnd](bool si) { wnd->SetUnit(si); };
    hooks.clearPanes = [wnd](int kind) { wnd->ClearPanes(kind); };
    hooks.hideSlopeDlg = [] {
        if (InputHost().hideSlopeDlg)
            InputHost().hideSlopeDlg();
    };
    frame->SetInputBarHooks(std::move(hooks));
    // The window starts with input disabled, so it takes over the state the frame is in now.
    wnd->EnableInput(frame->IsInputEditingEnabled());
    return wnd;
}
