// The Excel report writer's C interface: fills an .xlsx template by keyword cells and hands the
// finished workbook to the user. Texts are UTF-8. Every function but SheetrixCreate takes the
// report handle first; functions return 1 on success and 0 on failure, and report the failure to
// the error callback as well.
//
// On this platform the finished workbook is saved and opened with the desktop's program for .xlsx
// files: the preview asks where to save it; printing saves it into a private temporary folder, and
// the user prints from the program it opens in.
#pragma once

#include <QtCore/QString>

#include <functional>

class QWidget;

extern "C" {

typedef void (*SheetrixErrorProc)(long error, void* context);
typedef void (*SheetrixProgressProc)(long a, long b, long c, long d, void* context);

// Error numbers passed to the error callback.
enum {
    SHEETRIX_ERR_HANDLE = 1,   // no such report handle
    SHEETRIX_ERR_TEMPLATE = 2, // the template could not be read as a workbook
    SHEETRIX_ERR_NOFILE = 3,   // no workbook started (StartFile missing or failed)
    SHEETRIX_ERR_SHEET = 4,    // the template has no sheet of that name
    SHEETRIX_ERR_NOPAGE = 5,   // a cell was addressed outside PageBegin … PageEnd
    SHEETRIX_ERR_KEYWORD = 6,  // the sheet has no cell with the keyword
    SHEETRIX_ERR_NOCELL = 7,   // a value was put with no target cell
    SHEETRIX_ERR_SAVE = 8,     // the workbook could not be written
    SHEETRIX_ERR_OPEN = 9,     // the desktop could not open the written workbook
};

// owner: the QWidget* that owns the writer's windows (may be null); it outlives the report.
long SheetrixCreate(void* owner, long* handle);
long SheetrixRelease(long handle);
long SheetrixSetOnErrorProc(long handle, SheetrixErrorProc proc, void* context);
long SheetrixSetOnProgressProc(long handle, SheetrixProgressProc proc, void* context);
// The template the next SheetrixStartFile reads.
long SheetrixPutFileName(long handle, const char* path);
// Starts a new workbook from the template (drops one started before).
long SheetrixStartFile(long handle);
// Opens the sheet of that name for output; `pages` is accepted for compatibility and not used.
long SheetrixPageBegin(long handle, const char* sheet, const char* pages);
long SheetrixPageEnd(long handle);
// Makes the cell whose text is the keyword, moved by the offsets, the target of the next value.
long SheetrixCell(long handle, const char* keyword, long columnOffset, long rowOffset);
long SheetrixPutValueString(long handle, const char* text);
// The title of the save dialog and the file name it proposes.
long SheetrixOptionPutViewCaption(long handle, const char* caption);
// Nothing to choose here: the workbook is printed from the program it opens in. Returns 1.
long SheetrixOptionSetPrinter(long handle, long ask, long reserved);
// Saves the workbook as "<document name>.xlsx" in a private temporary folder and opens it.
long SheetrixOutDoPrint(long handle, const char* documentName, long from, long to);
// Asks where to save the workbook, saves it and opens it. 0 when the user cancels.
long SheetrixOutPreView(long handle, long x, long y, long cx, long cy);

} // extern "C"

// How the writer meets the desktop. The program installs the save-file dialog (the writer has no
// windows of its own; without one a preview saves nothing) and keeps the default opening (the
// desktop's handler for the file type started without a shell); tests install their own so that
// nothing is shown or opened.
struct SheetrixDesktop {
    // Where to save: the chosen path, empty when cancelled.
    std::function<QString(QWidget* owner, const QString& caption, const QString& proposedPath)> savePath;
    // Opens the written file; false when nothing could open it.
    std::function<bool(const QString& path)> open;
};
// Installs hooks (an empty member keeps the default) and returns the ones in place before.
SheetrixDesktop SetSheetrixDesktop(SheetrixDesktop desktop);
