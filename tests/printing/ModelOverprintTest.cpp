// The earlier overprint dialog with printer models: a printer whose driver
// stands for a maker's models takes the chosen model's values into its
// sections, "保存" and "套打" store the offsets on its face, and the status
// follows the settings. On the private print scheduler, with a queue whose
// driver description names that driver.
#include "printing/CModelOverprintDlg.h"
#include "printing/CModelOverprintModel.h"

#include "CupsServer.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/CPrinterWizardDlg.h"
#include "printing/PrinterSettingsFile.h"
#include "printing/PrinterWizardModels.h"
#include "support/Interceptors.h"
#include "support/TempProgram.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kModelQueue = QStringLiteral("ModelDriver");

// A PostScript queue whose make-and-model is the model driver.
void AddModelQueue(CupsServer& server)
{
    QFile base(server.Folder() + QStringLiteral("/ppd/") + QString::fromLatin1(CupsServer::kPostScriptQueue) +
               QStringLiteral(".ppd"));
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    QByteArray ppd;
    const QByteArray name = CModelOverprintModel::kModelDriver.toLatin1();
    while (!base.atEnd()) {
        const QByteArray line = base.readLine();
        if (line.startsWith("*NickName:"))
            ppd += "*NickName: \"" + name + "\"\n";
        else if (line.startsWith("*ModelName:"))
            ppd += "*ModelName: \"" + name + "\"\n";
        else if (line.startsWith("*ShortNickName:"))
            ppd += "*ShortNickName: \"" + name + "\"\n";
        else
            ppd += line;
    }
    const QString path = server.Folder() + '/' + kModelQueue + QStringLiteral(".ppd");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(ppd), ppd.size());
    out.close();
    ASSERT_TRUE(server.ClearOutput(kModelQueue));
    QString output;
    ASSERT_TRUE(server.RunTool(QStringLiteral("lpadmin"),
                               {QStringLiteral("-p"), kModelQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                                QStringLiteral("file://") + server.OutputPath(kModelQueue), QStringLiteral("-P"), path},
                               &output))
        << output.toStdString();
    ASSERT_EQ(PrinterDriverName(kModelQueue), CModelOverprintModel::kModelDriver);
}

QString Value(const QString& file, const QString& section, const QString& key)
{
    return Profile::GetString(file, section, key, QStringLiteral("<none>"));
}

bool Shown(QDialog& d)
{
    d.show();
    return QTest::qWaitForWindowExposed(&d);
}

class ModelOverprint : public testing::Test {
protected:
    void SetUp() override
    {
        // The model in the library and in the user's settings, with values of its own.
        const QString model = CPrinterModelModel::Models()[2];
        BuiltInParams lib;
        lib.box = kBoxLeft;
        lib.vertLeftEdge = 1.5;
        lib.vertTopEdge = -1.0;
        lib.horzLeftEdge = 2.5;
        lib.horzTopEdge = 0.5;
        lib.vertBmp = QStringLiteral("model-v.bmp");
        lib.horzBmp = QStringLiteral("model-h.bmp");
        ASSERT_TRUE(WriteBuiltInParams(model, lib));
        BuiltInParams driver;
        driver.box = kBoxRight;
        ASSERT_TRUE(WriteBuiltInParams(CModelOverprintModel::kModelDriver, driver));
        const QString ini = PrinterIniPath();
        for (const auto& [key, value] : {std::pair{kKeyVertLeftEdge, "0.7"}, std::pair{kKeyVertTopEdge, "-0.3"},
                                         std::pair{kKeyHorzLeftEdge, "1.1"}, std::pair{kKeyHorzTopEdge, "2.2"},
                                         std::pair{kKeyVertBmp, "mine-v.bmp"}, std::pair{kKeyHorzBmp, ""}})
            ASSERT_TRUE(Profile::WriteString(ini, model, key, QString::fromLatin1(value)));
    }

    TempProgram m_program;
};

TEST_F(ModelOverprint, ChoosingTheModelDriverMovesTheModelsValuesIntoItsSections)
{
    REQUIRE_CUPS(server);
    AddModelQueue(*server);
    const QString model = CPrinterModelModel::Models()[2];
    const QString driver = CModelOverprintModel::kModelDriver;
    CModelOverprintDlg dlg;
    dlg.m_model.m_strPrinterName = QString::fromLatin1(CupsServer::kPostScriptQueue);
    QStringList shown;
    ModalLog dialogs([&](QDialog& d) {
        EXPECT_TRUE(Shown(d));
        if (auto* list = dynamic_cast<CPrinterModelDlg*>(&d)) {
            // The list opens on its first model; the user picks the third.
            EXPECT_EQ(list->List()->currentRow(), 0);
            QListWidget* w = list->List();
            QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(2)).center());
            QTest::mouseClick(list->OkButton(), Qt::LeftButton);
            return d.result();
        }
        // The user chooses the queue in the printer box.
        QComboBox* combo = dlg.PrinterCombo();
        EXPECT_GE(combo->findText(kModelQueue), 0);
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != kModelQueue; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        shown << dlg.ModeLabel()->text() << dlg.StatusLabel()->text();
        for (int i = 0; i < 4; ++i)
            shown << dlg.OffsetEdit(i)->text();
        QTest::mouseClick(dlg.OverprintButton(), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dialogs.Dialogs(), (QStringList{"CModelOverprintDlg", "CPrinterModelDlg"}));
    // The library's section of the driver took the model's library values,
    // the user's section the model's own; both are marked left-fed.
    const QString lib = DefaultPrinterIniPath();
    const QString ini = PrinterIniPath();
    EXPECT_EQ(Value(lib, driver, kKeyVertLeftEdge), "1.5");
    EXPECT_EQ(Value(lib, driver, kKeyHorzBmp), "model-h.bmp");
    EXPECT_EQ(Value(ini, driver, kKeyVertBmp), "mine-v.bmp");
    EXPECT_EQ(Value(ini, driver, kKeyHorzBmp), "");
    // Shown: the model, configured left-fed, and the user's offsets plus 20.
    EXPECT_EQ(shown, (QStringList{model, CModelOverprintModel::kLeftText, "20.7", "19.7", "21.1", "22.2"}));
    // "套打" saved with the library's alignment and text directions of the
    // driver (right, 0 and 0) and noted the model.
    EXPECT_EQ(Value(ini, driver, kKeyBox), "2");
    EXPECT_EQ(Value(ini, driver, kKeyVertLeftEdge), "0.7");
    EXPECT_EQ(Value(ini, driver, kKeyVertFormfeed), "0");
    EXPECT_EQ(Value(ini, driver, kKeyHorzFormfeed), "0");
    EXPECT_EQ(Value(ini, driver, "LastPRP"), model);
    // The model's section got the values back and is marked as well.
    EXPECT_EQ(Value(ini, model, kKeyBox), "1");
    EXPECT_EQ(Value(ini, model, kKeyHorzTopEdge), "2.2");
}

TEST_F(ModelOverprint, ACancelledModelListMovesNothing)
{
    REQUIRE_CUPS(server);
    AddModelQueue(*server);
    CModelOverprintModel model;
    model.m_strPrinterName = kModelQueue;
    model.PrinterChosen([](const QString&) { return std::optional<QString>(); });
    EXPECT_EQ(Value(PrinterIniPath(), CModelOverprintModel::kModelDriver, kKeyVertLeftEdge), "<none>");
    EXPECT_EQ(Value(DefaultPrinterIniPath(), CModelOverprintModel::kModelDriver, kKeyVertBmp), "");
    // Not configured: the library's alignment (right) and offsets are shown.
    EXPECT_EQ(model.m_strStatus, CModelOverprintModel::kRightText);
    EXPECT_EQ(model.m_strVertLeft, "20.0");
    EXPECT_TRUE(model.m_strMode.isEmpty());
}

TEST_F(ModelOverprint, StatusAndSavingFollowTheSettings)
{
    REQUIRE_CUPS(server);
    const QString postScript = QString::fromLatin1(CupsServer::kPostScriptModel);
    struct Row {
        const char* name;
        const char* printer;
        const char* box;  // printer.ini's Box, nullptr for none
        QString status;
        bool canPrint;
        bool hasPrinter;
    };
    const Row rows[] = {
        {"no printer", "", nullptr, CModelOverprintModel::kNoPrinterText, false, false},
        {"not configured", CupsServer::kPostScriptQueue, nullptr, CModelOverprintModel::kNotConfiguredText, false, true},
        {"centred", CupsServer::kPostScriptQueue, "0", CModelOverprintModel::kCentredText, true, true},
        {"right", CupsServer::kPostScriptQueue, "2", CModelOverprintModel::kRightText, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.box)
            ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), postScript, kKeyBox, QString::fromLatin1(row.box)));
        CModelOverprintModel model;
        model.m_strPrinterName = QString::fromLatin1(row.printer);
        model.Load();
        EXPECT_EQ(model.m_strStatus, row.status);
        EXPECT_EQ(model.m_bCanPrint, row.canPrint);
        EXPECT_EQ(model.m_bHasPrinter, row.hasPrinter);
    }
    // Saving: the shown offsets less 20; a value that is not a number writes nothing.
    CModelOverprintModel model;
    model.m_strPrinterName = QString::fromLatin1(CupsServer::kPostScriptQueue);
    model.Load();
    model.m_strVertLeft = QStringLiteral("18.5");
    model.m_strHorzTop = QStringLiteral("abc");
    const std::optional<QString> refused = model.Save();
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(QStringLiteral("横向打印头误差的垂直方向(Y)"))) << refused->toStdString();
    EXPECT_EQ(Value(PrinterIniPath(), postScript, kKeyVertLeftEdge), "<none>");
    model.m_strHorzTop = QStringLiteral("23");
    EXPECT_FALSE(model.Save());
    EXPECT_EQ(Value(PrinterIniPath(), postScript, kKeyVertLeftEdge), "-1.5");
    EXPECT_EQ(Value(PrinterIniPath(), postScript, kKeyHorzTopEdge), "3.0");
    EXPECT_EQ(Value(PrinterIniPath(), postScript, kKeyPaper), "9");
    EXPECT_EQ(Value(PrinterIniPath(), postScript, "LastPRP"), "<none>");
}

} // namespace
