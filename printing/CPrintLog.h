#pragma once
// The daily print log of the account set: Log/Print<yyyyMMdd>.log in the
// account set's folder (in 帐套/Log while no account set is chosen), one file
// per day, GB18030 text with CR LF line ends. Lines are only ever appended,
// each one opened, written and closed by itself, so a line is on disk when
// Write returns and two running copies can log into the same file. Each line
// goes into the file of the day it is written, so a print running across
// midnight continues in the next day's file. Nothing reads the log back.
//
// It keeps no open file, so one object can serve a whole run of the program as
// the parts' print-log sink, or be made on the stack for a single line.

#include "model/PrintLogSink.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class CPrintLog : public IPrintLogSink {
public:
    // The clock gives the moment of each line; the local time by default.
    using Clock = std::function<QDateTime()>;

    CPrintLog();
    explicit CPrintLog(Clock clock);
    ~CPrintLog() override;

    // Appends the line to today's file, creating the Log folder when missing.
    // False when the line could not be written; printing goes on regardless.
    bool Write(const QString& line);
    // The parts' lines; a line that cannot be written is dropped.
    void WriteLine(const QString& line) override;

    // The Log folder of the current account set.
    static QString LogFolder();
    // The log file of that day.
    static QString LogFilePath(const QDate& day);

private:
    Clock m_clock;
};
