#pragma once
// What the template attributes dialog "属性" edits, without its window: the
// background, the page size in centimetres, the completeness check, the
// linked bills, the amount reminder, the bill type with its bookkeeping
// switch and the payment-password device's business type.

#include "designer/BackgroundChoice.h"

#include <QString>
#include <QStringList>

class CChequeTypeList;
class CFormDoc;

class TemplateAttrModel {
public:
    // The amount reminder levels, "不提醒" to "十亿".
    static const QStringList& ReminderItems();
    // The device's business types; entry 0 is none.
    static const QStringList& DeviceBusinessItems();
    // The bill types whose bills may be posted to the journal.
    static bool AllowsBookkeeping(const QString& billTypeText);

    // The template's values; the offered templates and the settlement types
    // fill the two lists.
    void Load(const CFormDoc& form, const QStringList& offeredBills, const CChequeTypeList& types);

    // --- bill type ---------------------------------------------------------------------
    // " " then the settlement type names in ID order.
    const QStringList& BillTypeItems() const { return m_billTypeItems; }
    // The entry of the loaded type; -1 for a type the list does not know.
    int BillTypeSelection() const { return m_nBillTypeIndex; }
    // The user picked an entry: "允许记账" may be set only for the six posting
    // types, and is cleared for any other.
    void SelectBillType(int index);
    bool BookkeepingEnabled() const { return m_bBookkeepingEnabled; }

    // --- amount reminder -------------------------------------------------------------
    // Only a cheque may choose a reminder; other bills keep "不提醒".
    bool ReminderEnabled() const { return m_bCheque != 0; }

    // --- linked bills ----------------------------------------------------------------
    // The templates the combo offers, sorted.
    const QStringList& OfferedBills() const { return m_offered; }
    // The list, kept sorted.
    const QStringList& LinkedBills() const { return m_arrLinked; }
    // Adds a name unless it is empty or an entry already begins with it
    // (letter case ignored); its index in the list, or -1 when refused.
    int AddLinked(const QString& name);
    // Removes the entry; the entry to select next (-1 when the list is empty).
    int RemoveLinked(int index);

    // OK: the size texts must be measures ("不是有效的度量单位！" otherwise,
    // nothing taken); the combo choices are their entry indexes, -1 where the
    // user typed a text that selects no entry. Empty on success.
    QString Apply(const QString& widthText, const QString& heightText, int reminderIndex, int billTypeIndex,
                  int deviceIndex);

    // The values back into the template, except the background, which the
    // caller applies with its picture: the flags first, then the size (each
    // centimetre value x 100 rounded to the nearest 0.1 mm), then the
    // completeness check, the bookkeeping switch and the linked bills.
    void SaveFlags(CFormDoc& form) const;
    void SaveSize(CFormDoc& form) const;
    void SaveRest(CFormDoc& form) const;
    // A centimetre value as 0.1 mm, rounded.
    static int RoundedUnits(double centimetres);

    BackgroundChoice m_back;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    bool m_bCheckComplete = false;
    bool m_bCheque = false;
    int m_nAmountRemind = 0;
    int m_nBillType = 0;
    bool m_bBookkeeping = false;
    int m_nDeviceBizType = 0;

private:
    QStringList m_arrLinked;
    QStringList m_offered;
    QStringList m_billTypeItems;
    QList<int> m_billTypeIds;   // beside m_billTypeItems
    int m_nBillTypeIndex = -1;
    bool m_bBookkeepingEnabled = false;
};
