/*
 * Turns payment data into the fixed-width texts the devices take and checks beforehand that it
 * fits. CheckPayCodeLimits must come before the request builders, since PadLeftZeros cuts off what
 * is too long without notice. Amounts go through FormatAmount in both, so the digits checked are
 * the digits sent.
 */
#include "devices/PayCodeRecords.h"

namespace {
constexpr int kMaxAccount = 32;
constexpr int kMaxBillNumber = 8;
constexpr int kMaxAmountDigits = 16;
constexpr int kMaxZsxAmountDigits = 15;

constexpr int kQvPasswordWidth = 6;
constexpr int kQvLeadingZeros = 30;
constexpr QChar kQvRequestKind = u'3';
constexpr int kJrOperatorEntry = 10;
constexpr int kJrOperatorRecord = 30;
constexpr QChar kUnused = u'f';

const QString kAccountTooLong = QStringLiteral("密码器最多支持32位的账号，当前的账号已经超过了32位。");
const QString kBillNumberTooLong = QStringLiteral("密码器最多支持8位支票号码/票据号码，当前已经超过了8位。");
const QString kQvAmountTooLong = QStringLiteral("密码器最多支持16数的金额，当前的金额已经超过了16。%1");
const QString kJrAmountTooLong = QStringLiteral("密码器最多支持16位数的金额，当前的金额已经超过了16位。%1");
const QString kZsxAmountTooLong = QStringLiteral("密码器最多支持15位数的金额，当前的金额已经超过了15位。%1");

// An invalid date gives an empty text, which would shorten a JR request from 65 to 57 characters
// and shift the amount.
QString DateDigits(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")); }

// Gives a digit for 0 to 9 only.
QChar TypeDigit(int businessType) { return QChar(u'0' + businessType); }

QString OperatorEntry(QChar role, const JrOperator& op, int passwordLength)
{
    QString entry(kJrOperatorEntry, kUnused);
    entry[0] = role;
    // One hexadecimal digit counted from 0: operator 1 gives '0', 11 gives 'a', 16 gives 'f'.
    // Higher numbers do not fit, as 17 would give "10" and keep just the '1'.
    entry[1] = QString::number(op.number - 1, 16).at(0);
    const QString password = op.password.left(passwordLength);
    for (int i = 0; i < password.size(); ++i)
        entry[2 + i] = password.at(i);
    return entry;
}
} // namespace

// Gives the amount in hundredths without the point: 1234.5 becomes "1234.50" and then "123450".
// Amounts below one keep their leading zero, so 0.05 gives "005".
QString FormatAmount(double amount)
{
    QString text = QString::asprintf("%.2f", amount);
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        text += QStringLiteral("00");
    else if (text.size() - dot - 1 == 1)
        text += u'0';
    else if (text.size() - dot - 1 > 2)
        text.truncate(dot + 3);
    text.remove(u'.');
    return text;
}

// Returns the message for the first limit broken, or an empty text when all is within bounds. The
// two decimals count as digits: 16 digits reach 99999999999999.99, 15 a tenth of that.
QString CheckPayCodeLimits(PayCodeDevice device, const QString& account, const QString& billNumber, double amount)
{
    if (account.size() > kMaxAccount)
        return kAccountTooLong;
    if (billNumber.size() > kMaxBillNumber)
        return kBillNumberTooLong;
    const QString digits = FormatAmount(amount);
    switch (device) {
    case PayCodeDevice::Qv:
        return digits.size() > kMaxAmountDigits ? kQvAmountTooLong.arg(digits) : QString();
    case PayCodeDevice::Jr:
        return digits.size() > kMaxAmountDigits ? kJrAmountTooLong.arg(digits) : QString();
    case PayCodeDevice::Zsx:
        return digits.size() > kMaxZsxAmountDigits ? kZsxAmountTooLong.arg(digits) : QString();
    }
    return QString();
}

// Text longer than width loses its end, not its start: "1234567" at width 6 becomes "123456".
QString PadLeftZeros(const QString& text, int width) { return text.rightJustified(width, u'0', true); }

QString QvPasswordCheck(const QString& account, const QString& password)
{
    return PadLeftZeros(account, kMaxAccount) + PadLeftZeros(password, kQvPasswordWidth);
}

// 30 zeros, account 32, kind 1, type 1, date 8, bill number 8 and amount 16 make 96 characters.
// The date precedes the bill number here; JrRequestRecord has them the other way round.
QString QvPayCodeRequest(const QString& account, int businessType, const QDate& date, const QString& billNumber,
                         double amount)
{
    return QString(kQvLeadingZeros, u'0') + PadLeftZeros(account, kMaxAccount) + kQvRequestKind +
           TypeDigit(businessType) + DateDigits(date) + PadLeftZeros(billNumber, kMaxBillNumber) +
           PadLeftZeros(FormatAmount(amount), kMaxAmountDigits);
}

// Entries stand at 0, 10 and 20. One that is not used stays all 'f', so the record has 30
// characters in any case. A 6-character password leaves "ff" at the end of its entry.
QString JrOperatorRecord(const JrOperator& signatory, bool assessorTakesPart, const JrOperator& assessor,
                         bool accreditorTakesPart, const JrOperator& accreditor)
{
    QString record(kJrOperatorRecord, kUnused);
    record.replace(0, kJrOperatorEntry, OperatorEntry(u'0', signatory, 6));
    if (assessorTakesPart)
        record.replace(kJrOperatorEntry, kJrOperatorEntry, OperatorEntry(u'1', assessor, 6));
    if (accreditorTakesPart)
        record.replace(2 * kJrOperatorEntry, kJrOperatorEntry, OperatorEntry(u'2', accreditor, 8));
    return record;
}

QString JrRequestRecord(const QString& account, int businessType, const QString& billNumber, const QDate& date,
                        double amount)
{
    return PadLeftZeros(account, kMaxAccount) + TypeDigit(businessType) + PadLeftZeros(billNumber, kMaxBillNumber) +
           DateDigits(date) + PadLeftZeros(FormatAmount(amount), kMaxAmountDigits);
}
