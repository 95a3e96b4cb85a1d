/*
 * Collects a mail's recipients in three lists and turns the mail into header and body text.
 * Prepare does the latter and reads the sender, subject, body and recipients, so they must be set
 * before it runs. List maps a kind to its list, and both adding and reading recipients go through
 * it.
 */
#include "mail/CFeedbackMail.h"

#include "mail/MailText.h"

CFeedbackMail::CFeedbackMail() = default;
CFeedbackMail::~CFeedbackMail() = default;

const QList<CFeedbackMail::Recipient>* CFeedbackMail::List(int kind) const
{
    switch (kind) {
    case kTo: return &m_to;
    case kCc: return &m_cc;
    case kBcc: return &m_bcc;
    default: return nullptr;
    }
}

bool CFeedbackMail::AddRecipient(const QString& address, const QString& name, int kind)
{
    if (auto* list = const_cast<QList<Recipient>*>(List(kind)))
        list->append(Recipient{address, name});
    return true;
}

bool CFeedbackMail::AddRecipients(const QString& list, int kind)
{
    // "A<a>;b" gives address "a" with name "A", then address "b" without a name. An item with "<"
    // whose first ">" is missing or stands before it ends the loop with false, and the items
    // already added stay.
    const QStringList items = list.split(';');
    for (const QString& item : items) {
        const qsizetype open = item.indexOf('<');
        if (open < 0) {
            AddRecipient(item, QString(), kind);
            continue;
        }
        const qsizetype close = item.indexOf('>');
        if (close < 0 || close < open)
            return false;
        AddRecipient(item.mid(open + 1, close - open - 1), item.left(open), kind);
    }
    return true;
}

int CFeedbackMail::GetRecipientCount(int kind) const
{
    const auto* recipients = List(kind);
    return recipients ? int(recipients->size()) : 0;
}

// On false, address and name keep the values they had.
bool CFeedbackMail::GetRecipient(QString& address, QString& name, int index, int kind) const
{
    const auto* recipients = List(kind);
    if (!recipients || index < 0 || index >= recipients->size())
        return false;
    address = recipients->at(index).address;
    name = recipients->at(index).name;
    return true;
}

void CFeedbackMail::Prepare()
{
    // The header is rebuilt from empty, so a second call does not repeat its lines, while the body
    // is changed in place. The blank line from EndHeaders must follow the last field, and line
    // ends are normalised before StuffBody works on the lines.
    ClearHeaders();
    BuildHeaders();
    EndHeaders();
    FinishBody();
    StuffBody();
}

QString CFeedbackMail::RecipientLine(const QString& field, int kind) const
{
    QStringList items;
    // The list is dereferenced without a null check, so kind must be kTo, kCc or kBcc.
    for (const Recipient& r : *List(kind))
        items.append(MailText::EncodeHeaderValue(r.name) + '<' + MailText::StripLineBreaks(r.address) + '>');
    return field + items.join(',');
}

void CFeedbackMail::BuildHeaders()
{
    // No line is written for the kBcc list, so those recipients do not appear in the header.
    m_date = QDateTime::currentDateTime();
    AddHeaderLine(QStringLiteral("From: ") + MailText::StripLineBreaks(m_strSender));
    AddHeaderLine(RecipientLine(QStringLiteral("To: "), kTo));
    AddHeaderLine(RecipientLine(QStringLiteral("Cc: "), kCc));
    AddHeaderLine(QStringLiteral("Date: ") + MailText::FormatDate(m_date));
    AddHeaderLine(QStringLiteral("Subject: ") + MailText::EncodeHeaderValue(m_strSubject));
    AddHeaderLine(QStringLiteral("X-Mailer: ") + MailText::EncodeHeaderValue(m_strMailerName));
}

void CFeedbackMail::FinishBody()
{
    m_strBody = MailText::NormaliseLineEnds(m_strBody);
    if (!m_strBody.endsWith(QStringLiteral("\r\n")))
        m_strBody += QStringLiteral("\r\n");
}

void CFeedbackMail::EndHeaders() { m_strHeader += QStringLiteral("\r\n"); }

void CFeedbackMail::ClearHeaders() { m_strHeader.clear(); }

void CFeedbackMail::StuffBody() { m_strBody = MailText::StuffDots(m_strBody); }

void CFeedbackMail::AddHeaderLine(const QString& text) { m_strHeader += text + QStringLiteral("\r\n"); }
