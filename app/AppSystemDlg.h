// "現場新規作成時の計算条件": edits the calculation defaults of the system settings record. Works
// on the caller's record directly and puts the copy taken at opening back on Cancel.
#pragma once

#include "AppSystemData.h"

#include <QtWidgets/QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAppSystemDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 365 };

    // The unit texts follow the unit system in force when the dialog opens.
    explicit CAppSystemDlg(CAppSystemData* pData, QWidget* parent = nullptr);

    int DoModal();

    // The dialog's steps, callable without exec().
    void OnInitDialog();
    void OnDefault(); // "初期状態に戻す"
    bool OnOK();      // false: a message was shown and the dialog stays
    void OnCancel();

    // The gal values of the list, in their order.
    static QStringList GalUnitTexts();

    // Controls, for the dialog's users and tests.
    QLineEdit* m_pEditGanmaW;
    QLabel* m_pLabelUnit;
    QLabel* m_pLabelHMax;
    QRadioButton* m_pRadioNU0Keep;
    QRadioButton* m_pRadioNU0Zero;
    QRadioButton* m_pRadioFitKeep;
    QRadioButton* m_pRadioFitToG;
    QRadioButton* m_pRadioHMax;
    QRadioButton* m_pRadioHMean;
    QComboBox* m_pComboGal;
    QCheckBox* m_pCheckKyMinusTo0;
    QLabel* m_pLabelFit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void ShowRecord();
    // The numeric edit's value; an empty or unreadable edit reads as -1.
    double GanmaWValue() const;

    CAppSystemData* m_pData;
    CAppSystemData m_backup;
    QPushButton* m_pOK;
};
