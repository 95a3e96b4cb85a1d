#pragma once
// The web page below the template tree: a page of the service provider, or
// the local Soft.html when it cannot be had, with a caption line taken from a
// small XML document. Everything comes from URL.dat in the program folder
// ([URL] Adrress, XMLURl, IsShow). Nothing is fetched unless IsShow is
// exactly "Show"; the fetches run in the background with a time-out, so the
// main window never waits on the network.

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

struct TreePaneWebSettings {
    QString address;  // "Adrress", default "about:blank"
    QString xmlUrl;   // "XMLURl"
    bool show = false;  // "IsShow" == "Show", case-sensitive
};

// Reads URL.dat of the program folder.
TreePaneWebSettings ReadTreePaneWebSettings();

// The caption from the received bytes of the XML document: the first
// kXmlReadBytes bytes, cut after their last ">", then the text of the first
// element "title" below the top element "site". Empty when there is none or
// the document does not parse.
QString CaptionFromXml(const QByteArray& received);

class CTreePaneWebPage : public QObject {
    Q_OBJECT

public:
    static constexpr int kXmlReadBytes = 1024;
    static constexpr int kFetchTimeoutMs = 10000;

    explicit CTreePaneWebPage(QObject* parent = nullptr);
    ~CTreePaneWebPage() override;

    // Reads the settings and starts the fetches; returns at once. Finished
    // follows when everything has arrived, failed or timed out (at once when
    // the part is switched off or nothing is to be fetched).
    void Start();
    void SetFetchTimeout(int ms) { m_nTimeoutMs = ms; }

    bool IsFinished() const { return m_nPending == 0 && m_bStarted; }
    // IsShow said "Show".
    bool ShowWeb() const { return m_bShowWeb; }
    // The page part (caption and page) is to be seen: switched on, and the
    // page was fetched or the local page exists.
    bool PageVisible() const { return m_bShowWeb && m_bPageAvailable; }
    const QString& Caption() const { return m_strCaption; }
    // The page to show as HTML, and the address links in it are relative to.
    const QString& Html() const { return m_strHtml; }
    const QUrl& BaseUrl() const { return m_baseUrl; }
    // True when the page is the local Soft.html (it may show local pictures).
    bool IsOfflinePage() const { return m_bOffline; }
    // The local page shown when the provider's page cannot be had.
    static QString OfflinePagePath();

Q_SIGNALS:
    void CaptionChanged();
    void PageChanged();
    void Finished();

private:
    QNetworkReply* Fetch(const QUrl& url);
    void OnXmlReply(QNetworkReply* reply);
    void OnPageReply(QNetworkReply* reply);
    void UseOfflinePage();
    void Done();

    std::unique_ptr<QNetworkAccessManager> m_network;
    int m_nTimeoutMs = kFetchTimeoutMs;
    int m_nPending = 0;
    bool m_bStarted = false;
    bool m_bShowWeb = false;
    bool m_bPageAvailable = false;
    bool m_bOffline = false;
    QString m_strCaption;
    QString m_strHtml;
    QUrl m_baseUrl;
};
