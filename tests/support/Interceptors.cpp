#include "Interceptors.h"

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

MessageLog::~MessageLog() { SetMessageInterceptor({}); }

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

ModalLog::~ModalLog() { SetModalInterceptor({}); }
