// The result-list dialog "計算結果一覧と印刷": the registered results of the site in a grid, brought
// up to date with the current input when it opens; deleting, sorting and copying them, the detail
// of one result, the print items of the specified-slip report and the print, Word and input-data
// requests to the active section view. While it is open "StabResult.xml" in the user's data folder
// describes the selected result for other programs (UTF-8, see docs/result-list.md).
//
// A registered result that can no longer be computed with the current input keeps its place: its
// Fs and Pr become missing ("Error!") and its row is drawn red, so that the user decides whether to
// delete it. Deleting results marks the site modified.
//
// Everything is reachable without running the dialog: InitDialog is the opening, the On... members
// are the buttons, OnSelectRow the grid's row change and OnDestroy the closing.
#pragma once

#include "DvkTypes.h"
#include "Site.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <map>
#include <set>

class CCase;
class CConditionList;
class CMainFrame;
class CSliceList;
class CSpreadSheet7;
class QAbstractButton;
class QLabel;

class CSaftyItiranDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 228 };
    // Controls.
    enum {
        IDC_GRID = 1411,
        IDC_NEWEST_LABEL = 1244,
        IDC_COPY = 1564,
        IDC_GROUP_ITEMS = 1508,
        IDC_GROUP_REPORT = 1509,
        IDC_GROUP_DETAIL = 1510,
        IDC_PAGE_NUMBER = 1231,
        IDC_ALL_ON = 1383,
        IDC_ALL_OFF = 1384,
        IDC_SELECT_BUNKEN = 1431,
        IDC_GROUP_SECTION = 1507,
        IDC_SINGLE_SECTION = 1432,
        IDC_MULTI_SECTION = 1433,
        IDC_DETAIL = 1026,
        IDC_SORT = 1537,
        IDC_DELETE_ROW = 1025,
        IDC_DELETE_ALL = 1028,
        IDC_PRINT = 1209,
        IDC_WORD = 1105,
        IDC_INPUT_COORDS = 1513,
        IDC_CLOSE = 2
    };
    // Check boxes of the print items 0-11.
    static const int kItemIds[12];
    // Grid columns.
    enum {
        colCF = 1,
        colCase,
        colMethod,
        colFsN,
        colPFsN,
        colPrN,
        colFsQ,
        colPFsQ,
        colPrQ,
        colCount = colPrQ
    };

    // The list of the results registered in `site`.
    explicit CSaftyItiranDlg(CSite& site, QWidget* parent = nullptr);
    ~CSaftyItiranDlg() override;

    void SetConditionList(CConditionList* list) { m_pConditionList = list; }
    // The frame whose active case view takes the requests and whose tab order sorts the results.
    void SetMainFrame(CMainFrame* frame) { m_pFrame = frame; }
    int m_bFromMenu = 1; // 0: opened by a calculation dialog

    // The opening (done by exec when not done before) and the closing (once).
    void InitDialog();
    void OnDestroy();
    int exec() override;
    void done(int r) override;

    // Computes Fs and Pr of a result anew with the current input (slices: a fresh list, built
    // here when not built). 0 when the result has a back-calculation without a C-phi record:
    // its Fs and Pr become missing.
    static int RecalcFsPr(CCase* result, CSliceList* slices, CConditionList* list);

    // Buttons and the grid's row change.
    void OnSelectRow(long row);
    void OnDeleteRow();
    void OnDeleteAll();
    void OnSortResults();
    void OnDetail();
    void OnPrint();
    void OnSelectBunken();
    // The safety-section sheet of the selected result; the safety-factor flow, then its sheet.
    void OnSingleSection();
    void OnMultiSection();
    void OnWordOutput();
    void OnAllOn() { SetAllPrintItems(1); }
    void OnAllOff() { SetAllPrintItems(0); }
    void OnPrintInputCoords();
    void OnCopyList();
    // The clipboard text of the list.
    QString GetListText() const;

    // "StabResult.xml" of a 1-based row; nothing outside the rows.
    void WriteStabResultXml(long row);
    static QString StabResultXmlPath();
    static void DeleteStabResultXml();

    // Controls, for the caller and tests.
    CSpreadSheet7* Grid() const { return m_pGrid; }
    QWidget* Control(int id) const;
    QAbstractButton* Button(int id) const;
    // The result could not be computed when the dialog opened (kept, drawn red).
    bool IsNotComputable(const CCase* result) const { return m_failed.count(result) != 0; }
    // The note under the grid shown while such results are listed.
    QLabel* FailedNote() const { return m_pFailedNote; }

private:
    void UpdateResults();
    void FillGrid();
    void SetValueCell(long col, long row, double value, int valueClass);
    void EnablePrintControls(bool enable);
    // Enables a control where its function is available here.
    void EnableControl(int id, bool on);
    bool IsAvailable(int id) const;
    void StorePrintItems();
    void LoadPrintItems();
    void SetAllPrintItems(int value);
    void SendPrintRequest(LPARAM mode);
    void MarkModified();
    int ResultCount() const;
    // The active result row, 0 when none.
    long ActiveRow() const;
    int Ask(const QString& text) const;

    CConditionList* m_pConditionList = nullptr;
    CSite& m_site;
    CMainFrame* m_pFrame = nullptr;
    bool m_bInit = false;
    bool m_bDestroyed = false;
    int m_nRoundSaved = 0;
    std::set<const CCase*> m_failed;
    std::map<int, QWidget*> m_controls;
    CSpreadSheet7* m_pGrid = nullptr;
    QLabel* m_pNewest = nullptr;
    QLabel* m_pFailedNote = nullptr;
};
