/*
 * Shows three sample pictures of how paper can sit in the printer's feed, each beside its
 * explanation. The constructor builds the layout with empty pictures, and DoModal loads the image
 * files before it runs the dialog.
 */
#include "printing/CFeedDemoDlg.h"

#include "controls/CExtButton.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "printing/CPictureStatic.h"
#include "printing/PrinterSettingsFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Below the feed pictures' folder, so one folder holds every printer picture.
const QString kReferenceFolder = QStringLiteral("Reference");
// All three pictures get this same fixed size, so the texts beside them line up.
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 120;

// Without word wrap a long explanation would stay on one line and force the dialog to that width.
QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

CFeedDemoDlg::CFeedDemoDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("打印机进纸方式示范"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* grid = new QGridLayout;
    m_picCentred = new CPictureStatic(this);
    m_picLeft = new CPictureStatic(this);
    m_picRight = new CPictureStatic(this);
    // Each picture is paired with its text here, and the order of the pairs is the order of the
    // grid rows.
    const std::pair<CPictureStatic*, QString> rows[] = {
        {m_picCentred, QStringLiteral("居中进纸情况。打印机有左右进纸挡板，将票据正好卡在中间。")},
        {m_picLeft, QStringLiteral("居左进纸情况。纸张紧靠左挡板。注意，右挡板的位置在套打所有票据及测试打印头误差时保持在相同位置。")},
        {m_picRight, QStringLiteral("居右进纸情况。纸张紧靠右挡板。注意，右挡板的位置在套打所有票据及测试打印头误差时保持在相同位置。")},
    };
    int row = 0;
    for (const auto& [picture, text] : rows) {
        picture->setFixedSize(kPictureWidth, kPictureHeight);
        grid->addWidget(picture, row, 0);
        grid->addWidget(WrappedLabel(text, this), row, 1);
        ++row;
    }
    outer->addLayout(grid);
    outer->addWidget(new QLabel(QStringLiteral("(点击小图可放大看)"), this));
    outer->addWidget(WrappedLabel(
        QStringLiteral("说明：居左进纸，居右进纸只是相对而言，使用A4纸在以上三种情况下分别套打一张票据，就可以看到设置的效果"
                       "（套打的位置不同）。用户可以根据套打内容的位置和进纸位置进行相应的设定。"),
        this));
    m_btnBack = new CExtButton(QStringLiteral("返回"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnBack);
    outer->addLayout(buttons);
    // The button only closes the dialog; there is no choice to accept.
    connect(m_btnBack, &QPushButton::clicked, this, &QDialog::reject);
}

CFeedDemoDlg::~CFeedDemoDlg() = default;

// The box code is the file name, so a code of 2 gives "2.jpg" in the reference folder.
QString CFeedDemoDlg::ReferencePicturePath(int box)
{
    return JoinPath({SystemFolder(), kFeedPictureFolder, kReferenceFolder, QStringLiteral("%1.jpg").arg(box)});
}

void CFeedDemoDlg::OnInitDialog()
{
    // The box constants must match the texts set in the constructor, or a picture would stand
    // beside the wrong explanation.
    m_picCentred->SetPicture(ReferencePicturePath(kBoxCentred));
    m_picLeft->SetPicture(ReferencePicturePath(kBoxLeft));
    m_picRight->SetPicture(ReferencePicturePath(kBoxRight));
}

int CFeedDemoDlg::DoModal()
{
    // The pictures are set before the modal loop starts, since RunModal returns only when the
    // dialog closes.
    OnInitDialog();
    return RunModal(*this);
}
