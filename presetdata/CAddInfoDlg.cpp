/*
 * Asks for the name of a new customer-data list and stores it in m_strName. Each change of the
 * text decides whether OK is enabled, and OnOK then tests the name against the reserved one, the
 * allowed characters and the existing lists, in that order. A refused name shows a message and
 * leaves the dialog open with the text in place, so m_strName is set only on acceptance.
 */
#include "presetdata/CAddInfoDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "platform/Messages.h"
#include "presetdata/CustomerDataChoosers.h"
#include "view/CustomerDataLists.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("新增资料");
const QString kReservedName = QStringLiteral("收款人");
const QString kReserved = QStringLiteral("软件内部使用，请输入别的名称");
const QString kExists = QStringLiteral("已有该资料，请重新输入！");
const QString kUnsafe = QStringLiteral("资料名称只能由文字、数字、空格和 _ - ( ) （ ） 组成，请重新输入！");
} // namespace

CAddInfoDlg::CAddInfoDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(new QLabel(QStringLiteral("输入资料名称:"), this));
    m_edit = new CExtEdit(this);
    layout->addWidget(m_edit);
    const OkCancelButtons closing = AddOkCancelRow(layout, this);
    m_ok = closing.ok;
    m_cancel = closing.cancel;
    m_ok->setEnabled(false);
    // textChanged is also emitted for setText, so text put in by code updates the button too.
    connect(m_edit, &QLineEdit::textChanged, this, &CAddInfoDlg::OnChangeName);
    connect(m_ok, &QPushButton::clicked, this, &CAddInfoDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CAddInfoDlg::~CAddInfoDlg() = default;

void CAddInfoDlg::OnChangeName()
{
    const QString name = m_edit->text().trimmed();
    m_ok->setEnabled(!name.isEmpty() && !name.contains(u'.'));
}

void CAddInfoDlg::OnOK()
{
    const QString name = m_edit->text().trimmed();
    if (name == kReservedName) {
        ShowMessage(kReserved, QString(), MB_OK, this);
        return;
    }
    // The name becomes a file name and a key of varnel.dat.
    if (!IsSafeListName(name)) {
        ShowMessage(kUnsafe, kCaption, MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    // The names are fetched at each click, and case is ignored: with a list "Abc" present, "abc"
    // is refused.
    for (const QString& existing : CustomerDataListNames()) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            ShowMessage(kExists, kCaption, MB_OK | MB_ICONINFORMATION, this);
            return;
        }
    }
    m_strName = name;
    accept();
}
