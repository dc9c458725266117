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
        {-1e-9, 3, "0.00", "0.00"},        // no sign on a zero
        {-0.04, 2, "0.0", "0.0"},
        {2.5, 1, "3", "2"},                // halves away from zero; digits 1: no decimals
        {1.0 / 3.0, 12, "0.3333333", "0.3333333"},  // at most 7 decimals
        {1.3, 2, "1.3", "1.3"},            // rounding down keeps an exact step
        {12345.678, 0, "12346", "12345"},  // fewer than one digit: no decimals
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CWordReportBase::FormatDouble(c.v, c.digits, false, QStringLiteral("-")), QString::fromLatin1(c.text)) << c.v;
        EXPECT_EQ(CWordReportBase::FormatDoubleDown(c.v, c.digits, false, QStringLiteral("-")), QString::fromLatin1(c.down)) << c.v;
    }
    for (double missing : {kNoValue, -kNoValue}) {
        EXPECT_EQ(CWordReportBase::FormatDouble(missing, 3, false, QStringLiteral("－")), QStringLiteral("－"));
        EXPECT_EQ(CWordReportBase::FormatDoubleDown(missing, 3, true, QString()), QString());
    }
    // With the class flag the decimals are the unit filter's for that class.
    EXPECT_EQ(CWordReportBase::FormatDouble(1.0, 11, true, QString()).section(QLatin1Char('.'), 1).size(),
              CUnitFilter::ValidDigit(11));
}

TEST(WordNumberText, IntTanPhiAndFullWidth) {
    EXPECT_EQ(CWordReportBase::FormatInt(INT_MIN, -1, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(CWordReportBase::FormatInt(-1, -1, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(CWordReportBase::FormatInt(-7, -1, QStringLiteral("none")), QStringLiteral("-7"));
    EXPECT_EQ(CWordReportBase::FormatInt(0, -1, QString()), QStringLiteral("0"));

    EXPECT_EQ(CWordReportBase::FormatTanPhi(45.0, true), CWordReportBase::FormatDouble(1.0, 11, true, QString()));
    EXPECT_EQ(CWordReportBase::FormatTanPhi(0.0, false), CWordReportBase::FormatDouble(0.0, 11, true, QString()));
    EXPECT_EQ(CWordReportBase::FormatTanPhi(kNoValue, false), QString());
    EXPECT_EQ(CWordReportBase::FormatTanPhi(-kNoValue, true), QString());

    EXPECT_EQ(CWordReportBase::ToZenkakuNo(0), QStringLiteral("０"));
    EXPECT_EQ(CWordReportBase::ToZenkakuNo(12), QStringLiteral("１２"));
    EXPECT_EQ(CWordReportBase::ToZenkakuNo(-5), QStringLiteral("０５"));
}

TEST(WordPictureName, TansuiDownAndAnchorSteps) {
    EXPECT_EQ(CWordReportBase::WordPictureName(QStringLiteral("DANMEN_SLICE_2_TansuiDown")), QStringLiteral("DANMEN_SLICE_2"));
    EXPECT_EQ(CWordReportBase::WordPictureName(QStringLiteral("DANMEN_ANCHOR_A002_P010")), QStringLiteral("DANMEN_ANCHOR_10"));
    EXPECT_EQ(CWordReportBase::WordPictureName(QStringLiteral("DANMEN_ANCHORMAE")), QStringLiteral("DANMEN_ANCHORMAE"));
    EXPECT_EQ(CWordReportBase::WordPictureName(QStringLiteral("TANSUI3")), QStringLiteral("TANSUI3"));
}

// A job whose figures are solid red, so that the written picture can be recognised.
class RedFigureReport : public CWordReportBase {
protected:
    QImage DrawWordFigure(const QString&, const QSize& size) override {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
};

class WordReportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Body of the saved document.
    pugi::xml_node Save(CWordOutputServer& server) {
        EXPECT_EQ(server.SaveAs(dir.filePath(QStringLiteral("r.docx"))), 1) << qPrintable(server.ErrorString());
        ooxml::CPackage package;
        EXPECT_TRUE(package.Read(dir.filePath(QStringLiteral("r.docx"))));
        EXPECT_TRUE(ooxml::ParseXml(package.Part(QStringLiteral("word/document.xml")), doc));
        return doc.child("w:document").child("w:body");
    }
    QTemporaryDir dir;
    pugi::xml_document doc;
};

TEST_F(WordReportTest, LineGapsOnlyBelowTheTopOfAPage) {
    CWordOutputServer server;
    server.OpenTemplate(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_REPORT.docx"));
    RedFigureReport report;
    report.m_pWordServer = &server;
    report.m_nWordLine = 5;
    report.WordPageBreak();
    EXPECT_EQ(report.m_nWordLine, 0);
    report.WordLineGap(1);  // top of a page: nothing
    EXPECT_EQ(report.m_nWordLine, 0);
    report.m_nWordLine = 1;
    report.WordLineGap(1);
    EXPECT_EQ(report.m_nWordLine, 3);
    report.WordLineGap(3);
    EXPECT_EQ(report.m_nWordLine, 4);
    EXPECT_TRUE(server.UnknownBlocks().isEmpty());
    const pugi::xml_node body = Save(server);
    // The page break, one blank line for gap 1 and three for gap 3.
    EXPECT_EQ(body.select_nodes("w:p").size(), 1u + 1u + 3u);
}

TEST_F(WordReportTest, FigureGoesToItsPlaceUnderThePictureName) {
    CWordOutputServer server;
    server.OpenTemplate(QStringLiteral(DVK_WORD_TEST_TEMPLATE));
    RedFigureReport report;
    report.m_pWordServer = &server;
    CUnitFilter::EnableSIUnit(0);
    report.SetWordForceUnit();
    // A user text escaped by the job shows as typed.
    server.SetField(QStringLiteral("Ｓｉｔｅ"), CWordReportBase::EscapeXml(QStringLiteral("a&b <'c'> \"d\"")));
    report.WordPicture(QStringLiteral("DANMEN_SLICE_2_TansuiDown"), QSize(1240, 760));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＨＥＡＤ"));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＰＩＣ"));
    CUnitFilter::EnableSIUnit(1);
    const pugi::xml_node body = Save(server);
    QString head;
    for (pugi::xpath_node t : body.first_child().select_nodes(".//w:t"))
        head += QString::fromUtf8(t.node().text().get());
    EXPECT_EQ(head, QStringLiteral("Site: a&b <'c'> \"d\" Unit: tf"));
    EXPECT_EQ(body.select_nodes(".//w:drawing").size(), 1u);
}

}  // namespace
