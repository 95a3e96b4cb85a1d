#pragma once
// Appends one kind of MIME part to a message body: 0 text, 1 attachment.

#include <QString>

class CMimePartAgent {
public:
    explicit CMimePartAgent(int kind) : m_nKind(kind) {}
    virtual ~CMimePartAgent() = default;
    CMimePartAgent(const CMimePartAgent&) = delete;
    CMimePartAgent& operator=(const CMimePartAgent&) = delete;

    // Appends the part's header and content to body; false when nothing could be appended.
    virtual int AppendPart(const QString& data, const QString& extra, int param1, int param2, QString& body) = 0;
    virtual QString GetContentType() const = 0;
    virtual QString BuildPartHeader(const QString& data, const QString& extra, int param1, int param2) const = 0;

    bool IsKind(int kind) const { return m_nKind == kind; }
    int Kind() const { return m_nKind; }

private:
    int m_nKind;
};
