#include "core/PrinterSettings.h"

#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QPrinterInfo>

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Page sizes in 0.1 mm the form is centred on: A4 paper, and A3 for every
// paper code other than A4 and custom.
constexpr int kA4Width = 2100;
constexpr int kA3Width = 2970;
constexpr int kA3Height = 4200;
// Half the difference centres the form; single precision, as the stored
// offsets were tuned against.
constexpr float kCentringFactor = 0.05f;
// The upright vertical shift on the larger paper takes the whole difference.
constexpr float kFullShiftFactor = 0.1f;

// PAPER of a library model that has none.
constexpr int kNoPaper = -1;
// Box of a section that has none: not configured.
constexpr int kNoBox = -1;

// The settings of a printer that has none of its own.
const QString kDefaultOffset = QStringLiteral("0.0");
constexpr int kDefaultVertFormfeed = 0;
constexpr int kDefaultHorzFormfeed = 1;
constexpr int kDefaultAdjustLen = 0;

std::function<OpenBillPrintInfo()>& BillProvider()
{
    static std::function<OpenBillPrintInfo()> provider;
    return provider;
}

std::optional<QString> QueueMakeAndModel(const QString& printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return std::nullopt;
    return info.makeAndModel();
}

PrinterModelLookup& ModelLookup()
{
    static PrinterModelLookup lookup = QueueMakeAndModel;
    return lookup;
}

QString SystemDefaultQueue() { return QPrinterInfo::defaultPrinterName(); }

DefaultPrinterLookup& DefaultLookup()
{
    static DefaultPrinterLookup lookup = SystemDefaultQueue;
    return lookup;
}

QStringList SystemQueues() { return QPrinterInfo::availablePrinterNames(); }

PrinterListLookup& ListLookup()
{
    static PrinterListLookup lookup = SystemQueues;
    return lookup;
}

// A decimal setting, as atof reads it; missing or not a number reads 0.
double ReadNumber(const QString& file, const QString& section, const QString& key)
{
    return TextToDouble(Profile::GetString(file, section, key, QString(), kMaxSettingChars));
}

// Single precision as the offsets are handed on; beyond its range reads 0.
float ToFloat(double value)
{
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    return float(value);
}

// Difference of two page sizes, kept out of integer overflow for any size a
// template file may claim.
float SizeDifference(int paper, int bill)
{
    return float(qint64(paper) - qint64(bill));
}

// 1 or 2 as read, every other value 0.
int FeedBoxOf(int box)
{
    return box == kBoxLeft || box == kBoxRight ? box : kBoxCentred;
}

const QString& FormfeedKey(bool horizontal)
{
    return horizontal ? kKeyHorzFormfeed : kKeyVertFormfeed;
}

std::pair<const QString&, const QString&> EdgeKeys(bool horizontal)
{
    if (horizontal)
        return {kKeyHorzLeftEdge, kKeyHorzTopEdge};
    return {kKeyVertLeftEdge, kKeyVertTopEdge};
}

bool WriteAll(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& entries)
{
    for (const auto& [key, value] : entries) {
        if (!Profile::WriteString(file, section, key, value))
            return false;
    }
    return true;
}

} // namespace

QString PrinterIniPath() { return JoinPath({SystemFolder(), kPrinterIniFile}); }

QString DefaultPrinterIniPath() { return JoinPath({SystemFolder(), kDefaultPrinterIniFile}); }

void SetOpenBillPrintInfoProvider(std::function<OpenBillPrintInfo()> provider)
{
    BillProvider() = std::move(provider);
}

OpenBillPrintInfo GetOpenBillPrintInfo()
{
    const auto& provider = BillProvider();
    return provider ? provider() : OpenBillPrintInfo();
}

void SetPrinterModelLookup(PrinterModelLookup lookup, DefaultPrinterLookup defaultPrinter)
{
    if (!lookup) {
        ModelLookup() = QueueMakeAndModel;
        DefaultLookup() = SystemDefaultQueue;
        return;
    }
    ModelLookup() = std::move(lookup);
    DefaultLookup() = defaultPrinter ? std::move(defaultPrinter) : DefaultPrinterLookup([] { return QString(); });
}

void SetPrinterListLookup(PrinterListLookup lookup)
{
    ListLookup() = lookup ? std::move(lookup) : PrinterListLookup(SystemQueues);
}

QStringList EnumPrinterNames() { return ListLookup()(); }

QString DefaultPrinterName() { return DefaultLookup()(); }

bool GetPrinterDriverName(const QString& printerName, QString& driverName)
{
    const std::optional<QString> model = ModelLookup()(printerName);
    if (!model)
        return false;
    driverName = *model;
    return true;
}

QString PrinterDriverName(const QString& printerName)
{
    QString driverName;
    GetPrinterDriverName(printerName, driverName);
    return driverName;
}

bool GetCurrentPrinterName(QString& name)
{
    name = GetOpenBillPrintInfo().printerName;
    if (name.isEmpty())
        name = DefaultPrinterName();
    return !name.isEmpty();
}

bool CanSetOrientation(const QString& printerName)
{
    return ModelLookup()(printerName).has_value();
}

bool GetPrintOffsets(const QString& printerName, float& x, float& y)
{
    const QString section = PrinterDriverName(printerName);
    const OpenBillPrintInfo bill = GetOpenBillPrintInfo();
    const bool upright = bill.feedDirection == OpenBillPrintInfo::kUpright;
    const QString file = PrinterIniPath();

    const auto [leftKey, topKey] = EdgeKeys(!upright);
    x = ToFloat(ReadNumber(file, section, leftKey));
    y = ToFloat(ReadNumber(file, section, topKey));
    const int box = Profile::GetInt(file, section, kKeyBox, 0);
    const int paper = Profile::GetInt(file, section, kKeyPaper, 0);

    // Custom paper hands the stored offsets back as they are; users tuned
    // their offsets on continuous paper against that.
    if (paper == kPaperCustom)
        return true;

    // f1 serves A4 in upright feed, f2 the other three cases; they run in
    // opposite directions.
    const float f1 = box == kBoxLeft ? 0.0f : box == kBoxRight ? 2.0f : 1.0f;
    const float f2 = box == kBoxLeft ? 2.0f : box == kBoxRight ? 0.0f : 1.0f;
    float mx = 0.0f;
    float my = 0.0f;
    if (paper == kPaperA4) {
        if (upright)
            mx = SizeDifference(kA4Width, bill.pageWidth) * kCentringFactor * f1;
        else
            my = SizeDifference(kA4Width, bill.pageHeight) * kCentringFactor * f2;
    } else if (upright) {
        mx = SizeDifference(kA3Width, bill.pageWidth) * kCentringFactor * f2;
        my = SizeDifference(kA3Height, bill.pageHeight) * kFullShiftFactor;
    } else {
        my = SizeDifference(kA3Width, bill.pageHeight) * kCentringFactor * f2;
    }
    x = -x - mx;
    y = -y - my;
    return true;
}

bool IsPrinterConfigured(const QString& section)
{
    if (section.isEmpty())
        return false;
    return Profile::GetInt(PrinterIniPath(), section, kKeyBox, kNoBox) >= 0;
}

int GetPrinterFormfeed(const QString& section, bool horizontal)
{
    if (!IsPrinterConfigured(section))
        return -1;
    return Profile::GetInt(PrinterIniPath(), section, FormfeedKey(horizontal), 0) == 1 ? 1 : 0;
}

int GetPrinterFeedBox(const QString& section)
{
    if (!IsPrinterConfigured(section))
        return -1;
    return FeedBoxOf(Profile::GetInt(PrinterIniPath(), section, kKeyBox, kNoBox));
}

bool GetPrinterEdges(const QString& section, bool horizontal, double& left, double& top)
{
    if (!IsPrinterConfigured(section))
        return false;
    const QString file = PrinterIniPath();
    const auto [leftKey, topKey] = EdgeKeys(horizontal);
    left = ReadNumber(file, section, leftKey);
    top = ReadNumber(file, section, topKey);
    return true;
}

int GetPrinterPaper(const QString& section)
{
    // An empty value counts as missing.
    return Profile::GetInt(PrinterIniPath(), section, kKeyPaper, kPaperA4);
}

int GetPrinterAdjustLen(const QString& section)
{
    return Profile::GetInt(PrinterIniPath(), section, kKeyAdjustLen, kDefaultAdjustLen);
}

bool HasBuiltInPrinterParams(const QString& model)
{
    if (model.isEmpty())
        return false;
    return Profile::SectionNames(DefaultPrinterIniPath()).contains(model, Qt::CaseInsensitive);
}

int GetBuiltInFormfeed(const QString& model, bool horizontal)
{
    if (!HasBuiltInPrinterParams(model))
        return -1;
    return Profile::GetInt(DefaultPrinterIniPath(), model, FormfeedKey(horizontal), 0) == 1 ? 1 : 0;
}

int GetBuiltInFeedBox(const QString& model)
{
    if (!HasBuiltInPrinterParams(model))
        return -1;
    return FeedBoxOf(Profile::GetInt(DefaultPrinterIniPath(), model, kKeyBox, 0));
}

bool GetBuiltInEdges(const QString& model, bool horizontal, double& left, double& top)
{
    left = 0.0;
    top = 0.0;
    if (!HasBuiltInPrinterParams(model))
        return false;
    const QString file = DefaultPrinterIniPath();
    const auto [leftKey, topKey] = EdgeKeys(horizontal);
    left = ReadNumber(file, model, leftKey);
    top = ReadNumber(file, model, topKey);
    return true;
}

bool CopyBuiltInPrinterParams(const QString& name)
{
    if (!HasBuiltInPrinterParams(name) || IsPrinterConfigured(name))
        return true;
    const QString source = DefaultPrinterIniPath();
    const QString target = PrinterIniPath();
    const QString copiedKeys[] = {
        kKeyVertLeftEdge, kKeyVertTopEdge, kKeyHorzLeftEdge, kKeyHorzTopEdge, kKeyVertBmp,
        kKeyHorzBmp, kKeyBox, kKeyVertFormfeed, kKeyHorzFormfeed,
    };
    for (const QString& key : copiedKeys) {
        // A key the model lacks is copied as an empty text.
        const QString value = Profile::GetString(source, name, key, QString(), kMaxSettingChars);
        if (!Profile::WriteString(target, name, key, value))
            return false;
    }
    // The page-length fine-tune belongs to the printer, not to the model.
    const int paper = Profile::GetInt(source, name, kKeyPaper, kNoPaper);
    return paper == kNoPaper || Profile::WriteInt(target, name, kKeyPaper, paper);
}

bool ResetPrinterParams(const QString& section)
{
    // Box first: it marks the section configured.
    return WriteAll(PrinterIniPath(), section,
                    {
                        {kKeyBox, QString::number(kBoxCentred)},
                        {kKeyVertLeftEdge, kDefaultOffset},
                        {kKeyVertTopEdge, kDefaultOffset},
                        {kKeyHorzLeftEdge, kDefaultOffset},
                        {kKeyHorzTopEdge, kDefaultOffset},
                        {kKeyVertFormfeed, QString::number(kDefaultVertFormfeed)},
                        {kKeyHorzFormfeed, QString::number(kDefaultHorzFormfeed)},
                        {kKeyPaper, QString::number(kPaperA4)},
                        {kKeyAdjustLen, QString::number(kDefaultAdjustLen)},
                    });
}
