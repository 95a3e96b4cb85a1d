/*
 * Translates between the dialog's FilterFields and the stored condition rows, each made of a
 * condition name, an outer name and two values. SetTemplatePath collects the password names that
 * SetColumns then leaves out of the lists. LoadConditions remembers table, use and query name and
 * hands each row to ReadRow; SaveConditions builds the same forms again and updates the rows under
 * that remembered key. Loading therefore has to come before saving, and a change to a stored form
 * has to be made on both sides.
 */
#include "records/CRecordFilterModel.h"

#include "core/CAdoDatabase.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "platform/Clock.h"
#include "records/QueryClauses.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kColumnText = 1;
constexpr int kColumnNumber = 2;
constexpr int kColumnDate = 3;

const QString kSaveDateCond = QStringLiteral("SaveDateCond");
const QString kPrintDateCond = QStringLiteral("PrintDateCond");
const QString kSaveDate = QStringLiteral("保存日期");
const QString kPrintDate = QStringLiteral("打印日期");
// In a period row "=" as Value1 says that Value2 is one of kPeriodWords; another non-empty Value1
// is the first day of a range and Value2 its last.
const QString kEquals = QStringLiteral("=");
// The position is the FilterPeriod value, 0 to 3, both when reading and when writing. kPeriodRange
// has no word, as it is stored by its two days.
const QStringList kPeriodWords{QStringLiteral("全部"), QStringLiteral("本年"), QStringLiteral("本月"),
                               QStringLiteral("本日")};
const char* const kStrConds[] = {"StrCond1", "StrCond2"};
const char* const kNumConds[] = {"NumCond1", "NumCond2"};
const char* const kDateConds[] = {"DateCond1", "DateCond2"};

// A range takes in its last day whole: 2024-03-01 to 2024-03-05 becomes "2024-03-01 00:00:00" and
// "2024-03-05 23:59:59".
QString DayStart(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }
QString DayEnd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"); }

// A bound as the edit keeps it; a stored text that is no number is no bound.
QString ReadBound(const QString& stored)
{
    const QString text = stored.trimmed();
    return CRecordFilterModel::IsValidBound(text) ? text : QString();
}

} // namespace

// Tries forms with a time first, then plain days, and drops the time: "2024-3-5 8:30" gives 5
// March 2024. Blank text gives an invalid date, which callers take as no day.
QDate ParseStoredDay(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    for (const char* format : {"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy/M/d H:m:s", "yyyy/M/d H:m"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid())
            return dt.date();
    }
    for (const char* format : {"yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    // The user's own short form comes last, so that texts led by a four-digit year do not depend
    // on regional settings.
    const QDateTime local = QLocale().toDateTime(t, QLocale::ShortFormat);
    return local.isValid() ? local.date() : QDate();
}

CRecordFilterModel::CRecordFilterModel()
{
    // Today is a starting value for the date edits; hasFrom and hasTo stay false, so it limits
    // nothing by itself.
    const QDate today = CurrentDateTime().date();
    m_fields.periodFrom = m_fields.periodTo = today;
    for (DateFilter& d : m_fields.dates)
        d.from = d.to = today;
    // The empty entry is there even before SetColumns runs, so the combo boxes have a row 0 to
    // fall back on.
    for (auto* list : {&m_textColumns, &m_numberColumns, &m_dateColumns})
        list->push_back({});
}

void CRecordFilterModel::SetTemplatePath(const QString& path)
{
    m_templatePath = path;
    // Cleared before the file is read: after an empty path or a failed load no names of the
    // previous template remain.
    m_passwordFields.clear();
    CFormDoc form;
    if (path.isEmpty() || !form.LoadFromFile(path))
        return;
    for (int i = 0; i < form.GetCount(); ++i)
        if (const CDesignObject* part = form.GetObjectAt(i); part && part->m_nType == kKindPassword)
            m_passwordFields << part->m_strName;
}

// An empty name does not count as a password even if a password part has no name. Comparison is by
// the whole stored name.
bool CRecordFilterModel::IsPassword(const QString& storedName) const
{
    return !storedName.isEmpty() && m_passwordFields.contains(storedName);
}

void CRecordFilterModel::AddColumnItem(std::vector<MarkedColumn>& list, const QString& name)
{
    list.push_back(SplitColumnName(name));
}

void CRecordFilterModel::SetColumns(const QStringList& outerNames, const std::vector<std::int16_t>& kinds)
{
    // Back to the single empty entry, so a second call replaces the columns instead of adding to
    // them.
    for (auto* list : {&m_textColumns, &m_numberColumns, &m_dateColumns})
        list->assign(1, MarkedColumn{});
    // Stops at the shorter of the two lists; with five names and three kinds the last two names
    // are not offered.
    for (int i = 0; i < outerNames.size() && i < int(kinds.size()); ++i) {
        const QString& name = outerNames[i];
        if (IsPassword(name))
            continue;  // the payment password is never a filter column
        // A name of another kind goes into no list. Save date and print date are kept out of the
        // date list; the period group serves for them.
        if (kinds[i] == kColumnText)
            AddColumnItem(m_textColumns, name);
        else if (kinds[i] == kColumnNumber)
            AddColumnItem(m_numberColumns, name);
        else if (kinds[i] == kColumnDate && name != kSaveDate && name != kPrintDate)
            AddColumnItem(m_dateColumns, name);
    }
}

// Depends on m_useWhere, so ask for it after LoadConditions.
QString CRecordFilterModel::PeriodTitle() const { return m_useWhere == kUseBatchGrid ? kSaveDate : kPrintDate; }

// Reverses the split made in AddColumnItem by putting the mark back. The first entry with that
// shown name wins, and a name not in the list comes back unchanged.
QString CRecordFilterModel::GetColumnName(const std::vector<MarkedColumn>& list, const QString& shown)
{
    if (shown.isEmpty())
        return QString();
    for (const MarkedColumn& entry : list)
        if (entry.shown == shown)
            return JoinColumnName(shown, entry.mark);
    return shown;
}

bool CRecordFilterModel::IsValidBound(const QString& text)
{
    // At least one digit is required: "12", "12." and "-.5" pass, "-", "." and "1,000" do not.
    // Blanks are not accepted either, so callers trim first.
    static const QRegularExpression pattern(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return text.isEmpty() || pattern.match(text).hasMatch();
}

// Sets the fields that one row stands for. A condition name it does not know is ignored, and
// fields whose row is absent keep their values.
void CRecordFilterModel::ReadRow(const QString& condName, const QString& outerName, const QString& value1,
                                 const QString& value2)
{
    FilterFields& f = m_fields;
    if (condName == kSaveDateCond || condName == kPrintDateCond) {
        if (value1.isEmpty()) {
            f.period = kPeriodAll;
        } else if (value1 == kEquals) {
            // An unknown word leaves the period as it was.
            if (const int word = int(kPeriodWords.indexOf(value2)); word >= 0)
                f.period = word;
        } else {
            // The two ends are read separately; one that is no day keeps the date already in the
            // field.
            f.period = kPeriodRange;
            if (const QDate d = ParseStoredDay(value1); d.isValid())
                f.periodFrom = d;
            if (const QDate d = ParseStoredDay(value2); d.isValid())
                f.periodTo = d;
        }
        return;
    }
    if (condName == QStringLiteral("PrintCond")) {
        // Without "=" printing does not matter; with "=" the word "是" means printed and anything
        // else not printed.
        f.printed = value1 != kEquals ? kPrintedAll : value2 == QStringLiteral("是") ? kPrintedYes : kPrintedNo;
        return;
    }
    if (condName == QStringLiteral("BlankoutCond")) {
        // Void bills are left out for exactly "=" with "否"; other contents, also empty ones,
        // include them.
        f.includeVoid = !(value1 == kEquals && value2 == QStringLiteral("否"));
        return;
    }
    for (int n = 0; n < 2; ++n) {
        if (condName == QLatin1String(kStrConds[n])) {
            f.texts[n] = {IsPassword(outerName) ? QString() : SplitColumnName(outerName).shown, value1, value2};
            return;
        }
        if (condName == QLatin1String(kNumConds[n])) {
            f.numbers[n] = {SplitColumnName(outerName).shown, ReadBound(value1), ReadBound(value2)};
            return;
        }
        if (condName == QLatin1String(kDateConds[n])) {
            DateFilter& d = f.dates[n];
            d.column = outerName;
            // An end that cannot be read switches its flag off but keeps the earlier day, so the
            // date edit still has one to show.
            const QDate from = ParseStoredDay(value1);
            d.hasFrom = from.isValid();
            if (d.hasFrom)
                d.from = from;
            const QDate to = ParseStoredDay(value2);
            d.hasTo = to.isValid();
            if (d.hasTo)
                d.to = to;
            return;
        }
    }
}

std::optional<QString> CRecordFilterModel::LoadConditions(const QString& table, int useWhere, const QString& queryName)
{
    // The key is stored before the database is touched, so SaveConditions has it even when reading
    // fails.
    m_table = table;
    m_useWhere = useWhere;
    m_queryName = queryName;
    if (!theDatabase.Open())
        return std::nullopt;
    QString error;
    const std::optional<std::vector<ConditionRow>> rows = ReadConditionRows(table, useWhere, queryName, &error);
    if (!rows) {
        // Half a filter would select rows the user never asked for: the fields stay as they were.
        return QStringLiteral("读取过滤条件失败:\n") + error;
    }
    // Fields change only from here on, once the whole set of rows has been read.
    for (const ConditionRow& row : *rows)
        ReadRow(row.condName, row.outerName, row.value1, row.value2);
    return std::nullopt;
}

void CRecordFilterModel::WriteCondition(const QString& condName, const QString& outerName, const QString& value1,
                                        const QString& value2)
{
    // The template's record table goes first; the table given to LoadConditions is used when there
    // is no template or it yields no name.
    QString table = m_templatePath.isEmpty() ? QString() : GetRecordTableName(m_templatePath);
    if (table.isEmpty())
        table = m_table;
    // Qt binds a null QString as SQL NULL. Cleared conditions are passed as QString(), so they are
    // turned into empty texts here.
    auto bound = [](const QString& s) { return QVariant(s.isNull() ? QStringLiteral("") : s); };
    // UPDATE changes rows that exist and adds none, so the query's condition rows must already be
    // there. A table name cannot be bound as a parameter, hence the quoting.
    theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = ?, Value1 = ?, Value2 = ? "
                                            "WHERE UseWhere = ? AND QueryName = ? AND CondName = ?")
                                 .arg(CAdoDatabase::QuoteName(GetConditionTableName(table))),
                             {bound(outerName), bound(value1), bound(value2), m_useWhere, m_queryName, condName}),
                        true);
}

std::optional<QString> CRecordFilterModel::SaveConditions()
{
    const FilterFields& f = m_fields;
    // Both bounds of both conditions are checked before the first write, so a refusal leaves no
    // partly saved filter.
    for (const NumberFilter& n : f.numbers) {
        if (!IsValidBound(n.minimum.trimmed()) || !IsValidBound(n.maximum.trimmed())) {
            return QStringLiteral("请输入一个数。");
        }
    }
    if (!theDatabase.Open())
        return std::nullopt;
    const bool batch = m_useWhere == kUseBatchGrid;
    // Month (2) is stored as "=" and "本月", a range as its two day texts. kPeriodNone fits neither
    // branch and leaves the stored row untouched.
    if (f.period >= kPeriodAll && f.period <= kPeriodDay)
        WriteCondition(batch ? kSaveDateCond : kPrintDateCond, batch ? kSaveDate : kPrintDate, kEquals,
                       kPeriodWords[f.period]);
    else if (f.period == kPeriodRange)
        WriteCondition(batch ? kSaveDateCond : kPrintDateCond, batch ? kSaveDate : kPrintDate, DayStart(f.periodFrom),
                       DayEnd(f.periodTo));
    // Empty values read back as kPrintedAll, since Value1 is then not "=". kPrintedNone writes
    // nothing.
    if (f.printed == kPrintedAll)
        WriteCondition(QStringLiteral("PrintCond"), QString(), QString(), QString());
    else if (f.printed == kPrintedNo || f.printed == kPrintedYes)
        WriteCondition(QStringLiteral("PrintCond"), QStringLiteral("已打印"), kEquals,
                       f.printed == kPrintedYes ? QStringLiteral("是") : QStringLiteral("否"));
    if (f.includeVoid)
        WriteCondition(QStringLiteral("BlankoutCond"), QString(), QString(), QString());
    else
        WriteCondition(QStringLiteral("BlankoutCond"), QStringLiteral("已作废"), kEquals, QStringLiteral("否"));
    for (int n = 0; n < 2; ++n) {
        const TextFilter& t = f.texts[n];
        QString column = GetColumnName(m_textColumns, t.column);
        // Checked after the mark is back on, because m_passwordFields holds stored names. The
        // lists omit passwords already, but GetColumnName passes unlisted names through.
        if (IsPassword(column))
            column.clear();
        WriteCondition(QLatin1String(kStrConds[n]), column, t.op, t.text);
    }
    for (int n = 0; n < 2; ++n) {
        // Trimmed just as in the check above, so " 12.50 " is stored as "12.50".
        const NumberFilter& num = f.numbers[n];
        WriteCondition(QLatin1String(kNumConds[n]), GetColumnName(m_numberColumns, num.column), num.minimum.trimmed(),
                       num.maximum.trimmed());
    }
    for (int n = 0; n < 2; ++n) {
        const DateFilter& d = f.dates[n];
        // An end without its tick is written empty, which ReadRow takes as no bound on that side.
        WriteCondition(QLatin1String(kDateConds[n]), GetColumnName(m_dateColumns, d.column),
                       d.hasFrom ? DayStart(d.from) : QString(), d.hasTo ? DayEnd(d.to) : QString());
    }
    return std::nullopt;
}
