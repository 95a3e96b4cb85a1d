/*
 * Shows the fields of one journal row and carries them back to the model on OK. OnInitDialog loads
 * the choice lists and, for an existing row, copies the model's values into the controls. OnOK
 * goes the other way: it gathers the texts unparsed and leaves checking and conversion to the
 * model's Apply, whose error keeps the dialog open. The six text boxes sit in an array indexed by
 * EntryLookups::Field, so labels, names, lists and values must share that order.
 */
#include "journal/CJournalEditDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// An editable combo that does not collect what is typed: NoInsert keeps Enter from adding the text
// as a new entry, so the list holds just what OnInitDialog put in.
CExtComboBox* NewTextCombo(QWidget* parent, const QString& name)
{
    auto* combo = new CExtComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setObjectName(name);
    return combo;
}

// The six text fields: label and object name, in EntryLookups::Field order.
const char* const kTextLabels[EntryLookups::FieldCount] = {"摘要:", "对方单位:", "部门:", "项目名称:", "资金性质:", "报销人:"};
// Same order as the labels. A missing entry would still compile, as a null pointer, and leave its
// box without a name.
const char* const kTextNames[EntryLookups::FieldCount] = {"summary", "oppCo", "dept", "item", "cfItem", "payee"};

} // namespace

CJournalEditDlg::CJournalEditDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("日记账编辑"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;

    m_date = new CExtDateTimeCtrl(this);
    m_date->setObjectName(QStringLiteral("date"));
    m_voucher = new CExtEdit(this);
    m_voucher->setObjectName(QStringLiteral("voucher"));
    m_chequeType = NewTextCombo(this, QStringLiteral("chequeType"));
    m_chequeId = new CExtEdit(this);
    m_chequeId->setObjectName(QStringLiteral("chequeId"));
    m_debit = new CMoneyEdit(this);
    m_debit->setObjectName(QStringLiteral("debit"));
    m_credit = new CMoneyEdit(this);
    m_credit->setObjectName(QStringLiteral("credit"));
    for (int f = 0; f < EntryLookups::FieldCount; ++f)
        m_texts[f] = NewTextCombo(this, QString::fromLatin1(kTextNames[f]));

    const struct {
        QString label;
        QWidget* control;
    } rows[] = {{QStringLiteral("日期:"), m_date},          {QStringLiteral("凭证号:"), m_voucher},
                {QStringLiteral("结算方式:"), m_chequeType}, {QStringLiteral("结算号:"), m_chequeId},
                {QStringLiteral("借方金额:"), m_debit},      {QStringLiteral("贷方金额:"), m_credit}};
    int line = 0;
    for (const auto& r : rows) {
        fields->addWidget(new QLabel(r.label, this), line, 0);
        fields->addWidget(r.control, line, 1);
        ++line;
    }
    // The text fields take columns 2 and 3, beside the rows already placed in columns 0 and 1.
    for (int f = 0; f < EntryLookups::FieldCount; ++f) {
        fields->addWidget(new QLabel(QString::fromUtf8(kTextLabels[f]), this), f, 2);
        fields->addWidget(m_texts[f], f, 3);
    }
    layout->addLayout(fields);
    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CJournalEditDlg::OnOK);
}

CJournalEditDlg::~CJournalEditDlg() = default;

// The model is read here when the dialog has not been filled yet, so it must be complete before
// this call; later changes to it do not show.
int CJournalEditDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

// Covers a dialog shown without DoModal. The controls are filled before the base class handles the
// event.
void CJournalEditDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

// Has no guard of its own; DoModal and showEvent test the flag. A repeated call does not double
// the lists, because each box is cleared before it is filled.
void CJournalEditDlg::OnInitDialog()
{
    m_initialised = true;
    m_chequeType->clear();
    for (const CChequeTypeList::Entry& entry : m_types.Entries())
        m_chequeType->addItem(entry.name);
    for (int f = 0; f < EntryLookups::FieldCount; ++f) {
        m_texts[f]->clear();
        m_texts[f]->addItems(EntryLookups::ReadNames(EntryLookups::Field(f)));
        // Adding entries to an empty combo selects the first one, so the text is blanked;
        // otherwise a new row would open with values the user never chose.
        m_texts[f]->setEditText(QString());
    }

    m_date->setEnabled(false);
    // Read-only works through the button: OK stays off, so what is typed in the fields is not
    // taken over by a click.
    m_ok->setEnabled(!m_model.m_bReadOnly);
    m_date->setDate(m_model.m_date);
    m_chequeType->setCurrentIndex(-1);
    m_chequeType->setEditText(QString());
    // A new row takes only its date from the model and leaves the other fields blank.
    if (m_model.m_bNew)
        return;

    // Negative when the row's type has no entry in the list. The box is then left blank, and OK
    // would pass that blank to Apply.
    const int type = m_model.ChequeTypeIndex(m_types);
    m_chequeType->setCurrentIndex(type);
    if (type < 0)
        m_chequeType->setEditText(QString());
    m_chequeId->setText(m_model.m_strChequeId);
    m_voucher->setText(m_model.m_strVoucherId);
    // Pointers in Field order, to match m_texts; swapping two would show one field's text in
    // another's box.
    const QString* texts[EntryLookups::FieldCount] = {&m_model.m_strSummary, &m_model.m_strOppCo, &m_model.m_strDept,
                                                      &m_model.m_strItem,    &m_model.m_strCFItem, &m_model.m_strPayee};
    for (int f = 0; f < EntryLookups::FieldCount; ++f)
        m_texts[f]->setEditText(*texts[f]);
    m_debit->setText(m_model.DebitText());
    m_credit->setText(m_model.CreditText());
    m_debit->FormatText();
    m_credit->FormatText();
}

void CJournalEditDlg::OnOK()
{
    JournalEditFields fields;
    fields.chequeType = m_chequeType->currentText();
    fields.chequeId = m_chequeId->text();
    fields.voucherId = m_voucher->text();
    fields.debit = m_debit->text();
    fields.credit = m_credit->text();
    fields.summary = m_texts[EntryLookups::Summary]->currentText();
    fields.oppCo = m_texts[EntryLookups::OppCo]->currentText();
    fields.dept = m_texts[EntryLookups::Dept]->currentText();
    fields.item = m_texts[EntryLookups::Item]->currentText();
    fields.cfItem = m_texts[EntryLookups::CFItem]->currentText();
    fields.payee = m_texts[EntryLookups::Payee]->currentText();
    // Set before Apply, so the model is complete when it is checked. The picker is disabled, so
    // the user cannot have changed the date.
    m_model.m_date = m_date->date();
    if (const std::optional<QString> error = m_model.Apply(fields, m_types)) {
        // A missing amount is recognised by comparing message texts, so kNoAmount must stay the
        // very text Apply returns for it. That case gets its own caption and a warning icon; other
        // errors get neither.
        const bool noAmount = *error == JournalEditModel::kNoAmount;
        ShowMessage(*error, noAmount ? JournalEditModel::kNoAmountCaption : QString(),
                    noAmount ? MB_ICONWARNING : MB_OK, this);
        return;
    }
    accept();
}
