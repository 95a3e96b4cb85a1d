/*
 * Lets the user edit the filter conditions for one account's cheques and stores them on
 * confirmation. The constructor builds the controls and fills them with defaults. Values reads the
 * controls into a FilterValues and SetValues does the reverse; LoadConditions and SaveConditions
 * wrap these two around the storage selected by m_nAcctID, so that member must be set before
 * either is called. Neither the constructor nor DoModal reads stored conditions, so a caller that
 * wants them calls LoadConditions first. UpdateGroups derives every enabled state from the check
 * boxes and radio buttons.
 */
#include "chequebook/CChequeQueryDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "controls/CExtRadioButton.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"
#include "view/CPickTemplateDlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ChequeBookFilter;

namespace {

// These are keys into FilterValues::conditions. kTemplate must also equal its innerName in
// kTextLines, because the pick button is created and looked up through it.
const QString kTemplate = QStringLiteral("ChequeTempl");
const QString kCash = QStringLiteral("Cash");
const QString kState = QStringLiteral("State");
const QString kTemplateExtension = QStringLiteral(".che");

// The text conditions in the dialog's order, with their labels; the value
// control of the payee and the purpose is an editable box without items.
struct TextLine {
    // Used as the key in m_texts and in the filter conditions, and as the prefix of the row's
    // object names, so changing it also changes which condition is read and written.
    const char* innerName;
    const char* label;
    bool comboValue;
};
const TextLine kTextLines[] = {
    {"ChequeNo", "支票号码", false}, {"RecvCo", "收款单位", true},    {"Purpose", "用途", true},
    {"UseMan", "领用人", false},     {"ChequeTempl", "支票模板", false}, {"Remark", "备注", false},
};

CExtComboBox* NewList(QWidget* parent, const QStringList& items, bool editable)
{
    auto* combo = new CExtComboBox(parent);
    combo->setEditable(editable);
    // NoInsert keeps text typed into an editable box from being added to its items when Enter is
    // pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

// A template's name as the filter compares it: the file name without folder
// and without its ".che".
QString TemplateName(const QString& path)
{
    // For example "bills/A.b.CHE" gives "A.b", while "A.txt" keeps its ending because only the
    // template extension is cut.
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(kTemplateExtension, Qt::CaseInsensitive))
        name.chop(kTemplateExtension.size());
    return name;
}

} // namespace

// The construction time is taken once and kept, so the defaults and every later Values call work
// from the same moment.
CChequeQueryDlg::CChequeQueryDlg(QWidget* parent) : CExtDialog(parent), m_built(CurrentDateTime())
{
    setWindowTitle(QStringLiteral("支票查询"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(QStringLiteral("过滤条件"), this);
    auto* grid = new QGridLayout(group);
    int line = 0;

    for (const TextLine& t : kTextLines) {
        TextRow row;
        row.check = new CExtCheckBox(QString::fromUtf8(t.label), group);
        row.op = NewList(group, kOperators, false);
        if (t.comboValue)
            row.value = NewList(group, {}, true);
        else
            row.value = new CExtEdit(group);
        const QString name = QString::fromLatin1(t.innerName);
        row.check->setObjectName(name + QStringLiteral("Check"));
        row.op->setObjectName(name + QStringLiteral("Op"));
        row.value->setObjectName(name + QStringLiteral("Value"));
        grid->addWidget(row.check, line, 0);
        grid->addWidget(row.op, line, 1);
        // The value spans columns 2 to 4, which leaves column 5 free for the pick button of the
        // template row.
        grid->addWidget(row.value, line, 2, 1, 3);
        if (name == kTemplate) {
            m_pick = new CExtButton(QStringLiteral("..."), group);
            m_pick->setObjectName(QStringLiteral("pick"));
            grid->addWidget(m_pick, line, 5);
            connect(m_pick, &QPushButton::clicked, this, &CChequeQueryDlg::OnPickTemplate);
        }
        // The clicked signal comes from user clicks and not from setChecked, which is why
        // SetValues calls UpdateGroups itself.
        connect(row.check, &QPushButton::clicked, this, &CChequeQueryDlg::UpdateGroups);
        m_texts.emplace(name, row);
        ++line;
    }

    m_cashCheck = new CExtCheckBox(QStringLiteral("金额"), group);
    m_cashMin = new CExtEdit(group);
    m_cashMax = new CExtEdit(group);
    grid->addWidget(m_cashCheck, line, 0);
    grid->addWidget(new QLabel(QStringLiteral("最小值:"), group), line, 1);
    grid->addWidget(m_cashMin, line, 2);
    grid->addWidget(new QLabel(QStringLiteral("最大值:"), group), line, 3);
    grid->addWidget(m_cashMax, line, 4);
    connect(m_cashCheck, &QPushButton::clicked, this, &CChequeQueryDlg::UpdateGroups);
    ++line;

    m_stateCheck = new CExtCheckBox(QStringLiteral("状态"), group);
    m_state = NewList(group, kStateWords, false);
    m_state->setCurrentIndex(-1);
    grid->addWidget(m_stateCheck, line, 0);
    grid->addWidget(m_state, line, 1);
    connect(m_stateCheck, &QPushButton::clicked, this, &CChequeQueryDlg::UpdateGroups);
    ++line;

    BuildDateRow(m_useDate, QStringLiteral("使用日期"), group, grid, line);
    line += 2;
    BuildDateRow(m_verifyDate, QStringLiteral("核销日期"), group, grid, line);
    layout->addWidget(group);

    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    // Found by object name; findChild gives null if no child button is called "cancel".
    m_cancel = findChild<CExtButton*>(QStringLiteral("cancel"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CChequeQueryDlg::OnOK);

    // Must come after all rows are built, since SetValues and UpdateGroups touch every control,
    // including m_pick.
    SetValues(FilterValues(m_built));
}

CChequeQueryDlg::~CChequeQueryDlg() = default;

void CChequeQueryDlg::BuildDateRow(DateRow& row, const QString& title, QWidget* parent, QGridLayout* grid, int line)
{
    row.check = new CExtCheckBox(title, parent);
    grid->addWidget(row.check, line, 0);
    // Each date's radio buttons form their own group: they share a holder.
    auto* holder = new QWidget(parent);
    auto* radios = new QHBoxLayout(holder);
    radios->setContentsMargins(0, 0, 0, 0);
    // Button i shows text i, and i is the number kept in DateCondition::choice. Reordering the
    // texts would therefore change the meaning of stored choices, and kSpanChoice must stay the
    // index of the last text.
    const QStringList texts = kPeriodWords + QStringList{QStringLiteral("指定的时间段")};
    for (int i = 0; i < int(row.choices.size()); ++i) {
        row.choices[i] = new CExtRadioButton(texts[i], holder);
        radios->addWidget(row.choices[i]);
        connect(row.choices[i], &QPushButton::clicked, this, &CChequeQueryDlg::UpdateGroups);
    }
    grid->addWidget(holder, line, 1, 1, 5);
    row.from = new CExtDateTimeCtrl(parent);
    row.to = new CExtDateTimeCtrl(parent);
    grid->addWidget(new QLabel(QStringLiteral("从"), parent), line + 1, 1);
    grid->addWidget(row.from, line + 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("到"), parent), line + 1, 3);
    grid->addWidget(row.to, line + 1, 4);
    connect(row.check, &QPushButton::clicked, this, &CChequeQueryDlg::UpdateGroups);
}

// Reads either kind of value control; a widget of another type gives an empty text.
QString CChequeQueryDlg::ValueText(const QWidget* value)
{
    if (const auto* edit = qobject_cast<const CExtEdit*>(value))
        return edit->text();
    if (const auto* combo = qobject_cast<const CExtComboBox*>(value))
        return combo->currentText();
    return QString();
}

// setEditText works only on an editable box, which is how the constructor makes the value boxes.
void CChequeQueryDlg::SetValueText(QWidget* value, const QString& text)
{
    if (auto* edit = qobject_cast<CExtEdit*>(value))
        edit->setText(text);
    else if (auto* combo = qobject_cast<CExtComboBox*>(value))
        combo->setEditText(text);
}

FilterValues CChequeQueryDlg::Values() const
{
    FilterValues values(m_built);
    // Conditions that are switched off are read too, so their operator and text are kept along
    // with the off state.
    for (const auto& [name, row] : m_texts)
        values.conditions[name] = {row.check->GetCheck() != 0, row.op->currentText(), ValueText(row.value)};
    // The two value slots hold minimum and maximum here, whereas a text condition holds operator
    // and text.
    values.conditions[kCash] = {m_cashCheck->GetCheck() != 0, m_cashMin->text(), m_cashMax->text()};
    // The operator is fixed, so SetValues takes only value2 back.
    values.conditions[kState] = {m_stateCheck->GetCheck() != 0, QStringLiteral("="), m_state->currentText()};
    auto readDate = [this](const DateRow& row, DateCondition& date) {
        date.on = row.check->GetCheck() != 0;
        // Stays -1 when no radio button is checked.
        date.choice = -1;
        for (int i = 0; i < int(row.choices.size()); ++i)
            if (row.choices[i]->GetCheck())
                date.choice = i;
        // The pickers show days; the time is the one at which the dialog was made.
        date.from = QDateTime(row.from->date(), m_built.time());
        date.to = QDateTime(row.to->date(), m_built.time());
    };
    readDate(m_useDate, values.useDate);
    readDate(m_verifyDate, values.verifyDate);
    return values;
}

void CChequeQueryDlg::SetValues(const FilterValues& values)
{
    for (auto& [name, row] : m_texts) {
        // A key absent from the conditions yields a default-constructed Condition, so the row is
        // still overwritten.
        const Condition c = values.conditions.value(name);
        row.check->SetCheck(c.on ? 1 : 0);
        // An operator not in kOperators gives index -1: the box shows no selection and Values then
        // reads an empty operator.
        row.op->setCurrentIndex(int(kOperators.indexOf(c.value1)));
        SetValueText(row.value, c.value2);
    }
    const Condition cash = values.conditions.value(kCash);
    m_cashCheck->SetCheck(cash.on ? 1 : 0);
    m_cashMin->setText(cash.value1);
    m_cashMax->setText(cash.value2);
    const Condition state = values.conditions.value(kState);
    m_stateCheck->SetCheck(state.on ? 1 : 0);
    m_state->setCurrentIndex(int(kStateWords.indexOf(state.value2)));
    auto writeDate = [](const DateRow& row, const DateCondition& date) {
        row.check->SetCheck(date.on ? 1 : 0);
        for (int i = 0; i < int(row.choices.size()); ++i)
            row.choices[i]->SetCheck(i == date.choice ? 1 : 0);
        // Only the day reaches the picker. With a dialog made at 14:30, a stored 1 March 09:00 is
        // read back by Values as 1 March 14:30.
        row.from->setDate(date.from.date());
        row.to->setDate(date.to.date());
    };
    writeDate(m_useDate, values.useDate);
    writeDate(m_verifyDate, values.verifyDate);
    UpdateGroups();
}

void CChequeQueryDlg::UpdateGroups()
{
    for (auto& [name, row] : m_texts) {
        const bool on = row.check->GetCheck() != 0;
        row.op->setEnabled(on);
        row.value->setEnabled(on);
        if (name == kTemplate)
            m_pick->setEnabled(on);
    }
    m_cashMin->setEnabled(m_cashCheck->GetCheck() != 0);
    m_cashMax->setEnabled(m_cashCheck->GetCheck() != 0);
    m_state->setEnabled(m_stateCheck->GetCheck() != 0);
    for (const DateRow* row : {&m_useDate, &m_verifyDate}) {
        const bool on = row->check->GetCheck() != 0;
        for (CExtRadioButton* radio : row->choices)
            radio->setEnabled(on);
        // The pickers need both the date's check box and the span choice; with a fixed period
        // chosen they stay disabled but keep their days.
        const bool span = on && row->choices[kSpanChoice]->GetCheck() != 0;
        row->from->setEnabled(span);
        row->to->setEnabled(span);
    }
}

void CChequeQueryDlg::LoadConditions()
{
    // Starts from what the controls show, and the result goes back to them even after a failed
    // load. A failure without an error text passes silently.
    FilterValues values = Values();
    QString error;
    if (!ChequeBookFilter::LoadConditions(m_nAcctID, values, &error) && !error.isEmpty())
        ShowMessage(QStringLiteral("读取支票过滤条件失败：\n") + error, QStringLiteral("错误"), MB_ICONERROR, this);
    SetValues(values);
}

bool CChequeQueryDlg::SaveConditions()
{
    QString error;
    // The namespace must be written out, because the member of the same name hides the free
    // function.
    if (ChequeBookFilter::SaveConditions(m_nAcctID, Values(), &error))
        return true;
    if (!error.isEmpty())
        ShowMessage(kSaveFailed + error, QStringLiteral("错误"), MB_ICONERROR, this);
    return false;
}

int CChequeQueryDlg::DoModal()
{
    return RunModal(*this);
}

void CChequeQueryDlg::OnOK()
{
    // A failed save leaves the dialog open with the entries intact, so the user can try again or
    // cancel.
    if (SaveConditions())
        done(IDOK);
}

void CChequeQueryDlg::OnPickTemplate()
{
    CPickTemplateDlg picker(this);
    // Cancelling or an empty path leaves the template text as it was.
    if (RunModal(picker) != IDOK || picker.m_strPath.isEmpty())
        return;
    // Stores the bare name, so the condition does not depend on the folder the template was picked
    // from.
    SetValueText(m_texts.at(kTemplate).value, TemplateName(picker.m_strPath));
}
