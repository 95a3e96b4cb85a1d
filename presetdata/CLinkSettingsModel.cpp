/*
 * Holds the rules for linking an account set to an outside accounting system, without any window.
 * Load restores the stored choice, SelectSystem and ConnectServer refill the account list, and
 * Store opens the link and then writes the settings. Account sets are listed and looked up through
 * short-lived local connections; only the Store path touches m_link. Each step leaves its result
 * in the public members, its messages in m_notices and the wanted focus in m_focus, from where the
 * dialog picks them up.
 */
#include "presetdata/CLinkSettingsModel.h"

#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/OutsideLink.h"
#include "core/Paths.h"
#include "core/SafeNames.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <utility>

namespace {
const QString kLocalServer = QStringLiteral("(local)");
const QString kNorvikSystemDatabase = QStringLiteral("KvSystem");
const QString kKisProSystemDatabase = QStringLiteral("master");
const QString kKisAccountFilePattern = QStringLiteral("*.AIS");

const QString kServerEmpty = QStringLiteral("服务器名称不能为空");
const QString kLoginEmpty = QStringLiteral("数据库服务器登录名称不能为空");
const QString kChooseAccount = QStringLiteral("请选择账套名称");
const QString kLoginFailed = QStringLiteral("数据库服务器登录失败。");
const QString kServerError = QStringLiteral("数据服务器连接错误");
const QString kNoAccountFiles = QStringLiteral("当前无可选账套");

// A missing column yields an invalid variant, which counts as null, so both a missing column and a
// database null come back as an empty string.
QString Text(const QSqlRecord& record, const char* column)
{
    const QVariant v = record.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The years of one account set in a period table, ascending; empty when the
// table has none or cannot be read.
QList<int> FiscalYears(const QSqlDatabase& db, const QString& table, const QString& id)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QList<int> years;
    // A table name cannot be a bound value, so it is put into the text; both callers pass a fixed
    // name. The id comes from data and is bound.
    if (!query.prepare(QStringLiteral("SELECT DISTINCT FiscalYear FROM %1 WHERE AcctSetId = ? ORDER BY FiscalYear")
                           .arg(table)))
        return years;
    query.addBindValue(id);
    if (!query.exec())
        return years;
    while (query.next())
        years.append(query.value(0).toInt());
    return years;
}
} // namespace

// The order must match enum LinkSystem, because an index in this list is used directly as
// m_nSystem, as the dialog's combo index and, in WriteSettings, to find the stored name.
const QStringList& LinkSystemNames()
{
    static const QStringList names = {kNoLinkSystem, kNorvikSystem, kKisProSystem, kKisSystem};
    return names;
}

int FindLinkSystem(const QString& sysName) { return int(LinkSystemNames().indexOf(sysName)); }

// Id "001", name "A_B" and year 2015 give "001_A_B_2015". ParseOutsideAccountEntry takes this text
// apart again, so an id must not contain "_" itself.
QString FormatOutsideAccountEntry(const QString& id, const QString& name, int year)
{
    return QStringLiteral("%1_%2_%3").arg(id, name).arg(year);
}

std::optional<OutsideAccountEntry> ParseOutsideAccountEntry(const QString& entry)
{
    const qsizetype first = entry.indexOf(QLatin1Char('_'));
    const qsizetype last = entry.lastIndexOf(QLatin1Char('_'));
    // Without any "_" both positions are -1, and with a single one they are equal. For
    // "001_A_B_2015" they are 3 and 7, so the id is the first three characters and the year is
    // read from position 8.
    if (first < 0 || last == first)
        return std::nullopt;
    bool ok = false;
    const int year = entry.mid(last + 1).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return OutsideAccountEntry{entry.left(first), year};
}

// Id "001" and year 2015 give "KvDATA_001_2015".
QString NorvikDataDatabase(const QString& id, int year) { return QStringLiteral("KvDATA_%1_%2").arg(id).arg(year); }

CLinkSettingsModel::CLinkSettingsModel(CSqlServerConnection& link) : m_link(link) {}

void CLinkSettingsModel::Tell(const QString& text, bool warning) { m_notices.append(LinkNotice{text, warning}); }

// Hands over the queue and leaves it empty in one step, so no notice is shown twice.
QList<LinkNotice> CLinkSettingsModel::TakeNotices() { return std::exchange(m_notices, {}); }

// Starts from the "no link" state and takes over the stored values only for a known system:
// FindLinkSystem gives -1 for an unknown name and 0 for none, and both fail the test against
// LINK_NONE. The driver is kept in either case, so a later Store can use it.
void CLinkSettingsModel::Load()
{
    const UpLinkSettings s = ReadUpLinkSettings(GetAccountSetPath());
    m_strDriver = s.Driver;
    m_accounts = QStringList{QString()};
    m_nSystem = LINK_NONE;
    const int stored = FindLinkSystem(s.SysName);
    if (stored > LINK_NONE) {
        m_nSystem = stored;
        m_strServer = s.DBServer;
        m_strDatabase = s.DBName;
        m_strLogin = s.DBUser;
        m_strPassword = s.DBPW;
        if (m_nSystem == LINK_NORVIK || m_nSystem == LINK_KIS_PRO)
            ConnectServer();
    }
    UpdateControlStates();
    // The stored account comes last, because ConnectServer and UpdateControlStates both set
    // m_strAccount to a list entry or empty it.
    m_strAccount = s.ZhangTao;
}

// An index outside the enum, such as the -1 of a combo without a selection, changes nothing.
// Switching between the two server systems keeps server, login and password but drops database,
// account and list, which belong to the former system. For LINK_KIS_STANDARD the list has just
// been filled by UpdateControlStates and must not be cleared.
void CLinkSettingsModel::SelectSystem(int system)
{
    if (system < LINK_NONE || system > LINK_KIS_STANDARD)
        return;
    m_nSystem = system;
    UpdateControlStates();
    if (m_nSystem != LINK_KIS_STANDARD) {
        m_strDatabase.clear();
        m_strAccount.clear();
        m_accounts.clear();
    }
}

// Derives the enabled flags from m_nSystem and empties the fields the system does not use. It also
// changes data: the Jet system gets the local server name and a fresh file list, while the others
// take the first list entry as account and have the account box disabled. ConnectServer enables
// that box once it has filled the list.
void CLinkSettingsModel::UpdateControlStates()
{
    const bool server = m_nSystem == LINK_NORVIK || m_nSystem == LINK_KIS_PRO;
    m_bServerEnabled = server;
    m_bLoginEnabled = server;
    m_bConnectEnabled = server;
    if (m_nSystem == LINK_NONE) {
        m_strServer.clear();
        m_strDatabase.clear();
        m_strLogin.clear();
        m_strPassword.clear();
    } else if (m_nSystem == LINK_KIS_STANDARD) {
        m_strServer = kLocalServer;
        m_strDatabase.clear();
        m_strLogin.clear();
        m_strPassword.clear();
    }
    if (m_nSystem == LINK_KIS_STANDARD) {
        FillKisAccountFiles();
        m_bAccountEnabled = true;
    } else {
        m_strAccount = m_accounts.value(0);
        m_bAccountEnabled = false;
    }
}

// Tests the server first and stops at the first empty field. ConnectServer passes false, so a
// missing login only moves the focus; this also keeps Load quiet when no login was stored.
// StoreServerLink passes true and the user is told.
bool CLinkSettingsModel::CheckServerAndLogin(bool messageForLogin)
{
    if (m_strServer.trimmed().isEmpty()) {
        Tell(kServerEmpty, false);
        m_focus = Focus::Login;
        return false;
    }
    if (m_strLogin.trimmed().isEmpty()) {
        if (messageForLogin)
            Tell(kLoginEmpty, false);
        m_focus = Focus::Login;
        return false;
    }
    return true;
}

// The list is emptied before any check, so every failure leaves it empty rather than showing
// another server's account sets. A success selects the first entry in place of the account chosen
// before; a server without account sets still succeeds, with an empty account that StoreServerLink
// will refuse.
bool CLinkSettingsModel::ConnectServer()
{
    m_focus = Focus::None;
    m_accounts.clear();
    if (m_nSystem != LINK_NORVIK && m_nSystem != LINK_KIS_PRO)
        return false;
    if (!CheckServerAndLogin(false))
        return false;
    const bool norvik = m_nSystem == LINK_NORVIK;

    // A connection of its own, so that looking through a server does not disturb the link the
    // program has open.
    CSqlServerConnection server;
    server.SetDriver(m_strDriver);
    if (!server.Open(m_strServer, norvik ? kNorvikSystemDatabase : kKisProSystemDatabase, m_strLogin, m_strPassword)) {
        Tell(kLoginFailed, true);
        return false;
    }
    const QSqlDatabase db = server.GetConnection();
    // The account sets are read whole before their years are asked for: an
    // ODBC connection to SQL Server runs one result at a time.
    QList<QSqlRecord> rows;
    {
        // The enclosing block ends this query before FiscalYears runs its own on the same
        // connection.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(norvik ? QStringLiteral("SELECT * FROM QZ_Account")
                               : QStringLiteral("SELECT * FROM t_kdaccount_gl"))) {
            Tell(kServerError, false);
            return false;
        }
        while (query.next())
            rows.append(query.record());
    }
    for (const QSqlRecord& row : std::as_const(rows)) {
        if (!norvik) {
            m_accounts.append(Text(row, "cacc_name"));
            continue;
        }
        const QString id = Text(row, "AcctSetId");
        const QString name = Text(row, "AcctSetName");
        // A period table that cannot be read counts as one without years.
        QList<int> years = FiscalYears(db, QStringLiteral("QZ_Period"), id);
        // The second table is asked only when the first gives no year. A set without years in
        // either adds no entry, since an entry needs a year.
        if (years.isEmpty())
            years = FiscalYears(db, QStringLiteral("QZ_Period_Ex"), id);
        for (const int year : std::as_const(years))
            m_accounts.append(FormatOutsideAccountEntry(id, name, year));
    }
    // QZ_Account holds a row per account set and year, and each row lists
    // every year of its set: each entry is offered once.
    m_accounts.sort();
    // With two rows for set 001 and the years 2014 and 2015, the loop adds four entries and two
    // remain.
    m_accounts.removeDuplicates();
    m_strAccount = m_accounts.value(0);
    m_bAccountEnabled = true;
    return true;
}

void CLinkSettingsModel::FillKisAccountFiles()
{
    const QString folder = ReadKisLinkSettings().DataFolder;
    QStringList files;
    // QDir reads an empty path as the current directory, so an unset folder must not reach it.
    if (!folder.isEmpty()) {
        // Windows matched the pattern in any letter case; names that could
        // not be opened safely are not offered.
        const QStringList found = QDir(folder).entryList({kKisAccountFilePattern}, QDir::Files, QDir::Name);
        for (const QString& file : found) {
            if (IsSafeName(file))
                files.append(file);
        }
    }
    if (files.isEmpty()) {
        // Where the folder was never set, say where it is set.
        Tell(folder.isEmpty() ? kNoAccountFiles + QStringLiteral("\n未设置账套文件所在的文件夹（程序文件夹中 %1 的 DataFolder）。")
                                                      .arg(kKisLinkIniFile)
                              : kNoAccountFiles,
             true);
        // Clears what an earlier system or folder left, so that Store asks for an account instead
        // of using an old one.
        m_accounts.clear();
        m_strAccount.clear();
        return;
    }
    m_accounts = files;
    m_accounts.sort();
    m_strAccount = m_accounts.first();
}

// The focus is reset first so that a refusal from an earlier step does not steer the dialog again.
// Without an outside system the link is closed and the choice of none is stored; server and
// account are emptied because WriteSettings takes them from the members.
bool CLinkSettingsModel::Store()
{
    m_focus = Focus::None;
    switch (m_nSystem) {
    case LINK_NORVIK:
    case LINK_KIS_PRO:
        return StoreServerLink();
    case LINK_KIS_STANDARD:
        return StoreKisStandardLink();
    default:
        break;
    }
    m_link.Close();
    m_strServer.clear();
    m_strAccount.clear();
    return WriteSettings(QString(), QString(), QString());
}

// Works in two stages. A local connection to the system database confirms that the chosen account
// set still exists and finds its data database; then m_link is opened on that database. Settings
// are written only after both succeeded, and the refusals before the second stage leave m_link
// untouched.
bool CLinkSettingsModel::StoreServerLink()
{
    if (!CheckServerAndLogin(true))
        return false;
    if (m_strAccount.trimmed().isEmpty()) {
        Tell(kChooseAccount, true);
        m_focus = Focus::Account;
        return false;
    }
    const bool norvik = m_nSystem == LINK_NORVIK;
    std::optional<OutsideAccountEntry> entry;
    if (norvik) {
        // The account box is editable, so its text may have any form. Only the Norvik branch
        // parses it, and entry is used only there.
        entry = ParseOutsideAccountEntry(m_strAccount);
        if (!entry)
            return false;  // names no account set of the server
    }

    QString dataDatabase;
    {
        CSqlServerConnection server;
        server.SetDriver(m_strDriver);
        if (!server.Open(m_strServer, norvik ? kNorvikSystemDatabase : kKisProSystemDatabase, m_strLogin,
                         m_strPassword)) {
            Tell(kServerError + QStringLiteral("。"), true);
            return false;
        }
        QSqlQuery query(server.GetConnection());
        query.setForwardOnly(true);
        bool ok = false;
        if (norvik) {
            ok = query.prepare(QStringLiteral("SELECT * FROM QZ_Account WHERE AcctSetId = ? AND FiscalYear = ?"));
            query.addBindValue(entry->id);
            query.addBindValue(entry->year);
        } else {
            ok = query.prepare(QStringLiteral("SELECT * FROM t_kdaccount_gl WHERE cacc_name = ?"));
            query.addBindValue(m_strAccount);
        }
        // A failed prepare is caught here together with a failed exec, after the values were
        // bound.
        if (!ok || !query.exec()) {
            Tell(kServerError, false);
            return false;
        }
        if (!query.next())
            return false;
        const QSqlRecord row = query.record();
        // Norvik database names are built from id and year, whereas the other system keeps the
        // name in the account row itself.
        dataDatabase = norvik ? NorvikDataDatabase(entry->id, row.value(QStringLiteral("FiscalYear")).toInt())
                              : Text(row, "cdbname");
    }

    // The link may still be open on the former database, so it is closed before driver and target
    // change.
    m_link.Close();
    m_link.SetDriver(m_strDriver);
    if (!m_link.Open(m_strServer, dataDatabase, m_strLogin, m_strPassword)) {
        Tell(kServerError, false);
        return false;
    }
    m_strDatabase = dataDatabase;
    return WriteSettings(dataDatabase, m_strLogin, m_strPassword);
}

// The account is a file name that the user can also type, so it must pass IsSafeName before
// ConnectKisDatabase receives it. The listing applies the same test, so listed files pass it here
// too.
bool CLinkSettingsModel::StoreKisStandardLink()
{
    if (m_strAccount.trimmed().isEmpty()) {
        Tell(kChooseAccount, true);
        m_focus = Focus::Account;
        return false;
    }
    if (!IsSafeName(m_strAccount)) {
        Tell(QStringLiteral("账套文件名“%1”不合法：只能是账套文件夹中的一个文件名。").arg(m_strAccount), true);
        m_focus = Focus::Account;
        return false;
    }
    m_link.Close();
    ConnectKisDatabase(m_link, m_strAccount);
    // Only a link that opened is stored; the connection has said why not.
    if (!m_link.IsOpen())
        return false;
    // This system has no database name or login to store; the file name goes out as the account.
    return WriteSettings(QString(), QString(), QString());
}

// The common end of every Store path. System, account and server come from the members, the rest
// from the caller, so each path decides which login data is stored. A false result keeps the
// dialog open with the reason queued.
bool CLinkSettingsModel::WriteSettings(const QString& database, const QString& login, const QString& password)
{
    UpLinkSettings s;
    s.SysName = LinkSystemNames().value(m_nSystem);
    s.ZhangTao = m_strAccount;
    s.DBServer = m_strServer;
    s.DBName = database;
    s.DBUser = login;
    s.DBPW = password;
    const QString folder = GetAccountSetPath();
    if (WriteUpLinkSettings(folder, s))
        return true;
    Tell(QStringLiteral("挂接设置保存失败：无法写入“%1”，或无法加密保存密码。")
             .arg(QDir::toNativeSeparators(UpLinkIniPath(folder))),
         true);
    return false;
}
