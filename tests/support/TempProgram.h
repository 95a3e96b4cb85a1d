#pragma once
// A private program folder and system folder for one test: sets VELLIX_HOME
// and VELLIX_SYSTEM_DIR for its lifetime and puts the old values back after.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempProgram {
public:
    TempProgram();
    ~TempProgram();
    TempProgram(const TempProgram&) = delete;
    TempProgram& operator=(const TempProgram&) = delete;

    QString Home() const { return m_dir.path() + "/home"; }
    QString System() const { return m_dir.path() + "/system"; }
    QString Root() const { return m_dir.path(); }

    // Creates 帐套/<name> (and 记录 inside it) and returns its path.
    QString MakeAccountSet(const QString& name) const;
    // Writes a file (creating folders) and returns its path.
    QString WriteFile(const QString& relativeToHome, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldSystem;
    bool m_hadHome, m_hadSystem;
};
