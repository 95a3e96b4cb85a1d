#pragma once
// What the purpose and payee lists share: a grid of one list document, the
// row commands' guard, delete, import and export through menu buttons, and
// saving the whole grid to the document after each change. Every failure to
// open or save the document is reported.

#include <QDialog>

class CGridlet2000;
class CMenuButton;
class QPushButton;
class QVBoxLayout;

class CChequeListDlg : public QDialog {
    Q_OBJECT
public:
    ~CChequeListDlg() override;

    // Opens the document (or makes it) before the dialog is shown; a document
    // that cannot be read is reported and the dialog does not open.
    int DoModal();

    CGridlet2000& Grid() const { return *m_grid; }
    QPushButton& AddButton() const { return *m_add; }
    QPushButton& ModifyButton() const { return *m_modify; }
    QPushButton& DeleteButton() const { return *m_delete; }
    CMenuButton& ImportButton() const { return *m_import; }
    CMenuButton& ExportButton() const { return *m_export; }
    QPushButton& CloseButton() const { return *m_close; }

    // Writes the grid to the document; false (and reported) when it could not.
    bool Save();
    // 删除: the selected list rows, without a question, then saved.
    void OnDelete();
    // The commands of the import and export menus.
    void OnImportCommand(int command);
    void OnExportCommand(int command);
    // Opens the document into the grid; false with the reason.
    virtual bool OpenList(QString* error) = 0;

protected:
    CChequeListDlg(const QString& title, const QString& path, QWidget* parent);
    // The add, modify, delete and close buttons and the two menu buttons;
    // each subclass places them in its own order after the grid.
    QVBoxLayout& MainLayout() const { return *m_layout; }

    // The first selected list row, or -1 after "请选择一行!".
    int RequireRow();

    QString m_strPath;
    CGridlet2000* m_grid = nullptr;  // children of the dialog
    QVBoxLayout* m_layout = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
    CMenuButton* m_import = nullptr;
    CMenuButton* m_export = nullptr;
    QPushButton* m_close = nullptr;
};
