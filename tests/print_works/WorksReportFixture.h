// The sample site open on a frame with the print commands and the works' reports registered; a works
// method's report through the view's print request into a PDF (the text of each page), or through its
// Word request into a .docx read back through the headless word processor.
#pragma once

#include "ReportCatalogue.h"
#include "Reports.h"
#include "../app/SiteFrameFixture.h"
#include "PdfPrintHooks.h"
#include "RunTool.h"
#include "PdfPages.h"

#include "Case.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PrintCommands.h"
#include "Taisakukou.h"
#include "WordTaisaku.h"
#include "WorksPrintCommands.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

// The numbers from..to.
inline QList<int> Range(int from, int to) {
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

class WorksReportFixture : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        InstallWorksPrinters();
        RegisterReports(ReportCatalogue());
        CCase::SetPrintPageNum(0);
        const QString sample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");
        ASSERT_TRUE(QFile::exists(sample)) << "the build writes the sample site";
        ASSERT_TRUE(OpenSitePath(sample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        works = view->GetTaisakukou();
        ASSERT_TRUE(works);
    }

    // Prints the method's report into the PDF file: its page count (-1 when the preview did not open).
    int PrintPdf(int method, const QString& pdf) {
        EXPECT_TRUE(works->State().SetMethod(method));
        int pages = -1;
        RoutePrintToPdf(pdf, &pages);
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(view->GetCase()), 1);
        GetPrintPathHooks() = {};
        works->State().SetMethod(-1);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(NearBlankPages(pdf), QList<int>()) << "pages with next to nothing on them";
        return pages;
    }

    // Prints the method's report to PDF: the text of each page; orientations (when given) gets "L" or
    // "P" per page.
    QStringList PrintPages(int method, QStringList* orientations = nullptr) {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("works.pdf"));
        const int pages = PrintPdf(method, pdf);
        QStringList text;
        for (int p = 1; p <= pages; ++p)
            text << ToolOutput(QStringLiteral("pdftotext"),
                               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(p),
                                QStringLiteral("-l"), QString::number(p), pdf, QStringLiteral("-")});
        if (orientations) {
            orientations->clear();
            const QString info =
                ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("99"), pdf});
            static const QRegularExpression size(
                QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
            for (auto it = size.globalMatch(info); it.hasNext();) {
                const auto m = it.next();
                *orientations << (m.captured(1).toDouble() > m.captured(2).toDouble() ? QStringLiteral("L")
                                                                                      : QStringLiteral("P"));
            }
        }
        return text;
    }

    // Writes the method's Word chapter into the .docx file and converts it to PDF with the headless
    // word processor: the converted file.
    QString WordPdf(int method, const QString& docx) {
        EXPECT_TRUE(works->State().SetMethod(method));
        GetPrintPathHooks().preview = [](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
            return 1; // Word出力
        };
        GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(view->GetCase()), 2);
        GetPrintPathHooks() = {};
        works->State().SetMethod(-1);
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Word 出力は完了しました。")});
        const QString pdf = ConvertWithOffice(docx, QFileInfo(docx).path(), QStringLiteral("pdf"));
        EXPECT_FALSE(pdf.isEmpty()) << "the headless word processor is installed by ./test";
        EXPECT_EQ(NearBlankPages(pdf), QList<int>()) << "pages with next to nothing on them";
        return pdf;
    }

    // Writes the method's Word chapter: the text of the document converted to PDF; pictures (when
    // given) gets the document's pictures in the order of their files.
    QString WordText(int method, QList<QImage>* pictures = nullptr) {
        QTemporaryDir out;
        const QString docx = out.filePath(QStringLiteral("works.docx"));
        const QString pdf = WordPdf(method, docx);
        if (pictures) {
            ToolOutput(QStringLiteral("unzip"),
                       {QStringLiteral("-o"), QStringLiteral("-q"), docx, QStringLiteral("word/media/*"),
                        QStringLiteral("-d"), out.path()});
            pictures->clear();
            for (const QFileInfo& f :
                 QDir(out.filePath(QStringLiteral("word/media"))).entryInfoList(QDir::Files, QDir::Name))
                *pictures << QImage(f.filePath());
        }
        return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    CDVKwinView* view = nullptr;
    CTaisakukou* works = nullptr;
};
