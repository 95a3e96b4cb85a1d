#include "view/CChequeDoc.h"

#include "core/Paths.h"
#include "platform/Messages.h"

#include <QFileInfo>

namespace {
constexpr const char* kUntitled = "无标题";
}

bool CChequeDoc::OnNewDocument()
{
    m_formDoc.DeleteContents();
    m_strPathName.clear();
    m_strTitle = QString::fromUtf8(kUntitled);
    return true;
}

bool CChequeDoc::OnOpenDocument(const QString& path)
{
    QString error;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = QStringLiteral("文件不存在。");
    } else if (m_formDoc.LoadFromFile(path, &error)) {
        m_strPathName = QFileInfo(path).absoluteFilePath();
        m_strTitle = GetTemplateTitle(m_strPathName);
        return true;
    }
    // Nothing of a file that could not be read stays in the template.
    m_formDoc.DeleteContents();
    ShowMessage(QStringLiteral("无法打开文件 %1。\n%2").arg(path, error), QString(), MB_ICONWARNING);
    return false;
}
