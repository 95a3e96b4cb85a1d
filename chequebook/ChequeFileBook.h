#pragma once
// The cheque book kept in grid documents: the folder 支票簿 of the account
// set, its AccountInfo.ini (one section per bank account, named by the
// account number) and one .gdl document per account whose rows are the
// account's cheques. These functions know no window: the cheque-book window,
// its query and the add-account dialog call them.

#include "platform/Geometry.h"
#include "core/SystemForms.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CGridlet2000;

// One bank account as its section of AccountInfo.ini holds it.
struct CBankAccountInfo {
    QString AccountName;
    QString CompanyName;
    QString BankName;
    QString BankNumber;
    QString PhoneNumber;
    QString Fax;
    QString ContactPersion;  // the stored key is spelled so
    QString BankAddress;
    QString Email;
};

namespace ChequeFileBook {

inline const QString kFolderName = QStringLiteral("支票簿");
inline const QString kAccountFileName = QStringLiteral("AccountInfo.ini");
inline const QString kDocumentExtension = QStringLiteral(".gdl");
inline const QString kBackupSuffix = QStringLiteral(".bak");
inline const QString kSheetName = QStringLiteral("支票簿");
// The list documents that share the folder; no account may bear their names.
inline const QString kPayeeDocument = QStringLiteral("收款人");
inline const QString kPurposeDocument = QStringLiteral("支票用途");

// Columns of an account document (column 0 is the row-label column).
enum Column : int {
    kColUseDate = 1,
    kColNumber = 2,
    kColAmount = 3,
    kColPayee = 4,
    kColPurpose = 5,
    kColWriteOffDate = 6,
    kColState = 7,
    kColTemplate = 8,
    kColReceiver = 9,
    kColLimit = 10,
    kColRemark = 11,
    kColPassword = 12,
    kColCount = 13,  // with the label column
};
inline constexpr int kSheet = 0;
inline constexpr int kFirstRow = 1;
// Cells of value type "date" hold day numbers.
inline constexpr int kDateCellType = 3;
inline constexpr int kVoidFontStyle = 4;
inline constexpr int kPlainFontStyle = 0;
inline constexpr COLORREF kPlainBackground = RGB(255, 255, 255);
inline constexpr COLORREF kRowBorderColor = RGB(192, 192, 192);
inline constexpr COLORREF kGridLineColor = RGB(60, 136, 190);
inline constexpr int kRowBorderSide = 0;
inline constexpr int kRowBorderStyle = 2;
inline constexpr int kSelectRows = 2;

QStringList Headings();  // columns 1 to 12

// The folder, the account file and an account's document and its backup.
QString Folder();
QString AccountFile();
QString DocumentPath(const QString& account);
QString BackupPath(const QString& account);
// Creates the folder when it is missing; false when it cannot be made.
bool EnsureFolder();

// An account number may name a file and an ini section: empty when it may,
// else the message to show.
QString CheckAccountNumber(const QString& number);
bool IsSafeAccountNumber(const QString& number);

// Every section name of AccountInfo.ini, in file order; none when the file
// is missing or unreadable.
QStringList AccountNumbers();
// Sorted as the lists show them: by their GB18030 bytes.
QStringList SortedAccountNumbers();
// Fills info from the account's section (missing keys read ""); returns 0.
int ReadAccountInfo(const QString& account, CBankAccountInfo& info);
// Writes the nine keys of the account's section at once; false when the
// file could not be written.
bool WriteAccountInfo(const QString& account, const CBankAccountInfo& info);
// Removes the account's section; the document and its backup go too when
// the number is a safe file name. False when the ini file could not be written.
bool DeleteAccount(const QString& account);

// Lays the grid out as a new, empty document. opening adds what the window
// sets when it makes the document while it opens (the sheet's name, undo).
void LayOutNewDocument(CGridlet2000& grid, bool opening);
// After a document was read or rows were added: the password column masked
// on every cheque row, the window's selection mode.
void PrepareGrid(CGridlet2000& grid);

// The outcome of reading or writing a document; message is shown as it stands.
struct FileResult {
    bool ok = true;
    QString message;
};
// Reads the account's document into the grid when it exists; else lays a
// new one out and saves it under that name. A damaged document leaves the
// grid empty (headings only), keeps the file untouched and says why.
FileResult LoadDocument(CGridlet2000& grid, const QString& account, bool* created = nullptr);
// Writes the whole grid to the account's document.
FileResult SaveDocument(CGridlet2000& grid, const QString& account);

// The payees' full names of 收款人.gdl, one a row from row 1 (a document of
// the older layout, whose first column holds a short code "助记码", keeps the
// name in its second).
QStringList PayeeNames();

// A copy of the grid's first sheet without the password column, for exports.
// It has no parent window.
std::unique_ptr<CGridlet2000> ExportCopy(CGridlet2000& grid);

} // namespace ChequeFileBook
