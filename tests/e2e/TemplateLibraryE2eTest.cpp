// The template library on the real main window: the administrator makes a
// new transfer cheque from the installed layout, gives it a size and a
// background picture, saves it, records a bill on it, finds it in the
// template tree, renames it there and opens it again. The account set's
// record tables follow the template at each step.

#include "MainWindowFixture.h"
#include "Typing.h"

#include "app/CChequeApp.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtRadioButton.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "designer/CBackgroundDlg.h"
#include "designer/CBillSizeDlg.h"
#include "designer/CNewChequeDlg.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CModeTabCtrl.h"
#include "view/CTemplateTree.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kNewName = QStringLiteral("测试转账支票");
const QString kRenamed = QStringLiteral("工行转账支票");

class TemplateLibraryE2eTest : public MainWindowFixture {
protected:
    // The copy for template design ("-ViewMode(1)"), whose menus carry the
    // template commands; the administrator logs in.
    void StartDesignCopy()
    {
        {
            ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, kPassword); });
            ASSERT_TRUE(theApp.InitInstance({QStringLiteral("-ViewMode(1)")}));
            ASSERT_EQ(login.Dialogs(), QStringList{QStringLiteral("CLoginDlg")});
        }
        frame = theApp.MainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        frame->setGeometry(frame->screen()->availableGeometry());
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        tree = frame->TemplateTree();
        ASSERT_NE(tree, nullptr);
    }

    QRect ItemRect(QTreeWidgetItem* item) const { return tree->visualItemRect(item); }

    void ClickItem(QTreeWidgetItem* item)
    {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, ItemRect(item).center());
    }

    void DoubleClickItem(QTreeWidgetItem* item)
    {
        // The first click of a double click is a click of its own.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, ItemRect(item).center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, ItemRect(item).center());
    }

    // The record-table registry rows of a template name.
    static int RegistryRows(const QString& name)
    {
        if (!theDatabase.Open())
            return -1;
        QSqlQuery query(theDatabase.GetConnection());
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM ChequeTblNames WHERE OuterName = ?"));
        query.addBindValue(name);
        if (!query.exec() || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    CMainFrame* frame = nullptr;
    CTemplateTree* tree = nullptr;
};

} // namespace

TEST_F(TemplateLibraryE2eTest, ANewChequeIsSizedGivenABackgroundSavedRenamedAndOpenedAgain)
{
    StartDesignCopy();
    const QString folder = GetAccountSetPath() + QStringLiteral("/支票/");
    const QString newPath = folder + kNewName + QStringLiteral(".che");
    const QString renamedPath = folder + kRenamed + QStringLiteral(".che");
    const QString samplePath = theApp.Document()->GetPathName();
    ASSERT_FALSE(samplePath.isEmpty());

    // The new cheque goes to the folder selected in the tree: its top folder.
    QTreeWidgetItem* root = tree->FindTopItem(QStringLiteral("支票"));
    ASSERT_NE(root, nullptr);
    ClickItem(root);
    ASSERT_EQ(GetChequeView()->GetViewMode(), kModeDesign);
    {
        ModalLog dialog([&](QDialog& d) {
            auto& newCheque = dynamic_cast<CNewChequeDlg&>(d);
            EXPECT_EQ(newCheque.StubCheck()->GetCheck(), 1) << "the stub is on at first";
            EXPECT_EQ(newCheque.NewStyleCheck()->GetCheck(), 0);
            TypeInto(newCheque.NameEdit(), kNewName);
            for (QPushButton* button : d.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("确定"))
                    button->click();
            return d.result();
        });
        ChooseMenuEntry(Cmd::ID_NEW_CHEQUE);
        ASSERT_EQ(dialog.Dialogs(), QStringList{QStringLiteral("CNewChequeDlg")});
    }
    ASSERT_TRUE(QFile::exists(newPath));
    EXPECT_EQ(theApp.Document()->GetPathName(), newPath);
    CChequeView* view = GetChequeView();
    EXPECT_EQ(view->GetViewMode(), kModeDesign);
    CFormDoc* form = &theApp.Document()->GetFormDoc();
    ASSERT_NE(form->FindObject(QStringLiteral("金额明细")), nullptr) << "made from the installed layout";
    ASSERT_NE(form->FindObject(QStringLiteral("收款人全称")), nullptr);
    EXPECT_EQ(form->m_bCheque, 1);
    QTreeWidgetItem* item = tree->FindItemByPath(newPath);
    ASSERT_NE(item, nullptr) << "the tree shows the new cheque";
    EXPECT_EQ(item->text(0), kNewName);
    EXPECT_EQ(RegistryRows(kNewName), 0) << "a template gets its record tables with its first record";

    // Its size: 20 × 9 cm.
    {
        ModalLog dialog([&](QDialog& d) {
            auto& size = dynamic_cast<CBillSizeDlg&>(d);
            TypeInto(size.m_editWidth, QStringLiteral("20"));
            TypeInto(size.m_editHeight, QStringLiteral("9"));
            size.m_btnOK->click();
            return d.result();
        });
        ChooseMenuEntry(Cmd::ID_PAGE_SIZE);
        ASSERT_EQ(dialog.Dialogs(), QStringList{QStringLiteral("CBillSizeDlg")});
    }
    EXPECT_EQ(form->m_nPageWidth, 2000);
    EXPECT_EQ(form->m_nPageHeight, 900);
    EXPECT_TRUE(theApp.Document()->IsModified()) << "a page command leaves the bill to be saved";

    // Its background: a picture file.
    const QString picture = program.Root() + QStringLiteral("/背景.png");
    {
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(QColor(250, 230, 200));
        ASSERT_TRUE(image.save(picture));
    }
    {
        ModalLog dialog([&](QDialog& d) {
            auto& background = dynamic_cast<CBackgroundDlg&>(d);
            // "背景图" chosen as its click does, then the file typed in.
            background.m_back.picture->SetCheck(1);
            background.m_back.picture->UncheckOthersInGroup();
            background.m_back.Enable();
            EXPECT_TRUE(background.m_back.path->isEnabled());
            TypeInto(background.m_back.path, picture);
            background.m_btnOK->click();
            return d.result();
        });
        ChooseMenuEntry(Cmd::ID_BACKGROUND);
        ASSERT_EQ(dialog.Dialogs(), QStringList{QStringLiteral("CBackgroundDlg")});
    }
    ASSERT_TRUE(form->GetBackground().has_value());

    // Saved from the menu, and read back from the file.
    ChooseMenuEntry(Cmd::ID_FILE_SAVE);
    EXPECT_FALSE(theApp.Document()->IsModified());
    {
        CFormDoc saved;
        QString error;
        ASSERT_TRUE(saved.LoadFromFile(newPath, &error)) << error.toStdString();
        EXPECT_EQ(saved.m_nPageWidth, 2000);
        EXPECT_EQ(saved.m_nPageHeight, 900);
        EXPECT_TRUE(saved.GetBackground().has_value());
        EXPECT_NE(saved.FindObject(QStringLiteral("金额明细")), nullptr);
    }

    // A bill recorded on it in fill mode gives it its record tables.
    ClickModeTab(kModeFill);
    GetChequeView()->setFocus();
    QTest::keyClick(GetChequeView(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(RegistryRows(kNewName), 1);
    const QString table = GetRecordTableName(newPath);
    ASSERT_FALSE(table.isEmpty());

    // Another bill is opened from the tree, then the new one is renamed there.
    QTreeWidgetItem* sample = tree->FindItemByPath(samplePath);
    ASSERT_NE(sample, nullptr);
    DoubleClickItem(sample);
    ASSERT_TRUE(QTest::qWaitFor([&] { return theApp.Document()->GetPathName() == samplePath; }));
    item = tree->FindItemByPath(newPath);
    ASSERT_NE(item, nullptr);
    ClickItem(item);
    ASSERT_EQ(tree->SelectedItem(), item);
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->IsLabelEditorOpen(); }));
    QLineEdit* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, kRenamed);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->IsRenaming() && !tree->IsLabelEditorOpen(); }));

    EXPECT_FALSE(QFile::exists(newPath));
    ASSERT_TRUE(QFile::exists(renamedPath));
    item = tree->FindItemByPath(renamedPath);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), kRenamed);
    EXPECT_EQ(RegistryRows(kNewName), 0);
    EXPECT_EQ(RegistryRows(kRenamed), 1) << "the record tables follow the name";
    EXPECT_EQ(GetRecordTableName(renamedPath), table) << "and keep their rows";

    // Opened again from the tree: the size and the background it was saved with.
    DoubleClickItem(item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return theApp.Document()->GetPathName() == renamedPath; }));
    form = &theApp.Document()->GetFormDoc();
    EXPECT_EQ(form->m_nPageWidth, 2000);
    EXPECT_EQ(form->m_nPageHeight, 900);
    EXPECT_TRUE(form->GetBackground().has_value());
    QTest::qWait(50);
    EXPECT_TRUE(frame->grab().toImage().save(ScreenshotPath(QStringLiteral("template-library"))));
}
