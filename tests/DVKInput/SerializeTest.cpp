/*
 * Checks that sites, cases, class-wide settings and safety sections survive being written and
 * read, and that damaged data is refused without changing the target. MakeSite and MakeCase build
 * filled objects, Store turns them into bytes for a given document version, and Load reads them
 * back. The document version is global state that Store and Load set and leave set, so the tests
 * put the current version back when they finish. The version tests compare rewritten bytes first
 * and then look at single fields, while the damage tests cut or patch the bytes before loading.
 */
#include "Archive.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "SaftyDanmen.h"
#include "UnitFilter.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

namespace {

// A site with every shape kind, recognised strata with properties, C-phi records and a case.
std::unique_ptr<CConditionList> MakeSite() {
    auto site = std::make_unique<CConditionList>(TRUE);
    // The values differ from what a new list holds, for instance 10 and 80 against the default x
    // range of 0 to 100. A field lost in storage thus cannot pass by matching its default.
    site->m_strSiteName = QStringLiteral("現場");
    site->m_strLineName = QStringLiteral("No.1");
    site->m_strNote = QStringLiteral("note");
    site->m_dXmin = 10.0;
    site->m_dXmax = 80.0;
    site->m_dYmin = 15.0;
    site->m_dYmax = 45.0;
    site->m_nGridMode = 2;
    site->m_dSpecC[0] = 12.0;
    site->m_dSpecFai[1] = 25.0;
    site->m_dCrackC[1] = 3.0;
    site->m_dCrackFai[0] = 28.0;
    site->SetNorimenProperty(2);

    auto* topo = static_cast<CSpTopograph*>(site->GetShape(SHAPE_TOPOGRAPH, 0));
    for (auto [x, y] : {std::pair{20.0, 25.0}, {30.0, 25.0}, {50.0, 35.0}, {70.0, 35.0}})
        topo->Add(x, y);
    CShape* line = site->CreateShape(SHAPE_STRATUMLINE);
    for (auto [x, y] : {std::pair{20.0, 22.0}, {70.0, 28.0}})
        line->Add(x, y);
    auto* water = static_cast<CSpWaterLevel*>(site->GetShape(SHAPE_WATERLEVEL, 0));
    water->Add(20.0, 24.0);
    water->Add(new CDPoint(DVK_NODATA, 30.0)); // half-entered point
    auto* face = static_cast<CSpSlideFace*>(site->GetShape(SHAPE_SLIDEFACE, 0));
    // Style, strength type and strength index are each set on a different segment, so data read
    // back at a shifted index is noticed.
    for (auto [x, y] : {std::pair{28.0, 25.0}, {40.0, 20.0}, {55.0, 22.0}, {66.0, 35.0}})
        face->Add(x, y);
    face->SetStyle(0, 1);
    face->SetStrengthType(1, 4);
    face->SetStrengthIndex(2, 3);
    face->SetOR(40.0, 45.0, 25.0);
    auto* load = static_cast<CSpOverLoad*>(site->CreateShape(SHAPE_OVERLOAD));
    load->m_dX1 = 55.0;
    load->m_dX2 = 65.0;
    load->m_dQ1 = 10.0;
    load->m_dQ2 = 20.0;
    load->m_nDirection = 3;
    load->m_dAngle = 15.0;
    load->m_dWakuB = 300.0;
    load->m_bFilling = 1;
    load->SetDrawingData(topo, 0.0);
    auto* boring = static_cast<CSpBoring*>(site->CreateShape(SHAPE_BORING));
    boring->m_dX = 60.0;
    boring->m_dDepth = 15.0;
    boring->m_aValues[0] = 35.0;
    boring->m_aValues[12] = 14.0;

    CStratumProp* p0 = site->AddNewStratumProp();
    p0->SetStraProp_BasicSet(QStringLiteral("地層１"), RGB(180, 180, 180));
    p0->m_dGammaT = 19.5;
    p0->m_dGammaSat = 20.0;
    p0->m_dC = 5.3;
    p0->m_dFai = 23.0;
    p0->m_dKx = 1e-5;
    // One curve has a single pair and the other is empty, so both a filled and an empty array go
    // through the archive.
    p0->m_aSauTokusei = {{{0.1, 0.2}}, {}};
    p0->m_dPeakC = 8.0;
    p0->m_bFillLayer = 1;
    p0->m_strDrainName = QStringLiteral("drain");
    CStratumProp* p1 = site->AddNewStratumProp();
    p1->SetStraProp_BasicSet(QStringLiteral("地層２"), RGB(125, 255, 125));
    p1->m_dGammaT = 19.5;
    // Recognition needs the topography and the stratum line added above. It yields two polygons,
    // which the lines below fetch by index 0 and 1.
    EXPECT_EQ(site->RecognizeStrata(0, 20.0), 2);
    auto* polys = topo->GetPolyArray();
    static_cast<CSpStratum*>(polys->GetAt(0))->SetPropID(0);
    static_cast<CSpStratum*>(polys->GetAt(1))->SetPropID(1);
    polys->SetActive(1);
    // Binding turns the property IDs into pointers, so it has to come after the properties are
    // added and the IDs are set.
    site->BindStratumProps();

    auto* rec = new SCF;
    CCase member;
    member.SetCaseName(QStringLiteral("A"));
    member.m_dAssumeFs = 1.05;
    member.m_nPonding = 2;
    rec->SetDataFromCase(&member);
    rec->m_dC = 7.0;
    rec->m_strRemark = QStringLiteral("remark");
    // This record becomes number 1, the one MakeCase refers to with SetCFID(1). The plain record
    // after it becomes number 2.
    site->AddCF(rec, 2, -1);
    site->AddCF(3.0, 30.0);
    return site;
}

CCase MakeCase(CConditionList* site) {
    CCase cs;
    // Init ties the case to this site, so the site has to outlive the returned case.
    cs.Init(site);
    cs.SetCaseName(QStringLiteral("ケース１"));
    cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
    cs.SetActive(SHAPE_SLIDEFACE, 0, TRUE);
    cs.SetVisible(FALSE, SHAPE_BORING, 0);
    cs.m_nCalcKind = CALC_BISHOP;
    cs.SetQuake(1);
    cs.m_dKh = 0.15;
    cs.m_dPlanFs = 1.2;
    cs.m_dFs = 1.405;
    cs.m_dPr = 33.0;
    cs.m_nPonding = 3;
    cs.m_aTansui = {28.0, 30.0};
    cs.SetCFID(1);
    cs.m_nShinJanbuType = 2;
    cs.SetEnableU(FALSE);
    cs.m_ptCrack1 = CDPoint(1.0, 2.0);
    // The case gets its own clone. Passing the site's face itself would leave one object with two
    // owners.
    cs.SetRepSlideFace(static_cast<CSpSlideFace*>(site->GetShape(SHAPE_SLIDEFACE, 0)->Clone()));
    return cs;
}

QByteArray Store(int version, const std::function<void(CArchive&)>& write) {
    // The version must be set before anything is written, because the Serialize methods take it
    // from this global setting and not from an argument.
    QuorSetDocVer(version);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    write(ar);
    return buf.data();
}

void Load(int version, const QByteArray& bytes, const std::function<void(CArchive&)>& read) {
    QuorSetDocVer(version);
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    // A failing read throws straight through Load, so the check for leftover bytes runs only after
    // a complete read. The damage tests rely on the exception reaching them.
    read(ar);
    EXPECT_EQ(buf.bytesAvailable(), 0) << "block not read to its end";
}

class SiteVersions : public ::testing::TestWithParam<int> {
protected:
    // Restoring the version here also covers a test that ends early on a failed ASSERT.
    void TearDown() override { QuorSetDocVer(DocVer::current); }
};

} // namespace

TEST_P(SiteVersions, RoundTripKeepsExactlyTheFieldsOfTheVersion) {
    const int v = GetParam();
    auto site = MakeSite();
    CCase cs = MakeCase(site.get());
    // List and case go into one block, the list first, because the case refers to shapes by their
    // position in the list.
    const auto write = [&](CConditionList& l, CCase& c) {
        return Store(v, [&](CArchive& ar) {
            l.Serialize(ar);
            c.Serialize(ar);
        });
    };
    const QByteArray first = write(*site, cs);

    // FALSE matters here: the stored shapes are to be the only ones in the list.
    CConditionList back(FALSE);
    CCase cback;
    // The case is bound while the list is still empty. The active slip surface found further down
    // shows that it resolves shapes after the list has been loaded.
    cback.Init(&back);
    Load(v, first, [&](CArchive& ar) {
        back.Serialize(ar);
        cback.Serialize(ar);
    });
    // everything the version carries comes back exactly: written again it gives the same bytes
    EXPECT_EQ(write(back, cback), first);

    // always carried
    EXPECT_EQ(back.m_strSiteName, QStringLiteral("現場"));
    EXPECT_EQ(back.m_dYmin, 15.0);
    for (int k = 0; k < SHAPE_KIND_COUNT; ++k)
        EXPECT_EQ(back.GetShapeSize(k), site->GetShapeSize(k)) << k;
    auto* topo = static_cast<CSpTopograph*>(back.GetShape(SHAPE_TOPOGRAPH, 0));
    ASSERT_NE(topo->GetPolyArray(), nullptr);
    EXPECT_EQ(topo->GetPolyArray()->GetActive(), 1);
    auto* poly = static_cast<CSpStratum*>(topo->GetPolyArray()->GetAt(1));
    EXPECT_EQ(poly->GetPropPtr(), back.GetStratumProp(1)); // rebound to the new list's property
    EXPECT_EQ(poly->GetPropString(0), QStringLiteral("地層２"));
    // The second water level point was stored with DVK_NODATA as x and has to come back as
    // invalid, not as a point at some real position.
    EXPECT_FALSE(back.GetShape(SHAPE_WATERLEVEL, 0)->GetAt(1)->IsValidPoint());
    auto* face = static_cast<CSpSlideFace*>(back.GetShape(SHAPE_SLIDEFACE, 0));
    EXPECT_EQ(face->GetStyle(0), 1u);
    auto* boring = static_cast<CSpBoring*>(back.GetShape(SHAPE_BORING, 0));
    EXPECT_EQ(boring->m_aValues[12], 14.0);
    EXPECT_EQ(cback.GetCaseName(), QStringLiteral("ケース１"));
    EXPECT_EQ(cback.m_dFs, 1.405);
    EXPECT_EQ(cback.GetActiveShape(SHAPE_SLIDEFACE), face);
    EXPECT_FALSE(cback.IsVisible(SHAPE_BORING, 0));
    ASSERT_NE(cback.GetRepSlideFace(), nullptr);

    // gated fields: present from their version on, defaults before it
    const auto* load = static_cast<CSpOverLoad*>(back.GetShape(SHAPE_OVERLOAD, 0));
    const CStratumProp* p0 = back.GetStratumProp(0);
    // The site was filled alike for every version, so an older one must drop the value: 3 was set,
    // but a version before ponding gives back the default -1 and an empty array.
    EXPECT_EQ(cback.m_nPonding, v >= DocVer::ponding ? 3 : -1);
    EXPECT_EQ(cback.m_aTansui.size(), v >= DocVer::ponding ? 2u : 0u);
    // Without stored strengths the face falls back to type 2 and index -1, the same state as a
    // newly built face.
    EXPECT_EQ(face->GetStrengthType(1), v >= DocVer::strength ? 4 : 2);
    EXPECT_EQ(face->GetStrengthIndex(2), v >= DocVer::strength ? 3 : -1);
    EXPECT_EQ(back.GetCFSize(), v >= DocVer::strength ? 2 : 0);
    EXPECT_EQ(back.m_dSpecC[0], v >= DocVer::strength ? 12.0 : DVK_NODATA);
    EXPECT_EQ(cback.GetCFID(), v >= DocVer::strength ? 1 : -1);
    EXPECT_EQ(cback.m_nShinJanbuType, v >= DocVer::shinJanbu ? 2 : -1);
    EXPECT_EQ(p0->m_dKx, v >= DocVer::seepage ? 1e-5 : DVK_NODATA);
    EXPECT_EQ(p0->GetSauTokuseiSize(0), v >= DocVer::seepage ? 1 : 0);
    EXPECT_EQ(p0->m_dPeakC, v >= DocVer::newmark ? 8.0 : DVK_NODATA);
    EXPECT_EQ(cback.IsEnableU(), v >= DocVer::newmark ? FALSE : TRUE);
    EXPECT_EQ(load->m_dWakuB, v >= DocVer::frame ? 300.0 : DVK_NODATA);
    EXPECT_EQ(p0->m_bFillLayer, v >= DocVer::frame ? 1 : 0);
    EXPECT_EQ(back.m_dCrackC[1], v >= DocVer::crackStrength ? 3.0 : DVK_NODATA);
    EXPECT_EQ(back.GetNorimenProperty(), v >= DocVer::crackStrength ? 2 : 0);
    EXPECT_EQ(cback.m_ptCrack1.IsValidPoint(), v >= DocVer::crackStrength);
    EXPECT_EQ(p0->m_strDrainName, v >= DocVer::drainage ? QStringLiteral("drain") : QString());
    // Older versions carry no C-phi records, so looking up record 1 makes sense only from this
    // version on.
    if (v >= DocVer::strength) {
        const SCF* rec = back.GetCF(1);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->m_strRemark, QStringLiteral("remark"));
        ASSERT_EQ(rec->GetCases().GetSize(), 1);
        EXPECT_EQ(rec->GetCases().GetCase(0)->m_dAssumeFs, 1.05);
        // Two records were loaded, and the counter came with them: the new one gets 3 instead of
        // clashing with 1 or 2.
        EXPECT_EQ(back.AddCF(1.0, 1.0), 3); // the numbering continues
    }
}

TEST_P(SiteVersions, StaticsRoundTrip) {
    const int v = GetParam();
    // These settings are static, so they are shared by all tests in the process and have to be put
    // back at the end.
    CUnitFilter::SetDefault();
    CUnitFilter::SetValidFs(4);
    CUnitFilter::SetRoundTypePr(2);
    CUnitFilter::SetCoefDigit(2);
    CSpSlideFace::stretchTypeTail = 3;
    CSpSlideFace::stretchAngleHead = 12.5;
    CSpSlideFace::stretchStrengthTail = 4;
    CCase::SetPrintPageNum(1);
    CCase::SetBunkenFs(5);
    const QByteArray bytes = Store(v, [](CArchive& ar) {
        CUnitFilter::Serialize(ar);
        CSpSlideFace::SerializeStrechStatus(ar);
        CCase::SerializeStatic(ar);
    });
    // Resetting between writing and reading is essential. Without it the values set above would
    // still be in place, and the checks would pass even if nothing was loaded.
    CUnitFilter::SetDefault();
    CSpSlideFace::stretchTypeTail = 0;
    CSpSlideFace::stretchAngleHead = 0.0;
    CSpSlideFace::stretchStrengthTail = -1;
    CCase::ResetStatics();
    Load(v, bytes, [](CArchive& ar) {
        CUnitFilter::Serialize(ar);
        CSpSlideFace::SerializeStrechStatus(ar);
        CCase::SerializeStatic(ar);
    });
    // The digit setting for Fs is seen indirectly, as the decimals of class 13, and is expected in
    // every tested version.
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 4);
    EXPECT_EQ(CUnitFilter::GetRoundTypePr(), v >= DocVer::strength ? 2 : 0);
    EXPECT_EQ(CUnitFilter::GetCoefDigit(), v >= DocVer::seepage ? 2 : 5);
    EXPECT_EQ(CSpSlideFace::stretchTypeTail, 3);
    EXPECT_EQ(CSpSlideFace::stretchAngleHead, 12.5);
    EXPECT_EQ(CSpSlideFace::stretchStrengthTail, v >= DocVer::crackStrength ? 4 : -1);
    EXPECT_EQ(CCase::GetPrintPageNum(), 1);
    EXPECT_EQ(CCase::GetBunkenFs(), v >= DocVer::frame ? 5 : 0);
    // TearDown restores just the document version, so the static settings are reset by hand here.
    CUnitFilter::SetDefault();
    CCase::ResetStatics();
    CSpSlideFace::stretchTypeTail = 0;
    CSpSlideFace::stretchAngleHead = 0.0;
    CSpSlideFace::stretchStrengthTail = -1;
}

// Both parameterised tests run once for each version listed. A new version gate is covered on both
// sides only if the list holds a version before it and one from it on.
INSTANTIATE_TEST_SUITE_P(DocVersions, SiteVersions,
                         ::testing::Values(DocVer::v104, DocVer::v200, DocVer::v302, DocVer::v375,
                                           DocVer::v412, DocVer::v450, DocVer::v452));

TEST(SiteDamage, TruncatedBlockFailsAndLeavesTheListAsItWas) {
    auto site = MakeSite();
    CCase cs = MakeCase(site.get());
    const QByteArray bytes = Store(DocVer::current, [&](CArchive& ar) {
        site->Serialize(ar);
        cs.Serialize(ar);
    });
    // The list alone is written once more to learn its length, which marks where the case block
    // starts inside the combined bytes.
    const QByteArray listOnly = Store(DocVer::current, [&](CArchive& ar) { site->Serialize(ar); });
    // every cut inside the list block and a sample of cuts in the case block
    for (qsizetype cut = 0; cut < bytes.size(); cut += (cut < listOnly.size() ? 1 : 7)) {
        // A fresh target for each cut keeps one failed load from hiding the effects of the next.
        // TRUE gives it one empty topography whose survival can be checked.
        CConditionList target(TRUE);
        target.m_strSiteName = QStringLiteral("before");
        CCase ctarget;
        ctarget.SetCaseName(QStringLiteral("before"));
        bool thrown = false;
        try {
            Load(DocVer::current, bytes.left(cut), [&](CArchive& ar) {
                target.Serialize(ar);
                ctarget.Serialize(ar);
            });
        } catch (const CArchiveException&) {
            thrown = true;
        }
        ASSERT_TRUE(thrown) << "cut at " << cut;
        // A cut inside the list block must leave the list alone. A later cut comes after the list
        // was read in full, so the case is the object that must be unchanged.
        if (cut < listOnly.size()) {
            EXPECT_EQ(target.m_strSiteName, QStringLiteral("before"));
            EXPECT_EQ(target.GetShapeSize(SHAPE_TOPOGRAPH), 1);
            EXPECT_EQ(target.GetShape(SHAPE_TOPOGRAPH, 0)->GetSize(), 0);
        } else {
            EXPECT_EQ(ctarget.GetCaseName(), QStringLiteral("before"));
        }
    }
    // A plain TEST has no TearDown from the fixture, so the version is restored here.
    QuorSetDocVer(DocVer::current);
}

TEST(SiteDamage, ForgedCountsAndValuesAreRefused) {
    auto site = MakeSite();
    QByteArray bytes = Store(DocVer::current, [&](CArchive& ar) { site->Serialize(ar); });
    // the topography count (1) is the first count followed by a presence flag (1)
    const qsizetype topoCount = bytes.indexOf(QByteArray("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
    // A missing pattern gives -1, and the patches below would then hit the wrong place, so the
    // test stops here.
    ASSERT_GT(topoCount, 0);
    struct Forgery {
        const char* what;
        std::function<void(QByteArray&)> apply;
        CArchiveException::Cause cause;
    };
    // Each entry names the patch and the cause expected for it. Stored low byte first, ff ff ff 7f
    // is 2147483647 and ff ff ff ff is -1; both must be refused as lengths.
    const std::vector<Forgery> forgeries = {
        {"layout number", [](QByteArray& b) { b[0] = 9; }, CArchiveException::badSchema},
        {"huge count", [&](QByteArray& b) { b.replace(topoCount, 4, QByteArray("\xff\xff\xff\x7f", 4)); },
         CArchiveException::badLength},
        {"negative count", [&](QByteArray& b) { b.replace(topoCount, 4, QByteArray("\xff\xff\xff\xff", 4)); },
         CArchiveException::badLength},
    };
    for (const auto& f : forgeries) {
        // Each patch starts from the intact bytes, so the forgeries do not add up.
        QByteArray forged = bytes;
        f.apply(forged);
        // The target starts empty, so a size of 0 afterwards shows that no partly read shape was
        // kept.
        CConditionList target(FALSE);
        try {
            Load(DocVer::current, forged, [&](CArchive& ar) { target.Serialize(ar); });
            ADD_FAILURE() << f.what << " was accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, f.cause) << f.what;
        }
        EXPECT_EQ(target.GetShapeSize(SHAPE_TOPOGRAPH), 0) << f.what;
    }
    QuorSetDocVer(DocVer::current);
}

TEST(SiteDamage, SegmentStyleOutOfRangeIsRefused) {
    CSpSlideFace f(QStringLiteral("s"));
    f.Add(0, 0);
    f.Add(1, 1);
    // Style 5 is accepted by the setter while 6 is not, so raising the stored byte by one tests
    // the same limit on the loading side.
    f.SetStyle(0, 5);
    QByteArray bytes = Store(DocVer::current, [&](CArchive& ar) { f.Serialize(ar); });
    // the first style word (5) becomes 6
    const qsizetype at = bytes.indexOf(QByteArray("\x02\x00\x00\x00\x05\x00\x00\x00", 8));
    ASSERT_GE(at, 0);
    // The match starts at the count 2, so the low byte of the style word lies four bytes further
    // on.
    bytes[at + 4] = 6;
    CSpSlideFace g;
    EXPECT_THROW(Load(DocVer::current, bytes, [&](CArchive& ar) { g.Serialize(ar); }), CArchiveException);
    QuorSetDocVer(DocVer::current);
}

TEST(SafetySections, RoundTripAndDamage) {
    CSaftyDanmen set;
    set.SetSize(2);
    CCase result;
    result.SetCaseName(QStringLiteral("対策後"));
    result.m_nCalcKind = CALC_FELLENIUS;
    result.SetCFID(3);
    // Only section 1 is filled. Section 0 stays blank, which lets the check after loading catch
    // mixed-up positions.
    set.SetCaseParam(1, &result, nullptr);
    set.GetAt(1)->m_strComment = QStringLiteral("対策");
    set.m_bRemark = 1;
    set.m_strRemarkLine2 = QStringLiteral("line 2");
    set.m_nPaper = 1;
    set.m_nScale = 250;
    set.GetCadPos()->m_nPattern = 3;
    set.GetCadPos()->m_ptTable = CDPoint(12.5, 3.0);
    EXPECT_TRUE(set.IsCFai());
    const QByteArray bytes = Store(DocVer::current, [&](CArchive& ar) { set.Serialize(ar); });

    CSaftyDanmen back;
    Load(DocVer::current, bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back.GetAt(0)->m_strCaseName, QString());
    EXPECT_EQ(back.GetAt(1)->m_strCaseName, QStringLiteral("対策後"));
    EXPECT_EQ(back.GetAt(1)->m_nCFID, 3);
    EXPECT_EQ(back.GetAt(1)->m_pCase, nullptr); // rebound by the flow dialog, never stored
    EXPECT_EQ(back.m_strRemarkLine2, QStringLiteral("line 2"));
    EXPECT_EQ(back.m_nScale, 250);
    EXPECT_EQ(back.GetCadPos()->m_ptTable, CDPoint(12.5, 3.0));
    // Writing the loaded set again covers the fields not compared one by one, such as the paper
    // and the table pattern.
    EXPECT_EQ(Store(DocVer::current, [&](CArchive& ar) { back.Serialize(ar); }), bytes);

    set.SetCaseParam(1, nullptr, nullptr); // unbinding keeps the texts
    EXPECT_EQ(set.GetAt(1)->m_strCaseName, QStringLiteral("対策後"));

    CSaftyDanmen target;
    // The size 5 differs from the stored 2, so a target resized before the read failed would be
    // noticed.
    target.SetSize(5);
    EXPECT_THROW(
        Load(DocVer::current, bytes.left(bytes.size() - 3), [&](CArchive& ar) { target.Serialize(ar); }),
        CArchiveException);
    EXPECT_EQ(target.GetSize(), 5);
    QuorSetDocVer(DocVer::current);
}
