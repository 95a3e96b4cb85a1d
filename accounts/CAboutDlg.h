#pragma once
// The About box: the product's caption, its picture and the installed
// version, with the rights holder's line and the warning against copying.
//
// Caption: WindowCaption of section StandardAboutDlg in the program's
// settings file Vellix.DLL; when that is empty, "关于Quillam普及版" and the
// program's version, with every "Hollen" replaced by the partner's prefix
// when a branding file exists. Version: REVISION of section UPDATEVALUE in
// sysvalues.ini (written by the update library) when that file exists, else
// the program's version.

#include "accounts/COemInfo.h"
#include "controls/CExtDialog.h"

#include <QImage>

class QLabel;

class CAboutDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 564;

    inline static const QString kProgramVersion = QStringLiteral("10.0.0.1");
    inline static const QString kDefaultCaption = QStringLiteral("关于Quillam普及版");
    // The program's settings file in the program folder, an ini file despite its name.
    inline static const QString kSettingsFile = QStringLiteral("Vellix.DLL");
    inline static const QString kRevisionFile = QStringLiteral("sysvalues.ini");
    // The picture, in the Skins folder of the program folder; none is shown without it.
    inline static const QString kPictureFile = QStringLiteral("about.bmp");
    // Settings values are read as a buffer of 1024 characters held them.
    static constexpr int kMaxValueChars = 1024;

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // The caption for this branding.
    static QString MakeCaption(const COemInfo& oemInfo);
    // The version text.
    static QString MakeVersionText();

    QString VersionText() const;
    // The picture shown; null when there is none.
    const QImage& Bitmap() const { return m_bitmap; }

private:
    COemInfo m_oemInfo;
    QImage m_bitmap;
    QLabel* m_pPicture = nullptr;   // 1545
    QLabel* m_pVersion = nullptr;   // 1505
};
