// Composition: pages, orientation, overflow, overlays, block lists, field snapshots, frame renames,
// the end of the document, and the form reader.
#include "PrintFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

using ComposeTest = PrintFixture;

TEST_F(ComposeTest, OrientationIsTakenWhenAPageBegins) {
    Start(600);                            // set before the start: the first page is landscape
    EXPECT_EQ(m_engine.GetPageCount(), 0); // nothing placed yet
    Put(kHead, "0");
    m_engine.SetSpace(1200, 0); // no break: only later pages change
    Put(kBody, "0");
    m_engine.SetReturn();
    Put(kHead, "0");
    m_engine.SetSpace(600, 0);
    m_engine.SetReturn();
    m_engine.SetSpace(1200, 0); // after the break: the pending page stays landscape
    // Landscape swaps the paper sides, so the height is the short side, 11906, less the 720
    // margin: -11186. It is negative because y falls towards the foot of the page.
    EXPECT_EQ(m_engine.GetPageHeight(), -(11906 - 720));
    Put(kHead, "0");
    m_engine.SetReturn(); // two breaks in a row leave no empty page
    m_engine.SetReturn();
    Put(kHead, "0");
    m_engine.SetEnd();

    ASSERT_EQ(m_engine.GetPageCount(), 4);
    // 2 is landscape, 1 portrait. Page 1 follows the 600 from Start, page 2 the 1200 set before
    // its break, page 3 the 600 set before its break although 1200 came after, and page 4 that
    // later 1200.
    const int expected[] = {2, 1, 2, 1};
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(m_engine.GetPageOrientation(page), expected[page - 1]) << "page " << page;
    EXPECT_TRUE(m_engine.GetErrors().isEmpty()) << m_engine.GetErrors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComposeTest, LayoutWithoutBlocksHasNoPage) {
    Start();
    m_engine.SetReturn();
    Put(kBody, ""); // empty block name: nothing, not even a page
    m_engine.SetEnd();
    EXPECT_EQ(m_engine.GetPageCount(), 0);
    // Without a page there is no element list to point to, which is why PrintFixture::Texts tests
    // the pointer before reading.
    EXPECT_EQ(m_engine.GetPageElements(), nullptr);
    EXPECT_TRUE(m_engine.GetErrors().isEmpty());
}

// Rows of one line after a page head: the callers' row limits and room values must hold, and the
// row that no longer fits flows to the top of a new page of the current orientation.
TEST_F(ComposeTest, FullPageFlowsOntoANewPage) {
    struct Case {
        int space;
        int rowsPerPage;
    };
    // In landscape the head ends at 720 + 720 = 1440, leaving 11186 - 1440 = 9746. That takes 27
    // rows of 360 (9720), while a 28th would need 10080.
    for (const Case c : {Case{1200, 40}, Case{600, 27}}) {
        // Each orientation gets its own engine, so pages and position of the first case cannot
        // leak into the second. Both read m_fields through the pointer given to SetStart.
        CInsAll3 engine;
        engine.SetSpace(c.space, 0);
        engine.SetStart(&m_fields, QStringLiteral(DVK_TEST_FORMS));
        engine.SetPage(QString::fromLatin1(kHead), 1, QStringLiteral("0"));
        // Both values are negative, so the room is the difference of their absolute values, as in
        // PrintFixture::Room.
        const int room = std::abs(engine.GetPageHeight()) - std::abs(engine.GetCurPos());
        EXPECT_GE(room, c.space == 1200 ? 14220 : 9480) << "room below the page head";
        // The <= places one row more than fits. Rows count from 0, so the row that moves to page 2
        // carries the number rowsPerPage in field 0.
        for (int row = 0; row <= c.rowsPerPage; ++row) {
            m_fields[0] = QString::number(row);
            engine.SetPage(QString::fromLatin1(kBody), 1, QStringLiteral("0"));
        }
        ASSERT_EQ(engine.GetPageCount(), 2) << "space " << c.space;
        EXPECT_EQ(engine.GetPageOrientation(2), c.space == 1200 ? 1 : 2);
        const auto& second = *engine.GetPageElements(2);
        // The three elements are the three fields of the moved row; a head repeated on the new
        // page would raise the count. The assertion also guards the index below.
        ASSERT_EQ(second.size(), 3);
        EXPECT_EQ(second[0].m_strName, QString::number(c.rowsPerPage));
        // With y up, the upper edge of a rectangle is its largest y, and QRect::bottom() is y +
        // height - 1. A rectangle at y -1080 with height 360 gives -721, hence the + 1 to reach
        // -720.
        EXPECT_EQ(second[0].m_rect.bottom() + 1, -720) << "the moved row starts at the top margin";
        EXPECT_EQ(engine.GetCurPos(), -720 - 360);
    }
}

TEST_F(ComposeTest, BlockTallerThanTheRoomLeftStartsANewPageAndStaysWhole) {
    Start();
    Put(kHead, "0");
    Put(kBody, "4"); // 14220 twips: "nearly a whole page" fits below the head
    EXPECT_EQ(m_engine.GetPageCount(), 1);
    m_engine.SetReturn();
    Put(kHead, "0");
    // Three rows add 1080, so block "4" would end at 720 + 720 + 1080 + 14220 = 16740, inside the
    // bottom margin of the 16838 paper. Below the head alone it ends at 15660.
    Put(kBody, "0,0,0");
    Put(kBody, "4"); // not below head and three rows: a new page
    ASSERT_EQ(m_engine.GetPageCount(), 3);
    EXPECT_EQ(Texts(3, INS_KIND_PICTURE), QStringList{QStringLiteral("断面図")});
    // The position counts from the top margin of page 3 only, so the block was moved as a whole
    // and no head was placed above it.
    EXPECT_EQ(m_engine.GetCurPos(), -720 - 14220);
}

TEST_F(ComposeTest, ModeZeroOverlaysTheNextBlock) {
    Start();
    Put(kHead, "0");
    const int before = m_engine.GetCurPos();
    Put(kBody, "3", 0); // marker: the position stays
    EXPECT_EQ(m_engine.GetCurPos(), before);
    Put(kBody, "0");
    const auto& elements = *m_engine.GetPageElements();
    const auto marker = std::find_if(elements.begin(), elements.end(), [](const CInsElement& e) {
        return e.m_strName == QStringLiteral("＊");
    });
    // The search ends at end() when the marker is missing, so the test must stop here before the
    // iterator is dereferenced.
    ASSERT_NE(marker, elements.end());
    EXPECT_EQ(marker->m_rect.y(), elements.back().m_rect.y()) << "marker and row share their line";
    // Only the row's 360 is used up; the overlaid block adds no height of its own.
    EXPECT_EQ(m_engine.GetCurPos(), before - 360);
}

TEST_F(ComposeTest, CommaListAppendsBlocksInOrder) {
    Start();
    SetField(0, QStringLiteral("行"));
    // Fields 1 and 2 stay empty, yet they still produce elements, so the expected list holds two
    // empty texts between the row name and the subtotal value.
    SetField(3, QStringLiteral("12.50"));
    Put(kBody, "0,1");
    EXPECT_EQ(m_engine.GetCurPos(), -720 - 720);
    EXPECT_EQ(Texts(1), (QStringList{QStringLiteral("行"), QString(), QString(), QStringLiteral("12.50")}));
    EXPECT_EQ(Texts(1, INS_KIND_TEXT), QStringList{QStringLiteral("小計")});
    // " 1 , 9": blanks are ignored; the unknown block is reported, the known one placed.
    Put(kBody, " 1 , 9");
    // Three placed blocks of 360 make 1080. The unknown block takes no height and does not stop
    // the rest of the list.
    EXPECT_EQ(m_engine.GetCurPos(), -720 - 1080);
    EXPECT_EQ(m_engine.GetErrors(), QStringList{QStringLiteral("TestBody.zfm: no block \"9\"")});
}

TEST_F(ComposeTest, FieldTextsAreCopiedWhenTheBlockIsPlaced) {
    Start();
    // The engine holds a pointer to this list, so it sees the shorter size. An index past the end
    // must give an empty text, which is the last entry expected below.
    m_fields.resize(3); // field 3 of block "1" lies beyond the array
    SetField(0, QStringLiteral("1"));
    SetField(1, QStringLiteral("  10.00"));
    Put(kBody, "0");
    SetField(0, QStringLiteral("2")); // the writer rewrites the row at once
    SetField(1, QStringLiteral("  20.00"));
    Put(kBody, "0,1");
    // Emptying the list before the texts are read shows that the placed elements own their copies
    // and do not look back into the array.
    m_fields.clear();
    EXPECT_EQ(Texts(1), (QStringList{QStringLiteral("1"), QStringLiteral("  10.00"), QString(),
                                     QStringLiteral("2"), QStringLiteral("  20.00"), QString(), QString()}));
}

TEST_F(ComposeTest, RenameChangesTheLastMatchingFrameOnly) {
    Start();
    Put(kBody, "2");
    Put(kBody, "2");
    // Block "2" holds two frames and is placed twice, so the name occurs twice. The later one is
    // renamed and the first keeps its name; a name that no frame bears gives false and changes
    // nothing.
    EXPECT_TRUE(m_engine.RenameLastFrame(QStringLiteral("スライス図"), QStringLiteral("スライス図_Newmark")));
    EXPECT_FALSE(m_engine.RenameLastFrame(QStringLiteral("アンカー配置図"), QStringLiteral("x")));
    EXPECT_EQ(Texts(1, INS_KIND_PICTURE),
              (QStringList{QStringLiteral("断面図"), QStringLiteral("スライス図"), QStringLiteral("断面図"),
                           QStringLiteral("スライス図_Newmark")}));
}

TEST_F(ComposeTest, EndIsFinalAndMayBeRepeated) {
    Start();
    Put(kHead, "0");
    m_engine.SetEnd();
    m_engine.SetEnd();
    Put(kHead, "0"); // after the end nothing more is placed
    m_engine.SetReturn();
    EXPECT_EQ(m_engine.GetPageCount(), 1);
    EXPECT_EQ(m_engine.GetPageElements(1)->size(), 3);
    // The late SetPage and SetReturn leave one error between them, and the repeated SetEnd adds
    // none.
    EXPECT_EQ(m_engine.GetErrors().size(), 1);
}

TEST_F(ComposeTest, StartingAgainKeepsThePagesAndGoesOnOnANewPage) {
    Start();
    Put(kHead, "0");
    m_engine.SetEnd();
    // A new SetStart lifts the end set above. The 600 applies to the page begun afterwards, while
    // page 1 stays portrait.
    Start(600);
    Put(kHead, "0");
    m_engine.SetEnd();
    ASSERT_EQ(m_engine.GetPageCount(), 2);
    EXPECT_EQ(m_engine.GetPageOrientation(1), 1);
    EXPECT_EQ(m_engine.GetPageOrientation(2), 2);
}

TEST_F(ComposeTest, MissingFormOrBlockPlacesNothingAndIsReported) {
    Start();
    Put("NoSuchForm.zfm", "0");
    Put("NoSuchForm.zfm", "1");
    Put(kBody, "x");
    EXPECT_EQ(m_engine.GetPageCount(), 0);
    // The two requests for the missing file share one entry, although they name different blocks;
    // the unknown block "x" in the readable form is the second.
    ASSERT_EQ(m_engine.GetErrors().size(), 2) << "the missing file is reported once";
    EXPECT_TRUE(m_engine.GetErrors()[0].contains(QStringLiteral("NoSuchForm.zfm")));
}

TEST(FormReader, RejectsMalformedForms) {
    struct Case {
        const char* xml;
        const char* message;
    };
    // Each message is only a part of the expected error text. Some numbers are valid ints and
    // still refused: y 2147483000 leaves just 647 before the int limit, so adding a height could
    // overflow.
    const Case cases[] = {
        {"<zfm version=\"2\"/>", "newer"},
        {"<zfm/>", "version"},
        {"<form version=\"1\"/>", "root element"},
        {"<zfm version=\"1\" paper=\"B5\"/>", "paper"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"360\"><txt/></block></zfm>", "unknown element <txt>"},
        {"<zfm version=\"1\"><block id=\"0\"/></zfm>", "height missing"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\"/><block id=\"0\" height=\"1\"/></zfm>", "twice"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\"><field x=\"0\" y=\"0\" width=\"9\"/></block></zfm>",
         "index missing"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\"><text x=\"0\" y=\"0\" width=\"9\" "
         "align=\"middle\"/>"
         "</block></zfm>",
         "align"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\"><picture x=\"0\" y=\"0\" width=\"9\" height=\"9\"/>"
         "</block></zfm>",
         "name"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1x\"/></zfm>", "whole number"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\">", "line 1"},
        // sizes near the int range would overflow the rectangle and page arithmetic
        {"<zfm version=\"1\"><block id=\"0\" height=\"2147483647\"/></zfm>", "height is out of range"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\"><box x=\"0\" y=\"0\" width=\"2147483647\" "
         "height=\"9\"/></block></zfm>",
         "width is out of range"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\"><line x1=\"-2147483648\" y1=\"0\" x2=\"0\" "
         "y2=\"0\"/></block></zfm>",
         "x1 is out of range"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\"><text x=\"0\" y=\"2147483000\" width=\"9\"/>"
         "</block></zfm>",
         "y is out of range"},
        {"<zfm version=\"1\"><block id=\"0\" height=\"1\"><box x=\"0\" y=\"0\" width=\"9\" height=\"9\" "
         "line-width=\"70000\"/></block></zfm>",
         "line width"},
    };
    for (const auto& c : cases) {
        // A fresh form and error text for each case keep an earlier failure from satisfying a
        // later check.
        CInsForm form;
        QString error;
        EXPECT_FALSE(form.Parse(QByteArray(c.xml), QStringLiteral("t.zfm"), &error)) << c.xml;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.message))) << c.xml << " → " << error.toStdString();
    }
}

// The forms the program ships all read, and the folder search finds them in the order documented.
TEST(FormReader, ProgramFormsReadAndAreFound) {
    const QDir shipped(QStringLiteral(DVK_PROGRAM_FORMS));
    const auto files = shipped.entryList({QStringLiteral("*.zfm")}, QDir::Files);
    // An empty listing would let the loop below pass without reading anything. This form is also
    // the one that plant copies.
    EXPECT_TRUE(files.contains(QStringLiteral("CaseMemoT.zfm")));
    for (const auto& name : files) {
        CInsForm form;
        QString error;
        EXPECT_TRUE(form.Load(shipped.filePath(name), &error)) << error.toStdString();
        EXPECT_FALSE(form.Blocks().empty()) << name.toStdString();
    }

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("bin"));
    // Creates the folder, puts one form in it and returns the path cleaned and with a closing
    // slash, the spelling FindFormFolder is expected to return.
    auto plant = [&](const QString& folder) {
        QDir().mkpath(folder);
        QFile::copy(shipped.filePath(QStringLiteral("CaseMemoT.zfm")),
                    folder + QStringLiteral("/CaseMemoT.zfm"));
        return QDir::cleanPath(folder) + QLatin1Char('/');
    };
    QDir().mkpath(program);
    // The program folder exists but holds no forms, so nothing is found and the result is empty.
    EXPECT_EQ(CInsAll3::FindFormFolder(program), QString());
    // Folders are added from the lowest rank to the highest and the earlier ones stay, so each new
    // result proves precedence: the share folder, then zfm beside the program folder, then
    // PrnFiles inside it.
    const QString installed = plant(root.filePath(QStringLiteral("share/Kalvex7/PrnFiles")));
    EXPECT_EQ(CInsAll3::FindFormFolder(program), installed);
    const QString beside = plant(root.filePath(QStringLiteral("zfm")));
    EXPECT_EQ(CInsAll3::FindFormFolder(program), beside);
    const QString own = plant(program + QStringLiteral("/PrnFiles"));
    EXPECT_EQ(CInsAll3::FindFormFolder(program), own);
}

} // namespace
