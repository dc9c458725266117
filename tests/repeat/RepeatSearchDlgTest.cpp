// The repeated-arc search dialog driven through its functions on ACADS 1(a): the search fills the
// grid with the engine's least Fs, sorted, the least in red; columns by quake mode; registration of
// the marked arc as a slip surface whose specified-slip Fs is the grid's; a cancel keeps the previous
// results; the readiness checks; sorting; the clipboard text of each quake mode.
#include "RepeatSite.h"

#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcLibDlg.h"
#include "CalcRepeatedArcDlg.h"
#include "CmdTarget.h"
#include "MessageBox.h"
#include "Messages.h"
#include "RepeatCaseDlgs.h"
#include "RepeatSearchRun.h"
#include "SliceList.h"
#include "SpreadSheet7.h"

#include <RepMesh.h>

#include <QtWidgets/QPushButton>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test gets its own fixture object, and so an unsearched site, an empty message recorder and
// a modal runner that answers every dialog with OK. A test opens the dialog on that site, starts
// the search and then compares three views of one result: the grid's text, the dialog's result
// vector and the mesh. The dialog is given addresses of the site's members, so it must not outlive
// the fixture.
class RepeatSearchDlg : public ::testing::Test {
protected:
    RepeatAcadsSite site;
    CMessageBoxRecorder messages;
    CCalcLibDlg::ModalRunner previousRunner;

    // The runner is called in place of a modal loop, so a dialog opened by the code under test is
    // accepted at once and no test waits for input. The runner it replaces is kept for TearDown.
    void SetUp() override {
        previousRunner = CCalcLibDlg::SetModalRunner([](CCalcLibDlg& dlg) {
            dlg.OnOK();
            return dlg.result();
        });
    }
    // The runner is static state of CCalcLibDlg. Restoring it here also covers a test that
    // installs runners of its own and leaves early on a failed ASSERT.
    void TearDown() override { CCalcLibDlg::SetModalRunner(previousRunner); }

    std::unique_ptr<CCalcRepeatedArcDlg> Open() {
        auto dlg = std::make_unique<CCalcRepeatedArcDlg>();
        dlg->SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        dlg->SetSIUnit(TRUE);
        dlg->OnInitDialog();
        return dlg;
    }

    // The Fs of the grid's rows (column 7).
    static std::vector<double> GridFs(const CCalcRepeatedArcDlg& dlg) {
        std::vector<double> fs;
        // Grid columns and rows count from 1, so row r shows element r - 1 of the result vector.
        // The numbers are read back from text and carry only the displayed digits.
        for (long r = 1; r <= dlg.ResultGrid()->GetMaxRows(); ++r)
            fs.push_back(dlg.ResultGrid()->GetText(7, r).toDouble());
        return fs;
    }
};

TEST_F(RepeatSearchDlg, SearchFillsTheSortedGridWithTheEnginesLeastFs) {
    auto dlg = Open();
    ASSERT_TRUE(dlg->CheckCalcData());
    // without results: hints, no grid, result buttons off; the settings stay usable
    EXPECT_FALSE(dlg->HasResultRows());
    EXPECT_TRUE(dlg->ResultGrid()->isHidden());
    for (const char* b : {"detail", "print", "register", "graph", "copy", "allOn", "allOff"})
        EXPECT_FALSE(dlg->Button(b)->isEnabled()) << b;
    EXPECT_TRUE(dlg->Button("resultFilter")->isEnabled());

    dlg->OnCalcStart();
    // On failure the recorded messages are joined into the output, which tells why the search did
    // not run.
    ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(dlg->GetResultMesh(), nullptr);
    const auto& results = *dlg->GetResults();
    ASSERT_GT(results.size(), 100u);
    auto* g = dlg->ResultGrid();
    ASSERT_EQ(g->GetMaxRows(), static_cast<long>(results.size()));
    EXPECT_TRUE(dlg->Button("register")->isEnabled());

    // the engine's best arc heads the list, within the published tolerance
    const CRepMeshPoint* best = dlg->GetResultMesh()->GetBest(0, false);
    ASSERT_NE(best, nullptr);
    // The values are compared and not the pointers, because arcs with an equal least Fs may stand
    // in either order. Exact equality holds as both are stored results of the same search.
    EXPECT_EQ(results.front()->m_dFs, best->m_dFs);
    // The tolerance is relative: a reference of 1.0 with a tolerance of 0.02 would accept 0.98 to
    // 1.02.
    EXPECT_NEAR(best->m_dFs, site.reference, site.tolerance * site.reference);
    EXPECT_EQ(g->GetText(7, 1), CUnitFilter::ValidValStr(best->m_dFs, 13));
    const std::vector<double> fs = GridFs(*dlg);
    // Neighbours whose Fs became equal through rounding to the displayed digits still count as
    // sorted.
    EXPECT_TRUE(std::is_sorted(fs.begin(), fs.end()));
    // red exactly where the Fs is the least one (ties all red)
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(g->GetForeColor(7, static_cast<long>(i) + 1) == QColor(255, 0, 0),
                  results[i]->m_dFs == best->m_dFs)
            << i;
    // quake mode 0: seismic columns and the coefficient hidden
    for (long col = 1; col <= 14; ++col)
        EXPECT_EQ(g->IsColHidden(col), col >= 10) << col;
    EXPECT_EQ(g->GetText(1, 1), QStringLiteral("1"));
    // The search marks the head of the list without a click; registering straight after a search
    // relies on this.
    EXPECT_EQ(dlg->GetResultMesh()->m_pMarked, results.front());
}

// Without a planned Fs the search computes no restraint force: its column shows the dash the
// result dialog shows for it; with one, the force.
TEST_F(RepeatSearchDlg, RestraintForceWithoutAPlannedFsIsADash) {
    for (double planFs : {DVK_NODATA, 1.2}) {
        SCOPED_TRACE(planFs);
        // The planned Fs goes into the key before the dialog is opened, so each pass searches with
        // its own value.
        site.arcCase.GetKey().m_dPlanFsN = planFs;
        auto dlg = Open();
        dlg->OnCalcStart();
        ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
        const auto& results = *dlg->GetResults();
        ASSERT_GT(results.size(), 1u);
        auto* g = dlg->ResultGrid();
        // The first and the last row are enough: they hold the least and the greatest Fs of the
        // sorted list.
        for (long row : {1L, static_cast<long>(results.size())}) {
            const double pr = results[static_cast<size_t>(row - 1)]->m_dPr;
            // The force is valid exactly when the planned Fs is: 1.2 must give a number,
            // DVK_NODATA must not.
            EXPECT_EQ(IsValidValue(pr), IsValidValue(planFs));
            EXPECT_EQ(g->GetText(8, row),
                      IsValidValue(planFs) ? CUnitFilter::ValidValStr(pr, 25) : QStringLiteral("---"))
                << row;
        }
    }
}

// The dialog opened without results grows when its grid appears: every shown column, the Fs column
// among them, is in view without scrolling sideways.
TEST_F(RepeatSearchDlg, GridShownAfterTheSearchHasRoomForAllItsColumns) {
    auto dlg = Open();
    dlg->show();
    // Qt lays widgets out through posted events, so these must run before the search and again
    // after it; without them the widths measured below would be stale.
    QCoreApplication::processEvents();
    dlg->OnCalcStart();
    QCoreApplication::processEvents();
    CRepeatResultGrid* g = dlg->ResultGrid();
    ASSERT_TRUE(g->isVisible());
    int shown = 0;
    for (long col = 1; col <= g->GetMaxCols(); ++col)
        if (!g->IsColHidden(col))
            shown += g->columnWidth(static_cast<int>(col - 1));
    EXPECT_GE(g->viewport()->width(), shown);
    // A maximum of 0 means the scroll bar has no range, so nothing lies outside the view.
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
}

TEST_F(RepeatSearchDlg, RegisteredArcIsASlipSurfaceWithTheGridsFs) {
    auto dlg = Open();
    dlg->OnCalcStart();
    ASSERT_TRUE(dlg->HasResultRows());
    const CRepMeshPoint* marked = dlg->GetResultMesh()->m_pMarked;
    ASSERT_NE(marked, nullptr);
    // The count before registering is also the index of the new surface, since shapes are numbered
    // from 0: with 2 surfaces present the new one is number 2.
    const int before = site.list->GetShapeSize(SHAPE_SLIDEFACE);

    // cancelling the name dialog adds nothing
    CCalcLibDlg::SetModalRunner([](CCalcLibDlg& d) {
        d.OnCancel();
        return d.result();
    });
    // This runs under the cancelling runner, which stays in force until the next SetModalRunner
    // call.
    dlg->OnRegisterSlipFace();
    EXPECT_EQ(site.list->GetShapeSize(SHAPE_SLIDEFACE), before);
    CCalcLibDlg::SetModalRunner([](CCalcLibDlg& d) {
        d.OnOK();
        return d.result();
    });
    dlg->OnRegisterSlipFace();
    ASSERT_EQ(site.list->GetShapeSize(SHAPE_SLIDEFACE), before + 1);
    auto* face = static_cast<CSpSlideFace*>(site.list->GetShape(SHAPE_SLIDEFACE, before));
    // The default name is the radius with three decimals, so a radius of 25.25 gives R25.250.
    EXPECT_EQ(face->GetName(), QString::asprintf("R%.3lf", marked->m_dR));

    // the specified-slip calculation of the case on that surface gives the grid's Fs
    CCase check(site.cs);
    check.Init(site.list.get());
    check.SetActive(SHAPE_SLIDEFACE, before, TRUE);
    CSliceList slices;
    // SetSliceArray reports success with 0. The slices must exist before KeisanFsPr, which
    // computes from them.
    ASSERT_EQ(slices.SetSliceArray(site.list.get(), &check, nullptr, nullptr, nullptr), 0);
    CCalcDriver drv;
    drv.SetDataPtr(&check, site.list.get());
    drv.CreateCalc(&check);
    double fs = 0, fsQ = 0, pr = 0, prQ = 0;
    drv.KeisanFsPr(&fs, &fsQ, &pr, &prQ, check.m_dPlanFs, check.m_dPlanFsQuake, &slices);
    EXPECT_EQ(CUnitFilter::ValidValStr(fs, 13), dlg->ResultGrid()->GetText(7, 1));
    // The text comparison above covers only the displayed digits; this one holds the unrounded
    // values together to 1e-6, as the arc is computed by a different path.
    EXPECT_NEAR(fs, marked->m_dFs, 1e-6);
}

TEST_F(RepeatSearchDlg, CancelledSearchKeepsThePreviousResults) {
    auto dlg = Open();
    int calls = 0;
    // An observer that returns false stops the search. The one installed before is kept and put
    // back after the last cancel.
    const RepeatSearchObserver previous = SetRepeatSearchObserver([&calls](int, int) {
        // cancel at the first report: which thread evaluates which centre depends on the load,
        // so the first report is the only one every run is sure to make
        ++calls;
        return false;
    });
    dlg->OnCalcStart(); // cancelled before any result existed
    EXPECT_GT(calls, 0);
    EXPECT_EQ(dlg->GetResultMesh(), nullptr);
    EXPECT_EQ(site.arcCase.GetResultMesh(), nullptr);
    // With no observer the next search runs to its end and supplies the results that the second
    // cancel must leave alone.
    SetRepeatSearchObserver(nullptr);
    dlg->OnCalcStart();
    CRepMesh* mesh = dlg->GetResultMesh();
    ASSERT_NE(mesh, nullptr);
    // The count and the first text are copied, because a reference into the dialog would change
    // along with the results it is meant to guard.
    const size_t count = dlg->GetResults()->size();
    const QString first = dlg->ResultGrid()->GetText(7, 1);

    // This cancel comes later than the first one: reports with fewer than 50 done let the search
    // go on, so part of the work is finished when it stops.
    SetRepeatSearchObserver([](int done, int) { return done < 50; });
    dlg->OnCalcStart();
    SetRepeatSearchObserver(previous);
    EXPECT_TRUE(messages.Texts().isEmpty());
    // The same pointer in the dialog and in the arc case shows that the old mesh was kept and not
    // replaced by an equal one.
    EXPECT_EQ(dlg->GetResultMesh(), mesh);
    EXPECT_EQ(site.arcCase.GetResultMesh(), mesh);
    EXPECT_EQ(dlg->GetResults()->size(), count);
    EXPECT_EQ(dlg->ResultGrid()->GetMaxRows(), static_cast<long>(count));
    EXPECT_EQ(dlg->ResultGrid()->GetText(7, 1), first);
}

TEST_F(RepeatSearchDlg, ReadinessChecksInOrderWithTheirMessages) {
    struct Case {
        std::function<void(RepeatAcadsSite&)> spoil;
        QString message;
    };
    const Case cases[] = {
        {[](RepeatAcadsSite& s) { s.cs.SetInActiveAll(SHAPE_TOPOGRAPH); },
         QStringLiteral("地形を「アクティブ」に設定してください。")},
        {[](RepeatAcadsSite& s) {
             // Points are taken off the end until one is left, which is too few to form a ground
             // line.
             auto* topo = s.list->GetShape(SHAPE_TOPOGRAPH, 0);
             while (topo->GetSize() > 1)
                 topo->RemoveAt(topo->GetSize() - 1);
         },
         QStringLiteral("”地形1”はアクティブに設定されていますが、不完全なデータです")},
        {[](RepeatAcadsSite& s) {
             static_cast<CSpTopograph*>(s.list->GetShape(SHAPE_TOPOGRAPH, 0))->SetPolyArray(nullptr);
         },
         QStringLiteral("地形”地形1”について地層の認識をおこなってください。")},
        {[](RepeatAcadsSite& s) { s.arcCase.SetActive(CArcSet::kindArc, 0, FALSE); },
         QStringLiteral("円弧の中心範囲を入力し、「アクティブ」に設定してください。")},
        {[](RepeatAcadsSite& s) { s.repeatList.GetArcSet(0)->m_dXp = 0.0; },
         QStringLiteral("円弧中心範囲の設定が十分ではありません。\n(中心範囲1)")},
    };
    for (const Case& c : cases) {
        // Every pass spoils a new site in one respect only, so an earlier defect cannot produce
        // the message expected of a later one.
        RepeatAcadsSite spoilt;
        c.spoil(spoilt);
        CCalcRepeatedArcDlg dlg;
        dlg.SetData(&spoilt.cs, spoilt.list.get(), &spoilt.arcCase, &spoilt.repeatList);
        // The recorder is shared by all passes, and the comparison below demands exactly one
        // message.
        messages.Clear();
        EXPECT_FALSE(dlg.CheckCalcData()) << c.message.toStdString();
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        // the search button runs the same checks and searches nothing
        dlg.OnCalcStart();
        EXPECT_EQ(spoilt.arcCase.GetResultMesh(), nullptr);
    }
}

TEST_F(RepeatSearchDlg, UnitWeightOfWaterGuardInSiUnits) {
    const double saved = CCase::GetGanmaW();
    struct Case {
        int si;
        double gw;
        bool warns;
    };
    // Only SI units together with a value of 1.0 warn. Open passes TRUE to the dialog's SetSIUnit
    // in all four cases, so the last one shows that the guard follows the switch in CUnitFilter.
    for (const Case& c :
         {Case{1, 1.0, true}, Case{1, 0.0, false}, Case{1, 2.0, false}, Case{0, 1.0, false}}) {
        CUnitFilter::EnableSIUnit(c.si);
        CCase::SetGanmaW(c.gw);
        auto dlg = Open();
        messages.Clear();
        SetRepeatSearchObserver([](int, int) { return false; }); // a search, when one starts, stops at once
        dlg->OnCalcStart();
        SetRepeatSearchObserver(nullptr);
        // The emptiness test comes first because front() must not be called on an empty list.
        const bool warned =
            !messages.Texts().isEmpty() &&
            messages.Texts().front().startsWith(QStringLiteral("水の単位体積重量が γw=1.000(kN/m3)"));
        EXPECT_EQ(warned, c.warns) << c.si << " " << c.gw;
    }
    // The unit weight and the unit switch are static and outlive the fixture, so later tests would
    // see the last case's values.
    CCase::SetGanmaW(saved);
    CUnitFilter::EnableSIUnit(1);
}

TEST_F(RepeatSearchDlg, HeaderSortTurnsOverAndKeepsTheCursorResult) {
    auto dlg = Open();
    dlg->OnCalcStart();
    const auto& results = *dlg->GetResults();
    // The arguments are column, then row: row 5 is results[4].
    dlg->ResultGrid()->SetActiveCell(1, 5);
    const CRepMeshPoint* cursor = results[4];
    // Row 0 is the header. The vector is sorted in place, so the reference taken above sees the
    // new order.
    dlg->OnGridClick(4, 0); // radius, descending first
    EXPECT_TRUE(
        std::is_sorted(results.begin(), results.end(),
                       [](const CRepMeshPoint* a, const CRepMeshPoint* b) { return a->m_dR > b->m_dR; }));
    // The cursor follows the arc and not the row number, and the mark in the mesh goes with it.
    EXPECT_EQ(results[static_cast<size_t>(dlg->GetCursorIndex())], cursor);
    EXPECT_EQ(dlg->GetResultMesh()->m_pMarked, cursor);
    dlg->OnGridClick(4, 0);
    EXPECT_TRUE(
        std::is_sorted(results.begin(), results.end(),
                       [](const CRepMeshPoint* a, const CRepMeshPoint* b) { return a->m_dR < b->m_dR; }));
    EXPECT_EQ(results[static_cast<size_t>(dlg->GetCursorIndex())], cursor);
    EXPECT_EQ(dlg->ResultGrid()->GetText(4, dlg->GetCursorIndex() + 1),
              CUnitFilter::ValidValStr(cursor->m_dR, 33));

    // the check cell and the display flag go together; "全OFF" clears both
    CRepeatResultModel* model = dlg->ResultGrid()->Model();
    // Model indexes count from 0: row 1, column 0 is the cell that the grid calls column 1, row 2,
    // and it belongs to results[1].
    ASSERT_TRUE(model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(results[1]->m_nDisp, 0);
    EXPECT_EQ(dlg->ResultGrid()->GetText(1, 2), QStringLiteral("0"));
    dlg->OnAllOff();
    EXPECT_TRUE(
        std::all_of(results.begin(), results.end(), [](const CRepMeshPoint* p) { return p->m_nDisp == 0; }));
    EXPECT_EQ(dlg->ResultGrid()->GetText(1, 1), QStringLiteral("0"));
}

// Two hand-made results: one with every value shown, one whose Fs and Pr lie outside the shown range.
TEST_F(RepeatSearchDlg, ClipboardTextOfEachQuakeMode) {
    site.arcCase.SetResultMesh(std::make_unique<CRepMesh>());
    // The serial list is given the addresses of these two, so they must live as long as the
    // dialogs that read it.
    CRepMeshPoint a, b;
    a.m_dX = 30.0, a.m_dY = 50.5, a.m_dR = 25.25, a.m_dDepth = 4.5;
    a.m_dS = 100.0, a.m_dT = 90.0, a.m_dFs = 1.111, a.m_dPr = 12.5;
    a.m_dSQ = 80.0, a.m_dTQ = 95.0, a.m_dFsQ = 0.842, a.m_dPrQ = 30.0;
    b = a;
    b.m_nDisp = 0;
    // Each of these four values must come out as an empty field, while the fields that b copied
    // from a keep their numbers.
    b.m_dFs = 0.0, b.m_dPr = -100000.0, b.m_dFsQ = 100000.0, b.m_dPrQ = 100000.0;
    const QString head = QStringLiteral("No. \t 表示 \t 中心X \t 中心Y \t 半径 \t");
    const QString ordinaryHead =
        QStringLiteral(" 常時すべり抵抗力(kN/m) \t 常時すべり力(kN/m) \t 常時安全率 \t 常時抑止力(kN/m) \t");
    const QString seismicHead = QStringLiteral(
        "\t 地震時すべり抵抗力(kN/m)\t 地震時すべり力(kN/m)\t 地震時安全率 \t 地震時抑止力(kN/m) \n");
    const QString centre = QStringLiteral("30.000\t50.500\t25.250\t");
    struct Case {
        int quake;
        QString text;
    };
    // Mode 0 writes the ordinary columns, 2 the seismic ones and 1 both, with the depth between
    // them. An empty value keeps its tab, so the second row of mode 0 has three tabs between
    // 90.000 and 4.500 and its depth stays in the right column.
    const Case cases[] = {
        {0, head + ordinaryHead + QStringLiteral(" 最大深度(m) \n") + QStringLiteral("1\t○\t") + centre +
                QStringLiteral("100.000\t90.000\t1.111\t12.5\t4.500\n") + QStringLiteral("2\t\t") + centre +
                QStringLiteral("100.000\t90.000\t\t\t4.500\n")},
        {1, head + ordinaryHead + QStringLiteral(" 最大深度(m) ") + seismicHead + QStringLiteral("1\t○\t") +
                centre +
                QStringLiteral("100.000\t90.000\t1.111\t12.5\t4.500\t80.000\t95.000\t0.842\t30.0\n") +
                QStringLiteral("2\t\t") + centre +
                QStringLiteral("100.000\t90.000\t\t\t4.500\t80.000\t95.000\t\t\n")},
        {2, head + QStringLiteral(" 最大深度(m) ") + seismicHead + QStringLiteral("1\t○\t") + centre +
                QStringLiteral("4.500\t80.000\t95.000\t0.842\t30.0\n") + QStringLiteral("2\t\t") + centre +
                QStringLiteral("4.500\t80.000\t95.000\t\t\n")},
    };
    for (const Case& c : cases) {
        site.arcCase.GetKey().m_nQuake = c.quake;
        CCalcRepeatedArcDlg dlg;
        dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        dlg.SetSIUnit(TRUE);
        // The list is filled after SetData and again for each dialog, so the text is built from
        // just these two results.
        site.arcCase.GetSerialList() = {&a, &b};
        EXPECT_EQ(dlg.ClipboardText().toStdString(), c.text.toStdString()) << c.quake;
    }
}

TEST_F(RepeatSearchDlg, PrintOpensThePrintItemsOfTheCursorArcOrSaysTheReportIsNotAvailable) {
    auto dlg = std::make_unique<CCalcRepeatedArcDlg>();
    CCmdTarget view;
    // Open is not used here because the view that receives the print command has to be passed as
    // well.
    dlg->SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList, nullptr, &view);
    dlg->OnInitDialog();
    dlg->OnCalcStart();
    // No print handler is installed yet, so the dialog can only show its message.
    dlg->OnPrint();
    EXPECT_EQ(messages.Texts(), QStringList{RepeatReportNotAvailableText()});
    struct Asked {
        CCmdTarget* target = nullptr;
        CCase* printCase = nullptr;
        // The starting value -1 differs from the expected 2 and 0, so a handler that is never
        // called fails the checks.
        int cursor = -1, kind = -1;
        std::vector<CRepMeshPoint*>* results = nullptr;
    } asked;
    RepeatPrintItems() = [&asked](QWidget*, CCmdTarget* target, CCase* printCase, int cursor,
                                  std::vector<CRepMeshPoint*>* results, int kind) {
        asked = {target, printCase, cursor, kind, results};
    };
    dlg->ResultGrid()->SetActiveCell(1, 3);
    dlg->OnPrint();
    // The handler holds a reference to a local variable and is kept outside the test, so it must
    // be removed before the test ends.
    RepeatPrintItems() = nullptr;
    EXPECT_EQ(asked.target, &view);
    // The handler receives the dialog's own copy of the case and not the site's; row 3 of the grid
    // arrives as cursor 2.
    EXPECT_EQ(asked.printCase, dlg->GetCaseCopy());
    EXPECT_EQ(asked.cursor, 2);
    EXPECT_EQ(asked.kind, 0);
    ASSERT_NE(asked.results, nullptr);
    // the case copy carries the cursor arc as its slip surface for the report
    EXPECT_NE(dlg->GetCaseCopy()->GetRepSlideFace(), nullptr);
}

} // namespace
