#pragma once
// What "自定义票据快速选择栏" shows and does, without a window: the rows of
// the list (template, name, short name, icon), the edits above it, the
// selected row and which of the row buttons are enabled.
//
// The list's rows are SHORTBARBUTTON values (nCommand unused): strDescription
// is the column "票据名称", strShortName "简称", strFile the hidden "路径"
// and nImage the row's icon. Column "位置" is always the row number from 1.
// A change to a row's texts counts as a row change of that row, as a list
// reports it; the last such change becomes the selection.

#include "view/ShortBarFile.h"

#include <QString>

#include <vector>

class QWidget;

class CShortBarDlgModel {
public:
    // Icon combo items 0 to 38 stand for images 1 to 39.
    static constexpr int kIconItems = 39;
    static constexpr int kNoIcon = -1;

    // Fills the rows from ShortBar.INI; entries without a file are left out.
    // No row is selected and the row buttons are disabled.
    void Load();

    // "选择" gave a template (a full path): m_strPath becomes its stored form,
    // the bill name its file name without the last extension, and the short
    // name the default one for that name, when there is one.
    void OnChoose(const QString& fullPath);
    // "添加": a row from the edits at the end; without a bill name it says
    // "请先选择票据后再添加。" and adds nothing. True when a row was added.
    bool OnAdd(QWidget* parent = nullptr);
    // "删除": the selected row goes.
    void OnDelete();
    // "前移" / "后移": the selected row changes places with its neighbour and
    // stays selected; the position numbers stay where they are.
    void OnMoveUp();
    void OnMoveDown();
    // "修改": the selected row takes the edits.
    void OnModify();
    // The list reports a change of row (a new selection, or a row's texts set).
    void OnRowChanged(int row);
    // "确定": ShortBar.INI is written anew from the rows. A failed write is
    // reported in Chinese and gives false: the dialog then stays open and the
    // old file stays as it was.
    bool OnOK(QWidget* parent = nullptr) const;

    const std::vector<SHORTBARBUTTON>& Rows() const { return m_rows; }
    int RowCount() const { return int(m_rows.size()); }
    // Column "位置" of a row.
    static QString PositionText(int row) { return QString::number(row + 1); }
    // The image a combo item stands for, and the item that shows an image
    // (kNoIcon when no item does).
    static int ImageOfIcon(int icon) { return icon + 1; }
    static int IconOfImage(int image);

    // The edits: "票据" (read-only), "简称", the icon combo's item.
    QString m_strBillName;
    QString m_strShortName;
    int m_nIcon = 0;
    // The chosen template, relative to the account set's folder with "\".
    QString m_strPath;
    int m_nSel = -1;
    bool m_bAdding = false;
    bool m_bMoving = false;

    // The row buttons ("添加" is always enabled).
    bool m_bCanMoveUp = false;
    bool m_bCanMoveDown = false;
    bool m_bCanDelete = false;
    bool m_bCanModify = false;

private:
    bool HasSelection() const { return m_nSel >= 0 && m_nSel < RowCount(); }
    void DisableRowButtons();
    void Move(int neighbour);

    std::vector<SHORTBARBUTTON> m_rows;
};
