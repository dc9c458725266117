#include "PrintCommands.h"

#include "CalcDialogs.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PreviewDlg.h"
#include "PrnReport.h"
#include "SelectBunkenDlg.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

namespace {

bool IsBuiltKind(int kind) {
    return kind == 0 || kind == 10 || kind == 11 || kind == 19 || CPrnReport::HasKindWriter(kind);
}

QString WordNotAvailableText() { return QStringLiteral("Word出力は、このバージョンではご利用になれません。"); }
QString ReportNotAvailableText() { return QStringLiteral("この報告書の印刷は、このバージョンではご利用になれません。"); }

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

PrintPathHooks& GetPrintPathHooks() {
    static PrintPathHooks hooks;
    return hooks;
}

bool PrintCaseReport(CDVKwinView* view, CCase* pCase, int printKind, const QString& formFolder, QPrinter& printer) {
    WaitCursor wait;
    CInsAll3 engine;
    engine.SetPrintPageNum(CCase::GetPrintPageNum());
    engine.SetSoejiFlag(1);
    if (!engine.BeginPrinting())
        return false;
    const SHOWINFO saved = view ? view->GetShowInfo() : SHOWINFO();
    CPrintInfo info;
    CPrnReport report;
    report.SetTarget(view ? view->GetDocument() : nullptr, view, printKind);
    report.SetEngine(&engine, &info);
    report.SetCase(pCase);
    report.SetFormFolder(formFolder);
    report.SetOutputMode(1);
    report.LayoutPages();
    engine.SetEnd();
    info.m_nMaxPage = engine.GetPageCount();
    // every page is printed on paper of its own orientation
    const bool ok = engine.PrintPages(printer, [&](QPainter& p, int page) {
        info.m_nCurPage = page;
        report.DrawPageFigures(engine.GetGraphDC(&p));
    });
    engine.EndPrinting();
    report.Release();
    if (view)
        view->GetShowInfo() = saved;
    if (ok && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        CInsAll3::MendPdfText(printer.outputFileName());
    return ok;
}

namespace {

// The preview of a request (kind -1: the view's), then the print dialog and the print, or the
// answer to Word output.
void PreviewAndPrint(CDVKwinView* view, CCase* pCase, int printKind, int mode) {
    int result = -1;
    QString folder;   // the print uses the forms the preview found
    {
        CPreviewDlg dlg(view);
        dlg.SetTarget(view->GetDocument(), view, printKind);
        dlg.SetCase(pCase);
        if (mode == 1 || mode == 2)
            dlg.m_nOutputMode = mode;
        if (GetPrintPathHooks().preview)
            result = GetPrintPathHooks().preview(dlg);
        else if (dlg.DoModal() == QDialog::Accepted)
            result = dlg.m_nResult;
        folder = dlg.GetReport()->GetFormFolder();
    }
    if (result == 0) {
        QPrinter printer(QPrinter::HighResolution);
        bool accepted = false;
        if (GetPrintPathHooks().printDialog) {
            accepted = GetPrintPathHooks().printDialog(printer);
        } else {
            QPrintDialog dialog(&printer, view);
            dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        if (accepted && !PrintCaseReport(view, pCase, printKind, folder, printer))
            AfxMessageBox(QStringLiteral("Failed to Print."), MB_OK);
    } else if (result == 1) {
        AfxMessageBox(WordNotAvailableText(), MB_OK | MB_ICONINFORMATION);
    }
}

} // namespace

long OnPrintRequest(CDVKwinView* view, CCase* pCase, int mode) {
    if (!view)
        return 0;
    if (!IsBuiltKind(GetViewPrintKind(view))) {
        AfxMessageBox(ReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    PreviewAndPrint(view, pCase, -1, mode);
    return 0;
}

long OnInputPrintRequest(CDVKwinView* view, int printKind) {
    if (!view)
        return 0;
    if (!CPrnReport::HasKindWriter(printKind)) {
        AfxMessageBox(ReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    {
        CPrnReport check;
        check.SetTarget(view->GetDocument(), view, printKind);
        const QString refusal = check.CheckKind();
        if (!refusal.isEmpty()) {
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    // the view answers this kind until the preview or the print is over
    view->SetPrintKind(printKind);
    PreviewAndPrint(view, view->GetCase(), printKind, 0);
    view->SetPrintKind(0);
    return 0;
}

void InstallPrintCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CalcDialogs().selectBunken = [](QWidget* parent) {
        CSelectBunkenDlg dlg(parent);
        RunCalcModal(&dlg);
    };
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        view->SetMessageHandler(UWM_PRINT_REQUEST, [view](WPARAM w, LPARAM l) -> LRESULT {
            return OnPrintRequest(view, reinterpret_cast<CCase*>(w), static_cast<int>(l));
        });
        view->SetCommandHandler(ID_PRINT_INPUT_COORDS, [view] { OnInputPrintRequest(view, 100); });
        view->SetCommandHandler(ID_PRINT_FRAME_LOAD, [view] { OnInputPrintRequest(view, 101); });
    });
}
