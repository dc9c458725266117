// The embankment check list through its dialog: the frame's command with the snapshot compare, the
// answer clicks, the condition and earthquake pages' locks, the site page, the registered-text
// editor and the opening size of every page.
#include "Site.h"
#include "ChecklistCommands.h"
#include "KentouSheets.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"
#include "MoridokouKentouDlg.h"
#include "MoridokouKentouEditComboitemDlg.h"
#include "SpreadSheet7.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTextBrowser>

#include <gtest/gtest.h>

namespace {
const QColor kWhite(255, 255, 255), kGrey(220, 220, 220), kNotChosen(180, 180, 180);

void ClickCell(CSpreadSheet7* grid, int col, int row) {
    QTableWidget* v = grid->View();
    const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

// Picks a choice of a combo cell as the user does.
void PickChoice(CSpreadSheet7* grid, int col, int row, int index) {
    QTableWidget* v = grid->View();
    const QModelIndex mi = v->model()->index(row - 1, col - 1);
    v->setCurrentIndex(mi);
    v->edit(mi);
    auto* combo = v->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    v->closePersistentEditor(v->itemFromIndex(mi));
    QApplication::processEvents();
}

struct Opened {
    CMoridokouCheckDataSet set;
    CMoridokouKentouDlg dlg;
    Opened() {
        dlg.SetDataSet(&set);
        dlg.OnInitDialog();
        dlg.show();
        QApplication::processEvents();
    }
    ~Opened() { dlg.hide(); }
    template <class T> T* Page(int i) { return dynamic_cast<T*>(dlg.GetPage(i)); }
};
} // namespace

TEST(ChecklistCommand, EditsTheSiteSetInPlaceAndMarksTheSiteModifiedOnlyWhenItDiffers) {
    CMessageBoxRecorder messages;
    auto set = std::make_unique<CMoridokouCheckDataSet>();
    CLentSite lent(nullptr, nullptr, set.get());
    CMainFrame frame(*lent);
    ASSERT_EQ(frame.OnCreate(), 0);
    int modified = 0;
    CMainFrame::AppLink link;
    link.setSiteModified = [&modified](bool on) { modified += on ? 1 : 0; };
    frame.SetAppLink(link);
    EXPECT_FALSE(frame.CommandState(ID_MORIDO_CHECKLIST).m_bEnabled);
    InstallChecklistCommands(&frame);
    ASSERT_TRUE(frame.CommandState(ID_MORIDO_CHECKLIST).m_bEnabled);

    // First run: the dialog opens on the site page; the user answers the first question with its
    // third answer and closes with "閉じる".
    QString openedOn, reference;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CMoridokouKentouDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        openedOn = QString::number(dlg->GetPageIndex());
        reference = dlg->ReferenceFile();
        EXPECT_TRUE(dlg->GetButton(5)->IsSelected());
        // the pane shows the page itself (its heading), not the name of a page it could not find
        EXPECT_TRUE(dlg->ReferencePane()->toPlainText().startsWith(QStringLiteral("現場の設定")))
            << dlg->ReferencePane()->toPlainText().toStdString();
        QTest::mouseClick(dlg->GetButton(0), Qt::LeftButton);
        EXPECT_EQ(dlg->ReferenceFile(), QStringLiteral("md1.htm"));
        EXPECT_TRUE(dlg->ReferencePane()->toPlainText().startsWith(QStringLiteral("重要度の判定と要求性能")))
            << dlg->ReferencePane()->toPlainText().toStdString();
        ClickCell(dlg->GetPage(0)->m_pItemGrid, 4, 2);
        QTest::mouseClick(dlg->m_pClose, Qt::LeftButton);
    });
    ASSERT_TRUE(frame.ExecuteCommand(ID_MORIDO_CHECKLIST));
    EXPECT_EQ(openedOn, QStringLiteral("5"));
    EXPECT_EQ(reference, QStringLiteral("md6.htm"));
    EXPECT_EQ(set->GetAt(0)->m_nAnswer, 2);
    EXPECT_EQ(set->GetSaiyou(), 1); // an unknown road class counts as importance 1
    EXPECT_EQ(modified, 1);

    // Second run: opened and closed with Esc, nothing changed, the site stays as it is; a site name
    // typed but not stored is lost with Esc.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CMoridokouKentouDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        static_cast<CMoridokouKentouSheetGenba*>(dlg->GetPage(5))
            ->m_pSiteGrid->SetText(2, 2, QStringLiteral("現場A"));
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    ASSERT_TRUE(frame.ExecuteCommand(ID_MORIDO_CHECKLIST));
    EXPECT_TRUE(set->m_f.strSiteName.isEmpty());
    EXPECT_EQ(modified, 1);
}

TEST(ChecklistPages, SelectAnswerTakesOnlyClicksOnTheAnswersOfThePagesItems) {
    struct Case {
        int col, row;
        int item, answer; // item -1: nothing changes
    };
    // Page 1 holds items 5-7 in rows 2-4; row 5 would be the first item of page 2. Every item starts
    // on its second answer, so a click that leaks shows.
    const Case cases[] = {{2, 2, 5, 0},  {4, 4, 7, 2},  {3, 3, 6, 1},  {4, 5, -1, 0},
                          {1, 2, -1, 0}, {5, 2, -1, 0}, {2, 1, -1, 0}, {0, 2, -1, 0}};
    for (const Case& c : cases) {
        Opened o;
        for (int i = 0; i < o.set.GetSize(); ++i)
            o.set.GetAt(i)->m_nAnswer = 1;
        CKentouSheetBase* page = o.dlg.GetPage(1);
        o.dlg.ShowPage(1);
        page->SelectAnswer(page->m_pItemGrid, c.col, c.row);
        for (int i = 0; i < o.set.GetSize(); ++i)
            EXPECT_EQ(o.set.GetAt(i)->m_nAnswer, i == c.item ? c.answer : 1)
                << c.col << "," << c.row << " item " << i;
        if (c.item >= 0) {
            const int row = c.item - 5 + 2;
            for (int col = 2; col <= 4; ++col)
                EXPECT_EQ(page->m_pItemGrid->GetBackColor(col, row),
                          col - 2 == c.answer ? kWhite : kNotChosen);
        }
    }
}

TEST(ChecklistPages, ConditionCellsOpenOnlyWhenTheCheckIsPerformed) {
    Opened o;
    o.dlg.ShowPage(2); // deformation
    auto* page = o.Page<CKentouConditionSheet>(2);
    ASSERT_NE(page, nullptr);
    CSpreadSheet7* cond = page->m_pCondGrid;
    // No importance adopted: not judged, everything grey and locked, the radios disabled.
    EXPECT_EQ(page->m_pJudgeGrid->GetChoiceIndex(1, 2), 0);
    EXPECT_TRUE(cond->GetLock(2, 3));
    EXPECT_EQ(cond->GetBackColor(3, 4), kGrey);
    EXPECT_FALSE(page->m_pScope[0]->isEnabled());
    EXPECT_TRUE(page->m_pJudgeGrid->GetLock(1, 2));
    // Answering "行わない" to the second question calls for the check.
    ClickCell(page->m_pItemGrid, 3, 3);
    EXPECT_EQ(o.set.HenkeiHantei(), 2);
    EXPECT_EQ(page->m_pJudgeGrid->GetChoiceIndex(1, 2), 2);
    EXPECT_FALSE(cond->GetLock(2, 3));
    EXPECT_EQ(cond->GetBackColor(3, 6), kWhite);
    EXPECT_TRUE(page->m_pScope[0]->isEnabled());
    // Settlement only: the lateral-displacement row stays closed until the scope includes it.
    EXPECT_TRUE(cond->GetLock(2, 5));
    QTest::mouseClick(page->m_pScope[1], Qt::LeftButton, {}, QPoint(5, page->m_pScope[1]->height() / 2));
    EXPECT_EQ(o.set.m_f.nHenkeiScope, 1);
    EXPECT_FALSE(cond->GetLock(2, 5));
    // A typed condition survives the refresh of the next answer.
    cond->SetText(2, 4, QStringLiteral("10cm"));
    ClickCell(page->m_pItemGrid, 2, 2);
    EXPECT_EQ(o.set.m_f.strSettleLong, QStringLiteral("10cm"));
    EXPECT_EQ(cond->GetText(2, 4), QStringLiteral("10cm"));
    // Judging by hand: the pick stands.
    QTest::mouseClick(page->m_pCheck, Qt::LeftButton);
    EXPECT_FALSE(page->m_pJudgeGrid->GetLock(1, 2));
    PickChoice(page->m_pJudgeGrid, 1, 2, 1);
    EXPECT_EQ(o.set.m_f.nHenkeiChoice, 1);
    EXPECT_EQ(o.set.HenkeiHantei(), 1);
    EXPECT_TRUE(cond->GetLock(2, 3));
    EXPECT_FALSE(page->m_pScope[0]->isEnabled());
    // The category cells offer the registered texts.
    EXPECT_EQ(cond->GetChoices(2, 3), o.set.m_aRegistered[2]);
}

TEST(ChecklistPages, EarthquakeAnswersSetBothLevelsAndTheRadiosChooseTheRows) {
    Opened o;
    o.set.SetSaiyou(2);
    o.dlg.ShowPage(4);
    auto* page = o.Page<CMoridokouKentouSheet5>(4);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_pJudgeGrid->GetChoices(1, 2).size(), 3);
    // Answer "該当しない" everywhere but drainage "行わない": both levels are checked.
    for (int row = 2; row <= 7; ++row)
        ClickCell(page->m_pItemGrid, 3, row);
    EXPECT_EQ(o.set.m_f.nQuakeHantei[0], 2);
    ClickCell(page->m_pItemGrid, 3, 8);
    EXPECT_EQ(o.set.m_f.nQuakeHantei[0], 1);
    EXPECT_EQ(o.set.m_f.nQuakeHantei[1], 1);
    EXPECT_EQ(page->m_pJudgeGrid->GetChoiceIndex(2, 2), 1);
    // Level 1 by safety factor (rows 4 and 6), level 2 by deformation (rows 5 and 7).
    QTest::mouseClick(page->m_pMode[0][0], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(page->m_pMode[1][1], Qt::LeftButton, {}, QPoint(5, 5));
    CSpreadSheet7* cond = page->m_pCondGrid;
    EXPECT_FALSE(cond->GetLock(2, 4));
    EXPECT_TRUE(cond->GetLock(2, 5));
    EXPECT_TRUE(cond->GetLock(3, 4));
    EXPECT_FALSE(cond->GetLock(3, 7));
    EXPECT_TRUE(page->m_pGroup[1]->isEnabled());
    // Drainage done again: no answer calls for a check, both columns close.
    ClickCell(page->m_pItemGrid, 2, 8);
    EXPECT_EQ(o.set.m_f.nQuakeHantei[0], 2);
    EXPECT_TRUE(cond->GetLock(2, 3));
    EXPECT_EQ(cond->GetBackColor(3, 4), kGrey);
    EXPECT_FALSE(page->m_pGroup[0]->isEnabled());
    EXPECT_FALSE(page->m_pMode[1][0]->isEnabled());
    // Modes and judgements are kept in the set when the page is stored.
    o.dlg.ShowPage(5);
    EXPECT_EQ(o.set.m_f.nQuakeMode[0], 0);
    EXPECT_EQ(o.set.m_f.nQuakeMode[1], 1);
}

TEST(ChecklistPages, ImportanceMarkFollowsTheAdoptedImportanceAndSiteTextsAreStoredOnSwitching) {
    Opened o;
    auto* site = o.Page<CMoridokouKentouSheetGenba>(5);
    site->m_pSiteGrid->SetText(2, 2, QStringLiteral("現場A"));
    site->m_pSiteGrid->SetText(2, 4, QString());
    o.dlg.ShowPage(0);
    EXPECT_EQ(o.set.m_f.strSiteName, QStringLiteral("現場A"));
    auto* page = o.Page<CMoridokouKentouSheet1>(0);
    EXPECT_EQ(page->m_pJudgeGrid->GetChoiceIndex(1, 2), 0);
    EXPECT_TRUE(page->m_pCondGrid->GetText(6, 3).isEmpty() && page->m_pCondGrid->GetText(6, 4).isEmpty());
    EXPECT_TRUE(page->m_pJudgeGrid->GetLock(1, 2));
    ClickCell(page->m_pItemGrid, 3, 2); // "その他の道路": importance 2 with the other answers
    for (int row = 3; row <= 6; ++row)
        ClickCell(page->m_pItemGrid, 3, row);
    EXPECT_EQ(o.set.GetSaiyou(), 2);
    EXPECT_EQ(page->m_pCondGrid->GetText(6, 4), QStringLiteral("○"));
    EXPECT_TRUE(page->m_pCondGrid->GetText(6, 3).isEmpty());
    // By hand: the choice cell opens and the pick moves the mark.
    QTest::mouseClick(page->m_pCheck, Qt::LeftButton);
    EXPECT_FALSE(page->m_pJudgeGrid->GetLock(1, 2));
    PickChoice(page->m_pJudgeGrid, 1, 2, 1);
    EXPECT_EQ(o.set.GetSaiyou(), 1);
    EXPECT_EQ(page->m_pCondGrid->GetText(6, 3), QStringLiteral("○"));
    EXPECT_EQ(o.set.m_f.strPerformance[3], QStringLiteral("性能２"));
    // Unticking greys the cell again and the answers decide once more.
    QTest::mouseClick(page->m_pCheck, Qt::LeftButton);
    EXPECT_TRUE(page->m_pJudgeGrid->GetLock(1, 2));
    EXPECT_EQ(o.set.GetSaiyou(), 2);
}

TEST(ChecklistPages, EveryGridColumnIsInViewAtTheOpeningSize) {
    Opened o;
    const QSize opening = o.dlg.size();
    for (int index = 0; index < CMoridokouKentouDlg::kPages; ++index) {
        o.dlg.ShowPage(index);
        QApplication::processEvents();
        const QImage shot = o.dlg.grab().toImage();
        ASSERT_EQ(shot.size(), opening * o.dlg.devicePixelRatio());
        CKentouSheetBase* page = o.dlg.GetPage(index);
        const QRect pageRect = page->geometry();
        EXPECT_TRUE(o.dlg.rect().contains(pageRect)) << index;
        const auto grids = page->findChildren<CSpreadSheet7*>();
        ASSERT_FALSE(grids.isEmpty());
        for (CSpreadSheet7* grid : grids) {
            QTableWidget* v = grid->View();
            EXPECT_FALSE(v->horizontalScrollBar()->isVisible()) << "page " << index;
            EXPECT_TRUE(page->rect().contains(grid->geometry())) << "page " << index;
            for (int col = 0; col < v->columnCount(); ++col) {
                const QRect cell = v->visualRect(v->model()->index(0, col));
                EXPECT_TRUE(v->viewport()->rect().contains(cell.topRight() - QPoint(1, 0)))
                    << "page " << index << " column " << col + 1;
                // The cell is on the screenshot.
                const QPoint onDialog = v->viewport()->mapTo(&o.dlg, cell.center());
                EXPECT_TRUE(shot.rect().contains(onDialog)) << "page " << index << " column " << col + 1;
            }
        }
    }
}

TEST(ChecklistEditor, EditsCategoriesSplitsAtLineBreaksAndRemembersTheCategory) {
    QFile::remove(CMoridokouCheckDataSet::ComboboxItemConfigPath());
    CMoridokouCheckDataSet set;
    set.LoadComboboxItemConfig();
    const QStringList defaults3 = set.m_aRegistered[3];
    CMoridokouKentouEditComboitemDlg::SetLastCategory(0);
    {
        CMoridokouKentouEditComboitemDlg dlg;
        dlg.SetDataSet(&set);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_pCategory->count(), 6);
        EXPECT_EQ(dlg.m_pEdit->toPlainText(),
                  set.m_aRegistered[0].join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // Typed texts: an empty line stays, the last line without a break counts.
        dlg.m_pEdit->setPlainText(QStringLiteral("式A\n\n式B"));
        dlg.m_pCategory->setCurrentIndex(3);
        dlg.m_pEdit->setPlainText(QStringLiteral("観測水位\n"));
        dlg.accept();
    }
    EXPECT_EQ(set.m_aRegistered[0], (QStringList{QStringLiteral("式A"), QString(), QStringLiteral("式B")}));
    EXPECT_EQ(set.m_aRegistered[3], QStringList{QStringLiteral("観測水位")});
    EXPECT_EQ(CMoridokouKentouEditComboitemDlg::GetLastCategory(), 3);
    CMoridokouCheckDataSet reread;
    reread.LoadComboboxItemConfig();
    EXPECT_EQ(reread.m_aRegistered, set.m_aRegistered);
    {
        // Defaults then cancel: the defaults stay in memory, the saved texts do not change.
        CMoridokouKentouEditComboitemDlg dlg;
        dlg.SetDataSet(&set);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_pCategory->currentIndex(), 3);
        QTest::mouseClick(dlg.m_pDefault, Qt::LeftButton);
        dlg.reject();
    }
    EXPECT_EQ(set.m_aRegistered[3], defaults3);
    reread.LoadComboboxItemConfig();
    EXPECT_EQ(reread.m_aRegistered[3], QStringList{QStringLiteral("観測水位")});
    QFile::remove(CMoridokouCheckDataSet::ComboboxItemConfigPath());
}

TEST(ChecklistEditor, OpenedFromAPageOnItsActiveCategoryAndTheCellsTakeTheNewTexts) {
    QFile::remove(CMoridokouCheckDataSet::ComboboxItemConfigPath());
    Opened o;
    o.dlg.ShowPage(3); // rainfall
    auto* page = o.Page<CKentouConditionSheet>(3);
    page->m_pCondGrid->SetActiveCell(2, 5);
    EXPECT_EQ(page->GetComboCategory(), 3);
    int shown = -1;
    QTimer::singleShot(0, [&] {
        auto* ed = qobject_cast<CMoridokouKentouEditComboitemDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(ed, nullptr);
        shown = ed->m_pCategory->currentIndex();
        ed->m_pEdit->setPlainText(QStringLiteral("新しい推定法"));
        ed->accept();
    });
    QTest::mouseClick(o.dlg.m_pEditTexts, Qt::LeftButton);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(page->m_pCondGrid->GetChoices(2, 5), QStringList{QStringLiteral("新しい推定法")});
    QFile::remove(CMoridokouCheckDataSet::ComboboxItemConfigPath());
}
