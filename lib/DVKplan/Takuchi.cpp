#include "Takuchi.h"

#include "PlanArchive.h"

#include "CalcParams.h"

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
    }
    return *this;
}

bool CTakuchiData::operator==(const CTakuchiData& o) const {
    return SamePtrs(m_aResult, o.m_aResult) && m_nActive == o.m_nActive && m_dSeismicCoef == o.m_dSeismicCoef &&
           m_nPrint == o.m_nPrint;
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
    if (ar.IsLoading()) {
        m_aResult.clear();
        for (int i = 0; i < n; ++i)
            m_aResult.push_back(std::make_unique<CTakuchiResult>());
    }
    for (auto& r : m_aResult)
        r->SerialBody(ar);
    IntIn(ar, m_nActive, -1, n - 1);
    Double(ar, m_dSeismicCoef);
    for (int& item : m_nPrint)
        IntIn(ar, item, 0, 1);
}
