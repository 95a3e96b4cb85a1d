/*
 * Lets the user put together a record query from three conditions, an optional date range and a
 * name, then runs and saves it. The constructor fills the controls from the model, and choosing a
 * saved query loads its settings into them. OK checks the name, takes one snapshot of the
 * controls, and uses that same snapshot for the search and for the saved file. The record grid
 * passed in is used again at OK, so it must outlive the dialog.
 */
#include "records/CRecordQueryDlg.h"

#include "controls/CGridlet2000.h"
#include "controls/CHoverButton.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kCaption = QStringLiteral("查询");
const QString kNoQueryRight = QStringLiteral("对不起，你没有查询的权限，请跟管理员联系！");
const char* const kConditionLabels[] = {"第一查询条件", "第二查询条件", "第三查询条件"};

// Settings keep days as whole OLE day numbers, counted from 1899-12-30 with the time as fraction:
// 2024-01-01 is 45292. DateOf turns such a number back into a date.
int DayOf(const QDate& date) { return int(std::floor(ToOleDate(QDateTime(date, QTime(0, 0))))); }
QDate DateOf(int day) { return FromOleDate(day).date(); }

// Keeps the combo's order, so an index found in this list is also the combo's row.
QStringList Entries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

// Selects the first entry beginning with text; none when no entry does.
void SelectStarting(QComboBox& combo, const QString& text)
{
    const int index = CRecordQueryModel::FindEntryStartingWith(Entries(combo), text);
    combo.setCurrentIndex(index);
    // An editable box can hold typed text without a selection; it is emptied explicitly so that no
    // old text stands beside "none selected".
    if (index < 0 && combo.isEditable())
        combo.setEditText(QString());
}

}  // namespace

CRecordQueryDlg::CRecordQueryDlg(const CFormDoc& form, const QString& queryFolder, CGridlet2000& recordGrid,
                                 QWidget* gridParent, QWidget* parent)
    : QDialog(parent), m_model(form, queryFolder), m_gridRecord(recordGrid)
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < 3; ++i) {
        ConditionControls& c = m_conditions[size_t(i)];
        c.field = new QComboBox(group);
        c.field->setEditable(true);
        c.field->addItems(m_model.FieldNames());
        // Adding items to an empty combo selects the first one; -1 undoes that, so the condition
        // starts out blank.
        c.field->setCurrentIndex(-1);
        c.op = new QComboBox(group);
        c.op->setEditable(true);
        c.value = new QLineEdit(group);
        grid->addWidget(new QLabel(QString::fromUtf8(kConditionLabels[i]), group), i, 0);
        grid->addWidget(c.field, i, 1);
        grid->addWidget(c.op, i, 2);
        grid->addWidget(c.value, i, 3);
        // activated comes from the user's choice and not from setCurrentIndex, so OnQueryChosen
        // has to call OnFieldSelected itself. The row number is captured by value because the
        // handler runs long after the loop.
        connect(c.field, &QComboBox::activated, this, [this, i] { OnFieldSelected(i); });
    }
    layout->addWidget(group);

    auto* dateRow = new QHBoxLayout;
    m_checkDate = new QCheckBox(QStringLiteral("日期"), this);
    m_comboDateField = new QComboBox(this);
    m_comboDateField->addItems(m_model.DateFieldNames());
    m_comboDateField->setCurrentText(CRecordQueryModel::kRecordDateField);
    m_dateFrom = new QDateEdit(QDate::currentDate(), this);
    m_dateTo = new QDateEdit(QDate::currentDate(), this);
    m_dateFrom->setCalendarPopup(true);
    m_dateTo->setCalendarPopup(true);
    dateRow->addWidget(m_checkDate);
    dateRow->addWidget(m_comboDateField);
    dateRow->addWidget(new QLabel(QStringLiteral("从"), this));
    dateRow->addWidget(m_dateFrom);
    dateRow->addWidget(new QLabel(QStringLiteral("到"), this));
    dateRow->addWidget(m_dateTo);
    layout->addLayout(dateRow);
    connect(m_checkDate, &QCheckBox::toggled, this, &CRecordQueryDlg::OnDateCheck);

    m_checkVoid = new QCheckBox(QStringLiteral("查询结果包含作废票据"), this);
    layout->addWidget(m_checkVoid);

    auto* nameRow = new QHBoxLayout;
    m_comboQuery = new QComboBox(this);
    m_comboQuery->setEditable(true);
    m_comboQuery->addItems(m_model.SavedQueryNames());
    m_comboQuery->setCurrentIndex(-1);
    // Set after the index, as changing the index rewrites the edit text and would wipe the
    // proposed name.
    m_comboQuery->setEditText(m_model.ProposedQueryName());
    nameRow->addWidget(new QLabel(QStringLiteral("查询名："), this));
    nameRow->addWidget(m_comboQuery, 1);
    m_btnOK = new CHoverButton(QStringLiteral("确定(Y)"), this);
    m_btnCancel = new CHoverButton(QStringLiteral("取消(&N)"), this);
    m_btnOK->SetFlat(false);
    m_btnCancel->SetFlat(false);
    nameRow->addWidget(m_btnOK);
    nameRow->addWidget(m_btnCancel);
    layout->addLayout(nameRow);
    connect(m_comboQuery, &QComboBox::activated, this, &CRecordQueryDlg::OnQueryChosen);
    connect(m_btnOK, &QAbstractButton::clicked, this, &CRecordQueryDlg::OnOK);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);

    // The result grid sits in the caller's widget but is deleted with this dialog. gridParent has
    // to live longer than the dialog, since a Qt parent deletes its children and the pointer here
    // would be left dangling.
    m_gridResult = std::make_unique<CGridlet2000>(gridParent);
    m_gridResult->setObjectName(QStringLiteral("resultGrid%1").arg(kResultGridId));
    m_gridResult->hide();
    // Starts with as many columns as the record grid has at this moment.
    m_gridResult->SetCols(m_gridRecord.GetCols(0), 0);
    m_gridResult->SetRows(1, 0);

    // The date box starts unticked and toggled has not fired, so the matching disabled state is
    // set by hand.
    EnableDateControls(false);
}

CRecordQueryDlg::~CRecordQueryDlg() = default;

int CRecordQueryDlg::DoModal()
{
    // The right is checked here and not in the constructor, so callers should open the dialog
    // through DoModal. Without the right it returns IDCANCEL, just as if the user had cancelled.
    if (!HasRight(RIGHT_QUERY)) {
        ShowMessage(kNoQueryRight, kCaption, MB_ICONINFORMATION);
        return IDCANCEL;
    }
    return RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

QString CRecordQueryDlg::QueryName() const { return m_comboQuery->currentText(); }

void CRecordQueryDlg::EnableDateControls(bool enable)
{
    m_comboDateField->setEnabled(enable);
    m_dateFrom->setEnabled(enable);
    m_dateTo->setEnabled(enable);
}

void CRecordQueryDlg::OnDateCheck() { EnableDateControls(m_checkDate->isChecked()); }

// Offers the operators that suit the field chosen in that row. With no field selected, or one the
// model has no operators for, the operator box stays as it is.
void CRecordQueryDlg::OnFieldSelected(int condition)
{
    ConditionControls& c = m_conditions[size_t(condition)];
    if (c.field->currentIndex() < 0)
        return;
    QStringList operators;
    if (!m_model.OperatorsFor(c.field->currentText(), operators))
        return;
    c.op->clear();
    c.op->addItems(operators);
    // The old operator may not suit the new field, so none is preselected and the text is emptied.
    c.op->setCurrentIndex(-1);
    c.op->setEditText(QString());
}

RecordQuerySettings CRecordQueryDlg::ReadSettings() const
{
    RecordQuerySettings s;
    for (size_t i = 0; i < 3; ++i)
        s.conditions[i] = {m_conditions[i].field->currentText(), m_conditions[i].op->currentText(),
                           m_conditions[i].value->text()};
    s.dateField = m_comboDateField->currentText();
    s.dateFilter = m_checkDate->isChecked();
    // The days are taken even when the date box is unticked; dateFilter tells whether they count.
    s.fromDay = DayOf(m_dateFrom->date());
    s.toDay = DayOf(m_dateTo->date());
    s.includeVoid = m_checkVoid->isChecked();
    return s;
}

void CRecordQueryDlg::OnQueryChosen()
{
    RecordQuerySettings s;
    // Loaded into a local first: when the file cannot be read, the controls keep what the user
    // had.
    if (!m_model.LoadQuery(m_comboQuery->currentText(), s)) {
        ShowMessage(QStringLiteral("无法读取查询文件“%1”").arg(m_comboQuery->currentText()), kCaption,
                    MB_ICONINFORMATION);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        ConditionControls& c = m_conditions[size_t(i)];
        const RecordQueryCondition& saved = s.conditions[size_t(i)];
        // The order matters: OnFieldSelected refills and clears the operator box, so the saved
        // operator can be selected only after it.
        SelectStarting(*c.field, saved.field);
        OnFieldSelected(i);
        SelectStarting(*c.op, saved.op);
        c.value->setText(saved.value);
    }
    // A saved date field that is not offered leaves the present choice in place.
    const int dateIndex = m_comboDateField->findText(s.dateField);
    if (dateIndex >= 0)
        m_comboDateField->setCurrentIndex(dateIndex);
    m_checkDate->setChecked(s.dateFilter);
    // Without a date filter the saved days are passed over and the edits keep theirs.
    if (s.dateFilter) {
        m_dateFrom->setDate(DateOf(s.fromDay));
        m_dateTo->setDate(DateOf(s.toDay));
    }
    // setChecked emits toggled just when the state changes, so the enabled state is set here in
    // either case.
    EnableDateControls(s.dateFilter);
    m_checkVoid->setChecked(s.includeVoid);
}

void CRecordQueryDlg::OnOK()
{
    const QString name = QueryName();
    // An empty text means the name will do. Checking it first avoids running a search whose query
    // could not be saved under that name.
    const QString problem = CRecordQueryModel::QueryNameProblem(name);
    if (!problem.isEmpty()) {
        ShowMessage(problem, kCaption, MB_ICONINFORMATION);
        return;
    }
    const RecordQuerySettings s = ReadSettings();
    m_model.Search(m_gridRecord, *m_gridResult, s);
    // The search has already run by now. If saving fails the dialog stays open for another name,
    // and the next OK searches again.
    if (!m_model.SaveQuery(name, s)) {
        ShowMessage(QStringLiteral("无法保存查询文件“%1.txt”，请另取查询名").arg(name), kCaption, MB_ICONINFORMATION);
        return;
    }
    accept();
}
