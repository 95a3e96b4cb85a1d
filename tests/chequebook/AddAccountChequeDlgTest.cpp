// The dialogs "添加账户" and "添加支票" on a real account set: what OK
// refuses, in which order, and what is written or handed back.
#include "chequebook/ChequeFileBook.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "platform/Profile.h"
#include "chequebook/CAddAccountDlg.h"
#include "chequebook/CAddChequeDlg.h"
#include "records/RecordFixtures.h"
#include "support/Interceptors.h"
#include "support/LoginStateScope.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace ChequeFileBook;
using D = CAddAccountDlg;

namespace {

// Sets four fields and leaves the others as they are, so a test that needs an address or a contact
// sets it after this call. setText replaces the old text, which lets a test call this on fields
// already filled.
void Fill(D& dlg, const QString& number, const QString& name, const QString& company, const QString& bank)
{
    dlg.Field(D::IDC_ACCOUNT).setText(number);
    dlg.Field(D::IDC_ACCOUNT_NAME).setText(name);
    dlg.Field(D::IDC_COMPANY).setText(company);
    dlg.Field(D::IDC_BANK).setText(bank);
}

} // namespace

// googletest builds a new fixture for each test: the login scope comes first and the database
// second, and they go away in reverse. SetUp runs once both exist, so its account set and rights
// apply to the whole test body.
class AddDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("测试");
        AppState().m_nRights = kAllRights;
    }
    LoginStateScope m_login;
    RecordDatabase m_db;
};

TEST_F(AddDialogsTest, AddingAnAccountRefusesInItsOrder)
{
    // A null message means that the exact wording is not fixed and just a fragment is looked for.
    // The first row carries two errors at once, a reserved number and an empty name; getting the
    // reserved-word message proves that this check runs before the one for missing input.
    const struct {
        const char* name;
        const char* number;
        const char* accountName;
        const char* message;
    } cases[] = {
        {"reserved before required", "收款人", "", "账号与系统内置关键字相同，请重新输入！"},
        {"reserved", "支票用途", "户", "账号与系统内置关键字相同，请重新输入！"},
        {"required", "123", "", "请输入完整信息！"},
        {"path", "../123", "户", nullptr},
        {"separator", "12/3", "户", nullptr},
        {"same number", "6222", "户", "银行账号冲突"},
        {"same number in other case", "ab12", "户", "银行账号冲突"},
    };
    for (const auto& c : cases) {
        MessageLog messages;
        D dlg(nullptr, QString());
        // Registered before OnInitDialog with "AB12" in capitals, so that the last case, "ab12",
        // collides only if numbers are compared without regard to case.
        dlg.SetRegister({"6222", "AB12"});
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.windowTitle(), "添加账户");
        Fill(dlg, c.number, c.accountName, "甲公司", "工行");
        dlg.OkButton().click();
        // Exactly one message means that checking stops at the first refusal. It must be an
        // ASSERT, because the lines below index element 0.
        ASSERT_EQ(messages.Texts().size(), 1) << c.name;
        if (c.message)
            EXPECT_EQ(messages.Texts()[0], QString::fromUtf8(c.message)) << c.name;
        else
            EXPECT_TRUE(messages.Texts()[0].contains("请重新输入")) << c.name;
        // A QDialog starts with result 0, so this value shows that OK did not accept the input.
        EXPECT_EQ(dlg.result(), 0) << c.name;
    }
    // Checked after the whole loop: not one of the seven refusals may leave an account file
    // behind.
    EXPECT_FALSE(QFileInfo::exists(AccountFile()));
}

TEST_F(AddDialogsTest, AnAccountIsWrittenWholeAndModifiedWithItsNumberKept)
{
    MessageLog messages;
    {
        D dlg(nullptr, QString());
        dlg.OnInitDialog();
        Fill(dlg, "6222 0001", "基本户", "甲公司", "工行北京分行");
        dlg.Field(D::IDC_ADDRESS).setText("北京市西城区");
        dlg.OkButton().click();
        EXPECT_EQ(dlg.result(), int(IDOK));
    }
    // The number is the section name in the file, and its inner space must survive the round trip.
    EXPECT_EQ(AccountNumbers(), QStringList{"6222 0001"});
    // Nine keys are expected although the test filled few fields, so untouched fields are stored
    // too, as empty entries. The lists are compared in order, so a change in the order of writing
    // fails here as well.
    const QStringList keys{"AccountName", "CompanyName", "BankName", "BankNumber", "PhoneNumber",
                           "Fax",         "ContactPersion", "BankAddress", "Email"};
    QStringList stored;
    for (const auto& [key, value] : Profile::SectionEntries(AccountFile(), "6222 0001"))
        stored << key;
    EXPECT_EQ(stored, keys);
    // Plants a value behind the dialog's back. Saving the modified account must turn "999" into an
    // empty string, which shows that the section is rewritten whole and not merged.
    ASSERT_TRUE(Profile::WriteString(AccountFile(), "6222 0001", "BankNumber", "999"));

    D modify(nullptr, "6222 0001");
    // The mode has to be set before OnInitDialog, since the title, the button texts and the
    // read-only number checked below are already expected right after it.
    modify.m_nMode = D::kModify;
    modify.OnInitDialog();
    EXPECT_EQ(modify.windowTitle(), "修改账户");
    EXPECT_EQ(modify.OkButton().text(), "保存");
    EXPECT_EQ(modify.CancelButton().text(), "关闭");
    // The number names the section, so an edited number would save the account under another
    // section.
    EXPECT_TRUE(modify.Field(D::IDC_ACCOUNT).isReadOnly());
    EXPECT_EQ(modify.Field(D::IDC_BANK).text(), "工行北京分行");
    EXPECT_EQ(modify.Field(D::IDC_ADDRESS).text(), "北京市西城区");
    // Modifying checks neither duplicates nor reserved words.
    modify.SetRegister({"6222 0001"});
    modify.Field(D::IDC_COMPANY).setText("甲公司（新）");
    modify.OkButton().click();
    EXPECT_EQ(modify.result(), int(IDOK));
    CBankAccountInfo info;
    ReadAccountInfo("6222 0001", info);
    EXPECT_EQ(info.CompanyName, "甲公司（新）");
    EXPECT_EQ(info.BankNumber, QString()) << "rewritten empty";
    // The log has been open since the start of the test, so this covers adding as well as
    // modifying.
    EXPECT_TRUE(messages.Texts().isEmpty());

    D show(nullptr, "6222 0001");
    show.m_nMode = D::kShow;
    show.OnInitDialog();
    EXPECT_EQ(show.windowTitle(), "账户信息");
    show.Field(D::IDC_COMPANY).setText("");
    show.OkButton().click();
    EXPECT_EQ(show.result(), int(IDOK)) << "showing only closes";
}

TEST_F(AddDialogsTest, FieldLimitsCountBytes)
{
    MessageLog messages;
    D dlg(nullptr, QString());
    dlg.OnInitDialog();
    QLineEdit& name = dlg.Field(D::IDC_ACCOUNT_NAME);
    // 21 Chinese characters are 42 bytes: typing stops at 40.
    name.setFocus();
    name.setText(QString());
    // 0x6237 takes two bytes in the Chinese code page, so 20 characters make exactly the 40 bytes
    // allowed and the 21st is cut.
    name.insert(QString(21, QChar(0x6237)));
    // Raises the typing signal by hand, so the limit is applied whatever insert() itself reported.
    Q_EMIT name.textEdited(name.text());
    EXPECT_EQ(name.text(), QString(20, QChar(0x6237)));
    Fill(dlg, "1", QString(20, QChar(0x6237)), "甲", "工行");
    // 11 characters are 22 bytes, over the limit of 20. setText is not typing, so the text stays
    // too long until OK checks it. The name at exactly 40 bytes passes, which is why just one
    // message appears.
    dlg.Field(D::IDC_CONTACT).setText(QString(11, QChar(0x5f20)));
    dlg.OkButton().click();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("联系人最多只能输入20个字节"));
}

TEST_F(AddDialogsTest, AddingChequesNeedsATemplateAndACountUpTo3000)
{
    MessageLog messages;
    CAddChequeDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "添加支票");
    EXPECT_EQ(dlg.CountEdit().text(), "1");
    // No account was set on this dialog, so there is no earlier cheque to take a template from.
    EXPECT_EQ(dlg.TemplateEdit().text(), QString());
    dlg.PrefixEdit().setText("XJ");
    dlg.StartEdit().setText("0001");
    dlg.OkButton().click();
    // Comparing the whole list also proves that OK stopped after this one message.
    EXPECT_EQ(messages.Texts(), QStringList{"请选择支票模板，如没有，请先在 文件/新建支票 菜单中创建支票模板"});
    // A name that ends in the letters of the extension keeps them.
    dlg.SetTemplatePath("/帐套/测试/支票/北京/beche.che");
    // Only the suffix ".che" may go. Trimming the letters of the extension from the right would
    // eat "beche" down to "b".
    EXPECT_EQ(dlg.TemplateEdit().text(), "beche");
    dlg.CountEdit().setText("3001");
    dlg.OkButton().click();
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(dlg.result(), 0);
    // The arrows stop at 500; a typed 3000 is taken.
    dlg.CountEdit().setText("499");
    // The first step goes from 499 to 500, and the second must leave it there.
    dlg.OnSpin(1);
    dlg.OnSpin(1);
    EXPECT_EQ(dlg.CountEdit().text(), "500");
    dlg.CountEdit().setText("3000");
    dlg.OkButton().click();
    EXPECT_EQ(dlg.result(), int(IDOK));
    EXPECT_EQ(dlg.m_nCount, 3000);
    EXPECT_EQ(dlg.m_strPrefix, "XJ");
    EXPECT_EQ(dlg.m_strStart, "0001");
    EXPECT_EQ(dlg.m_strTemplate, "beche");
    // Still the two messages from before, so 3000 was accepted silently.
    EXPECT_EQ(messages.Texts().size(), 2);
}

TEST_F(AddDialogsTest, AnAccountsLatestChequeProposesItsTemplate)
{
    // Account 7 has two cheques with different templates, so the later one must win. The row of
    // account 8 is the newest in the table and would be proposed if the lookup ignored the
    // account.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO ChequeBook (AcctID, ChequeNo, ChequeTempl, State) "
                                                      "VALUES (7, '1', '现金支票', '未用'), (7, '2', '转账支票', '未用'), "
                                                      "(8, '3', '其他', '未用')"))),
              0);
    CAddChequeDlg dlg;
    dlg.m_nAcctID = 7;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.TemplateEdit().text(), "转账支票");
    CAddChequeDlg none;
    // An account without cheques proposes nothing, and must not fall back to another account's
    // template.
    none.m_nAcctID = 9;
    none.OnInitDialog();
    EXPECT_EQ(none.TemplateEdit().text(), QString());
}
