/*
 * Gives a check box the behaviour of a radio button. A click or a space release goes through
 * CheckAsClicked, which unchecks the group and checks this button before CExtButton handles the
 * event; an arrow key goes through CheckNextInGroup. Both work on the list from GroupMembers,
 * rebuilt at each call, so no group state is kept here.
 */
#include "controls/CExtRadioButton.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>

CExtRadioButton::CExtRadioButton(QWidget* parent)
    : CExtRadioButton(QString(), parent)
{
}

CExtRadioButton::CExtRadioButton(const QString& text, QWidget* parent)
    : CExtCheckBox(text, parent, QStringLiteral("radiobox.bmp"), true, false, BS_AUTORADIOBUTTON)
{
}

bool CExtRadioButton::IsGroupRadio() const
{
    return m_nOrigType == BS_RADIOBUTTON || m_nOrigType == BS_AUTORADIOBUTTON;
}

// Other button classes in the QButtonGroup are left out. Without a group, siblings that belong to
// one are skipped, and a button without a parent is its own group.
QList<CExtRadioButton*> CExtRadioButton::GroupMembers() const
{
    QList<CExtRadioButton*> members;
    if (const QButtonGroup* buttons = group()) {
        for (QAbstractButton* b : buttons->buttons()) {
            if (auto* radio = qobject_cast<CExtRadioButton*>(b))
                members.append(radio);
        }
        return members;
    }
    if (!parent()) {
        members.append(const_cast<CExtRadioButton*>(this));
        return members;
    }
    for (QObject* child : parent()->children()) {
        if (auto* radio = qobject_cast<CExtRadioButton*>(child); radio && !radio->group())
            members.append(radio);
    }
    return members;
}

void CExtRadioButton::UncheckOthersInGroup()
{
    for (CExtRadioButton* other : GroupMembers()) {
        if (other != this && other->IsGroupRadio() && other->GetCheck())
            other->SetCheck(0);
    }
}

bool CExtRadioButton::CheckNextInGroup(bool forward)
{
    const QList<CExtRadioButton*> members = GroupMembers();
    const qsizetype self = members.indexOf(this);
    const qsizetype n = members.size();
    if (self < 0 || n < 2)
        return false;
    for (qsizetype step = 1; step < n; ++step) {
        // Adding n keeps the dividend from going negative: with 3 members, going back from 0 tries
        // 2, then 1. step stays below n, so the search never comes back to this button.
        const qsizetype i = forward ? (self + step) % n : (self - step + n) % n;
        CExtRadioButton* candidate = members[i];
        if (!candidate->IsGroupRadio() || !candidate->isVisibleTo(candidate->window()) || !candidate->isEnabled())
            continue;
        // The first usable candidate decides; one already checked ends the search.
        if (candidate->GetCheck())
            return false;
        candidate->SetCheck(1);
        candidate->setFocus(Qt::TabFocusReason);
        Q_EMIT candidate->clicked(false);
        return true;
    }
    return false;
}

void CExtRadioButton::CheckAsClicked()
{
    UncheckOthersInGroup();
    SetCheck(1);
}

void CExtRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A checked radio button stays checked.
    if (IsClickRelease(event) && !m_nCheck)
        CheckAsClicked();
    CExtButton::mouseReleaseEvent(event);
}

void CExtRadioButton::keyPressEvent(QKeyEvent* event)
{
    bool forward = true;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        forward = false;
        [[fallthrough]];
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (CheckNextInGroup(forward)) {
            // CheckNextInGroup leaves this button's own check alone, so it is cleared here after a
            // move. When nothing moved, the key goes on to CExtCheckBox.
            SetCheck(0);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    CExtCheckBox::keyPressEvent(event);
}

void CExtRadioButton::keyReleaseEvent(QKeyEvent* event)
{
    if (IsSpaceRelease(event) && !m_nCheck)
        CheckAsClicked();
    CExtButton::keyReleaseEvent(event);
}
