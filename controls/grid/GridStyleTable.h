#pragma once
// The looks of a grid's cells, each kept once: cells refer to them by index.
// Index 0 is the default look; an index once given never changes its look.

#include "controls/grid/GridTypes.h"

#include <QHash>

#include <cstdint>
#include <vector>

class GridStyleTable {
public:
    GridStyleTable();

    // The index of a look, added when new.
    std::uint32_t Intern(const Grid::CellStyle& style);
    // The look of an index; the default look for an unknown index.
    const Grid::CellStyle& At(std::uint32_t index) const;
    int Count() const { return int(m_styles.size()); }

private:
    std::vector<Grid::CellStyle> m_styles;
    QHash<Grid::CellStyle, std::uint32_t> m_index;
};
