// The customer-data choosers and small editors: the binding chooser, the
// new-list and column-name dialogs, and the file chooser.

#include "PresetFixtures.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "presetdata/CAddFieldDlg.h"
#include "presetdata/CAddInfoDlg.h"
#include "presetdata/CCustomerDataDlg.h"
#include "records/CSelectFileDlg.h"
#include "designer/CDataSourcePage.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The lists are chosen to trip loose matching: 客户 is a prefix of 客户资料表, Clients tests letter case,
// and the third heading of 客户 is empty.
class Choosers : public CustomerDataTest {
protected:
    void SetUp() override
    {
        CustomerDataTest::SetUp();
        WriteDocument(ListPath("客户"), {"编号", "名称", ""}, {{"1", "甲", "x"}, {"2", "乙", "y"}});
        WriteDocument(ListPath("Clients"), {"Name"}, {{"A"}});
        WriteDocument(ListPath("客户资料表"), {"名称"}, {});
    }
};

QStringList Entries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

TEST_F(Choosers, TheBindingChooserOpensOnTheBoundListAndColumnMatchedWhole)
{
    struct Case {
        const char* what;
        QString binding;
        QString document;  // selected, empty for none
        QString column;
    };
    // A binding is the list name, then "|" and the column name; the column part may be absent.
    // Letter case is ignored, and the combos show the spelling of the list itself, so
    // "clients|NAME" selects Clients and Name. When the list is not found, no column is selected
    // either.
    const Case cases[] = {
        {"list and column", "客户|名称", "客户", "名称"},
        {"list only", "客户", "客户", ""},
        {"other letter case", "clients|NAME", "Clients", "Name"},
        {"a prefix of a list names none", "客|名称", "", ""},
        {"a list no longer there", "旧表|名称", "", ""},
        {"a prefix of a column names none", "客户|名", "客户", ""},
    };
    for (const Case& c : cases) {
        CCustomerDataDlg dialog;
        dialog.m_strBinding = c.binding;
        // The binding must be set before this call, which makes the selection from it. The dialog
        // is driven directly here and never runs a modal loop.
        dialog.OnInitDialog();
        EXPECT_EQ(Entries(*dialog.DocumentCombo()), (QStringList{"Clients", "客户", "客户资料表"})) << c.what;
        EXPECT_EQ(dialog.DocumentCombo()->currentText(), c.document) << c.what;
        EXPECT_EQ(dialog.ColumnCombo()->currentText(), c.column) << c.what;
    }

    // The chosen column is marked whole in the preview; an untitled column
    // is offered by its letter.
    CCustomerDataDlg dialog;
    dialog.m_strBinding = "客户|名称";
    dialog.OnInitDialog();
    // The empty heading is that of the third data column, so it is offered as C.
    EXPECT_EQ(Entries(*dialog.ColumnCombo()), (QStringList{"编号", "名称", "C"}));
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    dialog.Preview()->GetSelectedRange(&c1, &r1, &c2, &r2);
    // The range reads as column 2, rows 0 to 2: the heading and both records. Data columns start
    // at 1 in the grid but at 0 in the combo, so 名称 is grid column 2 and combo index 1.
    EXPECT_EQ((QList<int>{c1, r1, c2, r2}), (QList<int>{2, 0, 2, 2}));

    // A heading click chooses its column; 确定 gives the new binding.
    dialog.OnPreviewHeading(1);
    // Heading 1 is the first data column, so it must select combo index 0, 编号.
    EXPECT_EQ(dialog.ColumnCombo()->currentText(), "编号");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Binding(), "客户|编号");
}

TEST_F(Choosers, TheDataSourcePageOfADropdownChoosesItsBindingWithTheChooser)
{
    // The chooser is registered before the page is created, and the enabled button below depends
    // on there being one.
    RegisterCustomerDataChooser();
    CDataSourcePage page(QStringLiteral("客户|名称"), true);
    ASSERT_TRUE(page.ChooseButton()->isEnabled());
    QString opened;
    {
        // The handler plays the user: it receives the dialog that would have been shown, works its
        // controls, and its return value stands for the result of the modal run.
        ModalLog dialogs([&](QDialog& d) {
            auto* chooser = qobject_cast<CCustomerDataDlg*>(&d);
            EXPECT_NE(chooser, nullptr);
            // EXPECT_NE does not leave the lambda, and ASSERT_NE cannot be used where a value is
            // returned, so the null case needs its own exit.
            if (!chooser)
                return int(IDCANCEL);
            // Inside the handler the chooser has not been initialised yet, so this has to come
            // before its combos are read.
            chooser->OnInitDialog();
            opened = chooser->DocumentCombo()->currentText() + '|' + chooser->ColumnCombo()->currentText();
            chooser->ColumnCombo()->setCurrentIndex(0);
            chooser->OnOK();
            return int(IDOK);
        });
        page.ChooseButton()->click();
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"CCustomerDataDlg"});
    }
    // The default chooser is static and would outlast this test, so it is cleared for the tests
    // that follow.
    CDataSourcePage::SetDefaultChooser({});
    EXPECT_EQ(opened, "客户|名称");
    EXPECT_EQ(page.Link(), "客户|编号");
}

TEST_F(Choosers, ANewListNameIsTrimmedAndRefusedWhenReservedTakenOrUnsafeForAFile)
{
    struct Case {
        const char* what;
        QString typed;
        bool okEnabled;
        QString message;   // empty: accepted
        QString name;
    };
    // Names are refused at two points. A full stop or a blank name keeps the OK button disabled; a
    // reserved, taken or file-unsafe name can be confirmed but then gets a message. Rows with
    // okEnabled false have an empty message because they never reach OnOK.
    const Case cases[] = {
        {"blanks around", "  供应商  ", true, "", "供应商"},
        {"a full stop", "a.b", false, "", ""},
        {"only blanks", "   ", false, "", ""},
        {"reserved", "收款人", true, "软件内部使用，请输入别的名称", ""},
        {"taken", "客户", true, "已有该资料，请重新输入！", ""},
        {"taken in other letter case", "CLIENTS", true, "已有该资料，请重新输入！", ""},
        {"a folder in it", "a/b", true, "资料名称只能由文字、数字、空格和 _ - ( ) （ ） 组成，请重新输入！", ""},
        {"an ini section in it", "[x]", true, "资料名称只能由文字、数字、空格和 _ - ( ) （ ） 组成，请重新输入！", ""},
    };
    for (const Case& c : cases) {
        CAddInfoDlg dialog;
        EXPECT_FALSE(dialog.OkButton()->isEnabled()) << c.what;
        dialog.NameEdit()->setText(c.typed);
        EXPECT_EQ(dialog.OkButton()->isEnabled(), c.okEnabled) << c.what;
        if (!c.okEnabled)
            continue;
        MessageLog messages;
        dialog.OnOK();
        EXPECT_EQ(messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message.isEmpty()) << c.what;
        // The name is handed over, trimmed, only on acceptance; after a refusal it is still empty.
        EXPECT_EQ(dialog.m_strName, c.name) << c.what;
    }
}

TEST_F(Choosers, AColumnNameAlreadyInTheListIsRefused)
{
    CGridlet2000 grid;
    ASSERT_TRUE(grid.OpenFile(ListPath("客户"), QString()));
    CAddFieldDlg rename;
    rename.m_strTitle = "修改列名";
    rename.m_strName = "名称";
    rename.m_pGrid = &grid;
    // Title, name and grid must be set beforehand, since this call takes the title and the preset
    // name into the window.
    rename.OnInitDialog();
    EXPECT_EQ(rename.windowTitle(), "修改列名");
    EXPECT_EQ(rename.NameEdit()->text(), "名称");
    EXPECT_FALSE(rename.OkButton()->isEnabled());  // even with a name preset
    // The button is enabled by an edit, not by the text being there, so real key presses are sent.
    // The result trims back to 名称, which is refused even though it is the very name being renamed.
    QTest::keyClick(rename.NameEdit(), Qt::Key_End);
    QTest::keyClick(rename.NameEdit(), Qt::Key_Space);  // " 名称 " is still 名称
    EXPECT_TRUE(rename.OkButton()->isEnabled());
    {
        MessageLog messages;
        rename.OnOK();
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages().front().text, "字段名重复，请重新输入字段名！");
        EXPECT_EQ(messages.Messages().front().caption, "字段名重复");
    }
    EXPECT_NE(rename.result(), QDialog::Accepted);

    rename.NameEdit()->setText("  地址 ");
    // A refusal leaves the dialog usable: the same object accepts a free name afterwards and
    // stores it without the blanks.
    rename.OnOK();
    EXPECT_EQ(rename.result(), QDialog::Accepted);
    EXPECT_EQ(rename.m_strName, "地址");

    // A list without data columns takes any name.
    CGridlet2000 empty;
    CAddFieldDlg add;
    add.m_strTitle = "增加列";
    add.m_pGrid = &empty;
    add.OnInitDialog();
    add.NameEdit()->setText("名称");
    add.OnOK();
    EXPECT_EQ(add.result(), QDialog::Accepted);
}

TEST_F(Choosers, AnExportAsksBeforeAnExistingFileIsReplaced)
{
    const QString existing = ListPath("客户");
    struct Case {
        const char* what;
        QString caption;
        QString path;
        int answer;
        bool asked;
        bool accepted;
    };
    // Exports and the import differ here only in caption and path: the same existing file brings a
    // question under 导出到gdl文件 and none under 从gdl文件导入.
    const Case cases[] = {
        {"export over a file, 否", "导出到gdl文件", existing, IDNO, true, false},
        {"export over a file, 是", "导出到gdl文件", existing, IDYES, true, true},
        {"export to a new file", "导出到gdl文件", m_set + "/新.gdl", IDNO, false, true},
        {"import", "从gdl文件导入", existing, IDNO, false, true},
    };
    for (const Case& c : cases) {
        CSelectFileDlg dialog;
        dialog.m_strTitle = c.caption;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        dialog.SetPath(c.path);
        // Cases that expect no question still answer 否, so a question asked by mistake would show
        // up twice: in the message count and as a dialog that was not accepted.
        MessageLog messages(c.answer);
        dialog.OnOK();
        EXPECT_EQ(messages.Texts().size(), c.asked ? 1 : 0) << c.what;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.what;
        // The typed path survives a declined question, so the user can correct it.
        EXPECT_EQ(dialog.Path(), c.path) << c.what;
        dialog.hide();
    }
}

} // namespace

#include "records/CImportGdlDlg.h"

namespace {

TEST_F(Choosers, TheGdlImportChoosesItsDocumentWithTheFileChooser)
{
    CImportGdlDlg import;
    QStringList captions;
    {
        ModalLog dialogs([&](QDialog& d) {
            auto* chooser = qobject_cast<CSelectFileDlg*>(&d);
            EXPECT_NE(chooser, nullptr);
            if (!chooser)
                return int(IDCANCEL);
            captions << chooser->m_strTitle;
            // Setting the path and returning IDOK is enough here; the import reads the path from
            // the chooser after it closes.
            chooser->SetPath(ListPath("客户"));
            return int(IDOK);
        });
        import.OnSelectSource();
    }
    EXPECT_EQ(captions, QStringList{"从gdl文件导入"});
    // Column 2, row 1 is 名称 of the first record in 客户, which proves that the chosen file was
    // loaded into the source grid.
    EXPECT_EQ(import.SourceGrid().GetCellText(2, 1, 0), "甲");
}

} // namespace
