// Stand-in for the outside patch library: see README.md.
#include "platform/Profile.h"
#include "updater/UpdateServiceAbi.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QUrlQuery>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

#define TOVRIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
const QString kSettingsFile = QStringLiteral("update/Tovrin.ini");
const QString kConfigFile = QStringLiteral("Config.ini");
const QString kDownloadFolder = QStringLiteral("KvDownLoad");
// Fixed local names: nothing the server says chooses a path.
const QString kPackageName = QStringLiteral("package.zip");
const QString kProgramName = QStringLiteral("update.bin");
// A request that gets nothing for this long has no answer.
constexpr int kTransferTimeoutMs = 30000;

QString InstallationFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&InstallationFolder), &info) || !info.dli_fname)
        return {};
    QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    folder.cdUp();
    return folder.absolutePath();
}

bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
}

void CopyText(const QString& text, char16_t* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    const int count = std::min<int>(int(text.size()), size - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), count, buffer);
    buffer[count] = 0;
}

struct Service : IUpdateService {
    Service();
    TkvCallBack* callBack = nullptr;
    QUrl package;
    QUrl program;
    QPointer<QNetworkReply> reply;
    bool cancelled = false;
    // Lives only while a check or a download runs: nothing of Qt outlives the application.
    QNetworkAccessManager* network = nullptr;

    QString Install() const { return InstallationFolder(); }
    QUrl Server() const
    {
        QString url = Profile::GetString(Install() + '/' + kSettingsFile, QStringLiteral("SERVER"), QStringLiteral("Url"));
        if (!url.endsWith('/'))
            url += '/';
        return QUrl(url);
    }

    // Runs one request to its end, or to a cancel; the window stays alive meanwhile.
    bool Fetch(const QUrl& url, QSaveFile* out, QByteArray* body)
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(kTransferTimeoutMs);
        reply = network->get(request);
        QEventLoop loop;
        bool ranged = false;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            if (!ranged && out && callBack) {
                ranged = true;
                const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                callBack->table->SetRange(callBack, int(std::clamp<qint64>(total, 0, INT_MAX)));
            }
            const QByteArray chunk = reply->readAll();
            if (body)
                *body += chunk;
            if (out) {
                out->write(chunk);
                if (callBack)
                    callBack->table->Step(callBack, int(chunk.size()));
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        if (!reply)
            return false;
        const QByteArray rest = reply->readAll();
        if (body)
            *body += rest;
        if (out)
            out->write(rest);
        const bool ok = !cancelled && reply->error() == QNetworkReply::NoError
                        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        reply->deleteLater();
        reply = nullptr;
        return ok;
    }

    bool FetchFile(const QUrl& url, const QString& target)
    {
        if (callBack) {
            const QString name = QFileInfo(url.path()).fileName();
            callBack->table->SetFileName(callBack, reinterpret_cast<const char16_t*>(name.utf16()));
        }
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || !Fetch(url, &out, nullptr))
            return false;
        QSaveFile signature(target + QStringLiteral(".sig"));
        if (!signature.open(QIODevice::WriteOnly) || !Fetch(QUrl(url.toString() + QStringLiteral(".sig")), &signature, nullptr))
            return false;
        return out.flush() && signature.flush() && out.commit() && signature.commit();
    }

    int Check(const char16_t* product, const char16_t* revision, std::uint8_t* forced, char16_t* description,
              int descriptionSize, char16_t* detail, int detailSize)
    {
        package.clear();
        program.clear();
        cancelled = false;
        QUrl url = Server().resolved(QUrl(QStringLiteral("check")));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("product"), QString::fromUtf16(product));
        query.addQueryItem(QStringLiteral("revision"), QString::fromUtf16(revision));
        url.setQuery(query);
        QNetworkAccessManager manager;
        network = &manager;
        QByteArray body;
        const bool answered = IsWebAddress(url) && Fetch(url, nullptr, &body);
        network = nullptr;
        if (!answered)
            return kCheckNoAnswer;
        int result = 0;
        for (const QString& line : QString::fromUtf8(body).split('\n', Qt::SkipEmptyParts)) {
            const QString key = line.section('=', 0, 0).trimmed();
            const QString value = line.section('=', 1).trimmed();
            if (key == QStringLiteral("result"))
                result = value.toInt();
            else if (key == QStringLiteral("forced") && forced)
                *forced = value.toInt() != 0 ? 1 : 0;
            else if (key == QStringLiteral("description"))
                CopyText(value, description, descriptionSize);
            else if (key == QStringLiteral("detail"))
                CopyText(value, detail, detailSize);
            else if (key == QStringLiteral("package"))
                package = Server().resolved(QUrl(value));
            else if (key == QStringLiteral("program"))
                program = Server().resolved(QUrl(value));
        }
        if (result < kCheckNoAnswer || result > kCheckTooManyUsers)
            return kCheckNoAnswer;
        return result;
    }

    int Download()
    {
        cancelled = false;
        const QString install = Install();
        const QString folder = install + '/' + kDownloadFolder;
        if ((!package.isEmpty() && !IsWebAddress(package)) || (!program.isEmpty() && !IsWebAddress(program))
            || (package.isEmpty() && program.isEmpty()) || !QDir().mkpath(folder))
            return kDownloadFailed;
        const QString packagePath = folder + '/' + kPackageName;
        const QString programPath = folder + '/' + kProgramName;
        QNetworkAccessManager manager;
        network = &manager;
        const bool ok = (program.isEmpty() || FetchFile(program, programPath))
                        && (package.isEmpty() || FetchFile(package, packagePath));
        network = nullptr;
        if (cancelled)
            return 0;
        if (!ok)
            return kDownloadFailed;
        const QString config = install + '/' + kConfigFile;
        const QString yes = QStringLiteral("1"), no = QStringLiteral("0");
        const bool written
            = Profile::WriteStrings(config, QStringLiteral("ISRAR"), {{QStringLiteral("IsRar"), package.isEmpty() ? no : yes}})
              && Profile::WriteStrings(config, QStringLiteral("PATHZIP"),
                                       {{QStringLiteral("SourcePath"), package.isEmpty() ? QString() : packagePath}})
              && Profile::WriteStrings(config, QStringLiteral("ISUPDATE"),
                                       {{QStringLiteral("IsUpdate"), program.isEmpty() ? no : yes}})
              && Profile::WriteStrings(config, QStringLiteral("PATHEXE"),
                                       {{QStringLiteral("SourcePath"), program.isEmpty() ? QString() : programPath}});
        return written ? kDownloadDone : kDownloadFailed;
    }

    void Cancel()
    {
        cancelled = true;
        if (reply)
            reply->abort();
    }
};

void SetCallBackOp(IUpdateService* self, TkvCallBack* callBack) { static_cast<Service*>(self)->callBack = callBack; }
int CheckOp(IUpdateService* self, const char16_t* product, const char16_t* revision, std::uint8_t* forced,
            char16_t* description, int descriptionSize, char16_t* detail, int detailSize)
{
    return static_cast<Service*>(self)->Check(product, revision, forced, description, descriptionSize, detail, detailSize);
}
int DownloadOp(IUpdateService* self) { return static_cast<Service*>(self)->Download(); }
void CancelOp(IUpdateService* self) { static_cast<Service*>(self)->Cancel(); }

constexpr IUpdateServiceTable kTable{&SetCallBackOp, &CheckOp, &DownloadOp, &CancelOp};

Service::Service() : IUpdateService{&kTable} {}
} // namespace

TOVRIN_EXPORT IUpdateService* GetInterface()
{
    static Service service;
    return &service;
}
