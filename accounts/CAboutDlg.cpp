#include "accounts/CAboutDlg.h"

#include "controls/CExtButton.h"
#include "controls/Palette.h"
#include "core/Paths.h"
#include "platform/Profile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
const QString kAboutSection = QStringLiteral("StandardAboutDlg");
const QString kCaptionKey = QStringLiteral("WindowCaption");
const QString kRevisionSection = QStringLiteral("UPDATEVALUE");
const QString kRevisionKey = QStringLiteral("REVISION");
// The name the partner's prefix replaces.
const QString kMakerPrefix = QStringLiteral("Hollen");

const QString kResourceCaption = QStringLiteral("Quillam普及版");
const QString kVersionLabel = QStringLiteral("内部版本号：");
const QString kRightsLine = QStringLiteral("版权所有：HollenTarsel软件有限公司");
const QString kWarning = QStringLiteral(
    "警告：本计算机程序受著作权法和国际条约保护。\n"
    "未经授权擅自复制或传播本程序的部分或全部，\n"
    "可能受到严厉的民事及刑事制裁，\n"
    "并将在法律许可的范围内受到最大可能的起诉。");
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : CExtDialog(parent)
{
    setWindowTitle(kResourceCaption);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* body = new QHBoxLayout;
    outer->addLayout(body);

    m_bitmap = Palette::LoadSkin(kPictureFile);
    m_pPicture = new QLabel(this);
    if (!m_bitmap.isNull())
        m_pPicture->setPixmap(QPixmap::fromImage(m_bitmap));
    body->addWidget(m_pPicture, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    body->addLayout(texts);
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(kVersionLabel, this));
    m_pVersion = new QLabel(QStringLiteral("版本号"), this);
    versionRow->addWidget(m_pVersion, 1);
    texts->addLayout(versionRow);
    texts->addWidget(new QLabel(kRightsLine, this));
    texts->addWidget(new QLabel(kWarning, this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new CExtButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    outer->addLayout(buttons);

    setWindowTitle(MakeCaption(m_oemInfo));
    m_pVersion->setText(MakeVersionText());
}

CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::MakeCaption(const COemInfo& oemInfo)
{
    const QString settings = GetAppFolder() + '/' + kSettingsFile;
    const QString caption = Profile::GetString(settings, kAboutSection, kCaptionKey, QString(), kMaxValueChars);
    if (!caption.isEmpty())
        return caption;
    QString text = kDefaultCaption + kProgramVersion;
    if (oemInfo.IsFound())
        text.replace(kMakerPrefix, oemInfo.CoPreFixName);
    return text;
}

QString CAboutDlg::MakeVersionText()
{
    const QString file = GetAppFolder() + '/' + kRevisionFile;
    if (!FileExists(file))
        return kProgramVersion;
    return Profile::GetString(file, kRevisionSection, kRevisionKey, QString(), kMaxValueChars);
}

QString CAboutDlg::VersionText() const { return m_pVersion->text(); }
