// The general pages of the edit-box, date, amount and spaced-edit sheets on
// their page models, and the real parts taking the confirmed values back:
// positions in centimetres, names, TAB orders and the rules of each kind.

#include "designer/AmountPageModel.h"
#include "designer/DatePageModel.h"
#include "designer/EditPageModel.h"
#include "designer/SerialEditPageModel.h"
#include "designer/SheetChecks.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CDesignSerialEdit.h"
#include "model/IEditPartSheets.h"
#include "model/IInputPartDialogs.h"
#include "model/IPartSheets.h"
#include "model/TemplateFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the parts' sheets with the real page models: the test edits the
// model as a user would, the page's checks run, and only a model that passed
// them is handed back as confirmed.
class ModelSheets : public IEditPartSheets, public IPartSheets, public IInputPartDialogs {
public:
    // The parts find their sheets through these three registrations, so a ModelSheets object has
    // to be alive while EditProperties runs.
    ModelSheets()
    {
        SetEditPartSheets(this);
        SetPartSheets(this);
        SetInputPartDialogs(this);
    }
    // Clearing the registrations leaves no pointer to a destroyed object and lets a later test
    // start without sheets.
    ~ModelSheets() override
    {
        SetEditPartSheets(nullptr);
        SetPartSheets(nullptr);
        SetInputPartDialogs(nullptr);
    }

    bool EditEdit(EditBoxProperties& v) override { return Drive<EditPageModel>(v, edit); }
    bool EditAmount(AmountProperties& v) override { return Drive<AmountPageModel>(v, amount); }
    bool EditDate(DateProperties& v) override { return Drive<DatePageModel>(v, date); }
    bool EditSerialEdit(SerialEditProperties& v) override { return Drive<SerialEditPageModel>(v, serial); }
    // The kinds from here on are not driven by these tests, so they answer as if the sheet had
    // been cancelled.
    bool EditImage(ImageProperties&) override { return false; }
    bool EditBarcode(BarcodeProperties&) override { return false; }
    bool EditPassword(PasswordProperties&) override { return false; }
    bool EditCheckBox(CheckBoxProperties&) override { return false; }
    bool EditDropdown(DropdownProperties&) override { return false; }

    // An unset function confirms the sheet just as it opened. A set one stays in place for later
    // calls, and many capture loop variables by reference, so the tests assign a new one before
    // each use.
    std::function<void(EditPageModel&)> edit;
    std::function<void(AmountPageModel&)> amount;
    std::function<void(DatePageModel&)> date;
    std::function<void(SerialEditPageModel&)> serial;
    std::optional<QString> problem;   // the last refusal

private:
    // Stands in for one showing of a sheet: build the model from the part's values, let the test
    // change it, then press OK. The result is true only for a confirmed sheet.
    template <class Model, class Values, class Edit>
    bool Drive(Values& v, const Edit& change)
    {
        Model model(v);
        if (change)
            change(model);
        // Apply checks the typed texts and carries them into the model's values, so it must run
        // before those are read. Assigning its result on each run also wipes the refusal of an
        // earlier one.
        problem = model.Apply();
        if (problem)
            return false;
        // Reached only without a problem, so a refused sheet hands nothing back to the part.
        v = model.values;
        return true;
    }
};

// The document takes ownership, and the returned pointer is for the test to look at and must not
// be deleted. It is taken before the move, which leaves the unique_ptr empty.
template <class Part>
Part* AddPart(TestBillView& view, const QString& name, const CRect& templateRect)
{
    auto part = std::make_unique<Part>();
    part->m_strName = name;
    part->m_rcTemplate = templateRect;
    Part* raw = part.get();
    view.Doc().InsertObject(std::move(part));
    return raw;
}

TEST(EditSheet, WithoutTheDesignerNothingOpens)
{
    // No ModelSheets is created here, so no sheets are registered and both kinds return 2, the
    // result for nothing changed. A confirmed sheet returns 1.
    TestBillView view;
    auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("Edit1"), CRect(0, 0, 100, 50));
    auto* amount = AddPart<CDesignCurrency>(view, QStringLiteral("Amount1"), CRect(0, 100, 400, 200));
    EXPECT_EQ(edit->EditProperties(), 2);
    EXPECT_EQ(amount->EditProperties(), 2);
    EXPECT_EQ(edit->m_rcTemplate, CRect(0, 0, 100, 50));
}

TEST(EditSheet, WidthInCentimetresIsStoredExactly)
{
    TestBillView view;
    ModelSheets sheets;
    // One centimetre is 100 units. In binary floating point 1.15 times 100 falls just below 115,
    // so cutting off the fraction would store 114; these widths catch a conversion that does not
    // round.
    struct Row {
        QString width;
        int right;
    } rows[] = {{QStringLiteral("1.15"), 115}, {QStringLiteral("2.3 厘米"), 230}, {QStringLiteral("2.51"), 251}};
    for (const Row& row : rows) {
        // The names have to differ because all three parts stay in one document, and a name
        // already taken would be refused.
        auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("E") + row.width.left(4), CRect(0, 100, 500, 200));
        // The position texts run left, top, width, height, so index 2 is the width. The left edge
        // is 0 here, which makes the right edge equal to the width.
        sheets.edit = [&](EditPageModel& m) { m.measureTexts[2] = row.width; };
        EXPECT_EQ(edit->EditProperties(), 1);
        EXPECT_EQ(edit->m_rcTemplate, CRect(0, 100, row.right, 200)) << row.width.toStdString();
    }
}

TEST(EditSheet, UntouchedPositionKeepsTheRectangle)
{
    TestBillView view;
    ModelSheets sheets;
    auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("Edit1"), CRect(117, 233, 352, 299));
    // Kept to show that confirming an untouched page leaves the screen rectangle as it was, not
    // only the template one.
    const CRect screen = edit->m_rcScreen;
    sheets.edit = [](EditPageModel& m) {
        // The last two texts are the size, not the far corner: 352 - 117 = 235 gives 2.35 and 299
        // - 233 = 66 gives 0.66.
        EXPECT_EQ(m.measureTexts, QStringList({QStringLiteral("1.17 厘米"), QStringLiteral("2.33 厘米"),
                                               QStringLiteral("2.35 厘米"), QStringLiteral("0.66 厘米")}));
    };
    EXPECT_EQ(edit->EditProperties(), 1);
    EXPECT_EQ(edit->m_rcTemplate, CRect(117, 233, 352, 299));
    EXPECT_EQ(edit->m_rcScreen, screen);
}

TEST(EditSheet, NameChecks)
{
    TestBillView view;
    ModelSheets sheets;
    AddPart<CDesignEdit>(view, QStringLiteral("Edit1"), CRect(0, 0, 100, 50));
    auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("Edit2"), CRect(0, 100, 100, 150));
    // The rows run on the same part, so each starts from the name the one before left. A refused
    // row keeps Edit2, and the last one starts from EDIT2. Spaces are trimmed before the emptiness
    // check, which is why a single space counts as empty.
    struct Row {
        const char* what;
        QString typed;
        std::optional<QString> problem;
        QString stored;
    } rows[] = {
        {"empty", QStringLiteral(" "), NameEmptyMessage(), QStringLiteral("Edit2")},
        {"another part's name in other case", QStringLiteral("edit1"), NameTakenMessage(), QStringLiteral("Edit2")},
        {"its own name in other case", QStringLiteral("EDIT2"), std::nullopt, QStringLiteral("EDIT2")},
        {"a new name, trimmed", QStringLiteral(" 收款人 "), std::nullopt, QStringLiteral("收款人")},
    };
    for (const Row& row : rows) {
        sheets.edit = [&](EditPageModel& m) { m.nameText = row.typed; };
        // A refusal reaches the caller as 2, the same as a cancelled sheet, so the problem is
        // compared separately.
        EXPECT_EQ(edit->EditProperties(), row.problem ? 2 : 1) << row.what;
        EXPECT_EQ(sheets.problem, row.problem) << row.what;
        EXPECT_EQ(edit->m_strName, row.stored) << row.what;
    }
}

TEST(EditSheet, RequiredChequeElementKeepsItsName)
{
    TestBillView view;
    // The lock depends on the document being a cheque as well as on the part's name.
    view.Doc().m_bCheque = 1;
    ModelSheets sheets;
    auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("金额"), CRect(0, 0, 100, 50));
    sheets.edit = [](EditPageModel& m) {
        EXPECT_TRUE(m.nameLocked);
        // Typing over a locked name is not an error: the sheet is still confirmed, and the typed
        // text is dropped.
        m.nameText = QStringLiteral("别的");
    };
    EXPECT_EQ(edit->EditProperties(), 1);
    EXPECT_EQ(edit->m_strName, QStringLiteral("金额"));
}

TEST(EditSheet, MeasuresAndTabOrder)
{
    TestBillView view;
    ModelSheets sheets;
    auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("Edit1"), CRect(100, 100, 200, 200));
    edit->m_nTabOrder = 5;
    // The rows build on one another. Both refused rows keep the left edge at 100 and the TAB order
    // at 5; the third stores 300 and 1, and the fourth replaces those with 0 and 7.
    struct Row {
        const char* what;
        QString left;
        QString tab;
        std::optional<QString> problem;
        int storedLeft;
        int storedTab;
    } rows[] = {
        {"a comma", QStringLiteral("12,5"), QStringLiteral("5"), BadMeasureMessage(), 100, 5},
        {"beyond the TAB range", QStringLiteral("1"), QStringLiteral("1001"), TabRangeMessage(), 100, 5},
        {"TAB 0 is stored as 1", QStringLiteral("3 厘米"), QStringLiteral("0"), std::nullopt, 300, 1},
        {"empty is 0", QString(), QStringLiteral("7"), std::nullopt, 0, 7},
    };
    for (const Row& row : rows) {
        sheets.edit = [&](EditPageModel& m) {
            m.measureTexts[0] = row.left;
            m.tabText = row.tab;
        };
        // The return value is not needed, since the recorded problem tells a refusal from a
        // confirmation.
        edit->EditProperties();
        EXPECT_EQ(sheets.problem, row.problem) << row.what;
        EXPECT_EQ(edit->m_rcTemplate.left, row.storedLeft) << row.what;
        EXPECT_EQ(edit->m_nTabOrder, row.storedTab) << row.what;
    }
}

TEST(EditSheet, Alignment)
{
    TestBillView view;
    ModelSheets sheets;
    auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("Edit1"), CRect(0, 0, 100, 50));
    // The list entries are 0, 1, 2 for left, centre, right and for top, middle, bottom. The stored
    // horizontal code depends on both choices: centred is 12 with the vertical middle but 4 at the
    // top, and left in the middle is 9. Both codes therefore have to be written together.
    struct Row {
        const char* what;
        int storedH, storedV;
        int opensH, opensV;   // entries of the two lists
        int chooseH, chooseV;
        int newH, newV;
    } rows[] = {
        {"centred both ways kept", 12, 1, 1, 1, 1, 1, 12, 1},
        {"centred, then 居上", 12, 1, 1, 1, 1, 0, 4, 0},
        {"left, vertically centred, kept", 9, 1, 0, 1, 0, 1, 9, 1},
        {"right at the bottom", 2, 2, 2, 2, 2, 2, 2, 2},
        {"an unknown code opens centred", 7, 5, 1, 1, 0, 1, 9, 1},
    };
    for (const Row& row : rows) {
        // Both codes are set afresh for each row, so the rows do not depend on their order.
        edit->m_nHAlign = row.storedH;
        edit->m_nVAlign = row.storedV;
        sheets.edit = [&](EditPageModel& m) {
            EXPECT_EQ(m.horizontalIndex, row.opensH) << row.what;
            EXPECT_EQ(m.verticalIndex, row.opensV) << row.what;
            m.horizontalIndex = row.chooseH;
            m.verticalIndex = row.chooseV;
        };
        EXPECT_EQ(edit->EditProperties(), 1);
        EXPECT_EQ(edit->m_nHAlign, row.newH) << row.what;
        EXPECT_EQ(edit->m_nVAlign, row.newV) << row.what;
    }
}

TEST(EditSheet, ListsAndRules)
{
    TestBillView view;
    ModelSheets sheets;
    auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("Edit1"), CRect(0, 0, 100, 50));
    // A suffix of 20 opens as entry 0, and confirming then stores 0, so the old number is not
    // kept.
    edit->m_nSuffix = 20;
    edit->m_strSpare1.clear();
    edit->m_bAmountWords = 0;
    sheets.edit = [](EditPageModel& m) {
        EXPECT_EQ(m.suffixIndex, 0);
        EXPECT_EQ(m.currencyIndex, 0);   // "(无)"
        EXPECT_EQ(m.amountWordsIndex, 0);
        // The entry is looked up by its text, so the test does not depend on where it stands in
        // the list.
        m.amountWordsIndex = int(EditPageModel::AmountWordsNames().indexOf(QStringLiteral("英文2")));
    };
    EXPECT_EQ(edit->EditProperties(), 1);
    EXPECT_EQ(edit->m_nSuffix, 0);
    // The entry for no currency is written back as an empty string, not as its caption.
    EXPECT_EQ(edit->m_strSpare1, QString());
    // One list serves two fields: entry 0 switches the words off, and a later entry switches them
    // on and picks the style. Here entry 6 is stored as style 5.
    EXPECT_EQ(edit->m_bAmountWords, 1);
    EXPECT_EQ(edit->m_nCapitalStyle, 5);

    sheets.edit = [](EditPageModel& m) {
        // The second opening starts from what the first one stored, so style 5 has to come back as
        // entry 6.
        EXPECT_EQ(m.amountWordsIndex, 6);
        m.currencyIndex = int(EditPageModel::CurrencyNames().indexOf(QStringLiteral("人民币")));
        m.amountWordsIndex = 0;
        m.decimalsIndex = 4;
    };
    EXPECT_EQ(edit->EditProperties(), 1);
    EXPECT_EQ(edit->m_strSpare1, QStringLiteral("人民币"));
    EXPECT_EQ(edit->m_bAmountWords, 0);
    EXPECT_EQ(edit->m_nDecimals, 4);

    // From here the model is used alone, because these rules act while the page is open and need
    // neither a part nor Apply.
    EditBoxProperties v;
    v.numbersOnly = false;
    v.multiLine = false;
    v.autoShrink = false;
    EditPageModel m(v);
    EXPECT_FALSE(m.NumberControlsEnabled());
    m.SetNumbersOnly(true);
    EXPECT_TRUE(m.NumberControlsEnabled());
    m.SetMultiLine(true);
    EXPECT_FALSE(m.values.autoShrink);
    EXPECT_FALSE(m.AutoShrinkEnabled());
    m.SetMultiLine(false);
    // Leaving multi-line switches auto-shrink on even though it was off at the start; the earlier
    // setting is not remembered.
    EXPECT_TRUE(m.values.autoShrink);
    EXPECT_TRUE(m.AutoShrinkEnabled());
}

TEST(EditSheet, CancelLeavesThePart)
{
    TestBillView view;
    ModelSheets sheets;
    auto* edit = AddPart<CDesignEdit>(view, QStringLiteral("Edit1"), CRect(10, 20, 110, 70));
    edit->m_strDataLink = QStringLiteral("A+B");
    // The data link and the left edge are valid changes; only the empty name is refused. The
    // checks on the part below prove that one bad field holds back all of them.
    sheets.edit = [](EditPageModel& m) {
        m.values.dataLink = QStringLiteral("C");
        m.measureTexts[0] = QStringLiteral("5");
        m.nameText = QString();   // refused: the sheet does not confirm
    };
    EXPECT_EQ(edit->EditProperties(), 2);
    EXPECT_EQ(edit->m_rcTemplate, CRect(10, 20, 110, 70));
    EXPECT_EQ(edit->m_strDataLink, QStringLiteral("A+B"));
    EXPECT_EQ(edit->m_strName, QStringLiteral("Edit1"));
}

TEST(AmountSheet, DigitUnits)
{
    TestBillView view;
    ModelSheets sheets;
    auto* amount = AddPart<CDesignCurrency>(view, QStringLiteral("Amount1"), CRect(0, 0, 400, 100));
    // The list of highest units starts at stored value 3, so 11 opens as entry 8 and choosing
    // entry 3 stores 6. The lowest unit uses the same number in both places. A stored 2 lies below
    // the list and opens as -1, and confirming with -1 keeps the 2.
    struct Row {
        const char* what;
        int storedHigh, storedLow;
        int opensHigh, opensLow;
        int chooseHigh;   // -1: leave the list as it opened
        int newHigh, newLow;
    } rows[] = {
        {"十亿 opens as the last entry", 11, 0, 8, 0, -1, 11, 0},
        {"元 is no entry and is kept", 2, 1, -1, 1, -1, 2, 1},
        {"万 chosen", 9, 0, 6, 0, 3, 6, 0},
    };
    for (const Row& row : rows) {
        amount->m_nHighest = row.storedHigh;
        amount->m_nLowest = row.storedLow;
        sheets.amount = [&](AmountPageModel& m) {
            EXPECT_EQ(m.highestIndex, row.opensHigh) << row.what;
            EXPECT_EQ(m.lowestIndex, row.opensLow) << row.what;
            if (row.chooseHigh >= 0)
                m.highestIndex = row.chooseHigh;
        };
        EXPECT_EQ(amount->EditProperties(), 1);
        EXPECT_EQ(amount->m_nHighest, row.newHigh) << row.what;
        EXPECT_EQ(amount->m_nLowest, row.newLow) << row.what;
    }
}

TEST(AmountSheet, WriteBack)
{
    TestBillView view;
    ModelSheets sheets;
    AddPart<CDesignEdit>(view, QStringLiteral("Edit1"), CRect(0, 0, 100, 50));
    auto* amount = AddPart<CDesignCurrency>(view, QStringLiteral("Amount1"), CRect(0, 100, 400, 200));
    // Differs only in case from the name of an edit box, which shows that names are compared
    // across kinds of part.
    sheets.amount = [](AmountPageModel& m) { m.nameText = QStringLiteral("EDIT1"); };
    EXPECT_EQ(amount->EditProperties(), 2);
    EXPECT_EQ(sheets.problem, NameTakenMessage());

    sheets.amount = [](AmountPageModel& m) {
        // Index 3 is the height, so 1.15 becomes 115 and the bottom edge moves to 100 + 115 = 215.
        m.measureTexts[3] = QStringLiteral("1.15");
        m.tabText = QStringLiteral("0");
        m.values.lineColour = RGB(255, 0, 0);
        // The sheet asks the opposite of what the part stores: not printed set to true becomes
        // m_bPrint 0.
        m.values.notPrinted = true;
        m.values.capital = true;
        // The symbol ends up in m_nSpare3, so that field is in use despite its name.
        m.values.symbol = 17;
    };
    EXPECT_EQ(amount->EditProperties(), 1);
    EXPECT_EQ(amount->m_rcTemplate, CRect(0, 100, 400, 215));
    EXPECT_EQ(amount->m_nTabOrder, 1);
    EXPECT_EQ(amount->m_crLine, RGB(255, 0, 0));
    EXPECT_EQ(amount->m_bPrint, 0);
    EXPECT_EQ(amount->m_bCapital, 1);
    EXPECT_EQ(amount->m_nSpare3, 17);
}

TEST(DateSheet, PrintSwitchFollowsNotPrinted)
{
    // The values start with both flags set, a pair that SetNotPrinted does not leave behind.
    // Opening the page keeps it, and the rule acts only when the setter is called.
    DateProperties v;
    v.switchShown = true;
    v.notPrinted = true;
    DatePageModel m(v);
    EXPECT_TRUE(m.SwitchEnabled());   // not applied when the page opens
    m.SetNotPrinted(true);
    EXPECT_FALSE(m.SwitchEnabled());
    EXPECT_FALSE(m.values.switchShown);
    m.SetNotPrinted(false);
    EXPECT_TRUE(m.SwitchEnabled());
    EXPECT_FALSE(m.values.switchShown);   // offered again, still unchecked
}

TEST(DateSheet, WriteBackAndNames)
{
    TestBillView view;
    view.Doc().m_bCheque = 1;
    ModelSheets sheets;
    // The taken name belongs to an edit box, so the date sheet has to check against the other
    // kinds too.
    AddPart<CDesignEdit>(view, QStringLiteral("用途"), CRect(0, 0, 100, 50));
    auto* date = AddPart<CDesignDate>(view, QStringLiteral("Date1"), CRect(0, 100, 300, 150));
    sheets.date = [](DatePageModel& m) { m.nameText = QStringLiteral("用途"); };
    EXPECT_EQ(date->EditProperties(), 2);
    EXPECT_EQ(sheets.problem, NameTakenMessage());

    sheets.date = [](DatePageModel& m) {
        EXPECT_FALSE(m.nameLocked);
        // Changing the left text moves the part and keeps its width: left goes from 0 to 115 and
        // right from 300 to 415.
        m.measureTexts[0] = QStringLiteral("1.15 厘米");
        m.tabText = QStringLiteral("0");
    };
    EXPECT_EQ(date->EditProperties(), 1);
    EXPECT_EQ(date->m_rcTemplate, CRect(115, 100, 415, 150));
    EXPECT_EQ(date->m_nTabOrder, 1);

    // The name is set on the part itself because the lock is worked out from the name it has when
    // the sheet opens. Date1 was free in the same cheque, while 日期 is locked.
    date->m_strName = QStringLiteral("日期");
    sheets.date = [](DatePageModel& m) { EXPECT_TRUE(m.nameLocked); };
    EXPECT_EQ(date->EditProperties(), 1);
}

TEST(SerialEditSheet, KindsAndUnits)
{
    TestBillView view;
    ModelSheets sheets;
    auto* serial = AddPart<CDesignSerialEdit>(view, QStringLiteral("SEdit1"), CRect(0, 0, 600, 100));
    serial->m_nMode = SerialEditPageModel::kCapitalAmount;
    serial->m_nHighest = 8;
    serial->m_nLowest = 0;

    // Plain boxes, 5 of them: the units 4 down to 0.
    sheets.serial = [](SerialEditPageModel& m) {
        // Plain boxes offer a count in place of the two units. Confirming turns the count into a
        // unit range, which replaces the 8 down to 0 set above.
        m.values.modeIndex = SerialEditPageModel::kPlainBoxes;
        m.values.columnCountIndex = int(SerialEditPageModel::CountNames().indexOf(QStringLiteral("5")));
    };
    EXPECT_EQ(serial->EditProperties(), 1);
    EXPECT_EQ(serial->m_nHighest, 4);
    EXPECT_EQ(serial->m_nLowest, 0);
    // The part keeps the range, so the count is worked out again on opening: 4 down to 0 is 5
    // boxes. In this kind the count can be changed and the units are greyed.
    sheets.serial = [](SerialEditPageModel& m) {
        EXPECT_EQ(SerialEditPageModel::CountNames().value(m.values.columnCountIndex), QStringLiteral("5"));
        EXPECT_TRUE(m.CountEnabled());
        EXPECT_FALSE(m.UnitsEnabled());
    };
    EXPECT_EQ(serial->EditProperties(), 1);

    // Both rows pick the same reversed pair, with the highest unit smaller than the lowest, so the
    // kind alone decides whether the order is checked.
    struct Row {
        const char* what;
        int kind;
        std::optional<QString> problem;
    } rows[] = {
        {"capital amount, 元 above 万 refused", SerialEditPageModel::kCapitalAmount,
         SerialEditPageModel::UnitOrderMessage()},
        // The greyed units of plain boxes are not used and may not block OK.
        {"plain boxes with the same greyed pair", SerialEditPageModel::kPlainBoxes, std::nullopt},
    };
    const int yuan = int(SerialEditPageModel::UnitNames().indexOf(QStringLiteral("元")));
    const int wan = int(SerialEditPageModel::UnitNames().indexOf(QStringLiteral("万")));
    for (const Row& row : rows) {
        sheets.serial = [&](SerialEditPageModel& m) {
            m.values.modeIndex = row.kind;
            m.values.highestIndex = yuan;
            m.values.lowestIndex = wan;
        };
        EXPECT_EQ(serial->EditProperties(), row.problem ? 2 : 1) << row.what;
        EXPECT_EQ(sheets.problem, row.problem) << row.what;
    }
}

TEST(SerialEditSheet, TabOrderAndBoxWidth)
{
    TestBillView view;
    ModelSheets sheets;
    auto* serial = AddPart<CDesignSerialEdit>(view, QStringLiteral("SEdit1"), CRect(0, 0, 600, 100));
    serial->m_nEditWidth = 50;
    serial->m_nTabOrder = 3;
    // The TAB rules differ from those of the edit box: 0 is not raised to 1 and 1500 is accepted,
    // though letters are refused. The rows build on one another, and the last shows that a bad box
    // width also holds back its valid TAB order of 2, leaving 1500.
    struct Row {
        const char* what;
        QString tab;
        QString boxWidth;
        std::optional<QString> problem;
        int storedTab;
        int storedWidth;
    } rows[] = {
        {"letters in the TAB order", QStringLiteral("x"), QStringLiteral("0.5"), NotAnIntegerMessage(), 3, 50},
        {"TAB 0 stays 0", QStringLiteral("0"), QStringLiteral("1.15 厘米"), std::nullopt, 0, 115},
        {"beyond 1000 is taken", QStringLiteral("1500"), QStringLiteral("2.3"), std::nullopt, 1500, 230},
        {"a bad box width", QStringLiteral("2"), QStringLiteral("1,5"), BadMeasureMessage(), 1500, 230},
    };
    for (const Row& row : rows) {
        sheets.serial = [&](SerialEditPageModel& m) {
            m.tabText = row.tab;
            // The box width is a fifth text after the four of the position, and it uses the same
            // scale, so 1.15 is stored as 115.
            m.measureTexts[4] = row.boxWidth;
        };
        serial->EditProperties();
        EXPECT_EQ(sheets.problem, row.problem) << row.what;
        EXPECT_EQ(serial->m_nTabOrder, row.storedTab) << row.what;
        EXPECT_EQ(serial->m_nEditWidth, row.storedWidth) << row.what;
    }
}

} // namespace
