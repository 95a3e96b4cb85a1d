#pragma once
// Every message box and every modal dialog of the program goes through these
// two functions, so that tests can answer them and record what was shown.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Buttons and icons, combined with |.
enum MessageFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// Answers.
enum MessageResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageRecord {
    QString text;
    QString caption;
    unsigned flags = MB_OK;
};

// Shows a message box and returns the button pressed. An empty caption uses
// the program's own title, as the standard message box does.
int ShowMessage(const QString& text, const QString& caption = QString(), unsigned flags = MB_OK,
                QWidget* parent = nullptr);

// Runs a dialog modally and returns its result (QDialog::Accepted = IDOK,
// Rejected = IDCANCEL, or whatever done() was given).
int RunModal(QDialog& dialog);

// Test hooks: while set, the interceptor answers instead of a window.
// An empty function restores the real windows.
using MessageInterceptor = std::function<int(const MessageRecord&)>;
using ModalInterceptor = std::function<int(QDialog&)>;
void SetMessageInterceptor(MessageInterceptor interceptor);
void SetModalInterceptor(ModalInterceptor interceptor);
