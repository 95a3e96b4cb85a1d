/*
 * Edits a NewChequeChoice owned by the caller. The constructor loads the controls from it,
 * OnNewStyle keeps the password box in step with the style box while the dialog is open, and OnOK
 * writes everything back once the name passes. Cancel leaves the choice as it was. The dialog
 * holds a reference, so the choice must outlive it.
 */
#include "designer/CNewChequeDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace NewTemplate;

CNewChequeDlg::CNewChequeDlg(NewChequeChoice& choice, QWidget* parent) : CExtDialog(parent), m_choice(choice)
{
    setWindowTitle(QStringLiteral("新建支票"));
    setObjectName(QStringLiteral("CNewChequeDlg"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editName = new CExtEdit(this);
    m_editName->setText(m_choice.m_strName);
    grid->addWidget(new QLabel(QStringLiteral("支票名称:"), this), 0, 0);
    grid->addWidget(m_editName, 0, 1);
    m_comboCurrency = new CExtComboBox(this);
    m_comboCurrency->addItems(NewChequeChoice::CurrencyItems());
    // The index is what the choice stores, so the order of CurrencyItems() gives the number its
    // meaning.
    m_comboCurrency->setCurrentIndex(m_choice.m_nCurrency);
    grid->addWidget(new QLabel(QStringLiteral("货币符号:"), this), 1, 0);
    grid->addWidget(m_comboCurrency, 1, 1);
    layout->addLayout(grid);

    m_checkPassword = new CExtCheckBox(QStringLiteral("要求支票密码"), this);
    m_checkStub = new CExtCheckBox(QStringLiteral("带支票存根"), this);
    m_checkComplete = new CExtCheckBox(QStringLiteral("套打前进行完整性检查"), this);
    m_checkNewStyle = new CExtCheckBox(QStringLiteral("新版支票"), this);
    m_checkPassword->SetCheck(m_choice.m_bPassword);
    m_checkStub->SetCheck(m_choice.m_bStub);
    m_checkComplete->SetCheck(m_choice.m_bCheckComplete);
    m_checkNewStyle->SetCheck(m_choice.m_bNewStyle);
    // The same rule as in OnNewStyle, applied here so that the box is right before the first
    // click.
    m_checkPassword->setEnabled(m_choice.PasswordEnabled());
    for (CExtCheckBox* check : {m_checkPassword, m_checkStub, m_checkComplete, m_checkNewStyle})
        layout->addWidget(check);

    auto* buttons = new QHBoxLayout;
    auto* ok = new CExtButton(QStringLiteral("确定"), this);
    auto* cancel = new CExtButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CNewChequeDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_checkNewStyle, &QPushButton::clicked, this, &CNewChequeDlg::OnNewStyle);
}

void CNewChequeDlg::OnNewStyle()
{
    // A scratch choice applies the rule: it takes the password tick, then the style, and its
    // resulting password flag goes back into the box. m_choice stays untouched, so the user can
    // still cancel.
    NewChequeChoice state;
    state.m_bPassword = m_checkPassword->GetCheck() != 0;
    state.SetNewStyle(m_checkNewStyle->GetCheck() != 0);
    m_checkPassword->SetCheck(state.m_bPassword);
    m_checkPassword->setEnabled(state.PasswordEnabled());
}

void CNewChequeDlg::OnOK()
{
    // The command names the file after the trimmed name: blanks alone are no name.
    if (!CheckName(m_editName->text().trimmed()))
        return;
    // The name is stored as typed, outer blanks included; CreateCheque trims it again before it
    // names the file.
    m_choice.m_strName = m_editName->text();
    m_choice.m_nCurrency = m_comboCurrency->currentIndex();
    m_choice.m_bPassword = m_checkPassword->GetCheck() != 0;
    m_choice.m_bStub = m_checkStub->GetCheck() != 0;
    m_choice.m_bCheckComplete = m_checkComplete->GetCheck() != 0;
    m_choice.m_bNewStyle = m_checkNewStyle->GetCheck() != 0;
    accept();
}
