// The Word report of the Newmark sliding displacement ("DVK_MORIDO.docx", print kind 17): the result
// summary, the calculation conditions, the time history and the input and slice sections of the case,
// each when its print setting is on.
#pragma once

class CPrnReport;

// Registers the writer of print kind 17. Call once at start-up.
void RegisterWordNewmarkReport();

// Whether the report can write the job's print settings: the explanation, the arc list of a search and
// the slices of the moved arc have no Word section (the print has them).
bool WordNewmarkCanWrite(const CPrnReport& job);

// The whole report on the job's Word connection (template opened, sections, "Ｅｎｄ").
void WordNewmark(CPrnReport& job);
