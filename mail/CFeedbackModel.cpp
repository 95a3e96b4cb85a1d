#include "mail/CFeedbackModel.h"

#include "mail/CMimeMail.h"
#include "mail/CSmtpConnection.h"
#include "platform/Messages.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
// The wait cursor for as long as the send runs.
class WaitCursor {
public:
    WaitCursor()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

CFeedbackModel::CFeedbackModel(FeedbackSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_nTimeoutMs(CSmtpConnection::kDefaultTimeoutMs)
{
}

void CFeedbackModel::SetStatus(const QString& status)
{
    m_strStatus = status;
    Q_EMIT StatusChanged(status);
}

CFeedbackModel::Result CFeedbackModel::OnSend()
{
    // The window keeps working while the send waits; a second click must not start another.
    if (m_bSending)
        return Result::Busy;
    if (m_strText.isEmpty()) {
        ShowMessage(kEmptyText, QString(), MB_OK);
        Q_EMIT FocusText();
        return Result::Empty;
    }
    m_bSending = true;
    Q_EMIT SendingChanged(true);
    const WaitCursor wait;
    SetStatus(kConnecting.arg(QString()));

    CSmtpConnection connection(m_settings.server, m_settings.port);
    connection.SetTimeout(m_nTimeoutMs);
    connection.Connect();   // a failed connection makes the send fail with its reason

    SetStatus(kSending);
    CMimeMail mail;
    mail.m_strSender = m_settings.sender;
    mail.m_strSubject = m_settings.subject;
    mail.m_strBody = m_strText;
    mail.AddRecipients(m_settings.mailbox, CFeedbackMail::kTo);

    Result result = Result::Sent;
    if (connection.Send(mail)) {
        ShowMessage(kSent, QString(), MB_OK | MB_ICONWARNING);
    } else {
        const QString text = kFailed.arg(connection.GetLastError());
        m_strStatus = text;   // not shown on screen before the box
        ShowMessage(text, QString(), MB_OK | MB_ICONERROR);
        result = Result::Failed;
    }
    SetStatus(kDisconnecting.arg(QString()));
    connection.Disconnect();
    SetStatus(QString());
    m_bSending = false;
    Q_EMIT SendingChanged(false);
    return result;
}
