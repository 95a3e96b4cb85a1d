/*
 * Turns a source folder of JSON descriptions into a finished output tree, either the seed data or
 * the program folder's own templates. Both public functions hand ReplaceTree a fill step that
 * lists the descriptions in sorted order, derives each target name from the description's path and
 * writes the result into a staging folder, through CFormDoc for templates and GridModel for lists.
 * Errors travel as one message through the error reference into result.error, and the first one
 * ends the run. The old output is touched only after the whole fill step has succeeded.
 */
#include "model/InitDataGenerator.h"

#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "model/CFormDoc.h"
#include "model/TemplateDescription.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kKeyNote = QStringLiteral("note");
const QString kKeyFolders = QStringLiteral("folders");
const QString kKeyColumns = QStringLiteral("columns");

// A JSON object file, or the reason it is none.
bool ReadObject(const QString& root, const QString& relativePath, QJsonObject& object, QString& error)
{
    QFile file(QDir(root).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("描述文件“%1”无法读取（%2）。").arg(relativePath, file.errorString());
        return false;
    }
    // Tested before readAll(), so an oversized file is never loaded into memory.
    if (file.size() > TemplateDescription::kMaxFileBytes) {
        error = QStringLiteral("描述文件“%1”太大。").arg(relativePath);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON whose top level is an array is refused too, since callers look up keys.
    if (parseError.error != QJsonParseError::NoError || !json.isObject()) {
        error = QStringLiteral("描述文件“%1”有误：不是一个JSON对象（%2，在第%3字节）。")
                    .arg(relativePath, parseError.errorString())
                    .arg(parseError.offset);
        return false;
    }
    object = json.object();
    return true;
}

// Only the given keys (and a note) may stand in a small description.
bool OnlyKeys(const QJsonObject& object, const QStringList& keys, const QString& relativePath, QString& error)
{
    // A misspelt key therefore stops the run with the permitted keys listed, instead of being
    // silently ignored.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() != kKeyNote && !keys.contains(it.key())) {
            error = QStringLiteral("描述文件“%1”有误：未知的键“%2”（可用的键：%3）。")
                        .arg(relativePath, it.key(), (QStringList{kKeyNote} + keys).join(QStringLiteral("、")));
            return false;
        }
    }
    return true;
}

// A folder path that stays inside InitData.
bool IsInside(const QString& path)
{
    // Cleaning resolves inner ".." steps before the tests: "a/../../b" becomes "../b" and is
    // refused, "a/.." becomes "." and is refused, while "a/../b" becomes "b" and passes. The empty
    // path needs its own test, as none of the others catches it.
    const QString clean = QDir::cleanPath(path);
    return !path.isEmpty() && !QDir::isAbsolutePath(clean) && clean != QStringLiteral(".") &&
           clean != QStringLiteral("..") && !clean.startsWith(QStringLiteral("../"));
}

// Creates the folders listed in the tree file below target. The key check runs only after the file
// was read, so error keeps the first reason. An empty array is accepted and creates nothing.
bool MakeFolders(const QString& sourceRoot, const QString& target, QString& error)
{
    const QString treeFile = QString::fromLatin1(InitDataGenerator::kTreeFile);
    QJsonObject tree;
    if (!ReadObject(sourceRoot, treeFile, tree, error) || !OnlyKeys(tree, {kKeyFolders}, treeFile, error))
        return false;
    const QJsonValue folders = tree.value(kKeyFolders);
    if (!folders.isArray()) {
        error = QStringLiteral("描述文件“%1”有误：“folders”应是文件夹名称的数组。").arg(treeFile);
        return false;
    }
    for (const QJsonValue& folder : folders.toArray()) {
        if (!folder.isString() || !IsInside(folder.toString())) {
            error = QStringLiteral("描述文件“%1”有误：文件夹“%2”应是InitData之内的相对路径。")
                        .arg(treeFile, folder.toVariant().toString());
            return false;
        }
        // mkpath creates missing parents and also succeeds for an existing folder, so duplicates
        // and nested entries may come in any order.
        if (!QDir().mkpath(QDir(target).filePath(QDir::cleanPath(folder.toString())))) {
            error = QStringLiteral("无法建立文件夹“%1”。").arg(folder.toString());
            return false;
        }
    }
    return true;
}

// A customer-data list: one sheet named after the list, its column names in row 0.
bool WriteList(const QString& sourceRoot, const QString& relativePath, const QString& path, QString& error)
{
    QJsonObject list;
    if (!ReadObject(sourceRoot, relativePath, list, error) || !OnlyKeys(list, {kKeyColumns}, relativePath, error))
        return false;
    const QJsonValue columns = list.value(kKeyColumns);
    QStringList names;
    // A value that is no array yields an empty array here, so the loop is skipped and the check
    // after it reports the missing columns.
    for (const QJsonValue& column : columns.toArray()) {
        const QString name = column.toString().trimmed();
        // Names are compared after trimming, so "A" and "A " count as duplicates. A number
        // converts to an empty string and is refused as well.
        if (!column.isString() || name.isEmpty() || names.contains(name)) {
            error = QStringLiteral("描述文件“%1”有误：列名应是互不相同、不为空的文字。").arg(relativePath);
            return false;
        }
        names << name;
    }
    if (!columns.isArray() || names.isEmpty()) {
        error = QStringLiteral("描述文件“%1”有误：缺少列名“columns”。").arg(relativePath);
        return false;
    }

    GridModel grid;
    constexpr int kSheet = 0;
    constexpr int kHeaderRow = 0;
    // The sheet takes the file name without its last suffix: "X.gdl" gives "X" and "a.b.gdl" gives
    // "a.b".
    grid.SetSheetName(kSheet, QFileInfo(path).completeBaseName());
    // Column 0 is the grid's label column and holds no data.
    grid.SetCols(int(names.size()) + 1, kSheet);
    // Names shift right by one: with three names the grid has four columns and the names stand in
    // columns 1 to 3.
    for (int i = 0; i < names.size(); ++i)
        grid.SetCellText(i + 1, kHeaderRow, kSheet, names[i]);
    const GridDocumentResult saved = GridDocument::Save(grid, path);
    if (!saved.ok)
        error = saved.error;
    return saved.ok;
}

// Builds the template in memory and then saves it. A failed build leaves its message to Build,
// while a failed save is reported here with the file name and the detail from SaveToFile.
bool WriteTemplate(const QString& sourceRoot, const QString& relativePath, const QString& path, QString& error)
{
    CFormDoc doc;
    if (!TemplateDescription::Build(sourceRoot, relativePath, doc, &error))
        return false;
    QString detail;
    if (!doc.SaveToFile(path, &detail)) {
        error = QStringLiteral("模板“%1”无法写入（%2）。").arg(QFileInfo(path).fileName(), detail);
        return false;
    }
    return true;
}

// Every description below a folder of the source, in a fixed order.
QStringList Descriptions(const QString& sourceRoot, const QString& folder)
{
    const QDir root(sourceRoot);
    QStringList files;
    // Hidden files are listed too, so that a stray one reaches the suffix checks of the callers
    // and is refused rather than overlooked.
    QDirIterator it(root.filePath(folder),
                    QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    // The iterator promises no order; sorting makes the order of written, and which faulty
    // description is reported first, the same on each run.
    files.sort();
    return files;
}

} // namespace

namespace {

// Builds a new tree beside output with fill and, only when fill succeeded,
// puts it in the place of output whole.
InitDataGenerator::Result ReplaceTree(const QString& outputFolder, const QString& treeName,
                                      const std::function<bool(const QString&, InitDataGenerator::Result&)>& fill)
{
    InitDataGenerator::Result result;
    // The cleaned path has no trailing slash, which fileName() below relies on: "/a/InitData"
    // gives the parent "/a" and a staging folder whose name starts with ".InitData-".
    const QString output = QDir::cleanPath(QDir(outputFolder).absolutePath());
    const QString parent = QFileInfo(output).absolutePath();
    if (!QDir().mkpath(parent)) {
        result.error = QStringLiteral("无法建立文件夹“%1”。").arg(parent);
        return result;
    }
    // The new tree is made beside the old one and takes its place whole.
    QTemporaryDir staging(parent + QStringLiteral("/.") + QFileInfo(output).fileName() + QStringLiteral("-XXXXXX"));
    if (!staging.isValid()) {
        result.error = QStringLiteral("无法在“%1”中建立临时文件夹（%2）。").arg(parent, staging.errorString());
        return result;
    }
    // A temporary folder is private; the seed data is not.
    QFile::setPermissions(staging.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    // On failure the staging folder's destructor removes the half-built tree. The written list may
    // already hold entries by then, so it counts only together with ok.
    if (!fill(staging.path(), result))
        return result;
    // The old tree has to go first, because the rename below does not replace an existing folder
    // that has contents.
    if (QFileInfo::exists(output) && !QDir(output).removeRecursively()) {
        result.error = QStringLiteral("旧的“%1”无法删除。").arg(output);
        return result;
    }
    // Staging lies in the same parent folder, so this moves the tree by name and copies no files.
    if (!QDir().rename(staging.path(), output)) {
        result.error = QStringLiteral("新的%1无法放到“%2”。").arg(treeName, output);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

// Fills the staging folder with the fixed folders first and then one file for each description,
// keeping the subfolders below InitData. A file with neither known suffix fails the whole run.
InitDataGenerator::Result InitDataGenerator::Generate(const QString& sourceFolder, const QString& outputFolder)
{
    // Descriptions are named by their paths below the source folder.
    const QString sourceRoot = QDir(sourceFolder).absolutePath();
    return ReplaceTree(outputFolder, QStringLiteral("InitData"), [&](const QString& staging, Result& result) {
        if (!MakeFolders(sourceRoot, staging, result.error))
            return false;
        const QString descriptionFolder = QString::fromLatin1(kDescriptionFolder) + QLatin1Char('/');
        for (const QString& relativePath : Descriptions(sourceRoot, QString::fromLatin1(kDescriptionFolder))) {
            // The prefix with its slash is cut off: "InitData/a/X.che.json" becomes
            // "a/X.che.json", and without ".json" the target is "a/X.che".
            const QString inTree = relativePath.mid(descriptionFolder.size());
            const bool isTemplate = inTree.endsWith(QLatin1String(kTemplateSuffix));
            const bool isList = inTree.endsWith(QLatin1String(kListSuffix));
            if (!isTemplate && !isList) {
                result.error = QStringLiteral("“%1”不是描述文件：InitData之下只能有“%2”模板描述和“%3”列表描述。")
                                   .arg(relativePath, QLatin1String(kTemplateSuffix), QLatin1String(kListSuffix));
                return false;
            }
            const QString written = inTree.chopped(int(qstrlen(".json")));
            const QString path = QDir(staging).filePath(written);
            // A description may lie in a subfolder that the tree file doesn't list, so its folder
            // is created here before writing.
            if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
                result.error = QStringLiteral("无法建立文件夹“%1”。").arg(QFileInfo(written).path());
                return false;
            }
            const bool ok = isTemplate ? WriteTemplate(sourceRoot, relativePath, path, result.error)
                                       : WriteList(sourceRoot, relativePath, path, result.error);
            if (!ok)
                return false;
            result.written << written;
        }
        return true;
    });
}

// Same staging and replacement as Generate, but for layouts only and without a tree file or
// subfolders.
InitDataGenerator::Result InitDataGenerator::GenerateProgramFiles(const QString& sourceFolder,
                                                                   const QString& outputFolder)
{
    const QString sourceRoot = QDir(sourceFolder).absolutePath();
    const QString folderName = QString::fromLatin1(kProgramFilesFolder);
    return ReplaceTree(outputFolder, folderName, [&](const QString& staging, Result& result) {
        for (const QString& relativePath : Descriptions(sourceRoot, folderName)) {
            const QString inTree = relativePath.mid(folderName.size() + 1);
            // The listing descends into subfolders, so a slash left in the name marks a file lying
            // too deep, which is refused instead of skipped.
            if (!inTree.endsWith(QLatin1String(kLayoutSuffix)) || inTree.contains(QLatin1Char('/'))) {
                result.error = QStringLiteral("“%1”不是描述文件：%2之中只能直接放“%3”模板描述。")
                                   .arg(relativePath, folderName, QLatin1String(kLayoutSuffix));
                return false;
            }
            const QString written = inTree.chopped(int(qstrlen(".json")));
            if (!WriteTemplate(sourceRoot, relativePath, QDir(staging).filePath(written), result.error))
                return false;
            result.written << written;
        }
        return true;
    });
}
