/*
 * Runs the common life of a method dialog: it builds the window around the derived class's form,
 * calculates on request, fills the result grid and gives the works back on closing. A calculation
 * goes from ReadForm through Calculate to FillGrid and the redrawing of the view, and stops at the
 * first refusal or cancel. The ways to close a dialog meet in OnClose, which acts once, guarded by
 * m_bClosed. The state of the works is shared with the view, so opening and closing, and beginning
 * and ending work, have to stay paired.
 */
#include "PlanMethodDlg.h"

#include "PlanGrid.h"
#include "PlanViewHost.h"

#include <CmdTarget.h>
#include <MessageBox.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// The result rows the dialog shows at its opening size.
constexpr int kShownResultRows = 5;

// Holds the one runner that all modal dialogs share; it is empty, so exec is used, until
// SetModalRunner fills it.
CPlanMethodDlg::ModalRunner& Runner() {
    static CPlanMethodDlg::ModalRunner runner;
    return runner;
}
} // namespace

CPlanMethodDlg::CPlanMethodDlg(CTaisakukou* works, int method, CPlanViewHost* view, QWidget* parent)
    : QDialog(parent ? parent
              : view ? view->HostWidget()
                     : nullptr),
      m_pWorks(works), m_nMethod(method), m_pView(view) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CPlanViewHost* CPlanMethodDlg::HostOf(const CTaisakukou::SDlgArgs& args) {
    return dynamic_cast<CPlanViewHost*>(args.pView);
}

// Keeps the works and not the dialog, so the destructor can end the work without touching the
// dialog.
CPlanMethodDlg::CWork::CWork(CPlanMethodDlg& dlg) : m_pWorks(dlg.m_pWorks) {
    if (m_pWorks)
        m_pWorks->State().BeginWork();
}

CPlanMethodDlg::CWork::~CWork() {
    if (m_pWorks)
        m_pWorks->State().EndWork();
}

CPlanMethodDlg::~CPlanMethodDlg() {
    // a dialog that goes away without being closed still gives the index back
    if (!m_bClosed && m_pWorks) {
        // OnClosed is not called here, because the derived part is already destroyed. A derived
        // class that lends something has to take it back in its own destructor.
        m_pWorks->SetOpenDialogCloser(nullptr);
        m_pWorks->State().DialogClosed();
    }
}

bool CPlanMethodDlg::IsModeless(int method) {
    switch (method) {
    case 4:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 22:
        return true;
    default:
        return false;
    }
}

// The previous runner is returned so that a caller can put it back afterwards.
CPlanMethodDlg::ModalRunner CPlanMethodDlg::SetModalRunner(ModalRunner runner) {
    ModalRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

QAbstractButton* CPlanMethodDlg::Button(int id) const {
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

// The order matters: the buttons and the grid have to exist before FillGrid, which fills the grid
// and then updates the buttons. BuildForm runs before the grid is made, so a form must not use
// Grid().
int CPlanMethodDlg::Open() {
    auto* top = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    top->addLayout(form);
    BuildForm(form);
    auto* calcRow = new QHBoxLayout;
    auto addButton = [&](QHBoxLayout* row, int id, const QString& text, void (CPlanMethodDlg::*slot)()) {
        auto* b = new QPushButton(text, this);
        // Without this, Enter in a field of the form could press one of the buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        m_buttons[id] = b;
    };
    calcRow->addStretch();
    addButton(calcRow, IDC_CALC, QStringLiteral("計算開始"), &CPlanMethodDlg::OnCalc);
    top->addLayout(calcRow);
    m_pGrid = new QTableWidget(this);
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGrid->verticalHeader()->setVisible(false);
    connect(m_pGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        CWork work(*this); // a result dialog may run
        OnRowActivated(row);
    });
    connect(m_pGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { OnRowSelected(row); });
    top->addWidget(m_pGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, IDC_PRINT, QStringLiteral("印刷"), &CPlanMethodDlg::OnPrint);
    addButton(buttons, IDC_WORD, QStringLiteral("Word出力"), &CPlanMethodDlg::OnWordOutput);
    addButton(buttons, IDC_CLOSE, QStringLiteral("閉じる"), &CPlanMethodDlg::OnClose);
    top->addLayout(buttons);
    FillGrid();
    CPlanGrid::ShowRows(m_pGrid, kShownResultRows);

    // the index belongs to the dialog now, and the view draws the works
    m_pWorks->State().DialogOpened(m_nMethod);
    m_pWorks->State().SetDisplay(true);
    if (IsModeless(m_nMethod)) {
        setModal(false);
        m_pWorks->SetOpenDialogCloser([this] { OnClose(); });
        show();
        return 1;
    }
    {
        // The inner scope ends the work before OnClose below. If the user already closed the
        // dialog inside exec, that later call returns at once.
        CWork work(*this);
        if (Runner())
            Runner()(*this);
        else
            exec();
    }
    OnClose();
    return 1;
}

bool CPlanMethodDlg::OnProgress(int done, int total) {
    // The window is made at the first call and keeps that call's total, so a piece of work has to
    // report against one constant total.
    if (!m_pProgress) {
        m_pProgress =
            new QProgressDialog(QStringLiteral("計算中です。"), QStringLiteral("中止"), 0, total, this);
        m_pProgress->setWindowModality(Qt::WindowModal);
        m_pProgress->setMinimumDuration(500); // shown only when the run takes longer than a moment
        m_pProgress->setValue(0);
    }
    // The cancel is tested before and after the update, because the button can only be pressed
    // while events are processed, and that happens inside this function.
    if (m_pProgress->wasCanceled())
        return false;
    m_pProgress->setValue(done);
    QCoreApplication::processEvents();
    return !m_pProgress->wasCanceled();
}

void CPlanMethodDlg::EndProgress() {
    if (m_pProgress) {
        // Clearing the pointer lets the next run start with a new window that is not cancelled.
        m_pProgress->deleteLater();
        m_pProgress = nullptr;
    }
}

void CPlanMethodDlg::OnCalc() {
    CWork work(*this);
    const QString refusal = ReadForm();
    if (!refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // the accepted form is in the block (and the strata) now, whatever the run does
    MarkModified();
    const bool done = Calculate([this](int d, int t) { return OnProgress(d, t); });
    EndProgress();
    if (!done)
        return; // cancelled: the block keeps its earlier results
    FillGrid();
    // the view draws the new works
    if (m_pView)
        m_pView->RedrawWorks();
}

void CPlanMethodDlg::MarkModified() {
    if (m_pView)
        m_pView->MarkSiteModified();
}

void CPlanMethodDlg::Request(int mode) {
    // Mode 2 is the Word report and other modes use the print report; without rows, a view or the
    // report concerned nothing is requested.
    if (RowCount() == 0 || !m_pView || !(mode == 2 ? HasWordReport() : HasReport()))
        return;
    CWork work(*this);
    m_pView->RequestPrint(m_pWorks->m_pCurrentCase, mode);
}

void CPlanMethodDlg::OnPrint() {
    Request(1);
}

void CPlanMethodDlg::OnWordOutput() {
    Request(2);
}

void CPlanMethodDlg::OnClose() {
    if (m_bClosed)
        return;
    // Set before anything else, because hide() below comes back here through hideEvent.
    m_bClosed = true;
    m_pWorks->SetOpenDialogCloser(nullptr);
    OnClosed();
    m_pWorks->State().DialogClosed();
    if (m_pView)
        m_pView->RedrawWorks();
    // A modeless dialog deletes itself, so it has to be created with new. A modal one is left to
    // its creator, and done() is needed only when it is shown, to end exec.
    if (IsModeless(m_nMethod)) {
        hide();
        deleteLater();
    } else if (isVisible()) {
        done(QDialog::Rejected);
    }
}

void CPlanMethodDlg::closeEvent(QCloseEvent* event) {
    OnClose();
    event->accept();
}

void CPlanMethodDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous() && IsModeless(m_nMethod))
        OnClose();
}

void CPlanMethodDlg::FillGrid() {
    const QStringList columns = Columns();
    // Takes the headers away with the cells, so the column titles are set again each time; they
    // can change with the form, as a unit in a title does.
    m_pGrid->clear();
    m_pGrid->setColumnCount(static_cast<int>(columns.size()) + 1);
    m_pGrid->setHorizontalHeaderLabels(QStringList{QStringLiteral("No.")} + columns);
    const int n = RowCount();
    m_pGrid->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        // the row number is the trial's index, also for a trial that could not be built
        m_pGrid->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        const QStringList cells = Row(i);
        // An empty Row leaves just the number in column 0, and cells beyond the titles are
        // dropped.
        for (int c = 0; c < cells.size() && c < columns.size(); ++c)
            m_pGrid->setItem(i, c + 1, new QTableWidgetItem(cells[c]));
    }
    UpdateButtons();
}

void CPlanMethodDlg::UpdateButtons() {
    for (int id : {IDC_PRINT, IDC_WORD})
        if (QAbstractButton* b = Button(id)) {
            const bool has = id == IDC_WORD ? HasWordReport() : HasReport();
            b->setVisible(has);
            b->setEnabled(has && RowCount() > 0);
        }
}
