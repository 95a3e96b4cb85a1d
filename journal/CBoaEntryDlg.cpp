/*
 * Collects one journal entry in a form and hands it to BoaEntryModel to check and write. The
 * caller's values go into the model first; OnInitDialog then fills the lists and copies the model
 * into the controls, whether the dialog is started by DoModal or simply shown. On OK the controls
 * are read into a BoaEntryFields, and the dialog accepts only when the model's Apply reports no
 * error.
 */
#include "journal/CBoaEntryDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "core/CAdoDatabase.h"
#include "journal/CAccountPicker.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

CExtComboBox* NewCombo(QWidget* parent, bool editable, const QString& name)
{
    auto* combo = new CExtComboBox(parent);
    combo->setEditable(editable);
    // Text typed into an editable list stays in its edit line; Enter doesn't add it to the items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setObjectName(name);
    return combo;
}

// The six text fields in EntryLookups::Field order.
const char* const kTextLabels[EntryLookups::FieldCount] = {"摘要:",     "对方单位(收款人)", "部门:",
                                                           "项目名称:", "资金性质:",        "报销人:"};
// Object names for the controls, in the same field order as the labels above.
const char* const kTextNames[EntryLookups::FieldCount] = {"summary", "oppCo", "dept", "item", "cfItem", "payee"};
const QString kConnectError = QStringLiteral("连接数据库错误");
const QString kErrorCaption = QStringLiteral("错误");

// Cash accounts, bank accounts and statements.
constexpr int kEveryKind = 7;
// Wide enough for a company's full name.
constexpr int kTextFieldWidth = 180;

} // namespace

CBoaEntryDlg::CBoaEntryDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("日记账登记"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;

    m_picker = new CAccountPicker(this);
    m_picker->setObjectName(QStringLiteral("account"));
    m_date = new CExtDateTimeCtrl(this);
    m_date->setObjectName(QStringLiteral("date"));
    m_chequeType = NewCombo(this, false, QStringLiteral("chequeType"));
    m_chequeId = new CExtEdit(this);
    m_chequeId->setObjectName(QStringLiteral("chequeId"));
    m_debit = new CMoneyEdit(this);
    m_debit->setObjectName(QStringLiteral("debit"));
    m_credit = new CMoneyEdit(this);
    m_credit->setObjectName(QStringLiteral("credit"));
    for (int f = 0; f < EntryLookups::FieldCount; ++f) {
        m_texts[f] = NewCombo(this, true, QString::fromLatin1(kTextNames[f]));
        m_texts[f]->setMinimumWidth(kTextFieldWidth);
    }

    // The left column from top to bottom. The summary stands here, which is why the loop for the
    // right column starts at OppCo.
    const struct {
        QString label;
        QWidget* control;
    } rows[] = {{QStringLiteral("账户名称:"), m_picker}, {QStringLiteral("日期:"), m_date},
                {QStringLiteral("摘要:"), m_texts[EntryLookups::Summary]},
                {QStringLiteral("结算方式:"), m_chequeType}, {QStringLiteral("结算号:"), m_chequeId},
                {QStringLiteral("借方:"), m_debit},        {QStringLiteral("贷方:"), m_credit}};
    int line = 0;
    for (const auto& r : rows) {
        fields->addWidget(new QLabel(r.label, this), line, 0);
        fields->addWidget(r.control, line, 1);
        ++line;
    }
    line = 0;
    for (int f = EntryLookups::OppCo; f < EntryLookups::FieldCount; ++f) {
        fields->addWidget(new QLabel(QString::fromUtf8(kTextLabels[f]), this), line, 2);
        fields->addWidget(m_texts[f], line, 3);
        ++line;
    }
    layout->addLayout(fields);
    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CBoaEntryDlg::OnOK);
}

CBoaEntryDlg::~CBoaEntryDlg() = default;

// The values are copied into a dialog of their own, so the caller's object isn't changed by what
// happens in the form.
bool CBoaEntryDlg::Run(const BoaEntryModel& values)
{
    CBoaEntryDlg dialog;
    dialog.Model() = values;
    return dialog.DoModal() == IDOK;
}

int CBoaEntryDlg::DoModal()
{
    // The setup runs before the modal loop, so a refusal gives IDCANCEL without the window
    // appearing. After a good setup, showEvent finds m_initialised set and doesn't repeat it.
    if (!m_initialised && !OnInitDialog())
        return IDCANCEL;
    return RunModal(*this);
}

void CBoaEntryDlg::showEvent(QShowEvent* event)
{
    // Covers a dialog that is shown without DoModal.
    if (!m_initialised && !OnInitDialog())
        reject();
    CExtDialog::showEvent(event);
}

bool CBoaEntryDlg::OnInitDialog()
{
    // Set before any message box or early return, so the setup is entered only once.
    m_initialised = true;
    m_date->setDate(m_model.m_date);
    m_picker->Init(kEveryKind);
    m_picker->SetShowGroup(false);
    // A failed open doesn't end the setup: the dialog can still appear, but with no account
    // selected, no date range and empty text lists.
    const bool opened = theDatabase.Open();
    if (!opened)
        ShowMessage(kConnectError, kErrorCaption, MB_ICONERROR, this);
    if (m_model.m_nAccountId == 0) {
        ShowMessage(BoaEntryModel::kNoAccountGiven, kErrorCaption, MB_ICONERROR, this);
        m_refused = true;
        return false;
    }
    if (opened) {
        m_picker->SelectAccount(m_model.m_nBookType, m_model.m_nAccountId);
        // An account without its dates leaves every day open.
        const std::optional<EntryDateRange> range = BoaEntryModel::AccountDateRange(m_model.m_nAccountId);
        if (range && range->first.isValid() && range->last.isValid())
            m_date->setDateRange(range->first, range->last);
    }
    // The account given is the one written.
    m_picker->setEnabled(false);

    m_chequeType->clear();
    m_chequeType->addItems(BoaEntryModel::ChequeTypeItems(m_types));
    m_chequeType->setCurrentIndex(m_model.ChequeTypeIndex(m_types));
    for (int f = 0; f < EntryLookups::FieldCount; ++f) {
        m_texts[f]->clear();
        if (opened)
            m_texts[f]->addItems(EntryLookups::ReadNames(EntryLookups::Field(f)));
    }

    // The shortened number replaces the one in the model too, so the model and the edit line start
    // out the same.
    m_model.m_strChequeId = BoaEntryModel::ShortChequeId(m_model.m_strChequeId, BoaEntryModel::ShortChequeIdSetting());
    m_chequeId->setText(m_model.m_strChequeId);
    m_debit->setText(FenText(m_model.m_nDebit));
    m_credit->setText(FenText(m_model.m_nCredit));
    m_debit->FormatText();
    m_credit->FormatText();

    // Has to keep the order of EntryLookups::Field, because the loop below pairs texts[f] with
    // m_texts[f].
    const QString* texts[EntryLookups::FieldCount] = {&m_model.m_strSummary, &m_model.m_strOppCo, &m_model.m_strDept,
                                                      &m_model.m_strItem,    &m_model.m_strCFItem, &m_model.m_strPayee};
    for (int f = 0; f < EntryLookups::FieldCount; ++f) {
        QStringList items;
        for (int i = 0; i < m_texts[f]->count(); ++i)
            items << m_texts[f]->itemText(i);
        // Only an item of exactly that name is chosen; any other text is kept as typed.
        const int index = EntryLookups::WholeNameIndex(items, *texts[f]);
        // Needed for -1 as well: QComboBox selects the first item by itself when items are added
        // to an empty list. Setting -1 also empties the edit line, so free text has to be put in
        // afterwards.
        m_texts[f]->setCurrentIndex(index);
        if (index < 0)
            m_texts[f]->setEditText(*texts[f]);
    }
    return true;
}

void CBoaEntryDlg::OnOK()
{
    BoaEntryFields fields;
    fields.bookType = m_picker->ChosenBookType();
    fields.accountId = m_picker->ChosenAccountId();
    fields.date = m_date->date();
    // With no type chosen, the model gets an empty text.
    fields.chequeType = m_chequeType->currentIndex() >= 0 ? m_chequeType->currentText() : QString();
    fields.chequeId = m_chequeId->text();
    fields.debit = m_debit->text();
    fields.credit = m_credit->text();
    fields.summary = m_texts[EntryLookups::Summary]->currentText();
    fields.oppCo = m_texts[EntryLookups::OppCo]->currentText();
    fields.dept = m_texts[EntryLookups::Dept]->currentText();
    fields.item = m_texts[EntryLookups::Item]->currentText();
    fields.cfItem = m_texts[EntryLookups::CFItem]->currentText();
    fields.payee = m_texts[EntryLookups::Payee]->currentText();
    // On an error the dialog stays open with everything typed still in place, so the user can
    // correct it and press OK again. Some errors carry a detail, shown in a second box.
    if (const std::optional<BoaEntryError> error = m_model.Apply(fields, m_types)) {
        ShowMessage(error->text, error->caption, error->flags, this);
        if (!error->detail.isEmpty())
            ShowMessage(error->detail, QString(), MB_OK, this);
        return;
    }
    accept();
}
