#pragma once
// The modal sheet of a part's properties: its pages on tabs, OK and Cancel
// (and Apply where a sheet keeps it). OK runs the checks of every page the
// user opened, in page order; the first that fails selects its page and the
// sheet stays open. Only an OK whose checks all passed confirms the sheet.

#include "controls/CExtDialog.h"

#include <QList>

class CPropertyPage;
class QPushButton;
class QTabWidget;

class CPropertySheet : public CExtDialog {
    Q_OBJECT

public:
    CPropertySheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);
    ~CPropertySheet() override;

    // The sheet takes the page into its tabs and owns it.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    void SetActivePage(int index);
    int GetActiveIndex() const;
    // Shows the Apply button (hidden by default).
    void ShowApplyButton(bool show);

    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }
    QPushButton* ApplyButton() const { return m_btnApply; }

    // The checks and write-back of every opened page; false when one failed.
    bool ApplyPages();
    // True once OK passed every check.
    bool IsConfirmed() const { return m_bConfirmed; }

private:
    void OnOk();
    void OnCurrentChanged(int index);

    QTabWidget* m_pTabs = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnApply = nullptr;
    QList<CPropertyPage*> m_pages;
    int m_nFirstPage = 0;
    bool m_bConfirmed = false;
};

// Runs the sheet modally: true when it was closed with OK after every check
// passed.
bool RunPropertySheet(CPropertySheet& sheet);
