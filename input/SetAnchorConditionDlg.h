// "PELTROリンク設定": registers the path of the outside anchor-design program, or removes it.
#pragma once

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class CSetAnchorConditionDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 541 };

    explicit CSetAnchorConditionDlg(QWidget* parent = nullptr);

    int DoModal();

    // The dialog's steps, callable without exec().
    void OnInitDialog();
    void OnSelect();                           // "選択": asks for the file, then ApplyChosenPath
    void ApplyChosenPath(const QString& path); // the checks of a chosen program
    void OnUnlink();                           // "リンク解除"
    bool OnOK();                               // false: the program runs, the dialog stays

    QString GetShownPath() const;

    int m_bChanged = 0;
    QLineEdit* m_pPath;

protected:
private:
    QPushButton* m_pOK;
};
