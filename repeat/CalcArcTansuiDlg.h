// CCalcArcTansuiDlg: the impounded-water slope calculation "自動計算－湛水斜面計算" of one case over
// repeated arcs. The case document's impounded-water object (CTansuiArc) searches the active centre
// range at every water level while the water rises and while it falls; the dialog sets the search
// conditions, runs the calculation off the user-interface thread (progress and cancel), lists the
// least Fs and greatest Pr per level for either direction, opens the arcs of a level
// (CCalcArcTansuiInfoDlg), saves and reads result files (".dwr"), copies the table and passes print,
// Word and CAD requests to the view. Opening: construct, SetData, SetSIUnit, DoModal.
#pragma once

#include <DvkTypes.h>

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class CArcCase;
class CCase;
class CCmdTarget;
class CConditionList;
class CFrameDisableScope;
class CRepeatList;
class CRepeateKey;
class CRepeateKeyScope;
class CSpreadSheet7;
class CTansuiArc;
class QLabel;
class QPushButton;
class QRadioButton;

// 1 only while a print or Word request of the impounded-water dialog is served.
extern int g_bTansuiTablePrint;
// The print items the dialog's requests choose: item 5 (the impounded-water result table) during them.
int GetTansuiTablePrintItem(int item);

class CCalcArcTansuiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCalcArcTansuiDlg(QWidget* parent = nullptr);
    ~CCalcArcTansuiDlg() override;

    // Binds the dialog to the case document's impounded-water object and returns the dialog's own copy
    // of the case (calculation kind 1). Results computed for another active centre range set are
    // cleared after the user agreed; declining keeps them.
    CCase* SetData(CCase* pCase, CConditionList* list, CTansuiArc* tansui, CRepeatList* repeatList,
                   QWidget* view = nullptr, CCmdTarget* target = nullptr);
    void SetSIUnit(BOOL si) { m_bSIUnit = si; }
    // Fills the controls; without results the condition dialog comes first: false when it was not
    // confirmed (the dialog does not open).
    bool OnInitDialog();
    int DoModal();

    // The readiness checks; full adds the strength checks. The first failure shows its message.
    bool CheckCalcData(bool full);

    void OnStrength();
    void OnCrack();
    void OnConditions();
    void OnArcLimits();
    void OnCalcStart();
    void OnDirectionChanged(int direction);
    void OnResultFilter();
    void OnDrawStyle();
    void OnArcInfo();
    void OnCorrelation();
    void OnPrintTable();
    void OnWordOutput();
    void OnCadExport();
    void OnSaveResultFile();
    void OnLoadResultFile();
    void OnCopyToClipboard();
    void OnGridLeaveCell(long newCol, long newRow);

    // Result files: the int 452, then the object's results. Reading keeps the results when the file
    // cannot be read; each shows its message. True when done.
    bool SaveResultFile(const QString& path);
    bool LoadResultFile(const QString& path);

    QString ClipboardText() const;
    QString GetFilterText() const;
    QString GetFormulaText() const;
    QString GetCrackText() const;
    QString GetStrengthText() const;
    QString GetRangeText() const;

    // The path of a result file to save (save) or read; empty: cancelled. Tests install their own.
    using PathDialog = std::function<QString(bool save, const QString& folder)>;
    static PathDialog SetPathDialog(PathDialog fn);
    // Runs the arc list of a level; empty: the list dialog's DoModal. Tests install their own.
    using InfoRunner = std::function<void(class CCalcArcTansuiInfoDlg&)>;
    static InfoRunner SetInfoRunner(InfoRunner fn);

    CSpreadSheet7* ResultGrid() const { return m_pResultGrid; }
    CSpreadSheet7* CaseGrid() const { return m_pCaseGrid; }
    QPushButton* Button(const char* name) const;
    CCase* GetCaseCopy() const { return m_pCase.get(); }
    int GetDirection() const { return m_nDirection; }
    // The folder the result files are saved to and read from first; it follows the last one used.
    void SetResultFolder(const QString& folder) { m_strResultFolder = folder; }
    const QString& GetResultFolder() const { return m_strResultFolder; }
    int GetCursorIndex() const;
    bool HasResults() const;

    static constexpr int kFileVersion = 452;

private:
    void BuildLayout();
    void FillCaseGrid();
    void InitResultGrid();
    void FillResultGrid();
    void UpdateControls();
    void UpdateTexts();
    void ClearResults();
    void ShowWaterLevel(int level, int column);
    void RebuildContours();
    void RepaintView();
    void SetSiteModified();
    void AfterRequest();
    bool ConfirmClear() const;

    std::unique_ptr<CCase> m_pCase;
    CCase* m_pBoundCase = nullptr; // the impounded-water object's case before the dialog bound its copy
    CArcCase* m_pArcCase = nullptr;
    CTansuiArc* m_pTansuiArc = nullptr;
    CConditionList* m_pCondList = nullptr;
    CRepeatList* m_pRepeatList = nullptr;
    CRepeateKey* m_pKey = nullptr;
    std::unique_ptr<CRepeateKeyScope> m_pKeyScope;
    // The main window is disabled after a request and enabled again when the dialog ends.
    std::unique_ptr<CFrameDisableScope> m_pFrameScope;
    QWidget* m_pView = nullptr;
    CCmdTarget* m_pTarget = nullptr;
    BOOL m_bSIUnit = FALSE;
    int m_nDirection = -1;
    QString m_strResultFolder;
    QString m_strConfirm;
    QString m_strFilter, m_strCrack, m_strFormula, m_strRange, m_strStrength;

    CSpreadSheet7* m_pCaseGrid = nullptr;
    CSpreadSheet7* m_pResultGrid = nullptr;
    QLabel* m_pTexts[5] = {}; // strength, crack, range, formula, filter
    QLabel* m_pHint1 = nullptr;
    QLabel* m_pHint2 = nullptr;
    QRadioButton* m_pRadio[2] = {};
};
