// The main frame's side of the workspace trees: the messages with which the trees change the
// shapes and repeated-arc settings that the active case uses, and the add commands of the
// repeated-arc tree.
#include "MainFrm.h"

#include "ArcCase.h"
#include "ArcSet.h"
#include "CalcResList.h"
#include "Case.h"
#include "ChildFrm.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "RepeatList.h"
#include "Shape.h"
#include "WorkspaceWnd.h"
#include "WsComposView.h"
#include "WsRepeatedArcView.h"
#include "resource.h"

// The replies are 0 except for UWM_ADD_ARCSET and UWM_DELETE_SHAPE, whose senders get a result
// back from OnAddArcSet and OnDeleteShape.
void CMainFrame::RegisterTreeHandlers() {
    // The input bar shows the new editable shape; bringing its tab to the front answers with
    // UWM_EDITABLE_CHANGED before this returns.
    SetMessageHandler(UWM_SET_EDITABLE, [this](WPARAM w, LPARAM l) -> LRESULT {
        const int kind = static_cast<int>(w);
        if (kind < 0 || kind >= SHAPE_KIND_COUNT || !m_site.pConditionList)
            return 0;
        // A negative l names a kind without a particular shape, so the list gets the kind alone.
        // The input bar still receives the negative value unchanged.
        if (l < 0)
            m_site.pConditionList->SetEditable(kind);
        else
            m_site.pConditionList->SetEditable(kind, static_cast<int>(l));
        ShowInputEditable(kind, static_cast<int>(l));
        RedrawAllViews();
        return 0;
    });
    SetMessageHandler(UWM_EDITABLE_CHANGED, [this](WPARAM w, LPARAM l) { return OnEditableChanged(w, l); });
    SetMessageHandler(UWM_HIDE_SHAPE, [this](WPARAM w, LPARAM l) {
        return OnShapeVisible(static_cast<int>(w), static_cast<int>(l), false);
    });
    SetMessageHandler(UWM_SHOW_SHAPE, [this](WPARAM w, LPARAM l) {
        return OnShapeVisible(static_cast<int>(w), static_cast<int>(l), true);
    });
    SetMessageHandler(UWM_ACTIVATE_SHAPE, [this](WPARAM w, LPARAM l) -> LRESULT {
        // Overloads are passed with a false flag and all other kinds with a true one, so the flag
        // depends on the kind alone and not on the sender.
        if (CCase* pCase = GetActiveCase())
            pCase->SetActive(static_cast<int>(w), static_cast<int>(l), w != SHAPE_OVERLOAD);
        return 0;
    });
    SetMessageHandler(UWM_DEACTIVATE_SHAPE, [this](WPARAM w, LPARAM l) -> LRESULT {
        if (CCase* pCase = GetActiveCase()) {
            pCase->SetInActive(static_cast<int>(w), static_cast<int>(l));
            GetActiveCaseView()->Redraw();
        }
        return 0;
    });
    for (UINT message : {UWM_ARCSET_ACTIVATE, UWM_ARCSET_DEACTIVATE}) {
        // One handler serves both messages. The message id is captured by value, and comparing it
        // with UWM_ARCSET_ACTIVATE gives the on or off state.
        SetMessageHandler(message, [this, message](WPARAM w, LPARAM l) -> LRESULT {
            if (CArcCase* arcCase = GetActiveArcCase()) {
                arcCase->SetActive(static_cast<int>(w), static_cast<int>(l), message == UWM_ARCSET_ACTIVATE);
                GetActiveCaseView()->Redraw();
            }
            return 0;
        });
    }
    SetMessageHandler(UWM_ADD_ARCSET, [this](WPARAM w, LPARAM l) {
        return OnAddArcSet(static_cast<int>(w), static_cast<int>(l));
    });
    SetMessageHandler(UWM_DELETE_SHAPE, [this](WPARAM w, LPARAM l) {
        return OnDeleteShape(static_cast<int>(w), static_cast<int>(l));
    });
    // Only the tree label is updated here, with the name read from the list, so the shape must
    // already carry its new name when the message is sent.
    SetMessageHandler(UWM_SHAPE_RENAMED, [this](WPARAM w, LPARAM l) -> LRESULT {
        const CShape* shape = m_site.pConditionList
                                  ? m_site.pConditionList->GetShape(static_cast<int>(w), static_cast<int>(l))
                                  : nullptr;
        if (shape && m_pWorkspace)
            m_pWorkspace->GetComposView()->RenameShapeItem(shape->GetName(), static_cast<int>(w),
                                                           static_cast<int>(l));
        return 0;
    });
    // The index -1 addresses all borings of a case at once. The trees are refilled once, after the
    // last case has been changed.
    SetMessageHandler(UWM_SHOW_ALL_BORINGS, [this](WPARAM, LPARAM) -> LRESULT {
        std::vector<CCase*> cases;
        GetCaseList(&cases, 1);
        for (CCase* pCase : cases)
            if (pCase)
                pCase->SetVisible(TRUE, SHAPE_BORING, -1);
        RefreshWorkspaceTrees();
        return 0;
    });

    // Add commands of the repeated-arc tree: they need the active case's arc settings.
    auto arcEnabled = [this] {
        // The command handlers below use m_pWorkspace without testing it, so its presence is part
        // of this condition along with the arc settings.
        const CArcCase* arcCase = GetActiveArcCase();
        return arcCase && arcCase->GetRepeatList() && m_pWorkspace;
    };
    SetCommandHandler(ID_NEW_CENTER_RANGE, [this] {
        m_pWorkspace->GetArcView()->OnNewCentreRange();
        SetSiteModified(true);
    });
    // The name-and-method dialog belongs to the input editing; without it the command stays off.
    SetUpdateHandler(ID_NEW_CENTER_RANGE, [arcEnabled](CCmdUI* ui) {
        ui->Enable(arcEnabled() && CWsRepeatedArcView::HasNameMethodDialog());
    });
    for (auto [id, kind] : {std::pair{ID_NEW_PASS_LINE, int(CArcSet::kindPassLine)},
                            std::pair{ID_NEW_NOT_LINE, int(CArcSet::kindNotLine)}}) {
        SetCommandHandler(id, [this, kind = kind] {
            m_pWorkspace->GetArcView()->OnNewLine(kind);
            SetSiteModified(true);
        });
        SetUpdateHandler(id, [arcEnabled](CCmdUI* ui) { ui->Enable(arcEnabled()); });
    }
}

// Does the same to the list as UWM_SET_EDITABLE but leaves the input bar alone. It runs in answer
// to the bar's own UWM_EDITABLE_CHANGED, and calling ShowInputEditable from here could start that
// exchange again.
void CMainFrame::SetEditableShape(int kind, int index) {
    if (kind < 0 || kind >= SHAPE_KIND_COUNT || !m_site.pConditionList)
        return;
    if (index < 0)
        m_site.pConditionList->SetEditable(kind);
    else
        m_site.pConditionList->SetEditable(kind, index);
    RedrawAllViews();
}

LRESULT CMainFrame::OnShapeVisible(int kind, int index, bool visible) {
    CCase* active = GetActiveCase();
    if (!active)
        return 0;
    // The active case is changed first because it is the model from which the other cases take
    // their boring states below.
    active->SetVisible(visible ? TRUE : FALSE, kind, index);
    GetActiveCaseView()->Redraw();
    // Borings are shown alike in every case.
    std::vector<CCase*> cases;
    GetCaseList(&cases, 1);
    for (CCase* pCase : cases)
        if (pCase && pCase != active)
            pCase->SetBoringStatus(active);
    return 0;
}

// The reply is the address of the new settings object, or -1 on failure, so a sender must compare
// with -1 and not with 0. The method is used only for kindArc.
LRESULT CMainFrame::OnAddArcSet(int kind, int method) {
    CArcCase* active = GetActiveArcCase();
    CRepeatList* repeat = active ? active->GetRepeatList() : nullptr;
    if (!repeat)
        return -1;
    // An unknown kind leaves the index at -1, as does a refused addition, and the method returns
    // before any case or the tree has been touched.
    int index = -1;
    if (kind == CArcSet::kindArc)
        index = repeat->AddArc(method);
    else if (kind == CArcSet::kindPassLine)
        index = repeat->AddPassLine();
    else if (kind == CArcSet::kindNotLine)
        index = repeat->AddNotLine();
    if (index < 0)
        return -1;
    std::vector<CDVKwinDoc*> docs;
    GetDocList(&docs, 0);
    // The settings list is common to the cases, but each arc case keeps its own states beside it,
    // so all listed documents gain an entry and not just the active one.
    for (CDVKwinDoc* doc : docs)
        if (doc->GetArcCase())
            doc->GetArcCase()->Add(kind);
    // The new item becomes the current one before the tree is refilled. SetActive has to follow
    // the loop above, because only then does the active arc case have an entry at this index.
    repeat->m_nCurKind = kind;
    repeat->m_nCurIndex = index;
    active->SetActive(kind, index, TRUE);
    FillArcTree(GetActiveCaseDoc());
    return reinterpret_cast<LRESULT>(repeat->GetSettingObjectPtr(kind, index));
}

// Replies 1 after a deletion and 0 when the shape does not exist or the user cancels. The order is
// fixed: close the dependent cases, shorten the list, then shorten the results and the states of
// the remaining cases by the same index.
LRESULT CMainFrame::OnDeleteShape(int kind, int index) {
    CShape* shape = m_site.pConditionList ? m_site.pConditionList->GetShape(kind, index) : nullptr;
    if (!shape)
        return 0;
    std::vector<CDVKwinDoc*> docs;
    GetDocList(&docs, 1);
    // Topography and slip surfaces carry their cases: the cases using them go with them.
    std::vector<CDVKwinDoc*> closing;
    if (kind == SHAPE_TOPOGRAPH || kind == SHAPE_SLIDEFACE) {
        QString names;
        for (CDVKwinDoc* doc : docs) {
            // Input screens are never closed for a deleted shape, even if they use it; they only
            // lose its state further down.
            if (doc->IsInputScreen() || !doc->GetCase() || !doc->GetCase()->IsActive(kind, index))
                continue;
            closing.push_back(doc);
            // The comma goes in before every name but the first, so cases A and B appear as
            // ”A”,”B”.
            if (!names.isEmpty())
                names += QStringLiteral(",");
            names += QStringLiteral("”") + doc->GetCaseName() + QStringLiteral("”");
        }
        if (!closing.empty()) {
            // arg() fills in the shape name before the case names are appended, so a case name
            // that happens to contain %1 is not altered.
            const QString text =
                QStringLiteral("”%1”がアクティブになっているケース\n  ").arg(shape->GetName()) + names +
                QStringLiteral("\nも削除されます。よろしいですか？");
            // The question comes before any change, so cancelling leaves the cases, the list and
            // the confirmation flag as they were.
            if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                return 0;
        }
    }
    // The user has already agreed to losing these cases, so the confirmation is off while they
    // close. It is switched on again at the end, and a return added before that point would leave
    // it off.
    g_bConfirmCaseDelete = false;
    for (CDVKwinDoc* doc : closing)
        if (CChildFrame* frame = GetCaseFrame(doc))
            CloseCaseFrame(frame);
    // The shape pointer must not be used from here on; the name needed for the question was read
    // earlier.
    m_site.pConditionList->DeleteShape(kind, index);
    // The registered results keep their shape states aligned with the shortened list.
    RemoveCalcResShapeIndex(m_site, kind, index);
    m_site.pConditionList->SetEditable(kind, 0);
    // The cases are collected afresh, because the document list gathered at the start still names
    // those that were just closed.
    std::vector<CCase*> cases;
    GetCaseList(&cases, 1);
    // Deleting index 1 of 4 moves shapes 2 and 3 down to 1 and 2. Each case must drop its own
    // entry 1, or its later states would belong to the wrong shapes.
    for (CCase* pCase : cases)
        if (pCase)
            pCase->RemoveStatusAt(kind, index);
    RefreshWorkspaceTrees();
    SetSiteModified(true);
    g_bConfirmCaseDelete = true;
    return 1;
}
