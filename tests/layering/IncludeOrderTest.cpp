// Includes point down the folder order of docs/architecture.md: every
// #include of a source file is resolved to the folder it names, and a folder
// may include only itself and the folders below it. A higher folder is
// reached through a seam declared in the lower one, never by an include.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// The folders of the program, lowest first; folders on one step do not
// include each other. The libraries beside the program use platform/ only.
struct Step {
    const char* folders;
    int rank;
};
constexpr Step kOrder[] = {
    {"platform", 1},
    {"core", 2},
    {"controls", 3},
    {"accounts", 4},
    {"model", 4},
    {"view", 5},
    {"printing", 6},
    {"records", 7},
    {"designer", 8},
    {"chequebook", 9},
    {"presetdata", 10},
    {"journal", 11},
    {"devices", 12},
    {"mail", 13},
    {"app", 14},
};
constexpr const char* kBeside[] = {"paycode", "updater"};

// May a file of folder `from` include one of folder `to`?
bool MayInclude(const QString& from, const QString& to)
{
    if (from == to)
        return true;
    std::map<QString, int> rank;
    for (const Step& step : kOrder)
        rank[QString::fromLatin1(step.folders)] = step.rank;
    for (const char* beside : kBeside)
        if (from == QLatin1String(beside))
            return to == QLatin1String("platform");
    const auto f = rank.find(from);
    const auto t = rank.find(to);
    return f != rank.end() && t != rank.end() && t->second < f->second;
}

QStringList CheckedFolders()
{
    QStringList folders;
    for (const Step& step : kOrder)
        folders << QString::fromLatin1(step.folders);
    for (const char* beside : kBeside)
        folders << QString::fromLatin1(beside);
    return folders;
}

// The top folder of the tree that an include names, if it is one of ours:
// a quoted name is looked up beside the including file first, as the
// compiler does, then from the top of the tree.
std::optional<QString> IncludedFolder(const QDir& root, const QString& file, const QString& name, bool quoted)
{
    const QStringList ours = CheckedFolders();
    QString path;
    if (quoted) {
        const QString beside = QFileInfo(file).absoluteDir().filePath(name);
        if (QFileInfo::exists(beside))
            path = root.relativeFilePath(QFileInfo(beside).canonicalFilePath());
    }
    if (path.isEmpty())
        path = QDir::cleanPath(name);
    const QString top = path.section(QLatin1Char('/'), 0, 0);
    if (!path.contains(QLatin1Char('/')) || !ours.contains(top))
        return std::nullopt;
    return top;
}

struct Violation {
    QString file;
    int line;
    QString include;
};

struct Scan {
    int files = 0;
    int includesOfOurs = 0;
    std::vector<Violation> upward;
};

Scan ScanTree(const QString& rootPath)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^">]+)[">])"));
    const QDir root(QFileInfo(rootPath).canonicalFilePath());
    Scan scan;
    for (const QString& folder : CheckedFolders()) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.hpp"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QFileInfo(it.next()).canonicalFilePath();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "cannot read " << path.toStdString();
                continue;
            }
            ++scan.files;
            int number = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++number;
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch())
                    continue;
                const std::optional<QString> to =
                    IncludedFolder(root, path, m.captured(2), m.captured(1) == QLatin1String("\""));
                if (!to)
                    continue;
                ++scan.includesOfOurs;
                if (!MayInclude(folder, *to))
                    scan.upward.push_back({root.relativeFilePath(path), number, m.captured(2)});
            }
        }
    }
    return scan;
}

void Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(IncludeOrder, NoSourceFileIncludesAHigherFolder)
{
    const Scan scan = ScanTree(QStringLiteral(VELLIX_SOURCE_DIR));
    // The scan saw the program, so an empty list means something.
    EXPECT_GT(scan.files, 500);
    EXPECT_GT(scan.includesOfOurs, 2000);
    std::string list;
    for (const Violation& v : scan.upward)
        list += v.file.toStdString() + ':' + std::to_string(v.line) + ": " + v.include.toStdString() + '\n';
    EXPECT_TRUE(scan.upward.empty()) << "includes that point up the folder order:\n" << list;
}

TEST(IncludeOrder, EachStepMayIncludeOnlyTheStepsBelowIt)
{
    const struct {
        const char* name;
        const char* from;
        const char* to;
        bool allowed;
    } rows[] = {
        {"its own folder", "records", "records", true},
        {"the view from a subsystem", "printing", "view", true},
        {"a lower subsystem", "chequebook", "records", true},
        {"the top from a subsystem", "records", "app", false},
        {"a higher subsystem", "records", "designer", false},
        {"the next subsystem up", "presetdata", "journal", false},
        {"chequebook from records", "records", "chequebook", false},
        {"the view from the model", "model", "view", false},
        {"a neighbour on the same step", "model", "accounts", false},
        {"the platform from the top", "app", "platform", true},
        {"the platform from a library beside", "updater", "platform", true},
        {"core from a library beside", "paycode", "core", false},
        {"a library beside from the program", "core", "updater", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MayInclude(QString::fromLatin1(row.from), QString::fromLatin1(row.to)), row.allowed) << row.name;
}

// The scan itself, on a small tree of real files: it finds the upward
// include however it is spelled, and only that.
TEST(IncludeOrder, ScanFindsUpwardIncludesHoweverSpelled)
{
    const struct {
        const char* name;
        const char* file;
        const char* line;
        bool upward;
    } rows[] = {
        {"quoted from the top", "records/A.cpp", "#include \"designer/B.h\"\n", true},
        {"angled from the top", "records/A.cpp", "#include <designer/B.h>\n", true},
        {"spaces after the hash", "records/A.h", "  #  include \"designer/B.h\"\n", true},
        {"a relative path", "records/A.cpp", "#include \"../designer/B.h\"\n", true},
        {"from a subfolder", "controls/grid/A.cpp", "#include \"view/B.h\"\n", true},
        {"down the order", "designer/B.cpp", "#include \"records/C.h\"\n", false},
        {"beside the file", "controls/grid/A.cpp", "#include \"Near.h\"\n", false},
        {"a subfolder beside the file", "controls/A.cpp", "#include \"grid/Near.h\"\n", false},
        {"a library header", "records/A.cpp", "#include <QString>\n", false},
        {"a system subfolder", "updater/A.cpp", "#include <sys/stat.h>\n", false},
        {"a commented include", "records/A.cpp", "// #include \"designer/B.h\"\n", false},
    };
    for (const auto& row : rows) {
        QTemporaryDir tree;
        ASSERT_TRUE(tree.isValid());
        Write(tree.filePath(QStringLiteral("designer/B.h")), "#pragma once\n");
        Write(tree.filePath(QStringLiteral("records/C.h")), "#pragma once\n");
        Write(tree.filePath(QStringLiteral("view/B.h")), "#pragma once\n");
        Write(tree.filePath(QStringLiteral("controls/grid/Near.h")), "#pragma once\n");
        Write(tree.filePath(QString::fromLatin1(row.file)), QByteArray("#pragma once\n") + row.line);
        const Scan scan = ScanTree(tree.path());
        ASSERT_EQ(scan.upward.size(), row.upward ? 1u : 0u) << row.name;
        if (row.upward) {
            EXPECT_EQ(scan.upward.front().file, QString::fromLatin1(row.file)) << row.name;
            EXPECT_EQ(scan.upward.front().line, 2) << row.name;
        }
    }
}

} // namespace
