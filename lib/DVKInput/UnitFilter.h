// CUnitFilter: the process-wide unit system (SI: kN, kN/m2, kN/m3; gravitational: tf, tf/m2,
// tf/m3; SI value = gravitational value x coefficient 9.80665 or a rounder choice), the display
// decimals of every value class and the rounding used during calculations.
//
// Value classes (the int handed to ValidDigit, RoundUnit, RoundUnit2, ValidValStr):
//   0 slice number        1 area A            2 angles alpha, lambda (deg)   3 cohesion C
//   4 C0                  5 slice width, depth b                             8 crack forces EaN, EaQ
//   9 correction f0      10 friction angle phi  11 tan(phi)   12 tan(phi0)   13 safety factor Fs
//  14 planned Fs         15 gamma_sat       16 gamma_t       18 water height hw
//  19/20 left/right depth 21 seismic coefficient Kh           22 slip length L, base length l
//  23 n_alpha            24 normal force N  25 required resisting force Pr    26 crack water force Q
//  27 resisting force Ru 28 resisting force S  29 sliding force T            31 pore force U, seepage P
//  32 weights W, loads   33 x, lengths, radii 34 y, elevations               35 water depth Zw
//  38 gamma_w, report heights, volumes  39 load values, anchor values        40 load angle, rates
//  41 Td, Po             42 millimetres     43 yield coefficient Ky          44 anchor phi
//  45 gravity g          46 phi-entry test, acceleration, velocity, rotation 50 seismic force H
//  51 moment arms        52 resisting moment MR  53 sliding moment MD
// The default decimals of every class for SI and gravitational units are the table kDigits in
// UnitFilter.cpp; classes 3, 10, 13, 25 follow the unit dialog's settings, classes 28/29 drop to 2
// decimals with SetSameDigitRound(1). Default rounding: Fs rounded down, Pr rounded up (both on the
// safe side), slice forces half up.
#pragma once

#include "DvkInputTypes.h"

#include <QtCore/QString>

class CArchive;

class CUnitFilter {
public:
    static constexpr int kClassCount = 54;

    static int m_bSIUnit; // 1 SI, 0 gravitational
    static int IsEnableSIUnit() { return m_bSIUnit; }
    static void EnableSIUnit(int si) { m_bSIUnit = si ? 1 : 0; }

    // Decimals of a value class (unknown classes: 3).
    static int ValidDigit(int valueClass);
    // Pr and C show one decimal more in gravitational units (tf is about ten kN): the digits given
    // hold for the unit system now set, and a switch of the system keeps the same setting.
    static void SetValidFs(int digits) { s_nFs = digits; }
    static void SetValidPr(int digits) { s_nPr = digits - (m_bSIUnit ? 0 : 1); }
    static void SetValidC(int digits) { s_nC = digits - (m_bSIUnit ? 0 : 1); }
    static void SetValidFAI(int digits) { s_nFai = digits; }

    // The value rounded to the class's decimals: half away from zero, or by the round type of the
    // class (Fs: GetRoundTypeFs, Pr: GetRoundTypePr, S and T: GetRoundType). While rounding is
    // switched off the value comes back unchanged. A missing value is returned unchanged.
    static double RoundUnit(double v, int valueClass);
    // The value as every screen, printed report, Word report, XML file and clipboard text shows
    // it: a safety factor (13) and a required resisting force (25) rounded by RoundUnit (by default
    // both to the safe side: Fs down, Pr up in magnitude), every other class unchanged (its text
    // rounds half away from zero). The number writers apply it before they round for the text, so
    // one Fs never reads as two values.
    static double RoundShown(double v, int valueClass);
    static bool IsRoundShownClass(int valueClass) { return valueClass == 13 || valueClass == 25; }
    // The display rounding of the dialogs: half away from zero to the class's decimals, whatever
    // the rounding switch and round types say.
    static double RoundUnit2(double v, int valueClass);
    // Text with the class's decimals (of RoundShown); empty for a missing value.
    static QString ValidValStr(double v, int valueClass);
    // Text of v with n decimals, halves away from zero, no "-0"; empty for a missing value.
    static QString FormatFixed(double v, int n);
    // Back-calculated C and tan(phi): rounded to classes 3 and 11, upwards with the round-up flag.
    static double GetRoundRevC(double C);
    static double GetRoundRevTanFai(double t);

    // Rounding during the calculation: sets the state, returns the previous one.
    static int EnableRoundValue(int on);
    static int IsEnableRoundValue() { return s_bRound; }
    // Round types: 0 round up, 1 round down, 2 round half up (magnitudes).
    static int GetRoundType() { return s_nRoundType; }
    static void SetRoundType(int t) { s_nRoundType = t; }
    static int GetRoundTypeFs() { return s_nRoundTypeFs; }
    static void SetRoundTypeFs(int t) { s_nRoundTypeFs = t; }
    static int GetRoundTypePr() { return s_nRoundTypePr; }
    static void SetRoundTypePr(int t) { s_nRoundTypePr = t; }
    static int GetCFaiRoundup() { return s_bCFaiRoundup; }
    static void SetCFaiRoundup(int v) { s_bCFaiRoundup = v; }
    static int GetSameDigitRound() { return s_bSameDigit; }
    static void SetSameDigitRound(int v) { s_bSameDigit = v; }
    // Index into "10", "9.8", "9.81", "9.807", "9.8067", "9.80665".
    static int GetCoefDigit() { return s_nCoefDigit; }
    static void SetCoefDigit(int i);
    static double GetCoefValue();
    static QString DblToStr(double v);
    static QString IntToStr(int v);

    // Rounds v to n decimals by round type (0 up, 1 down, 2 half up; magnitudes).
    static double RoundDigits(double v, int n, int type = 2);
    // A force, stress or unit weight converted between the systems (toSI: multiply by the coefficient).
    static double ConvertValue(double v, bool toSI);

    static void SetDefault();
    static void Serialize(CArchive& ar);

private:
    static int s_nFs, s_nPr, s_nC, s_nFai; // Pr and C as SI decimals
    static int s_bRound;
    static int s_nRoundType, s_nRoundTypeFs, s_nRoundTypePr;
    static int s_bCFaiRoundup, s_bSameDigit, s_nCoefDigit;
};
