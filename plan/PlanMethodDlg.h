// CPlanMethodDlg: the frame every countermeasure method's dialog is built on. Above, the input form
// of the block's current mode (the method's own part); then "計算開始", which reads the form, runs
// the trials (a progress window with a cancel button appears when the run takes longer than a
// moment) and fills the result grid with the columns of the printed table; "印刷" and "Word出力",
// which ask the view to print the current case's report (1 print, 2 Word) while the method index is
// still set, and are enabled only while there are results; "閉じる".
//
// The dialog reaches the section view only through its host interface (CPlanViewHost). While the
// dialog is open the container counts as in use (the index belongs to the dialog) and draws the
// works in the view; closing it puts the index back to -1. Methods whose inputs are points picked in
// the view run modeless (the view keeps working); the others run modal through the modal runner, so
// tests drive a dialog without showing it. A modeless dialog is closed by its user, by
// CloseAllModelessDialog (case activation, the view letting go of its case) or by the view's
// closing of the dialogs it hosts; closing hands back what the dialog lent (OnClosed) while the
// view, the case and the works are still there, and afterwards the dialog touches none of them.
// While a modal dialog is open, and while a modeless one computes or waits in a window of its own,
// the works count as at work (CTaisakuState::IsWorking).
#pragma once

#include "PlanTrialRunner.h"
#include "Taisakukou.h"

#include <DvkTypes.h>

#include <QtWidgets/QDialog>

#include <functional>
#include <map>

class CPlanViewHost;
class QAbstractButton;
class QGridLayout;
class QProgressDialog;
class QTableWidget;

class CPlanMethodDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDC_CALC = 1001, IDC_PRINT = 1002, IDC_WORD = 1003, IDC_CLOSE = 1004 };

    CPlanMethodDlg(CTaisakukou* works, int method, CPlanViewHost* view, QWidget* parent = nullptr);
    ~CPlanMethodDlg() override;

    // The host of the dialogs of a ShowDlg call: its view (null when it is no host).
    static CPlanViewHost* HostOf(const CTaisakukou::SDlgArgs& args);

    // Whether the method takes points from the view (kick-up point, pile positions, planned lines,
    // anchors) and so runs modeless.
    static bool IsModeless(int method);
    // Builds the form and the grid, marks the container in use and runs the dialog: modal ones until
    // they close, modeless ones are shown and stay open. Returns 1.
    int Open();

    void OnCalc();
    void OnPrint();
    void OnWordOutput();
    void OnClose();

    QAbstractButton* Button(int id) const;
    QTableWidget* Grid() const { return m_pGrid; }
    QProgressDialog* Progress() const { return m_pProgress; }

    // Runs a modal dialog and returns its result; empty: exec. Returns the previous runner.
    using ModalRunner = std::function<int(CPlanMethodDlg& dlg)>;
    static ModalRunner SetModalRunner(ModalRunner runner);

protected:
    // The input form of the block's current mode, into the given layout.
    virtual void BuildForm(QGridLayout* form) = 0;
    // Reads the form into the block: empty when the inputs are acceptable, else the refusal's text.
    virtual QString ReadForm() = 0;
    // Runs the calculation and stores its rows in the block; false (the block unchanged) when the
    // progress callback asked to stop.
    virtual bool Calculate(const CPlanTrialRunner::Progress& progress) = 0;
    // The printed table's columns and rows; an empty row is a trial that could not be built (the
    // grid shows its number with empty cells).
    virtual QStringList Columns() const = 0;
    virtual int RowCount() const = 0;
    virtual QStringList Row(int i) const = 0;
    // A double click on a grid row (the method's result display of that row; none by default).
    virtual void OnRowActivated(int row) {}
    // Whether the method has a print and Word report; without one "印刷" and "Word出力" are hidden.
    virtual bool HasReport() const { return true; }
    // Whether the report has a Word twin; without one "Word出力" is hidden.
    virtual bool HasWordReport() const { return HasReport(); }

    // Tells the window above the view that the document changed.
    void MarkModified();
    // The current grid row changed (-1: none).
    virtual void OnRowSelected(int row) {}
    // The dialog is closing: what it lent to the works or the view goes back (all still there).
    virtual void OnClosed() {}
    bool IsClosed() const { return m_bClosed; }

    // The works are at work while it lives (see the head comment).
    class CWork {
    public:
        explicit CWork(CPlanMethodDlg& dlg);
        ~CWork();
        CWork(const CWork&) = delete;
        CWork& operator=(const CWork&) = delete;

    private:
        CTaisakukou* m_pWorks;
    };

    void closeEvent(QCloseEvent* event) override;
    // A modeless dialog hidden by its owner (not by the window system minimising it) is closed, so
    // the method index is given back.
    void hideEvent(QHideEvent* event) override;
    void reject() override { OnClose(); }
    // Shows the block's rows again (after a change of the rows outside a calculation).
    void FillGrid();
    // The progress callback of a long piece of work: the window appears after a moment; false once
    // cancelled. EndProgress takes the window away when the work is over.
    bool OnProgress(int done, int total);
    void EndProgress();

    CTaisakukou* m_pWorks;
    int m_nMethod;
    CPlanViewHost* m_pView;

private:
    void UpdateButtons();
    void Request(int mode);

    QTableWidget* m_pGrid = nullptr;
    QProgressDialog* m_pProgress = nullptr;
    std::map<int, QAbstractButton*> m_buttons;
    bool m_bClosed = false;
};
