// Saving and closing the bill: the modified flag, the notice to a calling
// copy, the read-only template on close and the remembered last bill.
#include "view/CChequeDoc.h"
#include "FileBytes.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/CAppState.h"
#include "model/CDesignLabel.h"
#include "platform/Profile.h"
#include "view/CChequeView.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The account set "set" of a temporary program folder is the current one.
class DocFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldSet = AppState().m_strAccountSet;
        m_oldMode = AppState().m_nViewMode;
        AppState().m_strAccountSet = QStringLiteral("set");
        m_setFolder = m_program.MakeAccountSet(QStringLiteral("set"));
        CChequeDoc::SetCallerNotifier([this](bool newTemplate) { m_notices << newTemplate; });
    }
    void TearDown() override
    {
        CChequeDoc::SetCallerNotifier({});
        g_bTemplateListChanged = false;
        AppState().m_strAccountSet = m_oldSet;
        AppState().m_nViewMode = m_oldMode;
    }

    // A template with one label, written to the account set's folder.
    QString WriteBill(const QString& relative)
    {
        CFormDoc form;
        form.m_nPageWidth = 1500;
        form.m_nPageHeight = 800;
        form.InsertObject(std::make_unique<CDesignLabel>(CRect(0, 0, 40, 20)));
        return m_program.WriteFile(QStringLiteral("帐套/set/") + relative, form.SaveToBytes());
    }

    TempProgram m_program;
    QString m_setFolder;
    QList<bool> m_notices;
    QString m_oldSet;
    int m_oldMode = -1;
};

TEST_F(DocFixture, SavedBillClearsTheFlagAndTellsTheCaller)
{
    const QString path = WriteBill(QStringLiteral("支票/a.che"));
    CChequeDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.GetFormDoc().m_nPageWidth = 1600;
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    // A template made in this copy since: the caller also reloads its tree, once.
    g_bTemplateListChanged = true;
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(m_notices, (QList<bool>{false, true, false}));
    EXPECT_FALSE(g_bTemplateListChanged);
    CFormDoc reread;
    ASSERT_TRUE(reread.LoadFromFile(path));
    EXPECT_EQ(reread.m_nPageWidth, 1600);
}

TEST_F(DocFixture, FailedSaveKeepsTheFlagTellsTheUserAndNoCaller)
{
    const QString path = WriteBill(QStringLiteral("支票/a.che"));
    CChequeDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetModifiedFlag();
    g_bTemplateListChanged = true;
    // A folder that is a file: nothing can be written below it.
    const QString target = path + QStringLiteral("/b.che");
    MessageLog messages;
    EXPECT_FALSE(doc.OnSaveDocument(target));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(m_notices.isEmpty());
    EXPECT_TRUE(g_bTemplateListChanged);   // still owed to the next save that works
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages().front().text.startsWith(QStringLiteral("无法保存文件 %1。").arg(target)));
    EXPECT_EQ(doc.GetPathName(), path);
}

TEST_F(DocFixture, CloseInFillModeSavesAndAsksFirstForAReadOnlyTemplate)
{
    struct Row {
        const char* name;
        bool readOnly;
        int answer;
        bool asked;
        bool saved;
    };
    const Row rows[] = {
        {"WritableIsSavedSilently", false, IDOK, false, true},
        {"ReadOnlyKeptWhenTheUserSaysNo", true, IDNO, true, false},
        {"ReadOnlySavedWhenTheUserSaysYes", true, IDYES, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = WriteBill(QStringLiteral("支票/%1.che").arg(row.name));
        const QByteArray before = Bytes(path);
        CChequeDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        CChequeView view(doc);
        ASSERT_EQ(view.GetViewMode(), 1);
        doc.GetFormDoc().m_nPageWidth = 1700;   // as if something was filled in
        if (row.readOnly)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
        MessageLog messages(row.answer);
        doc.OnCloseDocument();
        ASSERT_EQ(messages.Messages().size(), row.asked ? 1 : 0);
        if (row.asked) {
            EXPECT_EQ(messages.Messages().front().flags & MB_YESNO, unsigned(MB_YESNO));
        }
        EXPECT_EQ(Bytes(path) != before, row.saved);
        EXPECT_EQ(bool(QFile::permissions(path) & QFileDevice::WriteOwner), !row.readOnly || row.saved);
        EXPECT_TRUE(doc.GetPathName().isEmpty());
    }
}

TEST_F(DocFixture, CloseWithoutAViewOrInDesignModeSavesNothing)
{
    const QString path = WriteBill(QStringLiteral("支票/a.che"));
    const QByteArray before = Bytes(path);
    {
        CChequeDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        doc.GetFormDoc().m_nPageWidth = 1700;
        ASSERT_EQ(GetChequeView(), nullptr);
        doc.OnCloseDocument();
    }
    {
        CChequeDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        CChequeView view(doc);
        view.m_nViewMode = 0;
        view.SetViewMode();   // no frame yet: no rights asked
        ASSERT_EQ(view.GetViewMode(), 0);
        doc.GetFormDoc().m_nPageWidth = 1700;
        doc.OnCloseDocument();
    }
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(DocFixture, RecentFileIsRelativeToTheAccountSetWithBackslashes)
{
    const QString settings = m_setFolder + QStringLiteral("/setting.ini");
    struct Row {
        const char* name;
        QString path;
        QString remembered;
    };
    const Row rows[] = {
        {"InCheques", WriteBill(QStringLiteral("支票/工行/转账.che")), QStringLiteral("支票\\工行\\转账.che")},
        {"InBills", WriteBill(QStringLiteral("票据/进账单.che")), QStringLiteral("票据\\进账单.che")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CChequeDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(row.path));
        doc.SaveRecentFile();
        EXPECT_EQ(Profile::GetString(settings, QStringLiteral("RecentFile"), QStringLiteral("ChequeFile")), row.remembered);
    }
    // A bill outside the account set is not remembered.
    const QString outside = m_program.WriteFile(QStringLiteral("别处/x.che"), Bytes(rows[0].path));
    CChequeDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(outside));
    doc.SaveRecentFile();
    EXPECT_EQ(Profile::GetString(settings, QStringLiteral("RecentFile"), QStringLiteral("ChequeFile")), rows[1].remembered);
}

} // namespace
