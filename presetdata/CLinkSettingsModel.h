#pragma once
// The link of an account set to an outside accounting database: which
// outside system, its server, login and account set. CLinkSettingsDlg is a
// thin window over this model; the model reads and writes the account set's
// UpLink.ini and opens the link connection (theLinkDatabase unless told
// otherwise).
//
// How the servers are reached (ODBC driver, PostgreSQL, SQLite files) is the
// key Driver of UpLink.ini, which the dialog keeps as it is. The Jet account
// files of "金蝶KIS标准版" lie in the data folder of KisLink.ini (core/OutsideLink.h).
//
// Settings are written only after the link opened with them, so a stored
// link is always one that worked; a failure leaves UpLink.ini as it was.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CSqlServerConnection;

// The outside systems, in the order of the system list.
enum LinkSystem : int {
    LINK_NONE = 0,
    LINK_NORVIK = 1,        // two products on SQL Server: KvSystem and KvDATA_<id>_<year>
    LINK_KIS_PRO = 2,       // on SQL Server: master.t_kdaccount_gl names the data databases
    LINK_KIS_STANDARD = 3,  // Jet account files (.AIS)
};

inline const QString kNorvikSystem = QStringLiteral("Norvik、Dalmere");
inline const QString kKisProSystem = QStringLiteral("金蝶KIS专业版、K3");

// The four texts of the system list, in index order.
const QStringList& LinkSystemNames();
// The index of a stored SysName; -1 when it is none of them.
int FindLinkSystem(const QString& sysName);

// An entry of the Norvik account list: "<id>_<name>_<year>".
struct OutsideAccountEntry {
    QString id;
    int year = 0;
};
QString FormatOutsideAccountEntry(const QString& id, const QString& name, int year);
// The id is the text before the first "_", the year the number after the
// last one (the name between may hold "_" itself); nothing when the entry
// has no two "_" or no year.
std::optional<OutsideAccountEntry> ParseOutsideAccountEntry(const QString& entry);
// The data database of a Norvik account set and year.
QString NorvikDataDatabase(const QString& id, int year);

// Something the dialog is to tell the user: a warning under "提示", or a
// plain message.
struct LinkNotice {
    QString text;
    bool warning = false;
};

// What the dialog's controls show and allow; the dialog copies it. The model
// shows no message: what a step has to tell waits in TakeNotices, in order.
class CLinkSettingsModel {
public:
    // Where the dialog should put the focus after a refused step.
    enum class Focus { None, Login, Account };

    explicit CLinkSettingsModel(CSqlServerConnection& link);

    // What the steps since the last call have to tell, oldest first.
    QList<LinkNotice> TakeNotices();

    // Opening: reads UpLink.ini, lists the outside account sets of a stored
    // server link, applies the control states and shows the stored account.
    void Load();
    // A change of the system list.
    void SelectSystem(int system);
    // "连接服务器": lists the account sets of the server; false (with a
    // notice) when the server could not be read.
    bool ConnectServer();
    // Lists the Jet account files of the data folder.
    void FillKisAccountFiles();
    // "确定": opens the link and stores the settings; false when the dialog
    // stays open (with a notice, except when the chosen account set is not
    // on the server any more).
    bool Store();

    int m_nSystem = LINK_NONE;
    QString m_strServer;
    QString m_strDatabase;
    QString m_strLogin;
    QString m_strPassword;
    QString m_strAccount;   // the account box's text
    QStringList m_accounts; // the account list, sorted

    bool m_bServerEnabled = false;
    bool m_bLoginEnabled = false;   // login name and password
    bool m_bConnectEnabled = false;
    bool m_bAccountEnabled = false;
    Focus m_focus = Focus::None;

private:
    void Tell(const QString& text, bool warning);
    void UpdateControlStates();
    bool CheckServerAndLogin(bool messageForLogin);
    bool StoreServerLink();
    bool StoreKisStandardLink();
    bool WriteSettings(const QString& database, const QString& login, const QString& password);

    CSqlServerConnection& m_link;
    QString m_strDriver;  // UpLink.ini's Driver
    QList<LinkNotice> m_notices;
};
