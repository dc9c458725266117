/*
 * Keeps one report entry per print kind in an ordered map that the whole program shares. A
 * registration is compared with the entry already held: an equal one changes nothing, a different
 * one is logged and remembered as text while the first stays in force. A lookup hands out a
 * pointer into the map, whereas the listing returns copies.
 */
#include "ReportCatalogue.h"

#include <QtCore/QDebug>

#include <cstring>

namespace {

// Names are compared by content, because equal literals in two source files may have different
// addresses; both must be non-null.
bool SameEntry(const CReportEntry& a, const CReportEntry& b) {
    return a.kind == b.kind && std::strcmp(a.name, b.name) == 0 && a.print == b.print && a.word == b.word &&
           a.canWriteWord == b.canWriteWord && a.refusal == b.refusal && a.figure == b.figure;
}

} // namespace

bool CReportCatalogue::Register(const CReportEntry& entry) {
    const auto it = m_entries.find(entry.kind);
    if (it == m_entries.end()) {
        m_entries.emplace(entry.kind, entry);
        return true;
    }
    if (SameEntry(it->second, entry))
        return true;
    const QString refusal = QStringLiteral("print kind %1: \"%2\" is registered already; \"%3\" is refused")
                                .arg(PrintKindNumber(entry.kind))
                                .arg(QString::fromUtf8(it->second.name), QString::fromUtf8(entry.name));
    m_refused.append(refusal);
    qWarning().noquote() << "report catalogue:" << refusal;
    return false;
}

// The pointer survives later registrations, since map nodes do not move, but not the removal of
// its kind.
const CReportEntry* CReportCatalogue::Find(PrintKind kind) const {
    const auto it = m_entries.find(kind);
    return it != m_entries.end() ? &it->second : nullptr;
}

std::vector<CReportEntry> CReportCatalogue::Entries() const {
    std::vector<CReportEntry> entries;
    for (const auto& [kind, entry] : m_entries)
        entries.push_back(entry);
    return entries;
}

void CReportCatalogue::Remove(PrintKind kind) {
    m_entries.erase(kind);
}

// Built on the first call, so registrations made during static initialisation find it ready.
CReportCatalogue& ReportCatalogue() {
    static CReportCatalogue catalogue;
    return catalogue;
}
