#pragma once
// A group box drawn as a rounded frame in the frame colour with a blue
// caption on white that hides the frame line behind it. The interior is
// left to the dialog's own background and to the controls in it: changing
// the caption repaints only the frame band (14 pixels at the top, 3 at the
// sides and the bottom). A layout set on the box places its controls inside
// that band.

#include "platform/Geometry.h"

#include <QRegion>
#include <QWidget>

class Dc;

class CExtGroupBox : public QWidget {
    Q_OBJECT

public:
    static constexpr COLORREF kCaptionBack = RGB(255, 255, 255);
    static constexpr COLORREF kCaptionText = RGB(0, 71, 213);
    static constexpr int kCornerEllipse = 10;
    static constexpr CPoint kCaptionOrigin{12, 1};
    // The frame's rounded rectangle: the client rectangle less these.
    static constexpr CRect kFrameInset{1, 7, 1, 1};
    // The band a caption change repaints: the client rectangle less the
    // interior, which is the client rectangle less these.
    static constexpr CRect kBandInset{3, 14, 3, 3};
    static constexpr int kFrameStyleRounded = 1;

    explicit CExtGroupBox(QWidget* parent = nullptr);
    explicit CExtGroupBox(const QString& text, QWidget* parent = nullptr);
    ~CExtGroupBox() override;

    QString Text() const { return m_strText; }
    // Sets the caption and repaints the frame band at once; a null text
    // changes nothing.
    void SetText(const QString& text);

    // The frame band of the client area (what SetText repaints).
    QRegion FrameBand() const;

    void DrawGroupFrame(Dc& dc, const CRect& client) const;
    // The caption: one blank, the text and one blank, opaque.
    void DrawGroupCaption(Dc& dc, const CRect& client) const;

    COLORREF m_crTextBk = kCaptionBack;
    COLORREF m_crText = kCaptionText;
    COLORREF m_crFrame;
    int m_nFrameStyle = kFrameStyleRounded;   // any other value: no frame
    bool m_bCaptionAtEdge = false;            // caption at the client's corner instead of (12, 1)

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strText;
};
