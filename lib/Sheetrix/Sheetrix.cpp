/*
 * Forwards the calls made on the report objects to the writer's C functions, turning texts into
 * UTF-8 on the way. Create obtains the handle and passes it to the sub-objects and text
 * properties, which keep their own copy of it, so it has to come before the other calls. Errors
 * and progress travel back through the two callbacks, whose context is the CSheetrix object
 * itself.
 */
#include "Sheetrix.h"

#include "SheetrixApi.h"

namespace {

void ErrorCallback(long error, void* context) {
    static_cast<CSheetrix*>(context)->OnError(error);
}

void ProgressCallback(long a, long b, long c, long d, void* context) {
    static_cast<CSheetrix*>(context)->OnProgress(a, b, c, d);
}

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

} // namespace

long CXlsxStart::StartFile() {
    return SheetrixStartFile(m_handle);
}

long CXlsxPage::PageBegin(const QString& sheet, const QString& pages) {
    return SheetrixPageBegin(m_handle, Utf8(sheet).constData(), Utf8(pages).constData());
}

long CXlsxPage::PageEnd() {
    return SheetrixPageEnd(m_handle);
}

void CXlsxOption::Attach(long handle) {
    CXlsxBaseT::Attach(handle);
    ViewCaption.Bind(&SheetrixOptionPutViewCaption, handle);
}

long CXlsxOption::SetPrinter(long ask, long reserved) {
    return SheetrixOptionSetPrinter(m_handle, ask, reserved);
}

long CXlsxOut::DoPrint(const QString& documentName, long from, long to) {
    return SheetrixOutDoPrint(m_handle, Utf8(documentName).constData(), from, to);
}

long CXlsxOut::PreView(long x, long y, long cx, long cy) {
    return SheetrixOutPreView(m_handle, x, y, cx, cy);
}

void CXlsxCell::Attach(long handle) {
    CXlsxBaseT::Attach(handle);
    value.Bind(&SheetrixPutValueString, handle);
}

CSheetrix::~CSheetrix() {
    Release();
}

long CSheetrix::Create(QWidget* owner) {
    Release();
    const long result = SheetrixCreate(owner, &m_handle);
    for (CXlsxBaseT* part :
         std::initializer_list<CXlsxBaseT*>{&cell, &output, &start, &page, &option, &printer})
        part->Attach(m_handle);
    FileName.Bind(&SheetrixPutFileName, m_handle);
    SheetrixSetOnErrorProc(m_handle, &ErrorCallback, this);
    SheetrixSetOnProgressProc(m_handle, &ProgressCallback, this);
    return result;
}

void CSheetrix::Release() {
    if (m_handle == 0)
        return;
    // The sub-objects keep the old number, but the interface finds no report under it, so their
    // calls return 0 until the next Create.
    SheetrixRelease(m_handle);
    m_handle = 0;
}

CXlsxCell& CSheetrix::Cell(const QString& keyword, long columnOffset, long rowOffset) {
    // The result is dropped here: a failed selection shows in the error callback, and the same
    // cell member is returned either way. A value put to it then finds no target.
    SheetrixCell(m_handle, Utf8(keyword).constData(), columnOffset, rowOffset);
    return cell;
}
