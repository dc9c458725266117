/*
 * Sorts the arguments after the program's name into switches and plain parameters and stores them
 * in the info object. SplitSwitch decides the kind of an argument, and the virtual ParseParam lets
 * the derived class add its own switches to the base handling. Order matters: a mode switch must
 * stand before the file meant for it.
 */
#include "CommandLineInfo.h"

void CCommandLineInfo::ParseParam(const QString& param, BOOL bFlag, BOOL bLast) {
    if (bFlag)
        return; // the framework knows no switches of its own that this program uses
    if (m_strFileName.isEmpty() && !param.isEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

bool CCommandLineInfo::SplitSwitch(const QString& arg, QString* flag) {
    if (arg.size() < 2)
        return false;
    const QChar first = arg.at(0);
    // "/gis" becomes the switch "gis", while "/data/a.xml" has a second '/' and stays a plain
    // parameter.
    if (first == QLatin1Char('-') || (first == QLatin1Char('/') && !arg.mid(1).contains(QLatin1Char('/')))) {
        *flag = arg.mid(1);
        return true;
    }
    return false;
}

void CMyCommandLineInfo::ParseParam(const QString& param, BOOL bFlag, BOOL bLast) {
    CCommandLineInfo::ParseParam(param, bFlag, bLast);
    if (!bFlag) {
        // The base keeps the first plain parameter as file name, but here a later one replaces the
        // mode file.
        if (m_nRunMode != 0)
            m_strModeFile = param;
        return;
    }
    // The switches are known in exactly these two spellings.
    auto is = [&param](const char* lower, const char* upper) {
        return param == QLatin1String(lower) || param == QLatin1String(upper);
    };
    if (is("gis", "GIS")) {
        m_nRunMode = 2;
        m_strModeFile.clear();
    } else if (is("simple", "SIMPLE")) {
        m_nRunMode = 1;
    } else if (is("tsa", "TSA")) {
        m_nRunMode = 3;
    } else if (is("hide", "HIDE")) {
        m_bHide = 1;
        m_bShowSplash = FALSE;
    }
}

void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        const BOOL bLast = i + 1 == arguments.size();
        QString flag;
        if (CCommandLineInfo::SplitSwitch(arg, &flag))
            info.ParseParam(flag, TRUE, bLast);
        else
            info.ParseParam(arg, FALSE, bLast);
    }
}
