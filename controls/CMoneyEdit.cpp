#include "controls/CMoneyEdit.h"

#include "controls/EditRules.h"
#include "platform/Text.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

bool MoneyAccepts(QChar ch, const QString&)
{
    return EditRules::MoneyEditAccepts(ch);
}

} // namespace

CMoneyEdit::CMoneyEdit(QWidget* parent)
    : CExtEdit(parent)
{
}

CMoneyEdit::~CMoneyEdit() = default;

void CMoneyEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = EditRules::TypedText(*event);
    if (EditRules::AcceptedPart(typed, text(), MoneyAccepts) != typed) {
        event->accept();   // dropped
        return;
    }
    CExtEdit::keyPressEvent(event);
}

void CMoneyEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString kept = EditRules::AcceptedPart(commit, text(), MoneyAccepts);
    if (kept == commit) {
        CExtEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    CExtEdit::inputMethodEvent(&filtered);
}

void CMoneyEdit::focusInEvent(QFocusEvent* event)
{
    // A context menu of the edit takes no focus from the user's editing.
    if (event->reason() != Qt::PopupFocusReason)
        OnSetFocus();
    CExtEdit::focusInEvent(event);
}

void CMoneyEdit::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason)
        OnKillFocus();
    CExtEdit::focusOutEvent(event);
}

void CMoneyEdit::OnSetFocus()
{
    m_bHasFocus = true;
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setText(EditRules::MoneyTextOnFocusGain(text()));
    update();
}

void CMoneyEdit::OnKillFocus()
{
    m_bHasFocus = false;
    FormatText();
    update();
}

void CMoneyEdit::FormatText()
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(EditRules::MoneyTextOnFocusLoss(text()));
}

double CMoneyEdit::GetValue() const
{
    return TextToDouble(text());
}
