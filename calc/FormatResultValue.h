// The value texts of the result dialogs (detail dialogs, anchor detail dialog, result list and their
// clipboard texts): a value rounded by the unit filter and written with its class's decimals.
//   - A safety factor (class 13) outside 0 < Fs < 100000 and a required resisting force (class 25)
//     outside -100000 < Pr < 100000 cannot be shown and read "########".
//   - FormatResultValue treats a value whose bits are exactly -9.0e32 or +9.0e32 as missing: "-" for
//     C, phi and tan(phi) (classes 3, 10, 11), "########" for every other class.
#pragma once

#include <QtCore/QString>

// The text of a value that is present: rounded (CUnitFilter::RoundUnit) and written with the class's
// decimals, or "########" when a safety factor or a resisting force lies outside its range.
QString ResultValueText(double value, int valueClass);

// True when value is exactly -9.0e32 or +9.0e32.
bool IsExactResultMissing(double value);

// True for the strength classes that show a missing value as a dash (C, phi, tan(phi)).
bool IsStrengthClass(int valueClass);

// The clipboard and list text of a result value.
QString FormatResultValue(double value, int valueClass);
