/*
 * Converts a drop-down's properties into list selections, switches and editor text, and back. Load
 * maps stored numbers to entries, Apply checks the name, TAB number and position, and Save writes
 * the fields out. Save checks nothing itself, so it belongs after an Apply that returned an empty
 * text. The entries' text changes its line ends in each direction.
 */
#include "designer/DropdownPageModel.h"

namespace {

constexpr int kListCount = 3;
// A stored sort of 3 opens with no entry; any other value out of range as "不排序".
constexpr int kSortWithoutEntry = 3;

// Values 0 to 2 are their own list index; anything else, such as 3 or -1, selects no entry.
int Selection(int value) { return value >= 0 && value < kListCount ? value : -1; }

} // namespace

QStringList DropdownPageModel::SortEntries()
{
    return {QStringLiteral("不排序"), QStringLiteral("升序"), QStringLiteral("降序")};
}

QStringList DropdownPageModel::HorizontalEntries()
{
    return {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")};
}

QStringList DropdownPageModel::VerticalEntries()
{
    return {QStringLiteral("居上"), QStringLiteral("居中"), QStringLiteral("居下")};
}

QString DropdownPageModel::ItemsForEditor(const QString& stored)
{
    QString text = stored;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString DropdownPageModel::ItemsForPart(const QString& typed)
{
    // Line ends are first reduced to "\n", because replacing "\n" inside an existing "\r\n" would
    // double the "\r". So "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    QString text = ItemsForEditor(typed);
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void DropdownPageModel::Load(const DropdownProperties& values, const QStringList& otherNames)
{
    m_otherNames = otherNames;
    m_strName = values.name;
    m_bNameLocked = values.requiredElement;
    // A stored 1 stays 1, 3 gives -1 and 7 gives 0. The alignments below have no such fallback:
    // out of range, they open without a selection.
    m_nSort = values.sortOrder == kSortWithoutEntry ? -1 : Selection(values.sortOrder) < 0 ? 0 : values.sortOrder;
    m_nHAlign = Selection(values.horizontalAlign);
    m_nVAlign = Selection(values.verticalAlign);
    m_bRecorded = values.recording;
    m_bNotPrinted = values.notPrinted;
    m_bAutoWrap = values.wordWrap;
    m_bAutoShrink = values.fitFont;
    m_bBorder = values.border;
    m_bReadOnly = values.readOnly;
    m_nTabOrder = values.tabNumber;
    m_strTabOrder = QString::number(values.tabNumber);
    m_position.Load({values.left, values.top, values.width, values.height});
    m_strItems = ItemsForEditor(values.listLines);
}

QString DropdownPageModel::Apply()
{
    // The fields are checked together, and the first non-empty text is passed on as the reason the
    // sheet can't close.
    if (const QString bad = SheetFields::ApplyGeneralFields(m_strName, m_strTabOrder, m_nTabOrder, m_position, m_otherNames);
        !bad.isEmpty())
        return bad;
    return QString();
}

void DropdownPageModel::Save(DropdownProperties& values) const
{
    // A required cheque element keeps its name whatever the page holds.
    if (!m_bNameLocked)
        values.name = m_strName;
    values.sortOrder = m_nSort;
    values.horizontalAlign = m_nHAlign;
    values.verticalAlign = m_nVAlign;
    values.recording = m_bRecorded;
    values.notPrinted = m_bNotPrinted;
    values.wordWrap = m_bAutoWrap;
    values.fitFont = m_bAutoShrink;
    values.border = m_bBorder;
    values.readOnly = m_bReadOnly;
    values.tabNumber = m_nTabOrder;
    // Same order as in Load: left, top, width, height.
    values.left = m_position.Value(0);
    values.top = m_position.Value(1);
    values.width = m_position.Value(2);
    values.height = m_position.Value(3);
    values.listLines = ItemsForPart(m_strItems);
}
