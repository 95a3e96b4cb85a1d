#include "core/PrintLogLines.h"

namespace {

// The device name field of a job held 32 characters with its terminator.
constexpr int kMaxDeviceNameChars = 31;

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString OpeningFormat(PrintLogKind kind)
{
    switch (kind) {
    case PrintLogKind::Direct:
        return QStringLiteral("---直接----%1  %2---------");
    case PrintLogKind::Menu:
        return QStringLiteral("---菜单----%1  %2---------");
    case PrintLogKind::Batch:
        break;
    }
    return QStringLiteral("---批量----%1  %2---------");
}

QString Num(int value) { return QString::number(value); }

// "<tag>:<name>|POS:L..,T..,R..,B.."
QString PositionLine(const QString& tag, const QString& name, const CRect& r)
{
    return QStringLiteral("%1:%2|POS:L%3,T%4,R%5,B%6")
        .arg(tag, name, Num(r.left), Num(r.top), Num(r.right), Num(r.bottom));
}

struct PartTags {
    QString offsets;   // the tag of the offsets line
    QString position;  // the tag of the device position line
    QString mm;        // the tag of the template position line; empty when none is written
};

PartTags TagsOf(LoggedPartKind kind)
{
    switch (kind) {
    case LoggedPartKind::Edit:
        return {QStringLiteral("(****)"), QStringLiteral("(EDIT)"), QStringLiteral("( mm )")};
    case LoggedPartKind::Dropdown:
        return {QStringLiteral("(****)"), QStringLiteral("(DROP)"), QStringLiteral("( mm )")};
    case LoggedPartKind::Currency:
        return {QStringLiteral("(********)"), QStringLiteral("(CURRENCY)"), QStringLiteral("(   mm   )")};
    case LoggedPartKind::CheckBox:
        break;
    }
    return {QStringLiteral("(*****)"), QStringLiteral("(CHECK)"), QString()};
}

} // namespace

QStringList PrintLogHeaderLines(const PrintLogHeader& h)
{
    QStringList lines;
    lines << OpeningFormat(h.kind).arg(h.billName, h.time.toString(kTimeFormat));
    if (h.kind == PrintLogKind::Direct)
        lines << QStringLiteral("FileName=") + h.billPath;
    lines << QStringLiteral("打印机:") + h.printerName;
    lines << QStringLiteral("DriverName:") + h.driverName;
    lines << QStringLiteral("DeviceName:") + h.deviceName.left(kMaxDeviceNameChars);
    lines << QStringLiteral("物理页:%1X%2").arg(Num(h.physicalPage.cx), Num(h.physicalPage.cy));
    lines << QStringLiteral("分辨率:%1X%2").arg(Num(h.resolution.cx), Num(h.resolution.cy));
    lines << QStringLiteral("纸号:%1  %2X%3").arg(Num(h.paper), Num(h.paperWidth), Num(h.paperLength));
    lines << (h.portrait ? QStringLiteral("正向打印") : QStringLiteral("侧向打印"));
    return lines;
}

QStringList PrintLogEndLines()
{
    return {QStringLiteral("---------------------结束----------------------"), QString()};
}

QStringList PartPrintLogLines(LoggedPartKind kind, const QString& name, const QString& printerName,
                              const CPoint& offset, const CRect& devicePos, const CRect& templatePos)
{
    const PartTags tags = TagsOf(kind);
    QStringList lines;
    lines << QStringLiteral("%1:%2|%3|L%4,T%5").arg(tags.offsets, name, printerName, Num(offset.x), Num(offset.y));
    lines << PositionLine(tags.position, name, devicePos);
    if (!tags.mm.isEmpty())
        lines << PositionLine(tags.mm, name, templatePos);
    return lines;
}
