#include "journal/AccountManageModel.h"

#include "core/CAdoDatabase.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
constexpr int kBankAccount = 1;
constexpr int kJournalSide = 1;
constexpr int kStatementSide = 2;

// A stored date ("2024-03-01" or with a time after it).
QDate StoredDate(const QVariant& value)
{
    if (value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), kDateFormat);
}

QString DateText(const QDate& date) { return date.toString(kDateFormat); }

QDate FirstOfMonth(const QDate& date) { return QDate(date.year(), date.month(), 1); }

// Runs the statements in one transaction; the first failure's reason.
std::optional<QString> RunTogether(const std::vector<CSql>& statements)
{
    if (!theDatabase.Open())
        return QStringLiteral("连接数据库错误");
    CAdoDatabase::Transaction transaction(theDatabase);
    if (!transaction.IsActive())
        return theDatabase.GetLastError();
    for (const CSql& sql : statements) {
        if (theDatabase.Execute(sql) != 0)
            return theDatabase.GetLastError();
    }
    if (!transaction.Commit())
        return theDatabase.GetLastError();
    return std::nullopt;
}

Fen FenSum(int accountId, int side)
{
    return theDatabase
        .QueryValue(CSql(QStringLiteral("SELECT %1 FROM BookOfAccount WHERE AccountBookID = ? AND BookType = ?").arg(kFenSumOfMoney),
                         {accountId, side}))
        .toLongLong();
}

QVariantList FieldValues(const AccountFields& f)
{
    const bool bank = f.bookType != 0;
    return {f.name,
            f.description,
            f.bookType,
            ToYuan(f.preBalance),
            ToYuan(f.bankPreBalance),
            f.bankAccount,
            bank && f.isBasic ? 1 : 0,
            f.bankName,
            f.companyName,
            DateText(f.startDate),
            DateText(FirstOfMonth(f.startDate)),
            ToYuan(f.preDebit),
            ToYuan(f.preCredit),
            f.moneyType};
}

} // namespace

QString GroupedAmountText(Fen fen)
{
    QString digits = FenText(fen < 0 ? -fen : fen);
    InsertThousandsSeparator(digits, QStringLiteral(","));
    return fen < 0 ? QStringLiteral("-") + digits : digits;
}

std::optional<QString> AccountManageModel::Refresh()
{
    m_rows.clear();
    if (!theDatabase.Open())
        return QStringLiteral("连接数据库错误");
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT a.ID, a.BookName, a.Description, c.Name, a.PreBalance, a.CreateDate, a.UsedFlag, "
                                   "a.BookType, a.IsBasic FROM AccountBookInfo a LEFT JOIN CurrencyType c "
                                   "ON c.ID = COALESCE(a.MoneyType, 0) ORDER BY a.ID")))
        return query.lastError().text();
    while (query.next()) {
        AccountListRow row;
        row.id = query.value(0).toInt();
        row.name = query.value(1).toString();
        row.description = query.value(2).toString();
        row.currency = query.value(3).toString();
        row.balance = GroupedAmountText(ToFen(query.value(4).toDouble()));
        row.startDate = StoredDate(query.value(5)).toString(QStringLiteral("yyyy年MM月dd日"));
        row.enabled = query.value(6).toInt() != 0;
        row.bookType = query.value(7).toInt();
        row.isBasic = query.value(8).toInt() != 0;
        m_rows.push_back(row);
    }
    return std::nullopt;
}

const AccountListRow* AccountManageModel::Row(int id) const
{
    for (const AccountListRow& row : m_rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

std::optional<AccountMessage> AccountManageModel::EnableRefusal(int id) const
{
    const AccountListRow* row = Row(id);
    if (row && row->enabled)
        return AccountMessage{QStringLiteral("该账户已经启用"), QString(), MB_OK};
    if (!theDatabase.Open())
        return AccountMessage{QStringLiteral("连接数据库错误"), QString(), MB_ICONERROR};
    const bool bank = row ? row->bookType != 0
                          : theDatabase.QueryValue(CSql("SELECT BookType FROM AccountBookInfo WHERE ID = ?", {id})).toInt() != 0;
    if (bank) {
        // The two opening balances reconcile through the opening items, to the fen.
        const Fen journal = FenSum(id, kJournalSide);
        const Fen statement = FenSum(id, kStatementSide);
        const Fen pre = ToFen(theDatabase.QueryValue(CSql("SELECT PreBalance FROM AccountBookInfo WHERE ID = ?", {id})).toDouble());
        const Fen bankPre =
            ToFen(theDatabase.QueryValue(CSql("SELECT BankPreBalance FROM AccountBookInfo WHERE ID = ?", {id})).toDouble());
        if (bankPre + journal != pre + statement)
            return AccountMessage{QStringLiteral("期初余额调节不平,不能启用账户。\n请使用初始化未达账功能添加银行或企业未达账。"), kPrompt,
                                  MB_ICONWARNING};
    }
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("SELECT CreateDate FROM AccountBookInfo WHERE ID = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return AccountMessage{QStringLiteral("账户不存在"), QString(), MB_OK};
    if (StoredDate(query.value(0)) > CurrentDateTime().date())
        return AccountMessage{QStringLiteral("未到启用时间 不能启用账户"), kPrompt, MB_ICONWARNING};
    return std::nullopt;
}

std::optional<QString> AccountManageModel::Enable(int id)
{
    return RunTogether({CSql("UPDATE AccountBookInfo SET UsedFlag = 1 WHERE ID = ?", {id})});
}

std::optional<QString> AccountManageModel::Disable(int id)
{
    return RunTogether({CSql("UPDATE AccountBookInfo SET UsedFlag = 0 WHERE ID = ?", {id}),
                        CSql("DELETE FROM BookOfAccount WHERE AccountBookID = ?", {id})});
}

std::optional<QString> AccountManageModel::Delete(int id)
{
    return RunTogether({CSql("DELETE FROM BookOfAccount WHERE AccountBookID = ?", {id}),
                        CSql("DELETE FROM AccountBookInfo WHERE ID = ?", {id}),
                        CSql("DELETE FROM ChequeBook WHERE AcctID = ?", {id})});
}

std::optional<QString> AccountManageModel::ChangeBasic(int id)
{
    if (id <= 0)
        return std::nullopt;
    // Only the accounts of the chosen one's currency give up the flag: each
    // currency keeps its own basic account.
    return RunTogether(
        {CSql("UPDATE AccountBookInfo SET IsBasic = 0 WHERE COALESCE(MoneyType, 0) = "
              "(SELECT COALESCE(MoneyType, 0) FROM AccountBookInfo WHERE ID = ?)",
              {id}),
         CSql("UPDATE AccountBookInfo SET IsBasic = 1 WHERE ID = ?", {id})});
}

bool AccountManageModel::HasBasicAccount()
{
    if (!theDatabase.Open())
        return false;
    return theDatabase.QueryValue("SELECT COUNT(*) FROM AccountBookInfo WHERE IsBasic = 1").toInt() > 0;
}

QString AccountManageModel::BasicAccountName()
{
    if (!theDatabase.Open())
        return QString();
    return theDatabase.QueryValue("SELECT BookName FROM AccountBookInfo WHERE IsBasic = 1 ORDER BY ID");
}

std::vector<std::pair<int, QString>> AccountManageModel::BankAccountsByName()
{
    std::vector<std::pair<int, QString>> accounts;
    if (!theDatabase.Open())
        return accounts;
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("SELECT ID, BookName FROM AccountBookInfo WHERE BookType = ? ORDER BY BookName, ID"));
    query.addBindValue(kBankAccount);
    if (query.exec()) {
        while (query.next())
            accounts.emplace_back(query.value(0).toInt(), query.value(1).toString());
    }
    return accounts;
}

QStringList AccountManageModel::Currencies()
{
    QStringList names;
    if (!theDatabase.Open())
        return names;
    QSqlQuery query(theDatabase.GetConnection());
    if (query.exec(QStringLiteral("SELECT Name FROM CurrencyType ORDER BY ID"))) {
        while (query.next())
            names << query.value(0).toString();
    }
    return names;
}

std::optional<AccountFields> AccountManageModel::ReadAccount(int id)
{
    if (!theDatabase.Open())
        return std::nullopt;
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("SELECT BookName, Description, BookType, PreBalance, BankPreBalance, BankAccount, IsBasic, "
                                 "BankName, CompanyName, CreateDate, PreDebit, PreCredit, MoneyType, UsedFlag "
                                 "FROM AccountBookInfo WHERE ID = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    AccountFields f;
    f.name = query.value(0).toString();
    f.description = query.value(1).toString();
    f.bookType = query.value(2).toInt();
    f.preBalance = ToFen(query.value(3).toDouble());
    f.bankPreBalance = ToFen(query.value(4).toDouble());
    f.bankAccount = query.value(5).toString();
    f.isBasic = query.value(6).toInt() != 0;
    f.bankName = query.value(7).toString();
    f.companyName = query.value(8).toString();
    f.startDate = StoredDate(query.value(9));
    f.preDebit = ToFen(query.value(10).toDouble());
    f.preCredit = ToFen(query.value(11).toDouble());
    f.moneyType = query.value(12).isNull() ? 0 : query.value(12).toInt();
    f.enabled = query.value(13).toInt() != 0;
    return f;
}

std::optional<int> AccountManageModel::CreateAccount(const AccountFields& fields, QString* error)
{
    if (!theDatabase.Open()) {
        if (error)
            *error = QStringLiteral("连接数据库错误");
        return std::nullopt;
    }
    QVariantList values = FieldValues(fields);
    values << GetLoginUserName();
    // CreateDate is the start date the user chose, not the day of creation.
    const CSql insert(QStringLiteral("INSERT INTO AccountBookInfo (BookName, Description, BookType, PreBalance, BankPreBalance, "
                                     "BankAccount, IsBasic, BankName, CompanyName, CreateDate, CloseOffDate, PreDebit, "
                                     "PreCredit, MoneyType, Creator, UsedFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, 0)"),
                      values);
    CAdoDatabase::Transaction transaction(theDatabase);
    if (theDatabase.Execute(insert) != 0) {
        if (error)
            *error = theDatabase.GetLastError();
        return std::nullopt;
    }
    const int id = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
    if (!transaction.Commit()) {
        if (error)
            *error = theDatabase.GetLastError();
        return std::nullopt;
    }
    return id;
}

std::optional<QString> AccountManageModel::UpdateAccount(int id, const AccountFields& fields)
{
    QVariantList values = FieldValues(fields);
    values << id;
    return RunTogether({CSql(QStringLiteral("UPDATE AccountBookInfo SET BookName = ?, Description = ?, BookType = ?, "
                                            "PreBalance = ?, BankPreBalance = ?, BankAccount = ?, IsBasic = ?, BankName = ?, "
                                            "CompanyName = ?, CreateDate = ?, CloseOffDate = ?, PreDebit = ?, PreCredit = ?, "
                                            "MoneyType = ? WHERE ID = ?"),
                             values)});
}

std::optional<AccountMessage> AccountManageModel::OpeningBalanceWarning(const AccountFields& fields)
{
    if (fields.bookType == 0 || fields.preBalance == fields.bankPreBalance)
        return std::nullopt;
    return AccountMessage{QStringLiteral("日记账与对账单的期初余额不等\n\r在账户启用前需要初始化未达账"), kPrompt, MB_ICONWARNING};
}
