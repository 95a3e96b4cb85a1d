/*
 * Looks for an installed calculator by program name and launches it, reporting trouble as a text
 * for the user.
 */
#include "journal/DesktopCalculator.h"

#include <QProcess>
#include <QStandardPaths>

const QString kNoCalculatorText =
    QStringLiteral("没有找到计算器程序。\n请安装 gnome-calculator、kcalc、galculator、mate-calc 或 xcalc 之一。");

const QStringList& DesktopCalculatorNames()
{
    static const QStringList names{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                   QStringLiteral("galculator"), QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
    return names;
}

QString FindDesktopCalculator(const QStringList& folders)
{
    // The order of names outranks the order of folders: a gnome-calculator in the last folder wins
    // over a kcalc in the first.
    for (const QString& name : DesktopCalculatorNames()) {
        const QString path = QStandardPaths::findExecutable(name, folders);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString StartDesktopCalculator(const QStringList& folders)
{
    const QString program = FindDesktopCalculator(folders);
    if (program.isEmpty())
        return kNoCalculatorText;
    // Detached, so the calculator keeps running after this program ends.
    if (!QProcess::startDetached(program, {}))
        return QStringLiteral("计算器程序 %1 不能启动。").arg(program);
    return QString();
}
