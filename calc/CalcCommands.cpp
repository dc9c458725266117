#include "CalcCommands.h"

#include "DVKwinView.h"

void InstallCalcCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CDVKwinView::AddCommandInstaller([](CDVKwinView*) {});
}
