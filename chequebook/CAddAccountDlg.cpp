/*
 * Builds one form that adds, shows or edits a bank account, according to the m_nMode the caller
 * sets before the dialog first appears. One rule table drives the building of the rows, the
 * cutting of text while it is typed and the byte check on confirming. DoModal or showEvent,
 * whichever comes first, runs OnInitDialog once, which loads the stored account except in add
 * mode. OnOK checks the texts, writes them through ChequeFileBook and only then updates what
 * AccountNumber and Info return.
 */
#include "chequebook/CAddAccountDlg.h"

#include "platform/Messages.h"
#include "platform/Text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kReserved = QStringLiteral("账号与系统内置关键字相同，请重新输入！");
const QString kIncomplete = QStringLiteral("请输入完整信息！");
const QString kConflict = QStringLiteral("银行账号冲突");
const QString kWriteFailed = QStringLiteral("账户信息无法写入 AccountInfo.ini，请检查支票簿文件夹是否可写。");

// One row of the form. The table's order is both the order on screen and the order in which OnOK
// looks for over-long texts.
struct FieldRule {
    int id;
    const char* label;
    int limit;  // bytes; 0 none
    // Only draws the asterisk. OnOK tests the mandatory fields by id, so a change here has to be
    // made there as well.
    bool required;
};
constexpr FieldRule kFieldRules[] = {
    {CAddAccountDlg::IDC_ACCOUNT, "银行账号", 30, true},  {CAddAccountDlg::IDC_ACCOUNT_NAME, "账户名称", 40, true},
    {CAddAccountDlg::IDC_COMPANY, "公司名称", 60, true},  {CAddAccountDlg::IDC_BANK, "开户行名称", 30, true},
    {CAddAccountDlg::IDC_PHONE, "联系电话", 30, false},   {CAddAccountDlg::IDC_FAX, "传真", 30, false},
    {CAddAccountDlg::IDC_CONTACT, "联系人", 20, false},   {CAddAccountDlg::IDC_ADDRESS, "开户行地址", 0, false},
    {CAddAccountDlg::IDC_EMAIL, "电子邮件", 0, false},
};

} // namespace

CAddAccountDlg::CAddAccountDlg(QWidget* parent, const QString& account) : QDialog(parent), m_strAccount(account)
{
    setWindowTitle(QStringLiteral("添加账户"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const FieldRule& rule : kFieldRules) {
        const QString label = QString::fromUtf8(rule.label);
        grid->addWidget(new QLabel(label + QStringLiteral("："), this), row, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(label);
        grid->addWidget(edit, row, 1);
        if (rule.required)
            grid->addWidget(new QLabel(QStringLiteral("*"), this), row, 2);
        // Text and Field dereference the looked-up pointer directly, so an id passed to them must
        // have a row in the table.
        m_fields.insert(rule.id, edit);
        if (rule.limit > 0) {
            // The limit counts bytes, a Chinese character two.
            connect(edit, &QLineEdit::textEdited, edit, [edit, limit = rule.limit](const QString& text) {
                // textEdited comes from user input and not from setText, so the cut does not
                // trigger itself. For the same reason texts loaded by OnInitDialog are not cut
                // here.
                if (Gb18030Length(text) > limit)
                    edit->setText(TruncateToGb18030Bytes(text, limit));
            });
        }
        ++row;
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("（带*号的必须填写）"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("确认"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CAddAccountDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CAddAccountDlg::DoModal()
{
    // Fills the fields before the modal loop starts; showEvent then finds the flag set and does
    // not load a second time.
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CAddAccountDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CAddAccountDlg::OnInitDialog()
{
    m_initialised = true;
    // Adding keeps the empty fields and button texts from the constructor; the account given to
    // the constructor is not put into the number field.
    if (m_nMode == kAdd) {
        setWindowTitle(QStringLiteral("添加账户"));
        return;
    }
    setWindowTitle(m_nMode == kShow ? QStringLiteral("账户信息") : QStringLiteral("修改账户"));
    m_cancel->setText(QStringLiteral("关闭"));
    if (m_nMode == kModify)
        m_ok->setText(QStringLiteral("保存"));
    // The number is the key the account is stored under. Locking it makes OnOK write back to the
    // section that was read.
    m_fields[IDC_ACCOUNT]->setReadOnly(true);
    CBankAccountInfo info;
    ChequeFileBook::ReadAccountInfo(m_strAccount, info);
    m_fields[IDC_ACCOUNT]->setText(m_strAccount);
    m_fields[IDC_ACCOUNT_NAME]->setText(info.AccountName);
    m_fields[IDC_COMPANY]->setText(info.CompanyName);
    m_fields[IDC_BANK]->setText(info.BankName);
    m_fields[IDC_PHONE]->setText(info.PhoneNumber);
    m_fields[IDC_FAX]->setText(info.Fax);
    m_fields[IDC_CONTACT]->setText(info.ContactPersion);
    m_fields[IDC_ADDRESS]->setText(info.BankAddress);
    m_fields[IDC_EMAIL]->setText(info.Email);
}

QString CAddAccountDlg::Text(int id) const { return m_fields.value(id)->text(); }

void CAddAccountDlg::OnOK()
{
    // Show mode closes without checking or writing, so stored texts that break the limits can
    // still be viewed.
    if (m_nMode == kShow) {
        done(IDOK);
        return;
    }
    for (const FieldRule& rule : kFieldRules) {
        // Catches text that arrived through setText. A stored contact of 11 Chinese characters
        // counts 22 bytes against 20 and is refused until it is shortened, even if the user did
        // not touch it.
        if (rule.limit > 0 && Gb18030Length(Text(rule.id)) > rule.limit) {
            ShowMessage(QStringLiteral("%1最多只能输入%2个字节（一个汉字占两个字节）。")
                            .arg(QString::fromUtf8(rule.label))
                            .arg(rule.limit),
                        QString(), MB_OK | MB_ICONWARNING, this);
            m_fields[rule.id]->setFocus();
            return;
        }
    }
    const QString number = Text(IDC_ACCOUNT);
    // These two names belong to documents of ChequeFileBook itself. Only a new number can collide
    // with them, as the other modes keep the number.
    if (m_nMode == kAdd && (number == ChequeFileBook::kPayeeDocument || number == ChequeFileBook::kPurposeDocument)) {
        ShowMessage(kReserved, QString(), MB_OK | MB_ICONWARNING, this);
        return;
    }
    if (Text(IDC_ACCOUNT_NAME).isEmpty() || Text(IDC_BANK).isEmpty() || Text(IDC_COMPANY).isEmpty() || number.isEmpty()) {
        ShowMessage(kIncomplete, QString(), MB_OK | MB_ICONWARNING, this);
        return;
    }
    if (m_nMode == kAdd) {
        // The number names the account's document and its ini section.
        const QString unsafe = ChequeFileBook::CheckAccountNumber(number);
        // CheckAccountNumber answers with the text to show; an empty answer means the number may
        // be used.
        if (!unsafe.isEmpty()) {
            ShowMessage(unsafe, QString(), MB_OK | MB_ICONWARNING, this);
            return;
        }
    }
    CBankAccountInfo info;
    info.AccountName = Text(IDC_ACCOUNT_NAME);
    info.CompanyName = Text(IDC_COMPANY);
    info.BankName = Text(IDC_BANK);
    info.PhoneNumber = Text(IDC_PHONE);
    info.Fax = Text(IDC_FAX);
    info.ContactPersion = Text(IDC_CONTACT);
    info.BankAddress = Text(IDC_ADDRESS);
    info.Email = Text(IDC_EMAIL);
    // Sections are found without regard to case: a number that differs from
    // an existing one only in case would overwrite that account.
    if (m_nMode == kAdd && m_accounts.contains(number, Qt::CaseInsensitive)) {
        ShowMessage(kConflict, QString(), MB_OK | MB_ICONWARNING, this);
        return;
    }
    // A failed write leaves the dialog open with the typed texts, so the user can try again.
    if (!ChequeFileBook::WriteAccountInfo(number, info)) {
        ShowMessage(kWriteFailed, QString(), MB_OK | MB_ICONERROR, this);
        return;
    }
    // Set only after the write succeeded. After a cancel, the constructor's account and an empty
    // info remain.
    m_strAccount = number;
    m_info = info;
    done(IDOK);
}
