#pragma once
// The cash-flow items of CashTable ("现金流量表项目关联"): read all, checked,
// and written back whole in one transaction. Window-free: the dialog keeps
// the items in its grid and shows what this returns.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CAdoDatabase;

struct CashItem {
    QString name;       // 项目名称
    QString category;   // 项目分类
    QString direction;  // 流动方向: "流入" or "流出"
    int counted = 1;    // 是否统计: non-zero counts in the statement
};

namespace CashItems {

inline const QString kInflow = QStringLiteral("流入");
inline const QString kOutflow = QStringLiteral("流出");

// Every item by name; error set when the reading stopped (the items read so
// far are kept) or the database could not be opened.
QList<CashItem> Load(CAdoDatabase& db, std::optional<QString>* error);

// The first item, top to bottom, without a category or a direction: its
// message ("项目:%s的分类为空 不能保存", "项目:%s的流动方向为空 不能保存").
std::optional<QString> Check(const QList<CashItem>& items);

// Replaces CashTable by the items in their order, all or nothing; the reason
// when nothing was written. Checks first.
std::optional<QString> Save(CAdoDatabase& db, const QList<CashItem>& items);

// The categories offered in a row's drop-down: each non-empty one once, in
// the order of first appearance.
QStringList Categories(const QList<CashItem>& items);

} // namespace CashItems
