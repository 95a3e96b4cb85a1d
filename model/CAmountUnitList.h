#pragma once
// The magnitude list of an amount box on a cheque: the user picks the place
// where the currency sign is printed while the amount is left empty (a cheque
// limited to an amount below that magnitude). Item 0 is none; item i >= 1
// stands for place value Count - i + 3 (十亿 = 11 down to 百 = 4).

#include <QListWidget>
#include <QStringList>

class CAmountInputWnd;
class QFocusEvent;

class CAmountUnitList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 7000;
    static constexpr int kNoPlace = -1;

    // parent: the bill view.
    CAmountUnitList(CAmountInputWnd* owner, QWidget* parent);
    ~CAmountUnitList() override;

    static QStringList Items();
    static int PlaceOfItem(int item);
    static int ItemOfPlace(int place);

    // A double click: the selected item's place goes to the owner, and the
    // list hides.
    void ChooseSelected();

    CAmountInputWnd* m_pOwner;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
