/*
 * Gives the workspace views a two-column tree with shared handling of icons, marks, clicks and
 * context menus. The tree stores the position of each mouse event and calls back; the view
 * hit-tests that position and hands the entry to its click handlers. Image number, overlay and
 * state image live in data roles of column 0, and the icon is drawn again when image or overlay
 * changes. Menu commands are offered to the view's own handlers first and reach the frame only
 * when the view does not know them.
 */
#include "WsBaseView.h"

#include "DVKwinDoc.h"
#include "MainFrm.h"
#include "Messages.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

namespace {

// Roles on column 0. Qt::UserRole itself is not used here.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kOverlayRole = Qt::UserRole + 2;
constexpr int kStateImageRole = Qt::UserRole + 3;
constexpr int kImageSize = 20;

// The active / set mark: a small red diamond in the lower left corner.
void DrawOverlayMark(QPainter& p) {
    // The diamond covers x 0 to 10 and y 10 to 20, so it meets the lower left corner only while
    // kImageSize is 20.
    QPainterPath path;
    path.moveTo(0, 15);
    path.lineTo(5, 10);
    path.lineTo(10, 15);
    path.lineTo(5, 20);
    path.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(220, 0, 0));
    p.drawPath(path);
}

} // namespace

QPixmap WsFolderPixmap(bool open) {
    QPixmap pm(kImageSize, kImageSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(150, 110, 0));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(2.5, 5.5, 14, 11));
    p.drawRect(QRectF(2.5, 3.5, 6, 2));
    if (open) {
        QPolygonF flap({QPointF(5.5, 8.5), QPointF(19.5, 8.5), QPointF(16.5, 16.5), QPointF(2.5, 16.5)});
        p.setBrush(QColor(255, 230, 140));
        p.drawPolygon(flap);
    }
    return pm;
}

// ---------------------------------------------------------------------------------------------
// CWsTreeCtrl

CWsTreeCtrl::CWsTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setIconSize(QSize(kImageSize, kImageSize));
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
}

// Asks the style where it lays out the checkbox (part 0), the icon (part 1) or the text (any other
// part). The option has to carry the same features as the drawn item, because a checkbox or an
// icon moves the text to the right.
QRect CWsTreeCtrl::PartRect(QTreeWidgetItem* item, int part) const {
    if (!item)
        return {};
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    const QModelIndex index = indexFromItem(item, 0);
    opt.rect = visualRect(index);
    opt.index = index;
    opt.text = item->text(0);
    opt.features = QStyleOptionViewItem::HasDisplay;
    // The check state is valid only after SetStateImage with a number other than 0.
    if (item->data(0, Qt::CheckStateRole).isValid()) {
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        opt.checkState = item->checkState(0);
    }
    if (!item->icon(0).isNull()) {
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.icon = item->icon(0);
        opt.decorationSize = iconSize();
    }
    const QStyle::SubElement element = part == 0   ? QStyle::SE_ItemViewItemCheckIndicator
                                       : part == 1 ? QStyle::SE_ItemViewItemDecoration
                                                   : QStyle::SE_ItemViewItemText;
    // A part the item lacks yields an empty rectangle, which contains no point, so HitTest cannot
    // report it.
    if (part == 0 && !(opt.features & QStyleOptionViewItem::HasCheckIndicator))
        return {};
    if (part == 1 && !(opt.features & QStyleOptionViewItem::HasDecoration))
        return {};
    return style()->subElementRect(element, &opt, this);
}

QRect CWsTreeCtrl::StateIconRect(QTreeWidgetItem* item) const {
    return PartRect(item, 0);
}
QRect CWsTreeCtrl::LabelRect(QTreeWidgetItem* item) const {
    return PartRect(item, 2);
}

// Tests checkbox, icon and label in that order. The label reaches from the left edge of the text
// to the end of column 0, so the blank space after a short text counts as label too. Other columns
// count as right of the item. When nothing is hit the result is null and flags, if given, receives
// WSHT_NOWHERE.
QTreeWidgetItem* CWsTreeCtrl::HitTest(QPoint pos, int* flags) const {
    int f = WSHT_NOWHERE;
    QTreeWidgetItem* item = itemAt(pos);
    if (item) {
        if (PartRect(item, 0).contains(pos))
            f = WSHT_ONITEMSTATEICON;
        else if (PartRect(item, 1).contains(pos))
            f = WSHT_ONITEMICON;
        else if (columnAt(pos.x()) == 0 && pos.x() >= PartRect(item, 2).left())
            f = WSHT_ONITEMLABEL;
        else if (columnAt(pos.x()) >= 1 || columnAt(pos.x()) < 0)
            f = WSHT_ONITEMRIGHT;
        if (f == WSHT_NOWHERE)
            item = nullptr; // the indentation or the expand button
    }
    if (flags)
        *flags = f;
    return item;
}

void CWsTreeCtrl::mousePressEvent(QMouseEvent* event) {
    m_ptLast = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // A right click selects the entry under the cursor.
        if (QTreeWidgetItem* item = itemAt(m_ptLast))
            setCurrentItem(item);
        // The base class does not see right presses. The context menu works on the current item,
        // so the selection has to move here; a press on empty space leaves the former item
        // current.
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CWsTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_ptLast = event->position().toPoint();
    // The base class goes first, so its own handling of the release is finished when onClick runs.
    QTreeWidget::mouseReleaseEvent(event);
    // The release that ends a double click is no click of its own.
    const bool afterDouble = m_bDoubleClick;
    m_bDoubleClick = false;
    if (event->button() == Qt::LeftButton && onClick && !afterDouble)
        onClick(m_ptLast);
}

void CWsTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    m_ptLast = event->position().toPoint();
    QTreeWidget::mouseDoubleClickEvent(event); // folders open and close as in any tree
    // A left double click arrives as press, release, double click, release. The first release runs
    // onClick, this event runs onDoubleClick, and the flag keeps the last release from running
    // onClick again.
    m_bDoubleClick = event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick(m_ptLast);
}

void CWsTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    // Item positions are counted from the viewport, which excludes the header. A menu opened by
    // key leaves the last mouse position alone and appears near the tree's upper left corner.
    if (!keyboard)
        m_ptLast = viewport()->mapFromGlobal(event->globalPos());
    if (onContextMenu)
        onContextMenu(keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos(), keyboard);
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// CWsBaseView

CWsBaseView::CWsBaseView(QWidget* parent) : QWidget(parent) {
    m_tree = new CWsTreeCtrl(this);
    m_tree->setObjectName(QStringLiteral("WsTree_200"));
    m_tree->onClick = [this](QPoint pos) {
        int flags = 0;
        // HitTest gives null for the indentation and the expand button, so clicks there never
        // reach the handlers.
        if (QTreeWidgetItem* item = m_tree->HitTest(pos, &flags))
            OnItemClick(item, flags);
    };
    m_tree->onDoubleClick = [this](QPoint pos) {
        int flags = 0;
        if (QTreeWidgetItem* item = m_tree->HitTest(pos, &flags))
            OnItemDoubleClick(item, flags);
    };
    m_tree->onContextMenu = [this](QPoint pos, bool keyboard) { ShowContextMenu(pos, keyboard); };
    // Fires for the user's clicks as well as for setExpanded calls, so the folder picture follows
    // both.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (IsFolder(item)) {
            SetImage(item, m_nFolderOpen);
            OnFolderExpanded(item, true);
        }
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (IsFolder(item)) {
            SetImage(item, m_nFolderClosed);
            OnFolderExpanded(item, false);
        }
    });
}

CWsBaseView::~CWsBaseView() = default;

void CWsBaseView::InitColumns(const QString& title, const QColor& background, const QColor& text) {
    m_tree->setHeaderLabels({title, QStringLiteral("状態")});
    m_tree->setColumnWidth(0, 150);
    m_tree->setColumnWidth(1, 60);
    m_tree->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    QPalette pal = m_tree->palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Text, text);
    m_tree->setPalette(pal);
    // InsertItem copies this colour into each new item; entries inserted before this call keep the
    // earlier one.
    m_textColor = text;
    QFont font = m_tree->font();
    font.setPixelSize(12);
    m_tree->setFont(font);
    // The width of 60 set above is only a start, since the state column now takes up the remaining
    // width.
    m_tree->header()->setStretchLastSection(true);
}

void CWsBaseView::SetEntryCommand(UINT id, std::function<void()> run,
                                  std::function<bool(QTreeWidgetItem*)> check) {
    SetCommandHandler(id, std::move(run));
    // The handler reads the current item each time it runs, so the command's state follows the
    // selection.
    SetUpdateHandler(id, [this, check = std::move(check)](CCmdUI* ui) {
        QTreeWidgetItem* item = m_tree->currentItem();
        ui->Enable(IsEntry(item));
        // Without a check function the mark is left untouched. The function is called only for
        // items that IsEntry accepts.
        if (check)
            ui->SetCheck(IsEntry(item) && check(item) ? 1 : 0);
    });
}

void CWsBaseView::OnInitialUpdate() {
    m_tree->setFocus();
}

void CWsBaseView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_tree->resize(size());
}

QTreeWidgetItem* CWsBaseView::InsertItem(QTreeWidgetItem* parent, int nImage, const QString& text) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, text);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setForeground(0, m_textColor);
    item->setForeground(1, m_textColor);
    // ItemIsUserCheckable is left out on purpose of the click path: Qt does not toggle the
    // checkbox itself, and a click on it arrives as WSHT_ONITEMSTATEICON.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(0, kOverlayRole, 0);
    item->setData(0, kStateImageRole, 0);
    SetImage(item, nImage);
    return item;
}

void CWsBaseView::SetStateText(QTreeWidgetItem* item, const QString& text) {
    if (item)
        item->setText(1, text);
}

QString CWsBaseView::GetStateText(QTreeWidgetItem* item) {
    return item ? item->text(1) : QString();
}

QPixmap CWsBaseView::ImagePixmap(int nImage) const {
    // The two folder numbers are drawn here; every other number goes to DrawImage on a transparent
    // pixmap.
    if (nImage == m_nFolderClosed || nImage == m_nFolderOpen)
        return WsFolderPixmap(nImage == m_nFolderOpen);
    QPixmap pm(kImageSize, kImageSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    DrawImage(p, nImage);
    return pm;
}

QIcon CWsBaseView::ItemIcon(int nImage, int overlay) const {
    QPixmap pm = ImagePixmap(nImage);
    if (overlay == 1) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        DrawOverlayMark(p);
    }
    return QIcon(pm);
}

void CWsBaseView::SetOverlay(QTreeWidgetItem* item, int overlay) {
    if (!item)
        return;
    // Only the low four bits are kept, so 0x11 is stored as 1. ItemIcon draws the mark for 1
    // alone; other values are stored but leave the icon plain.
    item->setData(0, kOverlayRole, overlay & 0xF);
    item->setIcon(0, ItemIcon(GetImage(item), overlay & 0xF));
}

int CWsBaseView::GetOverlay(QTreeWidgetItem* item) {
    return item ? item->data(0, kOverlayRole).toInt() & 0xF : 0;
}

void CWsBaseView::SetImage(QTreeWidgetItem* item, int nImage) {
    if (!item)
        return;
    item->setData(0, kImageRole, nImage);
    // The stored overlay is drawn again with the new image, so a change of picture does not lose
    // the mark.
    item->setIcon(0, ItemIcon(nImage, GetOverlay(item)));
}

int CWsBaseView::GetImage(QTreeWidgetItem* item) {
    // A null item gives -1, while an item without a stored number gives 0.
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void CWsBaseView::SetStateImage(QTreeWidgetItem* item, int n) {
    if (!item)
        return;
    item->setData(0, kStateImageRole, n);
    // 0 removes the check state and with it the checkbox. 2 shows it ticked and any other number
    // unticked, but GetStateImage still returns the exact number from its role.
    if (n == 0)
        item->setData(0, Qt::CheckStateRole, QVariant());
    else
        item->setCheckState(0, n == 2 ? Qt::Checked : Qt::Unchecked);
}

int CWsBaseView::GetStateImage(QTreeWidgetItem* item) {
    return item ? item->data(0, kStateImageRole).toInt() : 0;
}

int CWsBaseView::StateToIndex(UINT state) {
    // The number sits in bits 12 to 15: 0x2000 gives 2, and lower bits do not matter. From 0x4000
    // up the result is -1.
    switch (state & 0xF000) {
    case 0:
        return 0;
    case 1u << 12:
        return 1;
    case 2u << 12:
        return 2;
    case 3u << 12:
        return 3;
    default:
        return -1;
    }
}

int CWsBaseView::StateToToggled(UINT state) {
    const int n = StateToIndex(state);
    // Swaps 1 and 2, so 0x1000 gives 2 and 0x2000 gives 1. 0, 3 and -1 come back unchanged.
    return n == 1 ? 2 : n == 2 ? 1 : n;
}

// Counts among the parent's children, or among the top-level items when there is no parent. A null
// item, or one in no tree, gives -1.
int CWsBaseView::GetSiblingIndex(QTreeWidgetItem* item) {
    if (!item)
        return -1;
    if (QTreeWidgetItem* parent = item->parent())
        return parent->indexOfChild(item);
    return item->treeWidget() ? item->treeWidget()->indexOfTopLevelItem(item) : -1;
}

QTreeWidgetItem* CWsBaseView::HitTestAtCursor(int* flags) const {
    // Uses the position stored by the tree's last mouse event, not where the cursor is now.
    return m_tree->HitTest(m_tree->LastMessagePos(), flags);
}

bool CWsBaseView::IsFolder(QTreeWidgetItem* item) const {
    // Membership in m_folders decides, not whether the item has children.
    return item && std::find(m_folders.begin(), m_folders.end(), item) != m_folders.end();
}

void CWsBaseView::SetFolderExpanded(QTreeWidgetItem* item, bool expanded) {
    if (!item)
        return;
    item->setExpanded(expanded);
    // Set directly as well, because no signal comes when the item is already in the wanted state
    // or is not listed in m_folders.
    SetImage(item, expanded ? m_nFolderOpen : m_nFolderClosed);
}

void CWsBaseView::OnFolderExpanded(QTreeWidgetItem*, bool) {}

void CWsBaseView::OnItemDoubleClick(QTreeWidgetItem*, int) {}

// --- context menus ---

QAction* CWsBaseView::AddMenuEntry(QMenu* menu, UINT id, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

void CWsBaseView::RemoveMenuEntry(QMenu* menu, UINT id) {
    for (QAction* action : menu->actions()) {
        // Separators count as 0, as in MenuIds, so id 0 removes the first separator. Only the
        // first match goes; actions() returns a copy of the list, so changing the menu inside the
        // loop is possible.
        const UINT entry = action->isSeparator() ? 0 : action->data().toUInt();
        if (entry == id) {
            menu->removeAction(action);
            delete action;
            return;
        }
    }
}

void CWsBaseView::InsertMenuEntryFirst(QMenu* menu, UINT id, const QString& text) {
    auto* action = new QAction(text, menu);
    action->setData(id);
    // In an empty menu there is nothing to insert before, and a null position appends the action.
    menu->insertAction(menu->actions().isEmpty() ? nullptr : menu->actions().first(), action);
}

std::vector<UINT> CWsBaseView::MenuIds(const QMenu* menu) {
    std::vector<UINT> ids;
    for (const QAction* action : menu->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toUInt());
    return ids;
}

void CWsBaseView::ConnectMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const UINT id = action->data().toUInt();
        CCmdUI ui(id);
        // With a CCmdUI the call asks for the command's state; RunMenuCommand passes null to run
        // it. If the view has no answer the frame supplies the state, and without a frame the
        // entry is disabled.
        if (!OnCmdMsg(id, &ui)) {
            if (m_pFrame)
                ui = m_pFrame->CommandState(id);
            else
                ui.m_bEnabled = false;
        }
        action->setEnabled(ui.m_bEnabled);
        // An entry becomes checkable only when it has to show a tick.
        if (ui.m_nCheck) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
    }
}

void CWsBaseView::RunMenuCommand(UINT id) {
    CCmdUI ui(id);
    // The state is asked again at the moment of the click. A command the view knows but has
    // disabled ends here and is not passed on to the frame.
    if (OnCmdMsg(id, &ui)) {
        if (ui.m_bEnabled)
            OnCmdMsg(id, nullptr);
        return;
    }
    if (m_pFrame)
        m_pFrame->ExecuteCommand(id);
}

void CWsBaseView::OnContextMenuItem(QTreeWidgetItem*) {}

void CWsBaseView::ShowContextMenu(QPoint globalPos, bool) {
    OnContextMenuItem(m_tree->currentItem());
    // The current item is read again after the hook, which may have changed it. exec returns only
    // when the menu has closed, so the menu and its actions live long enough for the chosen
    // command to run.
    std::unique_ptr<QMenu> menu = BuildContextMenuFor(m_tree->currentItem());
    if (!menu || menu->actions().isEmpty())
        return;
    ConnectMenu(menu.get());
    menu->exec(globalPos);
}

// --- the frame ---

LRESULT CWsBaseView::SendToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a frame the result is 0, which a caller cannot tell from a 0 returned by the frame.
    return m_pFrame ? SendMessage(m_pFrame, message, wParam, lParam) : 0;
}

void CWsBaseView::MarkModified() {
    SendToFrame(UWM_SET_MODIFIED, 1, 0);
}

bool CWsBaseView::IsActiveInputScreen() const {
    // Without a frame or an active case document the answer is false.
    const CDVKwinDoc* doc = m_pFrame ? m_pFrame->GetActiveCaseDoc() : nullptr;
    return doc && doc->IsInputScreen();
}
