#include "app/CChequeCommandLineInfo.h"

#include "platform/Messages.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>

namespace {
const QString kViewModeOption = QStringLiteral("ViewMode(");
const QString kLoadByCallerOption = QStringLiteral("LoadByVellix(");

} // namespace

void CChequeCommandLineInfo::ParseCommandLine(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        QString arg = arguments[i];
        // Only "-" marks an option: "/" begins an absolute path here.
        const bool flag = arg.startsWith('-');
        if (flag)
            arg.remove(0, 1);
        ParseParam(arg, flag, i + 1 == arguments.size());
    }
}

void CChequeCommandLineInfo::ParseParam(const QString& param, bool flag, bool last)
{
    if (flag && param.left(kViewModeOption.size()).compare(kViewModeOption, Qt::CaseInsensitive) == 0) {
        ParseViewMode(param);
        return;
    }
    if (flag && param.left(kLoadByCallerOption.size()).compare(kLoadByCallerOption, Qt::CaseInsensitive) == 0) {
        ParseLoadByCaller(param);
        return;
    }
    ParseStandardParam(param, flag);
}

void CChequeCommandLineInfo::ParseViewMode(const QString& param)
{
    if (!param.contains(')')) {
        ShowMessage(QStringLiteral("参数格式不正确，缺少右括号。应为-ViewMode(1或2)"));
        m_nCmdViewMode = -1;
        return;
    }
    // The closing bracket is taken to be the last character.
    const QString value = param.mid(kViewModeOption.size(), param.size() - kViewModeOption.size() - 1).trimmed();
    const int mode = TextToInt(value);
    if (mode == 1 || mode == 2) {
        m_nCmdViewMode = mode - 1;
    } else {
        ShowMessage(QStringLiteral("ViewMode的参数不正确，应为1或2"));
        m_nCmdViewMode = -1;
    }
}

void CChequeCommandLineInfo::ParseLoadByCaller(const QString& param)
{
    m_nShellCommand = FileOpen;
    m_bShowSplash = false;
    m_bLoadByCaller = true;
    m_nCmdViewMode = 0;
    if (!param.contains(')')) {
        // The fields in the order the parser takes them; the second is a rights mask, not a password.
        ShowMessage(QStringLiteral("参数格式不正确，缺少右括号。应为-LoadByVellix(用户名,权限,账套名,调用方通道名#令牌,文件名)"));
        return;
    }
    const QString body = param.mid(kLoadByCallerOption.size(), param.size() - kLoadByCallerOption.size() - 1);
    const QStringList fields = body.split(',');
    // user, rights, account set, caller channel; the file is whatever follows the last comma.
    m_strCmdUser = fields.value(0);
    m_strCmdRights = fields.size() > 1 ? fields.value(1) : QString();
    m_strCmdAccountSet = fields.size() > 2 ? fields.value(2) : QString();
    m_strCmdCallerChannel = fields.size() > 3 ? fields.value(3) : QString();
    m_strFileName = fields.size() > 1 ? fields.last() : QString();
}

void CChequeCommandLineInfo::ParseStandardParam(const QString& param, bool flag)
{
    if (flag) {
        if (param.compare(QStringLiteral("p"), Qt::CaseInsensitive) == 0) {
            m_nShellCommand = FilePrint;
        } else if (param.compare(QStringLiteral("nologo"), Qt::CaseInsensitive) == 0) {
            m_bShowSplash = false;
        }
        return;
    }
    // The first plain argument is the file to open.
    if (m_strFileName.isEmpty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}
