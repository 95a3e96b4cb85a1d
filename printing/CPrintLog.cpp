#include "printing/CPrintLog.h"

#include "core/Paths.h"
#include "platform/Folders.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace {

const QString kLogFolder = QStringLiteral("Log");
const QString kLogFilePattern = QStringLiteral("Print%1.log");
const QString kLogDateFormat = QStringLiteral("yyyyMMdd");
// The log is a text file of the old text mode: every line end is CR LF.
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

} // namespace

CPrintLog::CPrintLog() : CPrintLog(Clock()) {}

CPrintLog::CPrintLog(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

CPrintLog::~CPrintLog() = default;

QString CPrintLog::LogFolder()
{
    return JoinPath({GetAppFolder(), GetAccountSetDir(), kLogFolder});
}

QString CPrintLog::LogFilePath(const QDate& day)
{
    return JoinPath({LogFolder(), kLogFilePattern.arg(day.toString(kLogDateFormat))});
}

bool CPrintLog::Write(const QString& line)
{
    const QDate today = m_clock().date();
    // Only the Log folder itself is made: a missing account-set folder is not
    // brought back by the log, the line is dropped instead.
    QDir().mkdir(LogFolder());

    // Line breaks inside the line become CR LF too, as the text mode wrote them.
    QByteArray bytes = ToGb18030(line);
    bytes.replace('\n', kLineEnd);
    bytes += kLineEnd;

    // Appended, not replaced: one unbuffered write in append mode adds the
    // whole line at the end even when another copy appends at the same time,
    // and never puts the earlier lines at risk.
    QFile file(LogFilePath(today));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

void CPrintLog::WriteLine(const QString& line)
{
    Write(line);
}
