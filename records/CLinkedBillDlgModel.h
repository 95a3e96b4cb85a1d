#pragma once
// What "生成关联票据" shows and does, without a window: the linked bills of
// the open template in a sorted list, the template names offered for adding,
// the selected entry and whether OK may be pressed. It works directly on the
// template's own array of linked bills: "添加" appends to it at once and
// Cancel takes back everything appended since the dialog opened.

#include <QString>
#include <QStringList>

#include <optional>

class CLinkedBillDlgModel {
public:
    // linkedBills is the template's array; it must outlive the model.
    // offered are the template names for the combo (the open bill's own
    // name already left out); they are shown sorted.
    CLinkedBillDlgModel(QStringList& linkedBills, const QStringList& offered);

    // The list's entries, sorted as the list shows them.
    const QStringList& Entries() const { return m_entries; }
    const QStringList& Offered() const { return m_offered; }
    int Selection() const { return m_nSel; }
    bool IsOkEnabled() const { return m_bOkEnabled; }

    // The list reports a selection (-1: none). A selection enables OK; it is
    // never disabled again.
    void OnSelChange(int row);
    // Why "添加" would refuse text: a name the template file could not keep
    // as one name. Nothing when it may be added (an empty text adds nothing).
    static std::optional<QString> Refusal(const QString& text);
    // "添加": a non-empty text goes into the list and at the end of the
    // template's array, duplicates too. Returns the new entry's row, or -1
    // when nothing was added (empty text, or a text Refusal refuses).
    int OnAdd(const QString& text);
    // OK: the selected entry becomes m_strLinked. False when nothing is
    // selected (the dialog then stays open).
    bool OnOK();
    // Cancel: the entries appended since the dialog opened leave the array.
    void OnCancel();

    // Sorts as the list and the combo do: by the user's language, letter case ignored.
    static bool LessThan(const QString& a, const QString& b);

    QString m_strLinked;
    int m_nCountAtOpen = 0;

private:
    QStringList& m_arrLinked;
    QStringList m_entries;
    QStringList m_offered;
    int m_nSel = -1;
    bool m_bOkEnabled = false;
};
