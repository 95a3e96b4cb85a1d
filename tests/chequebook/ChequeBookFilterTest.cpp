// The cheque-book filter: its table and default rows, the condition it makes
// (values bound, checked by running it on real rows), a filter that cannot be
// read, and the dialog's round trip through the database.
#include "chequebook/CChequeQueryDlg.h"
#include "chequebook/ChequeBookFilter.h"
#include "ClockAt.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtRadioButton.h"
#include "records/RecordFixtures.h"
#include "view/CPickTemplateDlg.h"
#include "support/Interceptors.h"

#include <QApplication>
#include <QTest>

using namespace ChequeBookFilter;

namespace {

// Shows the dialog as the active window, so that its check boxes take clicks.
void Show(QDialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The wait runs the event loop until the window is active or a timeout passes. EXPECT records
    // a timeout as a failure but lets the test go on, so failed clicks further down can have their
    // cause here.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Without a point QTest clicks the centre of a widget. A check box or radio button can be much
// wider than its indicator and label, and a click in the blank part does not toggle it, so the
// click goes 5 pixels in from the top left corner.
void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }

// An account set whose filter table exists, with the default rows of accounts 3 and 4.
class FilterDatabase : public RecordDatabase {
public:
    FilterDatabase()
    {
        // Each of these calls returns 1 when it has done its work. Two accounts with eleven rows
        // each make 22 rows, the number that the test of a save for an account without rows counts
        // on.
        EXPECT_EQ(CreateFilterTable(), 1);
        EXPECT_EQ(InsertDefaultConditions(3), 1);
        EXPECT_EQ(InsertDefaultConditions(4), 1);
    }
};

void SetRow(int acctId, const QString& name, int on, const QVariant& v1, const QVariant& v2)
{
    // The row is found by account and inner name. ASSERT in a helper leaves only the helper, so
    // after a failed update the calling test still runs on, with the old row in place.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE ChequeBookQry_Cond SET IsUse = ?, Value1 = ?, Value2 = ? "
                                                      "WHERE AcctID = ? AND InnerName = ?"),
                                       {on, v1, v2, acctId, name})),
              0);
}

// The nine placeholders take the account, the number and then rest, so rest must hold exactly
// seven values in the order given below. The template name is fixed in the statement.
int AddCheque(int acctId, const QString& number, const QVariantList& rest)
{
    // rest: RecvCo, Cash, Purpose, State, UseMan, PsWd, UseDate
    EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO ChequeBook (AcctID, ChequeNo, ChequeTempl, RecvCo, "
                                                      "Cash, Purpose, State, UseMan, PsWd, UseDate) "
                                                      "VALUES (?, ?, '转账支票', ?, ?, ?, ?, ?, ?, ?)"),
                                       QVariantList{acctId, number} + rest)),
              0);
    // The largest ID is the new row's as long as IDs grow and nothing else inserts in between,
    // which holds for the tests of this file.
    return theDatabase.QueryValue("SELECT MAX(ID) FROM ChequeBook").toInt();
}

// The cheque numbers the condition selects, in ID order.
QStringList Selected(const CSql& condition)
{
    // The condition's text goes behind WHERE while its values travel separately, so the query runs
    // the very pair that was built. A wrong order of values shows up as wrong cheques even when
    // the text looks right.
    return RecordDatabase::Column(QStringLiteral("SELECT ChequeNo FROM ChequeBook WHERE ") + condition.m_text +
                                      QStringLiteral(" ORDER BY ID"),
                                  condition.m_params);
}

QStringList StoredRows(int acctId)
{
    QStringList rows;
    for (const QVariantList& r :
         RecordDatabase::Rows(QStringLiteral("SELECT InnerName, IsUse, Value1, Value2 FROM ChequeBookQry_Cond "
                                             "WHERE AcctID = ? ORDER BY ID"),
                              {acctId})) {
        QStringList fields;
        // NULL is spelled out so that it differs from an empty string: a row never saved reads
        // "Cash|0|NULL|NULL", a text row saved without input reads "ChequeNo|0||".
        for (const QVariant& v : r)
            fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        rows << fields.join('|');
    }
    return rows;
}

} // namespace

TEST(ChequeBookFilter, TheTableIsMadeOnceAndEachAccountGetsElevenRowsInOrder)
{
    RecordDatabase db;
    EXPECT_FALSE(theDatabase.HasTable("ChequeBookQry_Cond"));
    // Given another name the call returns 0 and makes no filter table; the next call could not
    // return 1 otherwise.
    EXPECT_EQ(CreateFilterTable(QStringLiteral("Other")), 0);
    ASSERT_EQ(CreateFilterTable(), 1);
    EXPECT_TRUE(theDatabase.HasTable("ChequeBookQry_Cond"));
    EXPECT_EQ(CreateFilterTable(), 0);  // already there

    EXPECT_FALSE(HasDefaultConditions(7));
    ASSERT_EQ(InsertDefaultConditions(7), 1);
    EXPECT_TRUE(HasDefaultConditions(7));
    const std::vector<QVariantList> rows = RecordDatabase::Rows(
        "SELECT ID, AcctID, QueryName, InnerName, IsUse, Value1, Value2 FROM ChequeBookQry_Cond ORDER BY ID");
    ASSERT_EQ(rows.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        // IDs in the new table start at 10, so the eleven rows run from 10 to 20 and ordering by
        // ID gives the order of kConditionNames.
        EXPECT_EQ(rows[i][0].toInt(), 10 + i);
        EXPECT_EQ(rows[i][1].toInt(), 7);
        EXPECT_EQ(rows[i][2].toString(), "默认查询");
        EXPECT_EQ(rows[i][3].toString(), kConditionNames[i]);
        // A new row is switched off and has two NULL values, so a new account's filter restricts
        // nothing beyond the account itself.
        EXPECT_EQ(rows[i][4].toInt(), 0);
        EXPECT_TRUE(rows[i][5].isNull());
        EXPECT_TRUE(rows[i][6].isNull());
    }
    // The loop compares the rows with kConditionNames, so a renamed or moved entry would change
    // both sides alike. This literal pins the names and their order.
    EXPECT_EQ(kConditionNames.join(','),
              "ChequeNo,RecvCo,Cash,Purpose,State,UseMan,PsWd,ChequeTempl,Remark,UseDate,VerifyDate");

    // A failing insert leaves none of the eleven behind.
    ASSERT_EQ(theDatabase.Execute("CREATE TRIGGER no_remark BEFORE INSERT ON ChequeBookQry_Cond "
                                  "WHEN NEW.InnerName = 'Remark' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    // Remark is the ninth of the eleven names, so eight rows have gone in when the trigger
    // refuses. They must be taken back, or account 8 would be left with part of a filter.
    EXPECT_EQ(InsertDefaultConditions(8), 0);
    EXPECT_FALSE(HasDefaultConditions(8));
}

TEST(ChequeBookFilter, EachConditionSelectsItsRowsWithEveryValueBound)
{
    FilterDatabase db;
    // With the clock at 15 March 2026, 本月 means March: A1, used on 2 March, falls inside, and A2,
    // used on 27 February, falls outside.
    ClockAt clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    AddCheque(3, "A1", {"O'Brien 公司", 100.0, "货款", "领用", "张三", "111111", "2026-03-02 09:00:00"});
    AddCheque(3, "A2", {"甲公司", 499.99, "工资", "核销", "李四", "222222", "2026-02-27 16:00:00"});
    // UseMan is an empty string here, not NULL. NOT LIKE holds for an empty string but not for
    // NULL, so A3 stays in the result of the 不包含 case. Its NULL use date keeps it out of both date
    // cases.
    AddCheque(3, "A3", {"乙公司", 500.5, "货款", "未用", "", "", QVariant()});
    // B1 would fit the amount range, the purpose 货 and the current month, so it would turn up in
    // those cases if the account were left out of the condition.
    AddCheque(4, "B1", {"甲公司", 200.0, "货款", "领用", "张三", "", "2026-03-03 08:00:00"});

    // The rows hold condition name, switch and the two stored values. They are written to account
    // 3 before the condition is built; text and selected are what must come out.
    struct Case {
        const char* what;
        std::vector<std::tuple<QString, int, QVariant, QVariant>> rows;
        QString text;
        QStringList selected;
    };
    // A condition that counts adds one term in brackets after the account, and one that is off or
    // incomplete adds none. In text conditions the first value is the operator and the second the
    // operand; in the amount and in a span of days both values are bounds. A range of 100 to 500
    // takes A1 at 100 and A2 at 499.99 but not A3 at 500.5.
    const Case cases[] = {
        {"no condition on: the account's cheques", {}, "AcctID = ?", {"A1", "A2", "A3"}},
        {"an amount range, bounds kept with their fen",
         {{"Cash", 1, "100", "500"}},
         "AcctID = ? AND (Cash BETWEEN ? AND ?)",
         {"A1", "A2"}},
        {"an amount needs both bounds", {{"Cash", 1, "100", ""}}, "AcctID = ?", {"A1", "A2", "A3"}},
        {"equality with a quote in the text",
         {{"RecvCo", 1, "=", "O'Brien 公司"}},
         "AcctID = ? AND (RecvCo = ?)",
         {"A1"}},
        {"包含 and 不包含 together",
         {{"Purpose", 1, "包含", "货"}, {"UseMan", 1, "不包含", "李"}},
         "AcctID = ? AND (Purpose LIKE ?) AND (UseMan NOT LIKE ?)",
         {"A1", "A3"}},
        {"SQL typed as a value is only text",
         {{"ChequeNo", 1, "=", "A1' OR '1'='1"}},
         "AcctID = ? AND (ChequeNo = ?)",
         {}},
        {"a text condition without operator is off", {{"ChequeNo", 1, "", "A1"}}, "AcctID = ?", {"A1", "A2", "A3"}},
        {"a condition switched off", {{"ChequeNo", 0, "=", "A1"}}, "AcctID = ?", {"A1", "A2", "A3"}},
        {"the state", {{"State", 1, "=", "核销"}}, "AcctID = ? AND (State = ?)", {"A2"}},
        {"the state 全部 shows every state", {{"State", 1, "=", "全部"}}, "AcctID = ?", {"A1", "A2", "A3"}},
        {"the password is never a condition", {{"PsWd", 1, "=", "111111"}}, "AcctID = ?", {"A1", "A2", "A3"}},
        {"the use date this month",
         {{"UseDate", 1, "=", "本月"}},
         "AcctID = ? AND (UseDate >= ? AND UseDate <= ?)",
         {"A1"}},
        {"the use date in a span of days",
         {{"UseDate", 1, "2026-02-27 00:00:00", "2026-03-01 23:59:59"}},
         "AcctID = ? AND (UseDate >= ? AND UseDate <= ?)",
         {"A2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share account 3, so all eleven rows are reset before a case writes its own.
        // Without this a condition from an earlier case would add its term to the next.
        for (const QString& name : kConditionNames)
            SetRow(3, name, 0, QVariant(), QVariant());
        for (const auto& [name, on, v1, v2] : c.rows)
            SetRow(3, name, on, v1, v2);
        const CSql condition = BuildFilterCondition(3);
        EXPECT_EQ(condition.m_text, c.text);
        // The account is the first value bound. value(0) on an empty list gives an invalid variant
        // that reads as 0, so a condition without values fails this check instead of stopping the
        // run.
        EXPECT_EQ(condition.m_params.value(0).toInt(), 3);
        EXPECT_EQ(Selected(condition), c.selected);
    }
    // The amount condition as numbers: 100 to 500 for account 3.
    SetRow(3, "UseDate", 0, QVariant(), QVariant());
    SetRow(3, "Cash", 1, "100", "500");
    // The bounds were stored as the texts "100" and "500" and come back as numbers, in the order
    // of the three placeholders: account, lower bound, upper bound.
    EXPECT_EQ(BuildFilterCondition(3).m_params, (QVariantList{3, 100.0, 500.0}));
}

TEST(ChequeBookFilter, AFilterThatCannotBeReadShowsNoRowAndSaysSo)
{
    FilterDatabase db;
    AddCheque(3, "A1", {"甲公司", 100.0, "货款", "领用", "张三", "", QVariant()});
    // An account without rows still sees only its own cheques.
    AddCheque(5, "C1", {"甲公司", 100.0, "货款", "领用", "张三", "", QVariant()});
    // FilterDatabase gave rows to accounts 3 and 4 only. Finding none for account 5 is no read
    // error, and the condition falls back to the account alone.
    EXPECT_EQ(Selected(BuildFilterCondition(5)), QStringList{"C1"});

    ASSERT_EQ(theDatabase.Execute("ALTER TABLE ChequeBookQry_Cond RENAME TO Gone"), 0);
    MessageLog messages;
    const CSql condition = BuildFilterCondition(3);
    // ASSERT, because the next line takes the first message by index.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(kReadFailed));
    // A1 belongs to account 3 and would appear if the failed read fell back to the account alone,
    // so the empty list comes from the condition and not from an empty book.
    EXPECT_EQ(Selected(condition), QStringList{});
}

TEST(CChequeQueryDlg, SavedConditionsComeBackInANewDialog)
{
    FilterDatabase db;
    // The odd time of day would show if it slipped into the stored span, which has to run from
    // 00:00:00 to 23:59:59.
    const QDateTime built(QDate(2026, 3, 15), QTime(14, 30, 5));
    ClockAt clock(built);
    // An older filter that still holds a password in the clear.
    SetRow(3, "PsWd", 1, "=", "123456");

    CChequeQueryDlg dlg;
    // LoadConditions reads the rows of m_nAcctID, so the account has to be set first.
    dlg.m_nAcctID = 3;
    dlg.LoadConditions();
    Show(dlg);
    EXPECT_EQ(dlg.windowTitle(), "支票查询");
    // Nothing is on, so nothing but the check boxes can be used.
    EXPECT_FALSE(dlg.TextControls("ChequeNo").op->isEnabled());
    EXPECT_FALSE(dlg.UseDateControls().choices[0]->isEnabled());

    const auto& payee = dlg.TextControls("RecvCo");
    Click(payee.check);
    EXPECT_TRUE(payee.op->isEnabled());
    payee.op->setCurrentText("包含");
    // The value control is a combo box for the payee but an edit for the template name. The cast
    // checks nothing, so it must fit the condition that was asked for.
    static_cast<CExtComboBox*>(payee.value)->setEditText("甲'公司");
    Click(&dlg.CashCheck());
    dlg.CashMin().setText("100");
    dlg.CashMax().setText("500");
    Click(&dlg.StateCheck());
    dlg.StateList().setCurrentText("领用");
    const auto& use = dlg.UseDateControls();
    Click(use.check);
    // Switching the date condition on is not enough to open its two date fields; they open once
    // the span is chosen.
    EXPECT_FALSE(use.from->isEnabled());
    Click(use.choices[kSpanChoice]);
    EXPECT_TRUE(use.from->isEnabled());
    use.from->setDate(QDate(2026, 3, 1));
    use.to->setDate(QDate(2026, 3, 31));
    const auto& verify = dlg.VerifyDateControls();
    Click(verify.check);
    Click(verify.choices[2]);  // 本月

    MessageLog messages;
    dlg.OkButton().click();
    EXPECT_EQ(dlg.result(), int(IDOK));
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Text conditions left off are saved with empty strings, while the password row is switched
    // off and set to NULL, which removes the old 123456. The state is stored with "=" as its
    // operator, and so is the period word of the verify date; the span stores its two bounds
    // instead.
    EXPECT_EQ(StoredRows(3), (QStringList{"ChequeNo|0||", "RecvCo|1|包含|甲'公司", "Cash|1|100|500", "Purpose|0||",
                                          "State|1|=|领用", "UseMan|0||", "PsWd|0|NULL|NULL", "ChequeTempl|0||",
                                          "Remark|0||", "UseDate|1|2026-03-01 00:00:00|2026-03-31 23:59:59",
                                          "VerifyDate|1|=|本月"}));
    // The other account's rows are untouched.
    EXPECT_EQ(StoredRows(4).filter("|1|").size(), 0);

    // A second dialog gets its values from the database, so nothing checked below can stem from
    // the controls of the first.
    CChequeQueryDlg again;
    again.m_nAcctID = 3;
    again.LoadConditions();
    EXPECT_EQ(again.TextControls("RecvCo").check->GetCheck(), 1);
    EXPECT_EQ(again.TextControls("RecvCo").op->currentText(), "包含");
    EXPECT_EQ(static_cast<CExtComboBox*>(again.TextControls("RecvCo").value)->currentText(), "甲'公司");
    EXPECT_EQ(again.TextControls("ChequeNo").check->GetCheck(), 0);
    EXPECT_EQ(again.CashMin().text(), "100");
    EXPECT_EQ(again.StateList().currentText(), "领用");
    EXPECT_EQ(again.UseDateControls().choices[kSpanChoice]->GetCheck(), 1);
    EXPECT_EQ(again.UseDateControls().from->date(), QDate(2026, 3, 1));
    EXPECT_EQ(again.UseDateControls().to->date(), QDate(2026, 3, 31));
    // Loading has to restore which fields are usable as well as their contents: open for the span
    // here, closed for the period word of the verify date below.
    EXPECT_TRUE(again.UseDateControls().from->isEnabled());
    EXPECT_EQ(again.VerifyDateControls().choices[2]->GetCheck(), 1);
    EXPECT_FALSE(again.VerifyDateControls().from->isEnabled());
}

TEST(CChequeQueryDlg, LoadingTurnsOffIncompleteConditionsAndAFailedSaveKeepsTheDialogOpen)
{
    FilterDatabase db;
    // Three of these four rows are switched on but incomplete: the number lacks its value, the
    // remark its operator, and the verify date the "=" before its period word. The complete UseMan
    // row shows that loading does not simply switch everything off.
    SetRow(3, "ChequeNo", 1, "=", "");
    SetRow(3, "Remark", 1, "", "备");
    SetRow(3, "UseMan", 1, "=", "张三");
    SetRow(3, "VerifyDate", 1, "", "本年");
    CChequeQueryDlg dlg;
    dlg.m_nAcctID = 3;
    dlg.LoadConditions();
    EXPECT_EQ(dlg.TextControls("ChequeNo").check->GetCheck(), 0);
    EXPECT_EQ(dlg.TextControls("Remark").check->GetCheck(), 0);
    EXPECT_EQ(dlg.TextControls("UseMan").check->GetCheck(), 1);
    EXPECT_EQ(dlg.VerifyDateControls().check->GetCheck(), 0);

    // An account without rows: saving changes no row.
    CChequeQueryDlg none;
    none.m_nAcctID = 9;
    none.LoadConditions();
    Show(none);
    Click(&none.CashCheck());
    none.OkButton().click();
    EXPECT_EQ(none.result(), int(IDOK));
    // Still twice eleven rows: the save for account 9 updated nothing and inserted nothing either.
    EXPECT_EQ(RecordDatabase::Count("ChequeBookQry_Cond"), 22);

    ASSERT_EQ(theDatabase.Execute("CREATE TRIGGER no_update BEFORE UPDATE ON ChequeBookQry_Cond "
                                  "WHEN NEW.InnerName = 'Remark' BEGIN SELECT RAISE(ABORT, 'locked'); END"),
              0);
    Click(&dlg.CashCheck());
    MessageLog messages;
    // The result is reset so that the check below tells whether this very click accepted the
    // dialog.
    dlg.setResult(0);
    dlg.OkButton().click();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(kSaveFailed));
    EXPECT_NE(dlg.result(), int(IDOK));
    // All or nothing: the amount row written before the failure is back.
    EXPECT_EQ(StoredRows(3)[2], "Cash|0|NULL|NULL");
}

TEST(CChequeQueryDlg, TheTemplatePickerGivesTheNameWithoutFolderAndExtension)
{
    FilterDatabase db;
    CChequeQueryDlg dlg;
    dlg.m_nAcctID = 3;
    dlg.LoadConditions();
    // One path has a folder below the templates, one an extension in capitals and one no extension
    // at all.
    const QStringList picked{"/x/支票/北京/ache.che", "/x/支票/转账支票.CHE", "/x/支票/说明"};
    int turn = 0;
    // The handler stands in for the user: it puts the next path into the picker and answers OK.
    // Its cast relies on the picker being the dialog that opens, which the list of class names
    // confirms afterwards.
    ModalLog modals([&](QDialog& d) {
        auto& picker = static_cast<CPickTemplateDlg&>(d);
        picker.m_strPath = picked[turn++];
        return int(IDOK);
    });
    QStringList names;
    for (int i = 0; i < picked.size(); ++i) {
        dlg.OnPickTemplate();
        // Each pick overwrites the same edit, so the name is read before the next turn.
        names << static_cast<CExtEdit*>(dlg.TextControls("ChequeTempl").value)->text();
    }
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CPickTemplateDlg", "CPickTemplateDlg", "CPickTemplateDlg"}));
    EXPECT_EQ(names, (QStringList{"ache", "转账支票", "说明"}));
}
