// The section view's repeated-arc command on ACADS 1(a) through the frame's command routing: enabled
// on the repeated-arc case, it opens the search dialog for the view's case, and the results of the
// dialog stay in the case's arc case and its stored results when it closes; the checks and the
// clearing questions before the dialog.
#include "RepeatSite.h"

#include "Site.h"
#include "Archive.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcLibDlg.h"
#include "RepeatCaseDlgs.h"
#include "CalcRepeatedArcDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Newmark.h"
#include "PlanMethodCommands.h"
#include "PlanMethodDlg.h"
#include "Messages.h"
#include "RepeatCommands.h"
#include "SiteFile.h"
#include "SpreadSheet7.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The ACADS 1(a) case in a main frame (after the input case), its view active.
class RepeatCommandTest : public ::testing::Test {
protected:
    std::unique_ptr<CLentSite> lent; // the test's site as the program's
    void SetUp() override {
        InstallCalcCommands();
        InstallRepeatCommands();
        savedDialogs = CalcDialogs();
        lent = std::make_unique<CLentSite>(site.list.get(), &site.repeatList);
        frame = std::make_unique<CMainFrame>(**lent);
        ASSERT_EQ(frame->OnCreate(), 0);
        CMainFrame::AppLink link;
        link.setSiteModified = [](bool) {};
        frame->SetAppLink(link);
        auto input = std::make_unique<CDVKwinDoc>(CSiteCase::Create(site.list.get(), &site.repeatList));
        input->SetInputScreen(1);
        input->SetCaseTitle(QStringLiteral("入力"));
        frame->AddCaseDocument(std::move(input));
        CSiteCase sc = CSiteCase::Create(site.list.get(), &site.repeatList);
        *sc.pCase = site.cs;
        sc.pCase->m_bRepeatCase = 1;
        sc.pArcCase->CopyAll(&site.arcCase);
        arcCase = sc.pArcCase.get();
        auto doc = std::make_unique<CDVKwinDoc>(std::move(sc));
        doc->SetCaseTitle(QStringLiteral("1(a)"));
        frame->AddCaseDocument(std::move(doc));
        frame->show();
        frame->ActivateCaseByIndex(1);
        QCoreApplication::processEvents();
        view = frame->GetActiveCaseView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (frame)
            frame->CloseAllCases();
        frame.reset();
        CalcDialogs() = savedDialogs;
        lent.reset();
    }

    CCalcDialogs savedDialogs;
    CMessageBoxRecorder messages;
    RepeatAcadsSite site;
    std::unique_ptr<CMainFrame> frame;
    CArcCase* arcCase = nullptr;
    CDVKwinView* view = nullptr;
};

TEST_F(RepeatCommandTest, OpensTheSearchDialogAndKeepsItsResults) {
    EXPECT_TRUE(frame->CommandState(ID_CALC_REPEAT_ARC).m_bEnabled);
    long rows = -1;
    CalcDialogs().runModal = [&rows](QDialog* dlg) {
        if (auto* d = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
            d->OnCalcStart();
            rows = d->ResultGrid()->GetMaxRows();
            d->OnPrint(); // no report yet: the view says so
        }
        return static_cast<int>(QDialog::Rejected);
    };
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    EXPECT_GT(rows, 100);
    ASSERT_NE(arcCase->GetResultMesh(), nullptr);
    EXPECT_FALSE(arcCase->GetStoredResult(CArcCase::storedPlain).IsEmpty());
    EXPECT_EQ(messages.Texts(), QStringList{RepeatReportNotAvailableText()});
    // the key's filters that the dialog switched off are back
    EXPECT_FALSE(arcCase->GetKey().IsParameterCleaned());
}

// A mesh of one computed arc at (30, 50) with the given Fs.
std::unique_ptr<CRepMesh> OneArcMesh(double fs) {
    GridOutcome g;
    g.nx = g.ny = 1;
    CentreResult c;
    c.x = 30, c.y = 50;
    SearchArcResult a;
    a.circle = {30, 50, 30};
    a.arc = {10, 45, 25, 45, 5};
    a.v.fs = fs;
    c.arcs.push_back(a);
    g.centres.push_back(c);
    return CRepMesh::FromGrid(g, 0, false);
}

TEST_F(RepeatCommandTest, ResultsOfAnotherSearchAreClearedOnlyAfterAYes) {
    int opened = 0;
    CalcDialogs().runModal = [&opened](QDialog* dlg) {
        opened += qobject_cast<CCalcRepeatedArcDlg*>(dlg) ? 1 : 0;
        return static_cast<int>(QDialog::Rejected);
    };
    // back-calculated results in the working mesh; the plain search's own stored result
    arcCase->m_nBackCalc = 1;
    arcCase->SetResultMesh(OneArcMesh(1.5));
    auto plain = OneArcMesh(1.25);
    arcCase->GetStoredResult(CArcCase::storedPlain).Copy(plain.get(), nullptr);
    const QString question =
        QStringLiteral("「繰り返し円弧によるCφ逆算」で計算されているケースです。\n") +
        QStringLiteral("「繰り返し円弧計算」に変更すると計算結果がクリアされますがよろしいですか？");

    messages.QueueAnswer(IDNO);
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{question});
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(arcCase->m_nBackCalc, 1);
    ASSERT_NE(arcCase->GetResultMesh(), nullptr);
    EXPECT_EQ(arcCase->GetResultMesh()->GetNode(0).arcs[0]->m_dFs, 1.5);

    // Yes: the search opens on its own stored result, and its own results ask nothing next time
    messages.Clear();
    messages.QueueAnswer(IDYES);
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{question});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(arcCase->m_nBackCalc, 0);
    ASSERT_NE(arcCase->GetResultMesh(), nullptr);
    EXPECT_EQ(arcCase->GetResultMesh()->GetNode(0).arcs[0]->m_dFs, 1.25);
    messages.Clear();
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// Switching to the back-calculation or the crack search asks too before the plain search's results
// go: No leaves the working results and the flags as they were, and no dialog opens.
TEST_F(RepeatCommandTest, SwitchingToTheBackCalculationOrTheCrackSearchAsksFirst) {
    struct Case {
        UINT command;
        const char* change;
    };
    const Case cases[] = {
        {ID_CALC_REPEAT_CFAI,
         "「繰り返し円弧によるCφ逆算」に変更すると計算結果がクリアされますがよろしいですか？"},
        {ID_CALC_WEAKSOIL,
         "「軟弱地盤の盛土亀裂計算」に変更すると計算結果がクリアされますがよろしいですか？"},
    };
    int opened = 0;
    CalcDialogs().runModal = [&opened](QDialog*) {
        ++opened;
        return static_cast<int>(QDialog::Rejected);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        arcCase->m_nBackCalc = arcCase->m_nCrack = 0;
        arcCase->SetResultMesh(OneArcMesh(1.5));
        const QString question = QStringLiteral("「繰り返し円弧計算」で計算されているケースです。\n") +
                                 QString::fromUtf8(c.change);
        messages.Clear();
        messages.QueueAnswer(IDNO);
        opened = 0;
        view->OnCmdMsg(c.command, nullptr);
        EXPECT_EQ(messages.Texts(), QStringList{question});
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(arcCase->m_nBackCalc + arcCase->m_nCrack, 0);
        ASSERT_NE(arcCase->GetResultMesh(), nullptr);
        EXPECT_EQ(arcCase->GetResultMesh()->GetNode(0).arcs[0]->m_dFs, 1.5);
    }
}

TEST_F(RepeatCommandTest, MissingCentreRangeOrStrataEndTheCommandWithTheirMessage) {
    int opened = 0;
    CalcDialogs().runModal = [&opened](QDialog*) {
        ++opened;
        return static_cast<int>(QDialog::Rejected);
    };
    arcCase->SetActive(CArcSet::kindArc, 0, FALSE);
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(
        messages.Texts()[0].startsWith(QStringLiteral("繰り返し円弧の中心範囲が設定されていません。\n")));

    arcCase->SetActive(CArcSet::kindArc, 0, TRUE);
    const double gamma = site.list->GetStratumProp(0)->m_dGammaT;
    site.list->GetStratumProp(0)->m_dGammaT = DVK_NODATA;
    messages.Clear();
    view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("地層の 湿潤重量、飽和重量 をすべて入力してください。")});
    site.list->GetStratumProp(0)->m_dGammaT = gamma;
    EXPECT_EQ(opened, 0);
}

// The Newmark calculation on the repeated arcs: a search that is not ready ends the command with its
// message; the results of another case's run (a copied case keeps them) are cleared only after a Yes.
class RepeatNewmarkTest : public RepeatCommandTest {
protected:
    void SetUp() override {
        InstallPlanMethodCommands(); // before the views are made: the Newmark command is theirs
        RepeatCommandTest::SetUp();
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg&) {
            ++opened;
            return 0;
        });
    }
    void TearDown() override {
        CPlanMethodDlg::SetModalRunner(previous);
        RepeatCommandTest::TearDown();
    }
    CPlanMethodDlg::ModalRunner previous;
    int opened = 0;
};

TEST_F(RepeatNewmarkTest, TheSearchMustBeReadyAndAnotherCasesRunIsClearedOnlyAfterAYes) {
    arcCase->SetActive(CArcSet::kindArc, 0, FALSE);
    EXPECT_TRUE(frame->ExecuteCommand(ID_CALC_NEWMARK));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("繰り返し円弧計算の設定が行われていません")});
    arcCase->SetActive(CArcSet::kindArc, 0, TRUE);
    const double gamma = site.list->GetStratumProp(0)->m_dGammaT;
    site.list->GetStratumProp(0)->m_dGammaT = DVK_NODATA;
    messages.Clear();
    EXPECT_TRUE(frame->ExecuteCommand(ID_CALC_NEWMARK));
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("地層の 湿潤重量、飽和重量 をすべて入力してください。")});
    site.list->GetStratumProp(0)->m_dGammaT = gamma;
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(view->GetTaisakukou()->GetMethod(), -1);

    CNewmark* block = view->GetTaisakukou()->GetNewmarkBlock();
    const struct {
        const char* runOf;
        int answer;
        bool asked, kept;
    } runs[] = {
        {nullptr, IDYES, false, true}, {"コピー元", IDNO, true, true}, {"コピー元", IDYES, true, false}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.answer);
        block->m_strCaseName =
            r.runOf ? QString::fromUtf8(r.runOf) : view->GetCase()->GetCaseName(); // null: its own run
        block->m_nResultState = 1;
        ASSERT_EQ(view->GetCase()->GetCaseName() == block->m_strCaseName, !r.asked);
        messages.Clear();
        messages.QueueAnswer(r.answer);
        EXPECT_TRUE(frame->ExecuteCommand(ID_CALC_NEWMARK));
        const QString question =
            QStringLiteral("異なる条件でニューマーク法計算をしようとしています。\nケース名 '") +
            block->m_strCaseName + QStringLiteral("' のニューマーク法計算結果をクリアしますか？");
        EXPECT_EQ(messages.Texts().contains(question), r.asked) << messages.Texts().join(u'|').toStdString();
        EXPECT_EQ(block->HasResult(), r.kept);
    }
}

// "通過線･不通過線の色設定": the colours chosen in the dialog are the lines' colours in the view, and the
// site file's repeat list keeps them; a cancelled dialog changes nothing.
TEST_F(RepeatCommandTest, PassLineColoursReachTheViewAndTheSiteFile) {
    const int pass = site.repeatList.AddPassLine(), notPass = site.repeatList.AddNotLine();
    auto* passLine =
        static_cast<CArcNotLine*>(site.repeatList.GetSettingObjectPtr(CArcSet::kindPassLine, pass));
    auto* notLine =
        static_cast<CArcNotLine*>(site.repeatList.GetSettingObjectPtr(CArcSet::kindNotLine, notPass));
    passLine->m_ptStart = {25, 30}, passLine->m_ptEnd = {35, 30};
    notLine->m_ptStart = {25, 40}, notLine->m_ptEnd = {35, 40};
    for (int kind : {CArcSet::kindPassLine, CArcSet::kindNotLine}) {
        arcCase->Add(kind);
        arcCase->SetActive(kind, 0, TRUE);
    }
    const QColor chosen[2] = {QColor(10, 20, 200), QColor(200, 100, 0)};
    const auto chooser = CColorPassLineNotLineDlg::SetColorChooser([&](const QColor&, const QString& title) {
        return title == QStringLiteral("通過線の色") ? chosen[0] : chosen[1];
    });
    bool accept = false;
    const auto runner = CCalcLibDlg::SetModalRunner([&](CCalcLibDlg& dlg) {
        if (auto* d = qobject_cast<CColorPassLineNotLineDlg*>(&dlg)) {
            d->ColorButton(0)->click();
            d->ColorButton(1)->click();
            EXPECT_EQ(d->GetColor(0), chosen[0]);
        }
        if (accept)
            dlg.OnOK();
        else
            dlg.OnCancel();
        return dlg.result();
    });
    // whether the line's colour lies within a pixel of the world point
    auto drawnIn = [&](double x, double y, const QColor& c) {
        view->viewport()->repaint();
        const QImage img = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint p =
            view->GetViewInf().WorldToDevice().map(QPointF(x, y)).toPoint() - view->GetScrollPosition();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.rect().contains(p + QPoint(dx, dy)) && img.pixelColor(p + QPoint(dx, dy)) == c)
                    return true;
        return false;
    };
    view->OnCmdMsg(ID_PASSLINE_COLORS, nullptr);
    EXPECT_EQ(site.repeatList.m_crPassLine, CRepeatList::kPassLineColor);
    EXPECT_TRUE(drawnIn(30, 30, CRepeatList::kPassLineColor));
    accept = true;
    view->OnCmdMsg(ID_PASSLINE_COLORS, nullptr);
    EXPECT_EQ(site.repeatList.m_crPassLine, chosen[0]);
    EXPECT_EQ(site.repeatList.m_crNotLine, chosen[1]);
    EXPECT_TRUE(drawnIn(30, 30, chosen[0]));
    EXPECT_TRUE(drawnIn(30, 40, chosen[1]));
    EXPECT_FALSE(drawnIn(30, 30, CRepeatList::kPassLineColor));

    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buf, CArchive::store);
        site.repeatList.Serialize(ar);
    }
    QByteArray bytes = buf.data();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    CArchive ar(&in, CArchive::load);
    CRepeatList back;
    back.Serialize(ar);
    EXPECT_EQ(back.m_crPassLine, chosen[0]);
    EXPECT_EQ(back.m_crNotLine, chosen[1]);
    CColorPassLineNotLineDlg::SetColorChooser(chooser);
    CCalcLibDlg::SetModalRunner(runner);
}

} // namespace
