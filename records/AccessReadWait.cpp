/*
 * Keeps the window alive during a read: Waiting processes events, shows a cancellable note once
 * the read is long, and answers whether to go on; Finished puts the note away for reuse.
 */
#include "records/AccessReadWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>

AccessReadWait::AccessReadWait(QWidget* parent) : m_parent(parent) {}

AccessReadWait::~AccessReadWait() = default;

QProgressDialog* AccessReadWait::Note() const { return m_note.get(); }

bool AccessReadWait::Waiting(qint64 elapsedMs)
{
    if (elapsedMs < kShowAfterMs) {
        // A short read only repaints; clicks wait until it is known to be long.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    if (!m_note) {
        m_note = std::make_unique<QProgressDialog>(QStringLiteral("正在读取数据库文件，请稍候……"),
                                                   QStringLiteral("取消"), 0, 0, m_parent);
        m_note->setWindowTitle(QStringLiteral("读取数据库"));
        m_note->setWindowModality(Qt::WindowModal);
        // The note is hidden by Finished, not by its own progress.
        m_note->setAutoClose(false);
        m_note->setAutoReset(false);
        m_note->setMinimumDuration(0);
    }
    if (!m_note->isVisible())
        m_note->show();
    QCoreApplication::processEvents();
    return !m_note->wasCanceled();
}

void AccessReadWait::Finished()
{
    if (m_note) {
        m_note->hide();
        // Also clears the cancelled state, which would otherwise stop the next long read at once.
        m_note->reset();
    }
}
