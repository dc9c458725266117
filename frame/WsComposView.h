// Tab "構成要素" of the workspace bar: every shape of the site grouped by shape kind, with its state
// in the case the tree was filled for ("【ｱｸﾃｨﾌﾞ】" active, "【表示】" shown, "【非表示】" hidden).
// The check boxes show and hide shapes, a click makes a shape the editable one, the context menu
// creates and deletes shapes. Every change goes to the main frame as a window message; the tree
// holds only items.
#pragma once

#include "WsBaseView.h"

#include <array>
#include <functional>

class CConditionList;
class CCase;

class CWsComposView : public CWsBaseView {
    Q_OBJECT
public:
    // The name dialog of new and renamed shapes: shows name, true on OK with the entered name.
    using NameDialog = std::function<bool(QString& name)>;

    explicit CWsComposView(QWidget* parent = nullptr);

    static void SetNameDialog(NameDialog dialog) { s_nameDialog = std::move(dialog); }
    static bool HasNameDialog() { return static_cast<bool>(s_nameDialog); }

    void BuildTreeSkeleton(bool bNewSite);
    // No items at all (no case window open).
    void DeleteAllItems();
    void FillTree(CConditionList* list, CCase* pCase, int bInputScreen);
    void InsertNewShapeItem(int kind, const QString& name, int state, int active);
    void SelectShapeItem(int kind, int index);
    void RenameShapeItem(const QString& name, int kind, int index);

    // Folder of a kind 0-5; the root "構成" for -1.
    QTreeWidgetItem* GetFolder(int kind) const;
    // Entry index of a kind (null when missing).
    QTreeWidgetItem* GetEntry(int kind, int index) const;
    int GetEntryCount(int kind) const { return kind >= 0 && kind < 6 ? m_nCount[kind] : 0; }
    // Kind of an entry or kind folder, -1 for the root and for nothing.
    int KindOf(QTreeWidgetItem* item) const;
    bool IsEntry(QTreeWidgetItem* item) const override;
    bool IsNewSiteSkeleton() const { return m_bNewSite; }

    std::unique_ptr<QMenu> BuildContextMenuFor(QTreeWidgetItem* item) override;
    void OnItemClick(QTreeWidgetItem* item, int flags) override;

    // Commands of the view.
    void OnShowShape();
    void OnDeleteShape();
    void OnActivateShape();
    void OnRenameShape();

protected:
    void DrawImage(QPainter& p, int nImage) const override;
    void OnFolderExpanded(QTreeWidgetItem* item, bool expanded) override;
    void OnContextMenuItem(QTreeWidgetItem* item) override;

private:
    QTreeWidgetItem* AppendEntry(int kind, const QString& name, int stateImage, bool active);
    void SetEntryText(QTreeWidgetItem* item);
    // Check box toggled by the user: texts, message to the frame, site modified.
    void ToggleShown(QTreeWidgetItem* item);
    std::vector<QTreeWidgetItem*> Entries(int kind) const;

    static NameDialog s_nameDialog;

    QTreeWidgetItem* m_pRoot = nullptr;
    std::array<QTreeWidgetItem*, 6> m_pFolder{};
    std::array<int, 6> m_nCount{};
    std::array<int, 6> m_nExpand{2, 2, 2, 2, 2, 2}; // 2 expanded, 1 collapsed
    bool m_bNewSite = false;
    bool m_bBuilding = false;
};
