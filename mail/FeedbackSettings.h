#pragma once
// Where the feedback mail goes. The values are per-user settings, so an
// installation can point them elsewhere; the defaults are the maker's.

#include <QString>

struct FeedbackSettings {
    inline static const QString kServerSetting = QStringLiteral("FeedbackMailServer");
    inline static const QString kMailboxSetting = QStringLiteral("FeedbackMailbox");
    inline static const QString kSenderSetting = QStringLiteral("FeedbackSender");
    inline static const QString kDefaultServer = QStringLiteral("mail.hollentarsel.com");
    inline static const QString kDefaultMailbox = QStringLiteral("support@hollentarsel.com");
    // An address of the program, not of the user.
    inline static const QString kDefaultSender = QStringLiteral("feedback@hollentarsel.com");
    inline static const QString kSubject = QStringLiteral("Quillam问题反馈");
    static constexpr int kSmtpPort = 25;

    QString server = kDefaultServer;
    int port = kSmtpPort;
    QString mailbox = kDefaultMailbox;
    QString sender = kDefaultSender;
    QString subject = kSubject;

    // The stored values; a missing or empty one gives its default.
    static FeedbackSettings Load();
};
