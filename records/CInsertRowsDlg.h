#pragma once
// "插入": asks how many rows to insert (1 to 65535); the caller reads Count()
// after IDOK.

#include <QDialog>

class QSpinBox;

class CInsertRowsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 316;
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 65535;

    explicit CInsertRowsDlg(QWidget* parent = nullptr);

    int Count() const;
    void SetCount(int count);
    QSpinBox* CountBox() const { return m_count; }

private:
    QSpinBox* m_count = nullptr;
};
