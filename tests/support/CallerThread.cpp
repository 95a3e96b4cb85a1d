/*
 * Runs a channel server on a thread of its own and reaches it only through blocking calls to an
 * object living there, so the server is created, asked for tokens and destroyed on that thread
 * while the caller waits.
 */
#include "CallerThread.h"

CallerThread::CallerThread() : m_context(new QObject)
{
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_server = std::make_unique<CCallerChannelServer>();
            m_server->Listen();
            m_serverName = m_server->ServerName();
            QObject::connect(m_server.get(), &CCallerChannelServer::DocumentSaved, [this](bool newTemplate) {
                ++m_saves;
                if (newTemplate)
                    ++m_newTemplates;
            });
        },
        Qt::BlockingQueuedConnection);
}

CallerThread::~CallerThread()
{
    // The server has to go while the thread's event loop still runs; after quit() this blocking
    // call would never return.
    QMetaObject::invokeMethod(m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString CallerThread::Issue(const CallerHandOver& handOver)
{
    QString field;
    QMetaObject::invokeMethod(m_context, [&] { field = m_server->IssueToken(handOver); },
                              Qt::BlockingQueuedConnection);
    return field;
}
