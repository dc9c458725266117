// CInputNewDataDlg: the site settings of the condition list: site name, survey-line name, remarks,
// the drawing's coordinate range (X and Y from-to in metres, stored as min and max) and how the
// slope direction is decided (0 automatic, 1 rising to the right, 2 rising to the left). The
// widths of the ranges are shown as |to - from|. OK refuses a missing coordinate; a changed text or
// range marks the site modified. Everything is reachable without running it: InitDialog fills it,
// OnOK checks and stores.
#pragma once

#include <QtWidgets/QDialog>

class CConditionList;
class CZ_Edit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CInputNewDataDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 177,
        IDC_X_FROM = 1291,
        IDC_X_TO = 1092,
        IDC_Y_FROM = 1094,
        IDC_Y_TO = 1095,
        IDC_X_WIDTH = 1270,
        IDC_Y_WIDTH = 1271,
        IDC_SITE_NAME = 1312,
        IDC_LINE_NAME = 1293,
        IDC_NOTE = 1294,
        IDC_AUTO = 1451,
        IDC_MANUAL = 1452,
        IDC_RISING_RIGHT = 1453,
        IDC_RISING_LEFT = 1454,
    };

    explicit CInputNewDataDlg(QWidget* parent = nullptr);
    ~CInputNewDataDlg() override;

    void SetConditionList(CConditionList* pList) { m_pList = pList; }
    // Fills the controls (DoModal does it first).
    void InitDialog();
    // IDOK after the values were stored, IDCANCEL otherwise.
    int DoModal();
    // Checks and stores; true when the dialog ended with OK.
    bool OnOK();

    // The width texts follow the four coordinates.
    void UpdateWidths();
    // The direction group is enabled exactly with the manual setting.
    void UpdateDirectionGroup();

    CZ_Edit* GetCoordEdit(int id) const;
    QLineEdit* GetTextEdit(int id) const;
    QRadioButton* GetRadio(int id) const;
    QLabel* GetWidthLabel(int id) const { return id == IDC_X_WIDTH ? m_pXWidth : m_pYWidth; }
    QGroupBox* GetDirectionGroup() const { return m_pDirection; }

    static QString MissingRangeText() { return QStringLiteral("座標範囲を入力してください"); }

private:
    CConditionList* m_pList = nullptr;
    double m_dXFrom = 0.0, m_dXTo = 100.0, m_dYFrom = 0.0, m_dYTo = 100.0;
    QLineEdit* m_pSiteName;
    QLineEdit* m_pLineName;
    QLineEdit* m_pNote;
    CZ_Edit* m_pXFrom;
    CZ_Edit* m_pXTo;
    CZ_Edit* m_pYFrom;
    CZ_Edit* m_pYTo;
    QLabel* m_pXWidth;
    QLabel* m_pYWidth;
    QRadioButton* m_pAuto;
    QRadioButton* m_pManual;
    QRadioButton* m_pRisingRight;
    QRadioButton* m_pRisingLeft;
    QGroupBox* m_pDirection;
};
