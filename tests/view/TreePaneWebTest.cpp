// The web page below the template tree, fetched from a loopback HTTP server
// the test runs: caption and page arrive in the background, a server that
// never answers ends in the fallback, and IsShow off fetches nothing.
#include "view/CTemplateTree.h"
#include "view/CTemplateTreeBar.h"
#include "view/TreePaneWebPage.h"

#include "LoginStateScope.h"
#include "TempProgram.h"
#include "UrlCatcher.h"
#include "core/CAppState.h"
#include "platform/Text.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers GET requests from a table of paths, or never answers at all.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(bool silent = false) : m_silent(silent)
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Answer(socket); });
            }
        });
    }
    QString Url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QString::fromLatin1(path));
    }
    std::map<QByteArray, QByteArray> pages;
    int connections = 0;

private:
    void Answer(QTcpSocket* socket)
    {
        m_requests[socket] += socket->readAll();
        const QByteArray& request = m_requests[socket];
        if (m_silent || !request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        const auto page = pages.find(path);
        const QByteArray body = page == pages.end() ? QByteArray("not here") : page->second;
        socket->write((page == pages.end() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n") +
                      QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: ") +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_silent;
    std::map<QTcpSocket*, QByteArray> m_requests;
};

class TreePaneWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("甲");
        m_program.MakeAccountSet(QStringLiteral("甲"));
    }

    void WriteUrlDat(const QString& address, const QString& xmlUrl, const QString& isShow) const
    {
        m_program.WriteFile(QStringLiteral("URL.dat"),
                            ToGb18030(QStringLiteral("[URL]\nAdrress=%1\nXMLURl=%2\nIsShow=%3\n")
                                          .arg(address, xmlUrl, isShow)));
    }
    // The pane once its page part has finished; the fetch is given timeoutMs.
    static void WaitForWeb(CTemplateTreeBar& bar, int timeoutMs = CTreePaneWebPage::kFetchTimeoutMs)
    {
        bar.WebPage()->SetFetchTimeout(timeoutMs);
        QSignalSpy finished(bar.WebPage(), &CTreePaneWebPage::Finished);
        // Generous: the fetch's own time-out ends it long before.
        ASSERT_TRUE(finished.count() > 0 || finished.wait(60000));
    }

    TempProgram m_program;
    LoginStateScope m_loginState;
};

TEST_F(TreePaneWebTest, CaptionAndPageComeFromTheServerAndLinksLeaveForTheBrowser)
{
    LoopbackHttpServer server;
    server.pages["/site.xml"] =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><site><head><title>服务公告</title></head></site>")
            .toUtf8();
    server.pages["/page.html"] = QStringLiteral("<html><body><p>欢迎使用</p><a href=\"/more\">更多</a>"
                                                "<script>document.write('脚本')</script></body></html>")
                                     .toUtf8();
    WriteUrlDat(server.Url("/page.html"), server.Url("/site.xml"), QStringLiteral("Show"));
    UrlCatcher urls;

    CTemplateTreeBar bar;
    bar.resize(200, 400);
    EXPECT_FALSE(bar.Browser()->isVisibleTo(&bar));  // nothing waited for while the pane was made
    WaitForWeb(bar);

    EXPECT_EQ(bar.CaptionLine()->text(), QStringLiteral("服务公告"));
    EXPECT_TRUE(bar.WebPage()->PageVisible());
    EXPECT_TRUE(bar.Browser()->isVisibleTo(&bar));
    EXPECT_TRUE(bar.CaptionLine()->isVisibleTo(&bar));
    EXPECT_TRUE(bar.Browser()->toPlainText().contains(QStringLiteral("欢迎使用")));
    EXPECT_FALSE(bar.Browser()->toPlainText().contains(QStringLiteral("脚本")));

    bar.OnLinkClicked(QUrl(QStringLiteral("/more")));
    bar.OnLinkClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.front(), QUrl(server.Url("/more")));
}

TEST_F(TreePaneWebTest, AServerThatNeverAnswersEndsInTheFallback)
{
    const struct {
        const char* name;
        bool offlinePage;
    } rows[] = {{"with Soft.html", true}, {"without Soft.html", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempProgram program;
        program.MakeAccountSet(QStringLiteral("甲"));
        LoopbackHttpServer server(/*silent=*/true);
        program.WriteFile(QStringLiteral("URL.dat"),
                          ToGb18030(QStringLiteral("[URL]\nAdrress=%1\nXMLURl=%2\nIsShow=Show\n")
                                        .arg(server.Url("/page.html"), server.Url("/site.xml"))));
        if (row.offlinePage)
            program.WriteFile(QStringLiteral("Soft.html"), QStringLiteral("<p>离线页面</p>").toUtf8());

        CTemplateTreeBar bar;
        bar.resize(200, 400);
        WaitForWeb(bar, 200);
        EXPECT_GT(server.connections, 0);
        EXPECT_TRUE(bar.CaptionLine()->text().isEmpty());
        EXPECT_EQ(bar.WebPage()->PageVisible(), row.offlinePage);
        EXPECT_EQ(bar.Browser()->isVisibleTo(&bar), row.offlinePage);
        if (row.offlinePage) {
            EXPECT_TRUE(bar.Browser()->toPlainText().contains(QStringLiteral("离线页面")));
        } else {
            EXPECT_EQ(bar.Tree()->geometry().height(), bar.widget()->height());  // the tree fills the pane
        }
    }
}

TEST_F(TreePaneWebTest, IsShowOtherThanShowFetchesNothing)
{
    for (const QString& isShow : {QStringLiteral("show"), QString()}) {
        SCOPED_TRACE(isShow.toStdString());
        LoopbackHttpServer server;
        server.pages["/page.html"] = "<p>page</p>";
        WriteUrlDat(server.Url("/page.html"), server.Url("/site.xml"), isShow);
        CTemplateTreeBar bar;
        WaitForWeb(bar);
        EXPECT_FALSE(bar.WebPage()->ShowWeb());
        EXPECT_FALSE(bar.Browser()->isVisibleTo(&bar));
        EXPECT_FALSE(bar.CaptionLine()->isVisibleTo(&bar));
        EXPECT_EQ(server.connections, 0);
    }
}

TEST(TreePaneWebCaption, TitleBelowSiteFromTheFirst1024BytesCutAfterTheLastBracket)
{
    const QByteArray padding(1100, ' ');
    const struct {
        const char* name;
        QByteArray received;
        QString caption;
    } rows[] = {
        {"plain", "<site><title>公告</title></site>", QStringLiteral("公告")},
        {"deeper below site", "<site><a><b><title>深处</title></b></a></site>", QStringLiteral("深处")},
        {"trailing text after the last bracket", "<site><title>T</title></site>garbage<", "T"},
        {"no top element site", "<page><title>X</title></page>", QString()},
        {"no bracket at all", "just text", QString()},
        {"title beyond 1024 bytes", "<site>" + padding + "<title>远</title></site>", QString()},
        {"not XML", "<<<>", QString()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CaptionFromXml(row.received), row.caption) << row.name;
}

} // namespace
