/*
 * Holds the choices of a print setup and merges them into one PrinterChoice. Open() loads the
 * program's defaults by way of SelectPrinter() and SelectPaper(), and Apply() builds the result.
 * The central state is m_held, the settings of the selected printer: SelectPaper() writes the
 * paper number into it, and without it Apply() returns nothing.
 */
#include "printing/PrintSetupModel.h"

#include "core/PrinterSettings.h"

const QString PrintSetupModel::kNoDefaultPrinter = QStringLiteral("请确认默认打印机连接正确！");
const QString PrintSetupModel::kNoPrinterChosen = QStringLiteral("请先选择打印机！");
const QString PrintSetupModel::kPrinterNotFound = QStringLiteral("找不到打印机，请确认打印机连接正确！");
const QString PrintSetupModel::kErrorCaption = QStringLiteral("错误");

// A number that is not in the list falls back to the first entry; -1 comes back only for an empty
// list.
int PrintSetupModel::IndexOf(const QList<PaperItem>& papers, int number)
{
    for (int i = 0; i < papers.size(); ++i)
        if (papers[i].number == number)
            return i;
    return papers.isEmpty() ? -1 : 0;
}

int PrintSetupModel::IndexOf(const QList<SourceItem>& sources, int number)
{
    for (int i = 0; i < sources.size(); ++i)
        if (sources[i].number == number)
            return i;
    return sources.isEmpty() ? -1 : 0;
}

std::optional<QString> PrintSetupModel::Open()
{
    m_printers = EnumPrinterNames();
    const std::optional<PrinterChoice> defaults = ProgramPrinter::Defaults();
    if (!defaults)
        return kNoDefaultPrinter;
    m_nFeed = defaults->orientation == PrinterChoice::kLandscape ? kFeedSideways : kFeedUpright;
    m_nPaperWidth = defaults->paperWidth;
    m_nPaperHeight = defaults->paperLength;
    int index = -1;
    for (int i = 0; i < m_printers.size() && index < 0; ++i)
        if (!defaults->printerName.isEmpty() && m_printers[i].startsWith(defaults->printerName))
            index = i;
    const std::optional<QString> problem = SelectPrinter(index);
    m_nCopies = 1;
    if (!m_held)
        return problem;
    // SelectPrinter() has just chosen the printer's own paper; the program's default replaces it
    // here.
    SelectPaper(IndexOf(m_papers, defaults->paperNumber));
    // The user's own size shows what was typed: applying it upright exchanged
    // width and length, so opening again exchanges them back (else every OK
    // would turn the form once more).
    if (defaults->paperNumber == kPaperCustom && m_held->paperNumber == kPaperCustom) {
        // A form typed as 2100 x 990 upright is stored by Apply() as width 990 and length 2100;
        // taking the length as width shows 2100 x 990 again.
        const bool upright = defaults->orientation != PrinterChoice::kLandscape;
        m_nPaperWidth = upright ? defaults->paperLength : defaults->paperWidth;
        m_nPaperHeight = upright ? defaults->paperWidth : defaults->paperLength;
    }
    m_sourceIndex = IndexOf(m_sources, defaults->source);
    return std::nullopt;
}

std::optional<QString> PrintSetupModel::SelectPrinter(int index)
{
    if (index < 0 || index >= m_printers.size())
        return kNoPrinterChosen;
    m_printerIndex = index;
    const QString name = m_printers[index];
    const std::optional<PrinterCapabilities> caps = ProgramPrinter::Capabilities(name);
    if (caps)
        m_driverName = caps->driverName;
    // Cleared before the checks, so a printer that cannot be read leaves nothing for Apply() to
    // hand back.
    m_held.reset();
    std::optional<PrinterChoice> held = ProgramPrinter::DefaultsOf(name);
    if (!caps || !held)
        return kPrinterNotFound;
    // Has to be set before SelectPaper(), which writes the chosen paper number into it.
    m_held = held;
    m_sources = caps->sources;
    m_papers = caps->papers;
    SelectPaper(IndexOf(m_papers, held->paperNumber));
    m_sourceIndex = IndexOf(m_sources, held->source);
    return std::nullopt;
}

void PrintSetupModel::SelectPaper(int index)
{
    m_paperIndex = index;
    if (index < 0 || index >= m_papers.size())
        return;
    const PaperItem& paper = m_papers[index];
    if (m_held)
        m_held->paperNumber = paper.number;
    // The user's own size has no listed measures, so the current ones stay as the starting values.
    if (paper.number == kPaperCustom) {
        m_sizeEditable = true;
        return;
    }
    m_sizeEditable = false;
    m_nPaperWidth = paper.width;
    m_nPaperHeight = paper.height;
}

std::optional<PrinterChoice> PrintSetupModel::Apply()
{
    // Nothing is handed back without a printer's settings to put it in.
    if (!m_held)
        return std::nullopt;
    // Starting from the held settings keeps the fields that are not set below.
    PrinterChoice choice = *m_held;
    choice.orientation = m_nFeed == kFeedSideways ? PrinterChoice::kLandscape : PrinterChoice::kPortrait;
    if (m_sourceIndex >= 0 && m_sourceIndex < m_sources.size())
        choice.source = m_sources[m_sourceIndex].number;
    choice.copies = m_nCopies;
    // Only the user's own size depends on the feed; a listed paper keeps its listed width and
    // height.
    if (choice.paperNumber == kPaperCustom) {
        if (m_nFeed == kFeedSideways) {
            choice.paperWidth = m_nPaperWidth;
            choice.paperLength = m_nPaperHeight;
        } else {
            choice.paperWidth = m_nPaperHeight;
            choice.paperLength = m_nPaperWidth;
        }
    } else if (m_paperIndex >= 0 && m_paperIndex < m_papers.size()) {
        choice.paperWidth = m_papers[m_paperIndex].width;
        choice.paperLength = m_papers[m_paperIndex].height;
    }
    choice.printToFile = m_bPrintToFile;
    // Applying again does not exchange the sides twice, because the custom size is taken from
    // m_nPaperWidth and m_nPaperHeight, which stay as typed.
    m_held = choice;
    return choice;
}
