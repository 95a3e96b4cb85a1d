#pragma once
// "查询条件": asks for a journal query (the account, a range of accounting
// periods or of two dates, optional filters) and, on OK, holds the query a
// new query sheet shows (m_query). The statement itself is built by
// BuildBoaQuery.

#include "controls/CExtDialog.h"
#include "journal/BoaQueryConditions.h"

#include <array>

class CAccountPicker;
class CExtButton;
class CExtComboBox;
class CExtDateTimeCtrl;
class CExtEdit;
class CMoneyEdit;
class QRadioButton;

class CBoaQueryDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 364;
    static const QString kNoAccountText;  // "没有可供查询的账户,请先添加账户。"

    // kindMask: the books the user may open (as the journal window's picker).
    explicit CBoaQueryDlg(int kindMask, QWidget* parent = nullptr);
    ~CBoaQueryDlg() override;

    BoaQuery m_query;  // the query, after OK

    int DoModal();
    // Fills the lists; false (after the message) when no account can be queried.
    bool OnInitDialog();
    // Builds the query from the controls; stays open with a message when
    // something is missing.
    void OnOK();
    void SetDateMode(bool byDate);

    CAccountPicker& Picker() const { return *m_picker; }
    QRadioButton& PeriodRadio() const { return *m_byPeriod; }
    QRadioButton& DateRadio() const { return *m_byDate; }
    CExtComboBox& PeriodFrom() const { return *m_periodFrom; }
    CExtComboBox& PeriodTo() const { return *m_periodTo; }
    CExtDateTimeCtrl& DateFrom() const { return *m_dateFrom; }
    CExtDateTimeCtrl& DateTo() const { return *m_dateTo; }
    CExtEdit& Voucher() const { return *m_voucher; }
    CExtComboBox& ChequeType() const { return *m_chequeType; }
    CMoneyEdit& Debit() const { return *m_debit; }
    CMoneyEdit& Credit() const { return *m_credit; }
    CExtEdit& Summary() const { return *m_summary; }
    // 对方单位, 部门, 项目名称, 资金性质, 报销人.
    CExtComboBox& Text(int i) const { return *m_texts[std::size_t(i)]; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_kindMask;
    bool m_initialised = false;
    bool m_usable = true;
    CAccountPicker* m_picker = nullptr;
    QRadioButton* m_byPeriod = nullptr;
    QRadioButton* m_byDate = nullptr;
    CExtComboBox* m_periodFrom = nullptr;
    CExtComboBox* m_periodTo = nullptr;
    CExtDateTimeCtrl* m_dateFrom = nullptr;
    CExtDateTimeCtrl* m_dateTo = nullptr;
    CExtEdit* m_voucher = nullptr;
    CExtComboBox* m_chequeType = nullptr;
    CMoneyEdit* m_debit = nullptr;
    CMoneyEdit* m_credit = nullptr;
    CExtEdit* m_summary = nullptr;
    std::array<CExtComboBox*, 5> m_texts{};
    CExtButton* m_ok = nullptr;
};
