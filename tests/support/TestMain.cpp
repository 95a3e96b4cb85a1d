// Test entry point: a QApplication on the offscreen platform, with the
// per-user settings and data folders redirected into a private temporary
// folder so that no test touches the real user's files. Qt's own texts are
// Chinese, as the program makes them, so tests see what the user sees.
#include <QApplication>
#include <QTemporaryDir>

#include "Interceptors.h"
#include "platform/ChineseUi.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toUtf8());
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Vellix");
    if (!InstallChineseUi())
        std::fputs("Qt's Chinese translation did not load; Qt's own texts stay English\n", stderr);
    ::testing::InitGoogleTest(&argc, argv);
    InstallUnexpectedWindowGuards();
    return RUN_ALL_TESTS();
}
