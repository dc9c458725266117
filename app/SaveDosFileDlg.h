// "DVK dx形式の設定": before an MS-DOS export, the stratum that becomes the format's lower layer and
// the unit weights (tf/m3) of the upper and lower layer (-1.0: not entered).
#pragma once

#include <QtWidgets/QDialog>

class CConditionList;
class CStratumProp;
class QComboBox;
class QLineEdit;

class CSaveDosFileDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 266 };

    explicit CSaveDosFileDlg(QWidget* parent = nullptr);

    // The site's condition list; before OnInitDialog.
    void SetData(CConditionList* list) { m_pList = list; }
    int DoModal();

    // The dialog's steps, callable without exec().
    void OnInitDialog();
    void OnSelChange(int index); // combo entry 0: no lower layer
    void FillEdits();
    bool OnOK(); // false: a weight is missing, the dialog stays

    // As the export's option dialog: IDOK or IDCANCEL.
    static int Run(CConditionList& list, CStratumProp*& lowerLayer, double& gammaUpper, double& gammaLower);

    CStratumProp* m_pLowerProp = nullptr;
    double m_dGammaUpper = -1.0;
    double m_dGammaLower = -1.0;
    QComboBox* m_pCombo;
    QLineEdit* m_pUpper;
    QLineEdit* m_pLower;

private:
    CConditionList* m_pList = nullptr;
};
