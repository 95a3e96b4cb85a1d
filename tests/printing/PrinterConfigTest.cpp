/*
 * Checks the printer configuration from its model up to the dialogs that use it, by what ends up
 * in printer.ini. The model loads a driver's section, or the library's values where there is none,
 * shows each offset with 20 added, and takes the 20 off again when saving. Changes stay in the
 * model until Save, so the paper and fine tuning chosen in the advanced dialog reach the file only
 * through the configuration dialog's OK. The dialog tests run without a user: a ModalLog handler
 * receives each dialog as it opens, works its controls and returns the modal result, and it is
 * entered again for a dialog opened from within another.
 */
#include "printing/CAdvancedPrintDlg.h"
#include "FileBytes.h"
#include "printing/CPrinterConfigDlg.h"
#include "printing/CPrinterConfigModel.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CExtRadioButton.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/COverprintDlg.h"
#include "printing/PrinterSettingsFile.h"
#include "support/Interceptors.h"
#include "support/TempProgram.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Driver names, which are the section names in printer.ini. The printer's own name, such as
// "Laser", is a separate value.
const QString kEpson = QStringLiteral("Epson 24-Pin Series");
const QString kLaser = QStringLiteral("HP LaserJet 4");

class PrinterConfig : public testing::Test {
protected:
    // The default text tells a key that is absent from one that is stored empty.
    static QString Value(const QString& section, const QString& key)
    {
        return Profile::GetString(PrinterIniPath(), section, key, QStringLiteral("<none>"));
    }
    // The four offsets all differ, so two exchanged fields cannot pass unnoticed. A failed ASSERT
    // here leaves only this helper, and the calling test goes on.
    static void WriteLibraryEpson()
    {
        BuiltInParams epson;
        epson.box = kBoxRight;
        epson.vertLeftEdge = -2.5;
        epson.vertTopEdge = 1.0;
        epson.horzLeftEdge = 0.5;
        epson.horzTopEdge = -0.5;
        epson.vertFormfeed = 1;
        epson.horzFormfeed = 1;
        ASSERT_TRUE(WriteBuiltInParams(kEpson, epson));
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own program and
    // without the printer.ini of the test before.
    TempProgram m_program;
};

// 20 is the shown form of a zero offset, hence the 0.0 in the file. With no library entry, the
// library side shows "（无）" in each of its fields.
TEST_F(PrinterConfig, UnknownPrinterOpensCentredWithTwentyAndStoresTheDefaults)
{
    CPrinterConfigModel model;
    model.Load(kLaser, "Laser");
    EXPECT_EQ(model.m_nBox, 0);
    for (const QString& text : {model.m_strVertLeft, model.m_strVertTop, model.m_strHorzLeft, model.m_strHorzTop})
        EXPECT_EQ(text, "20");
    for (const QString& text : {model.m_strLibBox, model.m_strLibVertFormfeed, model.m_strLibHorzFormfeed,
                                model.m_strLibVertLeft, model.m_strLibVertTop, model.m_strLibHorzLeft, model.m_strLibHorzTop})
        EXPECT_EQ(text, QStringLiteral("（无）"));

    MessageLog messages;
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Compared byte for byte: the order of the keys, the CRLF line ends and the one decimal of the
    // offsets are all part of what is kept. PAPER and ADJUSTLEN are written too, although this
    // test never sets them.
    EXPECT_EQ(Bytes(PrinterIniPath()), QByteArrayLiteral("[HP LaserJet 4]\r\nBox=0\r\n"
                                                             "VERTLeftEdge=0.0\r\nVERTTopEdge=0.0\r\n"
                                                             "HORZLeftEdge=0.0\r\nHORZTopEdge=0.0\r\n"
                                                             "VERTFormfeed=0\r\nHORZFormfeed=0\r\n"
                                                             "PAPER=9\r\nADJUSTLEN=0\r\n"));
}

TEST_F(PrinterConfig, LibraryModelOpensWithTheLibrarysValuesOnBothSides)
{
    WriteLibraryEpson();
    CPrinterConfigModel model;
    model.Load(kEpson, "LQ24");
    EXPECT_EQ(model.m_nBox, kBoxRight);
    EXPECT_EQ(model.m_strLibBox, QStringLiteral("居右"));
    EXPECT_EQ(model.m_strLibVertFormfeed, QStringLiteral("反向"));
    EXPECT_EQ(model.m_strVertLeft, "17.5");
    EXPECT_EQ(model.m_strLibVertLeft, "17.5");
    EXPECT_EQ(model.m_strHorzTop, "19.5");
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_EQ(Value(kEpson, kKeyBox), "2");
    EXPECT_EQ(Value(kEpson, kKeyVertLeftEdge), "-2.5");
    EXPECT_EQ(Value(kEpson, kKeyVertFormfeed), "1");

    // Configured now: printer.ini's values win over the library's.
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), kEpson, kKeyVertLeftEdge, "3.0"));
    // Only the editable side follows the file, 3.0 + 20 = 23.0. The library side still shows -2.5
    // + 20 = 17.5.
    model.Load(kEpson, "LQ24");
    EXPECT_EQ(model.m_strVertLeft, "23.0");
    EXPECT_EQ(model.m_strLibVertLeft, "17.5");
}

// The stored value is the shown one less 20, rounded to one decimal: 21.26 gives 1.26, stored as
// 1.3. Blanks around the number are ignored, and negative input is accepted, so -3 becomes -23.0.
TEST_F(PrinterConfig, ShownOffsetsAreStoredLessTwenty)
{
    struct Row {
        const char* shown;
        const char* stored;
    };
    const Row rows[] = {{"18.5", "-1.5"}, {"20", "0.0"}, {"  21.26 ", "1.3"}, {"-3", "-23.0"}, {"0", "-20.0"}};
    for (const Row& row : rows) {
        CPrinterConfigModel model;
        model.Load(kLaser, "Laser");
        model.m_strVertLeft = QString::fromUtf8(row.shown);
        ASSERT_EQ(model.Save(), std::nullopt) << row.shown;
        EXPECT_EQ(Value(kLaser, kKeyVertLeftEdge), row.stored) << row.shown;
    }
}

TEST_F(PrinterConfig, OffsetThatIsNotANumberIsRefusedAndNothingWritten)
{
    // Gives the section a stored state first, so that the comparison is with real contents and not
    // with a file that does not exist.
    ASSERT_TRUE(ResetPrinterParams(kLaser));
    const QByteArray before = Bytes(PrinterIniPath());
    // The whole text must be a finite number: a unit after it, a second point, an empty edit and
    // an overflow such as 1e999 are each refused. The message names the edit at fault, here the
    // vertical one of the sideways feed.
    for (const char* bad : {"abc", "", "12mm", "1.2.3", "1e999", "二十"}) {
        CPrinterConfigModel model;
        model.Load(kLaser, "Laser");
        model.m_strHorzTop = QString::fromUtf8(bad);
        EXPECT_EQ(model.Save(),
                  std::optional<QString>(QStringLiteral("侧向进纸的垂直方向(Y)不是一个数字，请输入以毫米为单位的数字，例如 20.0。")))
            << bad;
        EXPECT_EQ(Bytes(PrinterIniPath()), before) << bad;
    }
}

TEST_F(PrinterConfig, PaperKindsAndCodes)
{
    struct Row {
        int code, kind;
    };
    // Only 9 and 256 have kinds of their own (0 and 2). Any other code, even 0, counts as kind 1.
    for (const Row& row : {Row{9, 0}, Row{256, 2}, Row{8, 1}, Row{66, 1}, Row{0, 1}})
        EXPECT_EQ(CPrinterConfigModel::PaperKindOf(row.code), row.kind) << row.code;
    // The second argument is the A3 code to use, and it matters for kind 1 only: kinds 0 and 2
    // give 9 and 256 whatever is passed.
    EXPECT_EQ(CPrinterConfigModel::PaperCodeOf(0, 66), 9);
    EXPECT_EQ(CPrinterConfigModel::PaperCodeOf(1, 66), 66);
    EXPECT_EQ(CPrinterConfigModel::PaperCodeOf(2, 66), 256);

    // A stored A3 code that is kept unless "打印范围" is confirmed.
    ASSERT_TRUE(ResetPrinterParams(kLaser));
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), kLaser, kKeyPaper, "66"));
    CPrinterConfigModel model;
    model.Load(kLaser, "Laser");
    EXPECT_EQ(model.m_nPaperKind, kPaperKindA3);
    // The kind alone could not bring back 66, because several codes share kind 1. Save has to
    // write the code that was loaded.
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_EQ(Value(kLaser, kKeyPaper), "66");
    // Confirming the advanced dialog replaces the code, even though the kind stays A3: 66 becomes
    // the default 8, and the fine tuning is taken over with it.
    model.ApplyAdvanced(kPaperKindA3, kDefaultA3PaperCode, -12);
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_EQ(Value(kLaser, kKeyPaper), "8");
    EXPECT_EQ(Value(kLaser, kKeyAdjustLen), "-12");
}

TEST_F(PrinterConfig, A3PaperIsFoundWithinTwoTenthsOfAMillimetre)
{
    struct Row {
        const char* name;
        QList<PrinterPaper> papers;
        std::optional<int> expected;
    };
    // Sizes are in 0.1 mm and each side may be off by 2: 2972 x 4198 fits, while 2973 or 4203 is
    // off by 3 and does not. The first paper that fits wins, even when an exact one follows, and
    // width and length are not exchanged to make a match.
    const Row rows[] = {
        {"none", {}, std::nullopt},
        {"only A4", {{9, 2100, 2970}}, std::nullopt},
        {"exact A3", {{9, 2100, 2970}, {8, 2970, 4200}}, 8},
        {"within tolerance", {{70, 2972, 4198}}, 70},
        {"just outside", {{70, 2973, 4200}, {71, 2970, 4203}}, std::nullopt},
        {"first of two", {{80, 2969, 4201}, {8, 2970, 4200}}, 80},
        {"turned is not A3", {{90, 4200, 2970}}, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CAdvancedPrintDlg::FindA3PaperCode(row.papers), row.expected) << row.name;
}

TEST_F(PrinterConfig, FineTuneOutsideTheRangeKeepsTheAdvancedDialogOpen)
{
    // The limits themselves are accepted: 360 and -360 pass, 361 and -361 do not.
    for (const auto& [text, accepted] : {std::pair{"361", false}, {"-361", false}, {"x", false}, {"-360", true}, {"360", true}}) {
        CAdvancedPrintDlg dlg;
        dlg.m_nRadio = 2;
        MessageLog messages;
        // The handler plays the user while DoModal runs. After a refused OK the dialog's result is
        // not Accepted, and the handler then returns IDCANCEL to end it.
        ModalLog modals([&](QDialog& d) {
            auto& a = dynamic_cast<CAdvancedPrintDlg&>(d);
            EXPECT_TRUE(a.m_radioCustom->GetCheck());
            EXPECT_FALSE(a.m_radioA3->isEnabled()) << "an unknown printer has no A3 paper";
            a.m_editAdjustLen->setText(QString::fromLatin1(text));
            a.m_btnOK->click();
            return a.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal() == IDOK, accepted) << text;
        if (accepted) {
            EXPECT_EQ(dlg.m_nAdjustLen, QString::fromLatin1(text).toInt());
            EXPECT_TRUE(messages.Texts().isEmpty());
        } else {
            EXPECT_EQ(messages.Messages().size(), 1) << text;
        }
    }
}

TEST_F(PrinterConfig, CancelAfterChangingThePaperWritesNothing)
{
    CPrinterConfigDlg dlg;
    dlg.m_strSection = kLaser;
    dlg.m_strPrinterName = "Laser";
    ModalLog modals([&](QDialog& d) {
        // This branch is entered from inside the other one: the click on m_btnAdvanced below opens
        // the advanced dialog, which comes to the same handler before click() returns.
        if (auto* advanced = dynamic_cast<CAdvancedPrintDlg*>(&d)) {
            advanced->m_radioCustom->SetCheck(1);
            advanced->m_radioA4->SetCheck(0);
            advanced->OnOK();
            return int(IDOK);
        }
        auto& config = dynamic_cast<CPrinterConfigDlg&>(d);
        EXPECT_TRUE(config.m_btnDemo->isHidden());
        EXPECT_EQ(config.m_editVertLeft->text(), "20");
        config.m_btnAdvanced->click();
        // The advanced dialog's choice is already in the model here, so the missing file at the
        // end is due to the cancel and not to a change that got lost.
        EXPECT_EQ(config.m_model.m_nPaperCode, kPaperCustom);
        return int(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(QFile::exists(PrinterIniPath()));
}

TEST_F(PrinterConfig, OverprintRefreshesAfterTheConfigurationIsSaved)
{
    // Turns the printer's name into its driver name, the section in which the configuration is
    // stored.
    SetPrinterModelLookup([](const QString& name) -> std::optional<QString> {
        if (name == "Laser")
            return kLaser;
        return std::nullopt;
    });
    SetPrinterListLookup([] { return QStringList{"Laser"}; });
    COverprintDlg dlg;
    dlg.m_strPrinterName = "Laser";
    dlg.m_nFeed = 0;
    QString statusAfter;
    ModalLog modals([&](QDialog& d) {
        if (auto* config = dynamic_cast<CPrinterConfigDlg*>(&d)) {
            EXPECT_EQ(config->m_strSection, kLaser);
            EXPECT_EQ(config->m_strPrinterName, "Laser");
            // The combo's index is the box value itself: kBoxLeft is stored as Box=1.
            config->m_comboBox->setCurrentIndex(kBoxLeft);
            config->m_btnOK->click();
            return config->result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
        }
        auto& o = dynamic_cast<COverprintDlg&>(d);
        EXPECT_EQ(o.m_staticStatus->text(), COverprintModel::kCentredText);
        // The click returns only after the configuration dialog has been through this handler and
        // closed, so the status read next is already the refreshed one.
        o.m_btnPrinterSetup->click();
        statusAfter = o.m_staticStatus->text();
        return int(IDCANCEL);
    });
    dlg.DoModal();
    // This fixture has no TearDown, so the lookups are taken back by hand. Nothing after they are
    // set may leave the test early, or they would stay in place for the tests that follow.
    SetPrinterModelLookup({});
    SetPrinterListLookup({});
    EXPECT_EQ(statusAfter, COverprintModel::kLeftText);
    EXPECT_EQ(Value(kLaser, kKeyBox), "1");
}

} // namespace
