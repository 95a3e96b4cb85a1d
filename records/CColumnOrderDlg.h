#pragma once
// "调整列顺序": list 1303 with "上移" and "下移" over a column order model;
// CColumnOrderDlg moves columns of any grid only, CQueryColumnOrderDlg also
// stores the order of a record window's default query.

#include "controls/CExtDialog.h"
#include "records/ColumnOrder.h"

#include <memory>

class QListWidget;
class QPushButton;

class CColumnOrderDlgBase : public CExtDialog {
    Q_OBJECT

public:
    QListWidget* List() const { return m_list; }
    QPushButton* UpButton() const { return m_up; }
    QPushButton* DownButton() const { return m_down; }
    void MoveUp();
    void MoveDown();

protected:
    explicit CColumnOrderDlgBase(QWidget* parent);
    void FillList();
    virtual CColumnOrderModel& Model() = 0;

private:
    QListWidget* m_list = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};

class CColumnOrderDlg : public CColumnOrderDlgBase {
    Q_OBJECT

public:
    explicit CColumnOrderDlg(QWidget* parent = nullptr);
    void SetGrid(CGridlet2000* grid);

protected:
    CColumnOrderModel& Model() override { return m_model; }

private:
    CColumnOrderModel m_model;
};

class CQueryColumnOrderDlg : public CColumnOrderDlgBase {
    Q_OBJECT

public:
    CQueryColumnOrderDlg(CGridlet2000& grid, const QString& templatePath, int useWhere, const QString& queryName,
                         QueryColumns& columns, QWidget* parent = nullptr);

protected:
    CColumnOrderModel& Model() override { return m_model; }

private:
    CQueryColumnOrderModel m_model;
};
