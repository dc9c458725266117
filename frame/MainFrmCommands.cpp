// The main frame's commands and messages that change the site's shapes and cases: the new-shape
// commands, the stratum-name switch, the case copies that the outside libraries ask for, the
// countermeasure messages and the activation step of a case window.
#include "MainFrm.h"

#include "Site.h"
#include "ArcCase.h"
#include "CalcResList.h"
#include "Case.h"
#include "ChildFrm.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "FrameGlobals.h"
#include "Messages.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "Taisakukou.h"
#include "WorkspaceWnd.h"
#include "WsComposView.h"
#include "resource.h"

void CMainFrame::RegisterShapeAndCaseHandlers() {
    const std::pair<UINT, int> newShapes[] = {{ID_NEW_TOPOGRAPH, SHAPE_TOPOGRAPH},
                                              {ID_NEW_STRATUM_LINE, SHAPE_STRATUMLINE},
                                              {ID_NEW_WATER_LEVEL, SHAPE_WATERLEVEL},
                                              {ID_NEW_SLIDE_FACE, SHAPE_SLIDEFACE},
                                              {ID_NEW_OVERLOAD, SHAPE_OVERLOAD}};
    for (const auto& [id, kind] : newShapes) {
        // The init-capture copies the kind because C++17 lambdas cannot capture a structured
        // binding directly, and the handler runs long after this loop has ended.
        SetCommandHandler(id, [this, kind = kind] {
            g_bMouseInput = 0;
            CreateNewShape(kind);
        });
    }
    SetCommandHandler(ID_SHOW_STRATUM_NAME, [this] {
        // The flag is a static member shared by all strata, so one switch affects every case
        // window and all views are redrawn, not just the active one.
        CSpStratum::m_bShowName = CSpStratum::m_bShowName ? FALSE : TRUE;
        RedrawAllViews();
    });

    // The sender passes the address of a QString in w, and the reply is the new CCase pointer cast
    // to LRESULT, or 0 when nothing was copied. The index -1 tells AddCaseCopy to leave the slip
    // surfaces as they came from the source.
    SetMessageHandler(UWM_ADD_CASE_COPY, [this](WPARAM w, LPARAM) -> LRESULT {
        const auto* name = reinterpret_cast<const QString*>(w);
        return name ? reinterpret_cast<LRESULT>(AddCaseCopy(*name, -1)) : 0;
    });
    // Here l carries the index of the slip surface to activate in the copy. A negative l behaves
    // like UWM_ADD_CASE_COPY.
    SetMessageHandler(UWM_ADD_CASE_COPY_SLIP, [this](WPARAM w, LPARAM l) -> LRESULT {
        const auto* name = reinterpret_cast<const QString*>(w);
        return name ? reinterpret_cast<LRESULT>(AddCaseCopy(*name, static_cast<int>(l))) : 0;
    });
    SetMessageHandler(UWM_GET_DOC_VERSION, [](WPARAM, LPARAM) -> LRESULT { return CSite::DocVersion(); });
    // The reply is 0 whether or not the active case has countermeasure works, so the sender cannot
    // tell from it if the mode was taken.
    SetMessageHandler(UWM_SET_TAISAKU_MODE, [this](WPARAM w, LPARAM l) -> LRESULT {
        if (CTaisakukou* works = GetActiveTaisakukou()) {
            works->State().OnSetTaisakuMode(w, l);
            if (CDVKwinView* view = GetActiveCaseView())
                view->Redraw();
        }
        return 0;
    });
    SetMessageHandler(UWM_CLOSE_TAISAKU_DIALOGS,
                      [this](WPARAM w, LPARAM l) { return OnCloseTaisakuDialogs(w, l); });
}

// The callback is optional: while nobody has set it, the call does nothing, so callers need not
// test for an input bar.
void CMainFrame::ShowInputEditable(int kind, int index) {
    if (m_inputBar.showEditable)
        m_inputBar.showEditable(kind, index);
}

// Returns the new shape only when one was really made. Null can also mean that an unfinished shape
// was made editable instead, so a caller must not read null as "nothing changed".
CShape* CMainFrame::CreateNewShape(int kind) {
    if (!m_site.pConditionList || kind < SHAPE_TOPOGRAPH || kind > SHAPE_OVERLOAD)
        return nullptr;
    // An unfinished shape of the kind is reused instead of making another.
    for (int i = 0; i < m_site.pConditionList->GetShapeSize(kind); ++i) {
        const CShape* shape = m_site.pConditionList->GetShape(kind, i);
        if (!shape)
            continue;
        // An overload is judged by its settings and the other kinds by their size: a line of size
        // 1 is taken up again, while one of size 2 counts as finished and lets a new shape be
        // made.
        const bool unfinished = kind == SHAPE_OVERLOAD
                                    ? !static_cast<const CSpOverLoad*>(shape)->IsValidSettings()
                                    : shape->GetSize() < 2;
        if (unfinished) {
            m_site.pConditionList->SetEditable(kind, i);
            ShowInputEditable(kind, -1);
            RedrawAllViews();
            return nullptr;
        }
    }

    // The size before creation shows whether the list really grew. With 3 shapes before and 4
    // after, index is 3 and the cases get their entry; if the size stayed 3, index would be 2 and
    // the cases would be left alone.
    const int before = m_site.pConditionList->GetShapeSize(kind);
    CShape* shape = m_site.pConditionList->CreateShape(kind);
    if (!shape)
        return nullptr;
    const int index = m_site.pConditionList->GetShapeSize(kind) - 1;
    const CDVKwinDoc* activeDoc = GetActiveCaseDoc();
    const bool inputScreen = activeDoc && activeDoc->IsInputScreen();
    if (index >= before) {
        std::vector<CDVKwinDoc*> docs;
        GetDocList(&docs, 1);
        for (CDVKwinDoc* doc : docs) {
            CCase* pCase = doc->GetCase();
            if (!pCase)
                continue;
            // Each case keeps a state per shape, addressed by kind and index, so it must gain an
            // entry whenever the list does. OnDeleteShape does the reverse with RemoveStatusAt.
            pCase->Add(kind);
            if (kind == SHAPE_OVERLOAD && doc->IsInputScreen())
                pCase->SetVisible(TRUE, kind, index);
        }
    }
    m_site.pConditionList->SetEditable(kind, index);
    // On the input screen the new shape is shown.
    CCase* active = GetActiveCase();
    if (inputScreen && active)
        active->SetVisible(TRUE, kind, index);
    // Read only after the SetVisible calls above, so that the tree item starts with the state the
    // active case now has.
    const bool visible = active && active->IsVisible(kind, index);
    // The tree's new item makes the shape editable again and shows it in the input bar.
    if (m_pWorkspace)
        m_pWorkspace->InsertShapeItem(kind, shape->GetName(), visible ? 1 : 0, 0);
    // A tree filled for another state counts its items differently: the new shape stays editable.
    if (!m_pWorkspace || m_site.pConditionList->GetEditableType() != kind ||
        m_site.pConditionList->GetEditableIndex(kind) != index) {
        m_site.pConditionList->SetEditable(kind, index);
        ShowInputEditable(kind, index);
    }
    RedrawAllViews();
    AdjustCalcResDatasize(m_site, m_site.pConditionList);
    return shape;
}

// The returned case belongs to the document that is handed to AddCaseDocument, so the caller only
// borrows it. Null comes back when there is no active case or the name is empty.
CCase* CMainFrame::AddCaseCopy(const QString& name, int slideIndex) {
    CDVKwinDoc* source = GetActiveCaseDoc();
    if (!source || !source->GetCase() || name.isEmpty())
        return nullptr;
    // The copy is built on the same condition list and repeat list as the rest of the site; only
    // the case's own states and works are copied.
    std::unique_ptr<CDVKwinDoc> doc = CDVKwinDoc::Create(m_site.pConditionList, m_site.pRepeatList);
    CCase* pCase = doc->GetCase();
    pCase->Copy(source->GetCase());
    if (source->GetTaisakukou())
        doc->GetTaisakukou()->CopyAllFromAddCase(source->GetTaisakukou());
    // Set after Copy, so that nothing taken from the source can override it: a copy made from an
    // input screen is still a calculation case.
    pCase->SetInputScreen(0);
    doc->SetCaseName(name);
    doc->SetCaseTitle(name);
    // An index of 2 activates slip surface 2 in the copy, while -1 skips this step.
    if (slideIndex >= 0)
        pCase->SetActive(SHAPE_SLIDEFACE, slideIndex, FALSE);

    // The source's shape editing would refuse the new window's activation: it waits meanwhile.
    CTaisakukou* works = source->GetTaisakukou();
    // The editing state is cleared only for the two calls below and then put back. A return added
    // in between would leave the source with its editing state lost.
    const int editing = works ? works->State().m_nEditing : 0;
    if (works)
        works->State().m_nEditing = 0;
    // OnActivateCase receives the address of this string, so the local must live until that call
    // returns. Asking for the source after adding the copy makes the source the last case
    // requested.
    const QString sourceName = source->GetCaseName();
    AddCaseDocument(std::move(doc));
    OnActivateCase(reinterpret_cast<WPARAM>(&sourceName), 0);
    if (works)
        works->State().m_nEditing = editing;
    return pCase;
}

// Brings the tree selection and the condition list in line with the shape the input bar shows. It
// does not call back into the input bar, so the exchange ends here.
LRESULT CMainFrame::OnEditableChanged(WPARAM wParam, LPARAM lParam) {
    const int kind = static_cast<int>(wParam);
    if (m_pWorkspace)
        m_pWorkspace->GetComposView()->SelectShapeItem(kind, static_cast<int>(lParam));
    if (kind >= 0 && kind < SHAPE_KIND_COUNT)
        SetEditableShape(kind, static_cast<int>(lParam));
    return 0;
}

LRESULT CMainFrame::OnCloseTaisakuDialogs(WPARAM, LPARAM) {
    if (CTaisakukou* works = GetActiveTaisakukou())
        works->CloseAllModelessDialog();
    return 0;
}

// Order matters: the repeat list learns the active case first, even for an input screen, and the
// dialogs are closed before the early return that input screens take.
void CMainFrame::OnCaseFrameActivated(CChildFrame* pFrame) {
    CDVKwinDoc* doc = pFrame ? pFrame->GetDocument() : nullptr;
    if (!doc)
        return;
    if (m_site.pRepeatList) {
        m_site.pRepeatList->SetActiveArcCase(doc->GetArcCase());
        m_site.pRepeatList->SetActiveCase(doc->GetCase());
    }
    if (m_inputBar.hideSlopeDlg)
        m_inputBar.hideSlopeDlg();
    if (doc->IsUseTaisaku())
        OnCloseTaisakuDialogs(0, 0);
    if (doc->IsInputScreen()) {
        update();
        return;
    }
    // A calculation case: the editable shape becomes the case's active one of the editable kind.
    CCase* pCase = doc->GetCase();
    if (!m_site.pConditionList || !pCase)
        return;
    const int kind = m_site.pConditionList->GetEditableType();
    if (kind < SHAPE_TOPOGRAPH || kind > SHAPE_OVERLOAD)
        return;
    // A negative index means the case has no active shape of this kind; the editable shape then
    // stays as it was.
    const int index = pCase->GetActive(kind);
    if (index < 0)
        return;
    // The list is set before the input bar is told, so anything the bar asks for already finds the
    // new editable shape. OnEditableChanged then selects the tree item and redraws the views.
    m_site.pConditionList->SetEditable(kind, index);
    ShowInputEditable(kind, index);
    OnEditableChanged(static_cast<WPARAM>(kind), index);
}
