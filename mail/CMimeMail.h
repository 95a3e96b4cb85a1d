#pragma once
// A multipart/mixed message: a text part first, then attached files.

#include "mail/CFeedbackMail.h"

#include <list>

class CMimeMail : public CFeedbackMail {
public:
    inline static const QString kPreamble = QStringLiteral("This is a multi-part message in MIME format.");
    inline static const QString kBoundary = QStringLiteral("===Palomir_MAIL_0315_BoUnDaRy_20001024===");
    inline static const QString kContentType = QStringLiteral("multipart/mixed");

    // Registers the text and attachment agents when none are registered yet.
    CMimeMail();
    ~CMimeMail() override;

    // The data trimmed of white space; a text part (kind 0) goes first, any
    // other kind last. Always true.
    bool AddPart(const QString& data, int kind, const QString& extra = QString(), int param1 = 0, int param2 = 0);
    int PartCount() const { return int(m_parts.size()); }

protected:
    void BuildHeaders() override;
    void FinishBody() override;
    virtual void AppendParts();

private:
    struct Part {
        QString data;
        int kind = 0;
        QString extra;
        int param1 = 0;
        int param2 = 0;
    };

    void EndWithLineBreak();

    std::list<Part> m_parts;
};
