// Every message shown also goes to the standard error, one plain line each,
// so that a program drawing off screen or run as a service still says it.
#include "platform/Messages.h"

#include "Interceptors.h"

#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// What the code under test writes to fd 2 while it runs.
QByteArray standardErrorOf(const std::function<void()>& run)
{
    QTemporaryFile capture;
    if (!capture.open())
        return "capture file could not be opened";
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile read(capture.fileName());
    read.open(QIODevice::ReadOnly);
    return read.readAll();
}

struct StderrCase {
    const char* name;
    const char* text;
    const char* caption;
    const char* expected;
};

TEST(MessagesOnStandardError, EachMessageIsOnePlainLineAfterItsCaption)
{
    const StderrCase rows[] = {
        {"OwnTitleWhenNoCaption", "挂接数据库错误，请检查连接参数", "", "Vellix: 挂接数据库错误，请检查连接参数\n"},
        {"CaptionGiven", "确实要删除吗？", "删除", "删除: 确实要删除吗？\n"},
        {"LineBreaksBecomeBlanks", "无法打开文件 a.che。\n模板文件已损坏。\r\n技术细节：x",
         "", "Vellix: 无法打开文件 a.che。 模板文件已损坏。 技术细节：x\n"},
    };
    for (const StderrCase& row : rows) {
        SCOPED_TRACE(row.name);
        MessageLog messages;
        const QByteArray err = standardErrorOf([&row] {
            ShowMessage(QString::fromUtf8(row.text), QString::fromUtf8(row.caption), MB_OKCANCEL);
        });
        EXPECT_EQ(err.toStdString(), std::string(row.expected));
        // The window (here its stand-in) still shows the text as it is.
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages().front().text, QString::fromUtf8(row.text));
    }
}

} // namespace
