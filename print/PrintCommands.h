// The section view's print path: a print or Word request (OnPrintRequest, which the view's
// UWM_PRINT_REQUEST message reaches with the report of the view's state) opens the print preview; a
// PDF output chosen there asks for a .pdf path and writes the pages to it (no printer needed); a print
// chosen there runs the print dialog (its file output on) and prints the job's pages, each page on
// paper of its own orientation, with the figures drawn by the view's own painter code; a Word output
// chosen there asks for a .docx path and writes the Word report of the print kind to it.
#pragma once

#include "PrintKind.h"

#include <QtCore/QString>

#include <functional>

class CDVKwinView;
class CCase;
class CPreviewDlg;
class CSite;
class QPrinter;

// Installs the request handler on every section view (once).
void InstallPrintCommands();

// Lays out and prints the report of a print kind for a case with the forms of a folder on the
// printer. False when the job has no page or the printer cannot be painted on. A PDF file gets
// searchable text. The report is of the site given.
bool PrintCaseReport(const CSite& site, CDVKwinView* view, CCase* pCase, PrintKind printKind,
                     const QString& formFolder, QPrinter& printer);

// A print or Word request of the view on the site given, for the report of a print kind: preview,
// then print or Word output, the Word and PDF files named after the site file. mode: 1 print, 2 Word
// (0: the preview offers both). A kind whose report the catalogue lacks, or a Word request of a kind
// without a Word writer for this request, is answered with a message. Returns 0.
long OnPrintRequest(const CSite& site, CDVKwinView* view, CCase* pCase, int mode, PrintKind kind);
// The request message's entry: the report the view's state means (GetViewPrintKind).
long OnPrintRequest(const CSite& site, CDVKwinView* view, CCase* pCase, int mode);
// The old entry: the view's site.
long OnPrintRequest(CDVKwinView* view, CCase* pCase, int mode);

// The input-data requests of the view (ID_PRINT_INPUT_COORDS: print kind 100, ID_PRINT_FRAME_LOAD:
// 101): refused with a message when the kind's writer cannot compute it, else preview, then print
// or Word output, the view answering the kind until it is over. Returns 0.
long OnInputPrintRequest(const CSite& site, CDVKwinView* view, PrintKind printKind);
// The old entry: the view's site.
long OnInputPrintRequest(CDVKwinView* view, PrintKind printKind);

// Replacements of the modal steps (tests): the preview's run (returns the user's choice, or -1),
// the print dialog (true to print on the printer as set up) and the save dialogs of a Word and of a
// PDF output (the default file name and the starting folder; return the chosen path, empty when
// cancelled).
struct PrintPathHooks {
    std::function<int(CPreviewDlg&)> preview;
    std::function<bool(QPrinter&)> printDialog;
    std::function<QString(const QString& fileName, const QString& folder)> wordPath;
    std::function<QString(const QString& fileName, const QString& folder)> pdfPath;
};
PrintPathHooks& GetPrintPathHooks();

// The system settings' last-export folder: where the Word save dialog starts, and where it is
// remembered afterwards (the setter also saves the settings). Set by the application.
struct PrintExportFolder {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};
PrintExportFolder& GetPrintExportFolder();
