// The Word report of print kind 10 with the anchor option's results ("DVK_REPORT.docx"): the
// construction-order check (conditions, the table of the steps, one landscape figure page per chosen
// step) or the anchor-force stability report in five sections followed by the chosen chapters of the
// repeated-arc report (result list, input, slice tables). The texts and choices are the printed
// report's (PrnArcAnchor's ancoption helpers), so paper and Word show the same values.
#pragma once

class CAncOptionDriver;
class CPrnReport;

// The whole report on the job's Word connection (template opened, sections, "Ｅｎｄ"); a ticked
// section that wrote nothing is named in the job's missing chapters.
void WordRepeatAnchor(CPrnReport& job);

// The anchor option's driver of the job's works while they are at its method (22); null otherwise.
CAncOptionDriver* AncOptionDriverOf(const CPrnReport& job);
// Whether the job has the anchor option's results to write.
bool HasWordRepeatAnchor(const CPrnReport& job);
