#pragma once
// The program's toolbars, drawn here: buttons in blue tones (hot, pressed and
// checked), a hot image raised over a grey shadow, grey silhouettes of
// disabled images, 9-point "宋体" button texts and drop-down arrows, on the
// toolbar background "Skins/toolbarBk.bmp", with white and blue edges. A
// toolbar that can be moved (docked in a main window) has the dotted grip in
// the strip at its left, where the cursor is the size-all cursor.

#include "platform/Geometry.h"

#include <QImage>
#include <QToolBar>

class Dc;
class QToolButton;

class CExtToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kEdge = 2;            // the white and 3-D bands around the buttons
    static constexpr int kBackgroundTile = 10;

    // What the drawing of one button depends on; rect is the button's own.
    struct ButtonDraw {
        CRect rect;
        bool selected = false;   // pressed
        bool hot = false;
        bool checked = false;
        bool disabled = false;
        bool dropDown = false;   // a separate drop-down arrow part
        bool list = false;       // text beside the image
        QImage image;
        QString text;            // empty when the button shows none
    };
    enum class ImageState { Normal, Pressed, Hot, Disabled };
    enum class ArrowFrame { None, Hot, Pressed };

    explicit CExtToolBar(QWidget* parent = nullptr);
    explicit CExtToolBar(const QString& title, QWidget* parent = nullptr);

    // The whole button, as the toolbar's custom drawing does it.
    void DrawButton(Dc& dc, const ButtonDraw& button) const;
    void DrawButtonImage(Dc& dc, const ButtonDraw& button, ImageState state) const;
    void DrawButtonText(Dc& dc, const ButtonDraw& button) const;
    void DrawDropArrow(Dc& dc, const ButtonDraw& button, ArrowFrame frame) const;
    // A separator: a blue and a white line down the middle, 2 pixels short at both ends.
    static void DrawSeparator(Dc& dc, const CRect& rect);
    // The background picture copied every 10 pixels across the client area.
    static void EraseBackground(Dc& dc, const CRect& client, const QImage& background);
    // The bands and the grip around the client area; window is the whole toolbar.
    static void NcPaint(Dc& dc, const CRect& window, const CRect& client, const QImage& background);

    // The buttons' area and the grip strip left of it (empty when the toolbar
    // cannot be moved), in toolbar coordinates.
    CRect ClientRect() const;
    CRect GripperStrip() const;
    // How a button of this toolbar is drawn now.
    ButtonDraw StateOf(const QToolButton& button) const;

    bool m_bHotShadow = true;
    COLORREF m_crHotFrame = RGB(178, 206, 230);
    COLORREF m_crHotFill = RGB(229, 243, 255);
    COLORREF m_crPressedFill = RGB(205, 226, 245);
    COLORREF m_crText = RGB(7, 57, 130);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Init();
    void TakeOverChildren();

    QImage m_background;
};
