/*
 * Exercises the numeric edit and the markup label, acting both as program and as user. The fixture
 * shows a small dialog, and a counter hooked to the first edit's valueChanged tells the two apart:
 * setters must leave it alone, simulated keystrokes must raise it. Typed text is checked twice,
 * key by key and again when the edit is left, and the range test relies on both. The label test
 * needs no dialog.
 */
#include "DialogKeys.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include "DvkTypes.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog with two numeric edits, a plain line edit, a check box and a default OK button.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&dialog);
        // Qt's default tab order follows construction order, and EnterMovesToTheNextControl
        // expects this one: edit, edit2, plain, check, ok.
        edit = new CZ_Edit(&dialog);
        edit2 = new CZ_Edit(&dialog);
        plain = new QLineEdit(&dialog);
        check = new QCheckBox(&dialog);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        for (QWidget* w :
             {static_cast<QWidget*>(edit), static_cast<QWidget*>(edit2), static_cast<QWidget*>(plain),
              static_cast<QWidget*>(check), static_cast<QWidget*>(ok)})
            layout->addWidget(w);
        // Just the first edit is counted, so changes in edit2 do not show up here.
        QObject::connect(edit, &CZ_Edit::valueChanged, [this] { ++changes; });
        dialog.show();
        dialog.activateWindow();
        // Key focus needs an active window, and a fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
    }
    // Types into a cleared edit and leaves it with Enter.
    void Enter(CZ_Edit* e, const char* text) {
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, QString::fromLatin1(text));
        QTest::keyClick(e, Qt::Key_Return);
    }

    QDialog dialog;
    CZ_Edit* edit = nullptr;
    CZ_Edit* edit2 = nullptr;
    QLineEdit* plain = nullptr;
    QCheckBox* check = nullptr;
    QPushButton* ok = nullptr;
    int changes = 0;
};

// A key that would break a limit is refused at once: the fifth 9 of 99999 would pass 9999.999, so
// 9999 stays and is shown as 9999.000. In the same way -1000 stops at -100. What is still too low
// on leaving is raised to the minimum.
TEST_F(EditTest, RangeAndDecimalsAreEnforced) {
    struct Case {
        CZ_Edit::EditType type;
        int decimals;
        double min, max;
        const char* typed;
        const char* shown;
    } cases[] = {
        {CZ_Edit::TypeReal, 3, -999.999, 9999.999, "12.34567", "12.345"}, // 4th decimal refused
        {CZ_Edit::TypeReal, 3, -999.999, 9999.999, "99999", "9999.000"},
        {CZ_Edit::TypeReal, 3, -999.999, 9999.999, "-1000", "-100.000"},
        {CZ_Edit::TypeReal, 1, 0.1, 99.9, "-0.05", "0.1"},
        {CZ_Edit::TypeInteger, 0, 1, 5000, "0", "1"},
        {CZ_Edit::TypeInteger, 0, 0, 9, "3.7", "3"},
        {CZ_Edit::TypeInteger, 0, 0, 9, "12", "1"},
    };
    for (const Case& c : cases) {
        edit->SetFormat(c.type, c.decimals, c.min, c.max);
        Enter(edit, c.typed);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_GE(edit->GetValue(), c.min);
        EXPECT_LE(edit->GetValue(), c.max);
    }
}

TEST_F(EditTest, OnlyTheUsersChangesAreReported) {
    edit->SetFormat(CZ_Edit::TypeReal, 2, 1, 100);
    edit->SetValue(5);
    edit->SetText(QStringLiteral("7.5"));
    // The three decimals set here outlast the switch to integer and back, which is why the clamped
    // value below reads 1.000.
    edit->SetDecimals(3);
    edit->SetValue(DVK_NODATA);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(edit->IsEmpty());
    edit->SetType(CZ_Edit::TypeInteger);
    edit->SetValue(12);
    EXPECT_EQ(edit->text(), QStringLiteral("12")) << "an integer edit shows no decimals";
    edit->SetType(CZ_Edit::TypeReal);
    edit->clear();
    EXPECT_EQ(changes, 0);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("42"));
    EXPECT_EQ(changes, 2) << "each keystroke is a change";
    EXPECT_DOUBLE_EQ(edit->GetValue(), 42.0);
    // Counts on from 2: the typed 0 is the third change and raising it to the minimum 1 is the
    // fourth. The clear() inside Enter adds none.
    Enter(edit, "0");
    EXPECT_EQ(edit->text(), QStringLiteral("1.000"));
    EXPECT_EQ(changes, 4) << "typing and the clamp on leaving are the user's";
}

TEST_F(EditTest, EmptyEditReadsTheEmptyValue) {
    EXPECT_LT(edit->GetValue(), 0.0) << "not entered";
    edit->SetValue(2.5);
    EXPECT_EQ(edit->text(), QStringLiteral("2.500"));
    // GetValue returns this value when the text holds no number. Before the call a fresh edit
    // returns some negative value instead.
    edit->SetEmptyValue(DVK_NODATA);
    edit->clear();
    EXPECT_EQ(edit->GetValue(), DVK_NODATA);
    edit->SetText(QStringLiteral("-"));
    EXPECT_EQ(edit->GetValue(), DVK_NODATA) << "a sign alone is no number";
}

TEST_F(EditTest, EnterMovesToTheNextControl) {
    InstallEnterMovesFocus(&dialog);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit2);
    QTest::keyClick(edit2, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), plain);
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), check);
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    // result() stays 0 until accept() runs, so the four Enter presses so far have only moved the
    // focus.
    EXPECT_EQ(dialog.result(), 0) << "nothing confirmed the dialog yet";
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << "Enter on OK confirms";
}

TEST_F(EditTest, NumericEditKeepsTheInputMethodClosed) {
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
}

// Text outside the marked groups is escaped for HTML, and a group that is never closed stays
// literal. GetCaption must give back the raw caption, not the HTML made from it.
TEST(Label, CaptionMarkupBecomesSubAndSuperscript) {
    struct Case {
        const char* caption;
        const char* html;
    } cases[] = {
        {"γ{_w} = ", "γ<sub>w</sub> = "},
        {"d{_max} = ", "d<sub>max</sub> = "},
        {"(kN/m{^2})", "(kN/m<sup>2</sup>)"},
        {"a<b & c\nd", "a&lt;b &amp; c<br>d"},
        {"{_", "{_"},
    };
    CZ_Label label;
    for (const Case& c : cases) {
        label.SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(label.text(), QString::fromUtf8(c.html)) << c.caption;
        EXPECT_EQ(label.GetCaption(), QString::fromUtf8(c.caption));
    }
    label.SetForeColor(Qt::red);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
}

} // namespace
