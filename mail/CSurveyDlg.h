#pragma once
// "在线调查": shows the maker's online survey page.

#include "controls/CExtDialog.h"

class CWebBrowser2;

class CSurveyDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 522;
    static constexpr int IDC_BROWSER = 1502;
    inline static const QString kCaption = QStringLiteral("在线调查");
    inline static const QString kSettingsFile = QStringLiteral("Vellix.DLL");
    inline static const QString kSection = QStringLiteral("HelpMenu");
    inline static const QString kKey = QStringLiteral("URLShowFile");
    // The survey site is a per-user setting; the page on it is fixed.
    inline static const QString kSiteSetting = QStringLiteral("SurveySite");
    inline static const QString kDefaultSite = QStringLiteral("https://www.hollentarsel.com");
    inline static const QString kDefaultPage = QStringLiteral("//jh//diaocha.aspx");
    // The address is read as a buffer of 100 characters held it.
    static constexpr int kMaxUrlChars = 99;

    explicit CSurveyDlg(QWidget* parent = nullptr);

    // The page from the program's settings file, else the default page.
    static QString SurveyPageUrl();
    // Navigates to the survey page; runs when the dialog is first shown.
    bool OnInitDialog();
    CWebBrowser2* Browser() const { return m_pBrowser; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CWebBrowser2* m_pBrowser = nullptr;   // 1502
    bool m_bInitialised = false;
};
