#include "view/TreePaneWebPage.h"

#include "core/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

const QString kSection = QStringLiteral("URL");
constexpr int kSettingChars = 1023;  // each value of URL.dat was read into 1024 bytes

bool IsWebUrl(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// A page's text by its declared character set; a set Qt cannot decode is
// taken for the Chinese code page such pages are written in.
QString DecodePage(const QByteArray& bytes)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    return decoder.isValid() ? decoder.decode(bytes) : FromGb18030(bytes);
}

} // namespace

TreePaneWebSettings ReadTreePaneWebSettings()
{
    const QString file = GetAppFolder() + QStringLiteral("/URL.dat");
    TreePaneWebSettings settings;
    settings.address =
        Profile::GetString(file, kSection, QStringLiteral("Adrress"), QStringLiteral("about:blank"), kSettingChars);
    settings.xmlUrl = Profile::GetString(file, kSection, QStringLiteral("XMLURl"), QString(), kSettingChars);
    settings.show =
        Profile::GetString(file, kSection, QStringLiteral("IsShow"), QString(), kSettingChars) == QLatin1String("Show");
    return settings;
}

QString CaptionFromXml(const QByteArray& received)
{
    QByteArray text = received.left(CTreePaneWebPage::kXmlReadBytes);
    text.truncate(text.lastIndexOf('>') + 1);  // nothing when there is no ">"
    QXmlStreamReader xml(text);
    int depth = 0;
    bool inSite = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1)
                inSite = xml.name() == QLatin1String("site");
            else if (inSite && xml.name() == QLatin1String("title"))
                return xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return QString();
}

CTreePaneWebPage::CTreePaneWebPage(QObject* parent) : QObject(parent) {}

CTreePaneWebPage::~CTreePaneWebPage()
{
    // Replies still running are aborted without calling back into a half-destroyed object.
    if (m_network)
        for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>())
            reply->disconnect(this);
}

QString CTreePaneWebPage::OfflinePagePath() { return GetAppFolder() + QStringLiteral("/Soft.html"); }

QNetworkReply* CTreePaneWebPage::Fetch(const QUrl& url)
{
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    request.setTransferTimeout(m_nTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("fenwix"));
    ++m_nPending;
    return m_network->get(request);
}

void CTreePaneWebPage::Start()
{
    m_bStarted = true;
    const TreePaneWebSettings settings = ReadTreePaneWebSettings();
    m_bShowWeb = settings.show;
    if (!m_bShowWeb) {
        Done();
        return;
    }
    const QUrl xmlUrl(settings.xmlUrl);
    if (IsWebUrl(xmlUrl)) {
        QNetworkReply* reply = Fetch(xmlUrl);
        connect(reply, &QNetworkReply::finished, this, [this, reply] { OnXmlReply(reply); });
    }
    const QUrl page(settings.address);
    if (IsWebUrl(page)) {
        QNetworkReply* reply = Fetch(page);
        connect(reply, &QNetworkReply::finished, this, [this, reply] { OnPageReply(reply); });
    } else if (settings.address == QLatin1String("about:blank")) {
        m_bPageAvailable = true;  // an empty page, nothing to fetch
        Q_EMIT PageChanged();
    } else {
        UseOfflinePage();
    }
    if (m_nPending == 0)
        Done();
}

void CTreePaneWebPage::OnXmlReply(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        m_strCaption = CaptionFromXml(reply->read(kXmlReadBytes));
        Q_EMIT CaptionChanged();
    }
    Done();
}

void CTreePaneWebPage::OnPageReply(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        m_strHtml = DecodePage(reply->readAll());
        m_baseUrl = reply->url();
        m_bOffline = false;
        m_bPageAvailable = true;
        Q_EMIT PageChanged();
    } else {
        UseOfflinePage();
    }
    Done();
}

void CTreePaneWebPage::UseOfflinePage()
{
    QFile file(OfflinePagePath());
    if (!file.open(QIODevice::ReadOnly)) {
        m_bPageAvailable = false;
        Q_EMIT PageChanged();
        return;
    }
    m_strHtml = DecodePage(file.readAll());
    m_baseUrl = QUrl::fromLocalFile(OfflinePagePath());
    m_bOffline = true;
    m_bPageAvailable = true;
    Q_EMIT PageChanged();
}

void CTreePaneWebPage::Done()
{
    if (m_nPending > 0 && --m_nPending > 0)
        return;
    Q_EMIT Finished();
}
