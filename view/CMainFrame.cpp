#include "view/CMainFrame.h"

#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QCoreApplication>

namespace {
CMainFrame* s_mainFrame = nullptr;
}

CMainFrame* CMainFrame::Current() { return s_mainFrame; }

CMainFrame::~CMainFrame()
{
    if (s_mainFrame == this)
        s_mainFrame = nullptr;
}

CMainFrame::CMainFrame(CChequeDoc& doc) : m_doc(doc), m_pView(new CChequeView(doc, this))
{
    s_mainFrame = this;
    setCentralWidget(m_pView);
    setAcceptDrops(true);
    UpdateTitle();
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(m_doc.GetTitle() + QStringLiteral(" - ") + QCoreApplication::applicationName());
}
