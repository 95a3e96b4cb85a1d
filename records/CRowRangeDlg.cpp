/*
 * Asks for a first and last row and hands them back only when both are valid. DoModal copies the
 * stored rows into the edits, OnOK reads them back through ReadRowEdit and checks their order, and
 * only then are the stored rows replaced and the dialog closed. ReadRowEdit and SelectAllOnFocus
 * are static and need no dialog object, so other windows can use them on their own edits.
 */
#include "records/CRowRangeDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>


namespace {

// Selects an edit's whole text whenever it gets the focus (also by mouse).
class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // Selection waits for the event loop, because a mouse press that brings the focus
            // would otherwise place the cursor afterwards and clear it. With the edit as context,
            // the call is dropped if the edit is destroyed first.
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool CRowRangeDlg::ReadRowEdit(CExtEdit& edit, int minimum, int maximum, int* value, QWidget* parent)
{
    bool ok = false;
    // Empty text, "3.5" and numbers too big for an int all fail here and get the first message.
    // Both limits are allowed: with 0 to 65536, 65536 passes and 65537 is refused.
    const int v = edit.text().trimmed().toInt(&ok);
    QString refusal;
    if (!ok)
        refusal = QStringLiteral("请输入一个整数。");
    else if (v < minimum || v > maximum)
        refusal = QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(minimum).arg(maximum);
    if (refusal.isEmpty()) {
        *value = v;
        return true;
    }
    ShowMessage(refusal, QString(), MB_ICONWARNING, parent);
    edit.setFocus();
    edit.selectAll();
    return false;
}

// The edit owns its filter, so the two are destroyed together.
void CRowRangeDlg::SelectAllOnFocus(CExtEdit& edit) { edit.installEventFilter(new SelectAllFilter(&edit)); }

CRowRangeDlg::CRowRangeDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("选择起始和结束行"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(this);
    auto* fields = new QGridLayout(group);
    m_firstEdit = new CExtEdit(group);
    m_firstEdit->setObjectName(QStringLiteral("firstRow"));
    m_lastEdit = new CExtEdit(group);
    m_lastEdit->setObjectName(QStringLiteral("lastRow"));
    fields->addWidget(new QLabel(QStringLiteral("开始行:"), group), 0, 0);
    fields->addWidget(m_firstEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("结束行:"), group), 1, 0);
    fields->addWidget(m_lastEdit, 1, 1);
    layout->addWidget(group);
    SelectAllOnFocus(*m_firstEdit);
    SelectAllOnFocus(*m_lastEdit);

    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CRowRangeDlg::OnOK);
}

void CRowRangeDlg::SetAllowedRows(int minimum, int maximum)
{
    // The source's rows, also past the edit's usual bound (a large workbook).
    m_minimum = minimum;
    // The limits apply when OnOK reads the edits; rows already set are not adjusted to them.
    m_maximum = maximum;
}

int CRowRangeDlg::DoModal()
{
    // Refilled on each run, so text left from a cancelled run does not come back.
    m_firstEdit->setText(QString::number(m_first));
    m_lastEdit->setText(QString::number(m_last));
    return RunModal(*this);
}

void CRowRangeDlg::showEvent(QShowEvent* event)
{
    CExtDialog::showEvent(event);
    m_firstEdit->setFocus();
}

void CRowRangeDlg::OnOK()
{
    int first = 0;
    int last = 0;
    // The second edit is read only if the first is valid, so one click shows one message at most.
    if (!ReadRowEdit(*m_firstEdit, m_minimum, m_maximum, &first, this)
        || !ReadRowEdit(*m_lastEdit, m_minimum, m_maximum, &last, this))
        return;
    // Equal rows are fine and select a single row: 5 to 5 passes, 7 to 3 is refused.
    if (first > last) {
        ShowMessage(QStringLiteral("开始行不能大于结束行。"), QString(), MB_ICONWARNING, this);
        m_firstEdit->setFocus();
        m_firstEdit->selectAll();
        return;
    }
    // Stored only after all checks, so a refused or cancelled dialog keeps the earlier rows.
    m_first = first;
    m_last = last;
    done(IDOK);
}
