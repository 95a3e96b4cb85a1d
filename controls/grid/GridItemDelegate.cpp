/*
 * Links Qt's item editing and painting to the grid. Opening an editor and painting look up the
 * cell's style through the view's table model, and the style decides the kind of editor and the
 * border lines. Results are not written to the Qt model handed in: text and toggles go to the view
 * by grid column and row. The delegate itself keeps no state but the reference to the view, which
 * is also its parent.
 */
#include "controls/grid/GridItemDelegate.h"

#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

using Grid::CellStyle;

namespace {

// A line end after the last item adds no empty choice: "a\nb\n" gives two items. Only one empty
// end is removed, and an empty string gives no items.
QStringList ComboItems(const CellStyle& style)
{
    QStringList items = style.comboItems.split(u'\n');
    if (!items.isEmpty() && items.back().isEmpty())
        items.removeLast();
    return items;
}

qreal BorderWidth(int style)
{
    switch (style) {
    case 3: return 2;
    case 4: return 3;
    default: return 1;
    }
}

constexpr int kEditableComboStyle = 6;

} // namespace

GridItemDelegate::GridItemDelegate(GridView& view) : QStyledItemDelegate(&view), m_view(view) {}

QWidget* GridItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridTableModel& table = *m_view.TableModel();
    const CellStyle& style = table.Grid().CellStyleAt(GridTableModel::GridCol(index), GridTableModel::GridRow(index), table.Sheet());
    // A negative comboStyle means no list. The list wins over passwordChar, which is looked at
    // only for a line edit.
    if (style.comboStyle >= 0) {
        auto* combo = new QComboBox(parent);  // owned by the view, which deletes its editors
        combo->addItems(ComboItems(style));
        // Style 6 offers its items and takes any typed text as well.
        combo->setEditable(style.comboStyle == kEditableComboStyle);
        return combo;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && !style.passwordChar.isEmpty())
        edit->setEchoMode(QLineEdit::Password);
    return editor;
}

void GridItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        // findText() gives -1 for a text not among the items, which leaves nothing chosen. An
        // editable list then gets the text itself below.
        combo->setCurrentIndex(combo->findText(text));
        if (combo->isEditable())
            combo->setCurrentText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        text = edit->text();
    else
        return;
    // Goes out under grid coordinates, not model ones; editors of another type have returned above
    // without a commit.
    m_view.CommitEdit(GridTableModel::GridCol(index), GridTableModel::GridRow(index), text);
}

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base class paints first, or its background would cover the borders.
    QStyledItemDelegate::paint(painter, option, index);
    const GridTableModel& table = *m_view.TableModel();
    const GridModel& grid = table.Grid();
    const CellStyle& style = grid.CellStyleAt(GridTableModel::GridCol(index), GridTableModel::GridRow(index), table.Sheet());
    // The right and bottom edges of a QRectF lie one past the last pixel: a cell 100 wide at 0
    // ends at 100, so the line is moved to 99 to stay inside the cell.
    const QRectF r = QRectF(option.rect).adjusted(0, 0, -1, -1);
    // The order left, top, right, bottom must match the indexes that GridModel::SetRangeBorder
    // writes to style.borders.
    const QLineF edges[4] = {QLineF(r.topLeft(), r.bottomLeft()), QLineF(r.topLeft(), r.topRight()),
                             QLineF(r.topRight(), r.bottomRight()), QLineF(r.bottomLeft(), r.bottomRight())};
    for (size_t e = 0; e < 4; ++e) {
        const Grid::Border& b = style.borders[e];
        if (b.style <= 0)
            continue;
        QPen pen(ToQColor(grid.PaletteColor(b.color)), BorderWidth(b.style));
        if (b.style == 1)
            pen.setStyle(Qt::DotLine);
        // Saving and restoring keeps the pen from leaking into the cells painted next.
        painter->save();
        painter->setPen(pen);
        painter->drawLine(edges[e]);
        painter->restore();
    }
}

bool GridItemDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index)
{
    // Only cells that give a check state react; for others the event is left unhandled.
    if (!index.data(Qt::CheckStateRole).isValid())
        return false;
    // Acts on the release, and the position is not compared with the box, so a click anywhere in
    // the cell toggles it.
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    if (!click && !space)
        return false;
    return m_view.ToggleCheck(GridTableModel::GridCol(index), GridTableModel::GridRow(index));
}
