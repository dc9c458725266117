// The C–φ back-calculation chapter of the Word stability report on small built sites through a
// recording server: the one-case and several-case forms, the closing verdict of the check, the long
// case table, cases that are not open, and the site's record left as it was.
#include "WordJob.h"

#include "Case.h"
#include "ConditionList.h"
#include "WordOutputServer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace {

// Turns the full-width names of the tables into the QString form in which the recording stores
// block and field names.
QString Z(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Runs the chapter as if five lines of the page were already used, and returns the recording by
// value so that it outlives the job.
Recording WriteChapter(SliceSite& site) {
    WordJob w(site);
    w.job.m_nWordLine = 5;
    w.chapters.WordCFaiGyaku();
    return w.server;
}

// The pointers refer to the blocks inside the recording, so it must outlive them and must not
// change while they are in use.
std::vector<const Recording::Block*> BlocksNamed(const Recording& rec, const char16_t* name) {
    std::vector<const Recording::Block*> out;
    for (const auto& b : rec.blocks)
        if (b.name == Z(name))
            out.push_back(&b);
    return out;
}

TEST(WordCFaiGyaku, FormsOfTheChapter) {
    // The two closing verdicts exclude each other: the first is expected when no check is out, the
    // second as soon as one is.
    const QString fsBun11 = Z(u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１１"),
                  fsBun12 = Z(u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１２");
    struct Case {
        const char* name;
        int members;
        std::function<void(SCF&)> prepare;
        std::vector<const char16_t*> present, absent;
    } cases[] = {
        {"one case: the worked back-calculation, no titles and no verdict",
         1,
         [](SCF&) {},
         {u"ＺＰ＿ＣＦａｉＤｅｃ２＿１", u"ＺＰ＿ＣＦａｉＤｅｃ２＿１２", u"ＺＰ＿ＣＦａｉＤｅｃ＿１１",
          u"ＺＰ＿Ｐｉｃｔｕｒｅ＿１"},
         {u"ＺＰ＿ＣＦａｉＤｅｃ＿２", u"ＺＰ＿ＣＦａｉＣａｓｅ＿ＨＥＡＤ", u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１１",
          u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１２"}},
        {"one case with C given",
         1,
         [](SCF& r) { r.m_nCEntered = 1, r.m_dGivenC = 8.0; },
         {u"ＺＰ＿ＣＦａｉＤｅｃ２＿３"},
         {u"ＺＰ＿ＣＦａｉＤｅｃ２＿１２"}},
        {"two cases at an equal Fs: no verdict",
         2,
         [](SCF& r) { r.m_nEqualFs = 1; },
         {u"ＺＰ＿ＣＦａｉＣａｓｅ＿ＨＥＡＤ", u"ＺＰ＿ＣＦａｉＤｅｃ＿１０", u"ＺＰ＿ＣＦａｉＤｅｃ＿２"},
         {u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１１", u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１２",
          u"ＺＰ＿ＣＦａｉＤｅｃ＿１１"}},
        {"three cases, one assumed far above its Fs",
         3,
         [](SCF& r) { r.GetCases().GetCase(1)->m_dAssumeFs = 50.0; },
         {u"ＺＰ＿ＣＦａｉＤｅｃ＿２"},
         {}},
        {"fifteen cases", 15, [](SCF&) {}, {u"ＺＰ＿ＣＦａｉＣａｓｅ＿６"}, {}},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        // The returned id is the key to the C–φ record in the site's list. The settings after it
        // are the common ground of the table's rows.
        const int id = BackCalculated(site, c.members, false, 10.0);
        SCF& r = *site.list->GetCF(id);
        r.m_dGivenFai = 20.0;
        r.m_nCalcKind = CALC_FELLENIUS; // uniform strength on this site: the ＣＦａｉＤｅｃ２ derivation
        for (int i = 0; i < c.members; ++i)
            r.GetCases().GetCase(i)->m_dAssumeFs = 1.0;
        // Runs after the common settings so that a row can override them: the three-case row
        // raises the second case's assumed Fs from 1.0 to 50.0 here.
        c.prepare(r);
        const Recording rec = WriteChapter(site);
        const QString all = rec.BlockNames().join(QLatin1Char(' '));
        // Index 0 means the title is the very first block, so neither a page break nor a line gap
        // may come before it.
        EXPECT_EQ(rec.Find(Z(u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１")), 0) << c.name << "\n" << qPrintable(all);
        for (const char16_t* b : c.present)
            EXPECT_GE(rec.Find(Z(b)), 0) << c.name << ": " << qPrintable(Z(b)) << "\n" << qPrintable(all);
        for (const char16_t* b : c.absent)
            EXPECT_EQ(rec.Find(Z(b)), -1) << c.name << ": " << qPrintable(Z(b));

        // the table: one row a case, the relation by the equal-Fs flag, no open case behind any row
        const auto rows = BlocksNamed(rec, u"ＺＰ＿ＣＦａｉＣａｓｅ＿ＤＡＴＡ");
        // With a single case there is no table, so the expected number of rows is 0 and not 1.
        EXPECT_EQ(static_cast<int>(rows.size()), c.members > 1 ? c.members : 0) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto* row = rows[i];
            EXPECT_EQ(row->Field(u"Ｎｏ"), QString::number(i + 1)) << c.name;
            EXPECT_EQ(row->Field(u"ＣａｓｅＮａｍｅ"), QStringLiteral("逆算%1").arg(i + 1)) << c.name;
            for (const char16_t* f : {u"ＴｉｋｅｉＮａｍｅ", u"ＳｕｉｉＮａｍｅ", u"ＳｕｂｅｒｉＮａｍｅ"})
                EXPECT_EQ(row->Field(f), QStringLiteral("情報なし")) << c.name;
            // Without the equal-Fs flag the built cases alternate: three rows read " Fs≦", " Fs＞",
            // " Fs≦". With the flag set, all rows show the equal sign.
            const QString relation = r.m_nEqualFs == 1 ? QStringLiteral(" Fs＝")
                                     : i % 2           ? QStringLiteral(" Fs＞")
                                                       : QStringLiteral(" Fs≦");
            EXPECT_EQ(row->Field(u"ｓｔｒｖＦｓ"), relation) << c.name;
        }
        if (c.members > 1) {
            // after the table's closing text: a page break from fifteen cases on, else a line gap
            const int after = rec.Find(Z(u"ＺＰ＿ＣＦａｉＣａｓｅ＿６")) + 1;
            EXPECT_EQ(rec.blocks[static_cast<size_t>(after)].name,
                      c.members >= 15 ? CWordOutputServer::kPageBreak : Z(u"ＺＰ＿Ｇｙｏｋａｎ＿２"))
                << c.name;
        }

        // one check title a case when there are several; the verdict follows the cases' checks
        const auto titles = BlocksNamed(rec, u"ＺＰ＿ＣＦａｉＤｅｃ＿２");
        // The same title block is absent in the one-case form, so its count goes from 0 straight
        // to the number of cases.
        EXPECT_EQ(static_cast<int>(titles.size()), c.members > 1 ? c.members : 0) << c.name;
        if (c.members > 1) {
            EXPECT_EQ(titles.front()->Field(u"Ｔｉｔｌｅ"), QStringLiteral("(1) 逆算1")) << c.name;
        }
        bool anyOut = false, anyVerdictText = false;
        for (size_t i = 0; i < rec.blocks.size(); ++i) {
            const auto& b = rec.blocks[i];
            // A recorded block carries all field texts set up to that moment, so 判定 also turns up
            // in later blocks that have nothing to do with a check. The name prefix keeps those
            // out of the two flags.
            if (!b.fields.contains(Z(u"判定")) || !b.name.startsWith(Z(u"ＺＰ＿Ｃｈｋ")))
                continue;
            anyOut = anyOut || b.Field(u"判定") == QStringLiteral("...OUT");
            anyVerdictText = anyVerdictText || !b.Field(u"判定").isEmpty();
        }
        // The field may still be set in these forms, but its text has to stay empty, since no
        // verdict is given.
        if (c.members == 1 || r.m_nEqualFs == 1) {
            EXPECT_FALSE(anyVerdictText) << c.name;
        } else {
            // The expected block is taken from the recorded check texts and not fixed in the
            // table, so the closing verdict must agree with what the checks above it show. One
            // failed case is enough for the negative one.
            EXPECT_EQ(rec.Count(anyOut ? fsBun12 : fsBun11), 1) << c.name;
            EXPECT_EQ(rec.Count(anyOut ? fsBun11 : fsBun12), 0) << c.name;
        }
        if (c.members == 3) {
            EXPECT_TRUE(anyOut) << c.name << ": a case assumed at Fs 50 fails its check";
        }
    }
}

// The record and its cases get values that differ from each other: a given C of -7.0, the
// Fellenius method in the record, Bishop and the seismic flag in the cases. A temporary change
// that the chapter failed to undo would therefore show in the comparisons.
TEST(WordCFaiGyaku, LeavesTheSiteRecordAsItWas) {
    for (const int members : {1, 3}) {
        SliceSite site = SmallArc();
        const int id = BackCalculated(site, members, false, 10.0);
        SCF& r = *site.list->GetCF(id);
        r.m_dGivenFai = 20.0;
        r.m_dGivenC = -7.0;
        r.m_nCalcKind = CALC_FELLENIUS;
        for (int i = 0; i < members; ++i) {
            CCase* m = r.GetCases().GetCase(i);
            m->m_dAssumeFs = 1.0, m->m_nCalcKind = CALC_BISHOP, m->SetQuake(1);
        }
        // Taken before the chapter runs, as the back-calculation could otherwise leave its own
        // results in these two fields unnoticed.
        const double c = r.m_dC, fai = r.m_dFai;
        const int caseMethod = site.cs.m_nCalcKind;
        const Recording rec = WriteChapter(site);
        // Shows that the chapter was really written; a run that stopped early would leave the
        // record untouched and prove nothing.
        ASSERT_GE(rec.Find(Z(u"ＺＰ＿ＣＦａｉＤｅｃ＿０")), 0);
        // Looked up again by its id, so the comparison is made with what the site's list holds
        // after the run.
        const SCF& after = *site.list->GetCF(id);
        EXPECT_EQ(after.m_dGivenC, -7.0) << members;
        EXPECT_EQ(after.m_dC, c);
        EXPECT_EQ(after.m_dFai, fai);
        ASSERT_EQ(after.GetCases().GetSize(), members);
        for (int i = 0; i < members; ++i) {
            const CCase* m = after.GetCases().GetCase(i);
            EXPECT_EQ(m->m_nCalcKind, CALC_BISHOP);
            EXPECT_EQ(m->GetQuake(), 1);
        }
        EXPECT_EQ(site.cs.m_nCalcKind, caseMethod);
        if (members == 1) {
            // the derivation shows the C computed from the given φ
            const int i = rec.Find(Z(u"ＺＰ＿ＣＦａｉＤｅｃ２＿１２"));
            ASSERT_GE(i, 0);
            EXPECT_FALSE(rec.blocks[static_cast<size_t>(i)].Field(u"ｃＧｙａｋｕ").isEmpty());
            // The given C of -7.0 serves as a marker: seeing it here would mean that the input was
            // printed in place of the computed value.
            EXPECT_NE(rec.blocks[static_cast<size_t>(i)].Field(u"ｃＧｙａｋｕ"), QStringLiteral("-7.00"));
            // the derivation formula of the record's method shows the back-calculation's own terms
            const QStringList names = rec.BlockNames();
            // BlockNames keeps one name a block in recording order, so the distance from its start
            // is also the index into the blocks. The prefix is enough because the rest of the name
            // depends on the formula.
            const auto d = std::find_if(names.begin(), names.end(), [](const QString& n) {
                return n.startsWith(Z(u"ＺＰ＿ＣＦａｉ０"));
            });
            ASSERT_NE(d, names.end());
            const auto& block = rec.blocks[static_cast<size_t>(d - names.begin())];
            for (const char16_t* field : {u"ｔａｎφ０", u"Ｃ０", u"ΣＴ", u"ｖＦｓ", u"ＫＮ"})
                EXPECT_FALSE(block.Field(field).isEmpty()) << QString::fromUtf16(field).toStdString();
        }
    }
}

// The same site is used twice: first before a C–φ record is added, then with the record but an
// inactive slip surface. Each of the two conditions is thus tried on its own.
TEST(WordCFaiGyaku, WritesNothingWithoutRecordOrSlipSurface) {
    SliceSite site = SmallArc();
    EXPECT_TRUE(WriteChapter(site).blocks.empty());
    BackCalculated(site, 2, false, 10.0);
    site.cs.SetInActive(SHAPE_SLIDEFACE, 0);
    EXPECT_TRUE(WriteChapter(site).blocks.empty());
}

} // namespace

namespace {

// As the row names say, quake 1 stands for both states and 2 for seismic only. Bishop and
// Fellenius differ at quake 2: the first uses the ordinary page, the second the seismic one.
TEST(WordRu, FormulaAndDiagramPagesByQuakeAndMethod) {
    struct Case {
        const char* name;
        int method, quake, shinJanbuType;
        std::vector<const char16_t*> present, absent;
        std::vector<QString> pictures;
    } cases[] = {
        {"seismic only with Bishop: ordinary formula, one page without suffix",
         CALC_BISHOP,
         2,
         0,
         {u"ＺＰ＿Ｐｉｃｔｕｒｅ＿２＿０"},
         {u"ＺＰ＿ＰＣｏｍｍｏｎ＿０", u"ＺＰ＿Ｐｉｃｔｕｒｅ＿４＿０"},
         {QStringLiteral("SLICE_RU_N")}},
        {"both states: the common blocks and both pages",
         CALC_FELLENIUS,
         1,
         0,
         {u"ＺＰ＿ＰＣｏｍｍｏｎ＿０", u"ＺＰ＿ＰＣｏｍｍｏｎ＿１", u"ＺＰ＿ＰＦｅｌｌｅＮｏ＿２",
          u"ＺＰ＿ＰＦｅｌｌｅＮｏ＿３", u"ＺＰ＿ＰＦｅｌｌｅＮｏ＿５", u"ＺＰ＿Ｐｉｃｔｕｒｅ＿２＿０",
          u"ＺＰ＿Ｐｉｃｔｕｒｅ＿４＿０"},
         {},
         {QStringLiteral("SLICE_RU_N"), QStringLiteral("SLICE_RU_Q")}},
        {"seismic only with Fellenius: parts 0, 3 and 5, the seismic page alone",
         CALC_FELLENIUS,
         2,
         0,
         {u"ＺＰ＿ＰＦｅｌｌｅＮｏ＿０", u"ＺＰ＿ＰＦｅｌｌｅＮｏ＿３", u"ＺＰ＿ＰＦｅｌｌｅＮｏ＿５",
          u"ＺＰ＿Ｐｉｃｔｕｒｅ＿４＿０"},
         {u"ＺＰ＿ＰＣｏｍｍｏｎ＿０", u"ＺＰ＿Ｐｉｃｔｕｒｅ＿２＿０"},
         {QStringLiteral("SLICE_RU_Q")}},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        site.cs.m_nCalcKind = c.method;
        site.cs.m_nShinJanbuType = c.shinJanbuType;
        site.cs.SetQuake(c.quake);
        WordJob w(site);
        w.job.SetCase(&site.cs);
        w.job.m_nWordLine = 5;
        w.chapters.WordRu(0);
        const Recording& rec = w.server;
        const QString all = rec.BlockNames().join(QLatin1Char(' '));
        EXPECT_GE(rec.Find(Z(u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿４")), 0) << c.name << "\n" << qPrintable(all);
        for (const char16_t* b : c.present)
            EXPECT_GE(rec.Find(Z(b)), 0) << c.name << ": " << qPrintable(Z(b)) << "\n" << qPrintable(all);
        for (const char16_t* b : c.absent)
            EXPECT_EQ(rec.Find(Z(b)), -1) << c.name << ": " << qPrintable(Z(b)) << "\n" << qPrintable(all);
        QStringList pictures, titles;
        // The titles are read from the calls because a later SetField replaces the current text of
        // the same field; the call list keeps both the ordinary and the seismic title.
        for (const auto& call : rec.calls) {
            if (call.op == QStringLiteral("picture"))
                pictures << call.name;
            if (call.op == QStringLiteral("field") && call.text.startsWith(QStringLiteral("スライス分割図")))
                titles << call.text;
        }
        // A fatal check, since the loop below indexes the expected names by the recorded count and
        // would run past their end if there were more pictures.
        ASSERT_EQ(pictures.size(), static_cast<int>(c.pictures.size())) << c.name;
        for (int i = 0; i < pictures.size(); ++i)
            EXPECT_EQ(pictures[i], c.pictures[static_cast<size_t>(i)] + QStringLiteral("0")) << c.name;
        const QString title = QStringLiteral("スライス分割図と有効抵抗力図");
        // The state is added to the title just when both pages are written; a single page, even a
        // seismic one, has the plain title.
        const QStringList expectTitles =
            c.quake == 1 ? QStringList{title + QStringLiteral("(常時)"), title + QStringLiteral("(地震時)")}
                         : QStringList{title};
        for (const QString& t : expectTitles)
            EXPECT_TRUE(titles.contains(t))
                << c.name << ": " << qPrintable(t) << " in " << qPrintable(titles.join(QLatin1Char('|')));
    }
}

} // namespace
