// The pages of the embankment check list share this base: the item grid with the user's answers
// (one row per item of the page, the chosen answer white and the others grey), the four small grid
// operations and the show/store rhythm (a page shown shows its data, a page hidden stores it).
#pragma once

#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <initializer_list>

class CMoridokouCheckDataSet;
class CSpreadSheet7;
class QCheckBox;
class QLabel;

class CKentouSheetBase : public QWidget {
    Q_OBJECT
public:
    explicit CKentouSheetBase(int dialogId, QWidget* parent = nullptr);

    void SetDataSet(CMoridokouCheckDataSet* set) { m_pDataSet = set; }
    CMoridokouCheckDataSet* GetDataSet() const { return m_pDataSet; }
    int GetDialogId() const { return m_nIDD; }

    // Fills the item grid from the data set (nothing with a null grid).
    virtual void ShowData(CSpreadSheet7* itemGrid);
    virtual void StoreData(CSpreadSheet7* itemGrid);
    virtual int GetPageId() const { return -1; }
    virtual void Layout() {}
    // The registered-text category of the active condition cell, -1 for none.
    virtual int GetComboCategory() const { return -1; }
    // Builds the page's controls once the data set is known.
    virtual void OnInitDialog() {}

    // A click in the item grid: columns 2-4 of an item row choose that answer; any other click is
    // ignored. The importance is recomputed and the page shown again.
    void SelectAnswer(CSpreadSheet7* itemGrid, int column, int row);
    // The item grid's click event.
    virtual void OnClickItemGrid(int column, int row) { SelectAnswer(m_pItemGrid, column, row); }

    static void SetCellChoices(CSpreadSheet7* grid, int column, int row, const QStringList& choices);
    static void SetCellText(CSpreadSheet7* grid, int column, int row, const QString& text);
    static QString GetCellText(CSpreadSheet7* grid, int column, int row);
    // White and unlocked when enabled, grey and locked when not.
    static void SetBlockEnabled(CSpreadSheet7* grid, int column, int row, int endColumn, int endRow,
                                bool enabled);

    // Dialog units of the page's layout in pixels.
    static QRect Dlu(int x, int y, int cx, int cy);

    CSpreadSheet7* m_pItemGrid = nullptr;  // 1411
    CSpreadSheet7* m_pCondGrid = nullptr;  // 1412
    CSpreadSheet7* m_pJudgeGrid = nullptr; // 1413
    QCheckBox* m_pCheck = nullptr;         // 1218
    int m_nCheck = 0;

protected:
    // Controls shared by the check pages.
    QLabel* AddTitle(const QString& text, QRect dlu);
    QLabel* AddNote(const QString& text, QRect dlu);
    // A grid of cols × rows without headers; column weights share its width, rows share its height.
    CSpreadSheet7* AddGrid(QRect dlu, int cols, int rows, std::initializer_list<int> weights);
    // The item grid: headings in row 1, one row per item below.
    void AddItemGrid(QRect dlu, int itemRows);
    QCheckBox* AddCheckBox(const QString& text, QRect dlu);
    // Fixed text of a heading cell (locked).
    static void SetFixed(CSpreadSheet7* grid, int column, int row, const QString& text);
    // Data exchange of the check box: from the control (save) or to it.
    virtual void UpdateData(bool save);

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    CMoridokouCheckDataSet* m_pDataSet = nullptr;

private:
    int m_nIDD;
};
