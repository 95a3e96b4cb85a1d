#pragma once
// The program's command line: a file to open, the print switch, and the two
// options of its own, "-ViewMode(" 1 or 2 ")" and "-LoadByVellix(" with which a
// running copy starts a second copy in template design on a given bill.
//
// The second option names the caller's private local channel in its fourth
// field; user, rights, account set and file are then taken from the caller's
// answer on that channel (CallerChannel.h), never from the command line.

#include <QString>
#include <QStringList>

class CChequeCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FileNothing };

    // Parses every argument after the program name.
    void ParseCommandLine(const QStringList& arguments);
    // One argument; param has its leading "-" removed when flag is true.
    void ParseParam(const QString& param, bool flag, bool last);

    // Of the standard command line.
    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    bool m_bShowSplash = true;

    // Of our own options.
    int m_nCmdViewMode = -1;  // -1 not given, 0 template design, 1 fill and print
    bool m_bLoadByCaller = false;
    QString m_strCmdUser;
    QString m_strCmdRights;
    QString m_strCmdAccountSet;
    QString m_strCmdCallerChannel;  // the caller's channel: "name#token"

private:
    void ParseViewMode(const QString& param);
    void ParseLoadByCaller(const QString& param);
    void ParseStandardParam(const QString& param, bool flag);
};
