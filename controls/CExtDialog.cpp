/*
 * Turns the window events of a frameless dialog into frame state, painting and window commands.
 * The handlers that hit-test or draw first call SyncFrame, which copies the window's style, size
 * and maximised state into the one shared m_frame. A left press goes to a caption button, a system
 * move or a system resize; the release asks the frame for a Command, which RunCommand carries out.
 * Hover and pressed state live in the frame between events, and the dialog repaints when they may
 * have changed.
 */
#include "controls/CExtDialog.h"

#include "controls/Palette.h"
#include "platform/Dc.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

CExtDialog::CExtDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setContentsMargins(CDialogFrame::kLeftEdge, CDialogFrame::kCaptionHeight, CDialogFrame::kRightEdge,
                       CDialogFrame::kBottomEdge);
    // Static texts, edits and the face of the dialog show on white.
    QPalette white = palette();
    white.setColor(QPalette::Window, ToQColor(Palette::kFace));
    white.setColor(QPalette::Base, ToQColor(Palette::kFace));
    setPalette(white);
    setFont(Palette::ControlFont());
    // Without tracking, moves arrive only while a button is held, and both the hover state and the
    // sizing cursors depend on moves with no button down.
    setMouseTracking(true);
}

CExtDialog::~CExtDialog() = default;

// Refreshes the frame at the moment of use, so a change of window flags needs no notification.
// m_frame is mutable to let the const getters do this too. The returned reference is to the shared
// frame, not a snapshot.
CDialogFrame& CExtDialog::SyncFrame() const
{
    const Qt::WindowFlags flags = windowFlags();
    // Qt's own rule: without CustomizeWindowHint a dialog has its title bar.
    const bool caption = !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowTitleHint);
    // With the constructor's flags alone this gives a caption and neither a maximise nor a
    // minimise button.
    m_frame.SetStyle(caption, flags.testFlag(Qt::WindowMaximizeButtonHint),
                     flags.testFlag(Qt::WindowMinimizeButtonHint));
    m_frame.SetSize(width(), height());
    m_frame.SetMaximized(isMaximized());
    return m_frame;
}

const CDialogFrame& CExtDialog::Frame() const
{
    return SyncFrame();
}

CRect CExtDialog::ClientRect() const
{
    return SyncFrame().ClientRect();
}

CRect CExtDialog::GetCaptionButtonRect(int button, bool bScreen) const
{
    CRect r = SyncFrame().GetCaptionButtonRect(button);
    // An empty rectangle is returned unmoved. Otherwise, with the dialog at (300,200) on the
    // screen, a button at (10,5) is reported at (310,205).
    if (bScreen && !r.IsRectEmpty()) {
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        r.OffsetRect(origin.x(), origin.y());
    }
    return r;
}

bool CExtDialog::event(QEvent* event)
{
    // The caption text is drawn by the dialog itself.
    if (event->type() == QEvent::WindowTitleChange)
        update();
    return QDialog::event(event);
}

void CExtDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    dc.FillSolidRect(ClientRect(), Palette::kFace);
    SyncFrame().Draw(dc, windowTitle());
}

void CExtDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A mask keeps the shape it was built with, so it is rebuilt at each resize; an old one would
    // clip a dialog that has grown.
    setMask(CDialogFrame::WindowRegion(width(), height()));
}

void CExtDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A repaint is enough here: paintEvent syncs the frame and so picks up the new maximised
    // state.
    if (event->type() == QEvent::WindowStateChange)
        update();
}

void CExtDialog::UpdateCursor(int hit)
{
    switch (hit) {
    case CDialogFrame::HTLEFT:
    case CDialogFrame::HTRIGHT:
        setCursor(Qt::SizeHorCursor);
        break;
    case CDialogFrame::HTTOP:
    case CDialogFrame::HTBOTTOM:
        setCursor(Qt::SizeVerCursor);
        break;
    case CDialogFrame::HTTOPLEFT:
    case CDialogFrame::HTBOTTOMRIGHT:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case CDialogFrame::HTTOPRIGHT:
    case CDialogFrame::HTBOTTOMLEFT:
        setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        // Needed when the pointer moves from an edge to the inside, or the sizing cursor would
        // stay.
        unsetCursor();
        break;
    }
}

void CExtDialog::mouseMoveEvent(QMouseEvent* event)
{
    CDialogFrame& frame = SyncFrame();
    const QPoint p = event->position().toPoint();
    const int hit = frame.HitTest(CPoint(p.x(), p.y()));
    // While a button is held, the cursor and the hot button stay as they were.
    if (event->buttons() == Qt::NoButton) {
        UpdateCursor(hit);
        if (frame.OnMouseMove(hit))
            update();
    }
    QDialog::mouseMoveEvent(event);
}

void CExtDialog::leaveEvent(QEvent* event)
{
    // The pointer can leave straight from a caption button with no further move event, so the
    // hover state is cleared here.
    if (SyncFrame().OnMouseLeave())
        update();
    QDialog::leaveEvent(event);
}

// Translates a hit code into window edges and lets the window system do the resizing. The result
// tells whether the code was an edge or corner, not whether resizing began: it is true even when
// there is no native window yet.
bool CExtDialog::StartSizing(int hit)
{
    Qt::Edges edges;
    switch (hit) {
    case CDialogFrame::HTLEFT: edges = Qt::LeftEdge; break;
    case CDialogFrame::HTRIGHT: edges = Qt::RightEdge; break;
    case CDialogFrame::HTTOP: edges = Qt::TopEdge; break;
    case CDialogFrame::HTBOTTOM: edges = Qt::BottomEdge; break;
    case CDialogFrame::HTTOPLEFT: edges = Qt::TopEdge | Qt::LeftEdge; break;
    case CDialogFrame::HTTOPRIGHT: edges = Qt::TopEdge | Qt::RightEdge; break;
    case CDialogFrame::HTBOTTOMLEFT: edges = Qt::BottomEdge | Qt::LeftEdge; break;
    case CDialogFrame::HTBOTTOMRIGHT: edges = Qt::BottomEdge | Qt::RightEdge; break;
    default: return false;
    }
    if (QWindow* w = windowHandle())
        w->startSystemResize(edges);
    return true;
}

// Offers a left press to the caption buttons first, then to dragging, then to sizing. What none of
// them takes goes on to QDialog.
void CExtDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    CDialogFrame& frame = SyncFrame();
    const QPoint p = event->position().toPoint();
    const int hit = frame.HitTest(CPoint(p.x(), p.y()));
    if (frame.OnPress(hit)) {
        update();
        return;
    }
    if (hit == CDialogFrame::HTCAPTION) {
        // A maximised dialog cannot be dragged.
        if (!isMaximized()) {
            if (QWindow* w = windowHandle())
                w->startSystemMove();
        }
        // Outside the maximised test on purpose: a press on a maximised dialog's caption is
        // consumed as well.
        return;
    }
    if (!StartSizing(hit))
        QDialog::mousePressEvent(event);
}

void CExtDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    CDialogFrame& frame = SyncFrame();
    const QPoint p = event->position().toPoint();
    const int hit = frame.HitTest(CPoint(p.x(), p.y()));
    // Read before OnRelease has a chance to change either value, so a button that was drawn hot or
    // pressed gets its repaint.
    const bool hadButton = frame.PressedButton() != CDialogFrame::kNoButton || frame.HotButton() != CDialogFrame::kNoButton;
    const CDialogFrame::Command command = frame.OnRelease(hit);
    if (hadButton)
        update();
    if (command == CDialogFrame::Command::None)
        QDialog::mouseReleaseEvent(event);
    else
        RunCommand(command);
}

void CExtDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    // As on a system caption: a double click on a maximisable dialog's caption
    // maximises or restores it.
    CDialogFrame& frame = SyncFrame();
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && frame.HasMaximizeBox()
        && frame.HitTest(CPoint(p.x(), p.y())) == CDialogFrame::HTCAPTION) {
        RunCommand(isMaximized() ? CDialogFrame::Command::Restore : CDialogFrame::Command::Maximize);
        return;
    }
    // Qt delivers the second press of a quick pair as a double click. Passing it on keeps caption
    // buttons and edges responsive to rapid clicking.
    mousePressEvent(event);
}

void CExtDialog::RunCommand(CDialogFrame::Command command)
{
    switch (command) {
    case CDialogFrame::Command::Close:
        // This passes through the dialog's close event, so a derived class can still refuse it.
        close();
        break;
    case CDialogFrame::Command::Maximize:
        showMaximized();
        break;
    case CDialogFrame::Command::Restore:
        showNormal();
        break;
    case CDialogFrame::Command::Minimize:
        showMinimized();
        break;
    case CDialogFrame::Command::None:
        break;
    }
}

std::unique_ptr<QMenu> CExtDialog::CreateCaptionMenu()
{
    // The menu has both a Qt parent and a unique_ptr owner. Destroying it through the pointer also
    // detaches it from the dialog, which is sound only while the dialog is alive, so the caller
    // must release it first.
    auto menu = std::make_unique<QMenu>(this);
    QAction* move = menu->addAction(QStringLiteral("移动(&M)"), this, &CExtDialog::OnCaptionMove);
    move->setData(ID_CAPTION_MOVE);
    // The state is taken once, at creation, which is why contextMenuEvent builds a fresh menu for
    // each request.
    move->setEnabled(!isMaximized());
    QAction* close = menu->addAction(QStringLiteral("关闭(&C)"), this, &CExtDialog::OnCaptionClose);
    close->setData(ID_CAPTION_CLOSE);
    return menu;
}

void CExtDialog::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint p = event->pos();
    if (!SyncFrame().IsCaptionMenuPoint(CPoint(p.x(), p.y()))) {
        event->ignore();
        return;
    }
    std::unique_ptr<QMenu> menu = CreateCaptionMenu();
    // exec blocks until the menu closes, so the local owner keeps it alive for as long as it is
    // shown.
    menu->exec(event->globalPos());
}

// Checks the maximised state itself because it can be called directly, without the menu's disabled
// entry in the way.
void CExtDialog::OnCaptionMove()
{
    // The window system moves the window; nothing while maximised.
    if (isMaximized())
        return;
    if (QWindow* w = windowHandle())
        w->startSystemMove();
}

void CExtDialog::OnCaptionClose()
{
    close();
}
