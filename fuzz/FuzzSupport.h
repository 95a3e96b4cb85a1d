#pragma once
// Shared pieces of the harnesses: a private folder for the files a reader
// wants by path, the program's folders pointed into it, and one Qt
// application on the offscreen platform for the readers that need one.

#include "platform/Messages.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The private folder of this process, made on first use; in memory where
// the system offers it, as the readers write their files atomically (with a
// flush to disk) thousands of times a second. VELLIX_FUZZ_TMPDIR names the
// folder to make it in (fuzz/run.sh gives one per harness and removes it, as a
// process that crashes leaves its folder behind).
inline const QString& PrivateDir()
{
    static const QString base = qEnvironmentVariableIsSet("VELLIX_FUZZ_TMPDIR")
                                    ? qEnvironmentVariable("VELLIX_FUZZ_TMPDIR")
                                    : QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                         : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/vellix-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

// Points the program, system and settings folders into the private folder,
// so that nothing a harness does reaches the user's own files.
inline void PrivateFolders()
{
    const QString root = PrivateDir();
    for (const char* sub : {"home", "system", "config", "data", "cache"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    qputenv("VELLIX_HOME", (root + QStringLiteral("/home")).toUtf8());
    qputenv("VELLIX_SYSTEM_DIR", (root + QStringLiteral("/system")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
}

// Every message box and modal dialog answered at once, never shown.
inline void SilenceDialogs()
{
    SetMessageInterceptor([](const MessageRecord&) { return IDOK; });
    SetModalInterceptor([](QDialog&) { return 0; });
}

// One QApplication for the whole process, on the offscreen platform; its
// own argument list, so that Qt never sees libFuzzer's flags.
// It is never destroyed: at exit Qt's own globals may already be gone.
inline void StartApplication()
{
    static QApplication* app = nullptr;
    if (app)
        return;
    PrivateFolders();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vellix-fuzz";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    SilenceDialogs();
}

// A file in the private folder, made once per process and rewritten with
// each input.
class InputFile {
public:
    explicit InputFile(const QString& name) : m_path(PrivateDir() + QLatin1Char('/') + name) {}
    const QString& Write(const uint8_t* data, size_t size)
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(reinterpret_cast<const char*>(data), qint64(size));
        return m_path;
    }
    const QString& Path() const { return m_path; }

private:
    QString m_path;
};

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Takes bytes off the front of the input to choose what to do with the rest.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t Byte() { return Empty() ? 0 : m_data[m_pos++]; }
    QByteArray Rest()
    {
        QByteArray rest(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return rest;
    }
    size_t Left() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace fuzz
