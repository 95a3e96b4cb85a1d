#include "view/CChequeView.h"

#include "app/CChequeApp.h"
#include "view/CMainFrame.h"

#include <QPainter>

CChequeView::CChequeView(CChequeDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setAutoFillBackground(false);
}

void CChequeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

CChequeView* GetChequeView()
{
    CMainFrame* frame = theApp.MainFrame();
    return frame ? frame->View() : nullptr;
}
