// The case-order dialog: the calculation cases in their order, the composition of the selected case
// and a preview of its section; the buttons move the selected case up or down. On OK (with a changed
// order) it gives, for every former index, the new position, and the selected row.
// Everything is reachable without running it: SelectRow, MoveUp, MoveDown and OnOK.
#pragma once

#include "ViewInf.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <vector>

class CCase;
class CConditionList;
class CSpreadSheet7;
class QPushButton;

class CCaseReplacementDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 361, IDC_DOWN = 1025, IDC_UP = 1026 };

    explicit CCaseReplacementDlg(QWidget* parent = nullptr);
    ~CCaseReplacementDlg() override;

    // The calculation cases in their present order and the site's condition list.
    void SetData(const std::vector<CCase*>& cases, CConditionList* pList);
    // The view transform of the active view, copied in by the caller before the dialog runs.
    ViewInf m_viewInf;

    void InitDialog();
    int exec() override;

    // 0-based row.
    void SelectRow(int row);
    int GetSelectedRowIndex() const { return m_nSel; }
    void MoveUp();
    void MoveDown();
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    // Ends the dialog: cancelled when nothing moved. True when it ended with OK.
    bool OnOK();

    // Results after OK: new position of the case at every former index; the selected row (1-based).
    const std::vector<int>& GetNewPositions() const { return m_aNewPos; }
    int GetSelectedRow() const { return m_nSelectedRow; }

    // The rows as shown now (former indices), for the caller and tests.
    const std::vector<int>& GetRowOrder() const { return m_aIndex; }
    CSpreadSheet7* UpperGrid() const { return m_pUpper; }
    CSpreadSheet7* LowerGrid() const { return m_pLower; }
    QPushButton* UpButton() const { return m_pUp; }
    QPushButton* DownButton() const { return m_pDown; }
    // Draws the selected case's section fitted into the given device size.
    void DrawPreview(QPainter* painter, const QSize& size);

protected:
    // Escape does nothing here; Enter on the OK button neither.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRow(int row);
    void Swap(int a, int b);
    void UpdateSelection();

    CConditionList* m_pList = nullptr;
    // Per row: former index, name, calculation kind text, case.
    std::vector<int> m_aIndex;
    std::vector<QString> m_aName;
    std::vector<QString> m_aKind;
    std::vector<CCase*> m_aCase;
    int m_nSel = 0;
    bool m_bInit = false;
    std::vector<int> m_aNewPos;
    int m_nSelectedRow = 0;

    CSpreadSheet7* m_pUpper = nullptr;
    CSpreadSheet7* m_pLower = nullptr;
    QWidget* m_pPreview = nullptr;
    QPushButton* m_pUp = nullptr;
    QPushButton* m_pDown = nullptr;
    QPushButton* m_pOk = nullptr;
};
