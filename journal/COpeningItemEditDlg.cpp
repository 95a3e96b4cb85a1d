/*
 * Edits a copy of one opening item: the constructor spreads it over the controls, and OnOK writes
 * them back into m_item for the caller to fetch with Item after IDOK. Both amounts must parse
 * before a single member changes, so a refused OK leaves the item as it was. The type list is held
 * by reference, not copied, and must outlive the dialog.
 */
#include "journal/COpeningItemEditDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {
const QDate kEarliest(2000, 1, 1);
const QString kNoType = QStringLiteral(" ");
} // namespace

COpeningItemEditDlg::COpeningItemEditDlg(const OpeningItem& item, const QDate& startDate, const CChequeTypeList& types,
                                         QWidget* parent)
    : CExtDialog(parent), m_item(item), m_types(types)
{
    setWindowTitle(QStringLiteral("未达账编辑"));
    auto* layout = new QGridLayout(this);
    m_date = new CExtDateTimeCtrl(this);
    m_type = new QComboBox(this);
    m_number = new CExtEdit(this);
    m_summary = new CExtEdit(this);
    m_debit = new CMoneyEdit(this);
    m_credit = new CMoneyEdit(this);
    m_ok = new CExtButton(QStringLiteral("确定"), this);
    m_cancel = new CExtButton(QStringLiteral("取消"), this);
    const struct {
        const char* label;
        QWidget* field;
    } rows[] = {{"日期:", m_date},     {"结算方式:", m_type}, {"结算号:", m_number},
                {"摘要:", m_summary}, {"借方:", m_debit},    {"贷方:", m_credit}};
    int row = 0;
    for (const auto& r : rows) {
        layout->addWidget(new QLabel(QString::fromUtf8(r.label), this), row, 0);
        layout->addWidget(r.field, row++, 1, 1, 2);
    }
    layout->addWidget(m_ok, row, 1);
    layout->addWidget(m_cancel, row, 2);

    // Entry 0 is the blank choice and also the fallback for an item whose type cannot be matched.
    m_type->addItem(kNoType);
    for (const CChequeTypeList::Entry& e : types.Entries())
        m_type->addItem(e.name);
    // The item's own type, matched by its whole name.
    QString name;
    // Two failures end at entry 0: an ID without a name gives 0 here, and a name missing from the
    // box gives -1, which the next line turns into 0.
    const int index = types.GetName(item.chequeType, name) ? m_type->findText(name, Qt::MatchExactly) : 0;
    m_type->setCurrentIndex(index < 0 ? 0 : index);
    // The last day allowed is the one before the start: a start on the 10th allows the 9th at the
    // latest. Without a valid start the range shrinks to kEarliest alone.
    m_date->setDateRange(kEarliest, startDate.isValid() ? startDate.addDays(-1) : kEarliest);
    // Set after the range, so the limits already apply when the item's date goes in.
    m_date->setDate(item.date.isValid() ? item.date : startDate.addDays(-1));
    m_number->setText(item.chequeId);
    m_summary->setText(item.summary);
    m_debit->setText(FenText(item.debit));
    m_debit->FormatText();
    m_credit->setText(FenText(item.credit));
    m_credit->FormatText();
    connect(m_ok, &QAbstractButton::clicked, this, &COpeningItemEditDlg::OnOK);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { done(IDCANCEL); });
}

void COpeningItemEditDlg::OnOK()
{
    const std::optional<Fen> debit = ParseFen(m_debit->text());
    const std::optional<Fen> credit = ParseFen(m_credit->text());
    // Focus goes to the box that failed, and to the debit when both did.
    if (!debit || !credit) {
        ShowMessage(QStringLiteral("请输入一个数字。"), QString(), MB_ICONWARNING, this);
        (debit ? m_credit : m_debit)->setFocus();
        return;
    }
    // The box holds names without IDs, so the ID is looked up again by name; no selection gives 0.
    m_item.chequeType = m_type->currentIndex() < 0 ? 0 : m_types.FindId(m_type->currentText());
    m_item.date = m_date->date();
    m_item.chequeId = m_number->text();
    m_item.summary = m_summary->text();
    m_item.debit = *debit;
    m_item.credit = *credit;
    done(IDOK);
}
