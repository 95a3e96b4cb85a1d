#include "view/CChequeDoc.h"

#include "core/Paths.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "view/CChequeView.h"
#include "view/ViewModeRules.h"

#include <QFile>
#include <QFileInfo>
#include <QGlobalStatic>

bool g_bTemplateListChanged = false;

namespace {
constexpr const char* kUntitled = "无标题";
const QString kRecentSection = QStringLiteral("RecentFile");
const QString kRecentKey = QStringLiteral("ChequeFile");

CChequeDoc::CallerNotifier& Notifier()
{
    static CChequeDoc::CallerNotifier notifier;
    return notifier;
}

// Also asked by a document that ends during the program's own end, so it
// must answer after static destruction began: the global static then gives null.
Q_GLOBAL_STATIC(CChequeDoc::TemplateListener, s_listener)

void TellListener(CChequeDoc& doc, bool opened)
{
    CChequeDoc::TemplateListener* listener = s_listener();
    if (listener && *listener)
        (*listener)(doc, opened);
}

// Read-only by the owner's permission bit, whoever runs the program (the
// user's own bits would say root may write it all the same).
bool IsReadOnlyFile(const QString& path)
{
    return !(QFile::permissions(path) & QFileDevice::WriteOwner);
}

void MakeWritable(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}
} // namespace

void CChequeDoc::SetCallerNotifier(CallerNotifier notifier) { Notifier() = std::move(notifier); }
void CChequeDoc::SetTemplateListener(TemplateListener listener)
{
    if (TemplateListener* held = s_listener())
        *held = std::move(listener);
}

CChequeDoc::~CChequeDoc() { TellListener(*this, false); }

void CChequeDoc::SetPathName(const QString& path)
{
    m_strPathName = path;
    m_strTitle = path.isEmpty() ? QString::fromUtf8(kUntitled) : GetTemplateTitle(path);
}

void CChequeDoc::DeleteContents() { m_formDoc.DeleteContents(); }

bool CChequeDoc::OnNewDocument()
{
    DeleteContents();
    SetPathName(QString());
    m_bModified = false;
    TellListener(*this, true);
    return true;
}

bool CChequeDoc::OnOpenDocument(const QString& path)
{
    QString error;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = QStringLiteral("文件不存在。");
    } else if (m_formDoc.LoadFromFile(path, &error)) {
        SetPathName(QFileInfo(path).absoluteFilePath());
        m_bModified = false;
        TellListener(*this, true);
        return true;
    }
    // Nothing of a file that could not be read stays in the template.
    TellListener(*this, false);
    m_formDoc.DeleteContents();
    ShowMessage(QStringLiteral("无法打开文件 %1。\n%2").arg(path, error), QString(), MB_ICONWARNING);
    return false;
}

bool CChequeDoc::OnSaveDocument(const QString& path)
{
    if (FileExists(path) && IsReadOnlyFile(path))
        MakeWritable(path);
    QString error;
    if (!m_formDoc.SaveToFile(path, &error)) {
        // The bill is not on disk: it stays modified and no calling copy reloads it.
        ShowMessage(QStringLiteral("无法保存文件 %1。\n%2").arg(path, error), QString(), MB_ICONWARNING);
        return false;
    }
    SetPathName(QFileInfo(path).absoluteFilePath());
    m_bModified = false;
    if (Notifier()) {
        const bool newTemplate = g_bTemplateListChanged;
        g_bTemplateListChanged = false;
        Notifier()(newTemplate);
    }
    return true;
}

void CChequeDoc::OnCloseDocument()
{
    LeaveBill();
    TellListener(*this, false);
    DeleteContents();
    SetPathName(QString());
    m_bModified = false;
}

void CChequeDoc::LeaveBill()
{
    SaveRecentFile();
    const CChequeView* view = GetChequeView();
    if (view && view->GetViewMode() == kModeFill)
        SaveOpenBill();
}

bool CChequeDoc::SaveOpenBill()
{
    if (m_strPathName.isEmpty() || !FileExists(m_strPathName))
        return false;
    // What was filled in goes into the template silently, but a read-only
    // template is only written when the user says so.
    if (IsReadOnlyFile(m_strPathName)
        && ShowMessage(QStringLiteral("票据模板 %1 是只读文件。\n是否仍要把填写的内容保存到该模板中？")
                           .arg(m_strPathName),
                       QString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    return OnSaveDocument(m_strPathName);
}

void CChequeDoc::SaveRecentFile()
{
    // Paths in setting.ini keep the "\" form; the file system's path is
    // compared in its own form first.
    const QString prefix = GetAppFolder() + QLatin1Char('/') + GetAccountSetDir() + QLatin1Char('/');
    if (m_strPathName.isEmpty() || !m_strPathName.contains(prefix))
        return;
    QString relative = m_strPathName;
    relative.remove(prefix);
    relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString settings = GetAppFolder() + QLatin1Char('/') + GetAccountSetDir() + QLatin1Char('/')
                             + kAccountSetSettingsFile;
    Profile::WriteString(settings, kRecentSection, kRecentKey, relative);
}
