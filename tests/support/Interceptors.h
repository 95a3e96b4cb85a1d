#pragma once
// Answers and records the program's message boxes and modal dialogs while a
// test runs. Each guard restores the real windows when it goes out of scope.

#include "platform/Messages.h"

#include <QDialog>
#include <QList>

#include <deque>
#include <functional>

// Installed for the whole test run: a message box or modal dialog that no
// test expects fails the running test instead of waiting for a click forever.
void InstallUnexpectedWindowGuards();

class MessageLog {
public:
    // Every message is answered with the next queued answer, else with defaultAnswer.
    explicit MessageLog(int defaultAnswer = IDOK);
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    const QList<MessageRecord>& Messages() const { return m_messages; }
    QStringList Texts() const;
    void Clear() { m_messages.clear(); }

private:
    int m_default;
    std::deque<int> m_answers;
    QList<MessageRecord> m_messages;
};

class ModalLog {
public:
    // handler gets each dialog before it would be shown and returns its result;
    // without one every dialog is cancelled.
    explicit ModalLog(std::function<int(QDialog&)> handler = {});
    ~ModalLog();
    ModalLog(const ModalLog&) = delete;
    ModalLog& operator=(const ModalLog&) = delete;

    // Class names of the dialogs run, in order.
    const QStringList& Dialogs() const { return m_dialogs; }

private:
    std::function<int(QDialog&)> m_handler;
    QStringList m_dialogs;
};
