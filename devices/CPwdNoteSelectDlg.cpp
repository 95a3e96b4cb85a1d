/*
 * Edits the list of bill templates in a grid that serves as a working copy, with nothing written
 * to the database from here. OnInitDialog fills the grid from the table, and OnChooseBill and
 * OnDelete change its rows. OnClose copies the rows into the chosen list and hides the window.
 * Deleted names gather in a second list as they go, and the owner reads both lists later.
 */
#include "devices/CPwdNoteSelectDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtGroupBox.h"
#include "controls/CGridlet2000.h"
#include "controls/GridSetup.h"
#include "core/Paths.h"
#include "devices/CNotePwdMachineTable.h"
#include "platform/Messages.h"
#include "view/CPickTemplateDlg.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kSheet = 0;
constexpr int kNameCol = 1;
constexpr int kNameColWidth = 420;
constexpr int kReadOnly = 5;
constexpr int kExtensionChars = 4;  // ".che"
constexpr COLORREF kTitleColor = RGB(161, 210, 255);
constexpr COLORREF kStripeColor = RGB(240, 240, 230);
constexpr COLORREF kWhite = RGB(255, 255, 255);
const QString kAlreadyListed = QStringLiteral("已经添加,请重新选择!");

CExtButton* NewButton(const QString& text, QWidget* parent, const char* name)
{
    auto* button = new CExtButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}
} // namespace

CPwdNoteSelectDlg::CPwdNoteSelectDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("票据选择"));
    setWindowFlag(Qt::Window, true);
    auto* layout = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(QString(), this);
    auto* inner = new QVBoxLayout(group);
    auto* buttons = new QHBoxLayout;
    m_btnChoose = NewButton(QStringLiteral("选择票据"), group, "choose");
    m_btnDelete = NewButton(QStringLiteral("删除"), group, "delete");
    buttons->addWidget(m_btnChoose);
    buttons->addWidget(m_btnDelete);
    buttons->addStretch(1);
    inner->addLayout(buttons);
    m_grid = new CGridlet2000(group);
    m_grid->setObjectName(QStringLiteral("bills"));
    inner->addWidget(m_grid, 1);
    layout->addWidget(group, 1);
    auto* bottom = new QHBoxLayout;
    m_btnClose = NewButton(QStringLiteral("关闭"), this, "close");
    bottom->addStretch(1);
    bottom->addWidget(m_btnClose);
    layout->addLayout(bottom);
    resize(480, 400);

    connect(m_btnChoose, &CExtButton::clicked, this, &CPwdNoteSelectDlg::OnChooseBill);
    connect(m_btnDelete, &CExtButton::clicked, this, &CPwdNoteSelectDlg::OnDelete);
    connect(m_btnClose, &CExtButton::clicked, this, &CPwdNoteSelectDlg::OnClose);
}

void CPwdNoteSelectDlg::OnInitDialog()
{
    InitGridControl(m_grid);
    m_grid->SetRedraw(false);
    m_grid->SetSelectionMode(0, 1);
    m_grid->SetCols(2, kSheet);
    // Row 0 is the title row. Bills start at row 1, which the loops and range checks of the other
    // methods rely on.
    m_grid->SetRows(1, kSheet);
    m_grid->SetCellText(kNameCol, 0, kSheet, QStringLiteral("票据"));
    m_grid->SetColWidth(1, kNameColWidth, kNameCol, kSheet);
    m_grid->SetSheetFlag240(0, kSheet);
    ColorGridTitleRows(m_grid, kTitleColor);
    QStringList names;
    CNotePwdMachineTable().AppendUsedNotes(names);
    // Holds the last filled row; AppendGridRow moves it on to the new one, so the first name lands
    // in row 1 below the title.
    int row = 0;
    for (const QString& name : names) {
        AppendGridRow(m_grid, row);
        m_grid->SetCellText(kNameCol, row, kSheet, name);
        m_grid->SetCellInputMode(kNameCol, row, kSheet, kReadOnly);
    }
    StripeGridRows(m_grid, kStripeColor, kWhite);
    m_grid->SetRedraw(true);
}

void CPwdNoteSelectDlg::ShowSelection()
{
    m_removed.clear();
    show();
    // Puts both centres on the same point: for an owner 600 wide at x 100 the centre is 399, that
    // of a window 480 wide is 239, so its left edge goes to 160.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    raise();
    activateWindow();
}

QString CPwdNoteSelectDlg::BillNameOfPath(const QString& path)
{
    // With the account set in /data/set, the path /data/set/bills/A.che becomes bills/A.che, then
    // bills/A, then A. Exactly four characters are cut without being looked at, so the path must
    // end in an extension of that length. A path without a folder gives -1 from lastIndexOf, and
    // the name then starts at 0.
    QString relative = QDir(GetAccountSetPath()).relativeFilePath(path);
    relative.chop(kExtensionChars);
    return relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
}

int CPwdNoteSelectDlg::FindRow(const QString& name) const
{
    // The comparison is exact and case-sensitive, and the title row is left out so that its text
    // cannot count as a bill.
    for (int row = 1; row < m_grid->GetRows(kSheet); ++row)
        if (m_grid->GetCellText(kNameCol, row, kSheet) == name)
            return row;
    return -1;
}

void CPwdNoteSelectDlg::OnChooseBill()
{
    CPickTemplateDlg picker(this);
    if (RunModal(picker) != IDOK || picker.m_strPath.isEmpty())
        return;
    const QString name = BillNameOfPath(picker.m_strPath);
    if (FindRow(name) > 0) {
        ShowMessage(kAlreadyListed, QString(), MB_OK, this);
        return;
    }
    // The index of the last row. With the title row alone it is 0, and the new bill goes to row 1.
    int row = m_grid->GetRows(kSheet) - 1;
    AppendGridRow(m_grid, row);
    m_grid->SetCellText(kNameCol, row, kSheet, name);
    m_grid->SetCellInputMode(kNameCol, row, kSheet, kReadOnly);
    StripeGridRows(m_grid, kStripeColor, kWhite);
}

void CPwdNoteSelectDlg::OnDelete()
{
    const int row = m_grid->GetCurrentRow();
    // Guards the title row and a current row outside the grid, for instance when no bill is
    // listed.
    if (row <= 0 || row >= m_grid->GetRows(kSheet))
        return;
    // The name must be read before the row is deleted, as the next bill then moves up into this
    // index.
    const QString name = m_grid->GetCellText(kNameCol, row, kSheet).trimmed();
    m_grid->DeleteRows(row, 1, kSheet);
    // The stripes go by row position, so every row after the deleted one would otherwise keep the
    // wrong colour.
    StripeGridRows(m_grid, kStripeColor, kWhite);
    // A bill deleted, chosen again and deleted once more is remembered a single time.
    if (!m_removed.contains(name))
        m_removed << name;
}

void CPwdNoteSelectDlg::OnClose()
{
    // Rebuilt from the grid on each close, so closing the window twice does not double the names.
    m_chosen.clear();
    for (int row = 1; row < m_grid->GetRows(kSheet); ++row)
        m_chosen << m_grid->GetCellText(kNameCol, row, kSheet).trimmed();
    m_closed = true;
    hide();
}

// Qt sends Escape here, so leaving by the keyboard takes the list just as the button does and does
// not discard it.
void CPwdNoteSelectDlg::reject() { OnClose(); }
