// The reservoir-batch files: number format, line splitting, detail file names, the parameter file's
// header checks and the result file read back as a parameter file.
#include "Cp932.h"
#include "TansuiBatch.h"
#include "TansuiBatchRun.h"

#include "CalcResList.h"
#include "DVKwinApp.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "SystemDataFolder.h"

#include "Case.h"
#include "ConditionList.h"
#include "WriterSafety.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Writes the text as CP932 bytes, with no newline translation, and returns the full path. An
// existing file of that name is replaced, which lets the loops below reuse "bad.csv" for case
// after case.
QString WriteCsv(const QTemporaryDir& dir, const QString& name, const QString& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Cp932::FromUnicode(text));
    return path;
}

const QString kSiteValues =
    QStringLiteral("1.05,1,30,0,-,1.2,18,19,2,-,-,0.5,50,1,0,30,100,60,0,25,100,45,,,,,,,\n");

QString ParameterFile(const QString& rows) {
    return CTansuiBatchParams::SiteHeader().join(QLatin1Char(',')) + QStringLiteral("\n") + kSiteValues +
           CTansuiBatchParams::RowHeader().mid(0, 18).join(QLatin1Char(',')) + QStringLiteral("\n") + rows;
}

} // namespace

// Exactly zero prints as a bare "0" whatever the digits, while a small value such as 0.0004 keeps
// its decimals as "0.000". The missing value -9999 prints as nothing. Halves round away from zero:
// 2.5 with no digits gives "3" and -2.5 gives "-3", where rounding to even would give 2.
TEST(TansuiBatch, FormatBatchValueTable) {
    const struct {
        double v;
        int digits;
        const char* text;
    } cases[] = {{0.0, 3, "0"},          {-9999.0, 3, ""},
                 {1.2345, 3, "1.235"},   {-1.2345, 3, "-1.235"},
                 {2.5, 0, "3"},          {-2.5, 0, "-3"},
                 {12.0, 3, "12.000"},    {0.0004, 3, "0.000"},
                 {-0.0005, 3, "-0.001"}, {123456.78949, 2, "123456.79"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatBatchValue(c.v, c.digits), QLatin1String(c.text)) << c.v << " " << c.digits;
}

// An empty line yields no pieces at all, not one empty piece, yet a trailing separator does yield
// an empty last piece: "a," gives two.
TEST(TansuiBatch, SplitCsvLineTable) {
    const struct {
        const char* line;
        QStringList pieces;
    } cases[] = {{"", {}},
                 {"a", {QStringLiteral("a")}},
                 {"a,b", {QStringLiteral("a"), QStringLiteral("b")}},
                 {"a,", {QStringLiteral("a"), QString()}},
                 {"a,,b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
                 {",", {QString(), QString()}}};
    for (const auto& c : cases) {
        // The list starts with an old entry to show that the split replaces its contents instead
        // of appending to them.
        QStringList out{QStringLiteral("stale")};
        SplitCsvLine(QLatin1String(c.line), QLatin1Char(','), out);
        EXPECT_EQ(out, c.pieces) << c.line;
    }
}

// Each of the eight values becomes a sign and its tenfold, cut toward zero and padded to three
// digits: 12.34 gives 123.4 and so "+123", -10.5 gives "-105". A value that cuts to zero takes a
// plus, so -0.05 is "+000". Larger numbers widen the field, so 1000 becomes "+10000".
TEST(TansuiBatch, DetailFileNameTable) {
    const struct {
        std::array<double, 8> desc;
        const char* name;
    } cases[] = {{{5, 30, -10.5, 0, 12.34, 45, 20, 15}, "+050+300-105+000+123+450+200+150.csv"},
                 {{-0.05, 0.19, 99.99, -99.99, 1000, 0, 0, 0}, "+000+001+999-999+10000+000+000+000.csv"}};
    for (const auto& c : cases) {
        CTansuiBatchRow r;
        r.aDesc = c.desc;
        EXPECT_EQ(r.GetDetailFileName(), QLatin1String(c.name));
    }
}

TEST(TansuiBatch, ParameterFileValuesAndMissingColumns) {
    QTemporaryDir dir;
    CTansuiBatchParams p;
    // The second row marks itself as current with its ninth field, is not valid by its tenth, and
    // has "-" and an empty field for its first ground point, so both spellings of a missing value
    // are read in a row too.
    ASSERT_EQ(p.ReadCsv(WriteCsv(
                  dir, QStringLiteral("p.csv"),
                  ParameterFile(QStringLiteral("5,30,-10.5,0,12.34,45,20,15,0,1,20,40,40,50,20,32,40,38\n"
                                               "\n"
                                               "1,2,3,4,5,6,7,8,1,0,-,,1,1,1,1,1,1\n")))),
              1)
        << p.GetError().toStdString();
    EXPECT_DOUBLE_EQ(p.dObjectiveFs, 1.05);
    EXPECT_EQ(p.nDepthType, 0); // file value 1: greatest thickness
    EXPECT_EQ(p.dReverseWL, kBatchMissing);
    EXPECT_EQ(p.dTansuiHi, kBatchMissing);
    // The site line gives the water points as x,y pairs: 0,25 then 100,45. The fields after them
    // are empty, so the third point is missing in both coordinates.
    EXPECT_EQ(p.aWater[1], QPointF(100, 45));
    EXPECT_EQ(p.aWater[2], QPointF(kBatchMissing, kBatchMissing));
    ASSERT_EQ(p.aRows.size(), 2u); // the empty line is skipped
    // The index of the current row counts from zero among the rows kept, so the blank line between
    // the two does not shift it.
    EXPECT_EQ(p.nCurrent, 1);
    // A row's own fields hold only the two inner points of each line. The ends come from the site
    // line, 0,30 and 100,60, and are shared by ground and slide: ground runs (0,30), (20,40),
    // (40,50), (100,60), and slide (0,30), (20,32), (40,38), (100,60).
    EXPECT_EQ(p.aRows[0].aGround[0], QPointF(0, 30));
    EXPECT_EQ(p.aRows[0].aSlide[2], QPointF(40, 38));
    EXPECT_EQ(p.aRows[0].aSlide[3], QPointF(100, 60));
    EXPECT_EQ(p.aRows[1].bValid, 0);
    EXPECT_EQ(p.aRows[1].aGround[1], QPointF(kBatchMissing, kBatchMissing));

    // a missing header is an error that names the column, site or row
    QString noCurrent = ParameterFile(QString());
    noCurrent.replace(QStringLiteral("current,"), QStringLiteral("kurrent,"));
    QString noPfs = ParameterFile(QString());
    noPfs.replace(QStringLiteral(",pfs,"), QStringLiteral(",pf,"));
    const struct {
        QString text;
        const char* column;
    } bad[] = {{noCurrent, "\"current\""}, {noPfs, "\"pfs\""}};
    for (const auto& b : bad) {
        CTansuiBatchParams q;
        EXPECT_EQ(q.ReadCsv(WriteCsv(dir, QStringLiteral("bad.csv"), b.text)), 0);
        EXPECT_TRUE(q.GetError().contains(QLatin1String(b.column))) << q.GetError().toStdString();
    }
    // A file that cannot be opened gives the same 0 as a bad header.
    CTansuiBatchParams q;
    EXPECT_EQ(q.ReadCsv(dir.filePath(QStringLiteral("missing.csv"))), 0);
}

// Values that must become whole numbers are errors naming their line and column when they lie out
// of range, and the parameters read before stay as they were.
TEST(TansuiBatch, OutOfRangeValuesAreErrorsNamingLineAndColumn) {
    QTemporaryDir dir;
    const QString row = QStringLiteral("5,30,-10.5,0,12.34,45,20,15,0,1,20,40,40,50,20,32,40,38\n");
    QString depth = ParameterFile(row);
    depth.replace(kSiteValues,
                  QString(kSiteValues).replace(QStringLiteral("1.05,1,"), QStringLiteral("1.05,-1e30,")));
    QString range = ParameterFile(row);
    // -2147483648 is the lowest 32-bit integer, so it would fit an int, but the reader refuses it
    // all the same.
    range.replace(
        kSiteValues,
        QString(kSiteValues).replace(QStringLiteral(",2,-,-,"), QStringLiteral(",-2147483648,-,-,")));
    const struct {
        const char* name;
        QString text;
        const char* where;
    } cases[] = {
        {"depth type", depth, "line 2, column \"depthtype\""},
        {"tansui range", range, "line 2, column \"tansui_range\""},
        {"detail name", ParameterFile(row + QStringLiteral("1e30,2,3,4,5,6,7,8,0,1,1,1,1,1,1,1,1,1\n")),
         "line 5, column \"ground_a_length\""},
        {"angle", ParameterFile(row + QStringLiteral("\n1,2,3,4,5,6,7,-3e9,0,1,1,1,1,1,1,1,1,1\n")),
         "line 6, column \"slide_c_angle\""},
        {"current", ParameterFile(row + QStringLiteral("1,2,3,4,5,6,7,8,1e10,1,1,1,1,1,1,1,1,1\n")),
         "line 5, column \"current\""},
        {"valid",
         ParameterFile(QStringLiteral("1,2,3,4,5,6,7,8,0,nan,1,1,1,1,1,1,1,1\n") + row +
                       QStringLiteral("1,2,3,4,5,6,7,8,0,-inf,1,1,1,1,1,1,1,1\n")),
         "line 6, column \"valid\""},
    };
    for (const auto& c : cases) {
        CTansuiBatchParams p;
        p.dObjectiveFs = 7.0;
        EXPECT_EQ(p.ReadCsv(WriteCsv(dir, QStringLiteral("bad.csv"), c.text)), 0) << c.name;
        EXPECT_TRUE(p.GetError().contains(QLatin1String(c.where)))
            << c.name << ": " << p.GetError().toStdString();
        EXPECT_TRUE(p.GetError().contains(QLatin1String("out of range"))) << c.name;
        EXPECT_EQ(p.dObjectiveFs, 7.0) << c.name;
    }
    // a name made of values at the ends of what the reader takes stays a plain name
    CTansuiBatchRow r;
    // Ten times -214748364.75 is -2147483647.5, which cuts to -2147483647, and the positive twin
    // gives 2147483647. The last value, 1e30, is held at 2147483647 instead of overflowing.
    r.aDesc = {-214748364.75, 214748364.75, 0, 0, 0, 0, 0, 1e30};
    EXPECT_EQ(r.GetDetailFileName(),
              QStringLiteral("-2147483647+2147483647+000+000+000+000+000+2147483647.csv"));
}

TEST(TansuiBatch, ResultFileReadsBackAsTheSameParameters) {
    QTemporaryDir dir;
    const QString input = WriteCsv(
        dir, QStringLiteral("study.csv"),
        ParameterFile(QStringLiteral("5,30,-10.5,0,12.34,45,20,15,1,1,20.12345,40,40,50,20,32,40,38\n"
                                     "1,2,3,4,5,6,7,8,0,0,10,35,30,45,10,33,30,40\n")));
    CTansuiBatchParams p;
    ASSERT_EQ(p.ReadCsv(input), 1);
    // The results are filled in by hand in place of a run of the engine, so the test covers only
    // writing and reading. Each trial lists its water level, Fs, pr, R and D, the order of the
    // detail file's columns. The second row gets no results.
    CTansuiBatchRow& r = p.aRows[0];
    r.dMaxDepth = 7.25;
    r.dDepth = 6.5;
    r.dC = 6.5;
    r.dTanFai = 0.4;
    r.dFai = 21.8014;
    r.dR = 1234.5;
    r.dD = 1175.7;
    r.aUp = {{32, 1.1, 10, 1, 2}, {34, 1.0, 20, 1, 2}};
    r.aDown = {{34, 0.95, 30, 1, 2}};
    const QString result = CTansuiBatchParams::MakeResultPath(input);
    EXPECT_EQ(result, dir.filePath(QStringLiteral("study_result.csv")));
    ASSERT_EQ(p.WriteResults(result), 1);

    QFile f(result);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The input used bare line feeds, but the result ends its lines with CR LF. Five lines, each
    // with its ending, split into six pieces, the last one empty.
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 6);
    // Missing single values of the site are written as -9999, while missing water points stay
    // empty. Coordinates get three decimals, except that zero is a bare "0".
    EXPECT_EQ(lines[1],
              QStringLiteral("1.05,1,30,0,-9999,1.2,18,19,2,-9999,-9999,0.5,50,1,0,30.000,100.000,60.000,"
                             "0,25.000,100.000,45.000,,,,,,,"));
    // 20.12345 is cut down to 20.123, but the description values keep their short form, so the row
    // still leads to the same detail file name. After R and D come the Fs 0.95 and pr 30 of the
    // falling trial at level 34, the lowest Fs of the three trials, and then the name of the
    // detail file.
    EXPECT_EQ(lines[3],
              QStringLiteral("5,30,-10.5,0,12.34,45,20,15,1,1,20.123,40.000,40.000,50.000,20.000,32.000,"
                             "40.000,38.000,7.250,6.5,6.5,0.4,21.8014,1234.5,1175.7,0.95,30,"
                             "+050+300-105+000+123+450+200+150.csv"));
    // A row without results keeps its result columns as empty fields, so it has as many columns as
    // the header.
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("30.000,40.000,,,,,,,,,,")));

    // The detail file lies in a folder named after the result file without its extension. It lists
    // the rising trials as UP first, then the falling ones as DN, with shortest-form numbers, so
    // 1.0 appears as 1.
    QFile detail(QDir(dir.filePath(QStringLiteral("study_result"))).filePath(r.GetDetailFileName()));
    ASSERT_TRUE(detail.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QString::fromLatin1(detail.readAll()),
        QStringLiteral("status,wl,fs,pr,R,D\r\nUP,32,1.1,10,1,2\r\nUP,34,1,20,1,2\r\nDN,34,0.95,30,1,2\r\n"));

    CTansuiBatchParams back;
    ASSERT_EQ(back.ReadCsv(result), 1) << back.GetError().toStdString();
    // The file counts the depth types from 1 and the program from 0, so the writer has to add back
    // the one that the reader took off; otherwise each round trip would shift the type.
    EXPECT_EQ(back.nDepthType, p.nDepthType);
    EXPECT_EQ(back.dPfs, p.dPfs);
    EXPECT_EQ(back.nZanryuritu, p.nZanryuritu);
    EXPECT_EQ(back.aWater, p.aWater);
    EXPECT_EQ(back.nCurrent, 0);
    ASSERT_EQ(back.aRows.size(), 2u);
    EXPECT_EQ(back.aRows[0].aGround[1], QPointF(20.123, 40)); // to the printed precision
    EXPECT_EQ(back.aRows[0].aDesc, r.aDesc);
    // The result columns are read when the header has them. An empty result field comes back as
    // missing, as the second row's depth shows below.
    EXPECT_EQ(back.aRows[0].dC, 6.5);
    EXPECT_EQ(back.aRows[1].aSlide, p.aRows[1].aSlide);
    EXPECT_EQ(back.aRows[1].dDepth, kBatchMissing);
}

// The result file replaces the old one in one step: a kill keeps it, a link is replaced.
TEST(TansuiBatch, ResultFileSurvivesAKillAndNeverFollowsALink) {
    QTemporaryDir dir;
    CTansuiBatchParams p;
    ASSERT_EQ(
        p.ReadCsv(WriteCsv(dir, QStringLiteral("study.csv"),
                           ParameterFile(QStringLiteral("1,2,3,4,5,6,7,8,0,0,10,35,30,45,10,33,30,40\n")))),
        1);
    // Gives the safety checks a writer that takes a path and reports success as a bool; it writes
    // the same parameters each time.
    const auto write = [&](const QString& path) { return p.WriteResults(path) == 1; };
    const QString result = dir.filePath(QStringLiteral("study_result.csv"));
    writer_safety::Put(result, "old result");
    ASSERT_TRUE(
        QDir(dir.path()).mkdir(QStringLiteral("study_result"))); // the rows' folder, made by every write
    writer_safety::ExpectKillKeepsOldFile(result, write);
    // The link check gets a fresh, empty folder, so nothing left by the kill check above can be in
    // its way.
    QTemporaryDir other;
    writer_safety::ExpectLinksNotFollowed(other.filePath(QStringLiteral("study_result.csv")), write);
}

// A row through the engine: C follows the thickness up to max_c, and tan(phi) is back-calculated so
// that the Fs at (C, phi) is the objective Fs.
TEST(TansuiBatch, RowBackCalculatesToTheObjectiveFs) {
    QTemporaryDir dir;
    // %1 is the depth type and %2 is max_c. The row header is complete here, result columns
    // included, although the rows stop after their input fields.
    const QString site =
        CTansuiBatchParams::SiteHeader().join(QLatin1Char(',')) +
        QStringLiteral("\n1.05,%1,%2,0,-,1.2,18,19,2,-,-,0.5,50,1,0,30,100,60,0,31,100,50,,,,,,,\n") +
        CTansuiBatchParams::RowHeader().join(QLatin1Char(',')) +
        QStringLiteral("\n1,2,3,4,5,6,7,8,0,1,40,45,70,58,35,33,65,45\n"
                       "1,2,3,4,5,6,7,9,0,0,40,45,70,58,35,33,65,45\n");
    // The slide is about 10 thick (at x = 40 the ground is at 45 and the slip at 35). A max_c of
    // 30 therefore leaves C at the thickness, for both depth types, and a max_c of 2 cuts it off
    // at 2.
    for (const auto& [depthType, maxC] : {std::pair{1, 30.0}, {2, 30.0}, {1, 2.0}}) {
        CTansuiBatchParams p;
        ASSERT_EQ(p.ReadCsv(WriteCsv(dir, QStringLiteral("r.csv"), site.arg(depthType).arg(maxC))), 1)
            << p.GetError().toStdString();
        auto list = std::make_unique<CConditionList>(TRUE);
        // The site is prepared on the same list that the row calculation then works with, so this
        // call has to come first. The row's results are written into the row itself, and the case
        // is left with the Fs.
        PrepareTansuiSite(p, *list);
        CCase c;
        ASSERT_EQ(ComputeTansuiRow(p, p.aRows[0], *list, c), 1);
        const CTansuiBatchRow& r = p.aRows[0];
        EXPECT_GT(r.dDepth, 0.0);
        // The tolerance admits a C rounded to one decimal, which is at most 0.05 away from the
        // thickness.
        EXPECT_NEAR(r.dC, std::min(r.dDepth, maxC), 0.051) << depthType << " " << maxC;
        EXPECT_NEAR(c.m_dFs, 1.05, 1e-4); // the sums are rounded
        // The row holds the angle in degrees beside its tangent, and the two must describe the
        // same friction.
        EXPECT_NEAR(std::tan(r.dFai * 3.1415926536 / 180.0), r.dTanFai, 1e-12);
        EXPECT_GT(r.dR, 0.0);
        EXPECT_NEAR(r.dR / r.dD, c.m_dFs, 1e-4); // modified Fellenius: Fs = R / D
    }
}

// The impounded-water trials of a row: "tansui_range" 2 runs from the slip's lowest point (30) half way
// up to the ground top (60) in steps of 0.5; at the lowest level the rising trial is the row's own
// state; the falling trial keeps half the drawdown as pore water (never safer than rising) and meets
// the rising trial at the top level; "reverse_suibotu" 1 computes as impounded water at "reverse_wl".
TEST(TansuiBatch, RowTrialsRiseAndFall) {
    QTemporaryDir dir;
    // %1 is "reverse_suibotu". "reverse_wl" is 40 in both runs, so only the switch decides whether
    // that level is used.
    const QString text =
        CTansuiBatchParams::SiteHeader().join(QLatin1Char(',')) +
        QStringLiteral("\n1.05,1,30,%1,40,1.2,18,19,2,-,-,0.5,50,1,0,30,100,60,0,31,100,50,,,,,,,\n") +
        CTansuiBatchParams::RowHeader().join(QLatin1Char(',')) +
        QStringLiteral("\n1,2,3,4,5,6,7,8,0,1,40,45,70,58,35,33,65,45\n");
    CTansuiBatchParams p;
    ASSERT_EQ(p.ReadCsv(WriteCsv(dir, QStringLiteral("t.csv"), text.arg(0))), 1)
        << p.GetError().toStdString();
    auto list = std::make_unique<CConditionList>(TRUE);
    PrepareTansuiSite(p, *list);
    CCase c;
    ASSERT_EQ(ComputeTansuiRow(p, p.aRows[0], *list, c), 1);
    const CTansuiBatchRow& r = p.aRows[0];
    EXPECT_EQ(c.m_nCalcKind, CALC_MOD_FELLENIUS_ROAD);
    // Half way from 30 up to 60 is 45, and (45 - 30) / 0.5 gives 30 steps, so 31 levels with both
    // ends counted.
    ASSERT_EQ(r.aUp.size(), 31u); // 30.0, 30.5 ... 45.0
    ASSERT_EQ(r.aDown.size(), r.aUp.size());
    EXPECT_DOUBLE_EQ(r.aUp.front().dWL, 30.0);
    EXPECT_DOUBLE_EQ(r.aUp.back().dWL, 45.0);
    EXPECT_DOUBLE_EQ(r.aDown.back().dFs, r.aUp.back().dFs);
    EXPECT_NEAR(r.aUp.front().dFs, c.m_dFs, 1e-9);
    // The two lists pair up by index, level for level, and this lets the falling Fs be compared
    // directly with the rising one. The 1e-9 is slack for floating-point noise.
    for (size_t i = 0; i < r.aUp.size(); ++i) {
        EXPECT_DOUBLE_EQ(r.aDown[i].dWL, r.aUp[i].dWL);
        EXPECT_LE(r.aDown[i].dFs, r.aUp[i].dFs + 1e-9) << i;
        EXPECT_NEAR(r.aUp[i].dR / r.aUp[i].dD, r.aUp[i].dFs, 1e-4) << i;
    }
    // the reservoir standing over the toe weighs on it and pushes against the slide: the rising water
    // makes the slope safer, however much pore pressure it brings
    EXPECT_GT(r.aUp.back().dFs, r.aUp.front().dFs);
    EXPECT_TRUE(r.HasBothResults());

    CTansuiBatchParams q;
    ASSERT_EQ(q.ReadCsv(WriteCsv(dir, QStringLiteral("q.csv"), text.arg(1))), 1);
    // The list is used again, so it must be prepared anew from q before q's row is computed. The
    // first run's results stay in p, which keeps r usable for the comparison at the end.
    PrepareTansuiSite(q, *list);
    CCase ponded;
    ASSERT_EQ(ComputeTansuiRow(q, q.aRows[0], *list, ponded), 1);
    EXPECT_EQ(ponded.m_nCalcKind, CALC_PONDING);
    EXPECT_EQ(ponded.m_nPonding, 4);
    ASSERT_EQ(ponded.m_aTansui.size(), 1u);
    EXPECT_EQ(ponded.m_aTansui[0], 40.0);
    EXPECT_NEAR(ponded.m_dFs, 1.05, 1e-4); // back-calculated with the impounded water in place
    // the impounded water over the toe supports the slope: less friction gives the same Fs
    EXPECT_LT(q.aRows[0].dTanFai, r.dTanFai);
}

// The real program: "-tsa <file> -hide" writes the result file and the detail folder and exits 0; a
// parameter file without a needed column exits non-zero naming it.
TEST(TansuiBatch, ProgramRunsTheHiddenBatch) {
    QTemporaryDir dir;
    const QString good =
        WriteCsv(dir, QStringLiteral("study.csv"),
                 ParameterFile(QStringLiteral("1,2,3,4,5,6,7,8,0,1,40,45,70,58,35,33,65,45\n")));
    // Renaming the header "valid" leaves the file without a needed column. It has no rows, so the
    // header alone must cause the failure.
    QString text = ParameterFile(QString());
    text.replace(QStringLiteral("valid,"), QStringLiteral("ok,"));
    const QString bad = WriteCsv(dir, QStringLiteral("bad.csv"), text);
    for (const QString& input : {good, bad}) {
        QProcess proc;
        // The child runs without a display, and its settings go to the temporary folder instead of
        // the user's own configuration. With the null device as input, a read ends at once instead
        // of waiting.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        proc.setProcessEnvironment(env);
        proc.setWorkingDirectory(dir.path());
        proc.setStandardInputFile(QProcess::nullDevice());
        proc.start(QStringLiteral(DVK_BINARY_DIR "/bin/Kalvex7"),
                   {QStringLiteral("-tsa"), input, QStringLiteral("-hide")});
        ASSERT_TRUE(proc.waitForFinished(30000));
        // Each input has its own result name, so the file written for the good input cannot be
        // taken for one from the bad input.
        const QString result = CTansuiBatchParams::MakeResultPath(input);
        if (input == good) {
            EXPECT_EQ(proc.exitCode(), 0);
            EXPECT_TRUE(QFile::exists(result));
            EXPECT_TRUE(QFileInfo(CTansuiBatchParams::MakeDetailFolder(result)).isDir());
            // The parameters are read again only to learn the detail file's name, which depends on
            // the description values alone and needs no calculation.
            CTansuiBatchParams computed;
            ASSERT_EQ(computed.ReadCsv(good), 1);
            EXPECT_TRUE(QFile::exists(QDir(CTansuiBatchParams::MakeDetailFolder(result))
                                          .filePath(computed.aRows[0].GetDetailFileName())));
        } else {
            EXPECT_NE(proc.exitCode(), 0);
            EXPECT_TRUE(proc.readAllStandardError().contains("\"valid\""));
            EXPECT_FALSE(QFile::exists(result));
        }
    }
}

// A visible run computes only the current row and keeps its case open with the result registered.
TEST(TansuiBatch, VisibleRunOpensTheCurrentRowsCase) {
    QTemporaryDir dir;
    SystemDataFolder::SetFolders(dir.filePath(QStringLiteral("program")),
                                 dir.filePath(QStringLiteral("config")));
    // The rows differ in the last description value, 8 and 9, so that their detail files have
    // different names and can be told apart. Both are valid, but the second is the current one.
    const QString input =
        WriteCsv(dir, QStringLiteral("visible.csv"),
                 ParameterFile(QStringLiteral("1,2,3,4,5,6,7,8,0,1,40,45,70,58,35,33,65,45\n"
                                              "1,2,3,4,5,6,7,9,1,1,40,45,70,58,35,33,65,45\n")));
    CMessageBoxRecorder rec;
    {
        CDVKwinApp app;
        // The arguments lack "-hide", so the program stays up after the batch and the main frame
        // can be asked for its open case.
        ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-tsa"), input}))
            << app.GetLastBatchError().toStdString();
        CCase* c = app.GetMainFrame()->GetActiveCase();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetCaseName(), QStringLiteral("仮想湛水地すべり"));
        EXPECT_NEAR(c->m_dFs, 1.05, 1e-4);
        EXPECT_EQ(GetCalcResSize(app.GetMainFrame()->Site()), 1);
        CTansuiBatchParams back;
        ASSERT_EQ(back.ReadCsv(CTansuiBatchParams::MakeResultPath(input)), 1);
        ASSERT_EQ(back.aRows.size(), 2u);
        const QDir detail(CTansuiBatchParams::MakeDetailFolder(CTansuiBatchParams::MakeResultPath(input)));
        // The first row is valid and still has no detail file, because it is not current. Both
        // rows are nevertheless present in the result file.
        EXPECT_FALSE(QFile::exists(detail.filePath(back.aRows[0].GetDetailFileName())));
        EXPECT_TRUE(QFile::exists(detail.filePath(back.aRows[1].GetDetailFileName())));
        // The site is reached through the program's main frame, so the registered result has to be
        // cleared before the block ends and destroys the program.
        app.GetMainFrame()->Site().ClearResults();
    }
}
