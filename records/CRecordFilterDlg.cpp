/*
 * Builds the filter window and carries values between its controls and the model's FilterFields.
 * LoadConditions fills the model, the first show copies the fields into the controls, and OnOK
 * copies them back and has the model write them. The model's columns must be set and its
 * conditions loaded before that first show, because the combo boxes are filled from the model at
 * that moment. In between, UpdateControls keeps the enabled state in step with the choices made.
 */
#include "records/CRecordFilterDlg.h"

#include "platform/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Fixed year-month-day display, so the day looks the same whatever the user's regional settings
// are.
QDateEdit* NewDate(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

// Keeps the list's order, so row 0 is the model's empty entry, which stands for "no condition".
// The mark travels as item data and is not displayed.
void FillColumns(QComboBox& combo, const std::vector<MarkedColumn>& list)
{
    combo.clear();
    for (const MarkedColumn& entry : list)
        combo.addItem(entry.shown, entry.mark);
}

// findText gives -1 for a column that is not offered; max turns that into 0, the empty entry, so a
// stored condition on a missing column shows as no condition.
void ShowColumn(QComboBox& combo, const QString& text) { combo.setCurrentIndex(std::max(0, combo.findText(text))); }

} // namespace

CRecordFilterDlg::CRecordFilterDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("过滤"));
    auto* layout = new QVBoxLayout(this);

    m_periodGroup = new QGroupBox(QStringLiteral("保存日期"), this);
    auto* periodLayout = new QGridLayout(m_periodGroup);
    m_period = new QButtonGroup(this);
    const QStringList periods{QStringLiteral("全部"), QStringLiteral("本年"), QStringLiteral("本月"),
                              QStringLiteral("本日"), QStringLiteral("指定的时间段")};
    // The loop index becomes the button id and must equal the FilterPeriod value: "本月" is at 2,
    // kPeriodMonth, and "指定的时间段" at 4, kPeriodRange. Reordering the texts would change what gets
    // stored.
    for (int i = 0; i < periods.size(); ++i) {
        auto* radio = new QRadioButton(periods[i], m_periodGroup);
        m_period->addButton(radio, i);
        periodLayout->addWidget(radio, 0, i);
    }
    m_periodFrom = NewDate(m_periodGroup);
    m_periodTo = NewDate(m_periodGroup);
    periodLayout->addWidget(new QLabel(QStringLiteral("从"), m_periodGroup), 1, 0);
    periodLayout->addWidget(m_periodFrom, 1, 1);
    periodLayout->addWidget(new QLabel(QStringLiteral("到"), m_periodGroup), 1, 2);
    periodLayout->addWidget(m_periodTo, 1, 3);
    layout->addWidget(m_periodGroup);

    auto* printedGroup = new QGroupBox(QStringLiteral("是否已打印"), this);
    auto* printedLayout = new QHBoxLayout(printedGroup);
    m_printed = new QButtonGroup(this);
    const QStringList printed{QStringLiteral("全部"), QStringLiteral("未打印"), QStringLiteral("已打印")};
    // Ids follow FilterPrinted in the same way: 0 everything, 1 not printed, 2 printed.
    for (int i = 0; i < printed.size(); ++i) {
        auto* radio = new QRadioButton(printed[i], printedGroup);
        m_printed->addButton(radio, i);
        printedLayout->addWidget(radio);
    }
    layout->addWidget(printedGroup);
    m_includeVoid = new QCheckBox(QStringLiteral("查询结果包含作废票据"), this);
    layout->addWidget(m_includeVoid);

    layout->addWidget(new QLabel(QStringLiteral("附加条件"), this), 0, Qt::AlignHCenter);
    auto* textGroup = new QGroupBox(QStringLiteral("文字类"), this);
    auto* textLayout = new QGridLayout(textGroup);
    auto* numGroup = new QGroupBox(QStringLiteral("数字类"), this);
    auto* numLayout = new QGridLayout(numGroup);
    auto* dateGroup = new QGroupBox(QStringLiteral("日期类"), this);
    auto* dateLayout = new QGridLayout(dateGroup);
    // Digits and one point: money bounds keep their fen.
    auto* boundValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*(\\.\\d*)?")), this);
    // Pass n builds row n of the three groups; the same n indexes texts, numbers and dates in
    // FilterFields.
    for (int n = 0; n < 2; ++n) {
        const QString label = QStringLiteral("条件%1").arg(n + 1);
        m_textColumn[n] = new QComboBox(textGroup);
        m_textOp[n] = new QComboBox(textGroup);
        m_textOp[n]->addItems(kFilterOperators);
        m_text[n] = new QLineEdit(textGroup);
        textLayout->addWidget(new QLabel(label, textGroup), n, 0);
        textLayout->addWidget(m_textColumn[n], n, 1);
        textLayout->addWidget(m_textOp[n], n, 2);
        textLayout->addWidget(m_text[n], n, 3);

        m_numColumn[n] = new QComboBox(numGroup);
        m_min[n] = new QLineEdit(numGroup);
        m_max[n] = new QLineEdit(numGroup);
        // The pattern also lets "-" or "." stand, since typing "-5" or ".5" passes through them.
        // Left that way, such a text is turned down by SaveConditions through IsValidBound.
        m_min[n]->setValidator(boundValidator);
        m_max[n]->setValidator(boundValidator);
        numLayout->addWidget(new QLabel(label, numGroup), n, 0);
        numLayout->addWidget(m_numColumn[n], n, 1);
        numLayout->addWidget(new QLabel(QStringLiteral("最小值"), numGroup), n, 2);
        numLayout->addWidget(m_min[n], n, 3);
        numLayout->addWidget(new QLabel(QStringLiteral("最大值"), numGroup), n, 4);
        numLayout->addWidget(m_max[n], n, 5);

        m_dateColumn[n] = new QComboBox(dateGroup);
        m_hasFrom[n] = new QCheckBox(QStringLiteral("从"), dateGroup);
        m_from[n] = NewDate(dateGroup);
        m_hasTo[n] = new QCheckBox(QStringLiteral("到"), dateGroup);
        m_to[n] = NewDate(dateGroup);
        dateLayout->addWidget(new QLabel(label, dateGroup), n, 0);
        dateLayout->addWidget(m_dateColumn[n], n, 1);
        dateLayout->addWidget(m_hasFrom[n], n, 2);
        dateLayout->addWidget(m_from[n], n, 3);
        dateLayout->addWidget(m_hasTo[n], n, 4);
        dateLayout->addWidget(m_to[n], n, 5);
    }
    layout->addWidget(textGroup);
    layout->addWidget(numGroup);
    layout->addWidget(dateGroup);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("确定(Y)"), this);
    m_cancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit would
    // then click one. The empty accept() would not stop that, as the click goes straight to OnOK.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CRecordFilterDlg::OnOK);
    // Closes through done() because reject() is overridden to do nothing. ReadControls has not run
    // for these edits, so the model does not receive them.
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    // idClicked reports a user's click but not setChecked, which is why OnInitDialog calls
    // UpdateControls itself at its end.
    connect(m_period, &QButtonGroup::idClicked, this, &CRecordFilterDlg::UpdateControls);
    for (auto* box : {m_textColumn[0], m_textColumn[1], m_textOp[0], m_textOp[1], m_numColumn[0], m_numColumn[1],
                      m_dateColumn[0], m_dateColumn[1]})
        connect(box, &QComboBox::currentIndexChanged, this, &CRecordFilterDlg::UpdateControls);
    for (auto* check : {m_hasFrom[0], m_hasFrom[1], m_hasTo[0], m_hasTo[1]})
        connect(check, &QCheckBox::toggled, this, &CRecordFilterDlg::UpdateControls);
}

// Fills the model and leaves the controls alone, so it belongs before the first show; later, the
// controls would keep their old contents until OnInitDialog runs again. After a reading error the
// dialog can still be used, with the fields as they were.
void CRecordFilterDlg::LoadConditions(const QString& table, int useWhere, const QString& queryName)
{
    if (const std::optional<QString> problem = m_model.LoadConditions(table, useWhere, queryName))
        ShowMessage(*problem, QString(), MB_ICONERROR);
}

void CRecordFilterDlg::showEvent(QShowEvent* event)
{
    // Show events can come more than once; filling again would replace what the user has entered
    // since.
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CRecordFilterDlg::OnInitDialog()
{
    m_initialised = true;
    m_periodGroup->setTitle(m_model.PeriodTitle());
    const FilterFields& f = m_model.Fields();
    // With kPeriodNone (-1) there is no such button, and no period is checked. The printed group
    // below behaves alike.
    if (QAbstractButton* b = m_period->button(f.period))
        b->setChecked(true);
    m_periodFrom->setDate(f.periodFrom);
    m_periodTo->setDate(f.periodTo);
    if (QAbstractButton* b = m_printed->button(f.printed))
        b->setChecked(true);
    m_includeVoid->setChecked(f.includeVoid);
    for (int n = 0; n < 2; ++n) {
        FillColumns(*m_textColumn[n], m_model.TextColumns());
        FillColumns(*m_numColumn[n], m_model.NumberColumns());
        FillColumns(*m_dateColumn[n], m_model.DateColumns());
        // The list has to be filled before this call, as the stored column is looked up by its
        // text.
        ShowColumn(*m_textColumn[n], f.texts[n].column);
        // An operator not in kFilterOperators falls back to index 0, the empty one, which in turn
        // disables the row's text.
        m_textOp[n]->setCurrentIndex(std::max(0, int(kFilterOperators.indexOf(f.texts[n].op))));
        m_text[n]->setText(f.texts[n].text);
        ShowColumn(*m_numColumn[n], f.numbers[n].column);
        m_min[n]->setText(f.numbers[n].minimum);
        m_max[n]->setText(f.numbers[n].maximum);
        ShowColumn(*m_dateColumn[n], f.dates[n].column);
        m_hasFrom[n]->setChecked(f.dates[n].hasFrom);
        m_from[n]->setDate(f.dates[n].from);
        m_hasTo[n]->setChecked(f.dates[n].hasTo);
        m_to[n]->setDate(f.dates[n].to);
    }
    UpdateControls();
}

// Changes the enabled state and no values: after "从" is unticked its date is greyed but still
// there when the box is ticked again. It may therefore run at any time, also while the boxes are
// being filled.
void CRecordFilterDlg::UpdateControls()
{
    const bool range = m_period->checkedId() == kPeriodRange;
    m_periodFrom->setEnabled(range);
    m_periodTo->setEnabled(range);
    for (int n = 0; n < 2; ++n) {
        const bool text = !m_textColumn[n]->currentText().isEmpty();
        m_textOp[n]->setEnabled(text);
        // The text needs both a column and an operator; the number bounds below need just the
        // column.
        m_text[n]->setEnabled(text && !m_textOp[n]->currentText().isEmpty());
        const bool number = !m_numColumn[n]->currentText().isEmpty();
        m_min[n]->setEnabled(number);
        m_max[n]->setEnabled(number);
        const bool date = !m_dateColumn[n]->currentText().isEmpty();
        m_hasFrom[n]->setEnabled(date);
        m_hasTo[n]->setEnabled(date);
        // A date edit needs its column and its own tick, so one end of the range can be left open.
        m_from[n]->setEnabled(date && m_hasFrom[n]->isChecked());
        m_to[n]->setEnabled(date && m_hasTo[n]->isChecked());
    }
}

// Copies disabled controls too, without checking anything. checkedId gives -1 when no button is
// checked, which equals kPeriodNone and kPrintedNone.
void CRecordFilterDlg::ReadControls()
{
    FilterFields& f = m_model.Fields();
    f.period = m_period->checkedId();
    f.periodFrom = m_periodFrom->date();
    f.periodTo = m_periodTo->date();
    f.printed = m_printed->checkedId();
    f.includeVoid = m_includeVoid->isChecked();
    for (int n = 0; n < 2; ++n) {
        // The braces fill the structs by position, so the order here has to follow the members'
        // order in TextFilter, NumberFilter and DateFilter.
        f.texts[n] = {m_textColumn[n]->currentText(), m_textOp[n]->currentText(), m_text[n]->text()};
        f.numbers[n] = {m_numColumn[n]->currentText(), m_min[n]->text(), m_max[n]->text()};
        f.dates[n] = {m_dateColumn[n]->currentText(), m_hasFrom[n]->isChecked(), m_from[n]->date(),
                      m_hasTo[n]->isChecked(), m_to[n]->date()};
    }
}

void CRecordFilterDlg::OnOK()
{
    ReadControls();
    // A text means refusal: the dialog stays open with the user's entries, and the next press
    // reads the controls afresh.
    if (const std::optional<QString> problem = m_model.SaveConditions()) {
        ShowMessage(*problem, QString(), MB_ICONWARNING);
        return;
    }
    done(IDOK);
}
