// The sample site opened in the frame with the stability report registered and the program's forms in
// a program folder of its own, and the print request of its case written to a PDF file through the
// view (preview, print dialog, printer). The stability print items are all cleared; a test chooses its
// own.
#pragma once

#include "SiteFrameFixture.h"

#include "Case.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "PrnStable.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>

#include <algorithm>

class SamplePdfFixture : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        CCase::SetPrintPageNum(0);
        CCase::SetPrintCaseName(0);
        InstallPrintCommands();
        RegisterStableReport();
        ASSERT_TRUE(OpenSitePath(QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7")));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("PrnFiles")));
        const QDir forms(QStringLiteral(DVK_PROGRAM_FORMS));
        for (const QString& name : forms.entryList({QStringLiteral("*.zfm")}))
            QFile::copy(forms.filePath(name), programDir.filePath(QStringLiteral("PrnFiles/") + name));
    }
    void TearDown() override {
        for (int c = 0; c < static_cast<int>(CPrnReport::Chapter::Count); ++c)
            CPrnReport::SetChapterWriter(static_cast<CPrnReport::Chapter>(c), nullptr);
        CPrnReport::SetWriterFactory(nullptr);
        GetPrintPathHooks() = {};
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        g_nStabPrintItem[0] = g_nStabPrintItem[1] = g_nStabPrintItem[2] = g_nStabPrintItem[3] =
            g_nStabPrintItem[4] = 1;
        SiteFrameFixture::TearDown();
    }

    // The print request of the case (mode 1) into the PDF file; no message box may appear.
    void PrintToPdf(const QString& pdf) {
        GetPrintPathHooks().preview = [this](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(programDir.path());
            return dlg.Initialize() ? 0 : -1;
        };
        GetPrintPathHooks().printDialog = [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    }

    static QString RunTool(const QString& program, const QStringList& args) {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QStringLiteral("<%1 failed>").arg(program);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir programDir;
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
};
