// CCalcArcReverseDlg: the back-calculation of C and phi of unknown strata by repeated arcs
// "繰り返し円弧による逆算". The user marks the strata whose strength is unknown, chooses the formula
// with the assumed Fs and searches the active centre range; every arc gets the C that gives the
// assumed Fs with phi = 0 and the phi (tan phi) that give it with C = 0, and for the registered C or
// phi the other value on the arc's line between those two. The arc that governs the registered
// value (it needs the most of the other one) decides the pair and is marked red.
// Opening: construct, SetData, SetSIUnit, CheckCalcData(0) and, only when that passes, DoModal.
#pragma once

#include "CalcRepeatedArcDlg.h"

class CShapeArray;

// Every arc's pair for the registered C (or phi) of the arc case: the arc is sliced again and the other
// value read from its C-tan(phi) locus at the assumed Fs, which the pair then gives as the reference
// Fs; where the registered value alone holds more, the other value is 0 and the reference Fs the arc's
// own with that pair.
void CalcArcPairs(CCase* pCase, CConditionList* list, CArcCase& arcCase);

class CCalcArcReverseDlg : public CCalcRepeatedArcDlg {
    Q_OBJECT
public:
    explicit CCalcArcReverseDlg(QWidget* parent = nullptr);
    ~CCalcArcReverseDlg() override;

    // The 11 columns of the result grid.
    static const std::vector<RepGridColumn>& Columns();

    CCase* SetData(CCase* pCase, CConditionList* list, CArcCase* arcCase, CRepeatList* repeatList,
                   QWidget* view = nullptr, CCmdTarget* target = nullptr);
    // The readiness checks of the plain search; with full also the unknown layers, the crack
    // strength and the assumed Fs. The first failure shows its message and gives false.
    bool CheckCalcData(int full);
    bool CheckBeforeSearch() override { return CheckCalcData(1); }
    // Without results the unknown-layer dialog comes first; declining it closes the dialog.
    void OnInitDialog() override;
    int DoModal();

    void OnUnknownLayers();
    void OnStrength() override { OnUnknownLayers(); }
    void OnSelectFormula() override;
    void OnCFaiSetting();
    void OnPrint() override;
    void OnDetail() override;

    QString ClipboardText() const override;
    QString GetFilterText() const override;
    QString GetUnknownLayerText() const;
    QString GetCalcModeText() const;
    // Recomputes every arc's pair for the registered value and decides the governing one.
    void RegisterCFai();

protected:
    void SortDefault() override;
    void AfterSearch() override;
    void UpdateControls() override;
    void UpdateTexts() override;
    bool CellRed(size_t column, const CRepMeshPoint& p) const override;

private:
    const CShapeArray* StratumPolygons() const;
    // Puts the arc case's back-calculation marks on the stratum polygons (false: clears them).
    void MarkUnknownStrata(bool on);
    // Whether an arc is the one that decided the registered pair.
    bool IsGoverning(const CRepMeshPoint& p) const;
    // Detail and print: the case copy on the cursor arc with the strata marked; runs fn between.
    template <typename Fn> void WithCursorArc(Fn fn);

    int m_nSavedStyle = 0, m_nSavedAbnormal = 0;
    bool m_bSaved = false;
    QString m_strUnknownLayers;
    QLabel* m_pCalcMode = nullptr;
};
