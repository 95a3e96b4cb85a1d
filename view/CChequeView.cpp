#include "view/CChequeView.h"

#include "core/PrinterSettings.h"
#include "view/CChequeDoc.h"
#include "view/CMainFrame.h"

#include <QPainter>

CChequeView::CChequeView(CChequeDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setAutoFillBackground(false);
    // Printing places every part by the open bill's page, feed and printer.
    SetOpenBillPrintInfoProvider([this] {
        const CFormDoc& form = m_doc.GetFormDoc();
        OpenBillPrintInfo info;
        info.pageWidth = form.m_nPageWidth;
        info.pageHeight = form.m_nPageHeight;
        info.feedDirection = form.m_nFeedDirection;
        info.printerName = form.m_strPrinterName;
        return info;
    });
}

CChequeView::~CChequeView()
{
    SetOpenBillPrintInfoProvider({});
}

void CChequeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

CChequeView* GetChequeView()
{
    CMainFrame* frame = CMainFrame::Current();
    return frame ? frame->View() : nullptr;
}
