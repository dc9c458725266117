/*
 * Copies, stores and loads the settings and results of a seepage analysis, and derives the flow
 * and rain-duration figures from them. Copying clones the owned records, null entries included,
 * while the borrowed case pointers are shared. One serialising routine runs in both directions, so
 * the order of its calls is the record layout. Lists go through helpers that transfer the count
 * first, and the schema number read at the start decides whether the last two values follow.
 */
#include "SauseDriver.h"

#include "RepeatArchive.h"

#include <Archive.h>
#include <StratumProp.h>

using RepArchive::Xfer;
using RepArchive::XferCount;

namespace {

constexpr int32_t kSchema = 2; // 2: the simplified method's alpha and ne
constexpr int kMaxRows = 1000000;

// A list longer than the reader takes is never written.
int XferSize(CArchive& ar, size_t size) {
    // The limit applies before the cast below, so a size being stored fits an int. When loading,
    // the size passed in is that of the old list and is not checked.
    CArchive::Check(!ar.IsStoring() || size <= static_cast<size_t>(kMaxRows),
                    "seepage list too long to store");
    return XferCount(ar, static_cast<int>(size), kMaxRows);
}

template <typename T, typename F> void XferList(CArchive& ar, std::vector<T>& list, F&& each) {
    const int n = XferSize(ar, list.size());
    // When loading, the old content is replaced by n default elements, which the loop then fills
    // through references.
    if (ar.IsLoading())
        list.assign(n, T());
    for (T& v : list)
        each(v);
}

// A list of owned records whose entries may be null: a presence flag per entry, then the record.
template <typename T> void XferPtrList(CArchive& ar, std::vector<std::unique_ptr<T>>& list) {
    const int n = XferSize(ar, list.size());
    if (ar.IsLoading()) {
        // Clearing first makes every entry null. A record left over from before would otherwise
        // survive a flag of 0 and read data that belongs to the next entry.
        list.clear();
        list.resize(n);
    }
    for (auto& entry : list) {
        // When storing, the flag describes the entry; when loading, the transfer overwrites it
        // with the stored one.
        int32_t present = entry ? 1 : 0;
        Xfer(ar, present);
        if (ar.IsLoading() && present != 0 && present != 1)
            throw CArchiveException(CArchiveException::badIndex, "seepage list entry");
        if (ar.IsLoading() && present)
            entry = std::make_unique<T>();
        // At this point the entry is non-null exactly when the flag is 1, in both directions.
        if (entry)
            entry->Serialize(ar);
    }
}

// Null entries are copied as null, so the indexes keep their meaning, such as one result per time
// step.
template <typename T> std::vector<std::unique_ptr<T>> Clone(const std::vector<std::unique_ptr<T>>& from) {
    std::vector<std::unique_ptr<T>> out;
    for (const auto& p : from)
        out.push_back(p ? std::make_unique<T>(*p) : nullptr);
    return out;
}

} // namespace

CSauseResultSuii::CSauseResultSuii(const CSauseResultSuii& o)
    : m_dFs(o.m_dFs), m_dFsQ(o.m_dFsQ), m_pAccept(o.m_pAccept ? o.m_pAccept->Copy() : nullptr) {}

CSauseResultSuii& CSauseResultSuii::operator=(const CSauseResultSuii& o) {
    if (this != &o) {
        m_dFs = o.m_dFs;
        m_dFsQ = o.m_dFsQ;
        // The new object is owned by this result alone, so the source can change or drop its arc
        // without affecting the copy.
        m_pAccept.reset(o.m_pAccept ? o.m_pAccept->Copy() : nullptr);
    }
    return *this;
}

void CSauseResultSuii::Serialize(CArchive& ar) {
    Xfer(ar, m_dFs);
    Xfer(ar, m_dFsQ);
    int32_t present = m_pAccept ? 1 : 0;
    Xfer(ar, present);
    if (ar.IsLoading()) {
        if (present != 0 && present != 1)
            throw CArchiveException(CArchiveException::badIndex, "seepage step result");
        // Loading drops an arc held before, even when the record has none.
        m_pAccept = present ? std::make_unique<CRepMeshPoint>() : nullptr;
    }
    if (m_pAccept)
        m_pAccept->Serialize(ar);
}

CSauseDriver::CSauseDriver() = default;
// Defined here, where CStratumProp is a complete type: the header only declares it, and destroying
// the owned drainage layers needs its definition.
CSauseDriver::~CSauseDriver() = default;

CSauseDriver::CSauseDriver(const CSauseDriver& o) {
    *this = o;
}

// Members are copied by hand because the lists of owned pointers cannot be copied by default. A
// member added to the class must be added here too, and the copy constructor then follows, as it
// calls this.
CSauseDriver& CSauseDriver::operator=(const CSauseDriver& o) {
    if (this == &o)
        return *this;
    m_pCase = o.m_pCase;
    m_pConditionList = o.m_pConditionList;
    m_pArcCase = o.m_pArcCase;
    m_nKind = o.m_nKind;
    m_nFlowUnit = o.m_nFlowUnit;
    m_nSauType = o.m_nSauType;
    m_aPartMesh = o.m_aPartMesh;
    m_aAddPoint = o.m_aAddPoint;
    m_nFaceSet = o.m_nFaceSet;
    m_aNoSeepFace = o.m_aNoSeepFace;
    m_aNoInfilFace = o.m_aNoInfilFace;
    m_strRainName = o.m_strRainName;
    m_aRain = o.m_aRain;
    m_dSteadyRain = o.m_dSteadyRain;
    m_aDrain = Clone(o.m_aDrain);
    m_bFixLeft = o.m_bFixLeft;
    m_bFixRight = o.m_bFixRight;
    m_aTimeStep = o.m_aTimeStep;
    m_bQuake = o.m_bQuake;
    m_aResult = Clone(o.m_aResult);
    m_nCurrentStep = o.m_nCurrentStep;
    m_bPrintSummary = o.m_bPrintSummary;
    m_bPrintCondition = o.m_bPrintCondition;
    m_bPrintResultList = o.m_bPrintResultList;
    m_bPrintSauTokusei = o.m_bPrintSauTokusei;
    m_nTransient = o.m_nTransient;
    m_dSimpleAlpha = o.m_dSimpleAlpha;
    m_dSimplePorosity = o.m_dSimplePorosity;
    std::copy(std::begin(o.m_nShowMesh), std::end(o.m_nShowMesh), m_nShowMesh);
    return *this;
}

void CSauseDriver::GetShowMesh(int& mesh, int& value, int& other) const {
    mesh = m_nShowMesh[0];
    value = m_nShowMesh[1];
    other = m_nShowMesh[2];
}

void CSauseDriver::SetShowMesh(int mesh, int value, int other) {
    m_nShowMesh[0] = mesh;
    m_nShowMesh[1] = value;
    m_nShowMesh[2] = other;
}

// A flow of 0.001 m3/s gives 3.6 per hour. With any other unit and a dt of 600 s it gives a volume
// of 0.6 m3. Only that last case uses dt.
double CSauseDriver::ToFlowUnit(double q, double dt) const {
    switch (m_nFlowUnit) {
    case unitPerMin:
        return q * 60.0;
    case unitPerHour:
        return q * 3600.0;
    case unitPerDay:
        return q * 86400.0;
    default:
        return q * dt;
    }
}

double CSauseDriver::RainDurationHours() const {
    // Walks back from the last step to the last rainy one. The decrement inside the condition
    // keeps the unsigned index from wrapping and also copes with an empty list.
    for (size_t k = m_aRain.size(); k-- > 0;) {
        if (m_aRain[k].rate <= 0.0)
            continue;
        // With steps at 0, 3600 and 7200 s and rates of 1e-6, 2e-6 and 0, the last rain is in the
        // second step and the result is 7200 / 3600 = 2 hours.
        if (k + 1 < m_aRain.size())
            return m_aRain[k + 1].time / 3600.0;
        // Rain times are in seconds and are divided, whereas the output times are returned as they
        // are, already in hours. Without output times the start of the last rainy step has to do.
        return m_aTimeStep.empty() ? m_aRain[k].time / 3600.0 : m_aTimeStep.back().time;
    }
    return 0.0;
}

void CSauseDriver::Serialize(CArchive& ar) {
    const int32_t schema = RepArchive::XferSchema(ar, kSchema);
    for (int* v : {&m_nKind, &m_nFlowUnit, &m_nSauType, &m_nFaceSet, &m_bFixLeft, &m_bFixRight, &m_bQuake,
                   &m_nCurrentStep, &m_bPrintSummary, &m_bPrintCondition, &m_bPrintResultList,
                   &m_bPrintSauTokusei, &m_nTransient, &m_nShowMesh[0], &m_nShowMesh[1], &m_nShowMesh[2]}) {
        // Going through an int32_t fixes the stored width whatever the size of int.
        int32_t x = *v;
        Xfer(ar, x);
        *v = x;
    }
    XferList(ar, m_aPartMesh, [&](PartMesh& m) {
        for (double* v : {&m.xs, &m.ys, &m.xe, &m.ye, &m.px, &m.py})
            Xfer(ar, *v);
    });
    XferList(ar, m_aAddPoint, [&](AddPoint& p) {
        Xfer(ar, p.x);
        Xfer(ar, p.y);
    });
    // The two face lists share one layout and follow each other, the no-seepage faces first.
    for (auto* faces : {&m_aNoSeepFace, &m_aNoInfilFace}) {
        XferList(ar, *faces, [&](Face& f) {
            for (double* v : {&f.xs, &f.ys, &f.xe, &f.ye})
                Xfer(ar, *v);
            Xfer(ar, f.area);
        });
    }
    Xfer(ar, m_strRainName);
    XferList(ar, m_aRain, [&](RainStep& r) {
        Xfer(ar, r.time);
        Xfer(ar, r.rate);
    });
    Xfer(ar, m_dSteadyRain);
    XferPtrList(ar, m_aDrain);
    XferList(ar, m_aTimeStep, [&](TimeStep& s) {
        Xfer(ar, s.time);
        Xfer(ar, s.qin);
        Xfer(ar, s.qout);
    });
    XferPtrList(ar, m_aResult);
    if (schema < 2) { // written before the simplified method: its values are missing
        // Set explicitly, since the object loaded into may still hold values from earlier use.
        m_dSimpleAlpha = m_dSimplePorosity = DVK_NODATA;
        return;
    }
    // These stand after everything a schema 1 record holds, so older records read the same up to
    // this point.
    Xfer(ar, m_dSimpleAlpha);
    Xfer(ar, m_dSimplePorosity);
}
