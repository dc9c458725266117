// The site-settings dialog: what it shows of the condition list, what OK stores and refuses, and
// when the site becomes modified.
#include "InputFixture.h"

#include "InputDialogs.h"
#include "InputNewDataDlg.h"
#include "Z_Edit.h"

#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace {

using D = CInputNewDataDlg;

// Drives the site-settings dialog against the fixture's condition list. SetUp first fills the list
// with known values, then hands it to the dialog and calls InitDialog, so the edits start from
// those values. The tests click and type in the widgets, call OnOK or reject, and compare the
// widgets, the list and frame.bModified with what they expect. Where the whole call matters,
// RunSiteSettingsDialog is run instead of the member dialog.
class NewDataDlgTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        CConditionList& l = *List();
        l.m_strSiteName = QStringLiteral("現場A");
        l.m_strLineName = QStringLiteral("No.5");
        l.m_strNote = QStringLiteral("備考1");
        l.m_dXmin = -20.0;
        l.m_dXmax = 80.0;
        l.m_dYmin = 5.0;
        l.m_dYmax = 45.5;
        // Direction 1 is manual and rising right, so a click on automatic or on rising left is a
        // real change from this start.
        l.SetNorimenProperty(1);
        dlg.SetConditionList(List());
        dlg.InitDialog();
    }
    // Types into a numeric edit as the user does.
    void TypeNumber(int id, const QString& text) {
        CZ_Edit* e = dlg.GetCoordEdit(id);
        // Key clicks insert into the text already there; without the clear, "100" would be added
        // to the "-20.0" shown at the start.
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Everything the dialog stores, to tell that nothing changed.
    QStringList Stored() const {
        const CConditionList& l = *List();
        // The %g format keeps six significant digits, so a smaller change would not show; the
        // values used here, such as 45.5, are far shorter.
        return {l.m_strSiteName, l.m_strLineName, l.m_strNote,
                QString::asprintf("%g %g %g %g %d", l.m_dXmin, l.m_dXmax, l.m_dYmin, l.m_dYmax,
                                  l.GetNorimenProperty())};
    }
    D dlg;
};

TEST_F(NewDataDlgTest, ShowsTheSiteSettings) {
    EXPECT_EQ(QStringLiteral("現場A"), dlg.GetTextEdit(D::IDC_SITE_NAME)->text());
    EXPECT_EQ(QStringLiteral("No.5"), dlg.GetTextEdit(D::IDC_LINE_NAME)->text());
    EXPECT_EQ(QStringLiteral("備考1"), dlg.GetTextEdit(D::IDC_NOTE)->text());
    EXPECT_EQ(QStringLiteral("-20.0"), dlg.GetCoordEdit(D::IDC_X_FROM)->text());
    EXPECT_EQ(QStringLiteral("45.5"), dlg.GetCoordEdit(D::IDC_Y_TO)->text());
    // The list holds no such numbers; they come from the ends: 80 - (-20) = 100.0 and 45.5 - 5 =
    // 40.5.
    EXPECT_EQ(QStringLiteral("100.0"), dlg.GetWidthLabel(D::IDC_X_WIDTH)->text());
    EXPECT_EQ(QStringLiteral("40.5"), dlg.GetWidthLabel(D::IDC_Y_WIDTH)->text());
}

TEST_F(NewDataDlgTest, DirectionRadiosFollowTheStoredDirection) {
    struct Row {
        int direction;
        bool manual, left;
    };
    for (const Row& r : {Row{0, false, false}, Row{1, true, false}, Row{2, true, true}}) {
        List()->SetNorimenProperty(r.direction);
        // A new dialog for each row keeps radios checked by the previous row from satisfying this
        // one.
        D d;
        d.SetConditionList(List());
        d.InitDialog();
        EXPECT_EQ(!r.manual, d.GetRadio(D::IDC_AUTO)->isChecked()) << r.direction;
        EXPECT_EQ(r.manual, d.GetRadio(D::IDC_MANUAL)->isChecked()) << r.direction;
        EXPECT_EQ(r.left, d.GetRadio(D::IDC_RISING_LEFT)->isChecked()) << r.direction;
        // Direction 0 still has rising right checked; it is the disabled group that tells it from
        // direction 1.
        EXPECT_EQ(!r.left, d.GetRadio(D::IDC_RISING_RIGHT)->isChecked()) << r.direction;
        EXPECT_EQ(r.manual, d.GetDirectionGroup()->isEnabled()) << r.direction;
    }
    // A click on automatic disables the direction group; on manual enables it again.
    dlg.GetRadio(D::IDC_AUTO)->click();
    EXPECT_FALSE(dlg.GetRadio(D::IDC_RISING_LEFT)->isEnabled());
    dlg.GetRadio(D::IDC_MANUAL)->click();
    EXPECT_TRUE(dlg.GetRadio(D::IDC_RISING_LEFT)->isEnabled());
}

TEST_F(NewDataDlgTest, RangeIsStoredInOrderAndWidthFollowsTyping) {
    TypeNumber(D::IDC_X_FROM, QStringLiteral("100"));
    TypeNumber(D::IDC_X_TO, QStringLiteral("0"));
    // The ends now run from 100 down to 0, yet the label gives the distance, not -100.
    EXPECT_EQ(QStringLiteral("100.0"), dlg.GetWidthLabel(D::IDC_X_WIDTH)->text());
    TypeNumber(D::IDC_Y_TO, QStringLiteral("-5"));
    // The lower end is still 5 from SetUp, so the width is |-5 - 5| = 10.
    EXPECT_EQ(QStringLiteral("10.0"), dlg.GetWidthLabel(D::IDC_Y_WIDTH)->text());
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(IDOK, dlg.result());
    // OnOK sorts each pair: 100 and 0 are stored as 0 to 100, 5 and -5 as -5 to 5.
    EXPECT_EQ(0.0, List()->m_dXmin);
    EXPECT_EQ(100.0, List()->m_dXmax);
    EXPECT_EQ(-5.0, List()->m_dYmin);
    EXPECT_EQ(5.0, List()->m_dYmax);
    EXPECT_TRUE(frame.bModified);
}

TEST_F(NewDataDlgTest, DirectionAloneDoesNotModifyTheSiteButRemarksDo) {
    dlg.GetRadio(D::IDC_RISING_LEFT)->click();
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(2, List()->GetNorimenProperty());
    EXPECT_FALSE(frame.bModified);

    D again;
    again.SetConditionList(List());
    again.InitDialog();
    again.GetRadio(D::IDC_AUTO)->click();
    // The direction changes here too, but the first half showed that this leaves the flag false,
    // so the remark is what sets it.
    again.GetTextEdit(D::IDC_NOTE)->setText(QStringLiteral("備考2"));
    ASSERT_TRUE(again.OnOK());
    EXPECT_EQ(0, List()->GetNorimenProperty());
    EXPECT_EQ(QStringLiteral("備考2"), List()->m_strNote);
    EXPECT_TRUE(frame.bModified);
}

TEST_F(NewDataDlgTest, MissingCoordinateIsRefusedAndCancelStoresNothing) {
    const QStringList before = Stored();
    // A changed name beside the missing coordinate would expose a partial store, because Stored()
    // includes the name.
    dlg.GetTextEdit(D::IDC_SITE_NAME)->setText(QStringLiteral("別の現場"));
    for (int id : {D::IDC_X_FROM, D::IDC_X_TO, D::IDC_Y_FROM, D::IDC_Y_TO}) {
        CZ_Edit* e = dlg.GetCoordEdit(id);
        const QString kept = e->text();
        e->clear();
        boxes.Clear();
        EXPECT_FALSE(dlg.OnOK()) << id;
        EXPECT_EQ(QStringList{QStringLiteral("座標範囲を入力してください")}, boxes.Texts()) << id;
        EXPECT_EQ(before, Stored()) << id;
        // Putting the text back leaves exactly one empty edit in the next round, so each of the
        // four is tested alone.
        e->setText(kept);
    }
    EXPECT_FALSE(frame.bModified);
    dlg.reject();
    EXPECT_EQ(IDCANCEL, RunSiteSettingsDialog(List(), nullptr));
    EXPECT_EQ(before, Stored());
}

TEST_F(NewDataDlgTest, RunThroughTheHookStoresOnOk) {
    // The hook stands in for the modal loop: it gets the dialog ready to use, acts as the user,
    // and its return value becomes the result of RunSiteSettingsDialog.
    InputHost().runModal = [](QDialog* d) {
        auto* dlg = static_cast<CInputNewDataDlg*>(d);
        dlg->GetTextEdit(D::IDC_LINE_NAME)->setText(QStringLiteral("No.9"));
        dlg->OnOK();
        return dlg->result();
    };
    EXPECT_EQ(IDOK, RunSiteSettingsDialog(List(), nullptr));
    EXPECT_EQ(QStringLiteral("No.9"), List()->m_strLineName);
    EXPECT_TRUE(frame.bModified);
}

} // namespace
