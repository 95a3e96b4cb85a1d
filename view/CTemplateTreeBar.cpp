#include "view/CTemplateTreeBar.h"

#include "view/CTemplateTree.h"
#include "view/TreePaneWebPage.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>

namespace {

const QColor kCaptionBackground(167, 209, 251);

// Shows pages without ever loading anything from the network; only the local
// page may show its own local pictures.
class CPaneBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    bool m_bAllowLocal = false;

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (!m_bAllowLocal || !name.isLocalFile())
            return QVariant();
        return QTextBrowser::loadResource(type, name);
    }
};

} // namespace

TreeBarLayout LayoutTreeBar(const QSize& client, bool webVisible)
{
    const int w = client.width();
    const int h = client.height();
    TreeBarLayout layout;
    if (!webVisible) {
        layout.tree = QRect(0, 0, w, h);
        return layout;
    }
    const int half = h / 2;
    layout.tree = QRect(0, 0, w, h - half);
    layout.caption = QRect(0, h - half, w, CTemplateTreeBar::kCaptionHeight);
    layout.browser = QRect(0, h - half + CTemplateTreeBar::kCaptionHeight, w, std::max(0, half - CTemplateTreeBar::kCaptionHeight));
    return layout;
}

CTemplateTreeBar::CTemplateTreeBar(QWidget* parent)
    : QDockWidget(QStringLiteral("票据管理"), parent),
      m_pBody(new QWidget(this)),
      m_pTree(new CTemplateTree(m_pBody)),
      m_caption(new QLabel(m_pBody)),
      m_browser(new CPaneBrowser(m_pBody)),
      m_pWeb(new CTreePaneWebPage(this))
{
    setObjectName(QStringLiteral("TemplateTreeBar"));
    // The pane is shown and hidden by the main window's command only.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setWidget(m_pBody);
    m_pBody->installEventFilter(this);

    connect(m_pTree, &CTemplateTree::OpenTemplateRequested, this, &CTemplateTreeBar::OpenTemplateRequested);

    m_caption->setAutoFillBackground(true);
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::Window, kCaptionBackground);
    m_caption->setPalette(palette);
    QFont font = m_caption->font();
    font.setPixelSize(kCaptionFontPixels);
    m_caption->setFont(font);

    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &CTemplateTreeBar::OnLinkClicked);

    m_caption->hide();
    m_browser->hide();
    connect(m_pWeb, &CTreePaneWebPage::CaptionChanged, this, &CTemplateTreeBar::ApplyWebPage);
    connect(m_pWeb, &CTreePaneWebPage::PageChanged, this, &CTemplateTreeBar::ApplyWebPage);

    ReloadTree();
    // The page comes after the window is up; nothing here waits for it.
    QTimer::singleShot(0, m_pWeb, &CTreePaneWebPage::Start);
}

CTemplateTreeBar::~CTemplateTreeBar() = default;

void CTemplateTreeBar::ReloadTree() { m_pTree->ReloadTree(); }

void CTemplateTreeBar::ApplyWebPage()
{
    m_caption->setText(m_pWeb->Caption());
    auto* browser = static_cast<CPaneBrowser*>(m_browser);
    browser->m_bAllowLocal = m_pWeb->IsOfflinePage();
    browser->document()->setBaseUrl(m_pWeb->BaseUrl());
    browser->setHtml(m_pWeb->Html());
    LayoutParts();
}

void CTemplateTreeBar::LayoutParts()
{
    const bool visible = m_pWeb->PageVisible();
    const TreeBarLayout layout = LayoutTreeBar(m_pBody->size(), visible);
    m_pTree->setGeometry(layout.tree);
    m_caption->setGeometry(layout.caption);
    m_browser->setGeometry(layout.browser);
    m_caption->setVisible(visible);
    m_browser->setVisible(visible);
}

bool CTemplateTreeBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBody && event->type() == QEvent::Resize)
        LayoutParts();
    return QDockWidget::eventFilter(watched, event);
}

void CTemplateTreeBar::OnLinkClicked(const QUrl& url)
{
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        m_browser->scrollToAnchor(url.fragment());
        return;
    }
    const QUrl target = m_pWeb->BaseUrl().resolved(url);
    const QString scheme = target.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(target);
}
