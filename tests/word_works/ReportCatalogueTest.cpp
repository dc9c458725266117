// The program's report catalogue: every print kind the section view can mean has one report with its
// printed and its Word writer, and a second report of a kind is refused while the first stays.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "TaisakuState.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Fills a catalogue through RegisterReports() and checks it against a fixed table, then looks up
// the kinds that CTaisakuState::PrintKindOf() returns. Registering the same reports again must
// succeed without adding or refusing an entry. The other test registers a different report under a
// taken kind, then frees the kind and lets the newcomer hold it. Each test builds its own
// catalogue, so neither depends on the other.
TEST(ReportCatalogue, ListsEveryReportOnceWithItsWriters) {
    CReportCatalogue catalogue;
    ASSERT_TRUE(RegisterReports(catalogue));
    // The vectors are compared element by element, so the order of registration counts as well as
    // the numbers and names. A new report needs its row at the matching place.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "stability report of one case"},
        {1, "soil removal"},
        {2, "counterweight fill"},
        {3, "road cut and fill"},
        {4, "groundwater lowering"},
        {5, "kick-up of the slip surface"},
        {7, "impounded water on the case's slip surface"},
        {8, "pile range by the effective resistance"},
        {9, "pile range by the kick-up and the sliding below the pile"},
        {10, "repeated arcs"},
        {11, "impounded-water arcs"},
        {12, "stability during a planned cut"},
        {13, "stability during a planned fill"},
        {14, "construction stages of anchor works"},
        {15, "construction stages of a cut with anchor works"},
        {16, "groundwater by survey date"},
        {17, "Newmark sliding displacement"},
        {18, "seepage analysis"},
        {19, "residential land"},
        {100, "complete input data"},
        {101, "slope-frame load sheet"},
    };
    std::vector<std::pair<int, std::string>> listed;
    for (const CReportEntry& report : catalogue.Entries()) {
        listed.emplace_back(PrintKindNumber(report.kind), report.name);
        EXPECT_TRUE(report.print) << report.name;
        EXPECT_TRUE(report.word) << report.name;
    }
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(catalogue.Refused().isEmpty());

    // every kind the countermeasure state gives the view has its report
    for (int method = CTaisakuState::kNone; method <= CTaisakuState::kLastMethod; ++method)
        for (bool repeat : {false, true})
            for (int pond : {0, 1})
                for (bool printOpen : {false, true}) {
                    // Each method is tried with eight combinations of the flags. A kind without a
                    // row above, such as number 6, would fail here.
                    const PrintKind kind = CTaisakuState::PrintKindOf(method, repeat, pond, printOpen);
                    EXPECT_NE(catalogue.Find(kind), nullptr) << method << ' ' << PrintKindNumber(kind);
                }

    // the same registrations again change nothing
    EXPECT_TRUE(RegisterReports(catalogue));
    EXPECT_EQ(catalogue.Entries().size(), expected.size());
    EXPECT_TRUE(catalogue.Refused().isEmpty());
}

TEST(ReportCatalogue, RefusesASecondReportOfAKind) {
    CReportCatalogue catalogue;
    ASSERT_TRUE(RegisterReports(catalogue));
    // A copy, not the pointer: compared through the pointer, the entry would only be compared with
    // itself.
    const CReportEntry first = *catalogue.Find(PrintKind::Newmark);
    // Differs from the first report in its name and print writer, so a replacement would show in
    // either.
    const CReportEntry other{PrintKind::Newmark, "another report", [](CPrnReport&) { return true; },
                             first.word};
    EXPECT_FALSE(catalogue.Register(other));
    // Stops the test if nothing was refused, since front() needs a non-empty list.
    ASSERT_EQ(catalogue.Refused().size(), 1);
    EXPECT_TRUE(catalogue.Refused().front().contains(QStringLiteral("another report")));
    EXPECT_TRUE(catalogue.Refused().front().contains(QStringLiteral("Newmark sliding displacement")));
    const CReportEntry* kept = catalogue.Find(PrintKind::Newmark);
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->name, first.name);
    EXPECT_EQ(kept->print, first.print);
    // a later registration of the program's reports still reports the refusal it meets
    catalogue.Remove(PrintKind::Newmark);
    EXPECT_TRUE(catalogue.Register(other));
    // The kind is now held by a different report, so the program's own one is refused, and the
    // holder stays.
    EXPECT_FALSE(RegisterReports(catalogue));
    EXPECT_STREQ(catalogue.Find(PrintKind::Newmark)->name, "another report");
}
