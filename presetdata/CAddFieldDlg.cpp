#include "presetdata/CAddFieldDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "presetdata/CAddInfoDlg.h"
#include "presetdata/PresetGrid.h"
#include "records/DialogRows.h"

#include <QLabel>
#include <QVBoxLayout>

CAddFieldDlg::CAddFieldDlg(QWidget* parent) : CExtDialog(parent), m_strCaption(QStringLiteral("增加字段"))
{
    setWindowTitle(m_strCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("输入列名:"), this));
    m_edit = new CExtEdit(this);
    m_edit->setObjectName(QStringLiteral("name"));
    m_edit->setMinimumWidth(240);
    layout->addWidget(m_edit);
    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_ok->setEnabled(IsTypedNameAcceptable(text)); });
    connect(m_ok, &QPushButton::clicked, this, &CAddFieldDlg::OnOK);
}

void CAddFieldDlg::SetName(const QString& name) { m_edit->setText(name); }
QString CAddFieldDlg::Name() const { return m_edit->text().trimmed(); }

void CAddFieldDlg::showEvent(QShowEvent* event)
{
    setWindowTitle(m_strCaption);
    CExtDialog::showEvent(event);
}

void CAddFieldDlg::OnOK()
{
    if (!IsTypedNameAcceptable(m_edit->text()))
        return;
    const QString name = Name();
    if (thePresetGrid) {
        for (int col = 1; col < thePresetGrid->GetCols(0); ++col) {
            if (thePresetGrid->GetCellText(col, 0, 0).compare(name, Qt::CaseInsensitive) == 0) {
                ShowMessage(QStringLiteral("字段名重复，请重新输入字段名！"), QStringLiteral("字段名重复"),
                            MB_OK | MB_ICONINFORMATION, this);
                return;
            }
        }
    }
    done(IDOK);
}
