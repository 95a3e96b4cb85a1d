#include "printing/CPreviewPage.h"

#include "platform/Dc.h"
#include "printing/PreviewRules.h"

#include <QPainter>

CPreviewPage::CPreviewPage(CFormDoc& form, QWidget* parent) : QWidget(parent), m_form(form)
{
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

CSize CPreviewPage::SizeAt100() const { return PreviewRules::PageAt100(GetPageSize()); }

void CPreviewPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Isotropic mapping: the page at 100 % onto the page at the zoom.
    const CSize window = SizeAt100();
    const CSize viewport = PreviewRules::Zoomed(window, m_dZoom);
    const double scale = PreviewRules::IsotropicScale(window, viewport);
    painter.scale(scale, scale);
    Dc dc(painter);
    Draw(dc);
}
