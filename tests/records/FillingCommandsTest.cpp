// The filling commands on a real bill view over a real account set's
// database: "新开票", "记录票据(&R)" in fill and batch mode, and "生成票据..."
// carrying the open bill's values into a linked template file.
#include "records/FillingCommands.h"
#include "FileBytes.h"

#include "QuietFrameBars.h"
#include "RecordFixtures.h"
#include "controls/CGridlet2000.h"
#include "controls/CMultiColumnCombo.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "records/CLinkedBillDlg.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignImage.h"
#include "model/CDesignLabel.h"
#include "model/CDropdownInputWnd.h"
#include "platform/OleDate.h"
#include "printing/BatchRowFill.h"
#include "printing/PrintSequence.h"
#include "records/AccountBookLookups.h"
#include "records/RecordTables.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QFile>
#include <QListWidget>
#include <QTableWidget>

namespace {

// The main frame as far as "生成票据..." needs it: it opens a bill into the
// one document and view as the frame does.
class OpeningFrame : public QuietFrameBars {
public:
    OpeningFrame(CChequeDoc& doc, CChequeView& view) : m_doc(doc), m_view(view) {}

    // The order matters: the old bill is left and cleared before the new one is read into the same
    // document. If reading fails, a new empty document takes its place, so the view is initialised
    // over a valid one either way. The path is logged before the attempt, so a failed opening
    // shows in the list too.
    bool OpenBill(const QString& path) override
    {
        opened << path;
        m_doc.LeaveBill();
        m_doc.DeleteContents();
        const bool ok = m_doc.OnOpenDocument(path);
        if (!ok)
            m_doc.OnNewDocument();
        m_view.OnInitialUpdate();
        return ok;
    }

    QStringList opened;

private:
    CChequeDoc& m_doc;
    CChequeView& m_view;
};

class FillingCommands : public FillModeBillTest {
protected:
    // Both hooks are static and outlive the test, while the functions put into them capture the
    // fixture or locals of a test. Left in place, a later test would call into destroyed objects.
    void TearDown() override
    {
        FillModeBillTest::TearDown();
        CChequeView::SetTemplatePathsProvider({});
        PrintSequence::SetNextChequeStep({});
    }

    // The flags are set outright so that the tests do not depend on a new edit box's defaults. The
    // amount-in-words flag is off, which keeps the text as given.
    CDesignEdit* AddEdit(const QString& name, bool numeric, const QString& text = QString())
    {
        auto* edit = AddPart<CDesignEdit>(Form(), kKindEdit, name);
        edit->m_bNumeric = numeric ? 1 : 0;
        edit->m_bAmountWords = 0;
        edit->m_bRecord = 1;
        edit->SetText(text);
        return edit;
    }
    // Saving gives the document a path inside the account set, and the record table is later
    // looked up by that path. Parts must be added before this if they are to be in the file.
    void Save(const QString& name) { SaveNewBill(m_doc, m_db.TemplatePath(name)); }
    QString Table() const { return GetRecordTableName(m_doc.GetPathName()); }
    // One field of every record row, oldest first.
    QStringList StoredColumn(const QString& field) const
    {
        // The caller gives the outer name, such as a part name with _str or _num, and the field
        // map turns it into the real column name. A column cannot be bound as a parameter, so its
        // form is checked before it goes into the SQL.
        const QString column = GetFieldInnerName(GetFieldMapTableName(Table()), field);
        EXPECT_TRUE(IsRecordColumnName(column)) << field.toStdString();
        return RecordDatabase::Column(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(column, Table()));
    }
};

// ---- 新开票 ----------------------------------------------------------------------------------

TEST_F(FillingCommands, NewFormGivesEditBoxesTheirDefaultOrNothingAndKeepsLabelsAndPictures)
{
    auto* label = AddPart<CDesignLabel>(Form(), kKindLabel, QStringLiteral("标题"));
    label->SetText(QStringLiteral("转账支票"));
    CDesignEdit* withDefault = AddEdit(QStringLiteral("用途"), false, QStringLiteral("房租"));
    // The default differs from the current text, so keeping the old text, clearing it and applying
    // the default give three different results.
    withDefault->m_strDefault = QStringLiteral("货款");
    CDesignEdit* withoutDefault = AddEdit(QStringLiteral("备注"), false, QStringLiteral("三月"));
    auto* payee = AddPart<CDesignDropdown>(Form(), kKindDropdown, QStringLiteral("收款人"));
    payee->SetText(QStringLiteral("甲公司"));
    auto* amount = AddPart<CDesignCurrency>(Form(), kKindCurrency, QStringLiteral("金额"));
    amount->SetText(QStringLiteral("100.00"));
    auto* picture = AddPart<CDesignImage>(Form(), kKindImage, QStringLiteral("印章"));
    picture->SetText(QStringLiteral("seal.bmp"));
    Save(QStringLiteral("转账支票"));
    int prepared = 0;
    // Counts how often the step for the next cheque runs; a new form must run it once.
    PrintSequence::SetNextChequeStep([&](CChequeView&) { ++prepared; });

    ASSERT_TRUE(CFillingCommands().OnCommand(Cmd::ID_NEW_FORM));

    EXPECT_EQ(label->m_strText, QStringLiteral("转账支票"));
    EXPECT_EQ(withDefault->RawText(), QStringLiteral("货款"));
    EXPECT_EQ(withoutDefault->RawText(), QString());
    EXPECT_EQ(payee->GetText(), QString());
    EXPECT_EQ(amount->GetText(), QString());
    // A picture's text is its file; the next bill still shows it.
    EXPECT_EQ(picture->GetText(), QStringLiteral("seal.bmp"));
    EXPECT_EQ(prepared, 1);
}

// ---- enabling ------------------------------------------------------------------------------

TEST_F(FillingCommands, EachCommandIsEnabledWithATemplateInItsModes)
{
    CFillingCommands commands;
    struct Row {
        const char* name;
        int id;
        bool hasPath;
        int mode;
        bool enabled;
    };
    // Each command is tried in its allowed mode with and without a template, and in modes where it
    // must be off. Batch mode separates them: recording works there, while a new form and a linked
    // bill do not.
    const Row rows[] = {
        {"NewFormFill", Cmd::ID_NEW_FORM, true, kModeFill, true},
        {"NewFormBatch", Cmd::ID_NEW_FORM, true, kModeBatch, false},
        {"NewFormDesign", Cmd::ID_NEW_FORM, true, kModeDesign, false},
        {"NewFormNoTemplate", Cmd::ID_NEW_FORM, false, kModeFill, false},
        {"LinkedFill", Cmd::ID_MAKE_BILL, true, kModeFill, true},
        {"LinkedBatch", Cmd::ID_MAKE_BILL, true, kModeBatch, false},
        {"LinkedRecord", Cmd::ID_MAKE_BILL, true, kModeRecord, false},
        {"LinkedNoTemplate", Cmd::ID_MAKE_BILL, false, kModeFill, false},
        {"RecordFill", Cmd::ID_RECORD_BILL, true, kModeFill, true},
        {"RecordBatch", Cmd::ID_RECORD_BILL, true, kModeBatch, true},
        {"RecordDesign", Cmd::ID_RECORD_BILL, true, kModeDesign, false},
        {"RecordRecordMode", Cmd::ID_RECORD_BILL, true, kModeRecord, false},
        {"RecordNoTemplate", Cmd::ID_RECORD_BILL, false, kModeBatch, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a new document without a path, since the path saved for an earlier
        // row would otherwise count as a template.
        m_doc.DeleteContents();
        m_doc.OnNewDocument();
        if (row.hasPath)
            Save(QStringLiteral("转账支票"));
        m_view->m_nViewMode = row.mode;
        // Both flags start opposite to what is expected, so a command that leaves the state
        // untouched fails the check.
        CommandState state{!row.enabled, true};
        ASSERT_TRUE(commands.QueryCommand(row.id, state));
        EXPECT_EQ(state.enabled, row.enabled);
        EXPECT_FALSE(state.checked);
    }
}

// ---- 记录票据 ----------------------------------------------------------------------------------

TEST_F(FillingCommands, WithoutThePrintRightNothingIsRecordedAndTheUserIsTold)
{
    AddEdit(QStringLiteral("用途"), false, QStringLiteral("货款"));
    Save(QStringLiteral("转账支票"));
    m_view->OnInitialUpdate();
    // All rights but printing are granted, which shows that recording depends on the print right.
    AppState().m_nRights = std::int16_t(kAllRights & ~RIGHT_PRINT);
    for (int mode : {kModeFill, kModeBatch}) {
        SCOPED_TRACE(mode);
        m_view->m_nViewMode = mode;
        // Batch mode gets a selected row with a value. Without one there would be nothing to
        // record, and the test would pass even if the right were not checked.
        if (mode == kModeBatch) {
            CGridlet2000* grid = m_view->BatchGrid();
            ASSERT_NE(grid, nullptr);
            grid->SetCols(2, 0);
            grid->SetRows(2, 0);
            grid->SetCellText(1, 0, 0, QStringLiteral("用途"));
            grid->SetCellText(1, 1, 0, QStringLiteral("房租"));
            grid->SelectRange(1, 1, 1, 1);
        }
        MessageLog messages;
        OnRecordBill(*m_view);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("对不起，你没有记录票据的权限，请跟管理员联系！")});
        // The refusal has to come before the record tables are made, so the template is still
        // unregistered.
        EXPECT_EQ(IsTemplateRegistered(QStringLiteral("转账支票")), 0);
    }
}

TEST_F(FillingCommands, FillModeRecordsTheOpenBill)
{
    AddEdit(QStringLiteral("用途"), false, QStringLiteral("货款"));
    Save(QStringLiteral("转账支票"));
    MessageLog messages;
    // Saving alone does not register the template, as the test above shows, so this first
    // recording also has to create the table that is read next.
    OnRecordBill(*m_view);
    EXPECT_EQ(StoredColumn(QStringLiteral("用途_str")), QStringList{QStringLiteral("货款")});
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(FillingCommands, BatchModeRecordsEverySelectedRowWithAValueAndSkipsEmptyRows)
{
    AddEdit(QStringLiteral("用途"), false);
    CDesignEdit* count = AddEdit(QStringLiteral("数量"), true);
    // The limit of two decimals is what turns 3.14159 into 3.14 below.
    count->m_nDecimals = 2;
    Save(QStringLiteral("进账单"));
    m_view->OnInitialUpdate();
    m_view->m_nViewMode = kModeBatch;
    CGridlet2000* grid = m_view->BatchGrid();
    ASSERT_NE(grid, nullptr);
    grid->SetCols(4, 0);
    grid->SetRows(7, 0);
    grid->SetCellText(1, 0, 0, QStringLiteral("用途"));
    grid->SetCellText(2, 0, 0, QStringLiteral("数量"));
    grid->SetCellText(3, 0, 0, QStringLiteral("不是部件"));
    // Row 1 is empty but for a column that names no part; row 2 has one value.
    grid->SetCellText(3, 1, 0, QStringLiteral("无处可去"));
    // A number in a text field is written without padding: 12.5 stays 12.5, and 12 gets no decimal
    // point.
    grid->SetCellNumber(1, 2, 0, 12.5);
    grid->SetCellNumber(1, 3, 0, 12);
    grid->SetCellNumber(2, 3, 0, 3.14159);
    grid->SetCellText(1, 4, 0, QStringLiteral("运费"));
    grid->SetCellNumber(2, 4, 0, 2.10);
    // Row 5 lies outside the selection.
    grid->SetCellText(1, 5, 0, QStringLiteral("不记录"));
    // The arguments are first column, first row, last column, last row, so this selects columns
    // 1-2 of rows 1-4 and leaves out both row 5 and the column that names no part.
    grid->SelectRange(1, 1, 2, 4);
    MessageLog messages;

    OnRecordBill(*m_view);

    // Four rows are selected but three are recorded, since row 1 has no value for any part. Row 2
    // has no count, which is stored as null and not as 0.
    EXPECT_EQ(StoredColumn(QStringLiteral("用途_str")),
              (QStringList{QStringLiteral("12.5"), QStringLiteral("12"), QStringLiteral("运费")}));
    // Two decimals at most; 2.10 is the number 2.1.
    EXPECT_EQ(StoredColumn(QStringLiteral("数量_num")), (QStringList{"<null>", "3.14", "2.1"}));
    // The bill holds the last recorded row, with trailing zeros dropped.
    EXPECT_EQ(count->RawText(), QStringLiteral("2.1"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(FillingCommands, TheHeadingRowIsNoBillEvenWhenSelected)
{
    AddEdit(QStringLiteral("用途"), false);
    Save(QStringLiteral("进账单"));
    m_view->OnInitialUpdate();
    m_view->m_nViewMode = kModeBatch;
    CGridlet2000* grid = m_view->BatchGrid();
    ASSERT_NE(grid, nullptr);
    grid->SetCols(2, 0);
    grid->SetRows(3, 0);
    grid->SetCellText(1, 0, 0, QStringLiteral("用途"));
    grid->SetCellText(1, 1, 0, QStringLiteral("房租"));
    grid->SelectRange(1, 0, 1, 1);
    int row1 = -1;
    // Makes sure the grid really kept the heading row in the selection. Had it moved the start to
    // row 1, the test would prove nothing.
    grid->GetSelectedRange(nullptr, &row1, nullptr, nullptr);
    ASSERT_EQ(row1, 0);
    OnRecordBill(*m_view);
    // A single record: the heading text did not become a bill of its own.
    EXPECT_EQ(StoredColumn(QStringLiteral("用途_str")), QStringList{QStringLiteral("房租")});
}

// ---- 生成票据 ----------------------------------------------------------------------------------

// A cheque whose values go into the linked template 进账单.
class LinkedBill : public FillingCommands {
protected:
    void SetUp() override
    {
        FillingCommands::SetUp();
        m_target = m_db.TemplatePath(QStringLiteral("进账单"));
        // The target is built as a separate document and written to disk, because the command
        // finds it among the template paths and opens it as a file.
        CFormDoc target;
        target.m_nPageWidth = 1000;
        target.m_nPageHeight = 500;
        for (const char* name : {"付款人全称", "收款人开户银行", "收款人账号", "用途", "付款人账号"})
            AddPart(target, kKindEdit, QString::fromUtf8(name));
        AddPart(target, kKindCurrency, QStringLiteral("金额"));
        AddPart(target, kKindDate, QStringLiteral("出票日期"));
        AddPart(target, kKindEdit, QStringLiteral("备注"));
        QString error;
        ASSERT_TRUE(target.SaveToFile(m_target, &error)) << error.toStdString();
        // The function reads the document's path when it is called, not now. That matters because
        // the tests save the cheque, and so give it its path, only after this setup.
        CChequeView::SetTemplatePathsProvider([this] { return QStringList{m_doc.GetPathName(), m_target}; });

        Form().m_bCheque = 1;
        // The link holds the bare template name, which has to match the file name of one of the
        // provided paths.
        Form().m_arrLinkedBills = QStringList{QStringLiteral("进账单")};
        AddEdit(QStringLiteral("用途"), false, QStringLiteral("货款"));
        AddPart(Form(), kKindCurrency, QStringLiteral("金额"))->SetText(QStringLiteral("1250.50"));
        m_date = AddPart<CDesignDate>(Form(), kKindDate, QStringLiteral("出票日期"));
        m_date->SetDate(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        m_payee = AddPart<CDesignDropdown>(Form(), kKindDropdown, QStringLiteral("收款人全称"));
        m_payee->m_strDataLink = QStringLiteral("收款人|收款人全称");
        // The column headings carry the meaning: bank and account of the payee are found under the
        // headings that bear the names of the target's parts.
        QTableWidget* list = m_payee->Window()->Combo()->GetListCtrl();
        list->setColumnCount(3);
        list->setHorizontalHeaderLabels({QStringLiteral("收款人全称"), QStringLiteral("收款人开户银行"),
                                         QStringLiteral("收款人账号")});
        list->setRowCount(2);
        const char* payees[2][3] = {{"乙公司", "建行朝阳支行", "1100"}, {"丙公司", "工行西城支行", "0200"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                list->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(payees[r][c])));
        // The second row is chosen, so code that always took the first would deliver the wrong
        // bank and account. The text set next agrees with that row.
        m_payee->Window()->Combo()->SetCurSel(1);
        m_payee->SetText(QStringLiteral("丙公司"));
        // The account table knows the payer account under another name.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BankAccount, CompanyName) "
                                           "VALUES (?, ?, ?)",
                                           {QStringLiteral("基本户"), QStringLiteral("6222"),
                                            QStringLiteral("账表公司")})),
                  0);
    }

    // Runs the command with the dialog choosing its entry `choice`.
    void Generate(const QString& choice)
    {
        ModalLog modal([choice](QDialog& dialog) {
            auto& linked = dynamic_cast<CLinkedBillDlg&>(dialog);
            // An entry that is not offered gives -1, which the expectation reports by name of the
            // check instead of leaving the dialog without a selection unnoticed.
            const int row = int(linked.m_model.Entries().indexOf(choice));
            EXPECT_GE(row, 0);
            linked.m_list->setCurrentRow(row);
            linked.OnOK();
            return linked.result();
        });
        OnGenerateLinkedBill(*m_view);
        EXPECT_EQ(modal.Dialogs(), QStringList{"CLinkedBillDlg"});
    }
    // Looks in whatever document is open at the time, so after a successful run it reads the
    // linked bill. Edit boxes give their raw text, other parts their shown text, and a missing
    // part fails the check and gives an empty string.
    QString Value(const QString& name) const
    {
        const CDesignObject* part = m_doc.GetFormDoc().FindObject(name);
        EXPECT_NE(part, nullptr) << name.toStdString();
        if (const auto* edit = dynamic_cast<const CDesignEdit*>(part))
            return edit->RawText();
        return part ? part->GetText() : QString();
    }

    QString m_target;
    CDesignDate* m_date = nullptr;
    CDesignDropdown* m_payee = nullptr;
};

TEST_F(LinkedBill, ThePayersFullNameComesFromTheCustomerDataRowNotTheAccountTable)
{
    auto* payer = AddPart<CDesignDropdown>(Form(), kKindDropdown, QStringLiteral("付款人账号"));
    payer->m_strDataLink = QStringLiteral("付款人|付款人账号");
    QTableWidget* list = payer->Window()->Combo()->GetListCtrl();
    list->setColumnCount(2);
    list->setHorizontalHeaderLabels({QStringLiteral("付款人账号"), QStringLiteral("付款人全称")});
    list->setRowCount(3);
    // Account 6222 stands in two rows with different names, and the account table holds a third
    // name for it, so the result tells which source and which row were used.
    const char* rows[3][2] = {{"6222", "甲公司"}, {"7333", "丁公司"}, {"6222", "甲公司北京分公司"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            list->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][c])));
    // Just the text is set and no list row is selected, so the row has to be found by the account
    // number.
    payer->SetText(QStringLiteral("6222"));
    Save(QStringLiteral("转账支票"));
    // The frame must exist before the command runs, since it is what opens the linked file into
    // the document.
    OpeningFrame frame(m_doc, *m_view);
    MessageLog messages;

    Generate(QStringLiteral("进账单"));

    EXPECT_EQ(frame.opened, QStringList{m_target});
    EXPECT_EQ(m_doc.GetPathName(), m_target);
    // The last row of the account wins.
    EXPECT_EQ(Value(QStringLiteral("付款人全称")), QStringLiteral("甲公司北京分公司"));
    EXPECT_EQ(Value(QStringLiteral("付款人账号")), QStringLiteral("6222"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(LinkedBill, ValuesGoIntoThePartsOfTheSameNamesAndTheChequeAddsPayerAndPayee)
{
    // A plain edit box has no list of customer data, which leaves the account table as the source
    // of the payer's name.
    AddEdit(QStringLiteral("付款人账号"), false, QStringLiteral("6222"));
    Save(QStringLiteral("转账支票"));
    OpeningFrame frame(m_doc, *m_view);
    MessageLog messages;

    Generate(QStringLiteral("进账单"));

    ASSERT_EQ(m_doc.GetPathName(), m_target);
    const struct {
        const char* part;
        const char* value;
    } expected[] = {
        {"用途", "货款"},
        {"金额", "1250.50"},
        {"付款人账号", "6222"},
        // From the account table, the payer account being a plain edit box.
        {"付款人全称", "账表公司"},
        // From the payee list's chosen row.
        {"收款人开户银行", "工行西城支行"},
        {"收款人账号", "0200"},
        // No part of that name in the cheque.
        {"备注", ""},
    };
    for (const auto& row : expected)
        EXPECT_EQ(Value(QString::fromUtf8(row.part)), QString::fromUtf8(row.value)) << row.part;
    // A failed lookup gives a null pointer, and the cast passes it on as null, so the assertion
    // covers both a missing part and one of the wrong kind.
    const auto* date = dynamic_cast<const CDesignDate*>(m_doc.GetFormDoc().FindObject(QStringLiteral("出票日期")));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->GetText(), QStringLiteral("2024年3月15日"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(LinkedBill, ABlankDateStaysBlankInTheLinkedBill)
{
    m_date->DateWindow()->SetBlank();
    Save(QStringLiteral("转账支票"));
    OpeningFrame frame(m_doc, *m_view);
    Generate(QStringLiteral("进账单"));
    ASSERT_EQ(m_doc.GetPathName(), m_target);
    // The part is looked up anew because m_date belonged to the cheque's form, which was cleared
    // when the linked bill was opened.
    const auto* date = dynamic_cast<const CDesignDate*>(m_doc.GetFormDoc().FindObject(QStringLiteral("出票日期")));
    ASSERT_NE(date, nullptr);
    ASSERT_NE(date->DateWindow(), nullptr);
    // A blank date has to be carried over as blank; checking the text alone would not show the
    // state of the date window.
    EXPECT_TRUE(date->DateWindow()->IsBlank());
    EXPECT_EQ(date->GetText(), QString());
}

TEST_F(LinkedBill, ANameNoTemplateBearsIsToldAndNothingIsSavedOrOpened)
{
    // The name is among the cheque's links, so the dialog offers it, but no provided template path
    // bears it. The failure therefore comes after the choice, not before.
    Form().m_arrLinkedBills << QStringLiteral("不存在的票据");
    Save(QStringLiteral("转账支票"));
    const QString source = m_doc.GetPathName();
    const QByteArray before = Bytes(source);
    ASSERT_FALSE(before.isEmpty());
    // What was typed since the last save would reach the file with a save.
    Form().FindObject(QStringLiteral("用途"))->SetText(QStringLiteral("改过的用途"));
    OpeningFrame frame(m_doc, *m_view);
    MessageLog messages;

    Generate(QStringLiteral("不存在的票据"));

    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("找不到关联票据“不存在的票据”，无法生成票据。")});
    EXPECT_TRUE(frame.opened.isEmpty());
    EXPECT_EQ(m_doc.GetPathName(), source);
    EXPECT_EQ(Bytes(source), before);
    // The typed text is still in the open bill, so the refusal neither saved nor discarded it.
    EXPECT_EQ(Value(QStringLiteral("用途")), QStringLiteral("改过的用途"));
}

TEST_F(LinkedBill, CancellingTheDialogDoesNothing)
{
    Save(QStringLiteral("转账支票"));
    const QByteArray before = Bytes(m_doc.GetPathName());
    OpeningFrame frame(m_doc, *m_view);
    ModalLog modal;  // cancels
    OnGenerateLinkedBill(*m_view);
    EXPECT_EQ(modal.Dialogs(), QStringList{"CLinkedBillDlg"});
    EXPECT_TRUE(frame.opened.isEmpty());
    // Cancelling must come before any save of the cheque, so its file is compared byte for byte.
    EXPECT_EQ(Bytes(m_doc.GetPathName()), before);
}

TEST(AccountBookLookups, TheCompanyNameOfAnAccountIsBoundNotSpliced)
{
    RecordDatabase db;
    // The account contains an apostrophe, which would break the statement if it were spliced into
    // the SQL text.
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BankAccount, CompanyName) VALUES (?, ?)",
                                       {QStringLiteral("62'22"), QStringLiteral("甲公司")})),
              0);
    EXPECT_EQ(GetCompanyNameByAccount(QStringLiteral("62'22")), QStringLiteral("甲公司"));
    // Spliced into a quoted comparison, this text would make the condition true for every row and
    // return the company above. Bound as a value it is just an unknown account, which gives an
    // empty name like 9999.
    EXPECT_EQ(GetCompanyNameByAccount(QStringLiteral("' OR '1'='1")), QString());
    EXPECT_EQ(GetCompanyNameByAccount(QStringLiteral("9999")), QString());
}

} // namespace
