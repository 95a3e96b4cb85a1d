// The check-box sheet: the group list built from the template, the glyphs of
// the symbol combo, the TAB number without range, and what OK and Cancel give
// the real part.

#include "SheetsProvider.h"

#include "Interceptors.h"
#include "designer/CSymbolCombo.h"
#include "model/CDesignCheckBox.h"
#include "model/TemplateFixtures.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// The result opens with an empty entry for no group. A name is left out when it is the beginning
// of one already listed, so the outcome depends on the order: "A" after "AB" is dropped, but "AB"
// after "A" stays. A repeated name falls under the same rule, since it begins itself.
TEST(CheckPageModel, GroupEntriesFromTheTemplate)
{
    const struct {
        const char* what;
        QStringList groups;
        QStringList entries;
    } rows[] = {
        {"each group once, in list order", {"A", "B", "A"}, {"", "A", "B"}},
        {"empty groups are not offered", {"", "B", ""}, {"", "B"}},
        {"a beginning of a listed name is left out", {"AB", "A", "ABC"}, {"", "AB", "ABC"}},
        {"a longer name after a shorter one is offered", {"A", "AB"}, {"", "A", "AB"}},
        {"no check boxes", {}, {""}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CheckPageModel::GroupEntries(row.groups), row.entries) << row.what;
}

// The row's texts pass through the model in the order the sheet uses: Load, a changed field,
// Apply, Save. A glyph that is not listed is replaced by the first one and is not refused.
TEST(CheckPageModel, GlyphAndTabNumber)
{
    const struct {
        const char* what;
        const char* glyph;
        const char* tab;
        const char* storedGlyph;
        int storedTab;
    } rows[] = {
        {"a listed glyph", "Webdings|a", "7", "Webdings|a", 7},
        {"an unknown glyph stores the first", "Symbol|x", "7", "Wingdings 2|P", 7},
        {"an empty glyph stores the first", "", "7", "Wingdings 2|P", 7},
        {"no range on the TAB number", "Webdings|r", "5000", "Webdings|r", 5000},
        {"an empty TAB number is 0", "Wingdings 2|O", "", "Wingdings 2|O", 0},
    };
    for (const auto& row : rows) {
        // A new model for each row, so no field is carried over from the row before.
        CheckPageModel model;
        CheckBoxProperties values;
        values.name = QStringLiteral("检查1");
        values.glyphFont = QString::fromUtf8(row.glyph);
        model.Load(values, {}, {QString()});
        // Set after Load, so that the row's text and not the loaded number reaches Apply.
        model.m_strTabOrder = QString::fromUtf8(row.tab);
        // An empty result means the input was accepted. The assertion ends the test otherwise, as
        // Save would then have nothing valid to store.
        ASSERT_TRUE(model.Apply().isEmpty()) << row.what;
        CheckBoxProperties out;
        model.Save(out);
        EXPECT_EQ(out.glyphFont, QString::fromUtf8(row.storedGlyph)) << row.what;
        EXPECT_EQ(out.tabNumber, row.storedTab) << row.what;
    }
}

// The argument tells whether the entry is the highlighted one. A disabled combo takes its colours
// from the palette in place of the fixed blue, white and black.
TEST(SymbolCombo, EntryColoursAndGlyphs)
{
    CSymbolCombo combo;
    EXPECT_EQ(combo.EntryColours(true).background, QColor(0, 0, 128));
    EXPECT_EQ(combo.EntryColours(true).glyph, QColor(Qt::white));
    EXPECT_EQ(combo.EntryColours(false).background, QColor(Qt::white));
    EXPECT_EQ(combo.EntryColours(false).glyph, QColor(Qt::black));
    combo.setEnabled(false);
    // For a disabled widget palette() answers with its disabled colour group, so Button needs no
    // group here.
    EXPECT_EQ(combo.EntryColours(false).background, combo.palette().color(QPalette::Button));
    EXPECT_EQ(combo.EntryColours(true).glyph, combo.palette().color(QPalette::Disabled, QPalette::Text));
    QString face, character;
    EXPECT_TRUE(CSymbolCombo::SplitEntry(QStringLiteral("Wingdings 2|P"), &face, &character));
    EXPECT_EQ(face, QStringLiteral("Wingdings 2"));
    EXPECT_EQ(character, QStringLiteral("P"));
    // Without the bar between face and character there is nothing to split, and the call reports
    // false.
    EXPECT_FALSE(CSymbolCombo::SplitEntry(QStringLiteral("Wingdings 2"), &face, &character));
}

// A template with check boxes in the groups A, B and A, and the one edited.
struct CheckTemplate {
    // The edited part goes in last, behind three others, so the group list has names from before
    // it to collect.
    explicit CheckTemplate(const QString& ownGroup)
    {
        for (const char* group : {"A", "B", "A"}) {
            auto other = std::make_unique<CDesignCheckBox>();
            // The count is read before the insertion, which gives Check0, Check1 and Check2.
            // NameChecks relies on Check1 being taken.
            other->m_strName = QStringLiteral("Check%1").arg(view.Doc().GetCount());
            other->m_strGroup = QString::fromUtf8(group);
            view.Doc().InsertObject(std::move(other));
        }
        auto own = std::make_unique<CDesignCheckBox>();
        own->m_strName = QStringLiteral("选项");
        own->m_strGroup = ownGroup;
        own->m_rcTemplate = CRect(100, 100, 150, 150);
        // The plain pointer is fetched before the move, after which the document owns the part.
        part = own.get();
        view.Doc().InsertObject(std::move(own));
        // Set after the insertion, because inserting a part gives it a TAB number of its own.
        part->m_nTabOrder = 6;
        view.Doc().SelectObject(part);
    }
    TestBillView view;
    CDesignCheckBox* part = nullptr;
};

// Both answers get the same input on a fresh template, so any difference in the part comes from
// the button alone.
TEST(CheckBoxSheet, OkWritesBackAndCancelDoesNot)
{
    PartSheetsScope dialogs;
    for (const bool ok : {true, false}) {
        CheckTemplate open(QStringLiteral("B"));
        QStringList groupEntries;
        QString shownGroup;
        // The handler runs inside EditProperties, while the sheet is open. It fills the captured
        // variables, which are therefore declared before it and compared after the call.
        ModalLog modal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("检查框属性"));
            EXPECT_EQ(Sheet(d).GetPageCount(), 2);
            CPropertyCheckPage& page = PageOf<CPropertyCheckPage>(d);
            for (int i = 0; i < page.m_comboGroup->count(); ++i)
                groupEntries.append(page.m_comboGroup->itemText(i));
            shownGroup = page.m_comboGroup->currentText();
            // A group typed by hand that the list does not have; OK must store it all the same.
            page.m_comboGroup->setEditText(QStringLiteral("新组"));
            page.m_comboSymbol->setCurrentIndex(2);
            page.m_checkChecked->setChecked(true);
            page.m_checkNotPrinted->setChecked(true);
            Type(page.m_editTabOrder, "0");
            Type(page.m_editPosition[0], "2.3");
            return ClickAndAnswer(d, ok ? Sheet(d).OkButton() : Sheet(d).CancelButton());
        });
        EXPECT_EQ(open.part->EditProperties(), ok ? 1 : 2);
        // The list is filled on opening, so it is the same for OK and Cancel.
        EXPECT_EQ(groupEntries, QStringList({"", "A", "B"}));
        EXPECT_EQ(shownGroup, QStringLiteral("B"));
        EXPECT_EQ(open.part->m_strGroup, ok ? QStringLiteral("新组") : QStringLiteral("B"));
        EXPECT_EQ(open.part->m_strGlyphFont, ok ? QStringLiteral("Webdings|a") : QStringLiteral("Wingdings 2|P"));
        EXPECT_EQ(open.part->m_bInitState, ok ? 1 : 0);
        // The box says "not printed" while the part stores "printed", so a ticked box gives 0.
        EXPECT_EQ(open.part->m_bPrint, ok ? 0 : 1);
        EXPECT_EQ(open.part->m_nTabOrder, ok ? 1 : 6);   // 0 is taken as 1 by the part
        // The typed 2.3 becomes 230 in template units. The left edge goes from 100 to 230 and the
        // right one follows from 150 to 280, so the width of 50 is kept.
        EXPECT_EQ(open.part->m_rcTemplate, ok ? CRect(230, 100, 280, 150) : CRect(100, 100, 150, 150));
    }
}

TEST(CheckBoxSheet, AGroupNotListedIsKeptAsItIs)
{
    // "A" is left out of the list behind "AB"; opening and confirming keeps "A".
    PartSheetsScope dialogs;
    CheckTemplate open(QStringLiteral("A"));
    open.view.Doc().GetObjectAt(0)->m_strName = QStringLiteral("first");
    // The groups are now AB, B and A, so the later "A" counts as the beginning of a listed name.
    dynamic_cast<CDesignCheckBox*>(open.view.Doc().GetObjectAt(0))->m_strGroup = QStringLiteral("AB");
    QString shown;
    ModalLog modal([&](QDialog& d) {
        shown = PageOf<CPropertyCheckPage>(d).m_comboGroup->currentText();
        return ClickAndAnswer(d, Sheet(d).OkButton());
    });
    EXPECT_EQ(open.part->EditProperties(), 1);
    EXPECT_EQ(shown, QStringLiteral("A"));
    EXPECT_EQ(open.part->m_strGroup, QStringLiteral("A"));
}

// An empty message marks a name that is accepted. "check1" collides with Check1 although the case
// differs, while the part's own name is no duplicate of itself.
TEST(CheckBoxSheet, NameChecks)
{
    const struct {
        const char* typed;
        const char* message;
    } rows[] = {{"check1", "已有该同名对象，请重新命名对象名称！"}, {"", "对象名称不能为空！"}, {"选项", ""}};
    PartSheetsScope dialogs;
    for (const auto& row : rows) {
        // Braces are needed: with round brackets this line would declare a function.
        CheckTemplate open{QString()};
        MessageLog messages;
        ModalLog modal([&](QDialog& d) {
            Type(PageOf<CPropertyCheckPage>(d).m_editName, QString::fromUtf8(row.typed));
            return ClickAndAnswer(d, Sheet(d).OkButton());
        });
        const QString message = QString::fromUtf8(row.message);
        // A refused name ends with 2, the same result as Cancel, and the part keeps its old name.
        EXPECT_EQ(open.part->EditProperties(), message.isEmpty() ? 1 : 2) << row.typed;
        EXPECT_EQ(messages.Texts(), message.isEmpty() ? QStringList() : QStringList({message})) << row.typed;
        EXPECT_EQ(open.part->m_strName, QStringLiteral("选项"));
    }
}

} // namespace
