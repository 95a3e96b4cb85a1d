#include "view/CChequeDoc.h"

#include "app/Paths.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr const char* kUntitled = "无标题";
}

bool CChequeDoc::OnNewDocument()
{
    m_strPathName.clear();
    m_strTitle = QString::fromUtf8(kUntitled);
    return true;
}

bool CChequeDoc::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("无法打开文件 %1。").arg(path), QString(), MB_ICONWARNING);
        return false;
    }
    m_strPathName = QFileInfo(path).absoluteFilePath();
    m_strTitle = GetTemplateTitle(m_strPathName);
    return true;
}
