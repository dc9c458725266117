// The sample case's slice summary printed to a PDF file through the view's print request (preview,
// print dialog, printer): landscape pages, one row per slice whose W, α, l and S read as the result
// dialog's slice table shows them to the printed digits, and a subtotal equal to the engine's sums.
#include "SamplePdfFixture.h"

#include "CalcDriver.h"
#include "CalcResList.h"
#include "Case.h"
#include "MessageBox.h"
#include "SliceInfoCopy.h"
#include "UnitFilter.h"

#include <QtCore/QRegularExpression>

#include <map>

namespace {

// A value as the dialog's table rounds it to the digits the report prints.
QString Digits(double v, int cls) {
    const int d = CUnitFilter::ValidDigit(cls);
    const QString text = QString::number(CPrnDVK::RoundValue(v, cls, 1), 'f', d);
    return text.startsWith(QLatin1Char('-')) && text.toDouble() == 0.0 ? text.mid(1) : text;
}

using SliceSummaryPdfTest = SamplePdfFixture;

TEST_F(SliceSummaryPdfTest, SampleCasePrintsOneLandscapeRowPerSliceWithTheDialogsValues) {
    g_nStabPrintItem[8] = 1; // the slice summary alone
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("slices.pdf"));
    PrintToPdf(pdf);
    ASSERT_TRUE(QFile::exists(pdf));

    // the slices as the result dialog's slice table computes them
    CSliceCopyData d;
    PrepareSliceCopy(d, theCase, OpenSite().pConditionList, [this](CSliceList& l) {
        l.SetSliceArray(OpenSite().pConditionList, theCase, nullptr, nullptr, nullptr);
    });
    const CSliceList& list = d.list;
    ASSERT_GT(list.GetSize(), 10);

    // the table pages are landscape, the explanation page after them portrait
    const QString info =
        RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("99"), pdf});
    QStringList sizes;
    static const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.append(m.captured(1).toDouble() > m.captured(2).toDouble() ? QStringLiteral("L")
                                                                         : QStringLiteral("P"));
    }
    ASSERT_GE(sizes.size(), 2) << info.toStdString();
    EXPECT_EQ(sizes.back(), QStringLiteral("P"));
    for (int p = 0; p + 1 < sizes.size(); ++p)
        EXPECT_EQ(sizes[p], QStringLiteral("L")) << "page " << p + 1;

    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("スライス集計表")));
    // one line per slice: its number first, then W, α, l and S among its values
    std::map<int, QStringList> rows;
    QStringList subtotal;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList tokens = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            continue;
        if (tokens[0] == QStringLiteral("小計")) {
            subtotal = tokens;
            continue;
        }
        bool ok = false;
        const int number = tokens[0].toInt(&ok);
        if (ok && tokens.size() >= 12 && number >= 1 && number <= list.GetSize() && !rows.count(number))
            rows[number] = tokens;
    }
    ASSERT_EQ(static_cast<int>(rows.size()), list.GetSize());
    for (int j = 0; j < list.GetSize(); ++j) {
        const CSlice& s = *list.GetSlicePtr(j);
        const QStringList& row = rows[j + 1];
        for (const QString& value :
             {Digits(s.GetResult().dW, 32), Digits(s.GetAlpha() * 180.0 / 3.1415926536, 2),
              Digits(s.GetLength(), 22), Digits(s.GetResult().dSN, 28)})
            EXPECT_TRUE(row.contains(value)) << "slice " << j + 1 << ": " << value.toStdString() << " in "
                                             << row.join(QLatin1Char(' ')).toStdString();
    }
    ASSERT_FALSE(subtotal.isEmpty());
    double totalW = 0;
    for (int j = 0; j < list.GetSize(); ++j)
        totalW += list.GetSlicePtr(j)->GetResult().dW;
    for (const QString& value : {Digits(totalW, 32), Digits(list.GetTotalL(), 22),
                                 Digits(list.GetTotalS(), 28), Digits(list.GetTotalT(), 29)})
        EXPECT_TRUE(subtotal.contains(value))
            << value.toStdString() << " in " << subtotal.join(QLatin1Char(' ')).toStdString();
}

} // namespace
