#pragma once
// The journal window without its widgets: the account and book shown, the
// operating date and its allowed range, the month boundaries, the user and
// the advanced bookkeeping right, the current row, the enable rule of every
// command, and the commands themselves. A command changes the database first
// and the sheet only after its statement succeeded; it returns the message to
// show (if any) and what changed in the sheet, for the window to show and to
// hand to BoaSheetGrid. The questions ("删除确认", "确认要全部过账?") and the
// editor and move dialogs are the window's.

#include "journal/BoaSheet.h"
#include "journal/CBoaEntry.h"
#include "journal/JournalStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CAdoDatabase;
class CChequeTypeList;

// Command ids of the journal window (menu, toolbar, right-click menu).
namespace BoaCommand {
inline constexpr int kAdd = 32994;
inline constexpr int kDelete = 32995;
inline constexpr int kMove = 33074;
inline constexpr int kRefresh = 33031;
inline constexpr int kSetDate = 33049;
inline constexpr int kPrintPreview = 33018;
inline constexpr int kPrint = 33017;
inline constexpr int kImportStatement = 33096;
inline constexpr int kExportGdl = 33034;
inline constexpr int kExportExcel = 33032;
inline constexpr int kExportHtml = 33033;
inline constexpr int kClose = 33003;
inline constexpr int kPost = 32997;
inline constexpr int kPostAll = 32998;
inline constexpr int kUnpost = 33016;
inline constexpr int kImportPrintRecords = 33084;
inline constexpr int kDeposit = 33000;
inline constexpr int kWithdraw = 33001;
inline constexpr int kCalculator = 33076;
inline constexpr int kResetWidths = 33170;
inline constexpr int kNewQuery = 33010;
inline constexpr int kDeleteQuery = 33011;
inline constexpr int kDepositToBasic = 33097;
inline constexpr int kDepositToCurrent = 33098;
// Items of the grid's right-click menu.
inline constexpr int kPopupNewQuery = 1000;
inline constexpr int kPopupDeleteQuery = 1001;
inline constexpr int kPopupPost = 1002;
inline constexpr int kPopupUnpost = 1003;
inline constexpr int kPopupDelete = 1004;
inline constexpr int kPopupMove = 1005;
// Place codes of the right-click menu.
inline constexpr int kPlaceRow = 1;
inline constexpr int kPlaceTabs = 5;
} // namespace BoaCommand

// What a command asks the window to do: show a message (text not empty),
// apply a change to the grid, or reload the sheet.
struct BoaOutcome {
    QString text;
    QString caption;
    unsigned flags = 0;          // ShowMessage flags (buttons and icon)
    bool changed = false;        // change is to be applied to the grid
    BoaSheetChange change;
    bool reload = false;         // refresh the window (Refresh, then Fill)

    bool HasMessage() const { return !text.isEmpty(); }
};

// The days the move dialog offers and the day it starts on.
struct BoaMoveLimits {
    QDate date;
    QDate min;
    QDate max;
};

// The values the row editor opens with.
struct BoaEditorValues {
    CBoaEntry entry;   // date, voucher, type, number, summary, amount sides, texts
    bool readOnly = false;
};

class BoaWindowModel {
public:
    static const QString kWindowCaption;          // "日记账"
    static const QString kAdvancedCaption;        // "『日记账』"
    static const QString kAddDateError;           // "添加日期错误,请修改日期到当前月份或刷新日记账。"
    static const QString kNoDeleteTotal;          // "不能删除合计项目"
    static const QString kDeleteReconciled;       // "该条账目已经对账 请先解除对账状态再删除"
    static const QString kMoveReconciled;         // "该条账目已经对账，请先解除对账状态再移动。"
    static const QString kDeleteQuestion;         // "删除确认"
    static const QString kPostAllQuestion;        // "确认要全部过账?"
    static const QString kPostFailed;             // "过账操作失败"
    static const QString kUnpostFailed;           // "取消过账操作失败"
    static const QString kConnectError;           // "连接数据库错误"
    static const QString kMoveConnectError;       // "数据库连接错误"

    explicit BoaWindowModel(CAdoDatabase& db);
    ~BoaWindowModel();

    // Reads the month boundaries, the user, the advanced right (32) and the
    // books the user may open (PermitExt.ini [user] BOA; 7 when missing or not
    // positive). Call once when the window is built.
    void Start();
    int Period1() const { return m_period1; }
    int Period2() const { return m_period2; }
    bool HasAdvancedRight() const { return m_advanced; }
    void SetAdvancedRight(bool on) { m_advanced = on; }
    const QString& UserName() const { return m_user; }
    int BookMask() const { return m_bookMask; }
    QString Caption() const;

    // The account last shown, from Setting.ini [BOA]: (CurAccountType, CurAccountID).
    std::pair<int, int> LastAccount() const;

    // The account picker chose an account and book (0 for none): remembered in
    // Setting.ini, the date range and the operating date set, then Refresh.
    std::optional<QString> ChangeAccount(int accountId, int book, const std::function<void(int)>& progress = {});
    int AccountId() const { return m_accountId; }
    int Book() const { return m_book; }

    // The operating date and the range the date picker allows.
    const QDate& OperatingDate() const { return m_operatingDate; }
    void SetOperatingDate(const QDate& date) { m_operatingDate = date; }
    const QDate& MinDate() const { return m_minDate; }
    const QDate& MaxDate() const { return m_maxDate; }

    // The date picker closed on a date: reload when it lies in another month,
    // else the row to go to (-1 none). The date becomes the operating date.
    struct DatePick {
        bool reload = false;
        int row = -1;
    };
    DatePick PickDate(const QDate& date);

    // Fills the sheet again (ShowBOA); the text to show ("ShowBOA错误:%s") on failure.
    // progress: as BoaSheet::Load.
    std::optional<QString> Refresh(const std::function<void(int)>& progress = {});
    const BoaSheet& Sheet() const { return m_sheet; }
    const CChequeTypeList& ChequeTypes() const;
    QString ChequeTypeName(int id) const;

    // The grid's current sheet (0 the journal) and row.
    void SetCurrentSheet(int sheet);
    int CurrentSheet() const { return m_currentSheet; }
    bool JournalShown() const { return m_journalShown; }
    void SetCurrentRow(int row);
    int CurrentRow() const { return m_currentRow; }
    bool IsEntryRow() const { return m_entryRow; }
    bool IsPosted() const { return m_posted; }
    bool OperatingInOpenMonth() const { return m_sheet.State().operatingInOpenMonth; }
    // Advanced right, or operating date in the open month, or the statement shown.
    bool ChangeCondition() const;

    // Whether a menu or toolbar command is enabled now.
    bool IsEnabled(int command) const;
    // The right-click menu's items for a place code, in order.
    QList<int> PopupItems(int place) const;

    // Add: the operating date must lie in the range of sheet 0.
    std::optional<BoaOutcome> CheckAddDate() const;
    // The editor's entry (amounts, texts) is stored dated the operating date
    // and put into the sheet.
    BoaOutcome Add(const CBoaEntry& edited);

    // The values for the editor of a row (nullopt when the row is no entry of
    // sheet 0); read-only when posted or reconciled (or the flag cannot be read).
    std::optional<BoaEditorValues> EditorFor(int row);
    BoaOutcome Edit(int row, const CBoaEntry& edited);

    BoaOutcome Post();      // the current row
    BoaOutcome Unpost();    // the current row
    BoaOutcome PostAll();   // after the window's question

    // The guards before the question: nullopt when the question may be asked,
    // else the command stops (showing the outcome's message, if any).
    std::optional<BoaOutcome> CheckDelete(int row);
    BoaOutcome Delete(int row);

    std::optional<BoaOutcome> CheckMove(int row);
    BoaMoveLimits MoveLimits(int row) const;
    BoaOutcome Move(int row, const QDate& date);

private:
    void FollowCurrentRow();

    CAdoDatabase& m_db;
    JournalStore m_store;
    BoaSheet m_sheet;
    mutable std::unique_ptr<CChequeTypeList> m_types;
    int m_period1 = 0;
    int m_period2 = 0;
    bool m_advanced = false;
    QString m_user;
    int m_bookMask = 7;
    int m_accountId = 0;
    int m_book = 0;
    QDate m_operatingDate;
    QDate m_minDate;
    QDate m_maxDate;
    int m_currentSheet = 0;
    bool m_journalShown = false;
    int m_currentRow = -1;
    bool m_entryRow = false;
    bool m_posted = false;
};
