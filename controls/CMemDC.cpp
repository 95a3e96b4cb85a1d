#include "controls/CMemDC.h"

#include "platform/Dc.h"

CMemDC::CMemDC(Dc& target, const CRect& clipBox)
    : m_target(target), m_rect(clipBox), m_bMemDC(!target.IsPrinting() && !clipBox.IsRectEmpty()), m_pDc(&target)
{
    if (!m_bMemDC)
        return;
    const CRect device = target.LPtoDP(clipBox);
    m_bitmap = QImage(device.Width(), device.Height(), QImage::Format_RGB32);
    m_bitmap.fill(Qt::white);
    m_pMemory = std::make_unique<Dc>(&m_bitmap);
    m_pMemory->SetRecording(target.IsRecording());
    m_pMemory->SetFixedTextMetrics(target.UsesFixedTextMetrics());
    // The clip box's top-left is the image's origin.
    m_pMemory->SetWindowOrg(clipBox.left, clipBox.top);
    m_pDc = m_pMemory.get();
}

CMemDC::~CMemDC()
{
    if (m_bMemDC)
        m_target.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), *m_pMemory, m_rect.left, m_rect.top,
                        SRCCOPY);
}
