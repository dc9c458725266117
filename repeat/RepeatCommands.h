// The section view's repeated-arc search command: on a repeated-arc case it checks the centre range
// and the strata, asks before it clears results of another search (or impounded-water results),
// gives the search dialog the stored results of its own kind and keeps the dialog's results there
// when it closes. Installed once
// at start-up as a view command installer (after the calculation commands, whose stand-in it replaces).
#pragma once

#include <QtCore/QString>

#include <functional>

class CArcCase;
class CCase;
class CDVKwinView;
class CSite;
class CTansuiArc;

// The searches differ in the result flags they set, the stored result they work on and their texts.
struct ArcSearchKind {
    int nBackCalc, nCrack, nNewmark;
    int nStored;
    const char* changeText;  // the question's second line when earlier results are cleared
    const char* cannotStart; // the message of an unknown readiness code
    bool bStrengthsMayLack;  // missing strata strengths do not keep the search from starting
    const char* pondText;    // the question's first line about impounded-water results
};
extern const ArcSearchKind kPlainSearch, kBackCalcSearch, kCrackSearch;

// The checks and clearing questions before a search dialog opens: the centre range, the strata,
// and a Yes before results of another search (or impounded-water results) are cleared. Then the arc
// case takes the search's flags and its stored results. False when the command ends (after a
// message, or a No that leaves everything as it was). The centre ranges and strata are those of `site`.
bool PrepareArcSearch(CSite& site, CCase* pCase, CArcCase* arcCase, CTansuiArc* pond, const ArcSearchKind& k);
// The case's data for a search of kind k (the strata and their values); false after the message.
bool CheckArcSearchData(CSite& site, CCase* pCase, const ArcSearchKind& k);
// Whether the Newmark calculation can take its arc from the case's repeated arcs: an active centre
// range, the data of the plain search and the range's settings; false after the first failure's
// message. Installed as the calculation dialogs' newmarkArcsReady.
bool CheckNewmarkArcs(CSite& site, CCase* pCase, CArcCase* arcCase);

// The system settings' last work folder: where the impounded-water search's result files are saved
// and read first, and remembered afterwards (the setter also saves the settings). Set by the
// application.
struct TansuiWorkFolder {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};
TansuiWorkFolder& GetTansuiWorkFolder();

void InstallRepeatCommands();
// The command of one view (what the installer binds to ID_CALC_REPEAT_ARC).
void OnCalcRepeatedArc(CDVKwinView* view);
// The impounded-water search of one view (ID_CALC_REPEAT_TANSUI).
void OnCalcRepeatTansui(CDVKwinView* view);
