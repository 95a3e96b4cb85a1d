/*
 * Hosts pages in tabs and closes once each page has accepted. The sheet keeps a plain pointer to
 * each ISheetPage, which must stay valid while it is open.
 */
#include "designer/CPartSheet.h"

#include "designer/SheetWidgets.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CPartSheet::CPartSheet(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    outer->addWidget(m_tabs);
    const SheetWidgets::ButtonRow buttons = SheetWidgets::MakeButtonRow(this);
    m_btnOK = buttons.ok;
    m_btnCancel = buttons.cancel;
    outer->addWidget(buttons.row);
    connect(m_btnOK, &QPushButton::clicked, this, &CPartSheet::OnOK);
}

CPartSheet::~CPartSheet() = default;

void CPartSheet::AddPage(QWidget* widget, ISheetPage* page, const QString& caption)
{
    m_tabs->addTab(widget, caption);
    m_pages.append({widget, page});
    m_tabs->setCurrentIndex(0);
}

void CPartSheet::OnOK()
{
    // Pages apply in the order they were added. A refusal brings that page to the front, but the
    // earlier ones have already applied.
    for (const auto& [widget, page] : m_pages) {
        if (!page->ApplyPage()) {
            m_tabs->setCurrentWidget(widget);
            return;
        }
    }
    accept();
}
