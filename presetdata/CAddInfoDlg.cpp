#include "presetdata/CAddInfoDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "platform/Messages.h"
#include "presetdata/CustomerDataLists.h"
#include "records/DialogRows.h"

#include <QLabel>
#include <QVBoxLayout>

bool IsTypedNameAcceptable(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && !trimmed.contains(QLatin1Char('.'));
}

CAddInfoDlg::CAddInfoDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("新增资料"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("输入资料名称:"), this));
    m_edit = new CExtEdit(this);
    m_edit->setObjectName(QStringLiteral("name"));
    m_edit->setMinimumWidth(240);
    layout->addWidget(m_edit);
    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    connect(m_edit, &QLineEdit::textChanged, this, &CAddInfoDlg::OnTextChanged);
    connect(m_ok, &QPushButton::clicked, this, &CAddInfoDlg::OnOK);
}

QString CAddInfoDlg::Name() const { return m_edit->text().trimmed(); }

void CAddInfoDlg::OnTextChanged(const QString& text) { m_ok->setEnabled(IsTypedNameAcceptable(text)); }

void CAddInfoDlg::OnOK()
{
    if (!IsTypedNameAcceptable(m_edit->text()))
        return;
    const QString name = Name();
    if (name == CustomerData::kReservedName) {
        ShowMessage(QStringLiteral("软件内部使用，请输入别的名称"), QString(), MB_OK, this);
        return;
    }
    if (!CustomerData::IsSafeListName(name)) {
        ShowMessage(CustomerData::UnsafeNameMessage(), QStringLiteral("新增资料"), MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    // A name that differs only in letter case would be the same file on
    // another system, so it counts as taken.
    if (CustomerData::FindWhole(CustomerData::ListNames(), name) >= 0) {
        ShowMessage(QStringLiteral("已有该资料，请重新输入！"), QStringLiteral("新增资料"), MB_OK | MB_ICONINFORMATION,
                    this);
        return;
    }
    done(IDOK);
}
