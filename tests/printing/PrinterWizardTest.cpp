// The parameter wizard "参数设置向导", the model list "选择打印机型号" and the
// overprint setup "套打设置": the library's models however many, the values a
// chosen model hands back, and the offsets the setup reads for the printers of
// the private print scheduler.
#include "printing/COverprintSetupDlg.h"
#include "printing/COverprintSetupModel.h"
#include "printing/CPrinterWizardDlg.h"
#include "printing/PrinterWizardModels.h"

#include "CupsServer.h"
#include "controls/CNumberEdit.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/CMarginWizardDlg.h"
#include "printing/PrinterSettingsFile.h"
#include "support/Interceptors.h"
#include "support/TempProgram.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool Shown(QDialog& d)
{
    d.show();
    return QTest::qWaitForWindowExposed(&d);
}

void Click(QAbstractButton* button)
{
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

void WriteModel(const QString& model, int box, int vertFormfeed, int horzFormfeed, double vl, double vt, double hl,
                double ht)
{
    BuiltInParams p;
    p.box = box;
    p.vertFormfeed = vertFormfeed;
    p.horzFormfeed = horzFormfeed;
    p.vertLeftEdge = vl;
    p.vertTopEdge = vt;
    p.horzLeftEdge = hl;
    p.horzTopEdge = ht;
    ASSERT_TRUE(WriteBuiltInParams(model, p));
}

class PrinterWizard : public testing::Test {
protected:
    TempProgram m_program;
};

TEST_F(PrinterWizard, ListsEveryModelOfTheLibraryHoweverLongTheList)
{
    // Names that fill far more than a few hundred bytes, written out of order.
    QStringList expected;
    for (int i = 119; i >= 0; --i) {
        const QString name = QStringLiteral("打印机型号 %1 Series 24-Pin").arg(i, 3, 10, QLatin1Char('0'));
        WriteModel(name, i % 3, 0, 1, 0, 0, 0, 0);
        expected << name;
    }
    ASSERT_GT(expected.join(QChar(0)).toLocal8Bit().size(), 2000);
    expected.sort(Qt::CaseInsensitive);
    CPrinterWizardModel model;
    model.Load();
    EXPECT_EQ(model.m_models, expected);
    EXPECT_EQ(model.m_nSelected, 0);
    // The dialog lists them all too, the first selected.
    CPrinterWizardDlg dlg;
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.List()->count(), expected.size());
    EXPECT_EQ(dlg.List()->item(expected.size() - 1)->text(), expected.last());
    EXPECT_EQ(dlg.List()->currentRow(), 0);
}

TEST_F(PrinterWizard, ChoosingHandsBackTheModelsAlignmentAndTheFeedsTextDirection)
{
    WriteModel(QStringLiteral("Alpha"), kBoxLeft, 1, 0, 0, 0, 0, 0);
    WriteModel(QStringLiteral("Beta"), kBoxRight, 0, 1, 0, 0, 0, 0);
    struct Row {
        const char* name;
        int row;
        int feed;
        int box;
        int formfeed;
    };
    const Row rows[] = {
        {"Alpha upright", 0, 0, kBoxLeft, 1},
        {"Alpha sideways", 0, 1, kBoxLeft, 0},
        {"Beta upright", 1, 0, kBoxRight, 0},
        {"Beta sideways", 1, 1, kBoxRight, 1},
        {"Beta without a feed", 1, -1, kBoxRight, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPrinterWizardDlg dlg;
        dlg.m_model.m_nFeed = row.feed;
        MessageLog messages;
        // The first answer declines and the wizard stays open; the second agrees.
        messages.QueueAnswer(IDCANCEL);
        messages.QueueAnswer(IDOK);
        ModalLog dialogs([&](QDialog& d) {
            EXPECT_TRUE(Shown(d));
            QListWidget* list = dlg.List();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row.row)).center());
            Click(dlg.ChooseButton());
            EXPECT_TRUE(dlg.isVisible());
            Click(dlg.ChooseButton());
            return d.result();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(messages.Texts(), QStringList(2, CPrinterWizardModel::kConfirmText));
        EXPECT_EQ(dlg.m_model.m_strModel, row.row == 0 ? "Alpha" : "Beta");
        EXPECT_EQ(dlg.m_model.m_nBox, row.box);
        EXPECT_EQ(dlg.m_model.m_nFormfeed, row.formfeed);
    }
}

TEST_F(PrinterWizard, AnEmptyLibraryChoosesNothing)
{
    CPrinterWizardModel model;
    model.Load();
    EXPECT_TRUE(model.m_models.isEmpty());
    EXPECT_FALSE(model.Choose());
    EXPECT_TRUE(model.UprightPicture().isEmpty());
}

TEST(PrinterModelList, OpensOnTheCallersModelElseTheFirstAndReturnsTheChoice)
{
    const QStringList& models = CPrinterModelModel::Models();
    ASSERT_EQ(models.size(), 5);
    struct Row {
        QString caller;
        int expected;
    };
    const Row rows[] = {
        {QString(), 0},
        {models[2], 2},
        {models[3].left(models[3].size() - 2).toLower(), 3},
        {QStringLiteral("Unknown 100"), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caller.toStdString());
        EXPECT_EQ(CPrinterModelModel::InitialSelection(row.caller), row.expected);
        CPrinterModelDlg dlg;
        dlg.m_strModel = row.caller;
        ModalLog dialogs([&](QDialog& d) {
            EXPECT_TRUE(Shown(d));
            EXPECT_EQ(dlg.List()->currentRow(), row.expected);
            QListWidget* list = dlg.List();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
            Click(dlg.OkButton());
            return d.result();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strModel, models[4]);
    }
}

class OverprintSetup : public testing::Test {
protected:
    TempProgram m_program;
};

TEST_F(OverprintSetup, ShowsTheOffsetsOfTheFeedFromTheFileThatKnowsThePrinter)
{
    REQUIRE_CUPS(server);
    const QString dotMatrix = QString::fromLatin1(CupsServer::kDotMatrixModel);
    const QString postScript = QString::fromLatin1(CupsServer::kPostScriptModel);
    // The dot-matrix model is in the library; the PostScript one only configured.
    WriteModel(dotMatrix, kBoxRight, 0, 1, 1.5, -2.0, 3.0, 0.5);
    PrinterParams p;
    p.box = kBoxLeft;
    p.vertLeftEdge = -1.0;
    p.vertTopEdge = 2.5;
    p.horzLeftEdge = 4.0;
    p.horzTopEdge = -3.5;
    ASSERT_TRUE(WritePrinterParams(postScript, p));
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), postScript, QStringLiteral("Formfeed"), QStringLiteral("7")));
    struct Row {
        const char* queue;
        int feed;
        bool library;
        int box;
        int formfeed;
        const char* x;
        const char* y;
    };
    const Row rows[] = {
        {CupsServer::kDotMatrixQueue, 0, true, kBoxRight, 0, "21.5", "18.0"},
        {CupsServer::kDotMatrixQueue, 1, true, kBoxRight, 0, "23.0", "20.5"},
        {CupsServer::kPostScriptQueue, 0, false, kBoxLeft, 1, "19.0", "22.5"},
        {CupsServer::kPostScriptQueue, 1, false, kBoxLeft, 1, "24.0", "16.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.queue) + " feed " + std::to_string(row.feed));
        COverprintSetupModel model;
        model.m_strPrinterName = QString::fromLatin1(row.queue);
        model.m_nFeed = row.feed;
        model.PrinterChosen();
        EXPECT_EQ(model.m_bLibrary, row.library);
        EXPECT_EQ(model.m_nBox, row.box);
        EXPECT_EQ(model.m_nFormfeed, row.formfeed);
        EXPECT_EQ(model.m_nOption, row.formfeed + 2 * row.feed);
        EXPECT_EQ(model.m_strX, row.x);
        EXPECT_EQ(model.m_strY, row.y);
        // The calibration wizard starts from the stored offsets.
        double x = 0, y = 0;
        model.CalibrationStart(x, y);
        EXPECT_EQ(OffsetDisplayText(x), row.x);
        EXPECT_EQ(OffsetDisplayText(y), row.y);
    }

    // Outside the library, the combination chooses feed and text direction.
    COverprintSetupModel model;
    model.m_strPrinterName = QString::fromLatin1(CupsServer::kPostScriptQueue);
    model.PrinterChosen();
    model.m_nOption = 2;  // 横向进纸文字正向
    model.FeedClicked();
    EXPECT_EQ(model.m_nFeed, 1);
    EXPECT_EQ(model.m_nFormfeed, 0);
    EXPECT_EQ(model.m_strX, "24.0");
    model.m_nOption = 1;
    model.Overprint();
    EXPECT_TRUE(model.m_bPrint);
    EXPECT_EQ(model.m_nFeed, 0);
    EXPECT_EQ(model.m_nFormfeed, 1);
    // A model taken from the parameter wizard brings its library offsets.
    model.ApplyWizard(dotMatrix, 1, 1, kBoxRight);
    EXPECT_EQ(model.m_nOption, 3);
    EXPECT_EQ(model.m_nBox, kBoxRight);
    EXPECT_EQ(model.m_strX, "23.0");
    EXPECT_EQ(model.m_strY, "20.5");
}

TEST_F(OverprintSetup, TheCalibrationWizardsMeasuredValuesAreShownAndNothingIsWritten)
{
    REQUIRE_CUPS(server);
    const QString postScript = QString::fromLatin1(CupsServer::kPostScriptModel);
    PrinterParams p;
    p.vertLeftEdge = 1.0;
    p.vertTopEdge = 2.0;
    ASSERT_TRUE(WritePrinterParams(postScript, p));
    const QByteArray before = [] {
        QFile f(PrinterIniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    COverprintSetupDlg dlg;
    dlg.m_model.m_strPrinterName = QString::fromLatin1(CupsServer::kPostScriptQueue);
    dlg.m_model.m_nFeed = 0;
    QStringList startValues;
    ModalLog dialogs([&](QDialog& d) {
        EXPECT_TRUE(Shown(d));
        if (auto* wizard = dynamic_cast<CMarginWizardDlg*>(&d)) {
            Click(wizard->NextButton());
            Click(wizard->NextButton());
            startValues << wizard->XEdit()->text() << wizard->YEdit()->text();
            wizard->XEdit()->setText(QStringLiteral("20.7"));
            wizard->YEdit()->setText(QStringLiteral("19.1"));
            Click(wizard->NextButton());
            return wizard->result();
        }
        EXPECT_EQ(&d, &dlg);
        EXPECT_EQ(dlg.XEdit()->text(), "21.0");
        EXPECT_FALSE(dlg.WizardButton()->isHidden());
        Click(dlg.CalibrationButton());
        EXPECT_EQ(dlg.XEdit()->text(), "20.7");
        EXPECT_EQ(dlg.YEdit()->text(), "19.1");
        Click(dlg.OverprintButton());
        return d.result();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(startValues, (QStringList{"21", "22"}));
    EXPECT_TRUE(dlg.m_model.m_bPrint);
    QFile f(PrinterIniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

} // namespace
