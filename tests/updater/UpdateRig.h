#pragma once
// An installation with the stand-in patch library in update/, pointed at an
// HTTP server of the test's own, and an update object over it whose clock,
// network test, waits, window closing and program starts the test controls.

#include "HttpTestServer.h"
#include "UpdaterFixture.h"
#include "updater/TkvUpdate.h"

#include <QCoreApplication>

#include <memory>

class UpdateRig {
public:
    explicit UpdateRig(bool withPatchLibrary = true)
    {
        if (withPatchLibrary) {
            QDir().mkpath(install.Folder() + "/update");
            QFile::copy(QString::fromUtf8(TOVRIN_LIBRARY), install.Folder() + "/update/libTovrin.so");
            Profile::WriteString(install.Folder() + "/update/Tovrin.ini", "SERVER", "Url", server.BaseUrl());
        }
    }

    std::unique_ptr<TkvUpdate> Make(std::uintptr_t window = 0)
    {
        TkvUpdate::Environment env;
        env.now = [this] { return now; };
        env.testNetwork = [this] { return online; };
        env.wait = [this](int milliseconds) { waits += milliseconds; ++waitCount; };
        env.closeMainWindow = [this](std::uintptr_t handle) { closedWindows += handle; };
        env.startProgram = [this](const QString& program, const QStringList& arguments) {
            started += program + ' ' + arguments.join(' ');
            return true;
        };
        return std::make_unique<TkvUpdate>(install.Folder(), QStringLiteral("票据通"), QStringLiteral("5.1"), window, env);
    }

    // Serves an archive and a new update program, both signed with signer as
    // the given roles.
    void ServePackage(const std::vector<ZipEntry>& entries, const QByteArray& program, const SigningKey& signer,
                      const SignedAs& packageAs = kAsPackage, const SignedAs& programAs = kAsProgram)
    {
        const QString zip = install.Root() + "/served.zip";
        MakeZip(zip, entries);
        const QByteArray bytes = ReadAll(zip);
        server.Serve("/files/pkg.zip", bytes);
        server.Serve("/files/pkg.zip.sig", signer.Sign(bytes, packageAs));
        server.Serve("/files/update-new", program);
        server.Serve("/files/update-new.sig", signer.Sign(program, programAs));
    }
    void AnswerCheck(const QByteArray& body) { server.Serve("/check", body); }

    Installation install;
    HttpTestServer server;
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    bool online = true;
    int waits = 0;
    int waitCount = 0;
    QList<std::uintptr_t> closedWindows;
    QStringList started;
};
