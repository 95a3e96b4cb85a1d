// The journal summary list on the real dialog over a temporary account set:
// adding, changing and deleting entries, whole-text matches, and a list that
// stays as it was when a statement fails.
#include "PresetBaseFixtures.h"

#include "controls/CHoverButton.h"
#include "presetdata/CSummaryEditDlg.h"
#include "presetdata/CSummaryListDlg.h"
#include "presetdata/PresetDataCommands.h"
#include "view/CommandRouter.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

QStringList Entries(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

QStringList Stored() { return RecordDatabase::Column(QStringLiteral("SELECT 摘要 FROM AccountSummary ORDER BY ID")); }

void Exec(const QString& sql) { ASSERT_EQ(theDatabase.Execute(CSql(sql)), 0) << theDatabase.GetLastError().toStdString(); }

// Answers the text dialog with a typed text.
std::function<int(QDialog&)> TypeSummary(const QString& text)
{
    return [text](QDialog& d) {
        auto& dlg = dynamic_cast<CSummaryEditDlg&>(d);
        dlg.TextEdit().setText(text);
        dlg.OkButton().click();
        return dlg.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    };
}

class SummaryListDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Exec(QStringLiteral("INSERT INTO AccountSummary (摘要) VALUES ('提现'), ('货款'), ('Fee'), ('货款')"));
        m_dlg = std::make_unique<CSummaryListDlg>();
        m_dlg->show();
    }
    void Select(int row) { m_dlg->ListBox().setCurrentRow(row); }

    PresetAccountSet m_set;
    std::unique_ptr<CSummaryListDlg> m_dlg;
};

} // namespace

TEST_F(SummaryListDlgTest, ListsTheSummariesInIdOrder)
{
    EXPECT_EQ(m_dlg->windowTitle(), "日记账摘要表");
    EXPECT_EQ(Entries(m_dlg->ListBox()), (QStringList{"提现", "货款", "Fee", "货款"}));
    EXPECT_EQ(m_dlg->EntryCount(), 4);
}

TEST_F(SummaryListDlgTest, AddingRefusesATextThatIsThereInAnyLetterCase)
{
    {
        MessageLog messages;
        ModalLog modals(TypeSummary(QStringLiteral("fee")));
        m_dlg->OnAdd();
        EXPECT_EQ(messages.Texts(), QStringList{"此信息已存在"});
    }
    {
        // A prefix of an entry is a new text.
        ModalLog modals(TypeSummary(QStringLiteral("货")));
        m_dlg->OnAdd();
    }
    EXPECT_EQ(Stored(), (QStringList{"提现", "货款", "Fee", "货款", "货"}));
    EXPECT_EQ(Entries(m_dlg->ListBox()), Stored());
}

TEST_F(SummaryListDlgTest, DeletingRemovesEveryRowOfTheTextAfterAsking)
{
    {
        MessageLog messages;
        m_dlg->OnDelete();
        EXPECT_EQ(messages.Texts(), QStringList{"请选择要删除的数据"});
    }
    Select(1);
    {
        MessageLog messages(IDCANCEL);
        m_dlg->OnDelete();
        EXPECT_EQ(messages.Texts(), QStringList{"确定要删除此数据吗？"});
        EXPECT_EQ(Stored().size(), 4);
    }
    MessageLog messages(IDOK);
    m_dlg->OnDelete();
    EXPECT_EQ(Stored(), (QStringList{"提现", "Fee"}));
    EXPECT_EQ(Entries(m_dlg->ListBox()), Stored());
}

TEST_F(SummaryListDlgTest, ChangingUpdatesTheFirstRowAndRefusesATextThatExists)
{
    Select(3);
    {
        MessageLog messages(IDOK);
        ModalLog modals(TypeSummary(QStringLiteral("货款")));
        m_dlg->OnModify();
        EXPECT_EQ(messages.Texts(), (QStringList{"确定要修改此数据吗？", "此摘要名已存在"}));
    }
    MessageLog messages(IDOK);
    ModalLog modals(TypeSummary(QStringLiteral(" 材料款 ")));
    m_dlg->OnModify();
    // The first row of that text changes; the text is kept as typed.
    EXPECT_EQ(Stored(), (QStringList{"提现", " 材料款 ", "Fee", "货款"}));
    EXPECT_EQ(Entries(m_dlg->ListBox()), (QStringList{"提现", "货款", "Fee", " 材料款 "}));
}

TEST_F(SummaryListDlgTest, AFailedStatementLeavesTheListAsItWas)
{
    Exec(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON AccountSummary BEGIN SELECT RAISE(ABORT, 'no'); END"));
    Exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON AccountSummary BEGIN SELECT RAISE(ABORT, 'no'); END"));
    Exec(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON AccountSummary BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const QStringList before = Entries(m_dlg->ListBox());
    ModalLog modals(TypeSummary(QStringLiteral("新摘要")));
    MessageLog messages(IDOK);
    m_dlg->OnAdd();
    Select(0);
    m_dlg->OnDelete();
    m_dlg->OnModify();
    EXPECT_EQ(Entries(m_dlg->ListBox()), before);
    EXPECT_EQ(Stored(), before);
    // Each failure was shown: add, then delete's question and failure, then modify's.
    EXPECT_EQ(messages.Texts().size(), 5);
    EXPECT_EQ(messages.Texts().value(4), "no");
}

TEST(CSummaryEditDlg, OkNeedsTextWithoutFullStopAndReturnsItAsTyped)
{
    CSummaryEditDlg dlg;
    EXPECT_FALSE(dlg.OkButton().isEnabled());
    for (const auto& [typed, enabled] : std::vector<std::pair<QString, bool>>{
             {"   ", false}, {"a.b", false}, {" 货款 ", true}}) {
        dlg.TextEdit().setText(typed);
        EXPECT_EQ(dlg.OkButton().isEnabled(), enabled) << typed.toStdString();
    }
    dlg.OkButton().click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.Text(), " 货款 ");
}

TEST(PresetDataCommands, TheBillViewCommandsOpenTheirWindows)
{
    PresetAccountSet set;
    RegisterPresetDataCommands();
    CCommandRouter router([]() -> ICommandTarget* { return nullptr; }, nullptr);
    ModalLog modals;
    // Without a bill view nobody is at a bookkeeping level: the base data and
    // the summary list stay disabled and open nothing (the end-to-end walk
    // opens them for users who keep the books).
    const struct {
        int id;
        bool enabled;
    } cases[] = {{CPresetDataCommands::ID_PRESET_DATA, true},
                 {CPresetDataCommands::ID_BASE_DATA, false},
                 {CPresetDataCommands::ID_SUMMARY_LIST, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(router.Query(c.id).enabled, c.enabled) << c.id;
        EXPECT_TRUE(router.Route(c.id)) << c.id;
    }
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CPresetDataDlg"}));
    UnregisterPresetDataCommands();
    EXPECT_FALSE(router.Query(CPresetDataCommands::ID_BASE_DATA).enabled);
}
