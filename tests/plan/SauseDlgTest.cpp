// The seepage analysis dialog reached through ShowDlg with a real case: the form into the driver and
// the strata, the run into the grid with Fs per step, refusals naming their cell, the rain import.
#include "SauseDlg.h"

#include "PlanSeepage.h"
#include "ReservoirSite.h"
#include "Taisakukou.h"

#include "FakePlanView.h"
#include "MessageBox.h"

#include "ViewInf.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void Set(QTableWidget* t, int row, const QStringList& cells) {
    if (t->rowCount() <= row)
        t->setRowCount(row + 1);
    for (int c = 0; c < cells.size(); ++c)
        t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

void Set(QTableWidget* t, int row, std::initializer_list<const char*> cells) {
    QStringList texts;
    for (const char* c : cells)
        texts << QString::fromUtf8(c);
    Set(t, row, texts);
}

class SauseDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSauseDialog();
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg& dlg) {
            ++opened;
            if (inDialog)
                inDialog(dynamic_cast<CSauseDlg&>(dlg));
            return 0;
        });
        auto* water = static_cast<CSpWaterLevel*>(site.list->GetShape(SHAPE_WATERLEVEL, 0));
        for (auto [x, y] : {std::pair{20.0, 25.0}, {40.0, 27.0}, {70.0, 29.0}})
            water->Add(x, y);
        site.cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
        works.m_pCurrentCase = &site.cs;
    }
    void TearDown() override {
        CTaisakukou::SetMethodDialog(16, nullptr);
        CPlanMethodDlg::SetModalRunner(previous);
    }
    int Show() {
        EXPECT_TRUE(works.State().Start(16));
        return works.ShowDlg(&view, site.list.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // A silty soil with its curves entered in the dialog, both ends fixed, 20 mm/h for three hours.
    static void FillForm(CSauseDlg& d) {
        d.m_pKind->setCurrentIndex(0);
        d.m_pFix[0]->setChecked(true);
        d.m_pFix[1]->setChecked(true);
        Set(d.m_pStrata, 0, {"soil", "1e-5", "1e-5", "1e-4", "1", "1", "silt", "0"});
        d.m_pCurves->setRowCount(40);
        for (int i = 0; i <= 30; ++i) {
            const double psi = -0.2 * (30 - i), theta = 0.10 + 0.30 * std::exp(0.8 * psi);
            Set(d.m_pCurves, i,
                {QString::number(psi, 'g', 17), QString::number(theta, 'g', 17),
                 QString::number(theta, 'g', 17), QString::number(std::exp(1.6 * psi), 'g', 17)});
        }
        for (int h = 0; h < 3; ++h)
            Set(d.m_pRain, h, QStringList{QString::number(h), QStringLiteral("20")});
    }

    ReservoirSite site;
    CTaisakukou works;
    CFakePlanView view; // counts the documents marked modified
    int opened = 0;
    std::function<void(CSauseDlg&)> inDialog;
    CPlanMethodDlg::ModalRunner previous;
};

TEST_F(SauseDlgTest, RunFillsTheGridWithFsPerStepAndTheFormReachesDriverAndStrata) {
    EXPECT_TRUE(CTaisakukou::IsMethodAvailable(16));
    inDialog = [this](CSauseDlg& d) {
        EXPECT_TRUE(d.Button(CPlanMethodDlg::IDC_PRINT)->isVisibleTo(&d)); // the seepage report
        FillForm(d);
        CMessageBoxRecorder recorder;
        d.OnCalc();
        EXPECT_EQ(recorder.Texts(), QStringList());
        ASSERT_EQ(d.Grid()->rowCount(), 3);
        const CSauseDriver& driver = *works.GetSauseDriver();
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(d.Grid()->item(r, 1)->text(), QString::number(r + 1, 'f', 2)); // hours
            ASSERT_TRUE(driver.m_aResult[static_cast<size_t>(r)]);
            EXPECT_EQ(d.Grid()->item(r, 4)->text(),
                      QString::number(driver.m_aResult[static_cast<size_t>(r)]->m_dFs, 'f', 3));
        }
        EXPECT_EQ(works.m_aSauseLines.size(), 3u);
        EXPECT_EQ(driver.m_nCurrentStep, 2);
        // the result graphs: the Fs line of the steps (red) and the stratum's curves (green); the
        // mark follows the chosen step
        auto ink = [](const QImage& image, QColor colour) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                             std::abs(c.blue() - colour.blue()) <
                         60;
                }
            return n;
        };
        d.m_pGraph->resize(600, 500);
        const QImage last = d.m_pGraph->grab().toImage();
        EXPECT_GT(ink(last, QColor(200, 30, 30)), 50);
        EXPECT_GT(ink(last, QColor(30, 120, 30)), 50);
        d.Grid()->cellDoubleClicked(0, 0);
        EXPECT_EQ(driver.m_nCurrentStep, 0);
        EXPECT_NE(d.m_pGraph->grab().toImage(), last);
    };
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(works.GetMethod(), -1);
    EXPECT_EQ(view.modified, 1);

    const CSauseDriver& driver = *works.GetSauseDriver();
    EXPECT_FALSE(driver.IsTeijouKeisan());
    EXPECT_EQ(driver.m_bFixLeft, 1);
    ASSERT_EQ(driver.m_aRain.size(), 3u);
    EXPECT_DOUBLE_EQ(driver.m_aRain[2].time, 7200.0);
    EXPECT_DOUBLE_EQ(driver.m_aRain[2].rate, 20.0 / 1000 / 3600);
    const CStratumProp* soil = site.list->GetStratumProp(0);
    EXPECT_EQ(soil->m_dKx, 1e-5);
    EXPECT_EQ(soil->m_strSauName, QStringLiteral("silt"));
    ASSERT_EQ(soil->GetSauTokuseiSize(0), 31);
    EXPECT_EQ(soil->GetSauTokuseiData(1, 30).b, 1.0);

    // The same form against the calculation on the driver as the dialog left it.
    CSauseDriver again = driver;
    CPlanSeepage direct;
    ASSERT_EQ(direct.Prepare(site.cs, site.list.get(), again), QString());
    ASSERT_EQ(direct.RunTransient(again), QString());
    for (size_t r = 0; r < 3; ++r)
        EXPECT_EQ(again.m_aResult[r]->m_dFs, driver.m_aResult[r]->m_dFs);

    // Reopened, the dialog shows what was entered and run.
    inDialog = [](CSauseDlg& d) {
        EXPECT_EQ(d.Grid()->rowCount(), 3);
        EXPECT_EQ(d.m_pRain->item(1, 1)->text(), QStringLiteral("20"));
        EXPECT_EQ(d.m_pStrata->item(0, 1)->text(), QStringLiteral("1e-05"));
        EXPECT_EQ(d.m_pCurves->item(30, 3)->text(), QStringLiteral("1"));
    };
    EXPECT_EQ(Show(), 1);
}

TEST_F(SauseDlgTest, RefusalsNameTheirCellAndChangeNothing) {
    const struct {
        std::function<void(CSauseDlg&)> edit;
        const char* message;
    } cases[] = {
        {[](CSauseDlg& d) {
             Set(d.m_pStrata, 0, {"soil", "abc"});
         },
         "地層の浸透特性の1行目2列目：数値ではありません（abc）。"},
        {[](CSauseDlg& d) {
             Set(d.m_pStrata, 0, {"soil", "1e-5", "0"});
         },
         "地層の浸透特性の1行目3列目：正の値にしてください。"},
        {[](CSauseDlg& d) {
             Set(d.m_pRain, 3, {"1", "5"});
         },
         "降雨波形の4行目1列目：時刻は前の行より大きくしてください。"},
        {[](CSauseDlg& d) { Set(d.m_pRain, 3, {"4"}); }, "降雨波形の4行目2列目：値がありません。"},
        {[](CSauseDlg& d) {
             Set(d.m_pCurves, 2, {"x", "0.3"});
         },
         "「soil」の不飽和浸透特性の3行目1列目：数値ではありません（x）。"},
        {[](CSauseDlg& d) {
             Set(d.m_pDrain, 0, {"drain", "clay"});
         },
         "排水層の1行目2列目：「clay」という地層か不飽和特性はありません。"},
        {[](CSauseDlg& d) { d.m_pSteadyRain->setText(QStringLiteral("-1")); },
         "定常降雨強度は0以上の数値にしてください（-1）。"},
    };
    for (const auto& c : cases) {
        inDialog = [&](CSauseDlg& d) {
            FillForm(d);
            c.edit(d);
            CMessageBoxRecorder recorder;
            d.OnCalc();
            EXPECT_EQ(recorder.Texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(d.Grid()->rowCount(), 0);
        };
        view.modified = 0;
        Show();
        EXPECT_TRUE(works.GetSauseDriver()->m_aRain.empty()) << c.message;
        EXPECT_FALSE(IsValidValue(site.list->GetStratumProp(0)->m_dKx)) << c.message;
        EXPECT_EQ(view.modified, 0) << c.message;
    }
}

// A form accepted whose run then fails has changed the driver and the strata: the document is
// marked modified, so the entries are not lost on closing.
TEST_F(SauseDlgTest, AcceptedFormMarksTheDocumentModifiedEvenWhenTheRunFails) {
    inDialog = [](CSauseDlg& d) {
        FillForm(d);
        d.m_pCurves->clearContents(); // no characteristic curves: the run refuses
        CMessageBoxRecorder recorder;
        d.OnCalc();
        ASSERT_EQ(recorder.Texts().size(), 1);
        EXPECT_TRUE(recorder.Texts()[0].startsWith(
            QStringLiteral("「soil」の不飽和浸透特性が入力されていません。\n")));
    };
    Show();
    EXPECT_EQ(view.modified, 1);
    EXPECT_EQ(works.GetSauseDriver()->m_aRain.size(), 3u);
    EXPECT_TRUE(works.GetSauseDriver()->m_aTimeStep.empty());
    EXPECT_EQ(site.list->GetStratumProp(0)->m_dKx, 1e-5);
}

TEST_F(SauseDlgTest, RainImportReplacesTheTableOrNamesTheFault) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rain.csv"));
    auto write = [&](const char* text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    auto chooser = CSauseDlg::SetFileChooser([&](QWidget*) { return file; });
    inDialog = [&](CSauseDlg& d) {
        Set(d.m_pRain, 0, {"0", "7"});
        write("0,10\n2,oops\n");
        {
            CMessageBoxRecorder recorder;
            d.OnImport();
            EXPECT_EQ(recorder.Texts(),
                      QStringList{QStringLiteral("2行目2列目：数値ではありません（oops）。")});
        }
        EXPECT_EQ(d.m_pRain->item(0, 1)->text(), QStringLiteral("7"));
        write("0,10\n2,0\n");
        d.OnImport();
        EXPECT_EQ(d.m_pRain->item(0, 1)->text(), QStringLiteral("10"));
        EXPECT_EQ(d.m_pRain->item(1, 0)->text(), QStringLiteral("2"));
    };
    Show();
    CSauseDlg::SetFileChooser(chooser);
}

int CountPixels(CTaisakukou& works, QColor colour) {
    QImage img(300, 150, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        ViewInf T;
        T.m_szDraw = img.size();
        works.Draw(&p, &T);
    }
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

// "メッシュ作成" meshes the whole section (the triangles' areas add up to it) and the view draws the
// mesh while its display is on; after a run the view draws the chosen step's water line.
TEST_F(SauseDlgTest, MeshAndWaterLineAreDrawnInTheView) {
    works.BindDocument(&site.cs, site.list.get());
    const QColor grey(128, 128, 128), blue(0, 170, 255);
    inDialog = [&](CSauseDlg& d) {
        FillForm(d);
        d.OnMesh();
        ASSERT_FALSE(works.m_aSauseMesh.empty());
        double area = 0;
        for (const auto& t : works.m_aSauseMesh)
            area += 0.5 * ((t[1].x() - t[0].x()) * (t[2].y() - t[0].y()) -
                           (t[2].x() - t[0].x()) * (t[1].y() - t[0].y()));
        EXPECT_NEAR(area, 550.0, 1e-6); // the slope's section down to 20 m
        EXPECT_TRUE(d.m_pShowMesh->isChecked());
        EXPECT_GT(CountPixels(works, grey), 50);
        d.m_pShowMesh->setChecked(false);
        EXPECT_EQ(CountPixels(works, grey), 0);
        EXPECT_EQ(CountPixels(works, blue), 0);
        d.OnCalc();
        EXPECT_GT(CountPixels(works, blue), 50);
    };
    Show();
    EXPECT_EQ(CountPixels(works, blue), 0); // the dialog closed: method 16 is no longer set
    int mesh = 1, value = 0, other = 0;
    works.GetSauseDriver()->GetShowMesh(mesh, value, other);
    EXPECT_EQ(mesh, 0);
    EXPECT_EQ(view.modified, 4); // the mesh's form, the display switch on and off, the run's form
}

// The mesh button and each stage of a run show their progress and stop on 中止: the mesh, the steady
// and the transient run, each stopped at once, leave the site as it was (the driver, its run and
// mesh, the strata).
TEST_F(SauseDlgTest, CancelledMeshAndRunsLeaveTheSiteAsItWas) {
    works.BindDocument(&site.cs, site.list.get());
    inDialog = [&](CSauseDlg& d) {
        FillForm(d);
        d.OnCalc(); // a run and a mesh to keep
        ASSERT_EQ(works.GetSauseDriver()->m_aTimeStep.size(), 3u);
        CTaisakukou before;
        before.CopyAll(&works);
        const CStratumProp soil = *site.list->GetStratumProp(0);
        // 中止 pressed as soon as the progress of the stage reaches `from` (per mille of the work)
        const auto cancelFrom = [&](int from, const std::function<void()>& work) {
            QTimer press;
            int seen = -1;
            QObject::connect(&press, &QTimer::timeout, [&] {
                if (d.Progress() && d.Progress()->value() >= from && !d.Progress()->wasCanceled()) {
                    seen = d.Progress()->value();
                    d.Progress()->cancel();
                }
            });
            press.start(0);
            CMessageBoxRecorder recorder;
            work();
            EXPECT_EQ(recorder.Texts(), QStringList());
            return seen;
        };
        EXPECT_EQ(cancelFrom(0, [&] { d.OnMesh(); }), 0);
        EXPECT_EQ(cancelFrom(0, [&] { d.OnCalc(); }), 0) << "while meshing";
        d.m_pKind->setCurrentIndex(1);
        EXPECT_EQ(cancelFrom(200, [&] { d.OnCalc(); }), 200) << "the steady run";
        d.m_pKind->setCurrentIndex(0);
        EXPECT_EQ(cancelFrom(200, [&] { d.OnCalc(); }), 200) << "the transient run";
        EXPECT_EQ(d.Progress(), nullptr);
        EXPECT_EQ(d.Grid()->rowCount(), 3);
        EXPECT_TRUE(works.IsSameData(before));
        const CStratumProp& after = *site.list->GetStratumProp(0);
        EXPECT_EQ(after.m_dMeshX, soil.m_dMeshX);
        ASSERT_EQ(after.GetSauTokuseiSize(0), soil.GetSauTokuseiSize(0));
        for (int i = 0; i < soil.GetSauTokuseiSize(0); ++i)
            EXPECT_EQ(after.GetSauTokuseiData(0, i).b, soil.GetSauTokuseiData(0, i).b);
    };
    Show();
}

} // namespace
