// The CAD export through the program's own path: the sample site open on a real main frame, the
// export command routed by the frame (and the impounded-water dialog's message to the view), the
// export dialog driven without showing it, the save dialog answered by the test, the DXF read back
// with ezdxf.
#include "../app/SiteFrameFixture.h"

#include "Anchor.h"
#include "AnchorOption.h"
#include "AppSystemData.h"
#include "CadExportCommands.h"
#include "CadExportDlg.h"
#include "CadView.h"
#include "Case.h"
#include "ShowInfo.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "PlanBlocks.h"
#include "Messages.h"
#include "SpreadSheet7.h"
#include "Taisakukou.h"
#include "resource.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// The published critical circle of the sample's slip surface (m).
constexpr double kXc = 34.345, kYc = 43.177, kR = 18.708;

class CadExportPathTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        settings.SetPath(dir.filePath(QStringLiteral("SystemData.pxm")));
        settings.m_strLastExport = dir.filePath(QStringLiteral("start"));
        settings.m_strDefaultCad = QStringLiteral("dxf");
        InstallCadExportCommands(&settings);
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        OpenSite().strFilePath = kSample;
        OpenSite().bOpenFromPath = 1;
        ASSERT_EQ(site->OpenSiteFile(0), 1);
        OpenSite().bOpenFromPath = 0;
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        savedPath = dir.filePath(QStringLiteral("sheet.dxf"));
        previousBox = SetMessageBoxHandler([this](const QString& text, const QString&, UINT) {
            messages << text;
            fileAtMessage = QFile::exists(answer);
            return IDOK;
        });
        CCadExportDlg::SetSaveDialog([this](QWidget*, const CCadExportDlg::SaveRequest& r) {
            request = r;
            ++saveDialogs;
            return answer;
        });
    }
    void TearDown() override {
        CCadExportDlg::SetSaveDialog({});
        CCadExportDlg::SetModalRunner({});
        SetMessageBoxHandler(previousBox);
        SiteFrameFixture::TearDown();
    }
    // Runs the dialog through fn, then presses "CAD出力".
    void DriveDialog(std::function<void(CCadExportDlg&)> fn) {
        CCadExportDlg::SetModalRunner([this, fn](CCadExportDlg& dlg) {
            ++dialogs;
            if (fn)
                fn(dlg);
            dlg.OnOK();
            return dlg.result();
        });
    }
    // Share of the paper inside the sheet frame that the preview inked.
    static int InkInsideFrame(CCadExportDlg& dlg) {
        CadView* view = dlg.GetView();
        view->resize(600, 420);
        view->ZoomAll();
        const QImage image = view->grab().toImage();
        const CadViewport vp = view->Viewport();
        const CadDrawing& d = dlg.GetControl().Drawing();
        const QPointF tl = vp.ToDevice(0, d.paperHeight), br = vp.ToDevice(d.paperWidth, 0);
        const QColor paper = image.pixelColor(qRound(tl.x()) + 4, qRound(br.y()) - 4);
        int ink = 0;
        for (int y = qRound(tl.y()) + 4; y < qRound(br.y()) - 4; ++y)
            for (int x = qRound(tl.x()) + 4; x < qRound(br.x()) - 4; ++x)
                ink += image.pixelColor(x, y) != paper;
        return ink;
    }

    QTemporaryDir dir;
    CAppSystemData settings;
    CDVKwinView* view = nullptr;
    QString savedPath, answer;
    QStringList messages;
    bool fileAtMessage = false;
    CCadExportDlg::SaveRequest request;
    int saveDialogs = 0, dialogs = 0;
    MessageBoxHandler previousBox;
};

TEST_F(CadExportPathTest, CommandWritesTheCaseSheetAsDxfThatReadsBackWithTheCaseGeometry) {
    answer = savedPath;
    int ink = 0;
    QString title;
    DriveDialog([&](CCadExportDlg& dlg) {
        title = dlg.GetTitleEdit()->text();
        ink = InkInsideFrame(dlg);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_CAD_EXPORT));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(title, QStringLiteral("標準断面図"));
    EXPECT_GT(ink, 500) << "the preview shows the section inside the paper frame";

    // the save dialog: named after the site, the settings' extension preselected, the last folder
    ASSERT_EQ(saveDialogs, 1);
    EXPECT_EQ(request.fileName, QStringLiteral("sample"));
    // only the formats that are written are offered
    EXPECT_EQ(request.filters,
              (QStringList{QStringLiteral("ORVANE5 ﾌｧｲﾙ(*.orv)"), QStringLiteral("DXF ﾌｧｲﾙ(*.dxf)")}));
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(request.folder, dir.filePath(QStringLiteral("start")));
    // told only once the file is there; the folder remembered in the settings file
    EXPECT_EQ(messages, QStringList{QStringLiteral("CAD出力が完了しました")});
    EXPECT_TRUE(fileAtMessage);
    EXPECT_EQ(settings.m_strLastExport, dir.path());
    CAppSystemData reread;
    reread.Load(settings.GetPath());
    EXPECT_EQ(reread.m_strLastExport, dir.path());

    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
out = {"layers": [l.dxf.name for l in doc.layers],
       "arcs": [[a.dxf.center.x, a.dxf.center.y, a.dxf.radius] for a in doc.modelspace().query('ARC[layer=="SUBERIMEN"]')],
       "radii": len(doc.modelspace().query('LWPOLYLINE[layer=="SUBERIMEN"]')),
       "title": [t.dxf.text for t in doc.modelspace().query('TEXT[layer=="TITLE"]')]}
print(json.dumps(out))
)");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, savedPath});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonObject out = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    QStringList layers;
    for (const QJsonValue& v : out[QStringLiteral("layers")].toArray())
        layers << v.toString();
    for (const char* name : {"TIKEI", "TISO", "TIKEIPOLY", "SUBERIMEN", "SUII", "KAJU", "KIRETU", "BORING",
                             "SLICE", "SLICEINFO", "TITLE", "DOSITU", "DL-LINE", "MEMORI", "WAKU"})
        EXPECT_TRUE(layers.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(layers.contains(QStringLiteral("CONTOUR"))) << "a specified-slip case";
    EXPECT_EQ(out[QStringLiteral("title")].toArray().first().toString(), QStringLiteral("標準断面図"));
    // paper mm back to metres: the sheet centre carries the area's centre at 1:250
    const QJsonArray arcs = out[QStringLiteral("arcs")].toArray();
    ASSERT_EQ(arcs.size(), 1);
    const QJsonArray arc = arcs[0].toArray();
    const double S = 250, cx = 45.0, cy = 32.5;
    EXPECT_NEAR(cx + (arc[0].toDouble() - 841 / 2.0) * S / 1000, kXc, 1e-6);
    EXPECT_NEAR(cy + (arc[1].toDouble() - 594 / 2.0) * S / 1000, kYc, 1e-6);
    EXPECT_NEAR(arc[2].toDouble() * S / 1000, kR, 1e-6);
    EXPECT_EQ(out[QStringLiteral("radii")].toInt(), 2);
}

TEST_F(CadExportPathTest, ImpoundedWaterRequestOnAnUntitledSiteAndACancelledSave) {
    OpenSite().strFilePath.clear();
    settings.m_strDefaultCad.clear();
    answer.clear(); // the save dialog is cancelled
    DriveDialog({});
    EXPECT_EQ(SendMessage(view, UWM_CAD_EXPORT, 0, 0), 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(request.fileName, QStringLiteral("無題"));
    EXPECT_EQ(request.filterIndex, 1) << "orv without a default extension";
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(settings.m_strLastExport, dir.filePath(QStringLiteral("start")));
}

TEST_F(CadExportPathTest, LockedRowsStayOffAndAnEmptyDatumLevelDrawsNoDatumLine) {
    answer.clear();
    DriveDialog([](CCadExportDlg& dlg) {
        // the sample's case has no cracks, borings or repeated arcs
        for (int row : {7, 8, 9, 10})
            EXPECT_TRUE(dlg.IsRowLocked(row)) << row;
        EXPECT_FALSE(dlg.IsRowLocked(1));
        EXPECT_EQ(dlg.GetGrid()->GetBackColor(2, 7), QColor(208, 208, 208));
        EXPECT_EQ(dlg.GetGrid()->GetBackColor(2, 1), QColor(255, 255, 208));
        dlg.OnAllOn();
        const CadDrawing& d = dlg.GetControl().Drawing();
        EXPECT_FALSE(dlg.GetBuilder().GetPartSwitch(CCadExport::PartCracks));
        EXPECT_TRUE(dlg.GetBuilder().GetPartSwitch(CCadExport::PartSlices));
        EXPECT_GE(d.LayerIndexByName(QStringLiteral("KIRETU")), 0);
        auto count = [&d](const char* layer) {
            const int at = d.LayerIndexByName(QString::fromLatin1(layer));
            return std::count_if(d.elements.begin(), d.elements.end(),
                                 [at](const CadElement& e) { return e.layer == at; });
        };
        EXPECT_EQ(count("KIRETU"), 0);
        EXPECT_EQ(count("BORING"), 0);
        EXPECT_GT(count("SLICE"), 0) << "all on draws the slices";
        EXPECT_GT(count("DL-LINE"), 0);
        // the automatic level: the lowest ground point rounded down to ten metres
        EXPECT_FALSE(dlg.GetDLEdit()->isEnabled());
        dlg.GetAutoDLBox()->setChecked(false);
        dlg.OnAutoDL();
        EXPECT_TRUE(dlg.GetDLEdit()->isEnabled());
        dlg.GetDLEdit()->setText(QString());
        dlg.OnDLEdited();
        EXPECT_EQ(count("DL-LINE"), 0);
        dlg.OnAllOff();
        EXPECT_EQ(count("TIKEI"), 0);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_CAD_EXPORT));
    EXPECT_EQ(dialogs, 1);
}

// Four anchors down the sample's slope, one row each; the last not in use.
std::vector<CAnchor> FourAnchors() {
    std::vector<CAnchor> out;
    for (int k = 0; k < 4; ++k) {
        CAnchor a;
        a.m_nStage = k + 1;
        a.m_head = QPointF(40.0 + 2 * k, 40.0 - 2 * k);
        a.m_dTheta = 20, a.m_dLf = 8, a.m_dLa = 5;
        a.m_bUse = k == 3 ? 0 : 1;
        out.push_back(a);
    }
    return out;
}

// The anchor works' anchors on the countermeasure layer: head to end and the bond body, the anchors up
// to the boundary index (installed) solid, the later ones dotted, an anchor not in use not at all.
TEST_F(CadExportPathTest, AnchorWorksDrawInstalledAnchorsSolidAndTheOthersDotted) {
    CTaisakukou* works = view->GetTaisakukou();
    ASSERT_TRUE(works);
    CAnchorData& d = *works->GetAnchorData(12);
    d.m_aAnchor = FourAnchors();
    d.m_dDA = 0.135;
    d.m_nBoundary = 1;
    ASSERT_TRUE(works->State().SetMethod(12));
    answer = savedPath;
    DriveDialog({});
    ASSERT_TRUE(frame->ExecuteCommand(ID_CAD_EXPORT));
    works->State().SetMethod(-1);
    ASSERT_TRUE(QFile::exists(savedPath));
    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
rows = []
for e in doc.modelspace().query('LWPOLYLINE[layer=="TAISAKUKOU"]'):
    pts = [list(p) for p in e.get_points('xy')]
    rows.append({"n": len(pts), "x": pts[0][0], "lt": e.dxf.linetype})
print(json.dumps(rows))
)");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, savedPath});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    // per anchor in use an axis (2 points) and a body (6 points), in anchor order
    ASSERT_EQ(rows.size(), 6);
    const double S = 250, cx = 45.0;
    QStringList types;
    for (int i = 0; i < 6; ++i) {
        const QJsonObject r = rows[i].toObject();
        EXPECT_EQ(r[QStringLiteral("n")].toInt(), i % 2 == 0 ? 2 : 6);
        types << r[QStringLiteral("lt")].toString().toUpper();
        if (i % 2 == 0) // the axis starts at the head
            EXPECT_NEAR(cx + (r[QStringLiteral("x")].toDouble() - 841 / 2.0) * S / 1000, 40.0 + i, 1e-6);
    }
    EXPECT_EQ(types[0], types[2]);
    EXPECT_EQ(types[1], types[3]);
    EXPECT_NE(types[4], types[0]);
    EXPECT_TRUE(types[4].contains(QStringLiteral("DOT")) && types[5].contains(QStringLiteral("DOT")))
        << types.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(types[0].contains(QStringLiteral("DOT")));
}

// The anchors of the cut with anchors (method 13, without and with a chosen stage) and of the anchor
// option's check modes (method 22): per anchor in use its bond body, solid ('S') or dotted ('D') in
// anchor order. Under the option the anchor at the boundary index is already dotted; the anchor check
// draws every anchor solid; an option stage drawing without a current excavation stage draws none.
TEST_F(CadExportPathTest, CutAndOptionAnchorsFollowTheBoundaryIndex) {
    CTaisakukou* works = view->GetTaisakukou();
    ASSERT_TRUE(works);
    const std::vector<CAnchor> anchors = FourAnchors();
    const std::vector<QPointF> ground{{20, 40}, {60, 30}};
    CAnchorData& cut = *works->GetAnchorData(13);
    cut.m_aAnchor = anchors;
    cut.m_dDA = 0.135;
    CAncOptionDriver& option = *works->GetAncOptionDriver(true);
    option.m_data.m_aAnchor = anchors;
    option.m_data.m_dDA = 0.135;
    CConstructionHeight height;
    height.m_nStage = 1, height.m_nAnchor = 3, height.m_dHeight = 35.0, height.m_topography = ground;
    CProjectLineBase& stages = *works->GetProjectCutAncData()->m_line.GetBase();
    CProjectStage stage;
    stage.m_topography = ground;
    stage.m_dElevation = 35.0;

    struct Case {
        const char* name;
        int method, mode, boundary;
        bool stage;         // method 13: a chosen stage; method 22 mode 21: a current step
        const char* bodies; // expected pens of the bodies
    } cases[] = {
        {"cut, no stage", 13, 0, 0, false, "SDD"},
        {"cut, chosen stage", 13, 0, 1, true, "SSD"},
        {"cut, no boundary", 13, 0, -1, false, "SSS"},
        {"option check", 22, 19, 1, false, "SSS"},
        {"option order", 22, 20, 1, false, "SDD"},
        {"option cut, current stage", 22, 21, 1, true, "SDD"},
        {"option cut, no current stage", 22, 21, 1, false, ""},
        {"option cut, no boundary", 22, 21, -1, false, "SSS"},
    };
    QStringList files;
    for (const Case& c : cases) {
        cut.m_nBoundary = option.m_data.m_nBoundary = c.boundary;
        stages.m_aStage =
            c.method == 13 && c.stage ? std::vector<CProjectStage>{stage} : std::vector<CProjectStage>{};
        stages.m_nStage = c.method == 13 && c.stage ? 0 : -1;
        option.m_nMode = c.mode;
        option.m_data.m_aHeight = {height};
        option.m_aStep.assign(c.stage ? 1 : 0, SAnchorStepResult{});
        option.SetCurrentStep(0);
        ASSERT_TRUE(works->State().SetMethod(c.method)) << c.name;
        answer = dir.filePath(QStringLiteral("sheet%1.dxf").arg(files.size()));
        DriveDialog({});
        ASSERT_TRUE(frame->ExecuteCommand(ID_CAD_EXPORT)) << c.name;
        works->State().SetMethod(-1);
        ASSERT_TRUE(QFile::exists(answer)) << c.name;
        files << answer;
    }
    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
out = []
for path in sys.argv[1:]:
    msp = ezdxf.readfile(path).modelspace()
    out.append("".join("D" if "DOT" in e.dxf.linetype.upper() else "S"
                       for e in msp.query('LWPOLYLINE[layer=="TAISAKUKOU"]') if len(e) == 6))
print(json.dumps(out))
)");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + files);
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray got = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(got.size(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got[static_cast<int>(i)].toString(), QString::fromLatin1(cases[i].bodies)) << cases[i].name;
}

TEST(CadExportDialog, RepeatedArcCaseLocksTheSlicesAndOpensTheContour) {
    CConditionList list(TRUE);
    CCase cs;
    cs.Init(&list);
    cs.m_bRepeatCase = 1;
    sSliceInfoShow flags;
    flags.flags[1] = 1; // areas shown
    CCadExportDlg dlg;
    dlg.SetData(&list, &cs);
    dlg.SetSliceInfoFlags(&flags);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.IsRowLocked(11));
    EXPECT_TRUE(dlg.IsRowLocked(12));
    EXPECT_FALSE(dlg.IsRowLocked(9));
    EXPECT_TRUE(dlg.IsRowLocked(14)) << "no stratum property";
    EXPECT_GE(dlg.GetControl().Drawing().LayerIndexByName(QStringLiteral("CONTOUR")), 0);
    EXPECT_EQ(dlg.GetDLEdit()->text(), QStringLiteral("0.0")) << "no topography point";
}

} // namespace
