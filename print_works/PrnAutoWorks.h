// The printed reports of the automatic earthworks calculations of the countermeasure works: soil
// removal (CPrnAutoHaido, print kind 1), counterweight fill (CPrnAutoMorido, print kind 2) and road
// cut and fill (CPrnAutoRoad, print kind 3). Each prints the case summary, the works' conditions and
// one table row per trial (a trial without a record keeps its number; missing values are blank).
//
// Forms: "HaidoJouken.zfm", "HaidoKekka.zfm", "MoridoJouken.zfm", "RoadCut.zfm".
#pragma once

#include "PrnDVK.h"

class CFillWorks;
class CSlopeWorksData;
struct CKiriMoriStage;
struct CSlopeWorksResult;

class CPrnAutoHaido : public CPrnDVK {
public:
    CPrnAutoHaido();
    void Print();
    virtual void PrintJouken();
    virtual void PrintKekka();
    virtual void SetJoukenItems();

    int m_nMode = 0;
    int m_nFix = 0;

protected:
    // Frame steps 1 and 2: the block's case and seismic flag, its mode and fixing choice; false
    // without a block.
    bool Begin(CSlopeWorksData* data);
    // Frame steps 1-5 with the block and the title (nothing without a block).
    void PrintReport(CSlopeWorksData* data, const QString& title);
    // The shape fields of the mode's parameter set with the words of the works.
    void SetShapeItems(const QString& widthName, const QStringList& changeNames, const QString& pointName,
                       const QString& heightName);
    // The shape block of the mode and fixing choice.
    void PutShapeBlock();
    // The trial table: first-page row budget, the varied names, the point and volume names.
    void PrintTable(int firstPageRows, const QStringList& variedNames, const QString& pointName,
                    const QString& widthName, const QString& volumeName);

    CSlopeWorksData* m_pData = nullptr;
};

class CPrnAutoMorido : public CPrnAutoHaido {
public:
    CPrnAutoMorido();
    void Print();
    void PrintJouken() override;
    void PrintKekka() override;
    void SetJoukenItems() override;
};

class CPrnAutoRoad : public CPrnDVK {
public:
    CPrnAutoRoad();
    void Print();
    void PrintJouken();
    virtual void PrintKekka();
    void SetSideItems(int side);
    void SetCenterItems();

    int m_nMode = 0;
};

// The fill-material and slip-surface fields of "MoridoJouken.zfm" (block 0). roadWidths: the road
// report's formats of the strengths (not rounded, width 7).
void SetFillMaterialItems(CPrnDVK& writer, const CFillWorks& fill, bool road);

// The slip surface's extension through the fill at the toe (end 0) or the head (end 1), as the run
// treats it; the printed and the Word conditions share these texts.
// The treatment with the angle the run draws the extension at (the given one, or 45° - φ/2 of the
// fill material for "水平からの角度"); road: the road report's names.
QString FillExtensionText(const CFillWorks& fill, int end, bool road);
// The strength of the extension: its own when both values are given, else the fill material's,
// which the extension crosses.
void FillExtensionStrength(const CFillWorks& fill, int end, double& c, double& phi);

// The direction of a road slope stage; nothing for a stage without gradient and height.
QString RoadStageDirection(const CKiriMoriStage& stage);
