#pragma once
// A file attached in Base64 as application/octet-stream.

#include "mail/CMimePartAgent.h"

class QIODevice;

class CAttachmentAgent : public CMimePartAgent {
public:
    static constexpr int kKind = 1;
    // Bytes read at a time (a multiple of 3).
    static constexpr int kReadBlock = 6912;

    CAttachmentAgent();

    // False, and nothing appended, when the path is empty or the file cannot be read.
    int AppendPart(const QString& data, const QString& extra, int param1, int param2, QString& body) override;
    QString GetContentType() const override;
    QString BuildPartHeader(const QString& data, const QString& extra, int param1, int param2) const override;

    // The file's whole content in padded Base64 lines, then one more CRLF.
    // A read error ends the content with what was read so far.
    virtual void AppendEncodedFile(QIODevice& file, QString& body);
};
