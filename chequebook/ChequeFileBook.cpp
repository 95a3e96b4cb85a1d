/*
 * Keeps bank accounts as sections of one ini file and their cheques as one grid document per
 * account, all in a folder of the account set. An account number becomes part of a file name, so
 * loading, saving and writing account data check it first, and deleting checks it before touching
 * documents. Loading opens the existing document or lays out a new one and saves it at once.
 * Nothing is cached: paths are built and lists read anew on each call. The payee and purpose lists
 * are read through hidden grids, and exports are made from a copy.
 */
#include "chequebook/ChequeFileBook.h"

#include "controls/CGridlet2000.h"
#include "controls/grid/GridTypes.h"
#include "core/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ChequeFileBook {

namespace {

const QString kAccountName = QStringLiteral("AccountName");
const QString kCompanyName = QStringLiteral("CompanyName");
const QString kBankName = QStringLiteral("BankName");
const QString kBankNumber = QStringLiteral("BankNumber");
const QString kPhoneNumber = QStringLiteral("PhoneNumber");
const QString kFax = QStringLiteral("Fax");
const QString kContactPersion = QStringLiteral("ContactPersion");
const QString kBankAddress = QStringLiteral("BankAddress");
const QString kEmail = QStringLiteral("Email");

// Widths in pixels of columns 1 to 10; 11 and 12 keep the grid's default.
constexpr int kColumnWidths[] = {70, 80, 60, 80, 80, 70, 40, 80, 60, 40};

// Characters no file name or ini section name may hold here.
const QString kForbidden = QStringLiteral("\\/:*?\"<>|[]=;");

const QString kUnsafeNumber =
    QStringLiteral("银行账号不能含有 \\ / : * ? \" < > | [ ] = ; 等字符、“..”、控制字符或首尾空格，请重新输入！");

// The line break is part of the result, so callers can append it without asking whether there is
// an error text.
QString Detail(const QString& error)
{
    return error.isEmpty() ? QString() : QStringLiteral("\n技术细节：") + error;
}

} // namespace

// The order must follow the Column enum: the heading of column c is entry c - 1. New documents and
// query results are headed from this list, and ExportCopy finds the password column by its text.
QStringList Headings()
{
    return {QStringLiteral("使用日期"), QStringLiteral("支票号"),   QStringLiteral("金额"),
            QStringLiteral("收款单位"), QStringLiteral("用途"),     QStringLiteral("核销日期"),
            QStringLiteral("状态"),     QStringLiteral("支票模板"), QStringLiteral("领用人"),
            QStringLiteral("限额"),     QStringLiteral("备注"),     QStringLiteral("支票密码")};
}

QString Folder() { return GetAccountSetPath() + QLatin1Char('/') + kFolderName; }
QString AccountFile() { return Folder() + QLatin1Char('/') + kAccountFileName; }
QString DocumentPath(const QString& account) { return Folder() + QLatin1Char('/') + account + kDocumentExtension; }
QString BackupPath(const QString& account) { return DocumentPath(account) + kBackupSuffix; }

bool EnsureFolder() { return QDir().mkpath(Folder()); }

// The number is put into a path and an ini section name unchanged. A separator or ".." could lead
// out of the folder, and a bracket could break the section's heading line.
QString CheckAccountNumber(const QString& number)
{
    if (number.isEmpty() || number.contains(QStringLiteral("..")) || number.trimmed() != number)
        return kUnsafeNumber;
    for (const QChar c : number) {
        // The two code tests cover the ASCII control characters; the category test also catches
        // 0x80 to 0x9f.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || kForbidden.contains(c) || c.category() == QChar::Other_Control)
            return kUnsafeNumber;
    }
    return QString();
}

bool IsSafeAccountNumber(const QString& number) { return CheckAccountNumber(number).isEmpty(); }

QStringList AccountNumbers() { return Profile::SectionNames(AccountFile()); }

QStringList SortedAccountNumbers()
{
    QStringList numbers = AccountNumbers();
    // Bytes are compared, not numeric values, so account "10" comes before "9".
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const QString& a, const QString& b) { return ToGb18030(a) < ToGb18030(b); });
    return numbers;
}

// The account names the section to read; BankNumber is a separate key inside it, and nothing here
// makes the two agree.
int ReadAccountInfo(const QString& account, CBankAccountInfo& info)
{
    const QString file = AccountFile();
    const auto read = [&](const QString& key) { return Profile::GetString(file, account, key, QString()); };
    info.AccountName = read(kAccountName);
    info.CompanyName = read(kCompanyName);
    info.BankName = read(kBankName);
    info.BankNumber = read(kBankNumber);
    info.PhoneNumber = read(kPhoneNumber);
    info.Fax = read(kFax);
    info.ContactPersion = read(kContactPersion);
    info.BankAddress = read(kBankAddress);
    info.Email = read(kEmail);
    return 0;
}

// The number is checked before anything is created, so a refused one leaves neither a folder nor a
// section behind.
bool WriteAccountInfo(const QString& account, const CBankAccountInfo& info)
{
    if (!IsSafeAccountNumber(account) || !EnsureFolder())
        return false;
    return Profile::WriteStrings(AccountFile(), account,
                                 {{kAccountName, info.AccountName},
                                  {kCompanyName, info.CompanyName},
                                  {kBankName, info.BankName},
                                  {kBankNumber, info.BankNumber},
                                  {kPhoneNumber, info.PhoneNumber},
                                  {kFax, info.Fax},
                                  {kContactPersion, info.ContactPersion},
                                  {kBankAddress, info.BankAddress},
                                  {kEmail, info.Email}});
}

bool DeleteAccount(const QString& account)
{
    // The section goes first: if the ini file cannot be written, the account stays listed and its
    // cheques must still be there.
    if (!Profile::DeleteSection(AccountFile(), account))
        return false;
    // A name that is no safe file name never had a document of its own.
    if (IsSafeAccountNumber(account)) {
        QFile::remove(DocumentPath(account));
        QFile::remove(BackupPath(account));
    }
    return true;
}

// Closes the grid's current document first, then cuts the sheet to the heading row. A new document
// thus has one row and 13 columns, column 0 being the labels.
void LayOutNewDocument(CGridlet2000& grid, bool opening)
{
    grid.CloseFile();
    grid.SetRows(1, kSheet);
    grid.SetCols(kColCount, kSheet);
    const QStringList headings = Headings();
    for (int c = 1; c < kColCount; ++c)
        grid.SetCellText(c, 0, kSheet, headings[c - 1]);
    for (int c = 1; c <= int(std::size(kColumnWidths)); ++c)
        grid.SetColWidth(Grid::kUnitPixels, kColumnWidths[c - 1], c, kSheet);
    grid.SetColorProp10(kGridLineColor);
    grid.SetFlagProp2(false);
    grid.SetIntProp4(0);
    grid.SetSheetFlag232(0, kSheet);
    grid.InvokeSheetOp244(0);
    grid.SetRedraw(true);
    grid.SetSelectionMode(0, kSelectRows);
    grid.SetLocaleId(2052);
    if (opening) {
        grid.SetIntProp15(2);
        grid.EnableUndo(1);
        grid.SetSheetName(kSheet, kSheetName);
    }
}

void PrepareGrid(CGridlet2000& grid)
{
    // A document with fewer columns is widened so that column 12 exists before it is masked; extra
    // columns are left alone.
    if (grid.GetCols(kSheet) < kColCount)
        grid.SetCols(kColCount, kSheet);
    const int rows = grid.GetRows(kSheet);
    // The mask is set cell by cell, so rows added later have none until this runs again.
    for (int r = kFirstRow; r < rows; ++r)
        grid.SetCellPasswordChar(kColPassword, r, kSheet, QStringLiteral("*"));
    grid.SetSelectionMode(0, kSelectRows);
}

FileResult LoadDocument(CGridlet2000& grid, const QString& account, bool* created)
{
    // Set before any return, so the caller's flag is defined on refusal and failure too.
    if (created)
        *created = false;
    const QString refusal = CheckAccountNumber(account);
    if (!refusal.isEmpty()) {
        // Clears the grid, so that the cheques of the account shown before do not appear under the
        // refused one.
        LayOutNewDocument(grid, false);
        return {false, QStringLiteral("账户“%1”不能用作支票簿文件名。").arg(account) + QLatin1Char('\n') + refusal};
    }
    const QString path = DocumentPath(account);
    // A missing file and an unreadable one must be told apart: only the missing one leads to the
    // save below, which would otherwise overwrite a damaged document with an empty one.
    if (QFileInfo::exists(path)) {
        if (!grid.OpenFile(path, QString())) {
            const QString error = grid.LastFileError();
            // The damaged file stays as it is; the grid shows nothing of
            // another account meanwhile.
            LayOutNewDocument(grid, false);
            return {false, QStringLiteral("账户“%1”的支票簿文件无法打开，文件保持原样，未作任何修改。").arg(account) +
                               Detail(error)};
        }
        grid.SetSheetFlag232(0, kSheet);
        grid.MoveToCell(1, 1);
        grid.SetRedraw(true);
        grid.SetSelectionMode(0, kSelectRows);
        grid.InvokeSheetOp244(0);
        PrepareGrid(grid);
        return {};
    }
    // PrepareGrid is not needed here: the new layout has all columns and the selection mode, and
    // no cheque rows to mask.
    LayOutNewDocument(grid, false);
    // Set before the save, so created is true even when that save fails and the result carries its
    // message.
    if (created)
        *created = true;
    return SaveDocument(grid, account);
}

FileResult SaveDocument(CGridlet2000& grid, const QString& account)
{
    // Checked here as well as in LoadDocument, because SaveDocument can be called on its own with
    // any number.
    const QString refusal = CheckAccountNumber(account);
    if (!refusal.isEmpty())
        return {false, refusal};
    if (!EnsureFolder() || !grid.SaveFile(DocumentPath(account), 0))
        return {false, QStringLiteral("账户“%1”的支票簿无法保存，刚才的修改尚未写入文件。").arg(account) +
                           Detail(grid.LastFileError())};
    return {};
}

namespace {

const QString kOldCodeHeading = QStringLiteral("助记码");

// Reads a list document of the folder into a hidden grid; false when it is
// missing or cannot be read.
bool OpenList(CGridlet2000& grid, const QString& name)
{
    // The grid is created invisible, without a parent and with an empty rectangle; it serves only
    // to read the file.
    grid.Create(QStringLiteral("gridlettemp"), false, CRect(0, 0, 0, 0), nullptr, 0);
    const QString path = Folder() + QLatin1Char('/') + name + kDocumentExtension;
    return QFileInfo::exists(path) && grid.OpenFile(path, QString()) != 0;
}

// The older layout is recognised by the heading of column 1 in row 0; any other heading means the
// names are in column 1.
int PayeeNameColumn(const CGridlet2000& grid)
{
    return grid.GetCellText(1, 0, kSheet) == kOldCodeHeading ? 2 : 1;
}

// Blank cells are kept, so entry i is the text of row i + 1.
QStringList ColumnTexts(const CGridlet2000& grid, int col)
{
    QStringList texts;
    for (int r = kFirstRow; r < grid.GetRows(kSheet); ++r)
        texts << grid.GetCellText(col, r, kSheet);
    return texts;
}

} // namespace

QStringList PurposeList()
{
    CGridlet2000 grid;
    return OpenList(grid, kPurposeDocument) ? ColumnTexts(grid, 1) : QStringList();
}

QStringList PayeeNames()
{
    CGridlet2000 grid;
    return OpenList(grid, kPayeeDocument) ? ColumnTexts(grid, PayeeNameColumn(grid)) : QStringList();
}

// The key is compared with column 1 in both layouts. In the older one a short code therefore gives
// the full name; in the newer one a name gives itself as the list spells it. Case is ignored, the
// first match wins, and no match gives an empty string.
QString LookUpPayee(const QString& text)
{
    const QString key = text.trimmed();
    CGridlet2000 grid;
    if (key.isEmpty() || !OpenList(grid, kPayeeDocument))
        return QString();
    const int nameColumn = PayeeNameColumn(grid);
    for (int r = kFirstRow; r < grid.GetRows(kSheet); ++r) {
        if (grid.GetCellText(1, r, kSheet).compare(key, Qt::CaseInsensitive) == 0)
            return grid.GetCellText(nameColumn, r, kSheet);
    }
    return QString();
}

std::unique_ptr<CGridlet2000> ExportCopy(CGridlet2000& grid)
{
    auto copy = std::make_unique<CGridlet2000>();
    copy->Create(QStringLiteral("gridlettemp"), false, CRect(0, 0, 0, 0), nullptr, 0);
    const int cols = grid.GetCols(kSheet);
    const int rows = grid.GetRows(kSheet);
    copy->SetCols(cols, kSheet);
    copy->SetRows(rows, kSheet);
    copy->SetSheetName(kSheet, grid.GetSheetName(kSheet));
    // CopyRange takes no sheet number, so the cheque sheet is made current for the copy and the
    // caller's sheet is put back afterwards.
    const int current = grid.GetCurrentSheet();
    grid.SetCurrentSheet(kSheet);
    grid.CopyRange(0, 0, cols - 1, rows - 1);
    grid.SetCurrentSheet(current);
    copy->PasteRange(0, 0, Grid::kPasteAll, 1, 1);
    for (int c = 1; c < cols; ++c)
        copy->SetColWidth(Grid::kUnitPixels, grid.GetColWidth(Grid::kUnitPixels, c, kSheet), c, kSheet);
    const QString password = Headings().value(kColPassword - 1);
    // Runs from right to left, so a deletion shifts only columns already examined. Going by the
    // heading rather than the position finds the column wherever it stands; column 0 holds labels
    // and is skipped.
    for (int c = cols - 1; c >= 1; --c) {
        if (copy->GetCellText(c, 0, kSheet) == password)
            copy->DeleteCols(c, 1, kSheet);
    }
    return copy;
}

} // namespace ChequeFileBook
