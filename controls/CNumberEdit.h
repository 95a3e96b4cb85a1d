#pragma once
// An edit that takes only a signed decimal number: digits, '-', one '.' and
// Backspace. Leaving it empty puts "0".

#include <QLineEdit>

class CNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNumberEdit(QWidget* parent = nullptr);
    ~CNumberEdit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
