#include "accounts/CNewAccountSetDlg.h"

#include "accounts/AccountSetCreation.h"
#include "accounts/CProvinceDlg.h"
#include "controls/CExtButton.h"
#include "controls/CExtGroupBox.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString kErrorCaption = QStringLiteral("错误");

// The wait cursor and disabled buttons while the set is being made.
class BusyScope {
public:
    BusyScope(CExtButton* ok, CExtButton* cancel) : m_ok(ok), m_cancel(cancel)
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_ok->setEnabled(false);
        m_cancel->setEnabled(false);
    }
    ~BusyScope()
    {
        m_ok->setEnabled(true);
        m_cancel->setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CExtButton* m_ok;
    CExtButton* m_cancel;
};
} // namespace

CNewAccountSetDlg::CNewAccountSetDlg(QWidget* parent) : CExtDialog(parent), m_edits(this)
{
    setWindowTitle(QStringLiteral("新建账套"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edits.Frame());
    auto* buttons = new QHBoxLayout;
    m_btnOK = new CExtButton(QStringLiteral("确定"), this);
    m_btnOK->setDefault(true);
    m_btnCancel = new CExtButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
    connect(m_btnOK, &CExtButton::clicked, this, &CNewAccountSetDlg::OnOK);
    connect(m_btnCancel, &CExtButton::clicked, this, &CNewAccountSetDlg::reject);
}

CNewAccountSetDlg::~CNewAccountSetDlg() = default;

void CNewAccountSetDlg::OnOK()
{
    m_fields = m_edits.Fields();
    const QString refusal = NewAccountSetRefusal(m_fields.Name);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, QString(), MB_OK, this);
        return;
    }
    // Without its description the set would be listed without a name.
    if (!m_info.WriteInfo(m_fields)) {
        ShowMessage(kAccountSetSaveFailed, kErrorCaption, MB_OK | MB_ICONWARNING, this);
        return;
    }
    QString error;
    bool created = false;
    {
        BusyScope busy(m_btnOK, m_btnCancel);
        created = CreateSet(&error);
    }
    if (!created) {
        ShowMessage(error, kErrorCaption, MB_OK | MB_ICONWARNING, this);
        return;
    }
    done(QDialog::Accepted);
}

bool CNewAccountSetDlg::CreateSet(QString* error)
{
    const QString folder = CAccountSetInfo::GetAccountSetFolder(m_fields.Name);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        *error = QStringLiteral("账套文件夹“%1”无法建立。").arg(folder);
        return false;
    }
    // Whatever the picker returns, the set is completed.
    CProvinceDlg provinces(this);
    provinces.m_strTargetFolder = folder;
    RunModal(provinces);
    return CompleteAccountSet(m_fields.Name, error);
}
