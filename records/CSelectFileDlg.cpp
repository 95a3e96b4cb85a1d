/*
 * Asks for one path in a line edit, which the user types into or fills from a nested file chooser.
 * The caption set by the caller also selects the mode: IsExport looks at how it begins, and the
 * answer decides whether the chooser takes new names and whether OnOK asks before replacing a
 * file. The caption therefore has to be in place before the dialog runs. Path() is what OnOK tests
 * and what the caller reads afterwards.
 */
#include "records/CSelectFileDlg.h"

#include "platform/Messages.h"
#include "view/CustomerDataLists.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("(*.gdl)");
const QString kExtension = QStringLiteral("gdl");
const QString kExportPrefix = QStringLiteral("导出");
const QString kReplace = QStringLiteral("文件%1已存在，要替换它吗？");
} // namespace

CSelectFileDlg::CSelectFileDlg(QWidget* parent) : QDialog(parent), m_strTitle(QStringLiteral("选择文件"))
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选择文件："), this));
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

// "导出到gdl文件" gives true; "从gdl文件导入" and the default "选择文件" give false. Rewording a caller's
// caption can thus change the mode.
bool CSelectFileDlg::IsExport() const { return m_strTitle.startsWith(kExportPrefix); }

void CSelectFileDlg::showEvent(QShowEvent* event)
{
    // The caption is applied here and not in the constructor, because callers change m_strTitle
    // after construction.
    setWindowTitle(m_strTitle);
    QDialog::showEvent(event);
}

void CSelectFileDlg::OnBrowse()
{
    QFileDialog dialog(this, m_strTitle, CustomerDataFolder(), kFilter);
    // A name entered in the chooser without a suffix gets ".gdl"; a path typed straight into the
    // line edit is taken as it stands.
    dialog.setDefaultSuffix(kExtension);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // An export may name a new file; an import only an existing one. The
    // question before replacing a file comes on 确定.
    dialog.setFileMode(IsExport() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (RunModal(dialog) == IDOK && !dialog.selectedFiles().isEmpty())
        SetPath(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void CSelectFileDlg::OnOK()
{
    // An empty path or a folder is accepted without a question, so callers must be ready for both.
    // An answer other than yes leaves the dialog open with the path still in the edit.
    const QString path = Path();
    if (IsExport() && !path.isEmpty() && QFileInfo(path).isFile() &&
        ShowMessage(kReplace.arg(path), m_strTitle, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    accept();
}
