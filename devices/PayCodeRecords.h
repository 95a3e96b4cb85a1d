#pragma once
// What the payment code clients send: the amount in cents as digits, the
// limits the devices accept (with the texts shown when an input is beyond
// them) and the fixed-width records of the QV and JR devices.

#include <QDate>
#include <QString>

// The amount in cents as decimal digits: 12.5 gives "1250", 0.05 "005".
QString FormatAmount(double amount);

// Which client checks: the devices differ in the amount's width and text.
enum class PayCodeDevice { Qv, Jr, Zsx };

// The first limit the inputs break, as the text shown to the user; empty
// when they are within the device's limits.
QString CheckPayCodeLimits(PayCodeDevice device, const QString& account, const QString& billNumber, double amount);

// `text` right-aligned in `width` characters, padded on the left with '0'.
QString PadLeftZeros(const QString& text, int width);

// QV: the 38 characters of the password check (account right-aligned in 32,
// password right-aligned in 6, '0' elsewhere).
QString QvPasswordCheck(const QString& account, const QString& password);
// QV: the 96 characters of the payment-code request.
QString QvPayCodeRequest(const QString& account, int businessType, const QDate& date, const QString& billNumber,
                         double amount);

// JR: one operator of the 30-character operator record.
struct JrOperator {
    int number = 1;      // 1 to 16
    QString password;    // 6 digits, or 8 for the accreditor's card
};
// JR: the 30 characters of the operator record; the assessor and the
// accreditor only when they take part.
QString JrOperatorRecord(const JrOperator& signatory, bool assessorTakesPart, const JrOperator& assessor,
                         bool accreditorTakesPart, const JrOperator& accreditor);
// JR: the 65 characters of the request record.
QString JrRequestRecord(const QString& account, int businessType, const QString& billNumber, const QDate& date,
                        double amount);
