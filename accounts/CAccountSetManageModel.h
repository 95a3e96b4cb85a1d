#pragma once
// What the account-set management dialog shows and does, without the window:
// the sorted list of account sets, the selected one and its description, and
// saving, deleting and listing again after a new set. It shows no message:
// what went wrong is returned for the dialog to show; nothing is cached
// between calls beyond what is shown.

#include "accounts/CAccountSetInfo.h"

#include <QStringList>

#include <optional>

class CAccountSetManageModel {
public:
    // Lists the sets, selects the first and reads its description.
    void Open();
    // The list's selection changed.
    void Select(int index);
    // A new set was created: lists again and selects it.
    void AfterNew(const QString& newName);
    // "保存修改": creates the set's folders where missing and writes the
    // description under fields.Name (the name shown): nullopt. Else why not:
    // the name is unsafe (AccountSetNameProblem), or a folder or the file
    // failed (the dialog shows these under kErrorCaption).
    static const QString kErrorCaption;  // "错误"
    std::optional<QString> SaveChanges(const CAccountSetFields& fields);
    // "删除": refused ("当前账套不能删除！") for the current set; else true when
    // the selected set was moved to the recycle folder and left the list. A
    // set whose move failed stays.
    std::optional<QString> DeleteRefusal() const;
    bool Delete();

    // The names in list order (sorted).
    const QStringList& Names() const { return m_names; }
    // The list position selected, -1 for none.
    int Selection() const { return m_nSelection; }
    // The remembered name of the selected set.
    const QString& SelectedName() const { return m_strSelected; }
    // The description shown.
    const CAccountSetFields& Fields() const { return m_fields; }

private:
    void ReadNames();
    void SelectIndex(int index);

    QStringList m_names;
    int m_nSelection = -1;
    QString m_strSelected;
    CAccountSetFields m_fields;
    CAccountSetInfo m_info;
};
