/*
 * Decides what the overprint dialog selects and shows, without touching a window. FindPrinter and
 * InitialSelection pick the entry on opening, ConfigurePrinter fills in settings for a driver that
 * has none, and Refresh gathers pictures, alignment and button states into one OverprintDisplay.
 * The functions keep no state between calls: what connects them is the settings, so
 * ConfigurePrinter has to run before Refresh for its result to show.
 */
#include "printing/COverprintModel.h"

#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/PrinterSettingsFile.h"

const QString COverprintModel::kGroupText = QStringLiteral("进纸方式");
const QString COverprintModel::kGroupTextWithPictures = QStringLiteral("进纸方式（单击图片可放大）");
const QString COverprintModel::kNotConfiguredText = QStringLiteral("本打印机尚未配置过，请先配置才能套打。");
const QString COverprintModel::kNoPrinterText = QStringLiteral("没有打印机，请安装打印机！");
const QString COverprintModel::kCentredText = QStringLiteral(
    "本打印机配置为票据居中进纸。如果有误，请更改打印机配置。请将打印机左右进纸挡板把票据正好卡住。");
const QString COverprintModel::kLeftText = QStringLiteral(
    "本打印机配置为票据靠左进纸。如果有误，请更改打印机配置。请将票据靠左进纸挡板对齐，左进纸挡板位置应该与您做打印机配置时位置相同。");
const QString COverprintModel::kRightText = QStringLiteral(
    "本打印机配置为票据靠右进纸。如果有误，请更改打印机配置。请将票据靠右进纸挡板对齐，右进纸挡板位置应该与您做打印机配置时位置相同。");
const QString COverprintModel::kQuestionsText = QStringLiteral(
    "常见问题：\n1.如果套打文字方向不对，说明您票据放错方向了；\n2.如果套打文字稍有差距，请在打印机配置中微调一下打印头误差；\n"
    "3.如果只有部分部件套打位置不正确，说明票据模版不对，请到票据设计中调整。");

namespace {

// The library picture of a model for one feed, when its file is there.
QString LibraryPicture(const QString& model, const QString& key)
{
    const QString name = Profile::GetString(DefaultPrinterIniPath(), model, key, QString(), kMaxSettingChars);
    // A name in the settings is not enough; if the picture file is missing, the empty result makes
    // the dialog fall back on its generic picture.
    return FeedPictureExists(name) ? FeedPicturePath(name) : QString();
}

} // namespace

int COverprintModel::FindPrinter(const QStringList& printers, const QString& name)
{
    // An empty name means no printer was asked for, so the list is not searched. With duplicates
    // in the list, the first match wins.
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < printers.size(); ++i) {
        if (printers[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int COverprintModel::InitialSelection(const QStringList& printers, const QString& wanted, const QString& defaultPrinter)
{
    // With printers "A" and "B", wanted "C" and default "b", the first search gives -1 and the
    // second gives 1.
    const int found = FindPrinter(printers, wanted);
    return found >= 0 ? found : FindPrinter(printers, defaultPrinter);
}

void COverprintModel::ConfigurePrinter(const QString& printerName)
{
    const QString driver = PrinterDriverName(printerName);
    // An already configured driver is left alone, so choosing a printer again does not overwrite
    // the user's adjustments.
    if (driver.isEmpty() || IsPrinterConfigured(driver))
        return;
    if (HasBuiltInPrinterParams(driver))
        CopyBuiltInPrinterParams(driver);
    else
        ResetPrinterParams(driver);
}

OverprintDisplay COverprintModel::Refresh(const QString& printerName)
{
    OverprintDisplay d;
    QString driver;
    // A printer system that is slow to answer gets a second chance.
    if (!GetPrinterDriverName(printerName, driver))
        GetPrinterDriverName(printerName, driver);

    const bool builtIn = HasBuiltInPrinterParams(driver);
    if (builtIn) {
        d.uprightPicture = LibraryPicture(driver, kKeyVertBmp);
        d.sidewaysPicture = LibraryPicture(driver, kKeyHorzBmp);
        d.groupText = kGroupTextWithPictures;
    } else {
        d.groupText = kGroupText;
    }

    // The user's own settings take precedence over the library. If neither applies, box keeps its
    // initial -1.
    if (IsPrinterConfigured(driver))
        d.box = GetPrinterFeedBox(driver);
    else if (builtIn)
        d.box = GetBuiltInFeedBox(driver);

    const bool hasPrinter = !printerName.isEmpty();
    d.statusText = StatusText(d.box, hasPrinter);
    // A known alignment is what unlocks overprinting. A printer without one can still be set up,
    // so setup stays enabled and overprint does not.
    const bool known = d.box >= 0;
    d.showQuestions = known;
    d.showDemo = known;
    d.enableOverprint = known;
    d.enablePrinterSetup = known || hasPrinter;
    if (hasPrinter)
        d.enableSideways = CanSetOrientation(printerName);
    return d;
}

QString COverprintModel::StatusText(int box, bool hasPrinter)
{
    switch (box) {
    case kBoxCentred:
        return kCentredText;
    case kBoxLeft:
        return kLeftText;
    case kBoxRight:
        return kRightText;
    // Reached for -1, where the printer's presence decides between asking for configuration and
    // asking for installation.
    default:
        return hasPrinter ? kNotConfiguredText : kNoPrinterText;
    }
}
