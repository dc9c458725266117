// The writer base: block sequences, field texts and line counts it produces, recorded by an engine
// that logs every call, and its fixed-width number texts.
#include "RecordingEngine.h"

#include "Case.h"
#include "ConditionList.h"
#include "FormatResultValue.h"
#include "PrnDVK.h"
#include "Site.h"
#include "UnitFilter.h"
#include "WordReport.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <cmath>

namespace {

// Drives the writer base against a recording engine and compares the call log, the shared field
// texts and the line count with exact expected values. The fixture joins writer and engine through
// one field array, so a text the writer stores shows up in the log entry of the next block placed.
// Tests list the fields they want logged in `engine.watched` before calling the writer, and clear
// the log between phases. The number tests need no fixture, as they call static functions, and the
// last one holds the printed and Word texts against the result dialog's.
class PrnDVKTest : public ::testing::Test {
protected:
    // Attach comes before any test touches `fields`, because it gives the array its 256 entries;
    // `fields[0]` would be out of range on the empty list.
    void SetUp() override {
        writer.m_strFormFolder = QStringLiteral(DVK_PROGRAM_FORMS);
        writer.Attach(site, nullptr, &engine, &fields);
        engine.m_pFieldsSeen = &fields;
        engine.SetStart(&fields, writer.GetFormPath(QString()));
        theCase.SetCaseName(QStringLiteral("ケース1"));
        writer.SetCase(&theCase);
    }

    RecordingEngine engine;
    // One array reached by three routes: the writer fills it, the engine composes from it, and the
    // log reads it through `m_pFieldsSeen`.
    QStringList fields;
    CSite site;
    CPrnDVK writer;
    CCase theCase;
};

TEST_F(PrnDVKTest, AttachGivesTwoHundredFiftySixEmptyFields) {
    QStringList old = {QStringLiteral("left over")};
    writer.Attach(site, nullptr, &engine, &old);
    ASSERT_EQ(old.size(), 256);
    EXPECT_TRUE(old[0].isEmpty());
    // "a" lands in the last field, index 255; the size check below shows that nothing written past
    // it extends the array.
    writer.SetItems(255, 3, QStringLiteral("a"), QStringLiteral("b"));
    writer.SetItem(256, QStringLiteral("beyond")); // ignored, never grows the array
    EXPECT_EQ(old.size(), 256);
    EXPECT_EQ(old[255], QStringLiteral("a"));
}

TEST_F(PrnDVKTest, HeadingsAreNumberedRightAlignedAndEachAddsTwoLines) {
    engine.watched = {0, 1};
    writer.m_strTitle = QStringLiteral("計算条件");
    for (int i = 0; i < 10; ++i)
        writer.PutMidasi(0);
    // Ten calls log twenty entries, heading then gap, so heading n sits at index 2(n - 1): the
    // tenth is `log[18]`.
    EXPECT_EQ(engine.log.size(), 20);
    EXPECT_EQ(engine.log[0], QStringLiteral("Midasi.zfm:0:1 0=' 1.' 1='計算条件'"));
    EXPECT_TRUE(engine.log[1].startsWith(QStringLiteral("Gyokan.zfm:2:1")));
    EXPECT_TRUE(engine.log[2].startsWith(QStringLiteral("Midasi.zfm:0:1 0=' 2.'")));
    EXPECT_TRUE(engine.log[18].startsWith(QStringLiteral("Midasi.zfm:0:1 0='10.'")));
    EXPECT_EQ(writer.m_dLine, 20);

    // Section and item numbers; a new chapter restarts both.
    writer.ResetMidasi();
    engine.log.clear();
    writer.PutMidasi(1);
    writer.PutMidasi(1);
    writer.PutMidasi(2);
    writer.PutMidasi(2);
    writer.NextMidasiChapter();
    writer.PutMidasi(1);
    QStringList numbers;
    // Cutting at the quotes leaves the text between the first pair, which is field 0, the number,
    // because it is first in `watched`. Gap entries are skipped.
    for (const QString& e : engine.log)
        if (e.startsWith(QStringLiteral("Midasi")))
            numbers.append(e.section(QLatin1Char('\''), 1, 1));
    EXPECT_EQ(numbers, (QStringList{QStringLiteral(" 1.1"), QStringLiteral(" 1.2"), QStringLiteral("(1)"),
                                    QStringLiteral("(2)"), QStringLiteral(" 2.1")}));
    // The block number follows the heading level. With two entries per heading, index 4 is the
    // third heading, the first of level 2.
    EXPECT_TRUE(engine.log[0].startsWith(QStringLiteral("Midasi.zfm:1:1")));
    EXPECT_TRUE(engine.log[4].startsWith(QStringLiteral("Midasi.zfm:2:1")));
}

TEST_F(PrnDVKTest, GapsOfEveryKindAddOneLine) {
    writer.PutGyokan(0);
    writer.PutGyokan(3);
    writer.PutJoukenMidasi();
    writer.PutKekkaMidasi();
    EXPECT_EQ(engine.log, (QStringList{QStringLiteral("Gyokan.zfm:0:1"), QStringLiteral("Gyokan.zfm:3:1"),
                                       QStringLiteral("Midasi.zfm:10:1"), QStringLiteral("Gyokan.zfm:3:1"),
                                       QStringLiteral("Midasi.zfm:11:1"), QStringLiteral("Gyokan.zfm:3:1")}));
    // Lines are counted per call, not per block: the two caption calls place two blocks each,
    // giving six log entries but four lines.
    EXPECT_EQ(writer.m_dLine, 4);
    EXPECT_TRUE(engine.GetErrors().isEmpty()) << qPrintable(engine.GetErrors().join(QLatin1Char('\n')));
}

TEST_F(PrnDVKTest, PageHeadShowsTheCaseNameOnlyWithTheOptionAndRestoresFieldZero) {
    engine.watched = {0};
    fields[0] = QStringLiteral("row text");
    // A nonzero start makes the reset to 0 by the page head visible.
    writer.m_dLine = 12;
    // The head borrows field 0 for the case name and must put the old text back, or the row being
    // printed would lose its first field.
    writer.PutPageHead(0);
    EXPECT_EQ(engine.log.last(), QStringLiteral("CaseMemoT.zfm:0:1 0=''"));
    EXPECT_EQ(fields[0], QStringLiteral("row text"));
    EXPECT_EQ(writer.m_dLine, 0);

    writer.SetPrintCaseName(2); // only exactly 1 prints the name
    writer.PutPageHead(1, 0);
    EXPECT_EQ(engine.log.last(), QStringLiteral("CaseMemoY.zfm:0:1 0=''"));

    writer.SetPrintCaseName(1);
    engine.log.clear();
    writer.NewPage(1, 1);
    writer.NewPage(0);
    // The spacing is set before the page break and the head follows it, so the order of entries
    // matters: 600 with the landscape form CaseMemoY, 1200 with the portrait form CaseMemoT.
    EXPECT_EQ(engine.log,
              (QStringList{QStringLiteral("SetSpace 600 0"), QStringLiteral("SetReturn"),
                           QStringLiteral("CaseMemoY.zfm:2:1 0='ケース1'"), QStringLiteral("SetSpace 1200 0"),
                           QStringLiteral("SetReturn"), QStringLiteral("CaseMemoT.zfm:0:1 0='ケース1'")}));
    EXPECT_EQ(fields[0], QStringLiteral("row text"));
    // Pages count from 1, so count - 1 is the page before the last, the one opened by `NewPage(1,
    // 1)`.
    EXPECT_EQ(engine.GetPageOrientation(engine.GetPageCount() - 1), CInsAll3::kLandscape);

    // The case memo: title, a gap, the headings restart.
    writer.m_strTitle = QStringLiteral("安定計算");
    // Any value but 1 would do here; it proves that the case memo restarts the chapter.
    writer.m_nChapter = 4;
    engine.watched = {1};
    engine.log.clear();
    writer.PutCaseMemo(1);
    EXPECT_EQ(engine.log, (QStringList{QStringLiteral("CaseMemoY.zfm:1:1 1='安定計算'"),
                                       QStringLiteral("Gyokan.zfm:0:1 1='安定計算'")}));
    EXPECT_EQ(writer.m_nChapter, 1);
    EXPECT_EQ(writer.m_dLine, 0);
}

TEST_F(PrnDVKTest, SimpleReportHeadTakesTheSiteTextsOfTheConditionList) {
    CConditionList list(TRUE);
    list.m_strSiteName = QStringLiteral("現場Ａ");
    list.m_strLineName = QStringLiteral("測線No.3");
    list.m_strNote = QStringLiteral("備考欄");
    theCase.Init(&list);
    engine.watched = {0, 1, 2, 3};
    writer.PutKaniReportHead(QStringLiteral("簡易ビショップ法"));
    // This local text hides the fixture's `site` member until the end of the test.
    const QString site = QStringLiteral(" 0='現場Ａ' 1='測線No.3' 2='備考欄' 3='簡易ビショップ法'");
    EXPECT_EQ(engine.log,
              (QStringList{QStringLiteral("KaniReport.zfm:0:1") + site,
                           QStringLiteral("CaseMemoT.zfm:0:1 0=''") + site.mid(8),
                           QStringLiteral("Genba.zfm:0:1") + site, QStringLiteral("Gyokan.zfm:2:1") + site}));
    // The page head sets the count to 0 and the closing gap adds the one line left.
    EXPECT_EQ(writer.m_dLine, 1);
}

TEST_F(PrnDVKTest, AutomaticCaseSummaryChoosesItsBlockByTheSeismicStates) {
    theCase.m_dPlanFs = 1.2;
    theCase.m_dPlanFsQuake = CPrnDVK::kNoData;
    theCase.m_dKh = 0.155;
    struct Row {
        int writerQuake;
        long caseQuake;
        const char* block;
    };
    // In these rows the writer's state decides first: 0 gives block 2 whatever the case says, 1
    // gives block 4 for case state 2 and block 3 otherwise, and 2 gives block 3.
    for (const Row& r :
         {Row{0, 2, "2"}, Row{0, 1, "2"}, Row{1, 2, "4"}, Row{1, 1, "3"}, Row{1, 0, "3"}, Row{2, 3, "3"}}) {
        writer.SetQuake(r.writerQuake);
        theCase.SetQuake(r.caseQuake);
        engine.log.clear();
        writer.PutAutoCase();
        ASSERT_EQ(engine.log.size(), 2);
        EXPECT_EQ(engine.log[0], QStringLiteral("AutoCase.zfm:%1:1").arg(QLatin1String(r.block)))
            << r.writerQuake << " " << r.caseQuake;
        EXPECT_EQ(engine.log[1], QStringLiteral("Gyokan.zfm:2:1"));
    }
    // The fields keep their texts after the blocks are placed, so they can be read straight from
    // the array.
    EXPECT_EQ(fields[0], QStringLiteral("ケース1"));
    EXPECT_TRUE(fields[1].isEmpty() && fields[2].isEmpty() && fields[3].isEmpty()) << "no active shapes";

    // The names of the active topography and slip surface; the water level is not active.
    CConditionList list(TRUE);
    // The topography and slip surface named next are expected to exist in a list built with TRUE;
    // the stratum line has to be created.
    list.CreateShape(SHAPE_STRATUMLINE)->SetName(QStringLiteral("地層線A"));
    list.GetShape(SHAPE_TOPOGRAPH, 0)->SetName(QStringLiteral("現況地形"));
    list.GetShape(SHAPE_SLIDEFACE, 0)->SetName(QStringLiteral("すべり面1"));
    theCase.Init(&list);
    for (int kind : {SHAPE_TOPOGRAPH, SHAPE_STRATUMLINE, SHAPE_SLIDEFACE})
        theCase.SetActive(kind, 0, TRUE);
    theCase.SetInActiveAll(SHAPE_WATERLEVEL);
    writer.PutAutoCase();
    // Field 2 stays empty for the inactive water level, and the stratum line, though active,
    // appears in none of the three.
    EXPECT_EQ(fields.mid(1, 3),
              (QStringList{QStringLiteral("現況地形"), QString(), QStringLiteral("すべり面1")}));
    EXPECT_EQ(fields[4], QStringLiteral("   1.20"));
    // The missing planned factor prints as seven blanks, the same width as its neighbours, so
    // columns stay aligned.
    EXPECT_EQ(fields[5], QStringLiteral("       "));
    EXPECT_EQ(fields[6], QStringLiteral("   0.16")); // rounded half away from zero
    EXPECT_TRUE(engine.GetErrors().isEmpty()) << qPrintable(engine.GetErrors().join(QLatin1Char('\n')));
}

TEST_F(PrnDVKTest, ShortOfSpaceComparesTheRoomLeftByAbsoluteValues) {
    engine.pageHeight = -16118;
    engine.curPos = -15000;
    // The room left is 16118 - 15000 = 1118. A need of exactly that much still fits; one unit more
    // does not.
    EXPECT_FALSE(writer.IsShortOfSpace(1118));
    EXPECT_TRUE(writer.IsShortOfSpace(1119));
    // On the real page: below a portrait page head there is room for the largest room test.
    engine.pageHeight.reset();
    engine.curPos.reset();
    writer.PutPageHead(0);
    EXPECT_FALSE(writer.IsShortOfSpace(14220));
    EXPECT_TRUE(writer.IsShortOfSpace(14679));
}

TEST_F(PrnDVKTest, RenameFigureRenamesOnlyTheLaterOfTwoFrames) {
    QTemporaryDir dir;
    QFile form(dir.filePath(QStringLiteral("Two.zfm")));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write(R"(<zfm version="1"><block id="0" height="720">
        <picture name="スライス図" x="0" y="0" width="100" height="100"/>
        <picture name="断面図" x="200" y="0" width="100" height="100"/>
        <picture name="スライス図" x="400" y="0" width="100" height="100"/></block></zfm>)");
    // Closing writes out the buffered text before the engine reads the form from disk.
    form.close();
    CInsAll3 real;
    real.SetStart(&fields, dir.path());
    real.SetPage(QStringLiteral("Two.zfm"), 1, QStringLiteral("0"));
    CPrnDVK::RenameFigure(&real, QStringLiteral("スライス図"), QStringLiteral("_Newmark"));
    // An unknown name and a null engine must both leave the names as they are.
    CPrnDVK::RenameFigure(&real, QStringLiteral("ない図"), QStringLiteral("_x"));
    CPrnDVK::RenameFigure(nullptr, QStringLiteral("スライス図"), QStringLiteral("_x"));
    QStringList names;
    for (const CInsElement& e : *real.GetPageElements())
        names.append(e.m_strName);
    EXPECT_EQ(names, (QStringList{QStringLiteral("スライス図"), QStringLiteral("断面図"),
                                  QStringLiteral("スライス図_Newmark")}));
}

TEST(PrnDVKNumbers, TangentAndFixedWidthTexts) {
    EXPECT_NEAR(CPrnDVK::TanDeg(45.0), 1.0, 1e-10);
    // The no-data value of either sign passes through exactly, so later blank checks by comparison
    // still recognise it.
    EXPECT_EQ(CPrnDVK::TanDeg(-9.0e32), -9.0e32);
    EXPECT_EQ(CPrnDVK::TanDeg(9.0e32), 9.0e32);

    QString out;
    // A value equal to the blank value becomes as many spaces as the width, here 7.
    CPrnDVK::FormatNumBlank(-9.0e32, 7, 14, -9.0e32, out, 1);
    EXPECT_EQ(out, QStringLiteral("       "));
    CPrnDVK::FormatRoundBlank(-9.0e32, 7, 21, -9.0e32, out, 1);
    EXPECT_EQ(out, QStringLiteral("       "));
    CPrnDVK::FormatRound(1e-10, 6, 14, out, 1);
    EXPECT_EQ(out, QStringLiteral("  0.00"));
    CPrnDVK::FormatRound(-1e-10, 6, 14, out, 1);
    EXPECT_EQ(out, QStringLiteral("  0.00")) << "a tiny negative value has no sign";
    // Class 0 has no decimals: the integer form, the rounded value truncated.
    CPrnDVK::FormatRound(12.5, 4, 0, out, 1);
    EXPECT_EQ(out, QStringLiteral("  13"));
    CPrnDVK::FormatNum(12.9, 4, 0, out, 1);
    EXPECT_EQ(out, QStringLiteral("  12"));
    // Without the class flag the digits count the decimal point.
    CPrnDVK::FormatRound(2.675, 6, 3, out, 0);
    EXPECT_EQ(out, QStringLiteral("  2.68"));
    EXPECT_DOUBLE_EQ(CPrnDVK::RoundValue(2.675, 2, 0), 2.68);
    EXPECT_DOUBLE_EQ(CPrnDVK::RoundValue(2.5, 0, 0), 3.0);
    EXPECT_EQ(CPrnDVK::RoundValue(-9.0e32, 2, 0), -9.0e32);
}

} // namespace

// Fs and Pr read the same in every writer: the result dialog's text, the printed fields (plain and
// rounded, with or without a blank value), the Word fields (also the "cut" form) and the plain
// class text of the grids, files and clipboard. Values lie between the safe-side and the half-up
// text, where the writers used to part.
TEST(ResultNumbers, EveryWriterShowsFsAndPrAsTheResultDialog) {
    // The unit filter is global state, so the test starts from the defaults and puts them back at
    // the end.
    CUnitFilter::SetDefault();
    CUnitFilter::EnableSIUnit(1);
    struct Case {
        double v;
        int cls;
        const char* text;
    };
    // Class 13 cuts to three decimals, 1.40372 to 1.403 where half-up gives 1.404; class 25 goes
    // away from zero at one decimal, 502.04 to 502.1 and -0.04 to -0.1.
    const Case cases[] = {
        {1.40372, 13, "1.403"}, {0.87781, 13, "0.877"}, {-56.2612, 25, "-56.3"},
        {502.04, 25, "502.1"},  {1.2, 13, "1.200"},     {-0.04, 25, "-0.1"},
    };
    for (const int rounding : {1, 0}) {
        // The call hands back the former setting, restored after the cases. The checks inside are
        // EXPECTs, so a mismatch does not skip that.
        const int saved = CUnitFilter::EnableRoundValue(rounding);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.v << " rounding " << rounding);
            const QString dialog = ResultValueText(c.v, c.cls);
            // The listed texts hold with rounding on; with it off, the writers need only agree
            // with the dialog.
            if (rounding)
                EXPECT_EQ(dialog, QString::fromUtf8(c.text));
            QString num, round, numBlank, roundBlank;
            CPrnDVK::FormatNum(c.v, 10, c.cls, num, 1);
            CPrnDVK::FormatRound(c.v, 10, c.cls, round, 1);
            CPrnDVK::FormatNumBlank(c.v, 10, c.cls, CPrnDVK::kNoData, numBlank, 1);
            CPrnDVK::FormatRoundBlank(c.v, 10, c.cls, CPrnDVK::kNoData, roundBlank, 1);
            for (const QString& s : {num, round, numBlank, roundBlank})
                EXPECT_EQ(s.trimmed(), dialog);
            EXPECT_EQ(CWordReportBase::FormatDouble(c.v, c.cls, true, QString()), dialog);
            EXPECT_EQ(CWordReportBase::FormatDoubleDown(c.v, c.cls, true, QString()), dialog);
            EXPECT_EQ(CUnitFilter::ValidValStr(c.v, c.cls), dialog);
        }
        CUnitFilter::EnableRoundValue(saved);
    }
    CUnitFilter::SetDefault();
}
