#pragma once
// What the preset data window tests share: a fresh account set (its
// database made by the program's own schema code) that the login state
// points at, with customer-data lists written into its folder 客户资料.

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "presetdata/PresetLists.h"
#include "view/CustomerDataLists.h"
#include "records/RecordFixtures.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

class PresetAccountSet {
public:
    PresetAccountSet()
    {
        AppState().m_strAccountSet = QStringLiteral("测试");
        AppState().m_strUserName = QStringLiteral("张三");
        QDir().mkpath(CustomerDataFolder());
    }

    // A list of rows; the first row holds the column names.
    static void WriteList(const QString& name, const std::vector<QStringList>& rows)
    {
        GridModel model;
        int cols = 1;
        for (const QStringList& row : rows)
            cols = std::max(cols, int(row.size()) + 1);
        model.SetCols(cols, 0);
        model.SetRows(std::max<int>(1, int(rows.size())), 0);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                model.SetCellText(c + 1, r, 0, rows[r][c]);
        ASSERT_TRUE(GridDocument::Save(model, CustomerDataPath(name)).ok);
    }

    // Every row of a list's file, column 1 onward, the names row first.
    static std::vector<QStringList> ReadList(const QString& name)
    {
        GridModel model;
        QString error;
        EXPECT_TRUE(PresetLists::ReadList(name, model, &error)) << error.toStdString();
        std::vector<QStringList> rows;
        for (int r = 0; r < model.Rows(0); ++r) {
            QStringList row;
            for (int c = 1; c < model.Cols(0); ++c)
                row << model.CellText(c, r, 0);
            rows.push_back(row);
        }
        return rows;
    }

    static bool ListFileExists(const QString& name) { return QFile::exists(CustomerDataPath(name)); }

private:
    LoginStateScope m_login;
    RecordDatabase m_db;
};
