/*
 * Runs the register function of each report family on one catalogue and judges success by
 * comparing the catalogue's refusal count before and after.
 */
#include "Reports.h"

#include "ReportCatalogue.h"
#include "WordAutoTansui.h"
#include "WordInput.h"
#include "WordNewmark.h"
#include "WordRepeatArc.h"
#include "WordSause.h"
#include "WordStable.h"
#include "WordTaisaku.h"
#include "WordTakuchi.h"

bool RegisterReports(CReportCatalogue& catalogue) {
    // Only refusals added by this call count, whatever the catalogue held before.
    const int refusedBefore = catalogue.Refused().size();
    RegisterStableReport(catalogue);
    RegisterInputReports(catalogue);
    RegisterRepeatArcReports(catalogue);
    RegisterAutoTansuiReport(catalogue);
    RegisterTaisakuReports(catalogue);
    RegisterNewmarkReport(catalogue);
    RegisterSauseReport(catalogue);
    RegisterTakuchiReport(catalogue);
    return catalogue.Refused().size() == refusedBefore;
}
