// The template page commands on the real main window over a template of a
// real account set: what they write into the template after OK, what Cancel
// keeps, their states, the undo of a move and the background kinds.

#include "designer/CTemplatePageCommands.h"
#include "designer/CBackgroundDlg.h"
#include "designer/CBillSizeDlg.h"
#include "designer/CMoveTemplateDlg.h"
#include "designer/CPageMarginsDlg.h"
#include "designer/CTemplateAttrDlg.h"
#include "designer/DesignCommands.h"

#include "Interceptors.h"
#include "controls/CExtEdit.h"
#include "controls/CMeasureSpinEdit.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "controls/CColorButton.h"
#include "controls/CExtRadioButton.h"
#include "controls/CListCombo.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "core/Scaling.h"
#include "model/CDesignLabel.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace Cmd;

namespace {

QImage Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Gives each test its own account set in a temporary program folder, with a saved bill reopened in
// a document and a main frame over it. The tests send command ids through the frame's router and
// then read the results from the form and the view.
class PageCommands : public testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("甲");
        AppState().m_nViewMode = kModeDesign;
        AppState().m_nRights = std::int16_t(kAllRights);
        m_set = m_program.MakeAccountSet(QStringLiteral("甲"));
        const QString db = m_set + QStringLiteral("/记录/DATA.db");
        ASSERT_TRUE(CreateAccountSetDatabase(db));
        // theDatabase outlives a single test, so whatever it had open is closed before it is
        // pointed at this test's file.
        theDatabase.Close();
        theDatabase.SetDatabasePath(db);

        // The open bill and two more templates of the tree.
        QDir().mkpath(m_set + QStringLiteral("/支票/北京"));
        // One template lies in a subfolder and one beside the bill; the attributes test expects
        // both to be offered by bare name, without folder or ending.
        for (const char* other : {"支票/北京/电汇凭证.che", "支票/进账单.che"}) {
            CFormDoc empty;
            ASSERT_TRUE(empty.SaveToFile(m_set + '/' + QString::fromUtf8(other)));
        }
        CFormDoc bill;
        bill.m_nPageWidth = 2000;
        bill.m_nPageHeight = 1000;
        bill.m_dZoom = 1.0;
        bill.m_crBackground = RGB(10, 20, 30);
        bill.SetBackground(CDib::FromImage(Filled(8, 4, qRgb(200, 0, 0))));
        // 转账支票 is the bill's own name: the attributes test relies on it here to check that the
        // dialog doesn't offer it and still keeps it in the list.
        bill.m_arrLinkedBills = {QStringLiteral("进账单"), QStringLiteral("转账支票")};
        for (int i = 0; i < 3; ++i) {
            // The rectangle is given at 0.4 of the template's units: the first label, 100,80 to
            // 140,100, is found in m_rcTemplate as 250,200 to 350,250, since 100 / 0.4 = 250.
            auto label = std::make_unique<CDesignLabel>(CRect(100 + 60 * i, 80, 140 + 60 * i, 100));
            label->m_strName = QStringLiteral("标签%1").arg(i);
            bill.InsertObject(std::move(label));
        }
        m_path = m_set + QStringLiteral("/支票/转账支票.che");
        ASSERT_TRUE(bill.SaveToFile(m_path));
        // The bill is saved and read back, so the tests work on what a file holds and the document
        // has the path that the page commands need.
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));

        frame = std::make_unique<CMainFrame>(m_doc);
        view().OnInitialUpdate();
        view().m_nViewMode = kModeDesign;
        form().ClearSelection();
        // Cleared after the set-up steps that touch the document, so a later IsModified speaks for
        // the tested command alone.
        m_doc.SetModifiedFlag(false);
        RegisterDesignCommands();
        RegisterTemplatePageCommands();
    }
    void TearDown() override
    {
        UnregisterTemplatePageCommands();
        UnregisterDesignCommands();
        // The frame was built on m_doc and goes first; the database is then closed and its path
        // emptied, as it must not keep pointing into this test's folder.
        frame.reset();
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }
    CChequeView& view() { return *frame->View(); }
    CFormDoc& form() { return m_doc.GetFormDoc(); }
    CommandState State(int id) const { return frame->Router().Query(id); }
    bool Run(int id) const { return frame->Router().Route(id); }
    QList<CRect> Rects()
    {
        QList<CRect> rects;
        for (int i = 0; i < form().GetCount(); ++i)
            rects << form().GetObjectAt(i)->m_rcTemplate;
        return rects;
    }
    QImage Background() { return form().GetBackground() ? form().GetBackground()->ToImage() : QImage(); }
    // The scroll size of a page command, worked out from the page in 0.1 mm.
    CSize ExpectedScroll(int w, int h) const
    {
        // Cut to whole numbers twice, after the zoom and after the 0.4. At zoom 1 a height of 869
        // gives 347.6, cut to 347, and 357 with the 10 added, before the ruler origin comes off.
        const int zw = int(int(w * g_dZoom) * 0.4), zh = int(int(h * g_dZoom) * 0.4);
        return CSize(zw + 10 - g_ptRulerOrigin.x, zh + 10 - g_ptRulerOrigin.y);
    }

    // Members are destroyed in reverse order, so the program folder declared first outlasts the
    // document and the frame that work on its files.
    TempProgram m_program;
    LoginStateScope m_login;
    QString m_set;
    QString m_path;
    CChequeDoc m_doc;
    std::unique_ptr<CMainFrame> frame;
};

// Runs a command with the dialog answered by answer.
template <class Dialog>
QStringList RunWith(const std::function<bool()>& run, const std::function<void(Dialog&)>& answer)
{
    ModalLog modal([&](QDialog& d) {
        auto* dialog = dynamic_cast<Dialog*>(&d);
        // Another kind of dialog is cancelled without calling answer; its name still shows in the
        // returned list.
        if (!dialog)
            return int(IDCANCEL);
        answer(*dialog);
        // An answer that does not call OnOK leaves the result unaccepted and so counts as Cancel,
        // which is how the tests below cancel.
        return d.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    run();
    return modal.Dialogs();
}

} // namespace

TEST_F(PageCommands, PageCommandsNeedAnOpenTemplateInDesignMode)
{
    const struct {
        int mode;
        bool path;
        bool page;
        bool printSetup;
    } rows[] = {
        {kModeDesign, true, true, true}, {kModeFill, true, false, false}, {kModeBatch, true, false, false},
        {kModeRecord, true, false, true}, {kModeDesign, false, false, true},
    };
    for (const auto& row : rows) {
        // OnNewDocument drops the path and nothing reopens the bill, so the row without a path has
        // to stay last.
        if (!row.path)
            m_doc.OnNewDocument();
        view().m_nViewMode = row.mode;
        for (int id : {ID_BACKGROUND, ID_PAGE_SIZE, ID_MOVE_TEMPLATE})
            EXPECT_EQ(State(id).enabled, row.page) << row.mode << " " << row.path << " " << id;
        // Print set-up follows the mode alone: it is available in design and record mode, in
        // design mode even without a path.
        EXPECT_EQ(State(ID_FILE_PRINT_SETUP).enabled, row.printSetup) << row.mode;
    }
}

TEST_F(PageCommands, BillSizeTruncatesAndSetsTheScrollSize)
{
    const QStringList dialogs = RunWith<CBillSizeDlg>([&] { return Run(ID_PAGE_SIZE); }, [](CBillSizeDlg& d) {
        EXPECT_EQ(d.m_editWidth->text(), QStringLiteral("20.00 厘米"));
        d.m_editWidth->setText(QStringLiteral("17.5 厘米"));
        d.m_editHeight->setText(QStringLiteral("8.7 厘米"));
        d.OnOK();
    });
    EXPECT_EQ(dialogs, QStringList{"CBillSizeDlg"});
    EXPECT_EQ(form().m_nPageWidth, 1750);
    // 8.7 x 100 comes to 869.9999... in a double and is cut, not rounded, to 869; 17.5 x 100 is
    // exact.
    EXPECT_EQ(form().m_nPageHeight, 869);
    EXPECT_TRUE(m_doc.IsModified());
    const CSize expected = ExpectedScroll(1750, 869);
    EXPECT_EQ(view().GetTotalSize().cx, expected.cx);
    EXPECT_EQ(view().GetTotalSize().cy, expected.cy);
}

TEST_F(PageCommands, CancelChangesNothingAndLeavesTheBillUnmodified)
{
    RunWith<CBillSizeDlg>([&] { return Run(ID_PAGE_SIZE); }, [](CBillSizeDlg& d) {
        d.m_editWidth->setText(QStringLiteral("5"));
    });
    RunWith<CMoveTemplateDlg>([&] { return Run(ID_MOVE_TEMPLATE); }, [](CMoveTemplateDlg& d) {
        d.m_editLeft->setText(QStringLiteral("5"));
    });
    RunWith<CBackgroundDlg>([&] { return Run(ID_BACKGROUND); }, [](CBackgroundDlg& d) {
        d.m_back.colour->SetCheck(1);
        // SetCheck by itself acts on one button; the second call clears the rest of the group, so
        // that colour is the single kind chosen.
        d.m_back.colour->UncheckOthersInGroup();
    });
    EXPECT_EQ(form().m_nPageWidth, 2000);
    EXPECT_TRUE(form().GetBackground().has_value());
    EXPECT_EQ(Rects()[0], CRect(250, 200, 350, 250));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(PageCommands, MovingOneCentimetreMovesEveryPartAHundredUnitsAndOneUndoPutsThemBack)
{
    const QList<CRect> before = Rects();
    RunWith<CMoveTemplateDlg>([&] { return Run(ID_MOVE_TEMPLATE); }, [](CMoveTemplateDlg& d) {
        d.m_editLeft->setText(QStringLiteral("1.0 厘米"));
        // A negative distance up is a move down: -0.5 cm becomes +50 in y, while 1.0 cm left
        // becomes -100 in x.
        d.m_editUp->setText(QStringLiteral("-0.5 厘米"));
        d.OnOK();
    });
    const QList<CRect> after = Rects();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        CRect moved = before[i];
        moved.OffsetRect(-100, 50);   // 1 cm left, 0.5 cm down
        EXPECT_EQ(after[i], moved) << i;
    }
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(State(ID_EDIT_UNDO).enabled);
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Rects(), before);
    // One undo step held the move of all three labels, so after it there is nothing left to undo.
    EXPECT_FALSE(State(ID_EDIT_UNDO).enabled);
}

TEST_F(PageCommands, PrintSetupInDesignModeKeepsTheMarginsOnTheView)
{
    QStringList dialogs = RunWith<CPageMarginsDlg>([&] { return Run(ID_FILE_PRINT_SETUP); }, [](CPageMarginsDlg& d) {
        EXPECT_DOUBLE_EQ(d.m_spinLeft->GetValue(), 1.0);
        // Text that is no number doesn't stop OK here: the left margin is stored as 0, not left at
        // the 1.0 shown.
        d.m_editLeft->setText(QStringLiteral("abc"));
        d.m_editTop->setText(QStringLiteral("2.5 厘米"));
        d.m_checkBorder->setChecked(false);
        d.OnOK();
    });
    EXPECT_EQ(dialogs, QStringList{"CPageMarginsDlg"});
    EXPECT_DOUBLE_EQ(view().m_dPrintLeftMargin, 0.0);
    EXPECT_DOUBLE_EQ(view().m_dPrintTopMargin, 2.5);
    EXPECT_FALSE(view().m_bPrintPageBorder);

    // In fill and batch mode the command does nothing.
    for (int mode : {kModeFill, kModeBatch}) {
        view().m_nViewMode = mode;
        // The empty list below shows that no dialog opened; the margin and border expected here
        // carry over from the design mode step above.
        ModalLog modal([](QDialog&) { return int(IDOK); });
        Run(ID_FILE_PRINT_SETUP);
        EXPECT_TRUE(modal.Dialogs().isEmpty()) << mode;
        EXPECT_DOUBLE_EQ(view().m_dPrintTopMargin, 2.5);
        EXPECT_FALSE(view().m_bPrintPageBorder);
    }

    // In record mode the record grid's own page set-up runs.
    view().m_nViewMode = kModeRecord;
    ASSERT_NE(view().RecordGrid(), nullptr);
    ModalLog modal;
    Run(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(modal.Dialogs(), QStringList{"QPageSetupDialog"});
}

TEST_F(PageCommands, BackgroundOkUntouchedKeepsThePictureAndTheColourKindDropsIt)
{
    const QImage picture = Background();
    ASSERT_FALSE(picture.isNull());
    RunWith<CBackgroundDlg>([&] { return Run(ID_BACKGROUND); }, [](CBackgroundDlg& d) {
        EXPECT_TRUE(d.m_back.picture->GetCheck());
        EXPECT_FALSE(d.m_back.button->isEnabled());
        d.OnOK();
    });
    EXPECT_EQ(Background(), picture);
    // OK marks the bill as modified even though nothing was changed in the dialog.
    EXPECT_TRUE(m_doc.IsModified());

    RunWith<CBackgroundDlg>([&] { return Run(ID_BACKGROUND); }, [](CBackgroundDlg& d) {
        d.m_back.colour->SetCheck(1);
        d.m_back.colour->UncheckOthersInGroup();
        d.m_back.button->SetColor(RGB(1, 2, 3));
        d.OnOK();
    });
    EXPECT_FALSE(form().GetBackground().has_value());
    EXPECT_EQ(form().m_crBackground, RGB(1, 2, 3));
    // The page shows the colour.
    EXPECT_EQ(view().BackgroundPicture(), QImage());
}

TEST_F(PageCommands, APictureFileReplacesThePictureAndAnUnreadableOneLeavesNone)
{
    const QString file = m_program.Root() + QStringLiteral("/背景.bmp");
    const QImage chosen = Filled(6, 3, qRgb(0, 0, 255));
    ASSERT_TRUE(chosen.save(file, "BMP"));
    const QString junk = m_program.WriteFile(QStringLiteral("坏.bmp"), "not a picture");
    const struct {
        QString path;
        bool picture;
    } rows[] = {{file, true}, {junk, false}};
    // The order matters: the good file leaves a picture in place, so the second row shows that an
    // unreadable file removes it rather than finding none. The colour is untouched by both.
    for (const auto& row : rows) {
        RunWith<CBackgroundDlg>([&] { return Run(ID_BACKGROUND); }, [&](CBackgroundDlg& d) {
            d.m_back.picture->SetCheck(1);
            d.m_back.picture->UncheckOthersInGroup();
            d.m_back.path->setText(row.path);
            d.OnOK();
        });
        EXPECT_EQ(form().GetBackground().has_value(), row.picture) << row.path.toStdString();
        if (row.picture) {
            // A picture loaded from a file may come back in another pixel format, which image
            // comparison could count as a difference.
            EXPECT_EQ(Background().convertToFormat(QImage::Format_RGB32), chosen);
        }
        EXPECT_EQ(form().m_crBackground, RGB(10, 20, 30));
    }
}

TEST_F(PageCommands, AttributesRunFromPropertiesWithNothingSelected)
{
    form().m_bCheque = 1;
    form().m_nAmountReminder = 4;
    QStringList offered;
    bool openedOnPicture = false;
    const QStringList dialogs = RunWith<CTemplateAttrDlg>([&] { return Run(ID_PROPERTIES); }, [&](CTemplateAttrDlg& d) {
        for (int i = 0; i < d.m_cboLinked->count(); ++i)
            offered << d.m_cboLinked->itemText(i);
        openedOnPicture = d.m_back.picture->GetCheck() != 0;
        d.m_editWidth->setText(QStringLiteral("17.5 厘米"));
        d.m_editHeight->setText(QStringLiteral("8.7 厘米"));
        // A text that is not among the choices leaves the stored reminder alone, so the 4 set
        // above must survive OK.
        d.m_cboAmountRemind->setEditText(QStringLiteral("未知"));
        d.m_cboDeviceBizType->setCurrentIndex(4);
        d.m_checkComplete->setChecked(true);
        d.OnOK();
    });
    EXPECT_EQ(dialogs, QStringList{"CTemplateAttrDlg"});
    // The open bill's own name is never offered; the list keeps it.
    EXPECT_EQ(offered, (QStringList{"电汇凭证", "进账单"}));
    // Back in sorted order: 转 (U+8F6C) before 进 (U+8FDB).
    EXPECT_EQ(form().m_arrLinkedBills, (QStringList{"转账支票", "进账单"}));
    EXPECT_TRUE(openedOnPicture);
    EXPECT_TRUE(form().GetBackground().has_value());
    EXPECT_EQ(form().m_nPageWidth, 1750);
    // The same 8.7 gives 870 here and 869 in the bill size dialog, so the two must not be expected
    // to agree. The scroll height follows: 870 x 0.4 = 348 at zoom 1.
    EXPECT_EQ(form().m_nPageHeight, 870);
    EXPECT_EQ(form().m_nAmountReminder, 4);
    EXPECT_EQ(form().m_nDeviceBusinessType, 4);
    EXPECT_EQ(form().m_bCheckComplete, 1);
    EXPECT_TRUE(m_doc.IsModified());
    const CSize expected = ExpectedScroll(1750, 870);
    EXPECT_EQ(view().GetTotalSize().cx, expected.cx);
    EXPECT_EQ(view().GetTotalSize().cy, expected.cy);
}

TEST_F(PageCommands, AttributesCancelledOrAPartSelectedLeaveTheTemplate)
{
    RunWith<CTemplateAttrDlg>([&] { return Run(ID_PROPERTIES); }, [](CTemplateAttrDlg& d) {
        d.m_back.colour->SetCheck(1);
        d.m_back.colour->UncheckOthersInGroup();
    });
    EXPECT_TRUE(form().GetBackground().has_value());
    EXPECT_EQ(form().m_nPageWidth, 2000);
    EXPECT_FALSE(m_doc.IsModified());

    // With a part selected the same command no longer opens the template's attributes. Another
    // dialog may open, so the check looks for the template dialog's name and not for an empty
    // list.
    form().SelectObject(form().GetObjectAt(0));
    ModalLog modal;
    Run(ID_PROPERTIES);
    EXPECT_FALSE(modal.Dialogs().contains(QStringLiteral("CTemplateAttrDlg")));
}
