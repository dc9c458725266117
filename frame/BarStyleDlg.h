// Dialog that switches the toolbars and the docking bars between the standard look and a custom
// look (flat buttons, grippers, gripper buttons), and toolbars between fixed and dynamic size.
// It works on three words of the caller: the fixed word (0x2 fixed, 0x4 dynamic), the toolbar
// word and the docking-bar word (extended bar-style bits 0x100-0x800); OK writes them back.
#pragma once

#include <QtWidgets/QDialog>

#include <map>

class QAbstractButton;
class QPushButton;

class CBarStyleDlg : public QDialog {
    Q_OBJECT
public:
    CBarStyleDlg(int* fixedWord, int* toolbarWord, int* barWord, QWidget* parent = nullptr);

    // The control with a dialog id (IDC_TB_..., IDC_CB_...), or null.
    QAbstractButton* Control(int id) const;
    QPushButton* OkButton() const { return m_pOk; }

    void OnInitDialog();
    // Handlers of the radios and checks: each reads the controls first.
    void OnControl(int id);
    // Writes the caller's words from the controls and closes with OK.
    void OnOK();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReadControls();
    void ShowChecks();
    void Enable(int id, bool on);

    int* m_pFixedWord;
    int* m_pToolbarWord;
    int* m_pBarWord;
    int m_nFixedWord;
    int m_nToolbarWord;
    int m_nBarWord;
    int m_bTbFlat = 0, m_bTbGripper = 0, m_bTbClose = 0, m_bTbFixed = 0;
    int m_bCbFlat = 0, m_bCbGripper = 0, m_bCbClose = 0, m_bCbMaximize = 0;
    bool m_bTbCustom = true;
    bool m_bCbCustom = true;
    std::map<int, QAbstractButton*> m_controls;
    QPushButton* m_pOk = nullptr;
};
