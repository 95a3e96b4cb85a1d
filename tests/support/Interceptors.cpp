#include "Interceptors.h"

#include <gtest/gtest.h>

void InstallUnexpectedWindowGuards()
{
    SetMessageInterceptor([](const MessageRecord& r) {
        ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
        return int(IDCANCEL);
    });
    SetModalInterceptor([](QDialog& d) {
        ADD_FAILURE() << "unexpected modal dialog: " << d.metaObject()->className();
        return int(IDCANCEL);
    });
}

MessageLog::MessageLog(int defaultAnswer) : m_default(defaultAnswer)
{
    SetMessageInterceptor([this](const MessageRecord& r) {
        m_messages.append(r);
        if (m_answers.empty())
            return m_default;
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

MessageLog::~MessageLog() { InstallUnexpectedWindowGuards(); }

QStringList MessageLog::Texts() const
{
    QStringList out;
    for (const MessageRecord& r : m_messages)
        out << r.text;
    return out;
}

ModalLog::ModalLog(std::function<int(QDialog&)> handler) : m_handler(std::move(handler))
{
    SetModalInterceptor([this](QDialog& d) {
        m_dialogs << QString::fromLatin1(d.metaObject()->className());
        return m_handler ? m_handler(d) : int(IDCANCEL);
    });
}

ModalLog::~ModalLog() { InstallUnexpectedWindowGuards(); }
