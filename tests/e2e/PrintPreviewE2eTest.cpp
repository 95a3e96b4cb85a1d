// The print preview on the real program window (its own Xvfb display): the
// toolbar's "预览" shows the filled bill in the main window's place, and the
// main window comes back where the preview was.

#include "MainWindowFixture.h"
#include "LogIn.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "accounts/AccountSetCreation.h"
#include "accounts/UserStore.h"
#include "app/CChequeApp.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "printing/CPreviewPage.h"
#include "printing/CPrintPreviewDlg.h"
#include "view/CChequeDoc.h"
#include "view/CMainFrame.h"
#include "view/CommandIds.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using PrintPreviewE2e = MainWindowFixture;

int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 100 && c.blue() < 100)
                ++count;
        }
    return count;
}

TEST_F(PrintPreviewE2e, ThePreviewShowsTheBillInTheMainWindowsPlace)
{
    StartAndLogIn();
    CMainFrame* frame = theApp.MainFrame();
    frame->setGeometry(QRect(20, 30, 900, 650));
    ASSERT_EQ(theApp.m_nViewMode, 1);

    // Something to see: the first edit box of the sample cheque gets a text.
    CFormDoc& form = theApp.Document()->GetFormDoc();
    CDesignObject* edit = nullptr;
    for (int i = 0; i < form.GetCount() && !edit; ++i)
        if (dynamic_cast<CDesignEdit*>(form.GetObjectAt(i)))
            edit = form.GetObjectAt(i);
    ASSERT_NE(edit, nullptr);
    edit->SetText(QStringLiteral("北京甲公司"));

    QWidget* button = EnabledToolbarButton(*frame, Cmd::ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(button, nullptr);

    bool frameHidden = false;
    QRect previewPlace;
    int red = 0;
    ModalLog modal([&](QDialog& d) {
        frameHidden = frame->isHidden();
        previewPlace = d.geometry();
        auto& preview = dynamic_cast<CPrintPreviewDlg&>(d);
        if (preview.PageWnd())
            red = RedPixels(preview.PageWnd()->grab().toImage());
        d.grab().save(ScreenshotPath(QStringLiteral("print-preview")));
        d.setGeometry(60, 70, 700, 500);
        return IDOK;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(modal.Dialogs(), QStringList{QStringLiteral("CPrintPreviewDlg")});
    EXPECT_TRUE(frameHidden);
    EXPECT_EQ(previewPlace, QRect(20, 30, 900, 650));
    EXPECT_GT(red, 0);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == QRect(60, 70, 700, 500); }))
        << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->geometry().width() << "x"
        << frame->geometry().height();
    // The bill keeps its value.
    EXPECT_EQ(edit->GetText(), QStringLiteral("北京甲公司"));
}

} // namespace
