#include "printing/CPrintRangeDlg.h"

#include "platform/Messages.h"
#include "printing/DialogFields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPrintRangeDlg::CPrintRangeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("套打页数"));
    auto* outer = new QVBoxLayout(this);
    auto* rows = new QGridLayout;
    m_editFirst = new QLineEdit(this);
    m_editLast = new QLineEdit(this);
    rows->addWidget(new QLabel(QStringLiteral("从第"), this), 0, 0);
    rows->addWidget(m_editFirst, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("行"), this), 0, 2);
    rows->addWidget(new QLabel(QStringLiteral("到第"), this), 1, 0);
    rows->addWidget(m_editLast, 1, 1);
    rows->addWidget(new QLabel(QStringLiteral("行"), this), 1, 2);
    outer->addLayout(rows);

    m_btnOK = new QPushButton(QStringLiteral("确定"), this);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    m_btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);

    connect(m_btnOK, &QPushButton::clicked, this, &CPrintRangeDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CPrintRangeDlg::~CPrintRangeDlg() = default;

int CPrintRangeDlg::DoModal()
{
    m_editFirst->setText(QString::number(m_nFirst));
    m_editLast->setText(QString::number(m_nLast));
    return RunModal(*this);
}

bool CPrintRangeDlg::UpdateData()
{
    int values[2] = {};
    QLineEdit* edits[2] = {m_editFirst, m_editLast};
    for (int i = 0; i < 2; ++i) {
        const FieldCheck check = CheckIntField(edits[i]->text(), kMinRow, kMaxRow);
        if (!check.ok()) {
            ShowMessage(check.message, QString(), MB_OK | MB_ICONWARNING, this);
            edits[i]->setFocus();
            edits[i]->selectAll();
            return false;
        }
        values[i] = int(*check.value);
    }
    m_nFirst = values[0];
    m_nLast = values[1];
    return true;
}

void CPrintRangeDlg::OnOK()
{
    if (UpdateData())
        accept();
}
