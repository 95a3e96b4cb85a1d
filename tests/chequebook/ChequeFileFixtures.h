#pragma once
// What the tests of the cheque book in grid documents share: an account set
// that is the current one, with its database, and the user holding every
// right; accounts written as the add-account dialog writes them; documents
// read back from disk.

#include "chequebook/ChequeFileBook.h"
#include "controls/CGridlet2000.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "FileBytes.h"
#include "records/RecordFixtures.h"
#include "support/Interceptors.h"
#include "support/LoginStateScope.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class ChequeFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("测试");
        AppState().m_nRights = kAllRights;
    }

    // An account as the add-account dialog stores it.
    static void AddAccount(const QString& number, const QString& bank = QStringLiteral("工行北京分行"))
    {
        CBankAccountInfo info;
        info.AccountName = QStringLiteral("基本户");
        info.CompanyName = QStringLiteral("甲公司");
        info.BankName = bank;
        ASSERT_TRUE(ChequeFileBook::WriteAccountInfo(number, info));
    }

    // The account's document as it stands on disk.
    static std::unique_ptr<CGridlet2000> ReadDocument(const QString& account)
    {
        auto grid = std::make_unique<CGridlet2000>();
        EXPECT_EQ(grid->OpenFile(ChequeFileBook::DocumentPath(account), QString()), 1)
            << grid->LastFileError().toStdString();
        return grid;
    }

    // Column col of every cheque row.
    static QStringList Column(const CGridlet2000& grid, int col)
    {
        QStringList texts;
        for (int r = 1; r < grid.GetRows(0); ++r)
            texts << grid.GetCellText(col, r, 0);
        return texts;
    }

    LoginStateScope m_login;
    RecordDatabase m_db;
};
