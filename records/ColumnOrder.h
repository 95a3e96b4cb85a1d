#pragma once
// Moving a grid column one place left or right, from the column order
// dialogs: the grid-only one (CColumnOrderModel) and the one of a record
// window (CQueryColumnOrderModel), which also stores the new display order of
// the default query and swaps the entries of the window's column lists.
//
// List entry k stands for grid column k + 1 (column 0 holds the row labels).

#include "records/ColumnMarks.h"
#include "records/RecordGrid.h"

#include <QString>

#include <vector>

class CGridlet2000;

// Moves grid column col (sheet 0) one place right (or left) with its values,
// value types and input modes. With usePasteFlag the grid's paste flag is on
// during the paste and restored afterwards.
void MoveGridColumn(CGridlet2000& grid, int col, bool right, bool usePasteFlag);

class CColumnOrderModel {
public:
    virtual ~CColumnOrderModel() = default;

    // The headings of grid columns 1 to the last.
    void SetGrid(CGridlet2000* grid);

    const std::vector<MarkedColumn>& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }
    void Select(int entry) { m_selected = entry; }

    // Nothing happens without a selection or at the end of the list.
    void MoveDown() { Move(true); }
    void MoveUp() { Move(false); }

protected:
    // The stored part of a move of entry k to k + 1 (or k - 1); false keeps
    // the grid as it was.
    virtual bool StoreMove(const QString& /*storedName*/, bool /*right*/) { return true; }
    virtual bool UsesPasteFlag() const { return false; }

    CGridlet2000* m_grid = nullptr;
    std::vector<MarkedColumn> m_entries;
    int m_selected = -1;

private:
    void Move(bool right);
};

class CQueryColumnOrderModel : public CColumnOrderModel {
public:
    // columns are the window's lists, changed by each move.
    CQueryColumnOrderModel(CGridlet2000& grid, const QString& templatePath, int useWhere, const QString& queryName,
                           QueryColumns& columns);

protected:
    bool StoreMove(const QString& storedName, bool right) override;
    bool UsesPasteFlag() const override { return true; }

private:
    QString m_templatePath;
    int m_useWhere;
    QString m_queryName;
    QueryColumns& m_columns;
};
