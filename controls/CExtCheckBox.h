#pragma once
// A check box drawn from "checkbox.bmp": eight 13 x 13 images side by side,
// unchecked and checked for normal, hot, pressed and disabled, copied opaque.
// The class keeps the check state; a click or the space bar toggles it before
// the clicked() signal goes out.

#include "controls/CExtButton.h"

class CExtCheckBox : public CExtButton {
    Q_OBJECT

public:
    explicit CExtCheckBox(QWidget* parent = nullptr);
    explicit CExtCheckBox(const QString& text, QWidget* parent = nullptr);

    // The check state: 0 unchecked, non-zero checked.
    int GetCheck() const { return m_nCheck; }
    // Stores the state and redraws.
    void SetCheck(int check);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    CExtCheckBox(const QString& text, QWidget* parent, const QString& skinFile, bool transparentDraw, bool vertical,
                 int origType);

    CPoint GetStateImageOffset(int stripWidth, int stripHeight, int state) const override;
    void DrawCaption(Dc& dc, const CRect& rect, int state) override;
    void DrawCheckBox(Dc& dc, const CRect& rect, const QImage& box) override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    // The caption's left edge: one image of the strip and a gap.
    int CaptionLeft() const;
    // True for a release of the left button inside the control while it has the focus.
    bool IsClickRelease(const QMouseEvent* event) const;
    static bool IsSpaceRelease(const QKeyEvent* event);
    void Toggle();
};
