#pragma once
// The cheque book's purpose and payee lists, each a grid document in the
// account set's folder 支票簿, and the customer-data lists the cheque edit
// dialog offers. Window-free: the list dialogs and their add dialogs call it.
//
// Purpose document 支票用途.gdl: sheet "支票用途", the heading "支票用途" in
// row 0 of column 1, one purpose a row below it. Payee document 收款人.gdl:
// sheet "收款人", headings in row 0 (the user may rename them), one payee a
// row: full name, bank, account number in columns 1 to 3.

#include <QString>
#include <QStringList>

class CGridlet2000;

namespace ChequeLists {

inline const QString kFolder = QStringLiteral("支票簿");
inline const QString kPurposeFile = QStringLiteral("支票用途.gdl");
inline const QString kPayeeFile = QStringLiteral("收款人.gdl");
inline const QString kPurposeSheet = QStringLiteral("支票用途");
inline const QString kPayeeSheet = QStringLiteral("收款人");
inline const QStringList kPayeeHeadings{QStringLiteral("收款人全称"), QStringLiteral("收款人开户银行"),
                                        QStringLiteral("收款人账号")};
// The first column of an older payee layout, removed when such a document opens.
inline const QString kOldCodeHeading = QStringLiteral("助记码");
// Longest purpose, in bytes of the stored text (a Chinese character counts two).
constexpr int kPurposeMaxBytes = 50;

inline const QString kPurposeTooLong = QStringLiteral("支票用途请不要超过25个汉字长度！");
inline const QString kPurposeExists = QStringLiteral("已有该用途，请添加新的用途！");
inline const QString kSelectRow = QStringLiteral("请选择一行!");
inline const QString kRenameEmpty = QStringLiteral("要修改的列名和修改后的列名均不能为空");

// <account set>/支票簿/<file>.
QString PurposeDocumentPath();
QString PayeeDocumentPath();

// Opens the document into the grid, or, when there is none, lays out a new
// one and saves it. False with the reason (in Chinese) when the document
// cannot be read or the new one cannot be written; a document that cannot be
// read is left as it is on disk.
bool OpenPurposeList(CGridlet2000& grid, QString* error);
bool OpenPayeeList(CGridlet2000& grid, QString* error);
// Writes the whole grid to path (making its folder); false with the reason.
bool SaveList(CGridlet2000& grid, const QString& path, QString* error);

// Empty when the purpose may stand in row `editedRow` (-1 for a new one), else
// the refusal: too long, or equal to column 1 of another row (the heading too).
QString CheckPurpose(const CGridlet2000& grid, const QString& purpose, int editedRow);

// A new last row holding the texts as text cells in columns 1.., its number.
int AppendRow(CGridlet2000& grid, const QStringList& texts);
// The texts into columns 1.. of a row, as text cells.
void SetRowTexts(CGridlet2000& grid, int row, const QStringList& texts);
// The first selected row when it is a list row (1 to the last), else -1.
int SelectedListRow(const CGridlet2000& grid);
// Deletes the selected rows from the first to the last, never the heading;
// false when no list row is selected.
bool DeleteSelectedRows(CGridlet2000& grid);

// Column 1 of rows 1 and later of a grid document, each text once (letter
// case ignored), in document order; empty when the document cannot be read.
QStringList ReadFirstColumn(const QString& path);
// The full name of the payee whose column 1 equals text, ignoring letter case
// and the blanks around it (column 1 itself; column 2 in an older document
// whose column 1 holds short codes); empty when none does.
QString LookUpPayee(const QString& path, const QString& text);

// The names of all templates below the account set's 支票 folder, at any depth.
QStringList ChequeTemplateNames();

} // namespace ChequeLists
