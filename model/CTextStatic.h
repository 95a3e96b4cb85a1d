#pragma once
// A static text window that paints itself: its own font, background colour,
// alignment (DrawText flags plus a vertical alignment), optional border and
// spread text. The label part shows its text in one while a bill is filled in.

#include "platform/Dc.h"

#include <QString>
#include <QWidget>

// DrawText: break lines as a multi-line edit control does.
inline constexpr unsigned kDrawTextEditControl = 0x2000;

enum VerticalAlign : unsigned {
    kAlignTop = 0,
    kAlignMiddle = 1,
    kAlignBottom = 2,
};

class CTextStatic : public QWidget {
    Q_OBJECT
public:
    explicit CTextStatic(QWidget* parent = nullptr, int controlId = 0);

    void SetBkColor(COLORREF colour);
    void SetDrawFormat(unsigned format);
    // Values of 3 and above are ignored.
    void SetVerticalAlign(unsigned align);
    void SetWindowText(const QString& text);
    const QString& GetWindowText() const { return m_strText; }
    int GetDlgCtrlID() const { return m_nControlId; }

    // Paints the window's client area on dc: background, text, border.
    void Paint(Dc& dc);

    // Set by the owner, which then sets the text to repaint.
    LOGFONT m_lf;                         // heights in pixels
    std::int32_t m_bTransparent = 0;
    std::int32_t m_bSpread = 0;           // spread the text over the width
    std::int32_t m_bBorder = 0;

    unsigned GetVerticalAlign() const { return m_nVertAlign; }
    COLORREF GetBkColor() const { return m_crBk; }
    unsigned GetDrawFormat() const { return m_nFormat; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBackgroundAndText(Dc& dc, const CRect& client);
    void PaintBorder(Dc& dc, const CRect& client);

    int m_nControlId;
    QString m_strText;
    unsigned m_nVertAlign = kAlignMiddle;
    COLORREF m_crBk = RGB(255, 255, 255);
    unsigned m_nFormat = 0;
};
