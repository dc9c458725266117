/*
 * Moves numbers, button looks and locks between the program and a grid cell. A null grid is
 * accepted throughout: writes do nothing and reads return the default.
 */
#include "GridHelpers.h"

#include "PathUtil.h"
#include "UnitFilter.h"

void SetText(CGridCells* grid, int col, int row, double v, int n) {
    if (!grid)
        return;
    grid->SetCellText(col, row, CUnitFilter::FormatFixed(v, n));
}

double GetText(const CGridCells* grid, int col, int row, double deflt) {
    if (!grid)
        return deflt;
    // The -1 switches rounding off, so the number keeps the digits the cell shows.
    return ConvDbl(grid->GetCellText(col, row), -1, deflt);
}

void SetButtonTextAndColor(CGridCells* grid, int col, int row, COLORREF c, const QString& caption) {
    if (grid)
        grid->SetCellButton(col, row, c, caption);
}

void SetButtonColor(CGridCells* grid, int col, int row, COLORREF c) {
    if (grid)
        grid->SetCellButton(col, row, c, QString());
}

void SetLock(CGridCells* grid, int col, int row, bool lock) {
    if (grid)
        grid->SetCellLock(col, row, lock);
}
