// A main frame with the stability report registered and the program's forms in a program folder of
// the test: a case view's print request goes through the preview and the print dialog into a PDF file.
#pragma once

#include "SiteFrameFixture.h"

#include "CalcResList.h"
#include "DVKwinView.h"
#include "Messages.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "PrnStable.h"
#include "ReportCatalogue.h"
#include "Reports.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>

#include <algorithm>

class StablePrintFixture : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        CCase::SetPrintPageNum(0);
        CCase::SetPrintCaseName(0);
        InstallPrintCommands();
        RegisterStableChapters();
        RegisterReports(ReportCatalogue());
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
    // The view's print request of its case (or of the case given, a registered result), printed to
    // the PDF file.
    void PrintToPdf(CDVKwinView* view, const QString& pdf, CCase* printed = nullptr) {
        GetPrintPathHooks().preview = [this](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(programDir.path());
            return dlg.Initialize() ? 0 : -1;
        };
        GetPrintPathHooks().printDialog = [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(printed ? printed : view->GetCase()),
                    1);
    }
    // The standard output of a tool, or a marker when it failed.
    static QString RunTool(const QString& program, const QStringList& args) {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QStringLiteral("<%1 failed>").arg(program);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir programDir;
};
