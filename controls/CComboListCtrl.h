#pragma once
// The drop-down list of a CListCombo: a pop-up list over the combo box's own
// items that selects the row under the mouse, shows the selected row's full
// text as a tooltip and writes the choice back into the combo box when it
// closes.

#include <QListView>

class CListCombo;

class CComboListCtrl : public QListView {
    Q_OBJECT
public:
    static constexpr int kExtraHeight = 4;   // the list is this much higher than its rows

    // The list's height and column width for count rows of rowHeight in at
    // most available pixels: whole rows only, the column narrowed beside a
    // scroll bar when not every row fits; no rows keep the available height.
    struct Fit {
        int height = 0;        // of the rows
        bool scrolls = false;
        int columnWidth = 0;
    };
    static Fit FitRows(int count, int rowHeight, int available, int width, int scrollBarWidth);

    explicit CComboListCtrl(CListCombo* combo);

    // Shows the list at the top-left of rect (screen coordinates), rect's
    // width wide and at most its height high, on the combo box's selection.
    void ShowAt(const QRect& rect);

    int m_nSel = -1;             // the row written back into the combo box
    CListCombo* m_pCombo;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
