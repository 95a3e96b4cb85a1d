// The print setup without a window: the printer list, each printer's papers
// and sources, the sizes and the settings handed back, over a printer system
// given by the test.
#include "printing/PrintSetupModel.h"

#include "Interceptors.h"
#include "core/PrinterSettings.h"
#include "printing/CPrintSetupDlg.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kLq = QStringLiteral("LQ24");
const QString kLaser = QStringLiteral("Laser");
const QString kGone = QStringLiteral("Gone");   // listed, but cannot be opened

// Paper numbers as the printer gives them.
constexpr int kA4 = 4;
constexpr int kB5 = 2;

// Stands in for the printer system through lookups that capture the fixture and read its members
// when they are called. A test can therefore change m_default or m_caps after SetUp, as long as it
// does so before the model opens.
class PrintSetup : public testing::Test {
protected:
    void SetUp() override
    {
        PrinterCapabilities lq;
        lq.driverName = QStringLiteral("Epson 24-Pin Series");
        // The custom paper is at index 2 and has no size of its own (0 x 0), so the size edits
        // open for it. The other papers carry theirs in 0.1 mm.
        lq.papers = {{QStringLiteral("A4"), kA4, 2100, 2970},
                     {QStringLiteral("B5"), kB5, 1760, 2500},
                     {QStringLiteral("自定义"), kPaperCustom, 0, 0}};
        // The numbers do not follow the list order, so a mix-up of a source's index (0, 1) with
        // its number (7, 3) shows.
        lq.sources = {{QStringLiteral("拖拉器"), 7}, {QStringLiteral("手动进纸"), 3}};
        lq.defaultPaper = kA4;
        lq.defaultSource = 7;
        // The laser has one paper and no sources, the case of a driver that reports no bins.
        PrinterCapabilities laser;
        laser.driverName = QStringLiteral("Generic PostScript");
        laser.papers = {{QStringLiteral("B5"), kB5, 1760, 2500}};
        laser.defaultPaper = kB5;
        m_caps = {{kLq, lq}, {kLaser, laser}};
        SetPrinterListLookup([this] { return m_printers; });
        SetPrinterModelLookup([](const QString&) { return std::optional<QString>(); }, [this] { return m_default; });
        ProgramPrinter::SetCapabilitiesLookup([this](const QString& name) -> std::optional<PrinterCapabilities> {
            const auto it = m_caps.find(name);
            // kGone is in the printer list but has no entry here, which is how a printer that
            // cannot be opened looks to the model.
            if (it == m_caps.end())
                return std::nullopt;
            return it->second;
        });
        // A selected printer wins over the system default when the model opens, so a selection
        // left by another test would change what Open finds.
        ProgramPrinter::Select(std::nullopt);
    }
    // The lookups hold a pointer to this fixture and must be gone before it is destroyed.
    void TearDown() override
    {
        ProgramPrinter::Select(std::nullopt);
        ProgramPrinter::SetCapabilitiesLookup({});
        SetPrinterModelLookup({});
        SetPrinterListLookup({});
    }

    QStringList m_printers{kLq, kLaser, kGone};
    QString m_default = kLaser;
    std::map<QString, PrinterCapabilities> m_caps;
    MessageLog m_messages;
};

TEST_F(PrintSetup, WithoutAnyPrinterOnlyTheListIsFilledAfterAMessage)
{
    m_default.clear();
    PrintSetupModel model;
    EXPECT_EQ(model.Open(), std::optional<QString>(QStringLiteral("请确认默认打印机连接正确！")));
    EXPECT_EQ(model.Printers(), m_printers);
    EXPECT_EQ(model.PrinterIndex(), -1);
    EXPECT_TRUE(model.Papers().isEmpty());
    // Nothing can be handed back without a printer's settings.
    EXPECT_FALSE(model.Apply().has_value());
    // The model tells the dialog; it shows nothing itself.
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

// The dialog tells what the model returns, "请先选择打印机！" under "错误".
TEST_F(PrintSetup, TheDialogTellsWhatTheModelReturns)
{
    m_default.clear();
    CPrintSetupDlg dialog;  // opens on the model
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("请确认默认打印机连接正确！")});
    // Drops the message of the opening, so that the one counted below can only come from OnApply.
    m_messages.Clear();
    dialog.OnApply(IDOK);
    ASSERT_EQ(m_messages.Messages().size(), 1);
    EXPECT_EQ(m_messages.Messages()[0].text, QStringLiteral("请先选择打印机！"));
    EXPECT_EQ(m_messages.Messages()[0].caption, QStringLiteral("错误"));
    // A QDialog's result is 0 until it is ended: the refused apply leaves the dialog open.
    EXPECT_EQ(dialog.result(), 0);
}

// With nothing selected, Open takes the default printer's name and finds it in the list: kLaser is
// entry 1 of m_printers. Paper index 0 then counts within the laser's own list, not the LQ24's.
TEST_F(PrintSetup, OpensOnTheSystemDefaultPrinterWithItsOwnPaper)
{
    PrintSetupModel model;
    EXPECT_EQ(model.Open(), std::nullopt);
    EXPECT_EQ(model.PrinterIndex(), 1);
    EXPECT_EQ(model.DriverName(), QStringLiteral("Generic PostScript"));
    ASSERT_EQ(model.PaperIndex(), 0);
    EXPECT_EQ(model.Papers()[0].number, kB5);
    EXPECT_FALSE(model.SizeEditable());
    EXPECT_EQ(model.m_nPaperWidth, 1760);
    EXPECT_EQ(model.m_nPaperHeight, 2500);
    // A driver with no bins leaves the source list empty.
    EXPECT_TRUE(model.Sources().isEmpty());
    EXPECT_EQ(model.m_nFeed, PrintSetupModel::kFeedUpright);
}

TEST_F(PrintSetup, AppliedSettingsOpenAgainAsChosen)
{
    // The paper, source and orientation differ from what the LQ24 opens with by itself (A4, source
    // 7), so a value that was not taken over shows. The 7 copies are there to be dropped.
    PrinterChoice chosen;
    chosen.printerName = kLq;
    chosen.paperNumber = kB5;
    chosen.source = 3;
    chosen.orientation = PrinterChoice::kLandscape;
    chosen.copies = 7;
    ProgramPrinter::Select(chosen);
    PrintSetupModel model;
    model.Open();
    EXPECT_EQ(model.PrinterIndex(), 0);
    EXPECT_EQ(model.DriverName(), QStringLiteral("Epson 24-Pin Series"));
    ASSERT_EQ(model.PaperIndex(), 1);
    EXPECT_EQ(model.m_nPaperWidth, 1760);
    ASSERT_EQ(model.SourceIndex(), 1);
    EXPECT_EQ(model.Sources()[1].number, 3);
    EXPECT_EQ(model.m_nFeed, PrintSetupModel::kFeedSideways);
    // The copies start at 1 whatever the program's printer held.
    EXPECT_EQ(model.m_nCopies, 1);
    // Applied without a change, the choice comes back with the same numbers, not the list indexes,
    // and with the copies at 1.
    const std::optional<PrinterChoice> applied = model.Apply();
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(applied->printerName, kLq);
    EXPECT_EQ(applied->paperNumber, kB5);
    EXPECT_EQ(applied->source, 3);
    EXPECT_EQ(applied->orientation, PrinterChoice::kLandscape);
    EXPECT_EQ(applied->copies, 1);
}

// For the user's own paper the two edits are exchanged in upright feed: 1750 x 930 as typed is
// handed back as width 930 and length 1750. Opening must exchange them back, or each further apply
// would turn the paper once more.
TEST_F(PrintSetup, TheUsersOwnSizeIsHandedBackByTheFeedDirection)
{
    struct Row {
        const char* name;
        int feed;
        int expectedWidth;
        int expectedLength;
        int expectedOrientation;
    };
    // Width 1750 and height 930 typed in the two edits.
    const Row rows[] = {
        {"SidewaysKeepsWidthAndHeight", PrintSetupModel::kFeedSideways, 1750, 930, PrinterChoice::kLandscape},
        {"UprightExchangesThem", PrintSetupModel::kFeedUpright, 930, 1750, PrinterChoice::kPortrait},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PrintSetupModel model;
        model.Open();
        model.SelectPrinter(0);
        // Index 2 is the custom paper. It has to be selected before the size is set, as selecting
        // a paper with its own size overwrites both edits.
        model.SelectPaper(2);
        EXPECT_TRUE(model.SizeEditable());
        model.m_nPaperWidth = 1750;
        model.m_nPaperHeight = 930;
        model.m_nFeed = row.feed;
        const std::optional<PrinterChoice> applied = model.Apply();
        ASSERT_TRUE(applied.has_value());
        EXPECT_EQ(applied->paperNumber, kPaperCustom);
        EXPECT_EQ(applied->paperWidth, row.expectedWidth);
        EXPECT_EQ(applied->paperLength, row.expectedLength);
        EXPECT_EQ(applied->orientation, row.expectedOrientation);
        // Opened again, the dialog shows the size as typed, and applying it
        // unchanged hands the printer the same paper.
        ProgramPrinter::Select(applied);
        // A fresh model knows the size only through the selected choice, so this checks the way
        // back: 930 x 1750 in portrait shows again as 1750 x 930.
        PrintSetupModel again;
        again.Open();
        EXPECT_TRUE(again.SizeEditable());
        EXPECT_EQ(again.m_nPaperWidth, 1750);
        EXPECT_EQ(again.m_nPaperHeight, 930);
        const std::optional<PrinterChoice> reapplied = again.Apply();
        ASSERT_TRUE(reapplied.has_value());
        EXPECT_EQ(reapplied->paperWidth, row.expectedWidth);
        EXPECT_EQ(reapplied->paperLength, row.expectedLength);
        // The next row has to open on the default printer again, not on this row's custom paper.
        ProgramPrinter::Select(std::nullopt);
    }
}

TEST_F(PrintSetup, APaperOfItsOwnSizeShowsThatSizeAndLocksTheEdits)
{
    PrintSetupModel model;
    model.Open();
    model.SelectPrinter(0);
    model.SelectPaper(2);
    EXPECT_TRUE(model.SizeEditable());
    model.SelectPaper(0);
    EXPECT_FALSE(model.SizeEditable());
    EXPECT_EQ(model.m_nPaperWidth, 2100);
    EXPECT_EQ(model.m_nPaperHeight, 2970);
}

TEST_F(PrintSetup, PrintersThatCannotBeTakenAreReported)
{
    PrintSetupModel model;
    model.Open();
    // A copy of the laser's papers, which Open has just listed, to compare with after the failed
    // selections.
    const QList<PaperItem> papers = model.Papers();
    // The two failures have their own texts: -1 is no selection at all, while entry 2 is kGone,
    // listed but without capabilities.
    EXPECT_EQ(model.SelectPrinter(-1), std::optional<QString>(QStringLiteral("请先选择打印机！")));
    EXPECT_EQ(model.SelectPrinter(2), std::optional<QString>(QStringLiteral("找不到打印机，请确认打印机连接正确！")));
    EXPECT_TRUE(m_messages.Texts().isEmpty());
    // The lists keep what they showed; nothing is handed back for a printer not held.
    EXPECT_EQ(model.Papers(), papers);
    // The lists still show the laser, but it no longer counts as held. Whoever uses the model must
    // ask HoldsPrinter and not judge by a filled paper list.
    EXPECT_FALSE(model.HoldsPrinter());
}

TEST_F(PrintSetup, TheDefaultPrinterMatchingNoListedPrinterIsReported)
{
    m_default = QStringLiteral("Elsewhere");
    // The default printer can be opened, having the laser's capabilities, so the failure comes
    // only from its name missing in the list.
    m_caps[m_default] = m_caps[kLaser];
    PrintSetupModel model;
    EXPECT_EQ(model.Open(), std::optional<QString>(QStringLiteral("请先选择打印机！")));
    EXPECT_EQ(model.PrinterIndex(), -1);
}

// The widgets are filled from the model when the dialog is built, and OnApply reads them back into
// the choice. The radio and the copies are therefore set before it is called, and its argument
// becomes the dialog's result.
TEST_F(PrintSetup, TheDialogShowsTheModelAndEndsWithTheApplyButtonsResult)
{
    CPrintSetupDlg dialog;
    EXPECT_EQ(dialog.PrinterCombo()->currentText(), kLaser);
    EXPECT_EQ(dialog.PaperCombo()->currentText(), QStringLiteral("B5"));
    EXPECT_FALSE(dialog.WidthEdit()->isEnabled());
    EXPECT_EQ(dialog.WidthEdit()->value(), 1760);
    EXPECT_EQ(dialog.CopiesEdit()->value(), 1);
    dialog.SidewaysRadio()->setChecked(true);
    dialog.CopiesEdit()->setValue(3);
    dialog.OnApply(CPrintSetupDlg::kApply);
    EXPECT_EQ(dialog.result(), CPrintSetupDlg::kApply);
    ASSERT_TRUE(dialog.Choice().has_value());
    EXPECT_EQ(dialog.Choice()->printerName, kLaser);
    EXPECT_EQ(dialog.Choice()->orientation, PrinterChoice::kLandscape);
    EXPECT_EQ(dialog.Choice()->copies, 3);
}

} // namespace
