/*
 * Keeps the state of one arc calculation: the active input sets, the result meshes, the values
 * derived from them, and their transfer to and from an archive. The main mesh and the child meshes
 * own the points; the serial list and the selection only point into them, so replacing or
 * detaching the main mesh drops those pointers first. Filtering, unit conversion and the C-phi
 * values go through ForEachPoint, which covers both. CopyAll builds a new list from the copied
 * meshes, and loading ends in CopyAll. CArcCalcResult keeps copies of its own, so stored results
 * do not depend on the current meshes.
 */
#include "ArcCase.h"

#include "DvkInputTypes.h"
#include "RepeatArchive.h"
#include "RepeatList.h"

#include <cmath>

using RepArchive::Xfer;

// ---------------------------------------------------------------- CArcCalcResult

CArcCalcResult& CArcCalcResult::operator=(const CArcCalcResult& other) {
    if (this != &other)
        Copy(other.m_pMesh.get(), other.m_pChildren.get());
    return *this;
}

// Null for either part empties that part. The new object is built before the old one is released,
// so the arguments may point at the parts held here.
void CArcCalcResult::Copy(const CRepMesh* mesh, const CRepeatArray* children) {
    m_pMesh = mesh ? std::make_unique<CRepMesh>(*mesh) : nullptr;
    m_pChildren = children ? std::make_unique<CRepeatArray>(*children) : nullptr;
}

std::unique_ptr<CRepMesh> CArcCalcResult::GetCopyMesh() const {
    return m_pMesh ? std::make_unique<CRepMesh>(*m_pMesh) : nullptr;
}

std::unique_ptr<CRepeatArray> CArcCalcResult::GetCopyChildren() const {
    return m_pChildren ? std::make_unique<CRepeatArray>(*m_pChildren) : nullptr;
}

void CArcCalcResult::Clear() {
    m_pMesh.reset();
    m_pChildren.reset();
}

// Layout: flags (mesh, children), then the present blocks. Reads into new objects first.
static void XferResultPair(CArchive& ar, std::unique_ptr<CRepMesh>& mesh,
                           std::unique_ptr<CRepeatArray>& children) {
    int32_t hasMesh = mesh ? 1 : 0, hasChildren = children ? 1 : 0;
    Xfer(ar, hasMesh);
    Xfer(ar, hasChildren);
    if (ar.IsStoring()) {
        if (mesh)
            mesh->Serialize(ar);
        if (children)
            children->Serialize(ar);
        return;
    }
    std::unique_ptr<CRepMesh> m = hasMesh ? std::make_unique<CRepMesh>() : nullptr;
    std::unique_ptr<CRepeatArray> c = hasChildren ? std::make_unique<CRepeatArray>() : nullptr;
    if (m)
        m->Serialize(ar);
    if (c)
        c->Serialize(ar);
    // Reached only if both blocks were read; an exception before this leaves the caller's pair
    // unchanged.
    mesh = std::move(m);
    children = std::move(c);
}

void CArcCalcResult::Serialize(CArchive& ar) {
    RepArchive::XferSchema(ar, 1);
    XferResultPair(ar, m_pMesh, m_pChildren);
}

// ---------------------------------------------------------------- CArcCase

CArcCase::CArcCase() = default;
CArcCase::~CArcCase() = default;

void CArcCase::Add(int kind) {
    if (kind >= 0 && kind <= 3)
        m_aActive[static_cast<size_t>(kind)].push_back(FALSE);
}

void CArcCase::Remove(int kind, int index) {
    if (kind < 0 || kind > 3)
        return;
    auto& v = m_aActive[static_cast<size_t>(kind)];
    // Erasing moves the later flags down by one, as in a list that loses the same item: flags 1,
    // 0, 1 without index 1 become 1, 1.
    if (index >= 0 && index < static_cast<int>(v.size()))
        v.erase(v.begin() + index);
}

void CArcCase::SetActive(int kind, int index, BOOL on) {
    if (kind < 0 || kind > 3 || index < 0 || index > 100000)
        return;
    auto& v = m_aActive[static_cast<size_t>(kind)];
    if (kind == CArcSet::kindArc && on)
        std::fill(v.begin(), v.end(), FALSE); // one centre range at a time
    // Setting an index past the end fills the gap with inactive entries: with 2 flags and index 4
    // the list grows to 5.
    if (index >= static_cast<int>(v.size()))
        v.resize(static_cast<size_t>(index) + 1, FALSE);
    v[static_cast<size_t>(index)] = on ? TRUE : FALSE;
}

BOOL CArcCase::IsActive(int kind, int index) const {
    if (kind < 0 || kind > 3)
        return FALSE;
    const auto& v = m_aActive[static_cast<size_t>(kind)];
    return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<size_t>(index)] : FALSE;
}

std::vector<int> CArcCase::GetActiveIndices(int kind) const {
    std::vector<int> out;
    if (kind < 0 || kind > 3)
        return out;
    const auto& v = m_aActive[static_cast<size_t>(kind)];
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
        if (v[static_cast<size_t>(i)])
            out.push_back(i);
    return out;
}

int CArcCase::GetGyaku(int polygon) const {
    return polygon >= 0 && polygon < static_cast<int>(m_aGyaku.size())
               ? m_aGyaku[static_cast<size_t>(polygon)]
               : 0;
}

void CArcCase::SetGyaku(int polygon, int on) {
    if (polygon < 0 || polygon > 100000)
        return;
    if (polygon >= static_cast<int>(m_aGyaku.size()))
        m_aGyaku.resize(static_cast<size_t>(polygon) + 1, 0);
    m_aGyaku[static_cast<size_t>(polygon)] = on ? 1 : 0;
}

void CArcCase::ResetStatusFlags() {
    m_nBackCalc = m_nCrack = m_nNewmark = m_nAnchor = 0;
    m_nNewmarkRunning = 0;
}

// m_aSerial and m_pSelect may point into the mesh about to be destroyed, so they go first. The
// child meshes stay and must be replaced separately.
void CArcCase::SetResultMesh(std::unique_ptr<CRepMesh> mesh) {
    m_aSerial.clear();
    m_pSelect = nullptr;
    m_pMesh = std::move(mesh);
}

std::unique_ptr<CRepMesh> CArcCase::DetachResultMesh() {
    m_aSerial.clear();
    m_pSelect = nullptr;
    return std::move(m_pMesh);
}

void CArcCase::TakeResults(CArcCase& from) {
    m_dGroundLeft = from.m_dGroundLeft;
    m_dGroundRight = from.m_dGroundRight;
    // The list is saved before DetachResultMesh clears it and put back last, because SetResultMesh
    // clears the list of this case. Its pointers stay valid, since moving a unique_ptr does not
    // move what it owns.
    std::vector<CRepMeshPoint*> serial = std::move(from.m_aSerial); // (the arcs stay where they are)
    SetResultMesh(from.DetachResultMesh());
    m_pChildren = from.DetachChildReps();
    m_aSerial = std::move(serial);
}

// With a list argument the result goes there and m_aSerial stays as it was. The pointers hold only
// while the meshes live.
int CArcCase::SerialResult(std::vector<CRepMeshPoint*>* list) {
    std::vector<CRepMeshPoint*>& out = list ? *list : m_aSerial;
    out.clear();
    const double left = IsValidValue(m_dGroundLeft) ? m_dGroundLeft : -1e300;
    const double right = IsValidValue(m_dGroundRight) ? m_dGroundRight : 1e300;
    ForEachPoint(m_pMesh.get(), m_pChildren.get(), [&](CRepMeshPoint& p) {
        if (m_key.Passes(p, left, right))
            out.push_back(&p);
    });
    return static_cast<int>(out.size());
}

void CArcCase::ClearOldResult() {
    SetResultMesh(nullptr);
    m_pChildren.reset();
}

void CArcCase::ClearOtherResult() {
    m_dRegC = m_dRegFai = m_dRegFsRef = DVK_NODATA;
    m_dDecC = m_dDecFai = m_dDecTanFai = DVK_NODATA;
    m_dBackC = m_dBackFai = m_dBackTanFai = DVK_NODATA;
    m_nChosenResult = -1;
}

// Without results both meshes end up empty, but the stored results and the registered and back
// values are copied all the same. m_nCurRepset keeps its own value.
void CArcCase::CopyAll(const CArcCase* src, bool results) {
    if (!src || src == this)
        return;
    m_pRepeatList = src->m_pRepeatList;
    m_aActive = src->m_aActive;
    m_aGyaku = src->m_aGyaku;
    m_nSelPolygon = src->m_nSelPolygon;
    m_key = src->m_key;
    m_nStrengthType = src->m_nStrengthType;
    m_nCrackOn = src->m_nCrackOn;
    m_nCrackStrength = src->m_nCrackStrength;
    m_nCrackDepthMode = src->m_nCrackDepthMode;
    m_dCrackDepth = src->m_dCrackDepth;
    m_crackLine = src->m_crackLine;
    m_nBackCalc = src->m_nBackCalc;
    m_nCrack = src->m_nCrack;
    m_nNewmark = src->m_nNewmark;
    m_nAnchor = src->m_nAnchor;
    m_nNewmarkRunning = 0;
    SetResultMesh(results && src->m_pMesh ? std::make_unique<CRepMesh>(*src->m_pMesh) : nullptr);
    m_pChildren = results && src->m_pChildren ? std::make_unique<CRepeatArray>(*src->m_pChildren) : nullptr;
    m_aStored = src->m_aStored;
    m_nCFaiRegistered = src->m_nCFaiRegistered;
    m_dRegC = src->m_dRegC;
    m_dRegFai = src->m_dRegFai;
    m_dRegFsRef = src->m_dRegFsRef;
    m_dDecC = src->m_dDecC;
    m_dDecFai = src->m_dDecFai;
    m_dDecTanFai = src->m_dDecTanFai;
    m_nChosenResult = src->m_nChosenResult;
    m_dBackC = src->m_dBackC;
    m_dBackFai = src->m_dBackFai;
    m_dBackTanFai = src->m_dBackTanFai;
    m_nDispTarget = src->m_nDispTarget;
    m_nDispIndex = src->m_nDispIndex;
    m_nDispAnchored = src->m_nDispAnchored;
    m_nDispContour = src->m_nDispContour;
    m_nDispLabel = src->m_nDispLabel;
    m_nModeValue = src->m_nModeValue;
    m_dGroundLeft = src->m_dGroundLeft;
    m_dGroundRight = src->m_dGroundRight;
    // The source's list points into the source's meshes, so a new one is built. It must come last,
    // since it uses the copied filter key and ground ends.
    if (m_pMesh)
        SerialResult(nullptr);
}

// C and tan phi lie on a straight line from C0 at tan phi 0 to m_dTanFai0 at C 0, so one
// registered value fixes the other. With C0 20, m_dTanFai0 0.5 and a registered C of 10, tan phi
// is 0.25 and phi about 14.04 degrees.
void CArcCase::CalcCFai() {
    constexpr double kDeg = 180.0 / DVK_PI;
    auto one = [this](CRepMeshPoint& p) {
        p.m_dC = p.m_dFai = p.m_dFsRef = DVK_NODATA;
        // an arc that misses the unknown strata has no C-phi line and so no reference Fs
        if (!IsValidValue(p.m_dC0) || !IsValidValue(p.m_dTanFai0))
            return;
        p.m_dFsRef = m_key.m_dAssumedFs;
        if (m_nCFaiRegistered == 1) {
            if (!IsValidValue(m_dRegC) || p.m_dC0 <= 0.0)
                return;
            p.m_dC = m_dRegC;
            // A registered C above C0 would make the tangent negative, so it is held at 0: with C0
            // 20 and C 25, phi is 0 degrees.
            p.m_dFai = std::atan(std::max(0.0, (1.0 - m_dRegC / p.m_dC0) * p.m_dTanFai0)) * kDeg;
        } else {
            if (!IsValidValue(m_dRegFai) || p.m_dTanFai0 <= 0.0)
                return;
            p.m_dFai = m_dRegFai;
            // The same line solved for C: a tan phi of 0.25 against 0.5 leaves half of C0 20,
            // which is 10.
            p.m_dC = std::max(0.0, (1.0 - std::tan(m_dRegFai / kDeg) / p.m_dTanFai0) * p.m_dC0);
        }
    };
    ForEachPoint(m_pMesh.get(), m_pChildren.get(), one);
}

// Visits the main mesh before the children in list order, so the serial list has that order too.
// Either argument may be null.
void CArcCase::ForEachPoint(CRepMesh* mesh, CRepeatArray* children,
                            const std::function<void(CRepMeshPoint&)>& f) {
    auto each = [&f](CRepMesh* m) {
        if (!m)
            return;
        std::vector<CRepMeshPoint*> all;
        m->CollectPoints(all);
        for (CRepMeshPoint* p : all)
            f(*p);
    };
    each(mesh);
    if (children)
        for (int i = 0; i < children->GetSize(); ++i)
            each(children->GetMesh(i));
}

void CArcCase::SetCurRepsetID() {
    // Keeps the index active at this moment for IsChangeActiveRepset to compare with; without a
    // repeat list both use -1.
    m_nCurRepset = m_pRepeatList ? m_pRepeatList->GetActiveArcsetIndex(this) : -1;
}

BOOL CArcCase::IsChangeActiveRepset() const {
    return (m_pRepeatList ? m_pRepeatList->GetActiveArcsetIndex(this) : -1) != m_nCurRepset;
}

// The index counts in the order of CollectPoints. A null mesh or an index out of range leaves
// nothing selected. The point is borrowed, so the mesh must outlive the selection.
void CArcCase::SelectResultMesh(CRepMesh* mesh, int index) {
    m_pSelect = nullptr;
    if (!mesh)
        return;
    std::vector<CRepMeshPoint*> all;
    mesh->CollectPoints(all);
    if (index >= 0 && index < static_cast<int>(all.size()))
        m_pSelect = all[static_cast<size_t>(index)];
}

CRepMeshPoint* CArcCase::GetSelMeshPoint() const {
    if (m_pSelect)
        return m_pSelect;
    return m_pMesh ? m_pMesh->m_pMarked : nullptr;
}

// Target 0 serves GetMinFs and 1 serves GetMaxPr. A child's best point replaces the one found so
// far only where IsBetterPoint prefers it, so one rule decides across all meshes.
CRepMeshPoint* CArcCase::Best(int target, bool seismic) const {
    CRepMeshPoint* best = m_pMesh ? m_pMesh->GetBest(target, seismic) : nullptr;
    if (m_pChildren)
        for (int i = 0; i < m_pChildren->GetSize(); ++i)
            if (const CRepMesh* m = m_pChildren->GetMesh(i))
                if (CRepMeshPoint* p = m->GetBest(target, seismic);
                    p && CRepMesh::IsBetterPoint(*p, best, target, seismic))
                    best = p;
    return best;
}

CRepMeshPoint* CArcCase::GetMinFsMeshPoint() const {
    return Best(0, m_key.IsSeismicTarget());
}

double CArcCase::GetMinFs(BOOL seismic) const {
    const CRepMeshPoint* p = Best(0, seismic != FALSE);
    return p ? p->GetFs(seismic ? 1 : 0) : DVK_NODATA;
}

double CArcCase::GetMaxPr(BOOL seismic) const {
    const CRepMeshPoint* p = Best(1, seismic != FALSE);
    return p ? p->GetPr(seismic ? 1 : 0) : DVK_NODATA;
}

// The two minima are sought separately and may belong to different arcs. minAncFs stays missing
// when no arc has a usable anchored factor.
void CArcCase::GetMinFs2(double& minFs, double& minAncFs, BOOL seismic) const {
    minFs = GetMinFs(seismic);
    minAncFs = DVK_NODATA;
    ForEachPoint(m_pMesh.get(), m_pChildren.get(), [&](CRepMeshPoint& p) {
        const double v = p.GetAncFs(seismic ? 1 : 0);
        if (IsRepValue(v) && (!IsValidValue(minAncFs) || v < minAncFs))
            minAncFs = v;
    });
}

// Safety factors and angles carry no force unit and are left out. The values are scaled in place,
// so a second call multiplies again.
void CArcCase::ConvertSiUnit(double factor) {
    auto conv = [factor](double& v) {
        // Missing values are marker numbers, and scaling one would turn it into an ordinary
        // looking value.
        if (IsRepValue(v))
            v *= factor;
    };
    auto convPoint = [&](CRepMeshPoint& p) {
        for (double* d : {&p.m_dPr, &p.m_dPrQ, &p.m_dS, &p.m_dT, &p.m_dSQ, &p.m_dTQ, &p.m_dC0, &p.m_dC,
                          &p.m_dPCos, &p.m_dPSinTan})
            conv(*d);
    };
    ForEachPoint(m_pMesh.get(), m_pChildren.get(), convPoint);
    for (CArcCalcResult& r : m_aStored) {
        // The stored result is copied, converted and put back, since its getters hand out copies
        // and changing those alone would be lost.
        std::unique_ptr<CRepMesh> m = r.GetCopyMesh();
        std::unique_ptr<CRepeatArray> c = r.GetCopyChildren();
        ForEachPoint(m.get(), c.get(), convPoint);
        r.Copy(m.get(), c.get());
    }
    for (double* d : {&m_dRegC, &m_dDecC, &m_dBackC, &m_key.m_dRefC})
        conv(*d);
    for (CRepFilter* f : {&m_key.m_fPr, &m_key.m_fT, &m_key.m_fC0}) {
        conv(f->dMin);
        conv(f->dMax);
    }
}

// One routine both writes and reads, so the order of its statements is the archive layout; moving
// or adding a field changes it in both directions.
void CArcCase::XferBody(CArchive& ar) {
    for (auto& v : m_aActive) {
        const int n = RepArchive::XferCount(ar, static_cast<int>(v.size()), 100000);
        if (ar.IsLoading())
            v.assign(static_cast<size_t>(n), FALSE);
        for (BOOL& b : v)
            Xfer(ar, b);
    }
    {
        const int n = RepArchive::XferCount(ar, static_cast<int>(m_aGyaku.size()), 100000);
        if (ar.IsLoading())
            m_aGyaku.assign(static_cast<size_t>(n), 0);
        for (int& g : m_aGyaku)
            Xfer(ar, g);
    }
    m_key.Serialize(ar);
    for (int* n :
         {&m_nSelPolygon, &m_nStrengthType, &m_nCrackOn, &m_nCrackStrength, &m_nCrackDepthMode, &m_nBackCalc,
          &m_nCrack, &m_nNewmark, &m_nAnchor, &m_nCFaiRegistered, &m_nChosenResult, &m_nDispTarget,
          &m_nDispIndex, &m_nDispAnchored, &m_nDispContour, &m_nDispLabel, &m_nModeValue})
        Xfer(ar, *n);
    for (double* d : {&m_dCrackDepth, &m_dRegC, &m_dRegFai, &m_dRegFsRef, &m_dDecC, &m_dDecFai, &m_dDecTanFai,
                      &m_dBackC, &m_dBackFai, &m_dBackTanFai, &m_dGroundLeft, &m_dGroundRight})
        Xfer(ar, *d);
    Xfer(ar, m_crackLine);
    XferResultPair(ar, m_pMesh, m_pChildren);
    // No count is written, so writer and reader must hold the same number of stored results.
    for (CArcCalcResult& r : m_aStored)
        r.Serialize(ar);
}

void CArcCase::Serialize(CArchive& ar) {
    RepArchive::XferSchema(ar, 1);
    if (ar.IsStoring()) {
        XferBody(ar);
        return;
    }
    // Read into a fresh object so that a damaged block leaves this one untouched.
    CArcCase tmp;
    tmp.XferBody(ar);
    // Checked before CopyAll, so a bad value is refused while this case still has its old
    // contents.
    CArchive::Check(tmp.m_nStrengthType >= 0 && tmp.m_nStrengthType <= 5, "strength type out of range");
    CRepeatList* list = m_pRepeatList;
    CopyAll(&tmp);
    // The repeat list is not in the archive and CopyAll brings over the pointer of tmp, so this
    // case's own is put back.
    m_pRepeatList = list;
    m_nNewmarkRunning = 0;
}
