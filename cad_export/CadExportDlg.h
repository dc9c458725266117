// CCadExportDlg ("CADデータに保存"): sets up the cross-section sheet of a case (paper, scale,
// title, datum level, the parts drawn, the soil table's side), shows it live and saves it as a CAD
// file. Every opening starts from the builder's defaults (A1, 1:250, "標準断面図").
//
// Part grid: one row per part (rows 1-17 = parts 0-16), column 1 the switch, column 2 the part's
// title, column 3 its layer name. A row whose part has nothing to draw is locked: grey, switched off
// and not clickable.
#pragma once

#include "CadExport.h"
#include "Z_Orv5Gen6.h"

#include <QtWidgets/QDialog>

#include <functional>

class CadView;
class CSpreadSheet7;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CCadExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCadExportDlg(QWidget* parent = nullptr);
    ~CCadExportDlg() override;

    void SetData(CConditionList* list, CCase* pCase);
    void SetRepeatData(CRepeatList* list, CArcCase* arcCase);
    void SetTansuiArc(CTansuiArc* tansui);
    void SetTaisakukou(CTaisakukou* works);
    void SetSliceInfoFlags(sSliceInfoShow* flags);

    // Sets the controls up from the builder and draws the preview (DoModal calls it first).
    void OnInitDialog();
    int DoModal();

    // The folder of the save dialog and the path saved last; the caller reads and writes them.
    QString m_strFolder;
    QString m_strLastPath;
    // The settings' default CAD extension ("orv" when empty).
    QString m_strDefaultCad;
    // The window that owns the save dialog (the main window).
    QWidget* m_pSaveOwner = nullptr;
    QString m_strSitePath; // the site file the drawing is named after (empty: untitled)

    // The lowest elevation of all topography points rounded down to a multiple of 10; 0.0 without
    // any point.
    static double AutomaticDL(const CConditionList* list);
    // The save dialog's filter entry (1-based) of an extension.
    static int FilterIndexOf(const QString& extension);

    // What the save dialog is asked; the answer is the chosen path, empty when cancelled.
    struct SaveRequest {
        QString fileName;
        QString folder;
        QStringList filters;
        int filterIndex = 1;
    };
    using SaveDialogFn = std::function<QString(QWidget* owner, const SaveRequest& request)>;
    // Replaces the save dialog (tests answer it without showing a window); returns the previous.
    static SaveDialogFn SetSaveDialog(SaveDialogFn fn);
    // Asks for a CAD file (named after the site file sitePath, "無題" when untitled; the entry of the
    // default extension preselected, "orv" when empty; the folder when given) and saves the control's
    // drawing to it, then tells the user the outcome. dialog is disabled meanwhile. Returns the chosen
    // path, empty when the save dialog was cancelled. Shared by the CAD outputs of the program.
    static QString SaveDrawingAs(CZ_Orv5Gen6& control, QWidget* dialog, QWidget* owner,
                                 const QString& sitePath, const QString& folder, const QString& defaultCad);
    // Runs in place of exec (tests drive the dialog and close it); returns the previous.
    using ModalRunner = std::function<int(CCadExportDlg&)>;
    static ModalRunner SetModalRunner(ModalRunner fn);

    // ---- events
    void OnPaperChanged(int index);
    void OnScaleChanged(int index);
    void OnTitleEdited();
    void OnAutoDL();
    void OnDLEdited();
    void OnAllOn();
    void OnAllOff();
    void OnGridClicked(long col, long row, short state);
    void OnOK();

    bool IsRowLocked(int row) const;
    CCadExport& GetBuilder() { return m_builder; }
    CZ_Orv5Gen6& GetControl() { return m_ctrl; }
    CadView* GetView() const { return m_pView; }
    CSpreadSheet7* GetGrid() const { return m_pGrid; }
    QLineEdit* GetTitleEdit() const { return m_pTitle; }
    QLineEdit* GetDLEdit() const { return m_pDL; }
    QCheckBox* GetAutoDLBox() const { return m_pAutoDL; }
    QComboBox* GetPaperCombo() const { return m_pPaper; }
    QComboBox* GetScaleCombo() const { return m_pScale; }
    QRadioButton* GetLeftButton() const { return m_pLeft; }
    QRadioButton* GetRightButton() const { return m_pRight; }

private:
    void BuildControls();
    void ApplyLocks();
    void WriteSwitches();
    void ReadSwitches();
    void Preview();

    CCadExport m_builder;
    CZ_Orv5Gen6 m_ctrl;
    int m_nPaperIndex = 1;
    int m_nScaleIndex = 3;
    bool m_bGridUpdating = false;
    bool m_bLocked[CCadExport::PartCount] = {};

    QLineEdit* m_pTitle = nullptr;
    QComboBox* m_pScale = nullptr;
    QComboBox* m_pPaper = nullptr;
    CadView* m_pView = nullptr;
    CSpreadSheet7* m_pGrid = nullptr;
    QLineEdit* m_pDL = nullptr;
    QCheckBox* m_pAutoDL = nullptr;
    QRadioButton* m_pLeft = nullptr;
    QRadioButton* m_pRight = nullptr;
    QPushButton* m_pOK = nullptr;
};
