// The frame of the Word stability report: method texts, case titles and numbered headings with the
// page line counter, and the item loop of the report.
#include "WordJob.h"

#include "WordStable.h"

#include <gtest/gtest.h>

namespace {

TEST(WordMethodName, EveryMethodAndVariant) {
    struct Case {
        int method, water, janbu, shin;
        const char16_t* text;
    } cases[] = {
        {0, -1, -1, -1, u"Fellenius法"},
        {1, 0, -1, -1, u"Fellenius法(基準水面法)"},
        {1, 1, -1, -1, u"Fellenius法(フィルダム法)"},
        {1, 2, -1, -1, u"修正Fellenius法(基準水面法)"},
        {1, 3, -1, -1, u"修正Fellenius法(フィルダム法)"},
        {1, 4, -1, -1, u"修正Fellenius法(道路土工式・基準水面法)"},
        {1, 5, -1, -1, u"修正Fellenius法(道路土工式・フィルダム法)"},
        {1, 6, -1, -1, u""},
        {1, -1, -1, -1, u""},
        {2, -1, -1, -1, u"修正Fellenius法"},
        {3, -1, -1, -1, u"Fellenius法(R/a補正)"},
        {4, -1, -1, -1, u"簡易Bishop法"},
        {5, -1, 0, -1, u"簡易Janbu法"},
        {5, -1, 1, -1, u"簡易Janbu法(自由地下水対応)"},
        {5, -1, 2, -1, u""},
        {5, -1, -1, -1, u""},
        {6, -1, -1, 0, u"SHIN-Janbu法(初動すべり)"},
        {6, -1, -1, 1, u"SHIN-Janbu法(変則すべり)"},
        {6, -1, -1, 2, u"SHIN-Janbu法(単独すべり)"},
        {6, -1, -1, 3, u"SHIN-Janbu法(一体すべり)"},
        {6, -1, -1, 4, u""},
        {7, -1, -1, -1, u"チェボタリオフ法"},
        {8, -1, -1, -1, u"修正Fellenius法(道路土工式)"},
        {9, -1, -1, -1, u"Fellenius法(土地改良基準)"},
        {10, -1, -1, -1, u"宅地防災マニュアル(二次元の分割法)"},
        {11, 0, 0, 0, u""},
        {-1, 0, 0, 0, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWordWriter::GetKeisanSikiName(c.method, c.water, c.janbu, c.shin),
                  QString::fromUtf16(c.text))
            << c.method << " " << c.water << " " << c.janbu << " " << c.shin;
}

// Case titles and headings: block, number text and the page line counter after each step.
TEST(WordHeadings, NumbersBlocksAndLineCounter) {
    SliceSite site = SmallArc();
    WordJob w(site);
    CPrnReport& job = w.job;
    struct Step {
        int level; // -1: a case title; -2 portrait title; else a heading of the level
        bool gap;
        const char16_t* block;
        const char16_t* number;
        int line;
    } steps[] = {
        {-1, false, u"ＺＰ＿ＣａｓｅＭｅｍｏＹ＿１", nullptr, 2},
        {1, false, u"ＺＰ＿Ｍｉｄａｓｉ＿１", u"0.1", 3}, // a section before any chapter
        {0, false, u"ＺＰ＿Ｍｉｄａｓｉ＿０", u"1.", 4},
        {1, true, u"ＺＰ＿Ｍｉｄａｓｉ＿１", u"1.1", 6}, // + the gap's line
        {2, false, u"ＺＰ＿Ｍｉｄａｓｉ＿２", u"1.1.1", 7},
        {2, false, u"ＺＰ＿Ｍｉｄａｓｉ＿２", u"1.1.2", 8},
        {3, false, u"ＺＰ＿Ｍｉｄａｓｉ＿３", u"", 9}, // no number, numbers kept
        {5, false, u"ＺＰ＿Ｍｉｄａｓｉ＿５", u"", 10},
        {1, false, u"ＺＰ＿Ｍｉｄａｓｉ＿１", u"1.2", 11},
        {0, false, u"ＺＰ＿Ｍｉｄａｓｉ＿０", u"2.", 12},
        {-2, false, u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１", nullptr, 2}, // numbering starts again
        {0, false, u"ＺＰ＿Ｍｉｄａｓｉ＿０", u"1.", 3},
    };
    job.m_nWordLine = 17;
    for (const Step& s : steps) {
        w.server.Clear();
        if (s.level < 0)
            job.WordCaseTitle(QStringLiteral("表題"), s.level == -1);
        else
            job.WordHeading(QStringLiteral("見出し"), s.level, s.gap);
        ASSERT_FALSE(w.server.blocks.empty());
        const Recording::Block& b = w.server.blocks.front();
        EXPECT_EQ(b.name, QString::fromUtf16(s.block));
        EXPECT_EQ(b.Field(u"Ｔｉｔｌｅ"), s.level < 0 ? QStringLiteral("表題") : QStringLiteral("見出し"));
        if (s.number) {
            EXPECT_EQ(b.Field(u"Ｍｉｄａｓｉ"), QString::fromUtf16(s.number)) << qPrintable(b.name);
        }
        EXPECT_EQ(job.m_nWordLine, s.line) << qPrintable(b.name);
        EXPECT_EQ(w.server.blocks.size(), s.gap ? 2u : 1u);
    }
    // the fixed headings: a gap each, counter and numbers untouched but for the gap's line
    w.server.Clear();
    job.WordEnkoJoukenHeading();
    job.WordEnkoKekkaHeading();
    EXPECT_EQ(
        w.server.BlockNames(),
        (QStringList{QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１０"), QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿３"),
                     QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１１"), QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿３")}));
    EXPECT_EQ(job.m_nWordLine, 5);
    EXPECT_EQ(job.m_nChapter, 1);
}

TEST(WordStableReport, NothingTickedWritesOnlyTheEnd) {
    SliceSite site = SmallArc();
    WordJob w(site);
    StabPrintItems items({});
    w.job.m_nWordMode = 2;
    w.chapters.WordStable();
    ASSERT_FALSE(w.server.calls.empty());
    EXPECT_EQ(w.server.calls.front().op, QStringLiteral("open"));
    EXPECT_TRUE(w.server.calls.front().name.endsWith(QStringLiteral("/PrnFiles/DVK_REPORT.docx")));
    EXPECT_EQ(w.server.BlockNames(), QStringList{QStringLiteral("Ｅｎｄ")});
    EXPECT_EQ(w.job.m_nWordMode, 0);
}

} // namespace
