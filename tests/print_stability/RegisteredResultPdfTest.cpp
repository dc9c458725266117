// A registered result of the sample case printed through the view's print request (preview, print
// dialog, printer) before and after the site is saved and reopened: the reopened result prints the
// same report, page for page.
#include "SamplePdfFixture.h"

#include "PdfText.h"

#include "CalcResList.h"

namespace {

using RegisteredResultPdfTest = SamplePdfFixture;

TEST_F(RegisteredResultPdfTest, ReopenedResultPrintsTheSameReport) {
    for (int item : {0, 1, 3, 4, 8, 9, 10})
        g_nStabPrintItem[item] = 1;
    OpenSite().ClearResults();
    AddCalcResTemp(OpenSite(), theCase, OpenSite().pConditionList);
    MergeCalcResTemp(OpenSite(), OpenSite().pConditionList, TRUE);
    ASSERT_EQ(GetCalcResSize(OpenSite()), 1);

    QTemporaryDir out;
    // the pages of the registered result's report, as pdftotext reads them
    auto printPages = [&](const QString& name) {
        const QString pdf = out.filePath(name);
        OpenSite().nCurCalcRes = 0;
        CMessageBoxRecorder boxes;
        StablePrintFixture::PrintToPdf(view, pdf, GetCurrentCalcRes(OpenSite()));
        OpenSite().nCurCalcRes = -1;
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    };
    const QStringList before = printPages(QStringLiteral("before.pdf"));
    ASSERT_GT(before.size(), 5);
    for (const char* chapter : {"安全率計算", "スライス集計表"})
        EXPECT_TRUE(NoSpace(before.join(QString())).contains(QString::fromUtf8(chapter))) << chapter;

    const QString saved = out.filePath(QStringLiteral("site.dw7"));
    dialogAnswer = saved;
    ASSERT_TRUE(site->OnFileSaveAs());
    ASSERT_TRUE(OpenSitePath(saved));
    view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    ASSERT_EQ(GetCalcResSize(OpenSite()), 1);
    const QStringList after = printPages(QStringLiteral("after.pdf"));
    ASSERT_EQ(after.size(), before.size());
    for (int p = 0; p < before.size(); ++p)
        EXPECT_EQ(after[p], before[p]) << "page " << p + 1;
}

} // namespace
