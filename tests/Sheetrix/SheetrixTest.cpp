// The Excel report writer: keyword cells found in templates as spreadsheet programs write them,
// values written with the cell's style kept, the saved workbook read back, and the wrapper's
// handle, callbacks and save-and-open output.
#include "CraftedZip.h"
#include "MessageBox.h"
#include "OoxmlPackage.h"
#include "Sheetrix.h"
#include "SheetrixApi.h"
#include "XlsxWorkbook.h"
#include "WriterSafety.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using sheetrix::CWorkbook;

namespace {

const QString kTemplate = QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK帳票関連.xlsx");

// A workbook as a spreadsheet program saves it: SpreadsheetML under an "x:" prefix, texts in the
// shared-string table (one of them split into formatted runs with a reading aid that is not part
// of the text), a cell without a reference, the second sheet reached through an absolute target.
QByteArray SharedStringBook() {
    const char* ns = "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    ooxml::CPackage p;
    p.SetPart(QStringLiteral("[Content_Types].xml"),
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    p.SetPart(QStringLiteral("_rels/.rels"),
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"book/wb.xml\"/>"
              "</Relationships>");
    p.SetPart(QStringLiteral("book/wb.xml"),
              QByteArray("<x:workbook ") + ns +
                  "><x:sheets><x:sheet name=\"表A\" sheetId=\"1\" r:id=\"rId1\"/>"
                  "<x:sheet name=\"表B\" sheetId=\"2\" r:id=\"rId2\"/></x:sheets></x:workbook>");
    p.SetPart(QStringLiteral("book/_rels/wb.xml.rels"),
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"s/a.xml\"/>"
              "<Relationship Id=\"rId2\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"/book/s/b.xml\"/>"
              "<Relationship Id=\"rId3\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
              "Target=\"strings.xml\"/>"
              "</Relationships>");
    p.SetPart(
        QStringLiteral("book/strings.xml"),
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>見出し</t></si>"
        "<si><r><rPr><b/></rPr><t>**na</t></r><r><t>me</t></r><rPh sb=\"0\" eb=\"1\"><t>ナ</t></rPh></si>"
        "<si><t>**other</t></si></sst>");
    p.SetPart(QStringLiteral("book/s/a.xml"),
              QByteArray("<x:worksheet ") + ns +
                  "><x:sheetData>"
                  "<x:row r=\"2\"><x:c r=\"A2\" t=\"s\" s=\"3\"><x:v>0</x:v></x:c>"
                  "<x:c t=\"s\" s=\"4\"><x:v>1</x:v></x:c></x:row>"
                  "<x:row r=\"5\"><x:c r=\"C5\" t=\"s\"><x:v>2</x:v></x:c></x:row>"
                  "</x:sheetData></x:worksheet>");
    p.SetPart(QStringLiteral("book/s/b.xml"),
              QByteArray("<x:worksheet ") + ns +
                  "><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>12.5</x:v></x:c>"
                  "</x:row></x:sheetData></x:worksheet>");
    return p.ToZip();
}

struct TempDir {
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& data) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return Path(name);
    }
};

// The desktop replaced for a test: the save dialog answers from `answer`, openings are recorded.
struct FakeDesktop {
    QString answer;
    QStringList asked, opened;
    bool openWorks = true;
    SheetrixDesktop before;
    FakeDesktop() {
        before = SetSheetrixDesktop({[this](QWidget*, const QString& caption, const QString& proposed) {
                                         asked << caption << proposed;
                                         return answer;
                                     },
                                     [this](const QString& path) {
                                         opened << path;
                                         return openWorks;
                                     }});
    }
    ~FakeDesktop() { SetSheetrixDesktop(before); }
};

class CRecordingSheetrix : public CSheetrix {
public:
    std::vector<long> errors;
    void OnError(long error) override { errors.push_back(error); }
};

} // namespace

TEST(XlsxWorkbook, CellReferencesBothWays) {
    struct Case {
        const char* ref;
        int column, row;
    };
    for (const Case& c : {Case{"A1", 1, 1}, Case{"Z9", 26, 9}, Case{"AA10", 27, 10}, Case{"AZ3", 52, 3},
                          Case{"XFD1048576", 16384, 1048576}}) {
        int column = 0, row = 0;
        ASSERT_TRUE(CWorkbook::ParseRef(QLatin1String(c.ref), &column, &row)) << c.ref;
        EXPECT_EQ(column, c.column) << c.ref;
        EXPECT_EQ(row, c.row) << c.ref;
        EXPECT_EQ(CWorkbook::CellRef(c.column, c.row), QLatin1String(c.ref));
    }
    int column = 0, row = 0;
    EXPECT_TRUE(CWorkbook::ParseRef(QStringLiteral("$B$7"), &column, &row));
    EXPECT_EQ(CWorkbook::CellRef(column, row), QStringLiteral("B7"));
    for (const char* bad : {"", "7", "A", "A0", "A-1", "XFE1", "A1048577", "1A"})
        EXPECT_FALSE(CWorkbook::ParseRef(QLatin1String(bad), &column, &row)) << bad;
}

TEST(XlsxWorkbook, FindsKeywordsInSharedStringsAndWritesThemBackWithTheirStyle) {
    TempDir tmp;
    CWorkbook book;
    ASSERT_TRUE(book.Open(tmp.Write(QStringLiteral("in.xlsx"), SharedStringBook())));
    EXPECT_EQ(book.SheetNames(), (QStringList{QStringLiteral("表A"), QStringLiteral("表B")}));
    const int a = book.FindSheet(QStringLiteral("表A")), b = book.FindSheet(QStringLiteral("表B"));
    EXPECT_EQ(book.FindSheet(QStringLiteral("表C")), -1);
    // Runs joined, the reading aid left out; the cell without a reference follows A2.
    EXPECT_EQ(book.FindText(a, QStringLiteral("**name")), QStringLiteral("B2"));
    EXPECT_EQ(book.FindText(a, QStringLiteral("**other")), QStringLiteral("C5"));
    EXPECT_EQ(book.FindText(a, QStringLiteral("**missing")), QString());
    EXPECT_EQ(book.CellText(b, QStringLiteral("A1")), QStringLiteral("12.5"));

    // Overwrite a shared-string cell, write into a missing cell of an existing row and of a new row
    // between two others, and clear a cell with an empty text.
    ASSERT_TRUE(book.SetText(a, QStringLiteral("A2"), QStringLiteral("現場 <A&B>\n二行目")));
    ASSERT_TRUE(book.SetText(a, QStringLiteral("D2"), QStringLiteral("d2")));
    ASSERT_TRUE(book.SetText(a, QStringLiteral("B3"), QStringLiteral("b3\x01")));
    ASSERT_TRUE(book.SetText(a, QStringLiteral("C5"), QString()));
    EXPECT_FALSE(book.SetText(a, QStringLiteral("5C"), QStringLiteral("x")));
    const QString out = tmp.Path(QStringLiteral("out.xlsx"));
    ASSERT_TRUE(book.Save(out));

    CWorkbook back;
    ASSERT_TRUE(back.Open(out));
    EXPECT_EQ(back.CellText(a, QStringLiteral("A2")), QStringLiteral("現場 <A&B>\n二行目"));
    EXPECT_EQ(back.CellStyle(a, QStringLiteral("A2")), 3);
    EXPECT_EQ(back.FindText(a, QStringLiteral("**name")), QStringLiteral("B2"));
    EXPECT_EQ(back.CellText(a, QStringLiteral("D2")), QStringLiteral("d2"));
    EXPECT_EQ(back.CellText(a, QStringLiteral("B3")), QStringLiteral("b3")); // control character dropped
    EXPECT_EQ(back.CellText(a, QStringLiteral("C5")), QString());
    EXPECT_EQ(back.FindText(a, QStringLiteral("**other")), QString());
    // Rows stay in order: the new row 3 sits between rows 2 and 5.
    ooxml::CPackage p;
    ASSERT_TRUE(p.Read(out));
    const QByteArray sheet = p.Part(QStringLiteral("book/s/a.xml"));
    EXPECT_LT(sheet.indexOf("r=\"2\""), sheet.indexOf("r=\"3\""));
    EXPECT_LT(sheet.indexOf("r=\"3\""), sheet.indexOf("r=\"5\""));
    EXPECT_TRUE(sheet.contains("<x:c r=\"D2\""));
    // Parts not written go out unchanged.
    ooxml::CPackage in;
    ASSERT_TRUE(in.Read(tmp.Path(QStringLiteral("in.xlsx"))));
    for (const char* part : {"book/s/b.xml", "book/strings.xml", "book/wb.xml"})
        EXPECT_EQ(p.Part(QLatin1String(part)), in.Part(QLatin1String(part))) << part;
}

TEST(XlsxWorkbook, RefusesWhatIsNoWorkbookAndSavesInOneStep) {
    TempDir tmp;
    CWorkbook book;
    QString error;
    EXPECT_FALSE(book.Open(tmp.Path(QStringLiteral("none.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(book.Open(tmp.Write(QStringLiteral("text.xlsx"), "not a zip"), &error));
    ooxml::CPackage empty;
    empty.SetPart(QStringLiteral("[Content_Types].xml"), "<Types/>");
    EXPECT_FALSE(book.Open(tmp.Write(QStringLiteral("empty.xlsx"), empty.ToZip()), &error));
    EXPECT_FALSE(book.IsOpen());
    EXPECT_FALSE(book.Save(tmp.Path(QStringLiteral("x.xlsx")), &error));

    // A failed save leaves the file at the name as it was.
    ASSERT_TRUE(book.Open(kTemplate, &error)) << qPrintable(error);
    const QString blocked = tmp.Path(QStringLiteral("missing-folder/out.xlsx"));
    EXPECT_FALSE(book.Save(blocked, &error));
    EXPECT_FALSE(QFile::exists(blocked));
    const QString old = tmp.Write(QStringLiteral("old.xlsx"), "old");
    ASSERT_TRUE(book.Save(old, &error));
    CWorkbook back;
    EXPECT_TRUE(back.Open(old));
}

// Rows numbered beyond the last row of a sheet (also by counting on from row 2,147,483,647) and
// a part named twice (the reader would take one, the writer keep the other) are refused when the
// workbook is opened, with the reason.
TEST(XlsxWorkbook, RefusesRowsBeyondTheSheetAndPartsNamedTwice) {
    TempDir tmp;
    ooxml::CPackage base;
    ASSERT_TRUE(base.Read(tmp.Write(QStringLiteral("base.xlsx"), SharedStringBook())));
    const QString sheetA = QStringLiteral("book/s/a.xml");
    auto withRows = [&](const char* rows) {
        ooxml::CPackage p = base;
        QByteArray xml = p.Part(sheetA);
        xml.replace("</x:sheetData>", QByteArray(rows) + "</x:sheetData>");
        p.SetPart(sheetA, xml);
        return p.ToZip();
    };
    std::vector<crafted_zip::Entry> twice;
    for (const auto& [name, data] : base.Parts())
        twice.push_back({name, data});
    twice.push_back({sheetA, base.Part(sheetA)});
    const struct {
        const char* name;
        QByteArray zip;
        const char* message;
    } cases[] = {
        {"last.xlsx",
         withRows(
             "<x:row r=\"2147483647\"><x:c><x:v>1</x:v></x:c></x:row><x:row><x:c><x:v>2</x:v></x:c></x:row>"),
         "beyond the last row"},
        {"beyond.xlsx", withRows("<x:row r=\"1048577\"/>"), "beyond the last row"},
        {"counted.xlsx", withRows("<x:row r=\"1048576\"/><x:row/>"), "beyond the last row"},
        {"twice.xlsx", crafted_zip::Build(twice), "two parts"},
    };
    CWorkbook book;
    QString error;
    ASSERT_TRUE(
        book.Open(tmp.Write(QStringLiteral("lastrow.xlsx"), withRows("<x:row r=\"1048576\"/>")), &error))
        << qPrintable(error);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(book.Open(tmp.Write(QLatin1String(c.name), c.zip), &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << qPrintable(error);
        EXPECT_FALSE(book.IsOpen());
    }
}

// The workbook replaces the old file in one step: a kill keeps it, a link is replaced.
TEST(XlsxWorkbook, SaveSurvivesAKillAndNeverFollowsALink) {
    CWorkbook book;
    QString error;
    ASSERT_TRUE(book.Open(kTemplate, &error)) << qPrintable(error);
    writer_safety::ExpectWriterSafe(QStringLiteral("out.xlsx"),
                                    [&](const QString& path) { return book.Save(path); });
}

TEST(Sheetrix, HandleLifetimeAndPropertiesBeforeCreate) {
    CRecordingSheetrix s;
    s.Release(); // nothing to release
    EXPECT_EQ(s.Handle(), 0);
    s.FileName = kTemplate;                     // unbound: does nothing
    s.option.ViewCaption = QStringLiteral("x"); // unbound
    s.Cell(QStringLiteral("**genbamei"), 0, 0).value = QStringLiteral("v");
    EXPECT_TRUE(s.errors.empty());

    ASSERT_EQ(s.Create(nullptr), 1);
    const long first = s.Handle();
    EXPECT_NE(first, 0);
    // The template was never named: starting fails and reaches OnError.
    EXPECT_EQ(s.start.StartFile(), 0);
    EXPECT_EQ(s.errors, std::vector<long>{SHEETRIX_ERR_TEMPLATE});
    ASSERT_EQ(s.Create(nullptr), 1);
    EXPECT_NE(s.Handle(), first);
    EXPECT_EQ(SheetrixStartFile(first), 0); // the first handle was released
    s.Release();
    s.Release();
    EXPECT_EQ(s.Handle(), 0);
}

TEST(Sheetrix, FillsTheTemplateSavesAndOpensIt) {
    TempDir tmp;
    FakeDesktop desktop;
    CMessageBoxRecorder messages;
    CRecordingSheetrix s;
    ASSERT_EQ(s.Create(nullptr), 1);
    s.FileName = kTemplate;
    ASSERT_EQ(s.start.StartFile(), 1);
    // A cell outside a page, an unknown sheet, a keyword the sheet lacks: nothing written.
    s.Cell(QStringLiteral("**genbamei"), 0, 0).value = QStringLiteral("x");
    EXPECT_EQ(s.page.PageBegin(QStringLiteral("無い表"), QStringLiteral("1-99")), 0);
    ASSERT_EQ(s.page.PageBegin(QStringLiteral("盛土工指針検討総括表"), QStringLiteral("1-99")), 1);
    s.Cell(QStringLiteral("**nothing"), 0, 0).value = QStringLiteral("x");
    EXPECT_EQ(s.errors, (std::vector<long>{SHEETRIX_ERR_NOPAGE, SHEETRIX_ERR_NOCELL, SHEETRIX_ERR_SHEET,
                                           SHEETRIX_ERR_KEYWORD, SHEETRIX_ERR_NOCELL}));
    s.Cell(QStringLiteral("**genbamei"), 0, 0).value = QStringLiteral("現場A");
    s.Cell(QStringLiteral("**rosenmei"), -1, 0).value = QStringLiteral("左隣");
    s.page.PageEnd();

    // Cancelled save: nothing written or opened.
    s.option.ViewCaption = QStringLiteral("盛土工検討");
    EXPECT_EQ(s.output.PreView(-1, -1, 1024, 768), 0);
    ASSERT_EQ(desktop.asked.size(), 2);
    EXPECT_EQ(desktop.asked[0], QStringLiteral("盛土工検討"));
    EXPECT_TRUE(desktop.asked[1].endsWith(QStringLiteral("/盛土工検討.xlsx")));
    EXPECT_TRUE(desktop.opened.isEmpty());

    desktop.answer = tmp.Path(QStringLiteral("out")); // the extension is added
    EXPECT_EQ(s.output.PreView(-1, -1, 1024, 768), 1);
    const QString out = tmp.Path(QStringLiteral("out.xlsx"));
    EXPECT_EQ(desktop.opened, QStringList{out});
    CWorkbook book, original;
    ASSERT_TRUE(book.Open(out));
    ASSERT_TRUE(original.Open(kTemplate));
    const int sheet = book.FindSheet(QStringLiteral("盛土工指針検討総括表"));
    const QString site = original.FindText(sheet, QStringLiteral("**genbamei"));
    const QString route = original.FindText(sheet, QStringLiteral("**rosenmei"));
    EXPECT_EQ(book.CellText(sheet, site), QStringLiteral("現場A"));
    EXPECT_EQ(book.CellStyle(sheet, site), original.CellStyle(sheet, site));
    EXPECT_EQ(book.CellText(sheet, QStringLiteral("A") + route.mid(1)), QStringLiteral("左隣"));
    EXPECT_EQ(book.CellText(sheet, route), QStringLiteral("**rosenmei"));

    // Printing saves into a private temporary folder under the document name and opens that.
    desktop.opened.clear();
    EXPECT_EQ(s.option.SetPrinter(1, 0), 1);
    EXPECT_EQ(s.output.DoPrint(QStringLiteral("Merolith 盛土工/検討"), 0, -1), 1);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened[0].endsWith(QStringLiteral("/Merolith 盛土工_検討.xlsx")));
    EXPECT_TRUE(QFile::exists(desktop.opened[0]));
    EXPECT_FALSE(QFileInfo(QFileInfo(desktop.opened[0]).absolutePath()).permissions() & QFile::ReadOther);
    QDir(QFileInfo(desktop.opened[0]).absolutePath()).removeRecursively();
    EXPECT_TRUE(messages.Texts().isEmpty());

    // Nothing can open the file: the user is told where it was saved.
    desktop.openWorks = false;
    EXPECT_EQ(s.output.PreView(-1, -1, 1024, 768), 0);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(out));
}

TEST(Sheetrix, AMissingTemplateIsReportedWhenTheOutputIsAskedFor) {
    TempDir tmp;
    FakeDesktop desktop;
    desktop.answer = tmp.Path(QStringLiteral("out.xlsx"));
    CMessageBoxRecorder messages;
    CRecordingSheetrix s;
    s.Create(nullptr);
    s.FileName = tmp.Path(QStringLiteral("PrnFiles/DVK帳票関連.xlsx"));
    EXPECT_EQ(s.start.StartFile(), 0);
    EXPECT_EQ(s.output.PreView(-1, -1, 1024, 768), 0);
    EXPECT_FALSE(QFile::exists(desktop.answer));
    EXPECT_TRUE(desktop.opened.isEmpty());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("Excelファイルを作成できませんでした。")));
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("DVK帳票関連.xlsx")));
}
