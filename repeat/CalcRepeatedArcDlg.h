// CCalcRepeatedArcDlg: the repeated-arc search dialog "繰り返し円弧計算" of one case. It runs the
// critical-circle search over the active centre range of the case's arc case, lists every searched arc
// that passes the display filter in a sortable grid (least Fs and greatest Pr in red), opens the
// setting dialogs of the calculation library, registers the cursor arc as a slip surface, opens its
// detail and the result graph, asks the view for the print and copies the list to the clipboard.
// Opening: construct, SetData, SetSIUnit, CheckCalcData and, only when that passes, DoModal.
// The dialog works on the document's arc case and its key in place and on its own copy of the case.
#pragma once

#include "RepeatResultDlg.h"

#include <RepeateKey.h>

#include <functional>
#include <memory>
#include <vector>

class CArcCase;
class CCase;
class CCmdTarget;
class CConditionList;
class CRepeatList;
class CSpreadSheet7;
class QLabel;
class QPushButton;

class CCalcRepeatedArcDlg : public CRepeatResultDlg {
    Q_OBJECT
public:
    explicit CCalcRepeatedArcDlg(QWidget* parent = nullptr);
    ~CCalcRepeatedArcDlg() override;
    // The readiness checks of the search itself (the opener's and the dialog's own further ones).
    virtual bool CheckBeforeSearch() { return CheckCalcData(); }

    // The 14 columns of the result grid.
    static const std::vector<RepGridColumn>& Columns();

    // Binds the dialog; returns its own copy of the case (owned by the dialog), which the view draws
    // while the dialog is open. view: repainted after every change; target: receives the print
    // request (both may be null).
    CCase* SetData(CCase* pCase, CConditionList* list, CArcCase* arcCase, CRepeatList* repeatList,
                   QWidget* view = nullptr, CCmdTarget* target = nullptr);
    // The readiness checks in order; the first failure shows its message and gives false.
    bool CheckCalcData();
    // Fills the controls (DoModal does it first).
    virtual void OnInitDialog();
    int DoModal();

    // Buttons.
    void OnCalcStart();
    // What follows a search that computed the mesh (owned by the arc case): the sorted list in the
    // grid, the controls, the marked first row, the typical values and what the dialog adds.
    void ShowSearchResults(CRepMesh* mesh);
    virtual void OnStrength();
    virtual void OnCrack();
    virtual void OnSelectFormula();
    virtual void OnArcLimits();
    virtual void OnResultFilter();
    void OnDrawStyle();
    void OnRegisterSlipFace();
    virtual void OnPrint();
    virtual void OnDetail();
    void OnGraph();
    void OnCopyToClipboard();

    // The clipboard text of the filtered results.
    virtual QString ClipboardText() const;
    // Texts.
    QString GetFormulaText() const;
    virtual QString GetCrackText() const;
    QString GetStrengthText() const;
    QString GetRangeText() const;
    virtual QString GetFilterText() const;

    CRepMesh* GetResultMesh() const { return m_pResultMesh; }
    const std::vector<CRepMeshPoint*>* GetResults() const { return m_pResults; }
    CCase* GetCaseCopy() const { return m_pCase.get(); }
    // Whether the result buttons are enabled and the grid shown (state with results and rows).
    bool HasResultRows() const;
    QPushButton* Button(const char* name) const;

    // Drops the arc case's results (after a setting that invalidates them).
    virtual void ClearResults();
    void UpdateTypicalValues();
    void BuildContours();

protected:
    // A dialog of another search over the arcs: its own grid table; results: how the key's
    // back-calculated filters are handled while it is open (CRepeateKey::ParameterCleaning).
    CCalcRepeatedArcDlg(const std::vector<RepGridColumn>& columns, int results, QWidget* parent);
    int Quake() const override { return m_pKey ? m_pKey->GetQuake() : 0; }
    void RepaintView() override;
    // The order the list takes after a search and at opening.
    virtual void SortDefault();
    // Runs after a search has put its results into the grid.
    virtual void AfterSearch() {}
    // The dialog steps aside during the search (away) and comes back.
    virtual void StepAside(bool away);
    virtual void UpdateControls();
    virtual void UpdateTexts();
    void FillCaseGrid();
    void ApplyFilter(CRepMeshPoint* keep);
    void SortByFs() { SortDefault(); }
    void CheckStrengthSetting();
    int m_nCleanResults = -1;
    int m_nCrackDlgMode = 0; // mode of the crack settings (CRepeateCrackDlg::SetData)

private:
    void BuildLayout();
    void SetSiteModified();
    // The case copy takes the key's calculation settings and, with a cursor row, the cursor arc as its
    // slip surface.

protected:
    void PrepareCaseForArc();

    std::unique_ptr<CCase> m_pCase;
    CArcCase* m_pArcCase = nullptr;
    CConditionList* m_pCondList = nullptr;
    CRepeatList* m_pRepeatList = nullptr;
    CRepeateKey* m_pKey = nullptr;
    std::unique_ptr<CRepeateKeyScope> m_pKeyScope;
    QWidget* m_pView = nullptr;
    CCmdTarget* m_pTarget = nullptr;
    QString m_strConfirm;
    int m_nMarkedIndex = 0;
    QString m_strFormula, m_strFilter, m_strCrack, m_strRange, m_strStrength;

    CSpreadSheet7* m_pCaseGrid = nullptr;
    QLabel* m_pTexts[5] = {};
    QLabel* m_pHint1 = nullptr;
    QLabel* m_pHint2 = nullptr;
    QLabel* m_pCursorNote = nullptr;
    QLabel* m_pShowLabel = nullptr;
    QLabel* m_pFilterText = nullptr;
};

// Sends the print request of the repeated-arc results to a view, or says that the report is not
// available when nothing there takes it.
// calcCase: the view's current calculation case (wParam), 0 when none.
void RequestRepeatPrint(CCmdTarget* target, int cursor, WPARAM calcCase = 0);
// The text the view shows while the reports are not available.
QString RepeatReportNotAvailableText();
// The print-item dialog of a search's report for the arc in the cursor row, installed by the report
// side: kind 0 the repeated arcs, 1 the impounded-water arcs of a level, 2 the back-calculation. Its
// request goes to target and reports printCase.
using RepeatPrintItemsFn = std::function<void(QWidget* parent, CCmdTarget* target, CCase* printCase,
                                              int cursor, std::vector<CRepMeshPoint*>* results, int kind)>;
RepeatPrintItemsFn& RepeatPrintItems();
// Opens it, or says that the report is not available while none is installed.
void OpenRepeatPrintItems(QWidget* parent, CCmdTarget* target, CCase* printCase, int cursor,
                          std::vector<CRepMeshPoint*>* results, int kind);

// Shared by the repeated-arc dialogs.
class CArcCase;
class CRepMeshPoint;
class CSpSlideFace;
// The slip surface of a searched arc: ground end, the arc's point halfway, other ground end, with the
// circle's centre and radius stored.
std::unique_ptr<CSpSlideFace> RepeatArcFace(const CRepMeshPoint& p);
// Puts the searched arc p on the case as its representative slip face, linked to the search it comes from
// (arcCase, may be null): every view of the arc then computes with the settings that search used.
void SetSearchedArcFace(CCase& c, const CRepMeshPoint& p, const CArcCase* arcCase);
// The search dialogs' one-row grid of the case, its topography and its water level (locked).
CSpreadSheet7* CreateRepeatCaseGrid(QWidget* parent);
// The readiness checks of a search over the active centre range; the first failure shows its message.
bool RepeatCheckCase(CCase* pCase, CConditionList* list, CArcCase* arcCase, CRepeatList* repeatList);
// A water weight below 2 kN/m3 in SI units is a setting fault: the warning and false.
bool RepeatCheckGammaW();
// A specified slip-surface strength without its values falls back to the stratum values, with a message.
void RepeatCheckStrengthSetting(CArcCase* arcCase, const CConditionList* list);
QString RepeatCrackText(const CArcCase* arcCase);
QString RepeatStrengthText(const CArcCase* arcCase, const CConditionList* list);
// The key's active display filters joined by ", ".
QString RepeatFilterList(const CRepeateKey* key);
