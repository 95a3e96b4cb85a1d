#pragma once
// The built-in driver of the JR payment-password devices: three transactions
// on a COM port, each opening and closing the port, and the one entry that
// runs them to compute a payment code. Failures are three-character answer
// codes ("811", "052", ...) whose message and advice CCIDrvError keeps.

#include <QByteArray>

#include <cstdint>

// Lengths of the records the JR client hands over.
inline constexpr int kCIDrvOperatorRecordLength = 30;  // three entries of 10
inline constexpr int kCIDrvLongRecordLength = 104;     // the long operator check's record
inline constexpr int kCIDrvRequestRecordLength = 65;   // account 32, type 1, bill 8, date 8, amount 16
inline constexpr int kCIDrvCodeLength = 20;            // the payment code's answer as text

// Computes a payment code. operators: the 30-character operator record;
// request: the 65-character request record. Returns 1 with the 20 hexadecimal
// characters of the device's answer in output, or 0 with an answer code in
// output (and CCIDrvError's message and advice set to it). A missing or short
// record gives "700"; any failure to read the device's identity "701".
int CIDrvGetPayCode(int comPort, const QByteArray& operators, const QByteArray& request, QByteArray& output);

// The transactions. Each gives 1 on success or 0 with an answer code in output.
// Identity: 10 hexadecimal characters of the device number followed by the
// chip serial's 4 bytes as they are.
int CIDrvReadMachineId(int comPort, QByteArray& output);
int CIDrvVerifyOperators(int comPort, const QByteArray& operators, QByteArray& output);
int CIDrvVerifyOperatorsLong(int comPort, const QByteArray& record104, QByteArray& output);
// account 32, business type character, date 8, bill number 8, amount 16.
int CIDrvCalcPayCode(int comPort, const QByteArray& account, char businessType, const QByteArray& date,
                     const QByteArray& billNumber, const QByteArray& amount, QByteArray& output);

// Frame helpers shared by the driver's parts.
uint16_t CIDrvChecksum(const uint8_t* bytes, int count);
// Two characters per byte, high nibble first; a character that is not a
// hexadecimal digit counts as 0. An odd last character is ignored.
QByteArray CIDrvHexToBytes(const QByteArray& text);
QByteArray CIDrvBytesToHex(const QByteArray& bytes);
// A hexadecimal digit as two decimal digits: '0'..'9' "00".."09", 'a' "10" .. 'f' "15".
QByteArray CIDrvDigitCode(char digit);
// The 104-character record of the long operator check, built from the
// 30-character operator record.
QByteArray CIDrvLongRecord(const QByteArray& operators);
// The payloads of the operator checks and of the payment code.
QByteArray CIDrvShortVerifyPayload(const QByteArray& operators);
QByteArray CIDrvLongVerifyPayload(const QByteArray& record104);
QByteArray CIDrvPayCodePayload(const QByteArray& account, char businessType, const QByteArray& date,
                               const QByteArray& billNumber, const QByteArray& amount);

// The trace of every exchange into CIDrvTrace.log of the current folder; off
// unless switched on.
void CIDrvSetTrace(bool on);
bool CIDrvTraceOn();
