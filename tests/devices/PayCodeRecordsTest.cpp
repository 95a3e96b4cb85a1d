// The amount digits, the device limits with their texts, and the fixed-width
// records the clients send, each worked out from the layouts by hand.

#include "devices/PayCodeRecords.h"

#include <gtest/gtest.h>

namespace {

// The result has no point, no grouping and at least three digits: 0.05 gives 005 and 0.0 gives
// 000, while 12.5 gives 1250. What lies past the cent is left out, so 1234567.891 ends in 89. The
// largest row has 16 digits and must not turn into exponent form.
TEST(PayCodeRecords, TheAmountBecomesCentsAsDigits)
{
    const struct {
        double amount;
        const char* digits;
    } rows[] = {{12.5, "1250"}, {0.05, "005"}, {10.0, "1000"}, {0.0, "000"}, {1234567.891, "123456789"},
                {99999999999999.0, "9999999999999900"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(FormatAmount(row.amount), QString::fromLatin1(row.digits));
    }
}

// An empty result means the inputs are accepted. The amount limit counts digits in cents and is 15
// for ZSX but 16 for QV and JR. When account and number are both too long, the account's text is
// returned, so the order of the checks is part of the expected result.
TEST(PayCodeRecords, EachDeviceRefusesWhatIsBeyondItsLimitsWithItsOwnText)
{
    const QString account32(32, u'1');
    const double fourteenDigits = 12345678901234.0;   // 16 digits in cents
    const double fifteenDigits = 123456789012345.0;   // 17 digits in cents
    const struct {
        const char* name;
        PayCodeDevice device;
        QString account;
        QString number;
        double amount;
        QString expected;
    } rows[] = {
        {"within", PayCodeDevice::Qv, account32, "12345678", 1.0, QString()},
        {"account 33", PayCodeDevice::Jr, account32 + '1', "1", 1.0,
         QStringLiteral("密码器最多支持32位的账号，当前的账号已经超过了32位。")},
        {"number 9", PayCodeDevice::Zsx, "1", "123456789", 1.0,
         QStringLiteral("密码器最多支持8位支票号码/票据号码，当前已经超过了8位。")},
        {"account before number", PayCodeDevice::Qv, account32 + '1', "123456789", 1.0,
         QStringLiteral("密码器最多支持32位的账号，当前的账号已经超过了32位。")},
        {"16 digits on QV", PayCodeDevice::Qv, "1", "1", fourteenDigits, QString()},
        {"16 digits on JR", PayCodeDevice::Jr, "1", "1", fourteenDigits, QString()},
        {"16 digits on ZSX", PayCodeDevice::Zsx, "1", "1", fourteenDigits,
         QStringLiteral("密码器最多支持15位数的金额，当前的金额已经超过了15位。1234567890123400")},
        {"17 digits on QV", PayCodeDevice::Qv, "1", "1", fifteenDigits,
         QStringLiteral("密码器最多支持16数的金额，当前的金额已经超过了16。12345678901234500")},
        {"17 digits on JR", PayCodeDevice::Jr, "1", "1", fifteenDigits,
         QStringLiteral("密码器最多支持16位数的金额，当前的金额已经超过了16位。12345678901234500")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CheckPayCodeLimits(row.device, row.account, row.number, row.amount), row.expected);
    }
}

TEST(PayCodeRecords, TheQvRequestAndPasswordCheckFollowTheirLayouts)
{
    // The widths add up as 30 + 32 + 2 + 8 + 8 + 16 = 96. Account, number and amount are filled
    // with zeros on the left; a change of one width shifts the fields after it.
    const QString request = QvPayCodeRequest("1234", 2, QDate(2026, 5, 8), "567", 10.00);
    ASSERT_EQ(request.size(), 96);
    EXPECT_EQ(request.left(30), QString(30, u'0'));
    EXPECT_EQ(request.mid(30, 32), QString(28, u'0') + "1234");
    EXPECT_EQ(request.mid(62, 2), "32");
    EXPECT_EQ(request.mid(64, 8), "20260508");
    EXPECT_EQ(request.mid(72, 8), "00000567");
    EXPECT_EQ(request.mid(80, 16), QString(12, u'0') + "1000");
    EXPECT_EQ(QvPayCodeRequest("1", 1, QDate(2026, 1, 2), "1", 0.05).right(16), "0000000000000005");

    // The 32 characters of the padded account and the six of the password make 38, with nothing
    // between them.
    const QString check = QvPasswordCheck("1234", "135790");
    ASSERT_EQ(check.size(), 38);
    EXPECT_EQ(check, QString(28, u'0') + "1234" + "135790");
}

TEST(PayCodeRecords, TheJrRecordsFollowTheirLayouts)
{
    // Each operator taking part fills ten characters: a role digit (0, 1 or 2), the operator's
    // number less one as a hex digit, then the password filled up to eight with f. Number 3 gives
    // 02, 16 gives 1f and 10 gives 29; an 8-digit password needs no filling.
    const JrOperator signatory{3, "123456"};
    const JrOperator assessor{16, "654321"};
    const JrOperator accreditor{10, "87654321"};
    const struct {
        const char* name;
        bool assessorTakesPart;
        bool accreditorTakesPart;
        const char* record;
    } rows[] = {
        {"signatory alone", false, false, "02123456ff" "ffffffffff" "ffffffffff"},
        {"with assessor", true, false, "02123456ff" "1f654321ff" "ffffffffff"},
        // An accreditor that takes no part is neither checked nor sent.
        {"with card accreditor", true, true, "02123456ff" "1f654321ff" "2987654321"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An operator that takes no part leaves ten f characters, so the record stays 30 long and
        // the other blocks keep their places.
        EXPECT_EQ(JrOperatorRecord(signatory, row.assessorTakesPart, assessor, row.accreditorTakesPart, accreditor),
                  QString::fromLatin1(row.record));
    }
    // Here the number comes before the date and the type is a single character, unlike the QV
    // request: 32 + 1 + 8 + 8 + 16 = 65.
    const QString request = JrRequestRecord("1234", 2, "567", QDate(2026, 5, 8), 12.5);
    ASSERT_EQ(request.size(), 65);
    EXPECT_EQ(request, QString(28, u'0') + "1234" + "2" + "00000567" + "20260508" + QString(12, u'0') + "1250");
}

} // namespace
