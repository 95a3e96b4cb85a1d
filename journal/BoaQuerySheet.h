#pragma once
// The rows of a query sheet, without a grid. A query without optional
// conditions is shown in journal form over its whole range: the opening line,
// each day's entries with a day total, and after each accounting month its
// month total and year-to-date line (the year sums start again with a new
// accounting year). A query with conditions is a plain list of the matching
// entries, each with the account's true balance after it in journal order,
// and a last "合计" line whose balance is the listed debits minus credits.

#include "journal/BoaQueryConditions.h"
#include "journal/BoaSheet.h"

#include <functional>
#include <optional>
#include <vector>

class CAdoDatabase;
class CChequeTypeList;

class BoaQuerySheet {
public:
    static const QString kListTotalText;  // "合计"
    static const QString kNoAccountText;  // "ShowSearch:找不到账户信息"

    // Fills rows (replacing them) for the query; period1 is the account set's
    // first day of a month. The message to show when it cannot be filled.
    static std::optional<QString> Fill(CAdoDatabase& db, const BoaQuery& query, int period1,
                                       const CChequeTypeList& types, std::vector<BoaRow>& rows,
                                       const std::function<void(int)>& progress = {});

    // The first day of the accounting year a journal-form query starting on
    // from counts its year-to-date sums from.
    static QDate YearStart(const QDate& from, int period1);
    // True when day is the last day of an accounting month.
    static bool EndsMonth(const QDate& day, int period1);

private:
    static std::optional<QString> FillList(CAdoDatabase& db, const BoaQuery& query, const JournalAccount& account,
                                           const CChequeTypeList& types, std::vector<BoaRow>& rows,
                                           const std::function<void(int)>& progress);
    static std::optional<QString> FillJournal(CAdoDatabase& db, const BoaQuery& query, const JournalAccount& account,
                                              int period1, const CChequeTypeList& types, std::vector<BoaRow>& rows,
                                              const std::function<void(int)>& progress);
};
