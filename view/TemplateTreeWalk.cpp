#include "view/TemplateTreeWalk.h"

#include "core/Paths.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

QString TemplateItemText(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

bool IsTemplateFileName(const QString& fileName)
{
    return fileName.contains(QStringLiteral(".che"), Qt::CaseInsensitive);
}

namespace {

bool IsHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// The text cut into runs of Chinese characters and runs of everything else.
QStringList Runs(const QString& text)
{
    QStringList runs;
    for (qsizetype i = 0; i < text.size();) {
        const bool han = IsHan(text[i]);
        qsizetype end = i + 1;
        while (end < text.size() && IsHan(text[end]) == han)
            ++end;
        runs << text.mid(i, end - i);
        i = end;
    }
    return runs;
}

} // namespace

bool TemplateTextLess(const QString& a, const QString& b)
{
    // The Chinese collation orders Chinese characters by pinyin but puts them
    // before Latin letters; file lists on Chinese desktops put digits and
    // Latin names first. So runs of Chinese and of other characters are
    // compared in turn, the Chinese run last when they differ in kind.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const QStringList runsA = Runs(a);
    const QStringList runsB = Runs(b);
    for (qsizetype i = 0; i < runsA.size() && i < runsB.size(); ++i) {
        const bool hanA = IsHan(runsA[i][0]);
        const bool hanB = IsHan(runsB[i][0]);
        if (hanA != hanB)
            return hanB;
        const int order = collator.compare(runsA[i], runsB[i]);
        if (order != 0)
            return order < 0;
    }
    return runsA.size() < runsB.size();
}

namespace {

void FillFolder(TemplateEntry& parent)
{
    const QFileInfoList entries =
        QDir(parent.path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : entries) {
        if (info.isDir()) {
            if (info.isSymLink())
                continue;
            TemplateEntry child;
            child.path = info.filePath();
            child.text = TemplateItemText(child.path);
            child.folder = true;
            FillFolder(child);
            parent.children.push_back(std::move(child));
        } else if (IsTemplateFileName(info.fileName())) {
            TemplateEntry child;
            child.path = info.filePath();
            child.text = TemplateItemText(child.path);
            parent.children.push_back(std::move(child));
        }
    }
    std::stable_sort(parent.children.begin(), parent.children.end(),
                     [](const TemplateEntry& a, const TemplateEntry& b) { return TemplateTextLess(a.text, b.text); });
}

} // namespace

TemplateEntry WalkTemplateFolder(const QString& folder)
{
    TemplateEntry root;
    root.path = folder;
    root.text = QFileInfo(folder).fileName();
    root.folder = true;
    FillFolder(root);
    return root;
}

QString EnsureTemplateFolder()
{
    const QString folder = GetAccountSetPath() + '/' + kTemplateFolderName;
    QDir().mkpath(folder);  // a failure shows as an empty tree
    return folder;
}
