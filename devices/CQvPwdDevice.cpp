/*
 * Obtains a payment code from the device library with the password stored for the account.
 * CalcPayCode checks the limits, loads the library, sets the port and looks the password up with
 * FindAccountPwd. The device has to accept that password before the calculation is asked for.
 * Accounts are kept as numbered entries in the settings file, which LoadAccount and SaveAccount
 * handle one at a time. An empty code means the reason is in m_strError.
 */
#include "devices/CQvPwdDevice.h"

#include "devices/DeviceSettings.h"
#include "devices/PayCodeRecords.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QLibrary>

#include <array>

namespace {
// The library's exports.
using SetComPortProc = int (*)(int port, int baudRate, int parity, int byteSize, int stopBits);
using EndCommunicationProc = int (*)();
using GetErrorMessageProc = int (*)(char* text);
using OnLineCalPayCodeProc = int (*)(const char* request, char* answer);
using VerifyPasswordOnlineProc = int (*)(const char* accountAndPassword);
using CloseComPortProc = int (*)();

constexpr int kBaudRate = 9600;
constexpr int kNoParity = 0;
constexpr int kByteSize = 8;
constexpr int kOneStopBit = 1;
constexpr int kCodeLength = 16;
constexpr int kAccountWidth = 32;
// Large enough for any text or answer the library writes.
constexpr int kBufferSize = 512;

const QString kLoadFailed = QStringLiteral("加载动态链接库失败");
const QString kNoPassword = QStringLiteral(
    "1.此账号在账号信息中还未设置\n2.密码设置可能为空(包括空格)\n 请到系统设置-->密码器设置 中进行更改!");

// Entry 3 uses the keys Account3 and Account3Pwd; both names must come from the same number, or an
// account would be paired with another's password.
QString AccountKey(int entry) { return QStringLiteral("Account%1").arg(entry); }
QString PasswordKey(int entry) { return QStringLiteral("Account%1Pwd").arg(entry); }

QString LibraryText(const char* buffer) { return FromGb18030(QByteArray(buffer)); }
} // namespace

CQvPwdDevice::CQvPwdDevice() { LoadComPort(); }

QString CQvPwdDevice::LibraryPath() { return DeviceLibraryPath(kZentapLibrary); }

void CQvPwdDevice::LoadComPort() { m_nComPort = ReadDeviceInt(kQvSection, kComNumKey, 1); }

int CQvPwdDevice::SaveComPort() { return WriteDeviceInt(kQvSection, kComNumKey, m_nComPort) ? 0 : -1; }

// Replaces both members with the entry's values; an entry without a stored account gives an empty
// one.
void CQvPwdDevice::LoadAccount(int entry)
{
    m_strAccount = Profile::GetString(DeviceSettingsPath(), kQvSection, AccountKey(entry), QString(), kDeviceValueChars);
    m_strPassword = ReadDevicePassword(kQvSection, PasswordKey(entry));
}

int CQvPwdDevice::SaveAccount(const QString& account, const QString& password, int entry)
{
    // Both writes are tried before the result is judged, so -1 can also mean that one of the two
    // values was stored.
    const bool accountWritten = Profile::WriteString(DeviceSettingsPath(), kQvSection, AccountKey(entry), account);
    const bool passwordWritten = WriteDevicePassword(kQvSection, PasswordKey(entry), password);
    return accountWritten && passwordWritten ? 0 : -1;
}

QString CQvPwdDevice::FindAccountPwd(const QString& account) const
{
    // Both sides are padded to 32 characters before comparing, so an account stored as 123 is
    // found when 00123 is asked for.
    const QString wanted = PadLeftZeros(account, kAccountWidth);
    for (int entry = 1; entry <= kAccountEntries; ++entry) {
        const QString stored =
            Profile::GetString(DeviceSettingsPath(), kQvSection, AccountKey(entry), QString(), kDeviceValueChars);
        // The first match ends the search, even if its password is empty. Trimming makes a
        // password of blanks count as empty, so the caller treats it like an unknown account; the
        // message for this case names both causes.
        if (PadLeftZeros(stored, kAccountWidth) == wanted)
            return ReadDevicePassword(kQvSection, PasswordKey(entry)).trimmed();
    }
    return QString();
}

QString CQvPwdDevice::CalcPayCode(const QString& account, const QDate& date, const QString& billNumber,
                                  double amount, int businessType)
{
    m_strError = CheckPayCodeLimits(PayCodeDevice::Qv, account, billNumber, amount);
    if (!m_strError.isEmpty())
        return QString();

    QLibrary library(LibraryPath());
    if (!library.load()) {
        m_strError = kLoadFailed;
        return QString();
    }
    struct Export {
        const char* name;
        const char* shownName;  // the name the user is told of
        QFunctionPointer proc;
    };
    // The casts below pick entries by index, so the order is fixed. In the first entry the two
    // names differ: SetComPort is looked up, while the user is told of SetCommPort.
    std::array<Export, 6> exports{{{"SetComPort", "SetCommPort", nullptr},
                                   {"EndCommunication", "EndCommunication", nullptr},
                                   {"GetErrorMessage", "GetErrorMessage", nullptr},
                                   {"OnLineCalPayCode", "OnLineCalPayCode", nullptr},
                                   {"VerifyPasswordOnline", "VerifyPasswordOnline", nullptr},
                                   {"CloseComPort", "CloseComPort", nullptr}}};
    for (Export& e : exports) {
        e.proc = library.resolve(e.name);
        if (!e.proc) {
            m_strError = QStringLiteral("调用动态链接库函数%1失败").arg(QLatin1String(e.shownName));
            // QLibrary stays loaded when its object is destroyed, so this early exit has to unload
            // it.
            library.unload();
            return QString();
        }
    }
    const auto setComPort = reinterpret_cast<SetComPortProc>(exports[0].proc);
    const auto getErrorMessage = reinterpret_cast<GetErrorMessageProc>(exports[2].proc);
    const auto onLineCalPayCode = reinterpret_cast<OnLineCalPayCodeProc>(exports[3].proc);
    const auto verifyPasswordOnline = reinterpret_cast<VerifyPasswordOnlineProc>(exports[4].proc);
    const auto closeComPort = reinterpret_cast<CloseComPortProc>(exports[5].proc);

    // The zeroed buffer gives an empty text if the library writes nothing, and the forced last
    // byte ends the reading after at most 511 characters.
    const auto libraryError = [&] {
        std::array<char, kBufferSize> text{};
        getErrorMessage(text.data());
        text.back() = '\0';
        return LibraryText(text.data());
    };

    // A port that cannot be opened shows in the password check.
    setComPort(m_nComPort, kBaudRate, kNoParity, kByteSize, kOneStopBit);
    // From here on there is no early return: each outcome sets the code or the error text and runs
    // on to the closing of the port and the unload below.
    QString code;
    const QString password = FindAccountPwd(account);
    // The three steps depend on each other: no password means no check, and a refused check means
    // no calculation. The success values differ, as the check fails with 0 while the calculation
    // succeeds with 1 alone.
    if (password.isEmpty()) {
        m_strError = kNoPassword;
    } else if (verifyPasswordOnline(QvPasswordCheck(account, password).toLatin1().constData()) == 0) {
        m_strError = libraryError();
    } else {
        std::array<char, kBufferSize> answer{};
        // A named array, so that the pointer handed to the library stays valid throughout the
        // call.
        const QByteArray request = QvPayCodeRequest(account, businessType, date, billNumber, amount).toLatin1();
        if (onLineCalPayCode(request.constData(), answer.data()) == 1) {
            answer.back() = '\0';
            // At most the first 16 characters of the answer are the code; anything after them is
            // dropped.
            code = QString::fromLatin1(answer.data()).left(kCodeLength);
        } else {
            m_strError = libraryError();
        }
    }
    // The port is closed while the library is still loaded, since the function pointers are
    // invalid after the unload. The error text has been copied by then.
    closeComPort();
    library.unload();
    return code;
}
