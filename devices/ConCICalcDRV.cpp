/*
 * Computes a payment code in three transactions that must run in order: read the device's
 * identity, verify the operators, calculate the code. CIDrvGetPayCode cuts the text records into
 * fields and stops at the first step that fails, handing its code to CCIDrvError. Each transaction
 * opens its own CCIDrvSession, sets the sequence number 0, 1 or 2, builds a fixed-length payload
 * and turns the answer into text. The builders pack two characters into a byte and fill unused
 * operator slots with 0xFF. The trace switch is one flag shared by the whole process.
 */
#include "devices/ConCICalcDRV.h"

#include "devices/CCIDrvError.h"
#include "devices/CCIDrvSession.h"

namespace {

bool& TheTraceSwitch()
{
    static bool on = false;
    return on;
}

constexpr int kPayCodePayloadLength = 48;
constexpr int kShortVerifyLength = 15;
constexpr int kLongVerifyLength = 56;
// Answers: the identity's device number (5 bytes) and chip serial (4); the
// payment code's 10 bytes.
constexpr int kIdNumberBytes = 5;
constexpr int kIdChipBytes = 4;
constexpr int kCodeBytes = 10;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Two decimal digits as a number; anything else counts as 0.
int DecimalOf(const QByteArray& digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    return ok ? value : 0;
}

bool AllF(const QByteArray& text)
{
    for (const char c : text)
        if (c != 'f')
            return false;
    return true;
}

} // namespace

// Adds up the running sums, so the order of the bytes counts as well as their values: 01 02 03
// gives 1 + 3 + 6 = 10, while 03 02 01 gives 3 + 5 + 6 = 14. Both sums wrap at 16 bits.
uint16_t CIDrvChecksum(const uint8_t* bytes, int count)
{
    uint16_t sum = 0;
    uint16_t weighted = 0;
    for (int i = 0; i < count; ++i) {
        sum = uint16_t(sum + bytes[i]);
        weighted = uint16_t(weighted + sum);
    }
    return weighted;
}

QByteArray CIDrvHexToBytes(const QByteArray& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i + 1 < text.size(); i += 2)
        bytes.append(char((HexValue(text[i]) << 4) | HexValue(text[i + 1])));
    return bytes;
}

QByteArray CIDrvBytesToHex(const QByteArray& bytes)
{
    return bytes.toHex().toUpper();
}

// Any other character, a capital 'A' included, gives "15" just as 'f' does.
QByteArray CIDrvDigitCode(char digit)
{
    const int value = (digit >= '0' && digit <= '9') ? digit - '0' : (digit >= 'a' && digit <= 'f') ? digit - 'a' + 10 : 15;
    return QByteArray::number(value).rightJustified(2, '0');
}

// Spreads the three 10-character entries over slots of 8, 8 and 11 characters; the rest of the
// record stays 'f', which CIDrvLongVerifyPayload reads as unused. The operator digit becomes two
// decimal digits, so 'a' is stored as "10". A record that is too short gives 104 times 'f'.
QByteArray CIDrvLongRecord(const QByteArray& operators)
{
    QByteArray record(kCIDrvLongRecordLength, 'f');
    if (operators.size() < kCIDrvOperatorRecordLength)
        return record;
    // Signatory: two digits and 6 password characters.
    record.replace(0, 2, CIDrvDigitCode(operators[1]));
    record.replace(2, 6, operators.mid(2, 6));
    // The role character tells whether the entry is in use: '1' here and '2' at 20, where an
    // operator who takes no part has 'f'.
    if (operators[10] == '1') {
        record.replace(8, 2, CIDrvDigitCode(operators[11]));
        record.replace(10, 6, operators.mid(12, 6));
    }
    if (operators[20] == '2') {
        record.replace(16, 2, CIDrvDigitCode(operators[21]));
        // Marks an 8-digit password, so that CIDrvLongVerifyPayload packs all four bytes of it.
        record[18] = '1';
        record.replace(19, 8, operators.mid(22, 8));
    }
    return record;
}

// Packs each entry of 10 characters into 5 bytes, 15 in all: "0a123456ff" becomes 0A 12 34 56 FF.
// An entry that is missing or starts with "ff" becomes five 0xFF, so the later ones keep their
// places.
QByteArray CIDrvShortVerifyPayload(const QByteArray& operators)
{
    QByteArray payload;
    for (int entry = 0; entry < 3; ++entry) {
        const QByteArray text = operators.mid(entry * 10, 10);
        if (text.size() < 10 || text.startsWith("ff") || AllF(text))
            payload.append(QByteArray(5, char(0xFF)));
        else
            payload.append(CIDrvHexToBytes(text));
    }
    return payload;
}

// Gives 2 * 4 + 8 * 6 = 56 bytes from a full record, whether slots are used or not. The number is
// read as decimal and sent as one byte, so "10" goes out as 0x0A, whereas passwords are packed as
// hexadecimal digits.
QByteArray CIDrvLongVerifyPayload(const QByteArray& record104)
{
    QByteArray payload;
    // The signatory and the assessor: number and a 6-digit password.
    for (int start : {0, 8}) {
        const QByteArray slot = record104.mid(start, 8);
        if (slot.startsWith("ff")) {
            payload.append(QByteArray(4, char(0xFF)));
            continue;
        }
        payload.append(char(DecimalOf(slot.left(2))));
        const QByteArray password = slot.mid(2, 6);
        payload.append(password == "ffffff" ? QByteArray(3, char(0xFF)) : CIDrvHexToBytes(password));
    }
    // The accreditor and seven further slots: number, kind and a 6- or 8-digit password.
    for (int start = 16; start + 11 <= kCIDrvLongRecordLength; start += 11) {
        // The slot is number (2), kind (1) and password (8); eight of them from 16 on end exactly
        // at 104.
        const QByteArray slot = record104.mid(start, 11);
        if (slot.startsWith("ff")) {
            payload.append(QByteArray(6, char(0xFF)));
            continue;
        }
        payload.append(char(DecimalOf(slot.left(2))));
        const QByteArray password = slot.mid(3, 8);
        // Kind and password take 5 bytes in each case: a 6-digit password fills three and is
        // followed by a zero byte, an 8-digit one fills four.
        if (password == "ffffffff" || password.startsWith("ffffff"))
            payload.append(QByteArray(5, char(0xFF)));
        else if (slot[2] == '0')
            payload.append('\0' + CIDrvHexToBytes(password.left(6)) + '\0');
        else
            payload.append('\1' + CIDrvHexToBytes(password));
    }
    return payload;
}

QByteArray CIDrvPayCodePayload(const QByteArray& account, char businessType, const QByteArray& date,
                               const QByteArray& billNumber, const QByteArray& amount)
{
    // 15 zero bytes, account 16, type 1, date 4, bill number 4 and amount 8 make 48. The fields
    // must have their full length, which CIDrvCalcPayCode checks first, or those behind would move
    // up.
    QByteArray payload(15, '\0');
    payload.append(CIDrvHexToBytes(account.left(32)));
    // Sent as the character itself, not as a digit value: '1' goes out as 0x31.
    payload.append(businessType);
    payload.append(CIDrvHexToBytes(date.left(8)));
    payload.append(CIDrvHexToBytes(billNumber.left(8)));
    payload.append(CIDrvHexToBytes(amount.left(16)));
    return payload;
}

void CIDrvSetTrace(bool on)
{
    TheTraceSwitch() = on;
}

bool CIDrvTraceOn()
{
    return TheTraceSwitch();
}

int CIDrvReadMachineId(int comPort, QByteArray& output)
{
    CCIDrvSession session(comPort);
    CCIDrvSession::SetSequence(0);
    session.TraceBegin(QStringLiteral("          交易：读取机具号和芯片ID\r\n"), QStringLiteral("数据：无\r\n"));
    int ok = session.ReadId(output);
    if (ok) {
        const QByteArray answer = session.Answer();
        if (answer.size() < kIdNumberBytes + kIdChipBytes) {
            output = "812";
            ok = 0;
        } else {
            // Mixed on purpose of the format: 10 hexadecimal characters, then 4 raw bytes, which
            // may include zeros, so use the array's size and not a terminator.
            output = CIDrvBytesToHex(answer.left(kIdNumberBytes)) + answer.mid(kIdNumberBytes, kIdChipBytes);
        }
    }
    session.TraceEnd(ok, output);
    return ok;
}

int CIDrvVerifyOperators(int comPort, const QByteArray& operators, QByteArray& output)
{
    if (operators.size() < kCIDrvOperatorRecordLength) {
        output = "800";
        return 0;
    }
    CCIDrvSession session(comPort);
    CCIDrvSession::SetSequence(1);
    // No data line: no password reaches the trace.
    session.TraceBegin(QStringLiteral("          交易：验证授权人口令\r\n"), QString());
    const QByteArray payload = CIDrvShortVerifyPayload(operators);
    // Holds for a record of at least 30 characters, which the check at the top ensures.
    Q_ASSERT(payload.size() == kShortVerifyLength);
    const int ok = session.Verify(payload, output);
    session.TraceEnd(ok, output);
    return ok;
}

int CIDrvVerifyOperatorsLong(int comPort, const QByteArray& record104, QByteArray& output)
{
    if (record104.size() < kCIDrvLongRecordLength) {
        output = "800";
        return 0;
    }
    CCIDrvSession session(comPort);
    CCIDrvSession::SetSequence(1);
    session.TraceBegin(QStringLiteral("          交易：验证授权人口令\r\n"), QString());
    const QByteArray payload = CIDrvLongVerifyPayload(record104);
    Q_ASSERT(payload.size() == kLongVerifyLength);
    const int ok = session.VerifyLong(payload, output);
    session.TraceEnd(ok, output);
    return ok;
}

int CIDrvCalcPayCode(int comPort, const QByteArray& account, char businessType, const QByteArray& date,
                     const QByteArray& billNumber, const QByteArray& amount, QByteArray& output)
{
    // Fields shorter than their place would leave the request short.
    if (account.size() < 32 || date.size() < 8 || billNumber.size() < 8 || amount.size() < 16) {
        output = "800";
        return 0;
    }
    CCIDrvSession session(comPort);
    CCIDrvSession::SetSequence(2);
    session.TraceBegin(QStringLiteral("          交易：联机计算支付密码\r\n"),
                       QStringLiteral("数据：账号 ") + QString::fromLatin1(account) + QStringLiteral("      业务种类 ") +
                           QChar::fromLatin1(businessType) + QStringLiteral("      日期 ") + QString::fromLatin1(date) +
                           QStringLiteral("      凭证号码 ") + QString::fromLatin1(billNumber) +
                           QStringLiteral("      金额 ") + QString::fromLatin1(amount) + QStringLiteral("\r\n"));
    const QByteArray payload = CIDrvPayCodePayload(account, businessType, date, billNumber, amount);
    Q_ASSERT(payload.size() == kPayCodePayloadLength);
    int ok = session.CalcCode(payload, output);
    if (ok) {
        const QByteArray answer = session.Answer();
        // A successful exchange may still bring too few bytes; it is then turned into a failure,
        // so that output never holds a shortened code.
        if (answer.size() < kCodeBytes) {
            output = "812";
            ok = 0;
        } else {
            output = CIDrvBytesToHex(answer.left(kCodeBytes));
        }
    }
    session.TraceEnd(ok, output);
    return ok;
}

int CIDrvGetPayCode(int comPort, const QByteArray& operators, const QByteArray& request, QByteArray& output)
{
    if (operators.size() < kCIDrvOperatorRecordLength || request.size() < kCIDrvRequestRecordLength) {
        output = "700";
        CCIDrvError::SetCode(output);
        return 0;
    }
    if (!CIDrvReadMachineId(comPort, output)) {
        // Replaces the more exact code of the failed transaction; the two later steps keep theirs.
        output = "701";
        CCIDrvError::SetCode(output);
        return 0;
    }
    // Without an 8-character card password of the accreditor the short check does.
    const bool ok = operators.mid(28, 2) == "ff"
                        ? CIDrvVerifyOperators(comPort, operators, output)
                        : CIDrvVerifyOperatorsLong(comPort, CIDrvLongRecord(operators), output);
    if (!ok) {
        CCIDrvError::SetCode(output);
        return 0;
    }
    // The record has account 0-31, type 32, bill number 33-40, date 41-48 and amount 49-64. The
    // call wants the date before the bill number, hence the crossed offsets.
    if (!CIDrvCalcPayCode(comPort, request.mid(0, 32), request[32], request.mid(41, 8), request.mid(33, 8),
                          request.mid(49, 16), output)) {
        CCIDrvError::SetCode(output);
        return 0;
    }
    return 1;
}
