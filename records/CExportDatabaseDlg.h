#pragma once
// "导出到数据库": the grid's columns to export, the table name and the
// database file, over CExportDatabaseModel. Callers set the source grid (and
// where they have one the default table name and the headings to leave out)
// and call DoModal: IDOK once an export was tried, IDCANCEL after 取消.

#include "controls/CExtDialog.h"
#include "records/CExportDatabaseModel.h"

#include <memory>

class CExtButton;
class CExtEdit;
class CGridlet2000;
class QListWidget;

class CExportDatabaseDlg : public CExtDialog {
    Q_OBJECT
public:
    CExportDatabaseDlg(const CGridlet2000& source, const QString& defaultTable = QString(),
                       const QStringList& leftOut = {}, QWidget* parent = nullptr);
    ~CExportDatabaseDlg() override;

    int DoModal();
    CExportDatabaseModel& Model() { return *m_model; }

    // Chooses the database file: a file dialog titled "选择数据库文件".
    void OnBrowse();
    void OnExport();

private:
    void Refresh();
    static QString Selected(const QListWidget& list);

    std::unique_ptr<CExportDatabaseModel> m_model;
    QListWidget* m_available = nullptr;  // children of the dialog
    QListWidget* m_chosen = nullptr;
    CExtButton* m_choose = nullptr;
    CExtButton* m_chooseAll = nullptr;
    CExtButton* m_remove = nullptr;
    CExtButton* m_removeAll = nullptr;
    CExtButton* m_export = nullptr;
    CExtEdit* m_table = nullptr;
    CExtEdit* m_file = nullptr;
};
