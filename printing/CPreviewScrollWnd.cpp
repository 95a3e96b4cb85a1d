#include "printing/CPreviewScrollWnd.h"

#include "printing/CPreviewPage.h"

#include <QResizeEvent>
#include <QScrollBar>

using PreviewRules::kContentAllowance;
using PreviewRules::kPageMargin;

CPreviewScrollWnd::CPreviewScrollWnd(QWidget* parent)
    : QWidget(parent), m_hbar(new QScrollBar(Qt::Horizontal, this)), m_vbar(new QScrollBar(Qt::Vertical, this))
{
    m_hbar->hide();
    m_vbar->hide();
    connect(m_hbar, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(Qt::Horizontal, action); });
    connect(m_vbar, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(Qt::Vertical, action); });
}

void CPreviewScrollWnd::SetPage(CPreviewPage* page)
{
    m_page = page;
    if (!page)
        return;
    page->setParent(this);
    const CSize size = page->SizeAt100();
    page->setGeometry(kPageMargin, kPageMargin, size.cx, size.cy);
    page->show();
    m_content = CSize(size.cx + kContentAllowance, size.cy + kContentAllowance);
    m_hbar->raise();
    m_vbar->raise();
    UpdateScrollBars();
}

void CPreviewScrollWnd::ResizePage(CSize size)
{
    if (!m_page)
        return;
    m_page->resize(size.cx, size.cy);
    m_content = CSize(size.cx + kContentAllowance, size.cy + kContentAllowance);
    UpdateScrollBars();
}

CSize CPreviewScrollWnd::ClientSize() const
{
    return CSize(width() - (m_vbar->isVisible() ? m_vbar->sizeHint().width() : 0),
                 height() - (m_hbar->isVisible() ? m_hbar->sizeHint().height() : 0));
}

void CPreviewScrollWnd::PlaceBars()
{
    const int barWidth = m_vbar->sizeHint().width();
    const int barHeight = m_hbar->sizeHint().height();
    const int right = m_vbar->isVisible() ? barWidth : 0;
    const int bottom = m_hbar->isVisible() ? barHeight : 0;
    m_hbar->setGeometry(0, height() - barHeight, width() - right, barHeight);
    m_vbar->setGeometry(width() - barWidth, 0, barWidth, height() - bottom);
}

void CPreviewScrollWnd::UpdateScrollBars()
{
    if (m_updating)
        return;
    m_updating = true;
    // Showing one bar narrows the other axis: settle both twice.
    for (int pass = 0; pass < 2; ++pass) {
        const CSize client = ClientSize();
        const PreviewRules::ScrollBar h = PreviewRules::ScrollBarFor(client.cx, m_content.cx);
        const PreviewRules::ScrollBar v = PreviewRules::ScrollBarFor(client.cy, m_content.cy);
        m_hbar->setVisible(h.visible);
        m_vbar->setVisible(v.visible);
        m_hbar->setRange(0, h.maximum);
        m_hbar->setPageStep(h.pageStep);
        m_vbar->setRange(0, v.maximum);
        m_vbar->setPageStep(v.pageStep);
    }
    PlaceBars();
    if (m_page) {
        // A container larger than the content puts the page back at the margin.
        const CSize client = ClientSize();
        QPoint at = m_page->pos();
        if (client.cx >= m_content.cx)
            at.setX(kPageMargin);
        if (client.cy >= m_content.cy)
            at.setY(kPageMargin);
        m_page->move(at);
    }
    m_updating = false;
}

void CPreviewScrollWnd::OnScroll(Qt::Orientation orientation, int action)
{
    if (!m_page)
        return;
    using PreviewRules::ScrollAction;
    ScrollAction step = ScrollAction::End;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: step = ScrollAction::LineBack; break;
    case QAbstractSlider::SliderPageStepSub: step = ScrollAction::PageBack; break;
    case QAbstractSlider::SliderSingleStepAdd: step = ScrollAction::LineForward; break;
    case QAbstractSlider::SliderPageStepAdd: step = ScrollAction::PageForward; break;
    case QAbstractSlider::SliderMove: step = ScrollAction::Thumb; break;
    case QAbstractSlider::SliderToMinimum: step = ScrollAction::Top; break;
    case QAbstractSlider::SliderToMaximum: step = ScrollAction::Bottom; break;
    default: return;
    }
    QScrollBar* bar = orientation == Qt::Horizontal ? m_hbar : m_vbar;
    const bool across = orientation == Qt::Horizontal;
    const PreviewRules::ScrollBar rule{bar->isVisible(), bar->maximum(), bar->pageStep()};
    // The slider has moved already; its value is still the old position.
    int position = bar->value();
    const int newPosition = bar->sliderPosition();
    const CSize client = ClientSize();
    const int edge = PreviewRules::ScrollPage(step, position, newPosition, rule, across ? m_page->x() : m_page->y(),
                                              across ? m_page->width() : m_page->height(),
                                              across ? client.cx : client.cy);
    bar->setSliderPosition(position);
    if (across)
        m_page->move(edge, m_page->y());
    else
        m_page->move(m_page->x(), edge);
}

void CPreviewScrollWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateScrollBars();
}
