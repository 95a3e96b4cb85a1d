/*
 * Copies templates between local files and the NoteTemplet table, as handlers registered with the
 * template tree. Each command opens a connection, does its work through one helper and closes the
 * connection. Upload checks the user's right, asks before replacing an existing row, reads the
 * file and writes the row. Download lets the user choose IDs in a dialog, then fetches, checks and
 * writes the rows one by one, adding new files to the tree. Problems are reported to the user
 * where they occur, so the handlers' return value says only whether the command was handled.
 */
#include "designer/TemplateServerCommands.h"

#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/Paths.h"
#include "core/SqlConnections.h"
#include "core/TemplateServerSchema.h"
#include "designer/CServerTemplateDlg.h"
#include "platform/Messages.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CTemplateTree.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString kCaption = QStringLiteral("提示");
// Serves as the text searched for inside the PurView column, so it must match the wording stored
// there.
const QString kUploadRight = QStringLiteral("上传模板");
const QString kTemplateSuffix = QStringLiteral(".che");
constexpr int kPageImage = CTemplateTree::IMAGE_PAGE;
constexpr int kPageSelectedImage = CTemplateTree::IMAGE_PAGE_FOLDED;

void Tell(const QString& text, unsigned icon) { ShowMessage(text, kCaption, icon); }

// Shows the failure message itself; a caller that gets false only has to return.
bool OpenServer(CSqlServerConnection& connection)
{
    if (OpenNoteServer(connection))
        return true;
    Tell(QStringLiteral("服务器连接失败"), MB_ICONWARNING);
    return false;
}

void ReportUploadFailure(const QString& detail)
{
    Tell(QStringLiteral("模板上传失败：服务器出错，服务器上的模板没有改变。\n技术细节：%1").arg(detail), MB_ICONWARNING);
}

// Failed is kept apart from No so that a server error is not mistaken for a missing right or a
// missing row.
enum class Answer { Yes, No, Failed };

// Whether the user may upload into the account set: the administrator
// always, another user by his NoteLogonInfo row.
Answer HasUploadRight(QSqlDatabase db, QString* error)
{
    // An administrator needs no NoteLogonInfo row, so the table is not queried for him.
    if (HasRight(RIGHT_ADMINISTRATION))
        return Answer::Yes;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT ID FROM NoteLogonInfo WHERE AcctName = ? AND LogonName = ? AND PurView LIKE ?"))) {
        *error = DescribeSqlError(query.lastError());
        return Answer::Failed;
    }
    // Values are bound by position and must follow the order of the question marks: account set,
    // user, right.
    query.addBindValue(GetAccountSetName());
    query.addBindValue(GetLoginUserName());
    // The percent signs let the right stand anywhere among others in PurView.
    query.addBindValue(QLatin1Char('%') + kUploadRight + QLatin1Char('%'));
    if (!query.exec()) {
        *error = DescribeSqlError(query.lastError());
        return Answer::Failed;
    }
    return query.next() ? Answer::Yes : Answer::No;
}

Answer TemplateRowExists(QSqlDatabase db, const QString& name, QString* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A failed prepare and a failed exec both fall through to the error report below;
    // query.lastError() covers either.
    if (query.prepare(QStringLiteral("SELECT ID FROM NoteTemplet WHERE TmpName = ? AND AcctName = ?"))) {
        query.addBindValue(name);
        query.addBindValue(GetAccountSetName());
        if (query.exec())
            return query.next() ? Answer::Yes : Answer::No;
    }
    *error = DescribeSqlError(query.lastError());
    return Answer::Failed;
}

// The right is checked first and the overwrite question comes before the file is read, so a user
// who is refused or declines causes neither a file read nor a write to the server.
void Upload(CSqlServerConnection& connection, const QString& path, const QString& host)
{
    QSqlDatabase db = connection.GetConnection();
    QString error;
    const Answer right = HasUploadRight(db, &error);
    if (right == Answer::Failed) {
        ReportUploadFailure(error);
        return;
    }
    if (right == Answer::No) {
        Tell(QStringLiteral("对不起，您没有上传模板的权限。"), MB_ICONWARNING);
        return;
    }

    NoteTemplateRow row;
    // The title taken from the path is the row's name. Together with the account set it identifies
    // the template, so the same title in another account set is not a duplicate.
    row.TmpName = GetTemplateTitle(path);
    row.AcctName = GetAccountSetName();
    const Answer exists = TemplateRowExists(db, row.TmpName, &error);
    if (exists == Answer::Failed) {
        ReportUploadFailure(error);
        return;
    }
    if (exists == Answer::Yes
        && ShowMessage(QStringLiteral("该模板在服务器上已经存在，选择【是】将覆盖服务器上的模板，请确认是否继续。"), kCaption,
                       MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("模板打开失败"));
        return;
    }
    row.TmpData = file.readAll();
    // readAll() returns whatever it got even after a read error, so the error state must be tested
    // to keep a partial template off the server. It is taken before close(), which can reset it.
    const bool readWhole = file.error() == QFileDevice::NoError;
    file.close();
    if (!readWhole) {
        ShowMessage(QStringLiteral("模板打开失败"));
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The time is rebuilt from hour, minute and second to drop the milliseconds: 10:15:30.750 is
    // stored as 10:15:30.
    row.UpdateDate = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    row.UpdateHost = host;

    bool refused = false;
    if (!WriteTemplateRow(db, row, &error, &refused)) {
        // A refusal by the server gets its own text, because the account used to log on to the
        // server lacks the right there even though HasUploadRight answered Yes.
        if (refused)
            Tell(QStringLiteral("服务器拒绝了上传：本机登录服务器所用的帐号没有上传模板的权限，模板没有上传。"
                                "请服务器管理员为该帐号授予上传权限。\n技术细节：%1")
                     .arg(error),
                 MB_ICONWARNING);
        else
            ReportUploadFailure(error);
        return;
    }
    Tell(QStringLiteral("模板上传完成."), MB_ICONINFORMATION);
}

// A stored name that would leave the chosen folder or is no plain file name.
bool IsUnsafeTemplateName(const QString& name)
{
    // The name becomes part of a path under the chosen folder. Two dots are refused anywhere, so a
    // name such as "a..b" is skipped as well.
    return name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':'))
        || name.contains(QLatin1String(".."));
}

bool IsOpenBill(const QString& path)
{
    const CChequeView* view = GetChequeView();
    // Without a view, or with a bill that has no path yet, there is no file a download could
    // overwrite.
    if (!view || view->GetDocument().GetPathName().isEmpty())
        return false;
    const QFileInfo open(view->GetDocument().GetPathName());
    const QFileInfo target(path);
    // Canonical paths see through links and differing spellings of one file, but are empty for a
    // file that does not exist; then the absolute paths are compared instead.
    if (open.exists() && target.exists())
        return open.canonicalFilePath() == target.canonicalFilePath();
    return open.absoluteFilePath() == target.absoluteFilePath();
}

// Writes the file whole or leaves what was there; false when it could not.
bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() alone misses a short write of its buffer (a full disk, a size
    // limit): the buffer is flushed and checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Abandons the temporary file QSaveFile writes to, so the target keeps its former content.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Gives the number of templates written with content. A problem with one template skips that one,
// while a server error ends the loop and keeps what was already written.
int Download(CSqlServerConnection& connection, CTemplateTree& tree, const QString& folder, const QList<quint32>& ids)
{
    QSqlDatabase db = connection.GetConnection();
    int count = 0;
    for (const quint32 id : ids) {
        QString error;
        const std::optional<NoteTemplateRow> row = ReadTemplateRow(db, int(id), &error);
        if (!row) {
            // An empty result has two meanings: with no error text the row is gone, perhaps
            // deleted since the dialog listed it, and the rest can continue.
            if (error.isEmpty())
                continue;  // no such row
            Tell(QStringLiteral("模板下载失败：服务器出错，其余的模板没有下载。\n技术细节：%1").arg(error), MB_ICONWARNING);
            break;
        }
        if (IsUnsafeTemplateName(row->TmpName))
            continue;
        const QString path = folder + QLatin1Char('/') + row->TmpName + kTemplateSuffix;
        // Tested before the overwrite question, so the user is not asked about a file that cannot
        // be replaced anyway.
        if (IsOpenBill(path)) {
            Tell(QStringLiteral("模板“%1”是当前打开的票据，不能覆盖，没有下载。").arg(row->TmpName), MB_ICONINFORMATION);
            continue;
        }
        // Remembers whether the tree already shows this path, so that overwriting a file does not
        // add a second item for it.
        const bool inTree = tree.FindItemByPath(path) != nullptr;
        if (QFileInfo::exists(path)
            && ShowMessage(QStringLiteral("模板“%1”已经存在，是否覆盖？").arg(row->TmpName), kCaption,
                           MB_YESNO | MB_ICONQUESTION)
                   != IDYES)
            continue;
        if (!WriteWhole(path, row->TmpData))
            continue;
        // A template without data still produces a file and a tree item, but is left out of the
        // total.
        if (!row->TmpData.isEmpty())
            ++count;
        if (!inTree)
            tree.InsertFileItem(path, kPageImage, kPageSelectedImage, tree.FindItemByPath(folder));
    }
    return count;
}
} // namespace

bool UploadTemplate(CTemplateTree& tree)
{
    const QString host = GetLocalHostName();
    const QString path = tree.GetItemPath(tree.SelectedItem());
    CSqlServerConnection connection;
    // True although nothing was uploaded: the command was handled and the user has been told.
    if (!OpenServer(connection))
        return true;
    Upload(connection, path, host);
    connection.Close();
    return true;
}

bool DownloadTemplates(CTemplateTree& tree)
{
    const QString folder = tree.GetSelectedFolder();
    if (folder.isEmpty())
        return false;  // no folder to write into
    CSqlServerConnection connection;
    if (!OpenServer(connection))
        return true;
    // The IDs are copied out because the dialog is destroyed at the end of the inner block, before
    // the downloads begin.
    QList<quint32> ids;
    {
        CServerTemplateDlg dialog(connection, tree.window());
        if (RunModal(dialog) != IDOK) {
            connection.Close();
            return true;
        }
        ids = dialog.m_arrIds;
    }
    const int count = Download(connection, tree, folder, ids);
    connection.Close();
    // Also shown after an early stop. If three were chosen, one was the open bill and one
    // overwrite was declined, it reports 1.
    Tell(QStringLiteral("共下载模板%1个.").arg(count), MB_ICONINFORMATION);
    return true;
}

void RegisterTemplateServerCommands()
{
    CTemplateTree::SetCommandHandler(CTemplateTree::ID_UPLOAD, &UploadTemplate);
    CTemplateTree::SetCommandHandler(CTemplateTree::ID_DOWNLOAD, &DownloadTemplates);
}

// An empty handler takes the place of each function, undoing the registration for both commands.
void UnregisterTemplateServerCommands()
{
    CTemplateTree::SetCommandHandler(CTemplateTree::ID_UPLOAD, {});
    CTemplateTree::SetCommandHandler(CTemplateTree::ID_DOWNLOAD, {});
}
