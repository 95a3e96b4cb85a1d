// The write-back of a printed bill's new values into the customer-data
// lists: which lists a bill marks, the one new row per list, the rule in
// setting.ini and the "自动记录" question with its "不再询问".

#include "FileSizeLimit.h"
#include "PresetFixtures.h"

#include "platform/Profile.h"
#include "presetdata/CAutoRecordDlg.h"
#include "presetdata/CCustomerDataWriter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// The order matters: rows written for 收款人列表 are compared by position, with 收款人开户银行 last.
const QStringList kPayeeColumns{"收款人全称", "收款人账号", "收款人开户银行"};

// Two drop-downs share 收款人列表 and the third has 用途表 to itself, so the tests can tell one row per
// list from one row per value.
class CustomerDataWriter : public CustomerDataTest {
protected:
    void SetUp() override
    {
        CustomerDataTest::SetUp();
        WriteDocument(ListPath("收款人列表"), kPayeeColumns, {{"甲公司", "6222001", "工商银行"}});
        WriteDocument(ListPath("用途表"), {"用途"}, {{"房租"}});
        m_payee = AddDropdown(QStringLiteral("收款人"), QStringLiteral("收款人列表|收款人全称"));
        m_account = AddDropdown(QStringLiteral("账号"), QStringLiteral("收款人列表|收款人账号"));
        m_purpose = AddDropdown(QStringLiteral("用途"), QStringLiteral("用途表|用途"));
        // The fill comes last because it needs both the list files and the bound drop-downs in
        // place.
        m_view->FillAllDropdownLists(0);
    }

    QString Settings() const { return m_set + "/setting.ini"; }
    void SetRule(const QString& rule) { ASSERT_TRUE(Profile::WriteString(Settings(), "AskWriteHistroy", "Rule", rule)); }
    // The default "(missing)" tells an absent key from one that is stored empty.
    QString Rule() const { return Profile::GetString(Settings(), "AskWriteHistroy", "Rule", "(missing)", 64); }

    // A new writer is used for each call so that marks do not carry over. The names are sorted
    // because the order in which the container returns them is not relied on; expected lists must
    // therefore be in code point order, 收款人列表 before 用途表.
    QStringList Marked()
    {
        CCustomerDataWriter writer;
        CollectNewCustomerValues(Form(), writer);
        QStringList lists = writer.MarkedLists().values();
        lists.sort();
        return lists;
    }

    // These are plain pointers that the fixture never deletes.
    CDesignDropdown* m_payee = nullptr;
    CDesignDropdown* m_account = nullptr;
    CDesignDropdown* m_purpose = nullptr;
};

// Answers "自动记录" by ticking "不再询问" or not and pressing 是 or 否, as a user does.
struct Answer {
    bool yes;
    bool noAsk;
};
// Builds a handler that takes one answer per question and records which list was asked about.
// std::function copies its target, so the queue sits behind a shared_ptr to let all copies use up
// the same answers. The names list must outlive the handler.
std::function<int(QDialog&)> AnswerPrompt(std::vector<Answer> answers, QStringList* names)
{
    auto queue = std::make_shared<std::vector<Answer>>(std::move(answers));
    return [queue, names](QDialog& d) {
        auto* prompt = qobject_cast<CAutoRecordDlg*>(&d);
        EXPECT_NE(prompt, nullptr);
        if (!prompt || queue->empty())
            return int(IDCANCEL);
        names->append(prompt->m_strName);
        const Answer answer = queue->front();
        queue->erase(queue->begin());
        // The box is ticked before the button is pressed, because the click ends the dialog and
        // the tick has to be there by then.
        prompt->NoAskBox()->setChecked(answer.noAsk);
        (answer.yes ? prompt->YesButton() : prompt->NoButton())->click();
        return prompt->result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    };
}

TEST_F(CustomerDataWriter, AListIsMarkedOnlyForANonEmptyTextItsListDoesNotHoldWhole)
{
    struct Case {
        const char* what;
        QString payee;
        QString purpose;
        QStringList marked;
    };
    // Values are compared whole: with 甲公司 listed, both 甲 and 甲公司二部 count as new. An empty text
    // never marks a list.
    const Case cases[] = {
        {"values already listed", "甲公司", "房租", {}},
        {"empty texts", "", "", {}},
        {"a prefix of a listed value is new", "甲", "", {"收款人列表"}},
        {"a listed value with more after it is new", "甲公司二部", "房租", {"收款人列表"}},
        {"new values in two lists", "乙公司", "水电", {"收款人列表", "用途表"}},
    };
    for (const Case& c : cases) {
        m_payee->SetText(c.payee);
        m_purpose->SetText(c.purpose);
        EXPECT_EQ(Marked(), c.marked) << c.what;
    }
    // Case does not make a value new.
    WriteDocument(ListPath("用途表"), {"用途"}, {{"Rent"}});
    // The drop-downs were last filled from the old file, so they are filled again after it has
    // been rewritten.
    m_view->FillAllDropdownLists(0);
    m_payee->SetText(QString());
    m_purpose->SetText(QStringLiteral("RENT"));
    EXPECT_EQ(Marked(), QStringList());
}

TEST_F(CustomerDataWriter, OneNewRowHoldsEveryBoundValueOfTheBillAndTheListsAreFilledAgain)
{
    // Rule 1 writes without a question, so any dialog in the log below is a failure.
    SetRule("1");
    m_payee->SetText(QStringLiteral("乙公司"));
    m_account->SetText(QStringLiteral("6222002"));   // not in the list either, but one row holds both
    m_purpose->SetText(QStringLiteral("房租"));      // listed: 用途表 is not touched
    // The whole file is kept as bytes, so the later comparison also catches a change that leaves
    // the rows alike.
    const QByteArray purposesBefore = [&] {
        QFile f(ListPath("用途表"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ModalLog dialogs;
    WriteBackCustomerData(*m_view);
    EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    // Both new values land in one row. No drop-down is bound to 收款人开户银行, so that cell stays empty.
    EXPECT_EQ(ReadRows(ListPath("收款人列表")),
              (std::vector<QStringList>{{"甲公司", "6222001", "工商银行"}, {"乙公司", "6222002", ""}}));
    QFile purposes(ListPath("用途表"));
    ASSERT_TRUE(purposes.open(QIODevice::ReadOnly));
    EXPECT_EQ(purposes.readAll(), purposesBefore);
    // The bound drop-downs list the new row at once.
    EXPECT_EQ(ListRows(*m_payee).size(), 2u);
}

TEST_F(CustomerDataWriter, TheRuleAndTheAnswerDecideWhetherToWriteAndWhatRuleIsKept)
{
    struct Case {
        const char* what;
        QString ruleBefore;          // empty: missing
        std::vector<Answer> answers; // the questions expected
        bool written;
        QString ruleAfter;
    };
    // Only 1 and 2 settle the matter without asking; a missing rule and other values such as 7
    // lead to the question. The answer then replaces the rule: 0 when 不再询问 is left unticked,
    // otherwise 1 for 是 and 2 for 否.
    const Case cases[] = {
        {"rule 1 writes without asking", "1", {}, true, "1"},
        {"rule 2 never writes nor asks", "2", {}, false, "2"},
        {"missing: 是 unticked writes and keeps asking", "", {{true, false}}, true, "0"},
        {"0: 否 unticked writes nothing and keeps asking", "0", {{false, false}}, false, "0"},
        {"是 with 不再询问 writes and stores 1", "0", {{true, true}}, true, "1"},
        {"否 with 不再询问 stores 2", "", {{false, true}}, false, "2"},
        {"any other value asks", "7", {{true, false}}, true, "0"},
    };
    for (const Case& c : cases) {
        // A case that writes adds a row to the file, so each pass restores the single record and
        // refills the drop-downs before it counts rows.
        WriteDocument(ListPath("收款人列表"), kPayeeColumns, {{"甲公司", "6222001", "工商银行"}});
        m_view->FillAllDropdownLists(0);
        // The key is removed first, so an empty ruleBefore really means a missing rule and not the
        // one stored by the previous case.
        ASSERT_TRUE(Profile::DeleteKey(Settings(), "AskWriteHistroy", "Rule"));
        if (!c.ruleBefore.isEmpty())
            SetRule(c.ruleBefore);
        m_payee->SetText(QStringLiteral("乙公司"));
        m_account->SetText(QString());
        m_purpose->SetText(QStringLiteral("房租"));
        QStringList asked;
        {
            ModalLog dialogs(AnswerPrompt(c.answers, &asked));
            WriteBackCustomerData(*m_view);
        }
        // QList(n, value) repeats the name n times, so the comparison checks the number of
        // questions as well as the list they name.
        EXPECT_EQ(asked, QStringList(QList<QString>(c.answers.size(), QStringLiteral("收款人列表")))) << c.what;
        EXPECT_EQ(ReadRows(ListPath("收款人列表")).size(), c.written ? 2u : 1u) << c.what;
        EXPECT_EQ(Rule(), c.ruleAfter) << c.what;
    }
}

TEST_F(CustomerDataWriter, EachListIsAskedWithItsOwnNameAndADeclinedListIsLeftAlone)
{
    m_payee->SetText(QStringLiteral("乙公司"));
    m_purpose->SetText(QStringLiteral("水电"));
    QStringList asked;
    {
        // No rule is stored, so both lists ask. 否 without a tick applies to the first list alone,
        // and 是 still writes the second.
        ModalLog dialogs(AnswerPrompt({{false, false}, {true, false}}, &asked));
        WriteBackCustomerData(*m_view);
    }
    EXPECT_EQ(asked, (QStringList{"收款人列表", "用途表"}));
    EXPECT_EQ(ReadRows(ListPath("收款人列表")).size(), 1u);
    EXPECT_EQ(ReadRows(ListPath("用途表")), (std::vector<QStringList>{{"房租"}, {"水电"}}));
}

TEST_F(CustomerDataWriter, AListThatCannotBeOpenedIsReportedAndTheOthersAreStillWritten)
{
    SetRule("1");
    // The file goes after the drop-downs were filled in SetUp, so the new value still marks the
    // list and the failure comes only at write-back.
    ASSERT_TRUE(QFile::remove(ListPath("收款人列表")));
    m_payee->SetText(QStringLiteral("乙公司"));
    m_purpose->SetText(QStringLiteral("水电"));
    MessageLog messages;
    WriteBackCustomerData(*m_view);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("打开文件%1失败").arg(ListPath("收款人列表"))});
    // The failed list must not come back as a file holding nothing but the new row.
    EXPECT_FALSE(QFile::exists(ListPath("收款人列表")));
    EXPECT_EQ(ReadRows(ListPath("用途表")).size(), 2u);
}

TEST_F(CustomerDataWriter, AListThatCannotBeSavedIsReportedAndKeptAsItWas)
{
    SetRule("1");
    const QString path = ListPath("收款人列表");
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m_payee->SetText(QStringLiteral("乙公司"));
    m_purpose->SetText(QStringLiteral("房租"));
    // The message gives the full path in its first line and only the file name in its second.
    const QString expected = QStringLiteral("保存文件%1失败\n无法写入文件：%2").arg(path, QFileInfo(path).fileName());
    // The list with its new row is larger than the file may grow.
    // 0: the failure shown as expected; 1: nothing shown; 2: something else.
    const int outcome = RunWithFileSizeLimit(before.size(), [&] {
        MessageLog messages;
        WriteBackCustomerData(*m_view);
        if (messages.Texts().isEmpty())
            return 1;
        return messages.Texts() == QStringList{expected} ? 0 : 2;
    });
    EXPECT_EQ(outcome, 0);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Identical bytes show that the failed save neither cut the list short nor left part of the
    // new row in it.
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(CustomerDataWriter, ColumnValuesGoUnderTheirLabelOrNowhere)
{
    GridModel grid;
    // Three columns are the label column 0 and two data columns; two rows are the headings and the
    // one row that receives values.
    grid.SetCols(3, 0);
    grid.SetRows(2, 0);
    grid.SetCellText(1, 0, 0, "Name");
    grid.SetCellText(2, 0, 0, "账号");
    // "name" finds "Name" in column 1 and writes 甲 to row 1. The next two calls find no column: 账
    // is only part of 账号, and 电话 is not there at all, so cell (2, 1) stays empty.
    CCustomerDataWriter::SetColumnValue("甲", "name", grid);   // labels match whole, ignoring case
    CCustomerDataWriter::SetColumnValue("1", "账", grid);       // no prefix match
    CCustomerDataWriter::SetColumnValue("2", "电话", grid);
    EXPECT_EQ(grid.CellText(1, 1, 0), "甲");
    EXPECT_EQ(grid.CellText(2, 1, 0), "");

    // A list of the label column only still gets its (empty) new row.
    SetRule("1");
    WriteDocument(ListPath("空表"), {}, {});
    CDesignDropdown* bare = AddDropdown(QStringLiteral("空"), QStringLiteral("空表|名称"));
    bare->SetText(QStringLiteral("新值"));
    WriteBackCustomerData(*m_view);
    GridModel written;
    ASSERT_TRUE(GridDocument::Load(ListPath("空表"), written).ok);
    // The headings and the new row make 2 rows, and the label column is still the only one. 新值 has
    // no 名称 column to go to, so it is dropped while its row is added.
    EXPECT_EQ(written.Rows(0), 2);
    EXPECT_EQ(written.Cols(0), 1);
}

TEST(AutoRecordDlg, ShowsTheListInQuotesAndKeepsNoAskHoweverItCloses)
{
    for (const bool ticked : {false, true}) {
        CAutoRecordDlg prompt;
        prompt.m_strName = QStringLiteral("收款人列表");
        prompt.show();
        EXPECT_EQ(prompt.windowTitle(), QStringLiteral("自动记录"));
        EXPECT_EQ(prompt.NameLabel()->text(), QStringLiteral("\"收款人列表\""));
        prompt.NoAskBox()->setChecked(ticked);
        // Closing a visible QDialog rejects it without either button being pressed, so the tick
        // has to be taken over on this way out too. Otherwise m_bNoAsk would be wrong for the
        // ticked pass.
        prompt.close();  // neither 是 nor 否
        EXPECT_EQ(prompt.result(), QDialog::Rejected);
        EXPECT_EQ(prompt.m_bNoAsk, ticked ? 1 : 0);
    }
}

} // namespace
