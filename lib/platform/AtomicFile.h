// CAtomicFile: writes a file in one step. The data goes to a temporary file in the target's folder;
// Commit flushes it to disk and renames it over the target name. A symbolic link standing at the
// name is replaced by the new file, never written through, and a failed or cancelled write leaves
// whatever stood at the name untouched. A new file gets the usual permissions (0666 less the umask),
// a replaced regular file keeps its own.
// The temporary file is ".<name>.XXXXXX", created exclusively under an unpredictable name and
// locked while it is written; one that a killed writer left behind (ours, unlocked) is removed by
// the next write of the same name.
#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>

class CAtomicFile {
public:
    explicit CAtomicFile(const QString& path);
    // Removes the temporary file when Commit was not reached.
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file; false (ErrorString says why) when the folder does not allow it.
    bool Open();
    // The device to write to while open.
    QIODevice* Device() { return &m_file; }
    qint64 Write(const QByteArray& data) { return m_file.write(data); }
    // A name that opens the temporary file itself, for writers that only take a file name (the
    // DXF library, a PDF printer); it cannot be redirected by changing the folder's entries.
    QString DevicePath() const;
    // The temporary file's contents so far (for writers that must rework what a library wrote).
    QByteArray ReadBack();
    // Replaces what was written so far.
    bool Rewrite(const QByteArray& data);
    // Flushes, syncs and renames over the target. false when anything failed; the target is then
    // unchanged and the temporary file gone.
    bool Commit();
    // Drops what was written.
    void Cancel();
    QString ErrorString() const { return m_strError; }

    // Writes the bytes to the path in one step; false with the reason in *pError.
    static bool WriteAll(const QString& path, const QByteArray& data, QString* pError = nullptr);

    // Test hook: called by Commit just before the rename (a test kills the process there).
    static void SetBeforeRenameHook(void (*hook)(const QString& path));

private:
    QString m_strPath;
    QString m_strTemp;
    QFile m_file;
    QString m_strError;
};
