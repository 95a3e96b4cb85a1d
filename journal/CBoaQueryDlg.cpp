/*
 * Collects the conditions of a journal query and turns them into a BoaQuery. The constructor only
 * lays out the controls; OnInitDialog fills the lists from the database the first time the dialog
 * is run or shown. OnOK copies the controls into a BoaQueryInput and hands it to BuildBoaQuery,
 * which returns either a message, and the dialog stays open, or a query that ends up in m_query.
 * The five analysis combos are handled by index, in the order of kTextFields.
 */
#include "journal/CBoaQueryDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "core/CAdoDatabase.h"
#include "core/CChequeTypeList.h"
#include "core/Periods.h"
#include "journal/CAccountPicker.h"
#include "journal/JournalStore.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

const QString CBoaQueryDlg::kNoAccountText = QStringLiteral("没有可供查询的账户,请先添加账户。");

namespace {

// NoInsert keeps text typed into an editable combo from joining its list when Enter is pressed.
CExtComboBox* NewCombo(QWidget* parent, bool editable, const QString& name)
{
    auto* combo = new CExtComboBox(parent);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setObjectName(name);
    return combo;
}

// The analysis combos: label, object name, and the table and column they offer.
const struct {
    const char* label;
    const char* name;
    const char* table;
    const char* column;
} kTextFields[] = {
    {"对方单位:", "oppCo", "UnitTable", "对方单位"},
    {"部门:", "dept", "DeptTable", "部门名称"},
    {"项目名称:", "item", "ItemTable", "名称"},
    {"资金性质:", "cfItem", "CashTable", "项目名称"},
    {"报销人:", "payee", "OwnerTable", "姓名"},
};

} // namespace

CBoaQueryDlg::CBoaQueryDlg(int kindMask, QWidget* parent) : CExtDialog(parent), m_kindMask(kindMask)
{
    setWindowTitle(QStringLiteral("查询条件"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    m_picker = new CAccountPicker(this);
    m_picker->setObjectName(QStringLiteral("account"));
    m_byPeriod = new QRadioButton(QStringLiteral("按会计期间"), this);
    m_byPeriod->setObjectName(QStringLiteral("byPeriod"));
    m_byDate = new QRadioButton(QStringLiteral("按日期"), this);
    m_byDate->setObjectName(QStringLiteral("byDate"));
    m_periodFrom = NewCombo(this, false, QStringLiteral("periodFrom"));
    m_periodTo = NewCombo(this, false, QStringLiteral("periodTo"));
    m_dateFrom = new CExtDateTimeCtrl(this);
    m_dateFrom->setObjectName(QStringLiteral("dateFrom"));
    m_dateTo = new CExtDateTimeCtrl(this);
    m_dateTo->setObjectName(QStringLiteral("dateTo"));
    m_voucher = new CExtEdit(this);
    m_voucher->setObjectName(QStringLiteral("voucher"));
    m_chequeType = NewCombo(this, false, QStringLiteral("chequeType"));
    m_debit = new CMoneyEdit(this);
    m_debit->setObjectName(QStringLiteral("debit"));
    m_credit = new CMoneyEdit(this);
    m_credit->setObjectName(QStringLiteral("credit"));
    m_summary = new CExtEdit(this);
    m_summary->setObjectName(QStringLiteral("summary"));

    int line = 0;
    fields->addWidget(new QLabel(QStringLiteral("账户信息:"), this), line, 0);
    fields->addWidget(m_picker, line++, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("日期范围:"), this), line, 0);
    fields->addWidget(m_byPeriod, line, 1);
    fields->addWidget(m_byDate, line++, 2);
    // The period combos and the date controls share the same grid cells; SetDateMode shows one
    // pair and hides the other.
    fields->addWidget(m_periodFrom, line, 1);
    fields->addWidget(m_dateFrom, line, 1);
    fields->addWidget(new QLabel(QStringLiteral("至:"), this), line, 2);
    fields->addWidget(m_periodTo, line, 3);
    fields->addWidget(m_dateTo, line++, 3);
    const struct {
        const char* label;
        QWidget* control;
    } rows[] = {{"凭证编号:", m_voucher}, {"结算方式:", m_chequeType}, {"借方金额:", m_debit}, {"贷方金额:", m_credit}};
    for (const auto& r : rows) {
        fields->addWidget(new QLabel(QString::fromUtf8(r.label), this), line, 0);
        fields->addWidget(r.control, line++, 1);
    }
    // Steps back to the first of the four rows just added, so the analysis combos stand to their
    // right. Here line is 7, so they start at 3 and fill 3 to 7, one row more than the left side;
    // textLine ends at 8 and the summary goes to row 8.
    int textLine = line - 4;
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        m_texts[i] = NewCombo(this, true, QString::fromLatin1(kTextFields[i].name));
        fields->addWidget(new QLabel(QString::fromUtf8(kTextFields[i].label), this), textLine, 2);
        fields->addWidget(m_texts[i], textLine++, 3);
    }
    line = std::max(line, textLine);
    fields->addWidget(new QLabel(QStringLiteral("摘要内容:"), this), line, 0);
    fields->addWidget(m_summary, line, 1, 1, 3);
    layout->addLayout(fields);
    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CBoaQueryDlg::OnOK);
    // clicked comes from the user and not from setChecked, so SetDateMode can set the radios
    // without calling itself again.
    connect(m_byPeriod, &QRadioButton::clicked, this, [this] { SetDateMode(false); });
    connect(m_byDate, &QRadioButton::clicked, this, [this] { SetDateMode(true); });
}

CBoaQueryDlg::~CBoaQueryDlg() = default;

int CBoaQueryDlg::DoModal()
{
    // When the lists cannot be filled the caller gets IDCANCEL and the window does not open. After
    // a successful fill, showEvent finds m_initialised set and does not fill again.
    if (!m_initialised && !OnInitDialog())
        return IDCANCEL;
    return RunModal(*this);
}

void CBoaQueryDlg::showEvent(QShowEvent* event)
{
    // The reject is queued so that the dialog closes after this show event has been handled, not
    // in the middle of it.
    if (!m_initialised && !OnInitDialog())
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
    CExtDialog::showEvent(event);
}

// Sets the radios as well as the visible pair, so it serves both a click and a call from code. The
// hidden pair keeps its values; OnOK reads both pairs and passes byDate along with them.
void CBoaQueryDlg::SetDateMode(bool byDate)
{
    m_byPeriod->setChecked(!byDate);
    m_byDate->setChecked(byDate);
    m_periodFrom->setVisible(!byDate);
    m_periodTo->setVisible(!byDate);
    m_dateFrom->setVisible(byDate);
    m_dateTo->setVisible(byDate);
}

bool CBoaQueryDlg::OnInitDialog()
{
    m_initialised = true;
    SetDateMode(false);
    m_picker->SetShowGroup(true);
    m_picker->Init(m_kindMask);

    const QDate today = CurrentDateTime().date();
    // The earliest creation date among the accounts with UsedFlag 1 is the start of what can be
    // queried. If the database cannot be opened, first stays null and the same warning ends the
    // fill.
    QDate first;
    if (theDatabase.IsOpen() || theDatabase.Open())
        first = JournalStore::ReadDate(QVariant(theDatabase.QueryValue(
            CSql(QStringLiteral("SELECT MIN(CreateDate) AS A FROM AccountBookInfo WHERE UsedFlag=?"), {1}))));
    if (!first.isValid()) {
        ShowMessage(kNoAccountText, QStringLiteral("提示"), MB_ICONWARNING, this);
        m_usable = false;
        return false;
    }
    const QStringList periods = BoaQueryPeriods(first, today);
    m_periodFrom->addItems(periods);
    m_periodTo->addItems(periods);
    // The range starts at the last period in the list. The end is left unselected, so its text is
    // empty until the user chooses one.
    m_periodFrom->setCurrentIndex(int(periods.size()) - 1);
    m_periodTo->setCurrentIndex(-1);
    // The date limits are widened to whole months: a first account of 17 May 2023 and a today of
    // 10 February 2024 allow 1 May 2023 to 29 February 2024.
    const QDate low(first.year(), first.month(), 1);
    const QDate high(today.year(), today.month(), today.daysInMonth());
    for (CExtDateTimeCtrl* d : {m_dateFrom, m_dateTo}) {
        d->setDateRange(low, high);
        d->setDate(today);
    }
    m_debit->FormatText();
    m_credit->FormatText();
    // The blank first entry lets the user take back a chosen type; OnOK turns it into 0.
    m_chequeType->addItem(QString(), 0);
    const CChequeTypeList types;
    for (const CChequeTypeList::Entry& t : types.Entries())
        m_chequeType->addItem(t.name, t.id);
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        theDatabase.FillComboBox(*m_texts[i], QStringLiteral("ID"), QString::fromUtf8(kTextFields[i].column),
                                 QString::fromLatin1(kTextFields[i].table), CSql(QStringLiteral("1=1")));
    // A QComboBox filled from empty selects its first item. Without this reset OnOK would pass on
    // texts the user did not choose.
    for (CExtComboBox* c : m_texts)
        c->setCurrentIndex(-1);
    return true;
}

// Each failure returns before m_query is assigned and before accept, so the dialog stays open with
// the entries as they were.
void CBoaQueryDlg::OnOK()
{
    BoaQueryInput in;
    in.accountId = m_picker->ChosenAccountId();
    in.bookType = m_picker->ChosenBookType();
    in.byDate = m_byDate->isChecked();
    in.periodFrom = m_periodFrom->currentText();
    in.periodTo = m_periodTo->currentText();
    in.dateFrom = m_dateFrom->date();
    in.dateTo = m_dateTo->date();
    // The edits hold at most two decimals; both compare in whole fen.
    in.debit = ToFen(m_debit->GetValue());
    in.credit = ToFen(m_credit->GetValue());
    in.summary = m_summary->text();
    in.voucher = m_voucher->text();
    // Index 0 is the blank entry and -1 means no selection; both give 0.
    in.chequeType = m_chequeType->currentIndex() > 0 ? m_chequeType->currentData().toInt() : 0;
    // The order must match kTextFields, because the index alone ties a combo to its field:
    // m_texts[1] offers DeptTable and goes to in.dept.
    QString* texts[] = {&in.oppCo, &in.dept, &in.item, &in.cfItem, &in.payee};
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        *texts[i] = m_texts[i]->currentText();

    // Stays null when accountId is 0 or the account is not found, and goes to BuildBoaQuery like
    // that.
    QDate createDate;
    if (in.accountId != 0) {
        QString error;
        const std::optional<JournalAccount> account = JournalStore(theDatabase).ReadAccount(in.accountId, &error);
        // Only a read that reports an error stops here; an account that is missing without an
        // error text lets the query go on.
        if (!account && !error.isEmpty()) {
            ShowMessage(error, QStringLiteral("错误"), MB_ICONERROR, this);
            return;
        }
        if (account)
            createDate = account->createDate;
    }
    int period1 = 0, period2 = 0;
    GetPeriodDays(period1, period2);
    BoaQuery query;
    // A returned text is the message to show; an empty optional means query has been built.
    if (const std::optional<QString> missing = BuildBoaQuery(in, createDate, period1, period2, query)) {
        ShowMessage(*missing, QString(), MB_OK, this);
        return;
    }
    m_query = query;
    accept();
}
