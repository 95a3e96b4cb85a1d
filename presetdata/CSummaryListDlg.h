#pragma once
// "日记账摘要表": the journal summaries in ID order, with "增加", "修改" and
// "删除" of single entries. The list changes only when the table did.

#include "controls/CExtDialog.h"

#include <optional>

class CExtButton;
class QListWidget;

class CSummaryListDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 463;

    explicit CSummaryListDlg(QWidget* parent = nullptr);

    int DoModal();
    void OnInitDialog();
    void OnAdd();
    void OnModify();
    void OnDelete();

    QListWidget& ListBox() const { return *m_list; }
    int EntryCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The existence test of 增加 and 修改: nothing when the database could
    // not be asked (the user was told).
    std::optional<bool> Exists(const QString& text);
    // The edit dialog's text when it was confirmed and names no summary yet
    // (taken, existsMessage is shown); nothing otherwise.
    std::optional<QString> AskNewText(const QString& existsMessage);

    bool m_initialised = false;
    QListWidget* m_list = nullptr;  // children of the dialog
};
