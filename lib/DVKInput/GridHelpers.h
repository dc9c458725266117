// Helpers that the dialogs use to put numbers into grid cells and read them back. The grid control
// lives in the user-interface libraries; it implements CGridCells so that this library formats and
// parses the values without knowing the widget. A missing value (-9.0e32) is an empty cell.
#pragma once

#include "DvkInputTypes.h"

#include <QtCore/QString>

class CGridCells {
public:
    virtual ~CGridCells() = default;
    virtual void SetCellText(int col, int row, const QString& text) = 0;
    virtual QString GetCellText(int col, int row) const = 0;
    virtual void SetCellButton(int col, int row, COLORREF colour, const QString& caption) = 0;
    virtual void SetCellLock(int col, int row, bool lock) = 0;
};

// Writes v with n decimals (empty for a missing value).
void SetText(CGridCells* grid, int col, int row, double v, int n);
// The number in the cell; deflt for an empty or unreadable cell.
double GetText(const CGridCells* grid, int col, int row, double deflt);
void SetButtonTextAndColor(CGridCells* grid, int col, int row, COLORREF c, const QString& caption);
void SetButtonColor(CGridCells* grid, int col, int row, COLORREF c);
void SetLock(CGridCells* grid, int col, int row, bool lock);
