#pragma once
// An edit for amounts. It takes digits, '.', '-' and editing keys. While the
// user edits it the text is left-aligned without trailing zero decimals;
// once the user leaves it the text is right-aligned with two decimals.

#include "controls/CExtEdit.h"

class CMoneyEdit : public CExtEdit {
    Q_OBJECT

public:
    explicit CMoneyEdit(QWidget* parent = nullptr);
    ~CMoneyEdit() override;

    // Right-aligns the edit and rewrites its text with two decimals.
    void FormatText();
    // The whole focus-loss handling: alignment, focus flag, text; owners
    // call it after setting an amount text.
    void OnKillFocus();
    // The text read as a number (12.50 gives 12.5, an empty text 0).
    double GetValue() const;
    // Whether the user is editing (between gaining and losing the focus).
    bool IsEditing() const { return m_bHasFocus; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnSetFocus();

    bool m_bHasFocus = false;
};
