// The new-case dialog: the name of the case, its topography, slip surface (or a repeated-arc case)
// and water level (or none), and which loads it considers. It serves the new case, the new case as
// a copy (the copy flag: the choices of the source case are shown, not offered) and the change of a
// case's registration (a source case without the copy flag).
// Everything the dialog does is reachable without running it: InitDialog fills it, ToggleLoad is
// a click in the selection column, OnOK checks and ends it.
#pragma once

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <vector>

class CCase;
class CCaseArray;
class CConditionList;
class CSpreadSheet7;
class QLabel;
class QLineEdit;
class QListWidget;

class CNewCaseDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 248 };
    static constexpr int kMaxName = 40;
    // Load grid columns.
    enum {
        colName = 1,
        colSelect,
        colDistributed,
        colConcentrated,
        colOrdinary,
        colSeismic,
        colCount = colSeismic
    };

    explicit CNewCaseDlg(QWidget* parent = nullptr);
    ~CNewCaseDlg() override;

    void SetData(CConditionList* pList, CCaseArray* pCases, CCase* pSource);
    void SetCopyFlag(bool on) { m_bCopy = on; }
    // The name the dialog opens with, in place of the source's name or "ケースn".
    void SetProposedName(const QString& name) { m_strProposed = name; }
    // Fills the controls (done by exec when not done before).
    void InitDialog();
    int exec() override;

    // Results (after OK).
    int GetTopographIndex() const { return m_nTopograph; }
    int GetSlideIndex() const { return m_nSlide; }
    int GetWaterIndex() const { return m_nWater; }
    QString GetCaseName() const { return m_strName; }
    int IsLoadConsidered(int index) const;

    // Controls' state, for the caller and tests.
    QLineEdit* NameEdit() const { return m_pName; }
    QListWidget* TopographList() const { return m_pTopo; }
    QListWidget* SlideList() const { return m_pSlide; }
    QListWidget* WaterList() const { return m_pWater; }
    CSpreadSheet7* LoadGrid() const { return m_pGrid; }
    QLabel* HintLabel() const { return m_pHint; }
    // A click in the selection column of a load row (1-based row).
    void ToggleLoad(long row);
    // Checks the entries; true when the dialog ended with OK.
    bool OnOK();

private:
    void SetLoadRow(long row, bool considered);

    CConditionList* m_pList = nullptr;
    CCaseArray* m_pCases = nullptr;
    CCase* m_pSource = nullptr;
    bool m_bCopy = false;
    bool m_bInit = false;
    std::vector<int> m_aTopoIndex; // list row -> topography index
    int m_nTopograph = 0;
    int m_nSlide = 0;
    int m_nWater = 0;
    QString m_strName;
    QString m_strProposed;
    std::vector<int> m_aLoad; // 1 = considered

    QLineEdit* m_pName = nullptr;
    QListWidget* m_pTopo = nullptr;
    QListWidget* m_pSlide = nullptr;
    QListWidget* m_pWater = nullptr;
    QLabel* m_pTopoName = nullptr;
    QLabel* m_pSlideName = nullptr;
    QLabel* m_pWaterName = nullptr;
    QLabel* m_pPrompt = nullptr;
    QLabel* m_pGridLabel = nullptr;
    QLabel* m_pHint = nullptr;
    CSpreadSheet7* m_pGrid = nullptr;
};
