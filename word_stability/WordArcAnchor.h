// The Word report of print kind 10 with the anchor option's results ("DVK_REPORT.docx"): the
// construction-order check (conditions, the table of the steps, one landscape figure page per chosen
// step) or the anchor-force stability report in five sections followed by the chosen chapters of the
// repeated-arc report (result list, input, slice tables). The texts and choices are the printed
// report's (PrnArcAnchor's ancoption helpers), so paper and Word show the same values.
#pragma once

class CPrnReport;

// The whole report on the job's Word connection (template opened, sections, "Ｅｎｄ"); a ticked
// section that wrote nothing is named in the job's missing chapters.
void WordRepeatAnchor(CPrnReport& job);

// Whether the job has the anchor option's results to write (the works' method 22 with its driver).
bool HasWordRepeatAnchor(const CPrnReport& job);
