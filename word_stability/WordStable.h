// The Word stability report of one calculated case (print kind 0) as the print job's Word writer.
#pragma once

// Registers the Word writer of the stability report with the print job. Call once at start-up
// (the program and tests).
void RegisterWordStableReport();

// Registers every report with the print job: the printed stability report and the Word writers of
// all reports. The program and its screenshot tool call it once at start-up.
void RegisterReports();

// Registers the Word writers of the site's input data (print kinds 100 and 101); the stability
// report's registration calls it.
void RegisterWordInputReports();

// Registers the Word writer of the impounded-water report of a specified slip surface (print kind 7),
// whose print cases repeat the stability chapters; the stability report's registration calls it.
void RegisterWordTansuiReport();
// Registers the Word writer of the residential-land report (print kind 19); the stability report's
// registration calls it.
void RegisterWordTakuchiReport();
