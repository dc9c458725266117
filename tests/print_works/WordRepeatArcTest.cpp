// The Word reports of the repeated-arc searches on a recording Word server: the conditions (escaped
// names, the centre-range block of each kind with its line count, the mesh-options line), the result
// tables (row paging with each table's limit, marked row variants, "#########" texts, the contour
// figure and its lines) and the item loop of the reports.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "RepeatSite.h"

#include "AnchorOption.h"
#include "Site.h"
#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "PrintFlags.h"
#include "PrnReport.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "RepeatSearch.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"
#include "CalcArcTansuiDlg.h"
#include "RecordingServer.h"
#include "RepeatArcMesh.h"
#include "WordRepeatArc.h"
#include "SiteFile.h"
#include "DVKwinDoc.h"
#include "TestSite.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The calls of a recording in order: block names, "picture:" + name, "open:" + file name.
QStringList Log(const Recording& r) {
    QStringList log;
    for (const Recording::Call& c : r.calls) {
        if (c.op == QLatin1String("block"))
            log << c.name;
        else if (c.op == QLatin1String("picture"))
            log << QStringLiteral("picture:") + c.name;
        else if (c.op == QLatin1String("open"))
            log << QStringLiteral("open:") + QFileInfo(c.name).fileName();
    }
    return log;
}

// The text a field showed in the n-th block whose name starts with the prefix.
QString FieldAt(const Recording& r, const QString& prefix, const QString& field, int n = 0) {
    for (const Recording::Block& b : r.blocks)
        if (b.name.startsWith(prefix) && n-- == 0)
            return b.fields.value(field, QStringLiteral("<unset>"));
    return QStringLiteral("<no block>");
}

QSize PictureSize(const Recording& r) {
    for (const Recording::Call& c : r.calls)
        if (c.op == QLatin1String("picture"))
            return c.size;
    return {};
}

// Only the result list among the repeated-arc items (mode 0).
void RepeatPrintItems4Only() {
    for (int i = 0; i < kPrintItemCount; ++i)
        g_bRepeatPrintItem[i][0] = i == 4 ? 1 : 0;
    g_nRepeatPrintMode = 0;
}

const QString kJ = QStringLiteral("ＺＰ＿ＥｎｋｏＪｏｕｋｅｎ＿");
const QString kK = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ＿");
const QString kK2 = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ２＿");

class WordRepeatArc : public ::testing::Test {
protected:
    std::unique_ptr<CLentSite> lent; // the test's site as the program's
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        lent = std::make_unique<CLentSite>(site.list.get(), &site.repeatList);
        CSiteCase sc = CSiteCase::Create(site.list.get(), &site.repeatList);
        *sc.pCase = site.cs;
        sc.pArcCase->CopyAll(&site.arcCase);
        doc = std::make_unique<CDVKwinDoc>(std::move(sc));
        arc = doc->GetArcCase();
        job.SetTarget(doc.get(), nullptr, 10);
        job.SetCase(&site.cs);
        job.SetFormFolder(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        job.m_pWordServer = &server;
        ResetPrintItems();
    }
    void TearDown() override {
        job.m_pWordServer = nullptr;
        ResetPrintItems();
        lent.reset();
    }
    QStringList Blocks(const QString& prefix) const {
        return server.BlockNames().filter(QRegularExpression(QStringLiteral("^") + prefix));
    }
    QString FieldAt(const QString& prefix, const QString& field, int n = 0) const {
        return ::FieldAt(server, prefix, field, n);
    }
    // The rows written between each head of the table and the next foot.
    std::vector<int> RowsPerPage(const QString& head, const QString& rowPrefix) const {
        std::vector<int> pages;
        for (const QString& entry : server.BlockNames()) {
            if (entry == head)
                pages.push_back(0);
            else if (!pages.empty() && entry.startsWith(rowPrefix))
                ++pages.back();
        }
        return pages;
    }

    RepeatAcadsSite site;
    std::unique_ptr<CDVKwinDoc> doc;
    CArcCase* arc = nullptr;
    RecordingServer server;
    CTestSite programSite; // the program's site, which the test lends its site to in SetUp
    CPrnReport job{*programSite};
    CWordRepeatArc words{job}; // the repeated-arc report's writer on the job
};

// ---------------------------------------------------------------------------------------------
// Search conditions

TEST_F(WordRepeatArc, ConditionNamesReachTheDocumentEscaped) {
    site.list->GetStratumProp(0)->m_strName = QStringLiteral("砂<礫&");
    // two not-passing entries, the second naming no polygon of the topography
    arc->SetActive(CArcSet::kindStratum, 0, TRUE);
    arc->SetActive(CArcSet::kindStratum, 7, TRUE);
    for (int kind : {CArcSet::kindPassLine, CArcSet::kindNotLine}) {
        const int i =
            kind == CArcSet::kindPassLine ? site.repeatList.AddPassLine() : site.repeatList.AddNotLine();
        arc->Add(kind);
        arc->SetActive(kind, i, TRUE);
        auto* line = static_cast<CArcNotLine*>(site.repeatList.GetSettingObjectPtr(kind, i));
        line->SetName(QStringLiteral("O'Brien線"));
        line->m_ptStart = {1.0, 2.0};
        line->m_ptEnd = {3.0, 4.0};
    }
    job.m_nWordLine = 10;
    words.WordEnkoNotStratum();
    EXPECT_EQ(Blocks(kJ),
              (QStringList{kJ + QStringLiteral("ＨＥＡＤ＿３"), kJ + QStringLiteral("ＤＡＴＡ＿４")}));
    EXPECT_EQ(FieldAt(kJ + QStringLiteral("ＤＡＴＡ＿４"), QStringLiteral("ｓｔｒＰｒｏｐ")),
              QStringLiteral("砂&lt;礫&amp;"));
    EXPECT_EQ(job.m_nWordLine, 10 + 2 + 1); // head and one row, then the gap

    server.Clear();
    words.WordEnkoPassLine();
    words.WordEnkoNotLine();
    EXPECT_EQ(Blocks(kJ),
              (QStringList{kJ + QStringLiteral("ＨＥＡＤ＿１１"), kJ + QStringLiteral("ＤＡＴＡ＿７"),
                           kJ + QStringLiteral("ＨＥＡＤ＿６"), kJ + QStringLiteral("ＤＡＴＡ＿７")}));
    for (int n : {0, 1}) {
        EXPECT_EQ(FieldAt(kJ + QStringLiteral("ＤＡＴＡ＿７"), QStringLiteral("ｓｔｒＰｒｏｐ"), n),
                  QStringLiteral("O&apos;Brien線"));
        EXPECT_EQ(FieldAt(kJ + QStringLiteral("ＤＡＴＡ＿７"), QStringLiteral("Ｙｅ"), n),
                  QStringLiteral("4.000"));
    }

    // the back-calculation row: both lists in one block
    server.Clear();
    arc->m_nBackCalc = 1;
    words.WordEnkoJouken(0);
    EXPECT_EQ(FieldAt(kJ + QStringLiteral("１３"), QStringLiteral("ｓｔｒＰｒｏｐ")),
              QStringLiteral("砂&lt;礫&amp;"));
    EXPECT_TRUE(Blocks(kJ + QStringLiteral("ＨＥＡＤ＿３")).isEmpty());
}

TEST_F(WordRepeatArc, EachCentreRangeKindHasItsBlockAndLines) {
    struct Case {
        int kind;
        int half, trace;
        const char* block;
        int lines; // counted from 5, with the options line and its gap
        const char* options;
    };
    const Case cases[] = {
        {0, 0, 0, "０", 4, ""},
        {1, 1, 3, "０", 4 + 1 + 1, "ピッチ1/2のメッシュ作成、外周追跡する(3回)"},
        {2, 0, -1, "１", 4 + 1 + 1, "外周追跡する(回数制限なし)"},
        {3, 0, 0, "２", 3, ""},
        {3, 1, 0, "２", 3 + 1 + 1, "ピッチ1/2のメッシュ作成"},
        {4, 0, 0, "１０", 4, ""},
    };
    CArcSetRadius* set = site.repeatList.GetArcSet(0);
    set->m_dX1 = 11.0, set->m_dY1 = 12.0, set->m_dX2 = 13.0, set->m_dY2 = 14.0;
    for (const Case& c : cases) {
        set->m_nHalfPitch = c.half;
        set->m_nOuterTrace = c.trace;
        server.Clear();
        job.m_nWordLine = 5;
        words.WordEnkoMesh(c.kind);
        const QString block = kJ + QString::fromUtf8(c.block);
        QStringList expected{block};
        if (*c.options)
            expected << QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿２") << kJ + QStringLiteral("９");
        EXPECT_EQ(Log(server), expected) << c.kind;
        EXPECT_EQ(job.m_nWordLine, 5 + c.lines) << c.kind;
        EXPECT_EQ(server.fields.value(QStringLiteral("ｓｔｒＭｅｓｈ"), QStringLiteral("<unset>")),
                  QString::fromUtf8(c.options));
        EXPECT_EQ(FieldAt(block, QStringLiteral("Ｎａｍｅ")), QStringLiteral("中心範囲1"));
    }
    // the depth captions of kind 1 and the pass point of kind 2
    words.WordEnkoMesh(1);
    EXPECT_EQ(server.fields.value(QStringLiteral("Ｔｙｐｅ")), QStringLiteral("地表から深度の変化範囲"));
    words.WordEnkoMesh(2);
    EXPECT_EQ(server.fields.value(QStringLiteral("Ｘｓ１")), QStringLiteral("22.800"));
    EXPECT_EQ(server.fields.value(QStringLiteral("Ｙ２")), QStringLiteral("14.000"));

    // no active centre range: the block with empty values and no options line
    arc->SetActive(CArcSet::kindArc, 0, FALSE);
    server.Clear();
    set->m_nHalfPitch = 1;
    words.WordEnkoMesh(0);
    EXPECT_EQ(Log(server), QStringList{kJ + QStringLiteral("０")});
    EXPECT_EQ(server.fields.value(QStringLiteral("Ｘｓ")), QString());
    EXPECT_EQ(server.fields.value(QStringLiteral("ｓｔｒＭｅｓｈ"), QStringLiteral("<unset>")), QString());
}

TEST_F(WordRepeatArc, RangeMarksTheRangeInUseAndGivesBothRangesValues) {
    CRepeateKey& key = arc->GetKey();
    key.m_bRangeX = 1, key.m_dRangeXs = 5, key.m_dRangeXe = 50;
    key.m_bRangeY = 0, key.m_dRangeYs = 1, key.m_dRangeYe = 2;
    job.m_nWordLine = 4;
    words.WordEnkoRange();
    EXPECT_EQ(Log(server),
              (QStringList{kJ + QStringLiteral("１５"), QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿２")}));
    EXPECT_EQ(server.fields.value(QStringLiteral("ｂＸ")), QStringLiteral("○"));
    EXPECT_EQ(server.fields.value(QStringLiteral("ｂＹ")), QString());
    EXPECT_EQ(server.fields.value(QStringLiteral("Ｙｓｔａｒｔ")), QStringLiteral("1.000"));
    EXPECT_EQ(job.m_nWordLine, 4 + 3 + 1);
    // neither range: nothing
    key.m_bRangeX = 0;
    server.Clear();
    words.WordEnkoRange();
    EXPECT_TRUE(Log(server).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Result tables

TEST_F(WordRepeatArc, RowBlocksOfTheMarkedRows) {
    struct Case {
        bool fsN, prN, fsQ, prQ, both;
        const char* block;
    };
    const QString row4 = kK + QStringLiteral("ＤＡＴＡ＿４"), row7 = kK + QStringLiteral("ＤＡＴＡ＿７");
    const Case cases[] = {
        {false, false, false, false, false, "ＤＡＴＡ＿４"},
        {true, true, false, false, false, "ＤＡＴＡ＿１０＋１１"},
        {false, false, true, false, false, "ＤＡＴＡ＿１０"}, // a seismic Fs in the one column
        {false, true, false, false, false, "ＤＡＴＡ＿１１"},
        {false, false, false, false, true, "ＤＡＴＡ＿７"},
        {true, true, true, false, true, "ＤＡＴＡ＿ＬＩＮＥ＿０＋１＋１２"},
        {false, false, false, true, true, "ＤＡＴＡ＿ＬＩＮＥ＿１３"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWordRepeatArc::WordEnkoRowBlock(c.both ? row7 : row4, c.fsN, c.prN, c.fsQ, c.prQ, c.both),
                  kK + QString::fromUtf8(c.block));
}

TEST_F(WordRepeatArc, PlainTablePagesAtFortyAndMarksItsExtremes) {
    arc->SetResultMesh(ArcsMesh(40));
    arc->GetKey().m_nContourKind = 0;
    job.m_nWordLine = 0;
    words.WordEnkoKekkaTable();
    const QString head = kK + QStringLiteral("ＨＥＡＤ＿３"), foot = kK + QStringLiteral("ＦＯＯＴ＿５");
    // head 2 lines; a row is written while the counter + 2 stays at most 40
    EXPECT_EQ(RowsPerPage(head, kK + QStringLiteral("ＤＡＴＡ＿")), (std::vector<int>{37, 3}));
    const int first = static_cast<int>(Log(server).indexOf(foot));
    ASSERT_GT(first, 0);
    EXPECT_EQ(Log(server).mid(first, 3), (QStringList{foot, CWordOutputServer::kPageBreak, head}));
    // arc 0 holds both the least Fs and the greatest Pr
    EXPECT_EQ(Log(server)[1], kK + QStringLiteral("ＤＡＴＡ＿１０＋１１"));
    EXPECT_EQ(FieldAt(kK + QStringLiteral("ＤＡＴＡ＿１０＋１１"), QStringLiteral("ＦｓＮ")),
              QStringLiteral("2.000"));
    EXPECT_EQ(FieldAt(kK + QStringLiteral("ＤＡＴＡ＿１０＋１１"), QStringLiteral("Ｎｏ")),
              QStringLiteral("1"));
    // the contour figure closes the table: picture, block, 23 lines
    EXPECT_EQ(Log(server).mid(Log(server).size() - 3),
              (QStringList{foot, QStringLiteral("picture:ARC_FS_MIN_CONTOUR"), kK + QStringLiteral("９")}));
    EXPECT_EQ(PictureSize(server), QSize(950, 780));
    EXPECT_EQ(job.m_nWordLine, 2 + 3 + 1 + 23);

    // a contour kind without a figure still takes its 23 lines
    arc->SetResultMesh(ArcsMesh(1));
    arc->GetKey().m_nContourKind = 2;
    server.Clear();
    job.m_nWordLine = 0;
    words.WordEnkoKekkaTable();
    EXPECT_EQ(Log(server).last(), foot);
    EXPECT_EQ(job.m_nWordLine, 2 + 1 + 1 + 23);
}

// A search checked with the anchor option: the anchor table with the anchor Fs and terms; the plain
// check marks the greatest Pr and the least anchor Fs, the construction checks the least anchor Fs.
TEST_F(WordRepeatArc, AnchorTableMarksTheLeastAnchorFsAndTheGreatestPr) {
    CTaisakukou works;
    works.State().DialogOpened(22);
    CAncOptionDriver* d = works.GetAncOptionDriver(true);
    d->m_nMode = CAnchorOption::modeCheck;
    d->m_data.m_nRestraint = 0;
    job.SetWorks(&works);
    arc->m_nAnchor = 1;
    auto mesh = ArcsMesh(45);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->m_dAncFs = 1.5 + 0.01 * static_cast<double>(i);
        points[i]->m_dPCos = 10.0;
        points[i]->m_dPSinTan = 5.0;
    }
    points[2]->m_dAncFs = 1.1; // the least anchor Fs on the third row; the greatest Pr is the first row's
    arc->SetResultMesh(std::move(mesh));
    const QString k = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａＡｎｃｈｏｒ＿");
    words.WordEnkoKekka();
    EXPECT_EQ(Blocks(QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿１")),
              QStringList{QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿１５")});
    QStringList rows = Blocks(k + QStringLiteral("ＤＡＴＡ＿"));
    ASSERT_EQ(rows.size(), 45);
    EXPECT_EQ(rows.mid(0, 4),
              (QStringList{k + QStringLiteral("ＤＡＴＡ＿１１"), k + QStringLiteral("ＤＡＴＡ＿４"),
                           k + QStringLiteral("ＤＡＴＡ＿２"), k + QStringLiteral("ＤＡＴＡ＿４")}));
    EXPECT_EQ(FieldAt(k + QStringLiteral("ＤＡＴＡ＿２"), QStringLiteral("ａｎｃＦｓＮ")),
              QStringLiteral("1.100"));
    EXPECT_EQ(FieldAt(k + QStringLiteral("ＤＡＴＡ＿２"), QStringLiteral("Ｐｓｉｎ")), QStringLiteral("-"));
    // the rows go on past the page with the foot, a break and the head again
    const QStringList log = Log(server);
    const int foot = static_cast<int>(log.indexOf(k + QStringLiteral("ＦＯＯＴ＿５")));
    ASSERT_GT(foot, 0);
    EXPECT_EQ(log.mid(foot, 3),
              (QStringList{k + QStringLiteral("ＦＯＯＴ＿５"), CWordOutputServer::kPageBreak,
                           k + QStringLiteral("ＨＥＡＤ＿３")}));
    EXPECT_EQ(Blocks(k + QStringLiteral("ＦＯＯＴ")).size(), 2);

    // the installation-order check: its own table, the least ordinary anchor Fs as the line variant
    d->m_nMode = CAnchorOption::modeOrder;
    server.Clear();
    words.WordEnkoKekka();
    EXPECT_EQ(Blocks(QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿１")),
              QStringList{QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿１４")});
    rows = Blocks(k + QStringLiteral("ＤＡＴＡ＿"));
    EXPECT_EQ(rows.mid(0, 3),
              (QStringList{k + QStringLiteral("ＤＡＴＡ＿７"), k + QStringLiteral("ＤＡＴＡ＿７"),
                           k + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿１４")}));
    TemplateNames names;
    ASSERT_TRUE(names.Read(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_REPORT.docx")));
    QStringList missing = names.Missing(server);
    missing.removeAll(QStringLiteral("field ｓｔｒＴ"));
    EXPECT_EQ(missing, QStringList()) << qPrintable(missing.join(QLatin1Char('|')));
}

TEST_F(WordRepeatArc, BothStatesRowOfTheExtremesIsOneLineVariant) {
    site.cs.SetQuake(1);
    arc->GetKey().m_nQuake = 1;
    auto mesh = ArcsMesh(3);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    points[1]->m_dPrQ = 100.0; // the greatest seismic Pr lies on the second row
    arc->SetResultMesh(std::move(mesh));
    words.WordEnkoKekkaTable();
    const QStringList rows = Blocks(kK + QStringLiteral("ＤＡＴＡ＿"));
    EXPECT_EQ(rows, (QStringList{kK + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿０＋１＋１２"),
                                 kK + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿１３"),
                                 kK + QStringLiteral("ＤＡＴＡ＿７")}));
    EXPECT_EQ(Blocks(kK + QStringLiteral("ＨＥＡＤ")), QStringList{kK + QStringLiteral("ＨＥＡＤ＿６")});
    EXPECT_EQ(FieldAt(kK + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿１３"), QStringLiteral("ＰｒＱ")),
              QStringLiteral("100.0"));
}

TEST_F(WordRepeatArc, OverflowTextsOfTheTableColumns) {
    struct Case {
        double fsN, prN, prQ;
        const char *fsText, *prNText, *prQText;
    };
    const Case cases[] = {
        {0.0, -99999.999, -99999.999, "#########", "#########", "-100000.0"}, // as on paper
        {-9.0e32, 100000.0, 100000.0, "#########", "#########", "#########"},
        {100000.0, 5.0, 5.0, "#########", "5.0", "5.0"},
        {1.2349, -12.39, -12.39, "1.234", "-12.4", "-12.4"}, // rounded as the grid shows them
    };
    site.cs.SetQuake(1);
    for (const Case& c : cases) {
        auto mesh = ArcsMesh(1);
        std::vector<CRepMeshPoint*> points;
        mesh->CollectPoints(points);
        points[0]->m_dFs = c.fsN, points[0]->m_dPr = c.prN, points[0]->m_dPrQ = c.prQ;
        arc->SetResultMesh(std::move(mesh));
        server.Clear();
        words.WordEnkoKekkaTable();
        const QString row = Blocks(kK + QStringLiteral("ＤＡＴＡ＿")).value(0);
        EXPECT_EQ(FieldAt(row, QStringLiteral("ＦｓＮ")), QString::fromUtf8(c.fsText)) << c.fsN;
        EXPECT_EQ(FieldAt(row, QStringLiteral("ＰｒＮ")), QString::fromUtf8(c.prNText)) << c.prN;
        EXPECT_EQ(FieldAt(row, QStringLiteral("ＰｒＱ")), QString::fromUtf8(c.prQText)) << c.prQ;
    }
}

TEST_F(WordRepeatArc, BackCalculationTableAllowsOneLineMore) {
    arc->m_nBackCalc = 1;
    auto mesh = ArcsMesh(40);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->m_dC = i == 3 ? 7.5 : 5.0;
        points[i]->m_dFai = 20.0;
        points[i]->m_dC0 = 12.345;
    }
    arc->SetResultMesh(std::move(mesh));
    arc->GetKey().m_nCFaiMode = 1;
    arc->GetKey().m_dRefC = 7.5;
    // started at 1 line: head 3, rows while the counter + 2 stays at most 41 (the plain table: 40)
    job.m_nWordLine = 1;
    words.WordEnkoKekkaCFai();
    const QString head = kK2 + QStringLiteral("ＨＥＡＤ＿５");
    EXPECT_EQ(RowsPerPage(head, kK2 + QStringLiteral("ＤＡＴＡ＿")), (std::vector<int>{36, 4}));
    EXPECT_EQ(Blocks(kK2 + QStringLiteral("ＤＡＴＡ＿８")).size(), 1);
    EXPECT_EQ(Log(server).indexOf(kK2 + QStringLiteral("ＤＡＴＡ＿８")), 4);
    EXPECT_EQ(FieldAt(kK2 + QStringLiteral("ＤＡＴＡ＿８"), QStringLiteral("Ｃ０")), QStringLiteral("12.3"));
    EXPECT_EQ(Log(server).last(), kK2 + QStringLiteral("ＦＯＯＴ＿７")); // no contour figure
    EXPECT_EQ(job.m_nWordLine, 3 + 4);                                   // the foot is not counted

    arc->m_nBackCalc = 0;
    arc->SetResultMesh(ArcsMesh(40));
    server.Clear();
    job.m_nWordLine = 1;
    words.WordEnkoKekkaTable();
    EXPECT_EQ(RowsPerPage(kK + QStringLiteral("ＨＥＡＤ＿３"), kK + QStringLiteral("ＤＡＴＡ＿")),
              (std::vector<int>{36, 4}));
}

TEST_F(WordRepeatArc, PondingTableMarksTheExtremesOfTheLevelShown) {
    arc->SetResultMesh(ArcsMesh(3));
    arc->GetKey().m_nQuake = 1;
    CTansuiArc pond;
    ShowOneLevel(pond, *arc);
    job.m_pWordTansuiArc = &pond;
    words.WordEnkoKekka();
    EXPECT_EQ(FieldAt(kK2 + QStringLiteral("１３"), QStringLiteral("ｓｔｒＣａｌｃ")),
              QStringLiteral("修正Fellenius法(基準水面法)"));
    EXPECT_EQ(Blocks(kK + QStringLiteral("ＤＡＴＡ＿")),
              (QStringList{kK + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿０＋１"),
                           kK + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿１２＋１３"),
                           kK + QStringLiteral("ＤＡＴＡ＿７")}));
    EXPECT_EQ(Log(server).last(), kK + QStringLiteral("９"));
    // without a level shown the table is left out
    pond.GetTansuiData()->m_nResultIndex = -1;
    server.Clear();
    words.WordEnkoKekka();
    EXPECT_TRUE(Blocks(kK + QStringLiteral("ＨＥＡＤ")).isEmpty());
}

TEST_F(WordRepeatArc, CrackPointsFillThreeColumnsAndRepeatTheirHeadOnANewPage) {
    arc->m_nCrack = 1;
    for (int i = 0; i < 7; ++i)
        arc->m_crackLine.push_back({10.0 + i, 20.0});
    job.m_nWordLine = 38;
    words.WordEnkoCrack();
    const QString head = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿２"),
                  row = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿３");
    // 38 + 2 for the heads: the first row would pass line 40
    EXPECT_EQ(Log(server), (QStringList{QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿０"), head,
                                        CWordOutputServer::kPageBreak, head, row, row, row,
                                        QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿２")}));
    EXPECT_EQ(FieldAt(row, QStringLiteral("Ｎｏ２")), QStringLiteral("4"));
    EXPECT_EQ(FieldAt(row, QStringLiteral("Ｎｏ３"), 1), QString());
    EXPECT_EQ(FieldAt(row, QStringLiteral("Ｘ１"), 2), QStringLiteral("12.000"));
    EXPECT_EQ(job.m_nWordLine, 2 + 3 + 1);
}

// ---------------------------------------------------------------------------------------------
// Reports

TEST_F(WordRepeatArc, ReportWritesTheResultListAloneWithoutABreakBeforeIt) {
    arc->SetResultMesh(ArcsMesh(2));
    RepeatPrintItems4Only();
    words.WordRepeatArc();
    ASSERT_GE(Log(server).size(), 3);
    EXPECT_EQ(Log(server)[0], QStringLiteral("open:DVK_REPORT.docx"));
    EXPECT_EQ(Log(server)[1], QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"));
    EXPECT_EQ(FieldAt(QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"), QStringLiteral("Ｔｉｔｌｅ")),
              QStringLiteral("繰り返し円弧計算結果一覧"));
    EXPECT_EQ(Log(server).last(), CWordOutputServer::kEnd);
    EXPECT_FALSE(Log(server).contains(CWordOutputServer::kPageBreak));
    // conditions, gap, results in this order
    const int jouken = static_cast<int>(Log(server).indexOf(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１０")));
    const int kekka = static_cast<int>(Log(server).indexOf(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１１")));
    ASSERT_GT(jouken, 0);
    EXPECT_GT(kekka, jouken);
    EXPECT_EQ(Log(server)[kekka - 1], QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿２"));
    EXPECT_EQ(job.m_nWordMode, 2);

    // nothing to list without an active centre range: only the frame of the document
    arc->SetActive(CArcSet::kindArc, 0, FALSE);
    server.Clear();
    words.WordRepeatArc();
    EXPECT_EQ(Log(server), (QStringList{QStringLiteral("open:DVK_REPORT.docx"), CWordOutputServer::kEnd}));
}

TEST_F(WordRepeatArc, ReportItemsBreakThePageAndPickTheTableOfTheSearch) {
    struct Case {
        bool backCalc;
        std::vector<int> items;
        bool breakBeforeList;
        bool landscape; // the slice sums after an earlier item: a landscape section instead of a break
        const char* head;
    };
    const Case cases[] = {
        {false, {0, 4}, true, false, "ＺＰ＿ＥｎｋｏＫｅｋｋａ＿ＨＥＡＤ＿３"},
        {false, {4, 7, 9}, false, true, "ＺＰ＿ＥｎｋｏＫｅｋｋａ＿ＨＥＡＤ＿３"},
        {true, {1, 4}, true, false, "ＺＰ＿ＥｎｋｏＫｅｋｋａ２＿ＨＥＡＤ＿５"},
        {true, {2, 3, 4}, true, false, "ＺＰ＿ＥｎｋｏＫｅｋｋａ２＿ＨＥＡＤ＿５"},
    };
    for (const Case& c : cases) {
        arc->m_nBackCalc = c.backCalc ? 1 : 0;
        arc->SetResultMesh(ArcsMesh(2));
        for (int i = 0; i < kPrintItemCount; ++i)
            g_bRepeatPrintItem[i][0] = g_bArcReversePrintItem[i] = 0;
        for (int i : c.items)
            g_bRepeatPrintItem[i][0] = g_bArcReversePrintItem[i] = 1;
        server.Clear();
        if (c.backCalc)
            words.WordRepeatCFai();
        else
            words.WordRepeatArc();
        const QStringList log = Log(server);
        // the result list: its case title, then the conditions' heading
        const int heading = static_cast<int>(log.indexOf(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１０")));
        ASSERT_GE(heading, 2) << c.items.size();
        EXPECT_EQ(log[heading - 1], QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"));
        EXPECT_EQ(log[heading - 2] == CWordOutputServer::kPageBreak, c.breakBeforeList) << c.items.size();
        EXPECT_EQ(log.contains(CWordOutputServer::kLandscape), c.landscape);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.head)));
        EXPECT_EQ(log.last(), CWordOutputServer::kEnd);
        EXPECT_EQ(job.m_nWordMode, 2);
    }
}

// Items 2 and 3 of the back-calculation report: the arc of the least Fs with the title, the relation
// figure and the decided strength, then after a page break the selected arc alone; the case gets its
// own slip surface back. Without results neither can be written, and the report says which.
TEST_F(WordRepeatArc, BackCalculationItemsWriteTheirArcsAndNameWhatTheyCouldNotWrite) {
    arc->m_nBackCalc = 1;
    arc->SetResultMesh(ArcsMesh(3));
    arc->m_dDecC = 12.5;
    std::vector<CRepMeshPoint*> points;
    arc->GetResultMesh()->CollectPoints(points);
    arc->SetCurrentSelectPoint(points[2]); // the row selected in the result list
    for (int i = 0; i < kPrintItemCount; ++i)
        g_bArcReversePrintItem[i] = i == 2 || i == 3;
    points[0]->m_dC0 = 20.0, points[0]->m_dTanFai0 = 0.5; // arc 0 has the least Fs
    arc->m_dDecTanFai = 0.2;
    const CSpSlideFace* before = site.cs.GetRepSlideFace();
    job.m_aWordMissing.clear();
    // the relation figure as the document gets it
    struct PictureServer : RecordingServer {
        QImage picture;
        void InsertPicture(const QString& name, const QImage& image) override {
            RecordingServer::InsertPicture(name, image);
            if (name == QStringLiteral("ARC_C_PHI"))
                picture = image;
        }
    } pictures;
    job.m_pWordServer = &pictures;
    words.WordRepeatCFai();
    job.m_pWordServer = &server;
    const QStringList log = Log(pictures);
    // ink inside the picture: the axes, the arc's line and the guide of the decided pair (blue)
    ASSERT_EQ(pictures.picture.size(), QSize(650, 550));
    int ink = 0, blue = 0;
    for (int y = 2; y < pictures.picture.height() - 2; ++y)
        for (int x = 2; x < pictures.picture.width() - 2; ++x) {
            const QColor c = pictures.picture.pixelColor(x, y);
            ink += c.lightness() < 128;
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(ink, 500);
    EXPECT_GT(blue, 50);
    EXPECT_EQ(job.m_aWordMissing, QStringList());
    EXPECT_EQ(log.count(QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１４")), 2);
    EXPECT_EQ(log.count(QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１")), 1);
    EXPECT_EQ(
        ::FieldAt(pictures, QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"), QStringLiteral("Ｔｉｔｌｅ")),
        QStringLiteral("C、φ逆計算"));
    EXPECT_TRUE(log.contains(QStringLiteral("picture:ARC_C_PHI")));
    EXPECT_EQ(::FieldAt(pictures, QStringLiteral("ＺＰ＿ＣＦａｉＲｅｌａｙ＿３"), QStringLiteral("Ｃ")),
              CWordReportBase::FormatDouble(12.5, 3, true, QString()));
    const CRepMeshPoint* minFs = arc->GetMinFsMeshPoint();
    const CRepMeshPoint* sel = arc->GetSelMeshPoint();
    ASSERT_TRUE(minFs && sel);
    EXPECT_EQ(::FieldAt(pictures, QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１４"), QStringLiteral("Ｘ"), 0),
              CWordReportBase::FormatDouble(minFs->m_dX, 33, true, QString()));
    EXPECT_EQ(::FieldAt(pictures, QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１４"), QStringLiteral("Ｒ"), 1),
              CWordReportBase::FormatDouble(sel->m_dR, 33, true, QString()));
    // item 3 starts on its own page, after the page break that closes item 2
    const int second = static_cast<int>(log.lastIndexOf(QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１４")));
    EXPECT_EQ(log[second - 1], CWordOutputServer::kPageBreak);
    EXPECT_EQ(site.cs.GetRepSlideFace(), before);

    arc->SetCurrentSelectPoint(nullptr);
    arc->SetResultMesh(nullptr);
    server.Clear();
    job.m_aWordMissing.clear();
    words.WordRepeatCFai();
    EXPECT_EQ(job.m_aWordMissing, (QStringList{QStringLiteral("Cφ逆計算（最小安全率）"),
                                               QStringLiteral("計算結果(選択行の円弧）")}));
}

TEST_F(WordRepeatArc, PondingReportListsTheArcsOfTheDocumentsLevel) {
    CTansuiArc* pond = doc->GetTansuiArc();
    ASSERT_NE(pond, nullptr);
    arc->SetResultMesh(ArcsMesh(2));
    arc->m_nBackCalc = 1; // the ponding list keeps the stratum table and the plain columns
    pond->m_pArcCase = arc;
    auto level = std::make_unique<CTansui>();
    level->m_dMinFsN = 2.0, level->m_dMaxPrN = 9.0; // the least Fs on arc 0, the greatest Pr on arc 1
    pond->GetTansuiData()->AddTansui(FALSE, std::move(level));
    pond->GetTansuiData()->m_nResultIndex = 0;
    RepeatPrintItems4Only();
    words.WordRepeatTansui();
    EXPECT_EQ(job.m_nWordMode, 1);
    EXPECT_EQ(job.m_pWordTansuiArc, pond);
    EXPECT_TRUE(Blocks(kJ + QStringLiteral("１３")).isEmpty());
    EXPECT_EQ(Blocks(kK2 + QStringLiteral("１２")).size(), 1);
    EXPECT_EQ(Blocks(kK + QStringLiteral("ＤＡＴＡ＿")),
              (QStringList{kK + QStringLiteral("ＤＡＴＡ＿１０"), kK + QStringLiteral("ＤＡＴＡ＿１１")}));
    EXPECT_EQ(Log(server).last(), CWordOutputServer::kEnd);
}

// The impounded-water dialog's result table as Word: the levels' chapter alone, with the ponding
// data's title, the seismic layouts when its levels have seismic values (the case is ordinary), the
// two residual lines side by side and the rates ("-" above 100 %).
TEST_F(WordRepeatArc, ImpoundedWaterTableRequestWritesTheLevelsChapter) {
    job.SetTarget(doc.get(), nullptr, 11);
    CTansuiArc* pond = doc->GetTansuiArc();
    CTansuiData* data = pond->GetTansuiData();
    for (double wl : {10.0, 12.0}) {
        auto level = std::make_unique<CTansui>();
        level->m_dWL = wl, level->m_dMinFsN = 1.25, level->m_dMaxPrN = 30.0, level->m_dMinFsQ = 1.05;
        data->AddTansui(FALSE, std::move(level));
    }
    data->AddTansui(TRUE, std::make_unique<CTansui>());
    data->m_nNewWater = 1;
    data->m_dRate1 = 1.0;
    data->m_dRate2 = 1.01;
    data->m_aResidualLine[0] = {QStringLiteral("線<1>"), {{1, 2}, {3, 4}, {5, 6}}};
    data->m_aResidualLine[1] = {QStringLiteral("線2"), {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}};
    site.cs.SetQuake(0);
    g_bTansuiTablePrint = 1;
    EXPECT_TRUE(job.HasWordWriter());
    words.WordRepeatTansui();
    g_bTansuiTablePrint = 0;

    const QStringList log = Log(server);
    EXPECT_EQ(log.first(), QStringLiteral("open:DVK_REPORT.docx"));
    EXPECT_EQ(log.last(), CWordOutputServer::kEnd);
    EXPECT_TRUE(Blocks(kJ).isEmpty() && Blocks(kK).isEmpty()) << "no repeated-arc chapter";
    EXPECT_EQ(FieldAt(QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"), QStringLiteral("Ｔｉｔｌｅ")),
              QStringLiteral("湛水計算(基準水面法)"));
    const QString a = QStringLiteral("ＺＰ＿ＡｕｔｏＴａｎｓｕｉ＿"),
                  t = QStringLiteral("ＺＰ＿ＡｕｔｏＴａｎｓｕｉＴｉｓｏ＿");
    EXPECT_EQ(server.Count(a + QStringLiteral("１")), 1);
    EXPECT_EQ(FieldAt(a + QStringLiteral("１"), QStringLiteral("Ｈｏｓｅｉ")), QStringLiteral("個々に計算"));
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＡｕｔｏＴａｎｓｕｉＮｅｗＷａｔｅｒ＿ＤＡＴＡ＿３")), 5);
    EXPECT_TRUE(FieldAt(t + QStringLiteral("１２"), QStringLiteral("ｒａｔｅＢｙＺａｎｌｉｎｅ＿ＭａｘＢ")) ==
                QStringLiteral("-"));
    EXPECT_TRUE(
        FieldAt(t + QStringLiteral("１２"), QStringLiteral("ｒａｔｅＢｙＺａｎｌｉｎｅ＿ＭａｘＭｉｎ"))
            .startsWith(QStringLiteral("100")));
    EXPECT_EQ(FieldAt(t + QStringLiteral("ＨＥＡＤ＿１３"), QStringLiteral("Ｎａｍｅ１")),
              QStringLiteral("線&lt;1&gt;"));
    const QString point = t + QStringLiteral("ＤＡＴＡ＿１４");
    auto x = [](double v) { return CWordReportBase::FormatDoubleDown(v, 33, true, QString()); };
    auto y = [](double v) { return CWordReportBase::FormatDoubleDown(v, 34, true, QString()); };
    EXPECT_EQ(server.Texts(point, u"Ｘ１"), (QStringList{x(1), x(3), x(5), QString(), QString()}));
    EXPECT_EQ(server.Texts(point, u"Ｙ２").last(), y(10));
    // the rising levels, then the falling one without values
    EXPECT_EQ(server.Texts(a + QStringLiteral("ＤＡＴＡ＿９"), u"ＷＬ"),
              (QStringList{y(10), y(12), QString()}));
    EXPECT_EQ(server.Texts(a + QStringLiteral("ＨＥＡＤ＿８"), u"ｕｐｄｏｗｎ"),
              (QStringList{QStringLiteral("上昇時"), QStringLiteral("下降時")}));
    EXPECT_EQ(Log(server).filter(QStringLiteral("picture:")),
              (QStringList{QStringLiteral("picture:TANSUI_WL_RD"), QStringLiteral("picture:TANSUI_WL_PR"),
                           QStringLiteral("picture:TANSUI_LEGEND"), QStringLiteral("picture:DANMEN")}));
}

// Every block and field the sections write is in the template the build makes.
TEST_F(WordRepeatArc, TheTemplateHoldsEveryBlockAndFieldTheSectionsWrite) {
    TemplateNames names;
    ASSERT_TRUE(names.Read(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_REPORT.docx")));
    arc->GetKey().m_bRangeX = 1;
    arc->m_nCrackOn = 1;
    arc->m_crackLine = {{10.0, 20.0}, {12.0, 15.0}};
    for (int kind = 0; kind <= 4; ++kind)
        words.WordEnkoMesh(kind);
    words.WordEnkoJouken(0);
    for (int quake : {0, 1, 2}) {
        site.cs.SetQuake(quake);
        arc->GetKey().m_nQuake = quake;
        arc->SetResultMesh(ArcsMesh(3));
        words.WordEnkoKekka();
    }
    arc->m_nCrack = 1;
    words.WordEnkoKekka();
    arc->m_nCrackDepthMode = 1;
    words.WordEnkoCrack();
    arc->m_nBackCalc = 1;
    arc->GetKey().m_nCFaiMode = 0;
    arc->GetKey().m_dRefFai = 20.0;
    words.WordEnkoJouken(3);
    words.WordEnkoKekka();
    CTansuiArc pond;
    pond.m_pArcCase = arc;
    pond.GetTansuiData()->AddTansui(FALSE, std::make_unique<CTansui>());
    pond.GetTansuiData()->m_nResultIndex = 0;
    job.m_pWordTansuiArc = &pond;
    for (int quake : {0, 1}) {
        arc->GetKey().m_nQuake = quake;
        words.WordEnkoKekka();
    }
    for (const char* name :
         {"ＺＰ＿ＥｎｋｏＫｅｋｋａ＿ＤＡＴＡ＿ＬＩＮＥ＿１＋１３",
          "ＺＰ＿ＥｎｋｏＫｅｋｋａ＿ＤＡＴＡ＿１０＋１１", "ＺＰ＿ＥｎｋｏＫｅｋｋａ２＿ＤＡＴＡ＿８",
          "ＺＰ＿ＥｎｋｏＫｅｋｋａ２＿ＤＡＴＡ＿９"})
        server.InsertBlock(QString::fromUtf8(name));
    // the caption of T is set for a template that shows it; this one does not
    QStringList missing = names.Missing(server);
    missing.removeAll(QStringLiteral("field ｓｔｒＴ"));
    EXPECT_EQ(missing, QStringList()) << qPrintable(missing.join(QLatin1Char('|')));
    EXPECT_GT(server.blocks.size(), 40u);
}

} // namespace
