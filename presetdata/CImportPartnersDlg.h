#pragma once
// "导入往来单位": the suppliers or customers of the linked outside accounting
// database in a grid with a check box per row; "确定" copies the checked
// rows into the list of the dialog that opened it (PartnerCopy.h).
//
// The grid is filled only from a whole list: when a statement fails the
// dialog says why and keeps the list it showed (and the list kind it came
// from), so it stays usable.

#include "controls/CExtDialog.h"
#include "presetdata/PartnerCopy.h"

class CExtButton;
class CExtCheckBox;
class CExtRadioButton;
class CGridlet2000;
class CSqlServerConnection;

class CImportPartnersDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 488;
    static constexpr int IDC_SUPPLIERS = 1019;
    static constexpr int IDC_CUSTOMERS = 1020;
    static constexpr int IDC_GRID = 1309;
    static constexpr int IDC_SELECT_ALL = 1460;
    // The result when the user gave up (no link, or nothing to import).
    static constexpr int kGaveUp = 0;

    CImportPartnersDlg(QWidget* parent, PartnerImportTargets targets);
    CImportPartnersDlg(QWidget* parent, PartnerImportTargets targets, CSqlServerConnection& link);
    ~CImportPartnersDlg() override;

    // Loads the supplier list before the dialog shows; ends at once with
    // kGaveUp when there is no link to read.
    int exec() override;

    // False when the dialog ended (no link).
    bool OnInitDialog();
    void OnListKind(int id);
    void OnSelectAll();
    void OnCurrentCellChanged(int oldCol, int oldRow, int newCol, int newRow);
    void OnOK();

    // The partners shown, and which rows are checked.
    const QList<PartnerRow>& Partners() const { return m_partners; }
    bool IsChecked(int row) const;

    int m_nKind = PARTNER_SUPPLIERS;
    CExtRadioButton* m_radioSuppliers = nullptr;
    CExtRadioButton* m_radioCustomers = nullptr;
    CExtCheckBox* m_checkAll = nullptr;
    CGridlet2000* m_grid = nullptr;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;

private:
    enum class Reload { Loaded, Failed, Ended };

    void InitPartnerGrid();
    Reload ReloadPartners();
    void ShowPartners(const QList<PartnerRow>& partners);
    void ShowKind();

    PartnerImportTargets m_targets;
    CSqlServerConnection& m_link;
    QList<PartnerRow> m_partners;
    bool m_bFilling = false;
    bool m_bInitialised = false;
};
