/*
 * Leads the user through three pages that turn a bank's file into statement rows. Data moves from
 * grid to grid: the file is read into m_sourceGrid, UpdatePreview copies the kept rows into
 * m_previewGrid, FillFieldPage copies those into m_fieldGrid, and OnFinish hands that table to
 * Finish with the column targets and the left-out rows. ShowPage drives this and redoes a page's
 * step whenever the page is entered, apart from the file read. The choices of the last page live
 * as cell tags in row 0 and column 0 of m_fieldGrid.
 */
#include "journal/CBoaImportSheet.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace StatementImport;

const QString CBoaImportSheet::kTitle = QStringLiteral("导入对账单");

namespace {

// Applied twice: as the length limit of the edit field and again when its text is taken over.
constexpr int kMaxSeparatorLength = 9;
// A left-out row's cells.
constexpr COLORREF kExcludedColor = RGB(200, 200, 200);
constexpr COLORREF kIncludedColor = RGB(255, 255, 255);

CGridlet2000* NewGrid(QWidget* parent)
{
    auto* grid = new CGridlet2000(parent);
    grid->SetLocaleId(2052);
    grid->setMinimumSize(560, 240);
    return grid;
}

QLabel* Instruction(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The pages have to be added in the order of kFirstPage, kRowPage and kFieldPage, because ShowPage
// uses these constants as stack indexes. Either kind of first page creates m_sourceGrid, so the
// later pages needn't know the file kind. The file itself isn't read here.
CBoaImportSheet::CBoaImportSheet(QWidget* parent, FileKind kind, const QString& path, int accountId)
    : CExtDialog(parent), m_strFilePath(path), m_nAccountId(accountId), m_nFileKind(kind)
{
    setWindowTitle(kTitle);
    m_captions = {kind == FileKind::Text ? QStringLiteral("导入对账单－设置分隔符") : QStringLiteral("导入对账单－选择表页"),
                  QStringLiteral("导入对账单－调整导入表位置"), QStringLiteral("导入对账单－指定对应关系")};
    auto* layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    layout->addWidget(m_caption);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(kind == FileKind::Text ? BuildSeparatorPage() : BuildExcelPage());
    m_pages->addWidget(BuildRowPage());
    m_pages->addWidget(BuildFieldPage());
    layout->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_back = new CExtButton(QStringLiteral("< 上一步(&B)"), this);
    m_next = new CExtButton(QStringLiteral("下一步(&N) >"), this);
    m_finish = new CExtButton(QStringLiteral("完成"), this);
    m_cancel = new CExtButton(QStringLiteral("取消"), this);
    for (QPushButton* b : {m_back, m_next, m_finish, m_cancel}) {
        // Otherwise Enter in one of the edit fields could press a button, since QDialog passes
        // Enter on to an auto-default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &CBoaImportSheet::OnBack);
    connect(m_next, &QPushButton::clicked, this, &CBoaImportSheet::OnNext);
    connect(m_finish, &QPushButton::clicked, this, &CBoaImportSheet::OnFinish);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 560);
}

CBoaImportSheet::~CBoaImportSheet() = default;

// The return value and body are the same widget. The callers take it through body and add their
// controls below the instruction, in its vertical layout.
QWidget* CBoaImportSheet::PageFrame(const QString& instruction, QWidget*& body)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Instruction(instruction, page));
    body = page;
    return page;
}

QWidget* CBoaImportSheet::BuildSeparatorPage()
{
    QWidget* page = nullptr;
    PageFrame(QStringLiteral("请确定所需的字段分隔符。选择适当的字段分隔符并在下面的预览窗口中查看文本效果。"), page);
    auto* group = new CExtGroupBox(QStringLiteral("请选择字段分隔符"), page);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(12, 22, 12, 8);
    const QStringList names{QStringLiteral("制表符"), QStringLiteral("空格"), QStringLiteral("逗号"),
                            QStringLiteral("分号"), QStringLiteral("竖线"), QStringLiteral("其他")};
    // The position in names is the separator's kind: the comma, at index 2, sends 2 to
    // OnSeparatorClicked, and LoadText passes it on to ImportTextFile. Reordering the names would
    // change which separator a button stands for.
    for (int kind = 0; kind < names.size(); ++kind) {
        auto* button = new CExtRadioButton(names[kind], group);
        m_separators << button;
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, kind] { OnSeparatorClicked(kind); });
    }
    m_otherEdit = new CExtEdit(group);
    m_otherEdit->setMaxLength(kMaxSeparatorLength);
    m_otherEdit->setFixedWidth(80);
    m_otherEdit->setEnabled(false);
    row->addWidget(m_otherEdit);
    row->addStretch(1);
    connect(m_otherEdit, &QLineEdit::textEdited, this, &CBoaImportSheet::OnOtherSeparatorChanged);
    // Relies on the loop above having filled m_separators, and on m_nSeparator being a valid index
    // into it.
    m_separators[m_nSeparator]->SetCheck(1);
    page->layout()->addWidget(group);
    m_sourceGrid = NewGrid(page);
    m_sourceGrid->SetCols(2, 0);
    m_sourceGrid->SetRows(2, 0);
    page->layout()->addWidget(m_sourceGrid);
    return page;
}

QWidget* CBoaImportSheet::BuildExcelPage()
{
    QWidget* page = nullptr;
    PageFrame(QStringLiteral("电子表格文件含有多个工作表，请选择合适的工作表用来导入 。"), page);
    m_sourceGrid = NewGrid(page);
    page->layout()->addWidget(m_sourceGrid);
    // Switching to a sheet is the whole choice on this page: UpdatePreview later reads the sheet
    // numbered m_nSheet.
    connect(m_sourceGrid, &CGridlet2000::CurrentSheetChanged, this, [this](int, int sheet) { m_nSheet = sheet; });
    return page;
}

QWidget* CBoaImportSheet::BuildRowPage()
{
    QWidget* page = nullptr;
    PageFrame(QStringLiteral("根据内容确定需要忽略的表头与表尾"), page);
    auto* row = new QHBoxLayout;
    // Makes one of the two row-count fields. The validator keeps out letters but lets the field be
    // emptied while typing; OnSkipChanged then reads it as 0.
    auto edit = [&](QLineEdit*& target) {
        target = new CExtEdit(page);
        target->setValidator(new QIntValidator(0, 999999, target));
        target->setText(QStringLiteral("0"));
        target->setFixedWidth(60);
        connect(target, &QLineEdit::textEdited, this, &CBoaImportSheet::OnSkipChanged);
    };
    row->addWidget(new QLabel(QStringLiteral("忽略前"), page));
    edit(m_skipTopEdit);
    row->addWidget(m_skipTopEdit);
    row->addWidget(new QLabel(QStringLiteral("行"), page));
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("忽略后"), page));
    edit(m_skipBottomEdit);
    row->addWidget(m_skipBottomEdit);
    row->addWidget(new QLabel(QStringLiteral("行"), page));
    row->addSpacing(20);
    m_namesBox = new CExtCheckBox(QStringLiteral("第一行包含列名"), page);
    row->addWidget(m_namesBox);
    row->addStretch(1);
    // The flag goes into KeptRows, so the preview is rebuilt at once.
    connect(m_namesBox, &QPushButton::clicked, this, [this] {
        m_bFirstRowNames = m_namesBox->GetCheck() != 0;
        UpdatePreview();
    });
    // PageFrame builds a QVBoxLayout, which makes this cast valid; a plain QLayout has no
    // addLayout.
    static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
    m_previewGrid = NewGrid(page);
    page->layout()->addWidget(m_previewGrid);
    return page;
}

QWidget* CBoaImportSheet::BuildFieldPage()
{
    QWidget* page = nullptr;
    PageFrame(QStringLiteral("可以指定有关正在导入的每一列的信息。在下面列表中选择列，然后在\"列选项\"况内选择对应项目。\n"
                             "【请注意对账单中的借贷方向】"),
              page);
    auto* group = new CExtGroupBox(QStringLiteral("列选项"), page);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(12, 22, 12, 8);
    row->addWidget(new QLabel(QStringLiteral("导入到"), group));
    m_targetList = new CExtComboBox(group);
    m_targetList->setMinimumWidth(140);
    row->addWidget(m_targetList);
    row->addSpacing(20);
    m_excludeBox = new CExtCheckBox(QStringLiteral("不导入该行"), group);
    row->addWidget(m_excludeBox);
    row->addStretch(1);
    // The activated signal comes only from the user's own choice, so the setCurrentIndex in
    // OnFieldCellChanged doesn't write a tag back.
    connect(m_targetList, &QComboBox::activated, this, &CBoaImportSheet::OnTargetChosen);
    connect(m_excludeBox, &QPushButton::clicked, this, [this] { OnExcludeClicked(m_excludeBox->GetCheck() != 0); });
    page->layout()->addWidget(group);
    m_fieldGrid = NewGrid(page);
    page->layout()->addWidget(m_fieldGrid);
    connect(m_fieldGrid, &CGridlet2000::CurrentCellChanged, this,
            [this](int, int, int col, int row) { OnFieldCellChanged(col, row); });
    return page;
}

// Null for a kind out of range, and for every kind when the file is a workbook, as no separator
// buttons are built then.
CExtRadioButton* CBoaImportSheet::SeparatorButton(int kind) const
{
    return kind >= 0 && kind < m_separators.size() ? m_separators[kind] : nullptr;
}

int CBoaImportSheet::CurrentPage() const { return m_pages->currentIndex(); }

QString CBoaImportSheet::PageCaption(int page) const { return m_captions.value(page); }

// The first page is loaded when the window first appears. On a later show event m_firstLoaded is
// set, so the user isn't sent back to the first page.
void CBoaImportSheet::showEvent(QShowEvent* event)
{
    CExtDialog::showEvent(event);
    if (!m_firstLoaded)
        ShowPage(kFirstPage);
}

// Entering the row or field page, from either side, builds its grid again from the one before it,
// so a change made on an earlier page carries through.
void CBoaImportSheet::ShowPage(int page)
{
    m_pages->setCurrentIndex(page);
    m_caption->setText(m_captions.value(page));
    m_back->setEnabled(page > kFirstPage);
    m_next->setVisible(page < kFieldPage);
    m_finish->setVisible(page == kFieldPage);
    switch (page) {
    case kFirstPage:
        // The file is read once, when the page is first shown.
        if (!m_firstLoaded) {
            // Set before the read, so a failed or cancelled read isn't tried again on coming back
            // to this page. A text file is still read again when a separator is chosen.
            m_firstLoaded = true;
            if (m_nFileKind == FileKind::Text) {
                LoadText();
            } else if (!m_sourceGrid->ImportExcelFile(m_strFilePath)) {
                // A read that was cancelled gets no message.
                if (!m_sourceGrid->LastReadCancelled())
                    ShowMessage(m_sourceGrid->LastFileError(), QString(), MB_ICONERROR, this);
            } else {
                m_sourceGrid->SetCurrentSheet(0);
                // Set directly as well, so it is right even if the grid signals no sheet change.
                m_nSheet = 0;
            }
        }
        break;
    case kRowPage: UpdatePreview(); break;
    case kFieldPage: FillFieldPage(); break;
    default: break;
    }
}

void CBoaImportSheet::OnBack()
{
    if (CurrentPage() > kFirstPage)
        ShowPage(CurrentPage() - 1);
}

void CBoaImportSheet::OnNext()
{
    if (CurrentPage() < kFieldPage)
        ShowPage(CurrentPage() + 1);
}

// --- The separator page ---

void CBoaImportSheet::LoadText()
{
    if (!m_sourceGrid->ImportTextFile(m_nSeparator, m_strOtherSeparator, m_strFilePath, -1))
        ShowMessage(m_sourceGrid->LastFileError(), QString(), MB_ICONERROR, this);
}

// The buttons are push buttons underneath, so they don't exclude each other by themselves: the
// loop checks the clicked one and clears the rest.
void CBoaImportSheet::OnSeparatorClicked(int kind)
{
    m_nSeparator = kind;
    for (int i = 0; i < m_separators.size(); ++i)
        m_separators[i]->SetCheck(i == kind ? 1 : 0);
    if (kind == GridImport::kSeparatorOther) {
        m_otherEdit->setEnabled(true);
        m_strOtherSeparator = m_otherEdit->text().left(kMaxSeparatorLength);
        // With no text for the other separator nothing is read, and the grid keeps its previous
        // split until a character is typed.
        if (!m_strOtherSeparator.isEmpty())
            LoadText();
        return;
    }
    m_otherEdit->setEnabled(false);
    m_strOtherSeparator.clear();
    LoadText();
}

void CBoaImportSheet::OnOtherSeparatorChanged(const QString& text)
{
    m_strOtherSeparator = text.left(kMaxSeparatorLength);
    if (!m_strOtherSeparator.isEmpty())
        LoadText();
}

// --- The row page ---

void CBoaImportSheet::OnSkipChanged()
{
    m_nSkipTop = m_skipTopEdit->text().toInt();
    m_nSkipBottom = m_skipBottomEdit->text().toInt();
    UpdatePreview();
}

// Starts from m_sourceGrid and not from the last preview, so the skip counts don't add up: raising
// the top count from 2 to 3 leaves out 3 rows, not 5.
void CBoaImportSheet::UpdatePreview()
{
    const StatementTable source = TableFromGrid(m_sourceGrid->Model(), m_nSheet);
    // Refused counts return before the preview grid is touched, so it keeps its last contents.
    if (const std::optional<StatementMessage> refused = CheckSkip(int(source.rows.size()), m_nSkipTop, m_nSkipBottom)) {
        ShowMessage(refused->text, refused->caption, refused->flags, this);
        return;
    }
    m_previewGrid->SetRedraw(false);
    TableToGrid(KeptRows(source, m_nSkipTop, m_nSkipBottom, m_bFirstRowNames), m_previewGrid->Model(), 0);
    m_previewGrid->SetRedraw(true);
    m_previewGrid->SelectRange(0, 0, 0, 0);
}

// --- The field page ---

void CBoaImportSheet::FillFieldPage()
{
    m_fieldGrid->SetRedraw(false);
    // Taken from the preview, where the skipped rows and the choice about column names are already
    // applied.
    TableToGrid(TableFromGrid(m_previewGrid->Model(), 0), m_fieldGrid->Model(), 0);
    m_fieldGrid->SetRedraw(true);
    // Done once only: adding the captions again on a return to this page would list each target
    // twice.
    if (!m_fieldShown) {
        m_fieldShown = true;
        m_targetList->addItems(TargetCaptions());
        m_targetList->setCurrentIndex(kNotImported);
        m_excludeBox->SetCheck(0);
    }
    m_fieldGrid->SelectRange(1, 1, 1, 1);
    m_fieldGrid->MoveToCell(1, 1);
    // Called directly so that the list and the check box match the current cell even if the move
    // raised no CurrentCellChanged.
    OnFieldCellChanged(m_fieldGrid->GetCurrentCol(), m_fieldGrid->GetCurrentRow());
}

// The choice is kept as text in the tag of the column's top cell: entry 3 chosen in column 2 puts
// "3" into the tag of (2, 0), and ColumnTargets returns it at position 1. Column 0 takes no
// target.
void CBoaImportSheet::OnTargetChosen(int index)
{
    const int col = m_fieldGrid->GetCurrentCol();
    if (col > 0)
        m_fieldGrid->SetCellTag(col, 0, 0, QString::number(index));
}

// Loads both controls from the tags at the start of the row and the top of the column. An empty
// tag reads as target 0; a number below 0 or from kTargetCount up shows as kNotImported.
void CBoaImportSheet::OnFieldCellChanged(int col, int row)
{
    m_excludeBox->SetCheck(row > 0 && m_fieldGrid->GetCellTag(0, row, 0) == QLatin1String("1") ? 1 : 0);
    const int target = col > 0 ? m_fieldGrid->GetCellTag(col, 0, 0).toInt() : 0;
    m_targetList->setCurrentIndex(target < 0 || target >= kTargetCount ? kNotImported : target);
}

// The tag in column 0 is what ExcludedRows reads; the cell colour only makes it visible. Row 0 and
// rows past the end are ignored.
void CBoaImportSheet::OnExcludeClicked(bool checked)
{
    const int row = m_fieldGrid->GetCurrentRow();
    if (row < 1 || row >= m_fieldGrid->GetRows(0))
        return;
    m_fieldGrid->SetCellTag(0, row, 0, checked ? QStringLiteral("1") : QStringLiteral("0"));
    const int color = m_fieldGrid->FindColorIndex(checked ? kExcludedColor : kIncludedColor, 1);
    for (int col = 1; col < m_fieldGrid->GetCols(0); ++col)
        m_fieldGrid->SetCellBackColor(col, row, 0, color);
}

// Entry i belongs to grid column i + 1, because column 0 is skipped: a grid of 5 columns gives 4
// entries. A column without a tag gives 0.
QList<int> CBoaImportSheet::ColumnTargets() const
{
    QList<int> targets;
    for (int col = 1; col < m_fieldGrid->GetCols(0); ++col)
        targets << m_fieldGrid->GetCellTag(col, 0, 0).toInt();
    return targets;
}

// Entry i belongs to grid row i + 1. Only the tag "1" leaves a row out, so a row never clicked and
// a row switched back to "0" both give false.
std::vector<bool> CBoaImportSheet::ExcludedRows() const
{
    std::vector<bool> excluded;
    for (int row = 1; row < m_fieldGrid->GetRows(0); ++row)
        excluded.push_back(m_fieldGrid->GetCellTag(0, row, 0) == QLatin1String("1"));
    return excluded;
}

// The message is shown for either outcome, but only a written statement closes the wizard;
// otherwise it stays open and the user can step back and change the choices.
void CBoaImportSheet::OnFinish()
{
    const FinishOutcome outcome = Finish(theDatabase, m_nAccountId, GetLoginUserName(),
                                         TableFromGrid(m_fieldGrid->Model(), 0), ColumnTargets(), ExcludedRows());
    ShowMessage(outcome.message.text, outcome.message.caption, outcome.message.flags, this);
    if (outcome.written)
        accept();
}
