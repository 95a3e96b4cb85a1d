/*
 * Keeps the pages both as tabs in m_pTabs and in m_pages, in the same order, so one index serves
 * for both. A change of tab marks the page it shows as activated, and ApplyPages, which OK and
 * Apply share, calls OnApply just on pages so marked. OK sets m_bConfirmed before it accepts, and
 * RunPropertySheet asks for that flag as well as IDOK.
 */
#include "designer/CPropertySheet.h"

#include "controls/CExtButton.h"
#include "designer/CPropertyPage.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, int firstPage)
    : CExtDialog(parent), m_nFirstPage(firstPage)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("CPropertySheet"));
    m_pTabs = new QTabWidget(this);
    m_btnOk = new CExtButton(QStringLiteral("确定"), this);
    m_btnCancel = new CExtButton(QStringLiteral("取消"), this);
    m_btnApply = new CExtButton(QStringLiteral("应用(&A)"), this);
    m_btnApply->hide();
    m_btnOk->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs, 1);
    layout->addLayout(buttons);

    connect(m_btnOk, &QPushButton::clicked, this, &CPropertySheet::OnOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnApply, &QPushButton::clicked, this, &CPropertySheet::ApplyPages);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnCurrentChanged);
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page)
{
    m_pages.append(page);
    m_pTabs->addTab(page, page->Caption());
    // Tested after the append, because SetActivePage ignores an index beyond m_pages: with
    // m_nFirstPage 2, the third call finds 3 - 1 == 2 and switches to the page just added.
    if (m_pages.size() - 1 == m_nFirstPage)
        SetActivePage(m_nFirstPage);
    // The first page added becomes current without a change signal.
    OnCurrentChanged(m_pTabs->currentIndex());
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // A tab widget without tabs reports -1 as its current index; that gives nullptr here, and
    // OnCurrentChanged then does nothing.
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

void CPropertySheet::SetActivePage(int index)
{
    if (index >= 0 && index < m_pages.size())
        m_pTabs->setCurrentIndex(index);
}

int CPropertySheet::GetActiveIndex() const { return m_pTabs->currentIndex(); }

void CPropertySheet::ShowApplyButton(bool show) { m_btnApply->setVisible(show); }

void CPropertySheet::OnCurrentChanged(int index)
{
    if (CPropertyPage* page = GetPage(index))
        page->SetActivated();
}

bool CPropertySheet::ApplyPages()
{
    // Pages ahead of a failing one have already run OnApply when the loop stops, and the next OK
    // or Apply runs them again, so a page's OnApply must bear being repeated.
    for (int i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        if (!page->WasActivated())
            continue;
        if (!page->OnApply()) {
            SetActivePage(i);
            return false;
        }
    }
    return true;
}

void CPropertySheet::OnOk()
{
    if (!ApplyPages())
        return;
    m_bConfirmed = true;
    accept();
}

bool RunPropertySheet(CPropertySheet& sheet)
{
    return RunModal(sheet) == IDOK && sheet.IsConfirmed();
}
