#include "PlanFixtures.h"

#include <QtCore/QBuffer>

QByteArray StoreBytes(const std::function<void(CArchive&)>& write) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    write(ar);
    return buf.data();
}

void LoadBytes(const QByteArray& bytes, const std::function<void(CArchive&)>& read) {
    QBuffer buf;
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
        l = {100.0 - i - s, 1, 0.5 + i, 2, 0.25, 0.125 * i, i % 2};
    }
    std::array<CTansuiDosStage, CTansuiData::kDosStages> stages;
    for (int i = 0; i < CTansuiData::kDosStages; ++i)
        stages[i] = {95.5 - i + s, i + 1, 1.25 * i, 2 - i % 2, 0.75, 40.0 + i};
    d.SetDosStages(stages);
    d.m_nNewWater = 1;
    d.m_dRate1 = 0.3;
    d.m_dRate2 = 0.6 + s;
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
    b->m_aDown.push_back(std::make_unique<CTansuiResult>(CTansuiResult{94.0, 1.1, 30.0, DVK_NODATA, DVK_NODATA}));
    d.SetPrint(4, 0);
    d.m_nResultIndex = 1;
    d.m_nFalling = 1;
    d.m_nSelectedLevel = 2;
    d.m_nListSwitch = 1;
    auto level = std::make_unique<CTansui>();
    level->m_dWL = 97.0 + s;
    level->m_dMinFsN = 1.15;
    level->m_nPos = {3, 1, 4, 1};
    d.AddTansui(FALSE, std::move(level));
    d.AddTansui(TRUE, std::make_unique<CTansui>());
}

void FillTaisakukou(CTaisakukou& t, int seed) {
    t.m_strCaseName = QStringLiteral("ケース%1").arg(seed);
    FillTansuiData(*t.CreateTansuiData(), seed);
    CTakuchiData* tk = t.GetTakuchiData();
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_unique<CTakuchiResult>();
        *r = {10.0 + i, 20.0 + seed, 1.1 + 0.1 * i, 500.0, 450.0};
        tk->AddResult(std::move(r));
    }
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
    for (int i = 0; i < s.GetSize(); ++i)
        s.GetAt(i)->m_nAnswer = (i + seed) % 3;
}
