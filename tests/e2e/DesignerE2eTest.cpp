// The template designer on the real main window: the administrator switches
// the sample cheque to design mode, draws parts with the mouse, undoes and
// redoes, saves, and the saved file holds what he left.

#include "MainWindowFixture.h"
#include "designer/CPropertyEditPage.h"
#include "designer/CPropertySheet.h"

#include <QLineEdit>
#include <QPushButton>
#include "app/CChequeApp.h"
#include "core/Scaling.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QTest>

namespace {

class DesignerE2eTest : public MainWindowFixture {
protected:
    bool Enabled(int id) const { return theApp.MainFrame()->Router().Query(id).enabled; }
    void Run(int id) { ASSERT_TRUE(theApp.MainFrame()->Router().Route(id)) << id; }

    // Picks a tool as the user does and draws from one client point to another.
    void Draw(int toolCommand, const QPoint& from, const QPoint& to)
    {
        ASSERT_TRUE(Enabled(toolCommand));
        Run(toolCommand);
        QWidget* viewport = GetChequeView()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }

    // A client point on the page at 100 %: page pixels are client pixels less
    // the rulers' 40 and plus the scroll position.
    static CPoint PagePoint(const QPoint& client)
    {
        const CPoint scroll = GetChequeView()->GetScrollPosition();
        return DividePoint(client.x() + scroll.x + g_ptRulerOrigin.x, client.y() + scroll.y + g_ptRulerOrigin.y,
                           g_dZoom);
    }
};

struct PartSeen {
    int type;
    QString name;
    CPoint topLeft;
    friend bool operator==(const PartSeen&, const PartSeen&) = default;
};

QList<PartSeen> PartsOf(const CFormDoc& form)
{
    QList<PartSeen> parts;
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* p = form.GetObjectAt(i);
        parts.append({p->m_nType, p->m_strName, p->m_rcScreen.TopLeft()});
    }
    return parts;
}

} // namespace

const QString kEditName = QStringLiteral("收款人开户行名称");

TEST_F(DesignerE2eTest, PartsDrawnUndoneAndRedoneAreSavedAsLeft)
{
    StartAndLogInOnTheWholeScreen();
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    const QString path = theApp.Document()->GetPathName();
    ASSERT_FALSE(path.isEmpty());

    Run(Cmd::ID_MODE_DESIGN);
    ASSERT_EQ(view->GetViewMode(), kModeDesign);
    CFormDoc& form = view->GetDocument().GetFormDoc();
    const QList<PartSeen> sample = PartsOf(form);

    // Outside design mode the tools stay off; here they are on.
    EXPECT_TRUE(Enabled(Cmd::ID_TOOL_EDIT));
    EXPECT_FALSE(Enabled(Cmd::ID_EDIT_UNDO)) << "a bill opens with no history";

    const QPoint editFrom(120, 90), editTo(260, 115);
    const QPoint dateFrom(120, 140), dateTo(300, 165);
    const QPoint lineFrom(340, 200), lineTo(160, 200);
    Draw(Cmd::ID_TOOL_EDIT, editFrom, editTo);
    // A property set in the new part's sheet, as the user does: its name.
    {
        ModalLog sheet([](QDialog& d) {
            auto& properties = dynamic_cast<CPropertySheet&>(d);
            auto* page = dynamic_cast<CPropertyEditPage*>(properties.GetPage(0));
            if (!page)
                return int(QDialog::Rejected);
            page->Fields().NameEdit()->setText(kEditName);
            properties.OkButton()->click();
            return d.result();
        });
        ASSERT_TRUE(Enabled(Cmd::ID_PROPERTIES));
        Run(Cmd::ID_PROPERTIES);
        EXPECT_EQ(sheet.Dialogs().size(), 1);
        ASSERT_EQ(form.GetCount(), sample.size() + 1);
        EXPECT_EQ(form.GetObjectAt(int(sample.size()))->m_strName, kEditName);
    }
    Draw(Cmd::ID_TOOL_DATE, dateFrom, dateTo);
    Draw(Cmd::ID_TOOL_LINE, lineFrom, lineTo);
    ASSERT_EQ(form.GetCount(), sample.size() + 3);
    const CDesignObject* edit = form.GetObjectAt(int(sample.size()));
    const CDesignObject* date = form.GetObjectAt(int(sample.size()) + 1);
    const CDesignObject* line = form.GetObjectAt(int(sample.size()) + 2);
    EXPECT_EQ(edit->m_nType, kKindEdit);
    EXPECT_EQ(date->m_nType, kKindDate);
    EXPECT_EQ(line->m_nType, kKindLine);
    EXPECT_EQ(line->m_rcScreen.TopLeft(), PagePoint(lineFrom)) << "the line starts where the press was";
    EXPECT_EQ(line->m_rcScreen.BottomRight(), PagePoint(lineTo));
    EXPECT_EQ(view->m_nTool, 0) << "each tool draws one part";

    // The screenshot shows the design view with its rulers and the new line's tracker.
    QTest::qWait(50);
    EXPECT_TRUE(theApp.MainFrame()->grab().toImage().save(ScreenshotPath(QStringLiteral("designer-parts"))));

    const QList<PartSeen> expected = sample + QList<PartSeen>{
        {kKindEdit, kEditName, PagePoint(editFrom)},
        {kKindDate, date->m_strName, PagePoint(dateFrom)},
    };

    ASSERT_TRUE(Enabled(Cmd::ID_EDIT_UNDO));
    Run(Cmd::ID_EDIT_UNDO);
    Run(Cmd::ID_EDIT_UNDO);
    EXPECT_EQ(form.GetCount(), sample.size() + 1);
    ASSERT_TRUE(Enabled(Cmd::ID_EDIT_REDO));
    Run(Cmd::ID_EDIT_REDO);
    EXPECT_EQ(PartsOf(form), expected);
    EXPECT_TRUE(Enabled(Cmd::ID_EDIT_REDO)) << "the line's step is still there to redo";

    Run(Cmd::ID_FILE_SAVE);
    CFormDoc saved;
    QString error;
    ASSERT_TRUE(saved.LoadFromFile(path, &error)) << error.toStdString();
    EXPECT_EQ(PartsOf(saved), expected);

    // Outside design mode the designer's commands are off.
    Run(Cmd::ID_MODE_FILL);
    EXPECT_FALSE(Enabled(Cmd::ID_TOOL_EDIT));
    EXPECT_FALSE(Enabled(Cmd::ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(Cmd::ID_LOCK));
}
