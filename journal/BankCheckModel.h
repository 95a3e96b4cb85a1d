#pragma once
// "银行对账" without a window: the bank journal (BookType 1) and the bank
// statement (BookType 2) of one bank account side by side, matched row with
// row automatically (by settlement number or by amount) or by hand, and
// matches undone. Amounts are whole fen, so "equal" means equal to the fen.
// A match is written as one pair: both rows or neither, and only rows still
// open in the database are paired, so a row is never paired twice.
//
// Rows are numbered as the grids number them: row 1 is the first data row,
// 0 means no row.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CAdoDatabase;

// One row of either grid.
struct BankCheckRow {
    int id = 0;
    QDate date;
    QString chequeId;   // 结算号; empty when none
    QString summary;
    Fen debit = 0;
    Fen credit = 0;
    bool amountsShown = true;  // false: a journal row entered on neither side
    int checkOff = 0;          // CheckOffFlag: 0 open, 1 matched, 2 reconciled on its own
    int checkOffId = 0;        // the counterpart's ID
    Fen Amount() const { return debit - credit; }
};

// A message box: text, caption (empty: the application's title) and flags.
struct BankCheckMessage {
    QString text;
    QString caption;
    unsigned flags = 0;
};

enum class BankCheckSide { Journal = 0, Statement = 1 };
enum class BankCheckMode { ByNumber = 0, ByAmount = 1 };

class BankCheckModel {
public:
    static const QString kNoStatement;     // "该账户没有对账单信息"
    static const QString kConnectError;    // "数据库连接错误"

    explicit BankCheckModel(CAdoDatabase& db);

    // The first day of the month two months back; January 1 in January and February.
    static QDate DefaultStartDate(const QDate& today);

    // An account was chosen: commands open up; the caller loads.
    void SetAccount(int accountId);
    int AccountId() const { return m_accountId; }
    bool AccountLoaded() const { return m_accountLoaded; }
    // The reconciled view (true) or the open rows (false).
    void SetShowChecked(bool checked) { m_showChecked = checked; }
    bool ShowChecked() const { return m_showChecked; }
    // The first date of the reconciled view.
    void SetStartDate(const QDate& date) { m_startDate = date; }
    QDate StartDate() const { return m_startDate; }

    // Reads both sides again and clears the selection. Open view: every open
    // statement row and the open journal rows up to the latest statement
    // date; reconciled view: the reconciled rows of both sides from the
    // start date. Without any statement row the rows stay as they were and
    // kNoStatement comes back. A failure's message comes back too.
    std::optional<BankCheckMessage> Load();

    const std::vector<BankCheckRow>& Rows(BankCheckSide side) const;
    // The row of a grid (1 the first); nullptr for 0 or beyond the last.
    const BankCheckRow* Row(BankCheckSide side, int row) const;

    // The user made a row current in one grid. When that row is matched, the
    // other grid's row of its counterpart becomes selected too and is
    // returned (the grid moves there without telling); else 0.
    int Select(BankCheckSide side, int row);
    int SelectedRow(BankCheckSide side) const;
    bool SelectedRowChecked(BankCheckSide side) const;
    BankCheckSide LastSide() const { return m_lastSide; }

    // Enable rules of the commands.
    bool CanManualMatch() const;
    bool CanAutoMatch() const;
    bool CanUndo() const;
    bool CanRefresh() const { return m_accountLoaded; }
    bool CanOpenStatement() const { return m_accountLoaded; }

    // A question (Yes/No); true for Yes.
    using Ask = std::function<bool(const BankCheckMessage&)>;

    struct AutoOutcome {
        int matched = 0;
        std::optional<BankCheckMessage> message;  // the closing message
    };
    // Every open journal row, in grid order, takes the first open statement
    // row in grid order that passes: by number, an equal non-empty settlement
    // number (an unequal amount stops the whole run with an error); by amount,
    // an equal amount (differing numbers ask first). With confirmEach every
    // pair is asked. A row refused at a question stays open for later rows.
    // The pairs are written as they are found; a failed pair ends the run.
    AutoOutcome AutoMatch(BankCheckMode mode, bool confirmEach, const Ask& ask);

    // Matches the two selected rows: debits and credits each equal, differing
    // settlement numbers asked. The message to show, if any.
    std::optional<BankCheckMessage> ManualMatch(const Ask& ask);

    // Undoes the selected pair, or the selected row of the grid clicked last
    // when it is reconciled on its own (flag 2).
    std::optional<BankCheckMessage> Undo();

    // The text of a pair in the questions: summary, number, debit, credit of
    // the journal row, then number, debit, credit of the statement row.
    static QString PairText(const BankCheckRow& journal, const BankCheckRow& statement);

private:
    std::vector<BankCheckRow>& MutableRows(BankCheckSide side);
    std::optional<QString> ReadSide(BankCheckSide side, const QDate& cutOff, std::vector<BankCheckRow>& rows);

    CAdoDatabase& m_db;
    int m_accountId = 0;
    bool m_accountLoaded = false;
    bool m_showChecked = false;
    QDate m_startDate;
    std::vector<BankCheckRow> m_journal;
    std::vector<BankCheckRow> m_statement;
    int m_selected[2] = {0, 0};
    bool m_selectedChecked[2] = {false, false};
    BankCheckSide m_lastSide = BankCheckSide::Journal;
};
