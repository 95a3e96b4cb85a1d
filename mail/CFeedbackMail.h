#pragma once
// One Internet mail message in memory: the header block and the body, ready
// for the SMTP client. Prepare builds both, once per send.

#include <QDateTime>
#include <QList>
#include <QString>

class CFeedbackMail {
public:
    enum RecipientKind { kTo = 0, kCc = 1, kBcc = 2 };
    static constexpr int kDefaultLineLength = 76;
    inline static const QString kMailerName = QStringLiteral("Palomir EMail Version1.00");

    struct Recipient {
        QString address;
        QString name;
    };

    CFeedbackMail();
    virtual ~CFeedbackMail();

    // Appends to the list of the kind; another kind is ignored. Always true.
    bool AddRecipient(const QString& address, const QString& name, int kind);
    // Items split at ";": "name<address>" or a bare address. False at the
    // first item with "<" but no ">" after it (the items before stay added).
    bool AddRecipients(const QString& list, int kind);
    int GetRecipientCount(int kind) const;
    bool GetRecipient(QString& address, QString& name, int index, int kind) const;

    // Builds the header block and the body as sent.
    void Prepare();

    void SetLineLength(int length) { m_nLineLength = length; }
    int GetLineLength() const { return m_nLineLength; }

    const QString& GetHeader() const { return m_strHeader; }
    const QDateTime& GetDate() const { return m_date; }

    // Set by the user of the class.
    QString m_strSender;
    QString m_strSubject;
    // The text; after Prepare the whole body as sent (dot-stuffed, CRLF).
    QString m_strBody;
    QString m_strMailerName = kMailerName;

protected:
    virtual void BuildHeaders();
    virtual void FinishBody();
    virtual void EndHeaders();
    virtual void ClearHeaders();
    virtual void StuffBody();
    virtual void AddHeaderLine(const QString& text);

    // "To: "/"Cc: " with each recipient as name<address>, separated by ",".
    QString RecipientLine(const QString& field, int kind) const;

    QString m_strHeader;
    QDateTime m_date;
    int m_nLineLength = kDefaultLineLength;

private:
    const QList<Recipient>* List(int kind) const;

    QList<Recipient> m_to;
    QList<Recipient> m_cc;
    QList<Recipient> m_bcc;
};
