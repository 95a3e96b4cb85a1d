/*
 * Turns what the user chose for a journal query into one SELECT with its bound values, and
 * converts between months and their yyyy年MM月 texts. BuildBoaQuery first settles account and date
 * range, then appends a clause and its value for each filter that is set. It fills the result only
 * at the end, so a refused input leaves query untouched. The hasConditions flag later decides
 * whether the sheet is filled as a plain list or as a full journal.
 */
#include "journal/BoaQueryConditions.h"

#include "core/Periods.h"
#include "journal/JournalStore.h"

#include <QDateTime>

QString BoaPeriodText(const QDate& date)
{
    return QStringLiteral("%1年%2月").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}

// The month is read as exactly two characters: 2024年03月 gives 2024-03-01, while 2024年3月 would hand
// 3月 to toInt and come back invalid. A month of 13 is invalid too, through QDate.
QDate BoaPeriodMonth(const QString& text)
{
    const int yearMark = text.indexOf(QStringLiteral("年"));
    if (yearMark <= 0)
        return {};
    bool yearOk = false, monthOk = false;
    const int year = text.left(yearMark).trimmed().toInt(&yearOk);
    const int month = text.mid(yearMark + 1, 2).toInt(&monthOk);
    if (!yearOk || !monthOk)
        return {};
    return QDate(year, month, 1);
}

QStringList BoaQueryPeriods(const QDate& firstCreate, const QDate& today)
{
    QStringList periods;
    if (!firstCreate.isValid() || !today.isValid())
        return periods;
    const QDate last(today.year(), today.month(), 1);
    for (QDate m(firstCreate.year(), firstCreate.month(), 1); m <= last; m = m.addMonths(1))
        periods << BoaPeriodText(m);
    return periods;
}

QString BoaContainsPattern(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

std::optional<QString> BuildBoaQuery(const BoaQueryInput& input, const QDate& createDate, int period1, int period2,
                                     BoaQuery& query)
{
    if (input.accountId == 0)
        return QStringLiteral("请选择账户");
    const QDate fromMonth = BoaPeriodMonth(input.periodFrom);
    if (!fromMonth.isValid())
        return QStringLiteral("请选择会计期间");
    QDate toMonth = BoaPeriodMonth(input.periodTo);
    if (!toMonth.isValid())
        toMonth = fromMonth;

    QDate from, to;
    QString periodFrom = input.periodFrom, periodTo = input.periodTo;
    if (input.byDate) {
        from = input.dateFrom;
        to = input.dateTo;
        periodFrom = BoaPeriodText(from);
        periodTo = BoaPeriodText(to);
    } else {
        QDateTime start(fromMonth, QTime(0, 0));
        GetPeriodStart(start, period1);
        QDateTime end(toMonth, QTime(0, 0));
        GetPeriodEnd(end, period2);
        from = start.date();
        to = end.date();
    }
    // Only the start is moved, so a range wholly before CreateDate ends up with from after to and
    // selects nothing.
    if (createDate.isValid() && from < createDate)
        from = createDate;

    QString sql = QStringLiteral("SELECT %1 FROM BookOfAccount WHERE AccountBookID=? AND BookType=? AND [Date]>=? AND [Date]<?")
                      .arg(JournalStore::kEntryColumns);
    // The end day whole, also when a stored date carries a time of day.
    QVariantList params{input.accountId, input.bookType, JournalStore::DateText(from),
                        JournalStore::DateText(to.addDays(1))};
    bool conditions = false;
    // Clause and value go in together, which keeps the order of the ? marks and of params the
    // same.
    const auto add = [&](const QString& clause, const QVariant& value) {
        sql += clause;
        params << value;
        conditions = true;
    };
    if (!input.summary.isEmpty()) {
        QString summary = input.summary;
        summary.replace(QLatin1Char('\''), QChar(0x2019));
        add(QStringLiteral(" AND Summary LIKE ? ESCAPE '\\'"), BoaContainsPattern(summary));
    }
    // Matches the signed amount in fen: a debit of 12.34 looks for 1234, a credit of 12.34 for
    // -1234. A difference of 0 adds no condition.
    if (const Fen money = input.debit - input.credit; money != 0)
        add(QStringLiteral(" AND CAST(ROUND(Money * 100) AS INTEGER)=?"), QVariant::fromValue<qlonglong>(money));
    if (const QString voucher = input.voucher.trimmed(); !voucher.isEmpty())
        add(QStringLiteral(" AND VoucherID=?"), voucher);
    if (input.chequeType > 0)
        add(QStringLiteral(" AND ChequeType=?"), input.chequeType);
    const struct {
        const char* column;
        const QString& text;
    } texts[] = {{"OppCo", input.oppCo}, {"Dept", input.dept}, {"Item", input.item}, {"CFItem", input.cfItem},
                 {"Payee", input.payee}};
    // Column names cannot be bound, so they come from the fixed table above; the typed text stays
    // a parameter.
    for (const auto& t : texts)
        if (!t.text.isEmpty())
            add(QStringLiteral(" AND %1=?").arg(QLatin1String(t.column)), t.text);
    // Sorting by the first ten characters leaves a time of day out, so that within a day the
    // voucher number and ID decide, the order in which FillList adds up its balances.
    sql += QStringLiteral(" ORDER BY substr([Date],1,10) ASC,VoucherID ASC,ID ASC");

    query.sql = CSql(sql, params);
    query.hasConditions = conditions;
    query.accountId = input.accountId;
    query.bookType = input.bookType;
    query.dateFrom = from;
    query.dateTo = to;
    query.periodFrom = periodFrom;
    query.periodTo = periodTo;
    return std::nullopt;
}
