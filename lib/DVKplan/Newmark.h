// Newmark check of a slope under an earthquake record: the sliding block rotates about the slip
// circle's centre while the seismic coefficient exceeds the yield coefficient Ky; the rotation θ
// (rad) integrated over the record gives the sliding displacement δ = R·θ (m). CNewmarkCommon holds
// the settings and the print settings of one case; CNewmark is the variant for an arc chosen from a
// repeated-arc search. The time history itself is computed by the Newmark dialog.
#pragma once

#include "DvkTypes.h"
#include "NewmarkCalc.h"

#include <QtCore/QString>

#include <array>
#include <memory>

class CArchive;
class CArcCase;
class CCalcDriver;
struct CCaseCalcModel;
class CCase;
class CCmdTarget;
class CConditionList;
class CRepeatList;

// Twelve print settings: 0 explanation, 1 summary, 2 conditions, 3 arc search, 4 time history,
// 5 input coordinates, 6 loads and geology, 7 slice summary, 8 slice detail, 9 slice coordinates,
// 10 case name in the page heads, 11 result state (1 after the movement, else the initial state).
class PrintNewmarkSet {
public:
    static constexpr int kItems = 12;
    // Whether anything is to be printed at all (entries 0-9).
    bool IsPrint() const;
    bool operator==(const PrintNewmarkSet&) const = default;
    std::array<int, kItems> m_nItem{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1};
};

// What a driver of the arc after the movement computes on (its slice list also keeps it).
class CNewmarkTempData {
public:
    std::shared_ptr<CCaseCalcModel> m_pModel;
};

class CNewmarkCommon {
public:
    virtual ~CNewmarkCommon() = default;

    // 15 for repeated-arc data, anything else for the R/a-corrected data of a specified slip.
    virtual int WhatNM() const { return 0; }

    // True when the block holds results of another case.
    bool IsNewmarkCaseChange(const QString& caseName) const;
    // Clears results; -1 clears every result of the block.
    void ClearCurrentResult(int index = -1);
    void SetData(CCmdTarget* view, CConditionList* pCond, CCase* pCase, CRepeatList* pRepeat,
                 CArcCase* pArcCase);
    // Told by the view after the Newmark dialog closed: the bound windows are no longer valid.
    virtual void OnDialogClosed(int, int);

    bool HasResult() const { return m_nResultState != 0; }

    void SerialBody(CArchive& ar);
    // The last run (a block with its own layout number): the wave, its polarity, the result state,
    // the drawn rotation and the time history with its arc and parts.
    void SerialRun(CArchive& ar);
    // Equality of the stored settings and run.
    bool IsSameData(const CNewmarkCommon& o) const;
    void CopyData(const CNewmarkCommon& o);

    QString m_strCaseName;    // the case whose results the block holds
    int m_nResultState = 0;   // 1 = a final result exists
    double m_dRotation = 0.0; // arc rotation used for drawing (rad)
    int m_nCalcKind = 0;      // calculation kind of the settings
    int m_nResidual = 0;      // non-zero: residual strength beside the peak strength
    int m_nSliceTreat = 0;    // slices treated after the movement
    int m_nFloatRemove = 1;   // of these: floating slices removed (non-zero) or slices re-cut
    PrintNewmarkSet m_print;
    // The last run (saved with SerialRun): its time history and the radius of its arc, its wave and
    // the wave's polarity.
    DatNewmarkCont m_result;
    QString m_strWaveName; // the file name of the input wave of the last run
    CNewmarkWave m_wave;   // the input wave of the last run
    int m_nReverse = 0;    // non-zero: the wave's polarity was reversed
    const DatNewmarkArray* GetCurrentResult() const { return HasResult() ? &m_result.m_steps : nullptr; }
    const DatNewmark* GetFinalResult() const { return HasResult() ? m_result.m_steps.GetLast() : nullptr; }

    // The driver of the arc after the movement by rotation (rad) of a run on a circle: the run's case and
    // conditions with the run's circle, the mass turned about its centre, then the floating slices
    // removed (m_nFloatRemove) or the mass re-cut on the circle; its slices computed with the case's
    // planned safety factors. false (drv untouched) without such a run or when the section cannot be made.
    bool MakeCalcDriverAfterMoveEnko(CCalcDriver& drv, double rotation, CNewmarkTempData& temp) const;
    // The parts of the ground's mass of that run turned by rotation, as outlines (for drawing); empty
    // without a run on a circle.
    std::vector<std::vector<dvkcalc::CDPoint2>> MovedMassOutlines(double rotation) const;

    // Bound by SetData (not saved).
    CCmdTarget* m_pView = nullptr;
    CConditionList* m_pConditionList = nullptr;
    CCase* m_pCase = nullptr;
    CRepeatList* m_pRepeatList = nullptr;
    CArcCase* m_pArcCase = nullptr;
};

class CNewmark : public CNewmarkCommon {
public:
    int WhatNM() const override { return 15; }
};
