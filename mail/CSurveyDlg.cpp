/*
 * Shows the survey page in a browser that fills the dialog. The address is worked out and loaded
 * at the first show; showing the dialog again keeps the page.
 */
#include "mail/CSurveyDlg.h"

#include "controls/CWebBrowser2.h"
#include "core/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <QVBoxLayout>

CSurveyDlg::CSurveyDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 0);
    m_pBrowser = new CWebBrowser2(this);
    layout->addWidget(m_pBrowser);
    resize(855, 812);
}

QString CSurveyDlg::SurveyPageUrl()
{
    QString site = OpenRegistry()->value(kSiteSetting).toString().trimmed();
    if (site.isEmpty())
        site = kDefaultSite;
    // "host//" becomes "host", since kDefaultPage brings its own leading slashes.
    while (site.endsWith('/'))
        site.chop(1);
    return Profile::GetString(GetAppFolder() + '/' + kSettingsFile, kSection, kKey, site + kDefaultPage, kMaxUrlChars);
}

bool CSurveyDlg::OnInitDialog()
{
    // Set before navigating, so that another show event does not load the page a second time.
    m_bInitialised = true;
    // An unreachable page shows whatever the browser shows; nothing is reported.
    m_pBrowser->Navigate(SurveyPageUrl());
    return true;
}

void CSurveyDlg::showEvent(QShowEvent* event)
{
    CExtDialog::showEvent(event);
    if (!m_bInitialised)
        OnInitDialog();
}
