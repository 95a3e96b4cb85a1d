// The exports of the update library, plain C, looked up by name by the main
// program. Paths are relative to the installation folder: the folder above
// this library's own.
#include "platform/Profile.h"
#include "updater/TkvUpdate.h"
#include "updater/UpdateFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <dlfcn.h>

#include <cstdint>
#include <memory>

#define RAVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::unique_ptr<TkvUpdate>& TheUpdate()
{
    static std::unique_ptr<TkvUpdate> update;
    return update;
}

QString InstallationFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&InstallationFolder), &info) || !info.dli_fname)
        return {};
    QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    folder.cdUp();
    return folder.absolutePath();
}
} // namespace

RAVO_EXPORT void CreateUpdate(std::uintptr_t window)
{
    const QString install = InstallationFolder();
    const QString values = install + '/' + kSysValuesFile;
    TheUpdate() = std::make_unique<TkvUpdate>(install, Profile::GetString(values, kUpdateValueSection, "PRODUCTNAME"),
                                              Profile::GetString(values, kUpdateValueSection, "REVISION"), window);
}

RAVO_EXPORT void UpdateSelf()
{
    if (TheUpdate())
        TheUpdate()->UpdateSelf();
}

RAVO_EXPORT void StartUpdate()
{
    if (TheUpdate())
        TheUpdate()->StartUpdate();
}

RAVO_EXPORT void DestroyUpdate() { TheUpdate().reset(); }

RAVO_EXPORT std::uintptr_t GetFormHandle()
{
    return TheUpdate() ? std::uintptr_t(TheUpdate()->ProcessForm().winId()) : 0;
}
