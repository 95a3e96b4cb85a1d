// Every template the build ships (the seed data's cheques and the starting
// layouts of new cheques), filled in: the TAB key visits the input fields in
// the template's TAB order, the cheque's own fields before the stub's, and
// comes back to the first; the longest numerals of a date print between the
// form's 年, 月 and 日; an amount box's 限额 box stays on the bill.

#include "TemplateFixtures.h"
#include "TempProgram.h"
#include "ZeroOffsetPrinter.h"

#include "core/Scaling.h"
#include "model/AmountBox.h"
#include "model/CAmountInputWnd.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"

#include <QApplication>
#include <QDirIterator>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kBuiltResources = QStringLiteral(VELLIX_BINARY_DIR "/resources");

// Every template the build writes: InitData's .che files and the program
// folder's .def layouts.
QStringList ShippedTemplates()
{
    QStringList files;
    for (const QString& folder : {kBuiltResources + "/InitData", kBuiltResources + "/ProgramFolder"}) {
        QDirIterator it(folder, {"*.che", "*.def"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    return files;
}

// The part whose in-place window holds the widget, or null.
const CDesignObject* PartOf(const CFormDoc& doc, const QWidget* widget)
{
    for (int i = 0; widget && i < doc.GetCount(); ++i) {
        const QWidget* window = doc.GetObjectAt(i)->ChildWindow();
        if (window && (window == widget || window->isAncestorOf(widget)))
            return doc.GetObjectAt(i);
    }
    return nullptr;
}

// The stub lies left of the perforation; a template without one has no stub.
bool OnStub(const CFormDoc& doc, const CDesignObject& part)
{
    const CDesignObject* perforation = doc.FindObject(QStringLiteral("骑缝线"));
    return perforation && part.m_rcTemplate.right <= perforation->m_rcTemplate.left;
}

// Opens a template on the view as the bill view fills it in.
void OpenFilledIn(TestBillView& view, const QString& path)
{
    CFormDoc& doc = view.Doc();
    QString error;
    ASSERT_TRUE(doc.LoadFromFile(path, &error)) << error.toStdString();
    view.Window()->resize(doc.m_nPageWidth / 2, doc.m_nPageHeight / 2);
    doc.SetDisplayMode(kDisplayFill);
    for (int i = 0; i < doc.GetCount(); ++i)
        doc.GetObjectAt(i)->ShowChild(true);
    doc.RepositionChildren();
}

TEST(ShippedTemplates, TabVisitsTheChequesFieldsInOrderBeforeTheStubs)
{
    const QStringList templates = ShippedTemplates();
    ASSERT_GE(templates.size(), 10);
    for (const QString& path : templates) {
        SCOPED_TRACE(path.toStdString());
        TestBillView view;
        CFormDoc& doc = view.Doc();
        OpenFilledIn(view, path);
        doc.ApplyTabOrder();
        view.Window()->show();
        QApplication::setActiveWindow(view.Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.Window()));

        QStringList expected;
        bool stubReached = false;
        for (const CDesignObject* part : doc.GetTabOrder()) {
            if (doc.IsTabSkipped(part) || !part->ChildWindow())
                continue;
            expected << part->m_strName;
            const bool onStub = OnStub(doc, *part);
            EXPECT_FALSE(stubReached && !onStub) << part->m_strName.toStdString() << " comes after the stub";
            stubReached = stubReached || onStub;
        }
        ASSERT_GE(expected.size(), 5);

        doc.FindObject(expected.first())->ChildWindow()->setFocus(Qt::TabFocusReason);
        // A field of several boxes (a date) keeps the focus for a few TABs.
        QStringList visited{expected.first()};
        for (int presses = 0; presses < 4 * expected.size() && visited.size() <= expected.size(); ++presses) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << visited.join(' ').toStdString();
            QTest::keyClick(focus, Qt::Key_Tab);
            const CDesignObject* part = PartOf(doc, QApplication::focusWidget());
            const QString name = part ? part->m_strName : QStringLiteral("(outside the fields)");
            if (name != visited.last())
                visited << name;
        }
        EXPECT_EQ(visited.join(' ').toStdString(), (expected + QStringList{expected.first()}).join(' ').toStdString());
    }
}

// On paper at 254 dpi a device unit is a template unit (0.1 mm). The form
// prints 年, 月 and 日 in caption boxes one caption wide at the part's two
// offsets and at its right end; each group of numerals is centred in the gap
// before its caption and must stay inside it, also at its longest: four
// numerals of the year, three of a month 10 to 12 and of most days.
TEST(ShippedTemplates, TheLongestNumeralsOfADatePrintBetweenTheCaptions)
{
    TempProgram program;
    ZeroOffsetPrinter printer;
    Dc::SetFixedScreenMetrics(true);
    const QDate longest[] = {QDate(2026, 10, 21), QDate(2028, 12, 30), QDate(2027, 11, 19)};
    int dates = 0;
    for (const QString& path : ShippedTemplates()) {
        SCOPED_TRACE(path.toStdString());
        TestBillView view;
        OpenFilledIn(view, path);
        for (int i = 0; i < view.Doc().GetCount(); ++i) {
            auto* date = dynamic_cast<CDesignDate*>(view.Doc().GetObjectAt(i));
            if (!date || date->m_nStyle != CDesignDate::kYearMonthDay)
                continue;
            SCOPED_TRACE(date->m_strName.toStdString());
            ++dates;
            const auto units = [](int screen) { return int(std::lround(screen * kTemplateUnitsPerScreenUnit)); };
            const int left = date->m_rcTemplate.left;
            const int caption = units(date->CaptionWidth());
            const int year = left + units(date->m_nFirstOffset);
            const int month = left + units(date->m_nSecondOffset);
            const int day = date->m_rcTemplate.right - caption;
            const std::pair<int, int> gaps[] = {{left, year}, {year + caption, month}, {month + caption, day}};
            for (const QDate& when : longest) {
                date->SetDate(QDateTime(when, QTime(9, 0)));
                Dc paper(254, 254, CSize(view.Doc().m_nPageWidth, view.Doc().m_nPageHeight));
                paper.SetFixedTextMetrics(true);
                paper.SetRecording(true);
                ASSERT_EQ(date->Print(paper), 1);
                std::vector<DcRecord> texts;
                for (const DcRecord& r : paper.Records())
                    if (r.kind == DcOp::DrawText)
                        texts.push_back(r);
                ASSERT_EQ(texts.size(), 3u);
                for (size_t g = 0; g < 3; ++g) {
                    SCOPED_TRACE(texts[g].text.toStdString());
                    paper.SelectFont(texts[g].font);
                    const int width = paper.GetTextExtent(texts[g].text).cx;
                    const int centre = (texts[g].rect.left + texts[g].rect.right) / 2;
                    EXPECT_GE(centre - width / 2, gaps[g].first - 1);
                    EXPECT_LE(centre + width / 2, gaps[g].second + 1);
                }
            }
        }
    }
    Dc::SetFixedScreenMetrics(false);
    EXPECT_GE(dates, 20);
}

// The 限额 box at the right end of an amount box is one column wide (the
// box's width over its column count) and lies on the bill's page.
TEST(ShippedTemplates, TheLimitBoxOfAnAmountBoxStaysOnTheBill)
{
    int boxes = 0;
    for (const QString& path : ShippedTemplates()) {
        SCOPED_TRACE(path.toStdString());
        TestBillView view;
        OpenFilledIn(view, path);
        const CFormDoc& doc = view.Doc();
        ASSERT_EQ(doc.m_bCheque, 1);
        const int pageRight = int(doc.m_nPageWidth * kScreenUnitsPerTemplateUnit);
        for (int i = 0; i < doc.GetCount(); ++i) {
            const auto* amount = dynamic_cast<const CDesignCurrency*>(doc.GetObjectAt(i));
            if (!amount)
                continue;
            SCOPED_TRACE(amount->m_strName.toStdString());
            ++boxes;
            const auto* window = dynamic_cast<const CAmountInputWnd*>(amount->ChildWindow());
            ASSERT_NE(window, nullptr);
            const CRect box = amount->m_rcScreen;
            const int columns = AmountColumns(box.left, box.Width(), amount->m_nHighest, amount->m_nLowest).Count();
            EXPECT_TRUE(window->m_bLimitBox);
            EXPECT_EQ(window->m_nLimitWidth, box.Width() / columns);
            EXPECT_EQ(window->geometry().left(), box.left);
            EXPECT_EQ(window->width(), box.Width() + box.Width() / columns);
            EXPECT_LE(box.right + box.Width() / columns, pageRight);
        }
    }
    EXPECT_GE(boxes, 10);
}

} // namespace
