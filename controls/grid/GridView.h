#pragma once
// The grid's table window: shows the current sheet of a GridModel, follows
// its changes, and turns the user's clicks, keys and edits into model calls
// and the grid's events.
//
// Changes of the model are applied once per turn of the event loop (or at
// once by Refresh()), so a program filling many cells pays for one repaint.

#include "controls/grid/GridModel.h"

#include <QTableView>

#include <memory>

class GridItemDelegate;
class GridTableModel;

class GridView : public QTableView, public GridObserver {
    Q_OBJECT
public:
    // Selection modes (SetSelectionMode).
    static constexpr int kSelectRanges = 0;
    static constexpr int kSelectCell = 1;
    static constexpr int kSelectRows = 2;

    // Where a context menu was asked for.
    static constexpr int kPlaceRow = 1;          // a cell or a row label
    static constexpr int kPlaceColumnLabel = 2;  // a column label

    // The view shares the model, so it may outlive the grid window's other parts.
    explicit GridView(std::shared_ptr<GridModel> model, QWidget* parent = nullptr);
    ~GridView() override;

    GridModel& Grid() const { return m_model; }
    GridTableModel* TableModel() const { return m_table; }

    // Applies every pending change of the model now.
    void Refresh();

    void SetSelectionMode(int mode);
    int SelectionMode() const { return m_selectionMode; }

    // A text the user entered into a cell: raises cellEditEnded, then stores
    // the (possibly changed) text by the cell's value type unless a handler
    // refused it. False when nothing was stored.
    bool CommitEdit(int col, int row, const QString& text);
    // The cell whose edit cellEditEnded reports, while the signal runs; false
    // outside it. The current cell may already have moved on by then.
    bool EditedCell(int& col, int& row) const;
    // Flips a check-box cell between 0 and 1, as a click does.
    bool ToggleCheck(int col, int row);

Q_SIGNALS:
    void headingClicked(int col);
    void cellDoubleClicked(int col, int row);
    // The text as entered (a date cell gives its day number as text); a
    // handler may change it, or set reject non-zero to keep the old value.
    void cellEditEnded(QString& text, int& reject);
    // A right click: place kPlaceRow or kPlaceColumnLabel; modifiers 1 shift,
    // 2 control, 4 alt; onCell when it was over a cell.
    void contextRequested(int col, int row, int place, int modifiers, bool onCell, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void EmitEditEnded(int col, int row, QString& text, int& reject);
    // GridObserver
    void GridCellsChanged(int sheet) override;
    void GridStructureChanged(int sheet) override;
    void GridSizesChanged(int sheet) override;
    void GridReset() override;
    void GridCurrentSheetChanged(int oldSheet, int newSheet) override;
    void GridCurrentCellChanged(int oldCol, int oldRow, int newCol, int newRow) override;
    void GridSelectionChanged() override;

    void Schedule();
    void ApplyLayout();
    void ApplySelection();
    void OnCurrentChanged(const QModelIndex& current);
    void OnSelectionChanged();
    void MoveCurrentBy(int rows);
    static int Modifiers(Qt::KeyboardModifiers m);

    std::shared_ptr<GridModel> m_shared;
    GridModel& m_model;
    GridTableModel* m_table = nullptr;     // child object
    GridItemDelegate* m_delegate = nullptr;
    int m_selectionMode = kSelectRanges;
    int m_editCol = -1;
    int m_editRow = -1;
    bool m_scheduled = false;
    bool m_needReset = false;
    bool m_needLayout = false;
    bool m_needRepaint = false;
    bool m_needSelection = false;
    bool m_scrollToCurrent = false;
    bool m_syncing = false;    // the view is being set from the model
    bool m_fromView = false;   // the model is being set from the view
};
