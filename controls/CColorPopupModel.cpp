/*
 * Holds the palette's state and arithmetic apart from any window: the colour table, the placing of
 * cells and boxes, hit testing and key moves. Cells are numbered row by row, and the two optional
 * boxes have index values of their own that pass through the same functions. HitTest and Navigate
 * work out an index and change nothing; ChangeSelection then makes it hot and sets the current
 * colour. ComputeLayout must have filled a Layout before CellRect or HitTest can use it.
 */
#include "controls/CColorPopupModel.h"

#include <algorithm>

// An entry's position is its cell index, so reordering the table moves cells on screen: index 10,
// Dark yellow, sits in the third column of the second row.
const std::array<CColorPopupModel::ColorEntry, CColorPopupModel::kCellCount>& CColorPopupModel::Colors()
{
    static const std::array<ColorEntry, kCellCount> colors = {{
        {RGB(0, 0, 0), "Black"},
        {RGB(165, 42, 0), "Brown"},
        {RGB(0, 64, 64), "Dark Olive Green"},
        {RGB(0, 85, 0), "Dark Green"},
        {RGB(0, 0, 94), "Dark Teal"},
        {RGB(0, 0, 139), "Dark blue"},
        {RGB(75, 0, 130), "Indigo"},
        {RGB(40, 40, 40), "Dark grey"},
        {RGB(139, 0, 0), "Dark red"},
        {RGB(255, 104, 32), "Orange"},
        {RGB(139, 139, 0), "Dark yellow"},
        {RGB(0, 147, 0), "Green"},
        {RGB(56, 142, 142), "Teal"},
        {RGB(0, 0, 255), "Blue"},
        {RGB(123, 123, 192), "Blue-grey"},
        {RGB(102, 102, 102), "Grey - 40"},
        {RGB(255, 0, 0), "Red"},
        {RGB(255, 173, 91), "Light orange"},
        {RGB(50, 205, 50), "Lime"},
        {RGB(60, 179, 113), "Sea green"},
        {RGB(127, 255, 212), "Aqua"},
        {RGB(125, 158, 192), "Light blue"},
        {RGB(128, 0, 128), "Violet"},
        {RGB(127, 127, 127), "Grey - 50"},
        {RGB(255, 192, 203), "Pink"},
        {RGB(255, 215, 0), "Gold"},
        {RGB(255, 255, 0), "Yellow"},
        {RGB(0, 255, 0), "Bright green"},
        {RGB(64, 224, 208), "Turquoise"},
        {RGB(192, 255, 255), "Skyblue"},
        {RGB(72, 0, 72), "Plum"},
        {RGB(192, 192, 192), "Light grey"},
        {RGB(255, 228, 225), "Rose"},
        {RGB(210, 180, 140), "Tan"},
        {RGB(255, 255, 224), "Light yellow"},
        {RGB(152, 251, 152), "Pale green "},
        {RGB(175, 238, 238), "Pale turquoise"},
        {RGB(104, 131, 139), "Pale blue"},
        {RGB(230, 230, 250), "Lavender"},
        {RGB(255, 255, 255), "White"},
    }};
    return colors;
}

// The result is in window coordinates, with the rows pushed down when there is a default box. With
// cell 18, margin 2 and no default box, index 10 gives column 2 and row 1, so the corner is at
// 38,20.
CRect CColorPopupModel::Layout::CellRect(int index) const
{
    if (index < 0 || index >= kCellCount)
        return CRect();
    const int column = index % kColumns;
    const int row = index / kColumns;
    int top = row * cell + margin;
    if (hasDefaultBox)
        top += defaultBox.Height() + margin;
    return CRect(CPoint(column * cell + margin, top), CSize(cell, cell));
}

CColorPopupModel::CColorPopupModel(bool hasDefaultBox, bool hasCustomBox, COLORREF initialColor)
    : m_hasDefault(hasDefaultBox), m_hasCustom(hasCustomBox), m_initial(initialColor), m_current(initialColor)
{
    // Reads both box flags, so they must be set first.
    m_chosen = FindChosenIndex(initialColor);
}

int CColorPopupModel::GetIndex(int row, int column) const
{
    // A box is carried as its own value in row and column, and either one is enough to name it,
    // provided the model has that box.
    if ((row == kCustomBox || column == kCustomBox) && m_hasCustom)
        return kCustomBox;
    if ((row == kDefaultBox || column == kDefaultBox) && m_hasDefault)
        return kDefaultBox;
    if (row < 0 || column < 0 || row >= kRows || column >= kColumns)
        return kNoCell;
    const int index = row * kColumns + column;
    return index < kCellCount ? index : kNoCell;
}

// Together with GetColumn this reverses GetIndex: cell 10 gives row 1 and column 2, and a box the
// model has gives its own value for both.
int CColorPopupModel::GetRow(int index) const
{
    if ((index == kCustomBox && m_hasCustom) || (index == kDefaultBox && m_hasDefault))
        return index;
    if (index < 0 || index >= kCellCount)
        return kNoCell;
    return index / kColumns;
}

int CColorPopupModel::GetColumn(int index) const
{
    if ((index == kCustomBox && m_hasCustom) || (index == kDefaultBox && m_hasDefault))
        return index;
    if (index < 0 || index >= kCellCount)
        return kNoCell;
    return index % kColumns;
}

// The default colour goes to its box before the table is searched. A colour missing from the
// table, such as RGB(1, 2, 3), counts as custom, or as kNoCell without a custom box.
int CColorPopupModel::FindChosenIndex(COLORREF color) const
{
    if (color == kDefaultColor && m_hasDefault)
        return kDefaultBox;
    const auto& colors = Colors();
    const auto it = std::find_if(colors.begin(), colors.end(), [color](const ColorEntry& e) { return e.color == color; });
    if (it != colors.end())
        return int(it - colors.begin());
    return m_hasCustom ? kCustomBox : kNoCell;
}

CColorPopupModel::Layout CColorPopupModel::ComputeLayout(const CPoint& at, const CSize& textSize, const CRect& screen,
                                                         int buttonHeight, int cell, int margin) const
{
    Layout layout;
    layout.cell = cell;
    layout.margin = margin;
    layout.hasDefaultBox = m_hasDefault;
    const bool anyText = m_hasDefault || m_hasCustom;
    const int boxHeight = anyText ? textSize.cy + 4 * margin + 2 : 0;
    const int boxWidth = anyText ? textSize.cx + 2 * margin : 0;

    int width = kColumns * cell + 2 * margin;
    int height = kRows * cell + 2 * margin;
    if (m_hasDefault) {
        width = std::max(width, boxWidth);
        // With margin 2 and text 16 high, boxHeight is 26 and this box runs from 2 to 30. CellRect
        // adds its height and one more margin, so the first row starts at 32.
        layout.defaultBox = CRect(margin, margin, width - margin, boxHeight + 2 * margin);
        height += layout.defaultBox.Height() + 2 * margin;
    }
    if (m_hasCustom) {
        width = std::max(width, boxWidth);
        // Starts at the height reached so far, so the default box and the cells must already be
        // counted.
        layout.customBox = CRect(margin, height, width - margin, height + margin + boxHeight);
        height += layout.customBox.Height() + 2 * margin;
    }

    CRect window(at, CSize(width, height));
    if (window.right > screen.right)
        window.OffsetRect(screen.right - window.right, 0);
    // Tested after the right edge, so a window wider than the screen keeps its left side visible.
    if (window.left < screen.left)
        window.OffsetRect(screen.left - window.left, 0);
    if (window.bottom > screen.bottom)
        window.OffsetRect(0, -(buttonHeight + window.Height()));
    layout.window = window;
    return layout;
}

// A box is tested only when the model has it, since ComputeLayout places no other. A point on a
// margin gives kNoCell.
int CColorPopupModel::HitTest(const Layout& layout, const CPoint& point) const
{
    if (m_hasCustom && layout.customBox.PtInRect(point))
        return kCustomBox;
    if (m_hasDefault && layout.defaultBox.PtInRect(point))
        return kDefaultBox;
    for (int i = 0; i < kCellCount; ++i) {
        if (layout.CellRect(i).PtInRect(point))
            return i;
    }
    return kNoCell;
}

// Starts from the hot index, moves in rows and columns and turns the result back into an index.
// Entering a box forgets the column: Up from cell 3 to the default box and then Down lands on cell
// 0.
int CColorPopupModel::Navigate(Key key) const
{
    int row = GetRow(m_hot);
    int column = GetColumn(m_hot);
    // Where a move finds no cell: the custom box, else the default box, else the first cell.
    auto fallback = [&] {
        if (m_hasCustom)
            row = column = kCustomBox;
        else if (m_hasDefault)
            row = column = kDefaultBox;
        else
            row = column = 0;
    };
    auto toLast = [&] {
        row = LastRow();
        column = LastColumn();
    };
    switch (key) {
    case Key::Down:
        if (row == kDefaultBox) {
            row = column = 0;
        } else if (row == kCustomBox) {
            if (m_hasDefault)
                row = column = kDefaultBox;
            else
                row = column = 0;
        } else {
            ++row;
            if (GetIndex(row, column) < 0)
                fallback();
        }
        break;
    case Key::Up:
        if (row == kDefaultBox) {
            if (m_hasCustom)
                row = column = kCustomBox;
            else
                toLast();
        } else if (row == kCustomBox) {
            toLast();
        } else if (row > 0) {
            --row;
        } else if (m_hasDefault) {
            row = column = kDefaultBox;
        } else if (m_hasCustom) {
            row = column = kCustomBox;
        } else {
            toLast();
        }
        break;
    case Key::Right:
        if (row == kDefaultBox) {
            row = column = 0;
        } else if (row == kCustomBox) {
            if (m_hasDefault)
                row = column = kDefaultBox;
            else
                row = column = 0;
        } else if (column < kColumns - 1) {
            ++column;
        } else {
            // Wraps to the next row, from cell 7 to cell 8. After cell 39 there is no next cell,
            // so the test below falls back to a box or the first cell.
            column = 0;
            ++row;
        }
        if (GetIndex(row, column) == kNoCell)
            fallback();
        break;
    case Key::Left:
        if (row == kDefaultBox) {
            if (m_hasCustom)
                row = column = kCustomBox;
            else
                toLast();
        } else if (row == kCustomBox) {
            toLast();
        } else if (column > 0) {
            --column;
        } else if (row > 0) {
            // The reverse wrap, from cell 8 back to cell 7.
            --row;
            column = kColumns - 1;
        } else if (m_hasDefault) {
            row = column = kDefaultBox;
        } else if (m_hasCustom) {
            row = column = kCustomBox;
        } else {
            toLast();
        }
        break;
    }
    return GetIndex(row, column);
}

// Makes the index hot and returns the colour to report. The custom box has no colour before the
// dialog gives one, so it reports the initial colour and leaves m_current alone, while a cell or
// the default box replaces it.
COLORREF CColorPopupModel::ChangeSelection(int index)
{
    if (index > kCellCount)
        index = kCustomBox;
    m_hot = index;
    if (index == kCustomBox)
        return m_initial;
    if (index == kDefaultBox) {
        m_current = kDefaultColor;
        return kDefaultColor;
    }
    if (index >= 0 && index < kCellCount) {
        m_current = Colors()[index].color;
        return m_current;
    }
    return m_current;
}
