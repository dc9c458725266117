// The base forms through the real engine: every block the writer base places exists, and a
// composed report written as PDF reads back with pdftotext.
#include "Case.h"
#include "ConditionList.h"
#include "InsAll3.h"
#include "PrnDVK.h"
#include "Site.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

namespace {

// Composes a three-page report from the base forms with the real engine, writes it as PDF and
// checks the text that the external pdftotext program reads back. The test links condition list,
// case, writer and engine, places the blocks page by page, and then extracts single pages to look
// for their texts. A failed extraction yields a marker text instead of an empty one, so the checks
// that follow fail with a readable cause.
QString PdfText(const QString& pdf, int page) {
    QProcess process;
    const QString n = QString::number(page);
    // The same number as first and last page limits the output to one page, and "-" sends it to
    // standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PrnRenderTest, BaseFormsComposeAReportThatReadsBackFromPdf) {
    CConditionList list(TRUE);
    list.m_strSiteName = QStringLiteral("北斜面現場");
    list.m_strLineName = QStringLiteral("測線B-2");
    CCase theCase;
    theCase.Init(&list);
    theCase.SetCaseName(QStringLiteral("対策後ケース"));
    theCase.m_dPlanFs = 1.2;
    theCase.m_dPlanFsQuake = 1.0;
    theCase.m_dKh = 0.15;
    theCase.SetQuake(1);

    CInsAll3 engine;
    QStringList fields;
    CPrnDVK writer;
    writer.m_strFormFolder = QStringLiteral(DVK_PROGRAM_FORMS);
    // The first page is not opened by NewPage, so its portrait spacing is set by hand before the
    // start.
    engine.SetSpace(1200, 0);
    const CSite site;
    writer.Attach(site, nullptr, &engine, &fields);
    engine.SetStart(&fields, writer.GetFormPath(QString()));
    writer.SetCase(&theCase);
    writer.SetPrintCaseName(1);

    writer.PutKaniReportHead(QStringLiteral("簡易ビショップ法"));
    writer.m_strTitle = QStringLiteral("安定計算");
    // The case memo restarts the headings, so the next one is number 1. NewPage does not, which is
    // why the second page expects 2.
    writer.PutCaseMemo(0);
    writer.m_strTitle = QStringLiteral("計算条件");
    writer.PutMidasi(0);
    writer.PutJoukenMidasi();
    writer.PutAutoCase();
    writer.NewPage(1, 1);
    writer.m_strTitle = QStringLiteral("計算結果");
    writer.PutMidasi(0);
    writer.PutKekkaMidasi();
    writer.NewPage(0);
    writer.PutGyokan(5);
    engine.SetEnd();
    ASSERT_TRUE(engine.GetErrors().isEmpty()) << qPrintable(engine.GetErrors().join(QLatin1Char('\n')));
    // The opening page plus one for each of the two NewPage calls.
    ASSERT_EQ(engine.GetPageCount(), 3);
    EXPECT_EQ(engine.GetPageOrientation(2), CInsAll3::kLandscape);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(engine.WritePdf(pdf));
    const QString first = PdfText(pdf, 1);
    // The heading's number (" 1.", its blank dropped by the text extraction) before its title.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("(^|\\s)1\\.\\s+計算条件"))))
        << qPrintable(first);
    // 1.20 and 0.15 are the planned safety factor and `m_dKh` set above, as printed by the case
    // summary.
    for (const char* s : {"北斜面現場", "測線B-2", "簡易ビショップ法", "対策後ケース", "安定計算", "計算条件",
                          "【計算条件】", "1.20", "0.15"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(first);
    const QString second = PdfText(pdf, 2);
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("(^|\\s)2\\.\\s+計算結果"))))
        << qPrintable(second);
    for (const char* s : {"対策後ケース", "【計算結果】"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(second);
}

} // namespace
