// CInputOverloadWakuDlg: turns a slope-frame work into the distributed load of a load shape.
//
// From the frame width b and height h (mm), the filling thickness he (mm), the horizontal and
// vertical spans lx and ly (m) and the unit weights of frame and filling, the load computes the
// weight W of one frame span. The load per unit area of the topography line is
//     q_line = W / (ly · lx)
// and the equivalent load per slice width over the range X1-X2 with the slope length L (the length
// of the loaded part of the topography) is
//     q = q_line · L / |X1 − X2|.
// W is rounded to value class 39 (class 38 unless loads show one decimal), q to value class 32.
// "代入" writes q into both intensities of the load. The section sizes and unit weights can be taken
// from the application's slope-frame reference data.
#pragma once

#include <QtWidgets/QDialog>

class CCmdTarget;
class CHanSettei;
class CSpOverLoad;
class CZ_Edit;
class CZ_Label;
class QCheckBox;
class QLabel;
class QPushButton;

// The results of the aid for a load and a slope length L (m); missing values are -9.0e32.
struct SWakuLoad {
    double dW;    // weight of one span, rounded
    double dLine; // load per unit area of the topography line
    double dQ;    // load per slice width, rounded
};
SWakuLoad CalcWakuLoad(const CSpOverLoad& load, double slopeLength);

class CInputOverloadWakuDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDC_WAKU_B = 1357,
        IDC_WAKU_H = 1309,
        IDC_WAKU_HE = 1310,
        IDC_WAKU_LX = 1312,
        IDC_WAKU_LY = 1311,
        IDC_GAMMA_C = 1391,
        IDC_GAMMA_E = 1389,
    };

    explicit CInputOverloadWakuDlg(QWidget* parent = nullptr);
    ~CInputOverloadWakuDlg() override;

    // The view that receives the print request of the calculation sheet.
    void SetView(CCmdTarget* view) { m_pView = view; }
    // The load edited (not owned) and the name of the target topography; L is taken from the load.
    void SetLoad(CSpOverLoad* load, const QString& topographyName);
    void OnInitDialog();
    // IDOK after "代入", IDCANCEL after "閉じる".
    int DoModal();

    // Storing: the edits and the check box into the load; otherwise the other way. Then W, q_line
    // and q are computed and shown.
    void Recalc(bool store);
    void OnFilling();
    void OnSunpouRef();
    void OnJuuryoRef(int table);
    void OnAssign();
    // Asks the case view to print the calculation sheet; only with a q.
    void OnPrint();

    double GetQ() const { return m_dQ; }
    double GetL() const { return m_dL; }
    QString GetLineText() const;
    QString GetQText() const;
    CZ_Edit* GetEdit(int id) const;
    QCheckBox* GetFillingCheck() const { return m_pFilling; }
    QPushButton* GetSunpouButton() const { return m_pRefSunpou; }
    QPushButton* GetGammaCButton() const { return m_pRefGammaC; }
    QPushButton* GetGammaEButton() const { return m_pRefGammaE; }
    QPushButton* GetPrintButton() const { return m_pPrint; }
    CZ_Label* GetGammaUnitLabel() const { return m_pUnitGammaC; }

private:
    void EnableFilling();
    CHanSettei* ReferenceData() const;

    CCmdTarget* m_pView = nullptr;
    CSpOverLoad* m_pLoad = nullptr;
    double m_dL = 0.0;
    double m_dQ;
    QString m_strTopography;

    CZ_Edit* m_pEditB;
    CZ_Edit* m_pEditH;
    CZ_Edit* m_pEditHe;
    CZ_Edit* m_pEditLx;
    CZ_Edit* m_pEditLy;
    CZ_Edit* m_pEditGammaC;
    CZ_Edit* m_pEditGammaE;
    QCheckBox* m_pFilling;
    QLabel* m_pTextX1;
    QLabel* m_pTextX2;
    QLabel* m_pTextL;
    QLabel* m_pTextTopography;
    QLabel* m_pTextLine;
    QLabel* m_pTextQ;
    CZ_Label* m_pUnitGammaC;
    CZ_Label* m_pUnitGammaE;
    CZ_Label* m_pUnitLine;
    CZ_Label* m_pUnitQ;
    QLabel* m_pLabelHe;
    QLabel* m_pUnitHe;
    QLabel* m_pLabelFilling;
    QLabel* m_pLabelGammaE;
    QPushButton* m_pRefSunpou;
    QPushButton* m_pRefGammaC;
    QPushButton* m_pRefGammaE;
    QPushButton* m_pAssign;
    QPushButton* m_pPrint;
};
