// The stability report of the sample site with every item ticked, through the program's path: printed
// to PDF, every picture frame of its pages has ink when the PDF is rendered (pdftoppm); written to
// Word, no picture of the document is blank.
#include "SiteFrameFixture.h"

#include "CalcDriver.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "MessageBox.h"
#include "Messages.h"
#include "OoxmlPackage.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "PrnStable.h"
#include "RunTool.h"
#include "WordOutput.h"
#include "WordStable.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>

#include <algorithm>
#include <iterator>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

struct PageFrame {
    int page;
    QString name;
    QRect rect;   // twips of the page, y up
};

// Dark pixels inside a rectangle of an image, a few pixels in from its edges (the frame's border).
int DarkInside(const QImage& image, const QRect& r) {
    int dark = 0;
    // With the strict comparisons a 100 by 100 image is read from 4 to 94 in both directions. A
    // rectangle with a side of nine pixels or less gives no iteration and the result 0, and points
    // outside the image are not counted.
    for (int y = r.top() + 4; y < r.bottom() - 4; ++y)
        for (int x = r.left() + 4; x < r.right() - 4; ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 160)
                ++dark;
    return dark;
}

// Gives each test the state the print path reads: the registered reports, the opened sample with
// its view and case, a program folder holding copies of the forms, a registered result and the
// ticked items. The hooks and ticks are global, so TearDown has to reset them for the tests that
// follow.
class ReportFiguresTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        RegisterStableReport();
        RegisterWordStableReport();
        InstallPrintCommands();
        // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs,
        // so the resets there also happen when the sample does not open.
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("PrnFiles")));
        const QDir forms(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        for (const QString& name : forms.entryList({QStringLiteral("*.zfm"), QStringLiteral("*.docx")}))
            QFile::copy(forms.filePath(name), programDir.filePath(QStringLiteral("PrnFiles/") + name));
        // the case computed and registered, as the calculation leaves it
        CCalcDriver driver;
        driver.CreateCalc(theCase);
        driver.SetDataPtr(theCase, g_pConditionList);
        // The results are written into the case through these pointers, so the call has to come
        // before the case is registered below.
        driver.KeisanFsPr(&theCase->m_dFs, &theCase->m_dFsQuake, &theCase->m_dPr, &theCase->m_dPrQuake,
                          theCase->m_dPlanFs, theCase->m_dPlanFsQuake, nullptr);
        ASSERT_GE(g_aCalcRes.Add(theCase, g_pConditionList), 0);
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 1);
    }
    void TearDown() override {
        // The hooks hold lambdas that capture the fixture and, in the PDF test, a local vector by
        // reference. That vector is gone by now, so a hook left in place would write into a dead
        // object.
        GetPrintPathHooks() = {};
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        std::fill(g_nStabPrintItem, g_nStabPrintItem + 5, 1);
        SiteFrameFixture::TearDown();
    }

    QTemporaryDir programDir;
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
};

// SendMessage returns after the view has handled the request, so both hooks have run by then: the
// first fills the frame list, the second points the printer at the file.
TEST_F(ReportFiguresTest, EveryFrameOfThePrintedReportHasInk) {
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    // the preview lays the job out: its picture frames, page by page, then 印刷 into the PDF file
    std::vector<PageFrame> frames;
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        if (!dlg.Initialize())
            return -1;
        const CInsAll3* engine = dlg.GetEngine();
        // The engine counts its pages from 1, as pdftoppm does for -f and -l, so the stored number
        // is passed on unchanged.
        for (int page = 1; page <= engine->GetPageCount(); ++page)
            for (const CInsElement& e : *engine->GetPageElements(page))
                if (e.m_nKind == 9)
                    frames.push_back({page, e.m_strName, e.m_rect});
        return 0;
    };
    GetPrintPathHooks().printDialog = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
    ASSERT_TRUE(QFile::exists(pdf)) << boxes.Texts().join(QLatin1Char('|')).toStdString();

    QStringList names;
    for (const PageFrame& f : frames)
        names << f.name;
    // Without these names an empty frame list would let the loop below pass with nothing checked.
    for (const char* expected : {"断面図", "有効抵抗力分布図", "スライス図"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected))) << expected << ": " << names.join(QLatin1Char(' ')).toStdString();

    // each page with frames rendered at 72 dpi (one pixel a point, 20 twips)
    for (const PageFrame& f : frames) {
        SCOPED_TRACE(QStringLiteral("page %1 %2").arg(f.page).arg(f.name).toStdString());
        const QString png = out.filePath(QStringLiteral("page%1").arg(f.page));
        // Frames on one page share its PNG, so the page is rendered for the first of them. With
        // -singlefile the tool adds no page number, and the output is the given name plus ".png".
        if (!QFile::exists(png + QStringLiteral(".png"))) {
            bool ok = false;
            RunTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                     QString::number(f.page), QStringLiteral("-l"), QString::number(f.page),
                     QStringLiteral("-singlefile"), pdf, png},
                    60000, &ok);
            ASSERT_TRUE(ok);
        }
        const QImage image(png + QStringLiteral(".png"));
        ASSERT_FALSE(image.isNull());
        // Twips become pixels by dividing by 20, and turning y over swaps top and bottom. Left
        // 1440, right 4320, top -4000 and bottom -1000 become 72 to 216 across and 50 to 200 down.
        const QRect pt(QPoint(f.rect.left() / 20, -f.rect.bottom() / 20), QPoint(f.rect.right() / 20, -f.rect.top() / 20));
        // More than half a percent of the area must be dark: a frame of 145 by 151 pixels needs
        // over 109 dark ones.
        EXPECT_GT(DarkInside(image, pt), pt.width() * pt.height() / 200) << "an empty frame";
    }
}

TEST_F(ReportFiguresTest, NoPictureOfTheWordReportIsBlank) {
    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("report.docx"));
    GetPrintPathHooks().preview = [this](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        dlg.Initialize();
        return 1;   // the Word button
    };
    GetPrintPathHooks().wordPath = [docx](const QString&, const QString&) { return docx; };
    CMessageBoxRecorder boxes;
    SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
    // Comparing the whole list also fails the test when another message box came up besides the
    // closing one.
    EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});

    ooxml::CPackage package;
    ASSERT_TRUE(package.Read(docx));
    std::vector<QSize> sizes;
    for (const auto& part : package.Parts()) {
        QImage picture;
        // A media part that Qt cannot decode is passed over here; the size checks after the loop
        // make sure that the expected figures were really among those examined.
        if (!part.first.startsWith(QStringLiteral("word/media/")) || !picture.loadFromData(part.second))
            continue;
        SCOPED_TRACE(part.first.toStdString());
        sizes.push_back(picture.size());
        EXPECT_GT(DarkInside(picture, picture.rect()), picture.width() * picture.height() / 200) << "a blank picture";
    }
    // the summary's section, the effective-resistance diagrams and the slice figure at least
    EXPECT_TRUE(std::count(sizes.begin(), sizes.end(), QSize(1000, 950)) >= 1) << "SLICE_RU";
    EXPECT_TRUE(std::count(sizes.begin(), sizes.end(), QSize(1240, 760)) >= 1) << "DANMEN_SLICE";
    EXPECT_GE(sizes.size(), 3u);
}

} // namespace
