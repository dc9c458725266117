// The construction-stage anchor report: through the view's print request, the preview and the print
// dialog to PDF (the conditions portrait, the anchor table on landscape pages of 18 then 22 rows, the
// design sheet with its landscape cross-section) and through its Word request to .docx; the rows of
// the stage results and the blocks of the design sheet for every force kind, restraint kind and
// formula flag on a recording engine.
#include "WorksReportFixture.h"
#include "RecordingEngine.h"
#include "InkedPixels.h"

#include "Anchor.h"
#include "PlanBlocks.h"
#include "Taisakukou.h"
#include "PrnAnchor.h"
#include "UnitFilter.h"

#include <QtCore/QRegularExpression>

#include <cmath>

#include <tuple>

#include <gtest/gtest.h>

namespace {

// A plan of n anchors, one per row, heads going down the face 0.75 m a row.
void FillPlan(CAnchorData& d, int n) {
    d.m_aAnchor.clear();
    for (int k = 0; k < n; ++k) {
        CAnchor a;
        a.m_nStage = k + 1;
        a.m_head = QPointF(20.0 + 0.5 * k, 60.0 - 0.75 * k);
        a.m_dTheta = 30, a.m_dLf = 8, a.m_dLa = 5;
        d.m_aAnchor.push_back(a);
    }
    d.m_dTus = 261, d.m_dTys = 222, d.m_dDA = 0.135, d.m_dTau = 300, d.m_dU = 0.05, d.m_dTauB = 800;
    d.m_strMaterial = QStringLiteral("φ15.2");
}

// The stage numbers of the anchor rows on a page: a row is the stage, head X and Y, free length and θ.
QList<int> AnchorRows(const QString& page) {
    QList<int> out;
    static const QRegularExpression row(
        QStringLiteral("^\\s*(\\d+)\\s+\\d+\\.\\d+\\s+\\d+\\.\\d+\\s+8\\.\\d+\\s+30\\.\\d+"),
        QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(page); it.hasNext();)
        out << it.next().captured(1).toInt();
    return out;
}

QStringList L(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

using AnchorPrint = WorksReportFixture;

TEST_F(AnchorPrint, ThirtyAnchorsPrintEighteenRowsThenTwelveOnLandscapePages) {
    CAnchorData& d = *works->GetAnchorData(12);
    FillPlan(d, 31);
    d.m_aAnchor[30].m_bUse = 0; // not in use: not printed
    QStringList sizes;
    const QStringList pages = PrintPages(12, &sizes);
    ASSERT_EQ(pages.size(), 4);
    EXPECT_EQ(sizes, L({"P", "P", "L", "L"}));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("アンカー工施工時の安定度照査")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("計画安全率")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("設計アンカー力")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("上段から下段へ打設する。")));
    EXPECT_EQ(AnchorRows(pages[2]), Range(1, 18));
    EXPECT_EQ(AnchorRows(pages[3]), Range(19, 30));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("頭部 X"))) << "the head repeats on the next page";
}

TEST_F(AnchorPrint, DesignSheetAloneIsTheSheetAndALandscapeSection) {
    CAnchorData& d = *works->GetAnchorData(13);
    FillPlan(d, 3);
    d.m_bDesignSheet = 1;
    d.m_nSelect = 1;
    d.m_nForceKind = 1;
    QStringList sizes;
    const QStringList pages = PrintPages(13, &sizes);
    // the sheet, the tendon page, the bond page, the total force, the section
    ASSERT_EQ(pages.size(), 5);
    EXPECT_EQ(sizes, L({"P", "P", "P", "P", "L"}));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("アンカー設計計算書 (許容アンカー力)")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("… OUT"))) << "no Fs: below the required one";
    EXPECT_TRUE(pages[1].contains(QStringLiteral("テンドンの許容引張力")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("254.47"))) << pages[2].toStdString(); // π·0.135·5·300/2.5
    EXPECT_TRUE(pages[3].contains(QStringLiteral("総アンカー力の算出")));
    EXPECT_TRUE(pages[4].contains(QStringLiteral("断面図")));
    EXPECT_FALSE(pages.join(QString()).contains(QStringLiteral("計算結果")));
}

// The Word sections hold the conditions and the anchor table; an anchor not in use is a row only as
// the first entry (method 13: also as the last); the design sheet follows the table when asked.
TEST_F(AnchorPrint, WordSectionsHoldTheTablesAndFollowTheEntryRule) {
    for (const auto& [method, rows] :
         {std::pair{12, QList<int>{1, 2, 4}}, std::pair{13, QList<int>{1, 2, 4, 5}}}) {
        SCOPED_TRACE(method);
        CAnchorData& d = *works->GetAnchorData(method);
        FillPlan(d, 5);
        for (int i : {0, 2, 4})
            d.m_aAnchor[static_cast<size_t>(i)].m_bUse = 0;
        d.m_aStep = {CAnchorStepInfo{{2, 4}, 2.5}};
        d.m_bDesignSheet = method == 12, d.m_bCheckReport = 1, d.m_nSelect = 1;
        const QString text = WordText(method);
        for (const char* t : {"計算条件", "アンカー配置条件", "計算結果"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
        // the one range: rows 2 and 4, from the head of the anchor of row 2
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("範囲\\s+1\\s+20\\.500\\s+59\\.250"))))
            << text.toStdString();
        QList<int> got = AnchorRows(text);
        EXPECT_EQ(got, rows) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("総アンカー力の算出")), method == 12);
        EXPECT_EQ(text.contains(QStringLiteral("上段から下段へ打設する。")), method == 12);
    }
}

// The conditions' overall plan ("OVERALL_PLAN_TERRAIN_LINE") draws the section with every anchor of
// the plan and, for the cut with anchors, the planned cut line nearest the plan's base point.
TEST_F(AnchorPrint, WordOverallPlanShowsTheSectionThePlannedLineAndTheAnchors) {
    const auto magenta = [](const QColor& c) { return c.red() > 140 && c.blue() > 140 && c.green() < 100; };
    const auto orange = [](const QColor& c) {
        return c.red() > 200 && c.green() > 90 && c.green() < 170 && c.blue() < 60;
    };
    const auto dark = [](const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    for (const int method : {12, 13}) {
        SCOPED_TRACE(method);
        CAnchorData& d = *works->GetAnchorData(method);
        FillPlan(d, 3);
        for (int k = 0; k < 3; ++k) // heads on the sample's slope face
            d.m_aAnchor[static_cast<size_t>(k)].m_head = QPointF(36.0 + 4.0 * k, 28.0 + 2.0 * k);
        CProjectLineBase* line = works->GetProjectCutAncData()->m_line.GetBase();
        line->m_basePoint = QPointF(45, 30);
        CProjectTerrainLine far, near;
        far.m_dX = 20, far.m_points = {{20, 21}, {70, 21}};
        near.m_dX = 44, near.m_points = {{30, 25}, {42, 27}, {55, 27}, {70, 30}};
        line->m_aLine = {far, near};
        QList<QImage> pictures;
        WordText(method, &pictures);
        ASSERT_FALSE(pictures.isEmpty());
        const QImage& plan = pictures.first();
        EXPECT_EQ(plan.size(), QSize(960, 650));
        EXPECT_GE(InkedShare(plan), 0.001);
        EXPECT_GT(PixelsWhere(plan, dark), 500) << "the ground";
        EXPECT_GT(PixelsWhere(plan, magenta), 100) << "the anchors";
        const int planned = PixelsWhere(plan, orange);
        if (method == 13)
            EXPECT_GT(planned, 200) << "the planned cut line";
        else
            EXPECT_EQ(planned, 0) << "the anchor works have no planned line";
        EXPECT_EQ(line->m_nCurLine, -1) << "the figure puts the current line back";
    }
}

// Writer on a recording engine, without a view.
class AnchorSheet : public ::testing::Test {
protected:
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        writer.Attach(site, nullptr, &engine, &fields);
        engine.m_pFieldsSeen = &fields;
        writer.m_pData = &data;
        FillPlan(data, 3);
    }
    QStringList Blocks(const QString& form) const { return engine.Blocks(form); }
    QString Logged(const QString& form) const {
        return engine.log.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(form)))
            .join(QLatin1Char('\n'));
    }
    CAnchorData data;
    RecordingEngine engine;
    QStringList fields;
    CSite site;
    CPrnAutoProjectAnchor writer;
};

TEST_F(AnchorSheet, BlockListsForEveryForceKindRestraintKindAndFormulaFlag) {
    static const char* const kSuffix[2][3] = {{",7", ",8", ",9"}, {",4", ",5", ",6"}};
    for (int same : {1, 0})
        for (int force : {0, 1})
            for (int formula : {0, 1})
                for (int restraint : {0, 1, 2}) {
                    SCOPED_TRACE(testing::Message() << same << force << formula << restraint);
                    data.m_nForceKind = force, data.m_nFormula = formula, data.m_nRestraint = restraint;
                    data.m_nSelect = 0;
                    data.m_aAnchor[2].m_dA = same ? DVK_NODATA : 3.0;
                    engine.log.clear();
                    writer.PrintDesignSheet();
                    const int n = (same ? 0 : 2) + (force == 0 ? 1 : 0);
                    EXPECT_EQ(Blocks(QStringLiteral("KeikakuAnchor4.zfm")),
                              QStringList{QString::number(n) + QStringLiteral(",11") +
                                          QString::fromLatin1(kSuffix[formula][restraint])});
                    EXPECT_EQ(Blocks(QStringLiteral("KeikakuAnchor1.zfm")),
                              force ? L({"0", "2"}) : L({"3", "4"}));
                    // the tendon and bond pages only for the allowable force
                    EXPECT_EQ(Blocks(QStringLiteral("KeikakuAnchor2.zfm")), force ? L({"0"}) : QStringList{});
                    EXPECT_EQ(Blocks(QStringLiteral("KeikakuAnchor3.zfm")),
                              force ? L({"0", "2"}) : QStringList{});
                }
}

TEST_F(AnchorSheet, FieldsOfTheTotalForcePage) {
    // the selected anchor acts at β = 40° and its stage row holds Fs, Po, ds, dt and the tanφ the run
    // used (the anchors' own tanφ not given)
    data.m_nSelect = 1;
    data.m_aAnchor[1].m_cross.bCross = true;
    data.m_aAnchor[1].m_cross.dBeta = 40, data.m_aAnchor[1].m_cross.dAlpha = 10;
    data.m_aResult.resize(4);
    SAnchorStageRow& row = data.m_aResult[2];
    row.dPo = 268.8, row.dDs = 12.5, row.dDt = 30.25, row.dSumS = 900, row.dSumT = 1000, row.dTanPhi = 0.4;
    data.m_dTanPhi = DVK_NODATA;
    engine.watched = {4, 8, 73, 74, 75, 76, 77, 91, 92, 93, 94, 95};
    const struct {
        int restraint, formula, angleKind;
        const char* cos;
        const char* sin;
    } cases[] = {{1, 0, 0, "0.0", "sin(40.00)"},
                 {0, 1, 3, "cos(40.00)", "0.0"},
                 {2, 0, 0, "cos(40.00)", "sin(40.00)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restraint);
        data.m_nRestraint = c.restraint, data.m_nFormula = c.formula, data.m_nAngleKind = c.angleKind;
        row.dFs = CAnchorCalc::FsWithAnchors(c.formula, row.dSumS, row.dSumT, row.dDs, row.dDt);
        data.m_dPlanFs = row.dFs;
        engine.log.clear();
        writer.PrintDesignSheet();
        const QString sheet = Logged(QStringLiteral("KeikakuAnchor1.zfm"));
        const QString total = Logged(c.angleKind == 3 ? QStringLiteral("KeikakuAnchor4Sub.zfm")
                                                      : QStringLiteral("KeikakuAnchor4.zfm"));
        ASSERT_FALSE(total.isEmpty());
        EXPECT_TRUE(total.contains(QStringLiteral("91='%1'").arg(QString::fromUtf8(c.cos))))
            << total.toStdString();
        EXPECT_TRUE(total.contains(QStringLiteral("92='%1'").arg(QString::fromUtf8(c.sin))));
        // the formula printed above the numbers gives the Fs printed: (ΣS + ds + dt) / ΣT for flag 0,
        // (ΣS + ds) / (ΣT − dt) for flag 1, dt as computed
        const auto field = [&total](int i) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("\\b%1='([^']*)'").arg(i)).match(total);
            return m.hasMatch() ? m.captured(1).trimmed() : QString();
        };
        const double ds = field(94).toDouble(), dt = field(95).toDouble();
        EXPECT_EQ(field(95), QStringLiteral("30.250"));
        const double fs =
            c.formula == 0 ? (row.dSumS + ds + dt) / row.dSumT : (row.dSumS + ds) / (row.dSumT - dt);
        const qsizetype decimals = field(73).section(QLatin1Char('.'), 1).size();
        ASSERT_GT(decimals, 0) << total.toStdString();
        // within one unit of the last digit printed, whether the user's rule rounds or cuts off
        EXPECT_NEAR(field(73).toDouble(), fs, std::pow(10.0, -static_cast<double>(decimals)))
            << total.toStdString();
        EXPECT_TRUE(field(93).startsWith(QStringLiteral("0.4")))
            << "the tanφ the run used: " << total.toStdString();
        // Fs equal to the required one is OK; β is shown on the total page whatever the angle kind
        EXPECT_TRUE(total.contains(QStringLiteral("74='≧' 75=")));
        EXPECT_TRUE(total.contains(QStringLiteral("76='OK' 77='いる。'")));
        EXPECT_TRUE(total.contains(QStringLiteral("8='40.00'")));
        EXPECT_EQ(sheet.contains(QStringLiteral("8='-  '")), c.angleKind == 3);
        if (c.restraint == 0) {
            EXPECT_TRUE(sheet.contains(QStringLiteral("4='-' ")));
            EXPECT_TRUE(total.contains(QStringLiteral("4='-          '")));
        }
    }
}

TEST_F(AnchorSheet, StageResultRowsOfTheTable) {
    // rows 1-3 installed one per stage: the initial state, then each anchor with its stage's Fs
    data.m_aResult.resize(4);
    data.m_aResult[0].strRemark = QStringLiteral("当初状態");
    const double fs[4] = {1.05, 1.12, 1.2, 1.31};
    for (int k = 0; k < 4; ++k)
        data.m_aResult[k].nStage = k, data.m_aResult[k].dFs = fs[k];
    data.m_dPlanFs = 1.2;
    writer.m_nMethod = 12;
    engine.watched = {21, 27, 28, 30};
    writer.PrintKekka();
    const QStringList rows = engine.log.filter(QStringLiteral("KeikakuAnchorKekka2.zfm:10:"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].contains(QStringLiteral("21='-' 27='   1.050' 28='OUT' 30='当初状態'")));
    EXPECT_TRUE(rows[1].contains(QStringLiteral("21='1' 27='   1.120' 28='OUT' 30=''")));
    EXPECT_TRUE(rows[2].contains(QStringLiteral("21='2' 27='   1.200' 28='OK'")));
    EXPECT_TRUE(rows[3].contains(QStringLiteral("21='3' 27='   1.310' 28='OK'")));
}

} // namespace

namespace {

TEST_F(AnchorSheet, AnchorsNotInUseArePrintedOnlyAsTheFirstOrTheLastEntry) {
    FillPlan(data, 5);
    for (int i : {0, 2, 4})
        data.m_aAnchor[static_cast<size_t>(i)].m_bUse = 0;
    engine.watched = {21};
    for (const auto& [method, row, stages] :
         {std::tuple{12, QStringLiteral("KeikakuAnchorKekka2.zfm:10:"), L({"1", "2", "4"})},
          std::tuple{13, QStringLiteral("KeikakuAnchorKekka2.zfm:14:"), L({"1", "2", "4", "5"})}}) {
        SCOPED_TRACE(method);
        writer.m_nMethod = method;
        engine.log.clear();
        writer.PrintKekka();
        QStringList got;
        for (const QString& entry : engine.log.filter(row))
            got << entry.section(QStringLiteral("21='"), 1).chopped(1);
        EXPECT_EQ(got, stages);
    }
}

} // namespace
