#pragma once
// The plain-text part. ASCII text goes as wrapped 7-bit lines; any other text
// as UTF-8 in Base64, so that no 8-bit byte travels over a 7-bit transport.

#include "mail/CMimePartAgent.h"

class CTextAgent : public CMimePartAgent {
public:
    static constexpr int kKind = 0;

    explicit CTextAgent(int wrapWidth);

    int AppendPart(const QString& data, const QString& extra, int param1, int param2, QString& body) override;
    QString GetContentType() const override;
    QString BuildPartHeader(const QString& data, const QString& extra, int param1, int param2) const override;

    int WrapWidth() const { return m_nWrapWidth; }

private:
    // The text with CRLF line ends, wrapped to the width.
    QString PrepareText(const QString& data) const;

    int m_nWrapWidth;
};
