/*
 * Finds the amount and payee parts of a bill that hold no text and words the refusal that names
 * them.
 */
#include "app/ShellPrintRules.h"

#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"

#include <QDir>

namespace {
const QString kAmountName = QStringLiteral("金额");
const QStringList kPayeeNames = {QStringLiteral("收款人全称"), QStringLiteral("收款人")};
} // namespace

QStringList EmptyShellPrintParts(const CFormDoc& form)
{
    QStringList empty;
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        const bool amount = part->m_strName == kAmountName || part->m_nType == kKindCurrency;
        const bool payee = kPayeeNames.contains(part->m_strName);
        // Text of spaces alone counts as empty. A part matching both tests is listed once, but two
        // empty parts sharing a name are listed twice.
        if ((amount || payee) && part->GetText().trimmed().isEmpty())
            empty << part->m_strName;
    }
    return empty;
}

QString ShellPrintRefusal(const QString& billPath, const QStringList& emptyParts)
{
    return QStringLiteral("票据 %1 的%2为空，不打印。")
        .arg(QDir::toNativeSeparators(billPath), emptyParts.join(QStringLiteral("、")));
}
