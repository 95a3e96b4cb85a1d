#include "view/CMainFrame.h"

#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QCoreApplication>

CMainFrame::CMainFrame(CChequeDoc& doc) : m_doc(doc), m_pView(new CChequeView(doc, this))
{
    setCentralWidget(m_pView);
    setAcceptDrops(true);
    UpdateTitle();
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(m_doc.GetTitle() + QStringLiteral(" - ") + QCoreApplication::applicationName());
}
