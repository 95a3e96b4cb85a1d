/*
 * Fills two combos and a grid preview from the customer-data lists and hands the chosen list and
 * column names back as strings. The first show fills the list combo and replays the incoming
 * binding through the same handlers that a user's choice runs. Choosing a list opens its file in
 * the preview, and row 0 of that grid then supplies the column combo, so a list has to be loaded
 * before a column can be picked. The out fields are set in OnOK alone.
 */
#include "presetdata/CCustomerDataDlg.h"

#include "controls/CGridlet2000.h"
#include "controls/CHoverButton.h"
#include "controls/grid/GridCellNames.h"
#include "controls/grid/GridView.h"
#include "designer/CDataSourcePage.h"
#include "platform/Messages.h"
#include "presetdata/CustomerDataChoosers.h"
#include "view/CustomerDataLists.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kSheet = 0;
constexpr int kLocaleChinese = 2052;
constexpr int kButtonIconSize = 32;
} // namespace

// QComboBox::activated fires on a user's choice, not when code sets the index. Filling the combos
// therefore runs no handler, and OnInitDialog has to call the handlers itself after it has
// selected an entry.
CCustomerDataDlg::CCustomerDataDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择关联的客户资料"));
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QGridLayout;
    m_documents = new QComboBox(this);
    m_columns = new QComboBox(this);
    choices->addWidget(new QLabel(QStringLiteral("客户资料:"), this), 0, 0);
    choices->addWidget(m_documents, 0, 1);
    choices->addWidget(new QLabel(QStringLiteral("字段列表："), this), 1, 0);
    choices->addWidget(m_columns, 1, 1);
    layout->addLayout(choices);
    m_preview = new CGridlet2000(this);
    m_preview->setMinimumSize(420, 220);
    layout->addWidget(m_preview, 1);
    auto* buttons = new QHBoxLayout;
    m_ok = new CHoverButton(QStringLiteral("确定"), this);
    m_cancel = new CHoverButton(QStringLiteral("取消"), this);
    m_ok->SetFlat(false);
    m_cancel->SetFlat(false);
    const QIcon okIcon = style()->standardIcon(QStyle::SP_DialogOkButton);
    const QIcon cancelIcon = style()->standardIcon(QStyle::SP_DialogCancelButton);
    m_ok->SetIcon(okIcon, okIcon, kButtonIconSize, kButtonIconSize);
    m_cancel->SetIcon(cancelIcon, cancelIcon, kButtonIconSize, kButtonIconSize);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_documents, &QComboBox::activated, this, &CCustomerDataDlg::OnSelchangeDocument);
    connect(m_columns, &QComboBox::activated, this, &CCustomerDataDlg::OnSelchangeColumn);
    connect(m_preview, &CGridlet2000::HeadingClick, this, [this](int col, int, int) { OnPreviewHeading(col); });
    connect(m_ok, &QPushButton::clicked, this, &CCustomerDataDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CCustomerDataDlg::~CCustomerDataDlg() = default;

// Built from the out fields, so it reflects the combos only after OnOK; "客户" and "名称" give
// "客户|名称".
QString CCustomerDataDlg::Binding() const { return m_strDocument + kCustomerDataSeparator + m_strColumn; }

void CCustomerDataDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CCustomerDataDlg::OnInitDialog()
{
    // showEvent arrives at every show; without this guard a second show would refill the combos
    // and drop the user's choice.
    if (m_initialised)
        return;
    m_initialised = true;
    m_preview->SetLocaleId(kLocaleChinese);
    m_preview->SetRows(1, kSheet);
    m_preview->SetCols(1, kSheet);
    m_preview->SetSheetFlag232(0, kSheet);
    m_preview->SetFlagProp2(false);
    m_preview->SetIntProp4(0);
    m_preview->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_documents->clear();
    m_documents->addItems(CustomerDataListNames());
    // Filling an empty combo makes its first entry current. -1 undoes that, so no list looks
    // chosen while the preview is still empty.
    m_documents->setCurrentIndex(-1);
    if (m_strBinding.isEmpty())
        return;
    const std::optional<CustomerDataLink> link = SplitCustomerDataLink(m_strBinding);
    // A binding that does not split is taken whole as the list name: the list is opened and the
    // column stays unchosen.
    const QString document = link ? link->document : m_strBinding;
    if (!SelectWholeEntry(*m_documents, document))
        return;
    OnSelchangeDocument();
    if (link && SelectWholeEntry(*m_columns, link->column))
        OnSelchangeColumn();
}

void CCustomerDataDlg::LoadDocument(const QString& name)
{
    // Cleared before the file is opened, so a list that cannot be opened does not leave the
    // previous list's columns on offer.
    m_columns->clear();
    const QString path = CustomerDataPath(name);
    if (path.isEmpty() || !m_preview->OpenFile(path, QString()))
        return;
    const GridModel& grid = m_preview->Model();
    // Column 0 is left out: a grid of 4 columns gives three entries, for columns 1 to 3. An
    // untitled column is listed by its letters so that it still has an entry.
    for (int c = 1; c < grid.Cols(kSheet); ++c) {
        const QString title = grid.CellText(c, 0, kSheet);
        m_columns->addItem(title.isEmpty() ? Grid::ColumnLetters(c) : title);
    }
    m_columns->setCurrentIndex(-1);
}

void CCustomerDataDlg::OnSelchangeDocument() { LoadDocument(m_documents->currentText()); }

void CCustomerDataDlg::OnSelchangeColumn()
{
    const int col = FindTitledColumn(m_preview->Model(), m_columns->currentText());
    if (col < 0)
        return;
    // The range includes the title row and ends at the last row; with 5 rows it runs from 0 to 4.
    m_preview->SelectRange(col, 0, col, m_preview->GetRows(kSheet) - 1);
}

void CCustomerDataDlg::OnPreviewHeading(int col)
{
    if (col == 0)
        return;
    SelectWholeEntry(*m_columns, m_preview->GetCellText(col, 0, kSheet));
}

void CCustomerDataDlg::OnOK()
{
    m_strDocument = m_documents->currentText();
    m_strColumn = m_columns->currentText();
    accept();
}

void RegisterCustomerDataChooser()
{
    CDataSourcePage::SetDefaultChooser([](const QString& proposal, QString* document, QString* field) {
        CCustomerDataDlg dialog(QApplication::activeWindow());
        dialog.m_strBinding = proposal;
        // The caller's strings are written after IDOK only; on cancel they keep what they held.
        if (RunModal(dialog) != IDOK)
            return false;
        *document = dialog.m_strDocument;
        *field = dialog.m_strColumn;
        return true;
    });
}
