// The calibration wizard: its steps, the distances it hands back (what the
// user entered, never a value held before), a cancel that changes nothing,
// and the printer configuration that stores the measured values.
#include "printing/CMarginWizardDlg.h"
#include "printing/CalibrationWizard.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CNumberEdit.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/CPrinterConfigDlg.h"
#include "printing/PrinterSettingsFile.h"
#include "support/Interceptors.h"
#include "support/TempProgram.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the calibration wizard at three levels: the bare page model, the wizard dialog by itself,
// and the wizard opened from the printer configuration. The model tests call Next and Back
// directly, while the dialog tests give ModalLog a callback that plays the user during the modal
// call. The fixture first stores known offsets under one printer section, so a changed value can
// be told from an untouched one. A measured distance reaches the settings as its difference from
// the nominal 20 mm, and only after the configuration's own OK.
const QString kModel = QStringLiteral("Epson 24-Pin Series");

TEST(CalibrationWizardModel, StepsForwardAndBackWithTheButtonTexts)
{
    CCalibrationWizardModel model;
    EXPECT_EQ(model.m_strX, "20");
    EXPECT_EQ(model.m_strY, "20");
    struct Step {
        const char* action;
        int page;
        const char* nextText;
        bool backEnabled;
    };
    // All rows drive one model, so each starts on the page the row before it left; reordering them
    // changes the expected pages. The second row steps back on page 0, which must stay put without
    // an error.
    const Step steps[] = {
        {"start", 0, "下一步", false}, {"back", 0, "下一步", false}, {"next", 1, "下一步", true},
        {"next", 2, "完成", true},     {"back", 1, "下一步", true},  {"back", 0, "下一步", false},
        {"next", 1, "下一步", true},   {"next", 2, "完成", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        const QString action = QString::fromLatin1(step.action);
        // "start" matches neither branch, so the first row checks the state as constructed.
        if (action == "next")
            EXPECT_FALSE(model.Next());
        else if (action == "back")
            EXPECT_FALSE(model.Back());
        EXPECT_EQ(model.CurrentPage(), step.page);
        EXPECT_EQ(model.NextText(), QString::fromUtf8(step.nextText));
        EXPECT_EQ(model.BackEnabled(), step.backEnabled);
        EXPECT_FALSE(model.Finished());
    }
}

TEST(CalibrationWizardModel, FinishingHandsBackWhatTheUserEntered)
{
    struct Row {
        const char* name;
        double startX;
        double startY;
        const char* x;
        const char* y;
        bool finishes;
        double expectedX;
        double expectedY;
        const char* badField = "";
    };
    // Where the start values are not 0 they differ from the entries, so a model that handed back
    // what it was constructed with would fail. In the refused rows expectedX and expectedY are not
    // compared.
    const Row rows[] = {
        {"the nominal distances", 0, 0, "20", "20", true, 20.0, 20.0},
        {"measured values", 0, 0, "21.3", "18.7", true, 21.3, 18.7},
        {"started from other values", 1.5, -2.5, "19.4", "22", true, 19.4, 22.0},
        {"blanks around", 0, 0, " 20.5 ", "17", true, 20.5, 17.0},
        {"negative", 0, 0, "-1.5", "0", true, -1.5, 0.0},
        {"x not a number", 3, 4, "abc", "20", false, 0, 0, "( X )"},
        {"y empty", 3, 4, "20", "", false, 0, 0, "( Y )"},
        {"y two points", 3, 4, "20", "1.2.3", false, 0, 0, "( Y )"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCalibrationWizardModel model(row.startX, row.startY);
        // Two steps lead from page 0 to the result page, so the texts must be set after them; the
        // third Next is the one that judges them.
        ASSERT_FALSE(model.Next());
        ASSERT_FALSE(model.Next());
        model.m_strX = QString::fromUtf8(row.x);
        model.m_strY = QString::fromUtf8(row.y);
        // An empty optional means the wizard finished; otherwise it holds the message for the
        // user.
        const std::optional<QString> error = model.Next();
        EXPECT_EQ(model.Finished(), row.finishes);
        EXPECT_EQ(error.has_value(), !row.finishes);
        if (row.finishes) {
            EXPECT_DOUBLE_EQ(model.X(), row.expectedX);
            EXPECT_DOUBLE_EQ(model.Y(), row.expectedY);
        } else {
            // The wizard stays on the result page, telling which value.
            EXPECT_EQ(model.CurrentPage(), CCalibrationWizardModel::kResultPage);
            EXPECT_TRUE(error->contains(QString::fromLatin1(row.badField))) << error->toStdString();
            // Going back from the result page with the bad value stays there too.
            EXPECT_TRUE(model.Back());
            EXPECT_EQ(model.CurrentPage(), CCalibrationWizardModel::kResultPage);
        }
    }
}

// Shows a dialog as RunModal would.
bool Shown(QDialog& d)
{
    d.show();
    // Mouse clicks need a window on the screen, so this waits until it is exposed and gives false
    // if that times out.
    return QTest::qWaitForWindowExposed(&d);
}

void Click(QAbstractButton* button)
{
    // A fatal assertion leaves only this function: the click is skipped, but the calling test runs
    // on and its later checks fail too.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

void Retype(QLineEdit* edit, const QString& text)
{
    // Works through key events, so the text passes the edit's own input handling as it would for a
    // user.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Every test starts from the same stored section. The four offsets all differ, so a mix-up of
// feeds or of axes shows in the value read back.
class CalibrationWizardDialog : public testing::Test {
protected:
    void SetUp() override
    {
        PrinterParams p;
        p.box = kBoxLeft;
        p.vertLeftEdge = 1.5;
        p.vertTopEdge = -0.5;
        p.horzLeftEdge = 2.0;
        p.horzTopEdge = 3.0;
        ASSERT_TRUE(WritePrinterParams(kModel, p));
    }
    static QString Value(const QString& key) { return Profile::GetString(PrinterIniPath(), kModel, key, "<none>"); }

    // As a member it exists before SetUp writes the settings and lasts until the test is over.
    TempProgram m_program;
};

TEST_F(CalibrationWizardDialog, TheMeasuredValuesGoIntoTheirFeedsEditsAndAreStoredOnOk)
{
    struct Row {
        const char* name;
        int feed;
        const char* x;
        const char* y;
        QString CPrinterConfigModel::*left;
        QString CPrinterConfigModel::*top;
        const char* leftKey;
        const char* topKey;
        const char* storedLeft;
        const char* storedTop;
    };
    // Stored values are the entry less 20: 21.3 gives 1.3, 18.6 gives -1.4, and 20 gives "0.0"
    // rather than an empty or missing value.
    const Row rows[] = {
        {"Upright", CalibrationSheet::kUpright, "21.3", "18.6", &CPrinterConfigModel::m_strVertLeft,
         &CPrinterConfigModel::m_strVertTop, "VERTLeftEdge", "VERTTopEdge", "1.3", "-1.4"},
        {"Sideways", CalibrationSheet::kSideways, "20", "23.5", &CPrinterConfigModel::m_strHorzLeft,
         &CPrinterConfigModel::m_strHorzTop, "HORZLeftEdge", "HORZTopEdge", "0.0", "3.5"},
    };
    // SetUp runs once for both rows, so the sideways row meets what the upright row saved. Its
    // stored "2.0" before OK holds only if the first OK left the other feed alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPrinterConfigDlg config;
        config.m_strSection = kModel;
        config.m_strPrinterName = QStringLiteral("LQ");
        // Called by hand because the configuration itself is not run modally here; only the wizard
        // it opens is.
        config.OnInitDialog();
        QStringList pagesSeen;
        ModalLog dialogs([&](QDialog& d) {
            auto* wizard = dynamic_cast<CMarginWizardDlg*>(&d);
            EXPECT_NE(wizard, nullptr);
            // The callback returns an int, so a fatal assertion cannot be used in it; an
            // unexpected dialog is cancelled instead of going through a null pointer.
            if (!wizard)
                return int(IDCANCEL);
            EXPECT_TRUE(Shown(d));
            EXPECT_EQ(wizard->m_strPrinterName, "LQ");
            EXPECT_EQ(wizard->m_nWizardKind, row.feed);
            EXPECT_FALSE(wizard->BackButton()->isEnabled());
            Click(wizard->NextButton());
            Click(wizard->NextButton());
            EXPECT_EQ(wizard->Pages()->currentIndex(), CCalibrationWizardModel::kResultPage);
            EXPECT_EQ(wizard->NextButton()->text(), "完成");
            // The edits open on the nominal 20 mm.
            pagesSeen << wizard->XEdit()->text() << wizard->YEdit()->text();
            Retype(wizard->XEdit(), QString::fromLatin1(row.x));
            Retype(wizard->YEdit(), QString::fromLatin1(row.y));
            Click(wizard->NextButton());
            // The last click has already closed the dialog, so its own result answers the modal
            // call.
            return wizard->result();
        });
        EXPECT_EQ(config.OnCalibrationWizard(row.feed), IDOK);
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"CMarginWizardDlg"});
        EXPECT_EQ(pagesSeen, (QStringList{"20", "20"}));
        // The configuration shows the full distance with one decimal, so an entry of "20" appears
        // as "20.0"; the 20 is taken off only when storing.
        EXPECT_EQ(config.m_model.*row.left, QString::asprintf("%.1f", QByteArray(row.x).toDouble()));
        EXPECT_EQ(config.m_model.*row.top, QString::asprintf("%.1f", QByteArray(row.y).toDouble()));
        // Nothing is stored until "确定".
        EXPECT_EQ(Value(QString::fromLatin1(row.leftKey)), row.feed == CalibrationSheet::kUpright ? "1.5" : "2.0");
        MessageLog messages;
        config.OnOK();
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
        EXPECT_EQ(Value(QString::fromLatin1(row.leftKey)), row.storedLeft);
        EXPECT_EQ(Value(QString::fromLatin1(row.topKey)), row.storedTop);
        // The other feed and the alignment are kept.
        EXPECT_EQ(Value(kKeyBox), "1");
    }
}

TEST_F(CalibrationWizardDialog, CancellingOrClosingChangesNothing)
{
    struct Row {
        const char* name;
        bool onResultPage;  // values typed before cancelling
    };
    for (const Row& row : {Row{"on the first page", false}, Row{"after typing the values", true}}) {
        SCOPED_TRACE(row.name);
        CPrinterConfigDlg config;
        config.m_strSection = kModel;
        config.m_strPrinterName = QStringLiteral("LQ");
        config.OnInitDialog();
        // Both fields are joined into one string, so a change in either breaks the comparison.
        const QString before = config.m_model.m_strVertLeft + '|' + config.m_model.m_strVertTop;
        ModalLog dialogs([&](QDialog& d) {
            auto& wizard = dynamic_cast<CMarginWizardDlg&>(d);
            EXPECT_TRUE(Shown(d));
            if (row.onResultPage) {
                Click(wizard.NextButton());
                Click(wizard.NextButton());
                Retype(wizard.XEdit(), "25");
                Retype(wizard.YEdit(), "26");
            }
            Click(wizard.CancelButton());
            return wizard.result();
        });
        EXPECT_EQ(config.OnCalibrationWizard(CalibrationSheet::kUpright), IDCANCEL);
        EXPECT_EQ(config.m_model.m_strVertLeft + '|' + config.m_model.m_strVertTop, before);
        EXPECT_EQ(Value(kKeyVertLeftEdge), "1.5");
        // Opened on the wizard, a cancelled wizard never shows the configuration.
        ModalLog again([](QDialog& d) { return dynamic_cast<CMarginWizardDlg*>(&d) ? int(IDCANCEL) : int(IDOK); });
        // Were the configuration shown, the callback would answer it with IDOK and its name would
        // join the list, so both checks below would notice.
        CPrinterConfigDlg fresh;
        fresh.m_strSection = kModel;
        fresh.m_strPrinterName = QStringLiteral("LQ");
        EXPECT_EQ(fresh.RunCalibration(CalibrationSheet::kUpright), IDCANCEL);
        EXPECT_EQ(again.Dialogs(), QStringList{"CMarginWizardDlg"});
    }
}

TEST_F(CalibrationWizardDialog, AValueThatIsNotANumberKeepsTheWizardOpenWithAMessage)
{
    CMarginWizardDlg wizard;
    MessageLog messages;
    ModalLog dialogs([&](QDialog& d) {
        EXPECT_TRUE(Shown(d));
        Click(wizard.NextButton());
        Click(wizard.NextButton());
        Retype(wizard.XEdit(), "21");
        // Set directly instead of typed, so the bad text is there whatever the edit does with
        // single keys.
        wizard.YEdit()->setText(QStringLiteral("--"));
        Click(wizard.NextButton());
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(wizard.Pages()->currentIndex(), CCalibrationWizardModel::kResultPage);
        Click(wizard.BackButton());
        EXPECT_EQ(wizard.Pages()->currentIndex(), CCalibrationWizardModel::kResultPage);
        Retype(wizard.YEdit(), "19.5");
        Click(wizard.NextButton());
        return wizard.result();
    });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    // One message comes from the refused Next and one from the refused Back; the corrected value
    // adds none.
    EXPECT_EQ(messages.Texts().size(), 2);
    // The 21 typed before both refusals is still there, as only Y was retyped.
    EXPECT_DOUBLE_EQ(wizard.X(), 21.0);
    EXPECT_DOUBLE_EQ(wizard.Y(), 19.5);
}

} // namespace

namespace {

TEST_F(CalibrationWizardDialog, ATestPrintThatCannotStartSaysWhyAndStaysOnThePrintPage)
{
    CMarginWizardDlg wizard;
    wizard.m_strPrinterName = QStringLiteral("NoSuchQueue");
    MessageLog messages;
    ModalLog dialogs([&](QDialog& d) {
        EXPECT_TRUE(Shown(d));
        Click(wizard.PrintTestButton());
        // The failed print must not move the wizard on, so the user can try again or cancel from
        // the same page.
        EXPECT_EQ(wizard.Pages()->currentIndex(), CCalibrationWizardModel::kPrintPage);
        Click(wizard.CancelButton());
        return wizard.result();
    });
    EXPECT_NE(wizard.DoModal(), IDOK);
    // Fatal, because the next line indexes the first message.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("NoSuchQueue"))) << messages.Texts()[0].toStdString();
}

} // namespace
