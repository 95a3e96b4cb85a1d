#pragma once
// "自定义票据快速选择栏": the templates of the quick selection bar, their
// button texts and icons and their order. A thin window over
// CShortBarDlgModel; IDOK means ShortBar.INI was written anew.

#include "controls/CExtDialog.h"
#include "view/CShortBarDlgModel.h"

class CExtButton;
class CExtEdit;
class CHoverButton;
class QComboBox;
class QTableWidget;

class CShortBarDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 441;
    static constexpr int IDC_LIST = 1004;
    static constexpr int IDC_ICON = 1414;
    static constexpr int IDC_ADD = 1415;
    static constexpr int IDC_DELETE = 1416;
    static constexpr int IDC_MOVE_UP = 1417;
    static constexpr int IDC_MOVE_DOWN = 1418;
    static constexpr int IDC_CHOOSE = 1419;
    static constexpr int IDC_BILL_NAME = 1420;
    static constexpr int IDC_SHORT_NAME = 1421;
    static constexpr int IDC_MODIFY = 1423;

    // List columns.
    enum Column { kColPosition, kColName, kColShortName, kColPath };

    // Reads ShortBar.INI into the list.
    explicit CShortBarDlg(QWidget* parent = nullptr);
    ~CShortBarDlg() override;

    // "选择": the template picker; a chosen template fills the edits.
    void OnChoose();
    void OnAdd();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnModify();
    // "确定": writes the file and ends with IDOK; stays open when it cannot.
    void OnOK();

    CShortBarDlgModel m_model;

    CExtEdit* m_editBillName = nullptr;
    CExtEdit* m_editShortName = nullptr;
    QComboBox* m_cboIcon = nullptr;
    QTableWidget* m_list = nullptr;
    CExtButton* m_btnChoose = nullptr;
    CHoverButton* m_btnAdd = nullptr;
    CHoverButton* m_btnDelete = nullptr;
    CHoverButton* m_btnModify = nullptr;
    CHoverButton* m_btnMoveUp = nullptr;
    CHoverButton* m_btnMoveDown = nullptr;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;

private:
    // Shows the model: rows, selection, edits and buttons.
    void ShowModel();
    void OnCurrentRowChanged();
};
