#include "core/OnlineUpdateBinding.h"

#include "core/Paths.h"
#include "platform/Messages.h"

#include <QDesktopServices>
#include <QNetworkInterface>
#include <QUrl>

namespace {
const QString kNoNetwork = QStringLiteral("该机器没有连接网络，无法升级程序！");
const QString kUpdateFailed = QStringLiteral("手动升级失败!");
const QString kUpdateFailedCaption = QStringLiteral("提示");

template <typename Proc>
Proc Resolve(QLibrary& library, const char* name)
{
    if (!library.isLoaded())
        return nullptr;
    return reinterpret_cast<Proc>(library.resolve(name));
}
} // namespace

COnlineUpdateBinding::COnlineUpdateBinding() = default;

COnlineUpdateBinding::~COnlineUpdateBinding() = default;

QString COnlineUpdateBinding::LibraryPath() { return GetAppFolder() + '/' + kUpdateFolder + '/' + kUpdateLibraryFile; }

bool COnlineUpdateBinding::Load()
{
    if (m_hUpdateLib.isLoaded())
        return true;
    m_hUpdateLib.setFileName(LibraryPath());
    return m_hUpdateLib.load();
}

bool COnlineUpdateBinding::IsLoaded() const { return m_hUpdateLib.isLoaded(); }

int COnlineUpdateBinding::InitOnlineUpdate(std::uintptr_t viewHandle)
{
    const auto createUpdate = Resolve<CreateUpdateProc>(m_hUpdateLib, "CreateUpdate");
    const auto updateSelf = Resolve<UpdateSelfProc>(m_hUpdateLib, "UpdateSelf");
    if (!createUpdate || !updateSelf)
        return kUnavailable;
    createUpdate(viewHandle);
    updateSelf();
    return kDone;
}

int COnlineUpdateBinding::RunOnlineUpdate()
{
    const auto startUpdate = Resolve<StartUpdateProc>(m_hUpdateLib, "StartUpdate");
    if (!startUpdate)
        return kUnavailable;
    startUpdate();
    return kDone;
}

int COnlineUpdateBinding::Destroy()
{
    if (!m_hUpdateLib.isLoaded())
        return kExitNormal;
    const auto destroyUpdate = Resolve<DestroyUpdateProc>(m_hUpdateLib, "DestroyUpdate");
    if (!destroyUpdate)
        return kExitLibraryKept;
    destroyUpdate();
    m_hUpdateLib.unload();
    return kExitNormal;
}

bool HasNetworkConnection()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& item : interfaces) {
        const auto flags = item.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack) && !item.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void OnOnlineUpdateCommand(COnlineUpdateBinding& binding, const std::function<bool()>& isOnline)
{
    const bool online = isOnline ? isOnline() : HasNetworkConnection();
    if (!online) {
        ShowMessage(kNoNetwork);
        return;
    }
    if (binding.RunOnlineUpdate() == COnlineUpdateBinding::kUnavailable)
        ShowMessage(kUpdateFailed, kUpdateFailedCaption);
}

void OnServiceProvider()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(GetAppFolder() + '/' + kServiceProviderPage));
}
