// The reference-standard dialog: what it shows for the stored choices and what OK and Cancel store.
#include "Case.h"
#include "DvkTypes.h"
#include "SelectBunkenDlg.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

namespace {

// Stores two choices through CCase, builds a CSelectBunkenDlg on them and checks its combos, texts
// and pictures, calling OnOK or reject directly instead of running it modally. The choices must be
// stored before the dialog is built, as its first state is checked against them. They outlive a
// test, so TearDown sets both back to 0.
class SelectBunkenDlgTest : public ::testing::Test {
protected:
    void TearDown() override {
        CCase::SetBunkenFs(0);
        CCase::SetBunkenPFs(0);
    }
    static bool HasPicture(QLabel* label) { return !label->pixmap().isNull(); }
};

TEST_F(SelectBunkenDlgTest, OpensOnTheStoredChoicesWithTheirCoversAndExplanations) {
    CCase::SetBunkenFs(0);
    CCase::SetBunkenPFs(8);
    CSelectBunkenDlg dlg;
    // Nine entries have the indices 0 to 8, so the 8 stored above is the last entry and 9 is the
    // first value past the list.
    ASSERT_EQ(dlg.FsCombo()->count(), 9);
    EXPECT_EQ(dlg.FsCombo()->itemText(4), QStringLiteral("平成30年 災害手帳"));
    EXPECT_EQ(dlg.FsText()->toPlainText(), QStringLiteral("基準なし"));
    EXPECT_EQ(dlg.FsPicture()->pixmap().toImage(), CSelectBunkenDlg::Cover(0).toImage());
    const QString planned = dlg.PFsText()->toPlainText();
    EXPECT_TRUE(planned.contains(QStringLiteral("(平成22年版)"))) << qPrintable(planned);
    EXPECT_TRUE(planned.contains(QStringLiteral("\n\n"))) << "a reference line, an empty line, the passage";
    EXPECT_EQ(dlg.PFsPicture()->pixmap().toImage(), CSelectBunkenDlg::Cover(8).toImage());
    EXPECT_EQ(CSelectBunkenDlg::Cover(8).size(), QSize(150, 190));
    // Without this the picture comparisons would also hold if Cover gave one image for every
    // index.
    EXPECT_NE(CSelectBunkenDlg::Cover(7).toImage(), CSelectBunkenDlg::Cover(8).toImage());

    // Changing a selection changes that side only; the two sides explain different factors.
    dlg.FsCombo()->setCurrentIndex(8);
    EXPECT_EQ(dlg.PFsText()->toPlainText(), planned);
    EXPECT_NE(dlg.FsText()->toPlainText(), planned);
    EXPECT_TRUE(dlg.FsText()->toPlainText().contains(QStringLiteral("0.95")));
}

TEST_F(SelectBunkenDlgTest, OkStoresBothChoicesAndCancelNothing) {
    CCase::SetBunkenFs(1);
    CCase::SetBunkenPFs(2);
    {
        // The inner scope destroys the cancelled dialog before the values are read, so a store on
        // destruction would show too.
        CSelectBunkenDlg dlg;
        dlg.FsCombo()->setCurrentIndex(5);
        dlg.PFsCombo()->setCurrentIndex(6);
        dlg.reject();
    }
    EXPECT_EQ(CCase::GetBunkenFs(), 1);
    EXPECT_EQ(CCase::GetBunkenPFs(), 2);
    CSelectBunkenDlg dlg;
    dlg.FsCombo()->setCurrentIndex(5);
    dlg.PFsCombo()->setCurrentIndex(6);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(CCase::GetBunkenFs(), 5);
    EXPECT_EQ(CCase::GetBunkenPFs(), 6);
}

TEST_F(SelectBunkenDlgTest, AStoredValueOutsideTheListSelectsNothingAndOkKeepsIt) {
    CCase::SetBunkenFs(9);
    CCase::SetBunkenPFs(-3);
    CSelectBunkenDlg dlg;
    EXPECT_EQ(dlg.FsCombo()->currentIndex(), -1);
    // Entry 0 shows the same text, so the index -1 and the missing picture are what tell no
    // selection from the first entry.
    EXPECT_EQ(dlg.FsText()->toPlainText(), QStringLiteral("基準なし"));
    EXPECT_FALSE(HasPicture(dlg.FsPicture()));
    EXPECT_FALSE(HasPicture(dlg.PFsPicture()));
    // Only this side gets a selection: OK must replace -3 by 3 and leave the other side's 9 alone.
    dlg.PFsCombo()->setCurrentIndex(3);
    dlg.OnOK();
    EXPECT_EQ(CCase::GetBunkenFs(), 9) << "no selection never stores -1";
    EXPECT_EQ(CCase::GetBunkenPFs(), 3);
}

} // namespace
