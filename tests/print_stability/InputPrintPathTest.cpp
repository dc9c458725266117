// The input-data reports through the program's path on the sample site: the result list's
// "入力座標データの出力" and the slope-frame aid's "計算書印刷" reach the section view's commands, the
// preview lays out print kind 100 or 101 and the print dialog's PDF printer gets the pages.
#include "SiteFrameFixture.h"

#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "InputOverloadWakuDlg.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "PrnStable.h"
#include "ReportCatalogue.h"
#include "Reports.h"
#include "SaftyItiranDlg.h"
#include "Shapes.h"
#include "UnitFilter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// With "-" as the output name, pdftotext writes to standard output. -layout keeps the cells of a
// table row side by side, which the row patterns in the tests rely on. On failure a marker text
// comes back instead: it holds no title or row the tests look for, so their checks fail.
QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished is also false when the program could not be started, so a missing pdftotext
    // ends here as well as a run of over 60 seconds.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Both tests print through the global print-path hooks: the preview hook lays out the report and
// notes its kind and page count, then the print dialog hook points the printer at a PDF file,
// whose text the tests read back.
class InputPrintPathTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        RegisterReports(ReportCatalogue());
        InstallPrintCommands();
        ASSERT_TRUE(QFile::exists(kSample));
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("PrnFiles")));
        const QDir forms(QStringLiteral(DVK_PROGRAM_FORMS));
        for (const QString& name : forms.entryList({QStringLiteral("*.zfm")}))
            QFile::copy(forms.filePath(name), programDir.filePath(QStringLiteral("PrnFiles/") + name));
        pdf = out.filePath(QStringLiteral("input.pdf"));
        // The hook notes the kind twice, from the report and from the view, because the view's own
        // kind is back at 0 once printing ends. A failed Initialize gives -1 pages, which the test
        // for at least one page catches.
        GetPrintPathHooks().preview = [this](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(programDir.path());
            previewPages = dlg.Initialize() ? dlg.GetPageCount() : -1;
            previewKind = dlg.GetReport()->GetPrintKind();
            kindDuringPreview = view->GetPrintKind();
            return 0;
        };
        GetPrintPathHooks().printDialog = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
    }
    void TearDown() override {
        // The hooks are global and their lambdas hold this, so they must be gone before the
        // fixture is destroyed.
        GetPrintPathHooks() = {};
        SiteFrameFixture::TearDown();
    }

    QTemporaryDir programDir, out;
    QString pdf;
    CDVKwinView* view = nullptr;
    // A kind of -1 means that the preview hook has not run.
    int previewPages = 0, previewKind = -1, kindDuringPreview = -1;
};

TEST_F(InputPrintPathTest, ResultListPrintsEveryCoordinateOfEveryShape) {
    CSaftyItiranDlg dlg(OpenSite(), frame.get());
    dlg.SetConditionList(OpenSite().pConditionList);
    dlg.SetMainFrame(frame.get());
    dlg.m_bFromMenu = 0;
    dlg.InitDialog();
    QWidget* button = dlg.Button(CSaftyItiranDlg::IDC_INPUT_COORDS);
    // Qt ignores click() on a disabled button, so this is checked first.
    ASSERT_TRUE(button && button->isEnabled());
    CMessageBoxRecorder boxes;
    static_cast<QAbstractButton*>(button)->click();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(previewKind, 100);
    EXPECT_EQ(kindDuringPreview, 100);
    EXPECT_EQ(view->GetPrintKind(), 0) << "the view prints its cases again afterwards";
    EXPECT_GE(previewPages, 1);
    ASSERT_TRUE(QFile::exists(pdf));

    const QString text = PdfText(pdf);
    QFile::copy(pdf, QStringLiteral("/tmp/r41_all.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("入力全データ")));
    int shapes = 0, points = 0;
    for (int kind : {SHAPE_TOPOGRAPH, SHAPE_STRATUMLINE, SHAPE_WATERLEVEL, SHAPE_SLIDEFACE}) {
        for (int i = 0; i < OpenSite().pConditionList->GetShapeSize(kind); ++i) {
            const CShape* shape = OpenSite().pConditionList->GetShape(kind, i);
            ++shapes;
            // Points are indexed from 0 but printed from 1, hence p + 1 in the pattern.
            for (int p = 0; p < shape->GetSize(); ++p, ++points) {
                // the point's number, x and y side by side in the row
                const QString x = CUnitFilter::ValidValStr(shape->GetAt(p)->x, 33);
                const QString y = CUnitFilter::ValidValStr(shape->GetAt(p)->y, 34);
                // The values are escaped so that the decimal point matches only itself. The \b at
                // each end keeps point 1 from matching inside 11, and a y of 1.50 from matching
                // inside 1.505.
                const QRegularExpression row(
                    QStringLiteral("\\b%1\\s+%2\\s+%3\\b")
                        .arg(p + 1)
                        .arg(QRegularExpression::escape(x), QRegularExpression::escape(y)));
                EXPECT_TRUE(text.contains(row))
                    << shape->GetName().toStdString() << " " << x.toStdString() << " " << y.toStdString();
            }
        }
    }
    // These minimums keep the loops from passing without having compared anything.
    EXPECT_GE(shapes, 5);
    EXPECT_GE(points, 15);
    for (const char* name : {"荷重1", "soil 1", "soil 3", "すべり面1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
}

TEST_F(InputPrintPathTest, SlopeFrameSheetShowsTheAidsLoadsOrRefuses) {
    auto* load = static_cast<CSpOverLoad*>(OpenSite().pConditionList->GetShape(SHAPE_OVERLOAD, 0));
    ASSERT_TRUE(load);
    CShape* topo = OpenSite().pConditionList->GetShape(SHAPE_TOPOGRAPH, 0);
    load->m_pBaseShape = topo;
    load->m_dWakuB = load->m_dWakuH = 200;
    load->m_dWakuLx = 2.0;
    load->m_dWakuLy = 1.5;
    load->m_dGammaC = 23.0;
    load->m_bFilling = 1;
    load->m_dWakuHe = 100;
    load->m_dGammaE = 18.0;
    load->SetDrawingData(topo, 0);
    // The command sent to the view further down names no load, so the choice has to be set in the
    // condition list.
    OpenSite().pConditionList->SetEditable(SHAPE_OVERLOAD, 0);

    CInputOverloadWakuDlg aid;
    aid.SetView(view);
    aid.SetLoad(load, topo->GetName());
    aid.OnInitDialog();
    ASSERT_TRUE(aid.GetPrintButton()->isEnabled());
    // The recorder stays in place to the end of the test, so the single message expected later
    // also counts any box from this first print.
    CMessageBoxRecorder boxes;
    aid.GetPrintButton()->click();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(previewKind, 101);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = PdfText(pdf);
    QFile::copy(pdf, QStringLiteral("/tmp/r41_waku.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("のり枠荷重計算書")));
    // the rows "q1  <value> kN/m²" and "q2  <value> kN/m²" of the sheet
    const QRegularExpression q1(QStringLiteral("^q1\\s+([\\d.]+)"), QRegularExpression::MultilineOption);
    const QRegularExpression q2(QStringLiteral("^q2\\s+([\\d.]+)"), QRegularExpression::MultilineOption);
    // The sheet must show the same figures as the dialog. Without a matching row, captured(1) is
    // empty.
    EXPECT_EQ(q1.match(text).captured(1), aid.GetLineText()) << text.toStdString();
    EXPECT_EQ(q2.match(text).captured(1), aid.GetQText());
    EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive));

    // a span of 0 is refused with a message before any preview
    QFile::remove(pdf);
    // The first print left 101 here and a PDF on disk; both are cleared so that the checks below
    // see only the refused request.
    previewKind = -1;
    load->m_dWakuLy = 0.0;
    SendMessage(view, WM_COMMAND, ID_PRINT_FRAME_LOAD, 0);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts().first().contains(QStringLiteral("ly"))) << boxes.Texts().first().toStdString();
    EXPECT_EQ(previewKind, -1);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
