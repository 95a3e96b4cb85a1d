/*
 * Obtains a payment code from the device using stored port and operator settings. The constructor
 * loads the settings, and SaveSettings writes the same keys back. CalcPayCode clears the last
 * error, checks the input, builds an operator record and a request record, and passes both to the
 * driver through CallDriver. An empty result means failure, with the reason left in m_strError by
 * whichever step stopped.
 */
#include "devices/CJrPwdDevice.h"

#include "devices/CCIDrvError.h"
#include "devices/ConCICalcDRV.h"
#include "devices/DeviceSettings.h"

namespace {
const QString kSignatoryPassword = QStringLiteral("签发人密码固定为6位，而当前并不是6位。");
const QString kAssessorPassword = QStringLiteral("审核人密码固定为6位，而当前并不是6位。");
const QString kAccreditorPassword = QStringLiteral("授权人密码固定为6位授权人口令或者8位授权卡口令。");
const QString kSignatoryNumber = QStringLiteral("签发人编号错误：%1");
const QString kAssessorNumber = QStringLiteral("审核人编号错误：%1");
const QString kAccreditorNumber = QStringLiteral("授权人编号错误：%1");

// All three operators may use this length; the card length below is accepted for the accreditor
// alone.
constexpr int kPasswordLength = 6;
constexpr int kCardPasswordLength = 8;
// The driver's answer: 4 characters, then the code.
constexpr int kCodeOffset = 4;
// With the offset of 4, the code occupies characters 4 to 19 of the answer.
constexpr int kCodeLength = 16;
// The zeroed output buffer the driver writes into.
constexpr int kDriverOutputSize = 300;

// Numbering starts at 1, so 0 is refused, and kMaxOperator itself is still allowed.
bool IsOperatorNumber(int n) { return n >= 1 && n <= CJrPwdDevice::kMaxOperator; }
} // namespace

CJrPwdDevice::CJrPwdDevice() { LoadSettings(); }

// The section and key names must stay the same as in SaveSettings, or saved values would not be
// found again.
void CJrPwdDevice::LoadSettings()
{
    m_bIsUseMach = ReadDeviceInt(kJrSection, QStringLiteral("IsUseMach"), 0) != 0;
    m_bIsAssessor = ReadDeviceInt(kJrSection, QStringLiteral("IsAssessor"), 0) != 0;
    m_bIsAccredit = ReadDeviceInt(kJrSection, QStringLiteral("IsAccredit"), 0) != 0;
    m_nComPort = ReadDeviceInt(kJrSection, kComNumKey, 1);
    m_signatory.number = ReadDeviceInt(kJrSection, QStringLiteral("SignatoryNum"), 1);
    m_signatory.password = ReadDevicePassword(kJrSection, QStringLiteral("SignatoryPwd"));
    m_assessor.number = ReadDeviceInt(kJrSection, QStringLiteral("AssessorNum"), 1);
    m_assessor.password = ReadDevicePassword(kJrSection, QStringLiteral("AssessorPwd"));
    m_accreditor.number = ReadDeviceInt(kJrSection, QStringLiteral("AccreditNum"), 1);
    m_accreditor.password = ReadDevicePassword(kJrSection, QStringLiteral("AccreditPwd"));
}

bool CJrPwdDevice::SaveSettings()
{
    bool ok = WriteDeviceInt(kJrSection, QStringLiteral("IsUseMach"), m_bIsUseMach ? 1 : 0);
    // The write stands left of && so that it runs even when an earlier one failed. With ok first,
    // one failure would skip all later settings; this way the rest are still written and the
    // result is false.
    ok = WriteDeviceInt(kJrSection, QStringLiteral("IsAssessor"), m_bIsAssessor ? 1 : 0) && ok;
    ok = WriteDeviceInt(kJrSection, QStringLiteral("IsAccredit"), m_bIsAccredit ? 1 : 0) && ok;
    ok = WriteDeviceInt(kJrSection, kComNumKey, m_nComPort) && ok;
    ok = WriteDeviceInt(kJrSection, QStringLiteral("SignatoryNum"), m_signatory.number) && ok;
    ok = WriteDevicePassword(kJrSection, QStringLiteral("SignatoryPwd"), m_signatory.password) && ok;
    ok = WriteDeviceInt(kJrSection, QStringLiteral("AssessorNum"), m_assessor.number) && ok;
    ok = WriteDevicePassword(kJrSection, QStringLiteral("AssessorPwd"), m_assessor.password) && ok;
    ok = WriteDeviceInt(kJrSection, QStringLiteral("AccreditNum"), m_accreditor.number) && ok;
    ok = WriteDevicePassword(kJrSection, QStringLiteral("AccreditPwd"), m_accreditor.password) && ok;
    return ok;
}

bool CJrPwdDevice::CheckInput(const QString& account, const QString& billNumber, double amount)
{
    // An empty text means the account, bill number and amount are within this device's limits.
    // These are checked before the operators, and the first problem found is the one reported.
    m_strError = CheckPayCodeLimits(PayCodeDevice::Jr, account, billNumber, amount);
    if (!m_strError.isEmpty())
        return false;
    // Passwords come before numbers. The assessor's and accreditor's passwords count only when
    // their step is switched on, but their numbers must be in range even when it is off. An
    // accreditor password of 6 or 8 characters passes, one of 7 does not.
    if (m_signatory.password.size() != kPasswordLength)
        m_strError = kSignatoryPassword;
    else if (m_bIsAssessor && m_assessor.password.size() != kPasswordLength)
        m_strError = kAssessorPassword;
    else if (m_bIsAccredit && m_accreditor.password.size() != kPasswordLength &&
             m_accreditor.password.size() != kCardPasswordLength)
        m_strError = kAccreditorPassword;
    else if (!IsOperatorNumber(m_signatory.number))
        m_strError = kSignatoryNumber.arg(m_signatory.number);
    else if (!IsOperatorNumber(m_assessor.number))
        m_strError = kAssessorNumber.arg(m_assessor.number);
    else if (!IsOperatorNumber(m_accreditor.number))
        m_strError = kAccreditorNumber.arg(m_accreditor.number);
    return m_strError.isEmpty();
}

QString CJrPwdDevice::CalcPayCode(const QString& account, const QDate& date, const QString& billNumber,
                                  double amount, int businessType)
{
    m_strError.clear();
    if (!CheckInput(account, billNumber, amount))
        return QString();
    // All three operators are handed over together with the two switches, so JrOperatorRecord
    // receives the data of a switched-off operator too.
    const QString operators =
        JrOperatorRecord(m_signatory, m_bIsAssessor, m_assessor, m_bIsAccredit, m_accreditor);
    // Built only after CheckInput has passed, so the record functions see values within the
    // limits.
    const QString request = JrRequestRecord(account, businessType, billNumber, date, amount);
    return CallDriver(operators, request);
}

QString CJrPwdDevice::CallDriver(const QString& operators, const QString& request)
{
    // The buffer is sized and zeroed before the call because the driver writes its answer into it.
    QByteArray output(kDriverOutputSize, '\0');
    // Only the value 1 counts as success. Both records are sent as one byte per character, so they
    // must contain nothing outside Latin-1.
    if (CIDrvGetPayCode(m_nComPort, operators.toLatin1(), request.toLatin1(), output) == 1)
        return QString::fromLatin1(output.mid(kCodeOffset, kCodeLength));
    // The texts are process-wide and describe the most recent code, so they are copied at once,
    // before another driver call can replace them. Where a code has no advice, the error ends with
    // the line break.
    m_strError = CCIDrvError::Message() + QLatin1Char('\n') + CCIDrvError::Advice();
    return QString();
}
