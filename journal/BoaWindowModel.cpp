/*
 * Turns the journal window's clicks into database statements and sheet changes and works out which
 * commands are allowed. Start must run first, since the month boundary days it reads shape the
 * date ranges; ChangeAccount then picks an operating date and calls Refresh, which loads the
 * sheet. Commands check their row, call the store, and patch the sheet only when the store reports
 * no error, handing the patch back in a BoaOutcome; Move asks for a reload instead. The entry and
 * posted flags cached for the current row drive IsEnabled and PopupItems, so each in-place change
 * ends by recomputing them.
 */
#include "journal/BoaWindowModel.h"

#include "core/CAdoDatabase.h"
#include "core/CChequeTypeList.h"
#include "core/Paths.h"
#include "core/Periods.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

const QString kBoaSection = QStringLiteral("BOA");
const QString kCurAccountType = QStringLiteral("CurAccountType");
const QString kCurAccountID = QStringLiteral("CurAccountID");
const QString kPermitFile = QStringLiteral("PermitExt.ini");
const QString kPermitKey = QStringLiteral("BOA");
constexpr int kAllBooks = 7;
const QString kShowBoaError = QStringLiteral("ShowBOA错误:%1");
const QString kErrorCaption = QStringLiteral("错误");
const QString kHintCaption = QStringLiteral("提示");

QString SettingsFile() { return GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile; }

// Clamps the day into the month, so a boundary day of 31 gives 28 February in 2023 and 29 February
// in 2024, and a day of 0 gives the 1st. Without the clamp QDate would be invalid and every
// comparison with it meaningless.
QDate DayOfMonth(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::clamp(day, 1, first.daysInMonth()));
}

// GetPeriodStart changes its argument in place, so it works on a midnight copy of the date and
// only the day part is handed back.
QDate PeriodStartOf(const QDate& date, int period1)
{
    QDateTime d(date, QTime(0, 0));
    GetPeriodStart(d, period1);
    return d.date();
}

QDate PeriodEndOf(const QDate& date, int period2)
{
    QDateTime d(date, QTime(0, 0));
    GetPeriodEnd(d, period2);
    return d.date();
}

// Only the text decides whether the window shows anything (HasMessage), so an outcome built here
// needs a non-empty text. The changed and reload flags stay false: a message leaves the grid as it
// is.
BoaOutcome Message(const QString& text, const QString& caption, unsigned flags)
{
    BoaOutcome o;
    o.text = text;
    o.caption = caption;
    o.flags = flags;
    return o;
}

BoaOutcome Changed(const BoaSheetChange& change)
{
    BoaOutcome o;
    o.changed = true;
    o.change = change;
    return o;
}

} // namespace

const QString BoaWindowModel::kWindowCaption = QStringLiteral("日记账");
const QString BoaWindowModel::kAdvancedCaption = QStringLiteral("『日记账』");
const QString BoaWindowModel::kAddDateError = QStringLiteral("添加日期错误,请修改日期到当前月份或刷新日记账。");
const QString BoaWindowModel::kNoDeleteTotal = QStringLiteral("不能删除合计项目");
const QString BoaWindowModel::kDeleteReconciled = QStringLiteral("该条账目已经对账 请先解除对账状态再删除");
const QString BoaWindowModel::kMoveReconciled = QStringLiteral("该条账目已经对账，请先解除对账状态再移动。");
const QString BoaWindowModel::kDeleteQuestion = QStringLiteral("删除确认");
const QString BoaWindowModel::kPostAllQuestion = QStringLiteral("确认要全部过账?");
const QString BoaWindowModel::kPostFailed = QStringLiteral("过账操作失败");
const QString BoaWindowModel::kUnpostFailed = QStringLiteral("取消过账操作失败");
const QString BoaWindowModel::kConnectError = JournalStore::kConnectError;
const QString BoaWindowModel::kMoveConnectError = QStringLiteral("数据库连接错误");

BoaWindowModel::BoaWindowModel(CAdoDatabase& db) : m_db(db), m_store(db) {}

// Defined here, where CChequeTypeList is a complete type; the header only declares the class, and
// unique_ptr needs the full definition to delete the list.
BoaWindowModel::~BoaWindowModel() = default;

void BoaWindowModel::Start()
{
    GetPeriodDays(m_period1, m_period2);
    m_advanced = HasRight(RIGHT_BOOKKEEPING_ADVANCED) != 0;
    m_user = GetLoginUserName();
    const int mask = Profile::GetInt(GetAppFolder() + QLatin1Char('/') + kPermitFile, m_user, kPermitKey, 0);
    m_bookMask = mask > 0 ? mask : kAllBooks;
}

QString BoaWindowModel::Caption() const { return m_advanced ? kAdvancedCaption : kWindowCaption; }

std::pair<int, int> BoaWindowModel::LastAccount() const
{
    return {Profile::GetInt(SettingsFile(), kBoaSection, kCurAccountType, 0),
            Profile::GetInt(SettingsFile(), kBoaSection, kCurAccountID, 0)};
}

// The choice is written to the settings file before anything is loaded, so it is remembered even
// when Refresh then fails. The date range set here is provisional: Refresh replaces it with the
// sheet's own limits once the sheet has rows, and it stands only when the sheet comes back empty.
std::optional<QString> BoaWindowModel::ChangeAccount(int accountId, int book, const std::function<void(int)>& progress)
{
    m_accountId = accountId;
    m_book = book;
    Profile::WriteStrings(SettingsFile(), kBoaSection,
                          {{kCurAccountType, QString::number(book)}, {kCurAccountID, QString::number(accountId)}});
    const QDate today = CurrentDateTime().date();
    const std::optional<JournalAccount> account = m_store.ReadAccount(accountId);
    if (account && account->closeOffDate.isValid()) {
        const QDate close = account->closeOffDate;
        // Without a closing day (m_period2 is 0) the limit is the last day of the close-off month:
        // 31 is clamped, so a close-off date of 10 April gives 30 April.
        m_maxDate = m_period2 != 0 ? DayOfMonth(close.year(), close.month(), m_period2)
                                   : DayOfMonth(close.year(), close.month(), 31);
        m_minDate = account->createDate;
        const QDate openStart = PeriodStartOf(close, m_period1);
        const QDate openEnd = PeriodEndOf(close, m_period2);
        // Today is used only when it lies in the open period, both ends included; otherwise the
        // period's first day is taken, so that the sheet opens on the open period.
        m_operatingDate = openStart <= today && today <= openEnd ? today : openStart;
    } else {
        // With no account, or none with a valid close-off date, the range is left null and today
        // becomes the operating date.
        m_minDate = QDate();
        m_maxDate = QDate();
        m_operatingDate = today;
    }
    return Refresh(progress);
}

// The row state is reset before loading because row numbers of the old sheet mean nothing in the
// new one. The window has to set the current row again afterwards, as row commands stay disabled
// until then.
std::optional<QString> BoaWindowModel::Refresh(const std::function<void(int)>& progress)
{
    m_journalShown = true;
    m_currentRow = -1;
    m_entryRow = false;
    m_posted = false;
    const std::optional<QString> error =
        m_sheet.Load(m_db, m_accountId, m_book, m_operatingDate, m_period1, m_period2, ChequeTypes(), progress);
    // Done before the error is looked at, so the limits follow whatever the sheet holds even when
    // Load reports a failure.
    if (!m_sheet.IsEmpty()) {
        m_minDate = m_sheet.State().account.createDate;
        m_maxDate = m_sheet.State().openEnd;
    }
    if (error)
        return kShowBoaError.arg(*error);
    return std::nullopt;
}

// Built on first use and kept for the life of the model; the member is mutable so that const
// callers can trigger it. Later calls return the same list object.
const CChequeTypeList& BoaWindowModel::ChequeTypes() const
{
    if (!m_types)
        m_types = std::make_unique<CChequeTypeList>();
    return *m_types;
}

QString BoaWindowModel::ChequeTypeName(int id) const
{
    QString name;
    ChequeTypes().GetName(id, name);
    return name;
}

// Stores the new date first, so a Refresh made because of the returned reload flag already loads
// the month of that date. The test then asks whether the new date falls in the same accounting
// month as the old one; an invalid date on either side forces a reload.
BoaWindowModel::DatePick BoaWindowModel::PickDate(const QDate& date)
{
    const QDate old = m_operatingDate;
    m_operatingDate = date;
    DatePick pick;
    if (!old.isValid() || !date.isValid()) {
        pick.reload = true;
        return pick;
    }
    if (m_period2 != 0) {
        QDate from;
        QDate to;
        // An accounting month runs from day m_period1 to day m_period2 of the next calendar month.
        // With 26 and 25, an old date of 10 March is before the 26th and gives 26 February to 25
        // March, while 28 March gives 26 March to 25 April.
        if (old.day() < m_period1) {
            const QDate previous = old.addMonths(-1);
            from = DayOfMonth(previous.year(), previous.month(), m_period1);
            to = DayOfMonth(old.year(), old.month(), m_period2);
        } else {
            const QDate next = old.addMonths(1);
            from = DayOfMonth(old.year(), old.month(), m_period1);
            to = DayOfMonth(next.year(), next.month(), m_period2);
        }
        pick.reload = date < from || date > to;
    } else {
        pick.reload = date.year() != old.year() || date.month() != old.month();
    }
    // Picking the same day again leaves the row at -1, so the grid does not jump.
    if (!pick.reload && date != old)
        pick.row = m_sheet.FirstRowOf(date);
    return pick;
}

void BoaWindowModel::SetCurrentSheet(int sheet)
{
    m_currentSheet = sheet;
    FollowCurrentRow();
}

void BoaWindowModel::SetCurrentRow(int row)
{
    m_currentRow = row;
    FollowCurrentRow();
}

// Recomputes the two cached flags from the sheet. An entry counts only on sheet 0 and with an id
// above 0, and the row is read only after IsEntryRow has accepted it. Call this after anything
// that changes the current row, the current sheet or the row's posted state, or the menus will act
// on old flags.
void BoaWindowModel::FollowCurrentRow()
{
    const bool entry = m_currentSheet == 0 && m_sheet.IsEntryRow(m_currentRow) &&
                       m_sheet.Row(m_currentRow).entry.m_nID > 0;
    m_entryRow = entry;
    m_posted = entry && m_sheet.Row(m_currentRow).entry.m_bAudited;
}

bool BoaWindowModel::ChangeCondition() const
{
    return m_advanced || OperatingInOpenMonth() || m_book == kStatementBook;
}

// Journal commands need sheet 0 and a sheet loaded at least once, since m_journalShown is set by
// Refresh. Unposting also needs ChangeCondition, while posting asks only for an unposted entry.
// Printing and exporting work on query sheets too. An id not listed here is disabled, so a new
// command needs its own case.
bool BoaWindowModel::IsEnabled(int command) const
{
    using namespace BoaCommand;
    const bool journal = m_journalShown && m_currentSheet == 0;
    const bool unpostedEntry = m_currentSheet == 0 && m_entryRow && !m_posted;
    switch (command) {
    case kAdd:
        return journal && ChangeCondition();
    case kDelete:
    case kMove:
    case kPost:
        return unpostedEntry;
    case kUnpost:
        return m_currentSheet == 0 && m_entryRow && m_posted && ChangeCondition();
    case kPostAll:
        return journal;
    case kRefresh:
    case kPrint:
    case kPrintPreview:
    case kExportGdl:
    case kExportExcel:
    case kExportHtml:
        return m_journalShown || m_currentSheet > 0;
    case kImportStatement:
        return journal && m_book == kStatementBook;
    case kImportPrintRecords:
    case kDepositToCurrent:
        return journal && m_book == kBankBook;
    case kDeleteQuery:
        return m_currentSheet > 0;
    case kSetDate:
    case kClose:
    case kDeposit:
    case kWithdraw:
    case kCalculator:
    case kResetWidths:
    case kNewQuery:
    case kDepositToBasic:
        return true;
    default:
        return false;
    }
}

// The order of the list is the order in the menu: an unposted entry gives post, move, delete. A
// posted entry gives unpost alone, or an empty list when ChangeCondition fails.
QList<int> BoaWindowModel::PopupItems(int place) const
{
    using namespace BoaCommand;
    QList<int> items;
    if (place == kPlaceTabs) {
        items << kPopupNewQuery;
        if (m_currentSheet > 0)
            items << kPopupDeleteQuery;
    } else if (place == kPlaceRow && m_entryRow && m_currentSheet == 0) {
        if (!m_posted)
            items << kPopupPost;
        if (m_posted && ChangeCondition())
            items << kPopupUnpost;
        if (!m_posted)
            items << kPopupMove << kPopupDelete;
    }
    return items;
}

// Both ends of the range are allowed. An empty sheet refuses as well, since its state gives no
// month to compare with.
std::optional<BoaOutcome> BoaWindowModel::CheckAddDate() const
{
    const BoaSheetState& s = m_sheet.State();
    if (m_sheet.IsEmpty() || m_operatingDate < s.firstShown || m_operatingDate > s.monthEnd)
        return Message(kAddDateError, QString(), MB_OK);
    return std::nullopt;
}

// Date, id and posted flag are set here whatever the editor passed in. The new id is expected in
// entry.m_nID after Insert, and the row is read back by it so that the sheet shows what the
// database really holds.
BoaOutcome BoaWindowModel::Add(const CBoaEntry& edited)
{
    if (auto refused = CheckAddDate())
        return *refused;
    CBoaEntry entry = edited;
    entry.m_date = m_operatingDate;
    entry.m_nID = 0;
    entry.m_bAudited = false;
    if (auto error = m_store.Insert(m_accountId, m_book, m_user, entry))
        return Message(*error, QString(), MB_OK);
    QString error;
    const std::optional<CBoaEntry> stored = m_store.ReadEntry(entry.m_nID, &error);
    if (!stored)
        return Message(error, QString(), MB_OK);
    const BoaOutcome outcome = Changed(m_sheet.InsertEntryRow(*stored, ChequeTypeName(stored->m_nChequeType)));
    SetCurrentRow(outcome.change.currentRow);
    return outcome;
}

std::optional<BoaEditorValues> BoaWindowModel::EditorFor(int row)
{
    if (m_currentSheet != 0 || !m_sheet.IsEntryRow(row))
        return std::nullopt;
    BoaEditorValues values;
    values.entry = m_sheet.Row(row).entry;
    // Asked of the database at every opening rather than taken from the sheet. A flag that cannot
    // be read counts as reconciled, so doubt leads to a read-only editor.
    const std::optional<int> flag = m_store.CheckOffFlag(values.entry.m_nID);
    values.readOnly = values.entry.m_bAudited || !flag || *flag > 0;
    return values;
}

BoaOutcome BoaWindowModel::Edit(int row, const CBoaEntry& edited)
{
    if (m_currentSheet != 0 || !m_sheet.IsEntryRow(row) || m_sheet.Row(row).entry.m_bAudited)
        return BoaOutcome();
    // Id and date come from the sheet row, not from the editor: an edit can neither hit another
    // entry nor change the day, which is Move's work.
    CBoaEntry entry = edited;
    entry.m_nID = m_sheet.Row(row).entry.m_nID;
    entry.m_date = m_sheet.Row(row).entry.m_date;
    if (auto error = m_store.Update(entry, m_user))
        return Message(*error, QString(), MB_OK);
    QString error;
    const std::optional<CBoaEntry> stored = m_store.ReadEntry(entry.m_nID, &error);
    if (!stored)
        return Message(error, QString(), MB_OK);
    const BoaOutcome outcome = Changed(m_sheet.ReplaceEntry(row, *stored, ChequeTypeName(stored->m_nChequeType)));
    FollowCurrentRow();
    return outcome;
}

BoaOutcome BoaWindowModel::Post()
{
    const int row = m_currentRow;
    if (m_currentSheet != 0 || !m_sheet.IsEntryRow(row) || m_sheet.Row(row).entry.m_bAudited)
        return BoaOutcome();
    // A connection error is shown as it is; any other error text from the store is replaced by the
    // general failure message. Unpost and PostAll do the same.
    if (auto error = m_store.Post(m_sheet.Row(row).entry.m_nID, m_user))
        return Message(*error == kConnectError ? kConnectError : kPostFailed, kErrorCaption, MB_OK | MB_ICONERROR);
    const BoaOutcome outcome = Changed(m_sheet.SetPosted(row, true));
    FollowCurrentRow();
    return outcome;
}

BoaOutcome BoaWindowModel::Unpost()
{
    const int row = m_currentRow;
    if (m_currentSheet != 0 || !m_sheet.IsEntryRow(row) || !m_sheet.Row(row).entry.m_bAudited || !ChangeCondition())
        return BoaOutcome();
    if (auto error = m_store.Unpost(m_sheet.Row(row).entry.m_nID, m_user))
        return Message(*error == kConnectError ? kConnectError : kUnpostFailed, kErrorCaption, MB_OK | MB_ICONERROR);
    const BoaOutcome outcome = Changed(m_sheet.SetPosted(row, false));
    FollowCurrentRow();
    return outcome;
}

BoaOutcome BoaWindowModel::PostAll()
{
    if (m_currentSheet != 0 || m_sheet.IsEmpty())
        return BoaOutcome();
    QList<int> rows;
    QList<int> ids;
    // Starts at 1 because row 0 holds the titles. rows and ids grow together, so the same entries
    // are marked in the sheet that were sent to the store.
    for (int r = 1; r < m_sheet.RowCount(); ++r) {
        if (m_sheet.IsEntryRow(r) && !m_sheet.Row(r).entry.m_bAudited) {
            rows << r;
            ids << m_sheet.Row(r).entry.m_nID;
        }
    }
    if (ids.isEmpty())
        return BoaOutcome();
    if (auto error = m_store.PostAll(ids, m_user))
        return Message(*error == kConnectError ? kConnectError : kPostFailed, kErrorCaption, MB_OK | MB_ICONERROR);
    BoaSheetChange change;
    // Joins the changes of the single rows into one, so the window updates the grid once. It
    // relies on SetPosted naming the row it changed first in rewritten.
    for (int r : rows)
        change.rewritten.push_back(m_sheet.SetPosted(r, true).rewritten.front());
    FollowCurrentRow();
    return Changed(change);
}

// Three answers are possible: nullopt lets the window ask its question, an outcome with text
// explains the refusal, and an empty outcome stops silently, as for a posted entry or a row
// outside the sheet. The cash book skips the reconciliation query.
std::optional<BoaOutcome> BoaWindowModel::CheckDelete(int row)
{
    if (m_currentSheet != 0 || !m_sheet.IsRow(row))
        return BoaOutcome();
    if (m_sheet.Row(row).kind != kRowEntry)
        return Message(kNoDeleteTotal, QString(), MB_OK);
    if (m_sheet.Row(row).entry.m_bAudited)
        return BoaOutcome();
    if (m_book != kCashBook) {
        const std::optional<int> flag = m_store.CheckOffFlag(m_sheet.Row(row).entry.m_nID);
        if (!flag)
            return Message(kConnectError, kErrorCaption, MB_OK | MB_ICONERROR);
        if (*flag > 0)
            return Message(kDeleteReconciled, kHintCaption, MB_OK | MB_ICONWARNING);
    }
    return std::nullopt;
}

BoaOutcome BoaWindowModel::Delete(int row)
{
    // Checked again although the window did so before its question, because the reconciliation
    // flag may have changed in the database while the question was open.
    if (auto refused = CheckDelete(row))
        return *refused;
    if (auto error = m_store.Delete(m_sheet.Row(row).entry.m_nID))
        return Message(*error, kErrorCaption, MB_OK | MB_ICONERROR);
    const BoaOutcome outcome = Changed(m_sheet.RemoveEntryRow(row));
    SetCurrentRow(outcome.change.currentRow);
    return outcome;
}

// Differs from CheckDelete in that a total row is refused without a message and a failed flag
// query has its own text.
std::optional<BoaOutcome> BoaWindowModel::CheckMove(int row)
{
    if (m_currentSheet != 0 || !m_sheet.IsEntryRow(row) || m_sheet.Row(row).entry.m_bAudited)
        return BoaOutcome();
    if (m_book != kCashBook) {
        const std::optional<int> flag = m_store.CheckOffFlag(m_sheet.Row(row).entry.m_nID);
        if (!flag)
            return Message(kMoveConnectError, QString(), MB_OK);
        if (*flag > 0)
            return Message(kMoveReconciled, kHintCaption, MB_OK | MB_ICONWARNING);
    }
    return std::nullopt;
}

// The limits' date stays null when the row is not in the sheet. The advanced right opens the whole
// span from the account's creation to the end of the open period; other users are kept within the
// month shown.
BoaMoveLimits BoaWindowModel::MoveLimits(int row) const
{
    BoaMoveLimits limits;
    if (m_sheet.IsRow(row))
        limits.date = m_sheet.Row(row).entry.m_date;
    const BoaSheetState& s = m_sheet.State();
    const QDate create = s.account.createDate;
    if (m_advanced) {
        limits.min = create;
        limits.max = s.openEnd;
        return limits;
    }
    // The start of the month shown, worked out from its end.
    const QDate end = s.monthEnd;
    QDate start;
    if (m_period1 <= 0) {
        start = QDate(end.year(), end.month(), 1);
    } else {
        // With a start day of 26 and a month ending 25 March 2024, the month before is February,
        // so the start is 26 February 2024.
        const QDate before = end.addMonths(-1);
        start = DayOfMonth(before.year(), before.month(), m_period1);
    }
    // An account created inside the month cuts the range: created on 5 March, the earliest day is
    // 5 March, not 26 February.
    limits.min = std::max(create, start);
    limits.max = end;
    return limits;
}

BoaOutcome BoaWindowModel::Move(int row, const QDate& date)
{
    if (auto refused = CheckMove(row))
        return *refused;
    if (!date.isValid() || date == m_sheet.Row(row).entry.m_date)
        return BoaOutcome();
    if (auto error = m_store.Move(m_sheet.Row(row).entry.m_nID, date, m_user))
        return Message(*error == kConnectError ? kMoveConnectError : *error, QString(), MB_OK);
    BoaOutcome outcome;
    // The sheet is not patched, because the entry may now belong to another place or to a month
    // that is not shown.
    outcome.reload = true;
    return outcome;
}
