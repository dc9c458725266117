// Registers the report writers of the repeated-arc searches and the impounded-water calculations
// with the print job: the repeated-arc result list as its chapter, the impounded-water reports of
// print kinds 7 and 11 as their own layouts, the print-item dialogs that the search dialogs'
// print buttons open, and the Word reports of print kinds 10 and 11.
#pragma once

void InstallWorksPrinters();
