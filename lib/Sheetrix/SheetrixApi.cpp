/*
 * Keeps the reports in a table keyed by handle, fills their workbooks and delivers them. A report
 * moves through stages: the template path is set, StartFile opens it, PageBegin selects a sheet,
 * SheetrixCell picks a target cell and PutValueString writes into it. StartFile, PageBegin and
 * SheetrixCell first clear what was selected after them, so a value cannot land in a cell chosen
 * earlier. Printing and preview differ in where the path comes from; both then go through Write
 * and Open. An unknown handle gives 0 without a callback, since the callback is stored in the
 * report.
 */
#include "SheetrixApi.h"

#include "MessageBox.h"
#include "XlsxWorkbook.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <map>
#include <memory>

namespace {

struct Report {
    QWidget* owner = nullptr; // outlives the report (its owner releases it)
    SheetrixErrorProc onError = nullptr;
    void* errorContext = nullptr;
    SheetrixProgressProc onProgress = nullptr;
    void* progressContext = nullptr;
    QString templatePath;
    QString caption;
    sheetrix::CWorkbook book;
    QString startError; // why the last StartFile failed
    int sheet = -1;     // the sheet between PageBegin and PageEnd
    QString target;     // the cell of the next value
};

std::map<long, std::unique_ptr<Report>>& Reports() {
    static std::map<long, std::unique_ptr<Report>> reports;
    return reports;
}

SheetrixDesktop& Desktop() {
    static SheetrixDesktop desktop;
    return desktop;
}

bool DefaultOpen(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString Text(const char* utf8) {
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// A text usable as a file name: no folder separators, no control characters.
QString FileNameOf(const QString& text) {
    // Bad characters are replaced one for one, so "a/b" becomes "a_b". Surrounding blanks are
    // trimmed first, and a name that ends up empty becomes "report".
    QString name;
    for (QChar ch : text.trimmed())
        name.append(ch == u'/' || ch == u'\\' || ch.unicode() < 0x20 ? QChar(u'_') : ch);
    return name.isEmpty() ? QStringLiteral("report") : name;
}

Report* Find(long handle) {
    auto it = Reports().find(handle);
    return it == Reports().end() ? nullptr : it->second.get();
}

// Returns 0 so that a caller can report the error and leave in one statement.
long Fail(Report* r, long error) {
    if (r && r->onError)
        r->onError(error, r->errorContext);
    return 0;
}

// The workbook written to the path; a message tells the user when that failed.
bool Write(Report* r, const QString& path) {
    // The reason StartFile recorded is shown here, so the user learns of a bad template even when
    // the caller ignored StartFile's result.
    QString why;
    if (!r->book.IsOpen())
        why = r->startError.isEmpty() ? QStringLiteral("no workbook was started") : r->startError;
    else if (r->book.Save(path, &why))
        return true;
    AfxMessageBox(QStringLiteral("Excelファイルを作成できませんでした。\n%1").arg(why),
                  MB_OK | MB_ICONEXCLAMATION);
    Fail(r, r->book.IsOpen() ? SHEETRIX_ERR_SAVE : SHEETRIX_ERR_NOFILE);
    return false;
}

long Open(Report* r, const QString& path) {
    const auto open = Desktop().open ? Desktop().open : DefaultOpen;
    if (open(path))
        return 1;
    // The written file stays where it is, and the message names its path so that the user can
    // still open it by hand.
    AfxMessageBox(QStringLiteral("Excelファイルを保存しましたが、開くことができませんでした。\n%1").arg(path),
                  MB_OK | MB_ICONEXCLAMATION);
    return Fail(r, SHEETRIX_ERR_OPEN);
}

} // namespace

SheetrixDesktop SetSheetrixDesktop(SheetrixDesktop desktop) {
    // The former hooks are moved out before the new ones go in, so the caller can hand them back
    // later to restore them.
    SheetrixDesktop before = std::move(Desktop());
    Desktop() = std::move(desktop);
    return before;
}

extern "C" {

long SheetrixCreate(void* owner, long* handle) {
    static long next = 0;
    if (!handle)
        return 0;
    auto report = std::make_unique<Report>();
    report->owner = static_cast<QWidget*>(owner);
    *handle = ++next; // never reused, so a stale handle cannot reach a later report
    Reports()[*handle] = std::move(report);
    return 1;
}

long SheetrixRelease(long handle) {
    // Erasing the entry destroys the report together with its workbook. A second release of the
    // same handle finds nothing and returns 0.
    return Reports().erase(handle) ? 1 : 0;
}

long SheetrixSetOnErrorProc(long handle, SheetrixErrorProc proc, void* context) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    r->onError = proc;
    r->errorContext = context;
    return 1;
}

long SheetrixSetOnProgressProc(long handle, SheetrixProgressProc proc, void* context) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    r->onProgress = proc;
    r->progressContext = context;
    return 1;
}

long SheetrixPutFileName(long handle, const char* path) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    r->templatePath = Text(path);
    return 1;
}

long SheetrixStartFile(long handle) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    // The sheet index belongs to the workbook that Open is about to drop, so the page is closed
    // first and output has to begin again with PageBegin.
    r->sheet = -1;
    r->target.clear();
    r->startError.clear();
    QString why;
    if (!r->book.Open(r->templatePath, &why)) {
        r->startError = QStringLiteral("%1: %2").arg(r->templatePath, why);
        return Fail(r, SHEETRIX_ERR_TEMPLATE);
    }
    return 1;
}

long SheetrixPageBegin(long handle, const char* sheet, const char*) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    r->target.clear();
    if (!r->book.IsOpen())
        return Fail(r, SHEETRIX_ERR_NOFILE);
    // FindSheet gives -1 for an unknown name, which is also the mark for "no page", so a failed
    // PageBegin leaves no sheet selected.
    r->sheet = r->book.FindSheet(Text(sheet));
    return r->sheet < 0 ? Fail(r, SHEETRIX_ERR_SHEET) : 1;
}

long SheetrixPageEnd(long handle) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    r->sheet = -1;
    r->target.clear();
    return 1;
}

long SheetrixCell(long handle, const char* keyword, long columnOffset, long rowOffset) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    // Cleared before the search, so that after a failed lookup the next value is refused instead
    // of overwriting the cell selected before.
    r->target.clear();
    if (r->sheet < 0)
        return Fail(r, SHEETRIX_ERR_NOPAGE);
    const QString found = r->book.FindText(r->sheet, Text(keyword));
    int column = 0, row = 0;
    if (found.isEmpty() || !sheetrix::CWorkbook::ParseRef(found, &column, &row))
        return Fail(r, SHEETRIX_ERR_KEYWORD);
    // Columns and rows count from 1. A keyword in B3 with offsets -1 and 2 gives column 1 and row
    // 5, so A5; a column offset of -2 would give column 0 and is refused.
    if (column + columnOffset < 1 || row + rowOffset < 1)
        return Fail(r, SHEETRIX_ERR_NOCELL);
    r->target = sheetrix::CWorkbook::CellRef(static_cast<int>(column + columnOffset),
                                             static_cast<int>(row + rowOffset));
    return 1;
}

long SheetrixPutValueString(long handle, const char* text) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    // The target stays set afterwards, so a second value without a new SheetrixCell replaces the
    // first.
    if (r->sheet < 0 || r->target.isEmpty() || !r->book.SetText(r->sheet, r->target, Text(text)))
        return Fail(r, SHEETRIX_ERR_NOCELL);
    return 1;
}

long SheetrixOptionPutViewCaption(long handle, const char* caption) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    r->caption = Text(caption);
    return 1;
}

long SheetrixOptionSetPrinter(long handle, long, long) {
    return Find(handle) ? 1 : 0;
}

long SheetrixOutDoPrint(long handle, const char* documentName, long, long) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    // A private folder (owner-only, unique name) that outlives the program opening the file.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/sheetrix-XXXXXX"));
    folder.setAutoRemove(false);
    if (!folder.isValid()) {
        AfxMessageBox(QStringLiteral("Excelファイルを作成できませんでした。\n%1").arg(folder.errorString()),
                      MB_OK | MB_ICONEXCLAMATION);
        return Fail(r, SHEETRIX_ERR_SAVE);
    }
    const QString path = folder.filePath(FileNameOf(Text(documentName)) + QStringLiteral(".xlsx"));
    // With automatic removal switched off, a failed write has to delete the folder itself. After a
    // successful one the folder stays, even when opening fails.
    if (!Write(r, path)) {
        QDir(folder.path()).removeRecursively();
        return 0;
    }
    return Open(r, path);
}

long SheetrixOutPreView(long handle, long, long, long, long) {
    Report* r = Find(handle);
    if (!r)
        return 0;
    // Shared by all reports while the program runs: it starts as the documents folder and then
    // follows the user's last choice.
    static QString lastFolder;
    if (lastFolder.isEmpty())
        lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed = QDir(lastFolder).filePath(FileNameOf(r->caption) + QStringLiteral(".xlsx"));
    // without a save dialog installed nothing can be chosen: as cancelled
    QString path = Desktop().savePath ? Desktop().savePath(r->owner, r->caption, proposed) : QString();
    // Cancelling is not an error, so the error callback is not called.
    if (path.isEmpty())
        return 0;
    // "a" becomes "a.xlsx", while "a.XLSX" is kept because case is ignored.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // Remembered before writing, so the folder is proposed again even when this save fails.
    lastFolder = QFileInfo(path).absolutePath();
    if (!Write(r, path))
        return 0;
    return Open(r, path);
}

} // extern "C"
