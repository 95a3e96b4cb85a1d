// The journal's "计算器" runs the desktop's own calculator: the first of the
// known programs found, in their fixed order.
#include "journal/DesktopCalculator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An executable shell script; ran, when given, is the file it creates when run.
void WriteProgram(const QString& path, const QString& ran = QString())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    // The shell's null command with its output redirected creates an empty file at the given path,
    // which is the trace that the program really ran.
    if (!ran.isEmpty())
        file.write(QStringLiteral(": > '%1'\n").arg(ran).toUtf8());
    file.close();
    // Without the execute bit the search would pass the file over. ASSERT in a helper leaves only
    // the helper, so the calling test goes on after a failure.
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST(DesktopCalculator, TheFirstKnownProgramFoundIsChosen)
{
    // The order of the programs outranks the order of the folders: mate-calc in the first folder
    // loses to gnome-calculator in the second.
    struct Case {
        const char* name;
        QStringList installed;  // in the first folder
        QStringList later;      // in the second folder
        QString chosen;         // empty: none
    } const cases[] = {
        {"nothing installed", {}, {}, QString()},
        {"only the last one", {"xcalc"}, {}, "xcalc"},
        {"kcalc before galculator and xcalc", {"xcalc", "galculator", "kcalc"}, {}, "kcalc"},
        {"gnome-calculator first, whichever folder holds it", {"mate-calc"}, {"gnome-calculator"}, "gnome-calculator"},
        {"an unknown program is not taken", {"calc.exe", "bc"}, {}, QString()},
    };
    for (const Case& c : cases) {
        QTemporaryDir first, second;
        for (const QString& name : c.installed)
            WriteProgram(first.filePath(name));
        for (const QString& name : c.later)
            WriteProgram(second.filePath(name));
        const QString found = FindDesktopCalculator({first.path(), second.path()});
        // When nothing is found the path is empty, and so is its file name, which equals the null
        // QString of those cases.
        EXPECT_EQ(QFileInfo(found).fileName(), c.chosen) << c.name;
    }
}

TEST(DesktopCalculator, AFileThatIsNotExecutableIsPassedOver)
{
    QTemporaryDir folder;
    // Created with ordinary permissions, so it has the preferred name but no execute bit, and
    // galculator must win.
    QFile plain(folder.filePath("gnome-calculator"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    WriteProgram(folder.filePath("galculator"));
    EXPECT_EQ(QFileInfo(FindDesktopCalculator({folder.path()})).fileName(), QStringLiteral("galculator"));
}

TEST(DesktopCalculator, StartingRunsTheProgramOrSaysThereIsNone)
{
    QTemporaryDir folder;
    EXPECT_EQ(StartDesktopCalculator({folder.path()}), kNoCalculatorText);

    const QString ran = folder.filePath("ran");
    WriteProgram(folder.filePath("mate-calc"), ran);
    // An empty text means the program was started; otherwise the text is the message for the user.
    EXPECT_EQ(StartDesktopCalculator({folder.path()}), QString());
    // The script runs in its own process and may finish after the call returns, so the test waits
    // for its file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(ran); })) << "the calculator was not run";
}

} // namespace
