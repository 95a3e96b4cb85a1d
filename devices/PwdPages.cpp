/*
 * Lets the user edit the stored settings of the three password device types, one page widget per
 * type. A page builds its controls in the constructor, OnInitDialog fills them from a device
 * client, and Save copies them into a fresh client that writes the settings. Between the two calls
 * the controls alone hold the edits, so OnInitDialog has to run before Save. Ports and operators
 * are numbered from 1 while combo items count from 0, so the code adds or takes off 1 on the way.
 * Save gives 0, or -1 after a message.
 */
#include "devices/PwdPages.h"

#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "controls/GridSetup.h"
#include "devices/CJrPwdDevice.h"
#include "devices/CPwdDeviceCall.h"
#include "devices/CQvPwdDevice.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kPorts = 8;
constexpr int kSheet = 0;
constexpr COLORREF kTitleColor = RGB(161, 210, 255);
constexpr COLORREF kStripeColor = RGB(240, 240, 230);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kReadOnly = 5;
// Typed in as text: an account or password keeps its leading zeros.
constexpr int kTextType = 7;
constexpr int kAccountColWidth = 245;
// The QV password check record holds the account in 32 characters and the password in 6, 38
// together; the grid cells are limited to the same lengths.
constexpr int kMaxAccountChars = 32;
constexpr int kMaxPasswordChars = 6;
const QString kPrompt = QStringLiteral("提示");
const QString kMask = QStringLiteral("*");

CExtComboBox* NewCombo(QWidget* parent, const char* name)
{
    auto* combo = new CExtComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

CExtEdit* NewPasswordEdit(QWidget* parent, const char* name)
{
    auto* edit = new CExtEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Adds the role with its number, such as 签发人1, in rising order from 1. SelectOperator and Save
// count on this order, as they convert between index and number by a difference of 1.
void FillOperatorCombo(CExtComboBox& combo, const QString& role)
{
    for (int i = 1; i <= CJrPwdDevice::kMaxOperator; ++i)
        combo.addItem(role + QString::number(i));
}

// Combo item i is operator i + 1; an item out of range selects nothing.
void SelectOperator(CExtComboBox& combo, int number) { combo.setCurrentIndex(number - 1); }

bool IsOperatorNumber(int n) { return n >= 1 && n <= CJrPwdDevice::kMaxOperator; }

int Refuse(QWidget* page, const QString& text)
{
    ShowMessage(text, kPrompt, MB_OK, page);
    return -1;
}

// Item 2, COM3, gives 3; no selection gives 0, which SelectPort later shows as the first item.
int SelectedPort(const CExtComboBox& combo) { return combo.currentIndex() + 1; }

// A settings file that cannot be written is told, and the dialog stays open.
int Stored(QWidget* page, bool ok)
{
    if (ok)
        return 0;
    return Refuse(page, QStringLiteral("密码器设置保存失败，请检查程序目录是否可写。"));
}
} // namespace

void FillPortCombo(CExtComboBox& combo)
{
    combo.clear();
    for (int i = 1; i <= kPorts; ++i)
        combo.addItem(QStringLiteral("COM%1：(串行口)").arg(i));
}

void SelectPort(CExtComboBox& combo, int port) { combo.setCurrentIndex(port <= 0 ? 0 : port - 1); }

// --- JR ---------------------------------------------------------------------

CJrPwdPage::CJrPwdPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("jrPage"));
    auto* grid = new QGridLayout(this);
    m_port = NewCombo(this, "port");
    FillPortCombo(*m_port);
    m_signatory = NewCombo(this, "signatory");
    FillOperatorCombo(*m_signatory, QStringLiteral("签发人"));
    m_signatoryPwd = NewPasswordEdit(this, "signatoryPwd");
    m_isAssessor = new CExtCheckBox(QStringLiteral("是否有审核"), this);
    m_isAssessor->setObjectName(QStringLiteral("isAssessor"));
    m_assessor = NewCombo(this, "assessor");
    FillOperatorCombo(*m_assessor, QStringLiteral("审核人"));
    m_assessorPwd = NewPasswordEdit(this, "assessorPwd");
    m_assessorPwd->setEnabled(false);
    m_isAccredit = new CExtCheckBox(QStringLiteral("是否有授权"), this);
    m_isAccredit->setObjectName(QStringLiteral("isAccredit"));
    m_accreditor = NewCombo(this, "accreditor");
    FillOperatorCombo(*m_accreditor, QStringLiteral("授权人"));
    m_accreditorPwd = NewPasswordEdit(this, "accreditorPwd");
    m_accreditorPwd->setEnabled(false);

    // Four columns: label and code on the left, label and password on the right. Each check box
    // takes a row of its own above the operator it governs and spans two columns.
    grid->addWidget(new QLabel(QStringLiteral("密码器端口号"), this), 0, 0);
    grid->addWidget(m_port, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("签发人代码"), this), 1, 0);
    grid->addWidget(m_signatory, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("签发人密码"), this), 1, 2);
    grid->addWidget(m_signatoryPwd, 1, 3);
    grid->addWidget(m_isAssessor, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("审核人代码"), this), 3, 0);
    grid->addWidget(m_assessor, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("审核人密码"), this), 3, 2);
    grid->addWidget(m_assessorPwd, 3, 3);
    grid->addWidget(m_isAccredit, 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("授权人代码"), this), 5, 0);
    grid->addWidget(m_accreditor, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("授权人密码"), this), 5, 2);
    grid->addWidget(m_accreditorPwd, 5, 3);
    grid->setRowStretch(6, 1);

    connect(m_isAssessor, &CExtCheckBox::clicked, this, &CJrPwdPage::OnAssessorClicked);
    connect(m_isAccredit, &CExtCheckBox::clicked, this, &CJrPwdPage::OnAccreditClicked);
}

void CJrPwdPage::OnInitDialog()
{
    // The client brings the stored settings with it on construction; no separate load call is
    // made.
    const CJrPwdDevice device;
    m_isAccredit->SetCheck(device.m_bIsAccredit ? 1 : 0);
    m_isAssessor->SetCheck(device.m_bIsAssessor ? 1 : 0);
    SelectPort(*m_port, device.m_nComPort);
    SelectOperator(*m_signatory, device.m_signatory.number);
    SelectOperator(*m_assessor, device.m_assessor.number);
    SelectOperator(*m_accreditor, device.m_accreditor.number);
    m_signatoryPwd->setText(device.m_signatory.password);
    m_assessorPwd->setText(device.m_assessor.password);
    m_accreditorPwd->setText(device.m_accreditor.password);
}

// Greys out the assessor's code and password or frees them. The text stays in the controls, and
// Save passes it on even when the box is off.
void CJrPwdPage::OnAssessorClicked()
{
    const bool on = m_isAssessor->GetCheck() != 0;
    m_assessor->setEnabled(on);
    m_assessorPwd->setEnabled(on);
}

void CJrPwdPage::OnAccreditClicked()
{
    const bool on = m_isAccredit->GetCheck() != 0;
    m_accreditor->setEnabled(on);
    m_accreditorPwd->setEnabled(on);
}

int CJrPwdPage::Save()
{
    // Starts from a client with the stored settings, so a value this page does not set, such as
    // m_bIsUseMach, keeps what was stored.
    CJrPwdDevice device;
    device.m_bIsAssessor = m_isAssessor->GetCheck() != 0;
    device.m_bIsAccredit = m_isAccredit->GetCheck() != 0;
    device.m_nComPort = SelectedPort(*m_port);
    device.m_signatory = {m_signatory->currentIndex() + 1, m_signatoryPwd->text()};
    device.m_assessor = {m_assessor->currentIndex() + 1, m_assessorPwd->text()};
    device.m_accreditor = {m_accreditor->currentIndex() + 1, m_accreditorPwd->text()};
    // The entries are checked just when m_bIsUseMach is set; otherwise even an empty password goes
    // through to SaveSettings. A combo without a selection has index -1, so its operator number is
    // 0 and is refused here.
    if (device.m_bIsUseMach) {
        if (!IsOperatorNumber(device.m_signatory.number))
            return Refuse(this, QStringLiteral("请正确输入签发人的编号。1到16。"));
        if (device.m_signatory.password.size() != 6)
            return Refuse(this, QStringLiteral("请输入6位签发人员密码。"));
        if (device.m_bIsAssessor) {
            if (!IsOperatorNumber(device.m_assessor.number))
                return Refuse(this, QStringLiteral("请正确输入审核人的编号。1到16。"));
            if (device.m_assessor.password.size() != 6)
                return Refuse(this, QStringLiteral("请输入6位审核人密码。"));
        }
        if (device.m_bIsAccredit) {
            if (!IsOperatorNumber(device.m_accreditor.number))
                return Refuse(this, QStringLiteral("请正确输入授权人的编号。1到16。"));
            const qsizetype n = device.m_accreditor.password.size();
            // Two lengths are valid: 6 for a password, 8 for the accreditor's card; 7 characters
            // are refused.
            if (n != 6 && n != 8)
                return Refuse(this, QStringLiteral("请输入6位授权人口令或者8位授权卡口令。"));
        }
    }
    // Reached after the last check, so a refused entry leaves the stored settings as they were.
    return Stored(this, device.SaveSettings());
}

// --- ZSX --------------------------------------------------------------------

CZsxPwdPage::CZsxPwdPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zsxPage"));
    auto* grid = new QGridLayout(this);
    m_port = NewCombo(this, "port");
    FillPortCombo(*m_port);
    grid->addWidget(new QLabel(QStringLiteral("密码器端口号"), this), 0, 0);
    grid->addWidget(m_port, 0, 1);
    grid->setRowStretch(1, 1);
    // The empty column 2 takes the spare width, so the combo stays next to its label.
    grid->setColumnStretch(2, 1);
}

void CZsxPwdPage::OnInitDialog() { SelectPort(*m_port, CPwdDeviceCall().m_nComPort); }

int CZsxPwdPage::Save()
{
    CPwdDeviceCall device;
    device.m_nComPort = SelectedPort(*m_port);
    return Stored(this, device.SaveComPort() == 0);
}

// --- QV ---------------------------------------------------------------------

CQvPwdPage::CQvPwdPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qvPage"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_port = NewCombo(this, "port");
    m_port->setEditable(true);
    // Typed text is not added as an item; a new item would have no port behind its index.
    m_port->setInsertPolicy(QComboBox::NoInsert);
    FillPortCombo(*m_port);
    row->addWidget(new QLabel(QStringLiteral("密码器端口号"), this));
    row->addWidget(m_port);
    row->addStretch(1);
    layout->addLayout(row);
    m_grid = new CGridlet2000(this);
    m_grid->setObjectName(QStringLiteral("accounts"));
    layout->addWidget(m_grid, 1);
}

void CQvPwdPage::OnInitDialog()
{
    // One client serves the whole list: LoadAccount puts entry after entry into the same
    // m_strAccount and m_strPassword, so they must be copied to the grid before the next call.
    CQvPwdDevice device;
    SelectPort(*m_port, device.m_nComPort);
    InitGridControl(m_grid);
    m_grid->SetRedraw(false);
    m_grid->SetSelectionMode(0, 1);
    m_grid->SetCols(4, kSheet);
    // The title row is the one row at first and counts in GetRows; with 20 entries the grid ends
    // with 21 rows.
    m_grid->SetRows(1, kSheet);
    m_grid->SetCellText(1, 0, kSheet, QStringLiteral("账号代码"));
    m_grid->SetCellText(kAccountCol, 0, kSheet, QStringLiteral("账号"));
    m_grid->SetCellText(kPasswordCol, 0, kSheet, QStringLiteral("账号密码"));
    m_grid->SetSheetFlag240(0, kSheet);
    m_grid->SetColWidth(1, kAccountColWidth, kAccountCol, kSheet);
    ColorGridTitleRows(m_grid, kTitleColor);
    int row = 0;
    for (int entry = 1; entry <= CQvPwdDevice::kAccountEntries; ++entry) {
        // Entry n has to land in row n, since Save passes the row back as the entry number.
        AppendGridRow(m_grid, row);
        device.LoadAccount(entry);
        m_grid->SetCellText(1, row, kSheet, QStringLiteral("账号%1").arg(entry));
        m_grid->SetCellInputMode(1, row, kSheet, kReadOnly);
        m_grid->SetCellNumType(kAccountCol, row, kSheet, kTextType);
        m_grid->SetCellNumType(kPasswordCol, row, kSheet, kTextType);
        m_grid->SetCellText(kAccountCol, row, kSheet, device.m_strAccount);
        m_grid->SetCellMaxLength(kAccountCol, row, kSheet, kMaxAccountChars);
        m_grid->SetCellPasswordChar(kPasswordCol, row, kSheet, kMask);
        m_grid->SetCellText(kPasswordCol, row, kSheet, device.m_strPassword);
        m_grid->SetCellMaxLength(kPasswordCol, row, kSheet, kMaxPasswordChars);
    }
    StripeGridRows(m_grid, kStripeColor, kWhite);
    m_grid->SetRedraw(true);
}

// Goes on after a failure: the port and the accounts are still tried, and one failure is enough
// for the message and -1. So, unlike on the JR page, part of the settings may have been stored by
// then.
int CQvPwdPage::Save()
{
    CQvPwdDevice device;
    device.m_nComPort = SelectedPort(*m_port);
    bool ok = device.SaveComPort() == 0;
    // Row 0 holds the titles. The second limit ends the loop early when the grid has fewer rows
    // than entries.
    for (int row = 1; row <= CQvPwdDevice::kAccountEntries && row < m_grid->GetRows(kSheet); ++row) {
        // SaveAccount has to stand before && ok: with ok first, one failure would skip the
        // remaining accounts.
        ok = device.SaveAccount(m_grid->GetCellText(kAccountCol, row, kSheet).trimmed(),
                                m_grid->GetCellText(kPasswordCol, row, kSheet).trimmed(), row) == 0 && ok;
    }
    return Stored(this, ok);
}
