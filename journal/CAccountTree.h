#pragma once
// The account picker's drop-down: a pop-up tree of the enabled accounts under
// their groups. A click on an account, or Enter on one, chooses it; clicks on
// a group do nothing, and the groups stay expanded.

#include <QTreeWidget>

#include <optional>

class CAccountPicker;
struct AccountTreeContents;

class CAccountTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit CAccountTree(CAccountPicker* picker);

    // Rebuilds the items from the database for the mask; an error while
    // reading is returned (the items read before it stay). Clears the choice.
    std::optional<QString> Fill(CAccountPicker* picker, int kindMask);

    QTreeWidgetItem* ChosenItem() const { return m_pChosen; }
    void SetChosenItem(QTreeWidgetItem* item) { m_pChosen = item; }
    // The account item under the group of a book type; nullptr when absent.
    QTreeWidgetItem* FindAccount(int bookType, int accountId) const;
    // The account ID an item carries; 0 for a group.
    static int AccountIdOf(const QTreeWidgetItem* item);

    // Any account was read since the picker was made; never cleared.
    bool m_bHasAccounts = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose(QTreeWidgetItem* item);
    bool IsOutside(const QPointF& globalPos) const;

    CAccountPicker* m_pPicker;
    QTreeWidgetItem* m_pChosen = nullptr;
};
