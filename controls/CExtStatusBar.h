#pragma once
// The main window's status bar in blue tones: panes of text with a two-pixel
// separator after each, and a dotted size grip at the bottom-right while the
// window is not maximised. Pane 0 shows the window's status messages (the
// menu prompts) when there is one.

#include "platform/Geometry.h"

#include <QStatusBar>

#include <vector>

class Dc;

// Pane styles (the Windows values).
inline constexpr unsigned SBPS_NORMAL = 0x0000;
inline constexpr unsigned SBPS_STRETCH = 0x08000000;

class CExtStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr COLORREF kFace = RGB(172, 204, 242);
    static constexpr COLORREF kInk = RGB(12, 59, 111);
    static constexpr int kExtraHeight = 3;
    static constexpr int kTextIndent = 3;

    struct Pane {
        QString text;
        unsigned style = SBPS_NORMAL;
        int width = 0;     // text width in pixels
        CRect rect;        // the pane's item rectangle
    };

    explicit CExtStatusBar(QWidget* parent = nullptr);

    // count panes, pane 0 stretching.
    void SetIndicators(int count);
    void SetPaneInfo(int index, unsigned style, int width);
    void SetPaneText(int index, const QString& text);
    QString GetPaneText(int index) const;
    int GetCount() const { return int(m_panes.size()); }
    // The pane's item rectangle in the bar.
    CRect GetItemRect(int index) const;
    // The bar's own height with 3 pixels added.
    CSize CalcFixedLayout() const;
    // A grip when the window can be resized.
    bool HasSizeGrip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Paints a bar of client size with its panes (the item rectangles set).
    static void Paint(Dc& dc, const CRect& client, std::vector<Pane> panes, bool sizeGrip, bool maximized);
    // Item rectangles of panes across a client rectangle.
    static void LayoutPanes(std::vector<Pane>& panes, const CRect& client, bool sizeGrip);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<Pane> PanesToShow() const;
    bool IsMaximized() const;

    std::vector<Pane> m_panes;
};
