// The CAD input library from inside: a DXF drawing converted through the CAD insert dialog (layer
// choice, scale, offsets, bottom, slip-surface assembly), the case-selection dialog and the site
// loading rules, each checked through the library's C interface.
#include "QuorInUi.h"
#include "Z_QuorIn.h"

#include "Cp932.h"
#include "MessageBox.h"
#include "SliceList.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

struct Polyline {
    const char* layer;
    std::vector<std::pair<double, double>> pts;
};
struct Arc {
    const char* layer;
    double cx, cy, r, a0, a1;
};

// Writes a DXF with the given elements (drawing units as they are) and returns its path.
QString WriteDxf(const QTemporaryDir& dir, const std::vector<Polyline>& lines, const std::vector<Arc>& arcs) {
    CZ_Orv5Gen6 c;
    c.SetMapping(0, 0, 0, 0, 0);
    std::vector<QString> names;
    auto layer = [&](const char* name) {
        const QString n = QString::fromUtf8(name);
        auto it = std::find(names.begin(), names.end(), n);
        if (it == names.end()) {
            names.push_back(n);
            c.DefineLayer(short(names.size()), n, n);
            it = names.end() - 1;
        }
        c.SetLayer(short(it - names.begin() + 1));
    };
    for (const Polyline& l : lines) {
        layer(l.layer);
        c.BeginPolyline();
        for (auto [x, y] : l.pts)
            c.AddPoint(x, y);
        c.EndElement();
    }
    for (const Arc& a : arcs) {
        layer(a.layer);
        c.DrawArc(a.cx, a.cy, a.r, a.a0, a.a1);
    }
    const QString path = dir.filePath(QStringLiteral("section.dxf"));
    EXPECT_EQ(c.SaveFile(path), CAD_FILE_OK) << c.GetLastMessage().toStdString();
    return path;
}

// The section drawing: topography, three strata, a water level, and a slip surface of a line
// followed by an arc that starts where the line ends.
const double kR = std::sqrt(200.0);
std::vector<Polyline> SectionLines() {
    return {{"GROUND", {{0, 10}, {20, 10}, {40, 20}, {60, 20}}},
            {"GROUND", {{0, 0}, {60, 0}}},
            {"STRATA", {{0, 5}, {60, 12}}},
            {"STRATA", {{0, 2}, {60, 4}}},
            {"STRATA", {{30, 14}, {60, 17}}},
            {"WATER", {{0, 8}, {60, 15}}},
            {"SLIP", {{10, 12}, {20, 4}}}};
}
std::vector<Arc> SectionArcs() {
    return {{"SLIP", 30, 14, kR, 225 * kPi / 180, 30 * kPi / 180}};
}

struct ShapeData {
    std::vector<double> x, y;
    std::vector<int> styles;
};
ShapeData Shape(int kind, int index) {
    ShapeData d;
    d.x.resize(4096), d.y.resize(4096), d.styles.resize(4096, -9);
    const int m = Z_QuorIn_GetCoordinatsMax(kind, index, d.x.data(), d.y.data(), d.styles.data(), 4096);
    if (m < 0 || m > 4096)
        return {};
    d.x.resize(m), d.y.resize(m), d.styles.resize(m);
    return d;
}

class CadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        Z_QuorIn_Init();
    }
    void TearDown() override {
        Z_QuorIn_Exit();
        QuorInSetModalHandler(nullptr);
        QuorInSetFileHandler(nullptr);
    }
    // A dialog with all rows shown, the drawing opened and the four layers chosen.
    std::unique_ptr<CCadInsertDlg> Dialog(const QString& path, const std::array<const char*, 4>& layers) {
        const int rows[4] = {1, 1, 1, 1};
        auto dlg = std::make_unique<CCadInsertDlg>(QString(), rows, 1, 1, 1, 0);
        EXPECT_TRUE(dlg->OpenCadFile(path));
        for (int i = 0; i < 4; ++i)
            dlg->LayerList(i)->setCurrentText(QString::fromUtf8(layers[i]));
        return dlg;
    }
    QTemporaryDir m_dir;
    CMessageBoxRecorder m_messages;
};

TEST_F(CadInputTest, SectionDrawingBecomesShapesOfCaseZero) {
    auto dlg = Dialog(WriteDxf(m_dir, SectionLines(), SectionArcs()), {"GROUND", "STRATA", "WATER", "SLIP"});
    // The lists hold "(未設定)" and every layer with elements.
    EXPECT_EQ(dlg->LayerList(0)->count(), 5);
    ASSERT_TRUE(dlg->OnOK());

    EXPECT_EQ(Z_QuorIn_GetShapeCount(0), 1); // the topography layer gives its first element only
    EXPECT_EQ(Z_QuorIn_GetShapeCount(1), 3);
    EXPECT_EQ(Z_QuorIn_GetShapeCount(2), 1);
    EXPECT_EQ(Z_QuorIn_GetShapeCount(3), 1);
    ShapeData topo = Shape(0, 0);
    EXPECT_EQ(topo.x, (std::vector<double>{0, 20, 40, 60}));
    char name[Z_QUORIN_TEXT_MAX];
    ASSERT_EQ(Z_QuorIn_GetShapeName(1, 2, name), 1);
    EXPECT_EQ(Cp932::ToUnicode(QByteArray(name)), QStringLiteral("地層境界"));

    // Slip surface: the line's end and the arc's start are one point, marked as the arc's start.
    ShapeData slip = Shape(3, 0);
    ASSERT_EQ(slip.x.size(), 4u);
    EXPECT_EQ(slip.styles, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_NEAR(slip.x[1], 20, 1e-9);
    EXPECT_NEAR(slip.y[1], 4, 1e-9);
    EXPECT_NEAR(slip.x[3], 30 + kR * std::cos(kPi / 6), 1e-9);
    // The library's own slip surface draws the arc through its centre.
    double x, y, arc[5];
    int isArc = 0;
    ASSERT_EQ(Z_QuorIn_GetSlidePoint(1, &x, &y, &isArc, arc), 1);
    EXPECT_EQ(isArc, 1);
    EXPECT_NEAR(arc[0], 30, 1e-6);
    EXPECT_NEAR(arc[1], 14, 1e-6);

    // The model can build its strata from the converted lines.
    EXPECT_GE(Z_QuorIn_CreatePolygon(-10.0, 0), 3);
}

TEST_F(CadInputTest, ScaleAndOffsetPlaceTheLowerLeftCorner) {
    auto dlg = Dialog(WriteDxf(m_dir, SectionLines(), SectionArcs()), {"GROUND", "STRATA", "WATER", "SLIP"});
    dlg->m_pScale->setText(QStringLiteral("2"));
    dlg->m_pMinimum->setChecked(true);
    dlg->m_pOffsetX->setText(QStringLiteral("100"));
    dlg->m_pOffsetY->setText(QStringLiteral("50"));
    ASSERT_TRUE(dlg->OnOK());
    // The extents come from the topography: its lower-left point (0, 10) is the corner.
    ShapeData topo = Shape(0, 0);
    EXPECT_EQ(topo.x, (std::vector<double>{100, 140, 180, 220}));
    EXPECT_EQ(topo.y, (std::vector<double>{50, 50, 70, 70}));
    ShapeData slip = Shape(3, 0);
    ASSERT_EQ(slip.x.size(), 4u);
    EXPECT_NEAR(slip.x[0], 120, 1e-9);
    EXPECT_NEAR(slip.y[0], 54, 1e-9);
}

TEST_F(CadInputTest, FieldChecksKeepTheDialogOpen) {
    auto dlg = Dialog(WriteDxf(m_dir, SectionLines(), {}), {"GROUND", "(未設定)", "(未設定)", "(未設定)"});
    for (const char* bad : {"0", "1e8", "abc"}) {
        dlg->m_pScale->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(dlg->OnOK()) << bad;
    }
    EXPECT_EQ(m_messages.Texts().size(), 3);
    EXPECT_EQ(Z_QuorIn_GetShapeCount(0), -1); // nothing converted
}

TEST_F(CadInputTest, NoLayerChosenLeavesAnEmptyModel) {
    auto dlg = Dialog(WriteDxf(m_dir, SectionLines(), SectionArcs()),
                      {"(未設定)", "(未設定)", "(未設定)", "(未設定)"});
    ASSERT_TRUE(dlg->OnOK());
    for (int kind : {0, 1, 2, 3})
        EXPECT_EQ(Z_QuorIn_GetShapeCount(kind), -1);
    EXPECT_EQ(Z_QuorIn_GetSlidePointsCount(), -1);
}

TEST_F(CadInputTest, SlipSurfaceAssembly) {
    struct Case {
        const char* what;
        std::vector<Polyline> lines;
        std::vector<Arc> arcs;
        std::vector<double> x;
        std::vector<int> styles;
    };
    const std::vector<Case> cases = {
        // The quarter arc runs leftwards: it is turned to run left to right.
        {"one arc", {}, {{"SLIP", 0, 0, 10, 0, kPi / 2}}, {0, 10 * std::cos(kPi / 4), 10}, {1, 0, 0}},
        {"right to left, ordered by left ends",
         {{"SLIP", {{30, 5}, {20, 0}}}, {"SLIP", {{20, 0}, {10, 5}}}},
         {},
         {10, 20, 30},
         {0, 0, 0}},
        {"close points merge, farther ones stay",
         {{"SLIP", {{0, 0}, {5, 1}, {5.0005, 1.0005}, {5.0005, 1.002}, {9, 3}}}},
         {},
         {0, 5, 5.0005, 9},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        std::vector<Polyline> lines = c.lines;
        lines.push_back({"GROUND", {{0, 10}, {40, 10}}});
        auto dlg = Dialog(WriteDxf(dir, lines, c.arcs), {"GROUND", "(未設定)", "(未設定)", "SLIP"});
        ASSERT_TRUE(dlg->OnOK()) << c.what;
        ShapeData slip = Shape(3, 0);
        ASSERT_EQ(slip.x.size(), c.x.size()) << c.what;
        for (size_t i = 0; i < c.x.size(); ++i)
            EXPECT_NEAR(slip.x[i], c.x[i], 1e-9) << c.what << " point " << i;
        EXPECT_EQ(slip.styles, c.styles) << c.what;
    }
}

TEST_F(CadInputTest, AutomaticBottomBelowTheDrawing) {
    struct Case {
        double y0, y1, bottom;
    };
    for (const Case& c : {Case{15.5, 20.5, 13}, Case{1.0, 8.0, -2}}) {
        QTemporaryDir dir;
        auto dlg = Dialog(WriteDxf(dir, {{"GROUND", {{0, c.y0}, {10, c.y1}}}}, {}),
                          {"GROUND", "(未設定)", "(未設定)", "(未設定)"});
        QImage image(200, 150, QImage::Format_RGB32);
        QPainter p(&image);
        dlg->DrawPreview(p, image.rect());
        EXPECT_EQ(Z_QuorIn_GetModelBottom(), c.bottom) << c.y0;
        EXPECT_EQ(dlg->m_pBottom->text().toDouble(), c.bottom);
        // The preview draws the drawing over its background.
        EXPECT_NE(image.pixelColor(100, 75), image.pixelColor(0, 0));
    }
}

TEST_F(CadInputTest, OpeningFiles) {
    EXPECT_EQ(CCadInsertDlg::FileFilter(0, 0),
              QStringLiteral("ORVANE5 ﾌｧｲﾙ(*.orv)|*.orv|DXF ﾌｧｲﾙ(*.dxf)|*.dxf|全てのﾌｧｲﾙ(*.*)|*.*||"));
    // the formats the drawing library cannot read are not offered even when asked for
    EXPECT_EQ(CCadInsertDlg::FileFilter(1, 1), CCadInsertDlg::FileFilter(0, 0));
    const int rows[4] = {1, 1, 1, 1};
    CCadInsertDlg dlg(QString(), rows, 1, 1, 1, 0);
    QString offered;
    QuorInSetFileHandler([&](const QString& filter, const QString&) {
        offered = filter;
        return QString();
    });
    dlg.OnOpenFile();
    QuorInSetFileHandler(nullptr);
    EXPECT_TRUE(offered.contains(QStringLiteral("*.dxf"))) << offered.toStdString();
    for (const char* unread : {"*.dwg", "*.sfc", "*.p21"})
        EXPECT_FALSE(offered.contains(QString::fromLatin1(unread))) << offered.toStdString();
    EXPECT_EQ(dlg.LayerList(0)->count(), 0); // nothing before a file is opened
    EXPECT_FALSE(dlg.OpenCadFile(m_dir.filePath(QStringLiteral("none.dxf"))));
    ASSERT_EQ(m_messages.Texts().size(), 1);
    EXPECT_EQ(m_messages.Texts()[0], QStringLiteral("ファイルが見つかりませんでした。"));
    // An upper-case extension still reads the file as DXF (drawing units as they are).
    const QString path = WriteDxf(m_dir, SectionLines(), {});
    const QString upper = m_dir.filePath(QStringLiteral("SECTION.DXF"));
    ASSERT_TRUE(QFile::copy(path, upper));
    ASSERT_TRUE(dlg.OpenCadFile(upper));
    dlg.LayerList(0)->setCurrentText(QStringLiteral("GROUND"));
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(Shape(0, 0).x, (std::vector<double>{0, 20, 40, 60}));
}

TEST_F(CadInputTest, OpenCadFileRunsTheDialog) {
    const QString path = WriteDxf(m_dir, SectionLines(), SectionArcs());
    QuorInSetModalHandler([&](QDialog& d) {
        auto& dlg = static_cast<CCadInsertDlg&>(d);
        dlg.OpenCadFile(path);
        dlg.LayerList(2)->setCurrentText(QStringLiteral("WATER"));
        return dlg.OnOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(Z_QuorIn_OpenCadFile("", 1, 1, 1, 1, 1, 1, 1, 1), 1);
    EXPECT_EQ(Z_QuorIn_GetShapeCount(2), 1);
    QuorInSetModalHandler([](QDialog&) { return IDCANCEL; });
    EXPECT_EQ(Z_QuorIn_OpenCadFile(nullptr, 1, 1, 1, 1, 1, 1, 1, 1), 0);
}

// Site files written by make_quorin_sites.
QString Site(const char* name) {
    return QStringLiteral(DVK_BINARY_DIR "/tests/quorin_sites/") + QString::fromUtf8(name);
}

TEST_F(CadInputTest, MinimumSliceWidthOfTheFileIsKept) {
    for (auto [file, width] :
         {std::pair{"site104.dw7", 0.001}, {"site436.dw7", 0.25}, {"site460.dw7", 0.25}}) {
        CSliceList::m_regMinimumDist = 7.0;
        ASSERT_EQ(Z_QuorIn_Load(QFile::encodeName(Site(file)).constData()), 1) << file;
        EXPECT_EQ(CSliceList::m_regMinimumDist, width) << file;
    }
}

TEST_F(CadInputTest, CaseChoiceSelectsTheChosenCase) {
    QuorInSetFileHandler([](const QString&, const QString&) { return Site("site452.dw7"); });
    char path[Z_QUORIN_PATH_MAX];
    QuorInSetModalHandler([](QDialog& d) {
        auto& dlg = static_cast<CCaseSelectDlg&>(d);
        EXPECT_EQ(dlg.Edit(0)->text(), QStringLiteral("現場A"));
        EXPECT_EQ(dlg.List()->topLevelItemCount(), 2); // the input case is not offered
        EXPECT_EQ(dlg.List()->topLevelItem(1)->text(1), QStringLiteral("指定すべり面"));
        if (dlg.OnOK())
            return IDOK; // nothing selected yet: refused
        dlg.List()->topLevelItem(1)->setSelected(true);
        return dlg.OnOK() ? IDOK : IDCANCEL;
    });
    ASSERT_EQ(Z_QuorIn_OpenSelect(path), 1);
    EXPECT_EQ(QFile::decodeName(path), Site("site452.dw7"));
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("ケース名を選択してください。")});
    Z_QuorIn_CasePac pac;
    Z_QuorIn_GetCasePac(&pac);
    EXPECT_EQ(Cp932::ToUnicode(QByteArray(pac.caseName)), QStringLiteral("ケース2"));
    EXPECT_EQ(Cp932::ToUnicode(QByteArray(pac.lineName)), QStringLiteral("測線1"));
    EXPECT_EQ(pac.gammaW, 9.5);
    EXPECT_EQ(Z_QuorIn_GetShapeCount(0), 1);

    // Cancel in the case list empties the model; a file that is no site says so.
    QuorInSetModalHandler([](QDialog&) { return IDCANCEL; });
    EXPECT_EQ(Z_QuorIn_OpenSelect(nullptr), 0);
    char site[Z_QUORIN_TEXT_MAX] = "x";
    Z_QuorIn_GetMainName(site);
    EXPECT_STREQ(site, "");
    QuorInSetFileHandler([](const QString&, const QString&) { return Site("badmagic.dw7"); });
    EXPECT_EQ(Z_QuorIn_OpenSelect(nullptr), 0);
    EXPECT_EQ(m_messages.Texts().back(), QStringLiteral("Merolithファイルの読み込みに失敗しました。"));
}
} // namespace

namespace {
TEST_F(CadInputTest, CaseChoiceRebuildsStratumLinesFromThePolygons) {
    std::vector<double> tx = {0, 20, 40, 60}, ty = {10, 10, 20, 20};
    std::vector<double> sx = {0, 60}, sy = {5, 12};
    // A closed lens inside the lower stratum, touching no boundary, and one outside the section.
    std::vector<double> lx = {20, 24, 24, 20, 20}, ly = {1, 1, 2, 2, 1};
    std::vector<double> ox = {100, 104, 104, 100}, oy = {1, 1, 2, 1};
    ASSERT_EQ(Z_QuorIn_AddShape(0, 4, tx.data(), ty.data()), 0);
    ASSERT_EQ(Z_QuorIn_AddShape(1, 2, sx.data(), sy.data()), 0);
    ASSERT_GE(Z_QuorIn_CreatePolygon(-10, 0), 2);
    ASSERT_EQ(Z_QuorIn_AddShape(1, 5, lx.data(), ly.data()), 1);
    ASSERT_EQ(Z_QuorIn_AddShape(1, 4, ox.data(), oy.data()), 2);
    QuorInChooseCase(0);
    // The rebuilt boundary between the two polygons, then the lens under its new name.
    const int n = Z_QuorIn_GetShapeCount(1);
    char name[Z_QUORIN_TEXT_MAX];
    int lenses = 0, outside = 0;
    for (int i = 0; i < n; ++i) {
        ShapeData d = Shape(1, i);
        if (!d.x.empty() && d.x[0] == 20 && d.y[0] == 1) {
            ++lenses;
            ASSERT_EQ(Z_QuorIn_GetShapeName(1, i, name), 1);
            EXPECT_EQ(Cp932::ToUnicode(QByteArray(name)), QStringLiteral("地層線"));
        }
        outside += !d.x.empty() && d.x[0] == 100;
    }
    EXPECT_EQ(lenses, 1);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(n, 2);
}
} // namespace
