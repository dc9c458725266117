// The Word stability report of the sample site through the program's path: the preview's Word
// button writes the .docx, the word processor converts it headless to PDF, and the PDF holds the
// site name, the case names, the method name, the Fs and Pr texts of the result dialog and the
// section picture.
#include "SiteFrameFixture.h"

#include "CalcDriver.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "FormatResultValue.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "PrnStable.h"
#include "PrnStableSlice.h"
#include "WordStableCalc.h"
#include "RunTool.h"
#include "WordOutput.h"
#include "WordStable.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <iterator>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// The output of a PDF tool.
QString PdfTool(const QString& program, const QStringList& args) {
    bool ok = false;
    const QString out = RunTool(program, args, 60000, &ok);
    return ok ? out : QStringLiteral("<%1 failed>").arg(program);
}

class WordStablePathTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        RegisterStableReport();
        RegisterWordStableReport();
        InstallPrintCommands();
        ASSERT_TRUE(QFile::exists(kSample));
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("PrnFiles")));
        const QDir forms(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        for (const QString& name : forms.entryList({QStringLiteral("*.zfm"), QStringLiteral("*.docx")}))
            QFile::copy(forms.filePath(name), programDir.filePath(QStringLiteral("PrnFiles/") + name));
    }
    void TearDown() override {
        GetPrintPathHooks() = {};
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        std::fill(g_nStabPrintItem, g_nStabPrintItem + 5, 1);
        SiteFrameFixture::TearDown();
    }

    // The case's print request answered in the preview by the Word button, saving to docx.
    void WordButton(const QString& docx) {
        GetPrintPathHooks().preview = [this](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(programDir.path());
            dlg.Initialize();
            return 1;   // the Word button
        };
        GetPrintPathHooks().wordPath = [docx](const QString&, const QString&) { return docx; };
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 2);
        EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
    }

    // The report of one ticked item through the Word button, as the PDF's text laid out (empty when
    // it could not be written or converted).
    QString ItemPdfText(int item) {
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        g_nStabPrintItem[item] = 1;
        QTemporaryDir out;
        const QString docx = out.filePath(QStringLiteral("item.docx"));
        WordButton(docx);
        const QString pdf = QFile::exists(docx) ? ConvertWithOffice(docx, out.path(), QStringLiteral("pdf")) : QString();
        return pdf.isEmpty() ? QString() : PdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // The calculation the slice chapters show for the case.
    CSliceChapterCalc ReportSlices() const {
        CPrnStable writer;
        writer.SetCase(theCase);
        return MakeSliceChapterCalc(writer, nullptr);
    }

    QTemporaryDir programDir;
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
};

TEST_F(WordStablePathTest, WordButtonWritesTheReportThatConvertsWithItsTexts) {
    // the case computed and registered as the result dialog does
    CCalcDriver driver;
    driver.CreateCalc(theCase);
    driver.SetDataPtr(theCase, g_pConditionList);
    driver.KeisanFsPr(&theCase->m_dFs, &theCase->m_dFsQuake, &theCase->m_dPr, &theCase->m_dPrQuake, theCase->m_dPlanFs,
                      theCase->m_dPlanFsQuake, nullptr);
    ASSERT_GT(theCase->m_dFs, 0.0);
    ASSERT_GE(g_aCalcRes.Add(theCase, g_pConditionList), 0);
    std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
    g_nStabPrintItem[0] = g_nStabPrintItem[1] = g_nStabPrintItem[5] = 1;

    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("stability.docx"));
    WordButton(docx);
    ASSERT_TRUE(QFile::exists(docx));

    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "the headless word processor is installed by ./test";
    const QRegularExpression space(QStringLiteral("\\s"));
    const QString text = PdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QString flat = QString(text).remove(space);
    const QString method = CCalcDriver::CalcNameFromCase(theCase);
    QStringList expected{g_pConditionList->m_strSiteName, method, QStringLiteral("計算結果一覧表"),
                         ResultValueText(theCase->m_dFs, 13)};
    for (int i = 0; i < GetCalcResSize(); ++i)
        expected << GetCalcResAt(i)->GetCaseName();
    if (theCase->m_dPr > DVK_NODATA)
        expected << ResultValueText(theCase->m_dPr, 25);
    for (QString e : expected)
        EXPECT_TRUE(flat.contains(e.remove(space))) << qPrintable(e) << "\n" << qPrintable(text);
    // the section picture
    const QStringList images =
        PdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(images.size(), 3) << qPrintable(images.join(QLatin1Char('\n')));
    EXPECT_TRUE(images.at(2).contains(QRegularExpression(QStringLiteral("\\b(900\\s+450|975\\s+500)\\b")))) << qPrintable(images.at(2));
}

TEST_F(WordStablePathTest, SliceSumTableShowsTheSlicesOfTheCalculation) {
    const QString text = ItemPdfText(8);
    EXPECT_TRUE(text.contains(QStringLiteral("スライス集計表")));

    // every slice's W, α, l and S of the report's calculation, in the order of the table
    CSliceChapterCalc calc = ReportSlices();
    ASSERT_TRUE(calc);
    const CSliceList& list = *calc.list;
    ASSERT_GT(list.GetSize(), 0);
    // the ordinary S, unless the case is printed in the seismic state alone
    const bool seismicOnly = IsPureSeismicCase(theCase);
    qsizetype at = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        const CSlice& s = *list.GetSlicePtr(i);
        const RESULTSLICE& r = s.GetResult();
        const double S = seismicOnly ? r.dSQ : r.dSN;
        const QStringList want{CWordReportBase::FormatDouble(s.GetAlpha() * 180.0 / 3.1415926536, 2, true, QString()),
                               CWordReportBase::FormatDoubleDown(s.GetLength(), 22, true, QString()),
                               CWordReportBase::FormatDoubleDown(r.dW, 32, true, QString()),
                               CWordReportBase::FormatDoubleDown(S, 28, true, QString())};
        for (const QString& w : want) {
            EXPECT_GE(text.indexOf(w, at), 0) << "slice " << i + 1 << ": " << qPrintable(w);
        }
        // the row's W comes after the previous row's
        const qsizetype w = text.indexOf(want[2], at);
        if (w >= 0)
            at = w;
    }
}

TEST_F(WordStablePathTest, SliceCoordinateTableShowsTheBoundariesOfTheCalculation) {
    const QString text = ItemPdfText(10);
    EXPECT_TRUE(text.contains(QStringLiteral("スライス座標一覧")));

    // every boundary's x and slip-surface height, in the order of the table: the left edges of the
    // slices (a merged range shows its first edge only) and the right edge of the last
    CSliceChapterCalc calc = ReportSlices();
    ASSERT_TRUE(calc);
    const CSliceList& list = *calc.list;
    const int n = list.GetSize();
    ASSERT_GT(n, 0);
    const CSliceCrack crack(list, theCase->m_nCalcKind);
    std::vector<std::pair<double, double>> boundaries;
    for (int i = 0; i < n; ++i)
        if (!crack.on || i <= crack.c || i > crack.e)
            boundaries.push_back({list.GetSlicePtr(i)->GetLeftX(), list.GetSlicePtr(i)->GetLeftBottomY()});
    boundaries.push_back({list.GetSlicePtr(n - 1)->GetRightX(), list.GetSlicePtr(n - 1)->GetRightBottomY()});
    qsizetype at = 0;
    for (size_t i = 0; i < boundaries.size(); ++i) {
        const QString x = CWordReportBase::FormatDouble(boundaries[i].first, 33, true, QString());
        const QString slip = CWordReportBase::FormatDouble(boundaries[i].second, 34, true, QString());
        const qsizetype xAt = text.indexOf(x, at);
        ASSERT_GE(xAt, 0) << "boundary " << i << ": x " << qPrintable(x);
        EXPECT_GE(text.indexOf(slip, xAt + x.size()), 0) << "boundary " << i << ": slip surface " << qPrintable(slip);
        at = xAt + x.size();
    }
}

} // namespace
