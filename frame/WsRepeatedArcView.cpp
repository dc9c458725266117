/*
 * Shows the settings for repeated arcs of an arc case in four folders and lets the user add, set,
 * edit, rename and delete them. The folder numbers 0 to 3 belong to the view and are translated to
 * CArcSet kinds by FolderToKind; the position under a folder is the index of the setting. Adding,
 * setting and clearing go to the frame as messages, while editing, renaming and deleting work on
 * the repeat list directly. The frame may refill the tree while it handles an added setting, so
 * the entry is looked up again afterwards. Strata come from the active topography and can only be
 * set or cleared here.
 */
#include "WsRepeatedArcView.h"

#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "resource.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

namespace {

const QString kSet = QStringLiteral("【設定】");
const QString kNotSet = QStringLiteral("【未設定】");

// Images: 0 closed folder, 1 open folder, 2-3 spare, 4-8 centre ranges by method 0-4,
// 9 pass line, 10 no-pass line, 11 stratum.
constexpr int kRangeImage = 4;
constexpr int kPassLineImage = 9;
constexpr int kNotLineImage = 10;
constexpr int kStratumImage = 11;

// The two line kinds have fixed images. For the rest the range method selects the image: method 2
// gives 4 + 2 = 6, and a method above 4 is held at image 8. A null setting or one of another class
// counts as method 0.
int SettingImage(const CArcSet* set, int kind) {
    if (kind == CArcSet::kindPassLine)
        return kPassLineImage;
    if (kind == CArcSet::kindNotLine)
        return kNotLineImage;
    const auto* range = dynamic_cast<const CArcSetRadius*>(set);
    return kRangeImage + std::clamp(range ? range->GetRangeMethod() : 0, 0, 4);
}

} // namespace

// Both dialogs are static, shared by all views of this class, and empty until they are set;
// calling an empty std::function would throw, so they are tested before use.
CWsRepeatedArcView::NameDialog CWsRepeatedArcView::s_nameDialog;
CWsRepeatedArcView::NameMethodDialog CWsRepeatedArcView::s_nameMethodDialog;

CWsRepeatedArcView::CWsRepeatedArcView(QWidget* parent) : CWsBaseView(parent) {
    InitColumns(QStringLiteral("繰り返し円弧"), QColor(220, 255, 220), Qt::black);
    QPalette pal = m_tree->palette();
    pal.setColor(QPalette::HighlightedText, QColor(255, 0, 0));
    m_tree->setPalette(pal);
    SetEntryCommand(
        ID_ARC_SET, [this] { OnSetOrClear(); }, [](QTreeWidgetItem* item) { return GetOverlay(item) == 1; });
    SetCommandHandler(ID_ARC_EDIT, [this] { OnEdit(); });
    // Without the library's dialogs or the view's stratum editor the command stays off.
    SetUpdateHandler(ID_ARC_EDIT, [this](CCmdUI* ui) {
        QTreeWidgetItem* item = m_tree->currentItem();
        if (!IsEntry(item)) {
            ui->Enable(false);
        } else if (FolderOf(item) == 3) {
            CDVKwinView* view = m_pFrame ? m_pFrame->GetActiveCaseView() : nullptr;
            // The case view is asked through its own command handling with a local CCmdUI. The
            // order in the condition matters: m_bEnabled says something only after OnCmdMsg has
            // run and returned true.
            CCmdUI viewUi(ID_EDIT_NOTPASS_STRATUM);
            ui->Enable(view && view->OnCmdMsg(ID_EDIT_NOTPASS_STRATUM, &viewUi) && viewUi.m_bEnabled);
        } else {
            ui->Enable(CRepeatList::HasSetDlg() && RepeatList());
        }
    });
    SetCommandHandler(ID_ARC_RENAME, [this] { OnRename(); });
    SetUpdateHandler(ID_ARC_RENAME, [this](CCmdUI* ui) {
        QTreeWidgetItem* item = m_tree->currentItem();
        // Strata are left out because their names are read from the topography on each fill, which
        // would replace a name given here.
        ui->Enable(static_cast<bool>(s_nameDialog) && IsEntry(item) && FolderOf(item) != 3);
    });
    SetCommandHandler(ID_ARC_DELETE, [this] { OnDelete(); });
    SetUpdateHandler(ID_ARC_DELETE, [this](CCmdUI* ui) {
        QTreeWidgetItem* item = m_tree->currentItem();
        ui->Enable(IsEntry(item) && FolderOf(item) != 3);
    });

    // Has to run after the base constructor, since the pure virtual DrawImage is not available
    // before this class is under construction.
    BuildSkeleton();
}

int CWsRepeatedArcView::FolderToKind(int folder) {
    // The position in this table is the folder number, so it has to keep the order in which
    // BuildSkeleton names the folders.
    static const int kinds[4] = {CArcSet::kindArc, CArcSet::kindPassLine, CArcSet::kindNotLine,
                                 CArcSet::kindStratum};
    return folder >= 0 && folder < 4 ? kinds[folder] : -1;
}

// Searches the table of FolderToKind, so the mapping exists in one place only. An unknown kind
// gives -1, which must not be passed on to AppendEntry, as that indexes m_pFolder unchecked.
int CWsRepeatedArcView::KindToFolder(int kind) {
    for (int folder = 0; folder < 4; ++folder)
        if (FolderToKind(folder) == kind)
            return folder;
    return -1;
}

void CWsRepeatedArcView::DrawImage(QPainter& p, int nImage) const {
    if (nImage >= kRangeImage && nImage < kRangeImage + 5) {
        // A grid of centres with the method number.
        p.setPen(QPen(QColor(0, 0, 160), 1));
        p.setBrush(QColor(200, 220, 255));
        p.drawRect(QRectF(1.5, 1.5, 17, 17));
        QFont font = p.font();
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        // Methods count from 0 in the code and from 1 on screen: image 4 shows "1" and image 8
        // shows "5".
        p.drawText(QRectF(1, 1, 18, 18), Qt::AlignCenter, QString::number(nImage - kRangeImage + 1));
    } else if (nImage == kPassLineImage || nImage == kNotLineImage) {
        const QColor color = nImage == kPassLineImage ? QColor(0, 150, 0) : QColor(200, 0, 0);
        p.setPen(QPen(color, 2));
        p.drawLine(QPointF(2, 15), QPointF(18, 5));
        // Both kinds share the slanted line; the second stroke crosses it out for a line the arcs
        // must not pass.
        if (nImage == kNotLineImage) {
            p.drawLine(QPointF(6, 4), QPointF(14, 16));
        }
    } else if (nImage == kStratumImage) {
        p.setPen(QPen(QColor(120, 80, 40), 1));
        p.setBrush(QBrush(QColor(170, 120, 70), Qt::BDiagPattern));
        p.drawRect(QRectF(1.5, 5.5, 17, 10));
    }
}

// ---------------------------------------------------------------------------------------------
// Building and filling

void CWsRepeatedArcView::DeleteAllItems() {
    // clear() deletes the items, so the pointers and counts go with them. The remembered expansion
    // in m_nExpand stays for the next fill.
    m_tree->clear();
    m_folders.clear();
    m_nCount.fill(0);
    m_pRoot = nullptr;
    m_pFolder.fill(nullptr);
}

void CWsRepeatedArcView::BuildSkeleton() {
    // Keeps OnFolderExpanded from recording changes that come from rebuilding and not from the
    // user.
    m_bBuilding = true;
    DeleteAllItems();
    m_pRoot = InsertItem(nullptr, m_nFolderClosed, QStringLiteral("繰り返し円弧"));
    m_folders.push_back(m_pRoot);
    const char* names[4] = {"中心範囲", "通過線", "不通過線", "不通過層"};
    for (int folder = 0; folder < 4; ++folder) {
        m_pFolder[folder] = InsertItem(m_pRoot, m_nFolderClosed, QString::fromUtf8(names[folder]));
        SetStateText(m_pFolder[folder], QStringLiteral("0"));
        m_folders.push_back(m_pFolder[folder]);
    }
    m_tree->setCurrentItem(m_pRoot);
    SetFolderExpanded(m_pRoot, true);
    m_bBuilding = false;
}

void CWsRepeatedArcView::FillTree(CConditionList* list, CCase* pCase, CArcCase* pArcCase) {
    BuildSkeleton();
    CRepeatList* repeat = pArcCase ? pArcCase->GetRepeatList() : nullptr;
    // With one of these missing, the four folders stay with count 0 and m_nExpand is not applied.
    if (!list || !pCase || !pArcCase || !repeat)
        return;
    // Each kind fills its own folder, so the order of this loop does not show in the tree.
    for (int kind : {CArcSet::kindArc, CArcSet::kindNotLine, CArcSet::kindPassLine}) {
        for (int j = 0; j < repeat->GetSize(kind); ++j) {
            const CArcSet* set = repeat->GetSettingObjectPtr(kind, j);
            // A missing setting still gets an entry, with an empty name. Skipping it would shift
            // the entries behind it, and their position is the index sent to the frame and used in
            // the repeat list.
            AppendEntry(KindToFolder(kind), set ? set->GetName() : QString(), SettingImage(set, kind),
                        pArcCase->IsActive(kind, j) != 0);
        }
    }
    // The strata of the case's active topography can be made non-passing.
    const auto* topo = dynamic_cast<const CSpTopograph*>(pCase->GetActiveShape(SHAPE_TOPOGRAPH, list));
    // Without an active topography, or with one that has no polygon array, there are no strata and
    // the repeat list receives an empty list of names.
    const CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
    const int nPolys = polys ? polys->GetSize() : 0;
    QStringList names;
    for (int k = 0; k < nPolys; ++k) {
        const auto* stratum = dynamic_cast<const CSpStratum*>(polys->GetAt(k));
        // An element that is not a stratum also keeps its place with an empty name, so that k, the
        // entry's position and the index given to IsActive agree.
        names << (stratum ? stratum->GetPropString(0) : QString());
        AppendEntry(KindToFolder(CArcSet::kindStratum), names.back(), kStratumImage,
                    pArcCase->IsActive(CArcSet::kindStratum, k) != 0);
    }
    // One name per polygon in array order, so the position of a name is the stratum index.
    repeat->SetTopographStratumNames(names);
    // Opens or closes the new folders as the user last had them; the flag keeps these changes from
    // being recorded again.
    m_bBuilding = true;
    for (int folder = 0; folder < 4; ++folder)
        SetFolderExpanded(m_pFolder[folder], m_nExpand[folder] == 2);
    m_bBuilding = false;
    m_tree->viewport()->update();
}

// Needs a folder from 0 to 3 in a built skeleton. Unlike the entries of the shape tree these have
// no check box; overlay and text alone carry the state, so they are set together.
QTreeWidgetItem* CWsRepeatedArcView::AppendEntry(int folder, const QString& name, int nImage, bool set) {
    QTreeWidgetItem* item = InsertItem(m_pFolder[folder], nImage, name);
    if (set)
        SetOverlay(item, 1);
    SetStateText(item, set ? kSet : kNotSet);
    ++m_nCount[folder];
    SetStateText(m_pFolder[folder], QString::number(m_nCount[folder]));
    return item;
}

void CWsRepeatedArcView::OnFolderExpanded(QTreeWidgetItem* item, bool expanded) {
    if (m_bBuilding)
        return;
    // The root is not in m_pFolder, so its expansion is not remembered.
    for (int folder = 0; folder < 4; ++folder)
        if (m_pFolder[folder] == item)
            m_nExpand[folder] = expanded ? 2 : 1;
}

QTreeWidgetItem* CWsRepeatedArcView::GetFolder(int folder) const {
    return folder >= 0 && folder < 4 ? m_pFolder[folder] : nullptr;
}

QTreeWidgetItem* CWsRepeatedArcView::GetEntry(int folder, int index) const {
    QTreeWidgetItem* parent = GetFolder(folder);
    // These folders hold entries only, no nested folders, so the child position can serve as the
    // index directly.
    return parent && index >= 0 && index < parent->childCount() ? parent->child(index) : nullptr;
}

// Gives the same number for a folder and for the entries in it, so IsEntry adds the IsFolder test.
// The root matches neither way and gives -1.
int CWsRepeatedArcView::FolderOf(QTreeWidgetItem* item) const {
    if (!item)
        return -1;
    for (int folder = 0; folder < 4; ++folder)
        if (m_pFolder[folder] == item || m_pFolder[folder] == item->parent())
            return folder;
    return -1;
}

bool CWsRepeatedArcView::IsEntry(QTreeWidgetItem* item) const {
    return item && !IsFolder(item) && FolderOf(item) >= 0;
}

// Looked up anew on each call, because the active case can change while the view lives. Null when
// there is no frame, no active case document or no arc case in it.
CRepeatList* CWsRepeatedArcView::RepeatList() const {
    const CDVKwinDoc* doc = m_pFrame ? m_pFrame->GetActiveCaseDoc() : nullptr;
    return doc && doc->GetArcCase() ? doc->GetArcCase()->GetRepeatList() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Adding

int CWsRepeatedArcView::AddCentreRange() {
    if (!s_nameMethodDialog)
        return -1;
    QString name;
    int method = 0;
    if (!m_pFolder[0] || !s_nameMethodDialog(name, method))
        return -1;
    MarkModified();
    // Kept for OnNewCentreRange, since the message that creates the range carries only the kind
    // and the method.
    m_strNewName = name;
    AppendEntry(0, name, kRangeImage + std::clamp(method, 0, 4), false);
    SetFolderExpanded(m_pFolder[0], true);
    m_tree->setFocus();
    return method;
}

void CWsRepeatedArcView::OnNewCentreRange() {
    const int method = AddCentreRange();
    if (method == -1)
        return;
    const LRESULT result = SendToFrame(UWM_ADD_ARCSET, CArcSet::kindArc, method);
    // The frame answers with the new setting as a pointer in the LRESULT; -1 and 0 mean there is
    // none, so they must be sorted out before the cast.
    if (result != -1 && result != 0) {
        reinterpret_cast<CArcSet*>(result)->SetName(m_strNewName);
        // The frame refilled the tree before the range had its name.
        if (QTreeWidgetItem* item = GetEntry(0, m_nCount[0] - 1))
            item->setText(0, m_strNewName);
    }
    // Sent even when the frame created nothing.
    if (m_pFrame)
        m_pFrame->OnCmdMsg(ID_INPUT_CHANGED, nullptr);
}

void CWsRepeatedArcView::OnNewLine(int kind) {
    const LRESULT result = SendToFrame(UWM_ADD_ARCSET, kind, 0);
    // A new no-pass line takes the default name of that data (the one its rename dialog proposes),
    // so that lists and reports never show it without one.
    if (kind == CArcSet::kindNotLine && result != -1 && result != 0) {
        const QString name = QStringLiteral("不通過線データ");
        reinterpret_cast<CArcSet*>(result)->SetName(name);
        const int folder = KindToFolder(kind);
        // The new line is the last in its folder: with a count of 3 after the refill it is entry
        // 2.
        if (QTreeWidgetItem* item = GetEntry(folder, m_nCount[folder] - 1))
            item->setText(0, name);
    }
    if (m_pFrame)
        m_pFrame->OnCmdMsg(ID_INPUT_CHANGED, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Mouse and commands

void CWsRepeatedArcView::SetOrClear(QTreeWidgetItem* item) {
    if (!IsEntry(item))
        return;
    const int folder = FolderOf(item);
    const int kind = FolderToKind(folder);
    const int index = GetSiblingIndex(item);
    if (folder == 0) {
        // One centre range at a time.
        for (int i = 0; i < m_pFolder[0]->childCount(); ++i) {
            QTreeWidgetItem* other = m_pFolder[0]->child(i);
            if (other != item) {
                SetOverlay(other, 0);
                SetStateText(other, kNotSet);
            }
        }
    }
    // Lines and strata toggle, and several can be set at once. A centre range is never cleared
    // this way: choosing the one already set goes to the other branch and activates it again. The
    // ranges cleared above get no deactivate message; the frame hears only of the new one.
    if (GetOverlay(item) == 1 && folder != 0) {
        SetOverlay(item, 0);
        SetStateText(item, kNotSet);
        SendToFrame(UWM_ARCSET_DEACTIVATE, kind, index);
    } else {
        SetOverlay(item, 1);
        SetStateText(item, kSet);
        SendToFrame(UWM_ARCSET_ACTIVATE, kind, index);
    }
    // The case's use of its settings is saved with the site.
    MarkModified();
}

void CWsRepeatedArcView::OnItemClick(QTreeWidgetItem* item, int flags) {
    // A click in the state column does nothing. Folders and empty space need no test here, as
    // SetOrClear returns for them.
    if (flags & (WSHT_ONITEMLABEL | WSHT_ONITEMICON | WSHT_ONITEMSTATEICON))
        SetOrClear(item);
}

void CWsRepeatedArcView::OnItemDoubleClick(QTreeWidgetItem* item, int flags) {
    if (!IsEntry(item))
        return;
    // For a line or stratum this is a toggle, so when a single click has just changed it the
    // earlier setting returns, while a centre range stays set. The dialog then opens for folders 0
    // to 2 only, and not from the state column.
    SetOrClear(item);
    if ((flags & (WSHT_ONITEMICON | WSHT_ONITEMLABEL)) && FolderOf(item) <= 2)
        ShowSetDlg(item);
}

void CWsRepeatedArcView::ShowSetDlg(QTreeWidgetItem* item) {
    CRepeatList* repeat = RepeatList();
    if (!repeat || !IsEntry(item) || FolderOf(item) > 2)
        return;
    CArcCase* arcCase = m_pFrame ? m_pFrame->GetActiveArcCase() : nullptr;
    // The dialog works on the setting itself, found by kind and index. Anything but IDOK leaves
    // the site unmodified and the views undrawn.
    if (repeat->ShowSetDlg(FolderToKind(FolderOf(item)), GetSiblingIndex(item), arcCase) != IDOK)
        return;
    MarkModified();
    if (m_pFrame)
        m_pFrame->RedrawAllViews();
}

void CWsRepeatedArcView::OnSetOrClear() {
    SetOrClear(m_tree->currentItem());
}

void CWsRepeatedArcView::OnEdit() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!IsEntry(item))
        return;
    const int folder = FolderOf(item);
    if (folder <= 2) {
        ShowSetDlg(item);
    } else if (CDVKwinView* view = m_pFrame ? m_pFrame->GetActiveCaseView() : nullptr) {
        // Strata have no dialog of their own; the same command whose state the update handler
        // queried is run in the case view.
        view->OnCmdMsg(ID_EDIT_NOTPASS_STRATUM, nullptr);
    }
}

void CWsRepeatedArcView::OnRename() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!IsEntry(item) || FolderOf(item) == 3 || !s_nameDialog)
        return;
    // The text in the tree is the proposal, so an entry without a name starts the dialog empty.
    QString name = item->text(0);
    if (!s_nameDialog(name))
        return;
    MarkModified();
    item->setText(0, name);
    m_tree->setFocus();
    // The repeat list gets the name by kind and index, which keeps it for the next fill; the item
    // text alone would be lost then.
    if (CRepeatList* repeat = RepeatList())
        repeat->RenameRepSet(FolderToKind(FolderOf(item)), GetSiblingIndex(item), name);
}

void CWsRepeatedArcView::OnDelete() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!IsEntry(item) || FolderOf(item) == 3)
        return;
    // A repeat list exists only when there is a frame, so m_pFrame can be used unchecked further
    // down.
    CRepeatList* repeat = RepeatList();
    if (!repeat)
        return;
    if (AfxMessageBox(QStringLiteral("削除してよろしいですか？"), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    MarkModified();
    // Kind and index are taken from the item first, as the refresh at the end concerns the tree
    // the item lives in.
    const int kind = FolderToKind(FolderOf(item));
    const int index = GetSiblingIndex(item);
    repeat->RemoveSetting(kind, index); // the setting is deleted here
    std::vector<CArcCase*> arcCases;
    m_pFrame->GetArcCaseList(&arcCases, 1);
    // Arc cases record what they use by kind and index, not by pointer, so the same index has to
    // be taken out of each one in the list. Otherwise the record would no longer match the repeat
    // list.
    for (CArcCase* arcCase : arcCases)
        if (arcCase)
            arcCase->Remove(kind, index);
    // Comes last, so the trees are filled from the repeat list and the arc cases after both have
    // dropped the setting.
    m_pFrame->RefreshWorkspaceTrees();
}

std::unique_ptr<QMenu> CWsRepeatedArcView::BuildContextMenuFor(QTreeWidgetItem* item) {
    const int folder = FolderOf(item);
    if (folder < 0)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    AddMenuEntry(menu.get(), ID_NEW_CENTER_RANGE, QStringLiteral("新規－中心範囲の設定..."));
    menu->addSeparator();
    AddMenuEntry(menu.get(), ID_ARC_SET, QStringLiteral("【設定】 にする"));
    AddMenuEntry(menu.get(), ID_ARC_EDIT, QStringLiteral("編集..."));
    AddMenuEntry(menu.get(), ID_ARC_RENAME, QStringLiteral("ﾃﾞｰﾀ名変更..."));
    menu->addSeparator();
    AddMenuEntry(menu.get(), ID_ARC_DELETE, QStringLiteral("削除"));
    // An action's data holds its command id, so new text and data turn this entry into the one for
    // another folder, without rebuilding the menu.
    QAction* first = menu->actions().first();
    if (folder == 1) {
        first->setText(QStringLiteral("新規－通過線"));
        first->setData(ID_NEW_PASS_LINE);
    } else if (folder == 2) {
        first->setText(QStringLiteral("新規－不通過線"));
        first->setData(ID_NEW_NOT_LINE);
    } else if (folder == 3) {
        // Strata cannot be created, renamed or deleted here, so SET and EDIT remain. Each 0 takes
        // out one of the two separators. The action in first is gone after this loop and must not
        // be used again.
        for (UINT id : std::initializer_list<UINT>{ID_NEW_CENTER_RANGE, 0, ID_ARC_DELETE, ID_ARC_RENAME, 0})
            RemoveMenuEntry(menu.get(), id);
    }
    if (IsFolder(item)) {
        // A folder offers only what creates a new setting. For the strata folder nothing is left
        // after both loops, and the result is an empty menu, not null.
        for (UINT id :
             std::initializer_list<UINT>{ID_ARC_SET, ID_ARC_EDIT, ID_ARC_RENAME, ID_ARC_DELETE, 0, 0})
            RemoveMenuEntry(menu.get(), id);
    }
    return menu;
}
