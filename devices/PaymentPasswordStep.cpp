/*
 * Fills in the payment password of a bill during printing. ComputePaymentPassword decides whether
 * the bill uses a device, collects the inputs from the form's parts, passes them to the client of
 * the current device type and writes the code back into the form. Its result steers the print: 0
 * lets it go on, -1 stops it after a message. Registering hands this function to the print
 * sequence and a command target to the router; a single static pointer owns the target until it is
 * unregistered.
 */
#include "devices/PaymentPasswordStep.h"

#include "devices/CJrPwdDevice.h"
#include "devices/CNotePwdMachineTable.h"
#include "devices/CPwdDeviceCall.h"
#include "devices/CPwdMachineDlg.h"
#include "devices/CPwdMachineTypes.h"
#include "devices/CQvPwdDevice.h"
#include "model/CDesignDate.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "platform/Messages.h"
#include "printing/PrintSequence.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <QRegularExpression>

#include <memory>

namespace {
const QString kPrompt = QStringLiteral("提示");
const QString kAskUse = QStringLiteral(" 此票据是否要使用密码器?");
const QString kMissingPart = QStringLiteral("没有找到“%1”部件，不能成功取得支付密码。");
const QString kNegativeAmount = QStringLiteral("金额不能小于0。");
const QString kZeroAmount = QStringLiteral("若需要金额为零时可生成支付密码,请到密码器设置中进行设置!");
const QString kEmptyAccount = QStringLiteral("账号为空，不能成功取得支付密码。");
const QString kEmptyNumber = QStringLiteral("支票号为空，不能生成密码。");
const QString kNoBusinessType = QStringLiteral(
    "当前票据类型没有设置对应的“密码器业务种类”，要使用密码器功能，\n请在票据属性中设置“密码器业务种类”，并保存设置。");
const QString kUnknownDevice = QStringLiteral("不认识的密码器类型“%1”，不能取得支付密码。请到密码器设置中重新选择密码器。");

const QString kUsed = QStringLiteral("1");
const QString kUnused = QStringLiteral("0");

// The inputs and the parts that carry them, in order of preference.
const QStringList kAmountNames{QStringLiteral("金额")};
const QStringList kAccountNames{QStringLiteral("付款人账号"), QStringLiteral("汇款人账号")};
const QStringList kDateNames{QStringLiteral("日期")};
const QStringList kNumberNames{QStringLiteral("支票号码"), QStringLiteral("票据号码")};
const QStringList kResultNames{QStringLiteral("支付密码"), QStringLiteral("支票密码")};

// The order of the names decides, not the order of the parts in the form: with both 支票号码 and 票据号码
// present, 支票号码 is taken. nullptr means that none of the names has a part.
CDesignObject* FindFirst(const CFormDoc& form, const QStringList& names)
{
    for (const QString& name : names)
        if (CDesignObject* part = form.FindObject(name))
            return part;
    return nullptr;
}

// Shows the text and stops the print.
int Refuse(const QString& text)
{
    ShowMessage(text, kPrompt, MB_OK);
    return -1;
}

int RefuseMissing(const QStringList& names) { return Refuse(kMissingPart.arg(names.join(QLatin1Char('/')))); }

// The static inside the function is built on first use; whether it holds a target also tells if
// the step is registered.
std::unique_ptr<CPwdMachineCommands>& Registered()
{
    static std::unique_ptr<CPwdMachineCommands> commands;
    return commands;
}

// Computes with a client built for this one computation.
template <typename Client>
QString Compute(QString& error, const QString& account, const QDate& date, const QString& number, double amount,
                int businessType)
{
    Client client;
    const QString code = client.CalcPayCode(account, date, number, amount, businessType);
    // An empty code is the sign of failure; the error text is fetched here because the client ends
    // with this function.
    if (code.isEmpty())
        error = client.GetErrorText();
    return code;
}
} // namespace

// Drops spaces, commas and currency signs, then takes the number at the front: "￥1,234.50元"
// becomes "1234.50元" and gives 1234.5. What follows the number is ignored, and text that does not
// start with a number gives 0.
double ReadAmountText(const QString& text)
{
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("[\\s,，￥¥$]")));
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(plain);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

bool HasPwdDeviceParts(const CFormDoc& form)
{
    // One part per group is enough. The password part counts as well, since the result needs a
    // place.
    for (const QStringList* names : {&kAmountNames, &kAccountNames, &kDateNames, &kNumberNames, &kResultNames})
        if (!FindFirst(form, *names))
            return false;
    return true;
}

int ComputePaymentPassword(CChequeView& view)
{
    CPwdMachineTypes types;
    if (types.GetCurrMachine() <= 0)
        return 0;

    const QString billName = view.GetBillName();
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    CNotePwdMachineTable table;
    // "0" skips the device, an empty status means that no answer is stored yet, and other values
    // go on to the computation.
    const QString status = table.GetUseStatus(billName);
    if (status == kUnused)
        return 0;
    if (status.isEmpty()) {
        // A form lacking one of the groups is not asked about and nothing is stored, so the
        // question can still come once the parts exist.
        if (!HasPwdDeviceParts(form))
            return 0;
        const bool use = ShowMessage(kAskUse, kPrompt, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
        // A failure to remember the answer is told; this print goes on as answered.
        if ((use ? table.SetUsed(billName) : table.SetUnused(billName)) != 0)
            ShowMessage(table.GetLastError(), kPrompt);
        if (!use)
            return 0;
    }

    const CDesignObject* amountPart = FindFirst(form, kAmountNames);
    if (!amountPart)
        return RefuseMissing(kAmountNames);
    const double amount = ReadAmountText(amountPart->GetText());
    if (amount < 0)
        return Refuse(kNegativeAmount);
    // Text without a number also reads as 0 and ends here unless zero amounts are allowed.
    if (amount == 0 && !types.GetZeroAmountPwd())
        return Refuse(kZeroAmount);

    const CDesignObject* accountPart = FindFirst(form, kAccountNames);
    if (!accountPart)
        return RefuseMissing(kAccountNames);
    const QString account = accountPart->GetText().trimmed();
    if (account.isEmpty())
        return Refuse(kEmptyAccount);

    // A part with this name that is not a CDesignDate fails the cast and is reported like an
    // absent one.
    const auto* datePart = dynamic_cast<const CDesignDate*>(FindFirst(form, kDateNames));
    if (!datePart)
        return RefuseMissing(kDateNames);
    const QDate date = datePart->GetDate().date();

    const CDesignObject* numberPart = FindFirst(form, kNumberNames);
    if (!numberPart)
        return RefuseMissing(kNumberNames);
    const QString number = numberPart->GetText().trimmed();
    if (number.isEmpty())
        return Refuse(kEmptyNumber);

    const int businessType = form.m_nDeviceBusinessType;
    if (businessType == 0)
        return Refuse(kNoBusinessType);

    // Looked up before the device is asked, so that no code is computed that could not be written.
    CDesignObject* resultPart = FindFirst(form, kResultNames);
    if (!resultPart)
        return RefuseMissing(kResultNames);

    const QString type = types.GetCurrType();
    const QString code = type.toUpper();
    QString password;
    QString error;
    if (code == kPwdTypeJr)
        password = Compute<CJrPwdDevice>(error, account, date, number, amount, businessType);
    else if (code == kPwdTypeQv)
        password = Compute<CQvPwdDevice>(error, account, date, number, amount, businessType);
    else if (code == kPwdTypeZsx)
        password = Compute<CPwdDeviceCall>(error, account, date, number, amount, businessType);
    else
        return Refuse(kUnknownDevice.arg(type));

    // On failure the part keeps its old text and the print stops.
    if (!password.isEmpty()) {
        resultPart->SetText(password);
        return 0;
    }
    ShowMessage(error, QString(), MB_OK);
    return -1;
}

bool CPwdMachineCommands::OnCommand(int id)
{
    if (id != Cmd::ID_PWD_MACHINE)
        return false;
    CPwdMachineDlg dialog;
    dialog.DoModal();
    return true;
}

bool CPwdMachineCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_PWD_MACHINE)
        return false;
    state = CommandState{true, false};
    return true;
}

void RegisterPaymentPasswordDevices()
{
    if (Registered())
        return;
    PrintSequence::SetPaymentPasswordStep([](CChequeView& view) { return ComputePaymentPassword(view); });
    // The router gets a plain pointer, so the target must live until it is removed there.
    Registered() = std::make_unique<CPwdMachineCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterPaymentPasswordDevices()
{
    if (!Registered())
        return;
    PrintSequence::SetPaymentPasswordStep({});
    // Taken out of the router before the target is deleted, or the router would keep a dangling
    // pointer.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
