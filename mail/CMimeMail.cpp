/*
 * Turns a message and its parts into one multipart body. FinishBody makes the plain text the first
 * part, restarts the body with the preamble, has the agent of each part append it after a boundary
 * line, writes the closing boundary and hands over to the base class.
 */
#include "mail/CMimeMail.h"

#include "mail/CAttachmentAgent.h"
#include "mail/CMimeAgentRegistry.h"
#include "mail/CTextAgent.h"

CMimeMail::CMimeMail()
{
    // The wrap width is fixed here, by the first message: Register drops later text agents, so
    // SetLineLength on a message does not reach the agent.
    theMimeAgents.Register(std::make_unique<CTextAgent>(GetLineLength()));
    theMimeAgents.Register(std::make_unique<CAttachmentAgent>());
}

CMimeMail::~CMimeMail() = default;

bool CMimeMail::AddPart(const QString& data, int kind, const QString& extra, int param1, int param2)
{
    Part part{data.trimmed(), kind, extra, param1, param2};
    if (kind == CTextAgent::kKind)
        m_parts.push_front(std::move(part));
    else
        m_parts.push_back(std::move(part));
    return true;
}

void CMimeMail::BuildHeaders()
{
    CFeedbackMail::BuildHeaders();
    AddHeaderLine(QStringLiteral("MIME-Version: 1.0"));
    AddHeaderLine(QStringLiteral("Content-Type: %1; boundary=\"%2\"").arg(kContentType, kBoundary));
}

void CMimeMail::EndWithLineBreak()
{
    if (!m_strBody.endsWith(QStringLiteral("\r\n")))
        m_strBody += QStringLiteral("\r\n");
}

void CMimeMail::FinishBody()
{
    if (!m_strBody.isEmpty())
        AddPart(m_strBody, CTextAgent::kKind);
    // The text now lives in m_parts, so the body can be overwritten. A second run would take the
    // finished body for text and add it as another part.
    m_strBody = kPreamble + QStringLiteral("\r\n\r\n");
    AppendParts();
    EndWithLineBreak();
    m_strBody += QStringLiteral("--%1--\r\n").arg(kBoundary);
    CFeedbackMail::FinishBody();
}

void CMimeMail::AppendParts()
{
    for (const Part& part : m_parts) {
        CMimePartAgent* agent = theMimeAgents.Find(part.kind);
        if (!agent)
            continue;
        // A boundary counts only at the start of a line, and a part may end without a line break.
        EndWithLineBreak();
        m_strBody += QStringLiteral("--%1\r\n").arg(kBoundary);
        agent->AppendPart(part.data, part.extra, part.param1, part.param2, m_strBody);
    }
}
