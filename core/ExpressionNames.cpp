#include "core/ExpressionNames.h"

namespace {
bool isDelimiter(QChar c)
{
    static const QString kDelimiters = QStringLiteral(" ()*+-/");
    return kDelimiters.contains(c);
}

// The next whole-token occurrence of name at or after from, or -1.
qsizetype findToken(const QString& formula, const QString& name, qsizetype from)
{
    for (qsizetype pos = formula.indexOf(name, from, Qt::CaseInsensitive); pos >= 0;
         pos = formula.indexOf(name, pos + 1, Qt::CaseInsensitive)) {
        const qsizetype end = pos + name.size();
        const bool startOk = pos == 0 || isDelimiter(formula.at(pos - 1));
        const bool endOk = end == formula.size() || isDelimiter(formula.at(end));
        if (startOk && endOk)
            return pos;
    }
    return -1;
}
} // namespace

bool ExpressionUsesName(const QString& formula, const QString& name)
{
    return name.isEmpty() || findToken(formula, name, 0) >= 0;
}

void ReplaceNameInExpression(QString& formula, const QString& oldName, const QString& newName)
{
    if (oldName.isEmpty())
        return;
    QString result;
    qsizetype copied = 0;
    for (qsizetype pos = findToken(formula, oldName, 0); pos >= 0;
         pos = findToken(formula, oldName, pos + oldName.size())) {
        result += QStringView(formula).mid(copied, pos - copied);
        result += newName;
        copied = pos + oldName.size();
    }
    if (copied == 0)
        return;
    result += QStringView(formula).mid(copied);
    formula = result;
}
