#pragma once
// The one application object: who is logged in, with which rights, in which
// account set and view mode, and whether another copy of the program started
// this one. Runs the start-up sequence and undoes it at exit.

#include "core/CAppState.h"
#include "core/OnlineUpdateBinding.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CAppCommands;
class CChequeCommandLineInfo;
class CChequeDoc;
class CMainFrame;

class CChequeApp : public CAppState {
public:
    CChequeApp();
    ~CChequeApp();
    CChequeApp(const CChequeApp&) = delete;
    CChequeApp& operator=(const CChequeApp&) = delete;

    // Start-up with the command-line arguments after the program name; false
    // ends the program. Needs the QApplication to exist.
    bool InitInstance(const QStringList& arguments);
    // Shut-down; the process exit code.
    int ExitInstance();

    // Login: with a calling copy, the hand-over of that copy; false ends start-up.
    // registryKey receives the account set's settings group.
    bool Login(QString& registryKey, CChequeCommandLineInfo& cmdInfo);
    // Brings the current account set's database up to date: 1 done or not
    // needed, 0 the database did not open or a step failed (reported).
    int UpgradeDatabase();
    // The update library, bound at start-up unless another copy started this one.
    COnlineUpdateBinding& UpdateBinding() { return m_updateBinding; }

    // Skin pictures of the frame and dialogs, null where a file is missing.
    enum SkinBitmap {
        kFrameTL, kDialogTL, kFrameTM, kFrameTR, kFrameB, kFrameL, kFrameR,
        kCloseBtn, kMaxBtn, kMinBtn, kRestoreBtn, kToolbarBk, kSkinCount
    };
    void LoadSkinBitmaps();
    void FreeSkinBitmaps();
    const QImage& SkinBitmap(SkinBitmap which) const { return m_skins[which]; }

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

    // After a start with the print switch: the exit code of the print (0
    // printed, 1 not), which ends the program; nullopt for any other start.
    std::optional<int> ShellPrintExitCode() const { return m_shellPrintExitCode; }
    CChequeDoc* Document() const { return m_pDocument.get(); }

private:

    std::array<QImage, kSkinCount> m_skins;
    COnlineUpdateBinding m_updateBinding;
    std::unique_ptr<CChequeDoc> m_pDocument;
    std::unique_ptr<CAppCommands> m_pAppCommands;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::optional<int> m_shellPrintExitCode;
};

extern CChequeApp theApp;

// The calling copy's local channel (its server name), taken from the hand-over;
// empty when this copy was started by the user. The document reports each
// save to it, authenticated by the session of the hand-over.
extern QString g_hCallerWnd;
extern QString g_strCallerSession;
