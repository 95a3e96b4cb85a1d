#include "printing/CPrinterParamsModel.h"

#include "core/PrinterSettings.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "printing/DialogFields.h"
#include "printing/PrinterSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

const QString CPrinterParamsModel::kDamagedFileText =
    QStringLiteral("参数文件已损坏或不是打印机参数文件，未导入任何参数。");
const QString CPrinterParamsModel::kWriteFailedText = QStringLiteral("无法写入内置打印机参数文件。");

namespace {

// Parameter files hold a few models with small pictures; anything larger is
// not one, and is refused before it is read into memory.
constexpr qint64 kMaxPprFileBytes = 64 * 1024 * 1024;

void SortNames(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QString LibraryText(const QString& model, const QString& key)
{
    return Profile::GetString(DefaultPrinterIniPath(), model, key, QString(), kMaxSettingChars);
}

QByteArray PictureBytes(const QString& name)
{
    const QString path = FeedPicturePath(name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A picture of an imported model; a picture that cannot be written is
// skipped, the model's values are kept all the same.
void WritePicture(const QString& name, const QByteArray& bytes)
{
    const QString path = FeedPicturePath(name);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(bytes) == bytes.size() && file.flush())
        file.commit();
    else
        file.cancelWriting();
}

// Copies of one picture name tried before an imported picture is skipped.
constexpr int kMaxPictureCopies = 1000;

// True when a library model other than `model` shows the picture `name`.
bool OtherModelShows(const QString& name, const QString& model)
{
    for (const QString& other : BuiltInPrinterModels()) {
        if (other.compare(model, Qt::CaseInsensitive) != 0 &&
            (LibraryText(other, kKeyVertBmp) == name || LibraryText(other, kKeyHorzBmp) == name))
            return true;
    }
    return false;
}

// The name under which an imported model's picture is kept: its own, unless
// the file of that name holds a different picture that another model shows
// (or that this record's other picture took); then the first "name(2).bmp",
// "name(3).bmp", ... that is free or already holds these bytes, so both
// pictures are kept. Empty when no name is free.
QString ImportedPictureName(const QString& name, const QByteArray& bytes, const QString& model,
                            const QString& takenHere)
{
    if (!FeedPictureExists(name) || PictureBytes(name) == bytes ||
        (name != takenHere && !OtherModelShows(name, model)))
        return name;
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 2; n <= kMaxPictureCopies; ++n) {
        const QString copy = QStringLiteral("%1(%2)%3").arg(info.completeBaseName()).arg(n).arg(suffix);
        if (!FeedPictureExists(copy) || PictureBytes(copy) == bytes)
            return copy;
    }
    return QString();
}

// Writes an imported picture under the name ImportedPictureName gives and
// returns that name.
QString StoreImportedPicture(const QString& name, const QByteArray& bytes, const QString& model,
                             const QString& takenHere)
{
    if (name.isEmpty())
        return name;
    const QString kept = ImportedPictureName(name, bytes, model, takenHere);
    if (!kept.isEmpty())
        WritePicture(kept, bytes);
    return kept;
}

} // namespace

QStringList CPrinterParamsModel::LibraryModels()
{
    QStringList models = BuiltInPrinterModels();
    SortNames(models);
    return models;
}

void CPrinterParamsModel::ShowModel(const QString& model)
{
    m_strModel = model;
    m_nBox = GetBuiltInFeedBox(model);
    m_nVertFormfeed = GetBuiltInFormfeed(model, false);
    m_nHorzFormfeed = GetBuiltInFormfeed(model, true);
    double vl = 0, vt = 0, hl = 0, ht = 0;
    GetBuiltInEdges(model, false, vl, vt);
    GetBuiltInEdges(model, true, hl, ht);
    m_strVertLeft = OffsetDisplayText(vl);
    m_strVertTop = OffsetDisplayText(vt);
    m_strHorzLeft = OffsetDisplayText(hl);
    m_strHorzTop = OffsetDisplayText(ht);
    m_strVertBmp = LibraryText(model, kKeyVertBmp);
    m_strHorzBmp = LibraryText(model, kKeyHorzBmp);
}

std::optional<QString> CPrinterParamsModel::Save()
{
    if (m_strModel.isEmpty())
        return QString();
    double offsets[4] = {};
    const QString* texts[4] = {&m_strVertLeft, &m_strVertTop, &m_strHorzLeft, &m_strHorzTop};
    for (int i = 0; i < 4; ++i) {
        const FieldCheck check = CheckNumberField(*texts[i]);
        if (!check.ok())
            return check.message;
        offsets[i] = OffsetFromDisplay(*check.value);
    }
    BuiltInParams p;
    p.box = m_nBox;
    p.vertFormfeed = m_nVertFormfeed;
    p.horzFormfeed = m_nHorzFormfeed;
    p.vertLeftEdge = offsets[0];
    p.vertTopEdge = offsets[1];
    p.horzLeftEdge = offsets[2];
    p.horzTopEdge = offsets[3];
    p.vertBmp = m_strVertBmp;
    p.horzBmp = m_strHorzBmp;
    if (!WriteBuiltInParams(m_strModel, p))
        return kWriteFailedText;
    return std::nullopt;
}

std::optional<QString> CPrinterParamsModel::Add(const QString& name)
{
    if (name.isEmpty())
        return QString();
    m_strModel = name;
    m_nBox = GetPrinterFeedBox(name);
    m_nVertFormfeed = GetPrinterFormfeed(name, false);
    m_nHorzFormfeed = GetPrinterFormfeed(name, true);
    double vl = 0, vt = 0, hl = 0, ht = 0;
    GetPrinterEdges(name, false, vl, vt);
    GetPrinterEdges(name, true, hl, ht);
    m_strVertLeft = OffsetDisplayText(vl);
    m_strVertTop = OffsetDisplayText(vt);
    m_strHorzLeft = OffsetDisplayText(hl);
    m_strHorzTop = OffsetDisplayText(ht);
    m_strVertBmp.clear();
    m_strHorzBmp.clear();
    BuiltInParams p;
    p.box = m_nBox;
    p.vertFormfeed = m_nVertFormfeed;
    p.horzFormfeed = m_nHorzFormfeed;
    p.vertLeftEdge = vl;
    p.vertTopEdge = vt;
    p.horzLeftEdge = hl;
    p.horzTopEdge = ht;
    if (!WriteBuiltInParams(name, p))
        return kWriteFailedText;
    return std::nullopt;
}

bool CPrinterParamsModel::SetPicture(bool sideways, const QString& pictureName)
{
    if (m_strModel.isEmpty())
        return false;
    (sideways ? m_strHorzBmp : m_strVertBmp) = pictureName;
    return Profile::WriteString(DefaultPrinterIniPath(), m_strModel, sideways ? kKeyHorzBmp : kKeyVertBmp,
                                pictureName);
}

QStringList CPrinterParamsModel::UnlistedPrinters()
{
    const QStringList library = BuiltInPrinterModels();
    QStringList names;
    for (const QString& name : Profile::SectionNames(PrinterIniPath())) {
        if (!library.contains(name, Qt::CaseSensitive))
            names << name;
    }
    SortNames(names);
    return names;
}

PprRecord CPrinterParamsModel::ExportRecord(const QString& model)
{
    PprRecord r;
    r.name = model;
    r.box = GetBuiltInFeedBox(model);
    r.vertFormfeed = GetBuiltInFormfeed(model, false);
    r.horzFormfeed = GetBuiltInFormfeed(model, true);
    GetBuiltInEdges(model, false, r.vertLeftEdge, r.vertTopEdge);
    GetBuiltInEdges(model, true, r.horzLeftEdge, r.horzTopEdge);
    r.vertBmp = LibraryText(model, kKeyVertBmp);
    r.vertPicture = PictureBytes(r.vertBmp);
    r.horzBmp = LibraryText(model, kKeyHorzBmp);
    r.horzPicture = PictureBytes(r.horzBmp);
    return r;
}

bool CPrinterParamsModel::ExportFile(const QString& path, const QStringList& models)
{
    QList<PprRecord> records;
    for (const QString& model : models)
        records << ExportRecord(model);
    const QByteArray image = EncodePprFile(records);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() alone misses a short write of the buffer (a full disk).
    if (file.write(image) != image.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

CPrinterParamsModel::Imported CPrinterParamsModel::ImportFile(const QString& path, const ConfirmOverwrite& confirm)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > kMaxPprFileBytes)
        return {-1, kDamagedFileText};
    const QByteArray image = file.readAll();
    file.close();
    const std::optional<QList<PprRecord>> records = DecodePprFile(image);
    if (!records)
        return {-1, kDamagedFileText};
    int stored = 0;
    for (const PprRecord& r : *records) {
        // Whole names only: a model whose name merely begins like a listed
        // one is a different model.
        if (LibraryModels().contains(r.name, Qt::CaseInsensitive) && !(confirm && confirm(r.name)))
            continue;
        BuiltInParams p;
        p.box = r.box;
        p.vertFormfeed = r.vertFormfeed;
        p.horzFormfeed = r.horzFormfeed;
        p.vertLeftEdge = r.vertLeftEdge;
        p.vertTopEdge = r.vertTopEdge;
        p.horzLeftEdge = r.horzLeftEdge;
        p.horzTopEdge = r.horzTopEdge;
        // A picture of the same name as another model's is never replaced.
        p.vertBmp = StoreImportedPicture(r.vertBmp, r.vertPicture, r.name, QString());
        p.horzBmp = StoreImportedPicture(r.horzBmp, r.horzPicture, r.name, p.vertBmp);
        if (!WriteBuiltInParams(r.name, p))
            return {stored, kWriteFailedText};
        ++stored;
    }
    return {stored, QString()};
}
