/*
 * Pairs a vector of looks with a hash from look to position. The constructor puts the default look
 * at 0, and a new look takes the vector's size as its index, so the first one added gets 1.
 */
#include "controls/grid/GridStyleTable.h"

using Grid::CellStyle;

GridStyleTable::GridStyleTable()
{
    m_styles.emplace_back();
    m_index.insert(m_styles.front(), 0);
}

std::uint32_t GridStyleTable::Intern(const CellStyle& style)
{
    const auto it = m_index.constFind(style);
    if (it != m_index.cend())
        return it.value();
    const auto index = std::uint32_t(m_styles.size());
    m_styles.push_back(style);
    m_index.insert(style, index);
    return index;
}

const CellStyle& GridStyleTable::At(std::uint32_t index) const
{
    return index < m_styles.size() ? m_styles[index] : m_styles.front();
}
