#pragma once
// The type-ahead rule of the skinned combo box, without a window: while the
// user types, the list is narrowed to the items that contain the typed text
// (case-sensitive); the full list is kept aside until the combo box gives it
// back.

#include <QString>
#include <QStringList>

#include <optional>

class CComboFilter {
public:
    // What the combo box does after its text was edited.
    struct Step {
        bool closeList = false;                 // close the drop-down list, keep the items
        std::optional<QStringList> filtered;    // show these items and open the list
    };

    // text: the edited text; items: what the list holds now.
    Step OnEditChange(const QString& text, const QStringList& items);

    // True while the full list is kept aside.
    bool IsActive() const { return !m_arrItems.isEmpty(); }
    // The full list kept aside (empty when none).
    const QStringList& SavedItems() const { return m_arrItems; }
    // Forgets the list kept aside.
    void Clear() { m_arrItems.clear(); }

private:
    static QStringList Matching(const QStringList& items, const QString& text);

    QStringList m_arrItems;
};
