/*
 * Holds the centres, seismic coefficient and results of a moment calculation about trial centres,
 * and runs it. Calculate takes its centres from Centres, builds the slices once and asks a driver
 * for Fs at each centre, collecting rows that replace the list only at the end. LeastFsIndex then
 * picks the active row, which ApplyToParams hands on to a later calculation. The inputs for the
 * centres are stored by SerialCentres, apart from the results in SerialBody.
 */
#include "Takuchi.h"

#include "PlanArchive.h"

#include "CalcDriver.h"
#include "CalcParams.h"
#include "PlanTrialRunner.h"
#include "SliceList.h"

using namespace PlanArchive;

namespace {
constexpr int kMaxResults = 100000;
}

void CTakuchiResult::SerialBody(CArchive& ar) {
    for (double* v : {&m_dXO, &m_dYO, &m_dFs, &m_dMR, &m_dMD})
        Double(ar, *v);
}

CTakuchiData& CTakuchiData::operator=(const CTakuchiData& o) {
    if (this != &o) {
        m_pCase = o.m_pCase;
        m_pConditionList = o.m_pConditionList;
        m_aResult = ClonePtrs(o.m_aResult);
        m_nActive = o.m_nActive;
        m_dSeismicCoef = o.m_dSeismicCoef;
        m_nPrint = o.m_nPrint;
        m_nCentreMode = o.m_nCentreMode;
        m_aCentres = o.m_aCentres;
        m_dGrid = o.m_dGrid;
    }
    return *this;
}

// The run-time links m_pCase and m_pConditionList are left out, so equal data under different
// cases compares equal although assignment does copy the links.
bool CTakuchiData::operator==(const CTakuchiData& o) const {
    return SamePtrs(m_aResult, o.m_aResult) && m_nActive == o.m_nActive &&
           m_dSeismicCoef == o.m_dSeismicCoef && m_nPrint == o.m_nPrint && m_nCentreMode == o.m_nCentreMode &&
           m_aCentres == o.m_aCentres && m_dGrid == o.m_dGrid;
}

CTakuchiResult* CTakuchiData::GetResult(int i) const {
    return i >= 0 && i < GetResultCount() ? m_aResult[i].get() : nullptr;
}

void CTakuchiData::AddResult(std::unique_ptr<CTakuchiResult> res) {
    if (res)
        m_aResult.push_back(std::move(res));
}

void CTakuchiData::ClearResult() {
    m_aResult.clear();
    m_nActive = -1;
}

CTakuchiResult* CTakuchiData::GetActiveRes(int i) const {
    return GetResult(i < 0 ? m_nActive : i);
}

int CTakuchiData::ApplyToParams(CCalcParams& params) const {
    const CTakuchiResult* r = GetActiveRes();
    if (!r)
        return 0;
    params.nCalcKind = 10;
    if (IsValidValue(m_dSeismicCoef))
        params.dKh = m_dSeismicCoef;
    params.dTakuchiXo = r->m_dXO;
    params.dTakuchiYo = r->m_dYO;
    return 1;
}

void CTakuchiData::SerialBody(CArchive& ar) {
    // The results are kept in entry order; the list holds no empty entries.
    const int n = Count(ar, m_aResult.size(), kMaxResults);
    // When loading, the list is first filled with n blank results so that the loop below can serve
    // both directions.
    if (ar.IsLoading()) {
        m_aResult.clear();
        for (int i = 0; i < n; ++i)
            m_aResult.push_back(std::make_unique<CTakuchiResult>());
    }
    for (auto& r : m_aResult)
        r->SerialBody(ar);
    // The upper bound follows the count just read: an empty list admits only -1, so the count must
    // come before the index.
    IntIn(ar, m_nActive, -1, n - 1);
    Double(ar, m_dSeismicCoef);
    for (int& item : m_nPrint)
        IntIn(ar, item, 0, 1);
}

void CTakuchiData::SerialCentres(CArchive& ar) {
    Layout(ar, 1);
    IntIn(ar, m_nCentreMode, 0, 1);
    const int n = Count(ar, static_cast<qsizetype>(m_aCentres.size()), kMaxResults);
    if (ar.IsLoading())
        m_aCentres.assign(static_cast<size_t>(n), SCentre());
    for (SCentre& c : m_aCentres)
        All(ar, c.x, c.y);
    for (double& g : m_dGrid)
        Double(ar, g);
}

std::vector<CTakuchiData::SCentre> CTakuchiData::Centres(QString& error) const {
    error.clear();
    std::vector<SCentre> out;
    if (m_nCentreMode == 1) {
        const auto& g = m_dGrid;
        // Both axes are checked before TrialValues expands them, so a bad range is reported as
        // text and yields no centres.
        error = CPlanTrialRunner::RangeError(g[0], g[1], g[2]);
        if (error.isEmpty())
            error = CPlanTrialRunner::RangeError(g[3], g[4], g[5]);
        if (!error.isEmpty())
            return {};
        const std::vector<double> xs = CPlanTrialRunner::TrialValues(g[0], g[1], g[2]);
        const std::vector<double> ys = CPlanTrialRunner::TrialValues(g[3], g[4], g[5]);
        // The product counts, not the single axes: 50 x values by 40 y values are 2000 driver
        // runs.
        if (xs.size() * ys.size() > static_cast<size_t>(CPlanTrialRunner::kMaxTrials)) {
            error = QStringLiteral("計算の回数が多すぎます。刻みを大きくしてください。");
            return {};
        }
        for (double x : xs)
            for (double y : ys)
                out.push_back({x, y});
        return out;
    }
    // A point with only one coordinate entered is skipped silently; the error is raised only when
    // no complete point remains.
    for (const SCentre& c : m_aCentres)
        if (IsValidValue(c.x) && IsValidValue(c.y))
            out.push_back(c);
    if (out.empty())
        error = QStringLiteral("中心点の座標を入力してください。");
    return out;
}

int CTakuchiData::LeastFsIndex() const {
    int least = -1;
    for (int i = 0; i < GetResultCount(); ++i) {
        const double fs = m_aResult[i]->m_dFs;
        // The strict comparison keeps the first of equal values: for 1.20, 1.05, 1.05 the index is
        // 1. Rows with a missing Fs never compete.
        if (IsValidValue(fs) && (least < 0 || fs < m_aResult[least]->m_dFs))
            least = i;
    }
    return least;
}

QString CTakuchiData::Calculate(const CPlanTrialRunner& runner, const Progress& progress) {
    QString error;
    const std::vector<SCentre> centres = Centres(error);
    if (centres.empty())
        return error;
    CCaseCalcModel model = runner.GetModel();
    if (!model.section.IsPrepared() && model.section.Prepare() == 0)
        return QStringLiteral("このケースは安定計算ができる状態ではありません。");
    CCalcParams params = model.params;
    params.nCalcKind = 10;
    params.nQuake = 2;
    if (IsValidValue(m_dSeismicCoef))
        params.dKh = m_dSeismicCoef;
    if (!IsValidValue(params.dKh))
        return QStringLiteral("設計水平震度を入力してください。");
    // the slices do not depend on the centre: built once, the moments taken about each centre
    CSliceList slices;
    if (slices.SetSliceArray(model.section, model.slip, params) != 0)
        return QStringLiteral("スライスを作成することが出来ません。");
    std::vector<std::unique_ptr<CTakuchiResult>> rows;
    rows.reserve(centres.size());
    for (size_t i = 0; i < centres.size(); ++i) {
        auto row = std::make_unique<CTakuchiResult>();
        row->m_dXO = centres[i].x;
        row->m_dYO = centres[i].y;
        params.dTakuchiXo = centres[i].x;
        params.dTakuchiYo = centres[i].y;
        CCalcDriver driver;
        driver.SetDataPtr(&model.section, &model.slip);
        driver.CreateCalc(params);
        // Preset to missing, so a centre for which the driver writes nothing is recognised below
        // and keeps its blank values.
        double fs = DVK_NODATA;
        driver.KeisanFs(nullptr, &fs, &slices);
        if (IsValidValue(fs)) {
            row->m_dFs = fs;
            // The totals are read before the next centre is computed, because the one slice list
            // is shared by the whole loop.
            row->m_dMR = slices.GetTotalMR();
            row->m_dMD = slices.GetTotalMD();
        }
        rows.push_back(std::move(row));
        if (progress && !progress(static_cast<int>(i) + 1, static_cast<int>(centres.size())))
            return CPlanTrialRunner::Cancelled();
    }
    // Reached only after the last centre, so a cancel above leaves the old list intact.
    // LeastFsIndex reads m_aResult and must therefore follow the move.
    m_aResult = std::move(rows);
    m_nActive = LeastFsIndex();
    return {};
}
