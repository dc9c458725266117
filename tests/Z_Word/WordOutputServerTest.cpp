// The .docx writer on a small template (tests/Z_Word/template): blocks, fields, pictures, page
// and section breaks, saving, and the written file read back by a word processor.
#include "CraftedZip.h"
#include "MessageBox.h"
#include "OoxmlPackage.h"
#include "PngWriter.h"
#include "RunTool.h"
#include "WordOutput.h"
#include "WordOutputServer.h"
#include "WriterSafety.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTemplate = QStringLiteral(DVK_WORD_TEST_TEMPLATE);
const QString kHead = QStringLiteral("ＴＥＳＴ＿ＨＥＡＤ");
const QString kPic = QStringLiteral("ＴＥＳＴ＿ＰＩＣ");
// A site name as the report writers hand it over: "<", ">" escaped, "&" and '"' left raw.
const QString kSiteEscaped = QStringLiteral("A&B &lt;\"x\"&gt;");
const QString kSiteShown = QStringLiteral("A&B <\"x\">");

// The written package and its document part.
struct Written {
    ooxml::CPackage package;
    pugi::xml_document doc;
    pugi::xml_node body() const { return doc.child("w:document").child("w:body"); }
    // Text of each body paragraph, in order.
    QStringList Paragraphs() const {
        QStringList out;
        for (pugi::xml_node p : body().children("w:p")) {
            QString text;
            for (pugi::xpath_node t : p.select_nodes(".//w:t"))
                text += QString::fromUtf8(t.node().text().get());
            if (!text.isEmpty())
                out << text;
        }
        return out;
    }
};

Written ReadBack(const QString& path) {
    Written w;
    EXPECT_TRUE(w.package.Read(path));
    EXPECT_TRUE(ooxml::ParseXml(w.package.Part(QStringLiteral("word/document.xml")), w.doc));
    return w;
}

QImage TestPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, Qt::red);
    return image;
}

class WordServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (qEnvironmentVariableIsSet("DVK_KEEP_TEST_FILES"))
            dir.setAutoRemove(false);
        ASSERT_TRUE(QFile::exists(kTemplate)) << qPrintable(kTemplate);
    }
    QString Out(const QString& name = QStringLiteral("out.docx")) const { return dir.filePath(name); }
    QTemporaryDir dir;
    CWordOutputServer server;
};

TEST(WordFieldText, DecodesThePredefinedEntitiesOnce) {
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"A&B", "A&B"},     // raw ampersand stays
        {"A&amp;B", "A&B"}, // escaped ampersand is not escaped twice
        {"&lt;a&gt; &apos;b&apos; &quot;c&quot;", "<a> 'b' \"c\""},
        {"&amp;lt;", "&lt;"},     // one pass only
        {"&copy; &", "&copy; &"}, // not a predefined entity
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWordOutputServer::DecodeFieldText(QString::fromUtf8(c.in)), QString::fromUtf8(c.shown))
            << c.in;
}

TEST(WordFieldText, ShownTextKeepsOnlyWhatXmlCarries) {
    struct Case {
        QString in, shown;
    } cases[] = {
        {QStringLiteral("a\x01"
                        "b\x0b\x1f"),
         QStringLiteral("ab")},                                               // control characters dropped
        {QStringLiteral("a\r\nb\rc\nd\te"), QStringLiteral("a\nb\nc\nd\te")}, // line ends become "\n"
        {QString::fromUtf8("斜面 \xF0\x9F\x98\x80"),
         QString::fromUtf8("斜面 \xF0\x9F\x98\x80")}, // pairs kept
        {QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xFFFE),
         QStringLiteral("x")}, // lone halves dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWordOutputServer::ShownText(c.in), c.shown) << qPrintable(c.in);
}

TEST_F(WordServerTest, FieldsPersistAcrossBlocksAndOpeningTheTemplate) {
    server.SetField(QStringLiteral("ＫＮ"), QStringLiteral("kN")); // set before the template opens
    server.OpenTemplate(kTemplate, true);
    ASSERT_TRUE(server.IsOpen()) << qPrintable(server.ErrorString());
    server.SetField(QStringLiteral("Ｓｉｔｅ"), kSiteEscaped);
    server.InsertBlock(kHead);
    server.SetField(QStringLiteral("Ｎｏ"), QStringLiteral("1\x02")); // a control character is not written
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＲＯＷ＿１")); // numbered names share the "＿＃" block
    server.SetField(QStringLiteral("Ｎｏ"), QStringLiteral("12"));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＲＯＷ＿１２"));
    server.InsertBlock(QStringLiteral("ＺＰ＿Ｍｉｓｓｉｎｇ＿１"));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＲＯＷ")); // no digits: no wildcard
    server.InsertBlock(CWordOutputServer::kEnd);
    ASSERT_EQ(server.SaveAs(Out()), 1) << qPrintable(server.ErrorString());

    const Written w = ReadBack(Out());
    EXPECT_EQ(w.Paragraphs(),
              (QStringList{QStringLiteral("Site: ") + kSiteShown + QStringLiteral(" Unit: kN"),
                           QStringLiteral("Row site ") + kSiteShown + QStringLiteral(" no 1"),
                           QStringLiteral("Row site ") + kSiteShown + QStringLiteral(" no 12"),
                           QStringLiteral("END OF REPORT")}));
    EXPECT_EQ(server.UnknownBlocks(),
              (QStringList{QStringLiteral("ＺＰ＿Ｍｉｓｓｉｎｇ＿１"), QStringLiteral("ＴＥＳＴ＿ＲＯＷ")}));
    // The field's formatting comes from the template; no content control is left behind.
    EXPECT_TRUE(w.body().first_child().select_node(".//w:r[w:rPr/w:b]"));
    EXPECT_FALSE(w.body().select_node(".//w:sdt"));
    // The raw document keeps the characters as escaped text, never double-escaped.
    const QByteArray xml = w.package.Part(QStringLiteral("word/document.xml"));
    EXPECT_TRUE(xml.contains("A&amp;B &lt;\"x\"&gt;")) << xml.constData();
    EXPECT_FALSE(xml.contains("&amp;lt;"));
}

TEST_F(WordServerTest, PictureLandsInTheNextBlockWithItsPlace) {
    server.OpenTemplate(kTemplate);
    server.InsertPicture(QStringLiteral("DANMEN_SLICE_2"), TestPicture(200, 100));
    server.InsertBlock(kHead); // no place: the picture keeps waiting
    server.InsertBlock(kPic);
    server.InsertBlock(kPic); // nothing pending: the empty place is dropped
    server.InsertPicture(QStringLiteral("DANMEN_SLICE"), TestPicture(10, 10)); // pending at save: dropped
    ASSERT_EQ(server.SaveAs(Out()), 1);

    const Written w = ReadBack(Out());
    const pugi::xpath_node_set drawings = w.body().select_nodes(".//w:drawing");
    ASSERT_EQ(drawings.size(), 1u);
    // In the first picture block: the paragraph after its "Figure:" line, which follows the head.
    EXPECT_EQ(w.body().select_node("w:p[3]//w:drawing").node(), drawings.first().node());
    const pugi::xml_node inl = drawings.first().node().child("wp:inline");
    // Fitted into the 3600000 EMU square keeping 2:1.
    EXPECT_EQ(inl.child("wp:extent").attribute("cx").as_llong(), 3600000);
    EXPECT_EQ(inl.child("wp:extent").attribute("cy").as_llong(), 1800000);

    const QString rid = QString::fromUtf8(inl.select_node(".//a:blip").node().attribute("r:embed").value());
    pugi::xml_document rels;
    ASSERT_TRUE(ooxml::ParseXml(w.package.Part(QStringLiteral("word/_rels/document.xml.rels")), rels));
    const pugi::xml_node rel =
        rels.child("Relationships").find_child_by_attribute("Id", rid.toUtf8().constData());
    ASSERT_TRUE(rel) << qPrintable(rid);
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(
        w.package.Part(QStringLiteral("word/") + QString::fromUtf8(rel.attribute("Target").value()))));
    EXPECT_EQ(stored.size(), QSize(200, 100));
    EXPECT_EQ(QColor(stored.pixel(100, 50)), QColor(Qt::red));
    EXPECT_TRUE(w.package.Part(QStringLiteral("[Content_Types].xml")).contains("Extension=\"png\""));
}

TEST_F(WordServerTest, PageBreaksAndSectionOrientation) {
    server.OpenTemplate(kTemplate);
    server.InsertBlock(CWordOutputServer::kLandscape); // at the very start: no empty first page
    server.InsertBlock(kHead);
    server.InsertBlock(CWordOutputServer::kPageBreak);
    server.InsertBlock(kHead);
    server.InsertBlock(CWordOutputServer::kPortrait);
    server.InsertBlock(kHead);
    server.InsertBlock(CWordOutputServer::kLandscape);
    server.InsertBlock(kHead);
    ASSERT_EQ(server.SaveAs(Out()), 1);
    EXPECT_TRUE(server.UnknownBlocks().isEmpty());

    const Written w = ReadBack(Out());
    EXPECT_EQ(w.body().select_nodes(".//w:br[@w:type='page']").size(), 1u);
    // Section ends in order: landscape (first), portrait (second), landscape (last, in the body).
    QStringList orient;
    for (pugi::xpath_node s : w.body().select_nodes(".//w:sectPr")) {
        const pugi::xml_node size = s.node().child("w:pgSz");
        const bool wide = size.attribute("w:w").as_int() > size.attribute("w:h").as_int();
        orient << QString::fromUtf8(size.attribute("w:orient").value()) +
                      (wide ? QStringLiteral("/wide") : QStringLiteral("/tall"));
        EXPECT_TRUE(s.node().child("w:pgMar")) << "page margins of the template are kept";
    }
    EXPECT_EQ(orient, (QStringList{QStringLiteral("landscape/wide"), QStringLiteral("portrait/tall"),
                                   QStringLiteral("landscape/wide")}));
    EXPECT_EQ(std::string_view(w.body().last_child().name()), "w:sectPr");
}

// Runs one output into a folder where the save must fail; the folder's entries afterwards.
QStringList FailedOutput(CWordOutputServer& server, const QString& folder, const QString& target) {
    CMessageBoxRecorder messages;
    const bool saved =
        RunWordOutput(server, folder + QLatin1Char('/') + target, true, [](CWordOutputServer& s) {
            s.OpenTemplate(kTemplate);
            s.InsertBlock(kHead);
        });
    EXPECT_FALSE(saved);
    EXPECT_EQ(messages.Texts(), QStringList{kWordOutputFailed});
    EXPECT_FALSE(server.IsOpen()) << "closed after a failed save too";
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_F(WordServerTest, FailedSaveIsReportedAndLeavesNoFile) {
    // The name is taken by a folder: the document is written, the rename fails, nothing is left.
    const QString taken = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/report.docx/inner")));
    EXPECT_EQ(FailedOutput(server, taken, QStringLiteral("report.docx")),
              QStringList{QStringLiteral("report.docx")});

    // A read-only folder (root may write anyway).
    if (geteuid() == 0)
        return;
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0555), 0);
    const QStringList left = FailedOutput(server, locked, QStringLiteral("report.docx"));
    chmod(locked.toLocal8Bit().constData(), 0755);
    EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(QLatin1Char(' ')));
}

TEST_F(WordServerTest, UnreadableTemplateWritesNothing) {
    CMessageBoxRecorder messages;
    const bool saved = RunWordOutput(server, Out(), false, [](CWordOutputServer& s) {
        s.OpenTemplate(QStringLiteral("/nonexistent/DVK_REPORT.docx"));
        s.InsertBlock(kHead);
        s.InsertPicture(QStringLiteral("DANMEN"), TestPicture(4, 4));
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(messages.Texts(), QStringList{kWordOutputFailed});
    EXPECT_FALSE(QFile::exists(Out()));
}

TEST_F(WordServerTest, ReportTemplateHoldsTheCommonBlocks) {
    server.OpenTemplate(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_REPORT.docx"));
    ASSERT_TRUE(server.IsOpen()) << qPrintable(server.ErrorString());
    server.SetField(QStringLiteral("Ｓｉｔｅ"), kSiteEscaped);
    server.SetField(QStringLiteral("Ｔｉｔｌｅ"), QStringLiteral("Slope"));
    server.SetField(QStringLiteral("Ｍｉｄａｓｉ"), QStringLiteral("1.2"));
    server.InsertPicture(QStringLiteral("TANSUI3"), TestPicture(900, 460));
    for (const char* block : {"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿０",
                              "ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１",
                              "ＺＰ＿ＣａｓｅＭｅｍｏＹ＿１",
                              "ＺＰ＿Ｍｉｄａｓｉ＿０",
                              "ＺＰ＿Ｍｉｄａｓｉ＿１",
                              "ＺＰ＿Ｍｉｄａｓｉ＿２",
                              "ＺＰ＿Ｍｉｄａｓｉ＿５",
                              "ＺＰ＿Ｍｉｄａｓｉ＿１０",
                              "ＺＰ＿Ｍｉｄａｓｉ＿１１",
                              "ＺＰ＿Ｇｙｏｋａｎ＿０",
                              "ＺＰ＿Ｇｙｏｋａｎ＿３",
                              "ＺＰ＿Ｇｙｏｋａｎ＿１２",
                              "ＳｐａｃｅＬｉｎｅ１",
                              "ＳｐａｃｅＬｉｎｅ２",
                              "ＳｅｔＲｅｔｕｒｎ",
                              "ＺＰ＿ＳＥＣＴＩＯＮ＿ＬＡＮＤＳＣＡＰＥ１",
                              "ＺＰ＿Ｐｉｃｔｕｒｅ＿３",
                              "ＺＰ＿Ｐｉｃｔｕｒｅ＿１４",
                              "ＺＰ＿Ｐｉｃｔｕｒｅ＿１５＿３",
                              "ＺＰ＿ＳＥＣＴＩＯＮ＿ＰＯＲＴＲＡＩＴ１",
                              "Ｅｎｄ"})
        server.InsertBlock(QString::fromUtf8(block));
    EXPECT_TRUE(server.UnknownBlocks().isEmpty())
        << qPrintable(server.UnknownBlocks().join(QLatin1Char(' ')));
    ASSERT_EQ(server.SaveAs(Out()), 1);
    const Written w = ReadBack(Out());
    const QStringList paragraphs = w.Paragraphs();
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("現場名：") + kSiteShown))
        << qPrintable(paragraphs.join(QLatin1Char('|')));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("1.2 Slope")));
    EXPECT_EQ(w.body().select_nodes(".//w:drawing").size(), 1u) << "only the ponding figure was handed over";
    // the block sources are not parts of the template, so no report carries them
    for (const auto& [name, data] : w.package.Parts())
        EXPECT_FALSE(name.startsWith(QLatin1String("blocks/"))) << qPrintable(name);
}

// A block that begins and ends with block-level fields: the fields become paragraphs, and the
// picture fills the place of this block, not of a later one.
TEST_F(WordServerTest, BlockFramedByBlockLevelFieldsTakesItsOwnPicture) {
    server.OpenTemplate(kTemplate);
    server.SetField(QStringLiteral("Ｔｉｔｌｅ"), QStringLiteral("Ponding"));
    server.SetField(QStringLiteral("Ｎｏ"), QStringLiteral("7"));
    server.InsertPicture(QStringLiteral("TANSUI3"), TestPicture(100, 100));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＦＩＧ"));
    server.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＦＩＧ")); // nothing pending: its place is dropped
    ASSERT_EQ(server.SaveAs(Out()), 1);
    const Written w = ReadBack(Out());
    EXPECT_EQ(w.Paragraphs(), (QStringList{QStringLiteral("Ponding"), QStringLiteral("7"),
                                           QStringLiteral("Ponding"), QStringLiteral("7")}));
    const pugi::xpath_node_set drawings = w.body().select_nodes(".//w:drawing");
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(w.body().select_node("w:p[2]//w:drawing").node(), drawings.first().node());
    EXPECT_FALSE(w.body().select_node(".//a:blip[@r:embed='']")) << "an unfilled place was left";
    EXPECT_TRUE(w.body().select_nodes(".//w:sdt").empty());
}

// The package as written: every part read back byte for byte by the zip tool and by the reader, parts
// that do not shrink (random bytes) stored, the others deflated, names outside ASCII kept.
TEST_F(WordServerTest, PackageZipReadsBackWholeByTheZipTool) {
    ooxml::CPackage package;
    QByteArray noise(70000, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& c : noise)
        c = char((state = state * 1664525u + 1013904223u) >> 24);
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "<w:p><w:r><w:t>" + QByteArray::number(i) + "</w:t></w:r></w:p>";
    const std::vector<std::pair<QString, QByteArray>> parts = {
        {QStringLiteral("[Content_Types].xml"), "<Types/>"},
        {QStringLiteral("word/document.xml"), text},
        {QStringLiteral("word/media/noise.bin"), noise},
        {QStringLiteral("word/empty.xml"), QByteArray()},
        {QStringLiteral("word/図.xml"), "x"}};
    for (const auto& [name, data] : parts)
        package.SetPart(name, data);
    const QString path = Out(QStringLiteral("parts.zip"));
    ASSERT_TRUE(package.Save(path));

    bool ok = false;
    const QString listing = RunTool(QStringLiteral("unzip"), {QStringLiteral("-v"), path}, 30000, &ok);
    ASSERT_TRUE(ok) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("\\sStored\\s.*noise\\.bin"))))
        << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("\\sDefl:\\S+\\s.*document\\.xml"))))
        << qPrintable(listing);
    const QString unpacked = Out(QStringLiteral("unpacked"));
    const QString log = RunTool(QStringLiteral("unzip"),
                                {QStringLiteral("-q"), path, QStringLiteral("-d"), unpacked}, 30000, &ok);
    ASSERT_TRUE(ok) << qPrintable(log);
    for (const auto& [name, data] : parts) {
        QFile file(unpacked + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        EXPECT_EQ(file.readAll(), data) << qPrintable(name);
    }
    ooxml::CPackage back;
    ASSERT_TRUE(back.Read(path));
    EXPECT_EQ(back.Parts(), package.Parts());
    EXPECT_LT(QFile(path).size(), text.size() / 10 + noise.size() + 1000);
}

// Pictures are written as PNG files any decoder reads back pixel for pixel: opaque and with an alpha
// channel, grey, and of odd sizes.
// A body of thousands of blocks written on several threads gives the text one thread gives, and the
// document is left as it was.
TEST(WordXmlText, BodyWrittenOnSeveralThreadsIsTheSameText) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("w:document");
    root.append_attribute("xmlns:w") = "urn:w";
    root.append_attribute("note") = "a \"quoted\" & <odd> value";
    root.append_child("w:background").append_attribute("w:color") = "FFFFFF";
    pugi::xml_node body = root.append_child("w:body");
    for (int i = 0; i < 3000; ++i) {
        pugi::xml_node p = body.append_child(i % 7 ? "w:p" : "w:tbl");
        p.append_attribute("n") = i;
        pugi::xml_node t = p.append_child("w:r").append_child("w:t");
        t.append_attribute("xml:space") = "preserve";
        t.text() = (" row " + std::to_string(i) + (i % 3 ? " a<b & c>d " : "")).c_str();
        if (i % 11 == 0)
            p.append_child("w:br");
    }
    body.append_child("w:sectPr").append_child("w:pgSz").append_attribute("w:w") = 11906;
    root.append_child("w:after");
    pugi::xml_node store = doc.append_child("store");
    store.append_child("w:p").text() = "left out";

    const QByteArray one = ooxml::SaveXml(doc, store);
    ASSERT_TRUE(one.startsWith("<?xml"));
    ASSERT_FALSE(one.contains("left out"));
    EXPECT_EQ(ooxml::SaveXml(doc, store, body), one);
    // Put back: the same children in the same places, and the same text again.
    EXPECT_EQ(std::distance(body.begin(), body.end()), 3001);
    EXPECT_EQ(body.parent(), root);
    EXPECT_STREQ(body.next_sibling().name(), "w:after");
    EXPECT_EQ(std::distance(doc.begin(), doc.end()), 2);
    EXPECT_EQ(ooxml::SaveXml(doc, store), one);
    // A small body takes one thread.
    pugi::xml_node small = root.child("w:background");
    EXPECT_EQ(ooxml::SaveXml(doc, store, small), one);
}

TEST(WordPicturePng, DecodesToTheSamePixels) {
    auto pattern = [](int w, int h, QImage::Format format) {
        QImage image(w, h, format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelColor(x, y,
                                    QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256, (x + 3 * y) % 256));
        return image;
    };
    const QImage cases[] = {pattern(300, 200, QImage::Format_RGB32), pattern(77, 13, QImage::Format_ARGB32),
                            pattern(1, 1, QImage::Format_ARGB32), pattern(31, 9, QImage::Format_Grayscale8),
                            TestPicture(1000, 950)};
    for (const QImage& image : cases) {
        const QByteArray png = EncodePng(image);
        QImage back;
        ASSERT_TRUE(back.loadFromData(png, "PNG")) << image.width() << "x" << image.height();
        EXPECT_EQ(back.size(), image.size());
        EXPECT_EQ(back.hasAlphaChannel(), image.hasAlphaChannel());
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32))
            << image.width() << "x" << image.height() << " format " << image.format();
    }
    EXPECT_TRUE(EncodePng(QImage()).isEmpty());
}

// Templates whose zip lies about its parts are refused with a message saying what is wrong: a
// part claiming more bytes than the archive can expand to (also beyond 2^63) and two parts of one
// name.
TEST_F(WordServerTest, TemplateZipClaimingTooMuchOrNamingAPartTwiceIsRefused) {
    ooxml::CPackage good;
    ASSERT_TRUE(good.Read(kTemplate));
    auto parts = [&](std::vector<crafted_zip::Entry> extra) {
        std::vector<crafted_zip::Entry> entries;
        for (const auto& [name, data] : good.Parts())
            if (std::none_of(extra.begin(), extra.end(),
                             [&](const crafted_zip::Entry& e) { return e.name == name; }))
                entries.push_back({name, data});
        for (auto& e : extra)
            entries.push_back(e);
        return crafted_zip::Build(entries);
    };
    const QString doc = QStringLiteral("word/document.xml");
    const struct {
        const char* name;
        QByteArray zip;
        const char* message;
    } cases[] = {
        {"huge.docx", parts({{doc, {}, 3000000000u}}), "claims"},
        {"beyond63.docx", parts({{doc, {}, uint64_t(1) << 63}}), "claims"},
        {"max64.docx", parts({{doc, {}, ~uint64_t(0)}}), "claims"},
        {"twice.docx", crafted_zip::Build([&] {
             std::vector<crafted_zip::Entry> e;
             for (const auto& [name, data] : good.Parts())
                 e.push_back({name, data});
             e.push_back({doc, good.Part(doc)});
             return e;
         }()),
         "two parts"},
    };
    // the crafted zip itself is sound: the same parts without a lie open
    writer_safety::Put(Out(QStringLiteral("sound.docx")), parts({}));
    server.OpenTemplate(Out(QStringLiteral("sound.docx")));
    ASSERT_TRUE(server.IsOpen()) << qPrintable(server.ErrorString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writer_safety::Put(Out(QLatin1String(c.name)), c.zip);
        server.OpenTemplate(Out(QLatin1String(c.name)));
        EXPECT_FALSE(server.IsOpen());
        EXPECT_TRUE(server.ErrorString().contains(QLatin1String(c.message)))
            << qPrintable(server.ErrorString());
        EXPECT_FALSE(server.ErrorString().contains(QLatin1String("No error")));
    }
}

// The written report replaces the old file in one step: a kill keeps it, a link is replaced.
TEST_F(WordServerTest, SaveSurvivesAKillAndNeverFollowsALink) {
    const auto write = [&](const QString& path) {
        server.OpenTemplate(kTemplate);
        server.InsertBlock(kHead);
        return server.SaveAs(path) == 1;
    };
    writer_safety::ExpectWriterSafe(QStringLiteral("out.docx"), write);
}

// The written file as a word processor reads it: converted to PDF headless, its text and image
// extracted with the PDF tools.
TEST_F(WordServerTest, WrittenDocumentOpensInAWordProcessor) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(office.isEmpty()) << "the headless word processor is installed by ./test";
    CMessageBoxRecorder messages;
    ASSERT_TRUE(RunWordOutput(server, Out(QStringLiteral("report.docx")), true, [](CWordOutputServer& s) {
        s.OpenTemplate(kTemplate);
        s.SetField(QStringLiteral("Ｓｉｔｅ"), kSiteEscaped);
        s.SetField(QStringLiteral("Ｔｉｔｌｅ"), QStringLiteral("Section figure"));
        s.InsertBlock(kHead);
        s.InsertPicture(QStringLiteral("DANMEN_SLICE_0"), TestPicture(300, 200));
        s.InsertBlock(kPic);
        s.InsertBlock(CWordOutputServer::kLandscape);
        s.SetField(QStringLiteral("Ｎｏ"), QStringLiteral("7"));
        s.InsertBlock(QStringLiteral("ＴＥＳＴ＿ＲＯＷ＿７"));
        s.InsertBlock(CWordOutputServer::kEnd);
    }));
    EXPECT_EQ(messages.Texts(), QStringList{kWordOutputDone});

    bool ok = false;
    const QString profile =
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded);
    const QString log =
        RunTool(office,
                {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                 QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                 QStringLiteral("--outdir"), dir.path(), Out(QStringLiteral("report.docx"))},
                120000, &ok);
    const QString pdf = Out(QStringLiteral("report.pdf"));
    ASSERT_TRUE(ok && QFile::exists(pdf)) << qPrintable(pdf) << "\n" << qPrintable(log);

    const QString text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, 30000, &ok);
    ASSERT_TRUE(ok);
    for (const QString& expected :
         {QStringLiteral("Site: ") + kSiteShown, QStringLiteral("Unit: kN"),
          QStringLiteral("Figure: Section figure"), QStringLiteral("no 7"), QStringLiteral("END OF REPORT")})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(text);

    const QString images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, 30000, &ok);
    ASSERT_TRUE(ok);
    // Header, rule, then one line per image: exactly the one picture, at its pixel size.
    const QStringList lines = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(images);
    EXPECT_TRUE(lines.at(2).contains(QRegularExpression(QStringLiteral("\\b300\\s+200\\b"))))
        << qPrintable(images);

    const QString pages = RunTool(QStringLiteral("pdfinfo"), {pdf}, 30000, &ok);
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << qPrintable(pages);
}

} // namespace
