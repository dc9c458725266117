// The CAD import command through the frame's command routing: a DXF section read by the CAD input
// library becomes shapes of the site, the drawing range and bottom follow it, and the imported
// shapes give stratum polygons and a specified-slip safety factor.
#include "Site.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinApp.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "QuorInUi.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "SystemDataFolder.h"
#include "Z_Orv5Gen6.h"
#include "resource.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
// Writes a small DXF section, runs the import command of a started application on it and checks
// what reaches the site's condition list. SetUp starts the program on temporary folders;
// ConfirmWith installs a modal handler that plays the user in the import dialog, so it must be
// called before the command. The tests cover a full import followed by a safety factor
// calculation, a shape over the point limit, and a cancelled dialog.
constexpr double kPi = std::numbers::pi;

class ImportCad : public ::testing::Test {
protected:
    // The folders are redirected before InitInstance so that start-up works on the temporary ones.
    // Messages recorded during start-up are dropped at the end, since the tests compare the whole
    // list of texts.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SystemDataFolder::SetFolders(m_dir.filePath(QStringLiteral("program/SystemData")),
                                     m_dir.filePath(QStringLiteral("config/SystemData")));
        ASSERT_TRUE(m_app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
        ASSERT_NE(m_app.GetMainFrame(), nullptr);
        ASSERT_NE(List(), nullptr);
        m_messages.Clear();
    }
    // The modal handler is global and would otherwise answer dialogs of later tests. The folders
    // are reset only after ExitInstance, so closing down still uses the temporary ones.
    void TearDown() override {
        QuorInSetModalHandler(nullptr);
        m_app.ExitInstance();
        SystemDataFolder::SetFolders(QString(), QString());
    }
    // The drawing: a topography, three strata, a water level, a slip line and arc, in layers.
    QString WriteSection(int extraTopographyPoints = 0) {
        CZ_Orv5Gen6 c;
        c.SetMapping(0, 0, 0, 0, 0);
        const char* layers[] = {"GROUND", "STRATA", "WATER", "SLIP"};
        for (short i = 0; i < 4; ++i)
            c.DefineLayer(i, QString::fromUtf8(layers[i]), QString::fromUtf8(layers[i]));
        auto line = [&c](short layer, std::vector<std::pair<double, double>> pts) {
            c.SetLayer(layer);
            c.BeginPolyline();
            for (auto [x, y] : pts)
                c.AddPoint(x, y);
            c.EndElement();
        };
        // Four points of ground: level at 10, a slope from x = 20 to 40, then a crest at 20.
        std::vector<std::pair<double, double>> ground = {{-15.2, 10}, {20, 10}, {40, 20}, {60, 20}};
        // Extra points extend the crest by 0.01 each, so the point count grows while the height
        // stays the same.
        for (int i = 1; i <= extraTopographyPoints; ++i)
            ground.emplace_back(60 + 0.01 * i, 20);
        line(0, ground);
        line(1, {{-15.2, 5}, {60, 12}});
        line(1, {{-15.2, 2}, {60, 4}});
        line(1, {{30, 14}, {60, 17}});
        line(2, {{-15.2, 8}, {60, 15}});
        line(3, {{10, 12}, {20, 4}});
        c.SetLayer(3);
        // An arc from the line's end, below the slope, up to the crest.
        c.DrawArc(30, 24, std::sqrt(500.0), std::atan2(-20.0, -10.0), -10 * kPi / 180);
        const QString path = m_dir.filePath(QStringLiteral("section.dxf"));
        // A method that returns a value cannot use ASSERT, so a failed save is reported and the
        // path is returned all the same.
        EXPECT_EQ(c.SaveFile(path), CAD_FILE_OK);
        return path;
    }
    // The dialog answers OK with the four layers chosen.
    void ConfirmWith(const QString& path) {
        // The handler runs when the command opens its dialog, after this method has returned, so
        // the path is captured by value.
        QuorInSetModalHandler([path](QDialog& d) {
            auto& dlg = static_cast<CCadInsertDlg&>(d);
            // The file is opened first because the layer names chosen next come from the drawing.
            dlg.OpenCadFile(path);
            const char* layers[] = {"GROUND", "STRATA", "WATER", "SLIP"};
            for (int i = 0; i < 4; ++i)
                dlg.LayerList(i)->setCurrentText(QString::fromUtf8(layers[i]));
            // A rejected OK is passed on as Cancel, so the command does not take it for a
            // confirmed import.
            return dlg.OnOK() ? IDOK : IDCANCEL;
        });
    }
    // Members are destroyed in reverse order, so the application goes first and the folder it
    // worked in last.
    QTemporaryDir m_dir;
    CMessageBoxRecorder m_messages;
    CDVKwinApp m_app;
    // The condition list of the site the program opened.
    CConditionList* List() const { return m_app.GetMainFrame()->Site().pConditionList; }
};

TEST_F(ImportCad, SectionBecomesSiteShapesThatCalculate) {
    CConditionList& list = *List();
    // The opened site may already have shapes. Imported ones are appended, so before[k] is also
    // the index of the first new shape of kind k.
    int before[4];
    for (int k = 0; k < 4; ++k)
        before[k] = list.GetShapeSize(k);
    ConfirmWith(WriteSection());
    ASSERT_TRUE(m_app.GetMainFrame()->ExecuteCommand(ID_CAD_IMPORT));

    // The three polylines on the strata layer stay three shapes, while the line and the arc on the
    // slip layer join into one.
    const int added[4] = {1, 3, 1, 1};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(list.GetShapeSize(k), before[k] + added[k]) << "kind " << k;
    CShape* topo = list.GetShape(SHAPE_TOPOGRAPH, before[0]);
    ASSERT_EQ(topo->GetSize(), 4);
    EXPECT_EQ(topo->GetAt(0)->x, -15.2);
    auto* slip = static_cast<CSpSlideFace*>(list.GetShape(SHAPE_SLIDEFACE, before[3]));
    // The line gives (10, 12) and (20, 4); the arc starts at that second point, so the joint is
    // stored once and the arc adds two more.
    ASSERT_EQ(slip->GetSize(), 4);
    EXPECT_EQ(slip->GetStyle(1), 1u);
    // The arc's start is computed as (30 - 10, 24 - 20) from sqrt and atan2, so the exact
    // comparison holds only because coordinates are rounded.
    EXPECT_EQ(slip->GetAt(1)->x, 20.0);
    EXPECT_EQ(slip->GetAt(1)->y, 4.0); // rounded to 0.001
    // x from -15.2 to 60, greatest y 20.12; bottom: trunc(2 - (20.12 - 2) / 2) = -7.
    EXPECT_EQ(list.m_dXmin, -20.0);
    EXPECT_EQ(list.m_dXmax, 70.0);
    EXPECT_EQ(list.m_dYmax, 30.0);
    // The 2 is the lowest point drawn, the left end of the second stratum. The value before
    // truncation is -7.06, and truncation goes toward zero.
    EXPECT_EQ(list.m_dYmin, -7.0);
    EXPECT_TRUE(m_messages.Texts().isEmpty());

    // A case on the imported shapes: strata recognised down to the bottom, then an Fs.
    CCase cs;
    cs.Init(&list);
    cs.SetActive(SHAPE_TOPOGRAPH, before[0], TRUE);
    for (int i = 0; i < 3; ++i)
        cs.SetActive(SHAPE_STRATUMLINE, before[1] + i, FALSE);
    cs.SetActive(SHAPE_WATERLEVEL, before[2], TRUE);
    cs.SetActive(SHAPE_SLIDEFACE, before[3], TRUE);
    const int polygons = list.RecognizeStrata(before[0], list.m_dYmin);
    ASSERT_GE(polygons, 3);
    auto* t = static_cast<CSpTopograph*>(topo);
    // Each polygon gets a soil of its own. The ID is the index of the property just appended,
    // hence the size minus one.
    for (int i = 0; i < t->GetPolyArray()->GetSize(); ++i) {
        CStratumProp* prop = list.AddNewStratumProp();
        prop->SetStraProp_BasicSet(QStringLiteral("soil %1").arg(i), RGB(200, 180, 120));
        // Equal wet and saturated weights keep the soil's weight the same above and below the
        // water level.
        prop->m_dGammaT = prop->m_dGammaSat = 19.0;
        prop->m_dC = 10.0;
        prop->m_dFai = 25.0;
        static_cast<CSpStratum*>(t->GetPolyArray()->GetAt(i))->SetPropID(list.GetStratumPropSize() - 1);
    }
    // Binding comes after the loop, once every polygon has its ID and all properties exist.
    list.BindStratumProps();
    // The method is set before CreateCalc, which is given the case to create the calculation from.
    cs.m_nCalcKind = CALC_FELLENIUS;
    CCalcDriver driver;
    driver.CreateCalc(&cs);
    driver.SetDataPtr(&cs, &list);
    double fs = DVK_NODATA, fsQ = DVK_NODATA, pr = DVK_NODATA, prQ = DVK_NODATA;
    driver.KeisanFsPr(&fs, &fsQ, &pr, &prQ, DVK_NODATA, DVK_NODATA, nullptr);
    EXPECT_TRUE(std::isfinite(fs));
    // Only a plausible range is checked, as the test is about imported shapes being usable and not
    // about an exact factor.
    EXPECT_GT(fs, 0.1);
    EXPECT_LT(fs, 20.0);
}

TEST_F(ImportCad, LongShapeIsCutWithOneMessage) {
    // 4 + 1496 = 1500 points, 500 more than the limit of 1000.
    ConfirmWith(WriteSection(1496));
    const int before = List()->GetShapeSize(SHAPE_TOPOGRAPH);
    ASSERT_TRUE(m_app.GetMainFrame()->ExecuteCommand(ID_CAD_IMPORT));
    EXPECT_EQ(List()->GetShape(SHAPE_TOPOGRAPH, before)->GetSize(), 1000);
    // The cut concerns the long shape alone: the last stratum line still has both its points.
    EXPECT_EQ(List()->GetShape(SHAPE_STRATUMLINE, List()->GetShapeSize(1) - 1)->GetSize(), 2);
    EXPECT_EQ(m_messages.Texts(),
              QStringList{
                  QStringLiteral("Merolith で登録可能な座標データは1000点です。\n(超過分は読み込みません)")});
}

TEST_F(ImportCad, CancelChangesNothing) {
    CConditionList& list = *List();
    const double range[4] = {list.m_dXmin, list.m_dXmax, list.m_dYmax, list.m_dYmin};
    const int shapes = list.GetShapeSize(SHAPE_TOPOGRAPH);
    // The handler answers without opening a file. The command still returns true, so that result
    // means it was handled, not that something was imported.
    QuorInSetModalHandler([](QDialog&) { return IDCANCEL; });
    ASSERT_TRUE(m_app.GetMainFrame()->ExecuteCommand(ID_CAD_IMPORT));
    EXPECT_EQ(list.GetShapeSize(SHAPE_TOPOGRAPH), shapes);
    EXPECT_EQ(list.m_dXmin, range[0]);
    EXPECT_EQ(list.m_dXmax, range[1]);
    EXPECT_EQ(list.m_dYmax, range[2]);
    EXPECT_EQ(list.m_dYmin, range[3]);
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}
} // namespace
