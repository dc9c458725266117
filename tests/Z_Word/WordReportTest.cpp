// The helpers the Word report writers share: number texts, full-width numbers, picture names,
// line gaps and figures, checked through the .docx writer where they write into the document.
#include "OoxmlPackage.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"
#include "WordReport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks the text helpers by comparing their results with literal texts, then lets a report object
// write into a CWordOutputServer and reads the saved .docx back as a package. Data goes from the
// report through its m_pWordServer pointer into the server; the saved file is what the document
// assertions look at, in word/document.xml or below word/media/. The template has to be open
// before blocks go in, and a picture is handed over before the block that holds its place. The
// unit system of CUnitFilter is shared by the whole process, so the test that switches it also
// switches it back.
constexpr double kNoValue = -9.0e32;

TEST(WordNumberText, FormatDoubleAndDown) {
    struct Case {
        double v;
        int digits;
        const char *text, *down;
    } cases[] = {
        {1.26, 2, "1.3", "1.2"},
        {-1.26, 2, "-1.3", "-1.2"},
        {1e-10, 3, "0.00", "0.00"},
        {-1e-9, 3, "0.00", "0.00"}, // no sign on a zero
        {-0.04, 2, "0.0", "0.0"},
        {2.5, 1, "3", "2"},                        // halves away from zero; digits 1: no decimals
        {1.0 / 3.0, 12, "0.3333333", "0.3333333"}, // at most 7 decimals
        {1.3, 2, "1.3", "1.3"},                    // rounding down keeps an exact step
        {12345.678, 0, "12346", "12345"},          // fewer than one digit: no decimals
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CWordReportBase::FormatDouble(c.v, c.digits, false, QStringLiteral("-")),
                  QString::fromLatin1(c.text))
            << c.v;
        EXPECT_EQ(CWordReportBase::FormatDoubleDown(c.v, c.digits, false, QStringLiteral("-")),
                  QString::fromLatin1(c.down))
            << c.v;
    }
    // The marker counts as missing with either sign. The caller's substitute then comes back
    // unchanged, also when it is empty and also when the class flag is set.
    for (double missing : {kNoValue, -kNoValue}) {
        EXPECT_EQ(CWordReportBase::FormatDouble(missing, 3, false, QStringLiteral("－")),
                  QStringLiteral("－"));
        EXPECT_EQ(CWordReportBase::FormatDoubleDown(missing, 3, true, QString()), QString());
    }
    // With the class flag the decimals are the unit filter's for that class.
    EXPECT_EQ(CWordReportBase::FormatDouble(1.0, 11, true, QString()).section(QLatin1Char('.'), 1).size(),
              CUnitFilter::ValidDigit(11));
}

TEST(WordNumberText, IntTanPhiAndFullWidth) {
    // INT_MIN is missing by itself, and the second argument names one further missing value, here
    // -1. Other negative numbers and zero stay ordinary: -7 and 0 are written out.
    EXPECT_EQ(CWordReportBase::FormatInt(INT_MIN, -1, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(CWordReportBase::FormatInt(-1, -1, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(CWordReportBase::FormatInt(-7, -1, QStringLiteral("none")), QStringLiteral("-7"));
    EXPECT_EQ(CWordReportBase::FormatInt(0, -1, QString()), QStringLiteral("0"));

    // With true, 45.0 is taken in degrees: its tangent is 1, so the text must equal that of 1.0 in
    // class 11. Comparing with FormatDouble instead of a literal keeps the check valid when the
    // precision of that class changes.
    EXPECT_EQ(CWordReportBase::FormatTanPhi(45.0, true),
              CWordReportBase::FormatDouble(1.0, 11, true, QString()));
    EXPECT_EQ(CWordReportBase::FormatTanPhi(0.0, false),
              CWordReportBase::FormatDouble(0.0, 11, true, QString()));
    // The marker has to be caught before the tangent is taken, because the tangent of 9.0e32 would
    // be an ordinary-looking number.
    EXPECT_EQ(CWordReportBase::FormatTanPhi(kNoValue, false), QString());
    EXPECT_EQ(CWordReportBase::FormatTanPhi(-kNoValue, true), QString());

    EXPECT_EQ(CWordReportBase::ToZenkakuNo(0), QStringLiteral("０"));
    EXPECT_EQ(CWordReportBase::ToZenkakuNo(12), QStringLiteral("１２"));
    // The minus sign turns into a full-width zero, so -5 gives two characters. The numbers 0 and
    // 12 get no leading zero.
    EXPECT_EQ(CWordReportBase::ToZenkakuNo(-5), QStringLiteral("０５"));
}

// An ending _TansuiDown is dropped. Of an anchor id with a step just the step number is kept,
// without its leading zeros: A002_P010 ends up as 10. Other ids pass unchanged, also
// DANMEN_ANCHORMAE, which merely begins like an anchor id.
TEST(WordPictureName, TansuiDownAndAnchorSteps) {
    EXPECT_EQ(CWordReportBase::WordPictureName(QStringLiteral("DANMEN_SLICE_2_TansuiDown")),
              QStringLiteral("DANMEN_SLICE_2"));
    EXPECT_EQ(CWordReportBase::WordPictureName(QStringLiteral("DANMEN_ANCHOR_A002_P010")),
              QStringLiteral("DANMEN_ANCHOR_10"));
    EXPECT_EQ(CWordReportBase::WordPictureName(QStringLiteral("DANMEN_ANCHORMAE")),
              QStringLiteral("DANMEN_ANCHORMAE"));
    EXPECT_EQ(CWordReportBase::WordPictureName(QStringLiteral("TANSUI3")), QStringLiteral("TANSUI3"));
}

// A job whose figures are solid red, so that the written picture can be recognised.
class RedFigureReport : public CWordReportBase {
protected:
    // The id is ignored, so any figure asked for comes out red in the requested size. A QImage
    // made from a size has uninitialised pixels, hence the fill of the whole image.
    QImage DrawWordFigure(const QString&, const QSize& size) override {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
};

// Owns the folder and the parsed document for one test. The nodes Save returns are handles into
// doc, so they must not be used after doc is gone or after a second Save has parsed into it.
class WordReportTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing temporary folder is
    // not reported as a series of file errors.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Body of the saved document.
    pugi::xml_node Save(CWordOutputServer& server) {
        // SaveAs returns 1 on success. The checks here are EXPECT because gtest's fatal assertions
        // need a function that returns void; after a failure the lookups at the end give an empty
        // node, on which pugixml calls do no harm.
        EXPECT_EQ(server.SaveAs(dir.filePath(QStringLiteral("r.docx"))), 1)
            << qPrintable(server.ErrorString());
        ooxml::CPackage package;
        EXPECT_TRUE(package.Read(dir.filePath(QStringLiteral("r.docx"))));
        EXPECT_TRUE(ooxml::ParseXml(package.Part(QStringLiteral("word/document.xml")), doc));
        return doc.child("w:document").child("w:body");
    }
    QTemporaryDir dir;
    pugi::xml_document doc;
};

// Follows m_nWordLine, where 0 stands for the top of a page, and then counts the paragraphs that
// reached the saved file.
TEST_F(WordReportTest, LineGapsOnlyBelowTheTopOfAPage) {
    CWordOutputServer server;
    // This is the report template in the program's build folder, so that folder must hold its
    // PrnFiles before the test runs.
    server.OpenTemplate(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_REPORT.docx"));
    RedFigureReport report;
    report.m_pWordServer = &server;
    report.m_nWordLine = 5;
    report.WordPageBreak();
    EXPECT_EQ(report.m_nWordLine, 0);
    report.WordLineGap(1); // top of a page: nothing
    EXPECT_EQ(report.m_nWordLine, 0);
    report.m_nWordLine = 1;
    // The counter does not add up blank lines: one line for gap 1 takes it from 1 to 3, and three
    // lines for gap 3 take it from 3 to 4.
    report.WordLineGap(1);
    EXPECT_EQ(report.m_nWordLine, 3);
    report.WordLineGap(3);
    EXPECT_EQ(report.m_nWordLine, 4);
    EXPECT_TRUE(server.UnknownBlocks().isEmpty());
    report.WordPageBreak();
    report.WordPageBreak(); // a second break in a row would leave an empty page
    // The name must exist in the template; UnknownBlocks staying empty shows that it was found.
    report.WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１５"));
    EXPECT_TRUE(server.UnknownBlocks().isEmpty());
    const pugi::xml_node body = Save(server);
    // No break at the start of the document (its first page would be empty), one blank line for gap
    // 1 and three for gap 3, then one break.
    const pugi::xpath_node_set breaks = body.select_nodes("w:p[w:r/w:br]");
    // Three page breaks were asked for and one is written: the first stood at the start of the
    // document and the last two count as one. The check is fatal because the loop below starts
    // from that paragraph.
    ASSERT_EQ(breaks.size(), 1u);
    int before = 0;
    for (pugi::xml_node p = breaks.first().node().previous_sibling(); p; p = p.previous_sibling())
        ++before;
    EXPECT_EQ(before, 1 + 3);
}

TEST_F(WordReportTest, FigureGoesToItsPlaceUnderThePictureName) {
    CWordOutputServer server;
    server.OpenTemplate(QStringLiteral(DVK_WORD_TEST_TEMPLATE));
    RedFigureReport report;
    report.m_pWordServer = &server;
    // The system has to be switched before SetWordForceUnit, which takes the unit text from the
    // filter; the head of the document then reads tf.
    CUnitFilter::EnableSIUnit(0);
    report.SetWordForceUnit();
    // A user text escaped by the job shows as typed.
    server.SetField(QStringLiteral("Ｓｉｔｅ"),
                    CWordReportBase::EscapeXml(QStringLiteral("a&b <'c'> \"d\"")));
    report.WordPicture(QStringLiteral("DANMEN_SLICE_2_TansuiDown"), QSize(1240, 760));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＨＥＡＤ"));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＰＩＣ"));
    // Back to SI for the tests that follow. This may come before Save, as the unit text was
    // settled earlier and the document still reads tf.
    CUnitFilter::EnableSIUnit(1);
    const pugi::xml_node body = Save(server);
    // Word may split one text over several runs, so the pieces of the first paragraph are joined
    // before comparing. Parsing has already turned the XML entities back into characters.
    QString head;
    for (pugi::xpath_node t : body.first_child().select_nodes(".//w:t"))
        head += QString::fromUtf8(t.node().text().get());
    EXPECT_EQ(head, QStringLiteral("Site: a&b <'c'> \"d\" Unit: tf"));
    EXPECT_EQ(body.select_nodes(".//w:drawing").size(), 1u);
}

} // namespace

namespace {

// Looks ids up in an ordered table whose first match wins, so a reordered row can change what an
// id means. A number in the id is returned as number: DRAINAGE_GRAPH_12 gives 12, and
// DANMEN_SLICE_2_TansuiDown gives 2 although text follows it. Not every digit counts, as the
// anchor id with A002 and P010 gives -1.
TEST(WordFigureIds, FirstMatchingRowGivesSizeAndNumber) {
    struct Case {
        const char* id;
        int row, w, h, number;
    } cases[] = {
        {"C_FAI_PIC", 1, 530, 480, -1},
        {"SLICE_RU_Q3", 2, 1000, 950, 3},
        {"SLICE_DANMEN", 3, 975, 500, -1}, // exact row before the "DANMEN_SLICE" part match
        {"DANMEN", 4, 900, 450, -1},
        {"DANMEN_ANCHORMAE", 5, 900, 540, -1},
        {"DANMEN_ANCHOR_A002_P010", 6, 1410, 820, -1},
        {"DANMEN_SLICE_2_TansuiDown", 7, 1240, 760, 2},
        {"TANSUI_WL_RD", 11, 950, 560, -1}, // before the "TANSUI" part match
        {"TANSUI_LEGEND", 13, 950, 120, -1},
        {"RU_KUIAREA_LEGEND", 16, 960, 133, -1},
        {"FS_RAIN_CHANGE_WITH_TIME", 20, 900, 400, -1},
        {"UNSATURATED_PENETRATION_CHARACTERISTICS_4", 21, 900, 450, 4},
        {"DRAINAGE_GRAPH_12", 22, 900, 450, 12},
        {"STEADY_FLOW_ANALYSIS_RESULT", 23, 900, 650, -1},
        {"MESH_STEADY_ANALYSIS", 24, 960, 650, -1},
        {"TANSUI3", 25, 900, 460, 3},
        {"TANSUI-1", 25, 900, 460, -1},
        {"DANMEN2", 0, 0, 0, -1}, // exact ids take no suffix
        {"", 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        const WordFigure f = CWordReportBase::FindWordFigure(QString::fromLatin1(c.id));
        EXPECT_EQ(f.row, c.row) << c.id;
        // Row 0 means no match. QSize() is then the invalid size of -1 by -1, not 0 by 0, which is
        // why w and h are left out of that comparison.
        EXPECT_EQ(f.size, c.row ? QSize(c.w, c.h) : QSize()) << c.id;
        EXPECT_EQ(f.number, c.number) << c.id;
    }
    EXPECT_EQ(CWordReportBase::FindWordFigure(QStringLiteral("PLAN_TERRAIN_LINE_DISP"), true).size,
              QSize(1410, 790));
    EXPECT_EQ(CWordReportBase::FindWordFigure(QStringLiteral("OVERALL_PLAN_TERRAIN_LINE")).size,
              QSize(960, 650));
}

// Uses CWordReportBase itself, so the picture comes from its own DrawWordFigure. For the unknown
// id the call merely has to return; size and colour are read from the second picture.
TEST(WordFigureIds, UnknownIdGivesAWhiteFigureOfTheSize) {
    CWordOutputServer server;
    server.OpenTemplate(QStringLiteral(DVK_WORD_TEST_TEMPLATE));
    CWordReportBase report;
    report.m_pWordServer = &server;
    report.WordPicture(QStringLiteral("NO_SUCH_FIGURE"), QSize(64, 32));
    // Observed through a place that takes the name.
    report.WordPicture(QStringLiteral("DANMEN_SLICE"), QSize(64, 32));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＰＩＣ"));
    QTemporaryDir dir;
    ASSERT_EQ(server.SaveAs(dir.filePath(QStringLiteral("w.docx"))), 1);
    ooxml::CPackage package;
    ASSERT_TRUE(package.Read(dir.filePath(QStringLiteral("w.docx"))));
    QImage image;
    // Pictures of a .docx lie below word/media/. Without one the image stays null with size 0 by
    // 0, so the size check fails instead of passing unnoticed.
    for (const auto& part : package.Parts())
        if (part.first.startsWith(QLatin1String("word/media/")))
            ASSERT_TRUE(image.loadFromData(part.second));
    EXPECT_EQ(image.size(), QSize(64, 32));
    // QImage comparison can depend on the pixel format, and a loaded picture may come in another
    // one, so both sides are brought to RGB32. The lambda is called on the spot because fill
    // returns nothing that could be compared.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), [] {
        QImage white(64, 32, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());
}

} // namespace
