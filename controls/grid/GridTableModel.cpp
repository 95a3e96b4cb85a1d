/*
 * Answers Qt's item-model questions from the grid model for one sheet. The constructor and Reset()
 * fix the sheet and the counts. data() turns an index into a grid cell and asks CellData(), and
 * headerData() does the same for label cells after settling a few roles itself. Fonts are built on
 * first use and shared by the cells of one style index, until Reset() or ClearFonts() empties the
 * cache.
 */
#include "controls/grid/GridTableModel.h"

#include "controls/grid/GridCellNames.h"

#include <QBrush>
#include <QColor>

using Grid::CellStyle;

GridTableModel::GridTableModel(GridModel& model, QObject* parent) : QAbstractTableModel(parent), m_model(model)
{
    m_sheet = m_model.CurrentSheet();
    // The labels are not counted: 11 grid rows give 10 table rows, and a sheet with none gives 0,
    // not -1.
    m_rows = std::max(0, m_model.Rows(m_sheet) - 1);
    m_cols = std::max(0, m_model.Cols(m_sheet) - 1);
}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

void GridTableModel::Reset()
{
    // The sheet, counts and fonts change together inside the reset, so a view never pairs new
    // counts with the old sheet. Views lose their selection and current index here, and the caller
    // has to set them again.
    beginResetModel();
    m_sheet = m_model.CurrentSheet();
    m_rows = std::max(0, m_model.Rows(m_sheet) - 1);
    m_cols = std::max(0, m_model.Cols(m_sheet) - 1);
    m_fonts.clear();
    endResetModel();
}

QModelIndex GridTableModel::IndexOf(int col, int row) const
{
    // The upper bounds are inclusive because grid cells count from 1 here: with 10 table rows,
    // grid row 10 becomes table row 9 and grid row 11 has no index.
    if (col < 1 || row < 1 || col > m_cols || row > m_rows)
        return QModelIndex();
    return index(row - 1, col - 1);
}

QFont GridTableModel::FontOf(const CellStyle& style) const
{
    // A negative font and a size of 0 stand for the grid's defaults, so a font built here goes
    // stale when those defaults change.
    QFont font(m_model.FontFace(style.font >= 0 ? style.font : m_model.DefaultFont()));
    font.setPointSizeF(style.fontSize > 0 ? style.fontSize : m_model.DefaultFontSize());
    font.setBold(style.fontStyle & Grid::kFontBold);
    font.setItalic(style.fontStyle & Grid::kFontItalic);
    font.setStrikeOut(style.fontStyle & Grid::kFontStrikeOut);
    font.setUnderline(style.fontStyle & Grid::kFontUnderline);
    return font;
}

QVariant GridTableModel::CellData(int col, int row, int role) const
{
    // The counts date from the last reset and the sheet may have shrunk since. The check has to
    // come first, as GridSheet reads its columns unchecked.
    if (!m_model.IsCell(col, row, m_sheet))
        return QVariant();
    const GridSheet& sheet = *m_model.Sheet(m_sheet);
    const std::uint32_t styleIndex = sheet.StyleIndex(col, row);
    const CellStyle& style = m_model.Styles().At(styleIndex);
    switch (role) {
    case Qt::DisplayRole:
        return m_model.DisplayText(col, row, m_sheet);
    case Qt::EditRole:
        // A date is stored as a number but edited in its displayed form, which
        // GridView::CommitEdit() parses back. A date cell that holds text gives that text.
        if (style.numType == Grid::kTypeDate && m_model.CellValueKind(col, row, m_sheet) == Grid::kKindNumber)
            return m_model.DisplayText(col, row, m_sheet);
        return m_model.CellText(col, row, m_sheet);
    case Qt::CheckStateRole:
        // An invalid value, unlike Qt::Unchecked, makes the view draw no box at all.
        if (style.checkStyle < 0)
            return QVariant();
        return m_model.CellNumber(col, row, m_sheet) != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        // The masks split the code into its two parts: 34 gives h = 2 (right) and v = 32
        // (vertically centred). With no horizontal bit set, the kind of the value decides.
        int h = style.align & (Grid::kAlignLeft | Grid::kAlignRight | Grid::kAlignCenter);
        int v = style.align & (Grid::kAlignTop | Grid::kAlignBottom | Grid::kAlignVCenter);
        Qt::Alignment a;
        if (h & Grid::kAlignCenter)
            a |= Qt::AlignHCenter;
        else if (h & Grid::kAlignRight)
            a |= Qt::AlignRight;
        else if (h & Grid::kAlignLeft)
            a |= Qt::AlignLeft;
        else
            a |= m_model.CellValueKind(col, row, m_sheet) == Grid::kKindNumber ? Qt::AlignRight : Qt::AlignLeft;
        if (v & Grid::kAlignTop)
            a |= Qt::AlignTop;
        else if (v & Grid::kAlignBottom)
            a |= Qt::AlignBottom;
        else
            a |= Qt::AlignVCenter;
        return QVariant::fromValue(a);
    }
    case Qt::BackgroundRole:
        return QBrush(ToQColor(m_model.PaletteColor(style.backColor)));
    case Qt::ForegroundRole:
        return QBrush(ToQColor(m_model.PaletteColor(style.textColor)));
    case Qt::FontRole: {
        auto it = m_fonts.constFind(styleIndex);
        if (it == m_fonts.cend())
            it = m_fonts.insert(styleIndex, FontOf(style));
        return it.value();
    }
    default:
        return QVariant();
    }
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    return CellData(GridCol(index), GridRow(index), role);
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The label cell behind a header section: horizontal section 2 is cell (3, 0), vertical
    // section 2 is cell (0, 3).
    const int col = orientation == Qt::Horizontal ? section + 1 : 0;
    const int row = orientation == Qt::Horizontal ? 0 : section + 1;
    if (!m_model.IsCell(col, row, m_sheet))
        return QVariant();
    if (role == Qt::DisplayRole) {
        const QString text = m_model.DisplayText(col, row, m_sheet);
        if (!text.isEmpty())
            return text;
        // An empty label shows the column letter or the row number.
        return orientation == Qt::Horizontal ? Grid::ColumnLetters(col) : QString::number(row);
    }
    if (role == Qt::BackgroundRole) {
        // The header keeps its own face until a colour is given to the label.
        const CellStyle& style = m_model.CellStyleAt(col, row, m_sheet);
        if (style.backColor == Grid::kWhiteIndex)
            return QVariant();
        return QBrush(ToQColor(m_model.PaletteColor(style.backColor)));
    }
    // Without this, a label whose look has a check style would get a check state from CellData().
    if (role == Qt::CheckStateRole)
        return QVariant();
    return CellData(col, row, role);
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const CellStyle& style = m_model.CellStyleAt(GridCol(index), GridRow(index), m_sheet);
    // A check-box cell gets no text editor, since GridView::ToggleCheck() changes its value.
    // Read-only cells can still be selected.
    if (!style.IsReadOnly() && style.checkStyle < 0)
        f |= Qt::ItemIsEditable;
    return f;
}
