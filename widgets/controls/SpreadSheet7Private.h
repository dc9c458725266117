// The parts inside CSpreadSheet7: the item view, the cell delegate (editors and the painting of
// check boxes, combos and buttons) and the selection model that asks before the current cell moves.
#pragma once

#include <QtCore/QItemSelectionModel>
#include <QtCore/QPersistentModelIndex>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>

class CSpreadSheet7;

// Item data roles of a cell.
enum SpreadRole {
    RoleType = Qt::UserRole + 1,
    RoleLock,
    RoleDecimals,
    RoleMin,
    RoleMax,
    RoleChoices,
    RoleChoiceIndex,
    RoleButtonColor,
    RoleValue, // number cells: the double, invalid when empty
    RoleMaxLength,
    RoleCaption, // check boxes: the text beside the box
};

class CSpreadSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    CSpreadSelectionModel(QAbstractItemModel* model, CSpreadSheet7* sheet);
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    bool m_bMoveRefused = false;

private:
    CSpreadSheet7* m_pSheet;
};

class CSpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CSpreadDelegate(CSpreadSheet7* sheet, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    QWidget* OpenEditor() const { return m_pEditor; }
    QPersistentModelIndex EditorIndex() const { return m_editorIndex; }
    QPersistentModelIndex m_pressedButton; // button cell drawn pressed

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CSpreadSheet7* m_pSheet;
    mutable QWidget* m_pEditor = nullptr;
    mutable QPersistentModelIndex m_editorIndex;
};

class CSpreadView : public QTableWidget {
    Q_OBJECT
public:
    explicit CSpreadView(CSpreadSheet7* sheet);
    // Commits and closes an open cell editor.
    void CommitEditor();
    // Moves the current cell as the user's key would (Tab, Backtab, Up, Down, Left, Right).
    void MoveByKey(int key);
    using QTableWidget::indexFromItem;
    using QTableWidget::itemFromIndex;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Typed characters edit the current cell; they never jump to a cell with matching text.
    void keyboardSearch(const QString&) override {}

private:
    CSpreadSheet7* m_pSheet;
    QPersistentModelIndex m_pressIndex;
};
