/*
 * Prints a range of grid rows as bills on continuous paper. DoModal fills the edits, lists the
 * printers and selects the remembered one before it loads papers and fine-tune, since both depend
 * on the selected printer. OnPrint checks the edits through UpdateData, stores the fine-tune,
 * prints the rows chunk by chunk and saves the printer and paper before it accepts. The paper
 * combo and m_papers are filled together in the same order, so an index into one is used for the
 * other. m_bClosing tells reject() whether a close is wanted.
 */
#include "records/CContinuousPrintDlg.h"

#include "controls/CExtButton.h"
#include "controls/CGridlet2000.h"
#include "core/Paths.h"
#include "core/PrinterSettings.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "printing/CBillPrinter.h"
#include "printing/DialogFields.h"
#include "printing/PrinterPapers.h"
#include "view/CChequeView.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("ContinuePrint");
const QString kKeyContinuePrinter = QStringLiteral("ContinuePrinter");
const QString kKeyContinuePaper = QStringLiteral("ContinuePaper");
// The grid's rows are numbered from 0; any whole row number is taken.
constexpr int kMinRowNumber = 0;
// The largest 32-bit int, so a row number that passed the check in UpdateData fits the int it is
// cast to.
constexpr int kMaxRowNumber = 2147483647;
constexpr int kMaxSettingText = 127;

const QString kPaperNote = QStringLiteral(
    "连续套打需要选择自定义的纸张，如果您的操作系统是Windows2000，请选择“开始”－>“设置”－>“打印机”，然后选“文件”菜单下的"
    "“服务器属性”，在这里添加自定义纸张。Windows98在打印机属性中即可添加自定义纸张。");
const QString kAdjustNote = QStringLiteral(
    "当你设置的自定义纸张长度与打印出来的长度有差异时可用本参数微调，该参数可为负数，即回退。（范围 -360 ～ 360，请多测几次取"
    "平均值）");

QString SettingsFile() { return GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile; }

QLabel* RedNote(const QString& text, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    return note;
}

// The parent must be the dialog itself, not a group box: it becomes the edit's event filter, and
// the selecting is done in CContinuousPrintDlg::eventFilter.
QLineEdit* RowEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // The row edits select their whole text when they take the focus.
    edit->installEventFilter(parent);
    return edit;
}

} // namespace

CContinuousPrintDlg::CContinuousPrintDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("连续套打"));
    auto* outer = new QVBoxLayout(this);

    auto* rowsGroup = new QGroupBox(QStringLiteral("打印张数"), this);
    auto* rows = new QGridLayout(rowsGroup);
    m_editFirst = RowEdit(this);
    m_editLast = RowEdit(this);
    rows->addWidget(new QLabel(QStringLiteral("开始行:"), rowsGroup), 0, 0);
    rows->addWidget(m_editFirst, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("结束行:"), rowsGroup), 0, 2);
    rows->addWidget(m_editLast, 0, 3);
    outer->addWidget(rowsGroup);

    auto* setGroup = new QGroupBox(QStringLiteral("设置"), this);
    auto* set = new QGridLayout(setGroup);
    m_comboPrinter = new QComboBox(setGroup);
    m_comboPaper = new QComboBox(setGroup);
    m_editWidth = new QLineEdit(setGroup);
    m_editHeight = new QLineEdit(setGroup);
    // Width and height are for display only; ShowPaperSize fills them from the selected paper.
    m_editWidth->setEnabled(false);
    m_editHeight->setEnabled(false);
    set->addWidget(new QLabel(QStringLiteral("打印机:"), setGroup), 0, 0);
    set->addWidget(m_comboPrinter, 0, 1, 1, 3);
    set->addWidget(new QLabel(QStringLiteral("纸张:"), setGroup), 1, 0);
    set->addWidget(m_comboPaper, 1, 1, 1, 3);
    set->addWidget(new QLabel(QStringLiteral("宽度:"), setGroup), 2, 0);
    set->addWidget(m_editWidth, 2, 1);
    set->addWidget(new QLabel(QStringLiteral("高度:"), setGroup), 2, 2);
    set->addWidget(m_editHeight, 2, 3);
    set->addWidget(RedNote(kPaperNote, setGroup), 3, 0, 1, 4);
    outer->addWidget(setGroup);

    auto* adjustGroup = new QGroupBox(QStringLiteral("微调（仅适用于Stavrel系列打印机）"), this);
    auto* adjust = new QGridLayout(adjustGroup);
    m_editAdjust = new QLineEdit(adjustGroup);
    adjust->addWidget(new QLabel(QStringLiteral("微调连续页长:"), adjustGroup), 0, 0);
    adjust->addWidget(m_editAdjust, 0, 1);
    adjust->addWidget(new QLabel(QStringLiteral("（1/10）毫米"), adjustGroup), 0, 2);
    adjust->addWidget(RedNote(kAdjustNote, adjustGroup), 1, 0, 1, 3);
    outer->addWidget(adjustGroup);

    const OkCancelButtons buttons = AddOkCancelRow(outer, this);
    m_btnPrint = buttons.ok;
    m_btnCancel = buttons.cancel;
    // Enter in an edit must not act as "确定".
    for (QPushButton* button : {m_btnPrint, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_btnPrint, &QPushButton::clicked, this, &CContinuousPrintDlg::OnPrint);
    connect(m_btnCancel, &QPushButton::clicked, this, [this] {
        m_bClosing = true;
        // The qualified call goes straight to QDialog and does not pass through this class's
        // reject().
        QDialog::reject();
    });
    // activated fires only when the user picks an entry, not on setCurrentIndex. Filling the
    // combos from code therefore does not run these handlers, and DoModal has to call LoadPapers
    // and ShowAdjustLen itself.
    connect(m_comboPrinter, &QComboBox::activated, this, &CContinuousPrintDlg::OnPrinterSelChange);
    connect(m_comboPaper, &QComboBox::activated, this, &CContinuousPrintDlg::OnPaperSelChange);
}

CContinuousPrintDlg::~CContinuousPrintDlg() = default;

// Both ends are inclusive and the last chunk may be shorter: rows 0 to 13 give (0,5), (6,11) and
// (12,13).
QList<std::pair<int, int>> CContinuousPrintDlg::Chunks(int first, int last)
{
    QList<std::pair<int, int>> chunks;
    // The counter is 64 bits wide because last may be the largest int; stepping an int past it
    // would overflow and the loop could not end properly.
    for (qint64 start = first; start <= last; start += kChunkRows)
        chunks.append({int(start), int(std::min<qint64>(start + kChunkRows - 1, last))});
    return chunks;
}

int CContinuousPrintDlg::DoModal()
{
    m_bClosing = false;
    m_editFirst->setText(QString::number(m_nFirstRow));
    m_editLast->setText(QString::number(m_nLastRow));
    // This value stays visible only when no printer is selected; otherwise ShowAdjustLen below
    // replaces it with the one stored for the printer.
    m_editAdjust->setText(QString::number(m_nAdjustLen));
    m_papers.clear();
    FillPrinters();
    const QString remembered = Profile::GetString(SettingsFile(), kSection, kKeyContinuePrinter, QString(), kMaxSettingText);
    const int index = m_comboPrinter->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A remembered printer that is no longer listed gives way to the first one. With no printers
    // at all nothing is selected, and LoadPapers then leaves the paper list and the size edits
    // empty.
    m_comboPrinter->setCurrentIndex(index >= 0 ? index : (m_comboPrinter->count() > 0 ? 0 : -1));
    LoadPapers();
    ShowAdjustLen();
    return RunModal(*this);
}

void CContinuousPrintDlg::FillPrinters()
{
    m_comboPrinter->clear();
    m_comboPrinter->addItems(EnumPrinterNames());
}

void CContinuousPrintDlg::LoadPapers()
{
    m_papers.clear();
    m_comboPaper->clear();
    m_editWidth->clear();
    m_editHeight->clear();
    if (m_comboPrinter->currentIndex() < 0)
        return;
    for (const PaperInfo& paper : ListPrinterPapers(m_comboPrinter->currentText()))
        m_papers.push_back(Paper{paper.number, paper.width, paper.height, paper.name});
    for (const Paper& paper : m_papers)
        m_comboPaper->addItem(paper.name);
    // The paper is remembered by its number, not its position, because the position can differ
    // from printer to printer. Text that is missing or not a number becomes 0. If the printer has
    // no paper with the remembered number, its first one is selected. Changing the printer also
    // comes through here, so a paper picked but not yet printed with is not kept.
    const int remembered =
        Profile::GetString(SettingsFile(), kSection, kKeyContinuePaper, QString(), kMaxSettingText).trimmed().toInt();
    const auto found = std::find_if(m_papers.begin(), m_papers.end(),
                                    [remembered](const Paper& paper) { return paper.number == remembered; });
    if (!m_papers.empty())
        m_comboPaper->setCurrentIndex(found != m_papers.end() ? int(found - m_papers.begin()) : 0);
    ShowPaperSize();
}

void CContinuousPrintDlg::ShowPaperSize()
{
    const int index = m_comboPaper->currentIndex();
    // Without a selected paper the size edits stay as they are, which after LoadPapers means
    // empty.
    if (index < 0 || index >= int(m_papers.size()))
        return;
    m_editWidth->setText(QString::number(m_papers[size_t(index)].width));
    m_editHeight->setText(QString::number(m_papers[size_t(index)].height));
}

void CContinuousPrintDlg::ShowAdjustLen()
{
    const QString printer = m_comboPrinter->currentText();
    if (printer.isEmpty())
        return;
    // The fine-tune is looked up by driver name, so printers sharing a driver share the value. A
    // number typed but not yet stored is overwritten when the printer changes.
    m_editAdjust->setText(QString::number(GetPrinterAdjustLen(PrinterDriverName(printer))));
}

void CContinuousPrintDlg::OnPaperSelChange() { ShowPaperSize(); }

void CContinuousPrintDlg::OnPrinterSelChange()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadPapers();
    QApplication::restoreOverrideCursor();
    ShowAdjustLen();
}

// Takes over all three edits or none. The values are collected in locals, and the members are
// written only after the last check, so a bad fine-tune does not leave a new row range behind. The
// first bad field stops the loop, shows its message and gets the focus with its text selected.
bool CContinuousPrintDlg::UpdateData()
{
    struct Field {
        QLineEdit* edit;
        int lo;
        int hi;
        int* value;
    };
    int first = 0;
    int last = 0;
    int adjust = 0;
    const Field fields[] = {
        {m_editFirst, kMinRowNumber, kMaxRowNumber, &first},
        {m_editLast, kMinRowNumber, kMaxRowNumber, &last},
        {m_editAdjust, kMinAdjust, kMaxAdjust, &adjust},
    };
    for (const Field& field : fields) {
        const FieldCheck check = CheckIntField(field.edit->text(), field.lo, field.hi);
        if (!check.ok()) {
            ShowMessage(check.message, QString(), MB_OK | MB_ICONWARNING, this);
            field.edit->setFocus();
            field.edit->selectAll();
            return false;
        }
        *field.value = int(*check.value);
    }
    m_nFirstRow = first;
    m_nLastRow = last;
    m_nAdjustLen = adjust;
    return true;
}

void CContinuousPrintDlg::OnPrint()
{
    // Nothing is stored or printed until the edits, the printer and the paper have all passed;
    // each early return leaves the dialog open.
    if (!UpdateData())
        return;
    const int printerIndex = m_comboPrinter->currentIndex();
    if (printerIndex < 0)
        return;
    const QString printer = m_comboPrinter->currentText();
    const int paperIndex = m_comboPaper->currentIndex();
    if (paperIndex < 0 || paperIndex >= int(m_papers.size()))
        return;
    const int paper = m_papers[size_t(paperIndex)].number;
    const QString section = PrinterDriverName(printer);
    // The fine-tune is stored first: the paper advance after each bill reads it.
    if (!section.isEmpty())
        Profile::WriteString(PrinterIniPath(), section, kKeyAdjustLen, QString::number(m_nAdjustLen));
    if (CChequeView* view = GetChequeView(); view && m_pGrid) {
        CBillPrinter printerRoutines(*view);
        // Rows past the sheet's last one hold nothing to print.
        const int lastRow = std::min(m_nLastRow, m_pGrid->GetRows(m_pGrid->GetCurrentSheet()) - 1);
        // The rows count from 0, so the last one is the row count less 1. With 12 rows and the
        // range 4 to 50, lastRow is 11 and the calls cover 4 to 9 and 10 to 11. If the first row
        // lies past lastRow, Chunks is empty and no call is made.
        for (const auto& [from, to] : Chunks(m_nFirstRow, lastRow))
            printerRoutines.PrintContinuous(m_pGrid, unsigned(from), unsigned(to), printer, paper);
    }
    Profile::WriteString(SettingsFile(), kSection, kKeyContinuePrinter, printer);
    Profile::WriteString(SettingsFile(), kSection, kKeyContinuePaper, QString::number(paper));
    m_bClosing = true;
    accept();
}

void CContinuousPrintDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc close nothing; only the buttons do.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepting the key without calling the base class keeps it from QDialog, where Enter
        // would press a default button and Esc would call reject().
        event->accept();
        return;
    default:
        CExtDialog::keyPressEvent(event);
    }
}

// QDialog's close event also calls this virtual method and ignores the close if the dialog is
// still visible afterwards, so doing nothing here is enough to keep the window open.
void CContinuousPrintDlg::reject()
{
    // Esc and the caption's close button leave the dialog open.
    if (m_bClosing)
        QDialog::reject();
}

bool CContinuousPrintDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_editFirst || watched == m_editLast)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // The selection is queued because a mouse click goes on being handled after the focus
        // arrives and would place the cursor, undoing a selection made at once.
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return CExtDialog::eventFilter(watched, event);
}
