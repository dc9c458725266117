// Registers the report writers of the repeated-arc searches and the impounded-water calculations
// with the print job: the repeated-arc result list as its chapter, the impounded-water reports of
// print kinds 7 and 11 and the groundwater-lowering, kick-up and survey-date reports (4, 5, 16) as
// their own layouts, and the print-item dialogs that the search dialogs'
// print buttons open.
#pragma once

void InstallWorksPrinters();
