#pragma once
// Edits and paints one grid cell: a drop-down list for list cells, a masked
// edit for password cells, a plain edit otherwise; borders drawn over the
// cell; a click on a check-box cell toggles it. Committed text goes to the
// view, which raises the edit-ended event and stores it by value type.

#include <QStyledItemDelegate>

class GridView;

class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridItemDelegate(GridView& view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    GridView& m_view;
};
