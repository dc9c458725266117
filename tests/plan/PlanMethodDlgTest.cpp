// The frame of the countermeasure dialogs, with a fixture method (groundwater lowering, parallel
// change over a range) registered as a method's dialog: dispatch by ShowDlg, the in-use state, the
// form's refusal, the run with its progress and cancel, the result grid with a null trial, the print
// requests and modeless closing.
#include "PlanMethodDlg.h"
#include "Taisakukou.h"

#include "Case.h"
#include "FakePlanView.h"
#include "MessageBox.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// A view stand-in that records the print requests and the method index at that moment.
class FakeView : public CFakePlanView {
public:
    // The pointer is not owned; the works must outlive the view.
    FakeView(CTaisakukou* works) : m_pWorks(works) {}
    void RequestPrint(CCase* pCase, int mode) override {
        // The index is read during the call because it is back at -1 once the dialog has closed.
        requests.push_back({pCase, mode, m_pWorks->GetMethod()});
    }
    struct Request {
        CCase* pCase;
        int mode, method;
    };
    std::vector<Request> requests;

private:
    CTaisakukou* m_pWorks;
};

// The fixture method: min, max and step of a parallel water-level change; trial 2 cannot be built.
class WaterDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    QLineEdit* edit[3] = {};
    // Called after each trial's row is added and before its progress report, so a cancel made here
    // is seen by that same report.
    std::function<void()> duringRun;

protected:
    // Inputs and results live in the works' block, not in the dialog, which is why they can be
    // read after it has closed.
    CGroundWaterData& Data() const { return *m_pWorks->GetGroundWaterData(); }
    void BuildForm(QGridLayout* form) override {
        for (int i = 0; i < 3; ++i)
            form->addWidget(edit[i] = new QLineEdit(this), 0, i);
    }
    // All three fields are parsed and the range is checked before anything is stored, so a refused
    // form leaves the block untouched. An empty string means the form is accepted.
    QString ReadForm() override {
        double v[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            v[i] = edit[i]->text().toDouble(&ok);
            if (!ok)
                return QStringLiteral("数値を入力してください。");
        }
        const QString error = CPlanTrialRunner::RangeError(v[0], v[1], v[2]);
        if (error.isEmpty()) {
            Data().m_dMin[0] = v[0];
            Data().m_dMax[0] = v[1];
            Data().m_dStep[0] = v[2];
        }
        return error;
    }
    // Rows are collected in a local array and moved into the block only after the last trial. A
    // cancelled run returns false before that, so the earlier results stay whole.
    bool Calculate(const CPlanTrialRunner::Progress& progress) override {
        const std::vector<double> values =
            CPlanTrialRunner::TrialValues(Data().m_dMin[0], Data().m_dMax[0], Data().m_dStep[0]);
        CRowArray<CWaterChangeResult> rows;
        for (size_t i = 0; i < values.size(); ++i) {
            // The third trial gets a null row instead of being skipped, so later trials keep their
            // index and the row count still equals the number of values.
            if (i == 2)
                rows.Add(nullptr);
            else
                rows.Add(
                    std::make_unique<CWaterChangeResult>(CWaterChangeResult{values[i], 1.0 + values[i]}));
            if (duringRun)
                duringRun();
            // Progress takes the number of trials done, counted from 1, and the total; false means
            // the user has cancelled.
            if (!progress(static_cast<int>(i) + 1, static_cast<int>(values.size())))
                return false;
        }
        Data().m_nMode = 0;
        Data().m_result[0] = std::move(rows);
        return true;
    }
    QStringList Columns() const override { return {QStringLiteral("水位変化量"), QStringLiteral("Fs")}; }
    int RowCount() const override { return Data().m_result[0].GetSize(); }
    // An empty list stands for a null trial: the frame still numbers the row but sets no value
    // cells.
    QStringList Row(int i) const override {
        const CWaterChangeResult* r = Data().m_result[0].GetAt(i);
        if (!r)
            return {};
        return {QString::number(r->m_dChange), QString::number(r->m_dFsN)};
    }
};

// SetUp registers WaterDlg under kMethod and replaces the modal runner. Show then goes the real
// way through ShowDlg, the registered factory and Open into the runner, which notes the works'
// state and plays the test's inDialog.
class PlanMethodDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTaisakukou::SetMethodDialog(kMethod, [this](CTaisakukou& w, const CTaisakukou::SDlgArgs& args) {
            // The factory takes the index from the works, so one dialog class can serve both
            // kMethod and kModeless.
            auto* dlg = new WaterDlg(&w, w.GetMethod(), CPlanMethodDlg::HostOf(args));
            opened = dlg;
            return dlg->Open();
        });
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg& dlg) {
            // The state is noted here because ShowDlg has already reset it when it returns to the
            // test.
            inUse = works.IsUseTaisaku();
            display = works.State().GetDisplay();
            methodDuring = works.GetMethod();
            if (inDialog)
                inDialog(static_cast<WaterDlg&>(dlg));
            return 0;
        });
        works.m_pCurrentCase = &theCase;
    }
    void TearDown() override {
        // Both indexes are cleared, also when a test registered just one, since the table is
        // static and the factory captures the fixture.
        CTaisakukou::SetMethodDialog(kMethod, nullptr);
        CTaisakukou::SetMethodDialog(kModeless, nullptr);
        CPlanMethodDlg::SetModalRunner(previous);
    }
    int Show(int method) {
        EXPECT_TRUE(works.State().Start(method));
        return works.ShowDlg(&view, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    static void Fill(WaterDlg& d, const char* a, const char* b, const char* c) {
        d.edit[0]->setText(QString::fromUtf8(a));
        d.edit[1]->setText(QString::fromUtf8(b));
        d.edit[2]->setText(QString::fromUtf8(c));
    }

    // Whether a dialog is modeless is decided by the method index, not by its class: 10 is
    // modeless and 3 is modal.
    static constexpr int kMethod = 3, kModeless = 10;
    CTaisakukou works;
    CCase theCase;
    // Declared after works and so destroyed before it: a dialog still hanging on the view goes
    // while the works it points to exist.
    FakeView view{&works};
    WaterDlg* opened = nullptr;
    CPlanMethodDlg::ModalRunner previous;
    std::function<void(WaterDlg&)> inDialog;
    bool inUse = false, display = false;
    // Differs from -1, the index when no method is set, so an untouched -2 proves that the runner
    // was not called.
    int methodDuring = -2;
};

TEST_F(PlanMethodDlgTest, ShowDlgOpensExactlyTheRegisteredMethodsAndTheIndexReturnsAfterwards) {
    // The loop includes -1, the idle index, and would also catch a registration left behind by
    // another fixture.
    for (int m = -1; m <= 23; ++m)
        EXPECT_EQ(CTaisakukou::IsMethodAvailable(m), m == kMethod) << m;
    EXPECT_EQ(Show(kMethod), 1);
    EXPECT_TRUE(inUse);
    EXPECT_TRUE(display) << "the view draws the works while the dialog is open";
    EXPECT_EQ(methodDuring, kMethod);
    EXPECT_FALSE(works.IsUseTaisaku());
    EXPECT_EQ(works.GetMethod(), -1);
    EXPECT_FALSE(works.State().GetDisplay());
    // a method without a dialog opens nothing
    EXPECT_EQ(Show(0), 0);
    // Start had already set the index to 0, so ShowDlg has to take it back even though nothing was
    // opened.
    EXPECT_EQ(works.GetMethod(), -1);
    EXPECT_FALSE(works.IsUseTaisaku());
}

TEST_F(PlanMethodDlgTest, CalculationFillsTheGridAndPrintsGoToTheViewWhileTheMethodIsSet) {
    QStringList messages;
    inDialog = [&](WaterDlg& d) {
        QAbstractButton* print = d.Button(CPlanMethodDlg::IDC_PRINT);
        QAbstractButton* word = d.Button(CPlanMethodDlg::IDC_WORD);
        EXPECT_FALSE(print->isEnabled()) << "nothing to print yet";
        EXPECT_FALSE(word->isEnabled());
        // Lives to the end of the lambda, so the texts of the two refusals are copied out before
        // the valid run.
        CMessageBoxRecorder recorder;
        Fill(d, "0", "2", "0"); // a zero step is refused
        d.OnCalc();
        // Here the text itself fails in ReadForm, before the range is looked at.
        Fill(d, "1", "x", "1");
        d.OnCalc();
        messages = recorder.Texts();
        // Neither refusal may reach Calculate: the block and the grid are both still empty.
        EXPECT_EQ(works.GetGroundWaterData()->m_result[0].GetSize(), 0);
        EXPECT_EQ(d.Grid()->rowCount(), 0);

        Fill(d, "0", "2", "0.5");
        d.OnCalc();
        // From 0 to 2 in steps of 0.5 gives 0, 0.5, 1, 1.5 and 2. A failed ASSERT leaves only this
        // lambda, so the checks after Show still run.
        ASSERT_EQ(d.Grid()->rowCount(), 5);
        // The frame puts a column with the trial number before the two from Columns, so the
        // dialog's own columns start at 1.
        EXPECT_EQ(d.Grid()->columnCount(), 3);
        EXPECT_EQ(d.Grid()->horizontalHeaderItem(1)->text(), QStringLiteral("水位変化量"));
        EXPECT_EQ(d.Grid()->item(1, 1)->text(), QStringLiteral("0.5"));
        EXPECT_EQ(d.Grid()->item(2, 0)->text(), QStringLiteral("3")) << "a null trial keeps its number";
        EXPECT_EQ(d.Grid()->item(2, 1), nullptr);
        // The last trial has change 2, and the fixture's Fs is 1 + 2 = 3.
        EXPECT_EQ(d.Grid()->item(4, 2)->text(), QStringLiteral("3"));
        EXPECT_TRUE(print->isEnabled());
        // The buttons are pressed while the dialog is open, so that the requests meet the method
        // index still set.
        print->click();
        word->click();
    };
    Show(kMethod);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], QStringLiteral("刻みには正の値を入力してください。"));
    EXPECT_EQ(messages[1], QStringLiteral("数値を入力してください。"));
    ASSERT_EQ(view.requests.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(view.requests[i].pCase, &theCase);
        // Mode 1 comes from the print button and mode 2 from the Word button, in the order of the
        // clicks.
        EXPECT_EQ(view.requests[i].mode, i + 1);
        EXPECT_EQ(view.requests[i].method, kMethod);
    }
    // the results stay with the block after the dialog
    EXPECT_EQ(works.GetGroundWaterData()->m_result[0].GetSize(), 5);
}

TEST_F(PlanMethodDlgTest, CancelledRunKeepsTheEarlierResults) {
    inDialog = [&](WaterDlg& d) {
        // A complete run over 0 and 1 leaves two rows that the cancelled run must not disturb.
        Fill(d, "0", "1", "1");
        d.OnCalc();
        ASSERT_EQ(d.Grid()->rowCount(), 2);
        int calls = 0;
        // Set after the first run, so calls counts the trials of the second run alone.
        d.duringRun = [&] {
            if (++calls == 3 && d.Progress())
                d.Progress()->cancel(); // the user presses 中止 during the third trial
        };
        // This range would give eleven trials; the cancel in the third stops the run there, so
        // calls ends at 3.
        Fill(d, "0", "10", "1");
        d.OnCalc();
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(d.Grid()->rowCount(), 2);
        // The progress dialog exists only during a run and must be gone after a cancelled one too.
        EXPECT_EQ(d.Progress(), nullptr);
    };
    Show(kMethod);
    EXPECT_EQ(works.GetGroundWaterData()->m_result[0].GetSize(), 2);
}

TEST_F(PlanMethodDlgTest, PointPickingMethodsStayOpenUntilClosed) {
    CTaisakukou::SetMethodDialog(kModeless, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& args) {
        // Open returns at once for a modeless index, so the dialog lives on after ShowDlg and
        // belongs to the view, where findChild finds it.
        return (new WaterDlg(&w, w.GetMethod(), CPlanMethodDlg::HostOf(args)))->Open();
    });
    EXPECT_TRUE(CPlanMethodDlg::IsModeless(kModeless));
    EXPECT_FALSE(CPlanMethodDlg::IsModeless(kMethod));
    EXPECT_EQ(Show(kModeless), 1);
    EXPECT_EQ(methodDuring, -2) << "not run as a modal dialog";
    // Unlike a modal method, the works stay in use and keep their index after ShowDlg has
    // returned.
    EXPECT_TRUE(works.IsUseTaisaku());
    EXPECT_EQ(works.GetMethod(), kModeless);
    auto* dlg = view.findChild<WaterDlg*>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    // the frame closes the modeless dialogs (case activation, UWM_CLOSE_TAISAKU_DIALOGS)
    works.CloseAllModelessDialog();
    EXPECT_FALSE(works.IsUseTaisaku());
    EXPECT_EQ(works.GetMethod(), -1);
    EXPECT_FALSE(dlg->isVisible());
    // Closing hides the dialog and leaves its deletion to a posted event. No event loop runs in
    // the test, so the deletion is sent by hand; otherwise findChild would still find the old
    // dialog here and in the second round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChild<WaterDlg*>(), nullptr);

    // closed by its own button
    Show(kModeless);
    dlg = view.findChild<WaterDlg*>();
    ASSERT_NE(dlg, nullptr);
    // The dialog's own button must release the method just as CloseAllModelessDialog does.
    dlg->Button(CPlanMethodDlg::IDC_CLOSE)->click();
    EXPECT_EQ(works.GetMethod(), -1);
    EXPECT_FALSE(works.IsUseTaisaku());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
