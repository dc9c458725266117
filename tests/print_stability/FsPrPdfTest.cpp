// The sample case's summary and safety-factor chapter printed to a PDF file through the view's print
// request (preview, print dialog, printer): the text of the PDF holds the safety factor and the
// required restraint force as the result dialog shows them, the method name and the formula of the
// case's method.
#include "SamplePdfFixture.h"

#include "PdfText.h"

#include "CalcDriver.h"
#include "FormatResultValue.h"

#include <QtCore/QRegularExpression>

namespace {

using FsPrPdfTest = SamplePdfFixture;

TEST_F(FsPrPdfTest, SummaryAndSafetyFactorChapterShowTheDialogsFsAndPrAndTheMethodsFormula) {
    g_nStabPrintItem[0] = 1; // summary
    g_nStabPrintItem[3] = 1; // safety factor and required restraint force
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("fs.pdf"));
    const double fsBefore = theCase->m_dFs;
    PrintToPdf(pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(OpenSite().bModified) << "printing leaves the site as it was";
    EXPECT_EQ(theCase->m_dFs, fsBefore);

    // Fs and Pr as the result dialog computes and shows them
    ASSERT_EQ(theCase->m_nCalcKind, CALC_BISHOP);
    CSliceList list;
    CCalcDriver drv;
    drv.SetDataPtr(theCase, OpenSite().pConditionList);
    drv.CreateCalc(theCase);
    list.SetSliceArray(OpenSite().pConditionList, theCase, nullptr, nullptr, nullptr);
    double fsN = -9.0e32, fsQ = -9.0e32, prN = -9.0e32, prQ = -9.0e32;
    drv.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, theCase->m_dPlanFs, theCase->m_dPlanFsQuake, &list);
    const QString fs = ResultValueText(fsN, 13), pr = ResultValueText(prN, 25);
    ASSERT_FALSE(fs.contains(QLatin1Char('#')));

    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty());
    const QStringList tokens = text.simplified().split(QLatin1Char(' '));
    EXPECT_GE(tokens.count(fs), 2) << "summary and the Fs formula: " << fs.toStdString();
    EXPECT_GE(tokens.count(pr), 2) << "summary and the Pr formula: " << pr.toStdString();
    const QString flat = NoSpace(text);
    EXPECT_TRUE(flat.contains(QStringLiteral("簡易Bishop法")));
    EXPECT_TRUE(flat.contains(QStringLiteral("安全率計算")));
    EXPECT_TRUE(flat.contains(QStringLiteral("必要抑止力計算")));
    // the Bishop formula sheet
    EXPECT_TRUE(flat.contains(NoSpace(QStringLiteral("Fs ＝ Σ[{c・b＋(W－u・b)・tanφ} / mα] / ΣW・sinα"))));
    EXPECT_TRUE(flat.contains(NoSpace(QStringLiteral("mα ＝ cosα＋sinα・tanφ / Fs"))));
}

} // namespace
