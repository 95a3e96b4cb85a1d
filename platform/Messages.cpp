#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
MessageInterceptor& messageInterceptor()
{
    static MessageInterceptor f;
    return f;
}
ModalInterceptor& modalInterceptor()
{
    static ModalInterceptor f;
    return f;
}

QMessageBox::Icon iconOf(unsigned flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}
} // namespace

void SetMessageInterceptor(MessageInterceptor interceptor) { messageInterceptor() = std::move(interceptor); }
void SetModalInterceptor(ModalInterceptor interceptor) { modalInterceptor() = std::move(interceptor); }

int ShowMessage(const QString& text, const QString& caption, unsigned flags, QWidget* parent)
{
    MessageRecord record{text, caption.isEmpty() ? QCoreApplication::applicationName() : caption, flags};
    if (messageInterceptor())
        return messageInterceptor()(record);

    QMessageBox box(iconOf(flags), record.caption, text, QMessageBox::NoButton, parent);
    struct Choice {
        const char* label;
        int result;
        QMessageBox::ButtonRole role;
    };
    QList<Choice> choices;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: choices = {{"确定", IDOK, QMessageBox::AcceptRole}, {"取消", IDCANCEL, QMessageBox::RejectRole}}; break;
    case MB_YESNOCANCEL:
        choices = {{"是", IDYES, QMessageBox::YesRole}, {"否", IDNO, QMessageBox::NoRole}, {"取消", IDCANCEL, QMessageBox::RejectRole}};
        break;
    case MB_YESNO: choices = {{"是", IDYES, QMessageBox::YesRole}, {"否", IDNO, QMessageBox::NoRole}}; break;
    default: choices = {{"确定", IDOK, QMessageBox::AcceptRole}}; break;
    }
    QHash<QAbstractButton*, int> results;
    for (const Choice& c : choices)
        results.insert(box.addButton(QString::fromUtf8(c.label), c.role), c.result);
    box.exec();
    // Closing the box without a button counts as its cancel or its only answer.
    const int fallback = choices.size() == 1 ? choices.front().result
                         : (flags & 0x0F) == MB_YESNO ? IDNO : IDCANCEL;
    return results.value(box.clickedButton(), fallback);
}

int RunModal(QDialog& dialog)
{
    if (modalInterceptor())
        return modalInterceptor()(dialog);
    const int r = dialog.exec();
    return r == QDialog::Accepted ? IDOK : r == QDialog::Rejected ? IDCANCEL : r;
}
