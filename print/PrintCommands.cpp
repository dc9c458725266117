/*
 * Carries a print request from a view to paper, a PDF file or a Word file. The entry functions
 * settle the site, print kind and case, refuse kinds without a writer and run the preview, whose
 * result selects the output. Each output then sets up a report of its own and takes only folder
 * paths over from the preview. The hooks and the export folder are shared by all requests, and an
 * empty hook means that the real dialog is shown.
 */
#include "PrintCommands.h"

#include "PlanResultHandlers.h"

#include "CalcDialogs.h"
#include "CalcSafetyRateDlg.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PathUtil.h"
#include "PdfPrintFile.h"
#include "PreviewDlg.h"
#include "PrnReport.h"
#include "ReportCatalogue.h"
#include "SelectBunkenDlg.h"
#include "Site.h"
#include "Taisakukou.h"
#include "Takuchi.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QFileDialog>

#include <optional>

namespace {

// A kind whose report the catalogue holds with a printed writer.
bool IsBuiltKind(PrintKind kind) {
    const CReportEntry* report = ReportCatalogue().Find(kind);
    return report && report->print;
}

QString WordNotAvailableText() {
    return QStringLiteral("Word出力は、このバージョンではご利用になれません。");
}
QString ReportNotAvailableText() {
    return QStringLiteral("この報告書の印刷は、このバージョンではご利用になれません。");
}

// Qt keeps override cursors on a stack: the constructor pushes one and the destructor pops it, on
// early returns too. A copy would pop an entry it never pushed, so copying is deleted.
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

PrintExportFolder& GetPrintExportFolder() {
    static PrintExportFolder folder;
    return folder;
}

namespace {

// The save dialog of a Word or PDF output: the site's name as the default file name, starting in
// the last-export folder.
QString AskOutputPath(const CSite& site, QWidget* parent, const QString& suffix, const QString& filter,
                      const std::function<QString(const QString&, const QString&)>& hook) {
    QString name = GetSingleFileNameNoExt(site.strFilePath);
    if (name.isEmpty())
        name = QStringLiteral("無題");
    const QString folder = GetPrintExportFolder().get ? GetPrintExportFolder().get() : QString();
    // The hook gets the bare name without a suffix, and its answer is taken as it is; the dialog
    // adds the suffix when the user types none. An empty result means cancelled, and the callers
    // then write nothing.
    if (hook)
        return hook(name, folder);
    QFileDialog dlg(parent, QString(), QDir(folder).filePath(name + QLatin1Char('.') + suffix), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(suffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

QString AskWordPath(const CSite& site, QWidget* parent) {
    return AskOutputPath(site, parent, QStringLiteral("docx"),
                         QStringLiteral("Wordファイル形式 (*.docx);;すべて (*)"),
                         GetPrintPathHooks().wordPath);
}

// The Word report of the request, written by a job of its own to the path the user chooses.
void OutputWordReport(const CSite& site, CDVKwinView* view, CCase* pCase, PrintKind kind,
                      const QString& programFolder) {
    // No engine is set here: the report writes the file itself through OutputWord. The Word writer
    // is checked before the path is asked for, so the user never names a file for a report that
    // has none.
    CPrnReport report(site);
    report.SetTarget(view->GetDocument(), view, kind);
    report.SetCase(pCase);
    report.SetOutputMode(2);
    report.SetProgramFolder(programFolder);
    if (!report.HasWordWriter()) {
        AfxMessageBox(WordNotAvailableText(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const QString path = AskWordPath(site, view);
    if (path.isEmpty())
        return;
    // Only a written file moves the last-export folder; a failed or cancelled output leaves the
    // old one.
    if (report.OutputWord(path) && GetPrintExportFolder().set)
        GetPrintExportFolder().set(QFileInfo(path).absolutePath());
}

bool HasWordReport(const CSite& site, CDVKwinView* view, PrintKind kind) {
    CPrnReport report(site);
    report.SetTarget(view->GetDocument(), view, kind);
    return report.HasWordWriter();
}

} // namespace

// Returns false when the PDF file, the engine or the printing fails. The view may be null here.
// The report is declared after the engine and print info it points to, so it is destroyed before
// them.
bool PrintCaseReport(const CSite& site, CDVKwinView* view, CCase* pCase, PrintKind printKind,
                     const QString& formFolder, QPrinter& printer) {
    WaitCursor wait;
    CPdfPrintFile<QPrinter> pdfFile(printer);
    if (pdfFile.Failed())
        return false;
    CInsAll3 engine;
    engine.SetPrintPageNum(CCase::GetPrintPageNum());
    engine.SetSoejiFlag(1);
    if (!engine.BeginPrinting())
        return false;
    // Copied before the layout and written back at the end, so that changes made to the view's
    // show info during the job do not stay.
    const SHOWINFO saved = view ? view->GetShowInfo() : SHOWINFO();
    CPrintInfo info;
    CPrnReport report(site);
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
    // Also reached when printing failed, which ok passes on to Finish. It runs after the engine
    // has ended its job.
    return pdfFile.Finish(ok, [](QByteArray& pdf) { CInsAll3::MendPdfText(pdf); });
}

namespace {

// The preview of a request, then the print dialog and the print, or the Word output.
void PreviewAndPrint(const CSite& site, CDVKwinView* view, CCase* pCase, PrintKind printKind, int mode) {
    int result = -1;
    QString folder; // the print uses the forms the preview found
    QString programFolder;
    {
        // The inner block destroys the dialog, and with it the preview's engine, before the output
        // job starts; the folders are copied out first for that reason.
        CPreviewDlg dlg(site, view);
        dlg.SetTarget(view->GetDocument(), view, printKind);
        dlg.SetCase(pCase);
        if (mode == 1 || mode == 2)
            dlg.m_nOutputMode = mode;
        // A hook gets the dialog before Initialize has run and returns the choice itself.
        // Otherwise only an accepted dialog counts; the -1 of a closed one matches no branch
        // below.
        if (GetPrintPathHooks().preview)
            result = GetPrintPathHooks().preview(dlg);
        else if (dlg.DoModal() == QDialog::Accepted)
            result = dlg.m_nResult;
        folder = dlg.GetReport()->GetFormFolder();
        programFolder = dlg.GetProgramFolder();
    }
    if (result == 0) {
        QPrinter printer(QPrinter::HighResolution);
        bool accepted = false;
        if (GetPrintPathHooks().printDialog) {
            accepted = GetPrintPathHooks().printDialog(printer);
        } else {
            // the dialog's file output stays on: without a printer the pages still go to a PDF file
            QPrintDialog dialog(&printer, view);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        if (accepted && !PrintCaseReport(site, view, pCase, printKind, folder, printer))
            AfxMessageBox(CInsAll3::PrintFailedText(printer), MB_OK | MB_ICONEXCLAMATION);
    } else if (result == 2) {
        const QString path =
            AskOutputPath(site, view, QStringLiteral("pdf"), QStringLiteral("PDFファイル (*.pdf)"),
                          GetPrintPathHooks().pdfPath);
        if (path.isEmpty())
            return;
        QPrinter printer(QPrinter::HighResolution);
        // Format and file name must be set before PrintCaseReport, which builds its PDF file
        // object on this printer at the start. This path shows no print dialog.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (!PrintCaseReport(site, view, pCase, printKind, folder, printer))
            AfxMessageBox(CInsAll3::PrintFailedText(printer), MB_OK | MB_ICONEXCLAMATION);
        else if (GetPrintExportFolder().set)
            GetPrintExportFolder().set(QFileInfo(path).absolutePath());
    } else if (result == 1) {
        OutputWordReport(site, view, pCase, printKind, programFolder);
    }
}

} // namespace

// The shorter overloads fill in what is left out, first the site, then the print kind from the
// view, and end in the longest one. All return 0, whether or not anything was printed.
long OnPrintRequest(CDVKwinView* view, CCase* pCase, int mode) {
    return view ? OnPrintRequest(view->Site(), view, pCase, mode) : 0;
}

long OnPrintRequest(const CSite& site, CDVKwinView* view, CCase* pCase, int mode) {
    return view ? OnPrintRequest(site, view, pCase, mode, GetViewPrintKind(view)) : 0;
}

long OnPrintRequest(const CSite& site, CDVKwinView* view, CCase* pCase, int mode, PrintKind kind) {
    if (!view)
        return 0;
    // Checked before any preview opens. Mode 2 needs a Word writer as well as the printed one.
    if (!IsBuiltKind(kind) || (mode == 2 && !HasWordReport(site, view, kind))) {
        AfxMessageBox(mode == 2 ? WordNotAvailableText() : ReportNotAvailableText(),
                      MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // the residential-land report (kind 19) prints its case in the state of the residential-land
    // computation: that method, seismic only, with the data's seismic coefficient; put back after
    std::optional<CTakuchiCaseSwitch> takuchi;
    const int quake = pCase ? pCase->GetQuake() : 0;
    if (kind == PrintKind::Takuchi && pCase && view->GetTaisakukou()) {
        // For other kinds the optional stays empty and the case is left alone. Once filled, it
        // lives until the function returns and so covers both the modal preview and the output;
        // the quake value is put back before it goes.
        takuchi.emplace(pCase, view->GetTaisakukou()->GetTakuchiData(), nullptr);
        pCase->SetQuake(2);
    }
    PreviewAndPrint(site, view, pCase, kind, mode);
    if (takuchi)
        pCase->SetQuake(quake);
    return 0;
}

long OnInputPrintRequest(CDVKwinView* view, PrintKind printKind) {
    return view ? OnInputPrintRequest(view->Site(), view, printKind) : 0;
}

long OnInputPrintRequest(const CSite& site, CDVKwinView* view, PrintKind printKind) {
    if (!view)
        return 0;
    if (!IsBuiltKind(printKind)) {
        AfxMessageBox(ReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    {
        CPrnReport check(site);
        check.SetTarget(view->GetDocument(), view, printKind);
        // CheckKind answers with the reason for a refusal, or an empty text when there is none. It
        // is asked before SetPrintKind, so this return leaves nothing to undo.
        const QString refusal = check.CheckKind();
        if (!refusal.isEmpty()) {
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    // the view answers this kind until the preview or the print is over
    view->SetPrintKind(PrintKindNumber(printKind));
    // Returns only when the dialogs and the output are over, so the kind can be cleared right
    // after it. Mode 0 leaves both print and Word on offer.
    PreviewAndPrint(site, view, view->GetCase(), printKind, 0);
    view->SetPrintKind(0);
    return 0;
}

void InstallPrintCommands() {
    static bool installed = false;
    if (installed)
        return;
    // A second call would add the same installer again, so the flag lets the registration below
    // run just once.
    installed = true;
    InstallPlanResultHandlers();
    CalcDialogs().selectBunken = [](QWidget* parent) {
        CSelectBunkenDlg dlg(parent);
        RunCalcModal(&dlg);
    };
    // the planning dialogs' print requests come through the view's typed entry
    CDVKwinView::GetPlanAnswers().print = [](CDVKwinView& view, CCase* pCase, int mode) {
        // One answer serves all views, so the view comes in as an argument instead of being
        // captured as in the handlers below.
        OnPrintRequest(view.Site(), &view, pCase, mode);
    };
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        // the request message of the result and print-item dialogs: the report the view's state means
        view->SetMessageHandler(UWM_PRINT_REQUEST, [view](WPARAM w, LPARAM l) -> LRESULT {
            // w carries the case as a pointer, which must stay valid until the modal preview and
            // the output are over; 0 arrives as a null case. l is the mode.
            return OnPrintRequest(view->Site(), view, reinterpret_cast<CCase*>(w), static_cast<int>(l));
        });
        // the print preview of the view: the report its print request means, for its case
        view->SetCommandHandler(ID_FILE_PRINT_PREVIEW,
                                [view] { OnPrintRequest(view->Site(), view, view->GetCase(), 1); });
        // The two input commands name their kind themselves instead of deriving it from the view's
        // state, and so go through the CheckKind refusal.
        view->SetCommandHandler(ID_PRINT_INPUT_COORDS,
                                [view] { OnInputPrintRequest(view->Site(), view, PrintKind::AllInput); });
        view->SetCommandHandler(ID_PRINT_FRAME_LOAD,
                                [view] { OnInputPrintRequest(view->Site(), view, PrintKind::WakuLoad); });
    });
}
