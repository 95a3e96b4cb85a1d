#pragma once
// "查询": searches the print records of the open bill (sheet 0 of the bill
// view's record grid) into a hidden result grid and saves the settings as a
// named query of the bill. A thin window over CRecordQueryModel.

#include "records/CRecordQueryModel.h"

#include <QDialog>

#include <array>
#include <memory>

class CGridlet2000;
class CHoverButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class CRecordQueryDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 132;
    static constexpr int kResultGridId = 1000;

    // gridParent receives the hidden result grid (the bill view).
    CRecordQueryDlg(const CFormDoc& form, const QString& queryFolder, CGridlet2000& recordGrid,
                    QWidget* gridParent, QWidget* parent = nullptr);
    ~CRecordQueryDlg() override;

    // Refused with a message without the query right; else runs through RunModal.
    int DoModal();

    // The controls into settings, and settings into the controls.
    RecordQuerySettings ReadSettings() const;
    void OnFieldSelected(int condition);
    void OnDateCheck();
    void OnQueryChosen();
    // 确定: checks the name, searches, saves; closes with Accepted when saved.
    void OnOK();

    const CRecordQueryModel& Model() const { return m_model; }
    CGridlet2000& ResultGrid() const { return *m_gridResult; }
    QString QueryName() const;

    struct ConditionControls {
        QComboBox* field = nullptr;
        QComboBox* op = nullptr;
        QLineEdit* value = nullptr;
    };
    std::array<ConditionControls, 3> m_conditions;
    QCheckBox* m_checkDate = nullptr;       // "日期"
    QComboBox* m_comboDateField = nullptr;
    QDateEdit* m_dateFrom = nullptr;        // "从"
    QDateEdit* m_dateTo = nullptr;          // "到"
    QCheckBox* m_checkVoid = nullptr;       // "查询结果包含作废票据"
    QComboBox* m_comboQuery = nullptr;      // "查询名："
    CHoverButton* m_btnOK = nullptr;
    CHoverButton* m_btnCancel = nullptr;

private:
    void EnableDateControls(bool enable);

    CRecordQueryModel m_model;
    CGridlet2000& m_gridRecord;
    std::unique_ptr<CGridlet2000> m_gridResult;
};
