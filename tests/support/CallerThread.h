#pragma once
// Plays the calling copy of the program: a caller channel server running on a
// thread of its own, so that the code under test may block on it.

#include "app/CallerChannel.h"

#include <QThread>

#include <atomic>
#include <memory>

class CallerThread {
public:
    CallerThread();
    ~CallerThread();
    CallerThread(const CallerThread&) = delete;
    CallerThread& operator=(const CallerThread&) = delete;

    // The command-line field for one start with this hand-over.
    QString Issue(const CallerHandOver& handOver);
    QString ServerName() const { return m_serverName; }
    int SavesReported() const { return m_saves.load(); }
    int NewTemplatesReported() const { return m_newTemplates.load(); }

private:
    QThread m_thread;
    QObject* m_context;  // lives on m_thread, deleted with it
    std::unique_ptr<CCallerChannelServer> m_server;
    QString m_serverName;
    std::atomic<int> m_saves{0};
    std::atomic<int> m_newTemplates{0};
};
