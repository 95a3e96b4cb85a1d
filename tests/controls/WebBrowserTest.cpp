// The web browser window: pages on this machine show in place and report
// their completion; addresses elsewhere, typed or clicked, go to the
// desktop's browser (caught here by a URL handler).

#include "controls/CWebBrowser2.h"

#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include "UrlCatcher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WritePage(const QTemporaryDir& dir, const QString& name, const QByteArray& html)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
    return file.fileName();
}

TEST(WebBrowser, LocalPageShowsInPlaceAndCompletes)
{
    QTemporaryDir dir;
    const QString page = WritePage(dir, "tree.html", "<html><body><p>模板目录</p></body></html>");
    CWebBrowser2 browser;
    QSignalSpy complete(&browser, &CWebBrowser2::DocumentComplete);
    ASSERT_TRUE(browser.Navigate(page));
    EXPECT_TRUE(browser.toPlainText().contains("模板目录"));
    ASSERT_EQ(complete.size(), 1);
    EXPECT_EQ(complete.front().front().toUrl(), QUrl::fromLocalFile(page));

    EXPECT_TRUE(browser.Navigate(QUrl::fromLocalFile(page).toString()));
    EXPECT_EQ(complete.size(), 2);
}

TEST(WebBrowser, WhatCannotBeShownIsReportedAsSuch)
{
    QTemporaryDir dir;
    CWebBrowser2 browser;
    QSignalSpy complete(&browser, &CWebBrowser2::DocumentComplete);
    EXPECT_FALSE(browser.Navigate(dir.filePath("missing.html")));
    EXPECT_FALSE(browser.Navigate(dir.path()));
    EXPECT_FALSE(browser.Navigate(""));
    EXPECT_EQ(complete.size(), 0);
}

TEST(WebBrowser, OutsideAddressesGoToTheDesktopsBrowser)
{
    UrlCatcher catcher;
    QTemporaryDir dir;
    const QString page = WritePage(dir, "survey.html",
                                   "<html><body><a href='https://example.com/survey'>调查</a>"
                                   "<a href='next.html'>下一页</a></body></html>");
    WritePage(dir, "next.html", "<html><body>第二页</body></html>");
    CWebBrowser2 browser;
    ASSERT_TRUE(browser.Navigate(page));

    EXPECT_TRUE(browser.Navigate("https://example.com/help"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl("https://example.com/help"));
    EXPECT_TRUE(browser.toPlainText().contains("调查"));   // the page stays

    // Clicked links: outside ones leave, local ones show here.
    Q_EMIT browser.anchorClicked(QUrl("https://example.com/survey"));
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[1], QUrl("https://example.com/survey"));
    Q_EMIT browser.anchorClicked(QUrl("next.html"));
    EXPECT_TRUE(browser.toPlainText().contains("第二页"));
    EXPECT_EQ(catcher.opened.size(), 2);
}

} // namespace

