#pragma once
// The rules of the colour popup without a window: the forty colours, the
// layout of the default box, the cells and the custom box, the cell under a
// point, keyboard navigation and the colour a hot cell stands for.
//
// Indexes: 0 to 39 the cells (row by row, eight to a row), kDefaultBox the
// "缺省" box, kCustomBox the "自定义" box, kNoCell none.

#include "platform/Geometry.h"

#include <QString>

#include <array>

class CColorPopupModel {
public:
    static constexpr int kCellCount = 40;
    static constexpr int kColumns = 8;
    static constexpr int kRows = (kCellCount + kColumns - 1) / kColumns;
    static constexpr int kDefaultBox = -3;
    static constexpr int kCustomBox = -2;
    static constexpr int kNoCell = -1;
    // The colour value that stands for "the default colour".
    static constexpr COLORREF kDefaultColor = 0xFF000000;

    struct ColorEntry {
        COLORREF color;
        const char* name;   // the cell's tooltip
    };
    static const std::array<ColorEntry, kCellCount>& Colors();

    enum class Key { Up, Down, Left, Right };

    // The popup's pieces in its own coordinates, and its place on the screen.
    struct Layout {
        int cell = 0;
        int margin = 0;
        CRect window;        // screen coordinates
        CRect defaultBox;    // empty when absent
        CRect customBox;     // empty when absent
        bool hasDefaultBox = false;
        CRect CellRect(int index) const;
    };

    CColorPopupModel(bool hasDefaultBox, bool hasCustomBox, COLORREF initialColor);

    bool HasDefaultBox() const { return m_hasDefault; }
    bool HasCustomBox() const { return m_hasCustom; }

    int GetIndex(int row, int column) const;
    int GetRow(int index) const;
    int GetColumn(int index) const;
    // The index the popup opens with chosen for a colour.
    int FindChosenIndex(COLORREF color) const;

    // Lays the popup out with its top-left corner at "at" (screen), text boxes
    // of textSize (the larger text's width and height), and keeps it on screen;
    // a popup that would pass the screen's bottom opens above buttonTop.
    Layout ComputeLayout(const CPoint& at, const CSize& textSize, const CRect& screen, int buttonHeight, int cell,
                         int margin) const;
    // The index under a point of the popup's client area, kNoCell for none.
    int HitTest(const Layout& layout, const CPoint& point) const;

    // The hot index a key leads to from the present one.
    int Navigate(Key key) const;

    // Makes index hot (an index past the cells counts as the custom box) and
    // returns the colour to report for it: the cell's colour, kDefaultColor
    // for the default box, the initial colour for the custom box. The current
    // colour follows the cells and the default box.
    COLORREF ChangeSelection(int index);

    int Hot() const { return m_hot; }
    int Chosen() const { return m_chosen; }
    COLORREF Initial() const { return m_initial; }
    COLORREF Current() const { return m_current; }
    void SetCurrent(COLORREF color) { m_current = color; }

private:
    int LastRow() const { return GetRow(kCellCount - 1); }
    int LastColumn() const { return GetColumn(kCellCount - 1); }

    bool m_hasDefault;
    bool m_hasCustom;
    COLORREF m_initial;
    COLORREF m_current;
    int m_hot = kNoCell;
    int m_chosen = kNoCell;
};
