/*
 * Builds a small modal window around one path field, which can be typed in, filled through SetPath
 * or filled by the browse button. Browsing replaces the field's text when a file is picked and
 * leaves it alone on cancel. 确定 ends the dialog once the trimmed field holds something, and the
 * caller then reads the result through Path(). No file is opened, created or checked here.
 */
#include "presetdata/CSelectFileDlg.h"

#include "core/Paths.h"
#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kCustomerDataFolder = QStringLiteral("客户资料");
const QString kFilter = QStringLiteral("(*.gdl)");
const QString kExtension = QStringLiteral("gdl");
const QString kNoPath = QStringLiteral("请选择文件！");
} // namespace

CSelectFileDlg::CSelectFileDlg(QWidget* parent) : QDialog(parent), m_strTitle(QStringLiteral("选择文件"))
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("文件："), this));
    m_edit = new QLineEdit(this);
    m_edit->setMinimumWidth(320);
    row->addWidget(m_edit);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    row->addWidget(m_browse);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(m_browse, &QPushButton::clicked, this, &CSelectFileDlg::OnBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectFileDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString CSelectFileDlg::Path() const { return m_edit->text().trimmed(); }
void CSelectFileDlg::SetPath(const QString& path) { m_edit->setText(path); }

// m_strTitle is a public field that callers may change after construction, so the window title is
// taken from it here; setting it in the constructor would freeze the default 选择文件.
void CSelectFileDlg::showEvent(QShowEvent* event)
{
    setWindowTitle(m_strTitle);
    QDialog::showEvent(event);
}

void CSelectFileDlg::OnBrowse()
{
    const QString folder = GetAccountSetPath() + QLatin1Char('/') + kCustomerDataFolder;
    QFileDialog dialog(this, m_strTitle, folder, kFilter);
    // A name typed without an extension gains one: "abc" comes back as "abc.gdl".
    dialog.setDefaultSuffix(kExtension);
    // Save mode lets the user name a file that does not exist yet. Choosing an existing one raises
    // no overwrite question, since this step merely picks a path.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (RunModal(dialog) == IDOK && !dialog.selectedFiles().isEmpty())
        SetPath(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void CSelectFileDlg::OnOK()
{
    // Path() trims, so a field of blanks counts as empty and the dialog stays open after the
    // message.
    if (Path().isEmpty()) {
        ShowMessage(kNoPath, m_strTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    accept();
}
