#pragma once
// A skinned combo box that shows its items in its own drop-down list (a
// CComboListCtrl) instead of the combo box's: a click or double-click on the
// combo box opens or closes it. Each time the list closes, the combo box
// takes the row chosen there (or keeps its own after Escape) and reports it
// with activated(), as a choice in the list would. The owner can give the
// combo box a tooltip text.

#include "controls/CComboListCtrl.h"
#include "controls/CExtComboBox.h"

class CListCombo : public CExtComboBox {
    Q_OBJECT
public:
    explicit CListCombo(QWidget* parent = nullptr);
    ~CListCombo() override;

    // Pixels; until set, the list is as wide as the combo box and as high as
    // the combo box's own list would be.
    void SetListHeight(int height);
    void SetListWidth(int width);
    int GetListHeight() const;
    int GetListWidth() const;

    // Shows the list below the combo box, or hides it.
    void ShowList(bool show);
    bool IsListVisible() const { return m_wndList.isVisible(); }
    CComboListCtrl& List() { return m_wndList; }

    // The combo box's tooltip text, set by its owner; none when empty.
    QString m_strTip;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class CComboListCtrl;
    // The list closed with row sel to write back.
    void OnListClosed(int sel);

    int m_nListHeight = 0;
    int m_nListWidth = 0;
    CComboListCtrl m_wndList;
};
