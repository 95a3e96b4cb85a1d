/*
 * Holds one printer's settings as the dialog shows them, with offsets as text. Load fills the
 * library's values and then the editable ones, taking the first source that applies: the printer's
 * own configuration, the built-in library, or fixed defaults. ApplyAdvanced changes the paper and
 * fine-tune in memory only. Save checks the offset texts, turns them back into stored numbers and
 * writes the whole section under the name given to Load.
 */
#include "printing/CPrinterConfigModel.h"

#include "core/PrinterSettings.h"
#include "printing/DialogFields.h"
#include "printing/PrinterSettingsFile.h"

const QString CPrinterConfigModel::kNoLibraryValue = QStringLiteral("（无）");

namespace {

// Shown for a printer that is neither configured nor built in.
const QString kUnsetOffsetText = QStringLiteral("20");

QString BoxText(int box)
{
    static const QString texts[] = {QStringLiteral("居中"), QStringLiteral("居左"), QStringLiteral("居右")};
    // A number outside 0 to 2 gives an empty text instead of reading past the array.
    return box >= 0 && box <= 2 ? texts[box] : QString();
}

QString FormfeedText(int formfeed)
{
    // Only 1 counts as reverse; any other number reads as forward.
    return formfeed == 1 ? QStringLiteral("反向") : QStringLiteral("正向");
}

} // namespace

int CPrinterConfigModel::PaperKindOf(int paperCode)
{
    if (paperCode == kPaperA4)
        return kPaperKindA4;
    if (paperCode == kPaperCustom)
        return kPaperKindCustom;
    // Every code that is neither A4 nor custom counts as the A3 kind. The exact code is lost here,
    // which is why m_nPaperCode is kept beside m_nPaperKind.
    return kPaperKindA3;
}

int CPrinterConfigModel::PaperCodeOf(int paperKind, int a3Code)
{
    switch (paperKind) {
    case kPaperKindA4:
        return kPaperA4;
    case kPaperKindCustom:
        return kPaperCustom;
    // a3Code matters only here: with a3Code 8, the A3 kind gives 8, while the A4 kind gives
    // kPaperA4 whatever a3Code is.
    default:
        return a3Code;
    }
}

void CPrinterConfigModel::Load(const QString& section, const QString& printerName)
{
    m_strSection = section;
    m_strPrinterName = printerName;

    m_bBuiltIn = HasBuiltInPrinterParams(section);
    const int libBox = GetBuiltInFeedBox(section);
    double lvl = 0, lvt = 0, lhl = 0, lht = 0;
    GetBuiltInEdges(section, false, lvl, lvt);
    GetBuiltInEdges(section, true, lhl, lht);
    const int libVert = GetBuiltInFormfeed(section, false);
    const int libHorz = GetBuiltInFormfeed(section, true);

    // The paper and fine-tune are read the same way for every printer, whether it is configured,
    // built in or neither.
    m_nPaperCode = GetPrinterPaper(section);
    m_nPaperKind = PaperKindOf(m_nPaperCode);
    m_nAdjustLen = GetPrinterAdjustLen(section);

    if (m_bBuiltIn) {
        m_strLibBox = BoxText(libBox);
        m_strLibVertFormfeed = FormfeedText(libVert);
        m_strLibHorzFormfeed = FormfeedText(libHorz);
        m_strLibVertLeft = OffsetDisplayText(lvl);
        m_strLibVertTop = OffsetDisplayText(lvt);
        m_strLibHorzLeft = OffsetDisplayText(lhl);
        m_strLibHorzTop = OffsetDisplayText(lht);
    } else {
        for (QString* text : {&m_strLibBox, &m_strLibVertFormfeed, &m_strLibHorzFormfeed, &m_strLibVertLeft,
                              &m_strLibVertTop, &m_strLibHorzLeft, &m_strLibHorzTop})
            *text = kNoLibraryValue;
    }

    // The printer's own configuration wins even when the model is also built in; the library's
    // values then serve only for comparison.
    if (IsPrinterConfigured(section)) {
        m_nBox = GetPrinterFeedBox(section);
        m_nVertFormfeed = GetPrinterFormfeed(section, false);
        m_nHorzFormfeed = GetPrinterFormfeed(section, true);
        double vl = 0, vt = 0, hl = 0, ht = 0;
        GetPrinterEdges(section, false, vl, vt);
        GetPrinterEdges(section, true, hl, ht);
        m_strVertLeft = OffsetDisplayText(vl);
        m_strVertTop = OffsetDisplayText(vt);
        m_strHorzLeft = OffsetDisplayText(hl);
        m_strHorzTop = OffsetDisplayText(ht);
    } else if (m_bBuiltIn) {
        m_nBox = libBox;
        m_nVertFormfeed = libVert;
        m_nHorzFormfeed = libHorz;
        // Copies the library texts, so the block that fills them has to run first.
        m_strVertLeft = m_strLibVertLeft;
        m_strVertTop = m_strLibVertTop;
        m_strHorzLeft = m_strLibHorzLeft;
        m_strHorzTop = m_strLibHorzTop;
    } else {
        m_nBox = kBoxCentred;
        m_nVertFormfeed = 0;
        m_nHorzFormfeed = 0;
        // This is display text like any typed offset, so saving it unchanged passes through the
        // same check and conversion.
        m_strVertLeft = m_strVertTop = m_strHorzLeft = m_strHorzTop = kUnsetOffsetText;
    }
}

std::optional<QString> CPrinterConfigModel::Save()
{
    struct Field {
        const QString* text;
        const char* name;
        double* target;
    };
    ::PrinterParams p;
    // Ties each text to its name in the message and its place in p. The order decides which bad
    // field is reported first.
    const Field fields[] = {
        {&m_strVertLeft, "正向进纸的水平方向(X)", &p.vertLeftEdge},
        {&m_strVertTop, "正向进纸的垂直方向(Y)", &p.vertTopEdge},
        {&m_strHorzLeft, "侧向进纸的水平方向(X)", &p.horzLeftEdge},
        {&m_strHorzTop, "侧向进纸的垂直方向(Y)", &p.horzTopEdge},
    };
    for (const Field& f : fields) {
        const FieldCheck check = CheckNumberField(*f.text);
        if (!check.ok()) {
            // Returns before anything is written: if the second field is bad, the first is already
            // in p, but p is dropped and the stored settings stay as they were.
            return QStringLiteral("%1不是一个数字，请输入以毫米为单位的数字，例如 20.0。").arg(QString::fromUtf8(f.name));
        }
        *f.target = OffsetFromDisplay(*check.value);
    }
    p.box = m_nBox;
    // The dialog has no control for the two formfeeds, so the values found by Load are written
    // back unchanged.
    p.vertFormfeed = m_nVertFormfeed;
    p.horzFormfeed = m_nHorzFormfeed;
    p.paper = m_nPaperCode;
    p.adjustLen = m_nAdjustLen;
    if (!WritePrinterParams(m_strSection, p))
        return QStringLiteral("无法保存打印机配置。");
    return std::nullopt;
}

void CPrinterConfigModel::ApplyAdvanced(int paperKind, int a3Code, int adjustLen)
{
    m_nPaperKind = paperKind;
    // Kind and code are set together so that they agree: the kind preselects the advanced dialog,
    // while the code is what Save writes.
    m_nPaperCode = PaperCodeOf(paperKind, a3Code);
    m_nAdjustLen = adjustLen;
}
