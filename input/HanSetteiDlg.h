// The two editors of the slope-frame reference data. Both work on a private copy of a CHanSettei
// and a grid of ten rows.
//
// CHanSunpouDlg edits the standard frame cross-sections: width, height and effective height (mm,
// 1 to 9999, whole numbers) and a remark. CHanJuuryoDlg edits one table of unit weights: material
// name, kN/m³ (0.1 to 99.9) and tf/m³ (0.01 to 9.99).
//
// In edit mode OK writes the whole copy back into the source and "初期値に戻す" puts the factory
// values of the dialog's table into the copy. In pick mode the grid is read-only, the reset button is
// hidden, OK reads "代入" and takes the record of the active row as the chosen record; the source is
// left alone.
#pragma once

#include "HanSettei.h"

#include <QtWidgets/QDialog>

#include <functional>

class CSpreadSheet7;
class QPushButton;

// Runs one of the two editors modally (IDOK or IDCANCEL). Tests put a runner in place that drives
// the dialog without showing it.
std::function<int(QDialog*)>& HanDialogRunner();
int RunHanDialog(QDialog* dlg);

// What the two editors share: the copy, the grid, the reset and OK buttons and the pick mode.
class CHanBaseDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = CHanSettei::kCount;

    CSpreadSheet7* GetGrid() const { return m_pGrid; }
    QPushButton* GetResetButton() const { return m_pReset; }
    QPushButton* GetOkButton() const { return m_pOk; }
    const CHanSettei& GetCopy() const { return m_copy; }
    BOOL IsPickMode() const { return m_bPick; }

    // Copies the source, sets up and fills the grid; DoModal runs it first.
    void OnInitDialog();
    // "初期値に戻す": after the user's OK the copy's table gets the factory values.
    void OnReset();
    // Edit mode: the grid into the copy, the copy into the source. Pick mode: the active row is
    // chosen. Closes with IDOK.
    void OnOK();
    int DoModal();

protected:
    CHanBaseDlg(const QString& title, QWidget* parent);
    virtual void SetUpGrid() = 0;
    virtual void FillGrid() = 0;
    virtual void ReadGrid() = 0;
    virtual void Choose(int index) = 0;
    virtual void ResetCopy() = 0;
    virtual QString ResetQuestion() const = 0;

    CHanSettei* m_pSource = nullptr;
    CHanSettei m_copy;
    BOOL m_bPick = FALSE;
    CSpreadSheet7* m_pGrid;
    QPushButton* m_pReset;
    QPushButton* m_pOk;
};

class CHanSunpouDlg : public CHanBaseDlg {
    Q_OBJECT
public:
    explicit CHanSunpouDlg(QWidget* parent = nullptr);
    void SetData(CHanSettei* source, BOOL pick) {
        m_pSource = source;
        m_bPick = pick;
    }
    const CDataSunpou& GetChosen() const { return m_chosen; }

protected:
    void SetUpGrid() override;
    void FillGrid() override;
    void ReadGrid() override;
    void Choose(int index) override { m_chosen.Copy(m_copy.m_aSunpou[index]); }
    void ResetCopy() override { m_copy.SetDefaultSections(); }
    QString ResetQuestion() const override;

private:
    CDataSunpou m_chosen;
};

class CHanJuuryoDlg : public CHanBaseDlg {
    Q_OBJECT
public:
    explicit CHanJuuryoDlg(QWidget* parent = nullptr);
    void SetData(CHanSettei* source, int table, BOOL pick) {
        m_pSource = source;
        m_nTable = table == 1 ? 1 : 0;
        m_bPick = pick;
    }
    int GetTable() const { return m_nTable; }
    const CDataJuuryo& GetChosen() const { return m_chosen; }

protected:
    void SetUpGrid() override;
    void FillGrid() override;
    void ReadGrid() override;
    void Choose(int index) override { m_chosen.Copy(m_copy.m_aJuuryo[m_nTable][index]); }
    void ResetCopy() override { m_copy.SetDefaultWeights(m_nTable); }
    QString ResetQuestion() const override;

private:
    int m_nTable = 0;
    CDataJuuryo m_chosen;
};
