// The calculation commands of the section views: installed once at start-up, they join every
// section view made afterwards.
#pragma once

void InstallCalcCommands();
