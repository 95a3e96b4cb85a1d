#include "TempProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempProgram::TempProgram()
    : m_oldHome(qgetenv("VELLIX_HOME")), m_oldSystem(qgetenv("VELLIX_SYSTEM_DIR")),
      m_hadHome(qEnvironmentVariableIsSet("VELLIX_HOME")), m_hadSystem(qEnvironmentVariableIsSet("VELLIX_SYSTEM_DIR"))
{
    QDir().mkpath(Home());
    QDir().mkpath(System());
    qputenv("VELLIX_HOME", Home().toUtf8());
    qputenv("VELLIX_SYSTEM_DIR", System().toUtf8());
}

TempProgram::~TempProgram()
{
    if (m_hadHome) qputenv("VELLIX_HOME", m_oldHome); else qunsetenv("VELLIX_HOME");
    if (m_hadSystem) qputenv("VELLIX_SYSTEM_DIR", m_oldSystem); else qunsetenv("VELLIX_SYSTEM_DIR");
}

QString TempProgram::MakeAccountSet(const QString& name) const
{
    const QString path = Home() + QStringLiteral("/帐套/") + name;
    QDir().mkpath(path + QStringLiteral("/记录"));
    return path;
}

QString TempProgram::WriteFile(const QString& relativeToHome, const QByteArray& bytes) const
{
    const QString path = Home() + '/' + relativeToHome;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}
