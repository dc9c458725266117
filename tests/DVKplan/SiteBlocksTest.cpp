#include "PlanFixtures.h"

#include "PlanLimits.h"
#include "PlanSauseBlock.h"
#include "AnchorOption.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// A site of three cases as the site file carries it: field 5, field 6, then per case record the
// impounded-water object (from 200) and the countermeasure object (from 440). Case 0 is the input
// case; the active case is case 2.
struct Site {
    CMoridokouCheckDataSet check;
    CTansuiArc arcs[3];
    CTaisakukou works[3];
};

// Field 6 and the case records, in either direction.
void CheckSetAndCases(CArchive& ar, Site& s, int v) {
    s.check.Serialize(ar);
    for (int i = 0; i < 3; ++i) {
        if (CTansuiArc::HasCaseBlock(v))
            s.arcs[i].Serialize(ar);
        if (CTaisakukou::HasCaseBlock(v))
            s.works[i].Serialize(ar);
    }
}

QByteArray WriteSite(Site& s, int v) {
    return StoreBytes([&](CArchive& ar) {
        CTaisakukou::WriteSiteLevel(ar, v, &s.works[2]);
        CheckSetAndCases(ar, s, v);
    });
}

void ReadSite(const QByteArray& bytes, Site& s, int v) {
    LoadBytes(bytes, [&](CArchive& ar) {
        std::unique_ptr<CTaisakukou> site = CTaisakukou::ReadSiteLevel(ar);
        CheckSetAndCases(ar, s, v);
        CTaisakukou::ApplySiteLevel(v, *site, {&s.works[1], &s.works[2]});
        EXPECT_EQ(ar.Remaining(), 0);
    });
}

// What layout 6 appends to the container: the Newmark run and the residential-land centre inputs.
QByteArray LayoutSixPart(CTaisakukou& works) {
    return StoreBytes([&](CArchive& ar) {
        works.GetNewmarkBlock()->SerialRun(ar);
        works.GetTakuchiData()->SerialCentres(ar);
    });
}

class SiteVersions : public ::testing::TestWithParam<int> {};

TEST_P(SiteVersions, BlocksRoundTripAndFieldFiveFollowsTheVersion) {
    const int v = GetParam();
    Site written;
    FillCheckSet(written.check, v);
    for (int i = 0; i < 3; ++i) {
        FillTansuiData(*written.arcs[i].GetTansuiData(), 10 * i);
        FillTaisakukou(written.works[i], 10 * i + 1);
    }
    const QByteArray bytes = WriteSite(written, v);

    Site read;
    ReadSite(bytes, read, v);
    const CTansuiArc emptyArc;
    const CTaisakukou emptyWorks;
    EXPECT_EQ(read.check.Compare(&written.check), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (v >= 200) {
            EXPECT_TRUE(read.arcs[i].IsSameData(written.arcs[i]));
            EXPECT_EQ(read.arcs[i].IsResult(), 2);
        } else {
            EXPECT_TRUE(read.arcs[i].IsSameData(emptyArc));
        }
        if (v >= 440) // every case keeps its own works
            EXPECT_TRUE(read.works[i].IsSameData(written.works[i]));
        else if (i == 0) // the input case is left out of the copy
            EXPECT_TRUE(read.works[i].IsSameData(emptyWorks));
        else // every calculation case gets the active case's works
            EXPECT_TRUE(read.works[i].IsSameData(written.works[2]));
    }

    // From 440 on field 5 is an empty object whatever case is active.
    const QByteArray field5 =
        StoreBytes([&](CArchive& ar) { CTaisakukou::WriteSiteLevel(ar, v, &written.works[2]); });
    const QByteArray empty = StoreBytes([&](CArchive& ar) { CTaisakukou::WriteSiteLevel(ar, v, nullptr); });
    EXPECT_EQ(field5 == empty, v >= 440);
}

// The seven written versions, and the read-only versions on each side of the two boundaries.
INSTANTIATE_TEST_SUITE_P(AllWrittenVersions, SiteVersions,
                         ::testing::Values(104, 200, 302, 375, 412, 450, 452));
INSTANTIATE_TEST_SUITE_P(Boundaries, SiteVersions, ::testing::Values(199, 439, 440));

TEST(SiteBlocks, EmptyObjectsRoundTrip) {
    CTaisakukou works, back;
    FillTaisakukou(back, 5);
    const QByteArray bytes = StoreBytes([&](CArchive& ar) { works.Serialize(ar); });
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back.IsSameData(works));
    EXPECT_EQ(back.GetTansuiData(), nullptr);
}

// A block cut short anywhere raises the archive error and leaves the object it was read into as it
// was: nothing half-read is ever in use.
TEST(SiteBlocks, TruncatedBlocksThrowAndLeaveTheTargetUnchanged) {
    CTaisakukou works;
    FillTaisakukou(works, 3);
    const QByteArray worksBytes = StoreBytes([&](CArchive& ar) { works.Serialize(ar); });
    CMoridokouCheckDataSet check;
    FillCheckSet(check, 1);
    const QByteArray checkBytes = StoreBytes([&](CArchive& ar) { check.Serialize(ar); });
    CTansuiArc arc;
    FillTansuiData(*arc.GetTansuiData(), 2);
    const QByteArray arcBytes = StoreBytes([&](CArchive& ar) { arc.Serialize(ar); });

    CTaisakukou target, targetBefore;
    FillTaisakukou(target, 7);
    FillTaisakukou(targetBefore, 7);
    for (int n = 0; n < worksBytes.size(); ++n) {
        EXPECT_THROW(LoadBytes(worksBytes.left(n), [&](CArchive& ar) { target.Serialize(ar); }),
                     CArchiveException)
            << n;
        ASSERT_TRUE(target.IsSameData(targetBefore)) << n;
    }
    CMoridokouCheckDataSet checkTarget, fresh;
    for (int n = 0; n < checkBytes.size(); ++n) {
        EXPECT_THROW(LoadBytes(checkBytes.left(n), [&](CArchive& ar) { checkTarget.Serialize(ar); }),
                     CArchiveException);
        ASSERT_EQ(checkTarget.Compare(&fresh), 0);
    }
    CTansuiArc arcTarget;
    for (int n = 0; n < arcBytes.size(); ++n) {
        EXPECT_THROW(LoadBytes(arcBytes.left(n), [&](CArchive& ar) { arcTarget.Serialize(ar); }),
                     CArchiveException);
        ASSERT_EQ(arcTarget.IsResult(), 0);
    }
}

// Patched values at known offsets: an unknown layout, an impossible count, an enumeration out of
// range and a value that is not a number are each refused with their cause.
TEST(SiteBlocks, DamagedValuesAreRefusedWithTheirCause) {
    CMoridokouCheckDataSet check;
    const QByteArray good = StoreBytes([&](CArchive& ar) { check.Serialize(ar); });
    auto causeOf = [](const QByteArray& bytes, auto&& read) {
        try {
            LoadBytes(bytes, read);
        } catch (const CArchiveException& e) {
            return static_cast<int>(e.m_cause);
        }
        return -1;
    };
    auto readCheck = [](CArchive& ar) { CMoridokouCheckDataSet().Serialize(ar); };
    auto patched = [&](int offset, int32_t value) {
        QByteArray b = good;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    // Layout: 4 bytes, three empty strings (1 byte each), item count at offset 7, first answer at 11.
    EXPECT_EQ(causeOf(good, readCheck), -1);
    EXPECT_EQ(causeOf(patched(0, 2), readCheck), CArchiveException::badSchema);
    EXPECT_EQ(causeOf(patched(0, 0), readCheck), CArchiveException::badSchema);
    EXPECT_EQ(causeOf(patched(7, 1000000), readCheck), CArchiveException::badLength);
    EXPECT_EQ(causeOf(patched(7, 26), readCheck), CArchiveException::badData);
    EXPECT_EQ(causeOf(patched(11, 3), readCheck), CArchiveException::badData);

    // A NaN where a ponding level's elevation stands (layout, method code, calculation method).
    CTansuiData data;
    QByteArray bytes = StoreBytes([&](CArchive& ar) { data.Serialize(ar); });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(bytes.data() + 12, &nan, 8);
    EXPECT_EQ(causeOf(bytes, [](CArchive& ar) { CTansuiData().Serialize(ar); }), CArchiveException::badData);
}

// A block of a layout newer than this program knows (a file of a later program) is refused before
// anything is read; the object keeps what it held.
TEST(SiteBlocks, NewerLayoutIsRefusedAndChangesNothing) {
    CTaisakukou works;
    FillTaisakukou(works, 2);
    QByteArray bytes = StoreBytes([&](CArchive& ar) { works.Serialize(ar); });
    int32_t layout = 0;
    std::memcpy(&layout, bytes.constData(), 4);
    ++layout;
    std::memcpy(bytes.data(), &layout, 4);
    CTaisakukou target, before;
    FillTaisakukou(target, 6);
    FillTaisakukou(before, 6);
    try {
        LoadBytes(bytes, [&](CArchive& ar) { target.Serialize(ar); });
        ADD_FAILURE() << "read a layout it does not know";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
    EXPECT_TRUE(target.IsSameData(before));
}

// An object written before the seepage run was saved with the site (layout 3) still opens with its
// seepage settings and without water lines, mesh or step results.
TEST(SiteBlocks, ObjectWithoutTheSeepageRunStillOpens) {
    CTaisakukou settings;
    FillTaisakukou(settings, 2);
    settings.m_aSauseLines.clear();
    settings.m_aSauseMesh.clear();
    settings.SetSauseBlock(nullptr);
    QByteArray bytes = StoreBytes([&](CArchive& ar) { settings.Serialize(ar); });
    std::vector<std::vector<QPointF>> lines;
    std::vector<std::array<QPointF, 3>> mesh;
    std::vector<std::unique_ptr<CPlanArcResult>> results;
    const QByteArray run = StoreBytes([&](CArchive& ar) { SerialSauseRun(ar, lines, mesh, results); });
    // the run, then the anchor option's check (its presence flag and body), then the layout-6 part
    // close the object
    const QByteArray check = StoreBytes([&](CArchive& ar) { settings.GetAncOptionDriver()->SerialBody(ar); });
    bytes.chop(LayoutSixPart(settings).size() + 4 + check.size());
    ASSERT_TRUE(bytes.endsWith(run));
    bytes.chop(run.size());
    const int32_t layout3 = 3;
    std::memcpy(bytes.data(), &layout3, 4);
    CTaisakukou target;
    FillTaisakukou(target, 5);
    LoadBytes(bytes, [&](CArchive& ar) { target.Serialize(ar); });
    EXPECT_TRUE(target.GetBlocks() == settings.GetBlocks());
    EXPECT_EQ(target.GetAncOptionDriver(), nullptr);
    EXPECT_TRUE(target.m_aSauseLines.empty());
    EXPECT_EQ(target.GetSauseDriver()->m_strRainName, QStringLiteral("降雨2"));
}

// A seepage run whose step table, step results, current step, water lines and step arc results do
// not agree is dropped with its settings and mesh kept; runs that agree (and a run without the lines
// and arc results of older files) stay as they are.
TEST(SiteBlocks, InconsistentSeepageRunIsDroppedAndItsSettingsKept) {
    const struct {
        const char* what;
        void (*spoil)(CTaisakukou&);
        bool dropped;
    } cases[] = {
        {"results without step rows", [](CTaisakukou& t) { t.GetSauseDriver()->m_aTimeStep.pop_back(); },
         true},
        {"current step past the table", [](CTaisakukou& t) { t.GetSauseDriver()->m_nCurrentStep = 2; }, true},
        {"negative current step", [](CTaisakukou& t) { t.GetSauseDriver()->m_nCurrentStep = -1; }, true},
        {"a water line too many",
         [](CTaisakukou& t) {
             t.m_aSauseLines.push_back({{0, 1}, {2, 3}});
         },
         true},
        {"an arc result too few", [](CTaisakukou& t) { t.GetSauseBlock()->m_aResult.pop_back(); }, true},
        {"a run that agrees", [](CTaisakukou&) {}, false},
        {"an older run without lines and arc results",
         [](CTaisakukou& t) {
             t.m_aSauseLines.clear();
             t.SetSauseBlock(nullptr);
         },
         false},
        {"a steady run",
         [](CTaisakukou& t) {
             CSauseDriver& d = *t.GetSauseDriver();
             d.m_aTimeStep = {{0.0, 0.1, 0.1}};
             d.m_aResult.clear();
             d.m_aResult.push_back(nullptr);
             t.m_aSauseLines.resize(1);
             t.SetSauseBlock(nullptr);
         },
         false},
    };
    for (const auto& c : cases) {
        CTaisakukou t;
        FillTaisakukou(t, 1);
        c.spoil(t);
        CTaisakukou before;
        before.CopyAll(&t);
        EXPECT_EQ(t.DropInconsistentSauseRun(), c.dropped) << c.what;
        const CSauseDriver& d = *t.GetSauseDriver();
        if (!c.dropped) {
            EXPECT_TRUE(t.IsSameData(before)) << c.what;
            continue;
        }
        EXPECT_TRUE(d.m_aTimeStep.empty() && d.m_aResult.empty() && t.m_aSauseLines.empty()) << c.what;
        EXPECT_EQ(d.m_nCurrentStep, 0) << c.what;
        EXPECT_TRUE(!t.GetSauseBlock() || t.GetSauseBlock()->m_aResult.empty()) << c.what;
        EXPECT_EQ(d.m_strRainName, QStringLiteral("降雨1")) << c.what;
        EXPECT_EQ(d.m_aRain, before.GetSauseDriver()->m_aRain) << c.what;
        EXPECT_EQ(t.m_aSauseMesh.size(), 1u) << c.what;
    }
}

// The largest seepage run the entries allow (as many steps as rain rows, a phreatic line of a point
// per node, a mesh of that many nodes) is stored with the case and read back.
TEST(SiteBlocks, LargestSeepageRunTheEntriesAllowRoundTrips) {
    CTaisakukou t;
    CSauseDriver& d = *t.GetSauseDriver();
    const size_t steps = PlanLimits::kMaxRows;
    d.m_aRain.assign(steps, {});
    d.m_aTimeStep.assign(steps, {});
    d.m_aResult.resize(steps);
    d.m_nCurrentStep = static_cast<int>(steps) - 1;
    t.m_aSauseLines.assign(steps, {{0, 0}, {1, 1}});
    t.m_aSauseLines[0].clear();
    for (int i = 0; i < PlanLimits::kMaxMeshNodes; ++i)
        t.m_aSauseLines[0].push_back(QPointF(i, 0.5));
    // a triangulation has fewer than two triangles per node
    t.m_aSauseMesh.assign(2 * static_cast<size_t>(PlanLimits::kMaxMeshNodes),
                          {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1)});
    const QByteArray bytes = StoreBytes([&](CArchive& ar) { t.Serialize(ar); });
    CTaisakukou read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_TRUE(read.IsSameData(t));
    EXPECT_FALSE(read.DropInconsistentSauseRun());
    EXPECT_EQ(read.m_aSauseLines.size(), steps);
}

// The step results of a copy or a reading are deep: their arcs are points of their own meshes.
TEST(Copies, SeepageStepResultsAreDeepWithTheirArcsInTheirOwnMesh) {
    CTaisakukou from, copied, read;
    FillTaisakukou(from, 3);
    copied.CopyAll(&from);
    const QByteArray bytes = StoreBytes([&](CArchive& ar) { from.Serialize(ar); });
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    const CPlanArcResult* source = from.GetSauseBlock()->m_aResult[0].get();
    for (CTaisakukou* t : {&copied, &read}) {
        EXPECT_TRUE(t->IsSameData(from));
        ASSERT_EQ(t->GetSauseBlock()->m_aResult.size(), 2u);
        EXPECT_EQ(t->GetSauseBlock()->m_aResult[1], nullptr);
        const CPlanArcResult* r = t->GetSauseBlock()->m_aResult[0].get();
        ASSERT_TRUE(r && r->m_pMesh);
        EXPECT_NE(r->m_pMesh.get(), source->m_pMesh.get());
        ASSERT_EQ(r->m_aArcs.size(), 1u);
        EXPECT_EQ(r->m_aArcs[0], r->m_pMesh->GetRefined());
        EXPECT_EQ(r->m_aArcs[0]->m_dX, 33.0);
    }
}

// The anchor option's check comes back with its plan, mode, steps and current step; an object written
// before it was kept (layout 4: the same bytes without the check) opens without one.
TEST(SiteBlocks, AnchorOptionCheckRoundTripsAndOlderObjectsOpenWithout) {
    CTaisakukou works;
    FillTaisakukou(works, 4);
    const QByteArray bytes = StoreBytes([&](CArchive& ar) { works.Serialize(ar); });
    CTaisakukou back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    const CAncOptionDriver* written = works.GetAncOptionDriver();
    const CAncOptionDriver* read = back.GetAncOptionDriver();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_nMode, CAnchorOption::modeSteps);
    EXPECT_EQ(read->m_nKeepLoads, 1);
    EXPECT_TRUE(read->m_data == written->m_data);
    ASSERT_EQ(read->GetStepCount(), 2);
    EXPECT_EQ(read->GetCurrentStep(), 1);
    EXPECT_EQ(read->GetCurrentResult(), &read->m_aStep[1].m_result);
    EXPECT_EQ(read->m_aStep[1].m_result.m_dAncFs, written->m_aStep[1].m_result.m_dAncFs);
    EXPECT_EQ(read->m_aStep[1].m_result.m_dPSinTan, written->m_aStep[1].m_result.m_dPSinTan);
    EXPECT_EQ(read->m_aStep[1].m_strNote, QStringLiteral("切土末端"));
    EXPECT_EQ(read->m_aStep[0].m_bNotJudged, 1);

    const QByteArray check =
        StoreBytes([&](CArchive& ar) { const_cast<CAncOptionDriver*>(written)->SerialBody(ar); });
    QByteArray older = bytes.left(bytes.size() - LayoutSixPart(works).size() - 4 - check.size());
    const int32_t four = 4;
    std::memcpy(older.data(), &four, 4);
    CTaisakukou target;
    FillTaisakukou(target, 9);
    LoadBytes(older, [&](CArchive& ar) { target.Serialize(ar); });
    EXPECT_EQ(target.GetAncOptionDriver(), nullptr);
    EXPECT_TRUE(target.GetBlocks() == works.GetBlocks());
}

// The Newmark run (wave, polarity, time history, arc and parts) and the residential-land centre
// inputs come back; an object written before they were kept (layout 5: the same bytes without them)
// opens without a run and with the centre inputs' defaults.
TEST(SiteBlocks, NewmarkRunAndCentreInputsRoundTripAndOlderObjectsOpenWithout) {
    CTaisakukou works;
    FillTaisakukou(works, 6);
    const QByteArray bytes = StoreBytes([&](CArchive& ar) { works.Serialize(ar); });
    CTaisakukou back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back.IsSameData(works));
    const CNewmark& nm = *back.GetNewmarkBlock();
    const CNewmark& written = *works.GetNewmarkBlock();
    ASSERT_TRUE(nm.HasResult());
    EXPECT_EQ(nm.m_nReverse, 1);
    EXPECT_EQ(nm.m_strWaveName, written.m_strWaveName);
    EXPECT_EQ(nm.m_wave.aGal, written.m_wave.aGal);
    EXPECT_EQ(nm.m_dRotation, written.m_dRotation);
    ASSERT_EQ(nm.GetCurrentResult()->GetSize(), 2);
    EXPECT_EQ(nm.GetFinalResult()->GetRot(), written.GetFinalResult()->GetRot());
    EXPECT_EQ(nm.GetFinalResult()->GetNowMrk(), 1100.0);
    EXPECT_EQ(nm.m_result.m_nDir, -1);
    EXPECT_EQ(nm.m_result.m_circle[1], 46.0);
    EXPECT_EQ(nm.m_result.m_steps.m_nRunOut, 1);
    EXPECT_EQ(nm.m_result.m_ra[2].m_dMdk, 1006.0);
    const CTakuchiData& tk = *back.GetTakuchiData();
    EXPECT_EQ(tk.m_nCentreMode, 1);
    ASSERT_EQ(tk.m_aCentres.size(), 2u);
    EXPECT_EQ(tk.m_aCentres[0].y, 96.0);
    EXPECT_EQ(tk.m_aCentres[1].x, DVK_NODATA);
    EXPECT_EQ(tk.m_dGrid[4], 101.0);
    // a value a run could not compute is kept as missing, so the file still reads
    works.GetNewmarkBlock()->m_result.m_steps.m_a[1].m_dAcc = std::numeric_limits<double>::infinity();
    const QByteArray withInf = StoreBytes([&](CArchive& ar) { works.Serialize(ar); });
    LoadBytes(withInf, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetNewmarkBlock()->GetFinalResult()->GetAcc(), DVK_NODATA);

    QByteArray older = bytes.left(bytes.size() - LayoutSixPart(works).size());
    const int32_t five = 5;
    std::memcpy(older.data(), &five, 4);
    CTaisakukou target;
    FillTaisakukou(target, 9);
    LoadBytes(older, [&](CArchive& ar) { target.Serialize(ar); });
    EXPECT_FALSE(target.GetNewmarkBlock()->HasResult());
    EXPECT_TRUE(target.GetNewmarkBlock()->m_wave.IsEmpty());
    EXPECT_EQ(target.GetTakuchiData()->m_nCentreMode, 0);
    EXPECT_TRUE(target.GetTakuchiData()->m_aCentres.empty());
    EXPECT_TRUE(target.GetBlocks() == works.GetBlocks());
}

TEST(Copies, CopyAllCopiesTheDataButNotTheRunningState) {
    CTaisakukou from, to;
    FillTaisakukou(from, 4);
    ASSERT_TRUE(from.State().Start(12));
    from.State().SetDisplay(true);
    from.State().m_nEditing = 1;
    int docA = 0, docB = 0; // stand-ins for the two documents' cases
    CCase* caseA = reinterpret_cast<CCase*>(&docA);
    CCase* caseB = reinterpret_cast<CCase*>(&docB);
    from.BindDocument(caseA, nullptr);
    to.BindDocument(caseB, nullptr);
    to.CopyAll(&from);
    EXPECT_TRUE(to.IsSameData(from));
    // The blocks keep pointing at their own document's case, never at the source's.
    EXPECT_EQ(to.GetTakuchiData()->m_pCase, caseB);
    EXPECT_EQ(to.GetTansuiData()->m_pCase, nullptr);
    to.BindDocument(caseA, nullptr);
    EXPECT_EQ(to.GetTakuchiData()->m_pCase, caseB);
    EXPECT_EQ(to.GetTansuiData()->m_pCase, caseA);
    EXPECT_EQ(to.GetMoridoData()->m_pCase, caseB);
    EXPECT_EQ(to.GetProjectLineData(1)->m_pCase, caseB);
    EXPECT_EQ(to.GetMethod(), -1);
    EXPECT_FALSE(to.State().GetDisplay());
    EXPECT_EQ(to.State().m_nEditing, 0);
    // The copy is deep: changing the source leaves it alone.
    from.GetTansuiData()->GetTansuiBase()->m_aUp.clear();
    from.GetTakuchiData()->ClearResult();
    EXPECT_EQ(to.GetTansuiData()->GetTansuiBase()->m_aUp.size(), 2u);
    EXPECT_EQ(to.GetTakuchiData()->GetResultCount(), 3);
    from.GetHaidoData()->m_result[1].Clear();
    from.GetProjectLineData(0)->GetBase()->m_aStage.clear();
    EXPECT_EQ(to.GetHaidoData()->m_result[1].GetSize(), 3);
    EXPECT_EQ(to.GetProjectLineData(0)->GetBase()->m_aStage.size(), 2u);

    // The copy for a case the library asks for leaves the ponding data out.
    CTaisakukou added;
    FillTaisakukou(from, 4);
    added.CopyAllFromAddCase(&from);
    EXPECT_EQ(added.GetTansuiData(), nullptr);
    EXPECT_EQ(*added.GetTakuchiData(), *from.GetTakuchiData());
    EXPECT_EQ(added.m_strCaseName, from.m_strCaseName);
}

TEST(Copies, CheckSetCompareSeesAnswersButNotRegisteredTexts) {
    CMoridokouCheckDataSet a, b;
    FillCheckSet(a, 2);
    b.CopyData(&a);
    EXPECT_EQ(b.Compare(&a), 0);
    b.m_aRegistered[0] << QStringLiteral("安定計算式A");
    EXPECT_EQ(b.Compare(&a), 0);
    b.GetAt(26)->m_nAnswer = (b.GetAt(26)->m_nAnswer + 1) % 3;
    EXPECT_NE(b.Compare(&a), 0);
    // Pages 0-4 start at items 0, 5, 8, 11, 19.
    EXPECT_EQ(a.GetSize(), 27);
    for (auto [page, first] : {std::pair{0, 0}, {1, 5}, {2, 8}, {3, 11}, {4, 19}, {5, -1}})
        EXPECT_EQ(a.FindIdOnPage(page), first) << page;
}

TEST(Copies, TansuiArcCopyKeepsItsOwnLinksAndClearResultEmptiesBothLists) {
    CTansuiArc from, to;
    FillTansuiData(*from.GetTansuiData(), 1);
    int caseTag = 0;
    to.GetTansuiData()->m_pCase = reinterpret_cast<CCase*>(&caseTag);
    to.Copy(&from);
    EXPECT_TRUE(to.IsSameData(from));
    EXPECT_EQ(to.GetTansuiData()->m_pCase, reinterpret_cast<CCase*>(&caseTag));
    EXPECT_EQ(to.GetMode(), 1);
    EXPECT_EQ(to.IsResult(), 2);
    to.ClearResult();
    to.ClearResult();
    EXPECT_EQ(to.IsResult(), 0);
    // A fresh data object carries the MS-DOS defaults: ratio 50, no elevation, lengths and codes 0.
    const CTansuiData fresh;
    const CTansuiDosStage& st = fresh.GetDosStage(4);
    EXPECT_EQ(st, (CTansuiDosStage{DVK_NODATA, 0, 0.0, 0, 0.0, 50.0}));
}

} // namespace
