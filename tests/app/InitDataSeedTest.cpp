// The generated seed data reaches a fresh program folder started from the
// build tree, and the generator program refuses a wrong description by name
// and exit code instead of writing anything.

#include "TempProgram.h"
#include "FileBytes.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kBuildResources = QStringLiteral(VELLIX_BINARY_DIR "/resources");
const QString kGenerator = QStringLiteral(VELLIX_BINARY_DIR "/vellix-initdata");
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

TEST(InitDataSeed, AFreshProgramFolderGetsTheGeneratedInitData)
{
    TempProgram program;
    const QByteArray resources = qgetenv("VELLIX_RESOURCES");
    qunsetenv("VELLIX_RESOURCES");
    // A program of the build tree away from Vellix takes the build's resources.
    EXPECT_EQ(ResourceFolder(), QDir::cleanPath(kBuildResources));
    ASSERT_TRUE(SeedProgramFolder());
    if (!resources.isEmpty())
        qputenv("VELLIX_RESOURCES", resources);

    const QString seeded = program.Home() + "/InitData";
    for (const char* file : {"支票/样张.che", "支票/北京市/转账支票.che", "支票/北京市/现金支票.che",
                             "客户资料/收款人列表.gdl", "客户资料/用途表.gdl"}) {
        SCOPED_TRACE(file);
        const QByteArray copied = Bytes(seeded + '/' + QString::fromUtf8(file));
        EXPECT_FALSE(copied.isEmpty());
        EXPECT_EQ(copied, Bytes(kBuildResources + "/InitData/" + QString::fromUtf8(file)));
    }
    // The empty folder comes along.
    EXPECT_TRUE(QFileInfo(seeded + "/记录").isDir());
}

TEST(InitDataSeed, TheGeneratorProgramRefusesAWrongDescription)
{
    QTemporaryDir source;
    QTemporaryDir target;
    QDir().mkpath(source.filePath("InitData/支票"));
    const auto write = [&](const QString& name, const QByteArray& json) {
        QFile file(source.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    };
    write("initdata.json", R"({"folders": ["记录"]})");
    write("InitData/支票/样张.che.json",
          R"({"page": [240, 80], "parts": [{"name": "金额", "kind": "amont", "rect": [160, 27, 70, 13]}]})");

    // Folders as a build script gives them: relative to where it runs.
    const auto run = [&](const QStringList& arguments, QString* errors) {
        QProcess generator;
        generator.setWorkingDirectory(QFileInfo(source.path()).absolutePath());
        generator.start(kGenerator, arguments);
        EXPECT_TRUE(generator.waitForFinished(60000));
        *errors = QString::fromUtf8(generator.readAllStandardError());
        EXPECT_EQ(generator.exitStatus(), QProcess::NormalExit);
        return generator.exitCode();
    };
    const QString from = QFileInfo(source.path()).fileName();
    const QString to = QDir(QFileInfo(source.path()).absolutePath()).relativeFilePath(target.filePath("InitData"));
    QString errors;
    EXPECT_EQ(run({from, to}, &errors), kExitFailed);
    EXPECT_TRUE(errors.contains("InitData/支票/样张.che.json")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("金额")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("amont")) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target.filePath("InitData")));

    EXPECT_EQ(run({from}, &errors), kExitUsage);

    write("InitData/支票/样张.che.json",
          R"({"page": [240, 80], "parts": [{"name": "金额", "kind": "amount", "rect": [160, 27, 70, 13]}]})");
    EXPECT_EQ(run({from, to}, &errors), 0) << errors.toStdString();
    EXPECT_TRUE(QFileInfo(target.filePath("InitData/支票/样张.che")).isFile());
    EXPECT_TRUE(QFileInfo(target.filePath("InitData/记录")).isDir());
}

} // namespace
