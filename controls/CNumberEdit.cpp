#include "controls/CNumberEdit.h"

#include "controls/EditRules.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

CNumberEdit::CNumberEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

CNumberEdit::~CNumberEdit() = default;

void CNumberEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = EditRules::TypedText(*event);
    if (EditRules::AcceptedPart(typed, text(), EditRules::NumberEditAccepts) != typed) {
        event->accept();   // dropped
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNumberEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString kept = EditRules::AcceptedPart(commit, text(), EditRules::NumberEditAccepts);
    if (kept == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void CNumberEdit::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason)
        setText(EditRules::NumberTextOnFocusLoss(text()));
    QLineEdit::focusOutEvent(event);
}
