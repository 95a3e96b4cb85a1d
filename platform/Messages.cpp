#include "platform/Messages.h"

#include "platform/Termination.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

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

// The answer of a box closed without a button: its cancel, or its only answer.
int closedAnswer(unsigned flags)
{
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

// Where no one sees the screen (off screen, a service), the terminal still does.
void writeToStandardError(const MessageRecord& record)
{
    QString line = record.caption + QStringLiteral(": ") + record.text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace('\n', ' ');
    line.replace('\r', ' ');
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}
} // namespace

void SetMessageInterceptor(MessageInterceptor interceptor) { messageInterceptor() = std::move(interceptor); }
void SetModalInterceptor(ModalInterceptor interceptor) { modalInterceptor() = std::move(interceptor); }

int ShowMessage(const QString& text, const QString& caption, unsigned flags, QWidget* parent)
{
    MessageRecord record{text, caption.isEmpty() ? QCoreApplication::applicationName() : caption, flags};
    writeToStandardError(record);
    if (messageInterceptor())
        return messageInterceptor()(record);
    // The program is ending: nobody is left to answer.
    if (TerminationRequested())
        return closedAnswer(flags);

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
    return results.value(box.clickedButton(), closedAnswer(flags));
}

int RunModal(QDialog& dialog)
{
    if (modalInterceptor())
        return modalInterceptor()(dialog);
    if (TerminationRequested())
        return IDCANCEL;
    const int r = dialog.exec();
    return r == QDialog::Accepted ? IDOK : r == QDialog::Rejected ? IDCANCEL : r;
}
