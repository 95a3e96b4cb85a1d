#pragma once
// A push button drawn from the skin strip "button.bmp": four state images
// stacked top to bottom (normal, hot, pressed, disabled), each drawn as its
// left 10 pixels, a tiled middle and its right 10 pixels, with RGB(255,0,255)
// transparent. A double click counts as a second click. Check boxes and radio
// buttons derive from it and draw from their own strips.

#include "platform/Geometry.h"

#include <QImage>
#include <QPushButton>

class Dc;

class CExtButton : public QPushButton {
    Q_OBJECT

public:
    // Drawing states.
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHot = 1;
    static constexpr int kStatePressed = 16;
    static constexpr int kStateDisabled = 256;

    // Button kinds, with the window system's type codes.
    static constexpr int BS_PUSHBUTTON = 0;
    static constexpr int BS_DEFPUSHBUTTON = 1;
    static constexpr int BS_CHECKBOX = 2;
    static constexpr int BS_AUTOCHECKBOX = 3;
    static constexpr int BS_RADIOBUTTON = 4;
    static constexpr int BS_AUTORADIOBUTTON = 9;

    // The box of check boxes and radio buttons.
    static constexpr int kCheckBoxSize = 13;

    explicit CExtButton(QWidget* parent = nullptr);
    explicit CExtButton(const QString& text, QWidget* parent = nullptr);
    ~CExtButton() override;

    // The state the button is drawn in now.
    int GetDrawState() const;
    const QImage& Skin() const { return m_hSkin; }
    // The button kind it was made as.
    int OrigType() const { return m_nOrigType; }
    bool IsCheckOrRadio() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    CExtButton(const QString& text, QWidget* parent, const QString& skinFile, int states, bool transparentDraw,
               bool vertical, int origType);

    // Source position of the state image in the strip.
    virtual CPoint GetStateImageOffset(int stripWidth, int stripHeight, int state) const;
    virtual void DrawFace(Dc& dc, const CRect& rect, int state);
    virtual void DrawCaption(Dc& dc, const CRect& rect, int state);
    // The 13 x 13 box of check boxes and radio buttons; nothing here.
    virtual void DrawCheckBox(Dc& dc, const CRect& rect, const QImage& box);

    // One state image's size.
    CSize StateImageSize() const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    QImage m_hSkin;
    int m_nStates;
    bool m_bTransparentDraw;
    bool m_bVertical;
    int m_nOrigType;
    int m_nCheck = 0;
    COLORREF m_crText;
    bool m_bMouseOver = false;
    bool m_bLButtonDown = false;

private:
    // The strip with its key colour made transparent in the shape of its
    // first state image; made at the first drawing.
    const QImage& DrawableStrip();

    QImage m_keyedStrip;
};

class QBoxLayout;

// The dialogs' closing row: "确定" and "取消" at the right end of a row
// added to layout, made as children of dialog.
struct OkCancelButtons {
    CExtButton* ok;
    CExtButton* cancel;
};
OkCancelButtons AddOkCancelRow(QBoxLayout* layout, QWidget* dialog);
