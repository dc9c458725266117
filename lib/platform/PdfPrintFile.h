// A print job to a PDF file ("print to file"), written in one step: the printer writes into a
// temporary file beside the target (by the name of its open descriptor, so the folder's entries
// cannot redirect it), which replaces the target only when the job succeeded. A crash mid-print
// leaves the old file whole, and a link at the target's name is replaced, not written through.
// A template on the printer class keeps this header free of the print-support library.
#pragma once

#include "AtomicFile.h"

#include <functional>
#include <memory>

template <class Printer> class CPdfPrintFile {
public:
    explicit CPdfPrintFile(Printer& printer) : m_printer(printer) {
        if (printer.outputFormat() != Printer::PdfFormat || printer.outputFileName().isEmpty())
            return;
        m_strTarget = printer.outputFileName();
        m_file = std::make_unique<CAtomicFile>(m_strTarget);
        if (m_file->Open())
            printer.setOutputFileName(m_file->DevicePath());
        else
            m_bFailed = true;
    }
    ~CPdfPrintFile() { Restore(); }
    CPdfPrintFile(const CPdfPrintFile&) = delete;
    CPdfPrintFile& operator=(const CPdfPrintFile&) = delete;

    // The temporary file could not be made: the job must not start.
    bool Failed() const { return m_bFailed; }
    // After the job: when it succeeded, `mend` may rework the bytes, then the file takes the
    // target's name. Returns false when the job or the file failed (the target is then unchanged).
    bool Finish(bool ok, const std::function<void(QByteArray&)>& mend = {}) {
        Restore();
        if (!m_file)
            return ok && !m_bFailed;
        if (ok && mend) {
            QByteArray pdf = m_file->ReadBack();
            const QByteArray before = pdf;
            mend(pdf);
            ok = pdf == before || m_file->Rewrite(pdf);
        }
        ok = ok && m_file->Commit();
        m_file.reset();
        return ok;
    }

private:
    void Restore() {
        if (m_file && !m_strTarget.isEmpty())
            m_printer.setOutputFileName(m_strTarget);
    }
    Printer& m_printer;
    QString m_strTarget;
    std::unique_ptr<CAtomicFile> m_file;
    bool m_bFailed = false;
};
