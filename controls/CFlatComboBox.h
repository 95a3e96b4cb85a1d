#pragma once
// A combo box drawn flat: its 3-D frames are covered with the button face
// colour and its drop button is flattened. While the mouse is over it the
// drop button is raised, and pressed while the left button is down. One
// highlight flag is shared by every flat combo box, so only one of them
// shows a raised button at a time.

#include "platform/Geometry.h"

#include <QComboBox>
#include <QTimer>

class Dc;

class CFlatComboBox : public QComboBox {
    Q_OBJECT

public:
    // Drawing kinds of DrawFlatFrame.
    static constexpr int kFlat = 1;
    static constexpr int kRaised = 2;
    static constexpr int kPressed = 4;
    static constexpr int kHoverPeriodMs = 10;

    explicit CFlatComboBox(QWidget* parent = nullptr);
    ~CFlatComboBox() override;

    // Over the client rectangle: a 3-D frame in topLeft and bottomRight, a
    // frame in the button face (highlight when disabled), then the drop
    // button (the rightmost thumbWidth inside) framed twice in the button
    // face and, when enabled, drawn by kind.
    static void DrawFlatFrame(Dc& dc, const CRect& client, bool enabled, int thumbWidth, int kind,
                              COLORREF topLeft, COLORREF bottomRight);

    // The hover step: what the polling timer does with the cursor at a
    // global position.
    void OnHoverTimer(const QPoint& globalCursor);
    // The kind the control draws now.
    int CurrentKind() const { return m_nKind; }
    bool IsLButtonDown() const { return m_bLButtonDown; }
    bool IsHoverTimerActive() const { return m_timer.isActive(); }
    // The width of the drop button being flattened.
    int ThumbWidth() const;

    static bool IsAnyHot() { return s_bHot; }

    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetLook(int kind, COLORREF topLeft, COLORREF bottomRight);

    bool m_bLButtonDown = false;
    int m_nKind = kFlat;
    COLORREF m_crTopLeft;
    COLORREF m_crBottomRight;
    QTimer m_timer;

    static bool s_bHot;
};
