// The wiring of the "查询" dialog over its model: the lists it opens with, the
// operators of a chosen field, the date switch, 确定 with bad and good names,
// a saved query chosen again, and the query right.
#include "records/CRecordQueryDlg.h"

#include "LoginStateScope.h"
#include "RecordFixtures.h"
#include "controls/CGridlet2000.h"
#include "core/Paths.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>

namespace {

void BuildBill(CFormDoc& form)
{
    // The bill has one part of each sort that matters to the lists: a text field, an amount, a
    // date and a password.
    AddPart<CDesignEdit>(form, kKindEdit, "收款人")->m_bNumeric = 0;
    AddPart<CDesignCurrency>(form, kKindCurrency, "金额")->m_bRecord = 1;
    AddPart(form, kKindDate, "出票日期");
    AddPart(form, kKindPassword, "密码");
}

// A record grid: headings 收款人 and 金额, three rows.
void FillRecords(CGridlet2000& grid)
{
    // Column 0 is counted as well, so the two headings stand in columns 1 and 2 and the records in
    // rows 1 to 3.
    grid.SetCols(3, 0);
    grid.SetRows(4, 0);
    grid.SetCellText(1, 0, 0, "收款人");
    grid.SetCellText(2, 0, 0, "金额");
    const struct {
        const char* payee;
        double amount;
    } rows[] = {{"甲公司", 100}, {"乙公司", 200}, {"丙公司", 300}};
    for (int r = 1; r <= 3; ++r) {
        grid.SetCellText(1, r, 0, QString::fromUtf8(rows[r - 1].payee));
        grid.SetCellNumber(2, r, 0, rows[r - 1].amount);
    }
}

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

}  // namespace

TEST(RecordQueryDlg, ItOpensWithTheBillsListsAndTheDateControlsOff)
{
    TempProgram program;
    // This is just the path of the bill's record folder; the folder itself is not created here.
    const QString folder = program.MakeAccountSet(QStringLiteral("测试")) + QStringLiteral("/记录/转账支票");
    CFormDoc form;
    BuildBill(form);
    CGridlet2000 records;
    FillRecords(records);
    CRecordQueryDlg dlg(form, folder, records, nullptr);
    EXPECT_EQ(dlg.windowTitle(), "查询");
    for (const auto& c : dlg.m_conditions) {
        // The date has its own list further down, and the password is offered in neither.
        EXPECT_EQ(Items(*c.field), QStringList({"收款人", "金额"}));
        EXPECT_EQ(c.op->count(), 0);
    }
    EXPECT_EQ(Items(*dlg.m_comboDateField), QStringList({"出票日期", "记录日期"}));
    EXPECT_EQ(dlg.m_comboDateField->currentText(), "记录日期");
    EXPECT_EQ(dlg.m_comboQuery->currentText(), "新查询1");
    EXPECT_EQ(dlg.m_dateFrom->date(), QDate::currentDate());
    EXPECT_FALSE(dlg.m_dateFrom->isEnabled());
    EXPECT_FALSE(dlg.m_dateTo->isEnabled());
    EXPECT_FALSE(dlg.m_comboDateField->isEnabled());
    // The result grid starts with the columns of the record grid and the heading row, but without
    // records.
    EXPECT_EQ(dlg.ResultGrid().GetCols(0), 3);
    EXPECT_EQ(dlg.ResultGrid().GetRows(0), 1);
    EXPECT_FALSE(dlg.ResultGrid().isVisible());

    dlg.m_checkDate->setChecked(true);
    EXPECT_TRUE(dlg.m_dateFrom->isEnabled());
    EXPECT_TRUE(dlg.m_comboDateField->isEnabled());
    dlg.m_checkDate->setChecked(false);
    EXPECT_FALSE(dlg.m_dateTo->isEnabled());

    // Choosing a field fills its operators, none chosen; a typed name leaves them.
    dlg.m_conditions[1].field->setCurrentIndex(1);
    // The test calls the handler itself after setting the index, so it does not depend on which
    // signal the combo box sends for a change made in code.
    dlg.OnFieldSelected(1);
    EXPECT_EQ(Items(*dlg.m_conditions[1].op), QStringList({">", "=", "<", ">=", "<=", "<>"}));
    EXPECT_EQ(dlg.m_conditions[1].op->currentText(), QString());
    // With index -1 the text is a typed name and not a list entry. The handler then keeps the six
    // operators of the field chosen before.
    dlg.m_conditions[1].field->setCurrentIndex(-1);
    dlg.m_conditions[1].field->setEditText("打字");
    dlg.OnFieldSelected(1);
    EXPECT_EQ(dlg.m_conditions[1].op->count(), 6);
}

TEST(RecordQueryDlg, OkChecksTheNameThenSearchesAndSavesAndTheQueryComesBack)
{
    TempProgram program;
    const QString folder = program.MakeAccountSet(QStringLiteral("测试")) + QStringLiteral("/记录/转账支票");
    CFormDoc form;
    BuildBill(form);
    CGridlet2000 records;
    FillRecords(records);
    MessageLog messages;
    {
        CRecordQueryDlg dlg(form, folder, records, nullptr);
        // An empty name and the reserved 打印记录 are both refused. The dialog is not accepted, and
        // each attempt adds one message in this order.
        for (const char* name : {"", "打印记录"}) {
            dlg.m_comboQuery->setEditText(QString::fromUtf8(name));
            dlg.OnOK();
            EXPECT_NE(dlg.result(), QDialog::Accepted) << name;
        }
        ASSERT_EQ(messages.Messages().size(), 2);
        EXPECT_EQ(messages.Messages()[0].text, "查询名不能为空");
        EXPECT_EQ(messages.Messages()[1].text, "不能用\"打印记录\"作为查询名,请另取查询名");
        EXPECT_EQ(messages.Messages()[1].caption, "查询");
        // The record folder does not exist yet, so a refused name has saved nothing.
        EXPECT_FALSE(QFile::exists(folder));

        // Entry 1 is 金额, and together with the operator and value below the condition reads 金额 >
        // 150.
        dlg.m_conditions[0].field->setCurrentIndex(1);
        dlg.OnFieldSelected(0);
        dlg.m_conditions[0].op->setCurrentIndex(0);  // ">"
        dlg.m_conditions[0].value->setText("150");
        dlg.m_checkVoid->setChecked(true);
        dlg.m_comboQuery->setEditText("大额");
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.QueryName(), "大额");
        // 200 and 300 exceed 150 and 100 does not, so two records join the heading row. They come
        // in the reverse of their order in the record grid: 丙公司, then 乙公司.
        ASSERT_EQ(dlg.ResultGrid().GetRows(0), 3);
        EXPECT_EQ(dlg.ResultGrid().GetCellText(1, 1, 0), "丙公司");
        EXPECT_EQ(dlg.ResultGrid().GetCellText(1, 2, 0), "乙公司");
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/大额.txt")));
    }

    // A new dialog has nothing but the saved file to go by, so what it shows below has really been
    // stored and read back.
    CRecordQueryDlg again(form, folder, records, nullptr);
    // Once a query is saved, the list offers it in place of the proposed name 新查询1.
    EXPECT_EQ(Items(*again.m_comboQuery), QStringList({"大额"}));
    again.m_comboQuery->setCurrentIndex(0);
    again.OnQueryChosen();
    EXPECT_EQ(again.m_conditions[0].field->currentText(), "金额");
    EXPECT_EQ(again.m_conditions[0].op->currentText(), ">");
    EXPECT_EQ(again.m_conditions[0].value->text(), "150");
    // The unset conditions stay unset, so the query matches as it did.
    EXPECT_EQ(again.m_conditions[1].field->currentText(), QString());
    EXPECT_FALSE(again.m_checkDate->isChecked());
    EXPECT_FALSE(again.m_dateFrom->isEnabled());
    EXPECT_TRUE(again.m_checkVoid->isChecked());
    again.OnOK();
    EXPECT_EQ(again.ResultGrid().GetRows(0), 3);
}

TEST(RecordQueryDlg, TheDialogNeedsTheQueryRight)
{
    LoginStateScope login;
    TempProgram program;
    const QString folder = program.MakeAccountSet(QStringLiteral("测试")) + QStringLiteral("/记录/转账支票");
    CFormDoc form;
    BuildBill(form);
    CGridlet2000 records;
    FillRecords(records);
    MessageLog messages;
    // A dialog that opens is rejected as well, so DoModal returns IDCANCEL in both cases below.
    // What tells them apart is the number of dialogs and messages.
    ModalLog modals([](QDialog&) { return int(QDialog::Rejected); });
    CRecordQueryDlg dlg(form, folder, records, nullptr);

    // Both query rights have to go, since either might open the dialog; the second half shows that
    // RIGHT_QUERY alone is enough.
    AppState().m_nRights = std::int16_t(kAllRights & ~RIGHT_QUERY & ~RIGHT_QUERY_ADVANCED);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(modals.Dialogs().isEmpty());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].caption, "查询");

    AppState().m_nRights = std::int16_t(RIGHT_QUERY);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(modals.Dialogs().size(), 1);
    // The count is still the one message of the refused call, so the permitted call added none.
    EXPECT_EQ(messages.Messages().size(), 1);
}
