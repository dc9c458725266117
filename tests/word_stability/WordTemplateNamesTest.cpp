// Every writer of the Word stability report, run over small sites with a recording server: each
// block and field name it uses must be in the built "DVK_REPORT.docx". A Word writer joins the table
// when it is built.
#include "WordJob.h"

#include "WordStable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Writer {
    const char* name;
    std::function<void(CPrnReport&)> run;
};

const Writer kWriters[] = {
    {"WordCaseTitle", [](CPrnReport& j) { j.WordCaseTitle(QStringLiteral("t"), false), j.WordCaseTitle(QStringLiteral("t"), true); }},
    {"WordHeading", [](CPrnReport& j) { for (int level : {0, 1, 2, 5}) j.WordHeading(QStringLiteral("h"), level, true); }},
    {"WordEnkoHeadings", [](CPrnReport& j) { j.WordEnkoJoukenHeading(), j.WordEnkoKekkaHeading(); }},
    {"WordLineGap", [](CPrnReport& j) { for (int n = 0; n < 4; ++n) j.m_nWordLine = 1, j.WordLineGap(n); }},
    {"WordStable", [](CPrnReport& j) {
         StabPrintItems items({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         j.WordStable();
     }},
};

// The sites every writer runs on.
const std::function<SliceSite()> kSites[] = {
    [] { return SmallArc(); },
};

TEST(WordTemplateNames, EveryNameAWriterUsesIsInTheTemplate) {
    TemplateNames names;
    ASSERT_TRUE(names.Read(kReportTemplate)) << qPrintable(kReportTemplate);
    for (const auto& makeSite : kSites) {
        SliceSite site = makeSite();
        for (const Writer& writer : kWriters) {
            WordJob w(site);
            writer.run(w.job);
            EXPECT_FALSE(w.server.calls.empty()) << writer.name;
            const QStringList missing = names.Missing(w.server);
            EXPECT_TRUE(missing.isEmpty()) << writer.name << ": " << qPrintable(missing.join(QStringLiteral(", ")));
        }
    }
}

} // namespace
