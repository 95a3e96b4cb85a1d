#pragma once
// The province picker shown once while a new account set is created: the
// user ticks provinces, and on "确定" the installation's common cheque
// templates and those of the ticked provinces are copied into the new set's
// 支票 folder. It closes only through "确定": Escape and the window's close
// button do nothing.

#include <QDialog>
#include <QStringList>

class QTreeWidget;
class QPushButton;

class CProvinceDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 250;

    explicit CProvinceDlg(QWidget* parent = nullptr);
    ~CProvinceDlg() override;

    // "全选" / "全不选".
    void OnSelectAll();
    void OnSelectNone();
    // Copies into m_strTargetFolder/支票 and ends with IDOK.
    void OnOK();
    // The ticked provinces in list order.
    QStringList CheckedProvinces() const;
    // Ticks or unticks the province of that list position.
    void SetChecked(int index, bool checked);

    QTreeWidget* List() const { return m_list; }

    // The new account set's folder; set by the caller before the run.
    QString m_strTargetFolder;
    QStringList m_arrProvinces;

    // Escape and the close button end here.
    void reject() override;

private:
    void SetAllChecked(bool checked);

    QTreeWidget* m_list = nullptr;  // children of the dialog
};
