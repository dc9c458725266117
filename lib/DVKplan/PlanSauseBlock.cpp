/*
 * Saves and copies the results of a seepage run and builds the case shown for a chosen step.
 * Saving, loading and copying share the same routines, with the archive's direction deciding which
 * way the data goes. Arc pointers are stored as places in a fixed walk over the result's mesh and
 * child sets, so a loaded or copied result points into its own objects.
 */
#include "PlanSauseBlock.h"

#include "PlanArchive.h"

#include "Case.h"
#include "ConditionList.h"
#include "SauseDriver.h"
#include "Shapes.h"

#include <Archive.h>
#include <ArcCase.h>

#include <QtCore/QBuffer>

#include <algorithm>
#include <functional>

using namespace PlanArchive;

namespace {

constexpr int kRunLayout = 1;
constexpr int kMaxArcs = 10000000;

// A copy of a condition list through its own serialisation.
std::unique_ptr<CConditionList> CopyList(const CConditionList& from) {
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    {
        // The inner scope ends the storing archive before the buffer is rewound and read by a
        // second one.
        CArchive ar(&buf, CArchive::store);
        const_cast<CConditionList&>(from).Serialize(ar); // storing does not change the list
    }
    buf.seek(0);
    auto copy = std::make_unique<CConditionList>(FALSE);
    CArchive ar(&buf, CArchive::load);
    copy->Serialize(ar);
    return copy;
}

// Every arc of a result's mesh and child sets, in one fixed order.
std::vector<CRepMeshPoint*> AllArcs(CPlanArcResult& r) {
    std::vector<CRepMeshPoint*> all;
    // The place of a point in this walk is what gets saved for an arc, so a change in the order of
    // the walk would make saved places mean other arcs.
    CArcCase::ForEachPoint(r.m_pMesh.get(), r.m_pChildren.get(),
                           [&](CRepMeshPoint& p) { all.push_back(&p); });
    return all;
}

void SerialArcResults(CArchive& ar, std::vector<std::unique_ptr<CPlanArcResult>>& results) {
    PtrList(ar, results, kMaxRows);
}

} // namespace

void CPlanArcResult::SerialBody(CArchive& ar) {
    CPlanArcResult& r = *this;
    CArcCalcResult pair;
    if (ar.IsStoring())
        pair.Take(std::move(r.m_pMesh), std::move(r.m_pChildren));
    // When storing, the pair holds the mesh and child sets just for this call; when loading, it
    // starts empty and is filled. Both ways they are released into the result before the arcs are
    // looked up.
    pair.Serialize(ar);
    r.m_pMesh = pair.ReleaseMesh();
    r.m_pChildren = pair.ReleaseChildren();
    const std::vector<CRepMeshPoint*> all = AllArcs(r);
    const int n = Count(ar, static_cast<qsizetype>(r.m_aArcs.size()), kMaxArcs);
    if (ar.IsLoading())
        r.m_aArcs.assign(static_cast<size_t>(n), nullptr);
    for (CRepMeshPoint*& arc : r.m_aArcs) {
        // An arc not found gives all.size(), which the check below refuses. With 50 points the
        // valid places are 0 to 49. When loading, the 0 is a placeholder until the place is read.
        int at = ar.IsStoring() ? static_cast<int>(std::find(all.begin(), all.end(), arc) - all.begin()) : 0;
        CArchive::Check(ar.IsLoading() || at < static_cast<int>(all.size()),
                        "seepage arc outside its result");
        IntIn(ar, at, 0, static_cast<int>(all.size()) - 1);
        arc = all[static_cast<size_t>(at)];
    }
    // -1 stands for no chosen arc, and is the one value allowed when the arc list is empty.
    IntIn(ar, r.m_nMesh, -1, static_cast<int>(r.m_aArcs.size()) - 1);
}

CSauseResultBlock::CSauseResultBlock() = default;
CSauseResultBlock::~CSauseResultBlock() = default;

void CSauseResultBlock::SelectStep(const CSauseDriver& d, const std::vector<std::vector<QPointF>>& lines) {
    const int step = d.m_nCurrentStep;
    m_pArcCase = d.m_pArcCase;
    m_nCurrent = step >= 0 && step < static_cast<int>(m_aResult.size()) ? step : -1;
    m_pCase = nullptr;
    m_pConditionList = nullptr;
    // The case goes before the list it was initialised on; the order of the members gives the same
    // order on destruction.
    m_pOwnCase.reset();
    m_pOwnList.reset();
    if (!d.m_pCase || !d.m_pConditionList || step < 0 || step >= static_cast<int>(lines.size()) ||
        lines[static_cast<size_t>(step)].size() < 2)
        return;
    m_pOwnList = CopyList(*d.m_pConditionList);
    auto* water = new CSpWaterLevel(m_pOwnList->GetNewName(SHAPE_WATERLEVEL));
    for (const QPointF& p : lines[static_cast<size_t>(step)])
        water->Add(p.x(), p.y());
    const int index = m_pOwnList->Add(water);
    m_pOwnCase = std::make_unique<CCase>(*d.m_pCase);
    // The copied case is tied to the copied list first, because the index of the new water level
    // counts in that list.
    m_pOwnCase->Init(m_pOwnList.get());
    m_pOwnCase->SetActive(SHAPE_WATERLEVEL, index, TRUE);
    m_pCase = m_pOwnCase.get();
    m_pConditionList = m_pOwnList.get();
}

bool CSauseResultBlock::HasArcResult() const {
    const CPlanArcResult* r = GetCurrentResult();
    return r && !r->m_aArcs.empty();
}

void SerialSauseRun(CArchive& ar, std::vector<std::vector<QPointF>>& lines,
                    std::vector<std::array<QPointF, 3>>& mesh,
                    std::vector<std::unique_ptr<CPlanArcResult>>& results) {
    Layout(ar, kRunLayout);
    const int nLines = Count(ar, static_cast<qsizetype>(lines.size()), kMaxRows);
    // The containers get their size from the count before the loops, so the same loops serve both
    // directions.
    if (ar.IsLoading())
        lines.assign(static_cast<size_t>(nLines), {});
    for (auto& line : lines)
        Points(ar, line, kMaxPoints);
    const int nMesh = Count(ar, static_cast<qsizetype>(mesh.size()), PlanLimits::kMaxMeshTriangles);
    if (ar.IsLoading())
        mesh.assign(static_cast<size_t>(nMesh), {});
    for (auto& t : mesh)
        for (QPointF& p : t) {
            double x = p.x(), y = p.y();
            All(ar, x, y);
            p = {x, y};
        }
    SerialArcResults(ar, results);
}

std::vector<std::unique_ptr<CPlanArcResult>>
CopyArcResults(const std::vector<std::unique_ptr<CPlanArcResult>>& from) {
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    {
        // Going through the archive turns the arcs into places and back, so the copy's arcs point
        // into its own meshes; copying the pointers would leave them in the source.
        CArchive ar(&buf, CArchive::store);
        SerialArcResults(ar, const_cast<std::vector<std::unique_ptr<CPlanArcResult>>&>(
                                 from)); // storing puts everything back
    }
    buf.seek(0);
    std::vector<std::unique_ptr<CPlanArcResult>> copy;
    CArchive ar(&buf, CArchive::load);
    SerialArcResults(ar, copy);
    return copy;
}
