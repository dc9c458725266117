/*
 * Carries out the strata commands of the section view: recognizing the polygons of a topography,
 * undoing that, editing them and setting their properties. InstallStrataCommands stores the
 * simple-mode test and registers InstallStrataViewCommands, which ties the command ids and one
 * message to these functions for a view. Polygons refer to properties by index, so both sides must
 * stay in step: RecognizeStrata gives polygons without a valid index a new property, and
 * ShowStratumSettings passes on the new order after the property dialog.
 */
#include "StrataCommands.h"

#include "Case.h"
#include "ConditionList.h"
#include "CreatePolygonDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "EditPolygonDlg.h"
#include "InputHost.h"
#include "InputTisoPropListDlg.h"
#include "InputTreeDataDlg.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "resource.h"

#include <vector>

namespace {

std::function<bool()>& SimpleMode() {
    static std::function<bool()> fn;
    return fn;
}

bool IsSimpleMode() {
    // An empty std::function throws when called, so it is tested first; until a test is installed
    // the answer is false.
    return SimpleMode() && SimpleMode()();
}

CMainFrame* FrameOf(CDVKwinView* view) {
    if (CMainFrame* frame = view ? view->MainFrame() : nullptr)
        return frame;
    return dynamic_cast<CMainFrame*>(InputHost().pMain);
}

void SendToFrame(CDVKwinView* view, UINT message, WPARAM w = 0, LPARAM l = 0) {
    // A host main window that is no CMainFrame still gets the message, through its CCmdTarget
    // pointer; with no window at all the message is dropped.
    CCmdTarget* frame = FrameOf(view);
    if (!frame)
        frame = InputHost().pMain;
    if (frame)
        SendMessage(frame, message, w, l);
}

bool IsInputCase(CDVKwinView* view) {
    const CDVKwinDoc* doc = view->GetDocument();
    // The document decides when there is one; the flag of the case counts only for a view without
    // a document.
    return doc ? doc->IsInputScreen() : view->GetCase() && view->GetCase()->GetInputScreen() != 0;
}

// The topography the strata commands work on: the editable one on the input case, else the case's
// active one.
CSpTopograph* WorkTopography(CDVKwinView* view) {
    CCase* pCase = view->GetCase();
    CConditionList* list = view->Site().pConditionList;
    if (!list || !pCase)
        return nullptr;
    const int t =
        IsInputCase(view) ? list->GetEditableIndex(SHAPE_TOPOGRAPH) : pCase->GetActive(SHAPE_TOPOGRAPH);
    return dynamic_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, t));
}

void Invalidate(CDVKwinView* view) {
    view->Redraw();
}

} // namespace

// Starts one past the property count and moves up while the name is taken. With 地層4 and 地層3 listed
// in that order, n starts at 3, the first loop meets 地層3 and goes to 4, and the second finds 地層4
// in use and ends at 地層5. A null list gives 地層1.
QString NewStratumPropName(const CConditionList* list) {
    const int size = list ? list->GetStratumPropSize() : 0;
    int n = size + 1;
    auto name = [&n] { return QStringLiteral("地層%1").arg(n); };
    for (int i = 0; i < size; ++i)
        if (list->GetStratumProp(i)->m_strName == name())
            ++n;
    // A name that is still in use (an earlier property with a higher number) is raised further.
    for (bool taken = true; taken;) {
        taken = false;
        for (int i = 0; i < size && !taken; ++i)
            taken = list->GetStratumProp(i)->m_strName == name();
        if (taken)
            ++n;
    }
    return name();
}

// Returns the number from CreateTisoPoly, whatever the user answers to the closing question, or -1
// on failure.
int RecognizeStrata(CDVKwinView* view) {
    CCase* pCase = view ? view->GetCase() : nullptr;
    CConditionList* list = view ? view->Site().pConditionList : nullptr;
    if (!pCase || !list)
        return -1;
    const bool input = IsInputCase(view);
    int t = input ? list->GetEditableIndex(SHAPE_TOPOGRAPH) : pCase->GetActive(SHAPE_TOPOGRAPH);
    if (!input)
        CConditionList::SetFixedNum(t);
    const int count = list->CreateTisoPoly(t);
    // The fixed number is set through a static call and so is not tied to this list; it is reset
    // before the failure check so that no return leaves it set.
    CConditionList::SetFixedNum(-1);
    if (count == -1)
        return -1;

    pCase->SetActive(SHAPE_TOPOGRAPH, t, TRUE);
    pCase->SetVisible(FALSE, SHAPE_TOPOGRAPH, -1);
    pCase->SetVisible(TRUE, SHAPE_TOPOGRAPH, t);

    int added = 0;
    auto* topo = dynamic_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, t));
    if (CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr) {
        for (CShape* s : *polys) {
            auto* poly = dynamic_cast<CSpStratum*>(s);
            // An index outside the property list counts as missing: with 2 properties, 0 and 1
            // stand, while -1 gets a new property.
            if (!poly || (poly->GetPropID() >= 0 && poly->GetPropID() < list->GetStratumPropSize()))
                continue;
            auto* prop = new CStratumProp;
            // Named before it is added, so each name takes account of the properties added earlier
            // in this loop. The list receives the pointer, and nothing here deletes it.
            prop->m_strName = NewStratumPropName(list);
            poly->SetPropID(list->AddStratumProp(prop));
            ++added;
        }
    }
    list->BindStratumProps();

    MarkSiteModified();
    Invalidate(view);
    // Takes back the activation above on the input case, where WorkTopography goes by the editable
    // index instead.
    if (input)
        pCase->SetInActiveAll(SHAPE_TOPOGRAPH);
    SendToFrame(view, UWM_REFRESH_TREES);
    SendToFrame(view, UWM_SET_EDITABLE, SHAPE_TOPOGRAPH, t);

    if (added == 0) {
        AfxMessageBox(QStringLiteral("%1個の地層を認識しました。").arg(count), MB_ICONINFORMATION);
    } else if (AfxMessageBox(QStringLiteral("%1個の地層を認識しました。\nまだ属性が設定されていない地層が "
                                            "%2個あります。\n\n今すぐ地層の設定を行いますか？")
                                 .arg(count)
                                 .arg(added),
                             MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        ShowStratumSettings(view);
    } else {
        AfxMessageBox(
            QStringLiteral("[設定]-[地層の設定]メニューを使用して\nあとで地層の設定を行うことができます。"),
            MB_ICONINFORMATION);
    }
    return count;
}

int UndoStrataRecognition(CDVKwinView* view) {
    CConditionList* list = view ? view->Site().pConditionList : nullptr;
    if (!list)
        return -1;
    const int t = list->UndoTisoPoly(view->GetCase());
    if (t == -1)
        return -1;
    MarkSiteModified();
    SendToFrame(view, UWM_SELECT_PANE_ROW, 0, t);
    Invalidate(view);
    return t;
}

void EditStrataPolygons(CDVKwinView* view) {
    CCase* pCase = view ? view->GetCase() : nullptr;
    CConditionList* list = view ? view->Site().pConditionList : nullptr;
    if (!list || !pCase)
        return;
    if (view->IsLoupe())
        view->OnZoomOut();
    const CSpTopograph* topo =
        dynamic_cast<const CSpTopograph*>(pCase->GetActiveShape(SHAPE_TOPOGRAPH, list));
    // With no active topography, as on the input case after RecognizeStrata, the editable one is
    // taken.
    if (!topo)
        topo = dynamic_cast<const CSpTopograph*>(list->GetEditableShape(SHAPE_TOPOGRAPH));
    if (!topo)
        return;
    if (!topo->GetPolyArray()) {
        DvkMessageBox(QStringLiteral("Can't Open Edit Dialog."), QStringLiteral("Merolith"), MB_ICONWARNING);
        return;
    }
    CEditPolygonDlg dlg(view);
    dlg.SetData(list, pCase, view, &view->GetViewInf());
    dlg.DoModal();
}

// Returns 0 when the dialog cannot open, else IDCANCEL or IDOK.
int ShowStratumSettings(CDVKwinView* view) {
    CDVKwinDoc* doc = view ? view->GetDocument() : nullptr;
    CConditionList* list = view ? view->Site().pConditionList : nullptr;
    if (!list || !view || !view->GetCase() || (doc && doc->IsUseTaisaku()))
        return 0;
    CSpTopograph* topo = WorkTopography(view);
    if (!topo) {
        AfxMessageBox(QStringLiteral("編集中の地形データは充分ではありません。"));
        return 0;
    }
    CShapeArray* polys = topo->GetPolyArray();
    if (!polys) {
        AfxMessageBox(QStringLiteral("地形の”%1”において、まだ地層の認識がされていません。\n作成-地層の認識 "
                                     "メニューで地層の認識をおこなってください。")
                          .arg(topo->GetName()));
        return 0;
    }
    const int count = list->GetStratumPropSize();
    if (count == 0) {
        AfxMessageBox(QStringLiteral("まだ地層は１つも作成されていません。\n地層を作成してください。"));
        return 0;
    }
    // A double-click on a polygon whose property is beyond the list edits the last property.
    if (view->IsStratumByDblClk())
        if (auto* active = dynamic_cast<CSpStratum*>(polys->GetAt(polys->GetActive()));
            active && active->GetPropID() >= count) {
            // Index and pointer change together: with 3 properties, an index of 7 becomes 2. This
            // comes before the removal of unused properties, which thus sees the new index.
            active->SetPropID(count - 1);
            active->SetPropPtr(list->GetStratumProp(count - 1));
        }

    // The removal can shorten the list before the dialog opens, so the site is marked modified
    // here even if the user then cancels.
    list->RemoveStratumPropNotUse();
    if (list->GetStratumPropSize() != count)
        MarkSiteModified();
    CInputTisoPropListDlg dlg(view);
    dlg.SetData(list);
    if (dlg.DoModal() != QDialog::Accepted)
        return IDCANCEL;

    // The polygons keep their places; their property indices follow the new order.
    list->SetStratumPropOfTopograph(dlg.m_aOrderMap, TRUE);
    // The CTaisakukou objects get the same order map as the topographies, so that their strata
    // follow the new order too.
    if (CMainFrame* frame = FrameOf(view)) {
        std::vector<CTaisakukou*> works;
        frame->GetTaisakukouList(&works, 0);
        for (CTaisakukou* w : works)
            if (w)
                w->SetTaisakuStratumProp(list, &dlg.m_aOrderMap, TRUE);
    }
    Invalidate(view);
    SendToFrame(view, UWM_REFRESH_TREES);
    MarkSiteModified();
    return IDOK;
}

// Asks only about an active topography without polygons. 1 means that the user agreed, not that
// the recognition worked, since its result is not looked at; every other way out gives 0.
int AskStrataRecognition(CDVKwinView* view) {
    CCase* pCase = view ? view->GetCase() : nullptr;
    CConditionList* list = view ? view->Site().pConditionList : nullptr;
    if (!pCase || !list)
        return 0;
    const auto* topo = dynamic_cast<const CSpTopograph*>(pCase->GetActiveShape(SHAPE_TOPOGRAPH, list));
    if (!topo || topo->GetPolyArray())
        return 0;
    if (AfxMessageBox(QStringLiteral("\"%1\"はまだ [地層の認識] がされていません。\n今すぐ [地層の認識] "
                                     "を行いますか？")
                          .arg(topo->GetName()),
                      MB_YESNO | MB_ICONINFORMATION) == IDYES) {
        RecognizeStrata(view);
        return 1;
    }
    AfxMessageBox(QStringLiteral("[作成]-[地層の認識]コマンドで\nあとから [地層の認識] を行ってください。"));
    return 0;
}

void InstallStrataCommands(CMainFrame*, std::function<bool()> isSimpleMode) {
    SimpleMode() = std::move(isSimpleMode);
    InstallTreeNameDialogs();
    CConditionList::SetPolygonDialog(&CCreatePolygonDlg::Run);
    // A repeated call replaces the simple-mode test but must not register the view installer
    // twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CDVKwinView::AddCommandInstaller(&InstallStrataViewCommands);
}

void InstallStrataViewCommands(CDVKwinView* view) {
    // The handlers capture the plain view pointer, so they must not be called after the view is
    // gone.
    view->SetCommandHandler(ID_STRATUM_RECOGNIZE, [view] { RecognizeStrata(view); });
    view->SetUpdateHandler(ID_STRATUM_RECOGNIZE, [](CCmdUI* ui) { ui->Enable(!IsSimpleMode()); });
    view->SetCommandHandler(ID_UNDO_RECOGNIZE, [view] { UndoStrataRecognition(view); });
    view->SetUpdateHandler(ID_UNDO_RECOGNIZE, [view](CCmdUI* ui) {
        const CConditionList* list = view->Site().pConditionList;
        ui->Enable(list && list->CanUndoTisoPoly());
    });
    view->SetCommandHandler(ID_EDIT_POLYGON, [view] { EditStrataPolygons(view); });
    view->SetUpdateHandler(ID_EDIT_POLYGON, [view](CCmdUI* ui) {
        const CConditionList* list = view->Site().pConditionList;
        const auto* topo =
            list ? dynamic_cast<const CSpTopograph*>(list->GetEditableShape(SHAPE_TOPOGRAPH)) : nullptr;
        ui->Enable(topo && topo->GetPolyArray());
    });
    view->SetCommandHandler(ID_STRATUM_SETTINGS, [view] { ShowStratumSettings(view); });
    view->SetUpdateHandler(ID_STRATUM_SETTINGS, [view](CCmdUI* ui) {
        const CDVKwinDoc* doc = view->GetDocument();
        ui->Enable(!IsSimpleMode() && !(doc && doc->IsUseTaisaku()));
    });
    // Opens the same dialog as the menu command; the sender gets 0 in any case, not the dialog's
    // result.
    view->SetMessageHandler(UWM_STRATUM_SETTINGS, [view](WPARAM, LPARAM) -> LRESULT {
        ShowStratumSettings(view);
        return 0;
    });
}
