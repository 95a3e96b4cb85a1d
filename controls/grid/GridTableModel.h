#pragma once
// The grid model seen through Qt's item model, for the table view: one sheet
// (the current one when last reset), with the label row and the label column
// as the headers, so table row i is grid row i + 1 and table column j grid
// column j + 1.
//
// The row and column counts are those of the last Reset(): the view calls
// it once after a batch of changes instead of being told of each, which
// keeps filling 100,000 rows fast.

#include "controls/grid/GridModel.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>

class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(GridModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Takes the model's current sheet and counts anew.
    void Reset();
    // Forgets the fonts worked out for looks (the default font changed).
    void ClearFonts() { m_fonts.clear(); }

    int Sheet() const { return m_sheet; }
    static int GridCol(const QModelIndex& index) { return index.column() + 1; }
    static int GridRow(const QModelIndex& index) { return index.row() + 1; }
    // The table index of a grid cell; invalid for the label row and column.
    QModelIndex IndexOf(int col, int row) const;

    GridModel& Grid() const { return m_model; }
    QFont FontOf(const Grid::CellStyle& style) const;

private:
    QVariant CellData(int col, int row, int role) const;

    GridModel& m_model;
    int m_sheet = 0;
    int m_rows = 0;
    int m_cols = 0;
    mutable QHash<std::uint32_t, QFont> m_fonts;
};
