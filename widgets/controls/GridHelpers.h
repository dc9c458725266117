// The grid helpers the dialogs use on a CSpreadSheet7: a number written into a cell (a missing value
// as an empty cell), a number read back with a default for an empty cell, button caption and colour,
// and the lock of one cell.
#pragma once

#include <QtGui/QColor>
#include <QtCore/QString>

class CSpreadSheet7;

// Writes the value rounded to nDigits decimals (the cell's own decimals decide what is shown);
// a value of -9.0e32 or below empties the cell.
void SetText(CSpreadSheet7* grid, long col, long row, double value, int nDigits);
// The cell's number; def for an empty or non-numeric cell.
double GetText(CSpreadSheet7* grid, long col, long row, double def);
void SetButtonTextAndColor(CSpreadSheet7* grid, long col, long row, const QColor& color,
                           const QString& caption);
void SetButtonColor(CSpreadSheet7* grid, long col, long row, const QColor& color);
void SetLock(CSpreadSheet7* grid, long col, long row, bool lock);
