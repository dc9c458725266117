// The printed report of the construction-stage anchor checks: anchor works (method 12, print kind 14)
// and cut plus anchor works (method 13, print kind 15). It prints the conditions (case, planned line,
// anchor force, layout ranges), the table of anchors with Fs and the OK/OUT judgement on landscape
// pages, and on request the design sheet of the selected anchor and a landscape cross-section page.
//
// Forms: "KeikakuAnchorJouken.zfm", "KeikakuAnchorJouken2.zfm", "KeikakuAnchorKekka2.zfm" and the
// design sheet "KeikakuAnchor1.zfm" .. "KeikakuAnchor4.zfm", "KeikakuAnchor4Sub.zfm".
//
// Pages m_nLandFrom1..m_nLandTo1 (the results table) and m_nLandFrom2..m_nLandTo2 (the cross-section
// page), both ends included, are landscape; -1 where there is none.
#pragma once

#include "PrnDVK.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <vector>

class CAnchor;
class CAnchorData;
struct SAnchorStageRow;

// The texts of an anchor plan the reports share.
namespace anchortext {
// The angle convention of θ.
QString Kakudo(const CAnchorData& d);
// The name of the restraint effect of the restraint kind (without "効果").
QString Yokusi(const CAnchorData& d);
QString AncType(const CAnchorData& d);
// The stage row an anchor's Fs is read from: the row whose stage installs the anchor's row; null
// before a calculation or for an anchor not installed by any stage.
const SAnchorStageRow* RowOfAnchor(const CAnchorData& d, const CAnchor& a);
// α and β of an anchor at its crossing with the slip surface of the last calculation; missing when
// it does not cross.
double Alpha(const CAnchor* a);
double Beta(const CAnchor* a);
// The layout range of construction step i: the first and last head of the anchors in use on its rows,
// the length between them and their count; false for a missing or empty step.
struct SRange {
    QPointF start, end;
    double dLength = 0.0;
    int nCount = 0;
};
bool StepRange(const CAnchorData& d, int i, SRange& out);
// The tanφ text of the design sheet: "-" for restraint kind 0, else tanφ and φ.
QString TanPhi(const CAnchorData& d);

// One line of the results table: an anchor, or a stage row without an anchor (the initial state,
// a stage that installs none, the end of the cut).
struct SLine {
    const CAnchor* pAnchor = nullptr;
    int nAnchor = -1; // index of the anchor, -1 for a stage line
    const SAnchorStageRow* pRow = nullptr;
};
// The lines of the table: the initial state (with stage results), every anchor in use with the Fs
// of the stage that installs its row, then the stages that install none and the end of the cut.
// An anchor not in use is listed only as the first entry (method 13: also as the last).
std::vector<SLine> Lines(const CAnchorData& d, int method);
} // namespace anchortext

class CPrnAutoProjectAnchor : public CPrnDVK {
public:
    CPrnAutoProjectAnchor();
    void Print();
    virtual void PrintJouken();
    virtual void PrintKekka();
    virtual void SetJoukenItems() {}
    void PutSectionFigure(int alternate, int placement);
    void PrintDesignSheet();
    void PrintTotalForce();

    int m_nMethod = -1;
    CAnchorData* m_pData = nullptr;
};
