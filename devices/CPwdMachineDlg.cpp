/*
 * Lets the user pick a device model and edit the settings of its type, then stores everything on
 * confirmation. The combo box carries the model number as item data; OnSelChangeMachine turns that
 * number into a type code and shows the matching page. OnInitDialog must have filled the controls
 * before they are used, which both DoModal and showEvent see to. OnOK saves the visible type's
 * page first, then the bill selection held by the hidden bill window, and last the type and the
 * zero-amount switch.
 */
#include "devices/CPwdMachineDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtGroupBox.h"
#include "devices/CNotePwdMachineTable.h"
#include "devices/CPwdMachineTypes.h"
#include "devices/CPwdNoteSelectDlg.h"
#include "devices/PwdPages.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString kNoDevice = QStringLiteral("不使用密码器");
const QString kPrompt = QStringLiteral("提示");
const QString kSelectionFailed = QStringLiteral("选择的票据保存失败!\n%1");
const QString kSettingsFailed = QStringLiteral("密码器设置保存失败，请检查程序目录是否可写。");
} // namespace

CPwdMachineDlg::CPwdMachineDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("密码器设置"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_machine = new CExtComboBox(this);
    m_machine->setObjectName(QStringLiteral("machine"));
    m_machine->setMinimumWidth(200);
    m_btnSelect = new CExtButton(QStringLiteral("票据选择"), this);
    m_btnSelect->setObjectName(QStringLiteral("selectBills"));
    top->addWidget(m_machine);
    top->addStretch(1);
    top->addWidget(m_btnSelect);
    layout->addLayout(top);

    auto* group = new CExtGroupBox(QString(), this);
    auto* area = new QVBoxLayout(group);
    m_jrPage = new CJrPwdPage(group);
    m_zsxPage = new CZsxPwdPage(group);
    m_qvPage = new CQvPwdPage(group);
    // The pages share one layout and all start hidden. A hidden widget takes no room in a layout,
    // so the page shown later fills the group.
    for (QWidget* page : {static_cast<QWidget*>(m_jrPage), static_cast<QWidget*>(m_zsxPage),
                          static_cast<QWidget*>(m_qvPage)}) {
        area->addWidget(page, 1);
        page->hide();
    }
    group->setMinimumSize(600, 340);
    layout->addWidget(group, 1);

    m_zeroAmount = new CExtCheckBox(QStringLiteral("金额为零时也可生成支付密码"), this);
    m_zeroAmount->setObjectName(QStringLiteral("zeroAmount"));
    layout->addWidget(m_zeroAmount);
    m_btnOK = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    // AddOkCancelRow returns just the OK button; the other is found by its object name and
    // therefore has to exist already.
    m_btnCancel = findChild<CExtButton*>(QStringLiteral("cancel"));
    m_btnOK->setDefault(true);

    // Created once and kept as long as the dialog, because OnOK reads the chosen and removed bills
    // from it after it has been hidden.
    m_noteSelect = new CPwdNoteSelectDlg(this);
    m_noteSelect->hide();

    connect(m_machine, &QComboBox::currentIndexChanged, this, &CPwdMachineDlg::OnSelChangeMachine);
    connect(m_btnSelect, &CExtButton::clicked, this, &CPwdMachineDlg::OnSelectBills);
    connect(m_btnOK, &CExtButton::clicked, this, &CPwdMachineDlg::OnOK);
}

CPwdMachineDlg::~CPwdMachineDlg() = default;

void CPwdMachineDlg::OnInitDialog()
{
    // DoModal runs this and the show event that follows runs it again; without the flag the second
    // run would reset the controls and reload the pages.
    if (m_initialised)
        return;
    m_initialised = true;
    // Clearing, filling and selecting would each emit currentIndexChanged and run
    // OnSelChangeMachine on a half-filled list. The blocker lasts until the method returns, so the
    // handler is called by hand at the end.
    const QSignalBlocker block(m_machine);
    m_machine->clear();
    m_machine->addItem(kNoDevice, 0);
    const CPwdMachineTypes types;
    QList<PwdMachineEntry> models;
    if (types.LoadMachineList(models) == 0) {
        for (const PwdMachineEntry& model : models)
            m_machine->addItem(model.text, model.number);
        m_zeroAmount->SetCheck(types.GetZeroAmountPwd() ? 1 : 0);
        // Item 0 is "no device" and the models follow from number 1, so model 2 sits at index 2. A
        // type without a model gives -1, which is not found and falls back to item 0.
        const int index = m_machine->findData(types.GetCurrMachine());
        m_machine->setCurrentIndex(index < 0 ? 0 : index);
    } else {
        m_machine->setCurrentIndex(0);
    }
    m_jrPage->OnInitDialog();
    m_zsxPage->OnInitDialog();
    m_qvPage->OnInitDialog();
    m_noteSelect->OnInitDialog();
    OnSelChangeMachine();
}

int CPwdMachineDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CPwdMachineDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    CExtDialog::showEvent(event);
}

void CPwdMachineDlg::OnSelChangeMachine()
{
    // Upper-cased because the settings file may spell the code "jr". "NO" matches none of the
    // pages, so all three are hidden.
    const QString type = CPwdMachineTypes().GetMachineType(m_machine->currentData().toInt()).toUpper();
    m_zeroAmount->setVisible(m_machine->currentText() != kNoDevice);
    m_jrPage->setVisible(type == kPwdTypeJr);
    m_zsxPage->setVisible(type == kPwdTypeZsx);
    m_qvPage->setVisible(type == kPwdTypeQv);
}

void CPwdMachineDlg::OnSelectBills() { m_noteSelect->ShowSelection(); }

void CPwdMachineDlg::OnOK()
{
    const CPwdMachineTypes types;
    const QString type = types.GetMachineType(m_machine->currentData().toInt());
    const QString upper = type.toUpper();
    // Stays 0 for "NO", which has no page to save.
    int saved = 0;
    if (upper == kPwdTypeJr)
        saved = m_jrPage->Save();
    else if (upper == kPwdTypeZsx)
        saved = m_zsxPage->Save();
    else if (upper == kPwdTypeQv)
        saved = m_qvPage->Save();
    // A page that refuses stops here, before the bill table and the device type are written, and
    // the dialog stays open for a correction.
    if (saved != 0)
        return;

    // If the bill window was never opened both lists are empty and the table is not touched.
    const QStringList failed =
        CNotePwdMachineTable().SaveSelection(m_noteSelect->RemovedBills(), m_noteSelect->ChosenBills());
    // Failed bills are reported but do not stop the rest: the device type is still stored and the
    // dialog closes.
    if (!failed.isEmpty())
        ShowMessage(kSelectionFailed.arg(failed.join(QStringLiteral("、"))), kPrompt, MB_OK | MB_ICONERROR, this);
    // The switch is written after the type has been stored; if the type fails, the switch keeps
    // its old value in the file.
    const bool stored = types.SetCurrType(type) == 0 && types.SetZeroAmountPwd(m_zeroAmount->GetCheck() ? 1 : 0);
    if (!stored)
        ShowMessage(kSettingsFailed, kPrompt, MB_OK | MB_ICONERROR, this);
    accept();
}
