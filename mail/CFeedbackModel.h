#pragma once
// What the feedback dialog does, without its window: the message text, the
// status line and the send, which mails the text to the support mailbox.

#include "mail/FeedbackSettings.h"

#include <QObject>
#include <QString>

class CFeedbackModel : public QObject {
    Q_OBJECT
public:
    inline static const QString kEmptyText = QStringLiteral("邮件内容不能为空！");
    inline static const QString kConnecting = QStringLiteral("正在连接到%1服务器，请稍等......");
    inline static const QString kSending = QStringLiteral("正在发送邮件，请稍等......");
    inline static const QString kFailed = QStringLiteral("发生错误！\n错误原因：%1");
    inline static const QString kSent = QStringLiteral("发送邮件完毕！");
    inline static const QString kDisconnecting = QStringLiteral("正在断开与%1服务器的连接，请稍等......");

    enum class Result { Empty, Sent, Failed, Busy };

    explicit CFeedbackModel(FeedbackSettings settings = FeedbackSettings::Load(), QObject* parent = nullptr);

    QString Text() const { return m_strText; }
    void SetText(const QString& text) { m_strText = text; }
    QString Status() const { return m_strStatus; }
    bool IsSending() const { return m_bSending; }
    const FeedbackSettings& Settings() const { return m_settings; }
    // How long the mail server may keep the send waiting at each step.
    void SetTimeout(int milliseconds) { m_nTimeoutMs = milliseconds; }

    // Mails the text; messages go through ShowMessage. The text stays.
    Result OnSend();

Q_SIGNALS:
    // The status line changed and should be shown at once.
    void StatusChanged(const QString& status);
    // The text is empty: the edit should take the focus.
    void FocusText();
    void SendingChanged(bool sending);

private:
    void SetStatus(const QString& status);

    FeedbackSettings m_settings;
    QString m_strText;
    QString m_strStatus;
    bool m_bSending = false;
    int m_nTimeoutMs;
};
