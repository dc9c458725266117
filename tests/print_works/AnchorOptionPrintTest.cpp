// The anchor option's reports: the construction-order table breaks after 35 rows on its first page
// and 37 on the next ones, each figure page's frame carries its step and figure index, and the
// anchor-force report of a searched reservoir slope goes through the anchor print dialog, the view's
// print request and the preview to a PDF file holding its five sections; the stage shapes the slice
// chapters borrow come back.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "PdfPrintHooks.h"
#include "PlanMethodCommands.h"
#include "PlanResultBlocks.h"
#include "RecordingEngine.h"
#include "RepeatFrame.h"
#include "ReservoirSite.h"
#include "InkedPixels.h"

#include "AncOptionDlg.h"
#include "AnchorOption.h"
#include "Site.h"
#include "CalcDialogs.h"
#include "CalcSafetyRateAnchorDlg.h"
#include "CaseSection.h"
#include "InsAll3.h"
#include "MessageBox.h"
#include "PrintFlags.h"
#include "PrintItemDlg.h"
#include "PrnArcAnchor.h"
#include "PrnRepeatArc.h"
#include "RecordingServer.h"
#include "RunTool.h"
#include "WordArcAnchor.h"
#include "WordOutput.h"
#include "WordRepeatArc.h"
#include "PrnReport.h"
#include "RepeatEngine.h"
#include "Taisakukou.h"
#include "TestSite.h"
#include "UnitFilter.h"
#include "WorksPrintCommands.h"
#include "resource.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

CAnchor Anchor(QPointF head, int row, double td) {
    CAnchor a;
    a.m_head = head;
    a.m_dTheta = 20;
    a.m_dLf = 8;
    a.m_dLa = 4;
    a.m_dTd = td;
    a.m_nStage = row;
    return a;
}

// A driver of the installation order with n rows (steps 0..n), a result on every step.
void OrderSteps(CAncOptionDriver& d, int rows) {
    d.m_nMode = CAnchorOption::modeOrder;
    d.m_data.m_aAnchor.clear();
    d.m_aStep.clear();
    for (int r = 1; r <= rows; ++r)
        d.m_data.m_aAnchor.push_back(Anchor({30.0 + r * 0.2, 25.0 + r * 0.1}, r, 100));
    for (int s = 0; s <= rows; ++s) {
        SAnchorStepResult step;
        step.m_result.m_dAncFs = 1.0 + 0.01 * s;
        step.m_result.m_nStep = s;
        d.m_aStep.push_back(step);
    }
    d.SetCurrentStep(rows);
}

QStringList U(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

struct RecordedWriter {
    RecordingEngine engine;
    QStringList fields;
    CSite site;
    CPrnArcAnchor writer;
    RecordedWriter(CAncOptionDriver& d) {
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        engine.m_pFieldsSeen = &fields;
        writer.Attach(site, nullptr, &engine, &fields);
        writer.m_strFormFolder = QStringLiteral(DVK_WORKS_FORMS);
        writer.SetDriver(&d);
    }
    // The table rows of each page the table reaches (a forced break starts a page).
    std::vector<int> RowsPerPage(const QString& rowEntry) const {
        std::vector<int> pages{0};
        for (const QString& e : engine.log) {
            if (e == QStringLiteral("SetReturn"))
                pages.push_back(0);
            else if (e.startsWith(rowEntry))
                ++pages.back();
        }
        pages.erase(std::remove(pages.begin(), pages.end(), 0), pages.end());
        return pages;
    }
};

// The magenta pixels (the anchors' pen) of each picture matching pattern in dir, by name.
std::vector<int> MagentaPixels(const QString& dir, const QString& pattern) {
    std::vector<int> out;
    for (const QFileInfo& f : QDir(dir).entryInfoList({pattern}, QDir::Files, QDir::Name)) {
        const QImage image(f.filePath());
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 140 && c.blue() > 140 && c.green() < 100;
            }
        out.push_back(n);
    }
    return out;
}

} // namespace

TEST(AnchorOptionPrint, OrderTableBreaksAfter35And37RowsAndFiguresCarryTheirStep) {
    CUnitFilter::EnableSIUnit(1);
    CAncOptionDriver d;
    OrderSteps(d, 80); // 81 rows: 35 + 37 + 9
    d.m_aStep[2].m_bNotJudged = 1;
    d.m_aStep[3].m_result.m_dAncFs = DVK_NODATA;
    d.m_data.m_dPlanFs = 1.2;
    RecordedWriter rec(d);
    rec.engine.watched = {1, 2, 3, 4, 5};
    rec.writer.PutPageHead(0, 0);
    rec.writer.PrintOpKekka();
    EXPECT_EQ(rec.RowsPerPage(QStringLiteral("KaniReportAnchorOp0.zfm:1:1")), (std::vector<int>{35, 37, 9}));
    const QStringList rows = rec.engine.log.filter(QStringLiteral("KaniReportAnchorOp0.zfm:1:1"));
    ASSERT_EQ(rows.size(), 81);
    EXPECT_TRUE(rows[0].contains(QStringLiteral("1='-' 2='    -' 3='    -'"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[2].contains(QStringLiteral("4='-   ' 5='-'")))
        << "not judged: " << rows[2].toStdString();
    EXPECT_TRUE(rows[3].contains(QStringLiteral("4='' 5=''"))) << "no result: " << rows[3].toStdString();
    EXPECT_TRUE(rows[10].contains(QStringLiteral("5='OUT'")) && rows[10].contains(QStringLiteral("1='10'")));
    EXPECT_TRUE(rows[20].contains(QStringLiteral("5='OK'")));
    // the head is repeated after each break, every page but the last closed by its foot
    EXPECT_EQ(rec.engine.log.filter(QStringLiteral("KaniReportAnchorOp0.zfm:0:1")).size(), 3);
    EXPECT_EQ(rec.engine.log.filter(QStringLiteral("KaniReportAnchorOp0.zfm:2:1")).size(), 3);
    EXPECT_TRUE(rec.engine.GetErrors().isEmpty())
        << rec.engine.GetErrors().join(QLatin1Char('|')).toStdString();

    // steps 3 to 5: three landscape pages, the first the page begun before the call
    rec.writer.NewPage(1, 1);
    const int first = rec.engine.GetPageCount();
    rec.writer.PrintOpDraw(3, 5);
    EXPECT_EQ(rec.writer.m_nLandFrom2, first);
    EXPECT_EQ(rec.writer.m_nLandTo2, first + 2);
    EXPECT_EQ(rec.engine.GetPageCount(), first + 2);
    for (int p = 0; p < 3; ++p) {
        QStringList frames;
        for (const CInsElement& e : *rec.engine.GetPageElements(first + p))
            if (e.m_strName.startsWith(QStringLiteral("アンカー配置図")))
                frames << e.m_strName;
        EXPECT_EQ(frames, QStringList{QStringLiteral("アンカー配置図_A%1_P%2")
                                          .arg(3 + p, 3, 10, QLatin1Char('0'))
                                          .arg(p, 3, 10, QLatin1Char('0'))});
    }
    // step 0 of the figures names the initial state
    rec.engine.watched = {25};
    rec.writer.NewPage(1, 1);
    rec.writer.PrintOpDraw(0, 0);
    EXPECT_TRUE(rec.engine.log.last().startsWith(QStringLiteral("KaniReportAnchorOpDraw.zfm:2")));
    EXPECT_TRUE(rec.engine.log.filter(QStringLiteral("KaniReportAnchorOpDraw.zfm:0:1"))
                    .last()
                    .contains(QStringLiteral("25='当初状態'")));
}

TEST(AnchorOptionPrint, StageShapesAndLoadsComeBack) {
    ReservoirSite site;
    auto* water = static_cast<CSpWaterLevel*>(site.list->GetShape(SHAPE_WATERLEVEL, 0));
    for (auto [x, y] : {std::pair{20.0, 26.0}, {70.0, 30.0}})
        water->Add(x, y);
    site.cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    CCase ref = site.cs;
    std::vector<UINT> loads = site.cs.GetActiveKaju();
    loads.push_back(1);
    ref.SetActiveKaju(loads);
    CAncOptionDriver d;
    d.m_pCase = &site.cs;
    d.m_pRefCase = &ref;
    d.m_pConditionList = site.list.get();
    d.m_nMode = CAnchorOption::modeSteps;
    CConstructionHeight h;
    h.m_nStage = 1;
    h.m_topography = {{20, 25}, {30, 25}, {45, 33}, {70, 33}};
    h.m_water = {{20, 25.5}, {70, 28}};
    d.m_data.m_aHeight = {h};
    d.m_aStep.resize(1);
    d.SetCurrentStep(0);
    auto points = [&](int kind) {
        std::vector<QPointF> out;
        for (const CDPoint& p : site.cs.GetActiveShape(kind, site.list.get())->ValidPoints())
            out.push_back({p.x, p.y});
        return out;
    };
    const auto topo = points(SHAPE_TOPOGRAPH), slip = points(SHAPE_SLIDEFACE), wl = points(SHAPE_WATERLEVEL);
    const auto caseLoads = site.cs.GetActiveKaju();
    {
        CAnchorStageShapes stage(&d);
        EXPECT_TRUE(stage.Swapped());
        EXPECT_EQ(points(SHAPE_TOPOGRAPH), h.m_topography);
        EXPECT_EQ(points(SHAPE_WATERLEVEL), h.m_water);
        EXPECT_EQ(points(SHAPE_SLIDEFACE), slip) << "the stage gives no slip surface";
        EXPECT_EQ(site.cs.GetActiveKaju(), loads) << "the reference case's loads";
    }
    EXPECT_EQ(points(SHAPE_TOPOGRAPH), topo);
    EXPECT_EQ(points(SHAPE_SLIDEFACE), slip);
    EXPECT_EQ(points(SHAPE_WATERLEVEL), wl);
    EXPECT_EQ(site.cs.GetActiveKaju(), caseLoads);
}

// The Word report of the anchor option on a recording server, the works' driver in method 22.
class AnchorOptionWord : public ::testing::Test {
protected:
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        ResetPrintItems();
        works.State().DialogOpened(22);
        d = works.GetAncOptionDriver(true);
        arc.m_nAnchor = 1;
        d->m_pArcCase = &arc;
        job.SetWorks(&works);
        job.SetFormFolder(QStringLiteral(DVK_WORKS_FORMS "/"));
        job.m_pWordServer = &server;
    }
    void TearDown() override {
        job.m_pWordServer = nullptr;
        ResetPrintItems();
    }
    // The rows written after each head of the table.
    std::vector<int> RowsPerPage(const QString& head, const QString& row) const {
        return server.RowsPerPage(head, row);
    }
    QStringList Pictures() const {
        QStringList names;
        for (const Recording::Call& c : server.calls)
            if (c.op == QLatin1String("picture"))
                names << QStringLiteral("%1 %2x%3").arg(c.name).arg(c.size.width()).arg(c.size.height());
        return names;
    }

    CTaisakukou works;
    CAncOptionDriver* d = nullptr;
    CArcCase arc;
    RecordingServer server;
    CSite site;
    CPrnReport job{site};
};

TEST_F(AnchorOptionWord, OrderTableBreaksAfter36And38RowsAndEachFigureHasItsPicture) {
    OrderSteps(*d, 80); // 81 rows: 36 + 38 + 7
    d->m_aStep[2].m_bNotJudged = 1;
    d->m_aStep[3].m_result.m_dAncFs = DVK_NODATA;
    g_anchorPrintFlag.m_bStepRange = 1;
    g_anchorPrintFlag.m_bCheckReport = 1;
    g_anchorPrintFlag.m_bStableReport = 1; // not written with the construction-order report
    g_anchorPrintFlag.m_nOrderFrom = 2;
    g_anchorPrintFlag.m_nOrderTo = 4;
    WordRepeatAnchor(job);
    const QString op0 = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ０＿");
    const QString head = op0 + QStringLiteral("ＨＥＡＤ＿０"), row = op0 + QStringLiteral("ＤＡＴＡ＿１");
    EXPECT_EQ(RowsPerPage(head, row), (std::vector<int>{36, 38, 7}));
    const QStringList no = server.Texts(row, u"Ｎｏ"), x = server.Texts(row, u"Ｘ"),
                      fs = server.Texts(row, u"ＡｎｃＦｓ");
    const QStringList judge = server.Texts(row, u"ｓｔｒＪｕｄｇｅ");
    ASSERT_EQ(no.size(), 81);
    EXPECT_EQ(QStringList({no[0], x[0], no[1], x[1]}), U({"-", "-", "1", "46.000"}));
    EXPECT_EQ(QStringList({fs[2], judge[2], fs[3], judge[3]}), U({"-", "-", "", ""}))
        << "not judged, no result";
    EXPECT_EQ(QStringList({fs[10], judge[10], fs[20], judge[20]}), U({"1.100", "OUT", "1.200", "OK"}));
    // steps 2 to 4: a page each (a break before the second and third), the picture of figure p in
    // the block of figure p
    const QStringList names = server.BlockNames();
    const qsizetype landscape = names.indexOf(CWordOutputServer::kLandscape);
    ASSERT_GT(landscape, 0);
    QStringList figures = names.mid(landscape + 1);
    figures.removeAll(QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿３"));
    const QString dw = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐＤｗ＿");
    const QString page = dw + QStringLiteral("０"), figure = dw + QStringLiteral("２＿");
    EXPECT_EQ(figures, QStringList({page, figure + QStringLiteral("０"), CWordOutputServer::kPageBreak, page,
                                    figure + QStringLiteral("１"), CWordOutputServer::kPageBreak, page,
                                    figure + QStringLiteral("２"), CWordOutputServer::kPortrait,
                                    CWordOutputServer::kEnd}));
    EXPECT_EQ(server.Texts(page, u"Ｏｒｄｅｒ"), U({"2", "3", "4"}));
    EXPECT_EQ(Pictures(), U({"DANMEN_ANCHORMAE 900x540", "DANMEN_ANCHOR_0 1410x820",
                             "DANMEN_ANCHOR_1 1410x820", "DANMEN_ANCHOR_2 1410x820"}));
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ１＿１")), 0)
        << "stability report not written";
    // step 0 on its figure page names the initial state
    server.Clear();
    g_anchorPrintFlag.m_nOrderFrom = g_anchorPrintFlag.m_nOrderTo = 0;
    WordRepeatAnchor(job);
    EXPECT_EQ(server.Texts(page, u"ＡｎｃＮｏ"), QStringList{QStringLiteral("当初状態")});

    TemplateNames names2;
    ASSERT_TRUE(names2.Read(QStringLiteral(DVK_WORKS_FORMS "/DVK_REPORT.docx")));
    EXPECT_EQ(names2.Missing(server), QStringList());
}

// Three rows of anchors, none acting on the surface; after the first installation step only the
// anchor first in the installation order counts as placed (dashes), the others stay empty. An entered
// installation index moves an anchor into that place, in the print and in Word alike.
TEST_F(AnchorOptionWord, PlacedAnchorsFollowTheInstallationIndexInPrintAndWord) {
    ReservoirSite site;
    d->m_pCase = &site.cs;
    d->m_pConditionList = site.list.get();
    OrderSteps(*d, 3);      // the heads rise with the row
    d->m_data.m_nOrder = 0; // top to bottom: row 3 first
    d->m_data.m_nRestraint = 1;
    d->SetCurrentStep(1);
    auto printed = [&] {
        RecordedWriter rec(*d);
        rec.engine.watched = {41, 47, 48, 49};
        rec.writer.PutPageHead(0, 0);
        rec.writer.PrintYokusiryoku();
        QStringList rows;
        for (const QString& e : rec.engine.log.filter(QStringLiteral("KaniReportAnchorOp2.zfm:2:")))
            rows << e.mid(e.indexOf(QLatin1Char(' ')) + 1);
        return rows;
    };
    const QString op2row = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ２＿ＤＡＴＡ＿２");
    auto word = [&] {
        server.Clear();
        g_anchorPrintFlag.m_bStepRange = 0;
        g_anchorPrintFlag.m_bStableReport = 1;
        WordRepeatAnchor(job);
        return server.Texts(op2row, u"Ｐｏ") + server.Texts(op2row, u"Ｐｃｏｓ");
    };
    EXPECT_EQ(printed(),
              U({"41='1' 47='' 48='' 49=''", "41='2' 47='' 48='' 49=''", "41='3' 47='-  ' 48='-  ' 49=''"}));
    EXPECT_EQ(word(), U({"", "", "- ", "", "", "- "}));
    // the first anchor entered as the first installed: placed as well
    d->m_data.m_aAnchor[0].m_nInstallIndex = 0;
    EXPECT_EQ(printed()[0], QStringLiteral("41='1' 47='-  ' 48='-  ' 49=''"));
    EXPECT_EQ(word(), U({"- ", "", "- ", "- ", "", "- "}));
    // an axis that meets the surface with a bond body that does not clear it is marked
    d->m_data.m_aAnchor[1].m_cross.bCross = true;
    EXPECT_EQ(printed()[1], QStringLiteral("41='2' 47='-  ' 48='-  ' 49='※'"));
    EXPECT_EQ(word()[1], QStringLiteral("※  - "));
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ２＿５")), 1);
    // restraint kind 1: the judgement shows no P·cosβ of its own, the note names the left-out term
    const QString op3 = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ３＿０");
    EXPECT_EQ(server.Texts(op3, u"Ｐｃｏｓ０"), QStringList{QStringLiteral("-")});
    EXPECT_EQ(server.Texts(op3, u"Ｒｅｍａｒｋ"), QStringList{QStringLiteral("※ Σ(Po・cosβ)=0 とする")});
    TemplateNames names;
    ASSERT_TRUE(names.Read(QStringLiteral(DVK_WORKS_FORMS "/DVK_REPORT.docx")));
    EXPECT_EQ(names.Missing(server), QStringList());
}

// The reservoir slope searched, checked with two rows of anchors and printed through the anchor print
// dialog to PDF.
class AnchorOptionPrintPath : public ::testing::Test {
protected:
    std::unique_ptr<CLentSite> lent;
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        InstallPrintCommands();
        InstallWorksPrinters();
        RegisterReports(ReportCatalogue());
        InstallPlanMethodCommands();
        ResetPrintItems();
        CCase::SetPrintPageNum(0);
        CCase::SetPrintCaseName(0);
        lent = std::make_unique<CLentSite>(site.list.get(), &site.repeatList);
        shown = std::make_unique<RepeatFrame>(**lent, site.cs, site.arcCase, QStringLiteral("reservoir"));
        ASSERT_NE(shown->view, nullptr);
    }
    void TearDown() override {
        GetPrintPathHooks() = {};
        ResetPrintItems();
        if (shown && shown->view && shown->view->GetTaisakukou())
            shown->view->GetTaisakukou()->State().DialogClosed();
        shown.reset();
        lent.reset();
    }
    // The search of the shown arc case.
    void Search() {
        CCase* c = shown->doc->GetCase();
        CCalcSection section;
        ASSERT_EQ(CCaseSection::BuildSection(*c, site.list.get(), section), 0);
        CCalcParams params = CCaseSection::BuildParams(*c, site.list.get());
        ApplyKeyToParams(shown->arcCase->GetKey(), params);
        CArcSetRadius* set = site.repeatList.GetActiveArcset(shown->arcCase);
        set->SetSearchContext(MakeArcCaseContext(section, params, *shown->arcCase));
        set->SetDataPtr(c, site.list.get(), shown->arcCase, &site.repeatList);
        ASSERT_NE(set->Keisan(), nullptr);
        set->SetSearchContext(nullptr);
    }

    // The title and the five sections of the anchor-force report in a text without white space.
    static void ExpectTheFiveSections(const QString& packed) {
        for (const char* section :
             {"アンカー力を考慮した安定計算報告書", "1.アンカー効果を考慮した安全率", "2.アンカー配置",
              "3.アンカー抑止力の算定", "4.アンカー効果の判定", "5.許容アンカー力の算定"})
            EXPECT_TRUE(packed.contains(QString::fromUtf8(section))) << section;
    }
    // The option's dialog the flow opens from the view (what the command runs).
    CAncOptionDlg* OpenOptionDialog() {
        StartAnchorOptionFlow(shown->view);
        CAncOptionDlg* dlg = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CAncOptionDlg*>(w); d && d->isVisible())
                dlg = d;
        return dlg;
    }

    // The works at method 22 with the option's driver on the shown case and its search: the mode
    // given, margin 1 m, two rows of anchors of 300 kN.
    CAncOptionDriver* OptionDriver(int mode) {
        CTaisakukou* works = shown->view->GetTaisakukou();
        works->State().DialogOpened(22);
        CAncOptionDriver* d = works->GetAncOptionDriver(true);
        d->m_pCase = shown->doc->GetCase();
        d->m_pConditionList = site.list.get();
        d->m_pArcCase = shown->arcCase;
        d->m_nMode = mode;
        d->m_data.m_dMargin = 1.0;
        d->m_data.m_aAnchor = {Anchor({44, 32}, 1, 300), Anchor({38, 29}, 2, 300)};
        return d;
    }
    // The option's dialog opened by its flow, the same two rows typed into its grid (row, head X, Y,
    // θ, Lf, Td), the check mode chosen and calculated; null when no dialog opened.
    CAncOptionDlg* CalculatedOptionDialog(int modeIndex) {
        CAncOptionDlg* dlg = OpenOptionDialog();
        if (!dlg)
            return nullptr;
        const double rows[2][6] = {{1, 44, 32, 20, 8, 300}, {2, 38, 29, 20, 8, 300}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c)
                dlg->m_pAnchors->setItem(r, c, new QTableWidgetItem(QString::number(rows[r][c])));
        dlg->m_pEdit[3]->setText(QStringLiteral("1"));
        dlg->m_pMode->setCurrentIndex(modeIndex);
        dlg->OnCalc();
        return dlg;
    }

    // The dialog's Word button into docx through the preview's Word button; it reports success.
    static void WriteWord(CAncOptionDlg& dlg, const QString& docx) {
        RouteWordToDocx(docx);
        CMessageBoxRecorder wordBoxes;
        dlg.OnWordOutput();
        GetPrintPathHooks() = {};
        EXPECT_EQ(wordBoxes.Texts(), QStringList{kWordOutputDone});
    }

    CMessageBoxRecorder messages;
    ReservoirArcSite site;
    std::unique_ptr<RepeatFrame> shown;
};

TEST_F(AnchorOptionPrintPath, AnchorForceReportReachesThePdfWithItsFiveSections) {
    Search();
    CTaisakukou* works = shown->view->GetTaisakukou();
    ASSERT_NE(works, nullptr);
    works->State().DialogOpened(22);
    CAncOptionDriver* d = works->GetAncOptionDriver(true);
    d->m_pCase = shown->doc->GetCase();
    d->m_pConditionList = site.list.get();
    d->m_pArcCase = shown->arcCase;
    d->m_nMode = CAnchorOption::modeCheck;
    d->m_data.m_dA = 2.0;
    d->m_data.m_dMargin = 1.0;
    d->m_data.m_aAnchor = {Anchor({44, 32}, 1, 300), Anchor({38, 29}, 2, 300)};
    d->m_data.m_aAnchor[0].m_dTus = 261;
    d->m_data.m_aAnchor[0].m_dTys = 222;
    ASSERT_EQ(d->Calculate().toStdString(), "");
    shown->arcCase->m_nAnchor = 1;

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("anchor.pdf"));
    int pages = -1;
    RoutePrintToPdf(pdf, &pages);
    CArcAnchorPrintDlg dlg;
    dlg.SetMainFrame(shown->frame.get());
    dlg.SetSource({d, d->m_pCase, 19, d->GetStepCount()});
    dlg.SetMode(0, nullptr, 19);
    dlg.InitDialog();
    dlg.OnAllOff();
    dlg.Box(CArcAnchorPrintDlg::IDC_STABLE)->setChecked(true);
    dlg.Box(CArcAnchorPrintDlg::IDC_LIST)->setChecked(true);
    dlg.OnPrint();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GE(pages, 4);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString packed = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    ExpectTheFiveSections(packed);
    // the result list's table of the search with anchor force
    EXPECT_TRUE(packed.contains(QStringLiteral("ΣPcosβ")));
    // the judgement carries the Fs with anchors of the check, to the printed digits
    const CRepMeshPoint* r = d->GetCurrentResult();
    ASSERT_NE(r, nullptr);
    QString fs;
    CPrnDVK::FormatRound(r->m_dAncFs, 7, 13, fs, 1);
    EXPECT_TRUE(text.contains(fs.trimmed())) << fs.toStdString();
    // the least arc with anchors is one the two rows do not reach: below the required Fs
    EXPECT_LT(r->m_dAncFs, d->m_data.m_dPlanFs);
    EXPECT_TRUE(packed.contains(QStringLiteral("…OUT")));
}

TEST_F(AnchorOptionPrintPath, SearchThenAnchorOptionFlowThenPrint) {
    Search();
    // the flow opens the option's dialog; the anchors go into its grid (row, head X, Y, θ, Lf, Td)
    CAncOptionDlg* dlg = OpenOptionDialog();
    ASSERT_NE(dlg, nullptr);
    CTaisakukou* works = shown->view->GetTaisakukou();
    EXPECT_EQ(works->GetMethod(), 22);
    const double rows[2][6] = {{1, 44, 32, 20, 8, 300}, {2, 38, 29, 20, 8, 300}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            dlg->m_pAnchors->setItem(r, c, new QTableWidgetItem(QString::number(rows[r][c])));
    dlg->m_pEdit[3]->setText(QStringLiteral("1"));
    dlg->m_pMode->setCurrentIndex(1); // installation order
    dlg->OnCalc();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    const CAncOptionDriver* d = works->GetAncOptionDriver();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->GetStepCount(), 3);
    EXPECT_EQ(dlg->Grid()->rowCount(), 3);
    EXPECT_EQ(dlg->Grid()->item(0, 2)->text(), QStringLiteral("当初状態"));
    // step 0 is the plain search minimum of the arc case
    std::vector<CRepMeshPoint*> arcs;
    shown->arcCase->SerialResult(&arcs);
    sMeshDataMinMaxInfo info;
    info.Find(arcs);
    EXPECT_NEAR(d->m_aStep[0].m_result.m_dAncFs, info.dMinFs, 1e-9);

    // the dialog's print: the construction-order check through the view's print request to PDF
    g_anchorPrintFlag.m_bStepRange = 1;
    g_anchorPrintFlag.m_bCheckReport = 1;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("order.pdf"));
    int pages = -1;
    RoutePrintToPdf(pdf, &pages);
    dlg->OnPrint();
    ASSERT_GE(pages, 2) << "the table page and the figure pages of steps 0-2";
    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString packed = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(packed.contains(QStringLiteral("アンカー打設順序による安定度照査")));
    EXPECT_TRUE(packed.contains(QStringLiteral("当初状態")));
    // the figure pages draw their step's anchors (magenta): none installed at step 0 (dotted), both
    // at the last step (solid, more ink); the table page has none
    const QString stem = out.filePath(QStringLiteral("page"));
    ToolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, stem});
    const std::vector<int> magenta = MagentaPixels(out.path(), QStringLiteral("page*.png"));
    ASSERT_EQ(static_cast<int>(magenta.size()), pages);
    ASSERT_GE(magenta.size(), 4u) << "the table page and the figure pages of steps 0-2";
    EXPECT_EQ(magenta[0], 0);
    const size_t last = magenta.size() - 1;
    EXPECT_GT(magenta[last - 2], 0) << "step 0: the anchors not installed yet";
    EXPECT_GT(magenta[last], magenta[last - 2]) << "the last step: both anchors installed";

    // closing gives the index back
    dlg->OnClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(works->GetMethod(), -1);
}

// The Word construction-order check draws its step pictures as the print does: the anchors of the
// step over the section (none on the section before the anchors), more ink at the last step (both
// installed) than at step 0.
TEST_F(AnchorOptionPrintPath, WordStepPicturesDrawTheirAnchors) {
    Search();
    CAncOptionDlg* dlg = CalculatedOptionDialog(1); // installation order
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(shown->view->GetTaisakukou()->GetAncOptionDriver()->GetStepCount(), 3);
    g_anchorPrintFlag.m_bStepRange = 1;
    g_anchorPrintFlag.m_bCheckReport = 1;
    g_anchorPrintFlag.m_bStableReport = 0;
    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("order.docx"));
    WriteWord(*dlg, docx);
    ASSERT_TRUE(QFile::exists(docx));
    ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"), docx,
                                         QStringLiteral("word/media/*"), QStringLiteral("-d"), out.path()});
    const QString media = out.filePath(QStringLiteral("word/media"));
    const std::vector<int> magenta = MagentaPixels(media, QStringLiteral("*.png"));
    // the section before the anchors, then one picture for each of steps 0-2
    ASSERT_EQ(magenta.size(), 4u);
    EXPECT_EQ(magenta[0], 0);
    // every picture is drawn; the first shows the section (black ground, coloured strata and slip)
    const QFileInfoList pictures =
        QDir(media).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : pictures)
        EXPECT_GE(InkedShare(QImage(f.filePath())), 0.001) << f.fileName().toStdString();
    const QImage base(pictures.value(0).filePath());
    EXPECT_GT(
        PixelsWhere(base, [](const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }),
        500)
        << "the ground line";
    EXPECT_GT(
        PixelsWhere(base, [](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }),
        100)
        << "the slip surface";
    EXPECT_GT(magenta[1], 0) << "step 0: the anchors not installed yet";
    EXPECT_GT(magenta[3], magenta[1]) << "the last step: both anchors installed";
    dlg->OnClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AnchorOptionPrintPath, SearchThenAnchorOptionThenWordHoldsTheFiveSections) {
    Search();
    CAncOptionDlg* dlg = OpenOptionDialog();
    ASSERT_NE(dlg, nullptr);
    // row, head X, Y, θ, Lf, Td and the installation order entered for the second anchor only
    const char* rows[2][7] = {{"1", "44", "32", "20", "8", "300", ""},
                              {"2", "38", "29", "20", "8", "300", "1"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c)
            dlg->m_pAnchors->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][c])));
    dlg->m_pEdit[3]->setText(QStringLiteral("1"));
    // the tendon strengths: the allowable anchor force section is written
    dlg->m_pEdit[4]->setText(QStringLiteral("261"));
    dlg->m_pEdit[5]->setText(QStringLiteral("222"));
    dlg->OnCalc();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    CAncOptionDriver* d = shown->view->GetTaisakukou()->GetAncOptionDriver();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->m_data.m_aAnchor.size(), 2u);
    EXPECT_EQ(d->m_data.m_aAnchor[0].m_nInstallIndex, -1);
    EXPECT_EQ(d->m_data.m_aAnchor[1].m_nInstallIndex, 0);

    g_anchorPrintFlag.m_bStepRange = 0;
    g_anchorPrintFlag.m_bStableReport = 1;
    QTemporaryDir out;
    const QString docx = out.filePath(QStringLiteral("anchor.docx"));
    WriteWord(*dlg, docx);
    ASSERT_TRUE(QFile::exists(docx));
    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "LibreOffice did not convert the document";
    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString packed = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    ExpectTheFiveSections(packed);
    const CRepMeshPoint* r = d->GetCurrentResult();
    ASSERT_NE(r, nullptr);
    const QString fs = CWordReportBase::FormatDouble(r->m_dAncFs, 13, true, QString());
    EXPECT_TRUE(packed.contains(QStringLiteral("Fs=") + fs)) << fs.toStdString() << "\n"
                                                             << text.toStdString();
    EXPECT_TRUE(packed.contains(QStringLiteral("…OUT")));
    dlg->OnClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The result list of a search with anchor force lists every searched arc with the anchor values the
// check left on it: the least Fs with anchors is the last step's, marked once; the restraint kind
// without P·cosβ prints a dash there; the anchor check takes its own table and captions.
TEST_F(AnchorOptionPrintPath, ResultListListsEveryArcWithItsAnchorForce) {
    Search();
    CTaisakukou* works = shown->view->GetTaisakukou();
    CAncOptionDriver* d = OptionDriver(CAnchorOption::modeOrder);
    d->m_data.m_nRestraint = 1;
    ASSERT_EQ(d->Calculate().toStdString(), "");
    shown->arcCase->m_nAnchor = 1;

    auto print = [&](RecordingEngine& engine, QStringList& fields) {
        CPrnRepeatArc w;
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        engine.m_pFieldsSeen = &fields;
        engine.watched = {14, 26, 29, 30};
        w.Attach(**lent, nullptr, &engine, &fields);
        w.SetArcCase(shown->arcCase);
        w.SetCase(shown->doc->GetCase());
        w.m_pTaisakukou = works;
        w.PrintKekka();
        EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
    };
    RecordingEngine engine;
    QStringList fields;
    print(engine, fields);
    std::vector<CRepMeshPoint*> arcs;
    site.repeatList.GetActiveResult(shown->arcCase, arcs);
    const QString form = QStringLiteral("EnkoKekkaAnchor.zfm:");
    const QStringList rows = engine.log.filter(form + QStringLiteral("7:1"));
    ASSERT_EQ(rows.size(), static_cast<int>(arcs.size()));
    ASSERT_GT(arcs.size(), 10u);
    double least = DVK_NODATA;
    int leastRow = -1, computed = 0;
    for (size_t i = 0; i < arcs.size(); ++i) {
        const CRepMeshPoint& a = *arcs[i];
        EXPECT_TRUE(rows[static_cast<int>(i)].contains(
            QStringLiteral("26='%1'").arg(CPrnRepeatArc::AncFsText(a.m_dAncFs))))
            << rows[static_cast<int>(i)].toStdString();
        EXPECT_TRUE(rows[static_cast<int>(i)].contains(QStringLiteral("29='     -'")));
        if (IsValidValue(a.m_dAncFs)) {
            ++computed;
            if (!IsValidValue(least) || a.m_dAncFs < least)
                least = a.m_dAncFs, leastRow = static_cast<int>(i);
        }
    }
    EXPECT_EQ(computed, static_cast<int>(arcs.size())) << "every arc of the reservoir slope computes";
    // the arcs carry the last step (every anchor): its least arc is the step's record
    EXPECT_NEAR(least, d->m_aStep.back().m_result.m_dAncFs, 1e-12);
    EXPECT_NE(least, d->m_aStep.front().m_result.m_dAncFs) << "the anchors change the least Fs";
    // one marker, laid over the least arc's row
    int markerBeforeRow = -1, row = 0;
    for (const QString& e : engine.log) {
        if (e.startsWith(form + QStringLiteral("14:0")))
            markerBeforeRow = row;
        else if (e.startsWith(form + QStringLiteral("7:1")))
            ++row;
    }
    EXPECT_EQ(engine.log.filter(form + QStringLiteral("14:0")).size(), 1);
    EXPECT_EQ(markerBeforeRow, leastRow);
    EXPECT_EQ(engine.log.filter(QStringLiteral("EnkoKekka3.zfm:14:1")).size(), 1);

    // the anchor check: its own head, row and captions; both components printed
    d->m_nMode = CAnchorOption::modeCheck;
    d->m_data.m_nRestraint = 2;
    ASSERT_EQ(d->Calculate().toStdString(), "");
    RecordingEngine checkEngine;
    QStringList checkFields;
    print(checkEngine, checkFields);
    EXPECT_GE(checkEngine.log.filter(form + QStringLiteral("3:1")).size(), 1);
    EXPECT_TRUE(checkEngine.log.filter(form + QStringLiteral("6:1")).isEmpty());
    EXPECT_EQ(checkEngine.log.filter(form + QStringLiteral("4:1")).size(), static_cast<int>(arcs.size()));
    EXPECT_EQ(checkEngine.log.filter(QStringLiteral("EnkoKekka3.zfm:15:1")).size(), 1);
    EXPECT_EQ(checkEngine.log.filter(form + QStringLiteral("2:0")).size(), 1);
    EXPECT_TRUE(
        checkEngine.log.filter(form + QStringLiteral("4:1")).filter(QStringLiteral("29='     -'")).isEmpty());
}

// From the option's result to the anchor result dialog: a double click on the last step of the
// installation order opens the view's anchor result dialog, which computes the step's least arc (its Fs is
// the step's plain Fs) and shows the step's Fs with anchors; the option's block serves the print, and closing
// the option takes the blocks away.
TEST_F(AnchorOptionPrintPath, AStepDoubleClickedShowsItsResultInTheAnchorResultDialog) {
    Search();
    CAncOptionDlg* dlg = CalculatedOptionDialog(1); // installation order
    ASSERT_NE(dlg, nullptr);
    CTaisakukou* works = shown->view->GetTaisakukou();
    const CAncOptionDriver* d = works->GetAncOptionDriver();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->GetStepCount(), 3);
    ASSERT_NE(works->GetAncBlock(3), nullptr);
    EXPECT_EQ(works->GetAncBlock(3)->m_pDriver, d);
    EXPECT_EQ(works->GetAncBlock(3)->m_nPrintMode, CAnchorOption::modeOrder);

    QStringList shownDialogs;
    QString values;
    const CCalcDialogs saved = CalcDialogs();
    CalcDialogs().runModal = [&](QDialog* modal) {
        shownDialogs << QString::fromLatin1(modal->metaObject()->className());
        if (auto* a = dynamic_cast<CCalcSafetyRateAnchorDlg*>(modal))
            values = a->ValuesText();
        return 0;
    };
    emit dlg->Grid()->cellDoubleClicked(2, 0);
    CalcDialogs() = saved;
    ASSERT_EQ(shownDialogs, QStringList{QStringLiteral("CCalcSafetyRateAnchorDlg")});
    EXPECT_EQ(d->GetCurrentStep(), 2);
    const CRepMeshPoint& step = d->m_aStep[2].m_result;
    // the value of a row's ordinary column
    auto ordinary = [&](const QString& lead) {
        for (const QString& line : values.split(QLatin1Char('\n')))
            if (line.startsWith(lead))
                return line.mid(lead.size()).section(QLatin1Char('\t'), 0, 0).trimmed().toDouble();
        return -1.0;
    };
    EXPECT_NEAR(ordinary(QStringLiteral("アンカー安全率\t安全率\tancFs\t \t")), step.m_dAncFs, 0.0005)
        << values.toStdString();
    EXPECT_NEAR(ordinary(QStringLiteral("安全率\t安全率\tFs\t \t")), step.m_dFsNoAnc, 0.0005)
        << values.toStdString();

    dlg->OnClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int b = 0; b <= 3; ++b)
        EXPECT_EQ(works->GetAncBlock(b), nullptr) << b;
}
