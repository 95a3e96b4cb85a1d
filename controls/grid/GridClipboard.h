#pragma once
// A block copied out of a grid, shared by every grid of the program so that
// a block copied in one grid can be pasted into another. Looks carry their
// colours as RGB values and their fonts by face name, because palette and
// font indexes belong to the grid they came from.

#include "controls/grid/GridTypes.h"
#include "platform/Geometry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class GridClipboard {
public:
    struct Cell {
        std::uint8_t kind = 0;  // GridSheet::CellKind
        double number = 0;
        QString text;           // text or formula
        QString tag;
        int look = 0;           // index into looks
    };
    struct Look {
        Grid::CellStyle style;  // colour and font indexes replaced below
        COLORREF textColor = 0;
        COLORREF backColor = 0;
        std::array<COLORREF, 4> borderColors{};
        QString font;           // empty: the grid's default font
    };

    // The program's one clipboard of grid blocks.
    static GridClipboard& Shared();

    bool IsEmpty() const { return cols == 0 || rows == 0; }
    const Cell& At(int c, int r) const { return cells[size_t(r) * size_t(cols) + size_t(c)]; }

    int srcCol = 0;  // where the block came from, to move formulas by the paste offset
    int srcRow = 0;
    int cols = 0;
    int rows = 0;
    std::vector<Cell> cells;              // row by row
    std::vector<Look> looks;
    std::vector<Grid::Range> merges;      // inside the block, relative to its top-left cell
};
