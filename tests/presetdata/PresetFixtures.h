#pragma once
// What the customer-data tests share: an account set of their own (the
// login state points at it), grid documents written into its folders, and
// a bill view in fill mode whose drop-downs are bound to those documents.

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "controls/CMultiColumnCombo.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CustomerDataLists.h"
#include "view/ViewModeRules.h"

#include <QDir>
#include <QTableWidget>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A grid document: row 0 the titles (from column 1), then the rows; a
// QVariant of type double becomes a number cell.
inline void WriteDocument(const QString& path, const QStringList& titles, const std::vector<QVariantList>& rows)
{
    GridModel model;
    model.SetCols(int(titles.size()) + 1, 0);
    model.SetRows(int(rows.size()) + 1, 0);
    for (int c = 0; c < titles.size(); ++c)
        model.SetCellText(c + 1, 0, 0, titles[c]);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c) {
            const QVariant& v = rows[size_t(r)][c];
            if (v.typeId() == QMetaType::Double)
                model.SetCellNumber(c + 1, r + 1, 0, v.toDouble());
            else
                model.SetCellText(c + 1, r + 1, 0, v.toString());
        }
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(GridDocument::Save(model, path).ok) << path.toStdString();
}

// Every data row of a document (sheet 0, columns 1 on) as texts.
inline std::vector<QStringList> ReadRows(const QString& path)
{
    GridModel model;
    EXPECT_TRUE(GridDocument::Load(path, model).ok) << path.toStdString();
    std::vector<QStringList> rows;
    for (int r = 1; r < model.Rows(0); ++r) {
        QStringList row;
        for (int c = 1; c < model.Cols(0); ++c)
            row << model.CellText(c, r, 0);
        rows.push_back(row);
    }
    return rows;
}

// The rows of a drop-down's list, each as its texts.
inline std::vector<QStringList> ListRows(const CDesignDropdown& part)
{
    const QTableWidget* list = part.Window()->Combo()->GetListCtrl();
    std::vector<QStringList> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << (list->item(r, c) ? list->item(r, c)->text() : QString());
        rows.push_back(row);
    }
    return rows;
}

inline QStringList ListTitles(const CDesignDropdown& part)
{
    const QTableWidget* list = part.Window()->Combo()->GetListCtrl();
    QStringList titles;
    for (int c = 0; c < list->columnCount(); ++c)
        titles << (list->horizontalHeaderItem(c) ? list->horizontalHeaderItem(c)->text() : QString());
    return titles;
}

class CustomerDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("测试");
        AppState().m_nRights = kAllRights;
        m_set = m_program.MakeAccountSet(QStringLiteral("测试"));
        m_doc.OnNewDocument();
        m_view = std::make_unique<CChequeView>(m_doc);
        m_view->m_nViewMode = kModeFill;
    }

    CFormDoc& Form() { return m_doc.GetFormDoc(); }

    CDesignDropdown* AddDropdown(const QString& name, const QString& link, int sort = 0)
    {
        std::unique_ptr<CDesignObject> part = CreateDesignObject(kKindDropdown);
        auto* dropdown = dynamic_cast<CDesignDropdown*>(part.get());
        EXPECT_NE(dropdown, nullptr);
        dropdown->m_strName = name;
        dropdown->m_strDataLink = link;
        dropdown->m_nSortOrder = sort;
        Form().InsertObject(std::move(part));
        return dropdown;
    }

    QString ListPath(const QString& name) const { return m_set + QStringLiteral("/客户资料/") + name + ".gdl"; }

    LoginStateScope m_login;
    TempProgram m_program;
    QString m_set;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
};
