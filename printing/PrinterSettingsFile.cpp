#include "printing/PrinterSettingsFile.h"

#include "core/Paths.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

#include <utility>

namespace {

// One replacement of the file, so a section is never left half written.
bool WriteAll(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& entries)
{
    return Profile::WriteStrings(file, section, entries);
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(u'/') && !name.contains(u'\\');
}

} // namespace

bool WritePrinterParams(const QString& section, const PrinterParams& p)
{
    return WriteAll(PrinterIniPath(), section,
                    {
                        {kKeyBox, QString::number(p.box)},
                        {kKeyVertLeftEdge, OffsetText(p.vertLeftEdge)},
                        {kKeyVertTopEdge, OffsetText(p.vertTopEdge)},
                        {kKeyHorzLeftEdge, OffsetText(p.horzLeftEdge)},
                        {kKeyHorzTopEdge, OffsetText(p.horzTopEdge)},
                        {kKeyVertFormfeed, QString::number(p.vertFormfeed)},
                        {kKeyHorzFormfeed, QString::number(p.horzFormfeed)},
                        {kKeyPaper, QString::number(p.paper)},
                        {kKeyAdjustLen, QString::number(p.adjustLen)},
                    });
}

bool WriteBuiltInParams(const QString& model, const BuiltInParams& p)
{
    return WriteAll(DefaultPrinterIniPath(), model,
                    {
                        {kKeyBox, QString::number(p.box)},
                        {kKeyVertLeftEdge, OffsetText(p.vertLeftEdge)},
                        {kKeyVertTopEdge, OffsetText(p.vertTopEdge)},
                        {kKeyHorzLeftEdge, OffsetText(p.horzLeftEdge)},
                        {kKeyHorzTopEdge, OffsetText(p.horzTopEdge)},
                        {kKeyVertFormfeed, QString::number(p.vertFormfeed)},
                        {kKeyHorzFormfeed, QString::number(p.horzFormfeed)},
                        {kKeyVertBmp, p.vertBmp},
                        {kKeyHorzBmp, p.horzBmp},
                    });
}

QStringList BuiltInPrinterModels()
{
    return Profile::SectionNames(DefaultPrinterIniPath());
}

QString OffsetText(double offset)
{
    return QString::asprintf("%.1f", offset);
}

QString OffsetDisplayText(double stored)
{
    return OffsetText(stored + kNominalOffset);
}

double OffsetFromDisplay(double shown)
{
    return shown - kNominalOffset;
}

QString FeedPicturePath(const QString& fileName)
{
    // The name comes from the library, which imports exchange files: only a
    // plain file name inside the picture folder is taken.
    if (!IsPlainFileName(fileName))
        return QString();
    return JoinPath({SystemFolder(), kFeedPictureFolder, fileName});
}

bool FeedPictureExists(const QString& fileName)
{
    const QString path = FeedPicturePath(fileName);
    return !path.isEmpty() && FileExists(path);
}
