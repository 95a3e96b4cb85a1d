#pragma once
// A push button drawn here: optional icons (one while hot or pressed, one
// otherwise), a flat look with a border only while the mouse is over it,
// separate colours for the idle and the hot state, and a tooltip. It draws
// off screen (CMemDC) to avoid flicker.

#include "platform/Geometry.h"

#include <QIcon>
#include <QPushButton>

class Dc;

class CHoverButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kIconGap = 3;

    explicit CHoverButton(QWidget* parent = nullptr);
    explicit CHoverButton(const QString& text, QWidget* parent = nullptr);

    // in: shown while hot or pressed; out: otherwise (in when null). The size
    // is the icons' width and height (0 to 255).
    void SetIcon(const QIcon& in, const QIcon& out, int cx, int cy);
    void SetFlat(bool flat);
    void SetInactiveBgColor(COLORREF colour, bool repaint = true);
    void SetActiveBgColor(COLORREF colour, bool repaint = true);
    void SetInactiveFgColor(COLORREF colour, bool repaint = true);
    void SetActiveFgColor(COLORREF colour, bool repaint = true);
    void SetDefaultInactiveBgColor(bool repaint = true);
    void SetDefaultActiveBgColor(bool repaint = true);
    void SetDefaultInactiveFgColor(bool repaint = true);
    void SetDefaultActiveFgColor(bool repaint = true);
    COLORREF GetInactiveBgColor() const { return m_crInactiveBg; }
    COLORREF GetActiveBgColor() const { return m_crActiveBg; }
    COLORREF GetInactiveFgColor() const { return m_crInactiveFg; }
    COLORREF GetActiveFgColor() const { return m_crActiveFg; }
    // Sets the tooltip's text (a null text changes nothing) and whether it shows.
    void SetTooltipText(const QString& text, bool activate = true);
    QString TooltipText() const { return m_strTooltip; }
    bool IsTooltipActive() const { return m_bTooltipActive; }

    bool IsHot() const { return m_bMouseOver; }

    // What the drawing depends on.
    struct ItemDraw {
        CRect rect;
        bool hot = false;
        bool pressed = false;
        bool focused = false;
        bool disabled = false;
        QString text;
        COLORREF background = RGB(255, 255, 255);   // of the target behind the button
    };
    void DrawItem(Dc& dc, const ItemDraw& item) const;
    ItemDraw CurrentState() const;

    int m_nIconAlign = 0;        // 0 icon left of the text, 1 above it
    bool m_bShowText = true;
    bool m_bDrawBorder = true;
    bool m_bFlatFocus = false;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Init();
    void SetHot(bool hot);
    void DrawIcon(Dc& dc, const CRect& area, const ItemDraw& item, bool hasText) const;

    bool m_bFlat = true;
    bool m_bMouseOver = false;
    QIcon m_hIconIn;
    QIcon m_hIconOut;
    int m_cxIcon = 0;
    int m_cyIcon = 0;
    COLORREF m_crInactiveBg;
    COLORREF m_crInactiveFg;
    COLORREF m_crActiveBg;
    COLORREF m_crActiveFg;
    QString m_strTooltip;
    bool m_bTooltipActive = false;
};
