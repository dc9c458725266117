// The report catalogue: the writers that make the report of each print kind. Every report registers
// once, from the file of its Word writer, with its print kind, its printed writer and its Word
// writer; the print job looks the job's kind up here for its pages (CPrnReport::LayoutPages), its
// Word document (CPrnReport::OutputWord) and the figures only that report draws. A second, different
// registration of a kind is refused, so that no report silently takes another's place.
#pragma once

#include "PrnReport.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <vector>

struct CReportEntry {
    PrintKind kind = PrintKind::Stable;
    const char* name = ""; // what the report is, as the catalogue lists it
    // Composes every page of the job: opens the engine's document, places the pages, ends it. False
    // when it composed nothing; the job then composes an empty document.
    bool (*print)(CPrnReport& job) = nullptr;
    // Opens its template through the job's Word connection and writes the whole report, ending with
    // the block "Ｅｎｄ"; it does not save.
    void (*word)(CPrnReport& job) = nullptr;
    // Whether the Word writer can write this request (null: every request of the kind).
    bool (*canWriteWord)(const CPrnReport& job) = nullptr;
    // Why the kind cannot be printed now, before the preview (null or empty: it can).
    QString (*refusal)(CPrnReport& job) = nullptr;
    // The figures of the report that the job's own painter does not draw.
    void (*figure)(CPrnReport& job, CPrnReport::Figure figure, const QString& name,
                   const CPrnReport::FigureArea& area) = nullptr;
};

class CReportCatalogue {
public:
    // Adds the report of a kind. Refused (false, with a warning naming both reports) when the kind
    // already has a different report; adding the same entry again changes nothing and is accepted.
    bool Register(const CReportEntry& entry);
    // The report of a kind, or null.
    const CReportEntry* Find(PrintKind kind) const;
    // Every report in ascending print kind.
    std::vector<CReportEntry> Entries() const;
    // The refused registrations, one text each.
    const QStringList& Refused() const { return m_refused; }
    // Takes a kind's report out (tests that stand in writers of their own).
    void Remove(PrintKind kind);

private:
    std::map<PrintKind, CReportEntry> m_entries;
    QStringList m_refused;
};

// The program's catalogue, which every print job reads.
CReportCatalogue& ReportCatalogue();

// A printed writer of the catalogue: one of the job's item layouts.
template <void (CPrnReport::*Layout)()> bool JobLayout(CPrnReport& job) {
    (job.*Layout)();
    return true;
}

// A Word writer of the catalogue: a writer of the class on the job runs one of its members.
template <typename Writer, void (Writer::*Write)()> void WriteWordReport(CPrnReport& job) {
    Writer writer(job);
    (writer.*Write)();
}
