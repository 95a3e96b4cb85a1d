#pragma once
// The account set's options as the options dialog shows and writes them, in
// setting.ini of the current account set:
//   [JiZhang] IsJiZhang       1: a printed cheque is posted to the journal at once (default 0)
//   [JiZhang] PopJiZhangWnd   1: posting opens a window to complete the entry (default 1)
//   [JiZhang] JieSuanHao      1: only the settlement number's last four digits are kept (default 1)
//   [AskWriteHistroy] Rule    new values as preset data: 0 ask, 1 add, 2 do not add (default 0)
//   [Period] Period2          closing day of the accounting month, 20 to 28, or 0 for the month's end
//   [Period] Period1          the first day: Period2 + 1, or 0 (written only)
// The file is read when the model is made; nothing is cached between openings.

#include <QString>
#include <QStringList>

class COptionsModel {
public:
    static constexpr int kRuleAsk = 0;
    static constexpr int kRuleAddAutomatically = 1;
    static constexpr int kRuleDoNotAdd = 2;

    static constexpr int kFirstClosingDay = 20;
    static constexpr int kLastClosingDay = 28;
    // Entry 0 of the closing-day list is the month's end; entries 1 to 9 are
    // the days 20 to 28.
    static constexpr int kMonthEndEntry = 0;
    static constexpr int kEntryCount = 1 + kLastClosingDay - kFirstClosingDay + 1;
    static constexpr int kNoEntry = -1;

    // Reads setting.ini of the current account set.
    COptionsModel();

    // <current account set folder>/setting.ini
    const QString& FilePath() const { return m_strFile; }

    // "月末结账", then "每月20日" to "每月28日".
    static QStringList PeriodEntries();
    // The entry for a stored Period2: Period2 - 19 when it is not 0, else 0;
    // kNoEntry when that lies outside the list.
    static int PeriodEntry(int period2);

    // Writes every value. A rule outside 0 to 2 or a closing day of no entry
    // is what the file already holds and stays as it is. False when the file
    // cannot be written (the values before the failing one are written).
    bool Save() const;

    // Posting and completion window as the bill view keeps them.
    bool AutoPosting() const { return m_nIsJiZhang != 0; }
    bool CompletionWindow() const { return m_nPopJiZhangWnd != 0; }

    int m_nIsJiZhang = 0;
    int m_nPopJiZhangWnd = 1;
    int m_nJieSuanHao = 1;
    int m_nRule = kRuleAsk;
    int m_nPeriodEntry = kMonthEndEntry;

private:
    QString m_strFile;
};
