#pragma once
// A radio button drawn from "radiobox.bmp" (eight 13 x 13 images side by side,
// RGB(255,0,255) transparent). A click or the space bar checks it and unchecks
// the others of its group; the arrow keys move the check to the next visible,
// enabled radio button of the group, wrapping round, and report it clicked.
//
// Its group: the buttons of its QButtonGroup when it has one, else the radio
// buttons with the same parent widget, in the parent's child order (Qt's own
// rule for exclusive buttons).

#include "controls/CExtCheckBox.h"

#include <QList>

class CExtRadioButton : public CExtCheckBox {
    Q_OBJECT

public:
    explicit CExtRadioButton(QWidget* parent = nullptr);
    explicit CExtRadioButton(const QString& text, QWidget* parent = nullptr);

    // The radio buttons of its group in group order, itself included.
    QList<CExtRadioButton*> GroupMembers() const;
    void UncheckOthersInGroup();
    // Moves the check to the next (or previous) visible, enabled radio button
    // of the group when that one is unchecked: checks it, focuses it and
    // reports it clicked. False when there is none or it is already checked.
    bool CheckNextInGroup(bool forward);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool IsGroupRadio() const;
    void CheckAsClicked();
};
