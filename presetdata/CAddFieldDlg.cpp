/*
 * Asks for a column name and hands it back in m_strName. The caller sets the title, any preset
 * name and the grid before the dialog is shown, because the first show copies the texts into the
 * widgets. Typing controls the OK button, and OnOK compares the name with the grid's titles before
 * accepting. A cancelled dialog leaves m_strName as the caller set it.
 */
#include "presetdata/CAddFieldDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "presetdata/CustomerDataChoosers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kDuplicate = QStringLiteral("字段名重复，请重新输入字段名！");
const QString kDuplicateCaption = QStringLiteral("字段名重复");
} // namespace

CAddFieldDlg::CAddFieldDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("增加字段"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(new QLabel(QStringLiteral("输入列名:"), this));
    m_edit = new CExtEdit(this);
    layout->addWidget(m_edit);
    const OkCancelButtons closing = AddOkCancelRow(layout, this);
    m_ok = closing.ok;
    m_cancel = closing.cancel;
    m_ok->setEnabled(false);
    // textEdited is emitted for typing but not for setText, so filling in the preset name does not
    // enable the button.
    connect(m_edit, &QLineEdit::textEdited, this, &CAddFieldDlg::OnChangeName);
    connect(m_ok, &QPushButton::clicked, this, &CAddFieldDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CAddFieldDlg::~CAddFieldDlg() = default;

void CAddFieldDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    CExtDialog::showEvent(event);
}

void CAddFieldDlg::OnInitDialog()
{
    // A second show must not overwrite what the user has typed.
    if (m_initialised)
        return;
    m_initialised = true;
    setWindowTitle(m_strTitle);
    m_edit->setText(m_strName);
    // Even a preset name waits for typing.
    m_ok->setEnabled(false);
}

void CAddFieldDlg::OnChangeName()
{
    const QString name = m_edit->text().trimmed();
    m_ok->setEnabled(!name.isEmpty() && !name.contains(u'.'));
}

void CAddFieldDlg::OnOK()
{
    const QString name = m_edit->text().trimmed();
    // Without a grid there are no titles to compare with, and the name is accepted as typed.
    if (m_pGrid && FindTitledColumn(m_pGrid->Model(), name) >= 0) {
        ShowMessage(kDuplicate, kDuplicateCaption, MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    m_strName = name;
    accept();
}
