// The partner's branding file and the About box built on it.
#include "accounts/CAboutDlg.h"
#include "accounts/COemInfo.h"

#include "TempProgram.h"
#include "controls/CExtButton.h"
#include "platform/Text.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct OemTexts {
    QString CoPreFixName, CoShortName, CoFullName, ProduFullName, SupportTel, SupportMail, SupportWWW;
};

OemTexts TextsOf(const COemInfo& info)
{
    return {info.CoPreFixName, info.CoShortName, info.CoFullName, info.ProduFullName,
            info.SupportTel,   info.SupportMail, info.SupportWWW};
}

void ExpectTexts(const OemTexts& got, const OemTexts& want)
{
    EXPECT_EQ(got.CoPreFixName, want.CoPreFixName);
    EXPECT_EQ(got.CoShortName, want.CoShortName);
    EXPECT_EQ(got.CoFullName, want.CoFullName);
    EXPECT_EQ(got.ProduFullName, want.ProduFullName);
    EXPECT_EQ(got.SupportTel, want.SupportTel);
    EXPECT_EQ(got.SupportMail, want.SupportMail);
    EXPECT_EQ(got.SupportWWW, want.SupportWWW);
}

const OemTexts kDefaults{kDefaultCoPreFixName, kDefaultCoShortName, kDefaultCoFullName, kDefaultProduFullName,
                         kDefaultSupportTel,   kDefaultSupportMail, kDefaultSupportWWW};

TEST(OemInfo, WithoutTheFileEveryTextIsEmpty)
{
    TempProgram program;
    const COemInfo info;
    EXPECT_FALSE(info.IsFound());
    EXPECT_EQ(COemInfo::GetFilePath(), program.Home() + "/zevirur.dat");
    ExpectTexts(TextsOf(info), OemTexts{});
}

TEST(OemInfo, MissingKeysOfAnExistingFileTakeTheMakersValues)
{
    const QString longName(300, QChar(u'甲'));
    const struct {
        const char* what;
        QString file;
        OemTexts want;
    } rows[] = {
        {"empty file", QString(), kDefaults},
        {"other section only", QStringLiteral("[Other]\r\nCoShortName=Y\r\n"), kDefaults},
        {"only CoShortName",
         QStringLiteral("[OEM]\r\nCoShortName=X\r\n"),
         {kDefaultCoPreFixName, "X", kDefaultCoFullName, kDefaultProduFullName, kDefaultSupportTel,
          kDefaultSupportMail, kDefaultSupportWWW}},
        {"every key, Chinese text, an empty value",
         QStringLiteral("[oem]\r\ncoprefixname=Acme\r\nCoShortName=艾克米\r\nCoFullName=艾克米财务软件公司\r\n"
                        "ProduFullName=AcmeCheque\r\nSupportTel=010-12345678\r\nSupportMail=\r\n"
                        "SupportWWW=www.acme.example\r\n"),
         {"Acme", QStringLiteral("艾克米"), QStringLiteral("艾克米财务软件公司"), "AcmeCheque", "010-12345678", "",
          "www.acme.example"}},
        {"a text past 255 characters is cut",
         QStringLiteral("[OEM]\r\nCoFullName=") + longName + "\r\n",
         {kDefaultCoPreFixName, kDefaultCoShortName, longName.left(255), kDefaultProduFullName, kDefaultSupportTel,
          kDefaultSupportMail, kDefaultSupportWWW}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempProgram program;
        program.WriteFile("zevirur.dat", ToGb18030(row.file));
        const COemInfo info;
        EXPECT_TRUE(info.IsFound());
        ExpectTexts(TextsOf(info), row.want);
    }
}

TEST(AboutDlg, CaptionAndVersionText)
{
    const QString standard = QStringLiteral("关于Quillam普及版10.0.0.1");
    const struct {
        const char* what;
        const char* settings;   // Vellix.DLL, nullptr for none
        const char* oem;        // zevirur.dat, nullptr for none
        const char* revision;   // sysvalues.ini, nullptr for none
        QString caption;
        QString version;
    } rows[] = {
        {"no files", nullptr, nullptr, nullptr, standard, "10.0.0.1"},
        {"settings without WindowCaption", "[HelpMenu]\r\nURLShowFile=x\r\n", nullptr, nullptr, standard, "10.0.0.1"},
        {"empty WindowCaption", "[StandardAboutDlg]\r\nWindowCaption=\r\n", nullptr, nullptr, standard, "10.0.0.1"},
        {"own caption is kept as written", "[StandardAboutDlg]\r\nWindowCaption=关于Hollen支票打印\r\n",
         "[OEM]\r\nCoPreFixName=Acme\r\n", nullptr, QStringLiteral("关于Hollen支票打印"), "10.0.0.1"},
        // The standard caption holds no "Hollen", so the partner's prefix leaves it as it is.
        {"branding with the standard caption", nullptr, "[OEM]\r\nCoPreFixName=Acme\r\n", nullptr, standard,
         "10.0.0.1"},
        {"installed revision", nullptr, nullptr, "[UPDATEVALUE]\r\nREVISION=10.2.7.15\r\n", standard, "10.2.7.15"},
        {"revision file without REVISION", nullptr, nullptr, "[UPDATEVALUE]\r\nDATE=2024-03-05\r\n", standard, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempProgram program;
        if (row.settings)
            program.WriteFile("Vellix.DLL", ToGb18030(QString::fromUtf8(row.settings)));
        if (row.oem)
            program.WriteFile("zevirur.dat", ToGb18030(QString::fromUtf8(row.oem)));
        if (row.revision)
            program.WriteFile("sysvalues.ini", ToGb18030(QString::fromUtf8(row.revision)));
        EXPECT_EQ(CAboutDlg::MakeCaption(COemInfo()), row.caption);
        EXPECT_EQ(CAboutDlg::MakeVersionText(), row.version);
        const CAboutDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), row.caption);
        EXPECT_EQ(dialog.VersionText(), row.version);
    }
}

TEST(AboutDlg, ShowsThePictureWhenThereIsOneAndClosesWithOk)
{
    TempProgram program;
    {
        CAboutDlg dialog;
        EXPECT_TRUE(dialog.Bitmap().isNull());
    }
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QDir().mkpath(program.Home() + "/Skins");
    ASSERT_TRUE(picture.save(program.Home() + "/Skins/about.bmp"));
    CAboutDlg dialog;
    EXPECT_EQ(dialog.Bitmap().size(), QSize(40, 30));
    auto* ok = dialog.findChild<CExtButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    dialog.show();
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
