#include "printing/CPicturePathDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtRadioButton.h"
#include "core/PrinterSettings.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "printing/PrinterSettingsFile.h"
#include "printing/PprFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSaveFile>
#include <QVBoxLayout>

CPicturePathDlg::CPicturePathDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("指定图片路径"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* radios = new QWidget(this);
    auto* radioLayout = new QVBoxLayout(radios);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    m_radioBuiltIn = new CExtRadioButton(QStringLiteral("选用内置图片"), radios);
    m_listPictures = new QListWidget(radios);
    m_radioNew = new CExtRadioButton(QStringLiteral("选用新的图片"), radios);
    m_editPath = new CExtEdit(radios);
    m_btnBrowse = new CExtButton(QStringLiteral("浏览..."), radios);
    radioLayout->addWidget(m_radioBuiltIn);
    radioLayout->addWidget(m_listPictures);
    radioLayout->addWidget(m_radioNew);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_editPath, 1);
    pathRow->addWidget(m_btnBrowse);
    radioLayout->addLayout(pathRow);
    outer->addWidget(radios);

    const OkCancelButtons closing = AddOkCancelRow(outer, this);
    m_btnOK = closing.ok;
    m_btnCancel = closing.cancel;

    connect(m_radioBuiltIn, &QPushButton::clicked, this, &CPicturePathDlg::OnChoice);
    connect(m_radioNew, &QPushButton::clicked, this, &CPicturePathDlg::OnChoice);
    connect(m_btnBrowse, &QPushButton::clicked, this, &CPicturePathDlg::OnBrowse);
    connect(m_btnOK, &QPushButton::clicked, this, &CPicturePathDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CPicturePathDlg::~CPicturePathDlg() = default;

QStringList CPicturePathDlg::BuiltInPictureNames()
{
    const QString ini = DefaultPrinterIniPath();
    QStringList names;
    const auto listed = [&names](const QString& name) {
        for (const QString& entry : names) {
            if (entry.startsWith(name, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    for (const QString& model : BuiltInPrinterModels()) {
        for (const QString& key : {kKeyVertBmp, kKeyHorzBmp}) {
            const QString name = Profile::GetString(ini, model, key, QString(), kMaxSettingChars);
            if (!name.isEmpty() && !listed(name))
                names << name;
        }
    }
    return names;
}

bool CPicturePathDlg::CopyNewPicture(const QString& sourcePath, const QString& pictureName)
{
    if (!IsPlainPictureName(pictureName))
        return false;
    const QString target = FeedPicturePath(pictureName);
    if (target.isEmpty() || QFileInfo::exists(target))
        return false;
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.flush() && file.commit();
}

int CPicturePathDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CPicturePathDlg::OnInitDialog()
{
    m_listPictures->clear();
    m_listPictures->addItems(BuiltInPictureNames());
    m_nChoice = kChoiceBuiltIn;
    m_radioBuiltIn->SetCheck(1);
    m_radioNew->SetCheck(0);
    OnChoice();
}

void CPicturePathDlg::OnChoice()
{
    m_nChoice = m_radioNew->GetCheck() ? kChoiceNew : kChoiceBuiltIn;
    const bool builtIn = m_nChoice == kChoiceBuiltIn;
    m_listPictures->setEnabled(builtIn);
    m_editPath->setEnabled(!builtIn);
    m_btnBrowse->setEnabled(!builtIn);
}

void CPicturePathDlg::OnBrowse()
{
    QFileDialog dlg(this, QStringLiteral("打开"), QString(), QStringLiteral("jpg jpeg文件(*.jpg)"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (RunModal(dlg) != IDOK || dlg.selectedFiles().isEmpty())
        return;
    const QString path = dlg.selectedFiles().first();
    m_editPath->setText(QDir::toNativeSeparators(path));
    m_strPictureName = QFileInfo(path).fileName();
}

void CPicturePathDlg::OnOK()
{
    OnChoice();
    if (m_nChoice == kChoiceBuiltIn) {
        if (const QListWidgetItem* item = m_listPictures->currentItem(); item && item->isSelected())
            m_strPictureName = item->text();
    } else {
        // A picture of that name already there is kept; the name is taken all the same.
        CopyNewPicture(m_editPath->text(), m_strPictureName);
    }
    accept();
}
