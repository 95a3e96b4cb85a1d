#pragma once
// The dock bar of a side of the main window: a very light strip holding the
// docked bars edge to edge from its origin, in rows; a bar that would start
// beyond the available width begins a new row at x 0.

#include "platform/Geometry.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class CExtDockBar : public QWidget {
    Q_OBJECT
public:
    static constexpr COLORREF kBackground = RGB(250, 253, 255);

    // One place of the dock bar: a bar, or a row break when bar is null.
    struct Slot {
        QPointer<QWidget> bar;
        bool visible = true;
        CSize size;       // the bar's own size when docked
        CRect current;    // where the bar is now
        CRect placed;     // where the layout puts it
    };

    // horizontal: a top or bottom dock bar; otherwise left or right.
    explicit CExtDockBar(QWidget* parent = nullptr, bool horizontal = true);

    // Docks a bar at the end of the last row, or in a new row.
    void DockControlBar(QWidget* bar, bool newRow = false);
    bool IsHorizontal() const { return m_bHorz; }

    // Lays the docked bars out in the available size and returns the dock
    // bar's size; stretch makes it as long as it may be along its side.
    CSize CalcFixedLayout(bool stretch, bool horizontal);

    // The layout without a window: places every visible bar of slots (row
    // breaks are null bars; a break is inserted before a bar that wraps) and
    // returns the size the rows take.
    static CSize LayoutSlots(std::vector<Slot>& slots, CSize available, bool horizontal, bool stretch);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_bHorz; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<Slot> CurrentSlots() const;
    CSize Available() const;

    bool m_bHorz;
    std::vector<Slot> m_arrBars;   // ends with a row break
};
