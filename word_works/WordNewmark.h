// The Word report of the Newmark sliding displacement ("DVK_MORIDO.docx", print kind 17): the
// explanation, the result summary, the calculation conditions, the arcs of the search, the time
// history and the input and slice sections of the case, each when its print setting is on.
#pragma once

class CPrnReport;
class CReportCatalogue;

// Registers the Newmark report (print kind 17) in the catalogue.
void RegisterNewmarkReport(CReportCatalogue& catalogue);

// The whole report on the job's Word connection (template opened, sections, "Ｅｎｄ"). In the state
// after the movement the slice sections show the arc after the movement.
void WordNewmark(CPrnReport& job);
