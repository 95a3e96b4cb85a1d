#pragma once
// What the journal's entry dialogs share: the six lookup lists of the preset
// data, the whole-name choice of an item, and typed amounts to fen.

#include "journal/JournalMoney.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace EntryLookups {

// One lookup list: the table and its text column.
struct Lookup {
    const char* table;
    const char* column;
};

// The six lists in the order the dialogs keep their text fields.
enum Field { Summary, OppCo, Dept, Item, CFItem, Payee, FieldCount };
inline constexpr std::array<Lookup, FieldCount> kLookups{{
    {"AccountSummary", "摘要"},
    {"UnitTable", "对方单位"},
    {"DeptTable", "部门名称"},
    {"ItemTable", "名称"},
    {"CashTable", "项目名称"},
    {"OwnerTable", "姓名"},
}};

// The non-null texts of a list, sorted ignoring letter case (as a sorted
// drop-down keeps them); empty when the table cannot be read.
QStringList ReadNames(Field field);

// The index of the first item whose whole text equals text ignoring letter
// case, else -1: a text that only begins an item never chooses it.
int WholeNameIndex(const QStringList& items, const QString& text);

// A typed amount to fen: empty is 0, more than two decimals are rounded to
// the fen; nullopt when the text is no number.
std::optional<Fen> ParseAmount(const QString& text);

inline const QString kNotANumber = QStringLiteral("请输入一个数字。");

} // namespace EntryLookups
