/*
 * Shows one cheque's fields in controls and, on 确定, copies them back into the public members;
 * storing them is left to the caller. The constructor builds the controls, but OnInitDialog fills
 * them from the members, so these must be set before DoModal or the first show. OnOK is the one
 * place here that assigns them, so a cancelled dialog leaves them as the caller set them. Two
 * pieces of state steer the rest: m_strOpenedUnused bars the step from 未用 to 套打, and
 * m_passwordTyped tells whether the password field holds the mask or a new password.
 */
#include "chequebook/CModifyChequeDlg.h"

#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeDialogModels.h"
#include "chequebook/ChequeLists.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "controls/CListCombo.h"
#include "core/Paths.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "records/DialogRows.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A day number this small is no date: the picker shows today instead.
constexpr double kNoDate = 0.001;
const QString kCustomerFolder = QStringLiteral("客户资料");
const QString kPurposeList = QStringLiteral("用途表.gdl");
const QString kPayeeList = QStringLiteral("收款人列表.gdl");
// The states in the order of the sorted list.
const QStringList kStates{ChequeBook::kWrittenOff, ChequeBook::kReceived, ChequeBook::kPrinted,
                          ChequeBook::kUnused, ChequeBook::kVoid};

CExtComboBox* NewCombo(QWidget* parent, bool editable, const char* name)
{
    auto* combo = new CExtComboBox(parent);
    combo->setEditable(editable);
    // Text typed into an editable box is taken as it stands; pressing Enter doesn't add it to the
    // list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

CExtEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* edit = new CExtEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QString CustomerList(const QString& file)
{
    return GetAccountSetPath() + QLatin1Char('/') + kCustomerFolder + QLatin1Char('/') + file;
}

// A sorted list as the drop-down boxes keep it: letter case ignored.
QStringList Sorted(QStringList items)
{
    // Names that differ only in letter case count as equal and keep their order from the file,
    // because the sort is stable.
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return items;
}

// Shows a text in either kind of box. An editable box takes any text, listed or not. A fixed list
// shows only an exact match: for an unknown text findText gives -1, nothing is selected, and OnOK
// would then read an empty string from that box.
void SelectText(QComboBox& combo, const QString& text)
{
    if (combo.isEditable()) {
        combo.setEditText(text);
        return;
    }
    combo.setCurrentIndex(combo.findText(text));
}

// The picker's day with the time of the day number it showed, or of now for
// a picker that stood in for no date.
QDateTime PickerValue(const CExtDateTimeCtrl& picker, double shown, const QDateTime& opened)
{
    // The picker edits only the day, so the time of day is carried over from the stored number:
    // 45000.75 keeps 18:00 whatever day is picked. The caller passes the moment of 确定 as the last
    // argument, and it counts only when there was no date.
    const QTime time = shown < kNoDate ? opened.time() : FromOleDate(shown).time();
    return QDateTime(picker.date(), time);
}

} // namespace

CModifyChequeDlg::CModifyChequeDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("修改支票"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(QStringLiteral("修改支票"), this);
    auto* fields = new QGridLayout(group);

    m_useDate = new CExtDateTimeCtrl(group);
    m_useDate->setObjectName(QStringLiteral("useDate"));
    m_verifyDate = new CExtDateTimeCtrl(group);
    m_verifyDate->setObjectName(QStringLiteral("verifyDate"));
    m_number = NewEdit(group, "number");
    m_state = NewCombo(group, false, "state");
    m_cash = NewEdit(group, "cash");
    m_template = new CListCombo(group);
    m_template->setObjectName(QStringLiteral("template"));
    m_password = NewEdit(group, "password");
    // Neither the stored password nor a typed one is ever readable on screen.
    m_password->setEchoMode(QLineEdit::Password);
    m_receiver = NewEdit(group, "receiver");
    m_purpose = NewCombo(group, true, "purpose");
    m_limit = NewCombo(group, false, "limit");
    m_payee = NewCombo(group, true, "payee");
    m_remark = NewEdit(group, "remark");

    const struct {
        const char* label;
        QWidget* control;
    } rows[] = {{"使用日期:", m_useDate}, {"核销日期:", m_verifyDate}, {"支票号:", m_number},
                {"状态信息:", m_state},   {"支票金额:", m_cash},       {"支票模板:", m_template},
                {"支票密码:", m_password}, {"领用人:", m_receiver},    {"用途:", m_purpose},
                {"支票限额:", m_limit},   {"收款单位:", m_payee},      {"备注:", m_remark}};
    int i = 0;
    for (const auto& r : rows) {
        // Two columns of label and control.
        const int line = i / 2;
        const int col = (i % 2) * 2;
        fields->addWidget(new QLabel(QString::fromUtf8(r.label), group), line, col);
        fields->addWidget(r.control, line, col + 1);
        ++i;
    }
    layout->addWidget(group);

    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CModifyChequeDlg::OnOK);
    connect(m_state, &QComboBox::currentIndexChanged, this, [this](int) { OnStateChanged(); });
    connect(m_password, &QLineEdit::textEdited, this, &CModifyChequeDlg::OnPasswordEdited);
    m_password->installEventFilter(this);
    m_payee->installEventFilter(this);
    if (m_payee->lineEdit())
        m_payee->lineEdit()->installEventFilter(this);
}

CModifyChequeDlg::~CModifyChequeDlg() = default;

int CModifyChequeDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CModifyChequeDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

bool CModifyChequeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Both the box and its inner line edit are watched, and the lookup waits until the box as a
    // whole has lost the focus, so a move between the two parts doesn't start it.
    if (event->type() == QEvent::FocusOut && (watched == m_payee || watched == m_payee->lineEdit()) &&
        !m_payee->hasFocus())
        OnPayeeFocusLost();
    // Typing over the mask replaces it rather than adding to it.
    if (event->type() == QEvent::FocusIn && watched == m_password && !m_passwordTyped)
        QTimer::singleShot(0, m_password, &QLineEdit::selectAll);
    return CExtDialog::eventFilter(watched, event);
}

void CModifyChequeDlg::OnInitDialog()
{
    m_initialised = true;
    // Remembered once, before the state list is filled, since filling it already fires
    // OnStateChanged. Later choices in the list don't alter it, so going by way of another state
    // to 套打 is refused as well.
    m_strOpenedUnused = m_strState == ChequeBook::kUnused ? m_strState : QString();
    const QDate today = CurrentDateTime().date();

    m_purpose->clear();
    m_purpose->addItems(Sorted(ChequeLists::ReadFirstColumn(CustomerList(kPurposeList))));
    m_payee->clear();
    m_payee->addItems(Sorted(ChequeLists::ReadFirstColumn(CustomerList(kPayeeList))));

    QStringList templates = ChequeLists::ChequeTemplateNames();
    // A cheque of a template no longer in the tree keeps its template.
    if (!m_strTemplate.isEmpty() && !templates.contains(m_strTemplate))
        templates << m_strTemplate;
    m_template->clear();
    m_template->addItems(Sorted(templates));

    m_state->clear();
    m_state->addItems(kStates);
    m_limit->clear();
    m_limit->addItems(ChequeDialogs::kLimitWords);

    // A missing date is shown as today, and OnOK stores what the picker shows, so a cheque without
    // a date comes back with one after 确定.
    m_useDate->setDate(m_dUseDate < kNoDate ? today : FromOleDate(m_dUseDate).date());
    m_verifyDate->setDate(m_dVerifyDate < kNoDate ? today : FromOleDate(m_dVerifyDate).date());
    m_number->setText(m_strChequeNo);
    SelectText(*m_state, m_strState);
    // Up to 15 significant digits, which hides binary rounding: 0.1 + 0.2 shows as 0.3, and
    // 1234.50 as 1234.5.
    m_cash->setText(QString::number(m_dCash, 'g', 15));
    SelectText(*m_template, m_strTemplate);
    // The field gets the mask in place of the stored password. setText doesn't emit textEdited, so
    // this isn't taken for typing by the user.
    m_password->setText(m_strPassword.isEmpty() ? QString() : kPasswordMask);
    m_passwordTyped = false;
    m_receiver->setText(m_strReceiver);
    SelectText(*m_purpose, m_strPurpose);
    SelectText(*m_limit, m_strLimit);
    SelectText(*m_payee, m_strPayee);
    m_remark->setText(m_strRemark);
}

void CModifyChequeDlg::OnPasswordEdited(const QString& text)
{
    // Only the first edit can meet the mask; from then on the field holds the user's own text and
    // is left alone.
    if (m_passwordTyped)
        return;
    m_passwordTyped = true;
    // Without a stored password no mask was shown, so the text is already what was typed.
    if (m_strPassword.isEmpty())
        return;
    // The first key typed beside the mask starts a new password; a key that
    // takes a mask character away clears it.
    QString typed;
    // With the mask followed or preceded by a typed 7, the password becomes 7. One Backspace
    // leaves only mask characters, one too few, and they are removed, which empties the field.
    // Selecting the whole mask and typing 7 also ends in the third case and keeps the 7.
    if (text.startsWith(kPasswordMask))
        typed = text.mid(kPasswordMask.size());
    else if (text.endsWith(kPasswordMask))
        typed = text.chopped(kPasswordMask.size());
    else if (text.count(QLatin1Char('*')) < kPasswordMask.size())
        typed = QString(text).remove(QLatin1Char('*'));
    else
        typed = text;
    if (typed != text)
        m_password->setText(typed);
}

void CModifyChequeDlg::OnStateChanged()
{
    if (m_state->currentText() != ChequeBook::kPrinted || m_strOpenedUnused != ChequeBook::kUnused)
        return;
    ShowMessage(kUnusedToPrinted, QString(), MB_OK, this);
    // This fires the handler again, but the state is no longer 套打, so the nested call returns at
    // once.
    SelectText(*m_state, ChequeBook::kUnused);
}

void CModifyChequeDlg::OnPayeeFocusLost()
{
    const QString name = ChequeLists::LookUpPayee(ChequeLists::PayeeDocumentPath(), m_payee->currentText());
    // An empty result means no payee was found, and the typed text stays.
    if (!name.isEmpty())
        m_payee->setEditText(name);
}

void CModifyChequeDlg::OnOK()
{
    bool ok = false;
    // The amount is checked before any member is assigned, so a refused entry leaves the cheque's
    // fields whole and the dialog open.
    const double cash = ChequeDialogs::ParseAmount(m_cash->text(), &ok);
    if (!ok) {
        ShowMessage(ChequeDialogs::kNotANumber, QString(), MB_OK, this);
        m_cash->setFocus();
        return;
    }
    const QDateTime opened = CurrentDateTime();
    // The old day number supplies the time of day, so it has to be read before it is overwritten;
    // the argument is evaluated before the assignment.
    m_dUseDate = ToOleDate(PickerValue(*m_useDate, m_dUseDate, opened));
    m_dVerifyDate = ToOleDate(PickerValue(*m_verifyDate, m_dVerifyDate, opened));
    m_strChequeNo = m_number->text();
    m_strState = m_state->currentText();
    m_dCash = cash;
    m_strTemplate = m_template->currentText();
    // Without this test the mask itself would be stored as the password. A field the user has
    // emptied does count as typed and clears the password.
    if (m_passwordTyped)
        m_strPassword = m_password->text();
    m_strReceiver = m_receiver->text();
    m_strPurpose = m_purpose->currentText();
    m_strLimit = m_limit->currentText();
    m_strPayee = m_payee->currentText();
    m_strRemark = m_remark->text();
    done(IDOK);
}
