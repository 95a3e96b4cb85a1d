/*
 * Builds the MIME part of a mail that carries one file. AppendPart takes the file's path in data,
 * opens the file, then adds the header from BuildPartHeader and the Base64 lines from
 * AppendEncodedFile to the body. The file is opened before anything is added, so a failure to open
 * leaves the body as it was.
 */
#include "mail/CAttachmentAgent.h"

#include "mail/CBase64.h"
#include "mail/MailText.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString kContentType = QStringLiteral("application/octet-stream");

// A file name as a quoted MIME parameter value; names outside ASCII as an
// encoded-word, which mail readers accept in file names.
QString NameParameter(const QString& path)
{
    QString name = MailText::StripLineBreaks(QFileInfo(path).fileName());
    if (!MailText::IsPlainAscii(name))
        return QLatin1Char('"') + MailText::EncodeHeaderValue(name).remove(QStringLiteral("\r\n ")) + QLatin1Char('"');
    // Backslashes are doubled before quotes are escaped; in the other order the backslash added
    // for a quote would be doubled too.
    name.replace('\\', QStringLiteral("\\\\"));
    name.replace('"', QStringLiteral("\\\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}
} // namespace

CAttachmentAgent::CAttachmentAgent() : CMimePartAgent(kKind) {}

QString CAttachmentAgent::GetContentType() const { return kContentType; }

QString CAttachmentAgent::BuildPartHeader(const QString& data, const QString& extra, int, int) const
{
    const QString name = NameParameter(data);
    return QStringLiteral("Content-Type: %1%2\r\n").arg(GetContentType(), QStringLiteral("; name=") + name + MailText::StripLineBreaks(extra))
        + QStringLiteral("Content-Transfer-Encoding: base64\r\n")
        + QStringLiteral("Content-Disposition: attachment; filename=%1\r\n").arg(name) + QStringLiteral("\r\n");
}

int CAttachmentAgent::AppendPart(const QString& data, const QString& extra, int param1, int param2, QString& body)
{
    if (data.isEmpty())
        return false;
    QFile file(data);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    body += BuildPartHeader(data, extra, param1, param2);
    AppendEncodedFile(file, body);
    return true;
}

void CAttachmentAgent::AppendEncodedFile(QIODevice& file, QString& body)
{
    QByteArray content;
    for (;;) {
        const QByteArray block = file.read(kReadBlock);
        content += block;
        // A block shorter than kReadBlock ends the loop, so a file of exactly 6912 bytes takes a
        // second, empty read. Encoding waits until the loop is done, which puts padding only at
        // the very end.
        if (block.size() < kReadBlock)
            break;
    }
    CBase64 coder;
    body += QString::fromLatin1(coder.EncodePadded(content));
    body += QStringLiteral("\r\n");
}
