// The impounded-water report of a case's slip surface (print kind 7) through the view's print
// request, the preview and the print dialog to PDF: the results come from the impounded-water trials
// of the planning data, the tables list them and the graph page has the rising line in its frames.
#include "../app/SiteFrameFixture.h"

#include "Case.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "WorksPrintCommands.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

QString RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class TansuiPrintPath : public SiteFrameFixture {};

TEST_F(TansuiPrintPath, PondingOfTheSlipSurfacePrintsItsTrialsToPdf) {
    InstallPrintCommands();
    InstallWorksPrinters();
    CCase::SetPrintPageNum(0);
    ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
    g_strFilePath = kSample;
    g_bOpenFromPath = 1;
    ASSERT_EQ(site->OpenSiteFile(0), 1);
    g_bOpenFromPath = 0;
    CDVKwinView* view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    CCase* theCase = view->GetCase();
    CTaisakukou* works = view->GetTaisakukou();
    ASSERT_TRUE(works);
    ASSERT_TRUE(works->State().SetMethod(5));   // automatic ponding: print kind 7
    CTansuiData* data = works->CreateTansuiData();
    data->m_pCase = theCase;
    const double low = g_pConditionList->m_dYmin + 0.2 * (g_pConditionList->m_dYmax - g_pConditionList->m_dYmin);
    const double high = g_pConditionList->m_dYmin + 0.7 * (g_pConditionList->m_dYmax - g_pConditionList->m_dYmin);
    ASSERT_GT(data->TryalUpDown(g_pConditionList, theCase, high, low, (high - low) / 4, 50.0, 1.2), 0);
    const CTansuiResult* first = data->GetTansuiBase()->m_aUp.at(0).get();
    ASSERT_TRUE(first && IsValidValue(first->dFsN));
    ASSERT_NE(data->IsPrint(5), 0);

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("ponding.pdf"));
    int pages = -1;
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
        pages = dlg.Initialize() ? dlg.GetPageCount() : -1;
        return 0;
    };
    GetPrintPathHooks().printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
    GetPrintPathHooks() = {};
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(pages, 4);   // conditions, results, graphs, section
    ASSERT_TRUE(QFile::exists(pdf));

    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("湛水計算(基準水面法)")));
    EXPECT_TRUE(text.contains(QStringLiteral("上昇時")) && text.contains(QStringLiteral("下降時")));
    const QString wl = QString::number(first->dWL, 'f', CUnitFilter::ValidDigit(34));
    const QString fs = QString::number(first->dFsN, 'f', CUnitFilter::ValidDigit(13));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b1\\s+%1\\s+%2\\b")
                                                     .arg(QRegularExpression::escape(wl), QRegularExpression::escape(fs)))))
        << wl.toStdString() << " " << fs.toStdString();

    // page 3: the graphs, blue rising lines inside their frames
    const QString stem = out.filePath(QStringLiteral("graphs"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("3"),
                                     QStringLiteral("-l"), QStringLiteral("3"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, stem});
    QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            blue += c.blue() > 180 && c.red() < 120 && c.green() < 120;
        }
    EXPECT_GT(blue, 30);
}

} // namespace
