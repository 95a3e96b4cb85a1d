// Test entry point: a QApplication on the offscreen platform, with the
// per-user settings and data folders redirected into a private temporary
// folder so that no test touches the real user's files.
#include <QApplication>
#include <QTemporaryDir>

#include "Interceptors.h"

#include <gtest/gtest.h>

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
    ::testing::InitGoogleTest(&argc, argv);
    InstallUnexpectedWindowGuards();
    return RUN_ALL_TESTS();
}
