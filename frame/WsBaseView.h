// Common base of the two views of the workspace bar: a tree with two columns (name and state text)
// whose items carry an image, a check-box state image and an overlay mark, as the trees show them.
//
// State images: 0 none, 1 unchecked (hidden / not set), 2 checked (shown). The item state word
// keeps the state image in bits 12-15 (n << 12), as StateToIndex and StateToToggled read it.
// Overlay 1 marks an active shape or a set repeated-arc setting; 0 none.
// The view is also a command target for the commands of its context menu; commands it does not
// handle go to the main frame.
#pragma once

#include "CmdTarget.h"

#include <QtCore/QPoint>
#include <QtGui/QIcon>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class CMainFrame;
class QMenu;
class QPainter;

// Where a point lies on a tree item.
enum WsHitFlags {
    WSHT_NOWHERE = 0,
    WSHT_ONITEMSTATEICON = 0x01,
    WSHT_ONITEMICON = 0x02,
    WSHT_ONITEMLABEL = 0x04,
    WSHT_ONITEMRIGHT = 0x08, // right of the label (the state column)
};

// The tree control of a workspace view: reports the mouse to its view with the position.
class CWsTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CWsTreeCtrl(QWidget* parent = nullptr);
    // The item under a viewport point and where on it the point lies.
    QTreeWidgetItem* HitTest(QPoint pos, int* flags) const;
    // Rectangles of an item's parts in viewport coordinates (empty when the item has no such part).
    QRect StateIconRect(QTreeWidgetItem* item) const;
    QRect LabelRect(QTreeWidgetItem* item) const;
    QPoint LastMessagePos() const { return m_ptLast; }

    std::function<void(QPoint)> onClick; // left button released on the viewport
    std::function<void(QPoint)> onDoubleClick;
    std::function<void(QPoint, bool)> onContextMenu; // global point, from the keyboard

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRect PartRect(QTreeWidgetItem* item, int part) const;
    QPoint m_ptLast;
    bool m_bDoubleClick = false;
};

class CWsBaseView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CWsBaseView(QWidget* parent = nullptr);
    ~CWsBaseView() override;

    void SetFrame(CMainFrame* frame) { m_pFrame = frame; }
    CMainFrame* GetFrame() const { return m_pFrame; }
    CWsTreeCtrl* GetTree() const { return m_tree; }

    virtual void OnInitialUpdate();

    // New item at the end of parent (root when null) with image nImage; returns it.
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, int nImage, const QString& text);

    // Column 1 of an item.
    static void SetStateText(QTreeWidgetItem* item, const QString& text);
    static QString GetStateText(QTreeWidgetItem* item);
    void SetOverlay(QTreeWidgetItem* item, int overlay);
    static int GetOverlay(QTreeWidgetItem* item);
    void SetImage(QTreeWidgetItem* item, int nImage);
    static int GetImage(QTreeWidgetItem* item);
    // State image of an item: 0 none, 1 unchecked, 2 checked.
    static void SetStateImage(QTreeWidgetItem* item, int n);
    static int GetStateImage(QTreeWidgetItem* item);
    // The state word with the state image in bits 12-15.
    static UINT GetItemState(QTreeWidgetItem* item) { return static_cast<UINT>(GetStateImage(item)) << 12; }
    // 0 none, 1-3 state image 1-3, -1 anything else; StateToToggled exchanges 1 and 2.
    static int StateToIndex(UINT state);
    static int StateToToggled(UINT state);
    // Number of items before it under the same parent.
    static int GetSiblingIndex(QTreeWidgetItem* item);
    // The item under the last mouse position with its hit flags.
    QTreeWidgetItem* HitTestAtCursor(int* flags) const;

    // An entry (not a folder or the root) of the derived view's tree.
    virtual bool IsEntry(QTreeWidgetItem* item) const = 0;

    // The icon shown for an image index with an overlay (drawn by the derived view).
    QIcon ItemIcon(int nImage, int overlay) const;

    // Context-menu entries: removes the first entry with the command id (0 a separator).
    static void RemoveMenuEntry(QMenu* menu, UINT id);
    // Inserts a command entry at the top.
    static void InsertMenuEntryFirst(QMenu* menu, UINT id, const QString& text);
    static QAction* AddMenuEntry(QMenu* menu, UINT id, const QString& text);
    // Command ids of a menu's entries in order (0 for a separator).
    static std::vector<UINT> MenuIds(const QMenu* menu);
    // Gives each entry its state and routes its command to this view or else the frame.
    void ConnectMenu(QMenu* menu);
    // Runs a command of the context menu: this view's handler, else the frame's command chain.
    void RunMenuCommand(UINT id);

    // The context menu of an item (null: no menu); what the mouse and keyboard open.
    virtual std::unique_ptr<QMenu> BuildContextMenuFor(QTreeWidgetItem* item) = 0;
    // A left click or double click on an item at the given hit flags.
    virtual void OnItemClick(QTreeWidgetItem* item, int flags) = 0;
    virtual void OnItemDoubleClick(QTreeWidgetItem* item, int flags);

    // Message to the frame (0 without one).
    LRESULT SendToFrame(UINT message, WPARAM wParam, LPARAM lParam);
    void MarkModified();
    // Whether the active case of the frame is the input screen.
    bool IsActiveInputScreen() const;

protected:
    // The 20 x 20 image of an index: 0 closed folder, 1 open folder, others drawn by DrawImage.
    QPixmap ImagePixmap(int nImage) const;
    virtual void DrawImage(QPainter& p, int nImage) const = 0;
    // A folder expanded (true) or collapsed; the derived views remember it.
    virtual void OnFolderExpanded(QTreeWidgetItem* item, bool expanded);
    bool IsFolder(QTreeWidgetItem* item) const;
    void SetFolderExpanded(QTreeWidgetItem* item, bool expanded);
    void ShowContextMenu(QPoint globalPos, bool fromKeyboard);
    // Runs before the context menu of the selected item is built.
    virtual void OnContextMenuItem(QTreeWidgetItem* item);
    void resizeEvent(QResizeEvent* event) override;
    // Columns (title and "状態") and colours of the tree.
    void InitColumns(const QString& title, const QColor& background, const QColor& text);
    // A command on the selected entry: enabled on an entry, checked when check says so.
    void SetEntryCommand(UINT id, std::function<void()> run,
                         std::function<bool(QTreeWidgetItem*)> check = {});

    CWsTreeCtrl* m_tree = nullptr;
    CMainFrame* m_pFrame = nullptr;
    QColor m_textColor = Qt::black;
    int m_nFolderClosed = 0;
    int m_nFolderOpen = 1;
    std::vector<QTreeWidgetItem*> m_folders; // folder items of the derived view
};

// Folder images shared by the two views.
QPixmap WsFolderPixmap(bool open);
