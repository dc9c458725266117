// Repeated-arc settings and results: which settings an arc case uses, the readiness check, a search
// through CArcSetRadius::Keisan into the arc case, the filtered result list, stored copies and the
// site-file blocks.
#include <ArcCase.h>
#include <RepeatList.h>

#include <Archive.h>

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fs least at centre (15.3, 27.7), radius 17.9; Pr grows as Fs falls.
bool Bowl(const TrialCircle& t, const SlipArc& arc, CircleValues& v) {
    // With the unit pitch of Site the grid never hits the minimum: the nearest trial (15, 28, 18)
    // gives 1 + 0.01 * (0.09 + 0.09 + 0.01) = 1.0019. Only a refined arc can come closer to 1.0.
    v.fs = 1.0 + 0.01 * ((t.xc - 15.3) * (t.xc - 15.3) + (t.yc - 27.7) * (t.yc - 27.7) +
                         (t.r - 17.9) * (t.r - 17.9));
    // Pr is 50 at the minimum, zero at Fs = 1.5 and negative beyond, so the arc of greatest Pr is
    // also the arc of least Fs.
    v.pr = 100.0 * (1.5 - v.fs);
    v.sumT = 50.0;
    v.sumS = 50.0 * v.fs;
    return true;
}

// The list and the arc case are given each other's address in the constructor, so a Site has to
// stay where it was built; copying one would leave the copy tied to the first object's members.
struct Site {
    CRepeatList list;
    CArcCase arcCase;
    std::shared_ptr<CSearchContext> ctx = std::make_shared<CSearchContext>();

    Site() {
        arcCase.Init(&list);
        list.SetActiveArcCase(&arcCase);
        // Level ground at y = 10, a 1:1 rise from x = 10 to 20, then a crest at y = 20. The second
        // polygon below, stratum index 1, is a lens under the slope that the tests switch to
        // non-passing.
        ctx->ground = {{0, 10}, {10, 10}, {20, 20}, {40, 20}};
        ctx->stratumPolygons = {{{0, 0}, {40, 0}, {40, 7}, {0, 7}}, {{10, 7}, {22, 7}, {22, 10}, {10, 10}}};
        ctx->factory = MakeEvaluatorFactory(Bowl);
        // A setting lives in two places: the object in the list and its active flag in the arc
        // case. Both must be added together so that index i means the same setting in each.
        const int i = list.AddArc(0);
        arcCase.Add(CArcSet::kindArc);
        CArcSetRadius* s = list.GetArcSet(i);
        s->SetName(QStringLiteral("中心範囲 1"));
        // Ten units at pitch 1 give 11 columns, and the same holds for the rows, so the mesh has
        // 121 centres and node 60 is the middle one, (15, 27).
        s->m_dXs = 10, s->m_dXe = 20, s->m_dXp = 1;
        s->m_dYs = 22, s->m_dYe = 32, s->m_dYp = 1;
        s->m_dRs = 15, s->m_dRe = 25, s->m_dRp = 1;
        arcCase.SetActive(CArcSet::kindArc, i, TRUE);
        // The set reaches its arc case, list and search context only through these two calls;
        // without them CheckSetting reports an error and Keisan returns null.
        s->SetDataPtr(nullptr, nullptr, &arcCase, &list);
        s->SetSearchContext(ctx);
    }
    CArcSetRadius* Active() { return list.GetActiveArcset(&arcCase); }
};

QByteArray Store(const std::function<void(CArchive&)>& f) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    f(ar);
    return buf.data();
}

// QBuffer wants a non-const array, hence the local copy. An exception thrown while reading passes
// through to the caller, which the damaged-block test relies on.
void Load(const QByteArray& bytes, const std::function<void(CArchive&)>& f) {
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    f(ar);
}

} // namespace

TEST(RepeatSettings, OneCentreRangeAtATimeAndRemovalShiftsIndices) {
    CRepeatList list;
    CArcCase a;
    a.Init(&list);
    // The loop index doubles as the arc kind, so the list ends up with kinds 0, 1 and 2 at the
    // same indices.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.AddArc(i), i);
        a.Add(CArcSet::kindArc);
        EXPECT_EQ(list.AddNotLine(), i);
        a.Add(CArcSet::kindNotLine);
    }
    // An unknown kind is refused with -1. The null active set that follows shows that adding a
    // range does not activate it.
    EXPECT_EQ(list.AddArc(5), -1);
    EXPECT_EQ(list.GetActiveArcset(&a), nullptr);
    a.SetActive(CArcSet::kindArc, 0, TRUE);
    a.SetActive(CArcSet::kindArc, 2, TRUE);
    EXPECT_FALSE(a.IsActive(CArcSet::kindArc, 0));
    EXPECT_EQ(list.GetActiveArcset(&a), list.GetArcSet(2));
    EXPECT_EQ(list.GetActiveArcset(&a)->GetKind(), 2);

    // Unlike centre ranges, no-pass lines do not exclude one another: both stay active.
    a.SetActive(CArcSet::kindNotLine, 0, TRUE);
    a.SetActive(CArcSet::kindNotLine, 2, TRUE);
    EXPECT_EQ(list.GetActiveNotLineSize(&a), 2);
    // Deleting the second no-pass line: the third becomes index 1 and stays set.
    list.RemoveSetting(CArcSet::kindNotLine, 1);
    // The flags were 1, 0, 1 and become 1, 1. If only the list were shortened, index 1 would read
    // the deleted line's cleared flag and the remaining line would silently stop counting.
    a.Remove(CArcSet::kindNotLine, 1);
    EXPECT_EQ(list.GetSize(CArcSet::kindNotLine), 2);
    EXPECT_TRUE(a.IsActive(CArcSet::kindNotLine, 1));
    EXPECT_EQ(list.GetActiveNotLine(1, &a), list.GetSettingObjectPtr(CArcSet::kindNotLine, 1));
    // A null arc case means the list's active one.
    list.SetActiveArcCase(&a);
    EXPECT_EQ(list.GetActiveNotLineSize(), 2);
    // Stratum flags have no object in the list, so index 4 can be set without a preceding Add. The
    // getter then maps position 0 among the active strata back to stratum 4.
    a.SetActive(CArcSet::kindStratum, 4, TRUE);
    EXPECT_EQ(list.GetActiveNotStratumSize(), 1);
    EXPECT_EQ(list.GetActiveNotStratum(0), 4);
}

TEST(RepeatSettings, ReadinessCheck) {
    Site site;
    CArcSetRadius* s = site.Active();
    EXPECT_EQ(s->CheckSetting(), 0);
    s->m_dRp = DVK_NODATA;
    EXPECT_EQ(s->CheckSetting(), 1);
    s->m_dRp = 1;
    // Kind 2 with its pass point inside a non-passing stratum.
    const int i = site.list.AddArc(2);
    site.arcCase.Add(CArcSet::kindArc);
    CArcSetRadius* p = site.list.GetArcSet(i);
    p->m_dXs = 10, p->m_dXe = 20, p->m_dXp = 1, p->m_dYs = 22, p->m_dYe = 32, p->m_dYp = 1;
    // The point (15, 8) lies inside the lens, which spans x 10 to 22 and y 7 to 10. That is
    // accepted until stratum 1 is made non-passing, when the check turns from 0 to 5.
    p->SetRefPoint({15, 8});
    p->SetDataPtr(nullptr, nullptr, &site.arcCase, &site.list);
    p->SetSearchContext(site.ctx);
    EXPECT_EQ(p->CheckSetting(), 0);
    site.arcCase.SetActive(CArcSet::kindStratum, 1, TRUE);
    EXPECT_EQ(p->CheckSetting(), 5);
    CArcSetRadius unbound(0);
    EXPECT_NE(unbound.CheckSetting(), 0);
    EXPECT_EQ(unbound.Keisan(), nullptr);
}

TEST(RepeatResults, KeisanKeepsTheMeshInTheArcCaseAndHonoursTheActiveFilters) {
    Site site;
    site.list.AddPassLine();
    site.arcCase.Add(CArcSet::kindPassLine);
    CArcNotLine* pass = static_cast<CArcNotLine*>(site.list.GetSettingObjectPtr(CArcSet::kindPassLine, 0));
    // A vertical line through the ground surface at (6, 10). The unconstrained best circle meets
    // the slope near x = 10.5 and bottoms at y = 9.8 inside the lens, so it breaks both filters
    // and the search has to settle on another arc.
    pass->m_ptStart = {6, 5};
    pass->m_ptEnd = {6, 12};
    site.arcCase.SetActive(CArcSet::kindPassLine, 0, TRUE);
    site.arcCase.SetActive(CArcSet::kindStratum, 1, TRUE);

    CRepMesh* mesh = site.Active()->Keisan();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(site.arcCase.GetResultMesh(), mesh);
    EXPECT_TRUE(site.arcCase.IsArcCalcExist());
    ASSERT_NE(mesh->GetRefined(), nullptr);
    EXPECT_EQ(mesh->GetNx(), 11);
    // The constraints are rebuilt from the active flags and each stored circle is checked against
    // them again, independently of the search that kept it.
    const SearchConstraints k = site.Active()->BuildConstraints();
    ASSERT_EQ(k.passLines.size(), 1u);
    ASSERT_EQ(k.notPassPolygons.size(), 1u);
    std::vector<CRepMeshPoint*> all;
    mesh->CollectPoints(all);
    ASSERT_FALSE(all.empty());
    for (CRepMeshPoint* p : all) {
        SlipArc arc;
        ASSERT_EQ(CheckCircle(p->GetCircle(), k, arc), circleOk);
    }
    // The critical arc is the refined one and the least of all.
    CRepMeshPoint* best = site.arcCase.GetMinFsMeshPoint();
    EXPECT_EQ(best, mesh->GetRefined());
    EXPECT_DOUBLE_EQ(site.arcCase.GetMinFs(FALSE), best->m_dFs);
    for (CRepMeshPoint* p : all)
        EXPECT_GE(p->m_dFs, best->m_dFs);

    // The own list holds every arc; an Fs filter narrows it and SetNoFilter widens it again.
    EXPECT_EQ(static_cast<int>(site.arcCase.GetSerialList().size()), mesh->GetArcCount());
    CRepeateKey& key = site.arcCase.GetKey();
    // The filter is switched on with a range from 0 to 0.05 above the least Fs; the critical arc
    // itself lies inside it, so the filtered list cannot be empty.
    key.m_fFs = {1, 0.0, best->m_dFs + 0.05};
    std::vector<CRepMeshPoint*> filtered;
    const int n = site.arcCase.SerialResult(&filtered);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, mesh->GetArcCount());
    for (CRepMeshPoint* p : filtered)
        EXPECT_LE(p->m_dFs, best->m_dFs + 0.05);
    key.SetNoFilter();
    EXPECT_EQ(site.arcCase.SerialResult(&filtered), mesh->GetArcCount());

    // Sorting: by Fs ascending puts the best first; missing values go last either way.
    filtered.back()->m_dPr = DVK_NODATA;
    // The last argument selects descending order. A missing Pr is a huge sentinel number, so a
    // plain numeric sort could put it first in one of the two directions.
    CRepMesh::SortSerial(filtered, CRepMeshPoint::keyFs, false);
    EXPECT_EQ(filtered.front(), best);
    CRepMesh::SortSerial(filtered, CRepMeshPoint::keyPr, true);
    EXPECT_FALSE(IsValidValue(filtered.back()->m_dPr));
    EXPECT_EQ(filtered.front()->m_dPr, site.arcCase.GetMaxPr(FALSE));
}

TEST(RepeatResults, CancelledSearchKeepsTheOldResults) {
    Site site;
    CRepMesh* first = site.Active()->Keisan();
    ASSERT_NE(first, nullptr);
    CSearchFeedback fb;
    // Returning false stops the search, here once five steps are done. Keisan then returns null
    // with status 3, and the arc case must still hold the very mesh of the first run.
    fb.onProgress = [](int done, int) { return done < 5; };
    EXPECT_EQ(site.Active()->Keisan(&fb), nullptr);
    EXPECT_EQ(site.Active()->GetLastStatus(), 3);
    EXPECT_EQ(site.arcCase.GetResultMesh(), first);
}

TEST(RepeatResults, TypicalValuesAndContours) {
    Site site;
    CRepMesh* mesh = site.Active()->Keisan();
    ASSERT_NE(mesh, nullptr);
    CRepeateKey key;
    mesh->CreateContour(&key);
    ASSERT_FALSE(mesh->GetContourArray().empty());
    for (const CContour& c : mesh->GetContourArray()) {
        ASSERT_EQ(c.pts.size(), 2u);
        EXPECT_EQ(c.key, 0);
    }
    // Hiding the typical arc of a centre moves its typical value to the next best shown arc.
    CRepMeshNode& node = mesh->GetNode(60);
    // nTypical indexes the node's own arcs and is negative when there is none, so it must be
    // checked before the cast to size_t.
    ASSERT_GE(node.nTypical, 0);
    const double before = node.dTypical;
    // By the Bowl formula radius 18 gives 1.0059 at this centre and radius 17 gives 1.0139.
    // Clearing the display flag alone changes nothing in the node; the typical value moves when
    // MovTypicalFromResarray picks again.
    node.arcs[static_cast<size_t>(node.nTypical)]->m_nDisp = 0;
    mesh->MovTypicalFromResarray(&key);
    EXPECT_GT(node.dTypical, before);
}

TEST(RepeatResults, StoredCopiesAreIndependent) {
    Site site;
    ASSERT_NE(site.Active()->Keisan(), nullptr);
    CArcCalcResult& stored = site.arcCase.GetStoredResult(CArcCase::storedPlain);
    stored.Copy(site.arcCase.GetResultMesh(), site.arcCase.GetChildReps());
    // The count is read now because ClearOldResult leaves the arc case without a mesh to ask.
    const int arcs = site.arcCase.GetResultMesh()->GetArcCount();
    site.arcCase.ClearOldResult();
    EXPECT_FALSE(site.arcCase.IsArcCalcExist());
    EXPECT_TRUE(site.arcCase.GetSerialList().empty());
    site.arcCase.SetResultMesh(stored.GetCopyMesh());
    ASSERT_TRUE(site.arcCase.IsArcCalcExist());
    EXPECT_EQ(site.arcCase.GetResultMesh()->GetArcCount(), arcs);
    EXPECT_NE(site.arcCase.GetResultMesh()->GetRefined(), nullptr);
}

TEST(RepeatSerialize, RoundTripOfSettingsAndResults) {
    Site site;
    site.list.AddPassLine();
    site.arcCase.Add(CArcSet::kindPassLine);
    site.arcCase.SetActive(CArcSet::kindPassLine, 0, TRUE);
    site.arcCase.SetGyaku(2, 1);
    site.arcCase.GetKey().m_nQuake = 1;
    site.arcCase.m_crackLine = {{1, 2}, {3, 4}};
    ASSERT_NE(site.Active()->Keisan(), nullptr);
    // The mark is a pointer into the mesh, so it cannot be stored as an address; after loading it
    // has to point at the new mesh's own refined arc.
    site.arcCase.GetResultMesh()->m_pMarked = site.arcCase.GetResultMesh()->GetRefined();
    site.arcCase.GetStoredResult(CArcCase::storedCrack).Copy(site.arcCase.GetResultMesh(), nullptr);

    // List first, then arc case: the reader below must take the blocks in the same order.
    const QByteArray bytes = Store([&](CArchive& ar) {
        site.list.Serialize(ar);
        site.arcCase.Serialize(ar);
    });
    CRepeatList list2;
    CArcCase case2;
    // The link to the list is made before loading and is expected to survive it, as the
    // GetRepeatList check further down shows.
    case2.Init(&list2);
    Load(bytes, [&](CArchive& ar) {
        list2.Serialize(ar);
        case2.Serialize(ar);
    });
    EXPECT_EQ(list2.GetSize(CArcSet::kindArc), 1);
    EXPECT_EQ(list2.GetArcSet(0)->GetName(), QStringLiteral("中心範囲 1"));
    EXPECT_EQ(list2.GetActiveArcset(&case2), list2.GetArcSet(0));
    EXPECT_TRUE(case2.IsActive(CArcSet::kindPassLine, 0));
    EXPECT_EQ(case2.GetGyaku(2), 1);
    EXPECT_EQ(case2.GetKey().m_nQuake, 1);
    EXPECT_EQ(case2.m_crackLine.size(), 2u);
    ASSERT_TRUE(case2.IsArcCalcExist());
    CRepMesh* m = case2.GetResultMesh();
    EXPECT_EQ(m->GetArcCount(), site.arcCase.GetResultMesh()->GetArcCount());
    EXPECT_EQ(m->m_pMarked, m->GetRefined());
    EXPECT_DOUBLE_EQ(case2.GetMinFs(FALSE), site.arcCase.GetMinFs(FALSE));
    EXPECT_FALSE(case2.GetStoredResult(CArcCase::storedCrack).IsEmpty());
    EXPECT_TRUE(case2.GetStoredResult(CArcCase::storedPlain).IsEmpty());
    EXPECT_EQ(case2.GetRepeatList(), &list2);
    // Writing the read objects again gives the same bytes.
    EXPECT_EQ(Store([&](CArchive& ar) {
                  list2.Serialize(ar);
                  case2.Serialize(ar);
              }),
              bytes);
}

TEST(RepeatSerialize, DamagedBlockThrowsAndLeavesTheObjectsAsTheyWere) {
    Site site;
    ASSERT_NE(site.Active()->Keisan(), nullptr);
    const QByteArray caseBytes = Store([&](CArchive& ar) { site.arcCase.Serialize(ar); });
    const QByteArray listBytes = Store([&](CArchive& ar) { site.list.Serialize(ar); });

    Site other;
    // The cuts fall near the start, in the middle and just before the end. Even the last must
    // leave no mesh and the constructor's active flag intact, so a partly read block may not show
    // in the object.
    for (qsizetype cut : {qsizetype(4), caseBytes.size() / 2, caseBytes.size() - 3}) {
        EXPECT_THROW(Load(caseBytes.left(cut), [&](CArchive& ar) { other.arcCase.Serialize(ar); }),
                     CArchiveException);
        EXPECT_FALSE(other.arcCase.IsArcCalcExist());
        EXPECT_TRUE(other.arcCase.IsActive(CArcSet::kindArc, 0));
    }
    EXPECT_THROW(Load(listBytes.left(listBytes.size() - 2), [&](CArchive& ar) { other.list.Serialize(ar); }),
                 CArchiveException);
    EXPECT_EQ(other.list.GetSize(CArcSet::kindArc), 1);
    // An impossible count is refused before anything is allocated.
    QByteArray bad = listBytes;
    // Read as a little-endian 32-bit integer, these bytes make 2147483647.
    bad[4] = '\xff', bad[5] = '\xff', bad[6] = '\xff', bad[7] = '\x7f';
    EXPECT_THROW(Load(bad, [&](CArchive& ar) { other.list.Serialize(ar); }), CArchiveException);
}

TEST(RepeatResults, ExtremesSkipMissingValuesAndKeepTheFirst) {
    std::vector<CRepMeshPoint> pts(5);
    // Missing values come with either sign: -9.0e32 would win a plain minimum and 9.0e32 a plain
    // maximum. Of the valid entries 1, 3 and 4 the last two tie, and index 3 wins as the first.
    const double fs[] = {-9.0e32, 1.2, 9.0e32, 1.1, 1.1};
    const double pr[] = {9.0e32, 5.0, -9.0e32, 7.0, 7.0};
    std::vector<CRepMeshPoint*> list;
    for (int i = 0; i < 5; ++i) {
        pts[static_cast<size_t>(i)].m_dFs = fs[i];
        pts[static_cast<size_t>(i)].m_dPr = pr[i];
        list.push_back(&pts[static_cast<size_t>(i)]);
    }
    // A null entry must be passed over as well.
    list.push_back(nullptr);
    sMeshDataMinMaxInfo info;
    info.Find(list);
    EXPECT_EQ(info.nMinFs, 3);
    EXPECT_DOUBLE_EQ(info.dMinFs, 1.1);
    EXPECT_EQ(info.nMaxPr, 3);
    EXPECT_EQ(info.pMaxPr, &pts[3]);
    EXPECT_EQ(info.nMinFsQ, -1) << "no seismic values";
}

TEST(RepeatResults, OuterTraceKeepsChildSetsAndTheirArcsCount) {
    Site site;
    site.ctx->ground = {{0, 10}, {10, 10}, {20, 20}, {80, 20}};
    // Without refinement the best arc has to come from a grid centre, so it can only be found in a
    // child set.
    site.ctx->bRefine = false;
    CArcSetRadius* s = site.Active();
    // Eight units at the halved pitch 0.5 give 17 columns. At the edge x = 8 the x term alone
    // makes Fs at least 1 + 0.01 * 7.3 * 7.3 = 1.5329, so the trace has to go right.
    s->m_dXs = 0, s->m_dXe = 8; // the least Fs (x = 15.3) lies right of the range
    s->m_nOuterTrace = -1;
    s->m_nHalfPitch = 1;
    CRepMesh* mesh = s->Keisan();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetNx(), 17) << "half pitch";
    CRepeatArray* children = site.arcCase.GetChildReps();
    ASSERT_NE(children, nullptr);
    ASSERT_GT(children->GetSize(), 0);
    EXPECT_GT(children->GetSet(0)->m_dXs, 0.0);
    EXPECT_DOUBLE_EQ(children->GetSet(0)->m_dXp, 0.5);
    EXPECT_EQ(children->GetSet(0)->m_nHalfPitch, 0) << "a child's pitch is already halved";
    // The critical arc lies in a child set; the list of arcs holds the children's arcs as well.
    const CRepMeshPoint* best = site.arcCase.GetMinFsMeshPoint();
    ASSERT_NE(best, nullptr);
    EXPECT_LT(best->m_dFs, mesh->GetBest(0, false)->m_dFs);
    // With columns 0.5 apart the nearest one is at most 0.25 from x = 15.3.
    EXPECT_NEAR(best->m_dX, 15.3, 0.25 + 1e-9);
    int arcs = mesh->GetArcCount();
    for (int i = 0; i < children->GetSize(); ++i)
        arcs += children->GetMesh(i)->GetArcCount();
    EXPECT_EQ(static_cast<int>(site.arcCase.GetSerialList().size()), arcs);
}

TEST(RepeatResults, ContoursOfALinearFieldAreStraightLines) {
    // Typical Fs = 1 + x / 10 over a 4 x 3 grid: every contour point lies where that value is the level.
    GridOutcome g;
    g.arcSpec.nKind = 0;
    g.nx = 4, g.ny = 3;
    for (int iy = 0; iy < g.ny; ++iy)
        for (int ix = 0; ix < g.nx; ++ix) {
            // Centres are pushed row by row with x running fastest, so centre (ix, iy) sits at iy
            // * nx + ix. The columns x = 0, 2, 4, 6 carry Fs 1.0, 1.2, 1.4 and 1.6.
            CentreResult c;
            c.x = ix * 2.0, c.y = 10.0 + iy;
            SearchArcResult r;
            r.circle = {c.x, c.y, 5.0};
            r.v.fs = 1.0 + c.x / 10.0;
            c.arcs.push_back(r);
            // Index of the centre's best arc, here its only one.
            c.iBest = 0;
            g.centres.push_back(c);
        }
    auto mesh = CRepMesh::FromGrid(g, 0, false);
    CRepeateKey key;
    mesh->CreateContour(&key);
    ASSERT_FALSE(mesh->GetContourArray().empty());
    // Linear interpolation between nodes is exact on a linear field, which is why the tolerance
    // can be as tight as rounding error.
    for (const CContour& c : mesh->GetContourArray())
        for (const RepPoint& p : c.pts)
            EXPECT_NEAR(1.0 + p.x / 10.0, c.v, 1e-12);
    // Creating contours again replaces the earlier ones, so this kind must leave the array empty,
    // not merely add nothing.
    key.m_nContourKind = 2; // none
    mesh->CreateContour(&key);
    EXPECT_TRUE(mesh->GetContourArray().empty());
}
