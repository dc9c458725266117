// The embankment check list's content and judgement rules, and the registered-text store.
#include "MoridokouCheck.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {
// Answers every item of a page with the text given for it (by item order on the page).
void Answer(CMoridokouCheckDataSet& s, int page, const std::vector<QString>& texts) {
    // The items of a page follow one another in the list, so stepping on from the page's first
    // index walks through the page.
    int index = s.FindIdOnPage(page);
    for (const QString& text : texts) {
        CMoridokouCheckItem* item = s.GetAt(index++);
        // More texts than the page has items fail here, since the next item belongs to another
        // page. The ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(item && item->m_nPageId == page);
        const auto it = std::find(item->m_strAnswer.begin(), item->m_strAnswer.end(), text);
        ASSERT_NE(it, item->m_strAnswer.end()) << text.toStdString() << " on item " << index - 1;
        item->m_nAnswer = int(it - item->m_strAnswer.begin());
    }
}

const QString kYes = QStringLiteral("該当する"), kNo = QStringLiteral("該当しない");
const QString kUse = QStringLiteral("用いる"), kNotUse = QStringLiteral("用いない");
const QString kDo = QStringLiteral("行う"), kNotDo = QStringLiteral("行わない");
const QString kOut = QStringLiteral("対象外");
} // namespace

TEST(CheckListContent, EveryItemHasItsQuestionAndThreeAnswersOnItsPage) {
    CMoridokouCheckDataSet s;
    ASSERT_EQ(s.GetSize(), 27);
    // The pages hold 5, 3, 3, 8 and 8 items, 27 in total, so page 3 starts at 5 + 3 + 3 = 11.
    const int firstOfPage[] = {0, 5, 8, 11, 19};
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(s.FindIdOnPage(page), firstOfPage[page]);
    for (int i = 0; i < s.GetSize(); ++i) {
        const CMoridokouCheckItem* item = s.GetAt(i);
        EXPECT_FALSE(item->m_strQuestion.isEmpty()) << i;
        for (const QString& a : item->m_strAnswer)
            EXPECT_FALSE(a.isEmpty()) << i;
    }
    EXPECT_EQ(s.m_f.strQuakeHantei[1], QStringLiteral("検討を行う"));
    EXPECT_EQ(s.m_f.strAnteiHantei[2], QStringLiteral("照査を行う"));
}

TEST(CheckListRules, ImportanceFromAnswersOrByHandAndPerformanceFollows) {
    CMoridokouCheckDataSet s;
    // The answers that give importance 2. The loop below swaps in answers 0 and 2, so it relies on
    // these five standing at index 1 of their items.
    const std::vector<QString> minor{QStringLiteral("その他の道路"), QStringLiteral("指定されていない"),
                                     QStringLiteral("ない"), QStringLiteral("ある"), kNo};
    Answer(s, 0, minor);
    // Besides returning the importance, JuuyoudoHantei refreshes the performance texts, so it must
    // run before strPerformance is read.
    EXPECT_EQ(s.JuuyoudoHantei(), 2);
    EXPECT_EQ(s.JuuyoudoHantei_str(), QStringLiteral("重要度２"));
    EXPECT_EQ(s.m_f.strPerformance[3], QStringLiteral("性能３"));
    // One answer pointing at serious consequences is enough; an unknown counts as one.
    for (int item = 0; item < 5; ++item)
        for (int answer : {0, 2}) {
            // Going back to the minor set each time leaves one answer changed, so importance 1 can
            // only come from that answer.
            Answer(s, 0, minor);
            s.GetAt(item)->m_nAnswer = answer;
            EXPECT_EQ(s.JuuyoudoHantei(), 1) << item << "/" << answer;
        }
    EXPECT_EQ(s.m_f.strPerformance[2], QStringLiteral("性能１"));
    EXPECT_EQ(s.m_f.strPerformance[3], QStringLiteral("性能２"));
    // By hand the answers no longer decide; no adopted importance leaves no performance.
    s.SetNinnihanteiCheck(0, 1);
    // With the hand flag of page 0 set, the adopted value is returned as it stands; 0 means that
    // none is adopted.
    s.SetSaiyou(0);
    EXPECT_EQ(s.JuuyoudoHantei(), 0);
    EXPECT_TRUE(s.m_f.strPerformance[0].isEmpty());
    EXPECT_TRUE(s.JuuyoudoHantei_str().isEmpty());
}

TEST(CheckListRules, PageJudgementsOnTableOfAnswerSets) {
    struct Case {
        int page;
        std::vector<QString> answers;
        int expected;
    };
    // In these rows one unfavourable answer is enough for 2, and 対象外 counts as favourable. On page
    // 3 the first six questions are favourable when answered 該当しない and the last two when answered
    // 用いる, so a single 該当する in sixth place gives 2.
    const Case cases[] = {
        {1, {kUse, kDo, kUse}, 1},
        {1, {kOut, kOut, kOut}, 1},
        {1, {kUse, kNotDo, kUse}, 2},
        {1, {kUse, kDo, kNotUse}, 2},
        {2, {kUse, kDo, kDo}, 1},
        {2, {kNotUse, kDo, kDo}, 2},
        {2, {kUse, kDo, kNotDo}, 2},
        {3, {kNo, kNo, kNo, kNo, kNo, kNo, kUse, kUse}, 1},
        {3, {kNo, kNo, kNo, kNo, kNo, kYes, kUse, kUse}, 2},
        {3, {kNo, kNo, kNo, kNo, kNo, kNo, kUse, kNotUse}, 2},
        {3, {kOut, kOut, kOut, kOut, kOut, kOut, kOut, kOut}, 1},
    };
    for (const Case& c : cases) {
        CMoridokouCheckDataSet s;
        Answer(s, c.page, c.answers);
        const auto judge = [&] {
            return c.page == 1   ? s.AnteiseiHantei()
                   : c.page == 2 ? s.HenkeiHantei()
                                 : s.AnteiseiHantei_page4();
        };
        EXPECT_EQ(judge(), 0) << "no importance adopted yet, page " << c.page;
        // Called for its effect: it adopts an importance, without which the page judgements stay
        // at 0 even when their questions are answered.
        s.JuuyoudoHantei();
        EXPECT_EQ(judge(), c.expected) << "page " << c.page << " first answer " << c.answers[0].toStdString();
        // With the page's flag set the user's pick stands, whatever the answers.
        s.SetNinnihanteiCheck(c.page, 1);
        // 3 - expected turns 1 into 2 and 2 into 1, so the pick contradicts the answers and can't
        // be mistaken for their result.
        s.m_f.nAnteiChoice = s.m_f.nHenkeiChoice = s.m_f.nRainChoice = 3 - c.expected;
        EXPECT_EQ(judge(), 3 - c.expected);
    }
}

TEST(CheckListRules, EarthquakeLevelsOnTableOfAnswerSets) {
    struct Case {
        std::vector<QString> answers;
        int level1, level2;
    };
    // For each level 1 means that the check is carried out and 2 that it may be omitted. A 該当する in
    // first place brings in level 1 alone, one in sixth place both levels.
    const Case cases[] = {
        {{kNo, kNo, kNo, kNo, kNo, kNo, kDo, kDo}, 2, 2},
        {{kYes, kNo, kNo, kNo, kNo, kNo, kDo, kDo}, 1, 2},   // level 2 may be omitted
        {{kNo, kNo, kNo, kNo, kNo, kYes, kDo, kDo}, 1, 1},   // serious secondary damage
        {{kNo, kNo, kNo, kNo, kNo, kNo, kNotDo, kDo}, 1, 1}, // drainage not sufficient
        {{kNo, kNo, kNo, kNo, kNo, kNo, kDo, kNotDo}, 1, 1}, // compaction not careful
        {{kOut, kOut, kOut, kOut, kOut, kOut, kOut, kOut}, 2, 2},
    };
    for (const Case& c : cases) {
        CMoridokouCheckDataSet s;
        Answer(s, 4, c.answers);
        EXPECT_EQ(s.KentouHantei_page5(0), 0);
        s.JuuyoudoHantei();
        EXPECT_EQ(s.KentouHantei_page5(0), c.level1);
        EXPECT_EQ(s.KentouHantei_page5(1), c.level2);
        // The argument picks the level, 0 for level 1 and 1 for level 2; 2 names no level and
        // gives 0.
        EXPECT_EQ(s.KentouHantei_page5(2), 0);
        s.SetNinnihanteiCheck(4, 1);
        // By hand the pair comes back unchanged, including the 0 of a level without a pick.
        s.m_f.nQuakeHantei = {0, 2};
        EXPECT_EQ(s.KentouHantei_page5(0), 0);
        EXPECT_EQ(s.KentouHantei_page5(1), 2);
    }
}

TEST(CheckListRegisteredTexts, SplitAtLineBreaks) {
    using S = CMoridokouCheckDataSet;
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb\r\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QString(), {}},
        {QStringLiteral("a\nb"), {QStringLiteral("a\nb")}},
    };
    // CR LF ends a text rather than separating two: a final one adds no empty entry, a blank line
    // is an empty text, and a lone LF stays inside its text.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(S::SplitRegisteredTexts(text), expected) << text.toStdString();
    const QStringList texts{QStringLiteral("x"), QString(), QStringLiteral("y")};
    EXPECT_EQ(S::SplitRegisteredTexts(S::JoinRegisteredTexts(texts)), texts);
}

TEST(CheckListRegisteredTexts, SavedTextsReplaceDefaultsOnLoad) {
    // A file left by an earlier run would replace the defaults that are read below.
    QFile::remove(CMoridokouCheckDataSet::ComboboxItemConfigPath());
    CMoridokouCheckDataSet s;
    s.LoadComboboxItemConfig();
    for (const QStringList& texts : s.m_aRegistered)
        EXPECT_FALSE(texts.isEmpty());
    const QStringList defaults1 = s.m_aRegistered[1];
    s.m_aRegistered[1] = QStringList{QStringLiteral("自重のみ"), QString()};
    // A list emptied by the user must come back empty, not refilled with its defaults.
    s.m_aRegistered[5].clear();
    ASSERT_TRUE(s.SaveComboboxItemConfig());
    CMoridokouCheckDataSet t;
    t.LoadComboboxItemConfig();
    EXPECT_EQ(t.m_aRegistered, s.m_aRegistered);
    t.SetComboboxItemDefault(1);
    EXPECT_EQ(t.m_aRegistered[1], defaults1);
    // A damaged file leaves the defaults.
    QFile f(CMoridokouCheckDataSet::ComboboxItemConfigPath());
    // WriteOnly truncates the file, so nothing of the saved texts is left to load.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{not json");
    f.close();
    CMoridokouCheckDataSet u;
    u.LoadComboboxItemConfig();
    EXPECT_EQ(u.m_aRegistered[1], defaults1);
    QFile::remove(CMoridokouCheckDataSet::ComboboxItemConfigPath());
}
