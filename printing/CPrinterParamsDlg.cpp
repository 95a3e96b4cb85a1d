/*
 * Edits the built-in printer library through m_model, whose values UpdateData moves to and from
 * the widgets. The current row of the list makes ShowModel load and display one model, while the
 * selected rows decide whether saving is possible and which models OnExport writes. OnAdd and
 * OnPicturePath store their result in the library at once; edited offsets, directions and
 * alignment stay in the widgets until OnSave. OnImport rebuilds the list through OnInitDialog,
 * which DoModal also calls before the window runs.
 */
#include "printing/CPrinterParamsDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "platform/Messages.h"
#include "printing/CPicturePathDlg.h"
#include "printing/CPictureStatic.h"
#include "printing/CPrinterListDlg.h"
#include "printing/FeedPictures.h"
#include "printing/PrinterSettingsFile.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

const QString CPrinterParamsDlg::kFileFilter = QStringLiteral("ppr 文件(*.ppr)");

namespace {

constexpr int kGroupTopMargin = 20;
constexpr int kGroupSideMargin = 12;
constexpr int kPictureWidth = 120;
constexpr int kPictureHeight = 90;

// The item order is part of the data: UpdateData hands currentIndex() to the model as the value
// itself, so inserting or moving an item would change the meaning of settings already stored.
CExtComboBox* ItemCombo(const QStringList& items, QWidget* parent)
{
    auto* combo = new CExtComboBox(parent);
    combo->setEditable(false);
    combo->addItems(items);
    return combo;
}

struct FeedControls {
    CExtComboBox* formfeed = nullptr;
    CExtEdit* x = nullptr;
    CExtEdit* y = nullptr;
    CPictureStatic* picture = nullptr;
    QLabel* generic = nullptr;
    CExtButton* choose = nullptr;
};

CExtGroupBox* FeedGroup(const QString& title, const QString& pictureLabel, bool sideways, QWidget* parent,
                        FeedControls& c)
{
    auto* group = new CExtGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(kGroupSideMargin, kGroupTopMargin, kGroupSideMargin, kGroupSideMargin);
    c.formfeed = ItemCombo({QStringLiteral("正向"), QStringLiteral("反向"), QStringLiteral("未配置")}, group);
    c.x = new CExtEdit(group);
    c.y = new CExtEdit(group);
    c.picture = new CPictureStatic(group);
    c.picture->setFixedSize(kPictureWidth, kPictureHeight);
    c.generic = new QLabel(group);
    c.generic->setPixmap(GenericFeedPicture(sideways));
    c.generic->hide();
    c.choose = new CExtButton(QStringLiteral("指定图片路径"), group);
    grid->addWidget(new QLabel(QStringLiteral("文字方向:"), group), 0, 0);
    grid->addWidget(c.formfeed, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("打印头误差修正(毫米):"), group), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("水平方向(X):"), group), 2, 0);
    grid->addWidget(c.x, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("垂直方向(Y):"), group), 3, 0);
    grid->addWidget(c.y, 3, 1);
    grid->addWidget(new QLabel(pictureLabel, group), 0, 2);
    // Both widgets take the same cell, rows 1 to 3 of column 2, and ShowFeedPicture shows one and
    // hides the other.
    grid->addWidget(c.picture, 1, 2, 3, 1);
    grid->addWidget(c.generic, 1, 2, 3, 1);
    grid->addWidget(c.choose, 4, 2);
    return group;
}

// A picture of the library, else the generic one in its place.
void ShowFeedPicture(CPictureStatic* picture, QLabel* generic, const QString& name)
{
    if (!FeedPictureExists(name)) {
        picture->hide();
        generic->show();
        return;
    }
    const QString path = FeedPicturePath(name);
    if (picture->GetPicturePath() != path)
        picture->SetPicture(path);
    picture->show();
    generic->hide();
}

} // namespace

CPrinterParamsDlg::CPrinterParamsDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("打印机内置参数管理"));
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
    // not end a hover when the pointer leaves a picture.
    setMouseTracking(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* body = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("已内置参数的打印机列表"), this));
    m_listModels = new QListWidget(this);
    m_listModels->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(m_listModels, 1);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(new QLabel(QStringLiteral("打印机进纸方式为:"), this));
    m_comboBox = ItemCombo({QStringLiteral("居中"), QStringLiteral("居左"), QStringLiteral("居右"), QStringLiteral("未配置")}, this);
    boxRow->addWidget(m_comboBox);
    boxRow->addStretch();
    right->addLayout(boxRow);
    FeedControls vert, horz;
    right->addWidget(FeedGroup(QStringLiteral("正向进纸参数设置"), QStringLiteral("正向进纸图例:"), false, this, vert));
    right->addWidget(FeedGroup(QStringLiteral("侧向进纸参数设置"), QStringLiteral("侧向进纸图例:"), true, this, horz));
    body->addLayout(right, 1);
    outer->addLayout(body);
    m_comboVertFormfeed = vert.formfeed;
    m_editVertLeft = vert.x;
    m_editVertTop = vert.y;
    m_picUpright = vert.picture;
    m_bmpUpright = vert.generic;
    m_btnUprightPicture = vert.choose;
    m_comboHorzFormfeed = horz.formfeed;
    m_editHorzLeft = horz.x;
    m_editHorzTop = horz.y;
    m_picSideways = horz.picture;
    m_bmpSideways = horz.generic;
    m_btnSidewaysPicture = horz.choose;

    auto* note = new QLabel(QStringLiteral("注意：你只能查看及设置本计算机已连接的打印机的参数，其它内置打印机不能查看及设置，但可以导出文件。"), this);
    note->setWordWrap(true);
    outer->addWidget(note);

    m_btnAdd = new CExtButton(QStringLiteral("添加"), this);
    m_btnImport = new CExtButton(QStringLiteral("导入"), this);
    m_btnExport = new CExtButton(QStringLiteral("导出"), this);
    m_btnSave = new CExtButton(QStringLiteral("保存"), this);
    m_btnExit = new CExtButton(QStringLiteral("退出"), this);
    auto* buttons = new QHBoxLayout;
    for (CExtButton* b : {m_btnAdd, m_btnImport, m_btnExport})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnExit);
    outer->addLayout(buttons);

    // With extended selection the current row and the selected rows are separate things, so each
    // has its own signal: the row picks the model shown, the selection sets the Save button.
    connect(m_listModels, &QListWidget::currentRowChanged, this, &CPrinterParamsDlg::ShowModel);
    connect(m_listModels, &QListWidget::itemSelectionChanged, this, &CPrinterParamsDlg::OnSelectionChanged);
    connect(m_btnSave, &QPushButton::clicked, this, &CPrinterParamsDlg::OnSave);
    connect(m_btnAdd, &QPushButton::clicked, this, &CPrinterParamsDlg::OnAdd);
    connect(m_btnImport, &QPushButton::clicked, this, &CPrinterParamsDlg::OnImport);
    connect(m_btnExport, &QPushButton::clicked, this, &CPrinterParamsDlg::OnExport);
    connect(m_btnUprightPicture, &QPushButton::clicked, this, [this] { OnPicturePath(false); });
    connect(m_btnSidewaysPicture, &QPushButton::clicked, this, [this] { OnPicturePath(true); });
    connect(m_btnExit, &QPushButton::clicked, this, &QDialog::reject);
    for (CPictureStatic* picture : {m_picUpright, m_picSideways})
        connect(picture, &CPictureStatic::PictureHover, this, &CPrinterParamsDlg::OnPictureHover);
}

CPrinterParamsDlg::~CPrinterParamsDlg() = default;

int CPrinterParamsDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CPrinterParamsDlg::OnInitDialog()
{
    m_arrModels = CPrinterParamsModel::LibraryModels();
    {
        // Clearing would otherwise report row and selection changes for a half-built list. The
        // block ends before setCurrentRow, because currentRowChanged is what calls ShowModel.
        const QSignalBlocker blocker(m_listModels);
        m_listModels->clear();
        m_listModels->addItems(m_arrModels);
    }
    m_nCurrent = -1;
    if (!m_arrModels.isEmpty())
        m_listModels->setCurrentRow(0);
    OnSelectionChanged();
}

// True copies the widgets to m_model, false the other way. Nothing is checked here: offset texts
// go over as typed and m_model.Save() validates them. Picture names are not part of the exchange,
// since SetPicture puts them into the model directly.
void CPrinterParamsDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_model.m_nBox = m_comboBox->currentIndex();
        m_model.m_nVertFormfeed = m_comboVertFormfeed->currentIndex();
        m_model.m_nHorzFormfeed = m_comboHorzFormfeed->currentIndex();
        m_model.m_strVertLeft = m_editVertLeft->text();
        m_model.m_strVertTop = m_editVertTop->text();
        m_model.m_strHorzLeft = m_editHorzLeft->text();
        m_model.m_strHorzTop = m_editHorzTop->text();
        return;
    }
    m_comboBox->setCurrentIndex(m_model.m_nBox);
    m_comboVertFormfeed->setCurrentIndex(m_model.m_nVertFormfeed);
    m_comboHorzFormfeed->setCurrentIndex(m_model.m_nHorzFormfeed);
    m_editVertLeft->setText(m_model.m_strVertLeft);
    m_editVertTop->setText(m_model.m_strVertTop);
    m_editHorzLeft->setText(m_model.m_strHorzLeft);
    m_editHorzTop->setText(m_model.m_strHorzTop);
}

void CPrinterParamsDlg::ShowModel(int index)
{
    const QListWidgetItem* item = m_listModels->item(index);
    if (!item)
        return;
    m_nCurrent = index;
    // The values are read from the library on each change of row, so field text not yet saved is
    // replaced.
    m_model.ShowModel(item->text());
    UpdateData(false);
    ShowPictures();
}

void CPrinterParamsDlg::ShowPictures()
{
    ShowFeedPicture(m_picUpright, m_bmpUpright, m_model.m_strVertBmp);
    ShowFeedPicture(m_picSideways, m_bmpSideways, m_model.m_strHorzBmp);
}

void CPrinterParamsDlg::OnSelectionChanged()
{
    // The fields hold a single model's values, so two or more selected rows turn saving off. Zero
    // rows pass the test too: OnSave writes the model in m_model and does not look at the
    // selection.
    m_btnSave->setEnabled(m_listModels->selectedItems().size() <= 1);
}

void CPrinterParamsDlg::OnSave()
{
    UpdateData(true);
    // No value means success and an empty text means no model is shown; both stay silent. A
    // refused offset or a failed write has a text, and the widgets keep what was typed.
    if (const std::optional<QString> problem = m_model.Save(); problem && !problem->isEmpty())
        ShowMessage(*problem, QString(), MB_OK | MB_ICONWARNING);
}

void CPrinterParamsDlg::OnAdd()
{
    CPrinterListDlg list(this);
    if (list.DoModal() != IDOK || list.m_strName.isEmpty())
        return;
    // On success Add() has loaded m_model with the printer's values from printer.ini and written
    // them to the library, so the rest of this method only brings the window in step.
    if (const std::optional<QString> problem = m_model.Add(list.m_strName)) {
        if (!problem->isEmpty())
            ShowMessage(*problem, QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    // The new model joins the selection already there and becomes current.
    m_arrModels = CPrinterParamsModel::LibraryModels();
    const int row = int(m_arrModels.indexOf(list.m_strName));
    {
        // The blocked signals leave ShowModel and OnSelectionChanged uncalled, so the lines after
        // this block do their work, using what Add() left in m_model instead of a new read.
        const QSignalBlocker blocker(m_listModels);
        m_listModels->insertItem(row, list.m_strName);
        m_listModels->setCurrentRow(row, QItemSelectionModel::Select);
    }
    m_nCurrent = row;
    UpdateData(false);
    ShowPictures();
    OnSelectionChanged();
}

void CPrinterParamsDlg::OnPicturePath(bool sideways)
{
    CPicturePathDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // The name goes to the library at once, without waiting for OnSave. Only the pictures are
    // redrawn: calling UpdateData(false) here would overwrite offsets the user has typed but not
    // saved.
    m_model.SetPicture(sideways, dlg.m_strPictureName);
    ShowPictures();
}

QStringList CPrinterParamsDlg::SelectedModels() const
{
    QStringList models;
    for (int row = 0; row < m_listModels->count(); ++row) {
        if (m_listModels->item(row)->isSelected())
            models << m_listModels->item(row)->text();
    }
    return models;
}

QString CPrinterParamsDlg::AskFile(bool save)
{
    QFileDialog dlg(this, save ? QStringLiteral("另存为") : QStringLiteral("打开"), QString(), kFileFilter);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without a suffix gets this one, so "office" comes back as "office.ppr".
    dlg.setDefaultSuffix(QStringLiteral("ppr"));
    if (RunModal(dlg) != IDOK || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

void CPrinterParamsDlg::OnExport()
{
    const QString path = AskFile(true);
    if (path.isEmpty())
        return;
    // A file that cannot be written ends the command without a word.
    CPrinterParamsModel::ExportFile(path, SelectedModels());
}

// As a static member it has an ordinary function address, so OnImport can pass it as the model's
// confirm callback. Any answer but OK keeps the existing model.
bool CPrinterParamsDlg::AskOverwrite(const QString& name)
{
    return ShowMessage(QStringLiteral("内置参数中已有%1，覆盖吗？").arg(name), QString(), MB_OKCANCEL) == IDOK;
}

void CPrinterParamsDlg::OnImport()
{
    const QString path = AskFile(false);
    if (path.isEmpty())
        return;
    // AskOverwrite runs inside this call, once for each record whose name the library already has.
    // Cancel skips that model and the import goes on with the next.
    const CPrinterParamsModel::Imported imported = CPrinterParamsModel::ImportFile(path, &AskOverwrite);
    if (!imported.message.isEmpty())
        ShowMessage(imported.message, QString(), MB_OK | MB_ICONWARNING);
    // The list is rebuilt even after a failure, as records are stored one by one: if the third of
    // three cannot be written, the first two are already in the library.
    OnInitDialog();
}

void CPrinterParamsDlg::OnPictureHover(int hover)
{
    m_nPictureHover = hover != 0 ? 1 : 0;
    ApplyHoverCursor({m_picUpright, m_picSideways}, m_nPictureHover != 0);
}

void CPrinterParamsDlg::mouseMoveEvent(QMouseEvent* event)
{
    // A move that reaches the dialog itself is taken to mean the pointer is off the pictures, so
    // the hover ends; the flag keeps later moves from repeating the call.
    if (m_nPictureHover)
        OnPictureHover(0);
    CExtDialog::mouseMoveEvent(event);
}
