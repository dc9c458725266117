// The Word reports of the site's input data with a recording server: the complete input coordinates
// (print kind 100) and the slope-frame load sheet (kind 101); and the sample site's input data
// through the program's path, converted by the word processor.
#include "SiteFrameFixture.h"
#include "WordJob.h"

#include "DVKwinView.h"
#include "InputOverloadWakuDlg.h"
#include "MessageBox.h"
#include "PreviewDlg.h"
#include "PrintCommands.h"
#include "PrnStable.h"
#include "Messages.h"
#include "RunTool.h"
#include "WordOutput.h"
#include "ReportCatalogue.h"
#include "Reports.h"
#include "WordInput.h"
#include "WordStable.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The cases in kInputCases are held against this template, while the case chapters and the
// slope-frame sheet are held against kReportTemplate.
const QString kInputTemplate = QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_INPUT.docx");
const QString kTitle = QStringLiteral("ＺＰ＿ＤＶＫＩＮＰＵＴ＿ＴＩＴＬＥ");

// The source literals are UTF-8, so the conversion is spelled out; the full-width block names
// would not survive a Latin-1 reading.
QString S(const char* s) {
    return QString::fromUtf8(s);
}
// Gives a brace list the type QStringList. It also keeps the commas inside parentheses, since the
// preprocessor would split a bare brace list into several macro arguments.
QStringList L(std::initializer_list<QString> items) {
    return QStringList(items);
}

// Expected texts go through the report's own formatter with a digit class, so they follow the unit
// system active at the moment of the call rather than a fixed number of decimals.
QString Fixed(double v, int cls) {
    return CWordReportBase::FormatDouble(v, cls, true, QString());
}

// An empty site (the list's default topography and slip surface have no points) and a writer job on it.
struct InputJob {
    InputJob() {
        // The unit filter is shared by the whole process, so each job starts from the defaults
        // with SI units on, whatever an earlier test left behind.
        CUnitFilter::SetDefault();
        CUnitFilter::EnableSIUnit(1);
        job.SetTarget(nullptr, nullptr, 100);
        job.SetFormFolder(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        job.m_pWordServer = &server;
    }
    // The server is declared last and therefore destroyed first, while the job still exists.
    // Clearing the pointer here keeps the job from holding the address of a dead server during its
    // own destruction.
    ~InputJob() { job.m_pWordServer = nullptr; }
    // Returns a shape of the kind with the given number of points at x = 1.234·i and y = y0 +
    // 0.5·i. With the default y0 the fifth point (i = 4) lies at (4.936, 12.0), which the column
    // tests rely on.
    CShape* Shape(int kind, int points, const QString& name, double y0 = 10.0) {
        CShape* s = list->GetShape(kind, 0);
        // The first shape of a kind is reused while it has no points, so the default topography or
        // slip surface is filled instead of leaving an empty one ahead of it. A second call finds
        // points there and creates a new shape.
        if (!s || s->GetSize() > 0)
            s = list->CreateShape(kind);
        for (int i = 0; i < points; ++i)
            s->Add(1.234 * i, y0 + 0.5 * i);
        s->SetName(name);
        // A slip surface also carries a strength list. It is sized once the points are in, before
        // a case sets the strength type of a single entry.
        if (auto* face = dynamic_cast<CSpSlideFace*>(s))
            face->SetStrengthSize(face->GetSize());
        return s;
    }
    // Adds a boring with a value for each listed depth index and leaves the other depths alone. An
    // empty list gives a boring with no depth entered.
    CSpBoring* Boring(std::initializer_list<int> depths) {
        auto* b = static_cast<CSpBoring*>(list->CreateShape(SHAPE_BORING));
        // The count is read after the shape is created and includes it, so the names start at B-1.
        b->SetName(QStringLiteral("B-%1").arg(list->GetShapeSize(SHAPE_BORING)));
        b->m_dX = 12.5, b->m_dDepth = 20.0, b->m_aValues[0] = 30.0;
        // Slot 0 is taken by the value set above, so depth index d goes to slot d + 1. Index 5
        // fills slot 6 with 1.5·6 = 9.0, the depth expected in the last row of the boring case.
        for (int d : depths)
            b->m_aValues[d + 1] = 1.5 * (d + 1);
        return b;
    }
    // Kind 0 ends up in the distributed table and kind 1 in the concentrated one. The two flags
    // choose the ordinary and the seismic listing, so a load with both set is printed twice.
    CSpOverLoad* Load(int kind, bool ordinary, bool seismic) {
        auto* load = static_cast<CSpOverLoad*>(list->CreateShape(SHAPE_OVERLOAD));
        load->m_nKind = kind, load->m_dX1 = 2.0, load->m_dX2 = 6.0, load->m_dQ1 = load->m_dQ2 = 10.0;
        load->m_bOrdinary = ordinary, load->m_bSeismic = seismic;
        load->SetName(QStringLiteral("荷重%1").arg(list->GetShapeSize(SHAPE_OVERLOAD)));
        return load;
    }
    // The order of these members matters: they are built from top to bottom, the site borrows the
    // list, the job refers to the site and the writer to the job. Destruction runs the other way,
    // so the list outlives everything that uses it.
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CLentSite lent{list.get()};
    CPrnReport job{*lent};
    CWordInput writer{job};
    RecordingServer server;
};

// Cases of the input-coordinates report: the site built, the line counter before the writer, the writer,
// and the check of the recording.
struct InputCase {
    const char* name;
    std::function<void(InputJob&)> build;
    std::function<void(CWordInput&)> write;
    std::function<void(const Recording&, CWordInput&)> check;
};

const InputCase kInputCases[] = {
    {"a site without shapes writes the title and the end", [](InputJob&) {},
     [](CWordInput& j) { j.WordInput(); },
     [](const Recording& r, CWordInput&) {
         EXPECT_EQ(r.BlockNames(), (L({kTitle, CWordOutputServer::kEnd})));
         // The first recorded call carries the template's full path, made from the form folder
         // given to the job and the file name the writer adds.
         EXPECT_EQ(r.calls.front().name, QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_INPUT.docx"));
     }},
    {"shapes in the order topography, stratum lines, slip surfaces, water levels",
     [](InputJob& s) {
         // The shapes are created in nearly the reverse of the printed order, so the expected
         // sequence can only come from the writer's ordering by kind. Within the slip surfaces the
         // order of creation stays: A before B.
         s.Shape(SHAPE_WATERLEVEL, 2, QStringLiteral("水位"));
         s.Shape(SHAPE_SLIDEFACE, 3, QStringLiteral("すべりA"));
         s.Shape(SHAPE_SLIDEFACE, 3, QStringLiteral("すべりB"));
         s.Shape(SHAPE_STRATUMLINE, 2, QStringLiteral("層線"));
         s.Shape(SHAPE_TOPOGRAPH, 2, QStringLiteral("地形"));
     },
     [](CWordInput& j) { j.WordInput(); },
     [](const Recording& r, CWordInput&) {
         QStringList names;
         for (const auto& b : r.blocks)
             if (b.name == QStringLiteral("ＺＰ＿ＩｄｖＺａｈｙｏ＿ＮＡＭＥ"))
                 names << b.Field(u"Ｓｈａｐｅ");
         EXPECT_EQ(names, (L({S("地形"), S("層線"), S("すべりA"), S("すべりB"), S("水位")})));
         // Three points fit one column set, hence the head numbered 1, once for each of the two
         // slip surfaces.
         EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿ＩｄｖＳｕｂｅｒｉ＿１＿ＨＥＡＤ")), 2);
     }},
    {"eleven points: three column sets of four rows, the last cell empty, y in the class of x",
     [](InputJob& s) { s.Shape(SHAPE_TOPOGRAPH, 11, QStringLiteral("地形")); },
     [](CWordInput& j) { j.WordIdvZahyo(SHAPE_TOPOGRAPH, 0); },
     [](const Recording& r, CWordInput& j) {
         EXPECT_EQ(r.BlockNames(),
                   (L({S("ＳｐａｃｅＬｉｎｅ２"), S("ＺＰ＿ＩｄｖＺａｈｙｏ＿ＮＡＭＥ"),
                       S("ＺＰ＿ＩｄｖＺａｈｙｏ＿３＿ＨＥＡＤ"), S("ＺＰ＿ＩｄｖＺａｈｙｏ＿３＿ＤＡＴＡ"),
                       S("ＺＰ＿ＩｄｖＺａｈｙｏ＿３＿ＤＡＴＡ"), S("ＺＰ＿ＩｄｖＺａｈｙｏ＿３＿ＤＡＴＡ"),
                       S("ＺＰ＿ＩｄｖＺａｈｙｏ＿３＿ＤＡＴＡ")})));
         const auto& first = r.blocks[3];
         // Numbers run down a column set before moving to the next one. With four rows, the first
         // row holds points 1, 1 + 4 = 5 and 1 + 8 = 9, and the last row holds 4, 8 and a twelfth
         // that does not exist.
         EXPECT_EQ(first.Field(u"Ｎｏ１"), S("1"));
         EXPECT_EQ(first.Field(u"Ｎｏ２"), S("5"));
         EXPECT_EQ(first.Field(u"Ｎｏ３"), S("9"));
         EXPECT_EQ(first.Field(u"Ｙ２"), Fixed(12.0, 33));
         // Block 6 is the fourth row. Its third set must be written as empty texts, or the cells
         // could keep the values of the row before.
         EXPECT_EQ(r.blocks[6].Field(u"Ｎｏ３"), S(""));
         EXPECT_EQ(r.blocks[6].Field(u"Ｘ３"), S(""));
         EXPECT_EQ(j.m_nWordLine, 7);
     }},
    {"a point table that breaks a page repeats only its head, the counter restarts at 1",
     [](InputJob& s) { s.Shape(SHAPE_TOPOGRAPH, 4, QStringLiteral("地形")); },
     [](CWordInput& j) { j.m_nWordLine = 35, j.WordIdvZahyo(SHAPE_TOPOGRAPH, 0); },
     [](const Recording& r, CWordInput& j) {
         // 35 + 4 + 4 > 41: a new page first; NAME and HEAD take 2, the four rows 4
         EXPECT_EQ(r.BlockNames().first(), CWordOutputServer::kPageBreak);
         EXPECT_EQ(j.m_nWordLine, 6);
     }},
    {"a table longer than a page: the row test breaks, repeats the head alone, counter 1",
     [](InputJob& s) { s.Shape(SHAPE_TOPOGRAPH, 120, QStringLiteral("地形")); },
     [](CWordInput& j) { j.WordIdvZahyo(SHAPE_TOPOGRAPH, 0); },
     [](const Recording& r, CWordInput& j) {
         // 40 rows of three sets: 0 + 40 + 4 > 41 breaks first; NAME and HEAD leave 2, rows to 40
         const QString data = QStringLiteral("ＺＰ＿ＩｄｖＺａｈｙｏ＿３＿ＤＡＴＡ");
         const QStringList names = r.BlockNames();
         EXPECT_EQ(names.first(), CWordOutputServer::kPageBreak);
         const int second = r.Find(CWordOutputServer::kPageBreak, 1);
         // The first page holds the break itself, NAME and HEAD (blocks 0 to 2) and 38 rows
         // (blocks 3 to 40), which brings the line counter to 2 + 38 = 40. The next break is
         // therefore block 41.
         ASSERT_EQ(second, 3 + 38);
         EXPECT_EQ(names.mid(second + 1), (L({S("ＺＰ＿ＩｄｖＺａｈｙｏ＿３＿ＨＥＡＤ"), data, data})));
         // The first row after the break continues with point 39, as 38 rows are already out. The
         // two rows left plus the repeated head give the counter 1 + 2 = 3.
         EXPECT_EQ(r.blocks[second + 2].Field(u"Ｎｏ１"), S("39"));
         EXPECT_EQ(j.m_nWordLine, 3);
     }},
    {"six slip points: two column sets of three rows with style and strength texts",
     [](InputJob& s) {
         auto* face = static_cast<CSpSlideFace*>(s.Shape(SHAPE_SLIDEFACE, 6, QStringLiteral("すべり<1>")));
         // Entry 3 belongs to the fourth point. With three rows in a set, that point opens the
         // second column set, so its text is expected in the first data row under Ｋｙｏｄｏ２.
         face->SetStrengthType(3, 4);
     },
     [](CWordInput& j) { j.WordInputSuberi(0); },
     [](const Recording& r, CWordInput&) {
         EXPECT_EQ(r.BlockNames().mid(1, 2),
                   (L({S("ＺＰ＿ＩｄｖＺａｈｙｏ＿ＮＡＭＥ"), S("ＺＰ＿ＩｄｖＳｕｂｅｒｉ＿２＿ＨＥＡＤ")})));
         EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿ＩｄｖＳｕｂｅｒｉ＿２＿ＤＡＴＡ")), 3);
         // The shape name contains angle brackets on purpose: it has to reach the server already
         // escaped for XML, because the text goes into the markup of the document.
         EXPECT_EQ(r.blocks[1].Field(u"Ｓｈａｐｅ"), S("すべり&lt;1&gt;"));
         EXPECT_EQ(r.blocks[3].Field(u"Ｎｏ２"), S("4"));
         EXPECT_EQ(r.blocks[3].Field(u"Ｋｙｏｄｏ２"), S("指定1"));
     }},
    {"borings: none entered, one, three depths",
     [](InputJob& s) {
         // The three borings cover the row kinds: no depth gives one DATA１ row, a single depth one
         // DATA２ row, and three depths give DATA２, DATA３ and DATA４. That makes 1 + 1 + 3 = 5 rows.
         s.Boring({});
         s.Boring({0});
         s.Boring({0, 1, 5});
     },
     [](CWordInput& j) { j.WordInputBoring(); },
     [](const Recording& r, CWordInput& j) {
         EXPECT_EQ(r.BlockNames(),
                   (L({S("ＳｐａｃｅＬｉｎｅ２"), S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＨＥＡＤ"),
                       S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ１"), S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ２"),
                       S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ２"), S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ３"),
                       S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ４")})));
         EXPECT_EQ(r.blocks[2].Field(u"Ｄｅｐｔｈ"), S(""));
         EXPECT_EQ(r.blocks[3].Field(u"Ｓｈａｐｅ"), S("水位"));
         EXPECT_EQ(r.blocks[5].Field(u"Ｓｈａｐｅ"), S("すべり面"));
         // Depth indexes 0 and 1 are the water level and the slip surface; strata follow from
         // index 2. Index 5 is printed as stratum 4.
         EXPECT_EQ(r.blocks[6].Field(u"Ｓｈａｐｅ"), S("地層4"));
         EXPECT_EQ(r.blocks[6].Field(u"Ｄｅｐｔｈ"), Fixed(9.0, 34));
         // The spacing and the head advance the counter by 4, and the five rows follow one line at
         // a time.
         EXPECT_EQ(j.m_nWordLine, 4 + 5);
     }},
    {"a boring is not split: the page breaks before it",
     [](InputJob& s) {
         s.Boring({0});
         s.Boring({0, 1, 2, 3});
     },
     [](CWordInput& j) { j.m_nWordLine = 30, j.WordInputBoring(); },
     [](const Recording& r, CWordInput& j) {
         // start: 30 + 2 + 1 + 4 = 37 fits (34 after the head, 35 after the first boring); 35 + 4 <= 40 fits
         EXPECT_EQ(r.Count(CWordOutputServer::kPageBreak), 0);
         EXPECT_EQ(j.m_nWordLine, 39);
     }},
    {"a distributed table that spills continues under the common load head",
     [](InputJob& s) {
         // These loads are ordinary only, so each is listed once and the distributed rows total 45
         // over both pages. The concentrated load added after them has both states set and yields
         // two tables, each with its own foot.
         for (int i = 0; i < 45; ++i)
             s.Load(0, true, false);
         s.Load(1, true, true);
     },
     [](CWordInput& j) { j.WordInputKajyu(); },
     [](const Recording& r, CWordInput&) {
         // 45 rows do not fit: a new page before the head, then one more inside the rows
         EXPECT_EQ(r.BlockNames().first(), CWordOutputServer::kPageBreak);
         // The second argument of Find counts occurrences from 0. Index 1 is the break inside the
         // rows, since the one before the head is occurrence 0.
         const int brk = r.Find(CWordOutputServer::kPageBreak, 1);
         ASSERT_GT(brk, 1);
         EXPECT_EQ(r.blocks[brk - 1].name, QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＤＩＳＴ＿ＤＡＴＡ"));
         EXPECT_EQ(r.blocks[brk + 1].name, QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＨＥＡＤ"));
         EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＤＩＳＴ＿ＤＡＴＡ")), 45);
         EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＣＯＮＣ＿ＤＡＴＡ")),
                   2); // ordinary and seismic
         EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＣＯＮＣ＿ＦＯＯＴ")), 2);
         const auto& conc = r.blocks[r.Find(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＣＯＮＣ＿ＤＡＴＡ"))];
         EXPECT_EQ(conc.Field(u"Ｘ"), Fixed(2.0, 33));
         EXPECT_EQ(conc.Field(u"Ｑ"), Fixed(10.0, 39));
         EXPECT_EQ(conc.Field(u"Ｄ"), S("鉛直"));
     }},
    {"stratum properties with the strength-increase table",
     [](InputJob& s) {
         for (int i = 0; i < 2; ++i) {
             CStratumProp* p = s.list->AddNewStratumProp();
             p->m_strName = QStringLiteral("層%1").arg(i + 1);
             p->m_dGammaT = 18.09, p->m_dGammaSat = 19.09, p->m_dC = 10.0, p->m_dFai = 30.0;
             // Only the second stratum (i = 1) uses the coefficient. The increase table must hold
             // that stratum alone and keep its number 2 from the main table instead of counting
             // anew.
             p->m_bUseCoef = i, p->m_dK = 1.25, p->m_dH = 12.345;
         }
     },
     [](CWordInput& j) { j.WordInputTisou(); },
     [](const Recording& r, CWordInput&) {
         EXPECT_EQ(r.BlockNames(),
                   (L({S("ＳｐａｃｅＬｉｎｅ２"), S("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ"),
                       S("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ"), S("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ"),
                       S("ＺＰ＿ＩｎｐＴｉｓｏｕ＿７"), S("ＳｐａｃｅＬｉｎｅ２"),
                       S("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿９"), S("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ＿１０"),
                       S("ＺＰ＿ＩｎｐＴｉｓｏｕ＿１２")})));
         // The unit weight is expected from the Down formatter, unlike the other figures, which go
         // through Fixed. A writer that used the ordinary formatter could differ in the last
         // digit.
         EXPECT_EQ(r.blocks[2].Field(u"Ｇｔ"), CWordReportBase::FormatDoubleDown(18.09, 16, true, QString()));
         EXPECT_EQ(r.blocks[7].Field(u"Ｎｏ"), S("2"));
         EXPECT_EQ(r.blocks[7].Field(u"Ｈｅｉｇｈｔ"), Fixed(12.345, 38));
     }},
};

TEST(WordInput, EdgeCases) {
    TemplateNames names;
    ASSERT_TRUE(names.Read(kInputTemplate)) << qPrintable(kInputTemplate);
    for (const InputCase& c : kInputCases) {
        SCOPED_TRACE(c.name);
        InputJob s;
        c.build(s);
        c.write(s.writer);
        c.check(s.server, s.writer);
        // Beyond the case's own checks, the names used in the recording are compared with those in
        // the real template, so a misspelled block or field shows up even when writer and
        // expectation share the mistake.
        const QStringList missing = names.Missing(s.server);
        EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(QStringLiteral(", ")));
    }
}

// Cases of the input-data chapters of a case's report on the small site (topography, one stratum
// line, the arc): the site changed, the writer, the check.
struct CaseChapter {
    const char* name;
    std::function<void(SliceSite&)> build;
    std::function<void(CWordStable&)> write;
    std::function<void(const Recording&)> check;
};

// The rest of each block name that starts with the prefix, in the order written. It lets a test
// compare a run of table variants by their numbers alone.
QStringList Named(const Recording& r, const QString& prefix) {
    QStringList out;
    for (const QString& n : r.BlockNames())
        if (n.startsWith(prefix))
            out << n.mid(prefix.size());
    return out;
}

const CaseChapter kCaseChapters[] = {
    {"merged table: a row without a slip point leaves its slip fields empty",
     [](SliceSite& s) {
         s.AddWater({{0, 22}, {70, 12}});
     },
     [](CWordStable& j) { j.WordInpSuberi(); },
     [](const Recording& r) {
         ASSERT_EQ(r.BlockNames().first(), S("ＺＰ＿ＩｎｐＺａｈｙｏ＿ＨＥＡＤ"));
         EXPECT_EQ(r.blocks[0].Field(u"ｓｔｒＹｔ"), S("地形1"));
         EXPECT_EQ(r.blocks[0].Field(u"ｓｔｒＹｗ"), S("水位1"));
         int withSlide = 0, without = 0;
         for (const auto& b : r.blocks) {
             if (b.name != S("ＺＰ＿ＩｎｐＺａｈｙｏ＿ＤＡＴＡ"))
                 continue;
             if (b.Field(u"Ｙｓ").isEmpty()) {
                 // Slip height, arc type and strength go together: a row has either none of them
                 // or at least the height and the arc type.
                 ++without;
                 EXPECT_TRUE(b.Field(u"ａｒｃＴｙｐｅ").isEmpty() && b.Field(u"Ｓｔｒｅｎｇｔｈ").isEmpty());
             } else {
                 ++withSlide;
                 EXPECT_FALSE(b.Field(u"ａｒｃＴｙｐｅ").isEmpty());
             }
         }
         // The slip surface of SmallArc has points at x = 10, 35 and 60, so exactly three rows
         // carry slip data. The topography points at x = 0, 20, 50 and 70 supply rows without it.
         EXPECT_EQ(withSlide, 3);
         EXPECT_GT(without, 0);
     }},
    {"seven stratum lines: groups of 3, 3 and 1, the title once",
     [](SliceSite& s) {
         // SmallArc already has one stratum line, so six more make seven.
         for (int i = 0; i < 6; ++i) {
             CShape* line = s.list->CreateShape(SHAPE_STRATUMLINE);
             line->Add(0, 5 + i), line->Add(70, 5 + i);
         }
     },
     [](CWordStable& j) { j.WordInpTisLine(); },
     [](const Recording& r) {
         EXPECT_EQ(r.Count(S("ＺＰ＿ＩｎｐＴｉｓＬｉｎｅ＿９")), 1);
         // A full group of three lines uses HEAD＿６ with DATA＿７, and the single line left over uses
         // HEAD＿０ with DATA＿１. Each group has two rows, which gives four of the first kind and two
         // of the second.
         EXPECT_EQ(Named(r, S("ＺＰ＿ＩｎｐＴｉｓＬｉｎｅ＿ＨＥＡＤ＿")), L({S("６"), S("６"), S("０")}));
         EXPECT_EQ(Named(r, S("ＺＰ＿ＩｎｐＴｉｓＬｉｎｅ＿ＤＡＴＡ＿")),
                   L({S("７"), S("７"), S("７"), S("７"), S("１"), S("１")}));
     }},
    {"a single stratum line of one point: no table and no page break",
     [](SliceSite& s) {
         CShape* line = s.list->GetShape(SHAPE_STRATUMLINE, 0);
         // Points are taken off the end until one is left, so the line still exists in the list
         // but cannot form a table. The whole coordinates chapter is then run, to show that it
         // skips the title and the page break too.
         while (line->GetSize() > 1)
             line->RemoveAt(line->GetSize() - 1);
     },
     [](CWordStable& j) { j.WordInpZahyo(); },
     [](const Recording& r) {
         EXPECT_EQ(r.Count(CWordOutputServer::kPageBreak), 0);
         EXPECT_EQ(r.Count(S("ＺＰ＿ＩｎｐＴｉｓＬｉｎｅ＿９")), 0);
     }},
    {"a load of both states in seismic mode 1: ordinary and seismic table; no strengths, no block",
     [](SliceSite& s) {
         s.AddLoad(40, 50, 10, true, true);
         s.cs.SetQuake(1);
     },
     [](CWordStable& j) { j.WordInpKajyu(); },
     [](const Recording& r) {
         QStringList modes;
         for (const auto& b : r.blocks)
             if (b.name == S("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＤＩＳＴ＿ＨＥＡＤ"))
                 modes << b.Field(u"Ｍｏｄｅ");
         EXPECT_EQ(modes, L({S("常時"), S("地震時")}));
         EXPECT_EQ(r.Count(S("ＺＰ＿ＩｎｐＫａｊｙｕ＿３")), 0);
         // The same call also writes the stratum properties, one row for each of the two strata of
         // SmallArc.
         EXPECT_EQ(r.Count(S("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ＿１")), 2);
     }},
    {"seismic mode 2 lists the load in the seismic table only; the strengths entered",
     [](SliceSite& s) {
         s.AddLoad(40, 50, 10, true, true);
         s.cs.SetQuake(2);
         // The array counts from 0 and the fields from 1, so entry 1 appears as Ｃ２. Entering this
         // one value is enough for the block to be written, and the value not entered stays an
         // empty field.
         s.list->m_dSpecC[1] = 12.0;
     },
     [](CWordStable& j) { j.WordInpKajyu(); },
     [](const Recording& r) {
         EXPECT_EQ(r.Count(S("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＤＩＳＴ＿ＨＥＡＤ")), 1);
         EXPECT_EQ(r.blocks[r.Find(S("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＤＩＳＴ＿ＨＥＡＤ"))].Field(u"Ｍｏｄｅ"),
                   S("地震時"));
         const int k = r.Find(S("ＺＰ＿ＩｎｐＫａｊｙｕ＿３"));
         ASSERT_GE(k, 0);
         EXPECT_EQ(r.blocks[k].Field(u"Ｃ２"), Fixed(12.0, 3));
         EXPECT_EQ(r.blocks[k].Field(u"Ｃ１"), QString());
     }},
    {"a concentrated table that spills leaves its foot on the page it leaves",
     [](SliceSite& s) {
         for (int i = 0; i < 45; ++i)
             s.AddLoad(40, 40, 10, true, false)->m_nKind = 1;
     },
     [](CWordStable& j) { j.m_nWordLine = 1, j.WordInpKajyuTable(1, 0); },
     [](const Recording& r) {
         // Occurrence 1 is the break inside the rows. The foot must come before it and the head
         // after it, so that the table is closed on one page and opened again on the next.
         const int brk = r.Find(CWordOutputServer::kPageBreak, 1);
         ASSERT_GT(brk, 1);
         EXPECT_EQ(r.blocks[brk - 1].name, S("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＣＯＮＣ＿ＦＯＯＴ"));
         EXPECT_EQ(r.blocks[brk + 1].name, S("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＣＯＮＣ＿ＨＥＡＤ"));
     }},
    {"a boring without depths: one first row with empty depth fields",
     [](SliceSite& s) {
         auto* b = static_cast<CSpBoring*>(s.list->CreateShape(SHAPE_BORING));
         b->m_dX = 30;
         // The boring just created is the last of its kind, hence the index of count minus one.
         s.cs.SetActive(SHAPE_BORING, s.list->GetShapeSize(SHAPE_BORING) - 1, FALSE);
     },
     [](CWordStable& j) { j.WordInpBoring(); },
     [](const Recording& r) {
         EXPECT_EQ(r.BlockNames(),
                   L({S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＨＥＡＤ"), S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ１"),
                      S("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＦＯＯＴ")}));
         EXPECT_EQ(r.blocks[1].Field(u"ｅｖ"), QString());
         EXPECT_EQ(r.blocks[1].Field(u"Ｘ"), Fixed(30.0, 33));
     }},
};

TEST(WordInputChapters, EdgeCases) {
    TemplateNames names;
    ASSERT_TRUE(names.Read(kReportTemplate));
    for (const CaseChapter& c : kCaseChapters) {
        SCOPED_TRACE(c.name);
        SliceSite site = SmallArc();
        // The site is changed before the job is built on it. The job keeps the address of the
        // site's case, so the site is declared first and outlives the job.
        c.build(site);
        WordJob w(site);
        c.write(w.chapters);
        c.check(w.server);
        const QStringList missing = names.Missing(w.server);
        EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(QStringLiteral(", ")));
    }
}

// The slope-frame sheet: the frame load being edited, 2 m wide, on a topography 5 m long.
struct FrameCase {
    const char* name;
    double x1, x2;
    bool topography, infill;
    int si; // the unit system: its decimals of class 32 pick the weight class
};

TEST(WordWakuLoad, SheetFieldsAndBlocks) {
    TemplateNames names;
    ASSERT_TRUE(names.Read(kReportTemplate));
    const FrameCase cases[] = {
        {"infill, topography", 1.0, 5.0, true, true, 1},
        {"no infill, X1 after X2", 5.0, 1.0, true, false, 0},
        {"no topography", 1.0, 5.0, false, false, 1},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputJob s;
        // This has to follow the InputJob, whose constructor switches SI units on.
        CUnitFilter::EnableSIUnit(c.si);
        CShape* topo = s.Shape(SHAPE_TOPOGRAPH, 0, QStringLiteral("地形<A>"));
        // The first segment rises 4 over a width of 3 and is thus 5 long. The load from x = 1 to 5
        // covers part of that slope and part of the level stretch, so its length along the ground
        // differs from its width.
        topo->Add(0, 10), topo->Add(3, 14), topo->Add(10, 14);
        CSpOverLoad* load = s.Load(0, true, false);
        load->m_dX1 = c.x1, load->m_dX2 = c.x2;
        load->m_dWakuB = 300, load->m_dWakuH = 300, load->m_dWakuHe = 150;
        load->m_dWakuLx = 2.0, load->m_dWakuLy = 2.5, load->m_dGammaC = 24.0, load->m_dGammaE = 18.0;
        load->m_bFilling = c.infill;
        load->m_pBaseShape = c.topography ? topo : nullptr;
        // WordWakuLoad takes no load as an argument; it finds the one marked as being edited in
        // the list.
        s.list->SetEditable(SHAPE_OVERLOAD, 0);
        // The field is given a value before the writer runs. Without infill the writer leaves this
        // field alone, so the old text must still be there; with infill it is replaced by the
        // height in metres, 150 mm becoming 0.15.
        s.server.fields[QStringLiteral("ｈｅ")] = QStringLiteral("前");
        s.writer.WordWakuLoad();
        const QString mid = c.infill ? QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿６")
                                     : QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿７");
        ASSERT_EQ(s.server.BlockNames(), (L({S("ＺＰ＿ＩｎｐＫａｊｙｕ＿５"), mid,
                                             S("ＺＰ＿ＩｎｐＫａｊｙｕ＿８"), CWordOutputServer::kEnd})));
        const auto& b = s.server.blocks[0];
        EXPECT_EQ(b.Field(u"Ｎａｍｅ"), c.topography ? S("地形&lt;A&gt;") : QString());
        // The width is 4.0 for X1 = 1, X2 = 5 and for the swapped pair alike, so it must not
        // depend on the order of the two ends.
        EXPECT_EQ(b.Field(u"ｗｄ"), Fixed(4.0, 33));
        EXPECT_EQ(b.Field(u"ｂｍｍ"), Fixed(300, 42));
        EXPECT_EQ(b.Field(u"ｈｅｍｍ"), c.infill ? Fixed(150, 42) : S("-"));
        EXPECT_EQ(b.Field(u"γｅ"), c.infill ? Fixed(18.0, 40) : S("-"));
        EXPECT_EQ(b.Field(u"ｈｅ"), c.infill ? Fixed(0.15, 34) : S("前"));
        const int k = CUnitFilter::ValidDigit(32) == 1 ? 39 : 38;
        // The weight of one span is rounded to its printed class before it is divided further, so
        // the figures on the sheet can be followed by hand from one to the next.
        const double tw = CUnitFilter::RoundUnit(load->CalcWakuOneSpan(), k);
        EXPECT_EQ(b.Field(u"ｔｗ"), Fixed(tw, k));
        // The divisor 5.0 is the area of one span, Lx·Ly = 2.0·2.5.
        EXPECT_EQ(b.Field(u"ＵｎｉｔＱ１"), Fixed(tw / 5.0, k));
        const double le = CUnitFilter::RoundUnit(load->GetTotalLength(), 33);
        EXPECT_EQ(b.Field(u"ｌｅ"), Fixed(le, 33));
        // The load per unit of slope length is spread over the horizontal width: multiplied by the
        // rounded length along the ground and divided by 4.0. The factor tw / 5.0 enters
        // unrounded.
        EXPECT_EQ(b.Field(u"ＵｎｉｔＱ２"), Fixed(tw / 5.0 * le / 4.0, 32));
        // The unit system is shared by the process, so SI is restored after the cases that turn it
        // off.
        CUnitFilter::EnableSIUnit(1);
        const QStringList missing = names.Missing(s.server);
        EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(QStringLiteral(", ")));
    }
}

} // namespace

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// The sample site's input data through the section view's command and the preview's Word button,
// converted to PDF by the word processor: every point of every shape with the unit filter's digits.
class WordInputPathTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        RegisterStableChapters();
        RegisterReports(ReportCatalogue());
        InstallPrintCommands();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the view
        // without checking it again. The site has to be open before its case view is fetched.
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        // QFile::copy does not create folders, so the target must exist first. The forms go into a
        // temporary program folder, which the preview hooks later hand to the dialog.
        ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("PrnFiles")));
        const QDir forms(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        for (const QString& name : forms.entryList({QStringLiteral("*.zfm"), QStringLiteral("*.docx")}))
            QFile::copy(forms.filePath(name), programDir.filePath(QStringLiteral("PrnFiles/") + name));
    }
    void TearDown() override {
        // The hooks are global and their lambdas capture locals of the test body by reference.
        // They are cleared so that no later test can call into variables that are gone.
        GetPrintPathHooks() = {};
        SiteFrameFixture::TearDown();
    }
    QTemporaryDir programDir;
    CDVKwinView* view = nullptr;
};

TEST_F(WordInputPathTest, InputCoordinatesAsDocxHoldEveryPoint) {
    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("input.docx"));
    int kind = -1;
    // The hook stands in for the user at the preview: it sets the folder before Initialize, notes
    // the print kind and returns the number of the button to press. If it never runs, kind stays
    // -1 and the check below fails.
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        dlg.Initialize();
        kind = dlg.GetReport()->GetPrintKind();
        return 1; // the Word button
    };
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
    CMessageBoxRecorder boxes;
    // SendMessage returns only after the command has been handled, so the results can be checked
    // straight away.
    SendMessage(view, WM_COMMAND, ID_PRINT_INPUT_COORDS, 0);
    EXPECT_EQ(kind, 100);
    EXPECT_EQ(boxes.Texts(), L({kWordOutputDone}));
    ASSERT_TRUE(QFile::exists(docx));

    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "the headless word processor is installed by ./test";
    bool ok = false;
    // The -layout option keeps the columns of a table row on one line of text, which the search
    // for number, x and y side by side depends on.
    const QString text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, 60000, &ok);
    ASSERT_TRUE(ok);
    const QRegularExpression space(QStringLiteral("\\s"));
    // Names are looked up with all white space removed on both sides, because a name may be
    // wrapped or spaced out in the PDF. Coordinates are searched in the unflattened text, where
    // the gaps separate the columns.
    const QString flat = QString(text).remove(space);
    EXPECT_TRUE(text.contains(QStringLiteral("入力全データ")));
    int points = 0;
    // This kind is a new variable that hides the print kind above, which has already been checked.
    for (int kind : {SHAPE_TOPOGRAPH, SHAPE_STRATUMLINE, SHAPE_WATERLEVEL, SHAPE_SLIDEFACE}) {
        for (int i = 0; i < OpenSite().pConditionList->GetShapeSize(kind); ++i) {
            const CShape* shape = OpenSite().pConditionList->GetShape(kind, i);
            EXPECT_TRUE(shape->GetSize() == 0 || flat.contains(QString(shape->GetName()).remove(space)))
                << shape->GetName().toStdString();
            for (int p = 0; p < shape->GetSize(); ++p, ++points) {
                const QString x = CUnitFilter::ValidValStr(shape->GetAt(p)->x, 33);
                const QString y = CUnitFilter::ValidValStr(shape->GetAt(p)->y, 33);
                // The word boundaries keep point 1 from matching inside 11 or 21, and escaping
                // makes the decimal point literal. The first arg call fills %1; the two-string
                // form then fills %2 and %3 in one pass. The pattern is not tied to the start of a
                // line, as several column sets share one.
                const QRegularExpression row(
                    QStringLiteral("\\b%1\\s+%2\\s+%3\\b")
                        .arg(p + 1)
                        .arg(QRegularExpression::escape(x), QRegularExpression::escape(y)));
                EXPECT_TRUE(text.contains(row)) << shape->GetName().toStdString() << " " << x.toStdString()
                                                << " " << y.toStdString() << "\n"
                                                << text.toStdString();
            }
        }
    }
    // A lower bound on the points visited, so the loops above cannot pass merely because the site
    // came up empty.
    EXPECT_GE(points, 15);
    for (const char* name : {"荷重1", "soil1", "soil3"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(name))) << name;
}

// Strata given as polygons only (the sample's stratum lines without points): the input data, printed
// through the preview's PDF button and written as Word, list the boundaries the polygons share, and
// every printed page carries the site name in its head (a long water level makes several pages).
TEST_F(WordInputPathTest, PolygonOnlyStrataListTheirBoundariesAndEveryPageNamesTheSite) {
    // The lines stay in the list and only lose their points, so the strata are now described by
    // the polygons alone.
    for (int i = 0; i < OpenSite().pConditionList->GetShapeSize(SHAPE_STRATUMLINE); ++i)
        OpenSite().pConditionList->GetShape(SHAPE_STRATUMLINE, i)->RemoveAll();
    CShape* water = OpenSite().pConditionList->GetShape(SHAPE_WATERLEVEL, 0);
    water->RemoveAll();
    // Gives 241 points from (10, 24) to (70, 26.4), enough rows to fill several pages.
    for (int i = 0; i <= 240; ++i)
        water->Add(10.0 + 0.25 * i, 24.0 + 0.01 * i);
    // The expected boundaries are derived from the polygons after the lines were emptied. The
    // array is held for the whole test because the lambda below refers to it for both the print
    // and the Word check.
    OwnedShapeArray boundaries(OpenSite().pConditionList->CreateStratumlinesFromStratumpoly(0));
    ASSERT_TRUE(boundaries);
    ASSERT_GE(boundaries->GetSize(), 2) << "the sample's three strata meet along two lines";
    // every point of every boundary as a row "n x y", and the boundary's name
    auto listsBoundaries = [&](const QString& text, const char* where) {
        const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const CShape* line : *boundaries) {
            EXPECT_TRUE(flat.contains(line->GetName())) << where << " " << line->GetName().toStdString();
            for (int p = 0; p < line->GetSize(); ++p) {
                const QString x = CUnitFilter::ValidValStr(line->GetAt(p)->x, 33);
                // The y of a boundary is looked for in digit class 34, whereas the entered points
                // of the test above use class 33 for both coordinates.
                const QString y = CUnitFilter::ValidValStr(line->GetAt(p)->y, 34);
                EXPECT_TRUE(text.contains(QRegularExpression(
                    QStringLiteral("\\b%1\\s+%2\\s+%3\\b")
                        .arg(p + 1)
                        .arg(QRegularExpression::escape(x), QRegularExpression::escape(y)))))
                    << where << " " << line->GetName().toStdString() << " " << x.toStdString() << " "
                    << y.toStdString();
            }
        }
    };

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("input.pdf"));
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        // A failed Initialize returns -1 instead of a button number, so no PDF is written and the
        // file check below fails.
        return dlg.Initialize() ? 2 : -1; // "PDF出力"
    };
    GetPrintPathHooks().pdfPath = [&](const QString&, const QString&) { return pdf; };
    {
        // The block ends this recorder before the second one further down is created. Unlike the
        // Word output, the PDF output is expected to finish without a message box.
        CMessageBoxRecorder boxes;
        SendMessage(view, WM_COMMAND, ID_PRINT_INPUT_COORDS, 0);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(QFile::exists(pdf));
    bool ok = false;
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf}, 60000, &ok);
    // If the pattern does not match, the capture is empty and toInt gives 0, so a failed pdfinfo
    // run stops the test at the next line.
    const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    ASSERT_GE(pages, 3) << info.toStdString();
    const QString site = OpenSite().pConditionList->m_strSiteName;
    ASSERT_FALSE(site.isEmpty());
    for (int page = 1; page <= pages; ++page) {
        // Equal values for -f and -l extract a single page. The text of the whole document would
        // not show which page lacks the site name.
        const QString text = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                      QString::number(page), pdf, QStringLiteral("-")},
                                     60000, &ok);
        EXPECT_TRUE(text.contains(site)) << "page " << page << " of " << pages;
    }
    listsBoundaries(RunTool(QStringLiteral("pdftotext"),
                            {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, 60000, &ok),
                    "print");

    const QString docx = out.filePath(QStringLiteral("input.docx"));
    // Replaces the PDF hook, so the same command now takes the Word path; the changed site and the
    // expected boundaries stay as they are.
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        dlg.Initialize();
        return 1; // the Word button
    };
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
    CMessageBoxRecorder boxes;
    SendMessage(view, WM_COMMAND, ID_PRINT_INPUT_COORDS, 0);
    ASSERT_TRUE(QFile::exists(docx)) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QString wordPdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(wordPdf.isEmpty());
    listsBoundaries(RunTool(QStringLiteral("pdftotext"),
                            {QStringLiteral("-layout"), wordPdf, QStringLiteral("-")}, 60000, &ok),
                    "Word");
}

TEST_F(WordInputPathTest, SlopeFrameAidWritesTheSheetAsDocx) {
    auto* load = static_cast<CSpOverLoad*>(OpenSite().pConditionList->GetShape(SHAPE_OVERLOAD, 0));
    ASSERT_TRUE(load);
    CShape* topo = OpenSite().pConditionList->GetShape(SHAPE_TOPOGRAPH, 0);
    load->m_pBaseShape = topo;
    load->m_dWakuB = load->m_dWakuH = 200;
    load->m_dWakuLx = 2.0, load->m_dWakuLy = 1.5, load->m_dGammaC = 23.0;
    load->m_bFilling = 1, load->m_dWakuHe = 100, load->m_dGammaE = 18.0;
    // The load is tied to the topography and marked as being edited before the dialog opens, since
    // the sheet is written for the edited load.
    load->SetDrawingData(topo, 0);
    OpenSite().pConditionList->SetEditable(SHAPE_OVERLOAD, 0);

    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("frame.docx"));
    int kind = -1;
    GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
        dlg.SetProgramFolder(programDir.path());
        dlg.Initialize();
        kind = dlg.GetReport()->GetPrintKind();
        return 1; // the Word button
    };
    GetPrintPathHooks().wordPath = [&](const QString&, const QString&) { return docx; };
    CInputOverloadWakuDlg aid;
    aid.SetView(view);
    aid.SetLoad(load, topo->GetName());
    // Called directly in place of showing the dialog. View and load must be set beforehand, and
    // the print button is used only afterwards.
    aid.OnInitDialog();
    CMessageBoxRecorder boxes;
    // click() runs the connected handlers before it returns, so kind and the recorded boxes are
    // final on the next line.
    aid.GetPrintButton()->click();
    EXPECT_EQ(kind, 101);
    EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    bool ok = false;
    // No -layout here: the text is searched only after all white space is removed, so the
    // arrangement on the page does not matter.
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, 60000, &ok);
    const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(flat.contains(QStringLiteral("のり枠荷重計算書")));
    // the load per unit length of the slope line as the aid shows it
    EXPECT_TRUE(flat.contains(QStringLiteral("q1=tw/(ly×lx)=") + aid.GetLineText())) << text.toStdString();
}

} // namespace
