// The command line of the program: the framework's part (splash flag, shell command, the file to
// open) and the program's own switches, run mode, hide flag and the file of the run mode.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One parameter: for a switch its text without the leading '-' or '/'.
    virtual void ParseParam(const QString& param, BOOL bFlag, BOOL bLast);

    // Splits one argument of the command line into a switch or a plain parameter. A leading '-'
    // always makes a switch; a leading '/' only when no further '/' follows, so that an absolute
    // path stays a file.
    static bool SplitSwitch(const QString& arg, QString* flag);

    BOOL m_bShowSplash = TRUE;
    int m_nShellCommand = FileNew;
    QString m_strFileName;
};

class CMyCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const QString& param, BOOL bFlag, BOOL bLast) override;

    int m_nRunMode = 0;    // 0 normal, 1 simplified, 2 XML batch, 3 reservoir batch
    int m_bHide = 0;       // 1: no window and no splash
    QString m_strModeFile; // the file of the run mode
};

// Runs every argument after the program's name through info.ParseParam.
void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info);
