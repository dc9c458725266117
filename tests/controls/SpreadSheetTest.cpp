/*
 * Drives the spreadsheet grid as a program and as a user would, and compares the events it emits,
 * order included, with expected lines. The fixture gives each of five columns its own cell kind
 * and connects the grid's signals to one shared log, which tests empty with TakeLog between steps.
 * Cell setters are expected to stay silent except for check boxes, while simulated clicks, keys
 * and pastes report moves and changes. Callers count columns and rows from 1, with 0 for the
 * headers, whereas the Qt model beneath counts from 0. Keys go to the focused widget, so the
 * window must be active first.
 */
#include "GridHelpers.h"
#include "SpreadSheet7.h"

#include "DvkTypes.h"

#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

// Readable QString values in failure messages.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QColor kNavy(0, 0, 128), kRed(255, 0, 0), kYellow(255, 255, 192), kGrey(128, 128, 128);

// A shown, active window with a 5-column grid: number, text, check box, combo, button; and a line edit
// after it to take the focus. Every event of the grid is logged as a line of text.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        grid = new CSpreadSheet7(&window);
        next = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(next);
        grid->SetMaxCols(5);
        grid->SetMaxRows(6);
        // Formats given for All rows are column defaults: they also reach rows added or inserted
        // later, which the lock and row tests rely on.
        grid->SetNumberCell(1, CSpreadSheet7::All, -999.999, 9999.999, 3);
        grid->SetTextCell(2, CSpreadSheet7::All);
        grid->SetCheckBoxCell(3, CSpreadSheet7::All);
        grid->SetComboCell(4, CSpreadSheet7::All, {QStringLiteral("Fs≦"), QStringLiteral("Fs＞")});
        grid->SetButtonCell(5, CSpreadSheet7::All, QStringLiteral("直線"), QColor(0, 0, 255));
        const char* headers[] = {"X座標 (m)", "名前", "使用", "安定度", "形状"};
        for (long c = 1; c <= 5; ++c)
            grid->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        window.resize(640, 360);
        window.show();
        window.activateWindow();
        // Without an active window there is no focus widget, and Type and Key would have nowhere
        // to send their keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->View()->setFocus();
        // Connected last, so nothing done during set-up gets into a test's log.
        Log();
    }

    void Log() {
        QObject::connect(grid, &CSpreadSheet7::cellChanged, [this](long c, long r) { Add("changed", c, r); });
        QObject::connect(grid, &CSpreadSheet7::leaveCell,
                         [this](long c, long r, long nc, long nr, bool* cancel) {
                             // Reads as from>to, column before row. The cancel flag is assigned on
                             // each call, yet a handler that a test connects later runs after this
                             // one and can still overrule it.
                             log << QStringLiteral("leaveCell %1,%2>%3,%4").arg(c).arg(r).arg(nc).arg(nr);
                             *cancel = cancelRows.count(nr) != 0;
                         });
        QObject::connect(
            grid, &CSpreadSheet7::leaveRow, [this](long r, bool, bool changed, bool, long nr, bool, bool*) {
                // Logs just the changed flag of the row's flags and leaves the cancel pointer
                // alone, so refusing a move is done in leaveCell. LeaveRowTellsAboutTheRows looks
                // at the other flags.
                log << QStringLiteral("leaveRow %1>%2 changed=%3").arg(r).arg(nr).arg(int(changed));
            });
        QObject::connect(grid, &CSpreadSheet7::blockSelected, [this](long c, long r, long c2, long r2) {
            log << QStringLiteral("block %1,%2-%3,%4").arg(c).arg(r).arg(c2).arg(r2);
        });
        QObject::connect(grid, &CSpreadSheet7::buttonClicked, [this](long c, long r, short state) {
            log << QStringLiteral("button %1,%2=%3").arg(c).arg(r).arg(state);
        });
        QObject::connect(grid, &CSpreadSheet7::cellClicked, [this](long c, long r) { Add("clicked", c, r); });
        QObject::connect(grid, &CSpreadSheet7::editEnded, [this](long c, long r) { Add("ended", c, r); });
        QObject::connect(grid, &CSpreadSheet7::choiceChanged,
                         [this](long c, long r) { Add("choice", c, r); });
        QObject::connect(
            grid, &CSpreadSheet7::mousePressed,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, long c, long r) { Add("mouse", c, r); });
        // Return is the one key logged, and handled becomes true for it only when the test has set
        // handleEnter. Other keys are seen here but passed on as not handled.
        QObject::connect(grid, &CSpreadSheet7::keyPressed,
                         [this](int key, Qt::KeyboardModifiers, bool* handled) {
                             if (key == Qt::Key_Return)
                                 log << QStringLiteral("key Return");
                             *handled = handleEnter && key == Qt::Key_Return;
                         });
    }
    void Add(const char* what, long c, long r) {
        log << QStringLiteral("%1 %2,%3").arg(QLatin1String(what)).arg(c).arg(r);
    }

    // Gives viewport coordinates. Column 2, row 3 becomes model index row 2, column 1.
    QPoint CellCentre(long col, long row) const {
        return grid->View()->visualRect(grid->View()->model()->index(int(row - 1), int(col - 1))).center();
    }
    // An item view takes its mouse events on the viewport, so a click sent to the view itself
    // would not hit a cell.
    void Click(long col, long row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, mods, CellCentre(col, row));
    }
    // Keys go where the user's keys would: to the focused widget (the grid, then its cell editor).
    void Type(const QString& text) {
        // The focus widget is looked up again for each character, because the first key opens the
        // cell editor and the focus moves there. For "12.5" the grid gets the 1 and the editor
        // gets the rest.
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // Hands the events over and empties the log, so the next check sees only what happened since.
    QStringList TakeLog() {
        QStringList out = log;
        log.clear();
        return out;
    }

    QWidget window;
    CSpreadSheet7* grid = nullptr;
    QLineEdit* next = nullptr;
    QStringList log;
    // Target rows that the leaveCell handler refuses. While the set is empty, this handler lets
    // moves through.
    std::set<long> cancelRows;
    bool handleEnter = false;
};

// Builds a whole list so that one comparison with TakeLog covers content, count and order.
QStringList L(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* s : lines)
        out << QString::fromUtf8(s);
    return out;
}

TEST_F(GridTest, EachCellKindKeepsItsData) {
    // number: shown with the cell's decimals, the value kept; missing and malformed values empty it
    grid->SetText(1, 1, QStringLiteral("12.3456"));
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("12.346"));
    EXPECT_DOUBLE_EQ(grid->GetValue(1, 1, -1), 12.3456);
    // Changes the display only for this cell: the stored 12.3456 now shows as 12.3.
    grid->SetDecimals(1, 1, 1);
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("12.3"));
    // DVK_NODATA empties a cell rather than being stored, so GetValue then answers with the
    // default that its caller passes.
    grid->SetValue(1, 2, DVK_NODATA);
    EXPECT_TRUE(grid->IsCellEmpty(1, 2));
    EXPECT_EQ(grid->GetValue(1, 2, -7.0), -7.0);
    grid->SetText(1, 3, QStringLiteral("abc"));
    EXPECT_EQ(grid->GetValue(1, 3, DVK_NODATA), DVK_NODATA);
    SetText(grid, 1, 4, -0.00004, 4);
    EXPECT_EQ(grid->GetText(1, 4), QStringLiteral("0.000")) << "a rounded zero has no sign";
    // Unlike the grid's own SetText, this helper rounds before it stores: 1.23456 with 2 decimals
    // is kept as 1.23.
    SetText(grid, 1, 5, 1.23456, 2);
    EXPECT_DOUBLE_EQ(GetText(grid, 1, 5, 0), 1.23);
    // text
    grid->SetText(2, 1, QStringLiteral("盛土"));
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("盛土"));
    EXPECT_EQ(grid->GetValue(2, 1, -1), -1);
    grid->SetValue(2, 2, 2.5);
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("2.50")) << "text cells write numbers with 2 decimals";
    // check box
    EXPECT_EQ(grid->GetText(3, 1), QStringLiteral("0"));
    grid->SetText(3, 1, QStringLiteral("1"));
    EXPECT_EQ(grid->GetValue(3, 1, -1), 1.0);
    // combo
    grid->SetChoiceIndex(4, 1, 1);
    EXPECT_EQ(grid->GetText(4, 1), QStringLiteral("Fs＞"));
    grid->SetText(4, 2, QStringLiteral("Fs≦"));
    EXPECT_EQ(grid->GetChoiceIndex(4, 2), 0);
    // With an index the choice goes in at that place, without one it goes to the end, hence A
    // first and Z last.
    grid->InsertChoice(4, 3, QStringLiteral("A"), 0);
    grid->InsertChoice(4, 3, QStringLiteral("Z"));
    EXPECT_EQ(grid->GetChoices(4, 3).join(QLatin1Char(',')), QStringLiteral("A,Fs≦,Fs＞,Z"));
    grid->ClearChoices(4, 1);
    EXPECT_EQ(grid->GetChoiceIndex(4, 1), -1);
    EXPECT_TRUE(grid->IsCellEmpty(4, 1));
    // button
    EXPECT_EQ(grid->GetText(5, 3), QStringLiteral("直線"));
    SetButtonTextAndColor(grid, 5, 3, kRed, QStringLiteral("円弧"));
    EXPECT_EQ(grid->GetText(5, 3), QStringLiteral("円弧"));
    EXPECT_EQ(grid->GetButtonColor(5, 3), kRed);
    EXPECT_EQ(grid->GetCellType(5, 3), CSpreadSheet7::CellButton);
    // headers
    EXPECT_EQ(grid->GetText(1, 0), QStringLiteral("X座標 (m)"));
    grid->SetText(0, 2, QStringLiteral("Cφ\n番号"));
    EXPECT_EQ(grid->GetText(0, 2), QStringLiteral("Cφ\n番号"));
    // A row header that was never written shows its row number.
    EXPECT_EQ(grid->GetText(0, 3), QStringLiteral("3"));
    // The log has been running since SetUp, so this covers the whole test. The one entry comes
    // from setting the check box in row 1.
    EXPECT_EQ(TakeLog(), L({"button 3,1=1"})) << "program writes are no changes; only the check box reports";
}

TEST_F(GridTest, LocksAndColours) {
    grid->SetValue(1, 2, 5);
    SetLock(grid, 1, 2, true);
    grid->SetActiveCell(1, 2);
    Type(QStringLiteral("7"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("5.000")) << "a locked cell takes no typing";
    grid->SetLock(3, 2, true);
    grid->SetLock(5, 2, true);
    TakeLog();
    Click(3, 2);
    Click(5, 2);
    // The clicks still move the current cell and log that, so only the button lines are checked
    // for absence.
    EXPECT_EQ(TakeLog().filter(QStringLiteral("button")), QStringList())
        << "locked boxes and buttons are dead";
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("0"));
    Click(5, 4);
    // Shows the order for a click that changes rows: press, leaving the cell, leaving the row, the
    // button's action, then the click itself. The move starts at 5,2, since clicking a locked cell
    // still makes it current.
    EXPECT_EQ(TakeLog(),
              L({"mouse 5,4", "leaveCell 5,2>5,4", "leaveRow 2>4 changed=0", "button 5,4=1", "clicked 5,4"}));

    // A cell without a colour of its own answers with the palette's Base colour.
    EXPECT_EQ(grid->GetBackColor(2, 2), grid->View()->palette().color(QPalette::Base));
    grid->SetBlockBackColor(1, 3, 2, 4, kYellow);
    grid->SetBlockLock(1, 3, 2, 4, true);
    for (long r = 2; r <= 5; ++r)
        for (long c = 1; c <= 3; ++c) {
            const bool inBlock = c <= 2 && r >= 3 && r <= 4;
            EXPECT_EQ(grid->GetBackColor(c, r) == kYellow, inBlock) << c << "," << r;
            // Outside the block, cells 1,2 and 3,2 are locked too, by the single locks set earlier
            // in this test.
            EXPECT_EQ(grid->GetLock(c, r), inBlock || (r == 2 && c != 2)) << c << "," << r;
        }
    grid->SetForeColor(2, 1, kNavy);
    EXPECT_EQ(grid->GetForeColor(2, 1), kNavy);
    // a whole-column format reaches rows added later
    grid->SetLock(2, CSpreadSheet7::All, true);
    grid->SetBackColor(2, CSpreadSheet7::All, kGrey);
    // Rows 7 and 8 are new. They take the lock and the colour just set, and in column 1 the number
    // kind from SetUp.
    grid->SetMaxRows(8);
    EXPECT_TRUE(grid->GetLock(2, 8));
    EXPECT_EQ(grid->GetBackColor(2, 8), kGrey);
    EXPECT_EQ(grid->GetCellType(1, 8), CSpreadSheet7::CellNumber);
}

TEST_F(GridTest, TypingReportsMoveBeforeChange) {
    grid->SetActiveCell(1, 1);
    Type(QStringLiteral("12.5"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("12.500"));
    // A leaveCell handler runs before the open edit is reported, so cellChanged and editEnded
    // arrive after the move has been announced.
    EXPECT_EQ(TakeLog(), L({"leaveCell 1,1>2,1", "changed 1,1", "ended 1,1"}));

    Type(QStringLiteral("abc"));
    Click(2, 3);
    EXPECT_EQ(TakeLog(), L({"mouse 2,3", "leaveCell 2,1>2,3", "leaveRow 1>3 changed=1", "changed 2,1",
                            "ended 2,1", "clicked 2,3"}));
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("abc"));

    // a cancelled move keeps the current cell and still commits the edit
    cancelRows = {5};
    Type(QStringLiteral("x"));
    Click(2, 5);
    // After a refused leaveCell neither leaveRow nor cellClicked follows, but the open edit is
    // still closed and reported.
    EXPECT_EQ(TakeLog(), L({"mouse 2,5", "leaveCell 2,3>2,5", "changed 2,3", "ended 2,3"}));
    EXPECT_EQ(grid->GetActiveRow(), 3);
    EXPECT_FALSE(grid->IsBlockSelected());
    Type(QStringLiteral("y"));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetActiveRow(), 4);
    // The first Down commits y and moves to row 4. The second one meets the refused row 5 and has
    // no edit to commit, so leaveCell is its only trace.
    EXPECT_EQ(TakeLog(), L({"leaveCell 2,3>2,4", "leaveRow 3>4 changed=1", "changed 2,3", "ended 2,3",
                            "leaveCell 2,4>2,5"}));

    // numbers: the range and decimals hold while typing, unchanged text is no change
    grid->SetActiveCell(1, 2);
    // The fifth 9 would exceed 9999.999 and the digits after 123 would be a fourth and fifth
    // decimal, so these keys are dropped and 9999.123 remains.
    Type(QStringLiteral("99999.12345"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("9999.123"));
    // The edit is committed before Return is reported, so a keyPressed handler already finds the
    // new value in the cell.
    EXPECT_EQ(TakeLog(), L({"changed 1,2", "ended 1,2", "key Return"}));
    EXPECT_EQ(QApplication::focusWidget(), next)
        << "Enter not handled by the dialog moves to the next control";
    grid->View()->setFocus();
    handleEnter = true;
    // F2 opens the editor on the existing text. Return then closes it unchanged, which gives
    // editEnded but no cellChanged.
    Key(Qt::Key_F2);
    Key(Qt::Key_Return);
    EXPECT_EQ(TakeLog(), L({"ended 1,2", "key Return"})) << "editing ends without a change";
    EXPECT_EQ(QApplication::focusWidget(), grid->View()) << "a handled Enter stays in the grid";
}

TEST_F(GridTest, ComboAndCheckBoxByUser) {
    Click(3, 2);
    // A single click both moves to the box and toggles it. For check boxes buttonClicked comes
    // before cellChanged.
    EXPECT_EQ(TakeLog(), L({"mouse 3,2", "leaveCell 1,1>3,2", "leaveRow 1>2 changed=0", "button 3,2=1",
                            "changed 3,2", "clicked 3,2"}));
    Key(Qt::Key_Space);
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("0"));
    EXPECT_EQ(TakeLog(), L({"button 3,2=0", "changed 3,2"}));

    grid->SetActiveCell(4, 2);
    Key(Qt::Key_F2);
    QWidget* combo = QApplication::focusWidget();
    ASSERT_NE(combo, grid->View());
    // The cell starts without a choice, so the first Down picks index 0 and the second index 1.
    // Each pick reports choiceChanged and then cellChanged, and no editEnded appears because the
    // list stays open.
    QTest::keyClick(combo, Qt::Key_Down); // a pick in the choice list is committed at once
    EXPECT_EQ(grid->GetText(4, 2), QStringLiteral("Fs≦"));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(grid->GetChoiceIndex(4, 2), 1);
    EXPECT_EQ(TakeLog(), L({"choice 4,2", "changed 4,2", "choice 4,2", "changed 4,2"}));
    grid->SetLock(4, 3, true);
    Click(4, 3);
    EXPECT_EQ(QApplication::focusWidget(), grid->View()) << "a locked combo does not open";
}

TEST_F(GridTest, ProgrammaticCheckBoxChangeIsReportedLikeAClick) {
    grid->SetText(3, 2, QStringLiteral("1"));
    // Setting the state the box already has reports nothing, so the two identical calls give one
    // line.
    grid->SetText(3, 2, QStringLiteral("1"));
    grid->SetValue(3, 3, 1);
    grid->SetValue(3, 3, 0);
    grid->SetText(1, 2, QStringLiteral("4")); // other kinds stay silent
    grid->SetValue(2, 2, 4);
    grid->SetBlockText(3, 4, 3, 4, QStringLiteral("1"));
    // Clearing unticks the boxes in rows 2 and 4, and each reports 0. The box in row 3 is already
    // off and stays silent.
    grid->ClearRange(1, 1, 5, 6);
    EXPECT_EQ(TakeLog(), L({"button 3,2=1", "button 3,3=1", "button 3,3=0", "button 3,4=1", "button 3,2=0",
                            "button 3,4=0"}));
}

TEST_F(GridTest, PasteTabSeparatedBlockIntoSelection) {
    grid->SetLock(2, 3, true);
    grid->SetText(2, 3, QStringLiteral("kept"));
    QApplication::clipboard()->setText(QStringLiteral("1\ta\t1\r\n2\tb\t0\r\n3\tc\t1\r\n"));
    // Two columns by two rows, while the clipboard holds three by three. The third column and the
    // third line are therefore dropped.
    grid->SetSelection(1, 2, 2, 3);
    TakeLog();
    grid->ClipboardPaste();
    EXPECT_EQ(grid->GetBlockText(1, 1, 3, 4), QStringLiteral("\t\t0\n1.000\ta\t0\n2.000\tkept\t0\n\t\t0\n"))
        << "the block selection clips the pasted text; locked cells keep theirs";
    // Paste reports row by row, and only cells it really wrote. The locked cell 2,3 is missing
    // from the list.
    EXPECT_EQ(TakeLog(), L({"changed 1,2", "changed 2,2", "changed 1,3"}));

    // from a single current cell the whole block goes in, up to the grid's edge; bad numbers are refused
    QApplication::clipboard()->setText(QStringLiteral("x\t5\n123456\t6\n-5\t7\n"));
    grid->SetActiveCell(1, 5);
    // The third line would land in row 7 and is dropped. The x leaves its cell empty and
    // unreported, while 123456 is brought down to the maximum 9999.999, unlike typing, where the
    // surplus digits are refused.
    grid->ClipboardPaste();
    EXPECT_EQ(grid->GetBlockText(1, 5, 2, 6), QStringLiteral("\t5\n9999.999\t6\n"));
    EXPECT_EQ(TakeLog(), L({"changed 2,5", "changed 1,6", "changed 2,6"}));

    // copy and cut, also by their keys
    grid->SetSelection(1, 5, 2, 6);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\t5\n9999.999\t6\n"));
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(grid->GetBlockText(1, 5, 2, 6), QStringLiteral("\t\n\t\n"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\t5\n9999.999\t6\n"));
    // Cut reports the three cells that held something. Cell 1,5 was already empty, and the copy
    // before it changed nothing.
    EXPECT_EQ(TakeLog(), L({"changed 2,5", "changed 1,6", "changed 2,6"}));

    // the program's block text: no events, writes within the block
    grid->SetBlockText(1, 1, 2, CSpreadSheet7::All, QStringLiteral("1.5\tp\n\tq\n"));
    EXPECT_EQ(grid->GetBlockText(1, 1, 2, 2), QStringLiteral("1.500\tp\n\tq\n"));
    EXPECT_TRUE(TakeLog().isEmpty());
}

TEST_F(GridTest, InsertAndDeleteRowsKeepTheRowCount) {
    grid->SetLock(1, CSpreadSheet7::All, true);
    for (long r = 1; r <= 6; ++r)
        grid->SetValue(1, r, double(r));
    grid->SetRowHeight(CSpreadSheet7::All, 17);
    // The row count is fixed, so two new rows at 2 push old rows 5 and 6 off the end, and their
    // values are lost.
    grid->InsertRows(2, 2);
    EXPECT_EQ(grid->GetMaxRows(), 6);
    EXPECT_EQ(grid->GetBlockText(1, 1, 1, 6), QStringLiteral("1.000\n\n\n2.000\n3.000\n4.000\n"));
    EXPECT_EQ(grid->GetCellType(1, 2), CSpreadSheet7::CellNumber) << "inserted rows take the column's format";
    EXPECT_TRUE(grid->GetLock(1, 3));
    EXPECT_EQ(grid->GetText(5, 2), QStringLiteral("直線"));
    EXPECT_EQ(grid->GetRowHeight(3), 17);
    // Removes the 1 and the two blank rows. The values 2 to 4 move up, and three blank rows fill
    // the end. The lock on column 1 does not hold back calls by the program.
    grid->DeleteRows(1, 3);
    EXPECT_EQ(grid->GetMaxRows(), 6);
    EXPECT_EQ(grid->GetBlockText(1, 1, 1, 6), QStringLiteral("2.000\n3.000\n4.000\n\n\n\n"));
    grid->DeleteRows(5, 10); // clipped at the end
    EXPECT_EQ(grid->GetMaxRows(), 6);
    // Check boxes showing 0 and buttons with their caption are present in all six rows, yet do not
    // make a row count as data.
    EXPECT_EQ(grid->GetDataRowCount(), 3);
    // Moving rows rewrites many cells, but none of it is reported as a change.
    EXPECT_TRUE(TakeLog().isEmpty());
}

TEST_F(GridTest, LayoutHiddenRowsAndSizes) {
    grid->SetRowHidden(2, true);
    grid->SetColHidden(4, true);
    EXPECT_TRUE(grid->IsRowHidden(2));
    EXPECT_TRUE(grid->IsColHidden(4));
    grid->SetActiveCell(1, 1);
    Type(QStringLiteral("1"));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetActiveRow(), 3) << "moves skip hidden rows";
    const int header = grid->GetRowHeight(0);
    EXPECT_GT(header, 0);
    grid->SetRowHeight(1, int(header * 0.78));
    EXPECT_EQ(grid->GetRowHeight(1), int(header * 0.78));
    grid->SetRowHeight(0, 40);
    EXPECT_EQ(grid->GetRowHeight(0), 40);
    grid->SetColWidth(2, 7.0);
    EXPECT_NEAR(grid->GetColWidth(2), 7.0, 0.2);
    // The arguments are column, row, columns and rows. The view is asked from 0 and row first, so
    // cell 2,5 becomes 4,1 there.
    grid->AddCellSpan(2, 5, 3, 1);
    EXPECT_EQ(grid->View()->columnSpan(4, 1), 3);
}

TEST_F(GridTest, BlockSelectionAndRowSelectMode) {
    Click(1, 2);
    // Shift extends the block from the cell clicked before, 1,2, which stays the fixed corner.
    // Shift with Down then grows it by one row.
    Click(2, 4, Qt::ShiftModifier);
    EXPECT_EQ(TakeLog().filter(QStringLiteral("block")), L({"block 1,2-2,4"}));
    long c1, r1, c2, r2;
    grid->GetSelection(&c1, &r1, &c2, &r2);
    // Packing the four numbers into a rectangle compares them in one check.
    EXPECT_EQ(QRect(QPoint(int(c1), int(r1)), QPoint(int(c2), int(r2))), QRect(QPoint(1, 2), QPoint(2, 4)));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(TakeLog().filter(QStringLiteral("block")), L({"block 1,2-2,5"}));

    grid->SetRowSelectMode(true);
    grid->SetText(2, 4, QStringLiteral("a"));
    Click(2, 4);
    Type(QStringLiteral("zz"));
    Click(3, 4);
    EXPECT_EQ(grid->GetText(2, 4), QStringLiteral("a")) << "read-only";
    EXPECT_EQ(grid->GetText(3, 4), QStringLiteral("0"));
    EXPECT_EQ(grid->GetActiveRow(), 4);
    grid->GetSelection(&c1, &r1, &c2, &r2);
    EXPECT_EQ(QRect(QPoint(int(c1), int(r1)), QPoint(int(c2), int(r2))), QRect(QPoint(1, 4), QPoint(5, 4)));
    const QStringList events = TakeLog();
    // The second click stays in row 4, so it gives leaveCell without leaveRow. The box under it
    // does not toggle.
    EXPECT_EQ(events, L({"mouse 2,4", "leaveCell 2,5>2,4", "leaveRow 5>4 changed=0", "clicked 2,4",
                         "mouse 3,4", "leaveCell 2,4>3,4", "clicked 3,4"}))
        << "no changes, and a selected row is no block";
    cancelRows = {6};
    Click(2, 6);
    grid->GetSelection(&c1, &r1, &c2, &r2);
    EXPECT_EQ(QRect(QPoint(int(c1), int(r1)), QPoint(int(c2), int(r2))), QRect(QPoint(1, 4), QPoint(5, 4)))
        << "a refused move keeps the whole row selected";
}

TEST_F(GridTest, NumberCellsKeepTheInputMethodClosed) {
    grid->SetActiveCell(2, 1);
    // The attribute sits on the view and is switched with the current cell: on for a text cell,
    // off for a number cell.
    EXPECT_TRUE(grid->View()->testAttribute(Qt::WA_InputMethodEnabled));
    grid->SetActiveCell(1, 1);
    EXPECT_FALSE(grid->View()->testAttribute(Qt::WA_InputMethodEnabled));
    Type(QStringLiteral("3"));
    QWidget* editor = QApplication::focusWidget();
    // Makes sure that typing opened an editor. Otherwise the last check would merely test the view
    // again.
    ASSERT_NE(editor, grid->View());
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(GridTest, HandlersMayRebuildTheGridInsideEvents) {
    // As the point dialogs do: a move refused by refilling the grid, rows deleted on a change.
    QObject::connect(grid, &CSpreadSheet7::leaveCell, [this](long, long, long, long newRow, bool* cancel) {
        // This handler runs after the fixture's, so its cancel stands. It moves the current cell
        // itself, which the grid must keep instead of returning to the old one.
        if (newRow == 6) {
            grid->ClearRange(1, 1, 2, 6);
            grid->SetActiveCell(1, 2);
            *cancel = true;
        }
    });
    QObject::connect(grid, &CSpreadSheet7::cellChanged, [this](long, long row) {
        if (grid->GetText(2, row) == QLatin1String("del"))
            grid->DeleteRows(row, 1);
    });
    grid->SetText(2, 5, QStringLiteral("p"));
    grid->SetActiveCell(2, 4);
    Type(QStringLiteral("del"));
    // Down moves to row 5 and commits "del". The handler then deletes row 4, so the p and the
    // current cell both move up from row 5 to row 4.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetText(2, 4), QStringLiteral("p")) << "row 4 deleted, row 5 moved up";
    EXPECT_EQ(grid->GetActiveRow(), 4) << "the current cell stays with its row";
    // Leaves an editor open on 2,4, so the click below refills the grid in the middle of an edit.
    Type(QStringLiteral("9"));
    TakeLog();
    Click(1, 6);
    EXPECT_EQ(grid->GetActiveRow(), 2);
    EXPECT_EQ(grid->GetBlockText(1, 1, 2, 6), QStringLiteral("\t\n\t\n\t\n\t\n\t\n\t\n"))
        << "a refill during the move wins over the edit still open";
    // The 9 is discarded: the editor closes with editEnded, but no cellChanged follows, because
    // the refill has already emptied the cell.
    EXPECT_EQ(TakeLog(), L({"mouse 1,6", "leaveCell 2,4>1,6", "ended 2,4"}));
}

TEST_F(GridTest, LeaveRowTellsAboutTheRows) {
    bool wasLast = false, allData = false, newIsLast = true;
    QObject::connect(grid, &CSpreadSheet7::leaveRow,
                     [&](long, bool last, bool, bool all, long, bool newLast, bool*) {
                         wasLast = last, allData = all, newIsLast = newLast;
                     });
    // Row 1 is filled through column 4. Row 2 stops after two fields, so its combo stays empty.
    grid->SetBlockText(1, 1, 4, 2, QStringLiteral("1\ta\t1\tFs≦\n2\tb\n"));
    grid->SetActiveCell(1, 1);
    Key(Qt::Key_Down);
    EXPECT_FALSE(wasLast);
    EXPECT_TRUE(allData);
    // Last refers to the data, not to the grid: row 2 is the last filled row although the grid has
    // six.
    EXPECT_TRUE(newIsLast);
    // Hiding the combo column takes the one empty field of row 2 out of the test for complete
    // data.
    grid->SetColHidden(4, true);
    Key(Qt::Key_Down);
    EXPECT_TRUE(wasLast);
    EXPECT_TRUE(allData) << "hidden columns and check boxes do not count as empty";
    // Row 3, below the data, also counts as last when it is entered.
    EXPECT_TRUE(newIsLast);
}

TEST(Grid, DestroyedWhileEditingReportsNothing) {
    auto grid = std::make_unique<CSpreadSheet7>();
    grid->SetMaxCols(2);
    grid->SetMaxRows(2);
    grid->show();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    grid->View()->setFocus();
    int events = 0;
    QObject::connect(grid.get(), &CSpreadSheet7::cellChanged, [&](long, long) { ++events; });
    QObject::connect(grid.get(), &CSpreadSheet7::editEnded, [&](long, long) { ++events; });
    QTest::keyClick(grid->View(), Qt::Key_A);
    ASSERT_NE(QApplication::focusWidget(), grid->View());
    // The editor is still open here, and closing it must not emit anything from a grid under
    // destruction. The counter is still alive, so a late signal would be noticed.
    grid.reset();
    EXPECT_EQ(events, 0);
}

TEST_F(GridTest, ScreenshotShowsEveryCellKind) {
    grid->SetValue(1, 1, 12.5);
    grid->SetText(2, 1, QStringLiteral("テキスト"));
    grid->SetText(3, 1, QStringLiteral("1"));
    grid->SetChoiceIndex(4, 1, 1);
    SetButtonTextAndColor(grid, 5, 1, kRed, QStringLiteral("円弧"));
    SetButtonTextAndColor(grid, 5, 2, kNavy, QStringLiteral("逆算"));
    grid->SetBlockBackColor(1, 3, 4, 3, kYellow);
    grid->SetBlockLock(1, 3, 4, 3, true);
    SetButtonTextAndColor(grid, 5, 3, kGrey, QStringLiteral("円弧"));
    grid->SetLock(5, 3, true);
    grid->SetValue(1, 2, -3.25);
    grid->SetText(4, 0, QStringLiteral("安定度\n(Fs)"));
    // Parks the current cell in row 5, away from the cells whose pixels are read below.
    grid->SetActiveCell(2, 5);
    QApplication::processEvents();
    const QImage image = grid->grab().toImage();
    const QString path = QStringLiteral(DVK_BINARY_DIR "/controls_grid.png");
    ASSERT_TRUE(image.save(path));
    // The grabbed image is in device pixels, so its size is the widget's size times the pixel
    // ratio.
    EXPECT_EQ(image.size(), grid->size() * image.devicePixelRatio());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10u) << "not blank";
    auto pixelAt = [&](long c, long r) {
        // Cell positions are relative to the viewport, but the image covers the whole grid with
        // its headers, hence the mapping. The point lies 30 pixels left of the centre to read the
        // background rather than the caption.
        const QPoint p = grid->View()->viewport()->mapTo(grid, CellCentre(c, r) + QPoint(-30, 0));
        return QColor(image.pixel(p));
    };
    EXPECT_EQ(pixelAt(5, 1), kRed) << "button face";
    EXPECT_EQ(pixelAt(5, 2), kNavy);
    EXPECT_EQ(pixelAt(2, 3), kYellow) << "cell background";
}

} // namespace
