/*
 * Lets the user edit one account and hands the result back through the AccountEditModel it was
 * given. The constructor builds and connects the controls but leaves them empty; the first show
 * fills them from the model's fields. From then on the book type and the name decide, by the
 * model's rules, which controls are enabled. OnOK checks the amounts and writes every field back
 * before closing, while Cancel closes without touching the model.
 */
#include "journal/CAccountEditDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "controls/CMoneyEdit.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {
const QString kNotANumber = QStringLiteral("请输入一个数字。");
const QColor kLabelColour(0, 0, 160);

QLabel* Label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLabelColour);
    label->setPalette(palette);
    return label;
}

// FormatText runs after the text is set, so a loaded amount gets the edit's own formatting at once
// instead of waiting for user input.
void SetAmount(CMoneyEdit* edit, Fen fen)
{
    edit->setText(FenText(fen));
    edit->FormatText();
}
} // namespace

// Takes its own copy of the model, so the caller's object does not change while the user types.
// All controls have the dialog or one of its frames as parent, and Qt deletes them with it.
CAccountEditDlg::CAccountEditDlg(AccountEditModel model, QWidget* parent) : CExtDialog(parent), m_model(std::move(model))
{
    setWindowTitle(QStringLiteral("账户编辑"));
    auto* layout = new QGridLayout(this);
    m_name = new CExtEdit(this);
    m_description = new CExtEdit(this);
    m_bookType = new QComboBox(this);
    m_start = new CExtDateTimeCtrl(this);
    m_basic = new CExtCheckBox(QStringLiteral("基本户"), this);
    m_preBalance = new CMoneyEdit(this);
    m_preDebit = new CMoneyEdit(this);
    m_preCredit = new CMoneyEdit(this);
    m_bankPreBalance = new CMoneyEdit(this);
    m_bankAccount = new CExtEdit(this);
    m_currency = new QComboBox(this);
    m_bankName = new CExtEdit(this);
    m_company = new CExtEdit(this);
    m_ok = new CExtButton(QStringLiteral("确定"), this);
    m_cancel = new CExtButton(QStringLiteral("取消"), this);
    m_name->setObjectName(QStringLiteral("name"));
    m_preBalance->setObjectName(QStringLiteral("preBalance"));
    m_bankPreBalance->setObjectName(QStringLiteral("bankPreBalance"));

    // The last control of each grid line carries the row++, so a control added to a line must go
    // before it, or the increment must move to the new one.
    int row = 0;
    layout->addWidget(Label(QStringLiteral("账户名称:"), this), row, 0);
    layout->addWidget(m_name, row, 1);
    layout->addWidget(Label(QStringLiteral("账簿类型:"), this), row, 2);
    layout->addWidget(m_bookType, row++, 3);
    layout->addWidget(Label(QStringLiteral("账户描述:"), this), row, 0);
    layout->addWidget(m_description, row, 1);
    layout->addWidget(Label(QStringLiteral("启用日期:"), this), row, 2);
    layout->addWidget(m_start, row++, 3);
    layout->addWidget(Label(QStringLiteral("货币:"), this), row, 0);
    layout->addWidget(m_currency, row, 1);
    layout->addWidget(m_basic, row++, 3);

    auto* frame = new CExtGroupBox(QString(), this);
    auto* frameLayout = new QHBoxLayout(frame);
    auto* journal = new CExtGroupBox(QStringLiteral("日记账期\n初数据:"), frame);
    auto* journalLayout = new QGridLayout(journal);
    journalLayout->addWidget(Label(QStringLiteral("余额"), journal), 0, 0);
    journalLayout->addWidget(m_preBalance, 0, 1);
    journalLayout->addWidget(Label(QStringLiteral("借方年累计"), journal), 1, 0);
    journalLayout->addWidget(m_preDebit, 1, 1);
    journalLayout->addWidget(Label(QStringLiteral("贷方年累计"), journal), 2, 0);
    journalLayout->addWidget(m_preCredit, 2, 1);
    auto* statement = new CExtGroupBox(QStringLiteral("对账单期\n初数据:"), frame);
    auto* statementLayout = new QGridLayout(statement);
    statementLayout->addWidget(Label(QStringLiteral("余额"), statement), 0, 0);
    statementLayout->addWidget(m_bankPreBalance, 0, 1);
    frameLayout->addWidget(journal);
    frameLayout->addWidget(statement);
    // Spans all four columns, keeping the opening balances of journal and statement side by side
    // below the two-column fields.
    layout->addWidget(frame, row++, 0, 1, 4);

    layout->addWidget(Label(QStringLiteral("银行账号:"), this), row, 0);
    layout->addWidget(m_bankAccount, row, 1);
    layout->addWidget(Label(QStringLiteral("开户行:"), this), row, 2);
    layout->addWidget(m_bankName, row++, 3);
    layout->addWidget(Label(QStringLiteral("公司名称:"), this), row, 0);
    layout->addWidget(m_company, row++, 1, 1, 3);
    layout->addWidget(m_ok, row, 2);
    layout->addWidget(m_cancel, row, 3);

    // Connected before any value is loaded, so setting the name in OnInitDialog already runs
    // OnNameChanged.
    connect(m_name, &QLineEdit::textChanged, this, &CAccountEditDlg::OnNameChanged);
    connect(m_bookType, &QComboBox::currentIndexChanged, this, &CAccountEditDlg::UpdateTypeControls);
    connect(m_ok, &QAbstractButton::clicked, this, &CAccountEditDlg::OnOK);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { done(IDCANCEL); });
}

// Fills the controls before the base class handles the event, and only at the first show: hiding
// and showing the dialog again keeps what the user has typed.
void CAccountEditDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

// The flag guards against a second run, which would add the combo box items twice and overwrite
// typed values. It may therefore also be called directly before the dialog is shown.
void CAccountEditDlg::OnInitDialog()
{
    if (m_initialised)
        return;
    m_initialised = true;
    const AccountFields& f = m_model.m_fields;
    // Adding items to an empty combo box selects the first and emits currentIndexChanged, which
    // would run UpdateTypeControls on half-filled controls. The signal stays blocked until this
    // method returns, so the explicit call further down is needed.
    const QSignalBlocker block(m_bookType);
    m_bookType->addItems({QStringLiteral("现金账簿"), QStringLiteral("银行账簿")});
    m_currency->addItems(AccountManageModel::Currencies());
    m_name->setText(f.name);
    m_description->setText(f.description);
    m_bankAccount->setText(f.bankAccount);
    m_bankName->setText(f.bankName);
    m_company->setText(f.companyName);
    m_start->setDate(f.startDate);
    SetAmount(m_preBalance, f.preBalance);
    SetAmount(m_preDebit, f.preDebit);
    SetAmount(m_preCredit, f.preCredit);
    SetAmount(m_bankPreBalance, f.bankPreBalance);
    // A new account starts as a bank book (index 1). A stored type outside the list is pulled to
    // the nearest entry: 5 becomes 1, and -1 becomes 0.
    m_bookType->setCurrentIndex(m_model.m_bNew ? 1 : std::clamp(f.bookType, 0, 1));
    // A stored -1, which OnOK writes when there are no currencies, leaves the box without a
    // selection.
    m_currency->setCurrentIndex(m_model.m_bNew ? 0 : f.moneyType);
    UpdateTypeControls();
    OnNameChanged();
    // Has to come after UpdateTypeControls and OnNameChanged, since both set enabled states, OK
    // included. Cancel is not in the list, so a read-only account can still be closed.
    if (!m_model.m_bEditable) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_description, m_preBalance, m_preDebit, m_preCredit,
                                                          m_bankPreBalance, m_bankAccount, m_bankName, m_company, m_start,
                                                          m_bookType, m_currency, m_ok})
            w->setEnabled(false);
    }
}

// Runs at loading and at each change of book type. The tick for the basic account is set from the
// model's answer each time, replacing one the user made before switching. Disabled bank fields
// keep their text, and OnOK still stores it.
void CAccountEditDlg::UpdateTypeControls()
{
    const AccountTypeControls controls = m_model.TypeControls(m_bookType->currentIndex());
    for (QWidget* w : std::initializer_list<QWidget*>{m_bankPreBalance, m_bankAccount, m_bankName, m_company})
        w->setEnabled(controls.bankFieldsEnabled && m_model.m_bEditable);
    m_basic->setEnabled(controls.basicEnabled);
    m_basic->SetCheck(controls.basicChecked ? 1 : 0);
}

void CAccountEditDlg::OnNameChanged() { m_ok->setEnabled(m_model.OkEnabled(m_name->text())); }

// All four amounts are parsed before any field is written, so a bad number leaves the model as it
// was and the dialog open.
void CAccountEditDlg::OnOK()
{
    const std::optional<Fen> pre = ParseFen(m_preBalance->text());
    const std::optional<Fen> debit = ParseFen(m_preDebit->text());
    const std::optional<Fen> credit = ParseFen(m_preCredit->text());
    const std::optional<Fen> bankPre = ParseFen(m_bankPreBalance->text());
    // The first amount that fails, in the order balance, debit, credit, statement balance, gets
    // the message and the focus; later ones are reported at the next try. The statement balance
    // must parse for a cash book too, even while its edit is disabled.
    for (auto [value, edit] : {std::pair{pre, m_preBalance}, std::pair{debit, m_preDebit}, std::pair{credit, m_preCredit},
                               std::pair{bankPre, m_bankPreBalance}}) {
        if (!value) {
            ShowMessage(kNotANumber, QString(), MB_ICONWARNING, this);
            edit->setFocus();
            return;
        }
    }
    AccountFields& f = m_model.m_fields;
    // The index is stored, not the name, so it is tied to the order of
    // AccountManageModel::Currencies().
    f.moneyType = m_currency->count() == 0 ? -1 : m_currency->currentIndex();
    f.name = m_name->text();
    f.description = m_description->text();
    f.bookType = m_bookType->currentIndex();
    f.startDate = m_start->date();
    f.isBasic = m_basic->GetCheck() != 0;
    f.preBalance = *pre;
    f.preDebit = *debit;
    f.preCredit = *credit;
    f.bankPreBalance = *bankPre;
    f.bankAccount = m_bankAccount->text();
    f.bankName = m_bankName->text();
    f.companyName = m_company->text();
    // Comes last, so the model is complete by the time the caller sees IDOK.
    done(IDOK);
}
