/*
 * Computes a payment code by borrowing the device kit for a single call. After the limit check the
 * kit is loaded, its exports are resolved, the port is set, the device is asked for its state and
 * the code is calculated; the kit is unloaded before the result is returned. Between calls the
 * object holds just the COM port and the last error text. An empty code tells the caller to read
 * that text.
 */
#include "devices/CPwdDeviceCall.h"

#include "devices/DeviceSettings.h"
#include "devices/PayCodeRecords.h"
#include "platform/Text.h"

#include <QLibrary>

#include <cstdint>

namespace {
// The kit's exports, C calling convention.
using SetCommPortProc = std::int16_t (*)(std::uint16_t port);
using CheckCommStatusProc = std::int16_t (*)();
using CalcZfmmProc = std::int16_t (*)(const char* account, const char* businessType, const char* billNumber,
                                       const char* date, const char* amount);
using GetVaryCodeProc = const char* (*)();
using GetErrMsgProc = const char* (*)();

constexpr int kCodeLength = 16;
constexpr int kAmountWidth = 15;

const QString kLoadFailed = QStringLiteral("加载动态链接库失败");
const QString kMissingExport = QStringLiteral("调用动态链接库函数%1失败");

// A text the kit returns, copied at once.
QString KitText(const char* text) { return text ? FromGb18030(QByteArray(text)) : QString(); }
} // namespace

CPwdDeviceCall::CPwdDeviceCall() { LoadComPort(); }

QString CPwdDeviceCall::LibraryPath() { return DeviceLibraryPath(kZfmmonlineLibrary); }

void CPwdDeviceCall::LoadComPort()
{
    m_nComPort = 1;
    m_nComPort = ReadDeviceInt(kZsxSection, kComNumKey, 1);
}

int CPwdDeviceCall::SaveComPort() { return WriteDeviceInt(kZsxSection, kComNumKey, m_nComPort) ? 0 : -1; }

QString CPwdDeviceCall::CalcPayCode(const QString& account, const QDate& date, const QString& billNumber,
                                    double amount, int businessType)
{
    m_strError.clear();
    // An empty text means the limits are met. Any other text is itself the error, and the kit is
    // not loaded.
    m_strError = CheckPayCodeLimits(PayCodeDevice::Zsx, account, billNumber, amount);
    if (!m_strError.isEmpty())
        return QString();

    QLibrary kit(LibraryPath());
    if (!kit.load()) {
        m_strError = kLoadFailed;
        return QString();
    }
    struct Export {
        const char* name;
        QFunctionPointer proc;
    };
    // The casts below pick the entries by index, so the order here must match them.
    Export exports[] = {{"SetCommPort", nullptr}, {"CheckCommStatus", nullptr}, {"CalcZfmm", nullptr},
                        {"GetVaryCode", nullptr}, {"GetErrMsg", nullptr}};
    // Every export is resolved before the port is touched, so an incomplete kit is refused at the
    // start and the message names the first one missing.
    for (Export& e : exports) {
        e.proc = kit.resolve(e.name);
        if (!e.proc) {
            m_strError = kMissingExport.arg(QLatin1String(e.name));
            // The QLibrary destructor does not unload, so each way out after a successful load has
            // to do it.
            kit.unload();
            return QString();
        }
    }
    const auto setCommPort = reinterpret_cast<SetCommPortProc>(exports[0].proc);
    const auto checkCommStatus = reinterpret_cast<CheckCommStatusProc>(exports[1].proc);
    const auto calcZfmm = reinterpret_cast<CalcZfmmProc>(exports[2].proc);
    const auto getVaryCode = reinterpret_cast<GetVaryCodeProc>(exports[3].proc);
    const auto getErrMsg = reinterpret_cast<GetErrMsgProc>(exports[4].proc);

    setCommPort(std::uint16_t(m_nComPort));
    // These arrays own the bytes whose pointers calcZfmm receives and must live until it returns.
    const QByteArray dateText = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray amountText = PadLeftZeros(FormatAmount(amount), kAmountWidth).toLatin1();
    const QByteArray typeText = QByteArray::number(businessType);
    const QByteArray numberText = ToGb18030(billNumber);
    const QByteArray accountText = ToGb18030(account);

    QString code;
    // Both calls report success with 0. The calculation is skipped when the status check fails,
    // and the code is fetched after a successful calculation alone.
    if (checkCommStatus() == 0 && calcZfmm(accountText.constData(), typeText.constData(), numberText.constData(),
                                           dateText.constData(), amountText.constData()) == 0)
        code = KitText(getVaryCode()).left(kCodeLength);
    // This also covers a calculation that reports success but yields no text. The message has to
    // be copied before the unload, while the kit's memory is still mapped.
    if (code.isEmpty())
        m_strError = KitText(getErrMsg());
    kit.unload();
    return code;
}
