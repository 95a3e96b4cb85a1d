/*
 * Draws a status bar from a list of panes. The setters change m_panes and ask for a repaint;
 * paintEvent gets a copy from PanesToShow, and Paint lays it out with LayoutPanes before drawing.
 * GetItemRect runs the same layout on a copy of its own, so the rect fields in m_panes stay unset
 * and positions follow the current size.
 */
#include "controls/CExtStatusBar.h"

#include "controls/SkinDrawing.h"
#include "controls/SystemLook.h"
#include "platform/Dc.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

using namespace SystemLook;

namespace {

constexpr int kPaneTop = 2;
constexpr int kPaneBorders = 3;          // a pane is its text width plus three edges
constexpr int kBarPadding = 6;           // bar height beyond the font's line
constexpr int kSeparatorWidth = 2;
constexpr int kGripRows = 3;
constexpr int kGripRight = 3;
constexpr int kGripBottom = 10;
constexpr int kGripStep = 4;
constexpr int kGripDot = 2;
constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

CExtStatusBar::CExtStatusBar(QWidget* parent) : QStatusBar(parent)
{
    // The grip is drawn here; the window system resizes the window from it.
    setSizeGripEnabled(false);
    SetIndicators(1);
    connect(this, &QStatusBar::messageChanged, this, [this] { update(); });
}

void CExtStatusBar::SetIndicators(int count)
{
    // Starts over: earlier texts, styles and widths are dropped, and a negative count gives no
    // panes.
    m_panes.assign(std::size_t(std::max(count, 0)), Pane{});
    if (!m_panes.empty())
        m_panes.front().style = SBPS_STRETCH;
    update();
}

void CExtStatusBar::SetPaneInfo(int index, unsigned style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    // The style is replaced whole, so pane 0 stops stretching unless SBPS_STRETCH is passed again.
    m_panes[std::size_t(index)].style = style;
    m_panes[std::size_t(index)].width = width;
    update();
}

void CExtStatusBar::SetPaneText(int index, const QString& text)
{
    if (index < 0 || index >= GetCount())
        return;
    m_panes[std::size_t(index)].text = text;
    update();
}

QString CExtStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[std::size_t(index)].text : QString();
}

bool CExtStatusBar::HasSizeGrip() const
{
    const QWidget* w = window();
    // Equal minimum and maximum sizes mean a window of fixed size, which gets no grip.
    return w != this && w->minimumSize() != w->maximumSize();
}

bool CExtStatusBar::IsMaximized() const { return window()->isMaximized(); }

CSize CExtStatusBar::CalcFixedLayout() const
{
    return CSize(width(), fontMetrics().height() + kBarPadding + kExtraHeight);
}

QSize CExtStatusBar::sizeHint() const
{
    const CSize s = CalcFixedLayout();
    return QSize(s.cx, s.cy);
}

QSize CExtStatusBar::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void CExtStatusBar::LayoutPanes(std::vector<Pane>& panes, const CRect& client, bool sizeGrip)
{
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int gripWidth = sizeGrip ? edge + GetSystemMetrics(SM_CXSMICON) : 0;
    int fixed = 0;
    int stretching = 0;
    for (const Pane& pane : panes) {
        fixed += pane.width + kPaneBorders * edge;
        if (pane.style & SBPS_STRETCH)
            ++stretching;
    }
    // With edges of 2 and a grip of 18, a width of 400 and panes of text width 0 (stretching) and
    // 80 take 6 + 86 = 92 fixed pixels and leave 290 spare: the panes span 0 to 296 and 296 to
    // 382. In a bar too narrow for them, spare is 0.
    const int spare = std::max(0, client.Width() - gripWidth - fixed);
    int x = client.left;
    for (Pane& pane : panes) {
        int w = pane.width + kPaneBorders * edge;
        if ((pane.style & SBPS_STRETCH) && stretching > 0)
            w += spare / stretching;
        pane.rect = CRect(x, client.top + kPaneTop, x + w, client.bottom);
        x += w;
    }
    if (!panes.empty()) {
        Pane& last = panes.back();
        // A stretching last pane ends right at the grip and so takes up the pixels lost when spare
        // doesn't divide evenly.
        if (last.style & SBPS_STRETCH)
            last.rect.right = client.right - gripWidth;
        else
            last.rect.right = last.rect.left + last.width + kPaneBorders * edge;
    }
}

CRect CExtStatusBar::GetItemRect(int index) const
{
    std::vector<Pane> panes = m_panes;
    LayoutPanes(panes, CRect(0, 0, width(), height()), HasSizeGrip());
    return index >= 0 && index < int(panes.size()) ? panes[std::size_t(index)].rect : CRect();
}

void CExtStatusBar::Paint(Dc& dc, const CRect& client, std::vector<Pane> panes, bool sizeGrip, bool maximized)
{
    dc.FillSolidRect(client, kFace);
    // Gets sizeGrip rather than gripArea, so the room for the grip stays reserved in a maximised
    // window.
    LayoutPanes(panes, client, sizeGrip);
    const bool gripArea = sizeGrip && !maximized;
    const CRect grip(client.right - GetSystemMetrics(SM_CXVSCROLL), client.top, client.right, client.bottom);
    // The clip keeps text and separators off the grip. RestoreDC has to lift it before the dots
    // are drawn.
    const int saved = dc.SaveDC();
    if (gripArea)
        dc.IntersectClipRect(client.left, client.top, grip.left, client.bottom);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kInk);
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const CRect& r = panes[i].rect;
        if (!panes[i].text.isEmpty()) {
            const unsigned format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (i == 0 ? DT_LEFT : DT_CENTER);
            CRect text = r;
            if (i == 0)
                text.left += kTextIndent;
            dc.DrawText(panes[i].text, text, format);
        }
        // The separator lies just right of the pane, on the first two columns of the next one.
        dc.FillSolidRect(r.right, r.top, 1, r.Height() - 1, kInk);
        dc.FillSolidRect(r.right + 1, r.top, kSeparatorWidth - 1, r.Height() - 1, kWhite);
    }
    dc.RestoreDC(saved);
    if (!gripArea)
        return;
    // Three rows of 1, 2 and 3 dots, each a white square under a dark one.
    for (int row = 0; row < kGripRows; ++row) {
        const int y = grip.bottom - kGripBottom + row * kGripStep;
        for (int dot = 0; dot <= row; ++dot) {
            // The rows align at the right: with grip.right at 300, row 0 has its dot at x 297 and
            // row 2 at 289, 293 and 297.
            const int x = grip.right - kGripRight - row * kGripStep + dot * kGripStep;
            dc.FillSolidRect(x, y, kGripDot, kGripDot, kWhite);
            dc.FillSolidRect(x - 1, y - 1, kGripDot, kGripDot, kInk);
        }
    }
}

std::vector<CExtStatusBar::Pane> CExtStatusBar::PanesToShow() const
{
    // The message goes into a copy, so pane 0's own text returns when the message ends.
    std::vector<Pane> panes = m_panes;
    if (!panes.empty() && !currentMessage().isEmpty())
        panes.front().text = currentMessage();
    return panes;
}

void CExtStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    dc.SelectFont(Skins::LogFontOf(font()));
    Paint(dc, CRect(0, 0, width(), height()), PanesToShow(), HasSizeGrip(), IsMaximized());
}

void CExtStatusBar::mousePressEvent(QMouseEvent* event)
{
    // The press area is as wide as the strip Paint clips for the grip, but takes the full height
    // of the bar. windowHandle() is null until the window has a native one.
    const int gripLeft = width() - GetSystemMetrics(SM_CXVSCROLL);
    if (event->button() == Qt::LeftButton && HasSizeGrip() && !IsMaximized() && event->position().x() >= gripLeft
        && window()->windowHandle()) {
        window()->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        return;
    }
    QStatusBar::mousePressEvent(event);
}
