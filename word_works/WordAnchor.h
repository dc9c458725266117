// The construction-stage anchor sections of the countermeasure Word report (print kinds 14, 15).
#pragma once

class CPrnReport;
class CTaisakukou;

// Writes the sections of the works' current method (12 anchor works, 13 cut plus anchor works): the
// normal form (case title, conditions, results, and the design sheet when asked) or the design sheet
// alone; nothing without anchor data for the method.
void WordProjectAnchor(CPrnReport& job, CTaisakukou* works);
