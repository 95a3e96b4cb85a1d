#pragma once
// An edit box 21 pixels high with a thin frame: an outer ring in the frame
// colour and a white ring inside it, around the text area. A disabled edit
// shows a grey face with its text in grey (a password as one '*' per
// character). The money edit derives from it.

#include "platform/Geometry.h"

#include <QLineEdit>

class Dc;

class CExtEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kHeight = 21;
    static constexpr int kFrameWidth = 2;   // the frame band around the text area
    static constexpr COLORREF kHoverBand = RGB(192, 192, 192);

    explicit CExtEdit(QWidget* parent = nullptr);
    ~CExtEdit() override;

    COLORREF FrameColor() const { return m_crFrame; }
    bool IsMouseOver() const { return m_bMouseOver; }

    // The frame band of a window rectangle (origin 0, 0). Normal: a ring in
    // frame, then a white ring. Hover-frame mode: the band grey with a
    // rectangle in frame inset by 2 (neither focus nor mouse), 1 (one of
    // them) or 0 (both).
    static void DrawEditFrame(Dc& dc, const CRect& window, COLORREF frame, bool hoverFrame, bool focused,
                              bool mouseOver);
    // The face of a disabled edit over its client rectangle (origin 0, 0):
    // grey, the text in grey from (1, 1), on one line.
    void DrawDisabledFace(Dc& dc, const CRect& client) const;
    // What a disabled edit shows: its text, or one '*' per character of a
    // password.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    bool m_bMouseOver = false;
    bool m_bHoverFrame = false;   // hover-frame mode; the program never switches it on
    COLORREF m_crFrame;
};
