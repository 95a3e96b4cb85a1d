#include "view/CShortBarDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CHoverButton.h"
#include "platform/Messages.h"
#include "view/CPickTemplateDlg.h"
#include "view/ShortBarImages.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidths[] = {60, 300, 150, 0};  // the path column is hidden
constexpr int kTotalColumns = 4;
constexpr COLORREF kWhite = RGB(255, 255, 255);

CHoverButton* MakeRowButton(QStyle::StandardPixmap pixmap, const QString& tooltip, QWidget* parent)
{
    auto* button = new CHoverButton(parent);
    button->SetIcon(QApplication::style()->standardIcon(pixmap), QIcon(), kShortBarImageSize, kShortBarImageSize);
    button->SetInactiveBgColor(kWhite, false);
    button->SetActiveBgColor(kWhite, false);
    button->SetTooltipText(tooltip);
    return button;
}

} // namespace

CShortBarDlg::CShortBarDlg(QWidget* parent)
    : CExtDialog(parent),
      m_editBillName(new CExtEdit(this)),
      m_editShortName(new CExtEdit(this)),
      m_cboIcon(new QComboBox(this)),
      m_list(new QTableWidget(this)),
      m_btnChoose(new CExtButton(QStringLiteral("选择"), this)),
      m_btnAdd(MakeRowButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"), this)),
      m_btnDelete(MakeRowButton(QStyle::SP_TrashIcon, QStringLiteral("删除"), this)),
      m_btnModify(MakeRowButton(QStyle::SP_DialogSaveButton, QStringLiteral("修改"), this)),
      m_btnMoveUp(MakeRowButton(QStyle::SP_ArrowUp, QStringLiteral("前移"), this)),
      m_btnMoveDown(MakeRowButton(QStyle::SP_ArrowDown, QStringLiteral("后移"), this)),
      m_btnOK(new CExtButton(QStringLiteral("确定"), this)),
      m_btnCancel(new CExtButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("自定义票据快速选择栏"));
    resize(398, 319);  // 265 x 196 dialog units of the 9-point font

    m_editBillName->setReadOnly(true);
    m_editShortName->setToolTip(QStringLiteral("在快捷选择栏上显示的名称"));
    m_cboIcon->setIconSize(QSize(kShortBarImageSize, kShortBarImageSize));
    for (int icon = 0; icon < CShortBarDlgModel::kIconItems; ++icon)
        m_cboIcon->addItem(ShortBarImage(CShortBarDlgModel::ImageOfIcon(icon)), QString());

    m_list->setColumnCount(kTotalColumns);
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("位置"), QStringLiteral("票据名称"), QStringLiteral("简称"), QStringLiteral("路径")});
    for (int column = 0; column < kTotalColumns; ++column)
        m_list->setColumnWidth(column, kColumnWidths[column]);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_list->setColumnHidden(kColPath, true);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(kShortBarImageSize + 2);
    m_list->setShowGrid(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setIconSize(QSize(kShortBarImageSize, kShortBarImageSize));

    auto* outer = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("票据"), this), 0, 0);
    fields->addWidget(m_editBillName, 0, 1);
    fields->addWidget(m_btnChoose, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("图标"), this), 1, 0);
    fields->addWidget(m_cboIcon, 1, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("简称"), this), 2, 0);
    fields->addWidget(m_editShortName, 2, 1);
    outer->addLayout(fields);
    auto* rowButtons = new QHBoxLayout;
    for (CHoverButton* button : {m_btnAdd, m_btnDelete, m_btnModify, m_btnMoveUp, m_btnMoveDown})
        rowButtons->addWidget(button);
    rowButtons->addStretch();
    outer->addLayout(rowButtons);
    outer->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);
    m_btnOK->setDefault(true);

    connect(m_btnChoose, &CExtButton::clicked, this, &CShortBarDlg::OnChoose);
    connect(m_btnAdd, &CHoverButton::clicked, this, &CShortBarDlg::OnAdd);
    connect(m_btnDelete, &CHoverButton::clicked, this, &CShortBarDlg::OnDelete);
    connect(m_btnModify, &CHoverButton::clicked, this, &CShortBarDlg::OnModify);
    connect(m_btnMoveUp, &CHoverButton::clicked, this, &CShortBarDlg::OnMoveUp);
    connect(m_btnMoveDown, &CHoverButton::clicked, this, &CShortBarDlg::OnMoveDown);
    connect(m_btnOK, &CExtButton::clicked, this, &CShortBarDlg::OnOK);
    connect(m_btnCancel, &CExtButton::clicked, this, [this] { done(IDCANCEL); });
    connect(m_list, &QTableWidget::currentCellChanged, this, &CShortBarDlg::OnCurrentRowChanged);
    connect(m_editShortName, &CExtEdit::textEdited, this, [this](const QString& text) { m_model.m_strShortName = text; });
    connect(m_cboIcon, &QComboBox::activated, this, [this](int index) { m_model.m_nIcon = index; });

    m_model.Load();
    ShowModel();
}

CShortBarDlg::~CShortBarDlg() = default;

void CShortBarDlg::ShowModel()
{
    const QSignalBlocker blockList(m_list);
    m_list->clearContents();
    const auto& rows = m_model.Rows();
    m_list->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QString texts[kTotalColumns] = {CShortBarDlgModel::PositionText(r), rows[r].strDescription,
                                              rows[r].strShortName, rows[r].strFile};
        for (int column = 0; column < kTotalColumns; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment(Qt::AlignCenter);
            m_list->setItem(r, column, item);
        }
        m_list->item(r, kColPosition)->setIcon(ShortBarImage(rows[r].nImage));
    }
    if (m_model.m_nSel >= 0 && m_model.m_nSel < m_model.RowCount())
        m_list->setCurrentCell(m_model.m_nSel, kColPosition);
    else
        m_list->setCurrentCell(-1, -1);

    m_editBillName->setText(m_model.m_strBillName);
    m_editShortName->setText(m_model.m_strShortName);
    m_cboIcon->setCurrentIndex(m_model.m_nIcon);

    m_btnMoveUp->setEnabled(m_model.m_bCanMoveUp);
    m_btnMoveDown->setEnabled(m_model.m_bCanMoveDown);
    m_btnDelete->setEnabled(m_model.m_bCanDelete);
    m_btnModify->setEnabled(m_model.m_bCanModify);
}

void CShortBarDlg::OnCurrentRowChanged()
{
    if (m_list->currentRow() >= 0)
        m_model.OnRowChanged(m_list->currentRow());
    ShowModel();
}

void CShortBarDlg::OnChoose()
{
    CPickTemplateDlg picker(this);
    if (RunModal(picker) == IDOK && !picker.m_strPath.isEmpty()) {
        m_model.OnChoose(picker.m_strPath);
        ShowModel();
    }
}

void CShortBarDlg::OnAdd()
{
    if (m_model.OnAdd(this))
        ShowModel();
}

void CShortBarDlg::OnDelete()
{
    m_model.OnDelete();
    ShowModel();
}

void CShortBarDlg::OnMoveUp()
{
    m_model.OnMoveUp();
    ShowModel();
}

void CShortBarDlg::OnMoveDown()
{
    m_model.OnMoveDown();
    ShowModel();
}

void CShortBarDlg::OnModify()
{
    m_model.OnModify();
    ShowModel();
}

void CShortBarDlg::OnOK()
{
    if (m_model.OnOK(this))
        done(IDOK);
}
