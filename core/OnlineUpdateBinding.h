#pragma once
// The main program's side of the online update: the update library
// <program folder>/update/libRavoUpdate.so is loaded at start, handed the
// window of the main window's active view, and asked to update when the user
// chooses "在线升级". Each export is looked up at the moment of use; a missing
// library or export leaves online update silently inactive. The web-page
// commands of the application live here too.

#include <QLibrary>
#include <QString>

#include <cstdint>
#include <functional>

// The exports of the update library. It defines them; the program never
// links them but looks each one up by name.
extern "C" {
// Takes the window the library may close when the user confirms an installation.
void CreateUpdate(std::uintptr_t window);
void UpdateSelf();
void StartUpdate();
void DestroyUpdate();
}
using CreateUpdateProc = decltype(&CreateUpdate);
using UpdateSelfProc = decltype(&UpdateSelf);
using StartUpdateProc = decltype(&StartUpdate);
using DestroyUpdateProc = decltype(&DestroyUpdate);

inline const QString kUpdateFolder = QStringLiteral("update");
inline const QString kUpdateLibraryFile = QStringLiteral("libRavoUpdate.so");
// The page of the local service provider, in the program folder.
inline const QString kServiceProviderPage = QStringLiteral("Quillam软件服务商index.htm");

class COnlineUpdateBinding {
public:
    // Results of InitOnlineUpdate and RunOnlineUpdate.
    static constexpr int kDone = 0;
    static constexpr int kUnavailable = -1;
    // Results of Destroy, the exit code the program ends with.
    static constexpr int kExitNormal = 1;
    static constexpr int kExitLibraryKept = 0;

    COnlineUpdateBinding();
    // Leaves a loaded library loaded: Destroy decides whether it may go.
    ~COnlineUpdateBinding();
    COnlineUpdateBinding(const COnlineUpdateBinding&) = delete;
    COnlineUpdateBinding& operator=(const COnlineUpdateBinding&) = delete;

    // <program folder>/update/libRavoUpdate.so
    static QString LibraryPath();

    // Loads the library; false, silently, when it cannot be loaded.
    bool Load();
    bool IsLoaded() const;

    // Looks up CreateUpdate and UpdateSelf; when both exist calls CreateUpdate
    // with the view's window (0 without a view), then UpdateSelf, and returns
    // kDone. kUnavailable, calling neither, when the library is not loaded or
    // either export is missing.
    int InitOnlineUpdate(std::uintptr_t viewHandle);
    // Calls StartUpdate: kDone, or kUnavailable when the library is not
    // loaded or lacks it.
    int RunOnlineUpdate();
    // At exit: calls DestroyUpdate and unloads the library, kExitNormal. A
    // library without DestroyUpdate is neither called nor unloaded and gives
    // kExitLibraryKept. Without a library: kExitNormal.
    int Destroy();

private:
    QLibrary m_hUpdateLib;
};

// True when the machine has a network interface that is up and running,
// other than the loopback.
bool HasNetworkConnection();

// The command "在线升级": without a network connection says so; else runs the
// update and reports "手动升级失败!" when it is unavailable. isOnline answers
// whether there is a connection (HasNetworkConnection when empty).
void OnOnlineUpdateCommand(COnlineUpdateBinding& binding,
                           const std::function<bool()>& isOnline = HasNetworkConnection);

// The command "我的服务商": opens the service provider's page of the program
// folder with the desktop's handler for it; the outcome is not reported.
void OnServiceProvider();
