// Common terrain data: a site written from a case and read back into a new site is the same site.
#include "Case.h"
#include "CommonTerrain.h"
#include "CommonXml.h"
#include "ConditionList.h"
#include "DPoint.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "ZCmn.h"
#include "DVKwinApp.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "SystemDataFolder.h"

#include <QtCore/QFile>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ASSERT lines leave only this helper, not the calling test, so a caller that goes on to use
// the shapes needs its own check. Coordinates are compared to within a few units in the last
// place, which means the XML has to carry nearly full double precision.
void ExpectSamePoints(const CShape* a, const CShape* b, const char* what) {
    ASSERT_TRUE(a && b) << what;
    ASSERT_EQ(a->GetSize(), b->GetSize()) << what;
    for (int i = 0; i < a->GetSize(); ++i) {
        EXPECT_DOUBLE_EQ(a->GetAt(i)->x, b->GetAt(i)->x) << what << " " << i;
        EXPECT_DOUBLE_EQ(a->GetAt(i)->y, b->GetAt(i)->y) << what << " " << i;
    }
}

// The geometry example built as a site; slips receives the slip-surface indices.
std::unique_ptr<CConditionList> ExampleSite(CGisData& data, std::vector<int>& slips) {
    QString error;
    // EXPECT is used because the ASSERT macros need a void function and this one returns the site.
    // After a failed read the test therefore goes on, and callers check slips before they index
    // it.
    EXPECT_TRUE(
        CommonXml::ReadGisFile(QStringLiteral(DVK_SOURCE_DIR "/examples/gis-example.xml"), data, error));
    auto site = std::make_unique<CConditionList>(TRUE);
    EXPECT_TRUE(CommonXml::BuildSite(data, *site, slips, error)) << error.toStdString();
    return site;
}

} // namespace

TEST(CommonTerrain, ExportThenImportGivesTheSameSite) {
    // the geometry example: ground, a stratum polygon with constants, a circular slip surface, a water
    // level, a distributed and a concentrated load
    CGisData data;
    std::vector<int> slips;
    auto site = ExampleSite(data, slips);
    ASSERT_FALSE(slips.empty());
    CCase c;
    // The case is set up on the first slip surface, and its Fs is taken before the export as the
    // reference for the recomputed value at the end.
    CommonXml::SetupCase(data, *site, slips[0], c);
    const double fs = CommonXml::ComputeCaseFs(c, *site);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("terrain.xml"));
    {
        // The block ends the writing structure before the file is read, so the import can draw
        // only on what reached the disk.
        CZCmnStructure out;
        CommonTerrain::ExportCase(c, *site, out);
        ASSERT_TRUE(out.WriteXMLDirect(path));
    }
    CZCmnStructure in;
    ASSERT_TRUE(in.ReadXMLDirect(path));
    // The value is static and shared by all cases. Setting it to 1.0 first proves that the 9.81
    // seen afterwards was set by the import and is not left over from the site build.
    CCase::SetGanmaW(1.0);
    auto back = std::make_unique<CConditionList>(TRUE);
    EXPECT_DOUBLE_EQ(CommonTerrain::ImportStructure(in, *back), 9.81);
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 9.81);
    EXPECT_EQ(back->m_strSiteName, site->m_strSiteName);
    EXPECT_EQ(back->m_strLineName, site->m_strLineName);
    EXPECT_DOUBLE_EQ(back->m_dXmax, site->m_dXmax);

    const auto* topoA = static_cast<CSpTopograph*>(site->GetShape(SHAPE_TOPOGRAPH, 0));
    const auto* topoB = static_cast<CSpTopograph*>(back->GetShape(SHAPE_TOPOGRAPH, 0));
    ExpectSamePoints(topoA, topoB, "ground");
    ASSERT_EQ(back->GetShapeSize(SHAPE_TOPOGRAPH), 1);
    ASSERT_TRUE(topoB->GetPolyArray());
    ASSERT_EQ(topoB->GetPolyArray()->GetSize(), 1);
    const auto* polyB = static_cast<CSpStratum*>(topoB->GetPolyArray()->GetAt(0));
    ExpectSamePoints(topoA->GetPolyArray()->GetAt(0), polyB, "polygon");
    ASSERT_TRUE(polyB->GetPropPtr());
    // These are property indices of the stratum; each is compared with the source polygon, so the
    // example's constants can change without touching this loop.
    for (int v : {2, 3, 4, 5})
        EXPECT_DOUBLE_EQ(polyB->GetPropValue(v),
                         static_cast<CSpStratum*>(topoA->GetPolyArray()->GetAt(0))->GetPropValue(v))
            << v;
    EXPECT_EQ(polyB->GetPropString(0), QStringLiteral("Weathered rock"));

    const auto* faceA = static_cast<CSpSlideFace*>(site->GetShape(SHAPE_SLIDEFACE, slips[0]));
    // The indices differ on purpose: the source surface sits at slips[0], while the imported site
    // holds just the one written surface, at index 0.
    const auto* faceB = static_cast<CSpSlideFace*>(back->GetShape(SHAPE_SLIDEFACE, 0));
    ASSERT_EQ(back->GetShapeSize(SHAPE_SLIDEFACE), 1); // only the case's slip surface is written
    ExpectSamePoints(faceA, faceB, "slip surface");
    for (int i = 0; i < faceA->GetSize(); ++i) {
        EXPECT_EQ(faceB->GetStyle(i), faceA->GetStyle(i)) << i;
        EXPECT_EQ(faceB->GetStrengthType(i), faceA->GetStrengthType(i)) << i;
    }
    double xo, yo, r;
    faceB->GetOR(xo, yo, r);
    // Centre and radius are checked against the example's own numbers, not against faceA, so an
    // error that hit both sites alike would still show.
    EXPECT_DOUBLE_EQ(xo, 25.0);
    EXPECT_DOUBLE_EQ(yo, 35.0);
    EXPECT_DOUBLE_EQ(r, 28.0);
    ExpectSamePoints(site->GetShape(SHAPE_WATERLEVEL, 0), back->GetShape(SHAPE_WATERLEVEL, 0), "water level");

    ASSERT_EQ(back->GetShapeSize(SHAPE_OVERLOAD), 2);
    for (int i = 0; i < 2; ++i) {
        const auto* a = static_cast<CSpOverLoad*>(site->GetShape(SHAPE_OVERLOAD, i));
        const auto* b = static_cast<CSpOverLoad*>(back->GetShape(SHAPE_OVERLOAD, i));
        EXPECT_EQ(b->GetName(), a->GetName());
        EXPECT_EQ(b->m_nKind, a->m_nKind);
        EXPECT_DOUBLE_EQ(b->m_dX1, a->m_dX1);
        EXPECT_DOUBLE_EQ(b->m_dX2, a->m_dX2);
        EXPECT_DOUBLE_EQ(b->m_dQ1, a->m_dQ1);
        // The second load value is compared only where IsBunpu holds for the source load; for the
        // other kind no claim is made about it.
        if (a->IsBunpu())
            EXPECT_DOUBLE_EQ(b->m_dQ2, a->m_dQ2);
        EXPECT_DOUBLE_EQ(b->GetSyutyuAngle(), a->GetSyutyuAngle());
    }

    // the same case on the read site computes the same Fs
    CCase again;
    // Index 0 replaces slips[0] because the surface was renumbered by the import. The remaining
    // case settings come from the same data as before, so a different Fs can only stem from the
    // site.
    CommonXml::SetupCase(data, *back, 0, again);
    EXPECT_NEAR(CommonXml::ComputeCaseFs(again, *back), fs, 1e-9);
}

// The application's export: refused on the input screen with the message; from an imported case it
// writes the file and keeps its folder as the export folder. A terrain file is refused by the batch
// import, which has nobody to answer a file dialog.
TEST(CommonTerrain, AppExportsTheActiveCaseNotTheInputScreen) {
    QTemporaryDir dir;
    // The folders are global to the process and must be set before InitInstance, so that the
    // program works in the temporary directory and not in the user's own data.
    SystemDataFolder::SetFolders(dir.filePath(QStringLiteral("program")),
                                 dir.filePath(QStringLiteral("config")));
    CMessageBoxRecorder rec;
    {
        // The inner block destroys the program before the folders are reset and before the
        // temporary directory is removed.
        CDVKwinApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
        // Messages from the start-up are dropped, so the count of one below belongs to the refused
        // export alone.
        rec.Clear();
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        EXPECT_EQ(app.ExportCommonTerrain(path), 0);
        ASSERT_EQ(rec.Texts().size(), 1);
        EXPECT_TRUE(rec.Texts()[0].startsWith(QStringLiteral("[入力画面]タブでは、保存できません。")));
        EXPECT_FALSE(QFile::exists(path));

        // The batch import also brings the imported case to the front; the next check relies on
        // that, and the same export call that was refused above now succeeds.
        ASSERT_EQ(app.ImportCommonXml(QStringLiteral(DVK_SOURCE_DIR "/examples/gis-example.xml")), 1)
            << app.GetLastBatchError().toStdString();
        ASSERT_EQ(app.GetMainFrame()->GetActiveCase()->GetCaseName(), QStringLiteral("Circle 1"));
        EXPECT_EQ(app.ExportCommonTerrain(path), 1);
        EXPECT_EQ(app.m_systemData.m_strLastExport, dir.path());
        CZCmnStructure in;
        ASSERT_TRUE(in.ReadXMLDirect(path));
        EXPECT_EQ(in.GetSite()->GetCaseName(), QStringLiteral("Circle 1"));

        const QString common = dir.filePath(QStringLiteral("common.xml"));
        EXPECT_EQ(app.ExportCommonData(common), 1);
        EXPECT_TRUE(QFile::exists(common));

        // The file just written by the terrain export is handed to the batch import, which returns
        // 0 and leaves its reason in GetLastBatchError instead of asking.
        EXPECT_EQ(app.ImportCommonXml(path), 0);
        EXPECT_TRUE(app.GetLastBatchError().contains(QStringLiteral("terrain")))
            << app.GetLastBatchError().toStdString();
        app.GetMainFrame()->close();
        app.ExitInstance();
    }
    // Empty strings end the override, so later tests in the same process do not point at a deleted
    // directory.
    SystemDataFolder::SetFolders(QString(), QString());
}

// The documented terrain example reads back as the geometry example's site.
TEST(CommonTerrain, DocumentedExampleIsTheGeometryExample) {
    CGisData data;
    std::vector<int> slips;
    auto site = ExampleSite(data, slips);
    ASSERT_FALSE(slips.empty());
    CZCmnStructure in;
    ASSERT_TRUE(in.ReadXMLDirect(QStringLiteral(DVK_SOURCE_DIR "/examples/terrain-example.xml")));
    auto back = std::make_unique<CConditionList>(TRUE);
    CommonTerrain::ImportStructure(in, *back);
    // Only ground and water level are compared point by point; for loads and slip surfaces the
    // counts are enough here, as the round-trip test above covers their contents.
    for (int kind : {SHAPE_TOPOGRAPH, SHAPE_WATERLEVEL})
        ExpectSamePoints(site->GetShape(kind, 0), back->GetShape(kind, 0), "shape");
    EXPECT_EQ(back->GetShapeSize(SHAPE_OVERLOAD), 2);
    EXPECT_EQ(back->GetShapeSize(SHAPE_SLIDEFACE), 1);
}
