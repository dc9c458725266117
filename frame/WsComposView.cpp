/*
 * Shows the shapes of a site as a tree of folders by shape kind and turns clicks and menu commands
 * on the entries into messages for the main frame. A shape is addressed by its kind, found from
 * the folder its entry hangs in, and by its position there, so entries have to follow the order of
 * the condition list. FillTree drops the whole tree, rebuilds the folders through
 * BuildTreeSkeleton and appends the entries again; item pointers do not outlive it. Check box,
 * overlay and state text of an entry describe one state and have to change together. Folder
 * expansion is kept apart from the items and survives a refill.
 */
#include "WsComposView.h"

#include "Case.h"
#include "ConditionList.h"
#include "MainFrm.h"
#include "Messages.h"
#include "Shape.h"
#include "resource.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

namespace {

// This text is also read back: the click and show handlers compare an entry's state text with it
// to keep an active shape from being hidden.
const QString kActive = QStringLiteral("【ｱｸﾃｨﾌﾞ】");
const QString kShown = QStringLiteral("【表示】");
const QString kHidden = QStringLiteral("【非表示】");

// Images: 0 closed folder, 1 open folder, 2-3 spare, 4-8 kinds 0-4, 9 borings.
constexpr int kKindImage = 4;
constexpr int kBoringImage = 9;

// Kind 3, for example, gets image 4 + 3 = 7; borings are tested for by name and get image 9.
int KindImage(int kind) {
    return kind == SHAPE_BORING ? kBoringImage : kKindImage + kind;
}

} // namespace

// Shared by all views of this class and empty until SetNameDialog is called. Calling an empty
// std::function throws, so each use tests it first.
CWsComposView::NameDialog CWsComposView::s_nameDialog;

CWsComposView::CWsComposView(QWidget* parent) : CWsBaseView(parent) {
    InitColumns(QStringLiteral("構成要素"), QColor(220, 220, 255), QColor(0, 0, 255));
    SetEntryCommand(
        ID_TREE_SHOW, [this] { OnShowShape(); },
        [](QTreeWidgetItem* item) { return GetStateImage(item) == 2; });
    SetEntryCommand(ID_TREE_DELETE, [this] { OnDeleteShape(); });
    SetEntryCommand(
        ID_TREE_ACTIVE, [this] { OnActivateShape(); },
        [](QTreeWidgetItem* item) { return GetOverlay(item) == 1; });
    SetCommandHandler(ID_TREE_RENAME, [this] { OnRenameShape(); });
    // The name dialog belongs to the input editing; without it the command stays off.
    SetUpdateHandler(ID_TREE_RENAME,
                     [this](CCmdUI* ui) { ui->Enable(HasNameDialog() && IsEntry(m_tree->currentItem())); });

    // Built here and not in the base constructor, because DrawImage is pure virtual there and
    // cannot be reached until this class is under construction.
    BuildTreeSkeleton(true);
}

void CWsComposView::DrawImage(QPainter& p, int nImage) const {
    // An index without a case paints nothing, which covers the spare images 2 and 3.
    switch (nImage) {
    case kKindImage + SHAPE_TOPOGRAPH: // ground line over soil
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 150, 100));
        p.drawPolygon(QPolygonF({QPointF(1, 18), QPointF(1, 12), QPointF(8, 12), QPointF(14, 5),
                                 QPointF(19, 5), QPointF(19, 18)}));
        p.setPen(QPen(QColor(100, 60, 20), 2));
        p.drawPolyline(QPolygonF({QPointF(1, 12), QPointF(8, 12), QPointF(14, 5), QPointF(19, 5)}));
        break;
    case kKindImage + SHAPE_STRATUMLINE:
        p.setPen(QPen(QColor(120, 80, 40), 2, Qt::DashLine));
        p.drawLine(QPointF(1, 13), QPointF(19, 9));
        break;
    case kKindImage + SHAPE_WATERLEVEL:
        p.setPen(QPen(QColor(0, 90, 255), 2));
        p.drawLine(QPointF(1, 11), QPointF(19, 11));
        p.setBrush(QColor(0, 90, 255));
        p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(13, 4), QPointF(10, 9)}));
        break;
    case kKindImage + SHAPE_SLIDEFACE:
        p.setPen(QPen(QColor(220, 0, 0), 2));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // From 200 degrees over 140 degrees gives the lower bow of the ellipse, whose deepest
        // point is at x 10, y 16; the ends run out of the image at both sides.
        p.drawArc(QRectF(-4, -14, 28, 30), 200 * 16, 140 * 16);
        break;
    case kKindImage + SHAPE_OVERLOAD:
        p.setPen(QPen(QColor(0, 130, 0), 2));
        for (int x : {5, 10, 15}) {
            p.drawLine(QPointF(x, 2), QPointF(x, 14));
            p.drawLine(QPointF(x - 3, 11), QPointF(x, 15));
            p.drawLine(QPointF(x + 3, 11), QPointF(x, 15));
        }
        p.drawLine(QPointF(1, 18), QPointF(19, 18));
        break;
    case kBoringImage:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(250, 230, 120));
        p.drawRect(QRectF(7.5, 1.5, 5, 6));
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(7.5, 7.5, 5, 11));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Building and filling

void CWsComposView::DeleteAllItems() {
    // clear() deletes the items, so every pointer kept to one is reset along with it. m_nExpand is
    // left alone, because FillTree applies it to the new folders.
    m_tree->clear();
    m_folders.clear();
    m_nCount.fill(0);
    m_pRoot = nullptr;
    m_pFolder.fill(nullptr);
}

void CWsComposView::BuildTreeSkeleton(bool bNewSite) {
    // While this is set, OnFolderExpanded ignores what happens to the folders, so rebuilding does
    // not overwrite the remembered expansion.
    m_bBuilding = true;
    DeleteAllItems();
    m_bNewSite = bNewSite;

    m_pRoot = InsertItem(nullptr, m_nFolderClosed, QStringLiteral("構成"));
    // Stratum lines and borings get folders at the top level; the other four kinds hang under the
    // root.
    m_pFolder[SHAPE_STRATUMLINE] = InsertItem(nullptr, m_nFolderClosed, QStringLiteral("地層線"));
    m_pFolder[SHAPE_BORING] = InsertItem(nullptr, m_nFolderClosed, QStringLiteral("ボーリング"));
    m_pFolder[SHAPE_TOPOGRAPH] = InsertItem(m_pRoot, m_nFolderClosed, QStringLiteral("地形"));
    m_pFolder[SHAPE_SLIDEFACE] = InsertItem(m_pRoot, m_nFolderClosed, QStringLiteral("すべり面"));
    m_pFolder[SHAPE_WATERLEVEL] = InsertItem(m_pRoot, m_nFolderClosed, QStringLiteral("水位"));
    m_pFolder[SHAPE_OVERLOAD] = InsertItem(m_pRoot, m_nFolderClosed, QStringLiteral("荷重"));
    m_folders.push_back(m_pRoot);
    for (QTreeWidgetItem* folder : m_pFolder) {
        SetStateText(folder, QStringLiteral("0"));
        m_folders.push_back(folder);
    }
    if (bNewSite) {
        // The placeholder of the new site's topography; its stratum lines go under it.
        AppendEntry(SHAPE_TOPOGRAPH, QStringLiteral("現地形"), 2, false);
        // From here on the stratum line kind means this nested folder. The top-level one created
        // above stays in the tree, but KindOf gives -1 for it. The topography folder now has two
        // children, one entry and one folder, while its count reads 1.
        m_pFolder[SHAPE_STRATUMLINE] =
            InsertItem(m_pFolder[SHAPE_TOPOGRAPH], m_nFolderClosed, QStringLiteral("地層線"));
        SetStateText(m_pFolder[SHAPE_STRATUMLINE], QStringLiteral("0"));
        m_folders.push_back(m_pFolder[SHAPE_STRATUMLINE]);
    }
    m_tree->setCurrentItem(m_pRoot);
    SetFolderExpanded(m_pRoot, true);
    m_bBuilding = false;
}

// Without a list or a case the tree ends as folders with count 0. A nonzero bInputScreen leaves
// out the active marks, so entries then read only shown or hidden.
void CWsComposView::FillTree(CConditionList* list, CCase* pCase, int bInputScreen) {
    BuildTreeSkeleton(false);
    if (list && pCase) {
        for (int kind = 0; kind < SHAPE_KIND_COUNT; ++kind) {
            for (int i = 0; i < list->GetShapeSize(kind); ++i) {
                const CShape* shape = list->GetShape(kind, i);
                if (!shape)
                    continue;
                // Stratum lines have no check box and no active mark. State image 0 also makes
                // ToggleShown pass over them, and the hide message goes out without asking the
                // case for their visibility.
                if (kind == SHAPE_STRATUMLINE) {
                    AppendEntry(kind, shape->GetName(), 0, false);
                    SendToFrame(UWM_HIDE_SHAPE, kind, i);
                    continue;
                }
                const bool shown = pCase->IsVisible(kind, i) != 0;
                const bool active = !bInputScreen && kind != SHAPE_BORING && pCase->IsActive(kind, i) != 0;
                AppendEntry(kind, shape->GetName(), shown ? 2 : 1, active);
                // The messages act on the active case: a fill for another case copies its visibility.
                SendToFrame(shown ? UWM_SHOW_SHAPE : UWM_HIDE_SHAPE, kind, i);
            }
        }
        m_tree->viewport()->update();
    }
    // The folders were created anew, so the remembered expansion is put back; the flag keeps this
    // from being recorded as a change by the user.
    m_bBuilding = true;
    for (int kind = 0; kind < SHAPE_KIND_COUNT; ++kind)
        SetFolderExpanded(m_pFolder[kind], m_nExpand[kind] == 2);
    m_bBuilding = false;
    // The selection follows the editable shape of the list. This runs last, since the entry has to
    // exist before it can become the current item.
    if (list)
        SelectShapeItem(list->GetEditableType(), list->GetEditableIndex(list->GetEditableType()));
}

// Needs a kind from 0 to 5 and a built skeleton, because the folder is used unchecked. Check box
// and overlay are set before SetEntryText, which derives the text from them. A third entry raises
// the count to 3 and its folder then reads "3".
QTreeWidgetItem* CWsComposView::AppendEntry(int kind, const QString& name, int stateImage, bool active) {
    QTreeWidgetItem* item = InsertItem(m_pFolder[kind], KindImage(kind), name);
    SetStateImage(item, stateImage);
    if (active)
        SetOverlay(item, 1);
    ++m_nCount[kind];
    SetStateText(m_pFolder[kind], QString::number(m_nCount[kind]));
    SetEntryText(item);
    return item;
}

// Active takes precedence over the check box: an entry with state image 2 and overlay 1 reads as
// active, and once the overlay is cleared the same entry reads as shown.
void CWsComposView::SetEntryText(QTreeWidgetItem* item) {
    if (GetOverlay(item) == 1)
        SetStateText(item, kActive);
    else
        SetStateText(item, GetStateImage(item) == 1 ? kHidden : kShown);
}

// Does nothing for a kind out of range or after DeleteAllItems, when the folders are null. An
// empty name is asked for in the dialog; without a dialog or on cancel no entry is added, but the
// folder stays selected.
void CWsComposView::InsertNewShapeItem(int kind, const QString& name, int state, int active) {
    if (kind < 0 || kind >= SHAPE_KIND_COUNT)
        return;
    QTreeWidgetItem* folder = m_pFolder[kind];
    if (!folder)
        return;
    m_tree->setCurrentItem(folder);
    QString text = name;
    if (text.isEmpty()) {
        if (!s_nameDialog || !s_nameDialog(text))
            return;
        // Only a name entered by the user marks the site modified here; an entry added with a
        // given name does not.
        MarkModified();
    }
    // Stratum lines get 0; for the other kinds any nonzero state gives 2, shown, and zero gives 1,
    // hidden.
    const int stateImage = kind == SHAPE_STRATUMLINE ? 0 : state ? 2 : 1;
    QTreeWidgetItem* item =
        AppendEntry(kind, text, stateImage, kind != SHAPE_STRATUMLINE && kind != SHAPE_BORING && active);
    SetFolderExpanded(folder, true);
    // AppendEntry has already counted the new entry, so with a count of 3 the new shape has index
    // 2.
    SendToFrame(UWM_SET_EDITABLE, kind, m_nCount[kind] - 1);
    m_tree->setCurrentItem(item);
    m_tree->setFocus();
}

// A negative index stands for the first entry. An index past the end, such as 5 in a folder of
// three, leaves the current item as it is, but the tree still takes the focus.
void CWsComposView::SelectShapeItem(int kind, int index) {
    if (kind < 0 || kind >= SHAPE_KIND_COUNT)
        return;
    const std::vector<QTreeWidgetItem*> entries = Entries(kind);
    const int i = index < 0 ? 0 : index;
    if (i < static_cast<int>(entries.size()))
        m_tree->setCurrentItem(entries[static_cast<size_t>(i)]);
    m_tree->setFocus();
}

// Changes only the text in the tree, not the name of the shape itself; OnRenameShape does both. A
// missing entry returns before the site is marked modified.
void CWsComposView::RenameShapeItem(const QString& name, int kind, int index) {
    QTreeWidgetItem* item = GetEntry(kind, index);
    if (!item)
        return;
    item->setText(0, name);
    m_tree->viewport()->update();
    MarkModified();
}

void CWsComposView::OnFolderExpanded(QTreeWidgetItem* item, bool expanded) {
    if (m_bBuilding)
        return;
    // The root has no slot in m_pFolder, so opening or closing it is not remembered.
    for (int kind = 0; kind < SHAPE_KIND_COUNT; ++kind)
        if (m_pFolder[kind] == item)
            m_nExpand[kind] = expanded ? 2 : 1;
}

// ---------------------------------------------------------------------------------------------
// Items

QTreeWidgetItem* CWsComposView::GetFolder(int kind) const {
    if (kind == -1)
        return m_pRoot;
    return kind >= 0 && kind < SHAPE_KIND_COUNT ? m_pFolder[kind] : nullptr;
}

// Folders among the children are skipped, because on a new site the stratum line folder hangs
// beside the topography entry. GetFolder returns the root for -1, hence the separate test for
// negative kinds.
std::vector<QTreeWidgetItem*> CWsComposView::Entries(int kind) const {
    std::vector<QTreeWidgetItem*> out;
    QTreeWidgetItem* folder = GetFolder(kind);
    if (!folder || kind < 0)
        return out;
    for (int i = 0; i < folder->childCount(); ++i)
        if (!IsFolder(folder->child(i)))
            out.push_back(folder->child(i));
    return out;
}

QTreeWidgetItem* CWsComposView::GetEntry(int kind, int index) const {
    const std::vector<QTreeWidgetItem*> entries = Entries(kind);
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(index)]
                                                                  : nullptr;
}

bool CWsComposView::IsEntry(QTreeWidgetItem* item) const {
    return item && !IsFolder(item) && KindOf(item->parent()) >= 0;
}

// An entry takes the kind of its parent and a kind folder its own, so callers that need an entry
// test IsEntry as well.
int CWsComposView::KindOf(QTreeWidgetItem* item) const {
    if (!item)
        return -1;
    QTreeWidgetItem* folder = IsFolder(item) ? item : item->parent();
    for (int kind = 0; kind < SHAPE_KIND_COUNT; ++kind)
        if (m_pFolder[kind] == folder)
            return kind;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Mouse and commands

void CWsComposView::ToggleShown(QTreeWidgetItem* item) {
    // A checked item has the state word 0x2000 and toggles to 1, hidden; an unchecked one has
    // 0x1000 and toggles to 2, shown. Any other result means there is no check box to toggle.
    const int n = StateToToggled(GetItemState(item));
    if (n != 1 && n != 2)
        return;
    SetStateImage(item, n);
    SetEntryText(item);
    SendToFrame(n == 1 ? UWM_HIDE_SHAPE : UWM_SHOW_SHAPE, KindOf(item), GetSiblingIndex(item));
    // The case's use of its shapes is saved with the site.
    MarkModified();
}

void CWsComposView::OnItemClick(QTreeWidgetItem* item, int flags) {
    if (!IsEntry(item))
        return;
    const int kind = KindOf(item);
    if (flags & WSHT_ONITEMSTATEICON) {
        // Outside the input screen the check box responds only for borings.
        if (!IsActiveInputScreen() && kind != SHAPE_BORING)
            return;
        // An active shape has to stay visible; it must be deactivated before it can be hidden.
        if (GetStateText(item) == kActive)
            return;
        ToggleShown(item);
    } else if ((flags & (WSHT_ONITEMLABEL | WSHT_ONITEMICON | WSHT_ONITEMRIGHT)) && kind <= SHAPE_OVERLOAD) {
        // Borings come after SHAPE_OVERLOAD in the kind order, so a click on one does not make it
        // the editable shape.
        SendToFrame(UWM_SET_EDITABLE, kind, GetSiblingIndex(item));
    }
}

void CWsComposView::OnShowShape() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (IsEntry(item) && GetStateText(item) != kActive)
        ToggleShown(item);
}

void CWsComposView::OnDeleteShape() {
    QTreeWidgetItem* item = m_tree->currentItem();
    // Only a request: the entry stays in the tree and the counts stay unchanged in this method.
    if (IsEntry(item))
        SendToFrame(UWM_DELETE_SHAPE, KindOf(item), GetSiblingIndex(item));
}

void CWsComposView::OnActivateShape() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!IsEntry(item))
        return;
    const int kind = KindOf(item);
    const int index = GetSiblingIndex(item);
    // For these kinds one shape at a time is active, so the others lose their mark first. That
    // happens in the tree alone, without a message for them. Activating a stratum line or an
    // overload leaves the marks of its neighbours.
    if (kind != SHAPE_STRATUMLINE && kind != SHAPE_OVERLOAD) {
        for (QTreeWidgetItem* other : Entries(kind)) {
            if (other == item)
                continue;
            SetOverlay(other, 0);
            SetEntryText(other);
        }
    }
    // The check box is not touched here, so a deactivated entry that was shown goes back to the
    // shown text.
    if (GetOverlay(item) == 1) {
        SetOverlay(item, 0);
        SetEntryText(item);
        SendToFrame(UWM_DEACTIVATE_SHAPE, kind, index);
    } else {
        // Being active implies being shown: the box is checked even if the shape was hidden, and
        // the show message goes out before the activate message.
        SetStateImage(item, 2);
        SetOverlay(item, 1);
        SetEntryText(item);
        SendToFrame(UWM_SHOW_SHAPE, kind, index);
        SendToFrame(UWM_ACTIVATE_SHAPE, kind, index);
    }
}

void CWsComposView::OnRenameShape() {
    QTreeWidgetItem* item = m_tree->currentItem();
    CConditionList* list = GetFrame() ? GetFrame()->Site().pConditionList : nullptr;
    if (!IsEntry(item) || !list || !s_nameDialog)
        return;
    const int kind = KindOf(item);
    const int index = GetSiblingIndex(item);
    CShape* shape = list->GetShape(kind, index);
    if (!shape)
        return;
    // The dialog edits this copy in place, so a cancel leaves the shape as it was.
    QString name = shape->GetName();
    if (!s_nameDialog(name))
        return;
    shape->SetName(name);
    list->CorrectShapeName(shape);
    // Read back from the shape, not taken from the dialog, so the tree shows the name as it stands
    // after CorrectShapeName.
    item->setText(0, shape->GetName());
    m_tree->viewport()->update();
    MarkModified();
    SendToFrame(UWM_SET_EDITABLE, kind, index);
}

void CWsComposView::OnContextMenuItem(QTreeWidgetItem* item) {
    // The entry becomes the editable shape before its menu is built, so the frame already knows it
    // when a command is chosen.
    if (IsEntry(item))
        SendToFrame(UWM_SET_EDITABLE, KindOf(item), GetSiblingIndex(item));
}

std::unique_ptr<QMenu> CWsComposView::BuildContextMenuFor(QTreeWidgetItem* item) {
    const int kind = KindOf(item);
    if (kind < 0)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    menu->addSeparator();
    AddMenuEntry(menu.get(), ID_TREE_SHOW, QStringLiteral("表示"));
    menu->addSeparator();
    AddMenuEntry(menu.get(), ID_INPUT_SLOPE, QStringLiteral("勾配入力..."));
    AddMenuEntry(menu.get(), ID_TREE_DELETE, QStringLiteral("削除"));
    // Two calls, because each removes only the first separator it finds. SHOW, SLOPE and DELETE
    // remain, without separators.
    if (!IsActiveInputScreen()) {
        RemoveMenuEntry(menu.get(), 0);
        RemoveMenuEntry(menu.get(), 0);
    }
    struct Rule {
        UINT id;
        const char* text;
        // Removed from the menus of entries and folders alike; onFolder is then removed on top of
        // it for a folder.
        std::vector<UINT> onEntry;
        std::vector<UINT> onFolder;
    };
    // Indexed by shape kind, so the rows have to follow the order of the SHAPE_ constants. A 0
    // removes one separator. Example on the input screen: a stratum line starts with NEW, 0, SHOW,
    // 0, SLOPE, DELETE; onEntry leaves NEW, 0, DELETE, and for the folder onFolder leaves just
    // NEW.
    static const Rule rules[6] = {
        {ID_NEW_TOPOGRAPH, "新規作成－地形", {}, {ID_TREE_SHOW, ID_TREE_DELETE, 0}},
        {ID_NEW_STRATUM_LINE, "新規作成－地層線", {ID_INPUT_SLOPE, ID_TREE_SHOW, 0}, {ID_TREE_DELETE, 0}},
        {ID_NEW_WATER_LEVEL, "新規作成－水位", {ID_INPUT_SLOPE}, {ID_TREE_SHOW, ID_TREE_DELETE, 0, 0}},
        {ID_NEW_SLIDE_FACE, "新規作成－すべり面", {ID_INPUT_SLOPE}, {ID_TREE_SHOW, ID_TREE_DELETE, 0, 0}},
        {ID_NEW_OVERLOAD, "新規作成－荷重", {ID_INPUT_SLOPE}, {ID_TREE_SHOW, ID_TREE_DELETE, 0, 0}},
        {ID_INPUT_BORING, "ボーリング入力", {}, {ID_TREE_SHOW, ID_TREE_DELETE, 0}},
    };
    const Rule& rule = rules[kind];
    InsertMenuEntryFirst(menu.get(), rule.id, QString::fromUtf8(rule.text));
    // On the input screen this leaves the input command, a separator and SHOW; elsewhere only the
    // input command is left.
    if (kind == SHAPE_BORING) {
        // Borings keep only their input command and what precedes the last three entries.
        for (int i = 0; i < 3 && !menu->actions().isEmpty(); ++i) {
            // removeAction only detaches the action from the menu, so it is deleted separately.
            QAction* last = menu->actions().last();
            menu->removeAction(last);
            delete last;
        }
    }
    for (UINT id : rule.onEntry)
        RemoveMenuEntry(menu.get(), id);
    if (IsFolder(item))
        for (UINT id : rule.onFolder)
            RemoveMenuEntry(menu.get(), id);
    return menu;
}
