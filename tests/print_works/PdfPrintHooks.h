// The print path of a test printing into a PDF file: the preview opens with the program's forms of the
// build, and the print dialog answers with the PDF printer; and the standard output of the PDF tools.
#pragma once

#include "PreviewDlg.h"
#include "PrintCommands.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtPrintSupport/QPrinter>

// Routes the next print request to the PDF file; *pages (when given) gets the preview's page count,
// or -1 when the preview does not open (the print is then given up).
inline void RoutePrintToPdf(const QString& pdf, int* pages = nullptr) {
    GetPrintPathHooks().preview = [pages](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        const bool open = dlg.Initialize();
        if (pages)
            *pages = open ? dlg.GetPageCount() : -1;
        return open ? 0 : -1;
    };
    GetPrintPathHooks().printDialog = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
}

// Routes the next Word request through the preview's Word button into the .docx file.
inline void RouteWordToDocx(const QString& docx) {
    GetPrintPathHooks().preview = [](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        dlg.Initialize();
        return 1; // the Word button
    };
    GetPrintPathHooks().wordPath = [docx](const QString&, const QString&) { return docx; };
}

// The standard output of a tool, or a marker when it failed.
inline QString ToolOutput(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}
