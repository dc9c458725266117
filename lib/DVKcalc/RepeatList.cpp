/*
 * Keeps the settings in three owning vectors addressed by kind and index, and maps them to the arc
 * cases that use them. An arc case stores only indices: the queries resolve a null case to the
 * active one, ask it for its active indices and look these up in the vectors. Positions matter, so
 * additions go to the end and a removal shifts the settings behind it. Strata have no objects
 * here, only a count and names. A failed lookup gives null, -1 or 0 instead of throwing.
 */
#include "RepeatList.h"

#include "ArcCase.h"
#include "RepeatArchive.h"

namespace {

template <typename T> int Count(const std::vector<std::unique_ptr<T>>& v) {
    return static_cast<int>(v.size());
}

// The list keeps ownership. Since the vector holds pointers, the returned address stays valid when
// the vector grows and ends with the setting itself.
template <typename T> T* At(const std::vector<std::unique_ptr<T>>& v, int i) {
    return i >= 0 && i < Count(v) ? v[static_cast<size_t>(i)].get() : nullptr;
}

// Erasing closes the gap: taking index 1 out of four settings turns 2 and 3 into 1 and 2, so
// indices stored elsewhere must follow. A bad index leaves the list unchanged.
template <typename T> std::unique_ptr<T> Take(std::vector<std::unique_ptr<T>>& v, int i) {
    if (i < 0 || i >= Count(v))
        return nullptr;
    std::unique_ptr<T> p = std::move(v[static_cast<size_t>(i)]);
    v.erase(v.begin() + i);
    return p;
}

// make supplies each empty object before it reads itself, because a line gets its kind from the
// constructor and not from this loop.
template <typename T>
void XferList(CArchive& ar, std::vector<std::unique_ptr<T>>& list,
              const std::function<std::unique_ptr<T>()>& make) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<qsizetype>(list.size()));
        for (auto& p : list)
            p->Serialize(ar);
        return;
    }
    const int n = ar.ReadCount(100000);
    // Elements collect in tmp, so an exception in the middle of reading leaves list untouched.
    std::vector<std::unique_ptr<T>> tmp;
    for (int i = 0; i < n; ++i) {
        auto p = make();
        p->Serialize(ar);
        tmp.push_back(std::move(p));
    }
    list.swap(tmp);
}

// One handler serves all lists. As a function-local static it is built on first use, so it can be
// installed even during static initialisation.
CRepeatList::SetDlgHandler& SetDlg() {
    static CRepeatList::SetDlgHandler handler;
    return handler;
}

} // namespace

void CRepeatList::SetSetDlgHandler(SetDlgHandler handler) {
    SetDlg() = std::move(handler);
}

// An empty std::function counts as no dialog, so installing one removes the current dialog.
bool CRepeatList::HasSetDlg() {
    return static_cast<bool>(SetDlg());
}

int CRepeatList::ShowSetDlg(int kind, int index, CArcCase* arcCase) {
    CArcCase* a = arcCase ? arcCase : m_pActiveArcCase;
    if (!SetDlg())
        return -1;
    // Strata have no setting object to look up, so an arc case and at least one polygon are
    // required instead. The index is passed on unchecked, and the handler must cope with one
    // outside the polygons.
    if (kind == CArcSet::kindStratum) {
        if (!a || m_nStrata <= 0)
            return -1;
    } else if (!GetSettingObjectPtr(kind, index)) {
        return -1;
    }
    return SetDlg()(*this, kind, index, a);
}

// An index beyond the names also gets a numbered name: with no names set, index 0 gives 地層1.
QString CRepeatList::GetTopographStratumName(int i) const {
    if (i >= 0 && i < m_aStratumNames.size() && !m_aStratumNames[i].isEmpty())
        return m_aStratumNames[i];
    return QStringLiteral("地層%1").arg(i + 1);
}

// A method outside 0 to 4 changes neither the list nor the current setting.
int CRepeatList::AddArc(int method) {
    if (method < 0 || method > 4)
        return -1;
    m_aArcs.push_back(std::make_unique<CArcSetRadius>(method));
    m_nCurKind = CArcSet::kindArc;
    m_nCurIndex = Count(m_aArcs) - 1;
    return m_nCurIndex;
}

int CRepeatList::AddPassLine() {
    m_aPassLines.push_back(std::make_unique<CArcNotLine>(CArcSet::kindPassLine));
    m_nCurKind = CArcSet::kindPassLine;
    m_nCurIndex = Count(m_aPassLines) - 1;
    return m_nCurIndex;
}

int CRepeatList::AddNotLine() {
    m_aNotLines.push_back(std::make_unique<CArcNotLine>(CArcSet::kindNotLine));
    m_nCurKind = CArcSet::kindNotLine;
    m_nCurIndex = Count(m_aNotLines) - 1;
    return m_nCurIndex;
}

int CRepeatList::GetSize(int kind) const {
    switch (kind) {
    case CArcSet::kindArc:
        return Count(m_aArcs);
    case CArcSet::kindNotLine:
        return Count(m_aNotLines);
    case CArcSet::kindPassLine:
        return Count(m_aPassLines);
    case CArcSet::kindStratum:
        return m_nStrata;
    default:
        return 0;
    }
}

// The cast gives both branches the common base type, as the two pointer types do not convert to
// each other. A stratum kind ends in LineList and yields null.
CArcSet* CRepeatList::GetSettingObjectPtr(int kind, int index) const {
    return kind == CArcSet::kindArc ? static_cast<CArcSet*>(At(m_aArcs, index)) : LineList(kind, index);
}

CArcNotLine* CRepeatList::LineList(int kind, int index) const {
    if (kind == CArcSet::kindNotLine)
        return At(m_aNotLines, index);
    return kind == CArcSet::kindPassLine ? At(m_aPassLines, index) : nullptr;
}

CArcSetRadius* CRepeatList::GetArcSet(int index) const {
    return At(m_aArcs, index);
}

// Ownership passes to the caller: pointers obtained earlier stay valid only while the returned
// object is kept.
std::unique_ptr<CArcSet> CRepeatList::RemoveSetting(int kind, int index) {
    if (kind == CArcSet::kindArc)
        return Take(m_aArcs, index);
    if (kind == CArcSet::kindNotLine)
        return Take(m_aNotLines, index);
    return kind == CArcSet::kindPassLine ? Take(m_aPassLines, index) : nullptr;
}

void CRepeatList::RenameRepSet(int kind, int index, const QString& name) {
    if (CArcSet* s = GetSettingObjectPtr(kind, index))
        s->SetName(name);
}

int CRepeatList::GetActiveArcsetIndex(const CArcCase* arcCase) const {
    const CArcCase* a = Resolve(arcCase);
    if (!a)
        return -1;
    // If several centre ranges are active, the lowest index wins.
    for (int i = 0; i < Count(m_aArcs); ++i)
        if (a->IsActive(CArcSet::kindArc, i))
            return i;
    return -1;
}

CArcSetRadius* CRepeatList::GetActiveArcset(const CArcCase* arcCase) const {
    return At(m_aArcs, GetActiveArcsetIndex(arcCase));
}

int CRepeatList::GetActiveNotStratumSize(const CArcCase* arcCase) const {
    const CArcCase* a = Resolve(arcCase);
    return a ? static_cast<int>(a->GetActiveIndices(CArcSet::kindStratum).size()) : 0;
}

int CRepeatList::GetActiveNotStratum(int i, const CArcCase* arcCase) const {
    const CArcCase* a = Resolve(arcCase);
    if (!a)
        return -1;
    const std::vector<int> idx = a->GetActiveIndices(CArcSet::kindStratum);
    return i >= 0 && i < static_cast<int>(idx.size()) ? idx[static_cast<size_t>(i)] : -1;
}

std::vector<CArcNotLine*> CRepeatList::ActiveLines(int kind, const CArcCase* arcCase) const {
    std::vector<CArcNotLine*> out;
    const CArcCase* a = Resolve(arcCase);
    if (!a)
        return out;
    // Indices without a matching line are skipped: with three lines, active indices 0 and 5 give
    // one entry. Size and position queries both use this filtered list, so they agree.
    for (int i : a->GetActiveIndices(kind))
        if (CArcNotLine* l = LineList(kind, i))
            out.push_back(l);
    return out;
}

// Here i counts within the active lines, not within the stored list. The active list is rebuilt on
// each call.
CArcNotLine* CRepeatList::ActiveLineAt(int kind, int i, const CArcCase* arcCase) const {
    const auto v = ActiveLines(kind, arcCase);
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : nullptr;
}

int CRepeatList::GetActivePassLineSize(const CArcCase* arcCase) const {
    return static_cast<int>(ActiveLines(CArcSet::kindPassLine, arcCase).size());
}

CArcNotLine* CRepeatList::GetActivePassLine(int i, const CArcCase* arcCase) const {
    return ActiveLineAt(CArcSet::kindPassLine, i, arcCase);
}

int CRepeatList::GetActiveNotLineSize(const CArcCase* arcCase) const {
    return static_cast<int>(ActiveLines(CArcSet::kindNotLine, arcCase).size());
}

CArcNotLine* CRepeatList::GetActiveNotLine(int i, const CArcCase* arcCase) const {
    return ActiveLineAt(CArcSet::kindNotLine, i, arcCase);
}

void CRepeatList::GetActiveResult(CArcCase* arcCase, std::vector<CRepMeshPoint*>& out) const {
    // Cleared first, so a missing arc case or mesh gives an empty result and not the previous
    // points.
    out.clear();
    CArcCase* a = arcCase ? arcCase : m_pActiveArcCase;
    if (a && a->GetResultMesh())
        a->GetResultMesh()->CollectPoints(out);
}

// Reading must follow the order of writing exactly: centre ranges, pass lines, no-pass lines,
// current setting, colours.
void CRepeatList::Serialize(CArchive& ar) {
    // schema 2: the colours of the pass and no-pass lines follow
    const int32_t schema = RepArchive::XferSchema(ar, 2);
    if (ar.IsStoring()) {
        // T is spelled out because it cannot be deduced from a lambda passed as a std::function.
        XferList<CArcSetRadius>(ar, m_aArcs, [] { return std::make_unique<CArcSetRadius>(); });
        XferList<CArcNotLine>(ar, m_aPassLines,
                              [] { return std::make_unique<CArcNotLine>(CArcSet::kindPassLine); });
        XferList<CArcNotLine>(ar, m_aNotLines,
                              [] { return std::make_unique<CArcNotLine>(CArcSet::kindNotLine); });
        ar << m_nCurKind << m_nCurIndex;
        ar << static_cast<uint32_t>(m_crPassLine.rgb()) << static_cast<uint32_t>(m_crNotLine.rgb());
        return;
    }
    // Everything is read into locals, and the members change only after the last read. Swapping
    // earlier could leave new lists beside old colours if a later read throws.
    std::vector<std::unique_ptr<CArcSetRadius>> arcs;
    std::vector<std::unique_ptr<CArcNotLine>> pass, notl;
    XferList<CArcSetRadius>(ar, arcs, [] { return std::make_unique<CArcSetRadius>(); });
    XferList<CArcNotLine>(ar, pass, [] { return std::make_unique<CArcNotLine>(CArcSet::kindPassLine); });
    XferList<CArcNotLine>(ar, notl, [] { return std::make_unique<CArcNotLine>(CArcSet::kindNotLine); });
    int32_t kind = -1, index = -1;
    ar >> kind >> index;
    // Data of schema 1 ends before the colours, so these defaults remain in force.
    uint32_t passRgb = kPassLineColor.rgb(), notRgb = kNotLineColor.rgb();
    if (schema >= 2)
        ar >> passRgb >> notRgb;
    m_crPassLine = QColor::fromRgb(passRgb);
    m_crNotLine = QColor::fromRgb(notRgb);
    m_aArcs.swap(arcs);
    m_aPassLines.swap(pass);
    m_aNotLines.swap(notl);
    m_nCurKind = kind;
    m_nCurIndex = index;
}
