/*
 * Implements the pop-up tree that lists accounts under group items and reports a choice to its
 * picker. Items carry an account ID, and groups carry 0, so one test for an ID above 0 keeps
 * groups from being highlighted by the mouse or chosen. Mouse and keyboard both end in Choose,
 * which hides the tree and calls the picker. Fill destroys all items, so pointers taken earlier,
 * including the chosen one, end there.
 */
#include "journal/CAccountTree.h"

#include "journal/AccountImages.h"
#include "journal/AccountTreeModel.h"
#include "journal/CAccountPicker.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kAccountIdRole = Qt::UserRole;
constexpr int kBookTypeRole = Qt::UserRole + 1;
} // namespace

CAccountTree::CAccountTree(CAccountPicker* picker) : m_pPicker(picker)
{
    setWindowFlags(Qt::Popup);
    setObjectName(QStringLiteral("accountTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // Stops the user from collapsing groups; Fill can still expand them from code.
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(false);
    // Move events are needed with no button held, so that the highlight follows the pointer.
    setMouseTracking(true);
    setIconSize(QSize(16, 16));
    // A placeholder size; the picker sets the real geometry each time it opens the tree.
    setGeometry(0, 0, 10, 10);
}

int CAccountTree::AccountIdOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kAccountIdRole).toInt() : 0;
}

std::optional<QString> CAccountTree::Fill(CAccountPicker* picker, int kindMask)
{
    m_pPicker = picker;
    // Dropped before clear(), which deletes the item it may point to.
    m_pChosen = nullptr;
    clear();
    const AccountTreeContents contents = ReadAccountTree(kindMask);
    if (contents.hasAccounts)
        m_bHasAccounts = true;
    for (const AccountTreeGroup& group : contents.groups) {
        auto* groupItem = new QTreeWidgetItem(this, QStringList(group.text));
        groupItem->setIcon(0, AccountImageIcon(group.image));
        groupItem->setData(0, kAccountIdRole, 0);
        groupItem->setData(0, kBookTypeRole, group.bookType);
        for (const AccountTreeChild& child : group.children) {
            auto* item = new QTreeWidgetItem(groupItem, QStringList(child.name));
            item->setIcon(0, AccountImageIcon(kImageAccount));
            item->setData(0, kAccountIdRole, child.accountId);
            item->setData(0, kBookTypeRole, group.bookType);
        }
        groupItem->setExpanded(true);
    }
    // Returned only after the items are built, so a partial read still gives a usable tree.
    return contents.error;
}

// Finds the group by its caption, not by a stored number, so the captions must differ between book
// types. The ID is compared only inside a matching group, which keeps equal IDs in different books
// apart.
QTreeWidgetItem* CAccountTree::FindAccount(int bookType, int accountId) const
{
    const QString groupText = AccountGroupText(bookType);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = topLevelItem(i);
        if (group->text(0) != groupText)
            continue;
        for (int j = 0; j < group->childCount(); ++j) {
            if (AccountIdOf(group->child(j)) == accountId)
                return group->child(j);
        }
    }
    return nullptr;
}

bool CAccountTree::IsOutside(const QPointF& globalPos) const
{
    return !QRect(mapToGlobal(QPoint(0, 0)), size()).contains(globalPos.toPoint());
}

void CAccountTree::mousePressEvent(QMouseEvent* event)
{
    // An open pop-up also receives presses made outside it, so these are sorted out first.
    if (IsOutside(event->globalPosition())) {
        // A click on the picker's face only closes the tree (the face would
        // open it again if the click reached it).
        const QRect face(m_pPicker->mapToGlobal(QPoint(0, 0)), m_pPicker->size());
        // Qt normally sends the press that closed a pop-up on to the widget beneath. That is
        // switched off for the picker's face and on again for anywhere else, so the attribute is
        // set anew at each outside press.
        setAttribute(Qt::WA_NoMouseReplay, face.contains(event->globalPosition().toPoint()));
        hide();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Goes through global coordinates because itemAt expects a position in the viewport, not in
    // the tree widget.
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPosition()).toPoint());
    // Groups and their buttons take no clicks, so they cannot be collapsed.
    if (AccountIdOf(item) <= 0)
        return;
    setCurrentItem(item);
    Choose(item);
}

// Releases and double clicks are swallowed, as a choice is already made on the press.
void CAccountTree::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void CAccountTree::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CAccountTree::mouseMoveEvent(QMouseEvent* event)
{
    // Over a group or empty space the last highlighted account stays current.
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPosition()).toPoint());
    if (AccountIdOf(item) > 0)
        setCurrentItem(item);
}

void CAccountTree::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // On a group these keys do nothing and the tree stays open.
        if (AccountIdOf(currentItem()) > 0)
            Choose(currentItem());
        return;
    case Qt::Key_Escape:
        // Closes without calling the picker's OnTreeChoice, so the earlier choice stands.
        hide();
        m_pPicker->setFocus();
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}

// Hides the tree before telling the picker, so whatever the owner does on accountChosen() does not
// run beneath an open pop-up.
void CAccountTree::Choose(QTreeWidgetItem* item)
{
    m_pChosen = item;
    hide();
    m_pPicker->OnTreeChoice(item);
}
