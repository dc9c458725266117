// The dialogs of soil removal, counterweight fill and the road, reached through ShowDlg with a real
// case: the refusal of calculation kind 3, runs into the grids, a refused form that leaves the block
// as it was, the fill material from the geology table and the trial shown in the view.
#include "SlopeWorksDlgs.h"

#include "PlanSlopeWorks.h"
#include "ReservoirSite.h"
#include "StratumProp.h"
#include "Taisakukou.h"

#include "FakePlanView.h"
#include "MessageBox.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// The runner set in SetUp counts the modal dialogs opened and plays inDialog on each. Show passes
// the site's shapes and a geology table with a single soil, from which the fill can take its
// material.
class SlopeWorksDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSlopeWorksDialogs();
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg& dlg) {
            ++opened;
            if (inDialog)
                inDialog(dlg);
            return 0;
        });
        // A calculation kind that the fill and the road accept; the refusal test sets 3 over it
        // before calling Show.
        site.cs.m_nCalcKind = 4;
        works.m_pCurrentCase = &site.cs;
        CGeologyArray::Entry e;
        e.m_strName = QStringLiteral("砂質土");
        // These values come back in the fill test: 30 in the form's field and 18 in the block.
        e.m_dGammaT = 18, e.m_dGammaSat = 19, e.m_dFai = 30, e.m_dC = 2;
        geology.Add(e);
    }
    void TearDown() override {
        for (int m : {0, 1, 2})
            CTaisakukou::SetMethodDialog(m, nullptr);
        CPlanMethodDlg::SetModalRunner(previous);
    }
    int Show(int method) {
        EXPECT_TRUE(works.State().Start(method));
        // The geology table is the fourth argument; the remaining ones are not needed by these
        // three dialogs.
        return works.ShowDlg(&view, site.list.get(), nullptr, &geology, nullptr, nullptr, nullptr);
    }
    // Writes from the first field on, in order. Fields beyond the list keep their text, and the
    // list must not be longer than the array of fields.
    static void Fill(QLineEdit* const* edits, std::initializer_list<const char*> values) {
        int i = 0;
        for (const char* v : values)
            edits[i++]->setText(QString::fromUtf8(v));
    }

    ReservoirSite site;
    CTaisakukou works;
    CFakePlanView view;
    CGeologyArray geology;
    int opened = 0;
    std::function<void(CPlanMethodDlg&)> inDialog;
    CPlanMethodDlg::ModalRunner previous;
};

// The refusal comes before a dialog is opened: ShowDlg returns 0, shows one message and takes the
// method index back. The untouched counter confirms it, and soil removal then opens under the same
// kind.
TEST_F(SlopeWorksDlgTest, KindThreeRefusesTheFillAndTheRoad) {
    site.cs.m_nCalcKind = 3;
    for (int m : {1, 2}) {
        CMessageBoxRecorder recorder;
        EXPECT_EQ(Show(m), 0) << m;
        EXPECT_EQ(recorder.Texts(), QStringList{CPlanSlopeWorks::KindRefusal(m)});
        EXPECT_EQ(works.GetMethod(), -1);
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Show(0), 1) << "soil removal is not refused";
    EXPECT_EQ(opened, 1);
}

TEST_F(SlopeWorksDlgTest, SoilRemovalRunsAndShowsTheChosenTrial) {
    inDialog = [this](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CSlopeWorksDlg&>(dlg);
        d.m_pMode->setCurrentIndex(0);
        d.m_pFix->setCurrentIndex(0);
        // n, H, berm width, berm gradient, width, height, X, Y, min, max, step
        Fill(d.m_pEdit, {"1", "3", "1", "0", "", "", "62", "35", "30", "34", "0"});
        {
            CMessageBoxRecorder recorder;
            // A full copy taken before the refused run shows that none of the form's other, valid
            // entries slipped into the block.
            const CHaidoData before = *works.GetHaidoData();
            d.OnCalc();
            EXPECT_EQ(recorder.Texts().size(), 1) << "a step of 0 is refused";
            EXPECT_TRUE(*works.GetHaidoData() == before);
            EXPECT_EQ(d.Grid()->rowCount(), 0);
        }
        // Field 10 is the step. From 30 to 34 in steps of 1 gives the trials 30, 31, 32, 33 and
        // 34.
        d.m_pEdit[10]->setText(QStringLiteral("1"));
        d.OnCalc();
        ASSERT_EQ(d.Grid()->rowCount(), 5);
        EXPECT_EQ(d.Grid()->item(0, 1)->text(), QStringLiteral("30.000"));
        EXPECT_EQ(works.GetHaidoData()->m_pCase, &site.cs);
        // Checks that the first trial was really built: a row in the grid alone does not prove it,
        // since a null trial has one too.
        ASSERT_TRUE(works.GetHaidoData()->GetResult(0).GetAt(0));
        // Choosing a row puts its trial into the view; row 2 is the one at 32.
        d.Grid()->setCurrentCell(2, 0);
        ASSERT_FALSE(works.GetPreviewGround().empty());
        // the shown ground runs along the base at 32
        bool base = false;
        // Looks for a point strictly between x = 45 and 59 whose height is 32; the small tolerance
        // only absorbs rounding.
        for (const QPointF& p : works.GetPreviewGround())
            base = base || (p.x() > 45 && p.x() < 59 && std::abs(p.y() - 32) < 1e-9);
        EXPECT_TRUE(base);
    };
    EXPECT_EQ(Show(0), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(works.GetPreviewGround().empty()) << "closing the dialog clears the trial";
    EXPECT_EQ(works.GetMethod(), -1);
}

TEST_F(SlopeWorksDlgTest, FillTakesItsMaterialFromTheGeologyTable) {
    inDialog = [this](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CSlopeWorksDlg&>(dlg);
        // The fields have the same order as for soil removal: 26 to 28 in steps of 1 gives three
        // trials.
        Fill(d.m_pEdit, {"1.5", "2", "1", "0", "", "", "21", "25", "26", "28", "1"});
        // The table's only soil stands at index 1, not 0. Choosing it fills the material fields,
        // and field 2 shows its friction angle of 30.
        d.m_fill.m_pMaterial->setCurrentIndex(1);
        EXPECT_EQ(d.m_fill.m_pEdit[2]->text(), QStringLiteral("30"));
        d.m_fill.m_pToe->setCurrentIndex(2); // 45 - phi/2 of the fill
        d.OnCalc();
        ASSERT_EQ(d.Grid()->rowCount(), 3);
        const CMoridoData& m = *works.GetMoridoData();
        EXPECT_EQ(m.m_material.m_dGammaT, 18.0);
        EXPECT_EQ(m.m_material.m_strSoilName, QStringLiteral("砂質土"));
        EXPECT_EQ(m.m_nToeMethod, 2);
        // The trials are checked for null first because the comparison below dereferences two of
        // them.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m.GetResult(0).GetAt(i)) << i;
        // The trial at 28 must give a higher Fs than the one at 26.
        EXPECT_GT(m.GetResult(0).GetAt(2)->m_dFsN, m.GetResult(0).GetAt(0)->m_dFsN);
        d.Grid()->setCurrentCell(1, 0);
        EXPECT_FALSE(works.GetPreviewGround().empty());
    };
    EXPECT_EQ(Show(1), 1);
}

TEST_F(SlopeWorksDlgTest, RoadRunsItsCentrePositions) {
    // Set before the dialog opens, so that the form is filled from it. Both 1 and 2 appear as the
    // same downward choice, and the test watches that a stage nobody edits keeps its 2 and does
    // not come back as 1.
    works.GetKiriMoriData()->m_stage[6].m_nDirection = 2; // downward, as an older file may hold it
    inDialog = [this](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CKiriMoriDlg&>(dlg);
        EXPECT_EQ(qobject_cast<QComboBox*>(d.m_pStages->cellWidget(6, 5))->currentText(),
                  QStringLiteral("下方向"));
        d.m_pMode->setCurrentIndex(0);
        const struct {
            int row;
            // The first five texts go into ordinary cells, the sixth into the direction's combo
            // box.
            const char* cells[6];
        } stages[] = {{0, {"1.5", "10", "", "", "", "下方向"}}, {3, {"1", "10", "", "", "", "上方向"}}};
        for (const auto& s : stages) {
            // The loop stops at 5 because column 5 holds a widget, which is reached through
            // cellWidget.
            for (int c = 0; c < 5; ++c)
                d.m_pStages->item(s.row, c)->setText(QString::fromUtf8(s.cells[c]));
            // the direction is a choice of the two, not a text
            auto* direction = qobject_cast<QComboBox*>(d.m_pStages->cellWidget(s.row, 5));
            ASSERT_TRUE(direction);
            ASSERT_EQ(direction->count(), 2);
            // On a combo box that cannot be edited, setCurrentText does nothing when the text is
            // not in the list, so the next line checks that the choice took effect.
            direction->setCurrentText(QString::fromUtf8(s.cells[5]));
            ASSERT_EQ(direction->currentText(), QString::fromUtf8(s.cells[5]));
        }
        // The last three values are the range of centres: 38 to 42 in steps of 1 gives five
        // trials, with 40 at index 2.
        Fill(d.m_pEdit, {"3", "0.02", "3", "0.02", "30", "38", "42", "1"});
        // The fill's material is typed in directly this time, without a choice from the geology
        // table.
        Fill(d.m_fill.m_pEdit, {"19", "19", "30", "5"});
        d.OnCalc();
        ASSERT_EQ(d.Grid()->rowCount(), 5);
        const CKiriMoriData& k = *works.GetKiriMoriData();
        // A downward choice made in the form is stored as 1 and an upward one as 0.
        EXPECT_EQ(k.m_stage[0].m_nDirection, 1);
        EXPECT_EQ(k.m_stage[3].m_nDirection, 0);
        EXPECT_EQ(k.m_stage[6].m_nDirection, 2) << "a downward value of the file left as it was";
        // A cell left empty reaches the block as INT_MIN, so it stays distinct from an entered 0.
        EXPECT_EQ(k.m_stage[0].m_nRepeat, INT_MIN);
        ASSERT_TRUE(k.m_mode[0].m_result.GetAt(2));
        EXPECT_EQ(k.m_mode[0].m_result.GetAt(2)->m_dCentreX, 40.0);
        // At this centre the road both cuts into the slope and needs fill, so both volumes must be
        // positive.
        EXPECT_GT(k.m_mode[0].m_result.GetAt(2)->m_dFillVolume, 0.0);
        EXPECT_GT(k.m_mode[0].m_result.GetAt(2)->m_dCutVolume, 0.0);
    };
    EXPECT_EQ(Show(2), 1);
}

} // namespace
