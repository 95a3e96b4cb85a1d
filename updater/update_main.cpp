// The update program: update/update below the installation folder. Started
// by the update library with the main program's process id, which it waits
// for before it touches the installation.
#include "platform/ChineseUi.h"
#include "updater/TFmUpdate.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("升级"));
    InstallChineseUi();
    const QStringList arguments = QCoreApplication::arguments();
    const qint64 waitPid = arguments.size() > 1 ? arguments.at(1).toLongLong() : 0;
    QDir installFolder(QCoreApplication::applicationDirPath());
    installFolder.cdUp();
    // The backup goes below the user's home, each file at its full path.
    TFmUpdate form(installFolder.absolutePath(), QDir::homePath() + QStringLiteral("/KvRemark"), waitPid);
    form.show();
    return app.exec();
}
