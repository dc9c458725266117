/*
 * Fills planning objects with sample values and carries them through an in-memory archive, which
 * lets a test store one object and load it into another. FillTaisakukou drives the smaller
 * fillers: the members of the first layout, then the countermeasure blocks, the seepage driver and
 * its run, the anchor option and the Newmark run. The integer seed goes into names, coordinates,
 * factors and indices, so two seeds give objects that can be told apart. Several lists are
 * appended to rather than replaced, so the fillers expect a newly constructed target.
 */
#include "PlanFixtures.h"

#include "PlanSauseBlock.h"
#include "AnchorOption.h"

#include <QtCore/QBuffer>

// The caller's function does the writing, so one helper serves any type that can be put into a
// CArchive. The buffer lives only for this call; the returned QByteArray holds its own reference
// to the bytes and outlives it.
QByteArray StoreBytes(const std::function<void(CArchive&)>& write) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    write(ar);
    return buf.data();
}

void LoadBytes(const QByteArray& bytes, const std::function<void(CArchive&)>& read) {
    QBuffer buf;
    // The bytes go in before open, because QBuffer ignores setData once the device is open.
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    read(ar);
}

void FillTansuiData(CTansuiData& d, int seed) {
    const double s = seed;
    d.SetMethodCode(3);
    d.SetCalcMethod(1);
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        CTansuiLevel& l = d.GetLevel(i);
        // Height and spacing move with the index, so swapped or shifted levels show up. For i = 2
        // and seed 1 the first value is 100 - 2 - 1 = 97, the third 2.5 and the last 0.
        l = {100.0 - i - s, 1, 0.5 + i, 2, 0.25, 0.125 * i, i % 2};
    }
    std::array<CTansuiDosStage, CTansuiData::kDosStages> stages;
    // The stages are built in a local array and handed over in one call. For i = 1 and seed 0 the
    // entry is {94.5, 2, 1.25, 1, 0.75, 41}.
    for (int i = 0; i < CTansuiData::kDosStages; ++i)
        stages[i] = {95.5 - i + s, i + 1, 1.25 * i, 2 - i % 2, 0.75, 40.0 + i};
    d.SetDosStages(stages);
    d.m_nNewWater = 1;
    d.m_dRate1 = 0.3;
    d.m_dRate2 = 0.6 + s;
    // The two lines differ in length, three points against one, so a point count kept for the
    // wrong line is noticed. The name is not ASCII, which makes it depend on the text encoding as
    // well.
    d.m_aResidualLine[0] = {QStringLiteral("残留水位%1").arg(seed), {{0, 90}, {10, 92.5}, {20, 95}}};
    d.m_aResidualLine[1] = {QStringLiteral("L2"), {{1, 2}}};
    CTansuiBase* b = d.GetTansuiBase();
    b->m_dPlannedFsN = 1.2;
    b->m_dPlannedFsQ = 1.0;
    b->m_dKhUp = 0.15;
    b->m_dKhDown = 0.075;
    b->m_dBackCalc = 1.05;
    b->m_dCorrection = 0.9;
    b->m_nStrataFlag = 1;
    b->m_aUp.push_back(std::make_unique<CTansuiResult>(CTansuiResult{96.0, 1.3 + s, 12.0, 1.1, 20.0}));
    b->m_aUp.push_back(nullptr); // a null row is kept in place
    // The last two values stay at DVK_NODATA, so an unset number is carried along with the entered
    // ones.
    b->m_aDown.push_back(
        std::make_unique<CTansuiResult>(CTansuiResult{94.0, 1.1, 30.0, DVK_NODATA, DVK_NODATA}));
    d.SetPrint(4, 0);
    d.m_nResultIndex = 1;
    d.m_nFalling = 1;
    d.m_nSelectedLevel = 2;
    d.m_nListSwitch = 1;
    auto level = std::make_unique<CTansui>();
    level->m_dWL = 97.0 + s;
    level->m_dMinFsN = 1.15;
    level->m_nPos = {3, 1, 4, 1};
    // Ownership passes to d here and level is null afterwards, so its members have to be set above
    // this line. The other flag gets an entry with nothing but defaults.
    d.AddTansui(FALSE, std::move(level));
    d.AddTansui(TRUE, std::make_unique<CTansui>());
}

void FillTaisakukou(CTaisakukou& t, int seed) {
    FillTaisakukouFirstLayout(t, seed);
    FillPlanBlocks(t.GetBlocks(), seed);
    CSauseDriver& d = *t.GetSauseDriver();
    d.m_nKind = 2;
    d.m_strRainName = QStringLiteral("降雨%1").arg(seed);
    // The factor seed + 1 keeps the first rate above zero for seed 0 too: 1e-6 for seed 0, 2e-6
    // for seed 1. The second step has no rain.
    d.m_aRain = {{0.0, 1e-6 * (seed + 1)}, {3600.0, 0.0}};
    d.m_aNoSeepFace = {{1.0, 2.0, 3.0 + seed, 4.0, QStringLiteral("法面")}};
    d.m_aTimeStep = {{1.0, 0.5, 0.25 + seed}, {2.0, 0.4, 0.2}};
    d.m_aResult.push_back(std::make_unique<CSauseResultSuii>());
    // back() must still be the filled result, so this comes before the null entry is pushed.
    d.m_aResult.back()->m_dFs = 1.2 + seed;
    d.m_aResult.push_back(nullptr);
    // the run: two steps' water lines, a mesh triangle, a repeated-arc result and a step without one
    t.m_aSauseLines = {{{0.0, 20.0}, {50.0, 22.5 + seed}}, {{0.0, 21.0}, {30.0, 23.0}, {50.0, 24.0}}};
    t.m_aSauseMesh = {{QPointF(0.0, 0.0), QPointF(1.0, 0.5 + seed), QPointF(0.0, 1.0)}};
    auto arcs = std::make_unique<CPlanArcResult>();
    arcs->m_pMesh = std::make_unique<CRepMesh>();
    auto refined = std::make_unique<CRepMeshPoint>();
    refined->m_dX = 30.0 + seed;
    refined->m_dFs = 1.05;
    // m_aArcs holds a plain pointer into the mesh's point. It has to be taken before the
    // unique_ptr is moved into the mesh on the next line, and it stays valid only while the mesh
    // keeps that point.
    arcs->m_aArcs = {refined.get()};
    arcs->m_pMesh->SetRefined(std::move(refined));
    auto block = std::make_unique<CSauseResultBlock>();
    block->m_aResult.push_back(std::move(arcs));
    block->m_aResult.push_back(nullptr);
    t.SetSauseBlock(std::move(block));
    FillAncOption(*t.GetAncOptionDriver(true), seed);
    FillNewmarkRunAndCentres(t, seed);
}

// Adds to the Newmark block and residential-land data that FillTaisakukouFirstLayout also writes.
// The two functions set different members, so neither undoes the other's values.
void FillNewmarkRunAndCentres(CTaisakukou& t, int seed) {
    CNewmark& nm = *t.GetNewmarkBlock();
    nm.m_nResultState = 1;
    nm.m_nReverse = 1;
    nm.m_dRotation = 0.002 + 1e-4 * seed;
    nm.m_strWaveName = QStringLiteral("波形%1.csv").arg(seed);
    // Times and accelerations are parallel arrays and need the same length, here three samples
    // 0.01 apart.
    nm.m_wave.aTime = {0.0, 0.01, 0.02};
    nm.m_wave.aGal = {0.0, 150.0 + seed, -80.0};
    DatNewmarkCont& r = nm.m_result;
    r.m_dRadius = 12.5;
    r.m_bCircle = true;
    r.m_circle[0] = 30.0, r.m_circle[1] = 40.0 + seed, r.m_circle[2] = 12.5;
    r.m_nDir = -1;
    DatNewmark a, b;
    // Only b gets a time and motion; a keeps its defaults as the starting step and shares just
    // m_dKy and m_dJ with b. Both are copied into m_steps.m_a below, so a member set after that
    // would be lost.
    b.m_dTime = 0.01, b.m_dKh = 0.15, b.m_dAcc = 0.3, b.m_dVel = 0.001, b.m_dRot = 1e-5 * (seed + 1);
    a.m_dKy = b.m_dKy = 0.12, a.m_dJ = b.m_dJ = 9000.0, b.m_dMdk = 1200.0, b.m_dMrk = 1100.0;
    r.m_steps.m_a = {a, b};
    // Equals the number of steps put into m_a above.
    r.m_steps.m_nRecordSteps = 2;
    r.m_steps.m_nRunOut = 1;
    r.m_ra[2] = {true, 12.5, 12.5, 9000.0, 1000.0 + seed, 1300.0};
    CTakuchiData& tk = *t.GetTakuchiData();
    tk.m_nCentreMode = 1;
    // The second centre has one coordinate unset and the other entered, a row that is only half
    // filled in.
    tk.m_aCentres = {{120.0, 90.0 + seed}, {DVK_NODATA, 3.0}};
    tk.m_dGrid = {110.0, 130.0, 10.0, 85.0, 95.0 + seed, 5.0};
}

void FillAncOption(CAncOptionDriver& d, int seed) {
    d.m_nMode = CAnchorOption::modeSteps;
    d.m_nState = 1;
    d.m_nKeepLoads = 1;
    SPlanBlocks blocks;
    FillPlanBlocks(blocks, seed);
    // A complete block set is filled just to obtain its anchor data, which is copied out before
    // the local blocks go away. The values therefore match those of m_anchorWorks for the same
    // seed.
    d.m_data = blocks.m_anchorWorks;
    d.m_aStep.resize(2);
    for (int i = 0; i < 2; ++i) {
        // The reference stays valid because the vector reached its final size before the loop.
        CRepMeshPoint& r = d.m_aStep[static_cast<size_t>(i)].m_result;
        r.m_nStep = i;
        r.m_dX = 30.0 + seed, r.m_dY = 50.0, r.m_dR = 25.0 + i;
        r.m_dFs = r.m_dFsNoAnc = 1.05 + 0.01 * seed;
        r.m_dAncFs = 1.2 + 0.1 * i;
        r.m_dAncFsQ = 1.0 + 0.1 * i;
        r.m_dPCos = 120.0 + i, r.m_dPSinTan = 35.0 + i;
    }
    // The note is set on the second step only and the not-judged flag on the first only, so
    // exchanging the two steps changes the data.
    d.m_aStep[1].m_strNote = QStringLiteral("切土末端");
    d.m_aStep[0].m_bNotJudged = 1;
    // Selects the last step, so it has to follow the resize that creates index 1.
    d.SetCurrentStep(1);
}

namespace {
// Appends three entries: a row, a null and an equal second row, so index 2 shows whether the null
// kept its place. T is deduced from the array alone, since a braced list cannot be deduced, and
// that is what lets callers write the row as {…}.
template <typename T> void AddRows(CRowArray<T>& rows, const T& row) {
    rows.Add(std::make_unique<T>(row));
    rows.Add(nullptr); // a trial that could not be built keeps its place
    rows.Add(std::make_unique<T>(row));
}
} // namespace

// Most result lists are extended through AddRows without being emptied, so a second call on the
// same blocks would leave six entries where three are expected.
void FillPlanBlocks(SPlanBlocks& b, int seed) {
    const double s = seed;
    // The casts give both pointers one type, which the braced list needs. m_morido derives from
    // both bases used here and below: this loop fills its slope part, the next one its
    // fill-material part.
    for (CSlopeWorksData* d :
         {static_cast<CSlopeWorksData*>(&b.m_haido), static_cast<CSlopeWorksData*>(&b.m_morido)}) {
        d->m_nMode = 2;
        for (int m = 0; m < CSlopeWorksData::kModes; ++m) {
            d->m_param[m] = {1.5, 5.0 + m, 1.0, 0.05, 3.0, 20.0 + s, 40.0, 30.0, 1.0, 2.0, 0.25, m % 2};
            AddRows(d->m_result[m], {1.1 + s, 0.9, 100.0, 150.0, 25.5 + m, 1.5, 5.0, 20.0, 3.0, 40.0, 30.0});
        }
    }
    for (CFillWorks* f : {static_cast<CFillWorks*>(&b.m_morido), static_cast<CFillWorks*>(&b.m_kiriMori)}) {
        f->m_material = {
            QStringLiteral("盛土%1").arg(seed), QStringLiteral("砂質土"), 18.0, 19.0, 30.0, 5.0 + s, 2};
        f->m_nToeMethod = 3;
        f->m_nHeadMethod = 1;
        f->m_dToeAngle = 30.0;
        f->m_dHeadAngle = 45.0;
        f->m_toe = {1.0, 25.0};
        f->m_head = {2.0, 20.0 + s};
    }
    b.m_kiriMori.m_nMode = 1;
    // Stage 3 takes INT_MIN in place of its index, so an extreme integer has to survive as well.
    // Stage 2, for comparison, gets 1.2 as its first value, 2 as its index and 0 as its flag.
    for (int i = 0; i < CKiriMoriData::kStages; ++i)
        b.m_kiriMori.m_stage[i] = {1.0 + 0.1 * i, 5.0, 1.0, 0.02, i == 3 ? INT_MIN : i, i % 2};
    for (CKiriMoriMode& m : b.m_kiriMori.m_mode) {
        m.m_dLeftWidth = 3.5;
        m.m_dLeftGradient = 0.02;
        m.m_dRightWidth = 3.5 + s;
        m.m_dRightGradient = 0.02;
        m.m_dGiven = 30.0;
        m.m_dMin = 10.0;
        m.m_dMax = 20.0;
        m.m_dStep = 5.0;
        AddRows(m.m_result, {15.0, 30.0, 10.0, 31.0, 20.0, 29.0, 1.2, 1.0, 50.0, 80.0, 12.0 + s, 8.0});
    }
    CGroundWaterData& gw = b.m_groundWater;
    gw.m_nMode = 1;
    gw.m_dMin = {0.0, 0.5};
    gw.m_dMax = {5.0, 4.5};
    gw.m_dStep = {1.0, 0.5 + s};
    gw.m_dX1 = 10.0;
    gw.m_dY1 = 20.0;
    gw.m_dX2 = 50.0;
    gw.m_dY2 = 30.0;
    gw.m_nOutside = 1;
    // Taken by reference, so the rows land in the block itself and not in a copy.
    for (auto& r : gw.m_result)
        AddRows(r, {1.0 + s, 1.1, 1.0, 20.0, 40.0});
    b.m_haneage.m_nMode = 2;
    for (CHaneageMode& m : b.m_haneage.m_mode) {
        m.m_nPosType = 1;
        m.m_nStrengthFlag = 1;
        m.m_plan.m_aData = {{30.0 + s, 1.0, 2.0}, {40.0, 3.0, 4.0}};
        m.m_kyoudo = {3.0, 28.0};
        m.m_dX = 12.0;
        m.m_dY = 22.0;
        m.m_dMin = 0.0;
        m.m_dMax = 10.0;
        m.m_dStep = 2.0;
        AddRows(m.m_result, {12.0, 22.0, 45.0, 1.3, 1.1, 10.0 + s, 30.0});
    }
    // Starts from a default block, so members not set below do not keep earlier contents.
    b.m_teikou = CTeikouData();
    b.m_teikou.m_dPlanFs = 1.2;
    b.m_teikou.m_dFs = 1.0 + s;
    b.m_teikou.m_dPr = 300.0;
    b.m_teikou.m_dX1Pr = 10.0;
    b.m_teikou.m_dX2Pr = 20.0;
    b.m_teikou.m_dX1Pr07 = 12.0;
    b.m_teikou.m_dX2Pr07 = 18.0;
    CKuihaniData& k = b.m_kuihani;
    k.m_nMode = 1;
    k.m_nLayout = 1;
    for (CKuihaniMode& m : k.m_mode) {
        // The trailing {} empties the result list, so AddRows starts from nothing here even when
        // the block was used before.
        m = {10.0, 20.0, 2.5, 1, 0.8 + s, {}};
        AddRows(m.m_result, {15.0, 25.0, 1.5, 1.2, 1.4, 1.1, 100.0, 120.0 + s});
    }
    k.m_kick = {1.2, 1.0, 1, 40.0, {5.0, 30.0}, 1};
    k.m_below = {1.2, 1.0, 0, 35.0, {6.0, 31.0 + s}, 2};
    // The angle and strength are left unentered, and the last field differs in all three checks
    // (1, 2, 0), so mixed-up checks can be told apart.
    k.m_whole = {1.25, 1.05, 0, DVK_NODATA, {}, 0};
    for (int i = 0; i < 2; ++i) {
        CPerDateGroundWaterData& p = b.m_perDate[i];
        p.m_nCalcResult = i;
        p.m_aGauge = {{QStringLiteral("孔%1").arg(seed), 10.0, 30.0, 15.0},
                      {QStringLiteral("B-2"), 40.0, 35.0, 20.0}};
        // The inner list carries two values, as many as there are gauges in m_aGauge.
        CPerDateGroundWater survey{QStringLiteral("2024/04/0%1").arg(i + 1),
                                   0.0,
                                   20.0,
                                   60.0,
                                   30.0,
                                   {25.0, 28.0 + s},
                                   1.2 - 0.1 * i,
                                   1.0,
                                   50.0,
                                   80.0};
        AddRows(p.m_aSurvey, survey);
    }
    for (int i = 0; i < 2; ++i) {
        CProjectLineData& l = b.m_projectLine[i];
        l.m_dPlanFs = 1.2;
        l.m_dElevA = 30.0 + s;
        l.m_dElevB = 20.0;
        // The two flags are opposite within a block and swapped between the two blocks, so reading
        // one in place of the other is visible.
        l.m_nSlipAfter = i;
        l.m_nWaterAfter = 1 - i;
        CProjectLineBase* base = l.GetBase();
        base->m_strCaseBefore = QStringLiteral("施工前%1").arg(seed);
        AddRows(base->m_aRow, {1, 25.0, 1.15, 20.0, 5.0 + s, 0.0});
        base->m_basePoint = {30.0, 25.0};
        // The first line has no elevation and the second has one; m_nCurLine = 1 then picks the
        // second.
        base->m_aLine = {{DVK_NODATA, {{0, 20}, {10, 21}}}, {28.0 + i, {{0, 22}, {60, 35}}}};
        base->m_nCurLine = 1;
        CProjectStage stage;
        stage.m_topography = {{0, 20}, {60, 35 + s}};
        stage.m_slip = {{10, 20}, {30, 15}, {50, 33}};
        stage.m_water = {{0, 18}, {60, 25}};
        stage.m_strataLines = {{{0, 15}, {60, 25}}};
        stage.m_polygons = {{{{0, 15}, {60, 25}, {60, 35}, {0, 20}}, 1},
                            {{{0, 0}, {60, 0}, {60, 25}, {0, 15}}, 0}};
        stage.m_dElevation = 25.0;
        // Stores two copies of the stage, so it must be complete by now. m_nStage = 1 selects the
        // second.
        base->m_aStage = {stage, stage};
        base->m_nStage = 1;
        base->m_nSwitch = 1;
    }
    // Copies the finished first project line, so it has to come after the loop. The different
    // planned factor, 1.3 against 1.2, then separates the copy from its source.
    b.m_cutAnc.m_line = b.m_projectLine[0];
    b.m_cutAnc.m_line.m_dPlanFs = 1.3;
    for (CAnchorData* a : {&b.m_anchorWorks, &b.m_cutAnc.m_anchor}) {
        a->m_dPlanFs = 1.2 + 0.01 * s;
        a->m_nFormula = 1;
        a->m_nRestraint = seed % 3;
        a->m_nForceKind = 1;
        a->m_strMaterial = QStringLiteral("φ15.2mm×%1").arg(seed + 1);
        a->m_dTus = 261.0;
        a->m_dTys = 222.0;
        a->m_dDA = 0.135;
        a->m_dTau = 300.0;
        a->m_nBoundary = 1;
        a->m_aArea = {{{{40, 30}, {45, 25}, {50, 22}}, 1, 1, -1, 2.5, 1.0}};
        a->m_aStep = {{{1, 2}, 2.5}};
        a->m_aHeight = {{1, 2, 28.0, 2.0 + s, {{0, 20}, {60, 30}}, {{10, 20}, {50, 30}}, {}}};
        // Nothing else in this function fills m_aAnchor, and the next line indexes its first
        // element. The call therefore has to follow the area, step and height inputs and must
        // yield at least one anchor.
        a->SetCalcArrayAnchorHaiti();
        a->m_aAnchor[0].m_dTd = 150.0 + s;
        a->m_aAnchor[0].m_nInstallIndex = seed % 2;
        a->m_nSelect = 0;
    }
}

void FillTaisakukouFirstLayout(CTaisakukou& t, int seed) {
    t.m_strCaseName = QStringLiteral("ケース%1").arg(seed);
    FillTansuiData(*t.CreateTansuiData(), seed);
    CTakuchiData* tk = t.GetTakuchiData();
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_unique<CTakuchiResult>();
        *r = {10.0 + i, 20.0 + seed, 1.1 + 0.1 * i, 500.0, 450.0};
        tk->AddResult(std::move(r));
    }
    // The remainder keeps the index within the three results added above: seed 4 selects index 1.
    tk->SetActiveIndex(seed % 3);
    tk->SetSeismicCoef(0.25);
    tk->SetPrint(10, 0);
    CNewmark* nm = t.GetNewmarkBlock();
    nm->m_strCaseName = t.m_strCaseName;
    nm->m_nCalcKind = 2;
    nm->m_nResidual = 1;
    nm->m_nSliceTreat = 1;
    nm->m_nFloatRemove = 0;
    nm->m_print.m_nItem[7] = 1;
}

void FillCheckSet(CMoridokouCheckDataSet& s, int seed) {
    s.m_f.strSiteName = QStringLiteral("現場%1").arg(seed);
    s.m_f.strRouteName = QStringLiteral("路線");
    s.m_f.strPerformance[3] = QStringLiteral("性能３");
    s.m_f.nAnteiChoice = 2;
    s.m_f.strHenkeiLoadConst = QStringLiteral("x");
    s.m_f.nHenkeiScope = 1;
    s.m_f.strPorePressure = QStringLiteral("y");
    s.m_f.nQuakeMode = {1, 0};
    s.m_f.nQuakeHantei = {2, 1};
    s.m_f.strQuakeWave[1] = QStringLiteral("L2波");
    s.SetNinnihanteiCheck(3, 1);
    s.SetSaiyou(2);
    // The answers cycle through 0, 1 and 2, starting at seed % 3: seed 1 gives 1, 2, 0, 1. Seeds
    // that differ by a multiple of 3 give the same answers.
    for (int i = 0; i < s.GetSize(); ++i)
        s.GetAt(i)->m_nAnswer = (i + seed) % 3;
}
