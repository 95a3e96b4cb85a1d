/*
 * Carries a template's attributes from a CFormDoc through an editing session and back. Load copies
 * the values in, converting the page size to centimetres and sorting both bill lists;
 * SelectBillType, AddLinked and RemoveLinked then change them as the user works. Apply takes the
 * choices made in the edits and combos, and must succeed before SaveFlags, SaveSize and SaveRest
 * write the values out. The combo indexes matter throughout: the reminder and device business
 * indexes are the stored values themselves, while the bill type index is translated through
 * m_billTypeIds.
 */
#include "designer/TemplateAttrModel.h"

#include "core/CChequeTypeList.h"
#include "designer/SheetChecks.h"
#include "model/CFormDoc.h"

#include <algorithm>

namespace {

// A centimetre of the dialogs is 100 units of 0.1 mm.
constexpr double kUnitsPerCentimetre = 100.0;

// The sorted lists of the dialog order their entries without regard to case.
bool SortsBefore(const QString& a, const QString& b)
{
    // Names that differ only in case fall back to the exact comparison, so "AB" sorts before "ab"
    // and only identical names count as equal. AddLinked searches with this same order.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

void SortEntries(QStringList& list) { std::stable_sort(list.begin(), list.end(), SortsBefore); }

} // namespace

// The position of a level is the number stored in the form, so reordering or inserting entries
// would change the meaning of saved templates.
const QStringList& TemplateAttrModel::ReminderItems()
{
    static const QStringList items = {
        QStringLiteral("不提醒"), QStringLiteral("百"),  QStringLiteral("千"),
        QStringLiteral("万"),     QStringLiteral("十万"), QStringLiteral("百万"),
        QStringLiteral("千万"),   QStringLiteral("亿"),  QStringLiteral("十亿"),
    };
    return items;
}

// The digit in front of each text equals its index, which is the stored value: picking "3:
// 银行本票申请书" saves 3.
const QStringList& TemplateAttrModel::DeviceBusinessItems()
{
    static const QStringList items = {
        QStringLiteral(" "),
        QStringLiteral("1: 支票"),
        QStringLiteral("2: 银行汇票申请书"),
        QStringLiteral("3: 银行本票申请书"),
        QStringLiteral("4: 汇兑凭证"),
        QStringLiteral("5: 其它"),
    };
    return items;
}

bool TemplateAttrModel::AllowsBookkeeping(const QString& billTypeText)
{
    // The whole name must match; a settlement type with extra characters around one of these names
    // does not qualify.
    static const QStringList types = {
        QStringLiteral("汇款单"),   QStringLiteral("电汇凭证"), QStringLiteral("信汇凭证"),
        QStringLiteral("进账单"),   QStringLiteral("现金支票"), QStringLiteral("转账支票"),
    };
    return types.contains(billTypeText);
}

void TemplateAttrModel::Load(const CFormDoc& form, const QStringList& offeredBills, const CChequeTypeList& types)
{
    m_back = BackgroundChoice::Of(form);
    m_dWidth = form.m_nPageWidth * 0.01;
    m_dHeight = form.m_nPageHeight * 0.01;
    m_bCheckComplete = form.m_bCheckComplete != 0;
    m_bCheque = form.m_bCheque != 0;
    // A bill that is no cheque starts at 0, the "不提醒" entry, whatever the form held.
    m_nAmountRemind = m_bCheque ? form.m_nAmountReminder : 0;
    m_nBillType = form.m_nBillType;
    m_bBookkeeping = form.m_bAllowBookkeeping != 0;
    m_nDeviceBizType = form.m_nDeviceBusinessType;

    m_arrLinked = form.m_arrLinkedBills;
    SortEntries(m_arrLinked);
    m_offered = offeredBills;
    SortEntries(m_offered);

    // Names and IDs grow in step, so an index into one is valid in the other. The blank first
    // entry stands for type 0.
    m_billTypeItems = QStringList{QStringLiteral(" ")};
    m_billTypeIds = QList<int>{0};
    for (const CChequeTypeList::Entry& entry : types.Entries()) {
        m_billTypeItems << entry.name;
        m_billTypeIds << entry.id;
    }
    // The entry of the template's own type. Looking it up by ID, not by the
    // first name that begins with its name, keeps a type whose name begins
    // another's from being read back as the other one.
    QString name;
    m_nBillTypeIndex = types.GetName(m_nBillType, name) ? int(m_billTypeIds.indexOf(m_nBillType)) : -1;
    // The loaded m_bBookkeeping value is kept here; whether the switch may be used is decided only
    // by SelectBillType.
    m_bBookkeepingEnabled = false;
}

void TemplateAttrModel::SelectBillType(int index)
{
    m_nBillTypeIndex = index;
    m_bBookkeepingEnabled = index >= 0 && index < m_billTypeItems.size() && AllowsBookkeeping(m_billTypeItems[index]);
    if (!m_bBookkeepingEnabled)
        m_bBookkeeping = false;
}

int TemplateAttrModel::AddLinked(const QString& name)
{
    if (name.isEmpty())
        return -1;
    // The test runs one way: with "ABC" in the list, "ab" is refused, but with "ab" in the list,
    // "ABC" is still accepted.
    if (std::any_of(m_arrLinked.begin(), m_arrLinked.end(),
                    [&](const QString& entry) { return entry.startsWith(name, Qt::CaseInsensitive); }))
        return -1;
    // The binary search depends on the order Load established and each insertion here preserves.
    const auto at = std::upper_bound(m_arrLinked.begin(), m_arrLinked.end(), name, SortsBefore);
    const int index = int(at - m_arrLinked.begin());
    m_arrLinked.insert(index, name);
    return index;
}

int TemplateAttrModel::RemoveLinked(int index)
{
    if (index < 0 || index >= m_arrLinked.size())
        return -1;
    m_arrLinked.removeAt(index);
    // The following entry moves up into the freed index. Removing index 2 of three entries gives
    // 1, the new last one; removing the only entry gives -1.
    return index < m_arrLinked.size() ? index : int(m_arrLinked.size()) - 1;
}

QString TemplateAttrModel::Apply(const QString& widthText, const QString& heightText, int reminderIndex,
                                 int billTypeIndex, int deviceIndex)
{
    // Both texts are read before any member is assigned, so one bad measure leaves the model as it
    // was.
    const std::optional<double> width = ReadMeasure(widthText);
    const std::optional<double> height = ReadMeasure(heightText);
    if (!width || !height)
        return BadMeasureMessage();
    m_dWidth = *width;
    m_dHeight = *height;
    // A typed text that names no level keeps the level the template had.
    if (reminderIndex >= 0 && reminderIndex < ReminderItems().size())
        m_nAmountRemind = reminderIndex;
    m_nBillTypeIndex = billTypeIndex;
    // Unlike the reminder, a bill type or device text that selects no entry becomes 0 instead of
    // keeping the former value.
    m_nBillType = billTypeIndex >= 0 && billTypeIndex < m_billTypeIds.size() ? m_billTypeIds[billTypeIndex] : 0;
    m_nDeviceBizType = deviceIndex >= 0 && deviceIndex < DeviceBusinessItems().size() ? deviceIndex : 0;
    return QString();
}

int TemplateAttrModel::RoundedUnits(double centimetres)
{
    // Rounding is needed because the product can fall just under the whole number: 0.29 * 100 is
    // slightly less than 29, and a plain cast to int would store 28.
    return QString::asprintf("%.0f", centimetres * kUnitsPerCentimetre).toInt();
}

void TemplateAttrModel::SaveFlags(CFormDoc& form) const
{
    form.m_bCheque = m_bCheque ? 1 : 0;
    form.m_nAmountReminder = m_nAmountRemind;
    form.m_nBillType = m_nBillType;
    form.m_nDeviceBusinessType = m_nDeviceBizType;
}

void TemplateAttrModel::SaveSize(CFormDoc& form) const
{
    form.m_nPageWidth = RoundedUnits(m_dWidth);
    form.m_nPageHeight = RoundedUnits(m_dHeight);
}

void TemplateAttrModel::SaveRest(CFormDoc& form) const
{
    form.m_bCheckComplete = m_bCheckComplete ? 1 : 0;
    form.m_bAllowBookkeeping = m_bBookkeeping ? 1 : 0;
    // The form receives the list in sorted order, even if the user changed nothing in it.
    form.m_arrLinkedBills = m_arrLinked;
}
