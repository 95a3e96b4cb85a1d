/*
 * Asks for conditions on cheques, runs them as one query over the accounts and shows the rows
 * found in a second dialog. The constructor builds one line per condition and files its controls
 * in maps under their numeric IDs, through which the other methods reach them. OnInitDialog() must
 * run before a query, because it creates the hidden result grid and reads the account numbers that
 * OnOK() passes on. Conditions() turns the controls into plain data, RunQuery() fills the grid
 * from it, and the same grid serves the next query.
 */
#include "chequebook/CChequeFileQueryDlg.h"

#include "chequebook/CChequeQueryResultDlg.h"
#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeFileBook.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CGridlet2000.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "view/TemplateTreeWalk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ChequeFileQuery;

namespace {

const QStringList kTextOperators{QStringLiteral("="), QStringLiteral("包含"), QStringLiteral("不包含")};
// NewList() sorts its items, so the order written here is not the order shown: this list becomes
// "<", "<=", "=", ">", ">=". The index 0 that OnInitDialog() selects is therefore "<" for the
// amount, but "=" for the text conditions.
const QStringList kAmountOperators{QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"),
                                   QStringLiteral("<=")};

// A list that keeps its items sorted, as the dialog's lists do.
QComboBox* NewList(QWidget* parent, bool editable, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    QStringList sorted = items;
    sorted.removeDuplicates();
    sorted.sort();
    combo->addItems(sorted);
    return combo;
}

// Gathers the template names of all depths into one flat list; folders are only walked through and
// their own names left out. A name that occurs in two folders is added twice here, and the caller
// drops the repeat.
void CollectTemplates(const TemplateEntry& entry, QStringList& names)
{
    for (const TemplateEntry& child : entry.children) {
        if (child.folder)
            CollectTemplates(child, names);
        else
            names << child.text;
    }
}

} // namespace

CChequeFileQueryDlg::CChequeFileQueryDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("支票查询"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("请输入支票查询信息"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // addCheck and addCombo place a control in the current row without advancing it, so a line
    // built by hand has to end with ++row. The toggled handler copies id because it outlives the
    // constructor, while the helpers themselves use the constructor's locals by reference.
    const auto addCheck = [&](int id, const QString& text) {
        auto* check = new QCheckBox(text, group);
        check->setObjectName(QString::number(id));
        m_checks.insert(id, check);
        grid->addWidget(check, row, 0);
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) { EnableLine(id, on); });
        return check;
    };
    const auto addCombo = [&](int id, bool editable, const QStringList& items, int col) {
        QComboBox* combo = NewList(group, editable, items);
        combo->setObjectName(QString::number(id));
        m_combos.insert(id, combo);
        grid->addWidget(combo, row, col);
        return combo;
    };
    const auto addTextLine = [&](int checkId, const QString& text, int opId, int valueId, bool comboValue) {
        addCheck(checkId, text);
        QWidget* op = addCombo(opId, false, kTextOperators, 1);
        QWidget* value = nullptr;
        if (comboValue) {
            value = addCombo(valueId, true, {}, 2);
        } else {
            auto* edit = new QLineEdit(group);
            edit->setObjectName(QString::number(valueId));
            m_edits.insert(valueId, edit);
            grid->addWidget(edit, row, 2);
            value = edit;
        }
        // The check box switches exactly the controls listed here; one left out would stay enabled
        // whatever the box says.
        m_lines.insert(checkId, {op, value});
        ++row;
    };
    const auto addDateLine = [&](int checkId, const QString& text, int fromId, int toId) {
        addCheck(checkId, text);
        auto* dates = new QHBoxLayout;
        auto* from = new CExtDateTimeCtrl(group);
        auto* to = new CExtDateTimeCtrl(group);
        from->setObjectName(QString::number(fromId));
        to->setObjectName(QString::number(toId));
        m_dates.insert(fromId, from);
        m_dates.insert(toId, to);
        dates->addWidget(new QLabel(QStringLiteral("从"), group));
        dates->addWidget(from);
        dates->addWidget(new QLabel(QStringLiteral("到"), group));
        dates->addWidget(to);
        grid->addLayout(dates, row, 1, 1, 2);
        // The labels are not in the list, so only the two date fields turn grey with the check
        // box.
        m_lines.insert(checkId, {from, to});
        ++row;
    };

    addTextLine(IDC_ACCOUNT_ON, QStringLiteral("账户"), IDC_ACCOUNT_OP, IDC_ACCOUNT, true);
    addTextLine(IDC_NUMBER_ON, QStringLiteral("支票号"), IDC_NUMBER_OP, IDC_NUMBER, false);
    // Built by hand because an amount needs its own operators instead of the text ones.
    addCheck(IDC_AMOUNT_ON, QStringLiteral("金额"));
    QWidget* amountOp = addCombo(IDC_AMOUNT_OP, false, kAmountOperators, 1);
    auto* amount = new QLineEdit(group);
    amount->setObjectName(QString::number(IDC_AMOUNT));
    m_edits.insert(IDC_AMOUNT, amount);
    grid->addWidget(amount, row, 2);
    m_lines.insert(IDC_AMOUNT_ON, {amountOp, amount});
    ++row;
    addTextLine(IDC_PAYEE_ON, QStringLiteral("收款单位"), IDC_PAYEE_OP, IDC_PAYEE, true);
    addTextLine(IDC_PURPOSE_ON, QStringLiteral("用途"), IDC_PURPOSE_OP, IDC_PURPOSE, true);
    addTextLine(IDC_TEMPLATE_ON, QStringLiteral("支票模板"), IDC_TEMPLATE_OP, IDC_TEMPLATE, true);
    addCheck(IDC_STATE_ON, QStringLiteral("支票状态"));
    QComboBox* state =
        addCombo(IDC_STATE, false,
                 {ChequeBook::kReceived, ChequeBook::kWrittenOff, ChequeBook::kVoid, ChequeBook::kPrinted,
                  ChequeBook::kUnused},
                 2);
    // A state is picked, not compared, so this line has no operator and its single control sits in
    // the value column.
    m_lines.insert(IDC_STATE_ON, {state});
    ++row;
    addDateLine(IDC_USE_DATE_ON, QStringLiteral("使用日期"), IDC_USE_FROM, IDC_USE_TO);
    addDateLine(IDC_WRITE_OFF_DATE_ON, QStringLiteral("核销日期"), IDC_WRITE_OFF_FROM, IDC_WRITE_OFF_TO);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CChequeFileQueryDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes when the user leaves the field or presses Return, so the lookup does
    // not run at each keystroke.
    if (QLineEdit* payee = m_combos.value(IDC_PAYEE)->lineEdit())
        connect(payee, &QLineEdit::editingFinished, this, &CChequeFileQueryDlg::OnPayeeEdited);
}

// Defined here because the header only declares CGridlet2000, and the unique_ptr needs the
// complete type to delete it.
CChequeFileQueryDlg::~CChequeFileQueryDlg() = default;

// The controls are filled before the dialog appears; showEvent() then finds m_initialised set and
// does nothing more. A dialog shown without DoModal() is filled by showEvent() instead. Either way
// a second showing keeps the conditions entered before.
int CChequeFileQueryDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CChequeFileQueryDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CChequeFileQueryDlg::OnInitDialog()
{
    m_initialised = true;
    for (int id : {IDC_ACCOUNT_OP, IDC_NUMBER_OP, IDC_AMOUNT_OP, IDC_PAYEE_OP, IDC_PURPOSE_OP, IDC_TEMPLATE_OP})
        m_combos.value(id)->setCurrentIndex(0);
    // The time is read once, so each date line starts with equal ends instead of values some
    // milliseconds apart.
    const QDateTime now = CurrentDateTime();
    for (CExtDateTimeCtrl* date : std::as_const(m_dates))
        date->setDateTime(now);
    m_found = std::make_unique<CGridlet2000>();
    m_found->Create(QStringLiteral("gridlettemp"), false, CRect(0, 0, 0, 0), nullptr, 1);
    m_found->SetLocaleId(2052);
    // setChecked(false) emits toggled only when the state changes, and a new check box is already
    // off. EnableLine() is therefore called directly, or the lines would start enabled beside
    // empty boxes.
    for (auto it = m_checks.begin(); it != m_checks.end(); ++it) {
        it.value()->setChecked(false);
        EnableLine(it.key(), false);
    }
    // This snapshot both fills the list and goes to RunQuery(), so an account registered while the
    // dialog is open is not part of its queries.
    m_accounts = ChequeFileBook::SortedAccountNumbers();
    QComboBox* accounts = m_combos.value(IDC_ACCOUNT);
    accounts->clear();
    accounts->addItems(m_accounts);
    accounts->setCurrentIndex(m_accounts.isEmpty() ? -1 : 0);

    // Adding items to an empty combo box makes Qt select the first one; index -1 takes that back,
    // so the user starts from an empty field and not from a value never chosen.
    const auto fill = [this](int id, QStringList items) {
        QComboBox* combo = m_combos.value(id);
        items.removeDuplicates();
        items.sort();
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
    };
    fill(IDC_PURPOSE, ChequeFileBook::PurposeList());
    QStringList templates;
    CollectTemplates(WalkTemplateFolder(EnsureTemplateFolder()), templates);
    fill(IDC_TEMPLATE, templates);
    fill(IDC_PAYEE, ChequeFileBook::PayeeNames());
    m_combos.value(IDC_STATE)->setCurrentIndex(-1);
}

void CChequeFileQueryDlg::EnableLine(int checkId, bool enable)
{
    for (QWidget* w : m_lines.value(checkId))
        w->setEnabled(enable);
}

// Looks among the line edits first, then the combo boxes, so the ID must belong to one of the two;
// the date fields are in neither map. For an editable combo box the result is the text typed,
// which need not be an item of its list.
QString CChequeFileQueryDlg::ValueText(int id) const
{
    if (QLineEdit* edit = m_edits.value(id))
        return edit->text();
    return m_combos.value(id)->currentText();
}

// Values are copied even from lines that are switched off; the "on" flag of each condition tells
// whether it counts. A disabled control keeps its text, so switching a line off and on again loses
// nothing.
ChequeFileQuery::Conditions CChequeFileQueryDlg::Conditions() const
{
    ChequeFileQuery::Conditions c;
    const auto on = [this](int id) { return m_checks.value(id)->isChecked(); };
    const auto text = [&](int checkId, int opId, int valueId) {
        TextCondition t;
        t.on = on(checkId);
        t.op = m_combos.value(opId)->currentText();
        t.value = ValueText(valueId);
        return t;
    };
    c.accountOn = on(IDC_ACCOUNT_ON);
    c.account = ValueText(IDC_ACCOUNT);
    c.number = text(IDC_NUMBER_ON, IDC_NUMBER_OP, IDC_NUMBER);
    c.amountOn = on(IDC_AMOUNT_ON);
    c.amountOp = m_combos.value(IDC_AMOUNT_OP)->currentText();
    c.amountValue = ValueText(IDC_AMOUNT);
    c.payee = text(IDC_PAYEE_ON, IDC_PAYEE_OP, IDC_PAYEE);
    c.purpose = text(IDC_PURPOSE_ON, IDC_PURPOSE_OP, IDC_PURPOSE);
    c.templ = text(IDC_TEMPLATE_ON, IDC_TEMPLATE_OP, IDC_TEMPLATE);
    c.stateOn = on(IDC_STATE_ON);
    c.state = ValueText(IDC_STATE);
    c.useDate = {on(IDC_USE_DATE_ON), m_dates.value(IDC_USE_FROM)->dateTime(), m_dates.value(IDC_USE_TO)->dateTime()};
    c.writeOffDate = {on(IDC_WRITE_OFF_DATE_ON), m_dates.value(IDC_WRITE_OFF_FROM)->dateTime(),
                      m_dates.value(IDC_WRITE_OFF_TO)->dateTime()};
    return c;
}

void CChequeFileQueryDlg::OnOK()
{
    QStringList problems;
    RunQuery(*m_found, Conditions(), m_accounts, &problems);
    // Problems do not end the query: they are shown together, one per line, and the rows that were
    // found still follow.
    if (!problems.isEmpty())
        ShowMessage(problems.join(QLatin1Char('\n')), QStringLiteral("支票查询"), MB_OK | MB_ICONWARNING, this);
    // Row 0 holds the headings, so one matching cheque makes 2 rows and a count of 1 means that
    // nothing matched.
    if (m_found->GetRows(ChequeFileBook::kSheet) < 2) {
        ShowMessage(kNothingFound, QString(), MB_OK, this);
        return;
    }
    CChequeQueryResultDlg result(*m_found, this);
    result.DoModal();
}

// A name that the lookup does not find comes back empty, and the typed text then stays as it is.
// Setting the text from code does not emit editingFinished, so the handler does not call itself.
void CChequeFileQueryDlg::OnPayeeEdited()
{
    QComboBox* payee = m_combos.value(IDC_PAYEE);
    const QString name = ChequeFileBook::LookUpPayee(payee->currentText());
    if (!name.isEmpty())
        payee->setEditText(name);
}
