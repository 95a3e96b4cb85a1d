/*
 * Turns list names into document paths and takes drop-down bindings apart. Every path passes the
 * name check first.
 */
#include "view/CustomerDataLists.h"

#include "core/Paths.h"

namespace {

bool IsSafeListChar(QChar c)
{
    // Letters of any script pass, Chinese included; dots, slashes and "|" fall through to the
    // refusal.
    if (c.isLetterOrNumber())
        return true;
    switch (c.unicode()) {
    case u' ':
    case u'_':
    case u'-':
    case u'(':
    case u')':
    case u'（':
    case u'）':
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsSafeListName(const QString& name)
{
    if (name.isEmpty() || name != name.trimmed())
        return false;
    for (const QChar c : name)
        if (!IsSafeListChar(c))
            return false;
    return true;
}

QString CustomerDataFolder() { return GetAccountSetPath() + u'/' + kCustomerDataFolder; }

QString CustomerDataPath(const QString& name)
{
    if (!IsSafeListName(name))
        return QString();
    return CustomerDataFolder() + u'/' + name + kCustomerDataExtension;
}

std::optional<CustomerDataLink> SplitCustomerDataLink(const QString& link)
{
    // Only the first bar splits: "a|b|c" gives document "a" and column "b|c".
    const qsizetype bar = link.indexOf(kCustomerDataSeparator);
    if (bar < 0)
        return std::nullopt;
    return CustomerDataLink{link.left(bar), link.mid(bar + 1)};
}
