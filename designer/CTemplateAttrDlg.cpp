/*
 * Shows a TemplateAttrModel in one dialog and writes the user's choices back to it. The
 * constructor fills the widgets from the model and connects the signals last, so that filling
 * triggers no handler. Linked bills and the bill type go to the model as the user changes them,
 * whereas the sizes, the reminder, the business type, the background and the completeness check
 * wait for OnOK. Cancel therefore does not restore the model, and a caller must work on a copy
 * that it can drop.
 */
#include "designer/CTemplateAttrDlg.h"

#include "controls/CColorButton.h"
#include "controls/CHoverButton.h"
#include "controls/CListCombo.h"
#include "controls/CMeasureSpinEdit.h"
#include "designer/SheetChecks.h"
#include "designer/SheetWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

int ChosenIndex(const QComboBox& combo)
{
    const int index = combo.currentIndex();
    // An editable combo can keep its old index while the user types. With entry 2 current and
    // other text in the field, the index is still 2 but the texts differ, so the result is -1. A
    // list that is not editable needs just the test for no selection.
    if (index < 0 || (combo.isEditable() && combo.currentText() != combo.itemText(index)))
        return -1;
    return index;
}

CTemplateAttrDlg::CTemplateAttrDlg(TemplateAttrModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("属性"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    auto* back = new QGroupBox(QStringLiteral("背景"), this);
    auto* backGrid = new QGridLayout(back);
    m_back = PageDialogWidgets::AddBackgroundControls(backGrid, QStringLiteral("..."), back);
    // Show puts the model's background into the controls; OnOK takes it back with Read.
    m_back.Show(m_model.m_back);
    top->addWidget(back);

    auto* size = new QGroupBox(QStringLiteral("尺寸"), this);
    auto* sizeGrid = new QGridLayout(size);
    m_editWidth = new QLineEdit(size);
    m_editHeight = new QLineEdit(size);
    // Width and height share this one default range.
    const PageDialogWidgets::MeasureRange range;
    m_spinWidth = PageDialogWidgets::AddCentimetreEdit(sizeGrid, 0, 0, QStringLiteral("宽度："), m_editWidth, range,
                                                       m_model.m_dWidth, size);
    m_spinHeight = PageDialogWidgets::AddCentimetreEdit(sizeGrid, 1, 0, QStringLiteral("高度："), m_editHeight, range,
                                                        m_model.m_dHeight, size);
    top->addWidget(size);
    outer->addLayout(top);

    auto* linked = new QGroupBox(QStringLiteral("关联票据"), this);
    auto* linkedGrid = new QGridLayout(linked);
    m_cboLinked = new CListCombo(linked);
    m_cboLinked->addItems(m_model.OfferedBills());
    m_listLinked = new QListWidget(linked);
    m_btnAdd = new QPushButton(QStringLiteral("添加"), linked);
    m_btnDelete = new QPushButton(QStringLiteral("删除"), linked);
    linkedGrid->addWidget(new QLabel(QStringLiteral("选择票据："), linked), 0, 0);
    linkedGrid->addWidget(m_cboLinked, 0, 1);
    linkedGrid->addWidget(m_btnAdd, 0, 2);
    linkedGrid->addWidget(m_listLinked, 1, 0, 1, 2);
    linkedGrid->addWidget(m_btnDelete, 1, 2, Qt::AlignTop);
    outer->addWidget(linked);

    m_checkComplete = new QCheckBox(QStringLiteral("套打前进行完整性检查"), this);
    m_checkComplete->setChecked(m_model.m_bCheckComplete);
    outer->addWidget(m_checkComplete);

    auto* bottom = new QHBoxLayout;
    auto* cheque = new QGroupBox(QStringLiteral("支票属性"), this);
    auto* chequeBox = new QVBoxLayout(cheque);
    chequeBox->addWidget(new QLabel(QStringLiteral("金额提醒"), cheque));
    m_cboAmountRemind = new QComboBox(cheque);
    m_cboAmountRemind->setEditable(true);
    // Typed text must not become an entry of its own, or ChosenIndex would find it in the list and
    // return an index that the model does not know.
    m_cboAmountRemind->setInsertPolicy(QComboBox::NoInsert);
    m_cboAmountRemind->addItems(TemplateAttrModel::ReminderItems());
    // Whether the reminder and the bookkeeping switch can be used is the model's decision; the
    // reminder is asked for once here, the switch again after each choice of a bill type.
    m_cboAmountRemind->setEnabled(m_model.ReminderEnabled());
    m_cboAmountRemind->setCurrentIndex(m_model.m_nAmountRemind);
    chequeBox->addWidget(m_cboAmountRemind);
    bottom->addWidget(cheque);

    auto* type = new QGroupBox(QStringLiteral("票据类型"), this);
    auto* typeBox = new QVBoxLayout(type);
    m_cboBillType = new QComboBox(type);
    m_cboBillType->addItems(m_model.BillTypeItems());
    m_cboBillType->setCurrentIndex(m_model.BillTypeSelection());
    typeBox->addWidget(m_cboBillType);
    m_checkBookkeeping = new QCheckBox(QStringLiteral("允许记账"), type);
    m_checkBookkeeping->setChecked(m_model.m_bBookkeeping);
    m_checkBookkeeping->setEnabled(m_model.BookkeepingEnabled());
    typeBox->addWidget(m_checkBookkeeping);
    bottom->addWidget(type);

    auto* device = new QGroupBox(QStringLiteral("密码器业务种类"), this);
    auto* deviceBox = new QVBoxLayout(device);
    m_cboDeviceBizType = new QComboBox(device);
    m_cboDeviceBizType->setEditable(true);
    m_cboDeviceBizType->setInsertPolicy(QComboBox::NoInsert);
    m_cboDeviceBizType->addItems(TemplateAttrModel::DeviceBusinessItems());
    m_cboDeviceBizType->setCurrentIndex(m_model.m_nDeviceBizType);
    deviceBox->addWidget(m_cboDeviceBizType);
    bottom->addWidget(device);
    outer->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnOK = new CHoverButton(QStringLiteral("确定"), this);
    m_btnCancel = new CHoverButton(QStringLiteral("取消"), this);
    m_btnOK->SetFlat(false);
    m_btnCancel->SetFlat(false);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);

    // Selects no row, so "删除" starts disabled. The row signals are not connected yet, and the
    // buttons get their first state from the UpdateButtons call inside.
    FillLinked(-1);

    connect(m_btnOK, &QPushButton::clicked, this, &CTemplateAttrDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnAdd, &QPushButton::clicked, this, &CTemplateAttrDlg::OnAdd);
    connect(m_btnDelete, &QPushButton::clicked, this, &CTemplateAttrDlg::OnDelete);
    connect(m_cboLinked, &QComboBox::currentIndexChanged, this, &CTemplateAttrDlg::UpdateButtons);
    connect(m_listLinked, &QListWidget::currentRowChanged, this, &CTemplateAttrDlg::UpdateButtons);
    // Unlike currentIndexChanged, activated is sent just for a choice by the user, so setting the
    // index in code does not run the handler.
    connect(m_cboBillType, &QComboBox::activated, this, &CTemplateAttrDlg::OnBillTypeChosen);
}

CTemplateAttrDlg::~CTemplateAttrDlg() = default;

void CTemplateAttrDlg::FillLinked(int select)
{
    // The list is rebuilt from the model after each change, which keeps its row numbers equal to
    // the model's indexes; OnDelete relies on that when it passes a row to RemoveLinked.
    m_listLinked->clear();
    m_listLinked->addItems(m_model.LinkedBills());
    m_listLinked->setCurrentRow(select);
    // Called directly because a row signal comes just when the current row changes, and the
    // buttons must be right in either case.
    UpdateButtons();
}

void CTemplateAttrDlg::UpdateButtons()
{
    m_btnAdd->setEnabled(!m_cboLinked->currentText().isEmpty());
    m_btnDelete->setEnabled(m_listLinked->currentRow() >= 0);
}

void CTemplateAttrDlg::OnAdd()
{
    const int index = m_model.AddLinked(m_cboLinked->currentText());
    // A negative index means that nothing was added; the list and its selection then stay as they
    // are.
    if (index >= 0)
        FillLinked(index);
}

void CTemplateAttrDlg::OnDelete()
{
    const int row = m_listLinked->currentRow();
    if (row < 0)
        return;
    // RemoveLinked returns the row to select next, so repeated deletes can go on without a new
    // click.
    FillLinked(m_model.RemoveLinked(row));
}

void CTemplateAttrDlg::OnBillTypeChosen(int index)
{
    // The model first gets the tick as the user left it, because SelectBillType works on the model
    // and may change the flag. The check box is then set from the result; without this line a tick
    // made since the last choice would be lost.
    m_model.m_bBookkeeping = m_checkBookkeeping->isChecked();
    m_model.SelectBillType(index);
    m_checkBookkeeping->setChecked(m_model.m_bBookkeeping);
    m_checkBookkeeping->setEnabled(m_model.BookkeepingEnabled());
}

void CTemplateAttrDlg::OnOK()
{
    // The sizes go over as text and the model does the checking; a text that it returns is the
    // reason for refusal and keeps the dialog open.
    const QString message = m_model.Apply(m_editWidth->text(), m_editHeight->text(), ChosenIndex(*m_cboAmountRemind),
                                           m_cboBillType->currentIndex(), ChosenIndex(*m_cboDeviceBizType));
    if (!message.isEmpty()) {
        SheetWidgets::ShowCheckMessage(message, this);
        return;
    }
    // Reached just after the checks pass, so a refused OK leaves the model's background and
    // completeness flag alone.
    m_back.Read(m_model.m_back);
    m_model.m_bCheckComplete = m_checkComplete->isChecked();
    m_model.m_bBookkeeping = m_checkBookkeeping->isChecked();
    accept();
}
