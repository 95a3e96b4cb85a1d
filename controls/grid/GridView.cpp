/*
 * Keeps a Qt table view and the grid model in step in both directions. Notices from the model set
 * m_need flags and schedule one Refresh() from the event loop, so a batch of edits costs one pass.
 * What the user does goes to the model at once. Two flags stop echoes: m_syncing while the view is
 * changed to match the model, m_fromView while the model is changed from the view. Key, mouse and
 * context-menu events call Refresh() first, so they act on the model's present state.
 */
#include "controls/grid/GridView.h"

#include "controls/grid/GridFormat.h"
#include "controls/grid/GridFormula.h"
#include "controls/grid/GridItemDelegate.h"
#include "controls/grid/GridTableModel.h"
#include "platform/Text.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

using Grid::CellStyle;
using Grid::Range;

// The model must not be null, as it is dereferenced here. m_shared keeps it alive for as long as
// m_model refers to it.
GridView::GridView(std::shared_ptr<GridModel> model, QWidget* parent)
    : QTableView(parent), m_shared(std::move(model)), m_model(*m_shared)
{
    m_table = new GridTableModel(m_model, this);
    m_delegate = new GridItemDelegate(*this);
    setModel(m_table);
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setCornerButtonEnabled(false);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(Grid::kDefaultRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(Grid::kDefaultColWidth);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);

    // These connections have to follow setModel(), which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionChanged(); });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT cellDoubleClicked(GridTableModel::GridCol(index), GridTableModel::GridRow(index));
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        Q_EMIT headingClicked(section + 1);
    });
    // A double click on a row label is reported as one on column 0, the label column.
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        Q_EMIT cellDoubleClicked(0, section + 1);
    });
    // A width or height the user drags becomes the model's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // ApplyLayout() resizes sections too, and those sizes came from the model, so they are not
        // written back.
        if (m_syncing)
            return;
        // Keeps the size notice that comes back during the call from scheduling a new layout in
        // the middle of a drag.
        m_fromView = true;
        m_model.SetColWidth(section + 1, m_table->Sheet(), size);
        m_fromView = false;
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (m_syncing)
            return;
        m_fromView = true;
        m_model.SetRowHeight(section + 1, m_table->Sheet(), size);
        m_fromView = false;
    });
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Beyond the last section logicalIndexAt() gives -1, so the signal then carries column 0.
        const int section = horizontalHeader()->logicalIndexAt(pos);
        Q_EMIT contextRequested(section + 1, 0, kPlaceColumnLabel, 0, false, horizontalHeader()->mapToGlobal(pos));
    });
    connect(verticalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int section = verticalHeader()->logicalIndexAt(pos);
        Q_EMIT contextRequested(0, section + 1, kPlaceRow, 0, false, verticalHeader()->mapToGlobal(pos));
    });

    m_model.AddObserver(this);
    // The first fill runs at once instead of from the event loop, so the view has its sizes and
    // selection when the constructor returns.
    m_needReset = true;
    Refresh();
}

GridView::~GridView()
{
    // The model is shared and may outlive the view, so it must not keep a pointer to it.
    m_model.RemoveObserver(this);
}

// --- Following the model ---

void GridView::Schedule()
{
    // Further notices before the timer fires only set their flags, and the one pending Refresh()
    // serves them all.
    if (m_scheduled)
        return;
    m_scheduled = true;
    // With the view as context object, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { Refresh(); });
}

void GridView::GridCellsChanged(int sheet)
{
    if (sheet != m_table->Sheet())
        return;
    m_needRepaint = true;
    Schedule();
}

void GridView::GridStructureChanged(int sheet)
{
    // The table shows the sheet of its last reset, which may lag behind the model's current one. A
    // change to either calls for a reset: with the table on sheet 0 and the model already on sheet
    // 1, both matter.
    if (sheet != m_table->Sheet() && sheet != m_model.CurrentSheet())
        return;
    m_needReset = true;
    Schedule();
}

void GridView::GridSizesChanged(int sheet)
{
    if (m_fromView || sheet != m_table->Sheet())
        return;
    m_needLayout = true;
    Schedule();
}

void GridView::GridReset()
{
    m_needReset = true;
    Schedule();
}

void GridView::GridCurrentSheetChanged(int, int)
{
    m_needReset = true;
    Schedule();
}

void GridView::GridCurrentCellChanged(int, int, int, int)
{
    // The user's own move comes back here through MoveToCell(), and the view already shows it.
    if (m_fromView)
        return;
    m_needSelection = true;
    // Set here and not in GridSelectionChanged(), so that a new selection alone does not scroll
    // the view.
    m_scrollToCurrent = true;
    Schedule();
}

void GridView::GridSelectionChanged()
{
    if (m_fromView)
        return;
    m_needSelection = true;
    Schedule();
}

void GridView::Refresh()
{
    // The order matters: a reset loses the selection and may change which rows and columns exist,
    // so sizes, spans and selection are applied after it. Each flag is cleared before its work
    // starts. When an event handler has called this early, the timer still pending finds no flags
    // set and does nothing.
    m_scheduled = false;
    if (m_needReset) {
        m_needReset = false;
        // Selection and header signals sent during the reset are not the user's doing and must not
        // reach the model.
        m_syncing = true;
        m_table->Reset();
        m_syncing = false;
        m_needLayout = true;
        m_needSelection = true;
        // The reset empties the font cache and redraws the view by itself.
        m_needRepaint = false;
    }
    if (m_needLayout) {
        m_needLayout = false;
        ApplyLayout();
    }
    if (m_needRepaint) {
        m_needRepaint = false;
        // Looks without a font or size of their own use the grid's defaults, and cached fonts
        // would go on showing the old ones.
        m_table->ClearFonts();
        viewport()->update();
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
    }
    if (m_needSelection) {
        m_needSelection = false;
        ApplySelection();
    }
}

void GridView::ApplyLayout()
{
    const int sheet = m_table->Sheet();
    const GridSheet* s = m_model.Sheet(sheet);
    if (!s)
        return;
    m_syncing = true;
    QHeaderView* h = horizontalHeader();
    for (int j = 0; j < m_table->columnCount(); ++j)
        h->resizeSection(j, m_model.ColWidth(j + 1, sheet));
    QHeaderView* v = verticalHeader();
    for (const auto& [row, height] : s->RowHeights())
        if (row >= 1 && row - 1 < m_table->rowCount())
            v->resizeSection(row - 1, height);
    h->setFixedHeight(m_model.RowHeight(0, sheet));
    v->setFixedWidth(m_model.ColWidth(0, sheet));
    // Old spans have to go first, since setSpan() would leave those of ranges no longer merged.
    // Ranges that touch the labels or reach past the table are left out. Columns 2 to 3 of rows 1
    // to 4 become setSpan(0, 1, 4, 2).
    clearSpans();
    for (const Range& m : s->Merges())
        if (m.col1 >= 1 && m.row1 >= 1 && m.col2 - 1 < m_table->columnCount() && m.row2 - 1 < m_table->rowCount())
            setSpan(m.row1 - 1, m.col1 - 1, m.Rows(), m.Cols());
    m_syncing = false;
}

void GridView::ApplySelection()
{
    // The model's cell and selection belong to its current sheet and mean nothing on another one.
    if (m_table->Sheet() != m_model.CurrentSheet())
        return;
    m_syncing = true;
    const QModelIndex current = m_table->IndexOf(m_model.CurrentCol(), m_model.CurrentRow());
    // NoUpdate moves the current cell without touching the selection, which is set next from the
    // model's range.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const Range sel = m_model.SelectedRange();
    // A selection that starts in the labels is cut to the cells: (2, 0) to (2, 10) selects table
    // rows 0 to 9 of table column 1. One that lies wholly in the labels has no valid end, and
    // clears the selection.
    const QModelIndex tl = m_table->IndexOf(std::max(sel.col1, 1), std::max(sel.row1, 1));
    const QModelIndex br = m_table->IndexOf(sel.col2, sel.row2);
    if (tl.isValid() && br.isValid())
        selectionModel()->select(QItemSelection(tl, br), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
    if (m_scrollToCurrent && current.isValid())
        scrollTo(current);
    m_scrollToCurrent = false;
    m_syncing = false;
}

// --- Following the user ---

void GridView::OnCurrentChanged(const QModelIndex& current)
{
    // While m_syncing is set the move came from the model, and sending it back would be an echo.
    if (m_syncing || !current.isValid() || m_table->Sheet() != m_model.CurrentSheet())
        return;
    m_fromView = true;
    m_model.MoveToCell(GridTableModel::GridCol(current), GridTableModel::GridRow(current));
    m_fromView = false;
}

void GridView::OnSelectionChanged()
{
    if (m_syncing || m_table->Sheet() != m_model.CurrentSheet())
        return;
    const QItemSelection selection = selectionModel()->selection();
    // An empty selection is not passed on, so the model keeps its last range.
    if (selection.isEmpty())
        return;
    // The model holds one range, so the parts are joined into the block around them. The start
    // values are inside out, so the first part replaces all four: table rows 0 to 1 and 3 of table
    // column 2 give grid column 3, rows 1 to 4.
    Range r{INT_MAX, INT_MAX, -1, -1};
    for (const QItemSelectionRange& part : selection) {
        r.col1 = std::min(r.col1, part.left() + 1);
        r.row1 = std::min(r.row1, part.top() + 1);
        r.col2 = std::max(r.col2, part.right() + 1);
        r.row2 = std::max(r.row2, part.bottom() + 1);
    }
    m_fromView = true;
    m_model.SelectRange(r);
    m_fromView = false;
}

void GridView::SetSelectionMode(int mode)
{
    m_selectionMode = mode;
    // A mode other than the two named ones selects blocks of cells.
    switch (mode) {
    case kSelectCell:
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        break;
    case kSelectRows:
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        break;
    default:
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        break;
    }
}

bool GridView::EditedCell(int& col, int& row) const
{
    // A negative column means no edit is being reported; col and row are then left untouched.
    if (m_editCol < 0)
        return false;
    col = m_editCol;
    row = m_editRow;
    return true;
}

void GridView::EmitEditEnded(int col, int row, QString& text, int& reject)
{
    // The cell is known to EditedCell() while the signal runs. The old values are put back
    // afterwards, so an edit made by a handler of this signal does not lose the outer cell.
    // Handlers get text and reject by reference and can change both.
    const int oldCol = m_editCol, oldRow = m_editRow;
    m_editCol = col;
    m_editRow = row;
    Q_EMIT cellEditEnded(text, reject);
    m_editCol = oldCol;
    m_editRow = oldRow;
}

// Takes typed text through the cell's rules, then past the listeners, then into the model by value
// type. False means nothing was stored: the cell is read-only, the text is unchanged or
// unreadable, a listener refused it, or the model did.
bool GridView::CommitEdit(int col, int row, const QString& typed)
{
    const int sheet = m_table->Sheet();
    if (!m_model.IsCell(col, row, sheet))
        return false;
    const CellStyle& style = m_model.CellStyleAt(col, row, sheet);
    if (style.IsReadOnly())
        return false;
    QString text = typed.trimmed();
    // The limit counts bytes, not characters: 10 leaves room for ten ASCII letters or five common
    // Chinese characters of two bytes each.
    if (style.maxLength > 0)
        text = TruncateToGb18030Bytes(text, style.maxLength);
    if (style.numType == Grid::kTypeDate && !text.isEmpty()) {
        double serial = 0;
        if (!Grid::ParseDateInput(text, serial))
            return false;
        // From here on the date is its serial number as text. Listeners get that form, and the
        // switch below parses it back into a number.
        text = Grid::GridFormula::NumberText(serial);
    }
    // Unchanged text ends the edit without a signal or a write. A formula cell goes on even when
    // the text matches, as what was typed is to replace the formula.
    if (text == m_model.CellText(col, row, sheet) && m_model.CellFormula(col, row, sheet).isEmpty())
        return false;

    int reject = 0;
    EmitEditEnded(col, row, text, reject);
    // A listener may have deleted rows or columns, so the cell is checked again before the write.
    if (reject != 0 || !m_model.IsCell(col, row, sheet))
        return false;

    double number = 0;
    // Tested after the signal, so a listener can empty the cell as well. This applies to each
    // value type.
    if (text.isEmpty())
        return m_model.ClearCell(col, row, sheet);
    switch (style.numType) {
    case Grid::kTypeText:
        return m_model.SetCellText(col, row, sheet, text);
    case Grid::kTypeNumber:
    case Grid::kTypeMoney:
    case Grid::kTypeDate:
        // Text that is no number, typed or put in by a listener, leaves the cell as it was.
        if (!Grid::ParseNumberInput(text, number))
            return false;
        return m_model.SetCellNumber(col, row, sheet, number);
    default:
        // In a cell of no particular type, text with a comma stays text even if it could be read
        // as a number.
        if (Grid::ParseNumberInput(text, number) && !text.contains(u','))
            return m_model.SetCellNumber(col, row, sheet, number);
        return m_model.SetCellText(col, row, sheet, text);
    }
}

// Returns whether the click belonged to a check box that may be changed, not whether the value
// changed.
bool GridView::ToggleCheck(int col, int row)
{
    const int sheet = m_table->Sheet();
    const CellStyle& style = m_model.CellStyleAt(col, row, sheet);
    if (!m_model.IsCell(col, row, sheet) || style.checkStyle < 0 || style.IsReadOnly())
        return false;
    // The new state passes the listeners as text, like a typed value, so they can replace or
    // refuse it. A state other than 0, such as 2, turns to 0.
    QString text = m_model.CellNumber(col, row, sheet) != 0 ? QStringLiteral("0") : QStringLiteral("1");
    int reject = 0;
    EmitEditEnded(col, row, text, reject);
    if (reject != 0)
        return true;  // the click was taken, the value refused
    double number = 0;
    Grid::ParseNumberInput(text, number);
    m_model.SetCellNumber(col, row, sheet, number);
    return true;
}

void GridView::MoveCurrentBy(int rows)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // The move stops at the first and last row: with 10 rows, one down from table row 9 stays at
    // 9. A valid current index means there is at least one row, so the bounds are in order.
    const int row = std::clamp(current.row() + rows, 0, m_table->rowCount() - 1);
    const QModelIndex next = m_table->index(row, current.column());
    // This raises currentChanged, through which the model's current cell follows.
    setCurrentIndex(next);
    scrollTo(next);
}

int GridView::Modifiers(Qt::KeyboardModifiers m)
{
    // The bits add up: Shift with Alt gives 5.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    Refresh();
    // While an editor is open, keys such as Enter and Delete must not move the current cell or
    // clear the selection.
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MoveCurrentBy(event->modifiers() & Qt::ShiftModifier ? -1 : 1);
            return;
        case Qt::Key_Delete:
            // The model's selection is that of its current sheet, and applied to another one it
            // would clear the wrong cells.
            if (m_table->Sheet() == m_model.CurrentSheet())
                m_model.ClearRange(m_model.SelectedRange(), m_table->Sheet());
            return;
        case Qt::Key_Space: {
            const QModelIndex current = currentIndex();
            // The check state is valid just for check-box cells. There the key is used up even if
            // the box is read-only; elsewhere the base class gets it and may start an edit.
            if (current.isValid() && current.data(Qt::CheckStateRole).isValid()) {
                ToggleCheck(GridTableModel::GridCol(current), GridTableModel::GridRow(current));
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    // Changes still waiting for the timer could move rows, and the click would land on a cell
    // other than the one the model has there.
    Refresh();
    QTableView::mousePressEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event)
{
    Refresh();
    const QModelIndex index = indexAt(event->pos());
    // A click beside the cells is reported as (0, 0), with false for the cell flag.
    const int col = index.isValid() ? GridTableModel::GridCol(index) : 0;
    const int row = index.isValid() ? GridTableModel::GridRow(index) : 0;
    Q_EMIT contextRequested(col, row, kPlaceRow, Modifiers(event->modifiers()), index.isValid(), event->globalPos());
    event->accept();
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The editor is closed before the current cell moves. Other hints, such as EditNextItem, are
    // left to the base class.
    QTableView::closeEditor(editor, hint);
    // Enter commits and moves down, as in a spreadsheet.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        MoveCurrentBy(1);
}
