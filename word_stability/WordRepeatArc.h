// The Word reports of the repeated-arc searches (print kinds 10 and 11) as the print job's Word writers.
#pragma once

// Registers the Word writers of the plain search, the back-calculation by arcs and the impounded-water
// arcs with the print job. Call once at start-up (the program and tests).
void RegisterWordRepeatArcReports();
