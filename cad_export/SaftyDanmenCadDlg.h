// CSaftyDanmenCadDlg ("安定解析断面図"): the safety-section sheet in the CAD preview: paper A0-A4,
// scale, layout pattern A/B/C or manual shifting of the parts (arrow buttons and cursor keys move
// the parts whose check is on, in the manual pattern only), "CAD出力" to a CAD file and "A3 印刷"
// on one landscape A3 page. A case gives the single-case sheet of that result; no case the
// multi-section sheet of the safety-section set.
//
// The paper, scale and layout live in the safety-section set and are written back on every change
// (the site is marked modified). The scale is clamped to 1-5000 when the dialog opens.
#pragma once

#include "CadExport.h"
#include "Z_Orv5Gen6.h"

#include <QtWidgets/QDialog>

#include <functional>
#include <map>

class CAppSystemData;
class CadView;
class CZ_Edit;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QPrinter;
class QRadioButton;

class CSaftyDanmenCadDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 329,
        IDC_PAPER = 1422,
        IDC_COMBO2 = 1424,
        IDC_SCALE = 1443,
        IDC_PATTERN_A = 1444,
        IDC_PATTERN_B = 1445,
        IDC_PATTERN_C = 1446,
        IDC_PATTERN_MANUAL = 1447,
        IDC_UP = 1025,
        IDC_DOWN = 1028,
        IDC_LEFT = 1026,
        IDC_RIGHT = 1027,
        IDC_MOVE_DANMEN = 1448,
        IDC_MOVE_FLOW = 1219,
        IDC_MOVE_TABLE = 1220,
        IDC_MOVE_CFAI = 1221,
        IDC_CAD = 1512,
        IDC_PRINT_A3 = 1449
    };
    static constexpr int kMinScale = 1, kMaxScale = 5000;

    explicit CSaftyDanmenCadDlg(QWidget* parent = nullptr);
    ~CSaftyDanmenCadDlg() override;

    // The condition list, the result of the single-case sheet (null: the multi-section sheet) and
    // the safety-section set.
    void SetData(CConditionList* list, CCase* result, CSaftyDanmen* set);
    void OnInitDialog();
    int DoModal();

    // The application's settings: the last export folder and the default CAD format.
    static void SetSettings(CAppSystemData* settings);
    // Replaces the print dialog (tests set the printer up without showing a window); returns the
    // previous. Answers true to print.
    using PrintDialogFn = std::function<bool(QPrinter& printer, QWidget* parent)>;
    static PrintDialogFn SetPrintDialog(PrintDialogFn fn);

    // Events.
    void OnPaperChanged();
    void OnPattern();
    void OnScaleChanged();
    void OnArrow(int direction);
    void OnMoveCheck();
    void OnPrintA3();
    void OnOK();

    CCadExport& GetBuilder() { return m_builder; }
    CZ_Orv5Gen6& GetControl() { return m_ctrl; }
    CadView* GetView() const { return m_pView; }
    QComboBox* GetPaperCombo() const { return m_pPaper; }
    CZ_Edit* GetScaleEdit() const { return m_pScale; }
    // The radios, checks and buttons by control id (1 "CAD出力"); null for any other id.
    QAbstractButton* Button(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateSheetData(bool save);
    void EnableManualControls();
    void InitPaperCombo();
    void RedrawPreview();
    // Opening the sheet or choosing its paper or pattern: sections that do not fit at the scale take
    // the smallest usual scale at which they do (scale edit and builder); true when it changed.
    bool FitScale();

    CCadExport m_builder;
    CZ_Orv5Gen6 m_ctrl;
    CSaftyDanmen* m_pSet = nullptr;
    int m_nPattern = -1;
    int m_bMove[4] = {0, 0, 0, 0};
    QComboBox* m_pPaper = nullptr;
    QComboBox* m_pCombo2 = nullptr;
    CZ_Edit* m_pScale = nullptr;
    CadView* m_pView = nullptr;
    QRadioButton* m_pPattern[4] = {};
    QCheckBox* m_pMove[4] = {};
    QAbstractButton* m_pArrow[4] = {};
    QAbstractButton* m_pPrint = nullptr;
    QAbstractButton* m_pOK = nullptr;
    std::map<int, QAbstractButton*> m_buttons; // by control id
};
