// Tab "円弧すべり" of the workspace bar: the site's repeated-arc settings (centre ranges, pass
// lines, no-pass lines) and the strata of the case's active topography that can be made
// non-passing, each with its state in the case's arc settings ("【設定】" set, "【未設定】" not).
// A click sets or clears a setting, the context menu adds, edits, renames and deletes settings; a
// double click and "編集..." open the setting's dialog (CRepeatList::ShowSetDlg).
//
// Folder index and setting kind of the arc settings differ:
//   folder 0 "中心範囲" = kind 0 centre range, 1 "通過線" = kind 3 pass line,
//   2 "不通過線" = kind 1 no-pass line, 3 "不通過層" = kind 2 non-passing stratum.
#pragma once

#include "WsBaseView.h"

#include <array>
#include <functional>

class CConditionList;
class CCase;
class CArcCase;
class CRepeatList;

class CWsRepeatedArcView : public CWsBaseView {
    Q_OBJECT
public:
    // Name dialog (name on entry and exit; true on OK).
    using NameDialog = std::function<bool(QString& name)>;
    // Name-and-method dialog of a new centre range (method 0-4 of giving centre range and radius).
    using NameMethodDialog = std::function<bool(QString& name, int& method)>;

    explicit CWsRepeatedArcView(QWidget* parent = nullptr);

    static void SetNameDialog(NameDialog dialog) { s_nameDialog = std::move(dialog); }
    static void SetNameMethodDialog(NameMethodDialog dialog) { s_nameMethodDialog = std::move(dialog); }
    static bool HasNameMethodDialog() { return static_cast<bool>(s_nameMethodDialog); }

    static int FolderToKind(int folder);
    static int KindToFolder(int kind);

    void BuildSkeleton();
    // No items at all (no case window open).
    void DeleteAllItems();
    void FillTree(CConditionList* list, CCase* pCase, CArcCase* pArcCase);

    // New centre range from the name-and-method dialog: the method, or -1 when cancelled.
    int AddCentreRange();
    // The frame's add commands: new centre range, pass line (kind 3), no-pass line (kind 1).
    void OnNewCentreRange();
    void OnNewLine(int kind);

    QTreeWidgetItem* GetRoot() const { return m_pRoot; }
    QTreeWidgetItem* GetFolder(int folder) const;
    QTreeWidgetItem* GetEntry(int folder, int index) const;
    int GetEntryCount(int folder) const { return folder >= 0 && folder < 4 ? m_nCount[folder] : 0; }
    // Folder index of an entry or folder, -1 for the root and for nothing.
    int FolderOf(QTreeWidgetItem* item) const;
    bool IsEntry(QTreeWidgetItem* item) const override;

    std::unique_ptr<QMenu> BuildContextMenuFor(QTreeWidgetItem* item) override;
    void OnItemClick(QTreeWidgetItem* item, int flags) override;
    void OnItemDoubleClick(QTreeWidgetItem* item, int flags) override;

    // Commands of the view.
    void OnSetOrClear();
    void OnEdit();
    void OnRename();
    void OnDelete();

protected:
    void DrawImage(QPainter& p, int nImage) const override;
    void OnFolderExpanded(QTreeWidgetItem* item, bool expanded) override;

private:
    QTreeWidgetItem* AppendEntry(int folder, const QString& name, int nImage, bool set);
    void SetOrClear(QTreeWidgetItem* item);
    // The setting dialog of an entry of folders 0-2; on OK the site is modified and the views redrawn.
    void ShowSetDlg(QTreeWidgetItem* item);
    CRepeatList* RepeatList() const;

    static NameDialog s_nameDialog;
    static NameMethodDialog s_nameMethodDialog;

    QTreeWidgetItem* m_pRoot = nullptr;
    std::array<QTreeWidgetItem*, 4> m_pFolder{};
    std::array<int, 4> m_nCount{};
    std::array<int, 4> m_nExpand{2, 2, 2, 2};
    bool m_bBuilding = false;
    QString m_strNewName; // name of the centre range being added
};
