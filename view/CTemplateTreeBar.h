#pragma once
// The template pane "票据管理" docked at the left of the main window: the
// template tree, and below it, when switched on in URL.dat, a caption line
// and a web page (CTreePaneWebPage). The page is shown as plain rich text,
// without scripts; links leave for the desktop's browser.

#include <QDockWidget>
#include <QRect>

class CTemplateTree;
class CTreePaneWebPage;
class QLabel;
class QTextBrowser;

// Where the pane's parts go in a client area of that size.
struct TreeBarLayout {
    QRect tree;
    QRect caption;  // empty when the web part is hidden
    QRect browser;
};
// The tree takes the whole area; with the web part visible it ends h/2 above
// the bottom, the caption is the next kCaptionHeight pixels and the page the rest.
TreeBarLayout LayoutTreeBar(const QSize& client, bool webVisible);

class CTemplateTreeBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kCaptionHeight = 20;
    static constexpr int kCaptionFontPixels = 14;
    static constexpr int kControlId = 32773;

    explicit CTemplateTreeBar(QWidget* parent = nullptr);
    ~CTemplateTreeBar() override;

    // Empties and refills the tree for the current account set.
    void ReloadTree();

    CTemplateTree* Tree() const { return m_pTree; }
    CTreePaneWebPage* WebPage() const { return m_pWeb; }
    QLabel* CaptionLine() const { return m_caption; }
    QTextBrowser* Browser() const { return m_browser; }

    // Hands a link of the page to the desktop (web and mail addresses only).
    void OnLinkClicked(const QUrl& url);

Q_SIGNALS:
    // A template is to be opened in the bill view (the open bill is saved first by the receiver).
    void OpenTemplateRequested(const QString& path);

private:
    void ApplyWebPage();
    void LayoutParts();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* m_pBody;              // children of the pane
    CTemplateTree* m_pTree;
    QLabel* m_caption;
    QTextBrowser* m_browser;
    CTreePaneWebPage* m_pWeb;
};
