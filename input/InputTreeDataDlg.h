// The name dialogs of new data made from the workspace trees.
//
// CInputTreeDataDlg asks for the name of a new shape (case-composition tree) or of a new setting of
// the repeated arcs, and for a new name when one is renamed. CInputTreeDataDlg2 asks for the name of
// a new centre range and for how its circles are given (method 0 centre range + radius, 1 centre
// range + depth, 2 centre range + one passing point, 3 two passing points + radius, 4 centre range +
// passing range).
#pragma once

#include <QtWidgets/QDialog>

class QLineEdit;
class QRadioButton;

class CInputTreeDataDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDC_NAME = 1539 };

    explicit CInputTreeDataDlg(QWidget* parent = nullptr);

    void SetName(const QString& name);
    // The default name of a new item of a tree (0 composition, 1 repeated arcs) and kind; any other
    // pair keeps the name.
    void SetDefaultName(int tree, int kind);
    QString GetName() const { return m_strName; }
    int DoModal();
    QLineEdit* GetEdit() const { return m_pEdit; }

    // OK takes the edited text.
    void accept() override;

private:
    QString m_strName;
    QLineEdit* m_pEdit;
};

class CInputTreeDataDlg2 : public QDialog {
    Q_OBJECT
public:
    enum { IDC_NAME = 1183, kMethods = 5 };

    explicit CInputTreeDataDlg2(QWidget* parent = nullptr);

    // Selects method 0 and proposes "中心範囲 n" with n the number of centre ranges of the site + 1.
    void OnInitDialog();
    int DoModal();
    QString GetName() const { return m_strName; }
    int GetMethod() const { return m_nMethod; }
    QLineEdit* GetEdit() const { return m_pEdit; }
    QRadioButton* GetMethodButton(int method) const;

    void accept() override;

private:
    QString m_strName;
    int m_nMethod = -1;
    QLineEdit* m_pEdit;
    QRadioButton* m_pMethods[kMethods] = {};
};

// Puts the name dialogs into the hooks of the workspace trees.
void InstallTreeNameDialogs();
