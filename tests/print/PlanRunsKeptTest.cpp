// Planning runs and inputs kept with the site through the frame: the Newmark run (its wave, polarity and
// time history, shown again with Ky and the final displacement), the residential-land centre inputs and
// the layout-area anchors' distances survive a save and a reopen of the site.
#include "../app/SiteFrameFixture.h"

#include "Anchor.h"
#include "CalcCommands.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "NewmarkDialog.h"
#include "PlanMethodCommands.h"
#include "Site.h"
#include "Taisakukou.h"
#include "TakuchiDlg.h"
#include "WaterKickUpDlgs.h"
#include "resource.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// The Newmark and residential-land tests run a planning dialog on the active case, save, close and
// reopen the site, then run the dialog again and compare what it shows with the first run. The
// fixture's modal runner hands each such dialog to inDialog, so a test sets that callback first
// and then executes the frame command. Results leave the callback through captured locals and are
// checked after the command returns. The area-anchor test instead finds its open dialog among the
// visible windows and compares the anchors in the site data.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class PlanRunsKeptTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPlanMethodCommands();
        InstallCalcCommands();
        path = dir.filePath(QStringLiteral("kept.dw7"));
        // The tests save over the file they opened, so they work on a copy in a temporary folder
        // and leave the sample as the other tests expect it.
        ASSERT_TRUE(QFile::copy(kSample, path));
        // QFile::copy carries the source's permissions over, so a read-only sample would give a
        // copy that cannot be saved.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(OpenSitePath(path));
        // The runner takes the place of the modal loop: it calls the current inDialog, if one is
        // set, and returns 0. It captures the fixture, so it must be replaced before the fixture
        // goes away; the runner found here is kept for that.
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg& dlg) {
            if (inDialog)
                inDialog(dlg);
            return 0;
        });
    }
    void TearDown() override {
        CPlanMethodDlg::SetModalRunner(previous);
        SiteFrameFixture::TearDown();
    }
    // Saves the site through the site commands, closes it and opens it again; the active view.
    CDVKwinView* SaveAndReopen() {
        // These are EXPECT checks because an ASSERT cannot be used in a function that returns a
        // value. The steps therefore go on after a failure, and the caller must test the returned
        // view for null and use it in place of the view it held before closing.
        EXPECT_TRUE(site->OnFileSave());
        frame->CloseAllCases();
        EXPECT_TRUE(OpenSitePath(path));
        return frame->GetActiveCaseView();
    }
    // Finds a dialog that is still open after its command has returned and so cannot be reached
    // through inDialog. Returns the first visible top-level widget of the type, or null.
    template <typename T> static T* Shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<T*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    // A table cell that was never filled has no item, so it reads as an empty string here instead
    // of dereferencing null.
    static QString Cell(QTableWidget* t, int r, int c) {
        return t->item(r, c) ? t->item(r, c)->text() : QString();
    }

    QTemporaryDir dir;
    QString path;
    CPlanMethodDlg::ModalRunner previous;
    std::function<void(CPlanMethodDlg&)> inDialog;
};

TEST_F(PlanRunsKeptTest, NewmarkRunIsShownAgainAfterReopening) {
    // a pulse strong enough to move the mass on the sample's slip: 1200 gal for 0.5 s
    QString text = QStringLiteral("time,acc\n");
    // Gives 201 samples from 0.00 to 2.00 s: i = 0 to 49 (0.00 to 0.49 s) carry 1200, the rest 0.
    // The sample count is checked again after the reopen.
    for (int i = 0; i <= 200; ++i)
        text += QStringLiteral("%1,%2\n").arg(i * 0.01, 0, 'f', 2).arg(i < 50 ? 1200.0 : 0.0);
    const QString wave = dir.filePath(QStringLiteral("pulse.csv"));
    QFile f(wave);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    // Closing flushes the text to disk before the dialog reads the file by its path.
    f.close();

    CMessageBoxRecorder boxes;
    int rows = 0;
    QString summary, cell;
    // An ASSERT in this callback leaves the callback only, not the test. If the wave fails to
    // load, rows stays 0 and the row check after the command ends the test.
    inDialog = [&](CPlanMethodDlg& base) {
        auto& dlg = static_cast<CNewmarkDialog&>(base);
        ASSERT_TRUE(dlg.LoadWave(wave));
        dlg.m_pResidual->setChecked(true);
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        rows = dlg.Grid()->rowCount();
        summary = dlg.m_pSummary->text();
        cell = Cell(dlg.Grid(), rows - 1, 6); // the row number, then the columns
    };
    ASSERT_TRUE(frame->ExecuteCommand(ID_CALC_NEWMARK));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    ASSERT_GT(rows, 1);
    // The run is copied into an object of its own, since the block belongs to the view that
    // SaveAndReopen closes.
    const CNewmark written = [&] {
        CNewmark copy;
        copy.CopyData(*frame->GetActiveCaseView()->GetTaisakukou()->GetNewmarkBlock());
        return copy;
    }();
    // With a final displacement of zero, the later comparisons could also pass for a run that
    // never moved.
    ASSERT_GT(written.GetFinalResult()->GetRot(), 0.0) << "the pulse moves the mass";
    EXPECT_TRUE(summary.contains(QStringLiteral("Ky"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(cell))
        << "the final δ as the grid shows it: " << summary.toStdString() << " / " << cell.toStdString();

    CDVKwinView* view = SaveAndReopen();
    ASSERT_TRUE(view);
    // The reopened block is compared before the dialog runs, because the second calculation works
    // on this case's data again.
    const CNewmark& back = *view->GetTaisakukou()->GetNewmarkBlock();
    EXPECT_TRUE(back.IsSameData(written));
    EXPECT_EQ(back.m_pCase, view->GetCase()) << "the run belongs to its case again";
    QString waveShown, summaryShown, cellShown;
    int rowsShown = -1;
    size_t samples = 0;
    bool residual = false;
    inDialog = [&](CPlanMethodDlg& base) {
        auto& dlg = static_cast<CNewmarkDialog&>(base);
        // Everything is read before the calculation button is clicked, so the values are those
        // restored from the file and not those of a fresh run.
        rowsShown = dlg.Grid()->rowCount();
        waveShown = dlg.m_pWaveFile->text();
        summaryShown = dlg.m_pSummary->text();
        cellShown = Cell(dlg.Grid(), rowsShown - 1, 6);
        samples = dlg.Wave().aTime.size();
        residual = dlg.m_pResidual->isChecked();
        // the kept wave runs again as it did
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
    };
    ASSERT_TRUE(frame->ExecuteCommand(ID_CALC_NEWMARK));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(rowsShown, rows);
    // LoadWave was given the full path, but the dialog shows the bare file name.
    EXPECT_EQ(waveShown, QStringLiteral("pulse.csv"));
    EXPECT_EQ(samples, 201u);
    EXPECT_TRUE(residual);
    EXPECT_EQ(summaryShown, summary);
    EXPECT_EQ(cellShown, cell);
    // By now the second calculation has run, so this shows that the restored wave and inputs lead
    // to exactly the same displacement.
    EXPECT_EQ(view->GetTaisakukou()->GetNewmarkBlock()->GetFinalResult()->GetRot(),
              written.GetFinalResult()->GetRot());
}

TEST_F(PlanRunsKeptTest, ResidentialCentreInputsAreKept) {
    CMessageBoxRecorder boxes;
    inDialog = [&](CPlanMethodDlg& base) {
        auto& dlg = static_cast<CTakuchiDlg&>(base);
        dlg.m_pKh->setText(QStringLiteral("0.25"));
        // Read as start, end and step, 20 to 40 by 10 gives 20, 30, 40 and 45 to 55 by 5 gives 45,
        // 50, 55, hence the nine result rows expected below.
        const char* grid[] = {"20", "40", "10", "45", "55", "5"};
        for (int i = 0; i < 6; ++i)
            dlg.m_pGrid[i]->setText(QString::fromLatin1(grid[i]));
        // The table takes ownership of the items set here.
        dlg.m_pPoints->setItem(0, 0, new QTableWidgetItem(QStringLiteral("30")));
        dlg.m_pPoints->setItem(0, 1, new QTableWidgetItem(QStringLiteral("50")));
        dlg.m_pPoints->setItem(1, 0, new QTableWidgetItem(QStringLiteral("35.5")));
        dlg.m_pPoints->setItem(1, 1, new QTableWidgetItem(QStringLiteral("52")));
        dlg.m_pMode->setCurrentIndex(1);
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        EXPECT_EQ(dlg.Grid()->rowCount(), 9) << "the 3 × 3 grid";
    };
    ASSERT_TRUE(frame->ExecuteCommand(ID_CALC_TAKUCHI));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();

    CDVKwinView* view = SaveAndReopen();
    ASSERT_TRUE(view);
    // Starts at a value no selected entry has, so a dialog that never opened cannot pass.
    int mode = -1;
    QStringList grid, points;
    inDialog = [&](CPlanMethodDlg& base) {
        auto& dlg = static_cast<CTakuchiDlg&>(base);
        mode = dlg.m_pMode->currentIndex();
        for (QLineEdit* e : dlg.m_pGrid)
            grid << e->text();
        for (int r = 0; r < 2; ++r)
            points << Cell(dlg.m_pPoints, r, 0) << Cell(dlg.m_pPoints, r, 1);
    };
    ASSERT_TRUE(frame->ExecuteCommand(ID_CALC_TAKUCHI));
    EXPECT_EQ(mode, 1);
    // Inputs are compared as text, so a number that came back in another format, such as 20.0 for
    // 20, would fail.
    EXPECT_EQ(grid, QString::fromLatin1("20 40 10 45 55 5").split(u' '));
    EXPECT_EQ(points, QString::fromLatin1("30 50 35.5 52").split(u' '));
}

TEST_F(PlanRunsKeptTest, AreaAnchorsKeepTheirDistanceAndSpacing) {
    CDVKwinView* view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(frame->ExecuteCommand(ID_ANCHOR_ORDER));
    CAnchorWorksDlg* dlg = Shown<CAnchorWorksDlg>();
    ASSERT_TRUE(dlg);
    const char* form[] = {"1.2", "2.0", "5.0", "1.0"};
    for (int i = 0; i < 4; ++i)
        dlg->m_pEdit[i]->setText(QString::fromLatin1(form[i]));
    // an area on the slope face: anchors every 3 m from 1 m below its upper end
    const char* area[] = {"26", "", "47", "", "0", "", "3", "1", "20", "8"};
    // Empty strings mark columns to leave alone; their cells get no item.
    for (int c = 0; c < 10; ++c)
        if (*area[c])
            dlg->m_pAreas->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(area[c])));
    dlg->OnCalc();
    // the command asked first (answered with OK); the calculation says nothing
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral(
                  "現在選択のケースを施工後地形として、安定度照査を行います。\nよろしいですか？")})
        << boxes.Texts().join(u'|').toStdString();
    dlg->OnClose();
    // Copied by value, because the reopen replaces the view whose data holds these anchors.
    const std::vector<CAnchor> made = view->GetTaisakukou()->GetAnchorData(12)->m_aAnchor;
    // Three anchors give at least two gaps, so the spacing is tested beyond the first pair.
    ASSERT_GE(made.size(), 3u);

    view = SaveAndReopen();
    ASSERT_TRUE(view);
    const std::vector<CAnchor>& back = view->GetTaisakukou()->GetAnchorData(12)->m_aAnchor;
    ASSERT_EQ(back.size(), made.size());
    for (size_t k = 0; k < back.size(); ++k) {
        SCOPED_TRACE(k);
        // With the 1 m offset and 3 m spacing typed above, the distances run 1, 4, 7 m and so on.
        EXPECT_NEAR(back[k].m_dHanare, 1.0 + 3.0 * k, 1e-9);
        // The first anchor has none above it to measure from, so its spacing must come back as
        // DVK_NODATA and not as 0 or 3.
        if (k == 0)
            EXPECT_EQ(back[k].m_dTate, DVK_NODATA);
        else
            EXPECT_NEAR(back[k].m_dTate, 3.0, 1e-9);
        EXPECT_TRUE(back[k] == made[k]);
    }
}

} // namespace
