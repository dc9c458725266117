// The Newmark calculation from the menu on the sample site's specified slip: the command opens the
// dialog on the view's case, a malformed wave file is refused with its line and column and the wave
// read before stays, "計算開始" integrates the record and lists its time history.
#include "../app/SiteFrameFixture.h"

#include "CalcCommands.h"
#include "CalcDriver.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "NewmarkDialog.h"
#include "PrintCommands.h"
#include "Taisakukou.h"
#include "resource.h"
#include "Site.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontInfo>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class NewmarkDlgTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        InstallCalcCommands();
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg& dlg) {
            methodDuring = view->GetTaisakukou()->GetMethod();
            if (inDialog)
                inDialog(static_cast<CNewmarkDialog&>(dlg));
            return 0;
        });
    }
    void TearDown() override {
        CPlanMethodDlg::SetModalRunner(previous);
        SiteFrameFixture::TearDown();
    }
    // A wave file: a rectangular pulse of amp gal for 0.5 s sampled every 0.01 s over 3 s.
    // A 100 Hz record of `last` + 1 samples, amp for the first `held` of them, then 0.
    QString PulseFile(const char* name, double amp, int last = 300, int held = 50) {
        QString text = QStringLiteral("time,acc\n");
        for (int i = 0; i <= last; ++i)
            text += QStringLiteral("%1,%2\n").arg(i * 0.01, 0, 'f', 2).arg(i < held ? amp : 0.0);
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return path;
    }

    QTemporaryDir dir;
    CDVKwinView* view = nullptr;
    CPlanMethodDlg::ModalRunner previous;
    std::function<void(CNewmarkDialog&)> inDialog;
    int methodDuring = -2;
};

// Separate inked places along a line of the picture: runs of columns (or rows) with ink apart by
// at least 4 blank ones.
int InkPlaces(const QImage& img, QRect band, bool alongX) {
    int places = 0, blank = 4;
    const int n = alongX ? band.width() : band.height();
    for (int i = 0; i < n; ++i) {
        bool ink = false;
        const int m = alongX ? band.height() : band.width();
        for (int j = 0; j < m && !ink; ++j) {
            const QPoint p =
                alongX ? QPoint(band.left() + i, band.top() + j) : QPoint(band.left() + j, band.top() + i);
            ink = qGray(img.pixel(p)) < 128;
        }
        if (ink && blank >= 4)
            ++places;
        blank = ink ? 0 : blank + 1;
    }
    return places;
}

// The graph of a run has scales: tick values of time under the displacement, and values on the left
// of both graphs.
void ExpectScales(QWidget& graph) {
    graph.resize(640, 320);
    const QImage img = graph.grab().toImage();
    const int text = QFontInfo(graph.font()).pixelSize();
    const int half = img.height() / 2;
    const int left = static_cast<int>(text * 4.5) + 4;
    // the value columns left of the plots (below each title line), the time values under the lower one
    EXPECT_GE(InkPlaces(img, QRect(4, 4 + 2 * text, left - 6, half - 5 * text), false), 4);
    EXPECT_GE(InkPlaces(img, QRect(4, half + 2 * text, left - 6, half - 5 * text), false), 4);
    EXPECT_GE(InkPlaces(img,
                        QRect(left - text, img.height() - 4 - static_cast<int>(2.5 * text),
                              img.width() - left, static_cast<int>(1.2 * text)),
                        true),
              4);
}

TEST_F(NewmarkDlgTest, MenuRunIntegratesTheWaveOnTheCasesSlip) {
    ASSERT_TRUE(frame->CommandState(ID_CALC_NEWMARK).m_bEnabled);
    CCase* theCase = view->GetCase();
    // the yield coefficient of the case's slip by the engine
    CCalcDriver drv;
    drv.SetDataPtr(theCase, OpenSite().pConditionList);
    drv.CreateCalc(theCase);
    drv.CreateSliceList();
    const double ky = drv.KeisanKhReverse(nullptr, 1.0, 0);
    ASSERT_GT(ky, 0.0);
    ASSERT_LT(ky, 1.0);
    const double galUnit = CCase::GetGalUnit();

    CMessageBoxRecorder boxes;
    double below = -1.0, above = -1.0;
    inDialog = [&](CNewmarkDialog& dlg) {
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click(); // no wave yet: refused
        EXPECT_EQ(dlg.Grid()->rowCount(), 0);
        ASSERT_TRUE(dlg.LoadWave(PulseFile("below.csv", 0.9 * ky * galUnit)));
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        ASSERT_EQ(dlg.Grid()->rowCount(), 301);
        const CNewmarkCommon& d = *view->GetTaisakukou()->GetNewmarkData();
        below = d.GetFinalResult()->GetDisplacement(d.m_result.GetRadius());
        EXPECT_NEAR(d.GetFinalResult()->GetNowKy(), ky, 1e-6);
        EXPECT_EQ(dlg.Grid()->item(0, 7)->text(), QString::number(ky, 'f', 4));

        // a malformed file: refused with its line and column, the wave read before stays
        QFile bad(dir.filePath(QStringLiteral("bad.csv")));
        bad.open(QIODevice::WriteOnly);
        bad.write("0,0\n0.01,1\n0.02,x\n");
        bad.close();
        EXPECT_FALSE(dlg.LoadWave(bad.fileName()));
        EXPECT_EQ(dlg.Wave().aTime.size(), 301u);

        ASSERT_TRUE(dlg.LoadWave(PulseFile("above.csv", (ky + 0.2) * galUnit)));
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        above = d.GetFinalResult()->GetDisplacement(d.m_result.GetRadius());
        EXPECT_TRUE(dlg.m_pRunOut->text().isEmpty());
        ExpectScales(*dlg.m_pGraph);
        // a record that ends while the mass slides: the run goes on to rest and the dialog says so
        ASSERT_TRUE(dlg.LoadWave(PulseFile("held.csv", (ky + 0.2) * galUnit, 50, 51)));
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        EXPECT_GT(dlg.Grid()->rowCount(), 51);
        EXPECT_EQ(d.GetFinalResult()->GetVel(), 0.0);
        EXPECT_FALSE(dlg.m_pRunOut->text().isEmpty());
        ASSERT_TRUE(dlg.LoadWave(PulseFile("above.csv", (ky + 0.2) * galUnit)));
        // reversed polarity pushes the mass uphill: it stays
        dlg.m_pReverse->setChecked(true);
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        EXPECT_EQ(d.GetFinalResult()->GetRot(), 0.0);
        // a run prints and writes its Word report
        EXPECT_TRUE(dlg.Button(CPlanMethodDlg::IDC_PRINT)->isEnabled());
        EXPECT_TRUE(dlg.Button(CPlanMethodDlg::IDC_WORD)->isEnabled());
    };
    ASSERT_TRUE(frame->ExecuteCommand(ID_CALC_NEWMARK));
    EXPECT_EQ(methodDuring, 18);
    EXPECT_EQ(view->GetTaisakukou()->GetMethod(), -1);
    EXPECT_EQ(below, 0.0);
    EXPECT_GT(above, 0.01);
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Texts()[0], QStringLiteral("入力波形を読み込んでください。"));
    EXPECT_TRUE(boxes.Texts()[1].startsWith(QStringLiteral("3 行 2 列"))) << boxes.Texts()[1].toStdString();
}

} // namespace
