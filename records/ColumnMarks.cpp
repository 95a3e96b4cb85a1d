/*
 * Converts between stored and shown column names: "金额_num" splits into "金额" with kMarkNum, and
 * joining these gives "金额_num" again.
 */
#include "records/ColumnMarks.h"

namespace {
const QString kStr = QStringLiteral("_str");
const QString kNum = QStringLiteral("_num");
} // namespace

MarkedColumn SplitColumnName(const QString& stored)
{
    if (stored.endsWith(kStr))
        return {stored.chopped(kStr.size()), kMarkStr};
    if (stored.endsWith(kNum))
        return {stored.chopped(kNum.size()), kMarkNum};
    return {stored, kMarkNone};
}

QString JoinColumnName(const QString& shown, int mark)
{
    // An empty shown name means no column, so no bare suffix is returned.
    if (shown.isEmpty())
        return QString();
    if (mark == kMarkStr)
        return shown + kStr;
    if (mark == kMarkNum)
        return shown + kNum;
    return shown;
}
