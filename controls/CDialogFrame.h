#pragma once
// The drawn caption and frame of a skinned dialog, without a window: its
// geometry, hit testing, the hover and press states of the caption buttons
// and the drawing of every piece. CExtDialog is a thin widget over it.

#include "platform/Geometry.h"

#include <QImage>
#include <QRegion>
#include <QString>

class Dc;

class CDialogFrame {
public:
    // Frame metrics around the client area, in pixels.
    static constexpr int kCaptionHeight = 30;
    static constexpr int kLeftEdge = 3;
    static constexpr int kRightEdge = 4;
    static constexpr int kBottomEdge = 3;

    // Caption buttons and their pictures' states.
    enum Button { kNoButton = -1, kMinimizeButton = 0, kMaximizeButton = 1, kCloseButton = 2 };
    enum ButtonState { kNormal = 0, kHot = 1, kPressed = 2 };

    // Hit-test codes, with the window system's values.
    enum HitCode {
        HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3, HTMINBUTTON = 8, HTMAXBUTTON = 9,
        HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15,
        HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18
    };

    // What a release on the frame asks of the window.
    enum class Command { None, Close, Maximize, Restore, Minimize };

    // The frame pictures of the Skins folder; a null image is a missing file.
    struct FramePictures {
        QImage dialogTL, frameTM, frameTR, frameL, frameR, frameB;
        QImage closeBtn, maxBtn, minBtn, restoreBtn;
        static FramePictures Load();
    };

    explicit CDialogFrame(FramePictures pictures = FramePictures::Load());

    // Window style: a caption band, a maximise/restore button (which also makes
    // the frame a sizing frame) and a minimise button.
    void SetStyle(bool caption, bool maximizeBox, bool minimizeBox);
    void SetSize(int width, int height);
    void SetMaximized(bool maximized) { m_maximized = maximized; }
    bool HasCaption() const { return m_caption; }
    bool HasMaximizeBox() const { return m_maximizeBox; }
    bool HasMinimizeBox() const { return m_minimizeBox; }
    bool IsMaximized() const { return m_maximized; }
    const FramePictures& Pictures() const { return m_skins; }

    // The client area in window coordinates.
    CRect ClientRect() const;
    // A caption button's rectangle in window coordinates; empty for an unknown
    // button or one whose picture is missing.
    CRect GetCaptionButtonRect(int button) const;
    // Source rectangle of a state image in a caption button picture.
    static CRect ButtonSourceRect(const QImage& picture, int state);
    int HitTest(const CPoint& point) const;
    // The caption area where the right button opens the caption menu.
    bool IsCaptionMenuPoint(const CPoint& point) const;

    // Mouse over the frame with the given hit code; true when a button changed state.
    bool OnMouseMove(int hit);
    bool OnMouseLeave();
    // A press: true when it went to a caption button (the window's own drag
    // or sizing does not start then).
    bool OnPress(int hit);
    Command OnRelease(int hit);
    int HotButton() const { return m_hotButton; }
    int PressedButton() const { return m_pressedButton; }
    int ButtonStateOf(int button) const;

    // Draws the caption band, the edges, the caption buttons and the caption text.
    void Draw(Dc& dc, const QString& caption) const;
    void DrawCaptionBand(Dc& dc) const;
    void DrawFrameEdges(Dc& dc) const;
    void DrawCaptionButton(Dc& dc, int button, int state) const;
    void DrawCaptionText(Dc& dc, const QString& caption) const;

    // The window shape: a rounded rectangle reaching below the window, so that
    // only the top corners are round.
    static QRegion WindowRegion(int width, int height);

private:
    const QImage& ButtonPicture(int button) const;
    static int ButtonOfHit(int hit);

    FramePictures m_skins;
    bool m_caption = true;
    bool m_maximizeBox = false;
    bool m_minimizeBox = false;
    bool m_maximized = false;
    int m_width = 0;
    int m_height = 0;
    int m_hotButton = kNoButton;
    int m_pressedButton = kNoButton;
};
