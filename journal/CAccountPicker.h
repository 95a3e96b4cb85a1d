#pragma once
// The one control that chooses a cash account, a bank account or a bank
// statement: a combo box that never opens its own list but drops down a tree
// of the enabled accounts (CAccountTree). The owner reads the public members;
// accountChosen() tells it of a choice made with the mouse or the keys.

#include "records/CAccountChooser.h"

#include <QString>

#include <memory>

class CAccountTree;
class QTreeWidgetItem;

class CAccountPicker : public CAccountChooser {
    Q_OBJECT

public:
    explicit CAccountPicker(QWidget* parent = nullptr);
    ~CAccountPicker() override;

    void Init(int kindMask) override;
    bool SelectAccount(int bookType, int accountId) override;
    void SetShowGroup(bool show) override { m_bShowGroup = show; update(); }
    void Refill() override;

    int ChosenAccountId() const override { return m_nAccountId; }
    int ChosenBookType() const override { return m_nBookType; }
    QString ChosenAccountName() const override { return m_strAccountName; }

    CAccountTree* Tree() const { return m_tree.get(); }
    // What the face shows: the name (with its group in parentheses when the
    // group is shown), or "请选择一个账户".
    QString FaceText() const;
    // Opens the tree, or hides it when it is open; asks to create an account
    // when there is none.
    void ToggleTree();

    // The tree's choice: updates the members, gives the picker the focus and
    // tells the owner.
    void OnTreeChoice(QTreeWidgetItem* item);

    void showPopup() override;
    void hidePopup() override;

    int m_nKindMask = 0;
    int m_nBookType = 0;
    int m_nAccountId = 0;
    QString m_strAccountName;
    bool m_bShowGroup = true;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Fill();
    void TakeChoice(QTreeWidgetItem* item);
    void OfferNewAccount();

    std::unique_ptr<CAccountTree> m_tree;
};

// Registers the picker as the account chooser of the windows below the
// journal (records/, chequebook/); Unregister removes it.
void RegisterAccountPicker();
void UnregisterAccountPicker();
