/*
 * Loads, checks and stores the head offsets and feed settings of one printer, keyed by its driver
 * name, across the library's ini and the user's. Load fills the fields from m_strPrinterName; Save
 * counts on that earlier Load for the driver and the library values it writes. For the driver
 * shared by several models, PrinterChosen copies a model's values into the driver's section and
 * Save copies them back, so each model keeps its own offsets.
 */
#include "printing/CModelOverprintModel.h"

#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/CPrinterConfigModel.h"
#include "printing/DialogFields.h"
#include "printing/PrinterSettingsFile.h"

const QString CModelOverprintModel::kModelDriver = QStringLiteral("Stavrel HT-3850");
const QString CModelOverprintModel::kCentredText =
    QStringLiteral("本打印机配置为票据居中进纸。请将打印机左右进纸挡板把票据正好卡住。");
const QString CModelOverprintModel::kLeftText = QStringLiteral("本打印机配置为票据靠左进纸。请将票据靠左进纸挡板对齐。");
const QString CModelOverprintModel::kRightText = QStringLiteral("本打印机配置为票据靠右进纸。请将票据靠右进纸挡板对齐。");
const QString CModelOverprintModel::kNotConfiguredText = QStringLiteral("本打印机尚未配置过，请先配置才能套打。");
const QString CModelOverprintModel::kNoPrinterText = QStringLiteral("没有合适的打印机，请安装指定的打印机！");

namespace {

// The keys a model's values are moved with.
const QString* const kModelKeys[] = {&kKeyVertLeftEdge, &kKeyVertTopEdge, &kKeyHorzLeftEdge,
                                     &kKeyHorzTopEdge,  &kKeyVertBmp,     &kKeyHorzBmp};

// Copies the keys of kModelKeys between two sections of one file. The write stands before "&& ok",
// so a failure does not stop the rest but still makes the result false. A key missing in the
// source is written as an empty text, so the former model's value does not stay in the target.
bool CopyKeys(const QString& file, const QString& from, const QString& to)
{
    bool ok = true;
    for (const QString* key : kModelKeys)
        ok = Profile::WriteString(file, to, *key, Profile::GetString(file, from, *key, QString())) && ok;
    return ok;
}

// Sets the fixed alignment and direction values, which CopyKeys does not carry. Stops at the first
// failed write.
bool MarkModelSection(const QString& section)
{
    const QString ini = PrinterIniPath();
    return Profile::WriteString(ini, section, kKeyBox, QStringLiteral("1")) &&
           Profile::WriteString(ini, section, kKeyVertFormfeed, QStringLiteral("0")) &&
           Profile::WriteString(ini, section, kKeyHorzFormfeed, QStringLiteral("1"));
}

} // namespace

void CModelOverprintModel::PrinterChosen(const ModelPicker& pick)
{
    m_strDriver = PrinterDriverName(m_strPrinterName);
    // An empty picker would throw when called, hence the test. A cancelled or empty choice leaves
    // both files alone.
    if (m_strDriver == kModelDriver && pick) {
        if (const std::optional<QString> model = pick(m_strModel); model && !model->isEmpty()) {
            m_strModel = *model;
            // The library's section of the model first, then the user's.
            CopyKeys(DefaultPrinterIniPath(), m_strModel, kModelDriver);
            CopyKeys(PrinterIniPath(), m_strModel, kModelDriver);
            MarkModelSection(kModelDriver);
        }
    }
    Load();
}

void CModelOverprintModel::Load()
{
    m_strDriver = PrinterDriverName(m_strPrinterName);
    m_bLibrary = HasBuiltInPrinterParams(m_strDriver);
    m_nLibBox = GetBuiltInFeedBox(m_strDriver);
    m_nLibVertFormfeed = GetBuiltInFormfeed(m_strDriver, false);
    m_nLibHorzFormfeed = GetBuiltInFormfeed(m_strDriver, true);
    double lvl = 0, lvt = 0, lhl = 0, lht = 0;
    GetBuiltInEdges(m_strDriver, false, lvl, lvt);
    GetBuiltInEdges(m_strDriver, true, lhl, lht);
    m_strLibVertLeft = OffsetDisplayText(lvl);
    m_strLibVertTop = OffsetDisplayText(lvt);
    m_strLibHorzLeft = OffsetDisplayText(lhl);
    m_strLibHorzTop = OffsetDisplayText(lht);
    m_nPaperCode = GetPrinterPaper(m_strDriver);
    m_nPaperKind = CPrinterConfigModel::PaperKindOf(m_nPaperCode);
    m_nAdjustLen = GetPrinterAdjustLen(m_strDriver);
    m_strMode = m_strDriver == kModelDriver ? m_strModel : m_strDriver;

    const bool configured = IsPrinterConfigured(m_strDriver);
    if (configured) {
        double vl = 0, vt = 0, hl = 0, ht = 0;
        GetPrinterEdges(m_strDriver, false, vl, vt);
        GetPrinterEdges(m_strDriver, true, hl, ht);
        m_strVertLeft = OffsetDisplayText(vl);
        m_strVertTop = OffsetDisplayText(vt);
        m_strHorzLeft = OffsetDisplayText(hl);
        m_strHorzTop = OffsetDisplayText(ht);
    } else {
        m_strVertLeft = m_strLibVertLeft;
        m_strVertTop = m_strLibVertTop;
        m_strHorzLeft = m_strLibHorzLeft;
        m_strHorzTop = m_strLibHorzTop;
    }

    m_bHasPrinter = !m_strPrinterName.isEmpty();
    // The user's alignment counts once configured, the library's before that. With no own entry
    // and a library value of -1, box is -1: the status says not configured and m_bCanPrint is
    // false. A box of 0 or more that is neither left nor right shows the centred text.
    const int box = configured ? GetPrinterFeedBox(m_strDriver) : m_nLibBox;
    m_bCanPrint = m_bHasPrinter && box >= 0;
    if (!m_bHasPrinter)
        m_strStatus = kNoPrinterText;
    else if (box < 0)
        m_strStatus = kNotConfiguredText;
    else
        m_strStatus = box == kBoxLeft ? kLeftText : box == kBoxRight ? kRightText : kCentredText;
}

std::optional<QString> CModelOverprintModel::Save()
{
    struct Field {
        const QString* text;
        const char* name;
        double* target;
    };
    double vl = 0, vt = 0, hl = 0, ht = 0;
    const Field fields[] = {
        {&m_strVertLeft, "纵向打印头误差的水平方向(X)", &vl},
        {&m_strVertTop, "纵向打印头误差的垂直方向(Y)", &vt},
        {&m_strHorzLeft, "横向打印头误差的水平方向(X)", &hl},
        {&m_strHorzTop, "横向打印头误差的垂直方向(Y)", &ht},
    };
    // All four texts are checked before the first write, so one bad entry leaves the file
    // untouched. A shown 21.5 becomes the offset 1.5, as the display adds 20 mm.
    for (const Field& f : fields) {
        const FieldCheck check = CheckNumberField(*f.text);
        if (!check.ok())
            return QStringLiteral("%1不是一个数字，请输入以毫米为单位的数字，例如 20.0。").arg(QString::fromUtf8(f.name));
        *f.target = OffsetFromDisplay(*check.value);
    }
    const QString ini = PrinterIniPath();
    const std::pair<const QString*, QString> values[] = {
        {&kKeyBox, QString::number(m_nLibBox)},
        {&kKeyVertLeftEdge, OffsetText(vl)},
        {&kKeyVertTopEdge, OffsetText(vt)},
        {&kKeyHorzLeftEdge, OffsetText(hl)},
        {&kKeyHorzTopEdge, OffsetText(ht)},
        {&kKeyVertFormfeed, QString::number(m_nLibVertFormfeed)},
        {&kKeyHorzFormfeed, QString::number(m_nLibHorzFormfeed)},
        {&kKeyPaper, QString::number(m_nPaperCode)},
        {&kKeyAdjustLen, QString::number(m_nAdjustLen)},
    };
    // Without a driver name there is no section to write to, so ok starts false and the writes
    // below are skipped. Otherwise they stop at the first failure, with earlier keys already
    // stored.
    bool ok = !m_strDriver.isEmpty();
    for (const auto& [key, value] : values)
        ok = ok && Profile::WriteString(ini, m_strDriver, *key, value);
    // The driver's section was just written, so it is the source here. Paper and fine-tune are not
    // copied and stay in the driver's section only.
    if (ok && m_strDriver == kModelDriver && !m_strModel.isEmpty())
        ok = CopyKeys(ini, kModelDriver, m_strModel) && MarkModelSection(m_strModel);
    if (!ok)
        return QStringLiteral("无法保存打印机配置。");
    return std::nullopt;
}

std::optional<QString> CModelOverprintModel::Overprint()
{
    if (std::optional<QString> error = Save())
        return error;
    // Runs after the save, so a failure here is reported although the offsets are already stored.
    if (m_strDriver == kModelDriver &&
        !Profile::WriteString(PrinterIniPath(), kModelDriver, QStringLiteral("LastPRP"), m_strModel))
        return QStringLiteral("无法保存打印机配置。");
    return std::nullopt;
}
