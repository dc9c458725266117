// Numeric edits of the input dialogs, where an empty edit means "not entered".
#pragma once

#include "DvkInputTypes.h"
#include "Z_Edit.h"

// False when the edit is empty (or holds no value).
inline bool GetEditValue(const CZ_Edit* edit, double& value) {
    if (edit->IsEmpty())
        return false;
    value = edit->GetValue();
    return isvalids(value);
}

// A real-number edit of the given decimals and range whose empty state reads as -9.0e32.
inline CZ_Edit* NewRealEdit(QWidget* parent, int decimals, double min, double max) {
    auto* e = new CZ_Edit(parent);
    e->SetFormat(CZ_Edit::TypeReal, decimals, min, max);
    e->SetEmptyValue(DVK_NODATA);
    return e;
}
