/*
 * Builds the cash-flow statement for the days from first to last, for one account or for all of
 * them. It reads the counted categories with their item names, then the journal sums per currency
 * and item name, then settles which currencies to show, and joins these in memory by exact item
 * name. The result has one block per currency, each with the same categories in the same order.
 * Blocks are stored at the very end, so a failed Run returns its error with no blocks.
 */
#include "journal/CashFlowStatement.h"

#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

namespace {

constexpr auto Run = &JournalStore::RunBound;

// Compared directly with the stored 流动方向, so both must match the table's text exactly.
const QString kInflow = QStringLiteral("流入");
const QString kOutflow = QStringLiteral("流出");

// A counted category with its items' names, each direction in table order.
struct CategoryItems {
    QString name;
    QStringList inflows;
    QStringList outflows;
};

} // namespace

CashFlowStatement ReadCashFlowStatement(CAdoDatabase& db, const QDate& first, const QDate& last,
                                        std::optional<int> accountId)
{
    CashFlowStatement statement;
    // An open connection is used as it is. Failing to open one is reported by the flag and not as
    // an error text.
    if (!db.IsOpen() && !db.Open()) {
        statement.notConnected = true;
        return statement;
    }

    // The items: categories with a counted item, ascending; names matched exactly.
    QList<CategoryItems> categories;
    QSqlQuery groups(db.GetConnection());
    if (!Run(groups, QStringLiteral("SELECT DISTINCT 项目分类 FROM CashTable WHERE 是否统计<>0 ORDER BY 项目分类 ASC"), {},
             statement.error))
        return statement;
    while (groups.next()) {
        // The break leaves this loop alone: the sums are still read and blocks built from the
        // categories gathered so far. An item without a name, further down, ends the whole
        // function instead.
        if (groups.value(0).isNull()) {
            statement.error = QStringLiteral("项目分类为空");
            break;
        }
        CategoryItems category{groups.value(0).toString(), {}, {}};
        // One query per direction. A category whose counted items all run one way keeps an empty
        // list for the other.
        for (const QString& direction : {kInflow, kOutflow}) {
            QSqlQuery items(db.GetConnection());
            if (!Run(items,
                     QStringLiteral("SELECT 项目名称 FROM CashTable WHERE 项目分类=? AND 流动方向=? AND 是否统计<>0 "
                                    "ORDER BY ID"),
                     {category.name, direction}, statement.error))
                return statement;
            QStringList& names = direction == kInflow ? category.inflows : category.outflows;
            while (items.next()) {
                if (items.value(0).isNull()) {
                    statement.error = QStringLiteral("项目名称为空");
                    return statement;
                }
                names << items.value(0).toString();
            }
        }
        categories.append(category);
    }

    // The sums per currency and item name in one pass; a currency is its account's.
    QString sql = QStringLiteral("SELECT a.MoneyType, b.CFItem, %1 FROM BookOfAccount b JOIN AccountBookInfo a ON "
                                 "a.ID=b.AccountBookID WHERE b.BookType<>2 AND b.[Date]>=? AND b.[Date]<? AND "
                                 "b.CFItem IS NOT NULL")
                      .arg(kFenSumOfMoney);
    // The upper bound is the day after last and is compared with <, so entries with a time of day
    // on the last day count too: for a last day on the 10th the bound is the 11th.
    QVariantList params{JournalStore::DateText(first), JournalStore::DateText(last.addDays(1))};
    // Placeholders are filled by position, so the account ID follows the two dates just as its
    // condition follows theirs, and both must come before the GROUP BY.
    if (accountId) {
        sql += QStringLiteral(" AND b.AccountBookID=?");
        params << *accountId;
    }
    sql += QStringLiteral(" GROUP BY a.MoneyType, b.CFItem");
    QSqlQuery sums(db.GetConnection());
    if (!Run(sums, sql, params, statement.error))
        return statement;
    QMap<int, QHash<QString, Fen>> byCurrency;  // ordered by currency ID
    // A missing entry starts at 0, and += adds up groups whose keys become equal on conversion,
    // where a plain assignment would keep only the last.
    while (sums.next())
        byCurrency[sums.value(0).toInt()][sums.value(1).toString()] += sums.value(2).toLongLong();

    // The currencies shown: the chosen account's, else each with an amount of a counted item.
    QList<int> currencies;
    // The chosen account's currency is shown even without entries in the period, as a block of
    // zeros. An ID that finds no account adds no currency.
    if (accountId) {
        QSqlQuery account(db.GetConnection());
        if (!Run(account, QStringLiteral("SELECT MoneyType FROM AccountBookInfo WHERE ID=?"), {*accountId},
                 statement.error))
            return statement;
        if (account.next())
            currencies << account.value(0).toInt();
    } else {
        for (auto it = byCurrency.cbegin(); it != byCurrency.cend(); ++it) {
            // The test is for the name, not the amount: an item with entries of 500 and -500 sums
            // to 0 and still brings its currency into the report.
            bool counted = false;
            for (const CategoryItems& c : categories)
                for (const QString& name : c.inflows + c.outflows)
                    counted = counted || it.value().contains(name);
            if (counted)
                currencies << it.key();
        }
    }
    QList<CashFlowBlock> blocks;
    for (int currency : currencies) {
        CashFlowBlock block;
        block.currencyId = currency;
        block.currencyName = db.QueryValue(CSql(QStringLiteral("SELECT Name FROM CurrencyType WHERE ID=?"), {currency}));
        blocks << block;
    }
    // Nothing to show in any currency: the categories once, with zeros.
    if (blocks.isEmpty())
        blocks << CashFlowBlock{};

    for (CashFlowBlock& block : blocks) {
        // A currency without sums yields an empty hash, so each of its items falls back to 0.
        const QHash<QString, Fen> amounts = byCurrency.value(block.currencyId);
        for (const CategoryItems& c : categories) {
            CashFlowCategory category;
            category.name = c.name;
            for (const QString& name : c.inflows) {
                const Fen amount = amounts.value(name, 0);
                category.inflows.append({name, amount});
                category.inflowTotal += amount;
            }
            // Keeps the stored sign, which is why net adds it. Sums of -300 and -200 make -500:
            // the items show 300 and 200, the total 500, and with inflows of 800 the net is 800 +
            // (-500) = 300.
            Fen outflowSum = 0;
            for (const QString& name : c.outflows) {
                const Fen amount = amounts.value(name, 0);
                // Outflows are credits, so their sums are negative; shown turned.
                category.outflows.append({name, -amount});
                outflowSum += amount;
            }
            category.outflowTotal = -outflowSum;
            category.net = category.inflowTotal + outflowSum;
            block.categories.append(category);
        }
    }
    statement.blocks = blocks;
    return statement;
}
