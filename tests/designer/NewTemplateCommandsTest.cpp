// "新建支票..." and "新建票据" on the real main window over a real account set:
// the rights, the starting layouts in the program folder, the target folder
// from the tree, the file, the tree item, the opened template and its added
// parts, the record tables, and the save of the open template first.
#include "designer/CNewTemplateCommands.h"
#include "FileBytes.h"

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "designer/CNewCheque.h"
#include "designer/CNewCheque_Modal.h"
#include "designer/CNewCheque_New.h"
#include "designer/CNewChequeDlg.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignLabel.h"
#include "model/CDesignPassword.h"
#include "platform/Folders.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/CTemplateTree.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace NewTemplate;

namespace {

const QString kSetName = QStringLiteral("测试");

// The frame of a program with one account set, its database open, the
// starting layouts seeded, and the template commands registered.
class NewTemplateCommandsTest : public ::testing::Test {
protected:
    // The order matters: the account set and the seeded program folder come before the database,
    // and the sample is on disk before the frame is made, since tests look it up in the tree
    // straight away. The commands are registered last.
    void SetUp() override
    {
        AppState().m_strAccountSet = kSetName;
        AppState().m_nRights = std::int16_t(kAllRights);
        AppState().m_nViewMode = kModeDesign;
        m_set = m_program.MakeAccountSet(kSetName);
        ASSERT_TRUE(SeedProgramFolder());
        QString error;
        ASSERT_TRUE(CreateAccountSetDatabase(GetDatabasePath(), &error)) << error.toStdString();
        // theDatabase is shared by all tests of the program, so it is closed before it is pointed
        // at the file of this test.
        theDatabase.Close();
        theDatabase.SetDatabasePath(GetDatabasePath());
        ASSERT_TRUE(theDatabase.Open());
        QDir().mkpath(m_set + QStringLiteral("/支票/北京"));
        m_sample = m_set + QStringLiteral("/支票/北京/样张.che");
        ASSERT_TRUE(QFile::copy(GetAppFolder() + QStringLiteral("/InitData/支票/样张.che"), m_sample));
        // Cleared here so that a true value seen later comes from the command under test.
        g_bTemplateListChanged = false;
        m_doc.OnNewDocument();
        frame = std::make_unique<CMainFrame>(m_doc);
        RegisterNewTemplateCommands();
    }
    // googletest calls this even when an ASSERT in SetUp failed, so frame may still be empty,
    // which reset accepts. The frame goes while the database is still open, and the shared path
    // and flag are put back for the next test.
    void TearDown() override
    {
        UnregisterNewTemplateCommands();
        frame.reset();
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
        g_bTemplateListChanged = false;
    }

    CTemplateTree& Tree() const { return *frame->TemplateTree(); }
    CFormDoc& Form() { return m_doc.GetFormDoc(); }
    // A failed ASSERT leaves only this helper; the calling test goes on with the selection it had
    // before.
    void Select(const QString& path)
    {
        QTreeWidgetItem* item = Tree().FindItemByPath(path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        Tree().SelectItem(item);
    }
    // Counts the entries whose outer name is the template's: 0 means that no record tables are
    // registered for it, 1 that they were made once.
    static int RegisteredTemplates(const QString& name)
    {
        return theDatabase
            .QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM ChequeTblNames WHERE OuterName = ?"), {name}))
            .toInt();
    }
    // Runs the new-cheque command with the dialog filled as given.
    void RunNewCheque(const NewChequeChoice& typed)
    {
        // Capturing by reference is enough, because the handler runs inside the OnNewCheque call
        // below, while typed still exists.
        ModalLog modal([&typed](QDialog& dialog) {
            auto& dlg = dynamic_cast<CNewChequeDlg&>(dialog);
            dlg.NameEdit()->setText(typed.m_strName);
            dlg.CurrencyCombo()->setCurrentIndex(typed.m_nCurrency);
            dlg.StubCheck()->SetCheck(typed.m_bStub);
            dlg.CompleteCheck()->SetCheck(typed.m_bCheckComplete);
            dlg.NewStyleCheck()->SetCheck(typed.m_bNewStyle);
            // Called by hand after the check is set, and before the password box is touched,
            // because it decides whether that box is enabled.
            dlg.OnNewStyle();
            if (dlg.PasswordCheck()->isEnabled())
                dlg.PasswordCheck()->SetCheck(typed.m_bPassword);
            dlg.OnOK();
            // OnOK may refuse the input and leave the dialog unaccepted; answering IDCANCEL then
            // ends the modal run instead of waiting for another try.
            return dlg.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
        CNewTemplateCommands::OnNewCheque();
    }

    // Members are destroyed in reverse order: the frame before the document it was built on, the
    // document before the temporary program folder, and the login state last.
    LoginStateScope m_loginState;
    TempProgram m_program;
    QString m_set;
    QString m_sample;
    CChequeDoc m_doc;
    // Held by pointer because it can only be built in SetUp, once the files and the database
    // exist.
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(NewTemplateCommandsTest, ChequeFromEachStartingLayoutGetsItsTitleAndPassword)
{
    // Style and stub together choose the layout file. Without a stub everything sits 560 units
    // further left: the title at 652 - 560 = 92, the password at 1807 - 560 = 1247.
    const struct {
        bool newStyle, stub, password;
        const char* layout;
        CRect title;
        std::optional<CRect> passwordRect;
    } rows[] = {
        {false, true, true, "cheque.def", {652, 20, 1400, 85}, CRect{1807, 380, 2115, 517}},
        {false, false, true, "chequeNoStub.def", {92, 20, 840, 85}, CRect{1247, 380, 1555, 517}},
        {true, true, false, "Newcheque.def", {652, 20, 1400, 85}, std::nullopt},
        {true, false, false, "NewchequeNoStub.def", {92, 20, 840, 85}, std::nullopt},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        NewChequeChoice typed;
        // The blanks around the name must be gone from the file name, the tree text and the title,
        // so the checks below use the trimmed name.
        typed.m_strName = QStringLiteral("  新支票%1 ").arg(n);
        // With n from 0 to 3 this gives the currencies 0, 1, 2 and 0, so each of the three is used
        // at least once.
        typed.m_nCurrency = n % 3;
        typed.m_bStub = row.stub;
        typed.m_bNewStyle = row.newStyle;
        typed.m_bPassword = true;   // the new style refuses it
        typed.m_bCheckComplete = n % 2 == 1;
        const QString name = typed.m_strName.trimmed();
        const QString path = m_set + QStringLiteral("/支票/") + name + QStringLiteral(".che");
        // With no selection the cheque goes to the top folder; otherwise the target follows the
        // item selected in the tree.
        Tree().SelectItem(nullptr);
        g_bTemplateListChanged = false;
        RunNewCheque(typed);
        ++n;

        // The file is the layout as installed; the additions are in the open template.
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(Bytes(path), Bytes(GetAppFolder() + '/' + QString::fromLatin1(row.layout)));
        EXPECT_EQ(m_doc.GetPathName(), path);
        QTreeWidgetItem* item = Tree().FindItemByPath(path);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parent(), Tree().FindTopItem(QStringLiteral("支票")));
        EXPECT_EQ(item->text(0), name);

        EXPECT_EQ(Form().m_bCheque, 1);
        EXPECT_EQ(Form().m_bCheckComplete, typed.m_bCheckComplete ? 1 : 0);
        CDesignLabel* title = nullptr;
        CDesignPassword* added = nullptr;
        int passwords = 0;
        for (int i = 0; i < Form().GetCount(); ++i) {
            CDesignObject* part = Form().GetObjectAt(i);
            // The title is recognised by its text, the password field by its type. The last match
            // wins, so added is the password field nearest the end of the list.
            if (auto* label = dynamic_cast<CDesignLabel*>(part); label && label->m_strText == name)
                title = label;
            if (auto* password = dynamic_cast<CDesignPassword*>(part)) {
                ++passwords;
                added = password;
            }
        }
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->m_rcTemplate, row.title);
        EXPECT_EQ(title->m_lf.lfHeight, 72);
        EXPECT_EQ(title->m_lf.lfWeight, 900);
        // The title is the last part but for the password field.
        EXPECT_EQ(Form().GetObjectIndex(title), Form().GetCount() - (row.passwordRect ? 2 : 1));
        if (row.passwordRect) {
            ASSERT_EQ(passwords, 1);
            EXPECT_EQ(added->m_rcTemplate, *row.passwordRect);
            EXPECT_EQ(added->m_lf.lfHeight, 44);
            EXPECT_EQ(Form().GetObjectAt(Form().GetCount() - 1), added);
        } else {
            // The new form brings its own password box; none is added.
            EXPECT_EQ(passwords, 1);
            EXPECT_NE(Form().GetObjectAt(Form().GetCount() - 1)->m_rcTemplate, CRect(1247, 380, 1555, 517));
        }
        auto* amountBox = dynamic_cast<CDesignCurrency*>(Form().FindObject(QStringLiteral("金额明细")));
        ASSERT_NE(amountBox, nullptr);
        // The chosen currency is kept as its list index in m_nSpare3 of this box, so that field is
        // in use despite its name.
        EXPECT_EQ(amountBox->m_nSpare3, typed.m_nCurrency);
        EXPECT_EQ(GetChequeView()->GetViewMode(), kModeDesign);
        EXPECT_TRUE(g_bTemplateListChanged);
        // A cheque from a layout has no record tables until its first record.
        EXPECT_EQ(RegisteredTemplates(name), 0);
    }
}

TEST_F(NewTemplateCommandsTest, ChequeGoesToTheFolderOfTheSelectedTemplate)
{
    // The sample lies in 北京, so selecting a template must have the same effect as selecting its
    // folder.
    Select(m_sample);
    NewChequeChoice typed;
    typed.m_strName = QStringLiteral("北京支票");
    typed.m_bStub = true;
    RunNewCheque(typed);
    const QString path = m_set + QStringLiteral("/支票/北京/北京支票.che");
    EXPECT_TRUE(QFileInfo::exists(path));
    QTreeWidgetItem* item = Tree().FindItemByPath(path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent(), Tree().FindItemByPath(m_set + QStringLiteral("/支票/北京")));
    // Sorted among its siblings: 北京支票 (bei) before 样张 (yang).
    EXPECT_EQ(item->parent()->indexOfChild(item), 0);
}

TEST_F(NewTemplateCommandsTest, RefusalsLeaveNothingBehind)
{
    MessageLog messages;
    // A name already in the chosen subfolder (the windows' checks are passed by).
    NewChequeChoice choice;
    choice.m_strName = QStringLiteral("样张");
    choice.m_bStub = true;
    Select(m_sample);
    const QByteArray before = Bytes(m_sample);
    EXPECT_FALSE(CNewTemplateCommands::CreateCheque(choice));
    EXPECT_EQ(messages.Texts(), QStringList{kMsgExistingName});
    EXPECT_EQ(Bytes(m_sample), before);
    // The log keeps adding up, so the next check expects the message twice. The size is valid
    // here, which leaves the name as the only reason for a refusal.
    EXPECT_FALSE(CNewTemplateCommands::CreateBill(QStringLiteral("样张"), 10, 5, QString()));
    EXPECT_EQ(messages.Texts(), QStringList({kMsgExistingName, kMsgExistingName}));
    EXPECT_EQ(Bytes(m_sample), before);

    // A blank bill needs both measures.
    messages.Clear();
    // kNoModel and an empty model name both mean a blank bill, so the size is checked for either
    // of them.
    EXPECT_FALSE(CNewTemplateCommands::CreateBill(QStringLiteral("零宽"), 0.0, 9.3, kNoModel));
    // 0.001 cm is 0.1 of a template unit and comes to no whole unit, so it is refused like a typed
    // zero.
    EXPECT_FALSE(CNewTemplateCommands::CreateBill(QStringLiteral("零高"), 21.0, 0.001, QString()));
    EXPECT_EQ(messages.Texts(), QStringList({kMsgZeroSize, kMsgZeroSize}));
    EXPECT_EQ(messages.Messages().at(0).caption, QStringLiteral("新建票据"));
    EXPECT_FALSE(QFileInfo::exists(m_set + QStringLiteral("/支票/北京/零宽.che")));

    // A file that cannot be written (its name is too long for the file
    // system) is told, and no tree item or record table stays.
    messages.Clear();
    // File systems commonly allow 255 bytes for a name. Each of these characters takes three bytes
    // in UTF-8, so the limit is passed although there are only 100 characters.
    const QString longName = QString(100, QChar(0x7968));   // 300 bytes of "票"
    const int items = Tree().TemplateTexts().size();
    choice.m_strName = longName;
    EXPECT_FALSE(CNewTemplateCommands::CreateCheque(choice));
    EXPECT_FALSE(CNewTemplateCommands::CreateBill(longName, 21.0, 9.3, QString()));
    // A zero size does not matter when a model is named, so the message here must be the one for
    // the failed file and not kMsgZeroSize.
    EXPECT_FALSE(CNewTemplateCommands::CreateBill(longName, 0.0, 0.0, QStringLiteral("样张")));
    ASSERT_EQ(messages.Texts().size(), 3);
    EXPECT_TRUE(messages.Texts().at(0).startsWith(QStringLiteral("新建票据失败")));
    EXPECT_TRUE(messages.Texts().at(2).startsWith(QStringLiteral("新建票据失败")));
    EXPECT_EQ(Tree().TemplateTexts().size(), items);
    EXPECT_EQ(RegisteredTemplates(longName), 0);
    // Also covers the refusals further up, as nothing has reset the flag since SetUp.
    EXPECT_FALSE(g_bTemplateListChanged);
}

TEST_F(NewTemplateCommandsTest, MissingRightOrLayoutIsToldAndNothingIsMade)
{
    MessageLog messages;
    // Cancels any dialog that does open, so a missing rights check shows as an entry in the list
    // and does not block the run.
    ModalLog dialogs([](QDialog&) { return IDCANCEL; });
    // All rights but one, so the refusal can only come from the design right.
    AppState().m_nRights = std::int16_t(kAllRights & ~RIGHT_TEMPLATE_DESIGN);
    CNewTemplateCommands::OnNewCheque();
    CNewTemplateCommands::OnNewBill();
    EXPECT_EQ(messages.Texts(), QStringList({kMsgNoDesignRight, kMsgNoDesignRight}));
    EXPECT_TRUE(dialogs.Dialogs().isEmpty());

    messages.Clear();
    AppState().m_nRights = std::int16_t(kAllRights);
    ASSERT_TRUE(QFile::remove(GetAppFolder() + QStringLiteral("/chequeNoStub.def")));
    NewChequeChoice choice;
    // Stub and new style stay at their defaults, both off, which is what makes the command look
    // for the layout just removed.
    choice.m_strName = QStringLiteral("无存根");
    EXPECT_FALSE(CNewTemplateCommands::CreateCheque(choice));
    EXPECT_EQ(messages.Texts(), QStringList{kMsgLayoutMissing});
    EXPECT_FALSE(QFileInfo::exists(m_set + QStringLiteral("/支票/无存根.che")));
}

TEST_F(NewTemplateCommandsTest, BlankBillOfTheTypedSizeGetsItsRecordTables)
{
    // A folder selected: the bill goes into it.
    Select(m_set + QStringLiteral("/支票/北京"));
    ASSERT_TRUE(CNewTemplateCommands::CreateBill(QStringLiteral("空白票"), 21.0, 9.3, kNoModel));
    const QString path = m_set + QStringLiteral("/支票/北京/空白票.che");
    // Read back into a separate document, so the values come from the file and not from the
    // template open in the frame.
    CFormDoc stored;
    ASSERT_TRUE(stored.LoadFromFile(path));
    // Sizes are typed in centimetres and stored in 0.1 mm: 21.0 * 100 = 2100 and 9.3 * 100 = 930.
    EXPECT_EQ(stored.m_nPageWidth, 2100);
    EXPECT_EQ(stored.m_nPageHeight, 930);
    EXPECT_EQ(stored.m_dZoom, 1.0);
    EXPECT_EQ(stored.GetCount(), 0);
    // A blank bill is registered at once, unlike a cheque from a layout, which has no entry at
    // this point.
    EXPECT_EQ(RegisteredTemplates(QStringLiteral("空白票")), 1);
    EXPECT_EQ(m_doc.GetPathName(), path);
    EXPECT_NE(Tree().FindItemByPath(path), nullptr);
    EXPECT_EQ(Form().m_bCheque, 0);
    EXPECT_EQ(GetChequeView()->GetViewMode(), kModeDesign);
    EXPECT_TRUE(g_bTemplateListChanged);
}

TEST_F(NewTemplateCommandsTest, BillGoesToABranchTheTreeHas)
{
    // Nothing selected: the tree's top folder (the tree has no 票据 branch).
    Tree().SelectItem(nullptr);
    ASSERT_TRUE(CNewTemplateCommands::CreateBill(QStringLiteral("顶层票"), 10.0, 5.0, QString()));
    const QString top = m_set + QStringLiteral("/支票/顶层票.che");
    EXPECT_TRUE(QFileInfo::exists(top));
    QTreeWidgetItem* item = Tree().FindItemByPath(top);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent(), Tree().FindTopItem(QStringLiteral("支票")));
    // The command must not create this folder on its own: the file belongs under a branch the tree
    // has, where its item can be found.
    EXPECT_FALSE(QDir(m_set + QStringLiteral("/票据")).exists());
    // A template selected: its folder.
    Select(m_sample);
    ASSERT_TRUE(CNewTemplateCommands::CreateBill(QStringLiteral("同目录"), 10.0, 5.0, QString()));
    EXPECT_TRUE(QFileInfo::exists(m_set + QStringLiteral("/支票/北京/同目录.che")));
}

TEST_F(NewTemplateCommandsTest, CopyOfAModelIsByteForByteAndOpensAsNoCheque)
{
    // The model is given by its bare name, without folder or extension, and is found although it
    // lies in the 北京 subfolder. The copy itself goes to the top folder, as nothing is selected.
    ASSERT_TRUE(CNewTemplateCommands::CreateBill(QStringLiteral("副本"), 0.0, 0.0, QStringLiteral("样张")));
    const QString path = m_set + QStringLiteral("/支票/副本.che");
    EXPECT_EQ(Bytes(path), Bytes(m_sample));
    CFormDoc model;
    ASSERT_TRUE(model.LoadFromFile(m_sample));
    // Without this the check for 0 further down would say nothing: the copy could be no cheque
    // merely because its model was none.
    ASSERT_EQ(model.m_bCheque, 1);
    EXPECT_EQ(m_doc.GetPathName(), path);
    // The file was just found equal to the model, in which this flag is 1, so it is cleared only
    // in the open template and not on disk.
    EXPECT_EQ(Form().m_bCheque, 0);
    EXPECT_EQ(Form().m_nAmountReminder, 0);
    EXPECT_EQ(Form().m_nBillType, 0);
    EXPECT_EQ(Form().m_nDeviceBusinessType, 0);
    // Copying a model registers no record tables, in contrast to the blank bill.
    EXPECT_EQ(RegisteredTemplates(QStringLiteral("副本")), 0);
}

TEST_F(NewTemplateCommandsTest, TheOpenTemplateIsSavedBeforeEitherCommandMakesItsFile)
{
    // One row for each way a template file comes into being. The order counts, because the check
    // after the loop relies on the copy being the third row.
    const struct {
        const char* what;
        std::function<bool()> run;
    } rows[] = {
        {"new cheque", [] {
             NewChequeChoice choice;
             choice.m_strName = QStringLiteral("之后支票");
             choice.m_bStub = true;
             return CNewTemplateCommands::CreateCheque(choice);
         }},
        {"blank bill", [] { return CNewTemplateCommands::CreateBill(QStringLiteral("之后空白"), 10, 5, QString()); }},
        {"copy", [] { return CNewTemplateCommands::CreateBill(QStringLiteral("之后副本"), 0, 0, QStringLiteral("样张")); }},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        {
            // A new cheque stands changed in design mode: leaving it asks,
            // and the answer keeps its file.
            MessageLog saveNew(IDYES);
            ASSERT_TRUE(frame->OpenBill(m_sample));
        }
        // The marks run 改动0, 改动1, 改动2, and each stays in the sample, so the copy made in the last
        // row must hold 改动2.
        const QString mark = QStringLiteral("改动%1").arg(n++);
        auto label = std::make_unique<CDesignLabel>(CRect(10, 10, 60, 30));
        label->m_strName = mark;
        Form().InsertObject(std::move(label));
        // Marks the document as changed, which is the state the command has to find and save by
        // itself.
        m_doc.SetModifiedFlag();
        ASSERT_TRUE(row.run());
        CFormDoc stored;
        // Loaded from disk, since the open document is by now the new template.
        ASSERT_TRUE(stored.LoadFromFile(m_sample));
        EXPECT_NE(stored.FindObject(mark), nullptr);
    }
    // The copy holds what was saved first.
    CFormDoc copy;
    ASSERT_TRUE(copy.LoadFromFile(m_set + QStringLiteral("/支票/之后副本.che")));
    EXPECT_NE(copy.FindObject(QStringLiteral("改动2")), nullptr);
}

TEST_F(NewTemplateCommandsTest, CommandsAreAlwaysEnabledAndTheTreeReachesTheChequeCommand)
{
    for (int id : {Cmd::ID_NEW_CHEQUE, Cmd::ID_NEW_BILL})
        EXPECT_TRUE(frame->Router().Query(id).enabled) << id;
    ModalLog dialogs([](QDialog&) { return IDCANCEL; });
    // The tree has its own command number for a new cheque and must end up at the same dialog as
    // the main command.
    EXPECT_TRUE(Tree().OnCommand(CTemplateTree::ID_NEW_CHEQUE));
    EXPECT_TRUE(frame->Router().Route(Cmd::ID_NEW_BILL));
    // The class names mislead: CNewChequeDlg belongs to the cheque command, while CNewCheque is
    // the sheet of the bill command.
    EXPECT_EQ(dialogs.Dialogs(), QStringList({QStringLiteral("CNewChequeDlg"), QStringLiteral("CNewCheque")}));
}

TEST_F(NewTemplateCommandsTest, SheetHandsBackNameSizeAndModel)
{
    // An unopened model page hands back an empty name, an opened one the text of the chosen row,
    // be it the entry for no model. CreateBill takes the first two alike, as a blank bill.
    const struct {
        const char* what;
        bool openModelPage;
        int modelRow;
        const char* expectedModel;
    } rows[] = {
        {"model page never opened", false, 0, ""},
        {"no model chosen", true, 0, "(无模板)"},
        {"a model chosen", true, 1, "样张"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CNewCheque sheet(QStringLiteral("新建"));
        EXPECT_EQ(sheet.NewPage().NameEdit()->text(), QStringLiteral("票据0"));
        EXPECT_EQ(sheet.NewPage().WidthEdit()->text(), QStringLiteral("15.00 厘米"));
        EXPECT_EQ(sheet.NewPage().HeightEdit()->text(), QStringLiteral("8.00 厘米"));
        EXPECT_TRUE(sheet.ApplyButton()->isHidden());
        EXPECT_EQ(sheet.ModalPage().List()->item(0)->text(), kNoModel);
        // One measure is typed with its unit and one without; both must be read as centimetres.
        sheet.NewPage().WidthEdit()->setText(QStringLiteral("21 厘米"));
        sheet.NewPage().HeightEdit()->setText(QStringLiteral("9.3"));
        if (row.openModelPage) {
            sheet.SetActivePage(1);
            sheet.ModalPage().List()->setCurrentRow(row.modelRow);
        }
        ASSERT_TRUE(sheet.ApplyPages());
        EXPECT_EQ(sheet.NewPage().m_model.m_dWidth, 21.0);
        // An exact comparison is right here: the typed number must come back as the double nearest
        // to 9.3, without a detour through rounded units.
        EXPECT_EQ(sheet.NewPage().m_model.m_dHeight, 9.3);
        EXPECT_EQ(sheet.ModalPage().m_strModel, QString::fromUtf8(row.expectedModel));
    }
    // A refused name keeps the sheet open on the first page.
    MessageLog messages;
    CNewCheque sheet(QStringLiteral("新建"));
    sheet.NewPage().NameEdit()->setText(QStringLiteral("样张"));
    // The sheet is moved off the first page beforehand; otherwise index 0 afterwards would not
    // show that the refusal switches back.
    sheet.SetActivePage(1);
    EXPECT_FALSE(sheet.ApplyPages());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages().at(0).text, kMsgExistingName);
    EXPECT_EQ(messages.Messages().at(0).caption, QStringLiteral("新建票据"));
    EXPECT_EQ(messages.Messages().at(0).flags, unsigned(MB_ICONERROR));
}

TEST_F(NewTemplateCommandsTest, DialogChecksTheTrimmedNameAndHandsBackItsSwitches)
{
    MessageLog messages;
    NewChequeChoice choice;
    choice.m_nCurrency = 0;
    choice.m_bStub = true;
    // The dialog works on the choice passed in: its values fill the controls, and an accepted OnOK
    // writes the new ones back into the same object.
    CNewChequeDlg dialog(choice);
    EXPECT_EQ(dialog.CurrencyCombo()->currentText(), QStringLiteral("人民币￥"));
    EXPECT_TRUE(dialog.StubCheck()->GetCheck());
    // Blanks only, so the name is empty once trimmed and must be refused as such.
    dialog.NameEdit()->setText(QStringLiteral("   "));
    dialog.OnOK();
    EXPECT_EQ(messages.Texts(), QStringList{kMsgEmptyName});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // New style locks the password; off again, it stays unchecked but usable.
    dialog.PasswordCheck()->SetCheck(1);
    dialog.NewStyleCheck()->SetCheck(1);
    dialog.OnNewStyle();
    EXPECT_FALSE(dialog.PasswordCheck()->GetCheck());
    EXPECT_FALSE(dialog.PasswordCheck()->isEnabled());
    dialog.NewStyleCheck()->SetCheck(0);
    dialog.OnNewStyle();
    EXPECT_FALSE(dialog.PasswordCheck()->GetCheck());
    EXPECT_TRUE(dialog.PasswordCheck()->isEnabled());
    dialog.NameEdit()->setText(QStringLiteral("新的支票"));
    dialog.CurrencyCombo()->setCurrentIndex(2);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(choice.m_strName, QStringLiteral("新的支票"));
    EXPECT_EQ(choice.m_nCurrency, 2);
    // The switch was on for a while; what counts is its state at OK.
    EXPECT_FALSE(choice.m_bNewStyle);
}

} // namespace

namespace {

// The new cheque is filled like the sample: the amount typed into 金额 shows
// in capitals, in the amount box and on the stub.
TEST_F(NewTemplateCommandsTest, TypingTheAmountOfANewChequeFillsCapitalsAmountBoxAndStub)
{
    NewChequeChoice choice;
    choice.m_strName = QStringLiteral("填写支票");
    choice.m_bStub = true;
    choice.m_bNewStyle = true;
    ASSERT_TRUE(CNewTemplateCommands::CreateCheque(choice));
    const QString path = m_doc.GetPathName();
    // Creating the cheque leaves the title and the chosen currency only in the open template. They
    // have to be saved before the file is opened again, or the filling would work on the bare
    // layout.
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    // Set before OpenBill, which shows the template in the mode found here; the view's mode is
    // checked below.
    AppState().m_nViewMode = kModeFill;
    ASSERT_TRUE(frame->OpenBill(path));
    frame->resize(1400, 900);
    frame->show();
    frame->activateWindow();
    // The clicks and keys below need the keyboard focus, which a widget only gets in an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetViewMode(), kModeFill);

    CDesignObject* amount = Form().FindObject(QStringLiteral("金额"));
    ASSERT_NE(amount, nullptr);
    QWidget* window = amount->ChildWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // The part's window may be the line edit itself or a widget that contains one, so both are
    // tried.
    QLineEdit* edit = qobject_cast<QLineEdit*>(window);
    if (!edit)
        edit = window->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("1200"));
    // Return finishes the entry; the dependent fields are read only after it.
    QTest::keyClick(edit, Qt::Key_Return);
    // The capitals are the formal Chinese spelling of the amount: one thousand two hundred yuan,
    // with the closing 整 for no smaller units.
    EXPECT_EQ(Form().FindObject(QStringLiteral("大写金额"))->GetText(), QStringLiteral("壹仟贰佰元整"));
    EXPECT_EQ(Form().FindObject(QStringLiteral("金额明细"))->GetText(), QStringLiteral("1200.00"));
    EXPECT_EQ(Form().FindObject(QStringLiteral("存根金额"))->GetText(), QStringLiteral("￥1200.00"));
}

// Every starting layout holds the fields the program looks for on a cheque;
// the layouts without a stub are the same body 56 mm further left.
TEST_F(NewTemplateCommandsTest, StartingLayoutsHoldTheChequeFields)
{
    const QStringList fields{QStringLiteral("日期"),   QStringLiteral("收款人全称"),     QStringLiteral("金额"),
                             QStringLiteral("用途"),   QStringLiteral("支票号码"),       QStringLiteral("付款人开户银行"),
                             QStringLiteral("付款人账号"), QStringLiteral("大写金额")};
    const struct {
        const char* file;
        bool stub, ownPassword;
    } rows[] = {
        {"cheque.def", true, false},
        {"chequeNoStub.def", false, false},
        {"Newcheque.def", true, true},
        {"NewchequeNoStub.def", false, true},
    };
    // The files are loaded directly, without the command, so what is checked is the layout itself
    // before a title, a password field or a currency is added.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        CFormDoc layout;
        QString error;
        ASSERT_TRUE(layout.LoadFromFile(GetAppFolder() + '/' + QString::fromLatin1(row.file), &error))
            << error.toStdString();
        EXPECT_EQ(layout.m_bCheque, 1);
        for (const QString& field : fields)
            EXPECT_NE(layout.FindObject(field), nullptr) << field.toStdString();
        // dynamic_cast passes null through, so this fails both for a missing field and for one of
        // another type.
        EXPECT_NE(dynamic_cast<CDesignCurrency*>(layout.FindObject(QStringLiteral("金额明细"))), nullptr);
        EXPECT_EQ(layout.FindObject(QStringLiteral("存根金额")) != nullptr, row.stub);
        // Only the new-style layouts bring their own password field, which is why the command adds
        // none there.
        EXPECT_EQ(dynamic_cast<CDesignPassword*>(layout.FindObject(QStringLiteral("支票密码"))) != nullptr,
                  row.ownPassword);
        // The date's place: 34 mm into the body, the body 56 mm in with a stub.
        EXPECT_EQ(layout.FindObject(QStringLiteral("日期"))->m_rcTemplate.left, 340 + (row.stub ? kStubWidth : 0));
        // Nothing lies where the command puts the title.
        NewChequeChoice choice;
        // The stub moves the title too, so the choice has to match the layout before TitleRect is
        // asked.
        choice.m_bStub = row.stub;
        const CRect title = choice.TitleRect();
        for (int i = 0; i < layout.GetCount(); ++i) {
            const CRect r = layout.GetObjectAt(i)->m_rcTemplate;
            // A part that is no label and whose name ends in 边框 is a border drawn round other
            // parts; it may enclose the title and is left out of the check.
            const bool frame = dynamic_cast<CDesignLabel*>(layout.GetObjectAt(i)) == nullptr &&
                               layout.GetObjectAt(i)->m_strName.endsWith(QStringLiteral("边框"));
            // Strict comparisons, so parts that merely touch do not count: one ending at 20 does
            // not overlap a title that starts at 20.
            const bool overlaps = r.left < title.right && title.left < r.right && r.top < title.bottom &&
                                  title.top < r.bottom;
            EXPECT_TRUE(frame || !overlaps) << layout.GetObjectAt(i)->m_strName.toStdString();
        }
    }
}

} // namespace
