// The section view's answers to the planning dialogs' result requests, asked of a real view of the
// sample site through its planning interface: which system dialog runs, what the case and arc case
// hold while it runs, and that arcs, mesh, child sets, planned safety factors and the view's print
// state are as they were afterwards, also when the dialog leaves by an exception (an early return).
#include "../app/SiteFrameFixture.h"
#include "../DVKplan/PlanFixtures.h"

#include "ArcCase.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcSafetyRateDlg.h"
#include "Case.h"
#include "DVKwinView.h"
#include "Messages.h"
#include "PrintCommands.h"
#include "PrnReport.h"
#include "SpreadSheet7.h"
#include "Taisakukou.h"

#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// What a handler may lend or exchange.
struct Snapshot {
    CRepMesh* mesh;
    CRepeatArray* children;
    std::vector<CRepMeshPoint*> arcs;
    CRepMeshPoint* select;
    double caseN, caseQ, arcN, arcQ;
    CRepMesh* resultMesh;
    CRepeatArray* resultChildren;
    CCase* shown;
    bool printOpen;
    bool operator==(const Snapshot&) const = default;
};

// A request of a planning dialog: through the view's planning interface, or (the anchor report's
// print) its message.
enum class Ask { safety, repeat, anchor, printAnchor };

LRESULT AskView(CDVKwinView* view, Ask ask, WPARAM w, LPARAM l) {
    CPlanViewHost& host = *view;
    switch (ask) {
    case Ask::safety:
        host.ShowSafetyResult(static_cast<int>(l));
        return 0;
    case Ask::repeat:
        host.ShowRepeatResult();
        return 0;
    case Ask::anchor:
        host.ShowAnchorResult(static_cast<int>(l));
        return 0;
    case Ask::printAnchor:
        break;
    }
    return SendMessage(view, UWM_PRINT_ANC_RESULT, w, l);
}

class PlanResultHandlers : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        works = view->GetTaisakukou();
        ASSERT_TRUE(works);
        // the block's arc case has results of its own
        arcCase.SetResultMesh(std::make_unique<CRepMesh>());
        arcCase.SetChildReps(std::make_unique<CRepeatArray>());
        arcCase.GetSerialList() = {&ownArc};
        arcCase.SetCurrentSelectPoint(&ownArc);
        arcCase.GetKey().m_dPlanFsN = 1.3;
        arcCase.GetKey().m_dPlanFsQ = 1.1;
        blockCase.Copy(view->GetCase());
        blockCase.m_dPlanFs = 1.15;
        blockCase.m_dPlanFsQuake = 1.05;

        auto makeResult = [this] {
            auto r = std::make_unique<CPlanArcResult>();
            r->m_pMesh = std::make_unique<CRepMesh>();
            r->m_pChildren = std::make_unique<CRepeatArray>();
            r->m_aArcs = {&resultArcs[0], &resultArcs[1]};
            r->m_nMesh = 1;
            return r;
        };
        auto sause = std::make_unique<CPlanArcResultBlock>();
        for (CPlanArcResultBlock* b : {static_cast<CPlanArcResultBlock*>(sause.get())}) {
            b->m_pCase = &blockCase;
            b->m_pConditionList = OpenSite().pConditionList;
            b->m_pArcCase = &arcCase;
            b->m_aResult.push_back(makeResult());
            b->m_nCurrent = 0;
        }
        works->SetSauseBlock(std::move(sause));
        for (int i = 0; i < 4; ++i) {
            auto b = std::make_unique<CPlanAncBlock>();
            b->m_pCase = &blockCase;
            b->m_pConditionList = OpenSite().pConditionList;
            b->m_pArcCase = &arcCase;
            b->m_aResult.push_back(makeResult());
            b->m_nCurrent = 0;
            b->m_nPrintMode = 21;
            works->SetAncBlock(i, std::move(b));
        }
        CalcDialogs().runModal = [this](QDialog* dlg) {
            ran.push_back(dlg->metaObject()->className());
            during = Take();
            if (inDialog)
                inDialog();
            if (throwInDialog)
                throw std::runtime_error("dialog failed");
            return 0;
        };
    }
    void TearDown() override {
        CalcDialogs().runModal = nullptr;
        if (works) {
            works->SetSauseBlock(nullptr);
            for (int i = 0; i < 4; ++i)
                works->SetAncBlock(i, nullptr);
        }
        SiteFrameFixture::TearDown();
    }
    CPlanArcResult* Result() { return works->GetSauseBlock()->GetCurrentResult(); }
    Snapshot Take() {
        return {arcCase.GetResultMesh(),         arcCase.GetChildReps(),      arcCase.GetSerialList(),
                arcCase.GetCurrentSelectPoint(), blockCase.m_dPlanFs,         blockCase.m_dPlanFsQuake,
                arcCase.GetKey().m_dPlanFsN,     arcCase.GetKey().m_dPlanFsQ, Result()->m_pMesh.get(),
                Result()->m_pChildren.get(),     view->m_pShownResult,        view->m_bResultPrintOpen};
    }

    CDVKwinView* view = nullptr;
    CTaisakukou* works = nullptr;
    CArcCase arcCase;
    CCase blockCase;
    CRepMeshPoint ownArc;
    CRepMeshPoint resultArcs[2];
    std::vector<std::string> ran;
    Snapshot during{};
    std::function<void()> inDialog;
    bool throwInDialog = false;
};

TEST_F(PlanResultHandlers, EachHandlerLendsWhatItsDialogNeedsAndPutsEverythingBack) {
    enum Lends { none = 0, arcs = 1, caseTakesArcFs = 2, exchange = 4, printOpen = 8 };
    const struct {
        Ask msg;
        WPARAM w;
        LPARAM l;
        const char* dialog;
        int lends;
    } cases[] = {
        {Ask::safety, 0, 1, "CCalcSafetyRateDlg", caseTakesArcFs},
        {Ask::safety, 0, 2, "CCalcSafetyRateDlg", none},
        {Ask::safety, 0, 3, nullptr, none},
        {Ask::safety, 0, -1, nullptr, none},
        {Ask::repeat, 0, 0, "CCalcRepeatPrint", arcs | caseTakesArcFs | printOpen},
        {Ask::anchor, 0, 0, "CCalcSafetyRateAnchorDlg", caseTakesArcFs},
        {Ask::anchor, 0, 2, "CCalcSafetyRateAnchorDlg", caseTakesArcFs},
        {Ask::anchor, 0, 3, "CCalcSafetyRateAnchorDlg", none},
        {Ask::anchor, 0, 4, nullptr, none},
        {Ask::printAnchor, 1, 0, "CArcAnchorPrintDlg", arcs | exchange | printOpen},
        {Ask::printAnchor, 0, 1, "CArcAnchorPrintDlg", arcs | exchange | printOpen},
        {Ask::printAnchor, 1, 2, "CArcAnchorPrint2Dlg", arcs | exchange | printOpen},
        {Ask::printAnchor, 0, 3, "CArcAnchorPrintDlg", printOpen},
        {Ask::printAnchor, 1, 3, "CArcAnchorPrint2Dlg", printOpen},
        {Ask::printAnchor, 1, 4, nullptr, none},
        {Ask::safety, 0, 0, nullptr, none}, // no ponding data: nothing to show
    };
    works->DeleteTansuiData();
    const Snapshot before = Take();
    for (const bool early : {false, true}) {
        for (const auto& c : cases) {
            const std::string what =
                QString::asprintf("ask %d w%d l%d%s", int(c.msg), int(c.w), int(c.l), early ? " early" : "")
                    .toStdString();
            ran.clear();
            during = {};
            throwInDialog = early;
            // the result a handler may lend: the anchor block's for the anchor prints
            CPlanArcResult* lent = c.msg == Ask::printAnchor && c.l >= 0 && c.l <= 3
                                       ? works->GetAncBlock(static_cast<int>(c.l))->GetCurrentResult()
                                       : Result();
            CRepMesh* const lentMesh = lent->m_pMesh.get();
            CRepeatArray* const lentChildren = lent->m_pChildren.get();
            if (early && c.dialog)
                EXPECT_THROW(AskView(view, c.msg, c.w, c.l), std::runtime_error) << what;
            else
                EXPECT_EQ(AskView(view, c.msg, c.w, c.l), 0) << what;
            EXPECT_EQ(Take(), before) << what;
            EXPECT_EQ(lent->m_pMesh.get(), lentMesh) << what;
            EXPECT_EQ(lent->m_pChildren.get(), lentChildren) << what;
            if (!c.dialog) {
                EXPECT_TRUE(ran.empty()) << what;
                continue;
            }
            ASSERT_EQ(ran, std::vector<std::string>{c.dialog}) << what;
            // while the dialog ran
            if (c.lends & arcs) {
                EXPECT_EQ(during.mesh, lentMesh) << what;
                EXPECT_EQ(during.children, lentChildren) << what;
                EXPECT_EQ(during.arcs, lent->m_aArcs) << what;
            } else {
                EXPECT_EQ(during.mesh, before.mesh) << what;
                EXPECT_EQ(during.arcs, before.arcs) << what;
            }
            const bool caseTakes = c.lends & (caseTakesArcFs | exchange);
            EXPECT_EQ(during.caseN, caseTakes ? before.arcN : before.caseN) << what;
            EXPECT_EQ(during.caseQ, caseTakes ? before.arcQ : before.caseQ) << what;
            EXPECT_EQ(during.arcN, (c.lends & exchange) ? before.caseN : before.arcN) << what;
            EXPECT_EQ(during.printOpen, bool(c.lends & printOpen)) << what;
            EXPECT_EQ(during.shown, (c.lends & printOpen) ? &blockCase : nullptr) << what;
        }
    }
}

// The seepage displays hand planned safety factors changed in the dialog back to the arc case; the
// anchor displays put the old ones back.
TEST_F(PlanResultHandlers, SeepageDisplaysHandChangedPlannedFsBackToTheArcCase) {
    inDialog = [this] {
        blockCase.m_dPlanFs = 1.4;
        blockCase.m_dPlanFsQuake = 1.2;
    };
    for (LPARAM l : {0, 1}) {
        arcCase.GetKey().m_dPlanFsN = 1.3;
        AskView(view, l == 0 ? Ask::repeat : Ask::safety, 0, l);
        EXPECT_EQ(arcCase.GetKey().m_dPlanFsN, 1.4) << l;
        EXPECT_EQ(arcCase.GetKey().m_dPlanFsQ, 1.2) << l;
        EXPECT_EQ(blockCase.m_dPlanFs, 1.15) << "the block case keeps its own";
    }
    // a print request from the repeated-arc print dialog of a seepage result is a repeated-arc report
    ASSERT_TRUE(works->State().SetMethod(16));
    int kind = -1;
    inDialog = [&] { kind = PrintKindNumber(GetViewPrintKind(view)); };
    view->ShowRepeatResult();
    EXPECT_EQ(kind, 10);
    EXPECT_EQ(PrintKindNumber(GetViewPrintKind(view)), 18);
    works->State().SetMethod(-1);
    arcCase.GetKey().m_dPlanFsN = 1.3;
    view->ShowAnchorResult(1);
    SendMessage(view, UWM_PRINT_ANC_RESULT, 0, 1);
    EXPECT_EQ(arcCase.GetKey().m_dPlanFsN, 1.3);
    EXPECT_EQ(blockCase.m_dPlanFs, 1.15);
}

// The seepage result in the detail dialog: the block case computed with the arc case's planned Fs,
// its ordinary column and clipboard head named for the rainfall state, its values those of the same
// case shown in the ordinary mode.
TEST_F(PlanResultHandlers, SeepageResultShowsTheRainfallState) {
    QString title, heading;
    QStringList seepage;
    CalcDialogs().runModal = [&](QDialog* dlg) {
        auto* d = dynamic_cast<CCalcSafetyRateDlg*>(dlg);
        EXPECT_TRUE(d);
        if (!d)
            return 0;
        d->InitDialog();
        title = d->windowTitle();
        heading = d->ValueGrid()->GetText(5, 0);
        seepage = d->ValuesText().split(QLatin1Char('\n'));
        return 0;
    };
    view->ShowSafetyResult(1);
    EXPECT_EQ(title,
              QStringLiteral("詳細情報 (浸透流解析 : %1)").arg(CCalcDriver::CalcNameFromCase(&blockCase)));
    EXPECT_EQ(heading, QStringLiteral("降雨時"));
    ASSERT_GT(seepage.size(), 3);
    EXPECT_EQ(seepage[0], QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t 降雨時 \t 地震時"));

    // the same case with the arc case's planned Fs in the ordinary mode
    blockCase.m_dPlanFs = arcCase.GetKey().m_dPlanFsN;
    blockCase.m_dPlanFsQuake = arcCase.GetKey().m_dPlanFsQ;
    CCalcSafetyRateDlg ordinary;
    ordinary.SetData(&blockCase, OpenSite().pConditionList);
    ordinary.InitDialog();
    const QStringList plain = ordinary.ValuesText().split(QLatin1Char('\n'));
    EXPECT_EQ(ordinary.ValueGrid()->GetText(5, 0), QStringLiteral("常時"));
    EXPECT_EQ(seepage.mid(1), plain.mid(1));
    EXPECT_TRUE(plain[2].startsWith(QStringLiteral("抑止力\t計画安全率\tp.Fs\t \t1.3")))
        << plain[2].toStdString();
}

TEST_F(PlanResultHandlers, PondingAndResidentialLandShowTheirOwnCase) {
    // the ponding data's current row: the dialog gets a copy of the case with that row's level
    CTansuiData* data = works->CreateTansuiData();
    FillTansuiData(*data, 0);
    data->m_pCase = view->GetCase();
    data->m_pConditionList = OpenSite().pConditionList;
    data->m_nResultIndex = 0;
    data->m_nFalling = 0;
    CalcDialogs().runModal = [&](QDialog* dlg) {
        ran.push_back(dlg->metaObject()->className());
        return 0;
    };
    const double wlBefore = view->GetCase()->m_dWL;
    view->ShowSafetyResult(0);
    EXPECT_EQ(ran, std::vector<std::string>{"CCalcSafetyRateDlg"});
    EXPECT_EQ(view->GetCase()->m_dWL, wlBefore) << "the case itself is not changed";
    // a row that does not exist shows nothing
    data->m_nResultIndex = 5;
    view->ShowSafetyResult(0);
    EXPECT_EQ(ran.size(), 1u);
    // residential land without its case shows nothing
    works->GetTakuchiData()->m_pCase = nullptr;
    view->ShowSafetyResult(2);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(PlanResultHandlers, DeletionBunkenAndAnchorOptionClose) {
    FillPlanBlocks(works->GetBlocks(), 1);
    ASSERT_FALSE(works->GetProjectLineData(0)->IsEmpty());
    SendMessage(view, UWM_DELETE_PROJECT_KIRIDO, 0, 0);
    EXPECT_TRUE(works->GetProjectLineData(0)->IsEmpty());
    EXPECT_FALSE(works->GetProjectLineData(1)->IsEmpty());
    ASSERT_TRUE(works->State().SetMethod(11));
    SendMessage(view, UWM_DELETE_PROJECT_MORIDO, 0, 0);
    EXPECT_TRUE(works->GetProjectLineData(1)->IsEmpty());
    EXPECT_EQ(works->GetMethod(), -1);

    SendMessage(view, UWM_SELECT_BUNKEN, 0, 0);
    EXPECT_EQ(ran, std::vector<std::string>{"CSelectBunkenDlg"});

    const int redraws = view->GetRedrawCount();
    view->AnchorOptionClosed();
    EXPECT_EQ(view->GetRedrawCount(), redraws + 1);
}

} // namespace
