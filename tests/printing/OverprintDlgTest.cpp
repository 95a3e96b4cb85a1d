/*
 * Tests a printer-choosing dialog, the model that configures and describes the chosen printer, and
 * a dialog asking for a first and last row. The fixture replaces the system's printer list, driver
 * models and default printer with fixed lookups; these are global, so they are cleared after each
 * test. Model tests call ConfigurePrinter, which fills printer.ini for a printer's model, and
 * Refresh, which turns the stored values into texts, pictures and enabled states. Dialog tests set
 * the members as input, run DoModal, act as the user inside a ModalLog handler whose return value
 * becomes DoModal's result, then read the same members as output.
 */
#include "printing/COverprintDlg.h"
#include "printing/CPrintRangeDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtGroupBox.h"
#include "controls/CExtRadioButton.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "printing/CPictureStatic.h"
#include "printing/PrinterSettingsFile.h"
#include "support/Interceptors.h"
#include "support/TempProgram.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Settings are filed under the model name, not the queue name: choosing queue "LQ24" reads and
// writes the section with this text.
const QString kEpson = QStringLiteral("Epson 24-Pin Series");
const QString kLaser = QStringLiteral("HP LaserJet 4");

// The printer system of these tests: a dot-matrix queue whose model is in
// the library, a laser queue whose model is not, and a queue whose model
// cannot be read (it cannot be asked for landscape either).
std::optional<QString> TestQueues(const QString& printerName)
{
    // "Ghost" is left out on purpose: it is in the printer list but has no entry here, so its
    // lookup gives nullopt, the case of a driver that cannot be read.
    static const QMap<QString, QString> queues = {
        {QStringLiteral("LQ24"), kEpson},
        {QStringLiteral("Laser"), kLaser},
    };
    const auto it = queues.find(printerName);
    if (it == queues.end())
        return std::nullopt;
    return *it;
}

class Overprint : public testing::Test {
protected:
    void SetUp() override
    {
        // The second function names the default printer, which is what a dialog falls back to when
        // the bill's own printer is not found.
        SetPrinterModelLookup(TestQueues, [] { return QStringLiteral("Laser"); });
        SetPrinterListLookup([] { return QStringList{"Ghost", "LQ24", "Laser"}; });
    }
    void TearDown() override
    {
        // Empty functions take the test lookups out again, so that tests outside this fixture do
        // not run against these queues.
        SetPrinterModelLookup({});
        SetPrinterListLookup({});
    }

    // The library knows the Epson model: left-aligned, with an upright picture
    // whose file is there and a sideways picture whose file is missing.
    void WriteLibrary()
    {
        // The edges are nonzero and differ from the defaults written for an unknown model, so a
        // test can tell copied values from default ones.
        BuiltInParams epson;
        epson.box = kBoxLeft;
        epson.vertLeftEdge = 1.5;
        epson.horzTopEdge = -2.5;
        epson.vertFormfeed = 0;
        epson.horzFormfeed = 1;
        epson.vertBmp = QStringLiteral("lq正向.bmp");
        epson.horzBmp = QStringLiteral("lq侧向.bmp");
        ASSERT_TRUE(WriteBuiltInParams(kEpson, epson));
        // The paper is written by key into the model's section, beside the values
        // WriteBuiltInParams stored; it has to be there for the copy to bring "256" along.
        ASSERT_TRUE(Profile::WriteString(DefaultPrinterIniPath(), kEpson, kKeyPaper, QStringLiteral("256")));
        ASSERT_TRUE(QDir().mkpath(m_program.System() + "/printparameter/Image"));
        // Any readable image will do, as the tests look at the path and not at the pixels. Only
        // the upright file is saved; creating the sideways one too would break the tests that
        // expect the generic picture.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(m_program.System() + "/printparameter/Image/lq正向.bmp", "BMP"));
    }

    static QString Value(const QString& section, const QString& key)
    {
        return Profile::GetString(PrinterIniPath(), section, key, QStringLiteral("<none>"));
    }

    TempProgram m_program;
};

TEST_F(Overprint, StatusTextFollowsTheAlignment)
{
    struct Row {
        const char* name;
        int box;
        bool hasPrinter;
        QString expected;
    };
    // Box 0, 1 and 2 mean centred, left and right, and -1 means nothing is configured. At -1
    // hasPrinter decides between "configure it first" and "install a printer".
    const Row rows[] = {
        {"centred", 0, true, QStringLiteral("本打印机配置为票据居中进纸。如果有误，请更改打印机配置。请将打印机左右进纸挡板把票据正好卡住。")},
        {"left", 1, true, QStringLiteral("本打印机配置为票据靠左进纸。如果有误，请更改打印机配置。请将票据靠左进纸挡板对齐，左进纸挡板位置应该与您做打印机配置时位置相同。")},
        {"right", 2, true, QStringLiteral("本打印机配置为票据靠右进纸。如果有误，请更改打印机配置。请将票据靠右进纸挡板对齐，右进纸挡板位置应该与您做打印机配置时位置相同。")},
        {"not configured", -1, true, QStringLiteral("本打印机尚未配置过，请先配置才能套打。")},
        {"no printer", -1, false, QStringLiteral("没有打印机，请安装打印机！")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(COverprintModel::StatusText(row.box, row.hasPrinter), row.expected) << row.name;
}

TEST_F(Overprint, InitialSelectionPrefersTheBillsPrinterThenTheDefault)
{
    const QStringList printers = {"Ghost", "LQ24", "Laser"};
    struct Row {
        const char* name;
        QString wanted, defaultPrinter;
        int expected;
    };
    // The result is an index into the list above: "lq24" finds "LQ24" at 1, while "LQ" matches no
    // whole name and so falls to "Laser" at 2. When neither name is listed the answer is -1, not
    // the first printer.
    const Row rows[] = {
        {"bill's printer", "LQ24", "Laser", 1},
        {"letter case ignored", "lq24", "Laser", 1},
        {"missing printer falls back to the default", "Gone", "Laser", 2},
        {"no printer kept", "", "Laser", 2},
        {"a prefix is not a match", "LQ", "Laser", 2},
        {"neither found", "Gone", "Away", -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(COverprintModel::InitialSelection(printers, row.wanted, row.defaultPrinter), row.expected) << row.name;
    EXPECT_EQ(COverprintModel::InitialSelection({}, "LQ24", "LQ24"), -1) << "no printer installed";
}

TEST_F(Overprint, FirstChoiceOfALibraryModelCopiesTheLibrary)
{
    WriteLibrary();
    // The queue is resolved to its model first; as printer.ini has nothing for that model yet, the
    // library's section is the source of the values.
    COverprintModel::ConfigurePrinter(QStringLiteral("LQ24"));
    EXPECT_EQ(Value(kEpson, kKeyBox), "1");
    EXPECT_EQ(Value(kEpson, kKeyVertLeftEdge), "1.5");
    EXPECT_EQ(Value(kEpson, kKeyHorzTopEdge), "-2.5");
    EXPECT_EQ(Value(kEpson, kKeyHorzFormfeed), "1");
    EXPECT_EQ(Value(kEpson, kKeyPaper), "256");
    EXPECT_EQ(Value(kEpson, kKeyAdjustLen), "<none>") << "the fine-tune belongs to the printer";

    // A configured printer is left as the user made it.
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), kEpson, kKeyVertLeftEdge, QStringLiteral("4.0")));
    // The second call must find the model configured and write nothing; copying again would put
    // 1.5 back over the user's 4.0.
    COverprintModel::ConfigurePrinter(QStringLiteral("LQ24"));
    EXPECT_EQ(Value(kEpson, kKeyVertLeftEdge), "4.0");
}

TEST_F(Overprint, FirstChoiceOfAnUnknownModelWritesTheDefaults)
{
    WriteLibrary();
    // The library exists but has no section for this model, so the values come from the built-in
    // defaults rather than from a copy.
    COverprintModel::ConfigurePrinter(QStringLiteral("Laser"));
    // Edges are stored with one decimal and the rest as whole numbers. Unlike a copy from the
    // library, the defaults include the fine-tune length, written as 0.
    const std::pair<QString, QString> expected[] = {
        {kKeyBox, "0"},          {kKeyVertLeftEdge, "0.0"}, {kKeyVertTopEdge, "0.0"},
        {kKeyHorzLeftEdge, "0.0"}, {kKeyHorzTopEdge, "0.0"},  {kKeyVertFormfeed, "0"},
        {kKeyHorzFormfeed, "1"}, {kKeyPaper, "9"},          {kKeyAdjustLen, "0"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Value(kLaser, key), value) << key.toStdString();

    const OverprintDisplay d = COverprintModel::Refresh(QStringLiteral("Laser"));
    EXPECT_EQ(d.box, 0);
    EXPECT_EQ(d.statusText, COverprintModel::kCentredText);
    // With no picture for either feed there is nothing to enlarge, so the caption lacks the hint
    // about clicking that a model with a picture gets.
    EXPECT_EQ(d.groupText, QStringLiteral("进纸方式"));
    EXPECT_TRUE(d.uprightPicture.isEmpty());
    EXPECT_TRUE(d.sidewaysPicture.isEmpty());
    EXPECT_TRUE(d.enableOverprint);
    EXPECT_TRUE(d.showDemo);
}

TEST_F(Overprint, RefreshShowsTheLibrarysPicturesThatExist)
{
    WriteLibrary();
    // Not configured yet: the alignment comes from the library.
    const OverprintDisplay d = COverprintModel::Refresh(QStringLiteral("LQ24"));
    // Refresh works without ConfigurePrinter before it: with no alignment in printer.ini it falls
    // back to the library's.
    EXPECT_EQ(d.box, kBoxLeft);
    EXPECT_EQ(d.statusText, COverprintModel::kLeftText);
    EXPECT_EQ(d.groupText, QStringLiteral("进纸方式（单击图片可放大）"));
    EXPECT_EQ(d.uprightPicture, m_program.System() + "/printparameter/Image/lq正向.bmp");
    EXPECT_TRUE(d.sidewaysPicture.isEmpty()) << "its file is missing: the generic picture stands";

    // Configured: printer.ini's alignment wins.
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), kEpson, kKeyBox, QStringLiteral("2")));
    // The library still says left, so the text for right can only come from the 2 just written to
    // printer.ini.
    EXPECT_EQ(COverprintModel::Refresh(QStringLiteral("LQ24")).statusText, COverprintModel::kRightText);
}

TEST_F(Overprint, PrinterWithoutDriverOrNoPrinterCannotOverprint)
{
    // Nothing can be written for a printer whose model cannot be read.
    COverprintModel::ConfigurePrinter(QStringLiteral("Ghost"));
    // Not even an empty file may appear: without a model there is no section name to write under.
    EXPECT_FALSE(QFile::exists(PrinterIniPath()));
    // A printer that exists but is unreadable still allows printer setup, whereas having no
    // printer at all, checked below with an empty name, disables that button as well.
    const OverprintDisplay ghost = COverprintModel::Refresh(QStringLiteral("Ghost"));
    EXPECT_EQ(ghost.box, -1);
    EXPECT_EQ(ghost.statusText, COverprintModel::kNotConfiguredText);
    EXPECT_FALSE(ghost.enableOverprint);
    EXPECT_TRUE(ghost.enablePrinterSetup);
    EXPECT_FALSE(ghost.showQuestions);
    EXPECT_FALSE(ghost.showDemo);
    // The value has three states: true or false sets the sideways radio, and an empty optional
    // leaves it untouched.
    EXPECT_EQ(ghost.enableSideways, std::optional<bool>(false));

    const OverprintDisplay none = COverprintModel::Refresh(QString());
    EXPECT_EQ(none.statusText, COverprintModel::kNoPrinterText);
    EXPECT_FALSE(none.enableOverprint);
    EXPECT_FALSE(none.enablePrinterSetup);
    EXPECT_FALSE(none.enableSideways.has_value()) << "the radio is left as it is";
}

TEST_F(Overprint, DialogSelectsTheDefaultWhenTheBillsPrinterIsGone)
{
    COverprintDlg dlg;
    // "Gone" is not in the list, so opening the dialog must select the default, "Laser", at index
    // 2.
    dlg.m_strPrinterName = QStringLiteral("Gone");
    dlg.m_nFeed = 0;
    QString shownStatus;
    ModalLog modals([&](QDialog& d) {
        // A pointer cast with a check lets a wrong dialog end the handler with a cancel; a failed
        // reference cast would throw out of it.
        auto* o = dynamic_cast<COverprintDlg*>(&d);
        EXPECT_NE(o, nullptr);
        if (!o)
            return int(IDCANCEL);
        EXPECT_EQ(o->m_comboPrinter->count(), 3);
        EXPECT_EQ(o->m_comboPrinter->currentText(), "Laser");
        EXPECT_TRUE(o->m_radioUpright->GetCheck());
        EXPECT_TRUE(o->m_staticNote->isHidden());
        EXPECT_TRUE(o->m_btnDemo->isHidden()) << "hidden on opening, also for a configured printer";
        shownStatus = o->m_staticStatus->text();
        // The handler reports what the dialog's own result says after the click, so IDOK below
        // proves that the button accepted it.
        o->m_btnOverprint->click();
        return o->result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPrinterName, "Laser");
    EXPECT_EQ(dlg.m_nFeed, 0);
    // Opening the dialog already configured the laser: its defaults hold box 0, which gives the
    // centred text instead of "not configured".
    EXPECT_EQ(shownStatus, COverprintModel::kCentredText) << "configured with the defaults on first choice";
}

TEST_F(Overprint, FirstChoiceIsWrittenAtOnceAndCancelKeepsIt)
{
    WriteLibrary();
    COverprintDlg dlg;
    // Starting on the laser keeps the Epson model unconfigured until the handler picks it, which
    // the first check inside the handler relies on.
    dlg.m_strPrinterName = QStringLiteral("Laser");
    dlg.m_nFeed = 0;
    ModalLog modals([&](QDialog& d) {
        auto& o = dynamic_cast<COverprintDlg&>(d);
        EXPECT_FALSE(IsPrinterConfigured(kEpson));
        // Index 1 is "LQ24". The test calls the change handler itself after moving the selection,
        // so the checks that follow see its effects.
        o.m_comboPrinter->setCurrentIndex(1);
        o.OnSelChangePrinter();
        EXPECT_TRUE(IsPrinterConfigured(kEpson)) << "before 套打 is pressed";
        // For each feed one of two controls is visible: the pic control when the library's file
        // exists, as for upright, and the bmp control with the generic picture when it does not,
        // as for sideways.
        EXPECT_FALSE(o.m_picUpright->isHidden());
        EXPECT_TRUE(o.m_bmpUpright->isHidden());
        EXPECT_TRUE(o.m_picSideways->isHidden());
        EXPECT_FALSE(o.m_bmpSideways->isHidden());
        EXPECT_EQ(o.m_groupFeed->Text(), QStringLiteral("进纸方式（单击图片可放大）"));
        EXPECT_FALSE(o.m_btnDemo->isHidden()) << "a refresh shows it for a configured printer";
        o.m_btnCancel->click();
        return int(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Value(kEpson, kKeyBox), "1") << "cancel does not undo the configuration";
}

TEST_F(Overprint, SidewaysFeedStaysCheckedOnAPrinterWithoutLandscape)
{
    COverprintDlg dlg;
    dlg.m_strPrinterName = QStringLiteral("Ghost");
    // 1 is the sideways feed, which this printer cannot offer.
    dlg.m_nFeed = 1;
    ModalLog modals([&](QDialog& d) {
        auto& o = dynamic_cast<COverprintDlg&>(d);
        EXPECT_EQ(o.m_comboPrinter->currentText(), "Ghost");
        // Disabling the radio must not uncheck it; otherwise the bill's stored feed would change
        // to upright merely by opening the dialog on such a printer.
        EXPECT_FALSE(o.m_radioSideways->isEnabled());
        EXPECT_TRUE(o.m_radioSideways->GetCheck());
        EXPECT_FALSE(o.m_btnOverprint->isEnabled());
        EXPECT_TRUE(o.m_btnPrinterSetup->isEnabled());
        // The caller's test answers as the user would have.
        return int(IDOK);
    });
    // The handler accepts although the overprint button is disabled, to show that the feed and the
    // name come back unchanged.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nFeed, 1);
    EXPECT_EQ(dlg.m_strPrinterName, "Ghost");
}

TEST_F(Overprint, NoPrinterInstalledOffersOnlyCancel)
{
    // Replaces the list set in SetUp for this test; the model lookup still knows "LQ24", so it is
    // the empty list alone that leaves nothing selected.
    SetPrinterListLookup([] { return QStringList(); });
    COverprintDlg dlg;
    dlg.m_strPrinterName = QStringLiteral("LQ24");
    ModalLog modals([&](QDialog& d) {
        auto& o = dynamic_cast<COverprintDlg&>(d);
        EXPECT_EQ(o.m_comboPrinter->currentIndex(), -1);
        EXPECT_EQ(o.m_staticStatus->text(), COverprintModel::kNoPrinterText);
        EXPECT_FALSE(o.m_btnOverprint->isEnabled());
        EXPECT_FALSE(o.m_btnPrinterSetup->isEnabled());
        EXPECT_TRUE(o.m_staticQuestions->isHidden());
        return int(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // With no selection there is no model to configure, so opening the dialog must not create the
    // file.
    EXPECT_FALSE(QFile::exists(PrinterIniPath()));
}

TEST_F(Overprint, PictureHoverSetsTheMagnifierUntilTheMouseIsOverTheDialog)
{
    COverprintDlg dlg;
    // The handler is called on a dialog that was not run, so the controls must exist once it is
    // constructed. 1 stands for the upright picture and 0 for none.
    dlg.OnPictureHover(1);
    EXPECT_EQ(dlg.m_nPictureHover, 1);
    // Qt sets this attribute in setCursor and clears it in unsetCursor, so it shows whether the
    // picture has a cursor of its own without comparing shapes.
    EXPECT_TRUE(dlg.m_picUpright->testAttribute(Qt::WA_SetCursor));
    dlg.OnPictureHover(0);
    EXPECT_EQ(dlg.m_nPictureHover, 0);
    EXPECT_FALSE(dlg.m_picUpright->testAttribute(Qt::WA_SetCursor));
}

TEST(PrintRange, RowsOutsideOneTo60000KeepTheDialogOpen)
{
    const QString range = QStringLiteral("请输入一个介于 1 和 60000 之间的整数。");
    const QString integer = QStringLiteral("请输入一个整数。");
    struct Row {
        const char* name;
        QString first, last;
        bool accepted;
        QString message;
    };
    // Both limits belong to the range, and the two numbers are checked separately, so 7 to 3
    // passes. Text that is no integer, the empty field included, gets its own message.
    const Row rows[] = {
        {"first 0", "0", "5", false, range},
        {"last 60001", "1", "60001", false, range},
        {"first 60001", "60001", "60001", false, range},
        {"last 0", "3", "0", false, range},
        {"negative", "-1", "5", false, range},
        {"not a number", "abc", "5", false, integer},
        {"empty", "1", "", false, integer},
        {"both limits", "1", "60000", true, {}},
        {"first above last is allowed", "7", "3", true, {}},
        {"blanks around", " 2 ", "4", true, {}},
    };
    for (const Row& row : rows) {
        CPrintRangeDlg dlg;
        // 11 and 12 occur in no row, so finding them after a refusal proves that the members were
        // not overwritten.
        dlg.m_nFirst = 11;
        dlg.m_nLast = 12;
        MessageLog messages;
        ModalLog modals([&](QDialog& d) {
            auto& r = dynamic_cast<CPrintRangeDlg&>(d);
            EXPECT_EQ(r.m_editFirst->text(), "11");
            EXPECT_EQ(r.m_editLast->text(), "12");
            r.m_editFirst->setText(row.first);
            r.m_editLast->setText(row.last);
            // A refused entry leaves the dialog's result at its initial Rejected, so the handler
            // then returns IDCANCEL, standing for a user who gives up.
            r.m_btnOK->click();
            return r.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(result == IDOK, row.accepted) << row.name;
        if (row.accepted) {
            EXPECT_TRUE(messages.Texts().isEmpty()) << row.name;
            EXPECT_EQ(dlg.m_nFirst, row.first.trimmed().toInt()) << row.name;
            EXPECT_EQ(dlg.m_nLast, row.last.toInt()) << row.name;
        } else {
            // Exactly one message is expected even when both fields are bad: with 60001 in each,
            // checking stops at the first.
            EXPECT_EQ(messages.Texts(), QStringList{row.message}) << row.name;
            EXPECT_EQ(dlg.m_nFirst, 11) << row.name;
            EXPECT_EQ(dlg.m_nLast, 12) << row.name;
        }
    }
}

} // namespace
